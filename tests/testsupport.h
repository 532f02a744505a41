#pragma once

// Helpers shared by the tests: a temporary program folder written by the installation
// tool, settings kept in a temporary folder, and a sink that records message boxes.

#include "platform/messages.h"
#include "report/preparedreport.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QProcess;
class QWidget;

namespace platform {
class DateBox;
}

namespace testsupport {

// A program folder written by the installation tool into a temporary folder, with the
// settings of the programs kept beside it. The program folder is made the current one.
class ProgramFolder
{
public:
    ProgramFolder();
    ~ProgramFolder();
    QString path() const;
    QString file(const QString& name) const;
    QString settingsPath() const;

private:
    QTemporaryDir m_dir;
};

// Fills the card table at `path` (a program folder's at-rest "bingo.txt", 75 balls and 20
// numbers a chance) with cards 1 to `cards`, each with its three chances, its codes and a
// security code: a bank as large as a case needs, made in one statement. Empty when done,
// else the database's error.
QString fillCardBank(const QString& path, int cards);

// Records every message box and answers questions with the queued answers (No when the
// queue is empty). Installed for its lifetime; recorders nest (a test's own recorder inside
// a fixture's records while it lives, and the fixture's records again afterwards).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QList<platform::messages::Message> messages;
    QList<bool> answers;
    QStringList texts() const;
    // What the sink does with one message: keeps it and gives the answer.
    bool record(const platform::messages::Message& m);
};

// Reads the output of a program run as a child until it prints a line beginning
// "waiting: " (a box it leaves up, unanswered), then ends the session as a logout or a
// shutdown does: SIGTERM. Returns what the program printed until then; without that line
// (the program ended, or a minute passed), nothing is sent.
QByteArray endSessionAtWaitingBox(QProcess& program);

// How a program run as a child took the end of its session, asked again and again.
struct SessionEnd
{
    bool ended = false; // within 10 s of the first request
    QByteArray said;    // its output from the line "waiting: " on
    QByteArray errors;  // its whole error output
};

// As endSessionAtWaitingBox, with `signal` as the request, then, a moment later, the
// requests a logout sends to a program that is still there (SIGTERM, SIGHUP, SIGINT), and
// waits up to 10 s from the first for the program to end. A program still running then is
// killed.
SessionEnd endSessionAtWaitingBoxRepeatedly(QProcess& program, int signal);

// Waits until the program run as `process` rests in its event loop: its main thread asleep
// in the poll of its events and its processor time standing still from one look to the
// next. A program rests there once it waits for its user (a box up, its main window shown
// and its start-up done); one that ends, or keeps working, does not. False when the program
// ended or `ms` passed first. Read from the system's view of the process (Linux's /proc).
bool waitUntilAtRest(const QProcess& process, int ms = 30000);

// A small picture in a folder under `base` whose full path is exactly `length` characters
// long, for the windows that keep a picture's path in a field of fixed width.
QString pictureWithPathOf(const QString& base, int length);

// Every report the prints send to the preview, caught instead of the preview window, in
// order. Installed for its lifetime.
class PreviewCatcher
{
public:
    PreviewCatcher();
    ~PreviewCatcher();
    QList<report::PreparedReport> reports;
};

