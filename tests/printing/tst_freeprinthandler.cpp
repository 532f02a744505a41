// The designer's print through the free-layout print forms, on the installed event: the
// card table, the layout rows and the prepared total are the event's own.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/layoutrow.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "platform/settings.h"
#include "printforms.h"
#include "printing/freeprint.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "report/dataset.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "report/preview.h"
#include "testsupport.h"
#include "ui_unt_pos.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using common::LayoutRowKey;
using printing::FreeFormConfig;
using printing::PageMode;

namespace {

// The number in slot m of card n's first grid: within its column's range on every model.
int numberOf(int n, int m, int numbers)
{
    const int perColumn = numbers == 10 ? 2 : numbers == 15 ? 3 : numbers == 20 ? 4 : 5;
    const int span = numbers == 10 ? 12 : 15;
    int slot = m - 1;
    if (numbers == 24 && slot >= 12) // the free centre takes no slot
        ++slot;
    const int column = slot / perColumn;
    const int row = slot % perColumn;
    return column * span + 1 + row * 2 + n % 2;
}

// Cards 1..6 of the model's table: 4 is not prepared for the event, 5 is sold.
void storeCards(data::Database& db, int numbers)
{
    const QString file = common::CardModel::byNumbers(numbers).cardTableFile();
    for (int n = 1; n <= 6; ++n) {
        QStringList columns{QStringLiteral("Cartela"),    QStringLiteral("Cod_barra"),
                            QStringLiteral("Codigo_cab"), QStringLiteral("Validado"),
                            QStringLiteral("QRV"),        QStringLiteral("AutDigital")};
        QVariantList values{n,
                            common::cardtable::codBarra(n),
                            n == 4 ? 0 : 1,
                            n == 5 ? QStringLiteral("S") : QStringLiteral(""),
                            QStringLiteral("QV%1").arg(n, 6, 10, QLatin1Char('0')),
                            QStringLiteral("AD%1").arg(n)};
        for (int m = 1; m <= numbers; ++m) {
            columns << common::CardModel::slotField(m, 1);
            values << numberOf(n, m, numbers);
        }
        db.exec(file,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(data::Database::sqlName(file), columns.join(QLatin1Char(',')),
                         QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                values);
    }
}

// Cards 1..count of the model's table, all prepared, each grid as numberOf() gives it.
void storeManyCards(data::Database& db, int numbers, int count)
{
    const QString file = common::CardModel::byNumbers(numbers).cardTableFile();
    QStringList columns{QStringLiteral("Cartela"), QStringLiteral("Cod_barra"), QStringLiteral("Codigo_cab")};
    QStringList values{QStringLiteral("x"), QStringLiteral("printf('%06d', x)"), QStringLiteral("1")};
    for (int m = 1; m <= numbers; ++m) {
        columns << common::CardModel::slotField(m, 1);
        values << QStringLiteral("%1 + x %% 2")
                      .arg(numberOf(0, m, numbers))
                      .replace(QLatin1String("%%"), QLatin1String("%"));
    }
    db.exec(file,
            QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<?) "
                           "INSERT INTO %1 (%2) SELECT %3 FROM k")
                .arg(data::Database::sqlName(file), columns.join(QLatin1Char(',')),
                     values.join(QLatin1Char(','))),
            {count});
}

// What the print's gauge window showed while a test watched it, and its PARAR clicked
// when the test asks.
class PrintGaugeWatch : public QObject
{
public:
    explicit PrintGaugeWatch(bool stop)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, stop] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* gauge = qobject_cast<QProgressDialog*>(w);
                if (!gauge || !gauge->isVisible())
                    continue;
                // With VALT_GRAB_DIR set, the gauge as it first shows is left there.
                if (!seen)
                    pictured = testsupport::keepPicture(*gauge, QStringLiteral("print-gauge"));
                seen = true;
                labels << gauge->labelText();
                modal = gauge->isModal();
                if (stop && !stopped) {
                    for (QPushButton* b : gauge->findChildren<QPushButton*>()) {
                        if (b->text() == QLatin1String("PARAR")) {
                            stopped = true;
                            QTest::mouseClick(b, Qt::LeftButton);
                        }
                    }
                }
            }
        });
        m_timer.start(0);
    }
    bool seen = false;
    bool pictured = false; // the gauge drew a picture as it first showed
    bool modal = false;
    bool stopped = false;
    QStringList labels;

