#pragma once

#include "shell/events/eventfolders.h"
#include "ui_unt_gerencia.h"

#include <QDialog>
#include <memory>

namespace shell::events {

// "Gerenciando Eventos": the list of events, the creation of a new event (a new folder
// filled with copies of the tables and reset to the sample event), the deletion of an event
// with its folder, and the connection of the program to the event of the current row. Cut
// down to its chooser panel it is what the start-up shows when there are several events.
//
// The rules live in eventfolders.h; the handlers read the controls, call them and show
// what came back. While a new event is created the whole window is blocked.
class TForm_Gerencia : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Gerencia(QWidget* parent = nullptr);
    ~TForm_Gerencia() override;

    // The start-up's chooser: the chooser panel at (2, 1), the window ending with the panel
    // and borderless.
    void showAsChooser();

    void FormShow();
    void BTN_NOVOClick();
    void BTN_EXCLUIRClick();
    void btn_conectarClick();
    // The chooser's button and the grid's double click connect to the grid's row.
    void Button1Click();
    void DBNavigator1Click(int button); // 0 first, 1 prior, 2 next, 3 last

    // The unit's routines. Each returns what it has to tell, shown only once the new event's
    // row is stored: a success told earlier could be followed by a crash that takes the
    // unlisted folder away at the next start.
    QStringList CriarEvento(const QString& folderName);
    QString Apagando_dados(const QString& eventFolder);

    // The rows as the window holds them and the current one (for tests and the grid).
    const QList<EventRow>& rows() const { return m_rows; }
    int currentRow() const { return m_index; }
    void setCurrentRow(int index);
    bool isEntering() const { return m_entering; }
    bool isBusy() const { return m_busy; }

    std::unique_ptr<Ui::TForm_Gerencia> ui;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void reload(int index);
    void showRow();
    // Stores the name and date edited in place on the current row (any row but the first).
    void storeEdits();
    // The creation date as its box holds it; invalid when the box is emptied. A box that holds no
    // whole date throws common::UserError naming it, the box in focus.
    QDate typedCreationDate();
    void endEntry();
    void GravarEvento();
    void connectTo(const EventRow& row);
    void reconnectCurrentEvent();
    QString duplicateNameRefusal(const QString& name, int exceptIndex) const;

    QList<EventRow> m_rows;
    int m_index = 0;
    bool m_entering = false;
    bool m_busy = false;
    bool m_shown = false;
};

} // namespace shell::events
