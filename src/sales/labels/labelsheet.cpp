/*
 * Keeps the label sheets in DimEtiq.db, one row per size keyed by TamArt. LabelSheetStore::ensure
 * creates the table with the shipped rows or adds a missing size's row. sheet reads a size's first
 * row and falls back to the shipped one, and save validates with checkLabelSheet before inserting
 * or updating. contentWidth gives the per-size width labelPrint centres.
 */
#include "sales/labels/labelsheet.h"

#include "common/usererror.h"
#include "data/database.h"

#include <QLocale>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace sales::labels {

namespace {

const QString kFile = QString::fromLatin1(kLabelSheetFile);

QString table()
{
    // The file name as data::Database::sqlName renders it for splicing into SQL text; values
    // themselves always go as bound parameters.
    return data::Database::sqlName(kFile);
}

// A text column holds '' for nothing, never NULL.
QString text(const QString& value)
{
    // Also cuts any text to the 250 characters the ImgMarcD column is defined with.
    return value.isNull() ? QStringLiteral("") : value.left(250);
}

void insert(data::Database& db, const LabelSheet& s)
{
    // The bound values follow the column list's order, not the struct's; the colour goes as a
    // signed 64-bit number so values above 2^31 stay positive.
    db.exec(kFile,
            QStringLiteral(
                "INSERT INTO %1 (TamArt, MargPagEsq, MargPagDir, MargPagInf, MargPagSup, EspCol, NumCol, "
                "ImgMarcD, Altura, ImgNormal, CorFonte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table()),
            {s.tamArt, s.margPagEsq, s.margPagDir, s.margPagInf, s.margPagSup, s.espCol, s.numCol,
             text(s.imgMarcD), s.altura, s.imgNormal, qint64(s.corFonte)});
}

} // namespace

common::TableDef labelSheetDefinition()
{
    using common::ColumnType;
    common::TableDef def;
    def.fileName = kFile;
    def.columns = {{QStringLiteral("TamArt"), ColumnType::Integer, 0},
                   {QStringLiteral("MargPagEsq"), ColumnType::Real, 0},
                   {QStringLiteral("MargPagDir"), ColumnType::Real, 0},
                   {QStringLiteral("MargPagInf"), ColumnType::Real, 0},
                   {QStringLiteral("MargPagSup"), ColumnType::Real, 0},
                   {QStringLiteral("EspCol"), ColumnType::Real, 0},
                   {QStringLiteral("NumCol"), ColumnType::Integer, 0},
                   {QStringLiteral("ImgMarcD"), ColumnType::Text, 250},
                   {QStringLiteral("Altura"), ColumnType::Real, 0},
                   {QStringLiteral("ImgNormal"), ColumnType::Integer, 0},
                   {QStringLiteral("CorFonte"), ColumnType::Integer, 0}};
    return def;
}

// Common A4 sheets: small labels four across, medium three across, large two across.
QList<LabelSheet> shippedLabelSheets()
{
    // Each shipped sheet passes checkLabelSheet; small leaves 210 − 7 − 7 − 3 × 3 = 187 mm for its
    // four columns.
    LabelSheet small;
    small.tamArt = 1;
    small.margPagEsq = 7;
    small.margPagDir = 7;
    small.margPagSup = 13;
    small.margPagInf = 12;
    small.espCol = 3;
    small.numCol = 4;
    small.altura = 25.4;
    LabelSheet medium;
    medium.tamArt = 2;
    medium.margPagEsq = 5;
    medium.margPagDir = 5;
    medium.margPagSup = 12;
    medium.margPagInf = 12;
    medium.espCol = 3;
    medium.numCol = 3;
    medium.altura = 33.9;
    LabelSheet large;
    large.tamArt = 3;
    large.margPagEsq = 5;
    large.margPagDir = 5;
    large.margPagSup = 10;
    large.margPagInf = 10;
    large.espCol = 4;
    large.numCol = 2;
    large.altura = 50.8;
    return {small, medium, large};
}

void writeShippedLabelSheets(data::Database& db)
{
    for (const LabelSheet& s : shippedLabelSheets())
        insert(db, s);
}

LabelSheetStore::LabelSheetStore(data::Database& eventDatabase) : m_db(eventDatabase) {}

void LabelSheetStore::ensure()
{
    // A new table gets all three shipped rows and needs no per-size check.
    if (!m_db.exists(kFile)) {
        m_db.createTable(labelSheetDefinition());
        writeShippedLabelSheets(m_db);
        return;
    }
    for (const LabelSheet& s : shippedLabelSheets()) {
        QSqlQuery q = m_db.exec(
            kFile, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TamArt = ?").arg(table()), {s.tamArt});
        // Only a size with no row at all gets its shipped row; existing rows, edited or not, are
        // left alone.
        if (q.next() && q.value(0).toInt() == 0)
            insert(m_db, s);
    }
}

LabelSheet LabelSheetStore::sheet(LabelSize size)
{
    // The size's enum value plus one is its TamArt: Small 0 gives 1, Large 2 gives 3.
    const int tamArt = int(size) + 1;
    // With duplicate rows for a size, the lowest rowid wins.
    QSqlQuery q = m_db.exec(
        kFile, QStringLiteral("SELECT * FROM %1 WHERE TamArt = ? ORDER BY rowid LIMIT 1").arg(table()),
        {tamArt});
    if (!q.next())
        return shippedLabelSheets().at(int(size));
    const QSqlRecord r = q.record();
    LabelSheet s;
    s.tamArt = tamArt;
    s.margPagEsq = r.value(QStringLiteral("MargPagEsq")).toDouble();
    s.margPagDir = r.value(QStringLiteral("MargPagDir")).toDouble();
    s.margPagInf = r.value(QStringLiteral("MargPagInf")).toDouble();
    s.margPagSup = r.value(QStringLiteral("MargPagSup")).toDouble();
    s.espCol = r.value(QStringLiteral("EspCol")).toDouble();
    s.numCol = r.value(QStringLiteral("NumCol")).toInt();
    s.imgMarcD = r.value(QStringLiteral("ImgMarcD")).toString();
    s.altura = r.value(QStringLiteral("Altura")).toDouble();
    s.imgNormal = r.value(QStringLiteral("ImgNormal")).toInt();
    // Read as 64 bits and narrowed back to the unsigned 32-bit colour that was written.
    s.corFonte = quint32(r.value(QStringLiteral("CorFonte")).toLongLong());
    return s;
}

void checkLabelSheet(const LabelSheet& s)
{
    if (s.numCol < 2 || s.numCol > 5)
        throw common::UserError(
            QStringLiteral("O número de colunas da folha de etiquetas deve ser 2, 3, 4 ou 5."));
    // Written negated so that NaN is refused as well as zero and negatives; the length test below
    // works the same way.
    if (!(s.altura > 0))
        throw common::UserError(
            QStringLiteral("Informe a altura da etiqueta em milímetros (maior que zero)."));
    for (double length : {s.margPagEsq, s.margPagDir, s.margPagInf, s.margPagSup, s.espCol})
        if (!(length >= 0))
            throw common::UserError(QStringLiteral("Margens e espaçamento não podem ser negativos."));
    // The labels share the sheet's width between the margins; a label must fit the sheet's
    // height between the margins, or every label would print cut on a page of its own.
    const double width = kSheetWidthMm - s.margPagEsq - s.margPagDir - (s.numCol - 1) * std::round(s.espCol);
    // E.g. three columns, 5 mm margins and 3 mm spacing leave 210 − 5 − 5 − 6 = 194 mm.
    if (width <= 0)
        throw common::UserError(
            QStringLiteral("As margens e o espaçamento não deixam lugar para %1 colunas de etiquetas na "
                           "folha A4 (210 mm de largura).")
                .arg(s.numCol));
    const double height = kSheetHeightMm - s.margPagSup - s.margPagInf;
    // A label equal to the free height is accepted: margins of 12 and 12 allow up to 273 mm.
    if (s.altura > height)
        throw common::UserError(
            QStringLiteral("A etiqueta de %1 mm de altura não cabe na folha A4 entre as margens superior e "
                           "inferior (%2 mm).")
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s.altura, 'g', 6),
                     QLocale(QLocale::Portuguese, QLocale::Brazil).toString(height, 'g', 6)));
}

