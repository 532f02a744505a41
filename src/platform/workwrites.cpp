#include "platform/workwrites.h"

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
}

QString WorkWrites::take()
{
    const QString text = m_texts.join(QStringLiteral("\n\n"));
    m_texts.clear();
    return text;
}

WorkWrites* WorkWrites::current()
{
    return t_innermost;
}

bool WorkWrites::note(const QString& text)
{
    WorkWrites* work = t_innermost;
    if (!work)
        return false;
    if (!work->m_texts.contains(text))
        work->m_texts.append(text);
    return true;
}

} // namespace platform
