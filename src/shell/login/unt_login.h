#pragma once

#include "shell/login/loginrules.h"
#include "ui_unt_login.h"

#include <QDialog>

namespace shell {

class TForm1Base;

// Makes the login and users windows' pictures available (they are resources of this
// library); the windows call it before building their components.
void loadLoginImages();

// The login dialog: the user is picked from the users table and types the password. Three
// failed tries in one showing end the program; "Cancelar" ends it too, except while
// switching users. The login gate shows it modally and reads encerraPrograma() afterwards.
// Its components are in unt_login.ui.
class TForm_login : public QDialog, public Ui::TForm_login
{
    Q_OBJECT
public:
    explicit TForm_login(TForm1Base& form, QWidget* parent = nullptr);

    void FormShow();
    void BTN_ACESSARClick();
    void BitBtn2Click();

    // True when the program must end: three failed tries, "Cancelar" outside a user switch,
    // or the dialog closed while no login is accepted.
    bool encerraPrograma() const;
    int failures() const { return m_attempts.failures(); }

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1Base& m_form;
    LoginAttempts m_attempts;
    bool m_encerrar = false;
};

} // namespace shell
