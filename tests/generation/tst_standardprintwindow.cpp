// The standard models as the organiser reaches them: through the generation window's
// "Modelos Pré-prontos" button, its model panel and the print commands of that panel, on
// an installed program folder with an open event.

#include "../report/outsidetools.h"
#include "common/cardmodel.h"
#include "data/table.h"
#include "eventfixture.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generation/standardforms.h"
#include "generation/standardmodelspanel.h"
#include "generation/unt_gerar_imp.h"
#include "generationwindow.h"
#include "readonlyfolder.h"
#include "report/output.h"
#include "report/preview.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using generation::StandardModelsPanel;
using generation::TForm_gerar_imp;

namespace {

const QString kTitle = QStringLiteral("BINGO DA FESTA JUNINA DA COMUNIDADE");

// The open event with its card model, a card bank of every chance and a prepared total.
class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    Event(int model, int prizes, int cards, int prepared)
    {
        useModel(model, prizes);
        for (int chance = 1; chance <= (model == 10 ? 1 : 3); ++chance) {
            generation::SeededRandom random(model * 7 + chance);
            generation::CardGenerator(*form.tabcart, model, random).run(chance, 0, cards);
        }
        form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Codigo_cab=1 WHERE Cartela<=?").arg(form.tabcart->sqlName()),
            {prepared});
        generation::EventTotals::store(*form.tabIdent, common::CardModel::byNumbers(model),
                                       form.scramblerKey(), prepared, QStringLiteral("Bingo Ativo"));
        store(QStringLiteral("TITULO"), kTitle);
        store(QStringLiteral("pri"), QStringLiteral("Uma Moto"));
    }

    // The numbers of a card's grid of one chance, as the card table holds them.
    QStringList numbers(int card, int chance)
    {
        const auto& model = common::CardModel::byNumbers(form.ModeloAtual);
        QStringList out;
        QSqlQuery q = form.tabcart->exec(
            QStringLiteral("SELECT * FROM %1 WHERE Cartela=?").arg(form.tabcart->sqlName()), {card});
        if (!q.next())
            return out;
        for (int s = 1; s <= model.numbers; ++s)
            out << q.value(common::CardModel::slotField(s, chance)).toString();
        return out;
    }
};

using testsupport::choose;
using testsupport::openPanel;
using testsupport::PreviewCatcher;

QStringList itemTexts(const report::PreparedPage& page, const QString& prefix)
{
    QStringList out;
    for (const auto& item : page.items) {
        if (item.name.startsWith(prefix))
            out << item.text;
    }
    return out;
}

// After the panel's print button: the print `command` asks for ("button" prints at the
// click; "padrao" and "mini" from the single-chance menu, "I" and "II" from the models
// menu): the menu is open, is closed, and its entry is chosen. False when no menu opened.
bool chooseFromPrintMenu(StandardModelsPanel* panel, const QString& command)
{
    if (command == QLatin1String("button"))
        return true;
    QMenu* menu = command == QLatin1String("padrao") || command == QLatin1String("mini")
                      ? panel->Pop_opcao_1P
                      : panel->Pop_opcao_MOD2;
    if (!menu->isVisible())
        return false;
    menu->hide();
    QAction* action = command == QLatin1String("padrao") ? panel->IMPRIMIROMODELOCRIADO1
                      : command == QLatin1String("mini") ? panel->C1
                      : command == QLatin1String("I")    ? panel->MenuItem5
                                                         : panel->MenuItem6;
    action->trigger();
    return true;
}

} // namespace

class TestStandardPrintWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsThroughTheWindow_data();
    void printsThroughTheWindow();
    void numbersOnlySheetAndF7_data();
    void numbersOnlySheetAndF7();
    void fourInOneRangeWithoutCardsIsTold_data();
    void fourInOneRangeWithoutCardsIsTold();
    void onDemandFormsLiveWithTheWindow();
    void eventDatePrintsShort_data();
    void eventDatePrintsShort();
    void eventTextsPrintWhole_data();
    void eventTextsPrintWhole();
    void longestEventTextsPrintWhole_data();
    void longestEventTextsPrintWhole();
    void artChoiceThatCannotBeStoredIsTold_data();
    void artChoiceThatCannotBeStoredIsTold();
};

