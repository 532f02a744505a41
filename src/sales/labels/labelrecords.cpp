/*
 * Turns the label window's typed boxes into label records. parseLabelRange validates the range,
 * and labelRecords prepends blank labels for used sheet positions before reading the range's cards
 * from the current model's card table. LabelSettings reads and writes the window's size choice and
 * series caption. The card table name is matched against the five models' tables before it enters
 * the SQL text.
 */
#include "sales/labels/labelrecords.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "platform/settings.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace sales::labels {

namespace {

std::optional<int> wholeNumber(const QString& typed)
{
    // Only 1 to 9 digits after trimming, so the value always fits an int; signs, inner spaces and
    // decimals are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString text = typed.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// The card tables of the five models: no other name reaches the SQL text.
bool isCardTable(const QString& file)
{
    // Each of the five models, looked up by its numbers, is compared by table file name, ignoring
    // letter case.
    for (int numbers : {20, 25, 24, 15, 10})
        if (common::CardModel::byNumbers(numbers).cardTableFile().compare(file, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

LabelRange parseLabelRange(const QString& from, const QString& to, const QString& skipped)
{
    const auto first = wholeNumber(from);
    const auto last = wholeNumber(to);
    if (!first || !last)
        throw common::UserError(
            QStringLiteral("Informe a primeira e a última cartela das etiquetas com números inteiros."));
    if (*first > *last)
        throw common::UserError(
            QStringLiteral("A primeira cartela (%1) é maior que a última (%2).").arg(*first).arg(*last));
    const QString blank = skipped.trimmed();
    // An empty box means no used positions; otherwise it must be a whole number up to 1000, e.g. "
    // 12 " gives 12.
    const auto used = blank.isEmpty() ? std::optional<int>(0) : wholeNumber(blank);
    if (!used || *used > 1000)
        throw common::UserError(
            QStringLiteral("Informe a posição da etiqueta com um número inteiro de 0 a 1000."));
    return {*first, *last, *used};
}

QList<LabelRecord> labelRecords(data::Database& db, const QString& cardTableFile, const LabelRange& range,
                                const QString& serie, const QString& seriesCaption)
{
    if (!isCardTable(cardTableFile))
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo."));
    QList<LabelRecord> records;
    // Blank records go first so printing starts after the sheet's used positions: skipped 3 leaves
    // the first three labels empty.
    for (int i = 0; i < range.skipped; ++i) {
        LabelRecord blank;
        blank.blank = true;
        records.append(blank);
    }
    // Only rows with Codigo_cab = 1 are labelled; the bounds are bound parameters, and only the
    // table name is spliced into the text.
    QSqlQuery q =
        db.exec(cardTableFile,
                QStringLiteral("SELECT Cartela, Cod_barra, QRV FROM %1 WHERE Cartela >= ? AND Cartela <= ? "
                               "AND Codigo_cab = 1 ORDER BY Cartela")
                    .arg(data::Database::sqlName(cardTableFile)),
                {range.from, range.to});
    const QString caption = seriesCaption.left(kSeriesCaptionWidth);
    while (q.next()) {
        LabelRecord r;
        r.cartelaBarra = q.value(1).toString();
        // A card with an empty barcode text gets its number padded to six digits, e.g. card 42
        // gives "000042".
        if (r.cartelaBarra.isEmpty())
            r.cartelaBarra = QStringLiteral("%1").arg(q.value(0).toInt(), 6, 10, QLatin1Char('0'));
        r.qrcode = q.value(2).toString().trimmed();
        r.nomeNu = QStringLiteral("Nº");
        r.nomeSerie = caption;
        r.serie = serie;
        records.append(r);
    }
    return records;
}

LabelSettings LabelSettings::read(platform::Settings& settings)
{
    LabelSettings s;
    s.sizeStored = settings.contains(QStringLiteral("TamArtEtiq"));
    // A stored size outside 0 to 2 is clamped into that range; a missing key gives 0.
    s.sizeIndex = s.sizeStored ? std::clamp(settings.readInteger(QStringLiteral("TamArtEtiq"), 0), 0, 2) : 0;
    s.seriesCaption = settings.stringOrCreate(QStringLiteral("NomeEdiSerEtiq"), QStringLiteral("Série"));
    return s;
}

void LabelSettings::writeSizeOnClose(platform::Settings& settings, const LabelSettings& opened,
                                     int chosenIndex)
{
    // When the key was missing at opening, 0 is written whatever the user chose.
    settings.writeInteger(QStringLiteral("TamArtEtiq"), opened.sizeStored ? chosenIndex : 0);
}

void LabelSettings::writeSeriesCaption(platform::Settings& settings, const QString& caption)
{
    settings.writeString(QStringLiteral("NomeEdiSerEtiq"), caption);
}

} // namespace sales::labels
