#include "common/usererror.h"
#include "exchangefiles/transfersettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace transfer = exchangefiles::transfer;

// The transfer settings the main program writes beside the validator.
class TestTransferSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripThroughTheFileBytes();
    void readsWhatWindowsWrote();
    void refusals_data();
    void refusals();
};

void TestTransferSettings::roundTripThroughTheFileBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    transfer::write(path, 25, 1500);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Section name in windows-1252; each digit d scrambled to 0xE7 - d - 1.
    QCOMPARE(f.readAll(), QByteArray("[CONFIGURA\xC7\xC3O]\r\nModelo=25\r\nTotalP=\xB5\xB1\xB6\xB6\r\n"));
    QCOMPARE(transfer::readPreparedCount(path), 1500);
}

void TestTransferSettings::readsWhatWindowsWrote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Configura\xE7\xE3o]\r\nModelo=20\r\nTotalP=\xB3\xB6\xB6\r\n"); // other case: "300"
    f.close();
    QCOMPARE(transfer::readPreparedCount(path), 300);
}

void TestTransferSettings::refusals_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("start");
    const QString missing =
        QStringLiteral("Não foi possível localizar o arquivo de configuração ( configValid.sys ) "
                       "necessário.");
    const QString invalid =
        QStringLiteral("O arquivo de configuração ( configValid.sys ) não traz um Total de "
                       "Cartelas Preparadas válido.");
    QTest::newRow("missing") << QByteArray() << missing;
    QTest::newRow("no key") << QByteArray("[CONFIGURA\xC7\xC3O]\r\nModelo=20\r\n") << invalid;
    QTest::newRow("not scrambled") << QByteArray("[CONFIGURA\xC7\xC3O]\r\nTotalP=300\r\n") << invalid;
    QTest::newRow("garbage") << QByteArray("\x01\x02\x03") << invalid;
}

void TestTransferSettings::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(transfer::kFileName);
    if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    try {
        transfer::readPreparedCount(path);
        QFAIL("read");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith(start), qPrintable(e.text()));
    }
}

QTEST_APPLESS_MAIN(TestTransferSettings)
#include "tst_transfersettings.moc"
