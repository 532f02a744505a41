#include "common/cardmodel.h"
#include "data/database.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "eventsfixture.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/dm_bingo.h"
#include "shell/events/eventfolders.h"
#include "shell/events/unt_backrest.h"
#include "shell/events/unt_gerencia.h"
#include "shell/mainwindow/proj_bingo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>

using namespace shell::events;
using eventsfixture::sql;
using shell::dm;

namespace {

// Shows a window; with VALT_GRAB_DIR set, keeps a picture of it there to be looked at.
void grabWindow(QWidget& w, const QString& name)
{
    w.show();
    QVERIFY(testsupport::keepPicture(w, name));
}

// The open default event with the list of events bound, as the main window leaves them.
class ManagedEvent : public testsupport::Event<>
{
public:
    ManagedEvent()
    {
        module->Database2->setFolder(folder.path());
        module->TAB_GER->open();
        form.LBL_GER->setText(QStringLiteral("Bingo Evento Padrão"));
        form.tabIdent->open();
        form.TForm1_AtivarModeloBingo();
    }
    QString file(const QString& name) const { return folder.file(name); }
};

void createEvent(TForm_Gerencia& window, const QString& name)
{
    window.BTN_NOVOClick();
    QVERIFY(window.isEntering());
    window.ui->DBEdit1->setText(name);
    window.BTN_NOVOClick();
}

} // namespace

class TestGerencia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createDeleteCreateAgain();
    void creationReconnectsTheCurrentEvent();
    void windowIsBlockedDuringCreation();
    void entryRefusals_data();
    void entryRefusals();
    void failedConnectionChangesNothing();
    void eventBeingDeletedRefusesTheConnection();
    void connectsToTheChosenEvent();
    void connectWithOneEvent();
    void deletionRefusals_data();
    void deletionRefusals();
    void startupOffersTheChooser();
    void creationTellsWhatComesNext();
    void eventNameShowsAsTyped();
    void deletionTakesTheStageFoldersOfRestores();
    void createdEventKeepsNoCreationMark();
    void creationToldSuccessfulOnlyOnceStored();
    void creationOnADriveThatRefusesFolderSyncsTellsTheFolderOnce();
    void calendarInPortuguese();
    void creationDateAsTyped_data();
    void creationDateAsTyped();
};

// The creation date's calendar names the month in Portuguese on a machine set to English.
void TestGerencia::calendarInPortuguese()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    window.show();
    window.BTN_NOVOClick();
    window.ui->DBDateEdit1->setDate(QDate(2026, 12, 14));
    QCOMPARE(testsupport::calendarHeading(window.ui->DBDateEdit1), QStringLiteral("dezembro 2026"));
}

void TestGerencia::createDeleteCreateAgain()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo da Escola");
    createEvent(window, "Bingo da Igreja");
    QCOMPARE(window.rows().size(), 3);
    QCOMPARE(window.rows().at(1).folder, QString("BINGO_02"));
    QCOMPARE(window.rows().at(2).folder, QString("BINGO_03"));
    QVERIFY(event.recorder.texts().contains(
        "Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e REABRÍ-LO."));
    // The second event gets data of its own.
    sql(event.file("BINGO_03/identifica.DB"), "UPDATE identifica SET TITULO = 'FESTA DA IGREJA'");

    window.setCurrentRow(1);
    event.recorder.answers = {true};
    window.BTN_EXCLUIRClick();
    QVERIFY(event.recorder.texts().contains("Evento Excluído com Sucesso!"));
    QVERIFY(!QFileInfo::exists(event.file("BINGO_02")));
    QCOMPARE(window.rows().size(), 2);

    // Two rows now: the row count would name BINGO_03 again, the folder of the other event.
    createEvent(window, "Bingo do Clube");
    QCOMPARE(window.rows().at(2).folder, QString("BINGO_02"));
    QCOMPARE(sql(event.file("BINGO_03/identifica.DB"), "SELECT TITULO FROM identifica"),
             QString("FESTA DA IGREJA"));
    QVERIFY(QFile::exists(event.file("BINGO_02/identifica.DB")));
    window.show();
    window.setCurrentRow(2);
    grabWindow(window, "events-gerencia");
}

