#pragma once

#include "shell/login/loginswitch.h"
#include "shell/login/users.h"

#include <QDialog>
#include <QList>
#include <QMap>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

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
class TForm_CadLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_CadLogin(TForm1Base& form, QWidget* parent = nullptr);
    ~TForm_CadLogin() override;

    QLabel* LBL_TITULO;
    QPushButton* btn_novo;
    QPushButton* btn_salvar;
    QPushButton* Btn_excluir;
    QWidget* DBNavigator1;
    QToolButton* nav_primeiro;
    QToolButton* nav_anterior;
    QToolButton* nav_proximo;
    QToolButton* nav_ultimo;
    QLineEdit* DBEdit1;   // name
    QComboBox* ComboBox1; // level
    QLineEdit* Mask_senha1;
    QLineEdit* Mask_senha2; // repeat box
    QGroupBox* GroupBox1;   // "Controle de Permissões"
    QCheckBox* chk_cadBingo;
    QCheckBox* chk_conferencia;
    QCheckBox* chk_GerImprimir;
    QCheckBox* chk_Validador;
    QCheckBox* chk_Rifas;
    QCheckBox* chk_Ingresso;
    QCheckBox* chk_Sorteio;
    QCheckBox* chk_caixa;
    QCheckBox* chk_Baixa;
    QCheckBox* chk_CadVend;
    QCheckBox* Chk_eventos;
    QCheckBox* chk_Importar;
    QLabel* Image1; // help
    QLabel* LBL_NOTA;
    QPushButton* BTN_ATIVARLOGIN;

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
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void reloadRows(qint64 selectId);
    void showRow(int index);
    void clearFields();
    void beginEdit();
    void endEdit();
    void setPermissionValue(QCheckBox* box, bool grey, const QString& value);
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
};

} // namespace shell
