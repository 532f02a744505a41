/*
 * Tests the layout table seeded for each card model and the LayoutStore saves onto it. It also
 * tests the designer settings read at opening, the generation ini file, the two-per-sheet rule,
 * the total caption and the print-range checks. The Fixture points platform settings into its
 * temporary folder and seeds one model's layout table there, so a test builds it before opening a
 * Settings or a Table. Errors meant for the user arrive as common::UserError, whose text the tests
 * check.
 */
#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/designersettings.h"
#include "designer/layoutseed.h"
#include "designer/layoutstore.h"
#include "designer/printrange.h"
#include "platform/inifile.h"
#include "platform/settings.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using common::LayoutRowKey;

namespace {

// Joins the five key fields with "|" so keys can be compared in a QSet and printed in failure
// messages.
QString keyText(const LayoutRowKey& k)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(k.totalPremio).arg(k.premio).arg(k.formato, k.tipo, k.conjPr);
}

// A folder holding the layout table of a model with its shipped rows, and the settings
// kept beside it.
struct Fixture
{
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    explicit Fixture(int model = 20)
    {
        // The storage folder is set statically, before any Settings object in the test exists. The
        // destructor sets it back to a null QString as the temporary folder goes away.
        platform::Settings::setStorageFolder(dir.filePath(QStringLiteral("registro")));
        db.setFolder(dir.path());
        const auto& cm = common::CardModel::byNumbers(model);
        db.createTable(common::layouttable::definition(cm));
        layoutseed::fill(db, cm);
    }
    ~Fixture() { platform::Settings::setStorageFolder(QString()); }
    QString file(const QString& name) const { return dir.filePath(name); }
};

} // namespace

class TestLayoutRows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seedHasOneRowPerCombination_data();
    void seedHasOneRowPerCombination();
    void seedBlocksFitThePage();
    void saveRoundTrip_data();
    void saveRoundTrip();
    void cardLevelOnlyOnFirstRow();
    void badFieldWritesNothing();
    void missingRowIsNamed();
    void dadosGerarImp();
    void openingSettings();
    void twoPerSheetDefaults_data();
    void twoPerSheetDefaults();
    void totalCaption();
    void printRange_data();
    void printRange();
};

void TestLayoutRows::seedHasOneRowPerCombination_data()
{
    QTest::addColumn<int>("model");
    // One data row per card model, named by its display name.
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers;
}

void TestLayoutRows::seedHasOneRowPerCombination()
{
    QFETCH(int, model);
    Fixture f(model);
    const auto& cm = common::CardModel::byNumbers(model);
    data::Table table(&f.db, cm.layoutTableFile());
    // Every combination the generation window can choose: single chance with 1 to 15
    // prizes, double and triple with 1 to 5, in the three formats, each chance set.
    QSet<QString> expected;
    // Per format this gives 120 single keys (1 + 2 + … + 15), 2 × 15 = 30 double and 3 × 15 = 45
    // triple, 195 in all.
    for (const QString format : {"A4", "A5", "P3"}) {
        for (int p = 1; p <= 15; ++p)
            for (int k = 1; k <= p; ++k)
                expected << keyText(LayoutRowKey::of(p, k, format, 0, 1));
        for (int chanceIndex = 1; chanceIndex <= 2; ++chanceIndex)
            for (int p = 1; p <= 5; ++p)
                for (int c = 1; c <= chanceIndex + 1; ++c)
                    for (int k = 1; k <= p; ++k)
                        expected << keyText(LayoutRowKey::of(p, k, format, chanceIndex, c));
    }
    // Grouping by all five key fields makes a duplicate show as a count above 1. Comparing the
    // whole found set with the expected one also fails on extra or missing rows.
    QSqlQuery q =
        table.exec(QStringLiteral("SELECT TOTAL_PREMIO, PREMIO, FORMATO, TIPO, CONJ_PR, COUNT(*) FROM %1 "
                                  "GROUP BY TOTAL_PREMIO, PREMIO, FORMATO, TIPO, CONJ_PR")
                       .arg(table.sqlName()));
    QSet<QString> found;
    while (q.next()) {
        LayoutRowKey k{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString()};
        QCOMPARE(q.value(5).toInt(), 1);
        found << keyText(k);
    }
    QCOMPARE(found, expected);
}

