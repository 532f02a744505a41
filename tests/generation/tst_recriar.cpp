#include "common/cardmodel.h"
#include "data/table.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"
#include "generation/recreation.h"
#include "generation/recreationpanel.h"
#include "generation/unt_gerar_imp.h"
#include "killedwrite.h"
#include "platform/writeoutcome.h"
#include "refuseddrivesteps.h"
#include "shell/dm_bingo.h"
#include "shell/events/unt_backrest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

using namespace generation;

namespace {

// Shows a window; with VALT_GRAB_DIR set, keeps a picture of it there to be looked at.
void grabWindow(QWidget& w, const QString& name)
{
    w.show();
    QVERIFY(testsupport::keepPicture(w, name));
}

// The open event with a 75x20 bank of `cards` cards, every one with three grids and a buyer.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    explicit Event(int cards)
    {
        useModel(20);
        form.tabcart->open();
        SeededRandom random(11);
        CardGenerator generator(*form.tabcart, 20, random);
        for (int chance = 1; chance <= 3; ++chance)
            generator.run(chance, 0, cards);
        form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Identifica = 'Comprador'").arg(form.tabcart->sqlName()));
    }
    int count(const QString& where) { return form.tabcart->count(where); }
    QString copy() const { return QDir(folder.path()).filePath("tmp/bingo.txt"); }
    QByteArray tableBytes()
    {
        form.tabcart->close();
        shell::dm->Database1->closeFile(form.tabcart->tableName());
        QFile f(shell::dm->Database1->filePath(form.tabcart->tableName()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Runs `step` once, as soon as the window's run has begun: from the events the run lets
// through, as a user's action during the run would come.
void onceRunning(TForm_gerar_imp& w, std::function<void()> step)
{
    auto* probe = new QTimer(&w);
    probe->setInterval(1);
    QObject::connect(probe, &QTimer::timeout, &w, [&w, probe, step] {
        if (!w.isRunning())
            return;
        probe->stop();
        probe->deleteLater();
        step();
    });
    probe->start();
}

bool anyStartsWith(const QStringList& texts, const QString& start)
{
    for (const QString& t : texts)
        if (t.startsWith(start))
            return true;
    return false;
}

} // namespace

class TestRecriar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recreationRuns();
    void stopEndsTheRecreationAndLocksTheWindow();
    void stopAskedAtTheLastCardIsAWholeRecreation();
    void enterOnThePanelActsOnNothing_data();
    void enterOnThePanelActsOnNothing();
    void closingTheWindowDuringARecreationAsks_data();
    void closingTheWindowDuringARecreationAsks();
    void recreationCutShortOffersNoBackup_data();
    void recreationCutShortOffersNoBackup();
    void unconfirmedNoteIsToldWithTheStop();
    void browsingIsNotANewBank();
    void f12PutsBackTheBankOfThisEvent();
    void f12NeverLeavesTheEventWithoutItsCardTable();
    void f12AfterAKilledWriteKeepsTheCopyWhole();
    void emptyBankIsRefused();
    void unfinishedRecreationIsOfferedWhole_data();
    void unfinishedRecreationIsOfferedWhole();
    void noteOfUnknownSizeNamesNoCount_data();
    void noteOfUnknownSizeNamesNoCount();
};

void TestRecriar::recreationRuns()
{
    Event event(150);
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    QVERIFY(w.Panel_recriar->isVisible());
    QCOMPARE(w.LBL_SALDO_RECRIAR->text(), QString("150"));
    QVERIFY(w.recriar->RichEdit1->toPlainText().contains("F12"));
    QVERIFY(w.recriar->Panel20->isVisible());
    QCOMPARE(w.recriar->numberTexts().size(), 20);

    event.recorder.answers = {true};
    w.recriar->BitBtn1->click();
    const QStringList texts = event.recorder.texts();
    QVERIFY(texts.contains("Será Iniciado o Processo da Recriação da CHANCE 1. Confirme"));
    QVERIFY(texts.contains("Concluída a Chance 2...Última Etapa... Recriação da CHANCE 3. Confirme!"));
    QVERIFY(anyStartsWith(texts, "Processo Concluído com Sucesso. Analise as cartelas criadas"));
    QVERIFY(anyStartsWith(texts, "O sistema identificou cartelas criadas que não foram gerado os QrCodes"));
    QCOMPARE(event.count("Cartela > 0"), 150);
    QCOMPARE(event.count("A1C2 > 0"), 150);
    QCOMPARE(event.count("A1C3 > 0"), 150);
    QCOMPARE(event.count("Identifica <> ''"), 0);
    QCOMPARE(w.LBL_TOTAL_C3->text(), QString("150"));
    QVERIFY(QFile::exists(event.copy()));
    QVERIFY(w.bankRecreated());
    QVERIFY(w.recriar->BTN_GerarQRC_recriar->isVisible());
    QVERIFY(!w.recriar->DBText1->text().isEmpty());
    grabWindow(w, "events-recriar");

    // Leaving asks for the security codes and the backup; No keeps the program.
    event.recorder.messages.clear();
    w.recriar->Image7->click();
    QVERIFY(anyStartsWith(event.recorder.texts(), "Você Precisa Gerar todos os QRCodes"));
    QVERIFY(event.recorder.texts().last().endsWith("Deseja Fazer o Backup AGORA?"));
    QVERIFY(!w.Panel_recriar->isVisible());
}

void TestRecriar::stopEndsTheRecreationAndLocksTheWindow()
{
    Event event(4000);
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    // Recreate? yes; the window's close during the run asks: no; the panel's close: yes.
    event.recorder.answers = {true, false, true};
    bool locked = false;
    bool stayedOpen = false;
    bool f12Ignored = false;
    onceRunning(w, [&] {
        locked = !w.recriar->BitBtn1->isEnabled() && !w.recriar->btn_backup->isEnabled() &&
                 !w.recriar->ComboBox1->isEnabled();
        const int before = int(event.recorder.messages.size());
        w.FormKeyDown(Qt::Key_F12);
        f12Ignored = event.recorder.messages.size() == before;
        w.reject();
        stayedOpen = w.isVisible();
        w.recriar->Image7->click();
    });
    w.recriar->BitBtn1->click();
    QVERIFY(locked);
    QVERIFY(f12Ignored);
    QVERIFY(stayedOpen);
    const QStringList texts = event.recorder.texts();
    QVERIFY2(anyStartsWith(texts, "A Recriação foi PARADA durante a Chance 1"), qPrintable(texts.join('|')));
    QVERIFY(!anyStartsWith(texts, "Processo Concluído com Sucesso. Analise"));
    // No later chance was started.
    QVERIFY(
        !texts.contains("Processo de Recriação da Chance 1 foi Concluida com Sucesso...Agora Continuaremos o "
                        "Processo da Recriação da CHANCE 2. Confirme!"));
    QCOMPARE(event.count("A1C2 > 0"), 0);
    QVERIFY(event.count("Cartela > 0") < 4000);
    // The leave asked for during the run happens once it ended.
    QVERIFY(!w.Panel_recriar->isVisible());
    QVERIFY(w.recriar->BitBtn1->isEnabled());
}

// The panel closed while chance 3's last cards are written ("Faltam 0"), its question
// answered Sim: every card of every chance is committed, so the recreation is told as done,
// its note goes, and the backup of the new bank is offered as the panel closes.
void TestRecriar::stopAskedAtTheLastCardIsAWholeRecreation()
{
    Event event(3000);
    TForm_gerar_imp w;
    w.show();
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    // Recreate? Sim; the close's question: Sim. The backup's question then: Não.
    event.recorder.answers = {true, true};
    bool closed = false;
    auto* probe = new QTimer(&w);
    probe->setInterval(1);
    QObject::connect(probe, &QTimer::timeout, &w, [&] {
        if (!w.isRunning() || w.recriar->LBL_CHANCE->text() != QLatin1String("Chance 3") ||
            w.prog_g2->value() != w.prog_g2->maximum() || w.lbl_faltam2->text() != QLatin1String("0"))
            return;
        probe->stop();
        closed = true;
        QTest::mouseClick(w.recriar->Image7, Qt::LeftButton);
    });
    probe->start();
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    QVERIFY(closed);
    const QStringList texts = event.recorder.texts();
    QVERIFY2(!anyStartsWith(texts, "A Recriação foi PARADA"), qPrintable(texts.join('|')));
    QVERIFY2(anyStartsWith(texts, "Processo Concluído com Sucesso. Analise"), qPrintable(texts.join('|')));
    QVERIFY2(texts.last().endsWith("Deseja Fazer o Backup AGORA?"), qPrintable(texts.last()));
    QVERIFY(!w.Panel_recriar->isVisible());
    for (const char* where : {"Cartela > 0", "A1C2 > 0", "A1C3 > 0"})
        QCOMPARE(event.count(where), 3000);
    // Nothing is left for the next start to tell.
    QCOMPARE(QDir(QDir(event.folder.path()).filePath("tmp")).entryList({"Recriacao*"}), QStringList());
}

void TestRecriar::enterOnThePanelActsOnNothing_data()
{
    QTest::addColumn<QString>("where"); // where the user clicked on the panel before the key
    QTest::addColumn<int>("tabs");      // Tab presses after that click
    QTest::addColumn<int>("key");
    QTest::newRow("Return as the panel opens") << "" << 0 << int(Qt::Key_Return);
    QTest::newRow("Return in the rules text") << "rules" << 0 << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in the rules text") << "rules" << 0 << int(Qt::Key_Enter);
    QTest::newRow("Return on the chance list, a card shown") << "chance" << 0 << int(Qt::Key_Return);
    QTest::newRow("Return after Tab past every control of the panel") << "rules" << 12 << int(Qt::Key_Return);
}

// The recreation panel covers the window's own controls, its default "Personalizador"
// among them: Enter on the panel, wherever the user put the focus on it, acts on nothing
// under it and the keys stay on the panel.
void TestRecriar::enterOnThePanelActsOnNothing()
{
    QFETCH(QString, where);
    QFETCH(int, tabs);
    QFETCH(int, key);
    Event event(30);
    TForm_gerar_imp w;
    w.show();
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    QVERIFY(w.Panel_recriar->isVisible());
    if (where == QLatin1String("rules")) {
        QTest::mouseClick(w.recriar->RichEdit1->viewport(), Qt::LeftButton);
    } else if (where == QLatin1String("chance")) {
        // The list opened by a click, its second chance chosen by the keys.
        QTest::mouseClick(w.recriar->ComboBox1, Qt::LeftButton);
        QTRY_VERIFY(w.recriar->ComboBox1->view()->isVisible());
        QTest::keyClick(w.recriar->ComboBox1->view(), Qt::Key_Down);
        QTest::keyClick(w.recriar->ComboBox1->view(), Qt::Key_Return);
        QCOMPARE(w.recriar->DBText1->text(), QString("000001"));
    }
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    // The control the keys go to while the window is the active one.
    QWidget* focus = w.focusWidget();
    QVERIFY2(focus && w.recriar->isAncestorOf(focus), focus ? qPrintable(focus->objectName()) : "none");
    QTest::keyClick(focus, Qt::Key(key));
    QCOMPARE(event.recorder.texts(), QStringList());
    QVERIFY(w.Panel_recriar->isVisible());
    QVERIFY(!w.bankRecreated());
    if (where == QLatin1String("chance"))
        QCOMPARE(w.recriar->DBText1->text(), QString("000001"));
}

void TestRecriar::closingTheWindowDuringARecreationAsks_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Sim: the run stops and the panel closes") << true;
    QTest::newRow("Não: the run goes on") << false;
}

// The window manager's close of the window while a recreation runs asks what the panel's
// own close asks; Sim stops the run and closes the panel, Não lets the run go on. The
// window stays open either way.
void TestRecriar::closingTheWindowDuringARecreationAsks()
{
    QFETCH(bool, stop);
    Event event(4000);
    TForm_gerar_imp w;
    w.show();
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    event.recorder.answers = {true, stop}; // recreate? yes; then the close's question
    bool stayedOpen = false;
    onceRunning(w, [&] {
        w.windowHandle()->close();
        stayedOpen = w.isVisible();
    });
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    const QStringList texts = event.recorder.texts();
    QVERIFY2(
        texts.contains("Você está com um Processo de Recriar cartelas em Andamento, se Fechar essa Tela, "
                       "será paralizado e você terá que Recomerçar do Zero, Confirmar Saída?"),
        qPrintable(texts.join('|')));
    QVERIFY(stayedOpen);
    QVERIFY(w.isVisible());
    QCOMPARE(anyStartsWith(texts, "A Recriação foi PARADA durante a Chance"), stop);
    QCOMPARE(anyStartsWith(texts, "Processo Concluído com Sucesso. Analise"), !stop);
    QCOMPARE(w.Panel_recriar->isVisible(), !stop);
    if (!stop)
        QCOMPARE(event.count("A1C3 > 0"), 4000);
}

void TestRecriar::recreationCutShortOffersNoBackup_data()
{
    QTest::addColumn<QString>("cut"); // what ends the run before its end
    QTest::newRow("the panel closed during the run") << "panel";
    QTest::newRow("the window closed during the run") << "window";
    QTest::newRow("a write the drive refused during the run") << "drive";
}

// A recreation that did not end whole leaves no new base, only a bank without some of its
// cards or chances: no backup of it is offered as the panel closes, and the backup button
// says that there is no new base to back up.
void TestRecriar::recreationCutShortOffersNoBackup()
{
    QFETCH(QString, cut);
    Event event(4000);
    TForm_gerar_imp w;
    w.show();
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    // Recreate? Sim; the close's question: Sim. Any later question is answered Não.
    event.recorder.answers = {true, true};
    std::optional<testsupport::RefuseDriveSteps> refusal;
    onceRunning(w, [&] {
        if (cut == QLatin1String("panel"))
            w.recriar->Image7->click();
        else if (cut == QLatin1String("window"))
            w.windowHandle()->close();
        else
            refusal.emplace(0, 1); // the next commit's journal cannot be removed
    });
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    if (refusal)
        QCOMPARE(refusal->refused(), 1);
    refusal.reset();
    QVERIFY(!anyStartsWith(event.recorder.texts(), "Processo Concluído com Sucesso. Analise"));
    // The user leaves the panel, opens it again and asks for the backup. A backup window that
    // opens is closed at once, unused.
    bool backupWindowOpened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &w, [&backupWindowOpened] {
        if (auto* backup = qobject_cast<shell::events::TForm_backRest*>(QApplication::activeModalWidget())) {
            backupWindowOpened = true;
            backup->reject();
        }
    });
    closer.start(10);
    if (w.Panel_recriar->isVisible())
        QTest::mouseClick(w.recriar->Image7, Qt::LeftButton);
    QVERIFY(!w.Panel_recriar->isVisible());
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    QTest::mouseClick(w.recriar->btn_backup, Qt::LeftButton);
    QVERIFY(!backupWindowOpened);
    const QStringList texts = event.recorder.texts();
    for (const QString& text : texts)
        QVERIFY2(!text.contains("Backup dessa Nova Base"), qPrintable(texts.join('|')));
    QVERIFY2(texts.last().startsWith("Não detectamos Nova Base Recriada no Momento."),
             qPrintable(texts.last()));
    // The bank is told as the next start tells it, and the backup of MANUTENÇÃO, which would
    // replace the last good backup with it, is not advised.
    const QString unfinished = recreation::unfinishedRecreations(event.folder.path());
    QVERIFY(!unfinished.isEmpty());
    QVERIFY2(texts.last().contains(unfinished), qPrintable(texts.last()));
    QVERIFY2(!texts.last().contains("MANUTENÇÃO"), qPrintable(texts.last()));
}

