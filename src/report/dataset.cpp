#include "report/dataset.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace report {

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

QVariant Record::value(const QString& field) const
{
    if (!isValid())
        return {};
    return m_dataSet->value(m_row, field);
}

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
    if (minDigits > 0) {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok && n >= 0)
            text = QStringLiteral("%1").arg(n, minDigits, 10, QLatin1Char('0'));
    }
    return text;
}

} // namespace report