// The shipped blocks of a page stand apart from each other and inside the page in either
// orientation, below the top card number and above the bottom one.
void TestLayoutRows::seedBlocksFitThePage()
{
    for (const auto& m : common::CardModel::all()) {
        const int rows = common::layouttable::rowsInUse(m.numbers);
        for (const QString format : {"A4", "A5", "P3"}) {
            const QSize area = layoutseed::pageArea(format);
            for (int chanceIndex = 0; chanceIndex <= 2; ++chanceIndex) {
                for (int p = 1; p <= (chanceIndex == 0 ? 15 : 5); ++p) {
                    QList<QRect> blocks;
                    for (int c = 1; c <= chanceIndex + 1; ++c) {
                        for (int k = 1; k <= p; ++k) {
                            const auto row = layoutseed::defaultRow(
                                m.numbers, LayoutRowKey::of(p, k, format, chanceIndex, c));
                            // The rectangle runs from the first label to the last row the model
                            // uses, in surface coordinates (columns + 4, lines − 6), with 29 added
                            // on both axes at the far corner.
                            const QRect r(QPoint(row.col[0] + 4, row.linha[0] - 6),
                                          QPoint(row.col[4] + 4 + 29, row.linha[rows - 1] - 6 + 29));
                            QVERIFY2(QRect(QPoint(0, 0), area).contains(r), qPrintable(keyText(row.key)));
                            // The top must clear the shown cabLin by more than 20, and the bottom
                            // must stay above the shown rodLin.
                            QVERIFY(r.top() > row.cabLin - 6 + 20);
                            QVERIFY(r.bottom() < row.rodLin - 6);
                            // blocks is rebuilt for each prize count, format and chance, so
                            // overlap is tested only between blocks of one page.
                            for (const QRect& other : blocks)
                                QVERIFY2(!other.intersects(r), qPrintable(keyText(row.key)));
                            blocks << r;
                            // A missing fonte counts as 0 and fails.
                            QVERIFY(row.fonte.value_or(0) >= 8);
                        }
                    }
                }
            }
        }
    }
}

// rowsWritten is how many LINHA values the model saves: 2 for model 10, 3 for 15, 4 for 20 and 5
// for 24 and 25.
void TestLayoutRows::saveRoundTrip_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("rowsWritten");
    QTest::newRow("60x10") << 10 << 2;
    QTest::newRow("75x15") << 15 << 3;
    QTest::newRow("75x20") << 20 << 4;
    QTest::newRow("75x24") << 24 << 5;
    QTest::newRow("75x25") << 25 << 5;
}

