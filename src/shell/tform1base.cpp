#include "shell/tform1base.h"

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/modelactivation.h"
#include "shell/prizelist.h"
#include "shell/showsteps.h"
#include "shell/tform_sobre.h"
#include "shell/tform_splash.h"
#include "shell/unt_avisoresolucao.h"
#include "shell/unt_cadastro.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlField>
#include <QWindow>
#include <utility>

namespace shell {

namespace {

int screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

// The main window whose first show steps are running.
const TForm1Base* g_inShowSteps = nullptr;
// The splash the show steps showed themselves, there being no start-up splash to use.
TForm_splash* g_showStepsOwnSplash = nullptr;

} // namespace

TForm1Base* Form1 = nullptr;

const common::CardModel& activeCardModel()
{
    return common::CardModel::byNumbers(Form1 && Form1->ModeloAtual ? Form1->ModeloAtual : 20);
}

bool showStepsUnderWay(const TForm1Base& form)
{
    return g_inShowSteps == &form;
}

TForm_splash* showStepsSplash(const TForm1Base& form)
{
    if (!showStepsUnderWay(form))
        return nullptr;
    if (TForm_splash* splash = TForm_splash::startUp())
        return splash;
    if (!g_showStepsOwnSplash) {
        g_showStepsOwnSplash = new TForm_splash;
        g_showStepsOwnSplash->setProgress(100);
        g_showStepsOwnSplash->showOnScreen();
    }
    return g_showStepsOwnSplash;
}

QString Bloq_CadBingo, Bloq_GerarImp, Bloq_Confer, Bloq_Validar, Bloq_CadRifa, Bloq_Bilhete, Bloq_baixaCart,
    Bloq_CadVend, Bloq_Caixa, Bloq_TelaSort, Bloq_GerarEvento;
quint8 UltimaPedra = 0;
quint8 PedrasChamadas = 0;
quint8 ContadorGiro = 0;

TForm1Base::TForm1Base(QWidget* parent) : QWidget(parent)
{
    Q_ASSERT(dm);
    // The tables of a main window closed before are this one's to open again.
    atrest::allowWorkingNamesAgain();
    m_scramblerKey = platform::Settings::scramblerKey();
    tabIdent = new data::Table(dm->Database1, QStringLiteral("identifica.DB"), this);
    tabcart = new data::Table(dm->Database1, QStringLiteral("cartelas.db"), this);
    Tab_atual_conf = new data::Table(dm->Database1, QStringLiteral("cartelas25.DB"), this);
    Tab_numcart = new data::Table(dm->Database1, QStringLiteral("cartelas25.DB"), this);
    tab_vend = new data::Table(dm->Database1, QStringLiteral("cadVendedor.db"), this);
    tab_login = new data::Table(dm->Database1, QStringLiteral("CadastroLogin.DB"), this);
    LBL_GER = new QLabel(QStringLiteral("Bingo Evento Padrão"), this);
    LBL_GER->setObjectName(QStringLiteral("LBL_GER"));
    // An event name is the organiser's text, never markup.
    LBL_GER->setTextFormat(Qt::PlainText);
    if (!Form1)
        Form1 = this;
}

TForm1Base::~TForm1Base()
{
    if (Form1 == this)
        Form1 = nullptr;
}

QString TForm1Base::readScrambledEventField(const QString& field)
{
    const QSqlRecord row = tabIdent->firstRow();
    if (row.isEmpty() || row.indexOf(field) < 0)
        return QString();
    return common::unscrambleText(row.value(field).toByteArray(), m_scramblerKey);
}

QString TForm1Base::readScrambledCount(const QString& field)
{
    const QSqlRecord row = tabIdent->firstRow();
    if (row.isEmpty() || row.indexOf(field) < 0)
        return QString();
    return common::unscrambleCount(row.value(field).toByteArray(), m_scramblerKey, field);
}

void TForm1Base::setCardTable(const QString& tabelaCartelas)
{
    TabelaCartelas = tabelaCartelas;
    tabcart->setTableName(tabelaCartelas);
    Tab_atual_conf->setTableName(tabelaCartelas);
}

void TForm1Base::applyModelActivation(const ModelActivation& activation)
{
    tabcart->close();
    Tab_atual_conf->close();
    ModeloAtual = activation.modeloAtual;
    TotalBolas = activation.totalBolas;
    TabelaCartelas = activation.tabelaCartelas;
    tabcart->setTableName(activation.tableName);
    Tab_atual_conf->setTableName(activation.tableName);
    // A card table lying under its at-rest name gets its working name; an existing
    // working name or a missing file leaves everything as it is. Both names present were
    // told at start-up; a rename that failed is told now.
    dm->Database1->closeFile(activation.tableName);
    atrest::RenameReport renames = atrest::restoreWorkingName(dm->eventFolder(), activation.tableName);
    renames.bothPresent.clear();
    const QString renameText = atrest::reportText(renames, dm->eventFolder());
    if (!renameText.isEmpty())
        platform::messages::warning(renameText, platform::messages::kValtremonia, this);
    // A damaged card table is named now, with the advice to restore the backup, rather
    // than in the middle of the first feature that reads it. On a large bank that takes a
    // while: during the start-up, where the main window is not painted yet, the splash
    // window stays on screen meanwhile and says what the program is doing.
    {
        data::CheckProgress progress;
        if (TForm_splash* splash = showStepsSplash(*this)) {
            const QString file = QFileInfo(dm->Database1->filePath(activation.tableName)).fileName();
            progress = [splash, file](int percent) {
                splash->setStep(
                    percent < 100
                        ? QStringLiteral("Lendo o banco de cartelas (%1): %2%").arg(file).arg(percent)
                        : QStringLiteral("Conferindo o banco de cartelas (%1)...").arg(file));
            };
        }
        dm->Database1->requireSound(activation.tableName, progress);
    }
    if (!dm->Database1->exists(activation.tableName))
        return;
    if (const common::CardModel* model = common::CardModel::find(activation.modeloAtual))
        requireUniqueSecurityCodes(common::cardtable::definition(*model));
}

// Card tables written before security codes were held unique get the unique index when
// they are first activated. A table whose cards already share codes keeps its rows as
// they are, without the index, and the organiser is told which file and how many cards.
void TForm1Base::requireUniqueSecurityCodes(const common::TableDef& def)
{
    if (dm->Database1->ensureUniqueIndexes(def).isEmpty())
        return;
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"QRV\"<>'' AND \"QRV\" IN "
                       "(SELECT \"QRV\" FROM %1 WHERE \"QRV\"<>'' GROUP BY \"QRV\" HAVING COUNT(*)>1)")
            .arg(data::Database::sqlName(def.fileName));
    QSqlQuery q = dm->Database1->exec(def.fileName, sql);
    const int repeated = q.next() ? q.value(0).toInt() : 0;
    platform::messages::warning(
        QStringLiteral(
            "A tabela %1 tem %2 cartelas com o código de segurança (QRV) repetido. As cartelas foram "
            "mantidas como estão; confira essas cartelas antes de vendê-las ou validá-las.")
            .arg(QDir::toNativeSeparators(dm->Database1->filePath(def.fileName)))
            .arg(repeated),
        platform::messages::kValtremonia, this);
}