private:
    QTimer m_timer;
};

using testsupport::PreviewCatcher;

using testsupport::PrintForms;

// The event with its main window, on a screen whose size the program does not warn about.
struct PrintEvent : testsupport::Event<>
{
    PrintEvent() { platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0); }
};

generation::GenerationChoice choiceOf(const QString& format, const QString& prizes)
{
    generation::GenerationChoice c;
    c.chance = 0;
    c.format = format;
    c.formatIndex = format == QLatin1String("A4") ? 0 : format == QLatin1String("A5") ? 1 : 2;
    c.disposition = 0;
    c.totalCart = QStringLiteral("6");
    c.totalPremio = prizes;
    return c;
}

} // namespace

class TestFreePrintHandler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsTheEventsCards_data();
    void printsTheEventsCards();
    void refusalShowsAMessageAndNoPreview();
    void printedWhereTheDesignerShows_data();
    void printedWhereTheDesignerShows();
    void rangeWithoutCardsIsTold_data();
    void rangeWithoutCardsIsTold();
    void longPrintShowsItsGauge_data();
    void longPrintShowsItsGauge();
};

void TestFreePrintHandler::printsTheEventsCards_data()
{
    QTest::addColumn<int>("model");
    for (int model : {20, 25, 24, 15, 10})
        QTest::addRow("%d", model) << model;
}

// The designer hands the range 2..6 with "only unsold" ticked to the model's print form: the
// preview shows cards 2, 3 and 6 one per page, in card order, each with its own numbers from
// the event's card table, placed where the event's layout rows say.
void TestFreePrintHandler::printsTheEventsCards()
{
    QFETCH(int, model);
    PrintEvent event;
    event.useModel(model, 2);
    data::Database& db = *event.module->Database1;
    storeCards(db, model);
    PrintForms forms;
    PreviewCatcher previews;

    event.form.FormatoAtual = QStringLiteral("A4");
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(choiceOf(QStringLiteral("A4"), "2")));
    w.setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
    w.show();
    w.BOTAO_IMPRIMIRClick();
    w.ui()->Edit_DE->setText(QStringLiteral("2"));
    w.ui()->Edit_ATE->setText(QStringLiteral("6"));
    w.ui()->check_NaoValid->setChecked(true);
    w.Img_botaoImprimirClick();
    QVERIFY2(event.recorder.messages.isEmpty(), qPrintable(event.recorder.texts().join('|')));
    QCOMPARE(previews.reports.size(), 1);

    const report::PreparedReport& prepared = previews.reports.first();
    QCOMPARE(prepared.title, QStringLiteral("Visualização de Cartelas"));
    const QList<int> cards{2, 3, 6};
    QCOMPARE(prepared.pages.size(), cards.size());
    const FreeFormConfig& config = FreeFormConfig::of(model);
    data::Table positions(&db, common::CardModel::byNumbers(model).layoutTableFile());
    const common::LayoutRow row =
        designer::LayoutStore(positions).require(LayoutRowKey::of(2, 2, "A4", 0, 1));
    for (int p = 0; p < cards.size(); ++p) {
        const report::PreparedPage& page = prepared.pages[p];
        QCOMPARE(page.rows, QList<int>{p});
        const auto top = page.itemsNamed(QStringLiteral("DB_CART1"));
        QCOMPARE(top.size(), 1);
        QCOMPARE(top.first()->text, common::cardtable::codBarra(cards[p]));
        for (int m = 1; m <= config.numbers; ++m) {
            const auto cell = page.itemsNamed(printing::cellName(config, PageMode::OnePerSheet, 2, m));
            QCOMPARE(cell.size(), 1);
            QCOMPARE(cell.first()->text, report::displayText(numberOf(cards[p], m, model), m <= 5 ? 2 : 0));
            const printing::GridPlace place = config.place(m);
            QCOMPARE(cell.first()->rect.topLeft(), QPointF(row.col[place.column], row.linha[place.row]));
        }
    }
}

