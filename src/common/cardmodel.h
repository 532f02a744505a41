#pragma once

#include <QList>
#include <QString>

namespace common {

// Numbers that one column of a card may hold, both ends included.
struct ColumnRange
{
    int low = 0;
    int high = 0;
};

// One of the five card models. A model is named by its count of numbers per card
// (20, 25, 24, 15 or 10); that count selects the suffix of every per-model name: the
// card table, the event record's per-model fields and the layout table. This is the one
// home of the models' names, files and suffixes: activation, registration, generation and
// the tests all read them here.
class CardModel
{
public:
    int numbers = 0;      // numbers per card: 20, 25, 24, 15 or 10
    int balls = 0;        // highest ball: 75 or 60
    int rows = 0;         // rows of the grid
    QString suffix;       // "", "25", "24", "15" or "10"
    QString displayName;  // "75x20" ... as stored in ModeloB
    QList<int> perColumn; // numbers in each of the five columns

    // The five models in the order the system lists them.
    static const QList<CardModel>& all();
    // The model with this count of numbers, or nullptr.
    static const CardModel* find(int numbers);
    // The model named by an event record's ModeloB. The name is compared exactly, with a
    // lower-case x ("75x25"); an empty text (or one of blanks, as a fixed-width field reads
    // back) means 75x20. Any other text, such as "75X20" or " 75x25", names no model.
    static const CardModel* fromModeloB(const QString& modeloB);
    // As find(), for a count that is known to be valid; throws std::invalid_argument otherwise.
    static const CardModel& byNumbers(int numbers);

    // Range of column 1..5.
    ColumnRange columnRange(int column) const;
    // First slot (1-based) of column 1..5 in the ascending order of a grid.
    int firstSlotOfColumn(int column) const;
    // Column (1..5) of slot 1..numbers.
    int columnOfSlot(int slot) const;

    // File of the card table while the program runs: "cartelas25.db".
    QString cardTableFile() const { return QStringLiteral("cartelas") + suffix + QStringLiteral(".db"); }
    // The name the main window keeps in TabelaCartelas and pastes after FROM: "cartelas25.DB".
    QString tabelaCartelas() const { return QStringLiteral("cartelas") + suffix + QStringLiteral(".DB"); }
    // File of the card table while no program runs: "bingo25.txt". Files are matched
    // without regard to case, so a "Bingo25.txt" left by an older copy is the same file.
    QString atRestFile() const { return QStringLiteral("bingo") + suffix + QStringLiteral(".txt"); }
    // Layout table of the designer: "pos25.db".
    QString layoutTableFile() const { return QStringLiteral("pos") + suffix + QStringLiteral(".db"); }
    // A per-model field of the event record: perModelField("Total_cart") == "Total_cart25".
    QString perModelField(const QString& base) const { return base + suffix; }

    // Column name of a grid slot: slotField(5, 1) == "A5", slotField(5, 2) == "A5C2".
    static QString slotField(int slot, int chance);
};

} // namespace common
