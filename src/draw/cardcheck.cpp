/*
 * Turns typed answers from the card-check and security-code windows into card data ready for
 * display, read from a card table. checkCard and checkSecurityCode each run one parameterised
 * query and copy one row's grid numbers, slot by slot through CardModel::slotField, into text.
 * cellPosition maps those slots onto the picture grid. Refusals are reported by throwing
 * common::UserError with the message to show.
 */
#include "draw/cardcheck.h"

#include "common/usererror.h"
#include "data/table.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace draw {

QPoint cellPosition(const common::CardModel& model, int cell)
{
    // Example on 75x24: cell 12 takes the middle branch and gets column 3, row 2; cell 17 gives
    // (17-15)/5+4 = 4 and (17-15)%5+1 = 3, so column 4, row 3.
    if (model.numbers == 24) {
        if (cell <= 10)
            return {(cell - 1) / 5 + 1, (cell - 1) % 5 + 1};
        if (cell <= 14) {
            static const int rows[4] = {1, 2, 4, 5};
            return {3, rows[cell - 11]};
        }
        return {(cell - 15) / 5 + 4, (cell - 15) % 5 + 1};
    }
    // Other models fill each column with model.rows cells: with 5 rows, cell 7 is column 2, row 2.
    return {(cell - 1) / model.rows + 1, (cell - 1) % model.rows + 1};
}

std::optional<int> parseCardNumber(const QString& typed)
{
    // At most seven digits keeps the value within int; surrounding spaces are removed first, so "
    // 12 " is accepted.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,7}$"));
    const QString t = typed.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    const int n = t.toInt();
    // An all-zero answer such as "000" matches the pattern but is refused here, since card numbers
    // start at 1.
    if (n < 1)
        return std::nullopt;
    return n;
}

QString cardNumberRefusal()
{
    return QStringLiteral("Informe somente o número da cartela (apenas dígitos).");
}

CardCheck checkCard(data::Table& cards, const common::CardModel& model, int cartela, int chance,
                    const std::function<bool(int)>& isCalled, CardCheck* partial)
{
    CardCheck check;
    // Six-digit zero-padded header: card 42 becomes "000042".
    check.header = QStringLiteral("%1").arg(cartela, 6, 10, QLatin1Char('0'));
    check.validated = QStringLiteral("Não");
    // Starts at the cell count and drops by one for each called number below.
    check.missing = model.numbers;
    QSqlQuery q =
        cards.exec(QStringLiteral("SELECT * FROM %1 WHERE \"Cartela\"=?").arg(cards.sqlName()), {cartela});
    // Copies what has been filled so far into partial before throwing, so the caller can still
    // show the header, the validation and, on an empty grid, the cells read before it.
    auto fail = [&](const QString& text) {
        if (partial)
            *partial = check;
        throw common::UserError(text);
    };
    // No row: partial holds only the header, "Não" and the full missing count.
    if (!q.next())
        fail(QStringLiteral("A cartela %1 não existe no banco de cartelas do modelo %2.")
                 .arg(check.header, model.displayName));
    const QSqlRecord row = q.record();
    const QString validado = row.value(QStringLiteral("Validado")).toString();
    check.validated = validado.isEmpty() ? QStringLiteral("Não") : validado;
    check.lote = row.value(QStringLiteral("Lote")).toString();
    check.autDigital = row.value(QStringLiteral("AutDigital")).toString();
    for (int i = 1; i <= model.numbers; ++i) {
        const int v = row.value(common::CardModel::slotField(i, chance)).toInt();
        // A zero or negative slot means the grid of this chance was never filled.
        if (v <= 0)
            fail(QStringLiteral("A cartela %1 não tem números na chance %2.").arg(check.header).arg(chance));
        CardCheck::Cell cell{QString::number(v), isCalled(v)};
        if (cell.called)
            --check.missing;
        check.cells << cell;
    }
    // Example: 24 cells with 22 called leaves missing 2, giving "FALTAM", "PEDRAS PARA BATER" and
    // count "2".
    if (check.missing == 0) {
        check.label5 = QStringLiteral("Cartela Ganhadora");
    } else if (check.missing == 1) {
        check.label4 = QStringLiteral("FALTA");
        check.label5 = QStringLiteral("PEDRA PARA BATER");
        check.count = QStringLiteral("1");
    } else {
        check.label4 = QStringLiteral("FALTAM");
        check.label5 = QStringLiteral("PEDRAS PARA BATER");
        check.count = QString::number(check.missing);
    }
    return check;
}

QString securityCodeNotFound()
{
    return QStringLiteral(
        "Não existe cartelas com o Conjunto de Números equivalente ao Código de Segurança informado "
        "que tenha sido preparado e impresso nesse evento");
}

SecurityCodeResult checkSecurityCode(data::Table& cards, const common::CardModel& model, int preparedCount,
                                     const QString& typed)
{
    // Refused before any query when nothing has been prepared.
    if (preparedCount <= 0)
        throw common::UserError(
            QStringLiteral("Você não tem um bingo com cartelas preparadas. Favor prepere suas "
                           "cartelas na tela de Gerar/Imprimir"));
    SecurityCodeResult result;
    result.typedUpper = typed.toUpper();
    // Checked on the capitalised text, so a typed "cs/" is refused too.
    if (result.typedUpper.contains(QLatin1String("CS/")))
        throw common::UserError(QStringLiteral("Favor digitar somente os caracteres após o CS/"));
    // typedUpper keeps the spaces as typed; only the searched code is trimmed.
    const QString code = QStringLiteral("CS/") + result.typedUpper.trimmed();
    // The code is found through its own index ("+" keeps SQLite from choosing the index of
    // Codigo_cab instead, which holds every prepared card: a whole bank read for one card).
    QSqlQuery q = cards.exec(
        QStringLiteral("SELECT * FROM %1 WHERE \"QRV\"=? AND +\"Codigo_cab\"=1 ORDER BY \"Cartela\" LIMIT 1")
            .arg(cards.sqlName()),
        {code});
    // Count of slots in the first column (0 when perColumn is empty); only these cells get two
    // digits.
    const int firstColumn = model.perColumn.value(0);
    // Filled with "00" before the search, so a code not found still returns three full-size
    // placeholder grids.
    for (int chance = 1; chance <= 3; ++chance)
        result.grids << QStringList(model.numbers, QStringLiteral("00"));
    if (!q.next())
        return result;
    const QSqlRecord row = q.record();
    result.found = true;
    // The lowest-numbered matching card, padded like the card-check header.
    result.cardNumber =
        QStringLiteral("%1").arg(row.value(QStringLiteral("Cartela")).toInt(), 6, 10, QLatin1Char('0'));
    result.autDigital = row.value(QStringLiteral("AutDigital")).toString();
    result.lote = row.value(QStringLiteral("Lote")).toString();
    for (int chance = 1; chance <= 3; ++chance) {
        for (int i = 1; i <= model.numbers; ++i) {
            const int v = row.value(common::CardModel::slotField(i, chance)).toInt();
            // Example: 7 in slot 1 shows as "07", in a later column as "7".
            result.grids[chance - 1][i - 1] =
                i <= firstColumn ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : QString::number(v);
        }
    }
    return result;
}

} // namespace draw
