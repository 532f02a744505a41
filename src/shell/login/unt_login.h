#pragma once

#include "shell/login/loginrules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class TForm1Base;

// The login dialog: the user is picked from the users table and types the password. Three
// failed tries in one showing end the program; "Cancelar" ends it too, except while
// switching users. The login gate shows it modally and reads encerraPrograma() afterwards.
class TForm_login : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_login(TForm1Base& form, QWidget* parent = nullptr);

    QLabel* LBL_TITULO;
    QComboBox* cmb_login;
    QLineEdit* mask_senha;
    QPushButton* BitBtn2;     // "Cancelar"
    QPushButton* BTN_ACESSAR; // "Acessar"

    void FormShow();
    void BTN_ACESSARClick();
    void BitBtn2Click();

    // True when the program must end: three failed tries, "Cancelar" outside a user switch,
    // or the dialog closed while no login is accepted.
    bool encerraPrograma() const;
    int failures() const { return m_attempts.failures(); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm1Base& m_form;
    LoginAttempts m_attempts;
    bool m_encerrar = false;
};

} // namespace shell
