#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The writes of one work (a handler of a window, a run it starts) that are in their files
// while the drive did not confirm that they reached the disk. The work opens one on its
// stack; the writers below it (the table layer's commits, a whole-file write whose caller
// asks for no outcome of its own) note such a file in the innermost work open on their
// thread, and the work tells them once, in its own box, before it ends: each folder once,
// naming its files (a new event's two dozen tables are one sentence, not two dozen). A work
// that fails tells only its failure.
//
// What a work still holds when it ends is never dropped: a work inside another hands it to
// the outer one, which tells it with its own; the outermost tells what was noted while its
// own box was up in a box after it (see platform::guarded).
class WorkWrites
{
public:
    WorkWrites();
    ~WorkWrites();
    WorkWrites(const WorkWrites&) = delete;
    WorkWrites& operator=(const WorkWrites&) = delete;

    // Whether a write of this work waits to be told.
    bool waiting() const { return !m_folders.isEmpty(); }
    // The writes waiting, one paragraph for each folder (platform::unconfirmedText), in the
    // order the folders were first written, and forgets them: the caller tells them now.
    QString take();

    // The innermost work open on the calling thread, or null.
    static WorkWrites* current();
    // Notes the file at `path` (told once however often it is noted) in the innermost work
    // open on the calling thread. False when none is open: the writer then has no one to
    // tell it to and must tell it as its own outcome.
    static bool note(const QString& path);

private:
    struct Folder
    {
        QString path;
        QStringList names;
    };
    void add(const QString& folder, const QString& name);

    QList<Folder> m_folders;
    WorkWrites* m_outer;
};

} // namespace platform
