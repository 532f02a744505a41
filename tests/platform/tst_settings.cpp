/*
 * Qt Test cases for platform::Settings and platform::IniFile. They cover case-insensitive names,
 * defaults created on first read, values kept apart by store key and program key, the built-in
 * scrambler key, and INI files that keep their other lines and use the Windows-1252 code page.
 * init gives every test an empty temporary storage folder and resets the program key. The failure
 * cases use test-support helpers (read-only folder, refused drive calls, a lowered process
 * file-size limit, a drive-call recorder) and check the common::UserError text, and that the file
 * still holds its former content.
 */
#include "common/ansi.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"
#include "platform/settings.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>
#include <optional>
#include <sys/stat.h>

// QTest runs each private slot as a test, calls init before and cleanup after every one, and feeds
// a slot's rows from the "_data" slot of the same name.
class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void valueNamesIgnoreCase_data();
    void valueNamesIgnoreCase();
    void createWithDefault();
    void keysAreApart();
    void scramblerKeyDefault();
    void iniIgnoresCaseAndKeepsOtherLines();
    void iniIsWindows1252();
    void iniMissingFileGivesDefaults();
    void iniWriteErrorIsReported_data();
    void iniWriteErrorIsReported();
    void iniFolderThatRefusesItsSyncIsToldAsSuch();
    void settingsOnAFullDiskAreToldAndKept();

private:
    // Recreated for each test in init and dropped in cleanup, so no test sees another's settings
    // files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform::Settings::setStorageFolder(m_dir->path());
    // Some tests switch to REG_QMX5, so every test starts from REG_QMX6 whatever the previous one
    // left.
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
}

void TestSettings::cleanup()
{
    // Settings is pointed away from the folder before the folder is deleted on the next line.
    platform::Settings::setStorageFolder(QString());
    m_dir.reset();
}

void TestSettings::valueNamesIgnoreCase_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    // Each row writes under one spelling and reads under another; "same" is the control with
    // identical spelling.
    QTest::newRow("USARQRCODE as UsarQRCode") << "USARQRCODE"
                                              << "UsarQRCode";
    QTest::newRow("UsarQRCode as USARQRCODE") << "UsarQRCode"
                                              << "USARQRCODE";
    QTest::newRow("same") << "AvisoRes"
                          << "AvisoRes";
}

void TestSettings::valueNamesIgnoreCase()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    {
        // Written through an object that is gone before the read, so the read below goes through a
        // fresh Settings instance.
        platform::Settings s;
        s.writeString(written, QStringLiteral("N"));
    }
    platform::Settings s;
    QVERIFY(s.contains(read));
    QCOMPARE(s.readString(read), QStringLiteral("N"));
    // Writing under the other spelling changes the same value.
    s.writeString(read, QStringLiteral("S"));
    QCOMPARE(s.readString(written), QStringLiteral("S"));
}

void TestSettings::createWithDefault()
{
    platform::Settings s;
    QVERIFY(!s.contains(QStringLiteral("MENOSPONTOS")));
    // An absent name returns the default and stores it, which is why contains then finds it, even
    // in lower case.
    QCOMPARE(s.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0), 0);
    QVERIFY(s.contains(QStringLiteral("menospontos")));
    s.writeInteger(QStringLiteral("MENOSPONTOS"), 1);
    // A stored value wins over the default: 1 is returned, not 0.
    QCOMPARE(s.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0), 1);
    QCOMPARE(s.stringOrCreate(QStringLiteral("USARQRCODE"), QStringLiteral("S")), QStringLiteral("S"));
    s.writeString(QStringLiteral("USARQRCODE"), QString());
    // An empty string counts as a stored value, so the default "S" is not returned again.
    QCOMPARE(s.stringOrCreate(QStringLiteral("USARQRCODE"), QStringLiteral("S")), QString());
}

