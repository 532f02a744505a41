#include "designer/layoutseed.h"

#include "common/usererror.h"
#include "data/database.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace designer::layoutseed {

using common::LayoutRow;
using common::LayoutRowKey;

namespace {

constexpr int kMargin = 30;    // left and right margin of the page
constexpr int kTop = 76;       // first block row (below the top card number)
constexpr int kBottom = 70;    // room kept for the bottom card number
constexpr int kLabel = 30;     // a number label of the surface is 30 x 30
constexpr int kGapX = 18;      // between two blocks side by side
constexpr int kGapY = 26;      // between two block rows (the block's name sits above it)
constexpr int kNavy = 8388608; // the colour boxes' design selection
constexpr int kMaxPitch = 36;  // the standard spacing of the numbers
constexpr int kMinPitch = 14;

struct Grid
{
    int pitch = kMaxPitch;
    int perRow = 1;
};

int blockWidth(int pitch)
{
    return 4 * pitch + kLabel;
}

int blockHeight(int pitch, int rows)
{
    return (rows - 1) * pitch + kLabel;
}

// The largest spacing at which every block of the page fits the area.
Grid gridFor(int blocks, int rows, QSize area)
{
    Grid g;
    for (int pitch = kMaxPitch; pitch >= kMinPitch; --pitch) {
        const int perRow = qMax(1, (area.width() - 2 * kMargin + kGapX) / (blockWidth(pitch) + kGapX));
        const int blockRows = (blocks + perRow - 1) / perRow;
        const int height = blockRows * blockHeight(pitch, rows) + (blockRows - 1) * kGapY;
        g = {pitch, perRow};
        if (height <= area.height() - kTop - kBottom)
            break;
    }
    return g;
}

// A point size whose digits fit the spacing, from the sizes the designer offers.
int fontFor(int pitch)
{
    if (pitch >= 34)
        return 16;
    if (pitch >= 30)
        return 14;
    if (pitch >= 26)
        return 12;
    if (pitch >= 22)
        return 10;
    return 8;
}

} // namespace

const QStringList& formats()
{
    static const QStringList f = {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("P3")};
    return f;
}

QSize pageArea(const QString& format)
{
    // Width of the portrait page by height of the landscape one (the key of a row does not
    // hold the orientation); P3 is always the landscape third of an A4 sheet.
    if (format == QLatin1String("A5"))
        return {563, 560};
    if (format == QLatin1String("P3"))
        return {379, 799};
    return {802, 795};
}

QList<LayoutRowKey> keys()
{
    QList<LayoutRowKey> all;
    for (const QString& format : formats()) {
        for (int chanceIndex = 0; chanceIndex <= 2; ++chanceIndex) {
            const int maxPrizes = chanceIndex == 0 ? 15 : 5;
            for (int total = 1; total <= maxPrizes; ++total) {
                for (int chance = 1; chance <= chanceIndex + 1; ++chance) {
                    for (int prize = 1; prize <= total; ++prize)
                        all << LayoutRowKey::of(total, prize, format, chanceIndex, chance);
                }
            }
        }
    }
    return all;
}

LayoutRow defaultRow(int modelNumbers, const LayoutRowKey& key)
{
    namespace off = layoutoffsets;
    const QSize area = pageArea(key.formato);
    const int rows = common::layouttable::rowsInUse(modelNumbers);
    const int chances = key.conjPr == QLatin1String("C0") ? 1 : (key.tipo == QLatin1String("TRIPLA") ? 3 : 2);
    const int blocks = key.totalPremio * chances;
    const int chance = key.conjPr == QLatin1String("C0") ? 1 : key.conjPr.mid(1).toInt();
    const int index = (chance - 1) * key.totalPremio + key.premio - 1; // block number - 1
    const Grid g = gridFor(blocks, rows, area);

    // The block's place on the surface, then the stored values through the offsets.
    const int x0 = kMargin + (index % g.perRow) * (blockWidth(g.pitch) + kGapX);
    const int y0 = kTop + (index / g.perRow) * (blockHeight(g.pitch, rows) + kGapY);

    LayoutRow row;
    row.key = key;
    row.fonte = fontFor(g.pitch);
    for (int c = 1; c <= 5; ++c)
        row.col[c - 1] = off::toStored(QStringLiteral("COL%1").arg(c), x0 + (c - 1) * g.pitch);
    for (int r = 1; r <= 5; ++r)
        row.linha[r - 1] = off::toStored(QStringLiteral("LINHA%1").arg(r), y0 + (r - 1) * g.pitch);
    row.cor = kNavy;

    // "Linha": each block on a line of its own, one under the other.
    const int lineStep = qMin(kMaxPitch, qMax(kMinPitch, (area.height() - kTop - kBottom) / qMax(1, blocks)));
    row.posColMod2 = kMargin;
    row.posLinMod2 = kTop + index * lineStep;
    row.dlMod2 = qMin(kMaxPitch, (area.width() - 2 * kMargin - kLabel) / qMax(1, modelNumbers - 1));

    // Card level: the number at the top left and at the foot, the other elements off.
    row.cabCol = kMargin;
    row.cabLin = off::toStored(QStringLiteral("CAB_LIN"), 24);
    row.rodCol = kMargin;
    row.rodLin = off::toStored(QStringLiteral("ROD_LIN"), area.height() - 50);
    row.tfonte = 16;
    row.tfonte2 = 14;
    row.corCr = kNavy;
    row.codbarra1Col = area.width() - 160;
    row.codbarra1Lin = off::toStored(QStringLiteral("Codbarra1_Lin"), 24);
    row.codbarra2Col = area.width() - 160;
    row.codbarra2Lin = off::toStored(QStringLiteral("Codbarra2_Lin"), area.height() - 56);
    row.posCT = area.height() - 100;
    row.posLL = kMargin;
    row.dl = 30;
    row.fonteConf = 10;
    row.qrvCsCol = area.width() - 120;
    row.qrvCsLin = area.height() - 150;
    row.tamQrv = 85;
    row.tamFonteCs = 10;
    row.tamFontTotalPrep = 12;
    row.autDigCol = 70;
    row.autDigLin = 40;
    return row;
}

void fill(data::Database& db, const common::CardModel& model)
{
    const QString file = model.layoutTableFile();
    QSqlDatabase connection = db.connection(file);
    const QList<LayoutRowKey> all = keys();
    const QVariantMap sample = LayoutStore::toValues(defaultRow(model.numbers, all.first()));
    QStringList names, marks;
    for (auto it = sample.cbegin(); it != sample.cend(); ++it) {
        names << QStringLiteral("\"%1\"").arg(it.key());
        marks << QStringLiteral("?");
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(data::Database::sqlName(file), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    connection.transaction();
    QSqlQuery q(connection);
    q.prepare(sql);
    for (const LayoutRowKey& key : all) {
        const QVariantMap values = LayoutStore::toValues(defaultRow(model.numbers, key));
        int i = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bindValue(i++, it.value());
        if (!q.exec()) {
            connection.rollback();
            throw common::UserError(QStringLiteral("Não foi possível gravar as posições padrão em %1: %2")
                                        .arg(file, q.lastError().text()));
        }
    }
    connection.commit();
}

} // namespace designer::layoutseed
