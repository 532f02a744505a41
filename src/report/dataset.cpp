/*
 * Reads field values out of three kinds of data set and turns them into printable text. A row out
 * of range or an unknown field gives an invalid QVariant, which displayText prints as an empty
 * text. ColumnDataSet stores a column as raw 64-bit numbers while every value read so far is a
 * whole number of one type or a NULL of one type. At the first value that breaks this, it converts
 * the whole column to QVariants, and value() rebuilds the original type from either form.
 */
#include "report/dataset.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace report {

// The map's own lookup finds an exact key; only on a miss are all keys compared without case, and
// the first match in the map's sorted key order is returned.
QVariant fieldValue(const QVariantMap& row, const QString& field)
{
    const auto exact = row.constFind(field);
    if (exact != row.constEnd())
        return *exact;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

QVariant RowDataSet::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return fieldValue(m_rows.at(row), field);
}

QVariant SqlRecordDataSet::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // QSqlRecord matches field names without regard to case.
    return m_rows.at(row).value(field);
}

namespace {
// A NULL among whole numbers; a column holding this number itself keeps QVariants.
constexpr qint64 kNull = std::numeric_limits<qint64>::min();
} // namespace

ColumnDataSet::ColumnDataSet(QSqlQuery& query)
{
    const QSqlRecord fields = query.record();
    for (int i = 0; i < fields.count(); ++i) {
        Column column;
        column.name = fields.fieldName(i);
        m_index.insert(column.name, i);
        m_columns.append(column);
    }
    // A name asked in another case finds the first field of that name, as QSqlRecord does.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        m_index.insert(m_columns[i].name.toLower(), i);
    while (query.next()) {
        for (int i = 0; i < m_columns.size(); ++i)
            append(m_columns[i], query.value(i));
        ++m_size;
    }
    // The lists drop the spare capacity their growth left behind, so heldBytes' count of sizes
    // comes close to what they hold.
    for (Column& column : m_columns) {
        column.numbers.squeeze();
        column.values.squeeze();
    }
}

// A column stays packed while its values fit: Int 5, NULL, Int 7 are stored as 5, kNull, 7. A
// Double, a LongLong after Ints, a NULL of a second type, or the number kNull itself unpacks the
// column, and that value then goes to the end of the QVariant list.
void ColumnDataSet::append(Column& column, const QVariant& value)
{
    if (column.whole) {
        const QMetaType type = value.metaType();
        if (value.isNull()) {
            if (!column.nullSeen) {
                column.nullSeen = true;
                column.nullType = type;
            }
            if (column.nullType == type) {
                column.numbers.append(kNull);
                return;
            }
        } else if (type.id() == QMetaType::Int || type.id() == QMetaType::LongLong) {
            if (!column.numberType.isValid())
                column.numberType = type;
            const qint64 n = value.toLongLong();
            if (column.numberType == type && n != kNull) {
                column.numbers.append(n);
                return;
            }
        }
        keepAsVariants(column);
    }
    column.values.append(value);
}

// The packed values are rebuilt in order with their own types, so the value that forced the
// switch, which append() adds afterwards, lands on its own row.
void ColumnDataSet::keepAsVariants(Column& column)
{
    column.values.reserve(column.numbers.size() + 1);
    for (const qint64 n : std::as_const(column.numbers))
        column.values.append(n == kNull ? QVariant(column.nullType) : numberOf(column, n));
    column.numbers = {};
    column.whole = false;
}

// Only a column that started as Int gives back int; any other gives qlonglong.
QVariant ColumnDataSet::numberOf(const Column& column, qint64 n)
{
    if (column.numberType.id() == QMetaType::Int)
        return QVariant(int(n));
    return QVariant(qlonglong(n));
}

// Exact names are tried first, so two fields whose names differ only in case are each found by
// their own spelling.
int ColumnDataSet::columnOf(const QString& field) const
{
    const auto exact = m_index.constFind(field);
    if (exact != m_index.constEnd())
        return *exact;
    return m_index.value(field.toLower(), -1);
}

QVariant ColumnDataSet::value(int row, const QString& field) const
{
    const int c = columnOf(field);
    if (row < 0 || row >= m_size || c < 0)
        return {};
    const Column& column = m_columns.at(c);
    if (!column.whole)
        return column.values.at(row);
    const qint64 n = column.numbers.at(row);
    return n == kNull ? QVariant(column.nullType) : numberOf(column, n);
}

qsizetype ColumnDataSet::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Column& column : m_columns)
        bytes += column.numbers.size() * qsizetype(sizeof(qint64)) +
                 column.values.size() * qsizetype(sizeof(QVariant));
    return bytes;
}

QVariant Record::value(const QString& field) const
{
    if (!isValid())
        return {};
    return m_dataSet->value(m_row, field);
}

// A whole double below 1e15 in size prints without a decimal part: 3.0 gives "3", 2.5 gives "2.5".
// Dates return early and are never padded.
QString displayText(const QVariant& value, int minDigits)
{
    if (!value.isValid() || value.isNull())
        return {};
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            text = QString::number(qint64(d));
        else
            text = QString::number(d);
        break;
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        text = value.toString();
    }
    // Padding applies only to a text that reads as a non-negative whole number: "7" with minDigits
    // 3 gives "007", while "-7", "2.5" and "1234" stay as they are.
    if (minDigits > 0) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok && n >= 0)
            text = QStringLiteral("%1").arg(n, minDigits, 10, QLatin1Char('0'));
    }
    return text;
}

} // namespace report
