#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The writes of one work (a handler of a window, a run it starts) that are in their files
// while the drive did not confirm that they reached the disk. The work opens one on its
// stack; the writers below it (the table layer's commits, a whole-file write whose caller
// asks for no outcome of its own) note such a write in the innermost work open on their
// thread, and the work tells them once, in its own box, before it ends. What a work holds
// ends with it: nothing is left for a box of some later work to tell, and a work that
// fails tells only its failure.
class WorkWrites
{
public:
    WorkWrites();
    ~WorkWrites();
    WorkWrites(const WorkWrites&) = delete;
    WorkWrites& operator=(const WorkWrites&) = delete;

    // Whether a write of this work waits to be told.
    bool waiting() const { return !m_texts.isEmpty(); }
    // The texts waiting, one paragraph each, and forgets them: the caller tells them now.
    QString take();

    // The innermost work open on the calling thread, or null.
    static WorkWrites* current();
    // Notes `text` (one write, told once however often it is noted) in the innermost work
    // open on the calling thread. False when none is open: the writer then has no one to
    // tell it to and must tell it as its own outcome.
    static bool note(const QString& text);

private:
    QStringList m_texts;
    WorkWrites* m_outer;
};

} // namespace platform