// The note by which the next start tells a recreation cut short is in place, but its folder's
// sync was refused: the stop says so once, with the run's own words.
void TestRecriar::unconfirmedNoteIsToldWithTheStop()
{
    Event event(4000);
    TForm_gerar_imp w;
    w.show();
    // F12's copy is made before: the only writes into the folder are the note and the new
    // bank's mark.
    QVERIFY(QDir(event.folder.path()).mkpath("tmp"));
    QVERIFY(QFile::copy(shell::dm->Database1->filePath(event.form.tabcart->tableName()), event.copy()));
    const QString tmp = QDir(event.folder.path()).filePath("tmp");
    testsupport::RefusingDriveCalls drive(testsupport::RefusingDriveCalls::Step::FolderSync, EIO, tmp);
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    event.recorder.answers = {true, true};
    onceRunning(w, [&] { w.recriar->Image7->click(); });
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    const QStringList notes = QDir(tmp).entryList(QDir::Files).filter(".ini");
    QCOMPARE(notes, (QStringList{"Banco.ini", "Recriacao.ini"}));
    const QString note = platform::unconfirmedText(QDir(tmp).filePath("Recriacao.ini"));
    const QString mark = platform::unconfirmedText({"Banco.ini"}, tmp);
    QStringList boxes;
    for (const auto& m : std::as_const(event.recorder.messages))
        if (m.text.contains(note) || m.text.contains(mark))
            boxes << m.text;
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.constFirst().startsWith("A Recriação foi PARADA durante a Chance") &&
                 boxes.constFirst().contains(note) && boxes.constFirst().contains(mark),
             qPrintable(boxes.constFirst()));
}

