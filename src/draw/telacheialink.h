#pragma once

#include "draw/display/unt_telacheia.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace draw {

class TForm_conferencia;

// The full-screen display over the conference: opens it modally with the event's prizes
// and the round as it stands, keeps it current after every change of the round, and carries
// the operator's actions on the display (include, remove, start or zero, the virtual
// globe's draw and take-back) to the conference's own operations, so that the display runs
// the same rules as the conference window.
class TelaCheiaLink : public QObject
{
    Q_OBJECT
public:
    explicit TelaCheiaLink(TForm_conferencia& conference);

    // Opens the display modally; returns when it closed.
    void open();
    // Shows the round again on the open display (nothing while it is closed).
    void refresh();
    // The scoring progress while the round starts.
    void progress(int value, int maximum);
    void progressDone();

    TForm_telacheia* display() const { return m_display; }
    // The round as the conference shows it, as plain values for the display.
    display::DisplayRound round() const;

    // The generator of the display's globe draws; tests fix it.
    std::function<int(int)> Random;

private:
    // True, after telling why over the display, while the draw window that owns the
    // conference holds balls: its globe draws them, and they come in and go out there.
    bool refuseWhileDrawWindowDraws();
    void include(const QString& ball);
    void remove(const QString& entry);
    void start();
    void globeDraw();
    void globeRemove(int ball);
    void luckyDraw();

    TForm_conferencia& m_conference;
    QPointer<TForm_telacheia> m_display;
};

} // namespace draw