void TestStandardPrintWindow::printsThroughTheWindow_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    // How the print starts: "button" (Visualizar/Imprimir prints at once), "padrao" (the
    // one-prize menu's standard model), "I" or "II" (the model I/II menu).
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reportName"); // empty: nothing prints
    QTest::addColumn<QString>("title");      // the preview window's caption
    QTest::newRow("75x20 A4 single three prizes") << 20 << 3 << 0 << "A4"
                                                  << "button"
                                                  << "QR_IMP_COLOR_A3"
                                                  << "Cartelas Chance Única - A4 - 3 Prêmios";
    QTest::newRow("75x24 one prize, standard model") << 24 << 1 << 0 << "A4"
                                                     << "padrao"
                                                     << "QR_IMP_COLOR_A1"
                                                     << "Cartelas Chance Única - A4 - 1 Prêmio";
    QTest::newRow("75x15 A4 double model II") << 15 << 2 << 1 << "A4"
                                              << "II"
                                              << "QR_IMP_C2_A4_2_MOD2"
                                              << "Cartelas Chance Dupla - A4 - Modelo II - 2 Prêmios";
    QTest::newRow("75x20 A4 triple model I") << 20 << 2 << 2 << "A4"
                                             << "I"
                                             << "QR_IMP_C3_A4_2"
                                             << "Cartelas Chance Tripla - A4 - Modelo I - 2 Prêmios";
    QTest::newRow("75x25 A5 triple prints at once") << 25 << 4 << 2 << "A5"
                                                    << "button"
                                                    << "QR_IMP_C3_A5_4"
                                                    << "Cartelas Chance Tripla - A5 - 4 Prêmios";
    QTest::newRow("75x20 A5 single six prizes") << 20 << 6 << 0 << "A5"
                                                << "button"
                                                << "QR_IMP_COLOR2_A6"
                                                << "Cartelas Chance Única - A5 - 6 Prêmios";
    QTest::newRow("60x10 standard model prints nothing") << 10 << 1 << 0 << "A4"
                                                         << "padrao"
                                                         << ""
                                                         << "";
}

// The organiser chooses the model, opens the panel, types the range and prints: the preview
// gets one page per prepared card of the range, each with the event title in its header
// and the card's own numbers in its blocks.
void TestStandardPrintWindow::printsThroughTheWindow()
{
    REQUIRE_TOOL("pdftotext");
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(QString, command);
    QFETCH(QString, reportName);
    QFETCH(QString, title);
    Event event(model, prizes, 12, 10);
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, chance, format);
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY2(panel, qPrintable(recorder.texts().join(QLatin1Char('|'))));
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(w.height(), 690);
    // Cards 3 to 7 of the ten prepared; card 11 and 12 exist but are not prepared.
    panel->Edit3->setText(QStringLiteral("3"));
    panel->Edit4->setText(QStringLiteral("7"));
    if (command == QLatin1String("button")) {
        panel->Button1->click();
    } else {
        panel->Button1->click();
        QMenu* menu = command == QLatin1String("padrao") ? panel->Pop_opcao_1P : panel->Pop_opcao_MOD2;
        QVERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(panel->C1->isVisible(), model != 10);
        QAction* action = command == QLatin1String("padrao") ? panel->IMPRIMIROMODELOCRIADO1
                          : command == QLatin1String("I")    ? panel->MenuItem5
                                                             : panel->MenuItem6;
        action->trigger();
    }
    if (reportName.isEmpty()) {
        QVERIFY(previews.reports.isEmpty());
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages.first().text.startsWith(QStringLiteral("O modelo 60x10 não tem")));
        return;
    }
    QCOMPARE(previews.reports.size(), 1);
    QVERIFY(recorder.texts().contains(QStringLiteral(
        "Aguarde o processamento de montagem de Todas as Cartelas na Prévia...Isso pode demorar alguns "
        "Segundos/Minutos!")));
    const report::PreparedReport& prepared = previews.reports.first();
    QCOMPARE(prepared.title, title);
    QCOMPARE(prepared.pages.size(), 5);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const int chances = reportName.contains(QLatin1String("_C3_"))   ? 3
                        : reportName.contains(QLatin1String("_C2_")) ? 2
                                                                     : 1;
    for (int p = 0; p < 5; ++p) {
        const int card = 3 + p;
        const auto text =
            outside::run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p + 1),
                          QStringLiteral("-l"), QString::number(p + 1), pdf, QStringLiteral("-")});
        QCOMPARE(text.exitCode, 0);
        QVERIFY2(text.out.simplified().contains(kTitle), qPrintable(text.out));
        QVERIFY(text.out.contains(QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))));
        // Each block of each chance holds the card's own grid of that chance.
        for (int c = 1; c <= chances; ++c) {
            const QStringList grid = event.numbers(card, c);
            for (int prize = 1; prize <= prizes; ++prize) {
                const QStringList printed =
                    itemTexts(prepared.pages[p], QStringLiteral("QRDBText_%1_%2_").arg(prize).arg(c));
                QStringList expected = grid;
                QStringList got = printed;
                expected.sort();
                got.sort();
                QCOMPARE(got, expected);
            }
        }
    }
}