// A layout the print form cannot print as designed is refused with a message, and no
// preview opens: here seven blocks on two cards per sheet.
void TestFreePrintHandler::refusalShowsAMessageAndNoPreview()
{
    PrintEvent event;
    event.useModel(20, 7);
    storeCards(*event.module->Database1, 20);
    PrintForms forms;
    PreviewCatcher previews;

    event.form.FormatoAtual = QStringLiteral("A5");
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(choiceOf(QStringLiteral("A5"), "7")));
    w.setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A5"), QStringLiteral("Tradicional"));
    w.show();
    w.ui()->check_2P->setChecked(true);
    w.BOTAO_IMPRIMIRClick();
    w.ui()->Edit_DE->setText(QStringLiteral("1"));
    w.ui()->Edit_ATE->setText(QStringLiteral("3"));
    const int before = int(event.recorder.messages.size());
    w.Img_botaoImprimirClick();
    QVERIFY(previews.reports.isEmpty());
    QCOMPARE(event.recorder.messages.size(), before + 1);
    QVERIFY2(event.recorder.messages.last().text.contains(QStringLiteral("no máximo 6")),
             qPrintable(event.recorder.messages.last().text));
}

void TestFreePrintHandler::printedWhereTheDesignerShows_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("twoPerSheet");
    QTest::addColumn<int>("prizes");
    QTest::newRow("75x20 one per sheet") << 20 << "A4" << false << 5;
    QTest::newRow("75x24 one per sheet") << 24 << "A4" << false << 3;
    QTest::newRow("75x25 two per sheet") << 25 << "A5" << true << 2;
    QTest::newRow("75x15 two per sheet") << 15 << "A5" << true << 3;
    QTest::newRow("75x25 three per sheet") << 25 << "P3" << false << 2;
    QTest::newRow("60x10 one per sheet A5") << 10 << "A5" << false << 4;
}

