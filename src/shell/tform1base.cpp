#include "shell/tform1base.h"

#include "common/scrambler.h"
#include "shell/dm_bingo.h"
#include "platform/settings.h"

#include <QSqlField>

namespace shell {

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

} // namespace shell