void TestLayoutRows::saveRoundTrip()
{
    QFETCH(int, model);
    QFETCH(int, rowsWritten);
    Fixture f(model);
    data::Table table(&f.db, common::CardModel::byNumbers(model).layoutTableFile());
    LayoutStore store(table);
    PageSave page;
    page.modelNumbers = model;
    // The first row (prize 1, set C1) differs from the block row (prize 3, set C2), so each group
    // of fields is checked on its own row.
    page.firstRow = LayoutRowKey::firstRow(3, "A4", 1);
    page.blockRow = LayoutRowKey::of(3, 3, "A4", 1, 2);
    const auto before = store.require(page.blockRow);
    // These card-level fields are expected on firstRow only.
    page.cabCol = 40;
    page.cabLin = 126;
    page.rodCol = 41;
    page.rodLin = 906;
    page.tfonte = 18;
    page.tfonte2 = 12;
    page.autDigCol = 300;
    page.autDigLin = 44;
    page.corCr = 255;
    page.imagemFundo = "/tmp/art.jpg";
    page.modoImagem = "E";
    // fonte, cor, col and linha go to blockRow.
    page.fonte = 20;
    for (int i = 0; i < 5; ++i) {
        page.col[i] = 100 + 37 * i;
        page.linha[i] = 500 + 31 * i;
    }
    page.cor = 32768;
    // With the line arrangement on, the save also writes the three line fields, which are checked
    // on the block row.
    page.linhaArrangement = true;
    page.posColMod2 = 11;
    page.posLinMod2 = 12;
    page.dlMod2 = 13;
    store.save(page);

    const auto first = store.require(page.firstRow);
    QCOMPARE(first.cabCol.value_or(-1), 40);
    QCOMPARE(first.cabLin, 126);
    QCOMPARE(first.rodCol.value_or(-1), 41);
    QCOMPARE(first.rodLin, 906);
    QCOMPARE(first.tfonte.value_or(-1), 18);
    QCOMPARE(first.tfonte2.value_or(-1), 12);
    QCOMPARE(first.autDigCol, 300);
    QCOMPARE(first.autDigLin, 44);
    QCOMPARE(first.corCr, 255);
    QCOMPARE(first.imagemFundo, QString("/tmp/art.jpg"));
    QCOMPARE(first.modoImagem, QString("E"));

    const auto block = store.require(page.blockRow);
    QCOMPARE(block.fonte.value_or(-1), 20);
    QCOMPARE(block.cor, 32768);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(block.col[i], 100 + 37 * i);
        // Rows beyond the model's keep their values.
        QCOMPARE(block.linha[i], i < rowsWritten ? 500 + 31 * i : before.linha[i]);
    }
    QCOMPARE(block.posColMod2, 11);
    QCOMPARE(block.posLinMod2, 12);
    QCOMPARE(block.dlMod2, 13);

    // "Bloco" leaves the line fields as they are.
    page.linhaArrangement = false;
    page.posColMod2 = 99;
    store.save(page);
    QCOMPARE(store.require(page.blockRow).posColMod2, 11);
}

// The card-level fields go to the page's first row only; the block row being edited keeps
// its own card-level values.
void TestLayoutRows::cardLevelOnlyOnFirstRow()
{
    Fixture f;
    data::Table table(&f.db, QStringLiteral("pos.db"));
    LayoutStore store(table);
    PageSave page;
    page.modelNumbers = 20;
    page.firstRow = LayoutRowKey::firstRow(3, "A5", 1);
    page.blockRow = LayoutRowKey::of(3, 3, "A5", 1, 2);
    // Read before the save so the untouched rows can be compared with their own earlier values.
    const auto blockBefore = store.require(page.blockRow);
    const auto secondBefore = store.require(LayoutRowKey::of(3, 1, "A5", 1, 2));
    page.cabCol = 777;
    page.fonte = 11;
    store.save(page);
    QCOMPARE(store.require(page.firstRow).cabCol.value_or(0), 777);
    QCOMPARE(store.require(page.blockRow).cabCol, blockBefore.cabCol);
    QCOMPARE(store.require(LayoutRowKey::of(3, 1, "A5", 1, 2)).cabCol, secondBefore.cabCol);
    // fonte lands on the block row only, so the first row keeps its seeded default.
    QCOMPARE(store.require(page.firstRow).fonte, layoutseed::defaultRow(20, page.firstRow).fonte);
}

