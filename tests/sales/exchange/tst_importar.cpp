// The exchange window on an open event: a file exported by the validator imported with and
// without a batch, the question before a file is imported again, the rules panel, and the
// validator's folder written through the transfer tab.

#include "common/cardmodel.h"
#include "data/fileproblem.h"
#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/exportnote.h"
#include "exchangefiles/transfersettings.h"
#include "generation/bankmark.h"
#include "generation/recreation.h"
#include "mountedpen.h"
#include "pendrive.h"
#include "platform/inifile.h"
#include "platform/writeoutcome.h"
#include "readonlyfolder.h"
#include "refusedfilecalls.h"
#include "sales/exchange/unt_importar.h"
#include "sales/exchange/validatorimport.h"
#include "sales/exchange/validatortransfer.h"
#include "sales/validation/unt_validar.h"
#include "unwritabletable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <optional>
#include <unistd.h>

using common::TRegCartelaValida;
using sales::exchange::TForm_importar;
using sales::exchange::ValidatorTransfer;

namespace {

TRegCartelaValida record(int card)
{
    TRegCartelaValida r;
    r.Cartela = QString::number(card);
    r.Validado = QStringLiteral("Sim");
    r.Comprador = QStringLiteral("CLIENTE %1").arg(card);
    r.Cidade = QStringLiteral("SÃO PAULO/SP");
    r.Tipo = QStringLiteral("Unc");
    r.Data = QStringLiteral("13/12/2026");
    r.Vendedor = QStringLiteral("7-JOÃO D'ÁVILA");
    return r;
}

class Fixture : public testsupport::Event<>
{
public:
    Fixture()
    {
        useModel(20);
        form.TotalCartelas = QStringLiteral("40");
        auto* t = form.tabcart;
        t->beginTransaction();
        for (int c = 1; c <= 50; ++c)
            t->exec(QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab) VALUES (?, ?)").arg(t->sqlName()),
                    {c, c <= 40 ? QVariant(1) : QVariant()});
        t->commit();
        recorder.messages.clear();
    }
    QString eventFolder() const { return shell::dm->Database1->folder(); }
    const common::CardModel& model() const { return *common::CardModel::find(20); }
    // A file the validator exported, with the note of the bank mark its validations were made
    // for beside it (by default the event's bank's mark now); `bank` null: no note, as an
    // earlier version exported it.
    QString exported(const QString& name, const QList<int>& cards, std::optional<QString> bank = QString())
    {
        QList<TRegCartelaValida> records;
        for (int c : cards)
            records << record(c);
        const QString path = QDir(drive.path()).filePath(name);
        const QByteArray bytes = ::exchangefiles::encodeValidRecords(records);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        if (bank)
            (void)::exchangefiles::exportnote::write(
                path,
                ::exchangefiles::exportnote::of(
                    bytes, bank->isEmpty() ? generation::bankmark::ensure(eventFolder(), model()) : *bank));
        return path;
    }
    QVariant card(int n, const QString& column)
    {
        QSqlQuery q = form.tabcart->exec(
            QStringLiteral("SELECT \"%1\" FROM %2 WHERE Cartela = ?").arg(column, form.tabcart->sqlName()),
            {n});
        return q.next() ? q.value(0) : QVariant();
    }
    QVariant batch(const QString& name, const QString& column)
    {
        const auto rows = shell::dm->Qy_consultas(
            QStringLiteral("ControleLotes.db"),
            QStringLiteral("SELECT \"%1\" FROM ControleLotes WHERE NomeLote = ?").arg(column), {name});
        return rows.isEmpty() ? QVariant() : rows.first().value(0);
    }
    // A seller and the validator's program in the program folder: what the transfer sends.
    void readyToTransfer()
    {
        form.tab_vend->open();
        form.tab_vend->exec(
            QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome, Cidade) VALUES (7, ?, '')"),
            {QStringLiteral("JOÃO D'ÁVILA")});
        QFile program(folder.file(ValidatorTransfer::programName()));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFile::ExeOwner);
    }
    QTemporaryDir drive;
};

} // namespace