void TestStandardPrintWindow::numbersOnlySheetAndF7_data()
{
    QTest::addColumn<int>("model");
    for (int model : {20, 15, 25, 24, 10})
        QTest::addRow("%d", model) << model;
}

// The numbers-only sheet of five cards from the window's one-prize menu is two A4 pages,
// with the stub's number and barcode until F7 in "De" takes them off; a new opening of the
// window prints them again.
void TestStandardPrintWindow::numbersOnlySheetAndF7()
{
    REQUIRE_TOOL("pdfinfo");
    QFETCH(int, model);
    Event event(model, 1, 8, 8);
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    auto printSheet = [&](bool pressF7) {
        TForm_gerar_imp w;
        w.show();
        choose(w, 0, QStringLiteral("A4"));
        StandardModelsPanel* panel = openPanel(w);
        QVERIFY(panel);
        panel->Edit3->setText(QStringLiteral("2"));
        panel->Edit4->setText(QStringLiteral("6"));
        if (pressF7)
            QTest::keyClick(panel->Edit3, Qt::Key_F7);
        panel->Button1->click();
        QVERIFY(panel->Pop_opcao_1P->isVisible());
        panel->Pop_opcao_1P->hide();
        panel->SemNdaCartelanoCanhoto1->trigger();
        // The first close shuts the model panel, the second the window.
        QVERIFY(!w.FormClose());
        QVERIFY(w.FormClose());
    };
    for (bool pressF7 : {false, true, false}) {
        previews.reports.clear();
        printSheet(pressF7);
        QCOMPARE(previews.reports.size(), 1);
        const auto& prepared = previews.reports.first();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
        const auto info = outside::pdfInfo(pdf);
        QCOMPARE(info.pages, 2);
        QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 1);
        QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(297)) < 1);
        int stubCodes = 0;
        QStringList stubNumbers;
        for (const auto& page : prepared.pages) {
            stubCodes += int(page.itemsNamed(QStringLiteral("CJVQrDbBarCode1")).size());
            for (const auto* item : page.itemsNamed(QStringLiteral("QRDB_NUM_CANHOTO")))
                stubNumbers << item->text;
        }
        QCOMPARE(stubCodes, pressF7 ? 0 : 5);
        QCOMPARE(stubNumbers.size(), pressF7 ? 0 : 5);
    }
    QVERIFY(recorder.texts().contains(QStringLiteral(
        "Você ativou o Recurso para Retira o Número da Cartela do Canhoto para Impressão de 4 cartela em 1, "
        "usando a Impressão Só dos Números.\r\rTodas as vezes que sair dessa Tela de Gerar/Imprimir, terá "
        "que "
        "Pressionar F7 novamente para Ativar essa Condição!")));
}

void TestStandardPrintWindow::fourInOneRangeWithoutCardsIsTold_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("withArt");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::newRow("numbers only, past the prepared cards") << 20 << false << "9"
                                                           << "30";
    QTest::newRow("numbers only 60x10, 0 to 0") << 10 << false << "0"
                                                << "0";
    QTest::newRow("mini cards with art, past the prepared cards") << 25 << true << "9"
                                                                  << "12";
}

