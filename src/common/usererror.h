#pragma once

#include <QString>
#include <stdexcept>

namespace common {

// An error the user must see: it carries the exact Portuguese text, and the handler at the
// event-loop boundary shows it in a message box. Long operations stop by throwing it.
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString& text, const QString& caption = QString())
        : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption)
    {}
    const QString& text() const { return m_text; }
    // The product caption the message calls for; empty for the program's own.
    const QString& caption() const { return m_caption; }

private:
    QString m_text;
    QString m_caption;
};

} // namespace common
