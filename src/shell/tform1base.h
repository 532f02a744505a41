#pragma once

#include "data/table.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace common {
class CardModel;
struct TableDef;
} // namespace common

namespace shell {

namespace atrest {
struct RenameReport;
}

struct ModelActivation;

// The state of the main window that the windows shared by the main program and the print
// module read and write: the current event's tables, the current card model and table,
// the prepared total, the chosen page format, the logged-in user and the draw's flags.
// Each program's main window derives from it; the global Form1 points at it.
class TForm1Base : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1Base(QWidget* parent = nullptr);
    ~TForm1Base() override;

    // Tables of the current event (database BingoQz).
    data::Table* tabIdent = nullptr;       // identifica.DB, the event record
    data::Table* tabcart = nullptr;        // the current model's card table
    data::Table* Tab_atual_conf = nullptr; // the same card table, for the conference
    data::Table* Tab_numcart = nullptr;    // one card's numbers (the conference sets its table)
    data::Table* tab_vend = nullptr;       // cadVendedor.db
    data::Table* tab_login = nullptr;      // CadastroLogin.DB

    // Current card model as its count of numbers (20, 25, 24, 15, 10); 0 until activated.
    quint8 ModeloAtual = 0;
    quint8 TotalBolas = 0;  // highest ball of the current model: 75 or 60
    QString TabelaCartelas; // "cartelas.DB", "cartelas25.DB" ...
    QString TotalCartelas;  // prepared cards of the current model, as text
    QString FormatoAtual;   // "A4", "A5" or "P3"; empty until chosen
    QString UsarQRCode;     // "S" while security codes print as QR codes
    QString TituloEvento;
    QString LocalDataEvento;
    QString TextoPremios;
    quint8 EnvioWhatsApp = 0;
    QString DDDTemporario;

    QString ModoLogin;
    quint8 LoginAceito = 0;
    QString NivelUsuario;
    QString NomeUsuario;
    QString Bloq_ImportValid;

    quint8 SorteioIniciado = 0;
    QString MostrarPremioTela;
    QString NomePremioTela;
    quint8 PremioTela = 0;
    quint8 TelaExternaRede = 0;
    quint8 TelaExternaWeb = 0;
    quint8 SorteioPelaTelaCheia = 0;
    quint8 ChecagemPeloResultado = 0;

    // Name of the current event (design text "Bingo Evento Padrão").
    QLabel* LBL_GER = nullptr;

    // The logged-in user's box at the foot of the main window, shown by the login gate.
    // The print module's main window has none of these: they stay null there.
    QWidget* SHP_USUARIO = nullptr;
    QLabel* LBL_USUARIO = nullptr;
    QLabel* LBL_NOMEUSUARIO = nullptr;

    // Lock images over the features the logged-in user may not use; the login gate shows
    // and hides them (null in a main window that has no such feature).
    QLabel* IMG_BLQ_CADASTRO = nullptr;
    QLabel* IMG_BLQ_GERAR_IMPRIMIR = nullptr;
    QLabel* IMG_BLQ_CONF = nullptr;
    QLabel* IMG_BLQ_VALIDAR = nullptr;
    QLabel* IMG_BLQ_RIFA = nullptr;
    QLabel* IMG_BLQ_INGRESSO = nullptr;
    QLabel* img_blq_vendedores = nullptr;
    QLabel* img_blq_baixa = nullptr;
    QLabel* img_blq_sorteio = nullptr;

    // The Tag of the main window's registration, draw and validation images.
    int img_cadastroTag = 0;
    int img_sorteioTag = 0;
    int img_validarTag = 0;
    int img_gerarTag = 0; // 1 while the generation window is open

    // The scrambler's key, read from the settings once at start-up.
    quint8 scramblerKey() const { return m_scramblerKey; }

    // A scrambled field of the event record, unscrambled ("" for an empty field).
    QString readScrambledEventField(const QString& field);
    // A scrambled count of the event record (a prepared total); throws common::UserError
    // when it does not decode to digits, which means the scrambler key differs.
    QString readScrambledCount(const QString& field);

    // Points the card-table components at the table of the current model.
    void setCardTable(const QString& tabelaCartelas);

    // Activates the card model of the event record (the event's ModeloB).
    virtual void TForm1_AtivarModeloBingo();
    // Makes a card model the one in force: model, balls, card-table names (both card-table
    // components closed) and the working name of its card table in the event folder.
    void applyModelActivation(const ModelActivation& activation);
    // Sets TituloEvento and LocalDataEvento from the event record's row.
    void readEventTexts(const QSqlRecord& row);
    // The prize list text of the first `count` prizes, into TextoPremios (the sales page).
    void TForm1_ListaPremios(quint8 count);
    // Warns when the current model's card table is missing from the event folder.
    void TForm1_VerificarBancoCartelas();
    // Shows the screen-resolution notice unless the screen is 1366 wide or the user
    // asked never to see it again.
    void TForm1_MostrarAvisoResolucao();
    // The login gate: asks for a user when the login is on and loads the permissions. The
    // main program's main window runs the login; a program without a login (the print
    // module) keeps this one, which leaves the permissions as they are.
    virtual void TForm1_ChecarUsoLogin();
    // What each program's main window does when it is first shown and when it closes.
    virtual void TForm1_FormShow() {}
    virtual void TForm1_FormClose() {}

    // The text of a creation step that failed, with the advice to reinstall or restore.
    const QString& creationError() const { return m_creationError; }

protected:
    // The closing steps both programs' main windows run: every table closed, the event
    // database disconnected and the card tables and the raffle bank given their at-rest
    // names, once.
    void closeTablesAtRest();
    // Centres the window on the primary screen, 20 pixels above the middle.
    void centreOnScreen();
    // A creation step that failed: its text, with the advice to reinstall or restore the
    // backup, is kept and shown.
    void reportCreationFailure(const std::exception& e);
    // Tells the user of the at-rest renames that failed, and of files found under both names.
    void reportRenames(const atrest::RenameReport& report, const QString& folder);
    // Opens the event record, activates its card model, opens that model's card table and
    // reads its prepared total; a damaged event record is named with the advice to restore.
    void openEventAndModel();
    // Refuses, with its message, a feature that needs a card model while none is active.
    void requireActiveModel() const;
    // The registration and about windows, modal.
    virtual void openRegistrationWindow();
    virtual void openAboutWindow();

    bool m_closed = false;
    QString m_creationError;

    // Runs TForm1_FormShow the first time the window is shown, TForm1_FormClose on closing.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Opens the help document Ajuda.html of the program folder; `title` names it in the
    // messages when it is missing or cannot be opened.
    void openHelpDocument(const QString& title);
    // Both programs' main windows have no title bar: a press anywhere on the body that no
    // control takes acts as a press on a caption bar and drags the window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void requireUniqueSecurityCodes(const common::TableDef& def);
    quint8 m_scramblerKey = 0;
    bool m_shown = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

extern TForm1Base* Form1;

// The card model the main window has active; 75x20 before a model is chosen.
const common::CardModel& activeCardModel();

// Permission values of the guarded features ("1" = allowed), kept for the whole run.
extern QString Bloq_CadBingo, Bloq_GerarImp, Bloq_Confer, Bloq_Validar, Bloq_CadRifa, Bloq_Bilhete,
    Bloq_baixaCart, Bloq_CadVend, Bloq_Caixa, Bloq_TelaSort, Bloq_GerarEvento;

// Draw globals that outlive every window.
extern quint8 UltimaPedra;
extern quint8 PedrasChamadas;
extern quint8 ContadorGiro;

} // namespace shell
