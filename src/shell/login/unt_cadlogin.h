#pragma once

#include "shell/login/loginswitch.h"
#include "shell/login/users.h"
#include "ui_unt_cadlogin.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QSet>

namespace data {
class Table;
}

namespace shell {

class TForm1Base;

// The users window: creates, edits and deletes the users of the access control with their
// level, password and permissions, and switches the login on or off. One user shows at a
// time; the navigator moves between them in the table's order. The password boxes always
// open empty: a stored password is never shown, and it stays as it is unless a new one is
// typed.
// Its components, with their names, geometry, captions and fonts, are in unt_cadlogin.ui.
class TForm_CadLogin : public QDialog, public Ui::TForm_CadLogin
{
    Q_OBJECT
public:
    explicit TForm_CadLogin(TForm1Base& form, QWidget* parent = nullptr);
    ~TForm_CadLogin() override;

    // Set when the window opened on an empty users table, cleared once a user is created.
    bool PrimeiroUsuario = false;

    enum class State { Browsing, Inserting, Editing };
    State state() const { return m_state; }
    // The check box of a permission column.
    QCheckBox* permissionBox(const QString& field) const { return m_boxes.value(field); }
    // The user shown (none on an empty table or while a new one is typed).
    std::optional<UserRecord> currentUser() const;

    void FormShow();
    void btn_novoClick();
    void btn_salvarClick();
    void Btn_excluirClick();
    void BTN_ATIVARLOGINClick();
    void Image1Click();
    // The closing checks; false keeps the window open.
    bool FormCloseQuery();
    void AtivarBotao(bool on);

    // Navigator.
    void first();
    void prior();
    void next();
    void last();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void reloadRows(qint64 selectId);
    void showRow(int index);
    void clearFields();
    void beginEdit();
    void endEdit();
    void setPermissionValue(QCheckBox* box, bool grey, const QString& value);
    void showLevelPermissions();
    PermissionValues permissionValues() const;
    void senha1Exit();
    void senha2Exit();
    void nameEdited(const QString& text);
    UsersTable users();

    TForm1Base& m_form;
    data::Table* m_table;
    LoginSwitch m_switch;
    QMap<QString, QCheckBox*> m_boxes;
    QList<UserRecord> m_rows;
    int m_index = -1;
    State m_state = State::Browsing;
    bool m_loading = false;
    // The boxes the user has clicked since the new user was begun; the level leaves them as
    // they were clicked.
    QSet<QString> m_clickedBoxes;
};

} // namespace shell
