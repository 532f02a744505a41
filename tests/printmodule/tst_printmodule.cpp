#include "common/cardmodel.h"
#include "data/fileresolver.h"
#include "designer/printrequest.h"
#include "fakeopener.h"
#include "generation/randomsource.h"
#include "generation/recreation.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "printmodule/startup.h"
#include "printmodule/valtprint.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/tform_sobre.h"
#include "sqlitereader.h"
#include "testsupport.h"
#include "transferfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTest>

// The print module's main window on folders laid out as the transfer writes them: the
// working names while it runs and the at-rest names after it, the event's model and
// prepared total, the settings key, and the entries of its picture menu.
class TestPrintModule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void renameCycle_data();
    void renameCycle();
    void existingWorkingFileIsNeverOverwritten();
    void missingRaffleBankIsSkipped();
    void unknownModelIsReported();
    void settingsLandUnderTheProgramKey();
    void maintenanceLabelDoesNothing();
    void helpLabelColours();
    void aboutNamesTheRelease();
    void videoLessonsNeedAWebAddress_data();
    void videoLessonsNeedAWebAddress();
    void missingPicturesTellTheUser_data();
    void missingPicturesTellTheUser();
    void helpOpensFromTheFolder();
    void everyPictureButtonIsOnTheWindow();
    void startUpCreatesTheFormsInOrder();
    void unfinishedRecreationIsToldAtStart();

private:
    static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& bytes);
};

void TestPrintModule::initTestCase()
{
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
}

void TestPrintModule::cleanupTestCase()
{
    platform::setPrintModule(false);
}

QByteArray TestPrintModule::read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestPrintModule::write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestPrintModule::renameCycle_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("tabelaCartelas");
    QTest::addColumn<int>("balls");
    QTest::newRow("75x20") << 20 << 300 << "cartelas.DB" << 75;
    QTest::newRow("75x25") << 25 << 1200 << "cartelas25.DB" << 75;
    QTest::newRow("75x24") << 24 << 20 << "cartelas24.DB" << 75;
    QTest::newRow("75x15") << 15 << 5 << "cartelas15.DB" << 75;
    QTest::newRow("60x10") << 10 << 48000 << "cartelas10.DB" << 60;
}

// Start-up gives the transferred card table and the raffle bank their working names; the
// show reads the event's model and prepared total; closing gives the at-rest
// names back and leaves no working file.
void TestPrintModule::renameCycle()
{
    QFETCH(int, model);
    QFETCH(int, prepared);
    QFETCH(QString, tabelaCartelas);
    QFETCH(int, balls);
    testsupport::TransferFolder folder(model, prepared);
    testsupport::MessageRecorder messages;
    const common::CardModel& m = common::CardModel::byNumbers(model);
    const QByteArray cards = read(folder.file(m.atRestFile()));
    QVERIFY(!cards.isEmpty());
    {
        shell::Tdm dm;
        printmodule::TForm1 form;
        QCOMPARE(form.creationError(), QString());
        QCOMPARE(form.windowTitle(), QStringLiteral("VALTREMONIA 6.0"));
        QCOMPARE(dm.CurrentEventFolder, QString());
        QCOMPARE(dm.Database1->folder(), folder.path());
        QCOMPARE(dm.Database2->folder(), folder.path());
        QVERIFY(!dm.TAB_GER->isOpen());
        for (const QString& working : {m.cardTableFile(), QStringLiteral("RifaBase.db")}) {
            QVERIFY2(data::fileExists(folder.path(), working), qPrintable(working));
        }
        QVERIFY(!data::fileExists(folder.path(), m.atRestFile()));
        QVERIFY(!data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));

        form.show();
        QCOMPARE(int(form.ModeloAtual), model);
        QCOMPARE(int(form.TotalBolas), balls);
        QCOMPARE(form.TabelaCartelas, tabelaCartelas);
        QCOMPARE(form.TotalCartelas, QString::number(prepared));
        QVERIFY(form.tabcart->isOpen());
        // Only the prepared cards came with the transfer.
        QCOMPARE(form.tabcart->count(), prepared);
        // The print module keeps no title and place texts for card images.
        QCOMPARE(form.TituloEvento, QString());
        QCOMPARE(form.LocalDataEvento, QString());

        form.TForm1_IMG_FECHARClick();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.tabcart->isOpen());
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(read(folder.file(m.atRestFile())), cards);
    QVERIFY(data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));
    for (const auto& p : shell::atrest::names())
        QVERIFY2(!data::fileExists(folder.path(), p.working), qPrintable(p.working));
    // The print module reads no list of events and writes none.
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("Event_ger.db")));
}