void TestRecriar::browsingIsNotANewBank()
{
    Event event(30);
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    w.recriar->ComboBox1->setCurrentIndex(1);
    w.ComboBox1Select();
    QCOMPARE(w.recriar->DBText1->text(), QString("000001"));
    w.DBNavigator1Click(2);
    QCOMPARE(w.recriar->DBText1->text(), QString("000002"));
    w.ComboBox1Select();
    QVERIFY(!w.recriar->numberTexts().first()->text().isEmpty());
    w.DBNavigator1Click(3);
    QCOMPARE(w.recriar->DBText1->text(), QString("000030"));
    QVERIFY(!w.bankRecreated());
    w.btn_backupClick();
    QVERIFY(event.recorder.texts().last().startsWith("Não detectamos Nova Base Recriada no Momento."));
    const int before = int(event.recorder.messages.size());
    w.recriar->Image7->click();
    QCOMPARE(int(event.recorder.messages.size()), before);
    QVERIFY(!w.Panel_recriar->isVisible());
    QVERIFY(!QFile::exists(event.copy()));
}

void TestRecriar::f12PutsBackTheBankOfThisEvent()
{
    Event event(60);
    const QByteArray original = event.tableBytes();
    event.form.tabcart->open();
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    // No copy yet.
    event.recorder.answers = {true};
    w.FormKeyDown(Qt::Key_F12);
    QCOMPARE(event.recorder.texts().last(),
             QString("Não foi possível localizar a base de dados ( bingo.txt) feita "
                     "automática pelo sistema no momento da Recriação de cartelas "
                     "anteriores"));
    event.recorder.answers = {true};
    w.recriar->BitBtn1->click();
    QCOMPARE(event.count("Identifica <> ''"), 0);
    // No: nothing happens.
    event.recorder.answers = {false};
    w.FormKeyDown(Qt::Key_F12);
    QCOMPARE(event.recorder.texts().last(), QString("Processo Cancelado!"));
    event.recorder.answers = {true};
    w.FormKeyDown(Qt::Key_F12);
    QCOMPARE(event.recorder.texts().last(),
             QString("Base anterior restaurada...o programa será ENCERRADO para que "
                     "você reabra e testar se ficou OK!"));
    QCOMPARE(event.tableBytes(), original);
}