// Opens the calendar of a date box as the user does (a click on its arrow) and returns the month
// and year its heading shows ("dezembro 2026"); the calendar is closed again.
QString calendarHeading(QDateEdit* box);
// Puts `text` into the box as the user does, by `road`: "typed" (key by key), "Ctrl+V",
// "Shift+Insert" or "menu" (the paste of the box's own menu) with `text` on the clipboard,
// "drop" (dragged onto the box's first place) or "input method" (its finished text); "rubN"
// types it, then rubs a digit out of it (rubOut with N).
void putText(QLineEdit* box, const QString& road, const QString& text);
// Types `text` as a desktop delivers the keys of one run of typing, with the program's real
// message boxes (the recorders set aside meanwhile): one key at a time by QTest::keyClicks,
// the event loop running between them, each to the field that has the focus or, while a
// message box is up, to the box, the window that takes the keys then. So a box that one key
// raises is up while the keys after it are typed. Returns the text of the box still up once
// the last key is typed (empty: none), which is then closed by Enter.
QString typeInOneRun(const QString& text);
// Rubs one character of a masked box out as the user does: Home, `rights` presses of Right
// (which pass over the mask's separators) and a Backspace.
void rubOut(QLineEdit* box, int rights);
// Types a date into a date box after a click on its first place, by `way`: "click" types over
// what the box shows, "Ctrl+A" selects it whole first, "rubbed" types it over and then rubs its
// first digit out, "rubN" the digit rubOut with N rubs. An empty `text` empties the box (Ctrl+A, Delete).
void typeDate(QLineEdit* box, const QString& way, const QString& text);

// The same for the date box with its calendar, as the heading draws them: a month or a year
// whose words do not stand out from the heading's background (drawn in its colour) is read as
// empty.
QString calendarHeading(platform::DateBox* box);

// Opens the list as the user does (a click on it) and returns how tall the ink of the first
// letter of row `row` is where the open list draws it: as tall as the letter itself when the
// row holds it whole, less when the row cuts its top (the accent of "Ú") or its foot off; -1
// when the list does not open. The list is closed again.
int drawnFirstLetterHeight(QComboBox* list, int row);

// The point of a line edit that a click puts the cursor before character `position` of
// what it shows (the mask's blanks included): the leftmost such point, on its middle line.
QPoint pointOfPosition(QLineEdit* edit, int position);

// The user's home folder ($HOME) is a temporary folder while this lives, so that what a
// window offers or writes at home stays in the test's own folder; the real one comes back.
class HomeFolder
{
public:
    HomeFolder();
    ~HomeFolder();
    QString path() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_earlier;
    bool m_hadOne = false;
};

// A picture of `w` as it is drawn now, for a person to look at: kept as `name`.png in the
// folder the environment variable `folder` names, when it names one. True when the window
// drew a picture and, where one was asked for, it was saved.
bool keepPicture(QWidget& w, const QString& name, const char* folder = "VALT_GRAB_DIR");
// The same for a picture already drawn (a window with its open list, a part of a page).
bool keepPicture(const QImage& picture, const QString& name, const char* folder = "VALT_GRAB_DIR");

// The width a window manager needs to draw the whole title of `window`: the title in the
// desktop's font, bold, beside the window's icon and its three buttons, a title line's
// height each, and the same room again on the other side where the title is drawn in the
// middle. Narrower, the title is cut in its middle ("Inform… alizar").
int widthForWholeTitle(const QWidget& window);

// A picture of `window` with the frame a window manager draws around it (under one), once
// drawn, kept as keepPicture does.
bool keepFramedPicture(const QWidget& window, const QString& name);

// A prompt or box as it opened: its title, its width and the width its title needs.
struct OpenedBox
{
    QString title;
    int width = 0;
    int needed = 0;
};
// Runs `open` (the user's click or key) and catches the first modal box it shows: measured,
// kept as the picture `name` with the frame a window manager draws (under one), then
// cancelled.
OpenedBox catchBox(const std::function<void()>& open, const QString& name);

// A message box as it was shown: its title and text, and where it stood.
struct ShownBox
{
    QString title;
    QString text;
    QRect frame;  // with the frame a window manager draws, under one
    QRect screen; // the free area of the screen it was shown on
};
// Runs `open` (the user's click or key) and answers every message box it shows with its
// default button, each once it is on the screen, measured and kept as the picture `name`
// and its number with the frame a window manager draws (under one). The boxes in the order
// they were shown.
QList<ShownBox> everyBox(const std::function<void()>& open, const QString& name);
// The paths a message names that are not there: each a slash and what follows up to a
// space, a parenthesis, a comma, a colon or a semicolon, without the full stops that end it.
QStringList pathsNotThere(const QString& text);

} // namespace testsupport