void TForm1Base::readEventTexts(const QSqlRecord& row)
{
    auto text = [&row](const char* field) {
        return row.isEmpty() ? QString() : row.value(QString::fromUtf8(field)).toString();
    };
    TituloEvento = text("TITULO");
    LocalDataEvento = localDataEvento(text("Local"), QTime::fromString(text("HORARIO"), Qt::ISODate),
                                      QDate::fromString(text("REALIZAR"), Qt::ISODate));
}

// Activates the card model named by the event record. A ModeloB that names no model keeps
// the model in force as it was; it is reported, because until the event's model is chosen
// again in the registration window the features that work on the card table cannot run.
void TForm1Base::TForm1_AtivarModeloBingo()
{
    const QSqlRecord row = tabIdent->firstRow();
    const QString modeloB = row.isEmpty() ? QString() : row.value(QStringLiteral("ModeloB")).toString();
    if (const auto activation = activationFor(modeloB)) {
        applyModelActivation(*activation);
    } else {
        platform::messages::warning(
            QStringLiteral("O modelo de bingo \"%1\" gravado no Cadastro do Bingo não é reconhecido. "
                           "Abra o Cadastro do Bingo, escolha o modelo e grave os dados.")
                .arg(modeloB),
            platform::messages::kValtremonia, this);
    }
    readEventTexts(row);
}

void TForm1Base::TForm1_VerificarBancoCartelas()
{
    const auto activation = activationForModel(ModeloAtual);
    if (!activation)
        return;
    if (data::fileExists(dm->eventFolder(), activation->tableName))
        return;
    // The card bank is not missing from a pen drive pulled out: the drive is, and is named.
    const QString path = data::resolvePath(dm->eventFolder(), activation->tableName);
    platform::messages::warning(data::driveGoneAt(path)
                                    ? data::problemText(data::FileProblem::DriveGone, path)
                                    : missingCardTableWarning(ModeloAtual),
                                platform::messages::kValtremonia6, this);
}

void TForm1Base::TForm1_MostrarAvisoResolucao()
{
    const int width = screenWidth();
    if (width == kReferenceScreenWidth)
        return;
    platform::Settings settings;
    if (!resolutionNoticeDue(width, settings.integerOrCreate(QStringLiteral("AvisoRes"), 1)))
        return;
    TForm_avisoResolucao notice(this);
    notice.exec();
}

