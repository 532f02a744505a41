#pragma once

#include "common/cardmodel.h"
#include "generation/standardlayout.h"
#include "report/report.h"

#include <QMap>
#include <QObject>

namespace generation {

// The four kinds of report form a card model has: A4 single chance (with the four-in-one
// sheets), A5 single chance, double chance and triple chance.
enum class StandardFormKind { A4C1, A5C1, A4C2, A4C3 };

// A report form of the standard models: it is never shown; it owns the standard reports
// of one card model and form kind, built when the form is created, and keeps the pictures
// last loaded into their art slots until the next print.
class StandardReportForm : public QObject
{
    Q_OBJECT
public:
    StandardReportForm(int modelNumbers, StandardFormKind kind, const QString& name, QObject* parent);

    const common::CardModel& model() const { return *m_model; }
    StandardFormKind kind() const { return m_kind; }
    // The report of that name (`QR_IMP_COLOR_A3` ...), or nullptr.
    StandardReport* report(const QString& name);
    QStringList reportNames() const { return m_reports.keys(); }

    // The four-in-one sheets of the A4 single-chance form of a 75-ball model.
    report::Report QRP_MINE_1P;
    report::Report QRP_MINE_1P_SN;

private:
    const common::CardModel* m_model;
    StandardFormKind m_kind;
    QMap<QString, StandardReport> m_reports;
};

// The families whose reports a form kind holds.
QList<StandardFamily> familiesOf(StandardFormKind kind);
// The form kind that holds a family's reports.
StandardFormKind formKindOf(StandardFamily family);

} // namespace generation