// Every number of every block and the card numbers print where the designer shows them on
// the event's own layout: the designer draws the numbers 4 px right of and 6 px above their
// stored places, and the card numbers 6 px above theirs (the one-card and three-per-sheet
// top number prints 4 px left of it). With VALT_GRAB_DIR set, the designer's page and the
// printed page are left there side by side as pictures.
void TestFreePrintHandler::printedWhereTheDesignerShows()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(bool, twoPerSheet);
    QFETCH(int, prizes);
    namespace off = designer::layoutoffsets;
    PrintEvent event;
    event.useModel(model, prizes);
    storeCards(*event.module->Database1, model);
    PrintForms forms;
    PreviewCatcher previews;
    event.form.FormatoAtual = format;
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(choiceOf(format, QString::number(prizes))));
    w.setPageLabels(format == QLatin1String("P3") ? QStringLiteral("Horizontal") : QStringLiteral("Vertical"),
                    format, QStringLiteral("Tradicional"));
    w.show();
    if (twoPerSheet)
        w.ui()->check_2P->setChecked(true);
    w.BOTAO_IMPRIMIRClick();
    w.ui()->Edit_DE->setText(QStringLiteral("1"));
    w.ui()->Edit_ATE->setText(QStringLiteral("3"));
    w.ui()->Panel_impre_pos->hide();
    w.Img_botaoImprimirClick();
    QVERIFY2(event.recorder.messages.isEmpty(), qPrintable(event.recorder.texts().join('|')));
    QCOMPARE(previews.reports.size(), 1);
    const report::PreparedPage& page = previews.reports.first().pages.first();

    const FreeFormConfig& config = FreeFormConfig::of(model);
    const PageMode mode = printing::pageMode(config, twoPerSheet, format);
    // The first card of the page: its band stands at the paper's corner.
    auto printedAt = [&](const QString& name) -> std::optional<QPointF> {
        const auto items = page.itemsNamed(name);
        if (items.isEmpty())
            return std::nullopt;
        return items.first()->rect.topLeft();
    };
    for (int b = 1; b <= prizes; ++b) {
        for (int m = 1; m <= config.numbers; ++m) {
            const printing::GridPlace at = config.place(m);
            const QLabel* shown = w.numberLabel(b, at.column + 1, at.row + 1);
            QVERIFY(shown->isVisible());
            const auto printed = printedAt(printing::cellName(config, mode, b, m));
            QVERIFY(printed);
            QCOMPARE(*printed, QPointF(off::toStored(QStringLiteral("COL1"), shown->x()),
                                       off::toStored(QStringLiteral("LINHA1"), shown->y())));
        }
    }
    if (config.freeCentre) {
        // The designer leaves the centre blank, and nothing prints there.
        const QLabel* centre = w.numberLabel(1, 3, 3);
        QVERIFY(centre->text().isEmpty());
        const QPointF place(off::toStored(QStringLiteral("COL1"), centre->x()),
                            off::toStored(QStringLiteral("LINHA1"), centre->y()));
        for (const report::DrawItem& item : page.items)
            QVERIFY2(item.rect.topLeft() != place, qPrintable(item.name));
    }
    const QString sfx = mode == PageMode::TwoPerSheet     ? config.twoPerSheetSuffix
                        : mode == PageMode::ThreePerSheet ? QStringLiteral("_3P")
                                                          : QString();
    const QLabel* cab = w.ui()->Cartela_cab;
    const QLabel* rod = w.ui()->Cartela_rod;
    QCOMPARE(*printedAt(QStringLiteral("DB_CART1") + sfx),
             QPointF(cab->x() - (mode == PageMode::TwoPerSheet ? 0 : 4),
                     off::toStored(QStringLiteral("CAB_LIN"), cab->y())));
    QCOMPARE(printedAt(QStringLiteral("DB_CART2") + sfx)->x(), double(rod->x()));

    const QString tag = QStringLiteral("freeprint-%1-%2%3")
                            .arg(model)
                            .arg(mode == PageMode::OnePerSheet   ? QStringLiteral("one")
                                 : mode == PageMode::TwoPerSheet ? QStringLiteral("two")
                                                                 : QStringLiteral("three"),
                                 format);
    QVERIFY(testsupport::keepPicture(*w.ui()->Panel3, tag + QStringLiteral("-designer")));
    // The printed page is drawn (through a PDF) only to be looked at.
    if (qEnvironmentVariableIsEmpty("VALT_GRAB_DIR"))
        return;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    report::PreparedReport first = previews.reports.first();
    first.pages = {first.pages.first()};
    QCOMPARE(report::writePdf(first, pdf).reason, QString());
    const QStringList pngs = outside::rasterise(pdf, dir.path(), 96);
    QCOMPARE(pngs.size(), 1);
    QVERIFY(testsupport::keepPicture(QImage(pngs.first()), tag + QStringLiteral("-print")));
}

void TestFreePrintHandler::rangeWithoutCardsIsTold_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<bool>("unsoldOnly");
    QTest::addColumn<QString>("message");
    QTest::newRow("0 to 0") << "0"
                            << "0" << false
                            << "Não há cartela preparada para este bingo entre a cartela 0 e a 0. Nada foi "
                               "impresso.";
    QTest::newRow("a card not prepared") << "4"
                                         << "4" << false
                                         << "Não há cartela preparada para este bingo entre a cartela 4 e "
                                            "a 4. Nada foi impresso.";
    QTest::newRow("only sold cards, unsold asked")
        << "4"
        << "5" << true
        << "Não há cartela preparada e ainda não validada para este bingo entre a cartela 4 e a 5. Nada "
           "foi impresso.";
}

