#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace report {

// The records a report prints: one detail band per row, in row order. Field names are
// matched without regard to case, as the card tables' field names are.
class DataSet
{
public:
    virtual ~DataSet() = default;
    virtual int size() const = 0;
    virtual QVariant value(int row, const QString& field) const = 0;
};

// Rows held in memory as field maps (tests, small reports, rows read by code).
class RowDataSet : public DataSet
{
public:
    RowDataSet() = default;
    explicit RowDataSet(QList<QVariantMap> rows) : m_rows(std::move(rows)) {}
    int size() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;
    void append(const QVariantMap& row) { m_rows.append(row); }
    const QList<QVariantMap>& rows() const { return m_rows; }

private:
    QList<QVariantMap> m_rows;
};

// Rows read from a table (data::Database::select returns them in this form).
class SqlRecordDataSet : public DataSet
{
public:
    explicit SqlRecordDataSet(QList<QSqlRecord> rows) : m_rows(std::move(rows)) {}
    int size() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString& field) const override;

private:
    QList<QSqlRecord> m_rows;
};

// Rows read from a query and kept column by column, for reports over many records (a print
// of tens of thousands of cards): the field names are held once for every row, and a
// column whose values are all whole numbers of one type, or NULL, holds 8 bytes a value
// instead of a QVariant. value() gives back what the query gave, type included.
class ColumnDataSet : public DataSet
{
public:
    ColumnDataSet() = default;
    // Reads every row the query has left.
    explicit ColumnDataSet(QSqlQuery& query);
    int size() const override { return m_size; }
    QVariant value(int row, const QString& field) const override;
    // The bytes that the values hold, the texts they point to apart.
    qsizetype heldBytes() const;

private:
    struct Column
    {
        QString name;
        // While `whole`, the values are in `numbers`: whole numbers of `numberType`, and
        // kNull for a NULL of `nullType`.
        bool whole = true;
        bool nullSeen = false;
        QMetaType numberType;
        QMetaType nullType;
        QList<qint64> numbers;
        QList<QVariant> values;
    };
    static void append(Column& column, const QVariant& value);
    static void keepAsVariants(Column& column);
    static QVariant numberOf(const Column& column, qint64 n);
    int columnOf(const QString& field) const;

    QList<Column> m_columns;
    // Field names as read, then in lower case for the names asked in another case.
    QHash<QString, int> m_index;
    int m_size = 0;
};

// The record a band prints: one row of a data set, or no row at all (a page header of an
// empty report). Reading a field of no row gives an invalid value.
class Record
{
public:
    Record() = default;
    Record(const DataSet* dataSet, int row) : m_dataSet(dataSet), m_row(row) {}
    bool isValid() const { return m_dataSet && m_row >= 0 && m_row < m_dataSet->size(); }
    int row() const { return m_row; }
    QVariant value(const QString& field) const;

private:
    const DataSet* m_dataSet = nullptr;
    int m_row = -1;
};

// Looks a field up in a map without regard to case.
QVariant fieldValue(const QVariantMap& row, const QString& field);

// The text a field value prints as: whole numbers without decimals, dates as dd/MM/yyyy,
// at least `minDigits` digits for a number (zero-padded), an empty text for NULL.
QString displayText(const QVariant& value, int minDigits = 0);

} // namespace report