class TestImportar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Without batch control: the list shows the file, the import registers its cards and the
    // file takes "-OK".
    void importWithoutBatch()
    {
        Fixture f;
        TForm_importar w({});
        w.show();
        QCOMPARE(w.LBL_ModeloBingo->text(), QStringLiteral("75x20"));
        const QString path = f.exported(QStringLiteral("L01.dat"), {5, 6, 7});
        TForm_importar::setFileChooser([&] { return path; });
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        TForm_importar::setFileChooser({});
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("3"));
        QCOMPARE(w.GridCartela->model()->rowCount(), 3);
        QCOMPARE(w.GridCartela->model()->index(2, 1).data().toString(), QStringLiteral("CLIENTE 7"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("importar")));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.recorder.messages.size(), 1);
        QVERIFY2(f.recorder.texts().first().startsWith(QStringLiteral(
                     "Processo de importação Concluído. Consulte As Validadas!\n\nCartelas validadas "
                     "agora: 3\n")),
                 qPrintable(f.recorder.texts().first()));
        QCOMPARE(f.card(6, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(f.card(6, QStringLiteral("Vendedor")).toString(), QStringLiteral("7-JOÃO D'ÁVILA"));
        QVERIFY(QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L01-OK.dat"))));
        // Its note goes with it.
        QVERIFY(QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L01-OK.ini"))));
        QVERIFY(!w.isVisible());
    }

    // What the note beside a file says of the bingo its validations were made for: this
    // bingo's import as always; an ended bingo's (a "Zerar" since), or one whose cards got other
    // numbers since, or a note that is not the file's, are refused in words when the file is
    // chosen, nothing listed and no card written; a file with no note (an earlier version's)
    // is imported as always, after words that it cannot be checked.
    void bankOfTheExport_data()
    {
        QTest::addColumn<QString>("since"); // what the bank went through since the export
        QTest::addColumn<bool>("withNote");
        QTest::addColumn<QString>("told"); // what the words when the file is chosen hold
        QTest::addColumn<bool>("imported");
        QTest::newRow("this bingo") << QString() << true << QString() << true;
        QTest::newRow("an earlier version's file, no note")
            << QString() << false << QStringLiteral("veio sem o arquivo L07.ini") << true;
        QTest::newRow("\"Zerar\" since")
            << QStringLiteral("Zerar") << true << QStringLiteral("são do bingo que o \"Zerar\" em ") << false;
        QTest::newRow("recreation, then \"Zerar\"")
            << QStringLiteral("Recriacao,Zerar") << true << QStringLiteral("são do bingo que o \"Zerar\" em ")
            << false;
        QTest::newRow("recreation since")
            << QStringLiteral("Recriacao") << true
            << QStringLiteral("feitas antes da recriação das cartelas em ") << false;
        QTest::newRow("a note that is not the file's")
            << QStringLiteral("outro arquivo") << true << QStringLiteral("foi alterado depois da exportação")
            << false;
    }
    void bankOfTheExport()
    {
        QFETCH(QString, since);
        QFETCH(bool, withNote);
        QFETCH(QString, told);
        QFETCH(bool, imported);
        Fixture f;
        TForm_importar w({});
        w.show();
        const QString path = f.exported(QStringLiteral("L07.dat"), {5, 6},
                                        withNote ? std::optional<QString>(QString()) : std::nullopt);
        // Week 2 of the same bank: what ended week 1 (the cards 1 to 40 prepared again after it).
        for (const QString& reason : since.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (reason == QLatin1String("outro arquivo")) {
                QFile dat(path);
                QVERIFY(dat.open(QIODevice::Append));
                dat.write(record(8).encode());
            } else {
                generation::bankmark::renew(f.eventFolder(), f.model(),
                                            ::exchangefiles::validations::Renewal::fromCode(reason));
            }
        }
        TForm_importar::setFileChooser([&] { return path; });
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        TForm_importar::setFileChooser({});
        QCOMPARE(f.recorder.texts().size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            QVERIFY2(f.recorder.texts().first().contains(told), qPrintable(f.recorder.texts().first()));
            if (imported)
                QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
        }
        f.recorder.messages.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        if (imported) {
            QVERIFY2(f.recorder.texts().value(0).contains(QStringLiteral("Cartelas validadas agora: 2")),
                     qPrintable(f.recorder.texts().join('|')));
            QCOMPARE(f.card(6, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
            return;
        }
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("0"));
        QCOMPARE(f.recorder.texts(),
                 QStringList{QStringLiteral("Não existe cartelas importadas para fazer o processo!")});
        QCOMPARE(f.card(5, QStringLiteral("Validado")).toString(), QString());
        QCOMPARE(f.card(6, QStringLiteral("Validado")).toString(), QString());
        QVERIFY(QFile::exists(path));
    }

    // A record file whose reads the drive refuses (a sector gone bad) is refused with the
    // system's reason, not as a file changed after the export that wrote its note.
    void exportTheDriveWillNotReadIsToldSo()
    {
        Fixture f;
        const QString path = f.exported(QStringLiteral("L09.dat"), {5, 6});
        const testsupport::RefuseReadsAfter unreadable(QFileInfo(path).canonicalFilePath().toStdString(), 0);
        const sales::exchange::BankCheck check = sales::exchange::checkBank(path, f.eventFolder(), f.model());
        QVERIFY(unreadable.refused() > 0);
        QCOMPARE(check.verdict, sales::exchange::BankCheck::Verdict::Refused);
        QVERIFY2(check.text.contains(QStringLiteral("não pôde ser lido")), qPrintable(check.text));
        QVERIFY2(!check.text.contains(QStringLiteral("foi alterado")), qPrintable(check.text));
    }

    // The validator exports the same name again while the file is on the list: the import
    // writes what was read, and the file keeps its name, so the records it gained are
    // imported the next time instead of being hidden under "-OK".
    void fileRewrittenAfterChoiceKeepsItsName()
    {
        Fixture f;
        TForm_importar w({});
        w.show();
        const QString path = f.exported(QStringLiteral("L01.dat"), {5, 6, 7});
        TForm_importar::setFileChooser([&] { return path; });
        QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("3"));
        f.exported(QStringLiteral("L01.dat"), {5, 6, 7, 8, 9});
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
        QVERIFY2(f.recorder.texts().first().contains(QStringLiteral("foi alterado depois de lido")),
                 qPrintable(f.recorder.texts().first()));
        QCOMPARE(f.card(7, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(f.card(8, QStringLiteral("Validado")).toString(), QString());
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L01-OK.dat"))));

        // The next import takes the records it gained and then names it "-OK".
        f.recorder.messages.clear();
        TForm_importar again({});
        again.show();
        QTest::mouseClick(again.BitBtn3, Qt::LeftButton);
        TForm_importar::setFileChooser({});
        QTest::mouseClick(again.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Information);
        QCOMPARE(f.card(9, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QVERIFY(QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L01-OK.dat"))));
    }

    // The card table held by another program, or on a folder that cannot be written: the
    // import stops as a whole with which file and what to do (not as a failure of every
    // record that blames the file), the file keeps its name, and the same import runs once
    // the table is free.
    void cardTableThatCannotBeWritten_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("held by another program") << false;
        QTest::newRow("read-only folder") << true;
    }
    void cardTableThatCannotBeWritten()
    {
        QFETCH(bool, readOnly);
        Fixture f;
        TForm_importar w({});
        w.show();
        const QString path = f.exported(QStringLiteral("L09.dat"), {5, 6, 7});
        w.chooseFile(path);
        const QString table = shell::dm->Database1->filePath(shell::Form1->TabelaCartelas);
        {
            using Way = testsupport::UnwritableTable::Way;
            testsupport::UnwritableTable unwritable(table, readOnly ? Way::ReadOnlyFolder
                                                                    : Way::HeldByAnotherProgram);
            if (!unwritable.ok())
                QSKIP("the card table cannot be made unwritable here");
            QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
            QCOMPARE(f.recorder.texts(),
                     QStringList{data::problemText(
                         readOnly ? data::FileProblem::ReadOnly : data::FileProblem::InUse, table)});
            QVERIFY(f.card(5, QStringLiteral("Validado")).toString().isEmpty());
            QVERIFY(QFile::exists(path));
            QVERIFY(w.isVisible());
        }
        f.recorder.messages.clear();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(
                     QStringLiteral("Processo de importação Concluído. Consulte As Validadas!")),
                 qPrintable(f.recorder.texts().join('|')));
        QCOMPARE(f.card(7, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QVERIFY(QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L09-OK.dat"))));
    }

    // With batch control on, "Iniciar Importação" first asks for the batch; its limit is the
    // file's record count and cannot be typed; the name is taken in capitals.
    void importIntoANewBatch()
    {
        Fixture f;
        int refreshed = 0;
        TForm_importar w({true, [&] { ++refreshed; }});
        w.show();
        w.chooseFile(f.exported(QStringLiteral("L02.dat"), {1, 2, 3, 4}));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY(w.Panel_CriarLotes->isVisible());
        QCOMPARE(w.Panel_CriarLotes->pos(), QPoint(368, 79));
        QCOMPARE(w.Ed_LimiteLote->text(), QStringLiteral("4"));
        QVERIFY(w.Ed_LimiteLote->isReadOnly());
        QTest::keyClicks(w.DBEdit1, QStringLiteral("ab12x"));
        QCOMPARE(w.DBEdit1->text(), QStringLiteral("AB12"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("importar_lote")));
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QCOMPARE(f.card(3, QStringLiteral("Lote")).toString(), QStringLiteral("AB12/3"));
        QCOMPARE(f.batch(QStringLiteral("AB12"), QStringLiteral("LimiteLote")).toInt(), 4);
        QCOMPARE(f.batch(QStringLiteral("AB12"), QStringLiteral("Ult_posicao")).toInt(), 5);
        QCOMPARE(f.batch(QStringLiteral("AB12"), QStringLiteral("Status")).toString(),
                 QStringLiteral("Fechado"));
        QCOMPARE(refreshed, 1);
    }

    // "Não Usar" imports without a batch; an empty name is refused and nothing is written.
    void batchPanelChoices()
    {
        Fixture f;
        TForm_importar w({true, {}});
        w.show();
        w.chooseFile(f.exported(QStringLiteral("L03.dat"), {8}));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
        QCOMPARE(f.recorder.texts(),
                 QStringList{QStringLiteral("Favor digitar algo no campo Nome do Lote!")});
        QCOMPARE(f.card(8, QStringLiteral("Validado")).toString(), QString());
        QTest::mouseClick(w.BitBtn5, Qt::LeftButton);
        QCOMPARE(f.card(8, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(f.card(8, QStringLiteral("Lote")).toString(), QString());
    }

    // A file already imported: the operator is asked first; No leaves the list empty.
    void reimportAsksFirst()
    {
        Fixture f;
        TForm_importar w({});
        w.show();
        const QString path = f.exported(QStringLiteral("L04-OK.dat"), {9});
        f.recorder.answers = {false};
        w.chooseFile(path);
        QCOMPARE(f.recorder.messages.size(), 2);
        QCOMPARE(f.recorder.messages.at(0).kind, platform::messages::Kind::Question);
        QCOMPARE(f.recorder.messages.at(1).text, QStringLiteral("Processo Cancelado!"));
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("0"));
        f.recorder.answers = {true};
        w.chooseFile(path);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("1"));
    }

    void refusals()
    {
        Fixture f;
        TForm_importar w({});
        w.show();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().value(0),
                 QStringLiteral("Não existe cartelas importadas para fazer o processo!"));
        // More records than the 40 prepared cards: refused before any card is written.
        QList<int> many;
        for (int c = 1; c <= 41; ++c)
            many << c;
        w.chooseFile(f.exported(QStringLiteral("L05.dat"), many));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QVERIFY(f.recorder.texts().last().startsWith(
            QStringLiteral("Você tem uma quantidade de cartelas a Importar")));
        QCOMPARE(f.card(1, QStringLiteral("Validado")).toString(), QString());
        QVERIFY(QFile::exists(QDir(f.drive.path()).filePath(QStringLiteral("L05.dat"))));
    }

    void rulesPanel()
    {
        Fixture f;
        TForm_importar w({});
        w.show();
        QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
        QVERIFY(w.Panel_leiame->isVisible());
        QCOMPARE(w.Panel_leiame->pos(), QPoint(3, 36));
        QVERIFY(w.RichEdit1->toPlainText().contains(QStringLiteral("Só são validadas cartelas preparadas")));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("importar_regras")));
        QTest::mouseClick(w.Image8, Qt::LeftButton);
        QVERIFY(!w.Panel_leiame->isVisible());
    }

    // "IMPORTAR" of the validation window opens this window; with the validation window's
    // batch panel shown, the import asks for the batch first.
    void openedFromTheValidationWindow()
    {
        Fixture f;
        f.form.Bloq_ImportValid = QStringLiteral("1");
        sales::validation::TForm_validar::setImportWindowOpener(&sales::exchange::openImportWindow);
        sales::validation::TForm_validar validar;
        validar.show();
        validar.btn_agrupaLoteClick();
        const QString path = f.exported(QStringLiteral("L06.dat"), {11, 12});
        bool asked = false;
        QTimer::singleShot(0, [&] {
            auto* w = validar.findChild<TForm_importar*>();
            QVERIFY(w && w->isVisible());
            w->chooseFile(path);
            QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
            asked = w->Panel_CriarLotes->isVisible();
            w->close();
        });
        validar.Button9->click();
        sales::validation::TForm_validar::setImportWindowOpener({});
        QVERIFY(asked);
        QCOMPARE(f.card(11, QStringLiteral("Validado")).toString(), QString());
    }

    void fileDialogsOpenInTheHomeFolder_data()
    {
        QTest::addColumn<bool>("transferTab"); // "Procurar..." of the transfer tab, else "Obter Arquivo"
        QTest::newRow("the validator's exported file, \"Obter Arquivo de Cartelas\"") << false;
        QTest::newRow("the validator's folder, \"Procurar...\" with no place chosen") << true;
    }

    // The window's file dialogs open in the home folder, where the validator's export writes and
    // the first place the transfer offers, whatever folder the program was started in.
    void fileDialogsOpenInTheHomeFolder()
    {
        QFETCH(bool, transferTab);
        Fixture f;
        testsupport::HomeFolder home;
        QTemporaryDir startedIn;
        const QString earlier = QDir::currentPath();
        QVERIFY(QDir::setCurrent(startedIn.path()));
        const auto back = qScopeGuard([&earlier] { QDir::setCurrent(earlier); });
        TForm_importar w({});
        w.show();
        if (transferTab)
            w.PageControl1->setCurrentIndex(1);
        QString shown;
        QTimer::singleShot(0, [&shown] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        QTest::mouseClick(transferTab ? static_cast<QWidget*>(w.BTN_Procurar) : w.BitBtn3, Qt::LeftButton);
        QCOMPARE(shown, QDir(home.path()).absolutePath());
    }

    // The transfer tab writes the validator's folder in the chosen folder.
    void transferTab()
    {
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().value(0), QStringLiteral("Favor informar o TIPO a transferir!"));
        w.RadioButton1->setChecked(true);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        QCOMPARE(w.chosenFolder(), f.drive.path());
        QVERIFY(w.LBL_Destino->text().contains(QStringLiteral("ValtremoniaValid")));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("importar_transferir")));
        f.recorder.messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        const QDir target(QDir(f.drive.path()).filePath(QStringLiteral("ValtremoniaValid")));
        QCOMPARE(target.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
                 (QStringList{QStringLiteral("configBase.ini"), QStringLiteral("configValid.sys"),
                              QStringLiteral("TabVendedor.dat"), ValidatorTransfer::programName()}));
        QCOMPARE(
            ::exchangefiles::transfer::readPreparedCount(target.filePath(QStringLiteral("configValid.sys"))),
            40);
    }

    // The prepared count the transfer tab sends is the bank's own, its cards marked as
    // prepared, whatever the main window kept from the generation window's label: "-1" after
    // "Excluir Todas" and new cards generated, "0" after "Zerar", or a count the bank no longer
    // holds. A bank with no prepared card is refused in words and nothing is written.
    void transferSendsTheBanksOwnPreparedCount_data()
    {
        QTest::addColumn<QString>("label"); // TotalCartelas as the generation window left it
        QTest::addColumn<QString>("bank");  // "new cards": all deleted and 50 new ones generated
        QTest::addColumn<int>("sent");      // the count in configValid.sys; 0: refused
        QTest::newRow("\"Excluir Todas\", new cards, none prepared") << "-1"
                                                                     << "new cards" << 0;
        QTest::newRow("\"Zerar\", none prepared") << "0"
                                                  << "zeroed" << 0;
        QTest::newRow("a count the bank does not hold") << "500"
                                                        << "" << 40;
    }
    void transferSendsTheBanksOwnPreparedCount()
    {
        QFETCH(QString, label);
        QFETCH(QString, bank);
        QFETCH(int, sent);
        Fixture f;
        f.readyToTransfer();
        auto* t = f.form.tabcart;
        if (bank == QLatin1String("new cards")) {
            t->exec(QStringLiteral("DELETE FROM %1").arg(t->sqlName()));
            for (int c = 1; c <= 50; ++c)
                t->exec(QStringLiteral("INSERT INTO %1 (Cartela) VALUES (?)").arg(t->sqlName()), {c});
        } else if (bank == QLatin1String("zeroed")) {
            t->exec(QStringLiteral("UPDATE %1 SET Codigo_cab = NULL").arg(t->sqlName()));
        }
        f.form.TotalCartelas = label;
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        f.recorder.messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        const QDir target(QDir(f.drive.path()).filePath(QStringLiteral("ValtremoniaValid")));
        if (sent == 0) {
            QCOMPARE(f.recorder.messages.size(), 1);
            QVERIFY2(f.recorder.texts().first().startsWith(QStringLiteral(
                         "A transferência do Validador NÃO foi feita: não há cartelas preparadas "
                         "no banco de cartelas 75x20 deste evento")),
                     qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
            QVERIFY(!target.exists());
            return;
        }
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        QCOMPARE(
            ::exchangefiles::transfer::readPreparedCount(target.filePath(QStringLiteral("configValid.sys"))),
            sent);
    }

    void sellersFileTheDriveRefusesIsToldWithItsReason_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the drive refuses the file's sync
        QTest::addColumn<QString>("told");
        QTest::newRow("the sellers file's sync refused")
            << false
            << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
        // The superuser's folder is a read-only mount; another user's, one without the permission.
        QTest::newRow("a read-only program folder")
            << true
            << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                                 : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
    }
    // The transfer tab, program and sellers, where the program folder's drive refuses the
    // sellers file: the box says why in the program's words, naming the file.
    void sellersFileTheDriveRefusesIsToldWithItsReason()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, told);
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        w.RadioButton1->setChecked(true);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        f.recorder.messages.clear();
        {
            std::optional<testsupport::RefusingDriveCalls> failing;
            std::optional<testsupport::ReadOnlyFolder> protectedFolder;
            if (readOnly) {
                protectedFolder.emplace(f.folder.path());
                QVERIFY2(protectedFolder->ok(), qPrintable(protectedFolder->whyNot()));
            } else {
                failing.emplace(testsupport::RefusingDriveCalls::Step::TemporarySync, EIO, f.folder.path());
            }
            QTest::mouseClick(w.Button2, Qt::LeftButton);
        }
        QCOMPARE(f.recorder.messages.size(), 1);
        const QString text = f.recorder.texts().value(0);
        QVERIFY2(text.contains(
                     QStringLiteral("não foi possível gravar %1")
                         .arg(QDir::toNativeSeparators(f.folder.file(QStringLiteral("TabVendedor.dat")))),
                     Qt::CaseInsensitive),
                 qPrintable(text));
        QVERIFY2(text.contains(told), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("espaço")), qPrintable(text));
    }

    void transferOntoAFailingPenIsToldTruly_data()
    {
        using Step = testsupport::RefusingDriveCalls::Step;
        QTest::addColumn<int>("step"); // a Step the pen drive refuses, or -1: the pen is read-only
        QTest::addColumn<int>("kind"); // of the one box shown
        QTest::addColumn<QString>("told");
        QTest::newRow("a copy's sync refused")
            << int(Step::TemporarySync) << int(platform::messages::Kind::Error)
            << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
        QTest::newRow("the folder's sync refused")
            << int(Step::FolderSync) << int(platform::messages::Kind::Warning)
            << QStringLiteral("foi feita, mas a unidade de disco não confirmou que ela chegou ao disco");
        // The superuser's pen is a read-only mount; another user's, a folder without permission.
        QTest::newRow("a read-only pen")
            << -1 << int(platform::messages::Kind::Error)
            << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                                 : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
    }
    // The transfer tab onto a pen drive that fails or is protected, a transfer having been
    // made onto it before: one box, whose words say what the drive did, in Portuguese; a
    // folder sync refused after every file took its name is a warning, not the success.
    void transferOntoAFailingPenIsToldTruly()
    {
        QFETCH(int, step);
        QFETCH(int, kind);
        QFETCH(QString, told);
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        w.RadioButton1->setChecked(true);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        f.recorder.messages.clear();
        const QString target = QDir(f.drive.path()).filePath(ValidatorTransfer::kFolderName);
        std::optional<testsupport::RefusingDriveCalls> failing;
        std::optional<testsupport::ReadOnlyFolder> readOnly;
        if (step < 0) {
            readOnly.emplace(target);
            QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
        } else {
            failing.emplace(testsupport::RefusingDriveCalls::Step(step), EIO, target);
        }
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        failing.reset();
        readOnly.reset();
        QCOMPARE(f.recorder.messages.size(), 1);
        const QString text = f.recorder.texts().value(0);
        QCOMPARE(int(f.recorder.messages.first().kind), kind);
        QVERIFY2(text.contains(told), qPrintable(text));
        for (const char* words :
             {"Unknown error", "Input/output error", "Read-only file system", "Permission denied"})
            QVERIFY2(!text.contains(QLatin1String(words)), qPrintable(text));
    }

    void refusalsTellTheSystemsReason_data()
    {
        QTest::addColumn<QString>("protectedFolder"); // "pen", "program" or "earlier"
        QTest::addColumn<QString>("told");            // %1: the folder, %2: the system's reason
        QTest::newRow("a protected pen drive")
            << "pen" << QStringLiteral("Não foi possível criar a pasta ValtremoniaValid em %1: %2.");
        QTest::newRow("a protected program folder")
            << "program"
            << QStringLiteral("O arquivo de vendedores não pôde ser gravado: não foi possível gravar "
                              "%1/TabVendedor.dat: %2.");
        QTest::newRow("an earlier sellers file in a protected folder")
            << "earlier"
            << QStringLiteral("TabVendedor.dat: não foi possível apagar o arquivo de vendedores anterior em "
                              "%1 (%2)");
    }
    // The transfer tab onto a place it cannot write, or from a program folder it cannot
    // write: one box names what could not be done and says why in the system's words.
    void refusalsTellTheSystemsReason()
    {
        QFETCH(QString, protectedFolder);
        QFETCH(QString, told);
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        w.RadioButton1->setChecked(true);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        const QString target = QDir(f.drive.path()).filePath(ValidatorTransfer::kFolderName);
        QString folder = f.drive.path();
        if (protectedFolder == QLatin1String("program"))
            folder = f.folder.path();
        if (protectedFolder == QLatin1String("earlier")) {
            QTest::mouseClick(w.Button2, Qt::LeftButton);
            QVERIFY(QFile::exists(QDir(target).filePath(QStringLiteral("TabVendedor.dat"))));
            f.form.tab_vend->exec(QStringLiteral("DELETE FROM cadVendedor"));
            folder = target;
        }
        f.recorder.messages.clear();
        {
            testsupport::ReadOnlyFolder readOnly(folder);
            QVERIFY2(readOnly.ok(), qPrintable(readOnly.whyNot()));
            QTest::mouseClick(w.Button2, Qt::LeftButton);
        }
        const QString why = ::geteuid() == 0
                                ? QStringLiteral("a unidade está protegida contra gravação")
                                : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(int(f.recorder.messages.first().kind), int(platform::messages::Kind::Error));
        const QString text = f.recorder.texts().first();
        QVERIFY2(text.contains(told.arg(QDir::toNativeSeparators(folder), why)), qPrintable(text));
    }

    void oneBoxWhereTheDriveRefusesFolderSyncs_data()
    {
        QTest::addColumn<bool>("programDiskToo");
        QTest::newRow("the pen drive") << false;
        QTest::newRow("the pen drive and the program's disk") << true;
    }
    // The transfer tab onto a pen drive that refuses every folder sync, the program's own
    // disk with it or not, a transfer having been made onto it before: every file is in
    // place, and the user sees one box, on the screen and no taller than a 1024 x 768
    // screen, naming no file that is not there and telling the work as done without the
    // drive's word.
    void oneBoxWhereTheDriveRefusesFolderSyncs()
    {
        QFETCH(bool, programDiskToo);
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        w.RadioButton1->setChecked(true);
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        TForm_importar::setFolderChooser({});
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        platform::messages::setSink({});
        QList<testsupport::ShownBox> boxes;
        {
            testsupport::RefusingFolderSyncs pen(programDiskToo ? QDir::tempPath() : f.drive.path());
            boxes = testsupport::everyBox([&] { QTest::mouseClick(w.Button2, Qt::LeftButton); },
                                          QStringLiteral("importar-sem-confirmacao"));
        }
        QStringList texts;
        for (const testsupport::ShownBox& box : std::as_const(boxes))
            texts << box.text;
        QVERIFY2(boxes.size() == 1, qPrintable(texts.join(QStringLiteral("\n---\n"))));
        const testsupport::ShownBox& box = boxes.first();
        // The files on the pen drive, as written; nothing of the program's own disk, whose files
        // are only what the transfer copies.
        QCOMPARE(box.text, platform::unconfirmedText(
                               {QStringLiteral("configBase.ini"), ValidatorTransfer::programName(),
                                QStringLiteral("TabVendedor.dat"), QStringLiteral("configValid.sys")},
                               QDir(f.drive.path()).filePath(ValidatorTransfer::kFolderName)));
        QVERIFY2(testsupport::pathsNotThere(box.text).isEmpty(),
                 qPrintable(testsupport::pathsNotThere(box.text).join(' ') + '\n' + box.text));
        const QString where = QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                  .arg(box.frame.x())
                                  .arg(box.frame.y())
                                  .arg(box.frame.width())
                                  .arg(box.frame.height())
                                  .arg(box.screen.width())
                                  .arg(box.screen.height());
        QVERIFY2(box.frame.width() <= 1024 && box.frame.height() <= 768, qPrintable(where));
        QVERIFY2(box.screen.contains(box.frame), qPrintable(where));
    }

    // A pen drive mounted at a mount folder that stays when it is unmounted, chosen in the
    // transfer tab's list, holds the validator's folder written onto it; then it is pulled out
    // and "Transferir" pressed again. The mount folder left behind is an empty folder of this
    // computer's disk: nothing is written there, the one box says the drive is no longer there,
    // and the pen put back holds the earlier folder as it was.
    void transferOntoADriveNoLongerMountedWritesNothing()
    {
        Fixture f;
        f.readyToTransfer();
        testsupport::MountedPen pen(QDir(f.drive.path()).filePath(QStringLiteral("PEN")));
        QVERIFY(pen.ok());
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        testsupport::chooseDrive(w.ED_CAMINHOGRAV, QDir::toNativeSeparators(pen.path()));
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        const QString folder = QDir(pen.path()).filePath(ValidatorTransfer::kFolderName);
        const auto contents = [&folder] {
            QMap<QString, QByteArray> files;
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                QFile file(QDir(folder).filePath(name));
                files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            return files;
        };
        const QMap<QString, QByteArray> before = contents();
        QVERIFY(before.contains(QStringLiteral("configValid.sys")));

        QVERIFY(pen.pull());
        f.recorder.messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        const QStringList mountFolder =
            QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QVERIFY2(mountFolder.isEmpty(),
                 qPrintable(QStringLiteral("the mount folder of the pen pulled out holds: ") +
                            mountFolder.join(QStringLiteral(", "))));
        QVERIFY(pen.putBack());
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
        const QString text = f.recorder.texts().first();
        QVERIFY2(text.startsWith(
                     QStringLiteral("A transferência do Validador NÃO foi feita: a unidade %1 não está "
                                    "mais conectada a este computador")
                         .arg(QDir::toNativeSeparators(pen.path()))),
                 qPrintable(text));
        QCOMPARE(contents(), before);
    }

    // A pen drive plugged in after the window opened (so its list of places does not offer
    // it), chosen by typing its folder into "Local de Gravação", through "Procurar...", or by
    // typing a link to it: the transfer writes onto it; pulled out, its mount folder stays,
    // empty, and "Transferir" again writes nothing there and tells the drive is no longer there.
    void driveChosenAfterTheWindowOpenedIsKnownAsADrive_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed") << QStringLiteral("typed");
        QTest::newRow("through Procurar...") << QStringLiteral("browsed");
        QTest::newRow("a link to it, typed") << QStringLiteral("link");
    }
    void driveChosenAfterTheWindowOpenedIsKnownAsADrive()
    {
        QFETCH(QString, how);
        Fixture f;
        f.readyToTransfer();
        TForm_importar w({});
        w.show();
        w.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        testsupport::MountedPen pen(QDir(f.drive.path()).filePath(QStringLiteral("PEN")));
        QVERIFY(pen.ok());
        const QString link = QDir(f.drive.path()).filePath(QStringLiteral("atalho-do-pen"));
        QVERIFY(QFile::link(pen.path(), link));
        TForm_importar::setFolderChooser([&pen] { return pen.path(); });
        const auto clear = qScopeGuard([] { TForm_importar::setFolderChooser({}); });
        if (how == QLatin1String("browsed")) {
            QTest::mouseClick(w.BTN_Procurar, Qt::LeftButton);
        } else {
            w.ED_CAMINHOGRAV->setFocus();
            QTest::keyClick(w.ED_CAMINHOGRAV, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.ED_CAMINHOGRAV,
                             QDir::toNativeSeparators(how == QLatin1String("link") ? link : pen.path()));
        }
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(
            QDir(pen.path()).filePath(ValidatorTransfer::kFolderName + QStringLiteral("/configValid.sys"))));

        QVERIFY(pen.pull());
        f.recorder.messages.clear();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        const QStringList mountFolder =
            QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(mountFolder.isEmpty(),
                 qPrintable(QStringLiteral("the mount folder of the pen pulled out holds: ") +
                            mountFolder.join(QStringLiteral(", "))));
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
        const QString text = f.recorder.texts().first();
        QVERIFY2(text.startsWith(
                     QStringLiteral("A transferência do Validador NÃO foi feita: a unidade %1 não está "
                                    "mais conectada a este computador")
                         .arg(QDir::toNativeSeparators(pen.path()))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("escolha de novo a pasta nela")), qPrintable(text));
    }

    // A pen drive on a mount of its own (a memory file system at a folder of this computer's
    // disk, which stays, empty, when the pen is pulled out), along the roads of a transfer tab
    // open while pens come and go: offered as the window opened, pulled out, then picked in
    // "Local de Gravação" and "Transferir" pressed: refused naming the pen, nothing written in
    // its mount folder, the list no longer offering it; chosen, then pulled out before the
    // first "Transferir": refused the same; chosen, pulled out, another device plugged in at
    // its folder: refused until the same pen is picked again, then written onto; its folder
    // typed before the pen was plugged in: written onto the pen, and this computer's own disk
    // is never told as pulled out; pulled out once the last file is written onto it, before the
    // transfer is told done: refused naming the pen, saying nothing of it was left off the drive.
    void transferOntoAPenOfTheWindowsLife_data()
    {
        testsupport::addPenRoads();
        QTest::newRow("chosen, pulled out before the first Transferir") << QStringLiteral("chosen");
        QTest::newRow("pulled out once the last file is written, before it is told done")
            << QStringLiteral("written");
    }
    void transferOntoAPenOfTheWindowsLife()
    {
        QFETCH(QString, road);
        Fixture f;
        f.readyToTransfer();
        testsupport::HomeFolder home;
        const bool before = road == QLatin1String("before");
        testsupport::PenDrive pen(QStringLiteral("PEN"), before ? home.path() : QString(), !before);
        if (!pen.unavailable().isEmpty())
            QSKIP(qPrintable(QStringLiteral("mounts cannot be made here: ") + pen.unavailable()));
        TForm_importar w({});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.PageControl1->setCurrentIndex(1);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        const QString shown = QDir::toNativeSeparators(pen.path());
        const QString folder = QDir(pen.path()).filePath(ValidatorTransfer::kFolderName);
        const auto lastText = [&f] { return f.recorder.texts().value(f.recorder.texts().size() - 1); };
        const QString refused =
            QStringLiteral(
                "A transferência do Validador NÃO foi feita: a unidade %1 não está mais conectada a "
                "este computador")
                .arg(shown);
        const auto listing = [&pen] {
            return QDir(pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const auto transfer = [&] {
            f.recorder.messages.clear();
            QTest::mouseClick(w.Button2, Qt::LeftButton);
        };
        if (road == QLatin1String("pulled") || road == QLatin1String("chosen") ||
            road == QLatin1String("written")) {
            if (road == QLatin1String("pulled"))
                QVERIFY(pen.pull());
            // Picked before the window had a turn to see the pen go.
            testsupport::chooseDrive(w.ED_CAMINHOGRAV, shown);
            if (road == QLatin1String("chosen"))
                QVERIFY(pen.pull());
            // Pulled out as soon as the last file has its name on the pen.
            std::optional<testsupport::PulledOnceNamed> pulling;
            if (road == QLatin1String("written"))
                pulling.emplace(pen, QStringLiteral("configValid.sys"));
            transfer();
            if (pulling)
                QVERIFY(pulling->pulled);
            QCOMPARE(f.recorder.messages.size(), 1);
            QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
            QVERIFY2(lastText().startsWith(refused), qPrintable(lastText()));
            if (road == QLatin1String("written"))
                QVERIFY2(lastText().contains(QStringLiteral("Nada desta transferência ficou gravado fora da "
                                                            "unidade")),
                         qPrintable(lastText()));
            QCOMPARE(listing(), QStringList());
            if (road == QLatin1String("pulled")) {
                // Once another place is chosen, the list offers the drives mounted now.
                testsupport::chooseDrive(w.ED_CAMINHOGRAV, QDir::toNativeSeparators(home.path()));
                QTRY_COMPARE(w.ED_CAMINHOGRAV->findText(shown), -1);
            }
            return;
        }
        if (road == QLatin1String("again")) {
            testsupport::chooseDrive(w.ED_CAMINHOGRAV, shown);
            QVERIFY(pen.plugInAnother());
            transfer();
            QVERIFY2(lastText().startsWith(refused) &&
                         lastText().contains(QStringLiteral("escolha de novo a pasta nela")),
                     qPrintable(lastText()));
            QCOMPARE(listing(), QStringList());
            testsupport::pickAgain(w.ED_CAMINHOGRAV);
        } else {
            w.ED_CAMINHOGRAV->setFocus();
            QTest::keyClick(w.ED_CAMINHOGRAV, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w.ED_CAMINHOGRAV, shown);
            QCOMPARE(w.chosenFolder(), pen.path());
            QVERIFY(pen.plugInAnother());
        }
        transfer();
        QVERIFY2(lastText().startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("configValid.sys"))));
        // Written onto the pen: pulled out, it takes the folder with it.
        QVERIFY(pen.pull());
        QCOMPARE(listing(), QStringList());
    }

    // A recreation cut short left its note and a bank without its chances 2 and 3; the
    // transfer tab, in the window opened as the validation window opens it, is asked for the
    // transfer again: it is refused with what the start tells of the bank, and the earlier
    // validator folder keeps every file as it was.
    void unfinishedRecreationKeepsTheEarlierFolder()
    {
        Fixture f;
        f.readyToTransfer();
        TForm_importar::setFolderChooser([&] { return f.drive.path(); });
        const auto clear = qScopeGuard([] { TForm_importar::setFolderChooser({}); });
        const auto transfer = [] {
            QTimer::singleShot(0, [] {
                auto* w = qobject_cast<TForm_importar*>(QApplication::activeModalWidget());
                QVERIFY(w);
                w->PageControl1->setCurrentIndex(1);
                QTest::mouseClick(w->RadioButton1, Qt::LeftButton);
                QTest::mouseClick(w->BTN_Procurar, Qt::LeftButton);
                QTest::mouseClick(w->Button2, Qt::LeftButton);
                w->close();
            });
            sales::exchange::openImportWindow(nullptr);
        };
        transfer();
        QVERIFY2(f.recorder.texts().value(0).startsWith(QStringLiteral("Dados gravados com Sucesso")),
                 qPrintable(f.recorder.texts().join(QLatin1Char('\n'))));
        const QDir target(QDir(f.drive.path()).filePath(ValidatorTransfer::kFolderName));
        const auto contents = [&target] {
            QMap<QString, QByteArray> files;
            for (const QString& name : target.entryList(QDir::Files | QDir::Hidden)) {
                QFile file(target.filePath(name));
                files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            return files;
        };
        const QMap<QString, QByteArray> before = contents();
        QVERIFY(before.contains(QStringLiteral("configValid.sys")));

        const common::CardModel& model = common::CardModel::byNumbers(20);
        const QString note = generation::recreation::unfinishedNotePath(shell::dm->eventFolder(), model);
        QVERIFY(QDir().mkpath(QFileInfo(note).absolutePath()));
        QVERIFY(!platform::IniFile(note)
                     .writeInteger(QStringLiteral("Recriacao"), QStringLiteral("Cartelas"), 50)
                     .unconfirmed());
        f.recorder.messages.clear();
        transfer();
        QCOMPARE(f.recorder.messages.size(), 1);
        const QString text = f.recorder.texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("A transferência do Validador NÃO foi feita")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(50 na Chance 1, 0 na Chance 2 e 0 na Chance 3)")),
                 qPrintable(text));
        QCOMPARE(contents(), before);
    }
};

QTEST_MAIN(TestImportar)
#include "tst_importar.moc"