void TestRecriar::emptyBankIsRefused()
{
    Event event(0);
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    w.recriar->BitBtn1->click();
    QVERIFY(event.recorder.texts().last().startsWith("Favor, informe a quantidade de Cartelas a Recriar"));
    QVERIFY(!QFile::exists(event.copy()));
}

// Putting the copy back replaces the card table in one step: the table is never moved
// away or deleted first, so a kill at any moment leaves the event a card table under its
// own name (the old one or the copy), never none.
void TestRecriar::f12NeverLeavesTheEventWithoutItsCardTable()
{
    Event event(60);
    const QByteArray original = event.tableBytes();
    event.form.tabcart->open();
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    event.recorder.answers = {true};
    w.recriar->BitBtn1->click();
    QVERIFY(event.tableBytes() != original);
    event.form.tabcart->open();

    const QString table =
        QFileInfo(shell::dm->Database1->filePath(event.form.tabcart->tableName())).fileName();
    const int watch = inotify_init1(IN_NONBLOCK);
    QVERIFY(watch >= 0);
    const auto closeWatch = qScopeGuard([watch] { ::close(watch); });
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(event.folder.path()).constData(),
                              IN_MOVED_FROM | IN_DELETE) >= 0);
    event.recorder.answers = {true};
    w.FormKeyDown(Qt::Key_F12);
    QVERIFY(event.recorder.texts().last().startsWith("Base anterior restaurada"));
    QCOMPARE(event.tableBytes(), original);

    QStringList gone;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            if (e->len > 0)
                gone << QFile::decodeName(e->name);
            at += sizeof(inotify_event) + e->len;
        }
    QVERIFY2(!gone.contains(table, Qt::CaseInsensitive), qPrintable(gone.join(", ")));
}