// A range of the four-in-one sheets that holds no prepared card (the sheets print only the
// prepared cards of the range) is told, and no preview of a blank sheet opens.
void TestStandardPrintWindow::fourInOneRangeWithoutCardsIsTold()
{
    QFETCH(int, model);
    QFETCH(bool, withArt);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    Event event(model, 1, 10, 8);
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, 0, QStringLiteral("A4"));
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    panel->Edit3->clear();
    QTest::keyClicks(panel->Edit3, de);
    panel->Edit4->clear();
    QTest::keyClicks(panel->Edit4, ate);
    recorder.messages.clear();
    panel->Button1->click();
    panel->Pop_opcao_1P->hide();
    (withArt ? panel->C1 : panel->SemNdaCartelanoCanhoto1)->trigger();
    QVERIFY(previews.reports.isEmpty());
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Não há cartela preparada para este bingo entre a "
                                                          "cartela %1 e a %2. Nada foi impresso.")
                                               .arg(de, ate)});
}

// The A5, double- and triple-chance forms are made once by the first opening of the panel
// in a window and freed when the window closes.
void TestStandardPrintWindow::onDemandFormsLiveWithTheWindow()
{
    using generation::StandardFormKind;
    Event event(25, 2, 6, 6);
    testsupport::MessageRecorder recorder;
    {
        TForm_gerar_imp w;
        w.show();
        choose(w, 1, QStringLiteral("A4"));
        QVERIFY(!generation::standardForm(25, StandardFormKind::A4C2));
        QVERIFY(openPanel(w));
        auto* made = generation::standardForm(25, StandardFormKind::A4C2);
        QVERIFY(made);
        QVERIFY(generation::standardForm(25, StandardFormKind::A5C1));
        QVERIFY(generation::standardForm(25, StandardFormKind::A4C3));
        QVERIFY(!generation::standardForm(20, StandardFormKind::A4C2));
        QCOMPARE(w.Panel_modelo->property("Tag").toInt(), 1);
        // Closing the panel keeps the window and its forms; opening it again makes none.
        QVERIFY(!w.FormClose());
        QVERIFY(openPanel(w));
        QCOMPARE(generation::standardForm(25, StandardFormKind::A4C2), made);
        QVERIFY(!w.FormClose());
        QVERIFY(w.FormClose());
        QVERIFY(!generation::standardForm(25, StandardFormKind::A4C2));
        QCOMPARE(w.Panel_modelo->property("Tag").toInt(), 0);
    }
    QVERIFY(recorder.messages.isEmpty());
}

QTEST_MAIN(TestStandardPrintWindow)
#include "tst_standardprintwindow.moc"

void TestStandardPrintWindow::eventDatePrintsShort_data()
{
    QTest::addColumn<int>("prizes");
    QTest::addColumn<bool>("miniCards");
    QTest::newRow("A4 single, header DATA") << 3 << false;
    QTest::newRow("four mini cards with art") << 1 << true;
}

// The event's date, stored as 2026-12-14, prints as the registration shows it: "14/12/26",
// in the standard page's header and on the mini cards beside the time.
void TestStandardPrintWindow::eventDatePrintsShort()
{
    REQUIRE_TOOL("pdftotext");
    QFETCH(int, prizes);
    QFETCH(bool, miniCards);
    Event event(20, prizes, 6, 6);
    event.store(QStringLiteral("REALIZAR"), QStringLiteral("2026-12-14"));
    event.store(QStringLiteral("HORARIO"), QStringLiteral("20:00:00"));
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, 0, QStringLiteral("A4"));
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    panel->Edit3->setText(QStringLiteral("1"));
    panel->Edit4->setText(QStringLiteral("4"));
    panel->Button1->click();
    if (miniCards) {
        QVERIFY(panel->Pop_opcao_1P->isVisible());
        panel->Pop_opcao_1P->hide();
        panel->C1->trigger();
    }
    QCOMPARE(previews.reports.size(), 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dated.pdf"));
    QCOMPARE(report::writePdf(previews.reports.first(), pdf).reason, QString());
    const auto text =
        outside::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.contains(QStringLiteral("14/12/26")), qPrintable(text.out));
    QVERIFY2(!text.out.contains(QStringLiteral("2026")), qPrintable(text.out));
    if (miniCards)
        QVERIFY2(text.out.contains(QStringLiteral("20:00")), qPrintable(text.out));
}