void TestSettings::keysAreApart()
{
    platform::Settings(platform::Settings::Key::Login)
        .writeString(QStringLiteral("AtNv"), QStringLiteral("Sim"));
    // A value written under Key::Login is not seen through the default key.
    QVERIFY(!platform::Settings().contains(QStringLiteral("AtNv")));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    // Under another program key the Login value is not found either, so Login values are held per
    // program key.
    QVERIFY(!platform::Settings(platform::Settings::Key::Login).contains(QStringLiteral("AtNv")));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    // Back under REG_QMX6 the value is found again, with the name in lower case.
    QCOMPARE(platform::Settings(platform::Settings::Key::Login).readString(QStringLiteral("atnv")),
             QStringLiteral("Sim"));
}

void TestSettings::scramblerKeyDefault()
{
    // With nothing stored, the built-in default is returned, and afterwards the store holds
    // ChaveEmbaralhar.
    QCOMPARE(platform::Settings::scramblerKey(), common::kDefaultScramblerKey);
    QVERIFY(platform::Settings().contains(QStringLiteral("ChaveEmbaralhar")));
    // The print module reads the same built-in value.
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    // Under REG_QMX5 the same built-in value comes back.
    QCOMPARE(platform::Settings::scramblerKey(), common::kDefaultScramblerKey);
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
}

void TestSettings::iniIgnoresCaseAndKeepsOtherLines()
{
    const QString path = m_dir->filePath(QStringLiteral("DadosGerarImp.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CRLF lines, a leading comment, a blank line and a second section, all of which must survive
    // the writes below.
    f.write("; escolhas\r\n[DadosTelaGerarImp]\r\nTIPO=1\r\nFORMATO=0\r\n\r\n[Outra]\r\nX=y\r\n");
    f.close();
    platform::IniFile ini(path);
    QCOMPARE(ini.readInteger(QStringLiteral("dadostelagerarimp"), QStringLiteral("tipo"), -1), 1);
    // unconfirmed() false means the write was confirmed; the existing FORMATO line is replaced,
    // matched ignoring case.
    QVERIFY(
        !ini.writeInteger(QStringLiteral("DADOSTELAGERARIMP"), QStringLiteral("Formato"), 2).unconfirmed());
    QVERIFY(!ini.writeInteger(QStringLiteral("DadosTelaGerarImp"), QStringLiteral("DISPOSICAO"), 1)
                 .unconfirmed());
    QCOMPARE(ini.readInteger(QStringLiteral("DadosTelaGerarImp"), QStringLiteral("FORMATO"), -1), 2);
    QCOMPARE(ini.readString(QStringLiteral("outra"), QStringLiteral("x")), QStringLiteral("y"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The comment and the order are kept, and the new DISPOSICAO line goes at the end of its own
    // section, before the blank line, in the file's CRLF style.
    QVERIFY(text.startsWith("; escolhas\r\n[DadosTelaGerarImp]\r\nTIPO=1\r\nFORMATO=2\r\nDISPOSICAO=1\r\n"));
}

void TestSettings::iniIsWindows1252()
{
    const QString path = m_dir->filePath(QStringLiteral("ConfigT.ini"));
    platform::IniFile ini(path);
    QVERIFY(!ini.writeString(QStringLiteral("Validacao"), QStringLiteral("Cidade"),
                             QStringLiteral("São João € ok"))
                 .unconfirmed());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file holds the text in the single-byte code page, not UTF-8, and reads back unchanged.
    QVERIFY(bytes.contains(QByteArray("S\xE3o Jo\xE3o \x80 ok")));
    QCOMPARE(ini.readString(QStringLiteral("VALIDACAO"), QStringLiteral("cidade")),
             QStringLiteral("São João € ok"));

    // Names with letters the code page cannot hold are written as it holds them and found
    // again by the same names: one section and one line, however often they are written.
    const QString section = QString::fromUtf8("Dia Ω");
    const QString key = QString::fromUtf8("CARTELA: 000042 ŁUKASZ");
    // Both batch entries name one line, so the last one, "Sim", is what stays.
    QVERIFY(!ini.writeStrings({{section, key, QStringLiteral("Não")}, {section, key, QStringLiteral("Sim")}})
                 .unconfirmed());
    QVERIFY(!ini.writeString(section, key, QStringLiteral("Sim")).unconfirmed());
    // Two sections: Validacao and the one named with the unrepresentable letter, not a duplicate
    // of it.
    QCOMPARE(ini.sections().size(), 2);
    QCOMPARE(ini.readSection(section).size(), 1);
    QCOMPARE(ini.readString(section, key), QStringLiteral("Sim"));
}

void TestSettings::iniMissingFileGivesDefaults()
{
    platform::IniFile ini(m_dir->filePath(QStringLiteral("nada.ini")));
    // A file that does not exist gives the caller's defaults and no sections, and no error.
    QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("padrão")),
             QStringLiteral("padrão"));
    QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("B"), 7), 7);
    QVERIFY(!ini.sectionExists(QStringLiteral("A")));
}

