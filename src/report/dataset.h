#pragma once

#include <QList>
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
