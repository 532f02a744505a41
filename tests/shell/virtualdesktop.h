#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A desktop for the real programs, as on a user's computer: a virtual X display (Xvfb) of
// 1024 x 768 (or the size given) and a window manager (openbox) managing it, for as long as
// the object lives.
class VirtualDesktop
{
public:
    // Starts the display of `screen` ("<width>x<height>x<depth>", as Xvfb takes it) and the
    // window manager; error() says what failed.
    explicit VirtualDesktop(const QString& screen = QStringLiteral("1024x768x24"));
    ~VirtualDesktop();
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    // Empty while the desktop runs.
    QString error() const { return m_error; }
    // Starts `process` on the display through xcb, its settings under `config` when given;
    // false when it did not start.
    bool start(QProcess& process, const QString& program, const QStringList& arguments,
               const QString& config = QString()) const;
    // Waits up to `ms` for `process` to print `line`; false when it ended or the time ran out.
    static bool waitForLine(QProcess& process, const QByteArray& line, int ms);

private:
    QProcess m_display;
    QProcess m_windowManager;
    QString m_name;
    QString m_error;
};