void LabelSheetStore::save(const LabelSheet& s)
{
    checkLabelSheet(s);
    // An update matching no row would change nothing, so the count decides between insert and
    // update.
    QSqlQuery q =
        m_db.exec(kFile, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TamArt = ?").arg(table()), {s.tamArt});
    if (q.next() && q.value(0).toInt() == 0) {
        insert(m_db, s);
        return;
    }
    // TamArt is only the key and never changes; it binds last, after the SET values in their
    // listed order.
    m_db.exec(kFile,
              QStringLiteral(
                  "UPDATE %1 SET MargPagEsq = ?, MargPagDir = ?, MargPagInf = ?, MargPagSup = ?, EspCol = ?, "
                  "NumCol = ?, ImgMarcD = ?, Altura = ?, ImgNormal = ?, CorFonte = ? WHERE TamArt = ?")
                  .arg(table()),
              {s.margPagEsq, s.margPagDir, s.margPagInf, s.margPagSup, s.espCol, s.numCol, text(s.imgMarcD),
               s.altura, s.imgNormal, qint64(s.corFonte), s.tamArt});
}

int contentWidth(LabelSize size)
{
    switch (size) {
    case LabelSize::Small:
        return 137;
    case LabelSize::Medium:
        return 150;
    case LabelSize::Large:
        return 165;
    }
    // Reached only for a value outside the three enumerators; it gives the medium width.
    return 150;
}

} // namespace sales::labels
