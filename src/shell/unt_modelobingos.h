#pragma once

#include "report/report.h"

#include <QObject>
#include <QSqlRecord>

namespace data {
class Table;
}

namespace shell {

// The gallery of sample cards: one report per card model, A4 portrait, one detail band
// per card of the model's first ten cards, with the model's description on every page.
// The registration window previews the report of the chosen model.
class TForm_ModeloBingos : public QObject
{
    Q_OBJECT
public:
    explicit TForm_ModeloBingos(QObject* parent = nullptr);
    ~TForm_ModeloBingos() override;

    report::Report QR_IMP_MODELO15;
    report::Report QR_IMP_MODELO20;
    report::Report QR_IMP_MODELO24;
    report::Report QR_IMP_MODELO25;
    report::Report QR_IMP_MODELO10;

    // The event record, opened with the preview (no element of the reports reads it).
    data::Table* tab_cab = nullptr;

    // The report of a model (20, 25, 24, 15 or 10); nullptr for any other count.
    report::Report* reportOf(int model);

    // The model's sample cards: cards 1 to 10 of its card table (QR_CART15 ... QR_CART10).
    QList<QSqlRecord> sampleCards(int model);

    // The model's report laid out over its sample cards.
    report::PreparedReport prepare(int model);

    // Opens the sample query and tab_cab, then shows the preview; returns when it closes.
    void previewModel(int model, QWidget* parent = nullptr);

private:
    static report::Report buildReport(int model);
};

// The lines that describe a model on its sample pages.
QStringList modelDescription(int model);

} // namespace shell