// A write a crash interrupted on the recreated card table is rolled back before F12 puts
// the copy in its place: no journal is left beside the copy to write the recreated bank's
// old pages back over it at the next open.
void TestRecriar::f12AfterAKilledWriteKeepsTheCopyWhole()
{
    Event event(60);
    const QByteArray original = event.tableBytes();
    event.form.tabcart->open();
    TForm_gerar_imp w;
    w.show();
    w.BTN_RECRIARClick();
    event.recorder.answers = {true};
    w.recriar->BitBtn1->click();
    const QString table = shell::dm->Database1->filePath(event.form.tabcart->tableName());
    const QString sqlName = event.form.tabcart->sqlName();
    event.form.tabcart->close();
    QVERIFY(testsupport::killMidWrite(
        table, QStringLiteral("UPDATE %1 SET Identifica = 'pela metade', Endereco = hex(randomblob(600))")
                   .arg(sqlName)));
    event.recorder.answers = {true};
    w.FormKeyDown(Qt::Key_F12);
    QVERIFY(event.recorder.texts().last().startsWith("Base anterior restaurada"));
    QVERIFY(!QFile::exists(table + QStringLiteral("-journal")));
    // The next open finds nothing to undo: the table stays the copy, byte for byte.
    QProcess open;
    open.start(QStringLiteral("sqlite3"), {table, QStringLiteral("PRAGMA integrity_check")});
    QVERIFY(open.waitForFinished(30000));
    QCOMPARE(open.readAllStandardOutput().trimmed(), QByteArray("ok"));
    QCOMPARE(event.tableBytes(), original);
}