void TestGerencia::creationReconnectsTheCurrentEvent()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo Novo");
    // Database, current folder and label still name the event that was current before.
    QCOMPARE(dm->CurrentEventFolder, QString());
    QCOMPARE(QFileInfo(dm->Database1->folder()), QFileInfo(event.folder.path()));
    QVERIFY(dm->Database1->isConnected());
    QVERIFY(event.form.tabIdent->isOpen());
    QCOMPARE(event.form.LBL_GER->text(), QString("Bingo Evento Padrão"));
    // Its card tables keep their working names.
    QVERIFY(QFile::exists(event.file("cartelas.db")));
}

void TestGerencia::windowIsBlockedDuringCreation()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    bool sawBlocked = false;
    bool sawOpen = false;
    connect(window.ui->Gauge1, &QProgressBar::valueChanged, &window, [&] {
        sawBlocked = window.isBusy() && !window.ui->BTN_NOVO->isEnabled() &&
                     !window.ui->btn_conectar->isEnabled() && !window.ui->BTN_EXCLUIR->isEnabled();
        window.reject(); // closing is refused while the event is created
        sawOpen = window.result() == 0 && window.isBusy();
    });
    createEvent(window, "Bingo Novo");
    QVERIFY(sawBlocked);
    QVERIFY(sawOpen);
    QVERIFY(!window.isBusy());
    QVERIFY(window.ui->BTN_NOVO->isEnabled());
}

void TestGerencia::entryRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << "  "
                             << "Informe um nome para o Evento";
    QTest::newRow("the default event's name") << "bingo evento padrão"
                                              << "Já existe um evento com o nome";
}

void TestGerencia::entryRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, name);
    QVERIFY(window.isEntering());
    QVERIFY2(event.recorder.texts().last().startsWith(message), qPrintable(event.recorder.texts().last()));
    QCOMPARE(window.rows().size(), 1);
    QVERIFY(!QFileInfo::exists(event.file("BINGO_02")));
    // CANCELAR ends the entry.
    window.BTN_EXCLUIRClick();
    QVERIFY(!window.isEntering());
    QCOMPARE(window.ui->BTN_NOVO->text(), QString("CRIAR NOVO"));
}

void TestGerencia::failedConnectionChangesNothing()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo Danificado");
    QFile record(event.file("BINGO_02/identifica.DB"));
    QVERIFY(record.open(QIODevice::WriteOnly));
    record.write(QByteArray(4096, 'x'));
    record.close();
    window.setCurrentRow(1);
    window.ui->btn_conectar->click();
    QVERIFY2(event.recorder.texts().last().contains("danificado"), qPrintable(event.recorder.texts().last()));
    QCOMPARE(dm->CurrentEventFolder, QString());
    QCOMPARE(QFileInfo(dm->Database1->folder()), QFileInfo(event.folder.path()));
    QCOMPARE(event.form.LBL_GER->text(), QString("Bingo Evento Padrão"));
    QVERIFY(event.form.tabIdent->isOpen());
    QVERIFY(!event.recorder.texts().last().startsWith("Conexão com Base"));
}

// An event whose deletion could not delete every file keeps its row and the deletion mark
// until a start finishes it: CONECTAR AGORA refuses it instead of opening what is left.
void TestGerencia::eventBeingDeletedRefusesTheConnection()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo da Praça");
    QFile mark(event.file("BINGO_02/" + kDeletionMark));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.close();
    window.setCurrentRow(1);
    window.ui->btn_conectar->click();
    QVERIFY2(event.recorder.texts().last().contains("está sendo excluído"),
             qPrintable(event.recorder.texts().last()));
    QCOMPARE(dm->CurrentEventFolder, QString());
    QCOMPARE(QFileInfo(dm->Database1->folder()), QFileInfo(event.folder.path()));
    QCOMPARE(event.form.LBL_GER->text(), QString("Bingo Evento Padrão"));
}

void TestGerencia::connectsToTheChosenEvent()
{
    ManagedEvent event;
    event.useModel(25);
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo da Praça");
    window.setCurrentRow(1);
    window.btn_conectarClick();
    QCOMPARE(event.recorder.texts().last(), QString("Conexão com Base[ Bingo da Praça ] Feita com Sucesso!"));
    QCOMPARE(dm->CurrentEventFolder, QString("BINGO_02"));
    QCOMPARE(QFileInfo(dm->Database1->folder()), QFileInfo(event.file("BINGO_02")));
    QCOMPARE(event.form.LBL_GER->text(), QString("Bingo da Praça"));
    // The new event's own model (the sample event's 75x20) is active, its table working.
    QCOMPARE(int(event.form.ModeloAtual), 20);
    QVERIFY(QFile::exists(event.file("BINGO_02/cartelas.db")));
    QCOMPARE(window.result(), int(QDialog::Accepted));

    // Deleting is refused while another event than the default one is connected.
    TForm_Gerencia again;
    again.FormShow();
    again.setCurrentRow(1);
    again.BTN_EXCLUIRClick();
    QVERIFY(event.recorder.texts().last().startsWith("Para excluir um Evento"));
    QVERIFY(QFileInfo::exists(event.file("BINGO_02")));
}