// A range the user types that holds no card to print (card 4 is not prepared, card 5 is
// sold) is told, and no preview of a blank sheet opens.
void TestFreePrintHandler::rangeWithoutCardsIsTold()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(bool, unsoldOnly);
    QFETCH(QString, message);
    PrintEvent event;
    event.useModel(20, 2);
    storeCards(*event.module->Database1, 20);
    PrintForms forms;
    PreviewCatcher previews;
    event.form.FormatoAtual = QStringLiteral("A4");
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(choiceOf(QStringLiteral("A4"), "2")));
    w.setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
    w.show();
    w.BOTAO_IMPRIMIRClick();
    auto* u = w.ui();
    u->Edit_DE->clear();
    QTest::keyClicks(u->Edit_DE, de);
    u->Edit_ATE->clear();
    QTest::keyClicks(u->Edit_ATE, ate);
    if (unsoldOnly)
        QTest::mouseClick(u->check_NaoValid, Qt::LeftButton);
    QCOMPARE(u->check_NaoValid->isChecked(), unsoldOnly);
    event.recorder.messages.clear();
    QTest::mouseClick(u->Img_botaoImprimir, Qt::LeftButton);
    QVERIFY(previews.reports.isEmpty());
    QCOMPARE(event.recorder.texts(), QStringList{message});
}

void TestFreePrintHandler::longPrintShowsItsGauge_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("printed") << false;
    QTest::newRow("PARAR") << true;
}

// A print of a long range shows a gauge of the cards laid out, over the designer and
// holding its input, with PARAR: left alone it hides and the preview opens on every card;
// PARAR leaves no preview and no message. A print of a few cards shows none.
void TestFreePrintHandler::longPrintShowsItsGauge()
{
    QFETCH(bool, stop);
    PrintEvent event;
    event.useModel(20, 2);
    storeManyCards(*event.module->Database1, 20, 4500);
    PrintForms forms;
    PreviewCatcher previews;
    event.form.FormatoAtual = QStringLiteral("A4");
    generation::GenerationChoice choice = choiceOf(QStringLiteral("A4"), "2");
    choice.totalCart = QStringLiteral("4500");
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(choice));
    w.setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
    w.show();
    auto print = [&](int last) {
        w.BOTAO_IMPRIMIRClick();
        w.ui()->Edit_DE->setText(QStringLiteral("1"));
        w.ui()->Edit_ATE->setText(QString::number(last));
        w.Img_botaoImprimirClick();
    };
    {
        PrintGaugeWatch watch(false);
        print(20);
        QVERIFY(!watch.seen);
        QCOMPARE(previews.reports.size(), 1);
    }
    PrintGaugeWatch watch(stop);
    print(4500);
    QVERIFY(watch.seen);
    QVERIFY(watch.pictured);
    QVERIFY(watch.modal);
    QVERIFY2(watch.labels.first().startsWith(
                 QStringLiteral("Preparando as cartelas para a impressão: 2000 de 4500")),
             qPrintable(watch.labels.first()));
    QVERIFY2(event.recorder.messages.isEmpty(), qPrintable(event.recorder.texts().join('|')));
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* gauge = qobject_cast<QProgressDialog*>(top))
            QVERIFY(!gauge->isVisible());
    }
    if (stop) {
        QVERIFY(watch.stopped);
        QCOMPARE(previews.reports.size(), 1);
    } else {
        QCOMPARE(previews.reports.size(), 2);
        QCOMPARE(previews.reports.last().pages.size(), 4500);
    }
}

QTEST_MAIN(TestFreePrintHandler)
#include "tst_freeprinthandler.moc"