// A text that is no whole number stops the save before anything is written.
void TestLayoutRows::badFieldWritesNothing()
{
    Fixture f(25);
    data::Table table(&f.db, QStringLiteral("pos25.db"));
    LayoutStore store(table);
    // The table is closed before reading, so the bytes taken are those of the closed file, for
    // comparison after the failed save.
    const QByteArray before = [&] {
        table.close();
        QFile file(f.file("pos25.db"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    PageSave page;
    page.modelNumbers = 25;
    page.firstRow = LayoutRowKey::firstRow(5, "A4", 0);
    page.blockRow = LayoutRowKey::of(5, 2, "A4", 0, 1);
    // The seventh text, "1a", is the one that fails. Whether fillPageSave or save throws, no byte
    // of the file may change.
    PageSaveTexts texts{"40", "120", "40", "900", "16", "14", "1a", "", "", ""};
    try {
        fillPageSave(page, texts);
        store.save(page);
        QFAIL("the save went on");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), QString("'1a' não é um número inteiro válido."));
    }
    table.close();
    QFile file(f.file("pos25.db"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestLayoutRows::missingRowIsNamed()
{
    Fixture f(15);
    data::Table table(&f.db, QStringLiteral("pos15.db"));
    // Removes the C2 double rows for 2 prizes in A4, so the block row this page saves onto no
    // longer exists.
    table.exec(QStringLiteral(
                   "DELETE FROM %1 WHERE TOTAL_PREMIO=2 AND CONJ_PR='C2' AND TIPO='DUPLA' AND FORMATO='A4'")
                   .arg(table.sqlName()));
    LayoutStore store(table);
    PageSave page;
    page.modelNumbers = 15;
    page.firstRow = LayoutRowKey::firstRow(2, "A4", 1);
    page.blockRow = LayoutRowKey::of(2, 2, "A4", 1, 2);
    page.cabCol = 5;
    // The error names the prize and the set of the missing row. The first row, which still exists,
    // must not have been written either.
    try {
        store.save(page);
        QFAIL("saved onto a missing row");
    } catch (const common::UserError& e) {
        QVERIFY(e.text().contains("prêmio 2"));
        QVERIFY(e.text().contains("conjunto C2"));
    }
    QVERIFY(store.require(page.firstRow).cabCol != 5);
}

void TestLayoutRows::dadosGerarImp()
{
    QTemporaryDir folder;
    // chance, formatIndex and disposition come back as TIPO, FORMATO and DISPOSICAO in section
    // DadosTelaGerarImp. The default of −9 matches none of the expected values.
    generation::GenerationChoice choice;
    choice.chance = 2;
    choice.formatIndex = 1;
    choice.disposition = 0;
    QVERIFY(!designersettings::writeDadosGerarImp(folder.path(), choice).unconfirmed());
    platform::IniFile ini(folder.filePath("DadosGerarImp.ini"));
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "TIPO", -9), 2);
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "FORMATO", -9), 1);
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "DISPOSICAO", -9), 0);
}

void TestLayoutRows::openingSettings()
{
    // The Fixture comes first so that Settings s reads and writes inside the temporary folder.
    Fixture f;
    platform::Settings s;
    // First opening: the values are created with their defaults.
    auto o = designersettings::readOpening(s);
    QCOMPARE(s.readInteger("C.A", -1), 0);
    QCOMPARE(s.readInteger("MostrarAUT", -1), 1);
    QVERIFY(!o.authenticationShown);
    QCOMPARE(o.authenticationItemCaption, QString("Mostrar o Código da Autenticação da Validação"));
    QVERIFY(o.grid);
    QVERIFY(s.readBool("Grade", false));
    QCOMPARE(s.readInteger("FormatNumTotalPrep", -1), 3);
    QVERIFY(!s.contains("ConjNumeroMod"));
    QCOMPARE(o.modoConjNumero, QString("Bloco"));

    // "C.A" 1 without "MostrarAUT": the design caption stays.
    s.writeInteger("C.A", 1);
    s.remove("MostrarAUT");
    o = designersettings::readOpening(s);
    QVERIFY(o.authenticationShown);
    QVERIFY(o.authenticationCaption.isEmpty());
    // With C.A at 1, MostrarAUT 0 gives ten zeros, and MostrarAUT 1 puts "Aut" before them.
    s.writeInteger("MostrarAUT", 0);
    QCOMPARE(designersettings::readOpening(s).authenticationCaption, QString("0000000000"));
    s.writeInteger("MostrarAUT", 1);
    QCOMPARE(designersettings::readOpening(s).authenticationCaption, QString("Aut0000000000"));

    // Values already stored win over the defaults: "Linha", no grid and five total digits.
    s.writeString("ConjNumeroMod", "Linha");
    s.writeBool("Grade", false);
    s.writeInteger("FormatNumTotalPrep", 5);
    o = designersettings::readOpening(s);
    QCOMPARE(o.modoConjNumero, QString("Linha"));
    QVERIFY(!o.grid);
    QCOMPARE(o.totalDigits, 5);
}

