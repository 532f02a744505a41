/*
 * Keeps a per-thread chain of open works: the constructor makes itself the innermost, and the
 * destructor makes the outer one innermost again, then hands any noted files to that outer work,
 * or logs them when there is none. note() splits a path into folder and file name and files it
 * under the innermost work, and take() turns what is held into text and empties it.
 */
#include "platform/workwrites.h"

#include "platform/writeoutcome.h"

#include <QFileInfo>

namespace platform {

namespace {
thread_local WorkWrites* t_innermost = nullptr;
} // namespace

WorkWrites::WorkWrites() : m_outer(t_innermost)
{
    t_innermost = this;
}

WorkWrites::~WorkWrites()
{
    t_innermost = m_outer;
    if (!waiting())
        return;
    if (m_outer) {
        for (const Folder& folder : std::as_const(m_folders))
            for (const QString& name : folder.names)
                m_outer->add(folder.path, name);
        return;
    }
    // The outermost work on a thread with no box to tell it: the log keeps it.
    qWarning("%s", qPrintable(take()));
}

void WorkWrites::add(const QString& folder, const QString& name)
{
    // Folders keep the order they were first written in. A name already listed is not added again,
    // so noting the same file twice changes nothing.
    for (Folder& known : m_folders) {
        if (known.path != folder)
            continue;
        if (!known.names.contains(name))
            known.names.append(name);
        return;
    }
    m_folders.append({folder, {name}});
}

QString WorkWrites::take()
{
    QStringList paragraphs;
    for (const Folder& folder : std::as_const(m_folders))
        paragraphs << unconfirmedText(folder.names, folder.path);
    m_folders.clear();
    return paragraphs.join(QStringLiteral("\n\n"));
}

WorkWrites* WorkWrites::current()
{
    return t_innermost;
}

bool WorkWrites::note(const QString& path)
{
    WorkWrites* work = t_innermost;
    if (!work)
        return false;
    const QFileInfo file(path);
    work->add(file.absolutePath(), file.fileName());
    return true;
}

} // namespace platform