// --- Prize list for the sales page -------------------------------------------------------

void TForm1Base::TForm1_ListaPremios(quint8 count)
{
    const QSqlRecord row = tabIdent->firstRow();
    QStringList names;
    for (const QString& field : common::eventrecord::prizeFields())
        names << (row.isEmpty() ? QString() : row.value(field).toString());
    TextoPremios = prizeListText(names, count);
}

void TForm1Base::TForm1_ChecarUsoLogin() {}

void TForm1Base::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (windowHandle() && windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void TForm1Base::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TForm1Base::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// --- Window events shared by both programs' main windows ---------------------------------

void TForm1Base::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    const TForm1Base* outer = g_inShowSteps;
    TForm_splash* outerSplash = std::exchange(g_showStepsOwnSplash, nullptr);
    g_inShowSteps = this;
    platform::guarded([this] { TForm1_FormShow(); }, this);
    g_inShowSteps = outer;
    // A splash the show steps showed themselves goes with them; the start-up's splash stays
    // until this window is painted on the screen.
    delete std::exchange(g_showStepsOwnSplash, outerSplash);
}

void TForm1Base::closeEvent(QCloseEvent* event)
{
    TForm1_FormClose();
    event->accept();
}

void TForm1Base::closeTablesAtRest()
{
    if (m_closed)
        return;
    m_closed = true;
    for (data::Table* t : {tabcart, tab_vend, tabIdent, Tab_atual_conf, tab_login})
        t->close();
    dm->Database1->disconnect();
    // The last step of the run on the tables: no handler still running gives them their
    // working names again.
    atrest::RenameReport renames = atrest::giveAtRestNamesForGood(dm->eventFolder());
    // Both names were told at start-up; only what failed now is news.
    renames.bothPresent.clear();
    reportRenames(renames, dm->eventFolder());
}

void TForm1Base::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2 - 20);
    }
}

void TForm1Base::reportCreationFailure(const std::exception& e)
{
    const auto* user = dynamic_cast<const common::UserError*>(&e);
    m_creationError =
        (user ? user->text() : QString::fromLocal8Bit(e.what())) +
        QStringLiteral("Reinstale o programa ou Restaure os Dados com a Cópia de Segurança(Backup)");
    platform::messages::showMessage(m_creationError);
}

// A rename that failed is told at once: the table would otherwise surface later as a
// missing table. Files found under both names are told once, at start-up.
void TForm1Base::reportRenames(const atrest::RenameReport& report, const QString& folder)
{
    const QString text = atrest::reportText(report, folder);
    if (!text.isEmpty())
        platform::messages::warning(text, platform::messages::kValtremonia, this);
}

void TForm1Base::openEventAndModel()
{
    tabIdent->close();
    // A damaged event record is named with the advice to restore the backup before anything
    // reads it.
    dm->Database1->requireSound(tabIdent->tableName());
    tabIdent->open();
    TForm1_AtivarModeloBingo();
    if (ModeloAtual != 0)
        tabcart->open();
    if (const common::CardModel* model = common::CardModel::find(ModeloAtual))
        TotalCartelas = readScrambledCount(model->perModelField(QStringLiteral("Total_cart")));
}

void TForm1Base::requireActiveModel() const
{
    if (ModeloAtual == 0 || TabelaCartelas.isEmpty())
        throw common::UserError(QStringLiteral(
            "Nenhum modelo de bingo está ativo: o modelo gravado no Cadastro do Bingo não é reconhecido. "
            "Abra o Cadastro do Bingo, escolha o modelo e grave os dados."));
}

void TForm1Base::openRegistrationWindow()
{
    TForm_cadastro window(this);
    img_cadastroTag = 1;
    // The window clears the tag when it closes; an error on the way must not leave it set.
    const auto clearTag = qScopeGuard([this] { img_cadastroTag = 0; });
    window.exec();
}

void TForm1Base::openAboutWindow()
{
    Tform_sobre about(this);
    about.exec();
}

void TForm1Base::openHelpDocument(const QString& title)
{
    const QString help = QDir(platform::Application::programFolder()).filePath(QStringLiteral("Ajuda.html"));
    if (!QFileInfo::exists(help)) {
        platform::messages::warning(
            QStringLiteral("O %1 (Ajuda.html) não foi encontrado na pasta do programa:\n%2")
                .arg(title, QDir::toNativeSeparators(help)),
            platform::messages::kValtremonia, this);
        return;
    }
    if (!platform::openDocument(help))
        platform::messages::warning(
            QStringLiteral("Não foi possível abrir o %1:\n%2").arg(title, QDir::toNativeSeparators(help)),
            platform::messages::kValtremonia, this);
}

} // namespace shell