// A working file left beside the at-rest one (a close that never happened) is used; the
// at-rest file is never written over, at the start nor at the close.
void TestPrintModule::existingWorkingFileIsNeverOverwritten()
{
    testsupport::TransferFolder folder(24, 20);
    testsupport::MessageRecorder messages;
    QVERIFY(QFile::copy(folder.file(QStringLiteral("bingo24.txt")),
                        folder.file(QStringLiteral("cartelas24.db"))));
    write(folder.file(QStringLiteral("bingo24.txt")), "older cards");
    {
        shell::Tdm dm;
        printmodule::TForm1 form;
        form.show();
        QCOMPARE(form.TabelaCartelas, QStringLiteral("cartelas24.DB"));
        QVERIFY(form.tabcart->isOpen());
        form.close();
    }
    QCOMPARE(read(folder.file(QStringLiteral("bingo24.txt"))), QByteArray("older cards"));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("cartelas24.db"))));
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Na pasta %1 existem os dois arquivos bingo24.txt e cartelas24.db. O "
                                        "programa usa cartelas24.db e não altera nenhum dos dois; guarde uma "
                                        "cópia de bingo24.txt antes de decidir o que fazer com ele.")
                             .arg(QDir::toNativeSeparators(folder.path()))});
}

// A folder without the raffle bank starts and closes without a word about it.
void TestPrintModule::missingRaffleBankIsSkipped()
{
    testsupport::TransferFolder folder(25, 40);
    testsupport::MessageRecorder messages;
    QVERIFY(QFile::remove(data::resolvePath(folder.path(), QStringLiteral("RifaBase.xml"))));
    {
        shell::Tdm dm;
        printmodule::TForm1 form;
        form.show();
        QCOMPARE(form.TotalCartelas, QStringLiteral("40"));
        form.close();
    }
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo25.txt"))));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("RifaBase.db")));
}

// An event record whose model names none keeps the window without a model: the
// generation window refuses, naming what to do.
void TestPrintModule::unknownModelIsReported()
{
    testsupport::TransferFolder folder(20, 10);
    testsupport::MessageRecorder messages;
    {
        data::Database db(QStringLiteral("unknownmodel"));
        db.setFolder(folder.path());
        data::Table ident(&db, QStringLiteral("identifica.db"));
        ident.updateFirstRow({{QStringLiteral("ModeloB"), QStringLiteral("90x30")}});
        db.disconnect();
    }
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    QCOMPARE(int(form.ModeloAtual), 0);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(messages.texts().constFirst().contains(QStringLiteral("\"90x30\"")));
    form.img_gerar->clicked();
    QCOMPARE(messages.texts().size(), 2);
    QVERIFY(messages.texts().last().startsWith(QStringLiteral("Nenhum modelo de bingo está ativo")));
    form.close();
}

// Every value the print module writes lands under its own key.
void TestPrintModule::settingsLandUnderTheProgramKey()
{
    testsupport::TransferFolder folder(15, 8);
    testsupport::MessageRecorder messages;
    {
        shell::Tdm dm;
        printmodule::TForm1 form;
        form.show();
        form.BaixarVideoAulas1->trigger();
        form.close();
    }
    QVERIFY(platform::Settings().contains(printmodule::TForm1::videoLessonsSetting()));
    QStringList files;
    QDirIterator it(folder.settingsPath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder.settingsPath()).relativeFilePath(it.next());
    QVERIFY(!files.isEmpty());
    for (const QString& f : files) {
        QVERIFY2(f.contains(QStringLiteral("REG_QMX5")), qPrintable(f));
        QVERIFY2(!f.contains(QStringLiteral("REG_QMX6")), qPrintable(f));
    }
}