void TestRecriar::unfinishedRecreationIsOfferedWhole_data()
{
    QTest::addColumn<QString>("left");  // how the recreation of 3,000 cards was left unfinished:
                                        // "killed" (as a kill leaves it), "stopped" in this panel
    QTest::addColumn<QString>("after"); // then: "cut" (a kill's last commit at card 1,000 of
                                        // chance 1), "Excluir Todas", "Gerar 1000" (after it)
    QTest::newRow("killed at 0 cards") << "killed"
                                       << "";
    QTest::newRow("killed at 1,000 of 3,000 in chance 1") << "killed"
                                                          << "cut";
    QTest::newRow("stopped here, then Excluir Todas") << "stopped"
                                                      << "Excluir Todas";
    QTest::newRow("stopped here, then Excluir Todas and + Gerar mais Cartelas + 1,000") << "stopped"
                                                                                        << "Gerar 1000";
}

// A recreation of 3,000 cards left unfinished, and a bank of fewer cards beside it (left so,
// or emptied and generated anew in this window). The panel, opened again, offers the 3,000
// cards, and their recreation makes the bank whole: the note goes and the backup of the new
// bank is due. A stop in the panel names that way out.
void TestRecriar::unfinishedRecreationIsOfferedWhole()
{
    QFETCH(QString, left);
    QFETCH(QString, after);
    Event event(3000);
    if (left == QLatin1String("killed")) {
        recreation::RecreationHooks hooks;
        hooks.beforeChance = [&](int c) { return after == QLatin1String("cut") ? c < 2 : false; };
        SeededRandom random(4);
        QVERIFY(recreation::recreate(*event.form.tabcart, 20, 3000, random, hooks).stopped);
        if (after == QLatin1String("cut"))
            event.form.tabcart->exec(
                QStringLiteral("DELETE FROM %1 WHERE Cartela > 1000").arg(event.form.tabcart->sqlName()));
    }
    TForm_gerar_imp w;
    w.show();
    if (left == QLatin1String("stopped")) {
        QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
        // Recreate? Sim; the panel's close during the run: Sim.
        event.recorder.answers = {true, true};
        onceRunning(w, [&] { w.recriar->Image7->click(); });
        QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
        const QString stop = event.recorder.texts().filter("A Recriação foi PARADA").value(0);
        QVERIFY2(stop.contains("Recrie novamente as 3000 cartelas"), qPrintable(stop));
        QVERIFY(!w.Panel_recriar->isVisible());
        event.recorder.answers = {true};
        QTest::mouseClick(w.bt_Excluir, Qt::LeftButton);
        QCOMPARE(event.recorder.texts().last(), QString("Todas as cartelas foram excluídas com sucesso!"));
    }
    if (after == QLatin1String("Gerar 1000")) {
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.Edit2->clear();
        QTest::keyClicks(w.Edit2, "1000");
        QTest::mouseClick(w.bt_gerar, Qt::LeftButton);
        QVERIFY2(event.recorder.texts().last().startsWith("Cartelas geradas com Sucesso."),
                 qPrintable(event.recorder.texts().last()));
        QCOMPARE(w.ED_SALDOATUAL->text(), QString("1000"));
    }

    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    QCOMPARE(w.LBL_SALDO_RECRIAR->text(), QString("3000"));
    event.recorder.messages.clear();
    event.recorder.answers = {true};
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    const QStringList texts = event.recorder.texts();
    QVERIFY2(anyStartsWith(texts, "Processo Concluído com Sucesso. Analise"), qPrintable(texts.join('|')));
    QCOMPARE(event.count("Cartela BETWEEN 1 AND 3000 AND A1C2 > 0 AND A1C3 > 0"), 3000);
    QVERIFY(w.bankRecreated());
    event.form.tabcart->close();
    shell::dm->Database1->closeFile(event.form.tabcart->tableName());
    QCOMPARE(recreation::unfinishedRecreations(event.folder.path()), QString());
    QVERIFY(!QFileInfo::exists(
        recreation::unfinishedNotePath(event.folder.path(), common::CardModel::byNumbers(20))));
}

