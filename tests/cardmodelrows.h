#pragma once

// The card models as the event record names them: the one table of models the tests share,
// for the model itself and for its activation on the main window.

#include <QString>
#include <QTest>

namespace testsupport {

// Columns: modeloB, numbers, balls, cardTable (file while the program runs), tabelaCartelas
// (the name pasted into SQL text), atRest (file while no program runs; files are matched
// without regard to case).
inline void addCardModelRows()
{
    QTest::addColumn<QString>("modeloB");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<int>("balls");
    QTest::addColumn<QString>("cardTable");
    QTest::addColumn<QString>("tabelaCartelas");
    QTest::addColumn<QString>("atRest");
    QTest::newRow("75x20") << "75x20" << 20 << 75 << "cartelas.db"
                           << "cartelas.DB"
                           << "bingo.txt";
    QTest::newRow("empty means 75x20") << "" << 20 << 75 << "cartelas.db"
                                       << "cartelas.DB"
                                       << "bingo.txt";
    QTest::newRow("blanks mean 75x20") << "     " << 20 << 75 << "cartelas.db"
                                       << "cartelas.DB"
                                       << "bingo.txt";
    QTest::newRow("75x25") << "75x25" << 25 << 75 << "cartelas25.db"
                           << "cartelas25.DB"
                           << "bingo25.txt";
    QTest::newRow("75x24") << "75x24" << 24 << 75 << "cartelas24.db"
                           << "cartelas24.DB"
                           << "bingo24.txt";
    QTest::newRow("75x15") << "75x15" << 15 << 75 << "cartelas15.db"
                           << "cartelas15.DB"
                           << "bingo15.txt";
    QTest::newRow("60x10") << "60x10" << 10 << 60 << "cartelas10.db"
                           << "cartelas10.DB"
                           << "bingo10.txt";
}

// Texts of ModeloB that name no model: the name is compared exactly, with a lower-case x.
inline void addUnknownModeloBRows()
{
    QTest::addColumn<QString>("modeloB");
    QTest::newRow("capital X") << "75X20";
    QTest::newRow("60x25") << "60x25";
    QTest::newRow("number only") << "25";
    QTest::newRow("leading blank") << " 75x25";
    QTest::newRow("90x30") << "90x30";
}

} // namespace testsupport