void TestStandardPrintWindow::eventTextsPrintWhole_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("command"); // as in printsThroughTheWindow, or "mini" for the mini cards
    QTest::newRow("A4 single one prize") << 20 << 1 << 0 << "A4"
                                         << "padrao";
    QTest::newRow("A4 double model I") << 20 << 2 << 1 << "A4"
                                       << "I";
    QTest::newRow("A4 double model II") << 20 << 2 << 1 << "A4"
                                        << "II";
    QTest::newRow("A4 triple five prizes") << 20 << 5 << 2 << "A4"
                                           << "I";
    QTest::newRow("A5 triple four prizes") << 20 << 4 << 2 << "A5"
                                           << "button";
    QTest::newRow("75x24 mini cards with art") << 24 << 1 << 0 << "A4"
                                               << "mini";
}

// The sample event's texts, on pages with the shipped arts, print whole: read back from the
// PDF, every prize, the place and the organiser's and footer lines are there in full, and
// no event text runs past its box into a neighbour or off its band. The pages go to
// VALT_GRAB_DIR as pictures, when it is set.
void TestStandardPrintWindow::eventTextsPrintWhole()
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdftoppm");
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(QString, command);
    Event event(model, prizes, 4, 4);
    const QStringList prizeTexts = {"1 GELADEIRA DUPLEX", "1 TV LED 32\"", "1 MOTO BIZ 100", "1 GARROTE",
                                    "1 BICICLETA"};
    const QStringList prizeFields = {"pri", "seg", "ter", "qua", "qui"};
    for (int i = 0; i < prizeFields.size(); ++i)
        event.store(prizeFields[i], prizeTexts[i]);
    const QString footer = QStringLiteral(
        "Digite aqui alguma informação que desejar sair no final da cartela ( apague este e insira o seu )");
    event.store(QStringLiteral("ORGANIZAÇÃO"), footer);
    event.store(QStringLiteral("RODAPÉ"), footer);
    event.store(QStringLiteral("Local"), QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000"));
    event.store(QStringLiteral("PROMOVIDO"), QStringLiteral("DIRETORIA DA ENTIDADE"));
    event.store(QStringLiteral("REALIZAR"), QStringLiteral("2026-12-14"));
    event.store(QStringLiteral("HORARIO"), QStringLiteral("20:00:00"));
    event.store(QStringLiteral("Art_cab"), QStringLiteral("mod/cab1.jpg"));
    event.store(QStringLiteral("Art_capa"), QStringLiteral("mod/IMG_CAPA_%1/Capa1.jpg").arg(model));
    event.store(QStringLiteral("Art_borda"), QStringLiteral("mod/borda1.jpg"));
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, chance, format);
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    panel->Edit3->setText(QStringLiteral("1"));
    panel->Edit4->setText(QStringLiteral("1"));
    panel->Button1->click();
    QVERIFY(chooseFromPrintMenu(panel, command));
    QCOMPARE(previews.reports.size(), 1);
    const report::PreparedReport& prepared = previews.reports.first();
    const report::PreparedPage& page = prepared.pages.first();

    // Every event text lies inside its box at the size it prints in, and its box on the page.
    const QRectF paper(QPointF(0, 0), QSizeF(page.sizePx));
    int eventTexts = 0;
    for (const auto& item : page.items) {
        const bool prize = item.name.startsWith(QLatin1String("QRDBText_PREMIO_")) ||
                           item.name == QLatin1String("QRDBText_pri");
        const bool line = item.name == QLatin1String("QRDBText_ORGANIZACAO") ||
                          item.name == QLatin1String("QRDBText_RODAPE") ||
                          item.name == QLatin1String("QRDBText_Local");
        if (!prize && !line)
            continue;
        ++eventTexts;
        // A text that wraps lies inside its box with all its lines.
        const QSizeF needed =
            item.wordWrap ? QFontMetricsF(item.font)
                                .boundingRect(item.rect, int(item.alignment) | Qt::TextWordWrap, item.text)
                                .size()
                          : QSizeF(QFontMetricsF(item.font).horizontalAdvance(item.text), 0);
        QVERIFY2(needed.width() <= item.rect.width() + 0.5 && needed.height() <= item.rect.height() + 0.5,
                 qPrintable(QStringLiteral("%1 \"%2\": %3 x %4 > %5 x %6")
                                .arg(item.name, item.text)
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(item.rect.width())
                                .arg(item.rect.height())));
        QVERIFY2(paper.contains(item.rect), qPrintable(item.name));
    }
    QVERIFY(eventTexts > 0);
    // The top line stands inside the frame of the shipped border (18 pixels wide on its
    // 718 x 880 picture), clear of its edge and corners.
    for (const auto& item : page.items) {
        if (!item.name.startsWith(QLatin1String("QR_IMG_BORDA")) || item.image.isNull())
            continue;
        const double sx = item.rect.width() / item.image.width();
        const double sy = item.rect.height() / item.image.height();
        const QRectF inside = item.rect.adjusted(18 * sx, 18 * sy, -18 * sx, -18 * sy);
        for (const QString& name : {QStringLiteral("QRLabel_SERIE"), QStringLiteral("QRLabel_VALOR")}) {
            const auto found = page.itemsNamed(name);
            QVERIFY(!found.isEmpty());
            QVERIFY2(inside.contains(found.first()->rect), qPrintable(name));
        }
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const auto text = outside::run(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    const QString read = text.out.simplified();
    QStringList expected = prizeTexts.mid(0, command == QLatin1String("mini") ? 1 : prizes);
    expected << footer << QStringLiteral("14/12/26");
    for (const QString& whole : expected)
        QVERIFY2(read.contains(whole), qPrintable(whole + QStringLiteral("\n---\n") + text.out));
    if (command == QLatin1String("mini"))
        QVERIFY2(read.contains(QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000")),
                 qPrintable(text.out));

    const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR");
    if (!grabs.isEmpty()) {
        QDir().mkpath(grabs);
        QString name =
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString kept = QDir(grabs).filePath(QStringLiteral("standard-%1.pdf").arg(name));
        QFile::remove(kept);
        QFile::copy(pdf, kept);
        outside::run(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                      QStringLiteral("-l"), QStringLiteral("1"), pdf,
                      QDir(grabs).filePath(QStringLiteral("standard-") + name)});
    }
}

void TestStandardPrintWindow::longestEventTextsPrintWhole_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("command"); // as in eventTextsPrintWhole
    QTest::newRow("A4 triple five prizes") << 20 << 5 << 2 << "A4"
                                           << "I";
    QTest::newRow("A4 double four prizes, model I") << 25 << 4 << 1 << "A4"
                                                    << "I";
    QTest::newRow("A5 double three prizes") << 20 << 3 << 1 << "A5"
                                            << "button";
    QTest::newRow("A5 triple four prizes") << 15 << 4 << 2 << "A5"
                                           << "button";
    QTest::newRow("A5 single one prize") << 24 << 1 << 0 << "A5"
                                         << "padrao";
    QTest::newRow("mini cards with art") << 20 << 1 << 0 << "A4"
                                         << "mini";
}