// Only USAR_2P "S", with Premio_2P equal to the prize count and format A5, gives true. Any other
// value, any other format or a missing key gives false.
void TestLayoutRows::twoPerSheetDefaults_data()
{
    QTest::addColumn<QString>("usar"); // "-" = missing
    QTest::addColumn<int>("premio");   // -1 = missing
    QTest::addColumn<int>("prizes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("twoPerSheet");
    QTest::newRow("on, A5, same count") << "S" << 3 << 3 << "A5" << true;
    QTest::newRow("on, other count") << "S" << 3 << 4 << "A5" << false;
    QTest::newRow("on, A4") << "S" << 3 << 3 << "A4" << false;
    QTest::newRow("on, P3") << "S" << 3 << 3 << "P3" << false;
    QTest::newRow("off") << "N" << 3 << 3 << "A5" << false;
    QTest::newRow("Premio_2P missing") << "S" << -1 << 3 << "A5" << false;
    QTest::newRow("both missing") << "-" << -1 << 0 << "A5" << false;
}

void TestLayoutRows::twoPerSheetDefaults()
{
    QFETCH(QString, usar);
    QFETCH(int, premio);
    QFETCH(int, prizes);
    QFETCH(QString, format);
    QFETCH(bool, twoPerSheet);
    Fixture f;
    platform::Settings s;
    // Keys marked missing are not written, so the fixture's fresh settings lack them.
    if (usar != "-")
        s.writeString("USAR_2P", usar);
    if (premio >= 0)
        s.writeInteger("Premio_2P", premio);
    QCOMPARE(designersettings::usa2PaginasPorFolha(s, prizes, format), twoPerSheet);
}

void TestLayoutRows::totalCaption()
{
    // The total is zero-padded to the given digits after "/" and never cut: "1500" with 3 digits
    // stays "/1500". A text that is no number throws.
    QCOMPARE(designersettings::totalCaption("20", 4), QString("/0020"));
    QCOMPARE(designersettings::totalCaption("1500", 3), QString("/1500"));
    QCOMPARE(designersettings::totalCaption("7", 6), QString("/000007"));
    QVERIFY_THROWS_EXCEPTION(common::UserError, designersettings::totalCaption("x", 3));
}

// Against 20 prepared cards, checkPrintRange returns a notice for an empty or blank field (" "
// counts) and for ATE below DE. It throws for ATE above 20 or a text that is no whole number. 1 to
// 20 and 20 to 20 pass without a message.
void TestLayoutRows::printRange_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("error");
    QTest::newRow("whole range") << "1"
                                 << "20"
                                 << ""
                                 << "";
    QTest::newRow("last prepared card") << "20"
                                        << "20"
                                        << ""
                                        << "";
    QTest::newRow("empty DE") << ""
                              << "20"
                              << "Campo DE: e ATÉ: tem que estar com algum número"
                              << "";
    QTest::newRow("empty ATE") << "1"
                               << " "
                               << "Campo DE: e ATÉ: tem que estar com algum número"
                               << "";
    QTest::newRow("ATE below DE")
        << "5"
        << "4"
        << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:"
        << "";
    QTest::newRow("beyond prepared")
        << "1"
        << "21"
        << ""
        << "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo!";
    QTest::newRow("not a number") << "-"
                                  << "3"
                                  << ""
                                  << "'-' não é um número inteiro válido.";
}

void TestLayoutRows::printRange()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, notice);
    QFETCH(QString, error);
    // A row expecting an error fails at QVERIFY when nothing is thrown, and a row expecting none
    // fails in the catch, since its error text is empty.
    try {
        const auto m = checkPrintRange(de, ate, "20");
        QVERIFY(error.isEmpty());
        QCOMPARE(m ? m->text : QString(), notice);
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), error);
    }
}

QTEST_GUILESS_MAIN(TestLayoutRows)
#include "tst_layoutrows.moc"