void TestPrintModule::maintenanceLabelDoesNothing()
{
    testsupport::TransferFolder folder(20, 10);
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    QCOMPARE(form.LBL_MANUT->text(), QStringLiteral("Manutenção"));
    QTest::mouseClick(form.LBL_MANUT, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(form.isVisible());
    form.close();
}

// The help label turns light yellow under the mouse and on its click, which pops the menu
// up; the shapes around the menu labels give it back its white.
void TestPrintModule::helpLabelColours()
{
    testsupport::TransferFolder folder(20, 10);
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    QStringList captions;
    for (QAction* a : form.RxPopupMenu3->actions())
        captions << a->text();
    QCOMPARE(captions, (QStringList{QStringLiteral("Manual de Ajuda"),
                                    QStringLiteral("Ajuda com Video Aulas"), QStringLiteral("Sobre")}));
    form.TForm1_LBL_AJUDAClick();
    QVERIFY(form.LBL_AJUDA->styleSheet().contains(QStringLiteral("#ffff80")));
    QVERIFY(form.RxPopupMenu3->isVisible());
    form.RxPopupMenu3->hide();
    form.Shape15->mouseMoved();
    QVERIFY(form.LBL_AJUDA->styleSheet().contains(QStringLiteral("#ffffff")));
    form.TForm1_LBL_AJUDAMouseMove();
    QVERIFY(form.LBL_AJUDA->styleSheet().contains(QStringLiteral("#ffff80")));
    form.sh_lbl_manu->mouseMoved();
    QVERIFY(form.LBL_AJUDA->styleSheet().contains(QStringLiteral("#ffffff")));
    form.close();
}

void TestPrintModule::aboutNamesTheRelease()
{
    shell::Tform_sobre about;
    QCOMPARE(about.windowTitle(), QStringLiteral("VALTREMONIA 5.0.6"));
    platform::setPrintModule(false);
    shell::Tform_sobre mainProgram;
    platform::setPrintModule(true);
    QCOMPARE(mainProgram.windowTitle(), QStringLiteral("VALTREMONIA"));
}

void TestPrintModule::videoLessonsNeedAWebAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("not set") << "";
    QTest::newRow("a local program") << "file:///bin/sh";
    QTest::newRow("a command") << "calc.exe";
    QTest::newRow("a script") << "javascript:alert(1)";
}

// Only a web address reaches the browser; anything else says where to set the address.
void TestPrintModule::videoLessonsNeedAWebAddress()
{
    QFETCH(QString, address);
    testsupport::TransferFolder folder(20, 10);
    testsupport::MessageRecorder messages;
    if (!address.isEmpty())
        platform::Settings().writeString(printmodule::TForm1::videoLessonsSetting(), address);
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.TForm1_BaixarVideoAulas1Click();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().constFirst().startsWith(
                 QStringLiteral("O endereço da página de Vídeo Aulas não está configurado.")),
             qPrintable(messages.texts().constFirst()));
    form.close();
}

void TestPrintModule::missingPicturesTellTheUser_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("gone"); // a file of the folder taken away first
    QTest::addColumn<QString>("text");
    QTest::newRow("help") << "Comousar1"
                          << "Ajuda.html"
                          << "O Manual de Ajuda (Ajuda.html) não foi encontrado";
    QTest::newRow("raffles") << "img_rifa"
                             << ""
                             << "O cadastro de Rifas não está disponível";
    QTest::newRow("tickets") << "img_ingresso"
                             << ""
                             << "O cadastro de Ingressos não está disponível";
}

// What the folder or the installation lacks is told in words, never a silent click.
void TestPrintModule::missingPicturesTellTheUser()
{
    QFETCH(QString, entry);
    QFETCH(QString, gone);
    QFETCH(QString, text);
    testsupport::TransferFolder folder(20, 10);
    if (!gone.isEmpty())
        QVERIFY(QFile::remove(folder.file(gone)));
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    if (auto* action = form.findChild<QAction*>(entry))
        action->trigger();
    else
        QTest::mouseClick(form.findChild<QWidget*>(entry), Qt::LeftButton);
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().constFirst().startsWith(text), qPrintable(messages.texts().constFirst()));
    form.close();
}

// "Manual de Ajuda" hands the desktop the help the transfer put in the folder, which is the
// main program's own.
void TestPrintModule::helpOpensFromTheFolder()
{
    testsupport::TransferFolder folder(20, 10);
    testsupport::MessageRecorder messages;
    testsupport::FakeOpener opener(0);
    QVERIFY(opener.ok());
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    form.findChild<QAction*>(QStringLiteral("Comousar1"))->trigger();
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(opener.opened(), QStringList{folder.file(QStringLiteral("Ajuda.html"))});
    QCOMPARE(read(folder.file(QStringLiteral("Ajuda.html"))),
             read(QDir(folder.programFolder().path()).filePath(QStringLiteral("Ajuda.html"))));
    form.close();
}