// Event texts as long as the event record keeps them (a prize of 50 characters, the
// organiser and the place of 100, the footer lines of 150), written as an organiser writes
// them, print whole on the narrowest boxes of the pages: a text that does not fit on one
// line at the smallest size takes two lines where its box has the height for them, and is
// never cut at the edge of its box.
void TestStandardPrintWindow::longestEventTextsPrintWhole()
{
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(QString, command);
    Event event(model, prizes, 2, 2);
    const QString prize = QStringLiteral("1 Geladeira Duplex Frost Free 450 Litros Brastemp");
    QCOMPARE(prize.size(), 49);
    for (const char* field : {"pri", "seg", "ter", "qua", "qui"})
        event.store(QString::fromLatin1(field), prize);
    event.store(QStringLiteral("PROMOVIDO"),
                QStringLiteral("Associação dos Moradores e Amigos do Bairro Jardim Esperança e Conselho "
                               "Paroquial de Assistência"));
    event.store(QStringLiteral("Local"), QStringLiteral("Salão de Festas da Comunidade São Sebastião, Rua "
                                                        "Marechal Deodoro da Fonseca, 1234 - Centro"));
    event.store(QStringLiteral("ORGANIZAÇÃO"),
                QStringLiteral("Organização: Comissão de Festas da Paróquia Nossa Senhora Aparecida. "
                               "Informações pelo telefone (11) 98765-4321 ou na secretaria paroquial"));
    event.store(QStringLiteral("RODAPÉ"),
                QStringLiteral("Esta cartela só é válida com a autenticação da organização. Os prêmios "
                               "serão entregues somente mediante a apresentação desta cartela"));
    testsupport::MessageRecorder recorder;
    PreviewCatcher previews;
    TForm_gerar_imp w;
    w.show();
    choose(w, chance, format);
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    panel->Edit3->clear();
    QTest::keyClicks(panel->Edit3, QStringLiteral("1"));
    panel->Edit4->clear();
    QTest::keyClicks(panel->Edit4, QStringLiteral("1"));
    QTest::mouseClick(panel->Button1, Qt::LeftButton);
    QVERIFY(chooseFromPrintMenu(panel, command));
    QCOMPARE(previews.reports.size(), 1);
    const report::PreparedPage& page = previews.reports.first().pages.first();
    int checked = 0;
    for (const auto& item : page.items) {
        static const QStringList names = {"QRDBText_PROMOVIDO", "QRDBText_Local", "QRDBText_ORGANIZACAO",
                                          "QRDBText_RODAPE", "QRDBText_pri"};
        if (!names.contains(item.name) && !item.name.startsWith(QLatin1String("QRDBText_PREMIO_")))
            continue;
        ++checked;
        // What the text takes at the size and wrapping it prints with.
        const int flags = int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0);
        const QRectF needed = QFontMetricsF(item.font).boundingRect(item.rect, flags, item.text);
        QVERIFY2(needed.width() <= item.rect.width() + 0.5 && needed.height() <= item.rect.height() + 0.5,
                 qPrintable(QStringLiteral("%1 at %2 px: %3 x %4 in a box of %5 x %6")
                                .arg(item.name)
                                .arg(item.font.pixelSize())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(item.rect.width())
                                .arg(item.rect.height())));
        QVERIFY(item.font.pixelSize() >= report::kShrinkFloorPx);
    }
    QVERIFY(checked >= 4);
}

