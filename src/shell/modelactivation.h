#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace data {
class Database;
}

namespace shell {

// What activating a card model sets on the main window: the model, its highest ball, the
// table name of the two card-table components, the name pasted into SQL text and the
// at-rest file that gets the card table's working name.
struct ModelActivation
{
    quint8 modeloAtual = 0; // 20, 25, 24, 15 or 10
    quint8 totalBolas = 0;  // 75, or 60 for 60x10
    QString tableName;      // "cartelas25.db": tabcart and Tab_atual_conf
    QString tabelaCartelas; // "cartelas25.DB": TForm1.TabelaCartelas
    QString atRestFile;     // "bingo25.txt"
};

// The model an event record's ModeloB names, as common::CardModel::fromModeloB reads it:
// exactly, with a lower-case x ("75x25"); an empty text means 75x20; any other text (such
// as "75X20") names no model.
std::optional<ModelActivation> activationFor(const QString& modeloB);

// The same state for a model given by its count of numbers (the registration window's
// choice); no value for a count that is no model.
std::optional<ModelActivation> activationForModel(int numbers);

// The event's place, time and date line kept for the card images:
// "Local: " + the first 50 characters of the place + " AS " + "HH:MM" + " - " + "dd/mm/yy".
// A blank date gives no date text; a blank time reads as midnight.
QString localDataEvento(const QString& local, const QTime& horario, const QDate& realizar);

// The warning of the card-table check for a model whose card table is missing, or an
// empty text for a count that is no model (then nothing is looked for).
QString missingCardTableWarning(int modeloAtual);

// Whether the folder of `db` holds the card bank of the model with `numbers` numbers, under
// its working or its at-rest name. False for a count that is no model.
bool holdsCardBank(const data::Database& db, int numbers);

// The print module's refusal of a model whose card bank its folder does not hold: the
// folder holds the bank of the model the transfer was made for, and cannot make another.
QString printModuleBankMissingText(int numbers);

// The screen width the program is laid out for; the resolution notice compares only it.
constexpr int kReferenceScreenWidth = 1366;

// Whether the resolution notice is shown when a window asks for it: never on a screen of
// the reference width; otherwise only while the stored AvisoRes reads 1 (a missing value
// counts as 1, and is created so).
bool resolutionNoticeDue(int screenWidth, int avisoRes);

} // namespace shell