void TestGerencia::connectWithOneEvent()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    window.btn_conectarClick();
    QCOMPARE(event.recorder.texts().last(), QString("Você só tem 1 evento, não precisa existir Conexão, pois "
                                                    "sendo apenas 1, esse já está em Uso, e  é "
                                                    "o Padrão para Todos os Eventos de Bingos!"));
}

void TestGerencia::deletionRefusals_data()
{
    QTest::addColumn<QString>("caminho"); // stored in the row before the deletion
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("default event") << "BINGO_02" << 0 << "Não é permitido excluir o Evento Padrão!";
    QTest::newRow("empty folder") << "" << 1 << "O evento";
    QTest::newRow("program folder") << "." << 1 << "O evento";
    QTest::newRow("outside") << "../programa" << 1 << "O evento";
}

void TestGerencia::deletionRefusals()
{
    QFETCH(QString, caminho);
    QFETCH(int, row);
    QFETCH(QString, message);
    ManagedEvent event;
    {
        TForm_Gerencia window;
        window.FormShow();
        createEvent(window, "Bingo A");
    }
    sql(event.file("Event_ger.db"),
        QStringLiteral("UPDATE Event_ger SET CAMINHO_BD = '%1' WHERE rowid = 2").arg(caminho));
    TForm_Gerencia window;
    window.FormShow();
    window.setCurrentRow(row);
    event.recorder.answers = {true};
    window.BTN_EXCLUIRClick();
    QVERIFY2(event.recorder.texts().last().startsWith(message), qPrintable(event.recorder.texts().last()));
    QCOMPARE(window.rows().size(), 2);
    QVERIFY(QFile::exists(event.file("identifica.DB")));
    QVERIFY(QFile::exists(event.file("BINGO_02/identifica.DB")));
}

void TestGerencia::startupOffersTheChooser()
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    // A second event beside the default one.
    fillEventFolder(folder.path(), "BINGO_02");
    resetEventTables(folder.file("BINGO_02"), platform::Settings::scramblerKey());
    eventsfixture::sql(folder.file("Event_ger.db"),
                       "INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES ('Bingo do Bairro', "
                       "'2025-01-01', 'BINGO_02')");
    shell::Tdm module;
    bool offered = false;
    QStringList showing;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<TForm_Gerencia*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        offered = chooser->ui->Panel_GER->isVisible();
        // The chooser is its panel: nothing of the manager hidden under it shows past its edges.
        for (QWidget* part : chooser->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRegion past =
                QRegion(part->geometry() & chooser->rect()) - chooser->ui->Panel_GER->geometry();
            if (part != chooser->ui->Panel_GER && part->isVisible() && !past.isEmpty())
                showing << part->objectName();
        }
        grabWindow(*chooser, "events-chooser");
        chooser->ui->DBGrid1->setCurrentCell(1, 0);
        chooser->ui->Button1->click();
    });
    shell::TForm1 main;
    QVERIFY(offered);
    QVERIFY2(showing.isEmpty(), qPrintable(showing.join(QStringLiteral(", "))));
    QCOMPARE(dm->CurrentEventFolder, QString("BINGO_02"));
    QCOMPARE(main.LBL_GER->text(), QString("Bingo do Bairro"));
    QCOMPARE(QFileInfo(dm->Database1->folder()), QFileInfo(folder.file("BINGO_02")));
    // Every card table of the chosen event has its working name.
    for (const auto& model : common::CardModel::all())
        QVERIFY(!QFile::exists(QDir(folder.file("BINGO_02")).filePath(model.atRestFile())));
}

