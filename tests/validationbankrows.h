#pragma once

// The validations a validator folder keeps, and the transfer made into it again: the one table
// of cases the transfer's tests and the validator's own share. The folder was transferred for a
// 75x20 bank of 500 prepared cards and holds 2 validations; the new transfer is of the same
// bank or of another one, with as many prepared cards or more.

#include <QString>
#include <QTest>

namespace testsupport {

// Columns: unmarked (the folder was written before banks had a mark), otherBank, prepared (the
// new transfer's count), told (how the text told of the validations kept begins; empty: nothing
// is told).
inline void addValidationBankRows()
{
    QTest::addColumn<bool>("unmarked");
    QTest::addColumn<bool>("otherBank");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("told");
    const QString other = QStringLiteral(
        "A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas para o banco de "
        "cartelas de outro evento (cartelas 75x20, 500 preparadas); a transferência atual é de cartelas "
        "75x20, %1 preparadas, de outro banco de cartelas.\n\nNada disso foi apagado");
    QTest::newRow("same bank, same count") << false << false << 500 << QString();
    QTest::newRow("same bank, more cards") << false << false << 800 << QString();
    QTest::newRow("another bank, same model, same count") << false << true << 500 << other.arg(500);
    QTest::newRow("another bank, more cards") << false << true << 800 << other.arg(800);
    QTest::newRow("a folder from before the mark, with records")
        << true << false << 500
        << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas "
                          "para uma transferência (cartelas 75x20, 500 preparadas) que não registrou o banco "
                          "de cartelas: não há como saber se são deste evento");
}

} // namespace testsupport