void TestRecriar::noteOfUnknownSizeNamesNoCount_data()
{
    QTest::addColumn<bool>("stopped"); // the panel closed during the run, its question Sim
    QTest::newRow("stopped") << true;
    QTest::newRow("whole") << false;
}

// Beside the note of a recreation whose count cannot be read, the panel offers the bank's 40
// cards, a count nobody knows to be the bank's. A stop names the copy F12 puts back and the
// backup's restore, never a count; a whole run is not taken for the bank made whole: the
// note stays and no backup of the bank is due.
void TestRecriar::noteOfUnknownSizeNamesNoCount()
{
    QFETCH(bool, stopped);
    Event event(40);
    const QString note =
        recreation::unfinishedNotePath(event.folder.path(), common::CardModel::byNumbers(20));
    QVERIFY(QDir(event.folder.path()).mkpath("tmp"));
    {
        QFile f(note);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write("garbage"), qint64(7));
    }
    TForm_gerar_imp w;
    w.show();
    QTest::mouseClick(w.BTN_RECRIAR, Qt::LeftButton);
    QCOMPARE(w.LBL_SALDO_RECRIAR->text(), QString("40"));
    event.recorder.messages.clear();
    event.recorder.answers = {true, true};
    if (stopped)
        onceRunning(w, [&] { w.recriar->Image7->click(); });
    QTest::mouseClick(w.recriar->BitBtn1, Qt::LeftButton);
    const QStringList texts = event.recorder.texts();
    QVERIFY2(!texts.join('|').contains("Recrie novamente"), qPrintable(texts.join('|')));
    QVERIFY2(!anyStartsWith(texts, "Processo Concluído com Sucesso"), qPrintable(texts.join('|')));
    if (stopped) {
        const QString stop = texts.filter("A Recriação foi PARADA").value(0);
        QVERIFY2(stop.endsWith(
                     "Restaure a base anterior com a tecla F12, ou o último backup (MANUTENÇÃO), antes de "
                     "usar as cartelas."),
                 qPrintable(stop));
    } else {
        const QString told = texts.filter("A Recriação de 40 cartelas foi concluída, mas").value(0);
        QVERIFY2(told.contains("não diz quantas cartelas") && told.contains("tecla F12") &&
                     told.contains("Restaure o último backup (MANUTENÇÃO)"),
                 qPrintable(texts.join('|')));
    }
    QVERIFY(!w.bankRecreated());
    QVERIFY(!w.recriar->BTN_GerarQRC_recriar->isVisible());
    QFile kept(note);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("garbage"));
}

QTEST_MAIN(TestRecriar)
#include "tst_recriar.moc"