// The organiser types a new event's name and saves it: the reset, then the advice to
// connect and to reset the cards copied from the default event, then the closing notice.
void TestGerencia::creationTellsWhatComesNext()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.show();
    QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    QTest::keyClicks(window.ui->DBEdit1, QStringLiteral("Bingo da Escola"));
    event.recorder.messages.clear();
    QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    QCOMPARE(window.rows().size(), 2);
    QCOMPARE(
        event.recorder.texts(),
        (QStringList{
            "Aguarde todo o processo de Criação e Preparação...",
            "Processo Concluído com Sucesso. Para usar Esse evento, basta clicar no botão CONECTAR AGORA.",
            "Processo Concluído com Sucesso. \n\n- Caso queira se conectar ao Novo Evento Criado, click em "
            "CONECTAR AGORA. \n- Você terá que ZERAR as cartelas que vieram da base padrão, MAS... antes de "
            "Zerar, apenas altere o Título do Bingo, e ALTERNE entre os eventos criados, se conectando ao "
            "bingo anterior e voltando a esse criado, para ter Segurança que serão eventos com Base "
            "Diferentes mesmo.",
            "Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e REABRÍ-LO."}));
}

// An event name with markup in it, chosen at start-up: the main window's "Gerenciando:"
// label and the backup window's two labels show the name as it was typed, tags and all.
void TestGerencia::eventNameShowsAsTyped()
{
    const QString marked = QStringLiteral("<b>Zé</b> & Cia");
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    fillEventFolder(folder.path(), "BINGO_02");
    resetEventTables(folder.file("BINGO_02"), platform::Settings::scramblerKey());
    eventsfixture::sql(folder.file("Event_ger.db"),
                       QStringLiteral("INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES ('%1', "
                                      "'2025-01-01', 'BINGO_02')")
                           .arg(marked));
    shell::Tdm module;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<TForm_Gerencia*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        chooser->ui->DBGrid1->setCurrentCell(1, 0);
        QTest::mouseClick(chooser->ui->Button1, Qt::LeftButton);
    });
    shell::TForm1 main;
    main.show();
    TForm_backRest backup(&main);
    backup.show();
    // Shown literally, the tags take their room: the label is at least as wide as the word
    // "<b>Zé</b>" in its font (a wrapping label may break at the spaces), where markup would
    // show the narrower "Zé".
    for (QLabel* label : {main.LBL_GER, backup.ui->LBL_GERENC_EVENTO, backup.ui->LBL_EVENTO_REST}) {
        QCOMPARE(label->text(), marked);
        QVERIFY2(label->sizeHint().width() >=
                     label->fontMetrics().horizontalAdvance(QStringLiteral("<b>Zé</b>")),
                 qPrintable(label->objectName()));
    }
    grabWindow(backup, "events-backup-marked-name");
}

// A restore killed in an event's folder leaves its hidden stage folder there; "EXCLUIR"
// removes it with the event instead of leaving the folder to be deleted by hand.
void TestGerencia::deletionTakesTheStageFoldersOfRestores()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo da Escola");
    const QString stage = event.file("BINGO_02/.restauracao-0a1b2c3d");
    QVERIFY(QDir().mkpath(stage + "/.anteriores"));
    QVERIFY(QFile::copy(event.file("BINGO_02/identifica.DB"), stage + "/identifica.DB"));
    QVERIFY(QFile::copy(event.file("BINGO_02/cadVendedor.db"), stage + "/.anteriores/0"));
    // Its lock, left empty by a power cut an hour ago.
    QFile lock(stage + "/restauracao.lck");
    QVERIFY(lock.open(QIODevice::WriteOnly));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    window.show();
    window.setCurrentRow(1);
    event.recorder.answers = {true};
    QTest::mouseClick(window.ui->BTN_EXCLUIR, Qt::LeftButton);
    QCOMPARE(event.recorder.texts().last(), QString("Evento Excluído com Sucesso!"));
    QVERIFY(!QFileInfo::exists(event.file("BINGO_02")));
    QCOMPARE(window.rows().size(), 1);
}

// The mark that tells a creation cut short from a created event goes once the row is stored.
void TestGerencia::createdEventKeepsNoCreationMark()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    createEvent(window, "Bingo da Escola");
    QCOMPARE(window.rows().size(), 2);
    QVERIFY(QFile::exists(event.file("BINGO_02/identifica.DB")));
    QVERIFY(!QFile::exists(event.file("BINGO_02/" + kCreationMark)));
}

