#pragma once

#include "common/cardmodel.h"
#include "generation/generationchoice.h"

#include <QString>
#include <QVariantMap>

class QWidget;

namespace data {
class Database;
}

namespace generation {

// What a standard print reads of the generation window and the event: the choosers, the
// range typed in "De" and "Até", the event database and record, and the program folder
// that relative art paths are resolved against.
struct StandardPrintContext
{
    const common::CardModel* model = nullptr;
    GenerationChoice choice;
    int modeloImpressao = 0;
    QString de;
    QString ate;
    data::Database* bingoQz = nullptr;
    QVariantMap eventRow;
    QString programFolder;
    QWidget* parent = nullptr;
};

// Prints the prepared cards of the range on the standard model that the choice selects,
// through the report preview. Every refusal is shown as a message; false when no preview
// opened.
bool printStandardModel(const StandardPrintContext& context);

enum class FourInOneSheet {
    WithArt,     // "Com a Art Preparada no Modelo"
    NumbersOnly, // "Só os Números ( Art por fora )"
};
// Prints the four-in-one sheet of the prepared cards of the range; `stub` switches the
// stub's card number and barcode of the numbers-only sheet.
bool printFourInOne(const StandardPrintContext& context, FourInOneSheet sheet, bool stub);

} // namespace generation
