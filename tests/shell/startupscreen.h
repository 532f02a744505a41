#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What a person in front of the screen sees of the main program's start-up, told from a
// grab of the whole screen, whatever window painted it:
//   none      neither the splash window nor the main window (nothing, or a window not
//             painted yet)
//   empty     the splash, its step line empty
//   reading   the splash, its step line reading "Lendo o banco de cartelas (cartelas.db): ..."
//   checking  the splash, its step line reading "Conferindo o banco de cartelas (cartelas.db)..."
//   other     the splash, its step line something else
//   main      the main window (the main program's or the print module's), painted, and
//             no splash
//   <kind>+main  the splash as above and the main window painted beside it (the splash
//             handing over to the main window)
// The splash is told by the pictures the splash window paints with each step line, the
// main windows by their backgrounds' title.
class StartUpScreen
{
public:
    StartUpScreen();
    QString look(const QImage& screen) const;

private:
    QImage m_empty;
    QImage m_reading;
    QImage m_checking;
    QImage m_mainBackground;
    QImage m_printModuleBackground;
    QRect m_stepLine;
    QRect m_readingPart;
};