void TestSettings::iniWriteErrorIsReported_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("told"); // the drive's reason, in the program's words
    // The superuser's folder is a read-only mount; another user's, one without the permission.
    QTest::newRow("read-only folder")
        << "read-only"
        << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                             : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
    // An empty "told" is contained in any text, so this row checks only the file name and the
    // kept-settings note.
    QTest::newRow("folder that is a file") << "file" << QString();
    // The new text does not fit under the file-size limit: the former file is kept whole,
    // not cut, and the user is not sent to free space that would not help.
    QTest::newRow("file-size limit")
        << "limit" << QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
    QTest::newRow("the drive refuses the new text's sync")
        << "sync"
        << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com "
                          "defeito)");
}

// A value that cannot be written is reported with the drive's reason in the program's words,
// naming the file, and the file keeps what it held.
void TestSettings::iniWriteErrorIsReported()
{
    QFETCH(QString, way);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("ConfigT.ini"));
    const QByteArray before = "[Validacao]\r\nCidade=Lins\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    std::unique_ptr<testsupport::ReadOnlyFolder> readOnly;
    std::optional<testsupport::RefusingDriveCalls> refusing;
    if (way == "read-only") {
        readOnly = std::make_unique<testsupport::ReadOnlyFolder>(dir.path());
        QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
    } else if (way == "file") {
        // ConfigT.ini is a file, so "ConfigT.ini/dentro.ini" cannot be created; the real
        // ConfigT.ini is still compared at the end.
        path = QDir(path).filePath(QStringLiteral("dentro.ini"));
    } else if (way == "sync") {
        // The sync of the new text under dir fails with EIO, for as long as refusing lives.
        refusing.emplace(testsupport::RefusingDriveCalls::Step::TemporarySync, EIO, dir.path());
    }
    platform::IniFile ini(path);
    std::optional<testsupport::ProcessFileSizeLimit> limit;
    if (way == "limit") {
        // 4096 bytes leaves room for the 26-byte former text but not for the 8000-byte value
        // written below.
        limit.emplace(4096);
        QVERIFY2(limit->ok(), "the process's file-size limit could not be lowered");
    }
    try {
        (void)ini.writeString(QStringLiteral("Validacao"), QStringLiteral("Cidade"),
                              way == "limit" ? QString(8000, QLatin1Char('B')) : QStringLiteral("Bauru"));
        // The limit is lifted before QFAIL so the test output and later writes are not cut by it.
        limit.reset();
        QFAIL("the write was reported as done");
    } catch (const common::UserError& e) {
        limit.reset();
        // Helpers are released first, so the checks below run on an ordinary drive.
        refusing.reset();
        const QString text = e.text();
        QVERIFY2(
            text.startsWith(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(path))),
            qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        // Only a file that was there keeps its former settings.
        QCOMPARE(text.contains(QStringLiteral("As configurações anteriores continuam no arquivo.")),
                 way != "file");
        // None of these failures is told as a space problem, since freeing space would not help.
        QVERIFY2(!text.contains(QStringLiteral("espaço")), qPrintable(text));
    }
    refusing.reset();
    readOnly.reset();
    QFile f(QDir(dir.path()).filePath(QStringLiteral("ConfigT.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte with the original, so a truncated or partly written file fails here.
    QCOMPARE(f.readAll(), before);
}

// The new text is in place but its folder refused the sync: the write is done (the caller
// goes on, no error thrown) and it answers so, for the window that asked for it to tell, with
// the new values in the file, never the former ones.
void TestSettings::iniFolderThatRefusesItsSyncIsToldAsSuch()
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ConfigT.ini"));
    platform::IniFile ini(path);
    platform::WriteOutcome outcome;
    QString failed;
    {
        // Only the sync of the containing folder fails, after the new text is in place.
        testsupport::RefusingDriveCalls refusing(testsupport::RefusingDriveCalls::Step::FolderSync, EIO,
                                                 dir.path());
        try {
            outcome = ini.writeString(QStringLiteral("Validacao"), QStringLiteral("Cidade"),
                                      QStringLiteral("Bauru"));
        } catch (const common::UserError& e) {
            failed = e.text();
        }
    }
    QCOMPARE(failed, QString());
    // The outcome is written but unconfirmed, and its reason names the file; no exception reaches
    // the caller.
    QVERIFY(outcome.unconfirmed());
    QVERIFY(outcome.written());
    QVERIFY2(outcome.reason.contains(QDir::toNativeSeparators(path)), qPrintable(outcome.reason));
    // The file gives the new value, not the former one.
    QCOMPARE(ini.readString(QStringLiteral("Validacao"), QStringLiteral("Cidade")), QStringLiteral("Bauru"));
}

// The settings file's new text does not fit on the disk: the save is told, in Portuguese,
// and the former values stay readable (the file is not left cut, its former text put back
// whole); with space freed, the same value is stored.
void TestSettings::settingsOnAFullDiskAreToldAndKept()
{
    {
        platform::Settings s;
        s.writeString(QStringLiteral("CidPadrao"), QStringLiteral("LINS"));
        s.writeInteger(QStringLiteral("MENOSPONTOS"), 1);
        // Saved without limits, so there is a known former file to keep.
        s.save();
    }
    QDirIterator files(m_dir->path(), QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(files.hasNext());
    const QString path = files.next();
    // Exactly one file is expected under the storage folder; if there is a second, its name is
    // printed.
    QVERIFY2(!files.hasNext(), qPrintable(files.next()));
    // 6000 bytes pushes the file past the 4096-byte limit set below.
    const QString large(6000, QLatin1Char('x'));
    {
        platform::Settings s;
        s.writeString(QStringLiteral("EnderecoEnvioMensagem"), large);
        // Records the drive calls made during the save, so the way the file was rewritten can be
        // checked afterwards.
        testsupport::DriveCallRecorder recorder;
        testsupport::ProcessFileSizeLimit full(4096);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        try {
            s.save();
            full.lift();
            QFAIL("the save was reported as done");
        } catch (const common::UserError& e) {
            // The limit is lifted before the message checks and the later saves.
            full.lift();
            QVERIFY2(e.text().startsWith(QStringLiteral("Não foi possível gravar as configurações em")) &&
                         e.text().contains(QStringLiteral("espaço livre no disco")),
                     qPrintable(e.text()));
        }
        // An empty fault means the recorded calls show no problem with how the whole file was
        // written.
        const QString fault = recorder.wholeWriteFault(path);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    {
        platform::Settings s;
        QCOMPARE(s.readString(QStringLiteral("CidPadrao")), QStringLiteral("LINS"));
        QCOMPARE(s.readInteger(QStringLiteral("MENOSPONTOS")), 1);
        // The failed save left nothing of the large value on disk; only the former values are
        // read.
        QVERIFY(!s.contains(QStringLiteral("EnderecoEnvioMensagem")));
        s.writeString(QStringLiteral("EnderecoEnvioMensagem"), large);
        // With the limit gone, the same value is saved.
        s.save();
    }
    platform::Settings s;
    // Read by a new object, so the value came from the file.
    QCOMPARE(s.readString(QStringLiteral("EnderecoEnvioMensagem")), large);
    QCOMPARE(s.readString(QStringLiteral("CidPadrao")), QStringLiteral("LINS"));
}

// Runs the tests with a non-GUI application object; the moc include is needed because Q_OBJECT is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