// The organiser saves a new event and the power fails while the first success message is up:
// by then the event's row is stored and its folder has lost the mark that would make the
// next start delete it.
void TestGerencia::creationToldSuccessfulOnlyOnceStored()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.show();
    QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    QTest::keyClicks(window.ui->DBEdit1, QStringLiteral("Bingo da Escola"));
    QString rowsAtSuccess;
    bool markAtSuccess = true;
    bool seen = false;
    platform::messages::setSink([&](const platform::messages::Message& m) {
        if (!seen && m.text.startsWith(QStringLiteral("Processo Concluído com Sucesso"))) {
            seen = true;
            rowsAtSuccess =
                sql(event.file("Event_ger.db"), "SELECT group_concat(EVENTO_GER||'|'||CAMINHO_BD, "
                                                "' ') FROM Event_ger WHERE CAMINHO_BD <> ''");
            markAtSuccess = QFile::exists(event.file("BINGO_02/" + kCreationMark));
        }
        return event.recorder.record(m);
    });
    QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(rowsAtSuccess, QStringLiteral("Bingo da Escola|BINGO_02"));
    QVERIFY(!markAtSuccess);
}

// An event created where the drive refuses every folder's sync (a failing pen drive, a share):
// the tables are in the new folder, the drive's word missing. The boxes the user answers (real
// ones, as the window shows them) tell that folder once, each box within its screen with its
// button in view.
void TestGerencia::creationOnADriveThatRefusesFolderSyncsTellsTheFolderOnce()
{
    ManagedEvent event;
    TForm_Gerencia window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    QTest::keyClicks(window.ui->DBEdit1, QStringLiteral("Bingo da Escola"));
    struct Seen
    {
        QString text;
        QRect frame;
        QRect available;
        QRect button;
    };
    QList<Seen> boxes;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        QAbstractButton* ok = box->buttons().constFirst();
        boxes.append({box->text(), box->frameGeometry(), box->screen()->availableGeometry(),
                      QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())});
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    answerer.start(20);
    {
        // Real boxes, answered as the user answers them.
        platform::messages::setSink({});
        const auto recordAgain = qScopeGuard([&event] {
            platform::messages::setSink(
                [&event](const platform::messages::Message& m) { return event.recorder.record(m); });
        });
        const testsupport::RefusingFolderSyncs drive(event.folder.path());
        QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
    }
    answerer.stop();
    QCOMPARE(window.rows().size(), 2);
    const QString folder = QDir::toNativeSeparators(event.file(QStringLiteral("BINGO_02")));
    QStringList told;
    for (const Seen& box : std::as_const(boxes)) {
        if (box.text.contains(QStringLiteral("a unidade de disco não confirmou")))
            told << box.text;
        QVERIFY2(
            box.available.contains(box.frame),
            qPrintable(QStringLiteral("a box of %1x%2 px").arg(box.frame.width()).arg(box.frame.height())));
        QVERIFY(box.available.contains(box.button));
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().count(folder + QStringLiteral(" foi feita")), 1);
    QVERIFY2(told.first().contains(QStringLiteral("identifica.DB")), qPrintable(told.first()));
}

void TestGerencia::creationDateAsTyped_data()
{
    QTest::addColumn<bool>("edited");    // the date of an event created before, else of a new one
    QTest::addColumn<bool>("closed");    // the window closed (Esc) after the edit, else moved on
    QTest::addColumn<QString>("way");    // testsupport::typeDate's
    QTest::addColumn<QString>("typed");  // empty: the box emptied
    QTest::addColumn<QString>("stored"); // DATA_CR afterwards
    QTest::addColumn<QString>("refused");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString invalid = QStringLiteral(
        "A data da criação informada [ %1 ] não é uma data válida. Informe o dia, o mês e o ano. Ex.: "
        "14/12/26 ou 14/12/2026");
    const QString noDate = QStringLiteral("Informe a data da criação do Evento");
    const QString none;
    QTest::newRow("new, 14/12/26 after a click") << false << false << "click"
                                                 << "14/12/26"
                                                 << "2026-12-14" << none;
    QTest::newRow("new, 14/12/2026 after Ctrl+A") << false << false << "Ctrl+A"
                                                  << "14/12/2026"
                                                  << "2026-12-14" << none;
    QTest::newRow("new, 14122026 after a click") << false << false << "click"
                                                 << "14122026"
                                                 << "2026-12-14" << none;
    const QString incomplete = QStringLiteral(
        "A data da criação informada [ %1 ] está incompleta: falta um número do dia, do mês ou do ano. "
        "Informe a data inteira. Ex.: 14/12/26 ou 14/12/2026");
    QTest::newRow("new, 1/1/2027 after a click") << false << false << "click"
                                                 << "1/1/2027"
                                                 << "2027-01-01" << none;
    QTest::newRow("new, three digits of the year")
        << false << false << "Ctrl+A"
        << "14/12/202" << none << incomplete.arg(QStringLiteral("14/12/2_"));
    QTest::newRow("new, emptied") << false << false << "Ctrl+A" << none << none << noDate;
    QTest::newRow("edited, 14/12/2026 after a click") << true << false << "click"
                                                      << "14/12/2026"
                                                      << "2026-12-14" << none;
    QTest::newRow("edited, 14/12/26, window closed") << true << true << "Ctrl+A"
                                                     << "14/12/26"
                                                     << "2026-12-14" << none;
    QTest::newRow("edited, no such day") << true << false << "Ctrl+A"
                                         << "31/02/26" << today << invalid.arg(QStringLiteral("31/02/26"));
    QTest::newRow("edited, no such day, window closed")
        << true << true << "Ctrl+A"
        << "31/02/26" << today << invalid.arg(QStringLiteral("31/02/26"));
    QTest::newRow("edited, a digit rubbed out")
        << true << false << "rubbed"
        << "19/12/26" << today << incomplete.arg(QStringLiteral("_9/12/26"));
    QTest::newRow("edited, the day's second digit rubbed out")
        << true << false << "rub2"
        << "29/12/26" << today << incomplete.arg(QStringLiteral("2_/12/26"));
    QTest::newRow("edited, the month's second digit rubbed out")
        << true << false << "rub4"
        << "28/11/27" << today << incomplete.arg(QStringLiteral("28/1_/27"));
    QTest::newRow("edited, emptied: the stored date stays")
        << true << false << "Ctrl+A" << none << today << none;
}

