/*
 * Serves a score list to a view. It shows the engine's card list, with buyer data read from the
 * card table only when a cell asks for it. Column 0 is the padded card number and column 3 is the
 * engine's mark. The other columns come from one SQL row per card, cached in a QCache of up to
 * 2000 records. A read failure is stored and stops further reads until setCards resets the list;
 * the failure shows as each row's tooltip. m_lowest picks kLowest or kTop for field names and
 * headers.
 */
#include "draw/rankingmodel.h"

#include "common/usererror.h"
#include "data/table.h"
#include "draw/conferenceengine.h"

#include <QSqlQuery>

namespace draw {

namespace {
// An empty field marks a column that data() computes instead of reading it from the record.
struct Column
{
    const char* field;
    const char* title;
};
// Entry order is column order; entries 0 and 3 are only used for their titles, since data() fills
// those columns itself.
const Column kTop[] = {
    {"Cartela", "CARTELA"},   {"Identifica", "IDENTIFICAÇÃO"}, {"Validado", "PAGOU"}, {"", "TIPO GAN"},
    {"Lote", "LOTE"},         {"Env_online", "ViaZap"},        {"Cidade", "CIDADE"},  {"Fone", "FONE"},
    {"Endereco", "ENDEREÇO"}, {"Vendedor", "VENDEDOR"}};
const Column kLowest[] = {
    {"Cartela", "CARTELA"},   {"Identifica", "IDENTIFICAÇÃO"}, {"Validado", "PAGOU"}, {"", "TIPO GANHOU"},
    {"Lote", "LOTE"},         {"Env_online", "Via Zap"},       {"Cidade", "CIDADE"},  {"Fone", "FONE"},
    {"Endereco", "ENDEREÇO"}, {"Vendedor", "VENDEDOR"}};
} // namespace

RankingModel::RankingModel(data::Table& cards, bool lowest, QObject* parent)
    : QAbstractTableModel(parent), m_cards(cards), m_lowest(lowest)
{}

void RankingModel::setCards(const ConferenceEngine* engine, const std::vector<int>* cards)
{
    // The list is copied, so the caller's vector need not outlive the model. The cache and the
    // failure go with the old list.
    beginResetModel();
    m_engine = engine;
    m_list = cards ? *cards : std::vector<int>();
    m_cache.clear();
    m_readFailure.clear();
    endResetModel();
}

int RankingModel::cardAt(int row) const
{
    return row >= 0 && row < int(m_list.size()) ? m_list[row] : -1;
}

int RankingModel::cartelaAt(int row) const
{
    const int card = cardAt(row);
    // 0 when the row is out of range or there is no engine.
    return card < 0 || !m_engine ? 0 : m_engine->cards().number[card];
}

int RankingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_list.size());
}

int RankingModel::columnCount(const QModelIndex& parent) const
{
    // Ten columns, one per entry of kTop and kLowest; headerData and data index those arrays with
    // it.
    return parent.isValid() ? 0 : 10;
}

QSqlRecord RankingModel::row(int cartela) const
{
    // Cached rows are still served after a failure; only uncached ones go blank.
    if (auto* cached = m_cache.object(cartela))
        return *cached;
    // After a failure no more queries run, so uncached rows show their numbers with empty buyer
    // cells.
    if (!m_readFailure.isEmpty())
        return {};
    // Read while the list is drawn: a failure must not leave this function, it would end
    // the program from inside the paint.
    try {
        QSqlQuery q = m_cards.exec(
            QStringLiteral("SELECT Identifica, Validado, Lote, Env_online, Cidade, Fone, Endereco, "
                           "Vendedor FROM %1 WHERE Cartela=?")
                .arg(m_cards.sqlName()),
            {cartela});
        // A number with no row caches an empty record too, so it is not queried again. The cache
        // owns rec and may delete it later, which is why a copy is returned.
        auto* rec = new QSqlRecord(q.next() ? q.record() : QSqlRecord());
        m_cache.insert(cartela, rec);
        return *rec;
    } catch (const common::UserError& e) {
        m_readFailure = e.text();
    } catch (const std::exception& e) {
        m_readFailure = QString::fromUtf8(e.what());
    }
    return {};
}

QVariant RankingModel::data(const QModelIndex& index, int role) const
{
    // Only text and tooltips are served; any other role, or no engine, gives an empty value.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !m_engine)
        return {};
    const int card = cardAt(index.row());
    if (card < 0)
        return {};
    if (role == Qt::ToolTipRole) {
        // The read is triggered just for its side effect, so hovering a row can record a failure;
        // the tip is the failure text or nothing.
        row(m_engine->cards().number[card]);
        return m_readFailure.isEmpty() ? QVariant() : QVariant(m_readFailure);
    }
    const int cartela = m_engine->cards().number[card];
    switch (index.column()) {
    case 0:
        return QStringLiteral("%1").arg(cartela, 6, 10, QLatin1Char('0'));
    case 3:
        // Column 3 shows the engine's mark for this card, taken from the lowest or the top list as
        // the model was made.
        return markText(m_lowest ? m_engine->markLowest(card) : m_engine->markTop(card));
    default:
        // The column picks the field name; an empty record gives an invalid value, shown as a
        // blank cell.
        return row(cartela).value(QLatin1String((m_lowest ? kLowest : kTop)[index.column()].field));
    }
}

QVariant RankingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 10)
        return {};
    // Titles are decoded as UTF-8 because some hold accented letters.
    return QString::fromUtf8((m_lowest ? kLowest : kTop)[section].title);
}

} // namespace draw