void TestStandardPrintWindow::artChoiceThatCannotBeStoredIsTold_data()
{
    QTest::addColumn<bool>("cover"); // the cover chooser, or the header chooser
    QTest::addColumn<QString>("notice");
    QTest::newRow("cover") << true << "A Capa será retirada da impressão!";
    QTest::newRow("header") << false << "A Art do Cabeçaho será retirada da impressão!";
}

// The organiser takes the cover or the header off ("Usar Esse Modelo" on number 0) while
// the event's folder cannot be written: the failure is told, and no notice says that the
// art will be left off the print, which still carries it.
void TestStandardPrintWindow::artChoiceThatCannotBeStoredIsTold()
{
    QFETCH(bool, cover);
    QFETCH(QString, notice);
    const QString field = cover ? QStringLiteral("Art_capa") : QStringLiteral("Art_cab");
    const QString art = cover ? QStringLiteral("mod/IMG_CAPA_20/Capa1.jpg") : QStringLiteral("mod/cab1.jpg");
    Event event(20, 1, 2, 2);
    event.store(field, art);
    testsupport::MessageRecorder recorder;
    TForm_gerar_imp w;
    w.show();
    choose(w, 0, QStringLiteral("A4"));
    StandardModelsPanel* panel = openPanel(w);
    QVERIFY(panel);
    QLabel* number = cover ? panel->LBL_NUM_ARTCAPA : panel->LBL_NUM_ARTCAB;
    QCOMPARE(number->text(), QStringLiteral("1"));
    const QString eventFolder =
        QFileInfo(event.form.tabIdent->database()->filePath(QStringLiteral("identifica.DB"))).path();
    testsupport::ReadOnlyFolder readOnly(eventFolder);
    if (!readOnly.ok())
        QSKIP("no read-only folder can be made here");
    recorder.messages.clear();
    QTest::mouseClick(cover ? panel->Image17 : panel->img_retro_cab, Qt::LeftButton);
    QCOMPARE(number->text(), QStringLiteral("0"));
    QTest::mouseClick(cover ? panel->Button4 : panel->Button3, Qt::LeftButton);
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY2(recorder.messages.first().kind == platform::messages::Kind::Error,
             qPrintable(recorder.texts().join(QLatin1Char('|'))));
    QVERIFY(!recorder.texts().contains(notice));
    QCOMPARE(event.stored(field).toString(), art);
}
