#include "common/cardmodel.h"
#include "data/database.h"
#include "eventfixture.h"
#include "eventsfixture.h"
#include "readonlyfolder.h"
#include "shell/dm_bingo.h"
#include "shell/events/unt_backrest.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace shell::events;
using eventsfixture::sql;
using shell::dm;

namespace {

// A picture of a window, to look at.
void grabWindow(QWidget& w, const QString& name)
{
    w.show();
    QVERIFY(w.grab().save(QDir(qEnvironmentVariable("VALT_GRAB_DIR", QDir::tempPath())).filePath(name)));
}

class BackupEvent : public testsupport::Event<>
{
public:
    BackupEvent()
    {
        module->Database2->setFolder(folder.path());
        module->TAB_GER->open();
        form.LBL_GER->setText(QStringLiteral("Bingo Evento Padrão"));
        useModel(25);
        form.tabcart->close();
        eventsfixture::addSoldCards(folder.file("cartelas25.db"), 50);
        form.tabcart->open();
    }
    QString file(const QString& name) const { return folder.file(name); }
};

void backUp(TForm_backRest& window, const QString& destination)
{
    window.FormShow();
    window.setDestinationFolder(destination);
    window.BitBtn3Click();
}

void restoreFrom(TForm_backRest& window, const QString& folder, int item)
{
    window.chooseRestore();
    window.setRestoreFolder(folder);
    window.ui->Files_rest->setCurrentRow(item);
    window.BitBtn5Click();
}

} // namespace

class TestBackRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openAndCloseLeavesTheCurrentTableWorking();
    void backupThenRestore();
    void restoreMessages_data();
    void restoreMessages();
    void failedBackupIsNoSuccess();
};

void TestBackRest::openAndCloseLeavesTheCurrentTableWorking()
{
    BackupEvent event;
    {
        TForm_backRest window;
        for (const auto& model : common::CardModel::all())
            QVERIFY2(!QFile::exists(event.file(model.cardTableFile())), qPrintable(model.cardTableFile()));
        QVERIFY(!dm->Database1->isConnected());
        window.reject();
    }
    QVERIFY(QFile::exists(event.file("cartelas25.db")));
    QVERIFY(QFile::exists(event.file("bingo.txt")));
    QVERIFY(dm->Database1->isConnected());
    QVERIFY(event.form.tabcart->isOpen());
}

void TestBackRest::backupThenRestore()
{
    BackupEvent event;
    QTemporaryDir pen;
    const QByteArray cardsBefore = eventsfixture::bytes(event.file("cartelas25.db"));
    {
        TForm_backRest window;
        backUp(window, pen.path());
        QCOMPARE(event.recorder.texts().last(), QString("Backup Concluído com Sucesso!"));
        grabWindow(window, "events-backup.png");
        // After the backup the current model's table is working and the event connected.
        QVERIFY(QFile::exists(event.file("cartelas25.db")));
        QVERIFY(dm->Database1->isConnected());
        window.accept();
    }
    const QString archive = QDir(pen.path()).filePath("BackupBingo6.zip");
    QCOMPARE(eventsfixture::unzipTest(archive), 0);

    // Later the event changes model and its cards are sold to others.
    event.useModel(20);
    event.form.tabcart->close();
    dm->Database1->closeFile("cartelas25.db");
    sql(event.file("cartelas25.db"), "UPDATE cartelas25 SET Identifica = 'outro'");
    {
        TForm_backRest window;
        event.recorder.answers = {true};
        restoreFrom(window, pen.path(), 0);
        QCOMPARE(
            event.recorder.texts().last(),
            QString("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o programa "
                    "Novamente!"));
        grabWindow(window, "events-restore.png");
        // The restored event record names 75x25 again, and that model is active.
        QCOMPARE(int(event.form.ModeloAtual), 25);
        QVERIFY(event.form.tabcart->isOpen());
        window.accept();
    }
    for (const auto& model : common::CardModel::all())
        QVERIFY2(QFile::exists(event.file(model.cardTableFile())), qPrintable(model.cardTableFile()));
    event.form.tabcart->close();
    dm->Database1->closeFile("cartelas25.db");
    QCOMPARE(eventsfixture::bytes(event.file("cartelas25.db")), cardsBefore);
    QCOMPARE(sql(event.file("cartelas25.db"), "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(sql(event.file("Event_ger.db"), "PRAGMA integrity_check"), QString("ok"));
    // The list of events is open again in the program folder.
    QVERIFY(dm->TAB_GER->isOpen() || dm->Database2->isConnected());
}

void TestBackRest::restoreMessages_data()
{
    QTest::addColumn<QString>("archive"); // what the restore folder holds
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("answered no") << "good" << 0 << false
                                 << "Restauração cancelada. Preferencialmente, feche o programa e reabra!";
    QTest::newRow("no archive") << "" << 0 << true
                                << "Não há arquivo backup a ser restaurado, na local informado.";
    QTest::newRow("none selected") << "good" << -1 << true << "Não há arquivos no zip no meio informado!";
    QTest::newRow("empty archive") << "empty" << 0 << true << "Não há arquivos no zip no meio informado!";
    QTest::newRow("damaged") << "damaged" << 0 << true << "Problemas no arquivo compactado!";
    QTest::newRow("climbing entry") << "climbing" << 0 << true
                                    << "Detalhe da Falha\n\nO arquivo de backup contém o item";
    QTest::newRow("absolute entry") << "absolute" << 0 << true
                                    << "Detalhe da Falha\n\nO arquivo de backup contém o item";
}

void TestBackRest::restoreMessages()
{
    QFETCH(QString, archive);
    QFETCH(int, item);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    BackupEvent event;
    QTemporaryDir pen;
    const QString path = QDir(pen.path()).filePath("BackupBingo6.zip");
    if (archive == "good")
        eventsfixture::writeZip(path, {{"anotacao.txt", "x"}});
    else if (archive == "empty")
        eventsfixture::writeZip(path, {{"leia.ini", "x"}});
    else if (archive == "climbing")
        eventsfixture::writeZip(path, {{"identifica.DB", "x"}, {"../identifica.DB", "x"}});
    else if (archive == "absolute")
        eventsfixture::writeZip(path, {{"/etc/x.db", "x"}});
    else if (archive == "damaged") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 não é zip");
    }
    const QByteArray record = eventsfixture::bytes(event.file("identifica.DB"));
    {
        TForm_backRest window;
        event.recorder.answers = {answer};
        restoreFrom(window, pen.path(), item);
        QVERIFY2(event.recorder.texts().last().startsWith(message),
                 qPrintable(event.recorder.texts().last()));
        QVERIFY(!QFile::exists(event.file("anotacao.txt")));
        window.reject();
    }
    QCOMPARE(eventsfixture::bytes(event.file("identifica.DB")), record);
    QVERIFY(!QFile::exists(QDir(event.folder.path()).filePath("../identifica.DB")));
    QVERIFY(dm->Database1->isConnected());
}

void TestBackRest::failedBackupIsNoSuccess()
{
    BackupEvent event;
    QTemporaryDir pen;
    testsupport::ReadOnlyFolder readOnly(pen.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    TForm_backRest window;
    window.FormShow();
    window.setDestinationFolder(pen.path());
    window.ui->BitBtn3->click();
    QVERIFY(!event.recorder.texts().contains("Backup Concluído com Sucesso!"));
    QVERIFY(event.recorder.texts().last().contains("NÃO pôde ser copiado"));
    window.reject();
}

QTEST_MAIN(TestBackRest)
#include "tst_backrest.moc"