// "DATA DA CRIAÇÃO" typed after a click or Ctrl+A is the event's date, of a new event as it is
// recorded and of one created before as the window moves to another row; a date that is not
// whole is refused in words, the box keeping what was typed.
void TestGerencia::creationDateAsTyped()
{
    QFETCH(bool, edited);
    QFETCH(bool, closed);
    QFETCH(QString, way);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, refused);
    ManagedEvent event;
    TForm_Gerencia window;
    window.FormShow();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto storedDate = [&event] {
        return sql(event.file("Event_ger.db"), "SELECT DATA_CR FROM Event_ger WHERE CAMINHO_BD = 'BINGO_02'");
    };
    if (edited) {
        createEvent(window, "Bingo da Escola");
        QCOMPARE(window.rows().size(), 2);
        QCOMPARE(window.currentRow(), 1);
    } else {
        QTest::mouseClick(window.ui->BTN_NOVO, Qt::LeftButton);
        QTest::keyClicks(window.ui->DBEdit1, QStringLiteral("Bingo da Escola"));
    }
    const int told = int(event.recorder.texts().size());
    testsupport::typeDate(window.ui->DBDateEdit1, way, typed);
    const QString shown = window.ui->DBDateEdit1->displayText();
    // A new event is recorded by "Gravar Evento"; a date edited in place, as the window moves on
    // or closes.
    if (closed)
        QTest::keyClick(window.ui->DBDateEdit1, Qt::Key_Escape);
    else
        QTest::mouseClick(edited ? static_cast<QWidget*>(window.ui->NavFirst) : window.ui->BTN_NOVO,
                          Qt::LeftButton);
    if (!refused.isEmpty()) {
        QCOMPARE(event.recorder.texts().size(), told + 1);
        QCOMPARE(event.recorder.texts().last(), refused);
        QCOMPARE(window.ui->DBDateEdit1->displayText(), shown);
        QCOMPARE(window.focusWidget(), window.ui->DBDateEdit1);
        QVERIFY(window.isVisible());
        if (edited) {
            QCOMPARE(window.currentRow(), 1);
        } else {
            QVERIFY(window.isEntering());
            QCOMPARE(window.rows().size(), 1);
        }
        QCOMPARE(storedDate(), stored);
        return;
    }
    QVERIFY2(
        !event.recorder.texts().mid(told).contains(QStringLiteral("Informe a data da criação do Evento")),
        qPrintable(event.recorder.texts().join('|')));
    QCOMPARE(window.isVisible(), !closed);
    QCOMPARE(window.rows().size(), 2);
    QCOMPARE(storedDate(), stored);
    QCOMPARE(window.rows().at(1).created, QDate::fromString(stored, Qt::ISODate));
}

QTEST_MAIN(TestGerencia)
#include "tst_gerencia.moc"
