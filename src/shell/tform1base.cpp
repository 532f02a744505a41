#include "shell/tform1base.h"

#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "data/fileresolver.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/modelactivation.h"
#include "shell/prizelist.h"
#include "shell/unt_avisoresolucao.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSqlField>

namespace shell {

namespace {

int screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

} // namespace

TForm1Base* Form1 = nullptr;

QString Bloq_CadBingo, Bloq_GerarImp, Bloq_Confer, Bloq_Validar, Bloq_CadRifa, Bloq_Bilhete, Bloq_baixaCart,
    Bloq_CadVend, Bloq_Caixa, Bloq_TelaSort, Bloq_GerarEvento;
quint8 UltimaPedra = 0;
quint8 PedrasChamadas = 0;
quint8 ContadorGiro = 0;

TForm1Base::TForm1Base(QWidget* parent) : QWidget(parent)
{
    Q_ASSERT(dm);
    m_scramblerKey = platform::Settings::scramblerKey();
    tabIdent = new data::Table(dm->Database1, QStringLiteral("identifica.DB"), this);
    tabcart = new data::Table(dm->Database1, QStringLiteral("cartelas.db"), this);
    Tab_atual_conf = new data::Table(dm->Database1, QStringLiteral("cartelas25.DB"), this);
    Tab_numcart = new data::Table(dm->Database1, QStringLiteral("cartelas25.DB"), this);
    tab_vend = new data::Table(dm->Database1, QStringLiteral("cadVendedor.db"), this);
    tab_login = new data::Table(dm->Database1, QStringLiteral("CadastroLogin.DB"), this);
    LBL_GER = new QLabel(QStringLiteral("Bingo Evento Padrão"), this);
    LBL_GER->setObjectName(QStringLiteral("LBL_GER"));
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
    // working name or a missing file leaves everything as it is.
    dm->Database1->closeFile(activation.tableName);
    data::renameNoOverwrite(dm->eventFolder(), activation.atRestFile, activation.tableName);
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
    if (!data::fileExists(dm->eventFolder(), activation->tableName))
        platform::messages::warning(missingCardTableWarning(ModeloAtual), platform::messages::kValtremonia6,
                                    this);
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

} // namespace shell
