#pragma once

// The event fixture shared by the tests of windows that work on the current event: a
// program folder written by the installation tool, message boxes recorded, the data
// module on the event folder and a main window over it, as a window finds them when the
// main program opens it.

#include "shell/dm_bingo.h"
#include "shell/tform1base.h"
#include "testsupport.h"

#include <QVariant>
#include <memory>

namespace testsupport {

// The folder, the recorded messages and the data module, with the event's card tables
// under their working names. The base of Event below; usable alone by tests that create
// their main window themselves.
class OpenEvent
{
public:
    OpenEvent();
    ~OpenEvent();

    ProgramFolder folder;
    MessageRecorder recorder;
    std::unique_ptr<shell::Tdm> module;
};

// Reads and writes of the event record (identifica.DB) through a main window's tabIdent.
QVariant storedField(shell::TForm1Base& form, const QString& field);
void storeField(shell::TForm1Base& form, const QString& field, const QVariant& value);
// A scrambled field (the per-model totals), unscrambled with the program's key.
QString storedScrambled(shell::TForm1Base& form, const QString& field);
void storeScrambled(shell::TForm1Base& form, const QString& field, const QString& text);
// Makes `model` (20, 25, 24, 15 or 10) the event's card model with `prizes` prizes and
// activates it on the main window.
void useModel(shell::TForm1Base& form, int model, int prizes);

// An open event with its main window: shell::TForm1Base for the windows the main program
// shares with the print module, shell::TForm1 (or a test's subclass of it) for the main
// program's own window.
template <class MainWindow = shell::TForm1Base> class Event : public OpenEvent
{
public:
    MainWindow form;

    QVariant stored(const QString& field) { return storedField(form, field); }
    void store(const QString& field, const QVariant& value) { storeField(form, field, value); }
    QString storedScrambled(const QString& field) { return testsupport::storedScrambled(form, field); }
    void storeScrambled(const QString& field, const QString& text)
    {
        testsupport::storeScrambled(form, field, text);
    }
    void useModel(int model, int prizes = 5) { testsupport::useModel(form, model, prizes); }
};

// An open event whose main program window has run its show steps, as at start-up (the
// messages of those steps stay recorded). For shell::TForm1 and the tests' subclasses of it.
template <class MainWindow> class StartedEvent : public Event<MainWindow>
{
public:
    StartedEvent() { this->form.TForm1_FormShow(); }
};

} // namespace testsupport
