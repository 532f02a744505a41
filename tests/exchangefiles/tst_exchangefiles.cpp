#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/transfersettings.h"
#include "report/outsidetools.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using common::TRegCartelaValida;
using common::TRegVendedorExp;

namespace {

// Runs a python3 script with arguments; its standard output, or a failed test.
QByteArray python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(outside::python3(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray("python3 failed: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

TRegCartelaValida validRecord(const QString& card)
{
    TRegCartelaValida r;
    r.Cartela = card;
    r.Validado = QStringLiteral("Sim");
    r.Comprador = QStringLiteral("ANA");
    r.Tipo = QStringLiteral("Unc");
    r.Data = QStringLiteral("13/12/2026");
    return r;
}

} // namespace

// The files the main program and the validator exchange, read by outside tools and with
// what a damaged copy holds.
class TestExchangeFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two sellers, read back by python3's struct: 127-byte records, length-prefixed
    // windows-1252 fields at their offsets, unused bytes zero.
    void sellersFileGoldenBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(exchangefiles::kSellersFileName);
        exchangefiles::writeSellersFile(
            path,
            {{QStringLiteral("007"), QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("123.456.789-00"),
              QStringLiteral("SÃO PAULO/SP")},
             {QStringLiteral("012"), QStringLiteral("MARIA"), QString(), QStringLiteral("CAMPINAS/SP")}});
        const QString script = QStringLiteral(R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) == 254, len(data)
for i in range(2):
    rec = data[i * 127:(i + 1) * 127]
    fields = struct.unpack('<B3sB50sB30sB40s', rec)
    out = []
    for n in range(0, 8, 2):
        length, raw = fields[n], fields[n + 1]
        assert raw[length:] == b'\0' * (len(raw) - length), 'unused bytes not zero'
        out.append(raw[:length].decode('cp1252'))
    print('|'.join(out))
)");
        const QByteArray out = python(script, {path});
        QCOMPARE(QString::fromUtf8(out),
                 QStringLiteral("007|JOÃO D'ÁVILA|123.456.789-00|SÃO PAULO/SP\n012|MARIA||CAMPINAS/SP\n"));
    }

    // The sellers file the validator is handed is on the drive once written: a temporary
    // file synced before it takes the name, and the folder synced after (a pen drive may be
    // pulled as soon as the operator is told).
    void sellersFileReachesTheDrive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(exchangefiles::kSellersFileName);
        testsupport::DriveCallRecorder recorder;
        exchangefiles::writeSellersFile(
            path, {{QStringLiteral("007"), QStringLiteral("ANA"), QString(), QStringLiteral("CAMPINAS/SP")}});
        const QString fault = recorder.wholeWriteFault(path);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The bytes after a field's text carry no meaning: a file whose records hold leftovers
    // there reads as the texts alone.
    void recordFileIgnoresBytesAfterTheText()
    {
        QByteArray a = validRecord(QStringLiteral("15")).encode();
        QByteArray b = validRecord(QStringLiteral("7")).encode();
        // Junk after every length's text: "15" then "JUNKJUNK", "Sim" then "X" ...
        for (QByteArray* r : {&a, &b}) {
            const auto& format = TRegCartelaValida::format();
            for (int i = 0; i < format.fieldCount(); ++i) {
                const int at = format.offset(i) + 1 + quint8(r->at(format.offset(i)));
                for (int k = at; k < format.offset(i) + 1 + format.width(i); ++k)
                    (*r)[k] = char('A' + (k % 26));
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(exchangefiles::kRecordFileName);
        writeBytes(path, a + b);
        const auto file = exchangefiles::readValidRecordFile(path);
        QVERIFY(file.exists);
        QVERIFY(file.intact());
        QCOMPARE(file.records, (QList<TRegCartelaValida>{validRecord("15"), validRecord("7")}));
    }

    // A file cut inside a record: the whole records are read, the rest is reported.
    void cutFilesKeepWholeRecords_data()
    {
        QTest::addColumn<bool>("sellers");
        QTest::addColumn<int>("cut"); // bytes of the third record present
        QTest::newRow("records, one byte of the third") << false << 1;
        QTest::newRow("records, all but one byte of the third") << false << 248;
        QTest::newRow("sellers, one byte of the third") << true << 1;
        QTest::newRow("sellers, all but one byte of the third") << true << 126;
    }
    void cutFilesKeepWholeRecords()
    {
        QFETCH(bool, sellers);
        QFETCH(int, cut);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.dat"));
        if (sellers) {
            const QList<TRegVendedorExp> list = {
                {"001", "A", "", ""}, {"002", "B", "", ""}, {"003", "C", "", ""}};
            writeBytes(path, exchangefiles::encodeSellers(list).left(2 * 127 + cut));
            const auto file = exchangefiles::readSellersFile(path);
            QCOMPARE(file.records, list.mid(0, 2));
            QCOMPARE(file.trailingBytes, cut);
            QVERIFY(!file.intact());
        } else {
            const QList<TRegCartelaValida> list = {validRecord("1"), validRecord("2"), validRecord("3")};
            writeBytes(path, exchangefiles::encodeValidRecords(list).left(2 * 249 + cut));
            const auto file = exchangefiles::readValidRecordFile(path);
            QCOMPARE(file.records, list.mid(0, 2));
            QCOMPARE(file.trailingBytes, cut);
            QVERIFY(!file.intact());
        }
    }

    // A length byte above its field's width marks the record as damaged.
    void damagedLengthIsReported()
    {
        QByteArray bytes = validRecord("1").encode() + validRecord("2").encode();
        bytes[249 + 0] = char(11); // Cartela holds at most 10
        QTemporaryDir dir;
        const QString path = dir.filePath(exchangefiles::kRecordFileName);
        writeBytes(path, bytes);
        const auto file = exchangefiles::readValidRecordFile(path);
        QCOMPARE(file.records.size(), 2);
        QCOMPARE(file.damagedRecords, QList<int>{1});
    }

    void missingFileHoldsNothing()
    {
        QTemporaryDir dir;
        const auto file = exchangefiles::readValidRecordFile(dir.filePath(QStringLiteral("none.dat")));
        QVERIFY(!file.exists);
        QVERIFY(file.records.isEmpty());
    }

    // configValid.sys read by python3's configparser in windows-1252: the section's name
    // and the model as written, the count scrambled.
    void transferSettingsReadByConfigparser()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(exchangefiles::transfer::kFileName);
        writeBytes(path, "[OUTRA]\r\nX=1\r\n"); // an earlier file is not kept
        exchangefiles::transfer::write(path, 24, 730);
        const QString script = QStringLiteral(R"(
import configparser, sys
c = configparser.ConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding='cp1252')
print(c.sections())
s = c['CONFIGURAÇÃO']
print(s['Modelo'])
print(''.join(chr((0xE7 - ord(ch) - 1) % 256) for ch in s['TotalP']))
)");
        QCOMPARE(QString::fromUtf8(python(script, {path})), QStringLiteral("['CONFIGURAÇÃO']\n24\n730\n"));
        QCOMPARE(exchangefiles::transfer::readPreparedCount(path), 730);
    }
};

QTEST_APPLESS_MAIN(TestExchangeFiles)
#include "tst_exchangefiles.moc"