// Each picture button and its captions lie whole on the window, with its picture loaded;
// with VALT_GRAB_DIR set the window is left there as a picture.
void TestPrintModule::everyPictureButtonIsOnTheWindow()
{
    testsupport::TransferFolder folder(24, 20);
    testsupport::MessageRecorder messages;
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    QCOMPARE(form.size(), QSize(720, 440));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    for (QLabel* picture :
         std::initializer_list<QLabel*>{form.IMG_FUNDO, form.img_cadastro, form.img_gerar, form.img_rifa,
                                        form.img_ingresso, form.IMG_FECHAR}) {
        QVERIFY2(!picture->pixmap().isNull(), qPrintable(picture->objectName()));
        QVERIFY2(form.rect().contains(picture->geometry()), qPrintable(picture->objectName()));
    }
    QCOMPARE(form.img_cadastro->toolTip(), QStringLiteral("Abrir Cadastro do Bingo"));
    QCOMPARE(form.IMG_FECHAR->toolTip(), QStringLiteral("Fechar Programa"));
    QCOMPARE(form.LBL_GER->text(), QStringLiteral("Bingo Evento Padrão"));
    QVERIFY(testsupport::keepPicture(form, QStringLiteral("printmodule-main")));
    shell::Tform_sobre about(&form);
    QVERIFY(testsupport::keepPicture(about, QStringLiteral("printmodule-sobre")));
    form.close();
}

// The splash gauge moves after each long-lived window; the print forms become the
// designer's print handlers of their models.
void TestPrintModule::startUpCreatesTheFormsInOrder()
{
    testsupport::TransferFolder folder(25, 12);
    testsupport::MessageRecorder messages;
    QList<int> gauge;
    {
        QObject owner;
        std::unique_ptr<printmodule::TForm1> form(
            printmodule::createForms(owner, [&gauge](int value) { gauge << value; }));
        QCOMPARE(gauge, (QList<int>{10, 20, 30, 40, 50, 60, 70, 75, 80, 90, 100}));
        QCOMPARE(shell::Form1, form.get());
        QCOMPARE(form->creationError(), QString());
        QVERIFY(data::fileExists(folder.path(), QStringLiteral("cartelas25.db")));
        for (const auto& model : common::CardModel::all())
            QVERIFY2(designer::printHandler(model.numbers), qPrintable(model.displayName));
        form->close();
        for (const auto& model : common::CardModel::all())
            designer::setPrintHandler(model.numbers, {});
    }
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo25.txt"))));
}

// A recreation of the transferred bank cut short at the box before chance 2 (the session
// ended there, or the panel was closed) leaves its 300 cards without chances 2 and 3: the
// next start of the print module tells it, with F12's copy of the bank it had before.
void TestPrintModule::unfinishedRecreationIsToldAtStart()
{
    testsupport::TransferFolder folder(25, 300);
    testsupport::MessageRecorder messages;
    const common::CardModel& model = common::CardModel::byNumbers(25);
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    {
        data::Database db(QStringLiteral("recriada"));
        db.setFolder(folder.path());
        data::Table cards(&db, model.cardTableFile());
        cards.open();
        QCOMPARE(cards.count(), 300);
        cards.close();
        db.closeFile(model.cardTableFile());
        QVERIFY(generation::recreation::ensureOneTimeCopy(folder.path(), model));
        generation::recreation::RecreationHooks hooks;
        hooks.beforeChance = [](int chance) { return chance < 2; };
        generation::SeededRandom random(6);
        QVERIFY(generation::recreation::recreate(cards, model.numbers, 300, random, hooks).stopped);
        cards.close();
        db.disconnect();
    }
    QVERIFY(shell::atrest::giveAtRestNames(folder.path()).clean());
    QCOMPARE(testsupport::sqliteRows(
                 folder.file(model.atRestFile()),
                 QStringLiteral("SELECT count(*) || '|' || sum(ifnull(A1C2, 0) > 0) FROM cartelas25")),
             QStringList{QStringLiteral("300|0")});
    {
        shell::Tdm dm;
        printmodule::TForm1 form;
        form.show();
        form.close();
    }
    const QStringList texts = messages.texts();
    QCOMPARE(texts.size(), 1);
    const QString& text = texts.constFirst();
    QVERIFY2(text.contains(QStringLiteral("modelo 75x25")) &&
                 text.contains(QStringLiteral("não foi concluída")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("tem 300 das 300 cartelas")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("300 na Chance 1, 0 na Chance 2 e 0 na Chance 3")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("somente a Chance 1 foi concluída")), qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("tmp/bingo25.txt")))),
             qPrintable(text));
}

QTEST_MAIN(TestPrintModule)
#include "tst_printmodule.moc"
