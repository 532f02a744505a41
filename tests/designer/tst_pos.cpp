#include "common/layoutrow.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/background.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"
#include "designer/pagegeometry.h"
#include "designer/printrequest.h"
#include "designer/unt_pos.h"
#include "platform/inifile.h"
#include "platform/settings.h"
#include "testsupport.h"
#include "ui_unt_pos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using common::LayoutRowKey;

namespace {

// An installed program folder with its event database, and the designer's inputs for a
// page of `model` with `prizes` prizes.
struct Fixture
{
    testsupport::ProgramFolder folder;
    data::Database db{QStringLiteral("BingoQz")};
    data::Table table;
    DesignerContext context;

    Fixture(int model, int prizes, int chance = 0, const QString& format = "A4", int disposition = 0)
        : table(&db, common::CardModel::byNumbers(model).layoutTableFile())
    {
        db.setFolder(folder.path());
        context.ModeloAtual = model;
        context.FormatoAtual = format;
        context.choice.chance = chance;
        context.choice.format = format;
        context.choice.formatIndex = format == "A4" ? 0 : format == "A5" ? 1 : 2;
        context.choice.disposition = disposition;
        context.choice.totalCart = "20";
        context.choice.totalPremio = QString::number(prizes);
        context.database = &db;
        context.programFolder = folder.path();
    }
    LayoutStore store() { return LayoutStore(table); }
    QByteArray tableBytes()
    {
        table.close();
        db.closeFile(table.tableName());
        QFile f(folder.file(table.tableName()));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

class TestPos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheRowsOfThePage();
    void unreadableLayoutTableIsToldOnce_data();
    void unreadableLayoutTableIsToldOnce();
    void openingAndClosingWritesNothing();
    void activationMaximises();
    void prizeClickMarksNothing();
    void saveWritesBothRowsAndTheIni();
    void badFieldStopsTheSaveWithoutWriting();
    void allColumnsMove();
    void closingAsksOnlyWithChanges();
    void missingPictureKeepsItsPath();
    void removingThePicture();
    void pictureWithTooLongAPathIsRefused();
    void gridToggle();
    void backgroundCases();
    void linhaArrangement();
    void printHandsTheRequestOver();
    void colourOfCardNumbersSavesAtOnce();
    void f10ResetsTheBlock();
    void twoPerSheetBox_data();
    void twoPerSheetBox();
    void printRangeKeys();
    void f8ExportsTheSpacing();
    void totalLabelFollowsTheCardNumber();
    void escapeAsksLikeTheCloseButton_data();
    void escapeAsksLikeTheCloseButton();
    void securitySampleStandsWhereItPrints_data();
    void securitySampleStandsWhereItPrints();
    void startPrintingButtonOpensThePrintPanel();
    void fontSizeOutsideTheList_data();
    void fontSizeOutsideTheList();
    void damagedRowsAreNamed_data();
    void damagedRowsAreNamed();
    void damagedRowOpensNoDesigner();
    void designerFitsTheScreen();
    void offPageElementsAreNamed();
    void shippedLayoutsLieOnThePage();
    void colourListsAreLegible();
};

// The page a user looks at: a 75x25 single-chance A4 page with five prizes and a
// background picture; every block, its numbers and the card numbers stand where the rows say.
void TestPos::opensOnTheRowsOfThePage()
{
    Fixture f(25, 5);
    const QString art = f.folder.file("arte.png");
    QImage img(746, 1051, QImage::Format_RGB32);
    img.fill(QColor(255, 244, 214));
    {
        QPainter p(&img);
        p.setPen(QPen(QColor(200, 120, 40), 12));
        p.drawRect(20, 20, 706, 1011);
        p.setFont(QFont("Arial", 40, QFont::Bold));
        p.drawText(QRect(0, 960, 746, 80), Qt::AlignCenter, "BINGO DA PARÓQUIA");
    }
    QVERIFY(img.save(art));
    f.store().update(LayoutRowKey::firstRow(5, "A4", 0), {{"Imagem_fundo", art}, {"Modo_imagem", "N"}});

    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.setPageLabels("Vertical", "A4", "Tradicional");
    w.show();
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join("|")));
    auto* u = w.ui();
    QCOMPARE(w.PremioAtual, QString("01"));
    QVERIFY(!w.unsaved());
    QVERIFY(u->IMG_FUNDOA4->isVisible());
    QCOMPARE(w.ArquivoImagemFundo, art);
    QVERIFY(u->RadioButton10->isChecked());
    QCOMPARE(u->LBL_FORMATO->text(), QString("A4"));
    QCOMPARE(u->Cartela_TotalPrep->text(), QString("/020"));
    QCOMPARE(w.NumQuadros, quint8(5));

    auto store = f.store();
    for (int b = 1; b <= 5; ++b) {
        const auto row = store.require(LayoutRowKey::of(5, b, "A4", 0, 1));
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= 5; ++r) {
                QLabel* l = w.numberLabel(b, c, r);
                QVERIFY(l->isVisible());
                QCOMPARE(l->x(), layoutoffsets::toSurface(QString("COL%1").arg(c), row.col[c - 1]));
                QCOMPARE(l->y(), layoutoffsets::toSurface(QString("LINHA%1").arg(r), row.linha[r - 1]));
            }
        }
    }
    QVERIFY(!w.numberLabel(6, 1, 1)->isVisible());
    QCOMPARE(w.numberLabel(1, 3, 3)->text(), QString("13"));
    const auto first = store.require(LayoutRowKey::firstRow(5, "A4", 0));
    QCOMPARE(u->Cartela_cab->pos(), QPoint(*first.cabCol, first.cabLin - 6));
    QCOMPARE(u->Cartela_rod->pos(), QPoint(*first.rodCol, first.rodLin - 6));
    QVERIFY(u->Cartela_cab->isVisible());
    // The five prize buttons are in use, prize 1 selected; the others are not.
    QCOMPARE(w.prizeCaption(1)->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(w.prizeCaption(6)->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!w.prizeCaption(11)->isVisible());
    QVERIFY(testsupport::keepPicture(w, "unt_pos_75x25_a4"));
}

// Opening the designer and closing it again changes no table file and writes no INI.
void TestPos::openingAndClosingWritesNothing()
{
    Fixture f(20, 3, 1, "A5");
    const QByteArray before = f.tableBytes();
    testsupport::MessageRecorder recorder;
    {
        TForm_pos w(f.context);
        w.show();
        w.close();
    }
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(f.tableBytes(), before);
    QVERIFY(!QFile::exists(f.folder.file("DadosGerarImp.ini")));
}

// The designer is maximised whenever it becomes the active window, also after the user
// restored it to a smaller size.
void TestPos::activationMaximises()
{
    Fixture f(20, 3);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.windowState() & Qt::WindowMaximized);

    w.setWindowState(Qt::WindowNoState);
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!(w.windowState() & Qt::WindowMaximized));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.windowState() & Qt::WindowMaximized);
}

void TestPos::prizeClickMarksNothing()
{
    Fixture f(20, 3, 1, "A5");
    const QByteArray before = f.tableBytes();
    TForm_pos w(f.context);
    w.show();
    QCOMPARE(w.prizeCaption(7)->text(), QString("2D"));
    w.LBL_PClick(7);
    QCOMPARE(w.PremioAtual, QString("2D"));
    QCOMPARE(w.ConjuntoAtual, QString("CONJ_2"));
    QCOMPARE(w.QuadroDoPremioAtual(), 5);
    QCOMPARE(w.NumQuadros, quint8(6));
    QVERIFY(!w.unsaved());
    // A button not in use does nothing.
    w.LBL_PClick(4);
    QCOMPARE(w.PremioAtual, QString("2D"));
    w.close();
    QCOMPARE(f.tableBytes(), before);
}

// Saving while block "3D" is edited: the card-level fields on the page's first row, the
// block fields on (3, 3, A5, DUPLA, C2), and DadosGerarImp.ini with the three indexes.
void TestPos::saveWritesBothRowsAndTheIni()
{
    Fixture f(20, 3, 1, "A5", 1);
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    w.LBL_PClick(8);
    QCOMPARE(w.PremioAtual, QString("3D"));
    u->ED_POS_CAB_LIN->setText("120");
    u->ED_POS_CAB_COL->setText("40");
    QVERIFY(w.unsaved());
    QCOMPARE(u->Cartela_cab->pos(), QPoint(40, 120));
    u->CMB_LIN->setCurrentIndex(1);
    w.CMB_LINSelect();
    u->ED_LIN->setText("300");
    QCOMPARE(w.QuadroDoPremioAtual(), 6);
    QCOMPARE(w.numberLabel(6, 4, 2)->y(), 300);
    u->cmb_fonte->setEditText("18");
    w.botaoSalvarAtivoClick();
    QVERIFY(!w.unsaved());

    auto store = f.store();
    const auto first = store.require(LayoutRowKey::firstRow(3, "A5", 1));
    QCOMPARE(first.cabLin, 126);
    QCOMPARE(first.cabCol.value_or(0), 40);
    const auto block = store.require(LayoutRowKey::of(3, 3, "A5", 1, 2));
    QCOMPARE(block.linha[1], 306);
    QCOMPARE(block.fonte.value_or(0), 18);
    QCOMPARE(block.col[0], w.PosColuna[0] - 4);
    QVERIFY(store.require(LayoutRowKey::of(3, 3, "A5", 1, 2)).cabLin != 126);

    platform::IniFile ini(f.folder.file("DadosGerarImp.ini"));
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "TIPO", -9), 1);
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "FORMATO", -9), 1);
    QCOMPARE(ini.readInteger("DadosTelaGerarImp", "DISPOSICAO", -9), 1);
}

void TestPos::badFieldStopsTheSaveWithoutWriting()
{
    Fixture f(15, 2);
    TForm_pos w(f.context);
    w.show();
    const QByteArray before = f.tableBytes();
    testsupport::MessageRecorder recorder;
    w.ui()->ED_POS_CAB_COL->setText("55");
    w.ui()->cmb_fonte->setEditText("dez");
    QVERIFY(!platform::guarded([&] { w.botaoSalvarAtivoClick(); }));
    QCOMPARE(recorder.texts().last(), QString("'dez' não é um número inteiro válido."));
    QVERIFY(w.unsaved());
    QCOMPARE(f.tableBytes(), before);
    QVERIFY(!QFile::exists(f.folder.file("DadosGerarImp.ini")));
}

// "TD" in the column list moves the five columns by the difference typed.
void TestPos::allColumnsMove()
{
    Fixture f(20, 1);
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    const int start[5] = {18, 54, 90, 126, 162};
    std::copy(std::begin(start), std::end(start), w.PosColuna);
    u->CMB_COL->setCurrentIndex(5);
    w.CMB_COLSelect();
    QCOMPARE(u->ED_COL->text(), QString("18"));
    u->ED_COL->setText("28");
    QCOMPARE(QList<int>(std::begin(w.PosColuna), std::end(w.PosColuna)), QList<int>({28, 64, 100, 136, 172}));
    QCOMPARE(w.numberLabel(1, 5, 1)->x(), 172);
    QVERIFY(w.unsaved());
    testsupport::MessageRecorder recorder;
    recorder.answers << false;
    w.close();
}

void TestPos::closingAsksOnlyWithChanges()
{
    Fixture f(10, 2);
    testsupport::MessageRecorder recorder;
    {
        TForm_pos w(f.context);
        w.show();
        w.ui()->ED_POS_ROD_LIN->setText("700");
        recorder.answers << true;
        w.close();
        QCOMPARE(recorder.messages.size(), 1);
        QCOMPARE(
            recorder.messages[0].text,
            QString("Você fez alterações na personalização da cartela e não salvou, deseja salvar agora?"));
        QCOMPARE(recorder.messages[0].caption, QString("Valtremonia 6.0"));
        QVERIFY(recorder.messages[0].defaultYes);
    }
    QCOMPARE(f.store().require(LayoutRowKey::firstRow(2, "A4", 0)).rodLin, 706);
    recorder.messages.clear();
    {
        TForm_pos w(f.context);
        w.show();
        w.close();
    }
    QVERIFY(recorder.messages.isEmpty());
}

// A picture file that is gone when the designer opens keeps its stored path through a save.
void TestPos::missingPictureKeepsItsPath()
{
    Fixture f(24, 2, 0, "A5");
    const QString gone = f.folder.file("apagada.jpg");
    f.store().update(LayoutRowKey::firstRow(2, "A5", 0), {{"Imagem_fundo", gone}, {"Modo_imagem", "E"}});
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(!w.ui()->img_fundoA5->isVisible());
    w.ui()->ED_POS_CAB_COL->setText("33");
    w.botaoSalvarAtivoClick();
    const auto first = f.store().require(LayoutRowKey::firstRow(2, "A5", 0));
    QCOMPARE(first.imagemFundo, gone);
    QCOMPARE(first.modoImagem, QString("E"));
}

void TestPos::removingThePicture()
{
    Fixture f(20, 2, 0, "A5");
    const QString art = f.folder.file("arte.png");
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    QVERIFY(img.save(art));
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    QVERIFY(w.Open_figuraCanClose(art));
    QVERIFY(w.ui()->img_fundoA5->isVisible());
    QCOMPARE(w.ModoImagemFundo, QString("N"));
    QCOMPARE(f.store().require(LayoutRowKey::firstRow(2, "A5", 0)).imagemFundo, art);
    w.EmModoExtendido1Click();
    QVERIFY(w.ui()->img_fundoA5->hasScaledContents());
    QCOMPARE(f.store().require(LayoutRowKey::firstRow(2, "A5", 0)).modoImagem, QString("E"));

    recorder.answers << false;
    w.RemoverImagem1Click();
    QCOMPARE(recorder.messages.last().text, QString("Deseja Realmente Remover a Imagem de Fundo?"));
    QVERIFY(w.ui()->img_fundoA5->isVisible());
    recorder.answers << true;
    w.RemoverImagem1Click();
    QVERIFY(!w.ui()->img_fundoA5->isVisible());
    const auto first = f.store().require(LayoutRowKey::firstRow(2, "A5", 0));
    QVERIFY(first.imagemFundo.isEmpty());
    QVERIFY(first.modoImagem.isEmpty());
}

// The layout keeps a picture's path in 255 characters. A picture chosen from deeper in
// the disk is refused with a message, leaving the stored picture as it was; were its path
// cut to fit, the next opening would find no file and show no picture, without a word.
void TestPos::pictureWithTooLongAPathIsRefused()
{
    Fixture f(20, 2, 0, "A5");
    const QString kept = f.folder.file("arte.png");
    QImage img(50, 50, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    QVERIFY(img.save(kept));
    QDir deep(f.folder.path());
    while (deep.filePath("arte.png").size() <= kPictureFileWidth) {
        QVERIFY(deep.mkdir(QString(60, QChar('p'))));
        QVERIFY(deep.cd(QString(60, QChar('p'))));
    }
    const QString tooLong = deep.filePath("arte.png");
    QVERIFY(img.save(tooLong));

    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    QVERIFY(w.Open_figuraCanClose(kept));
    QVERIFY(!platform::guarded([&] { w.Open_figuraCanClose(tooLong); }));
    QCOMPARE(recorder.texts().last(),
             QString("O caminho da imagem \"%1\" passa de 255 caracteres e não cabe no layout. Copie a "
                     "imagem para uma pasta de caminho mais curto e escolha-a de lá.")
                 .arg(QDir::toNativeSeparators(tooLong)));
    QCOMPARE(w.ArquivoImagemFundo, kept);
    QCOMPARE(f.store().require(LayoutRowKey::firstRow(2, "A5", 0)).imagemFundo, kept);
    QVERIFY(w.ui()->img_fundoA5->isVisible());
    QCOMPARE(w.ui()->img_fundoA5->pixmap().toImage().pixelColor(1, 1), QColor(Qt::cyan));
}

void TestPos::gridToggle()
{
    Fixture f(20, 1);
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(u->grade->isVisible());
    QCOMPARE(u->OcultarGrades1->text(), QString("&Ocultar Grades"));
    w.OcultarGrades1Click();
    QVERIFY(!u->grade->isVisible());
    QVERIFY(!platform::Settings().readBool("Grade", true));
    QVERIFY(u->BotaoGrade->isVisible());
    w.OcultarGrades1Click();
    QVERIFY(u->grade->isVisible());
    QCOMPARE(u->OcultarGrades1->text(), QString("&Ocultar Grandes"));
    QVERIFY(platform::Settings().readBool("Grade", false));
}

void TestPos::backgroundCases()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("apagada.jpg");
    auto b = loadBackground(missing, "E");
    QVERIFY(b.image.isNull());
    QVERIFY(!b.error);
    QCOMPARE(b.path, missing); // the stored path is kept
    QCOMPARE(b.mode, QString("E"));

    const QString broken = dir.filePath("quebrada.jpg");
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("isto não é uma imagem");
    f.close();
    b = loadBackground(broken, "N");
    QVERIFY(b.image.isNull());
    QVERIFY(b.error);
    QCOMPARE(b.error->text,
             "Houve um erro ao carregar essa imagem: " + broken +
                 "     Tente excluí-la do Personalizador indo ao menu Opçõe/Arte de Fundo/Remover imagem");
    QCOMPARE(b.error->caption, QString("Valtremonia"));
    QCOMPARE(b.path, broken);

    const QString good = dir.filePath("arte.png");
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    QVERIFY(img.save(good));
    b = loadBackground(good, "N");
    QCOMPARE(b.image.size(), QSize(40, 30));
    QVERIFY(!b.error);

    // A bare name, as a transferred folder stores it, is found in the program folder in
    // any letter case, whatever the current folder; the stored name stays bare.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    b = loadBackground("ARTE.PNG", "E", dir.path());
    QDir::setCurrent(before);
    QCOMPARE(b.image.size(), QSize(40, 30));
    QCOMPARE(b.path, QString("ARTE.PNG"));
    QVERIFY(!b.error);
    QVERIFY(loadBackground("arte.png", "E").image.isNull()); // no program folder given
}

// "Linha" stored in the settings: the line panel shows and every block is one line.
void TestPos::linhaArrangement()
{
    Fixture f(10, 2);
    f.store().update(LayoutRowKey::of(2, 1, "A4", 0, 1),
                     {{"Pos_ColMod2", 40}, {"Pos_LinMod2", 300}, {"DLMod2", 35}});
    platform::Settings().writeString("ConjNumeroMod", "Linha");
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QCOMPARE(w.ModoConjNumero, QString("Linha"));
    QVERIFY(u->RadioButton9->isChecked());
    QVERIFY(u->Panel_mod2->isVisible());
    QCOMPARE(u->Panel_mod2->pos(), QPoint(453, 27));
    QCOMPARE(w.numberLabel(1, 1, 2)->pos(), QPoint(75, 300));
    QCOMPARE(w.numberLabel(1, 5, 2)->pos(), QPoint(355, 300));
    QCOMPARE(u->shp_quadroC->geometry(), QRect(42, 300, 341, 20));
    QVERIFY(!w.numberLabel(1, 1, 3)->isVisible());
    QVERIFY(!w.unsaved());
    u->ed_espMod2->setText("20");
    QCOMPARE(w.numberLabel(1, 5, 2)->x(), 40 + 9 * 20);
    w.botaoSalvarAtivoClick();
    QCOMPARE(f.store().require(LayoutRowKey::of(2, 1, "A4", 0, 1)).dlMod2, 20);
}

void TestPos::printHandsTheRequestOver()
{
    Fixture f(20, 3, 2);
    std::optional<PrintRequest> got;
    setPrintHandler(20, [&](const PrintRequest& r) { got = r; });
    testsupport::MessageRecorder recorder;
    {
        TForm_pos w(f.context);
        w.setPageLabels("Vertical", "A4", "Tripla");
        w.show();
        auto* u = w.ui();
        w.ui()->ED_POS_CAB_COL->setText("44");
        w.BOTAO_IMPRIMIRClick();
        QVERIFY(!w.unsaved()); // opening the print panel saved the pending change
        QVERIFY(u->Panel_impre_pos->isVisible());
        u->Edit_DE->setText("5");
        u->Edit_ATE->setText("21");
        QVERIFY(!platform::guarded([&] { w.Img_botaoImprimirClick(); }));
        QCOMPARE(
            recorder.texts().last(),
            QString("Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo!"));
        QVERIFY(!got);
        u->Edit_ATE->setText("4");
        w.Img_botaoImprimirClick();
        QCOMPARE(recorder.texts().last(),
                 QString("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:"));
        u->Edit_ATE->setText("20");
        u->check_NaoValid->setChecked(true);
        w.Img_botaoImprimirClick();
        QVERIFY(got);
        QVERIFY(!u->Panel_impre_pos->isVisible());
    }
    setPrintHandler(20, {});
    QCOMPARE(got->numQuadros, 9);
    QCOMPARE(got->totalPremios, 3);
    QCOMPARE(got->formato, QString("A4"));
    QCOMPARE(got->de, 5);
    QCOMPARE(got->ate, 20);
    QVERIFY(got->naoValid);
    QCOMPARE(got->modoConjNumero, QString("Bloco"));
    QCOMPARE(got->totalCaption, QString("/020"));
    // The request reads the saved rows.
    const auto first = got->row(LayoutRowKey::firstRow(3, "A4", 2));
    QVERIFY(first);
    QCOMPARE(first->cabCol.value_or(0), 44);
    QVERIFY(got->row(LayoutRowKey::of(3, 3, "A4", 2, 3)));
}

void TestPos::colourOfCardNumbersSavesAtOnce()
{
    Fixture f(20, 1);
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    TForm_pos::setColour(u->ColorBox2, 255);
    w.ColorBox2Select();
    QVERIFY(!w.unsaved());
    QCOMPARE(u->Cartela_rod->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(f.store().require(LayoutRowKey::firstRow(1, "A4", 0)).corCr, 255);
    // A size only marks the page.
    u->cmb_fonterod->setEditText("22");
    w.cmb_fonterodSelect();
    QVERIFY(w.unsaved());
    QCOMPARE(u->Cartela_rod->font().pointSize(), 22);
    testsupport::MessageRecorder recorder;
    recorder.answers << false;
    w.close();
}

// F10 puts the block on the starting grid with both choosers on "TD"; nothing is written
// until the next save.
void TestPos::f10ResetsTheBlock()
{
    Fixture f(20, 3);
    const auto key = LayoutRowKey::of(3, 1, "A4", 0, 1);
    const int col2Before = f.store().require(key).col[1];
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QTest::keyClick(&w, Qt::Key_F10);
    QCOMPARE(recorder.texts().join("|"),
             QString("Numeros reposicionados no Inicio da Página de Montagem. Verifique e "
                     "volte a ajustar como Desejar"));
    QCOMPARE(u->CMB_COL->currentText(), QString("TD"));
    QCOMPARE(u->CMB_LIN->currentText(), QString("TD"));
    QCOMPARE(u->ED_COL->text(), QString("18"));
    QCOMPARE(QList<int>(w.PosColuna, w.PosColuna + 5), (QList<int>{18, 64, 100, 136, 172}));
    QCOMPARE(QList<int>(w.PosLinha, w.PosLinha + 4), (QList<int>{18, 54, 90, 126}));
    QCOMPARE(w.numberLabel(1, 2, 3)->pos(), QPoint(64, 90));
    // A following change of ED_COL to 19 moves every column by one pixel.
    u->ED_COL->setText("19");
    QCOMPARE(QList<int>(w.PosColuna, w.PosColuna + 5), (QList<int>{19, 65, 101, 137, 173}));
    QVERIFY(w.unsaved());
    QCOMPARE(f.store().require(key).col[1], col2Before);
}

void TestPos::twoPerSheetBox_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("usar");
    QTest::newRow("single A5") << 0 << "A5" << true << "S";
    QTest::newRow("single A4 refused") << 0 << "A4" << false << "";
    QTest::newRow("double A5 refused") << 1 << "A5" << false << "";
}

// The box acts on its change, so a keyboard toggle sets the flag as a click does.
void TestPos::twoPerSheetBox()
{
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(bool, kept);
    QFETCH(QString, usar);
    Fixture f(20, 3, chance, format);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    w.BOTAO_IMPRIMIRClick();
    u->check_2P->setFocus();
    QTest::keyClick(u->check_2P, Qt::Key_Space);
    QCOMPARE(u->check_2P->isChecked(), kept);
    QCOMPARE(w.Usa2PaginasPorFolha, quint8(kept ? 1 : 0));
    QCOMPARE(recorder.messages.isEmpty(), kept);
    platform::Settings settings;
    QCOMPARE(settings.readString("USAR_2P"), usar);
}

// In the print range fields "a" and "," are dropped; digits and "-" are taken.
void TestPos::printRangeKeys()
{
    Fixture f(20, 3);
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    w.BOTAO_IMPRIMIRClick();
    u->Edit_DE->clear();
    QTest::keyClicks(u->Edit_DE, "1a,2-3");
    QCOMPARE(u->Edit_DE->text(), QString("12-3"));
    u->Edit_ATE->clear();
    QTest::keyClicks(u->Edit_ATE, "x20");
    QCOMPARE(u->Edit_ATE->text(), QString("20"));
}

// F8 on "01" then "02" confirmed: block 2 keeps its first column and row and takes the
// spacing of block 1; its row is written at once and the panel stays open.
void TestPos::f8ExportsTheSpacing()
{
    Fixture f(20, 3, 1);
    auto store = f.store();
    const auto sourceKey = LayoutRowKey::of(3, 1, "A4", 1, 1);
    const auto targetKey = LayoutRowKey::of(3, 2, "A4", 1, 1);
    store.update(sourceKey, {{"COL1", 36},
                             {"COL2", 96},
                             {"COL3", 156},
                             {"COL4", 216},
                             {"COL5", 276},
                             {"LINHA1", 206},
                             {"LINHA2", 246},
                             {"LINHA3", 286},
                             {"LINHA4", 326}});
    const auto before = store.require(targetKey);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QTest::keyClick(&w, Qt::Key_F8);
    QVERIFY(u->Panel_exportarPos->isVisible());
    QCOMPARE(u->LBL_Premio_Exportar->text(), QString("01"));
    QCOMPARE(u->CMB_PREMIO_EXP->count(), 6);
    QCOMPARE(u->CMB_PREMIO_EXP->itemText(3), QString("1D"));
    QCOMPARE(u->CMB_PREMIO_EXP->currentIndex(), -1);
    w.btn_confirmarExportClick();
    QCOMPARE(recorder.texts().join("|"), QString("Você deve informar um Prêmio no campo \"PARA O PRÊMIO\""));
    u->CMB_PREMIO_EXP->setCurrentIndex(0);
    w.btn_confirmarExportClick();
    QVERIFY(recorder.texts().last().startsWith("A Exportação de posições/espaçamento deverá ser"));
    QCOMPARE(w.PremioAtual, QString("01"));
    u->CMB_PREMIO_EXP->setCurrentIndex(1);
    w.btn_confirmarExportClick();
    QCOMPARE(w.PremioAtual, QString("02"));
    QVERIFY(u->Panel_exportarPos->isVisible());
    QVERIFY(!w.unsaved());
    const auto row = store.require(targetKey);
    QCOMPARE(row.col[0], before.col[0]);
    QCOMPARE(row.linha[0], before.linha[0]);
    for (int c = 1; c < 5; ++c)
        QCOMPARE(row.col[c] - row.col[c - 1], 60);
    for (int r = 1; r < 4; ++r)
        QCOMPARE(row.linha[r] - row.linha[r - 1], 40);
    QCOMPARE(row.linha[4], before.linha[4]);
    // Dragged by its bar, the panel moves with the cursor, the grabbed point kept under it.
    QWidget* bar = u->img_barra_exporta;
    const QPoint start = u->Panel_exportarPos->pos();
    const QPoint grab(40, 8);
    QMouseEvent press(QEvent::MouseButtonPress, grab, bar->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    const QPoint to = grab + QPoint(-100, 30);
    QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QCOMPARE(u->Panel_exportarPos->pos(), start + QPoint(-100, 30));
    // Another prize button closes the panel.
    w.LBL_PClick(3);
    QVERIFY(!u->Panel_exportarPos->isVisible());
}

// A page that uses the total shows it right after the top card number, 5 pixels lower when
// the card number is 3 points or more larger.
void TestPos::totalLabelFollowsTheCardNumber()
{
    Fixture f(25, 5);
    f.store().update(LayoutRowKey::firstRow(5, "A4", 0),
                     {{"UsaTotalPrep", "S"}, {"TamFontTotalPrep", 16}, {"TFONTE", 20}});
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(u->Cartela_TotalPrep->isVisible());
    QCOMPARE(u->Cartela_TotalPrep->font().pointSize(), 16);
    QCOMPARE(w.AjusteTopoTotalPrep, quint8(5));
    QCOMPARE(u->Cartela_TotalPrep->pos(),
             QPoint(u->Cartela_cab->x() + u->Cartela_cab->width(), u->Cartela_cab->y() + 5));
}

// Esc goes the way of the close button: with an unsaved change it asks whether to save;
// "Sim" saves and closes, "Não" closes without saving; without changes it closes at once.
void TestPos::escapeAsksLikeTheCloseButton_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("storedCol1"); // -1: the row as it was
    QTest::newRow("edit, Sim") << true << true << 1 << 36;
    QTest::newRow("edit, Não") << true << false << 1 << -1;
    QTest::newRow("no edit") << false << false << 0 << -1;
}

void TestPos::escapeAsksLikeTheCloseButton()
{
    QFETCH(bool, edit);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(int, storedCol1);
    Fixture f(20, 3);
    const int before = f.store().require(LayoutRowKey::of(3, 1, "A4", 0, 1)).col[0];
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    if (edit) {
        QTest::keyClick(u->ED_COL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(u->ED_COL, "40");
        QVERIFY(w.unsaved());
    }
    recorder.answers << answer;
    QTest::keyClick(u->ED_COL, Qt::Key_Escape);
    QCOMPARE(recorder.messages.size(), questions);
    if (questions)
        QCOMPARE(
            recorder.messages[0].text,
            QString("Você fez alterações na personalização da cartela e não salvou, deseja salvar agora?"));
    QVERIFY(!w.isVisible());
    QCOMPARE(f.store().require(LayoutRowKey::of(3, 1, "A4", 0, 1)).col[0],
             storedCol1 < 0 ? before : storedCol1);
}

// The QR code and the security-code text stand where their row prints them, also when the
// stored place equals the design text of its field.
void TestPos::securitySampleStandsWhereItPrints_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QPoint>("at");
    QTest::newRow("QR at the fields' design texts") << "Q" << QPoint(682, 34);
    QTest::newRow("QR elsewhere") << "Q" << QPoint(300, 90);
    QTest::newRow("text at the fields' design texts") << "C" << QPoint(525, 63);
}

void TestPos::securitySampleStandsWhereItPrints()
{
    QFETCH(QString, type);
    QFETCH(QPoint, at);
    Fixture f(25, 5);
    f.store().update(LayoutRowKey::firstRow(5, "A4", 0),
                     {{"Tipo_Seg", type}, {"QRV_CS_Col", at.x()}, {"QRV_CS_Lin", at.y()}, {"Tam_QRV", 85}});
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QWidget* sample = type == "Q" ? static_cast<QWidget*>(u->IMG_QRCODE) : u->LBL_COD_CS;
    QVERIFY(sample->isVisible());
    QCOMPARE(sample->pos(), at);
    QCOMPARE((type == "Q" ? u->UP_QRCODE_LEFT : u->UP_CS_LEFT)->value(), at.x());
    QVERIFY(!w.unsaved());
}

// "INICIAR IMPRESSÃO" saves what is pending and opens the print panel.
void TestPos::startPrintingButtonOpensThePrintPanel()
{
    Fixture f(20, 3);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    QCOMPARE(u->Image58->text(), QString("INICIAR IMPRESSÃO"));
    QVERIFY(u->Image58->isVisible());
    // No part of the button lies under the prize panel beside it.
    QVERIFY(u->Img_painelPremios->isVisible() || u->Img_painelPremiosMaior->isVisible());
    const QRect button(u->Image58->mapTo(&w, QPoint(0, 0)), u->Image58->size());
    for (QWidget* panel :
         {static_cast<QWidget*>(u->Img_painelPremios), static_cast<QWidget*>(u->Img_painelPremiosMaior)})
        if (panel->isVisible())
            QVERIFY2(!button.intersects(QRect(panel->mapTo(&w, QPoint(0, 0)), panel->size())),
                     qPrintable(panel->objectName()));
    QTest::keyClick(u->ED_COL, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(u->ED_COL, "50");
    QVERIFY(w.unsaved());
    QTest::mouseClick(u->Image58, Qt::LeftButton);
    QVERIFY(!w.unsaved());
    QCOMPARE(f.store().require(LayoutRowKey::of(3, 1, "A4", 0, 1)).col[0], 46);
    QVERIFY(u->Panel_impre_pos->isVisible());
    QCOMPARE(u->Panel_impre_pos->pos(), QPoint(882, 55));
    QVERIFY(recorder.messages.isEmpty());
}

// A size typed into the size box is applied and stored only within the range; a size
// outside it is refused with the block's name, and nothing is stored.
void TestPos::fontSizeOutsideTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::newRow("999") << "999" << -1;
    QTest::newRow("5") << "5" << -1;
    QTest::newRow("-3") << "-3" << -1;
    QTest::newRow("22") << "22" << 22;
    QTest::newRow("30") << "30" << 30;
    QTest::newRow("0, the design size") << "0" << 0;
}

void TestPos::fontSizeOutsideTheList()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Fixture f(20, 3);
    const auto before = f.store().require(LayoutRowKey::of(3, 2, "A4", 0, 1)).fonte;
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    w.LBL_PClick(2);
    QLineEdit* sizeEdit = u->cmb_fonte->lineEdit();
    QTest::keyClick(sizeEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sizeEdit, typed);
    QTest::keyClick(sizeEdit, Qt::Key_Return);
    QTest::mouseClick(u->botaoSalvarAtivo, Qt::LeftButton);
    const auto row = f.store().require(LayoutRowKey::of(3, 2, "A4", 0, 1));
    if (stored < 0) {
        QVERIFY2(recorder.messages.size() == 1, qPrintable(recorder.texts().join("|")));
        QCOMPARE(
            recorder.messages[0].text,
            QString("O tamanho da fonte %1 não é aceito para o 2º Prêmio. Escolha um tamanho de 6 a 30 (ou "
                    "0 para o tamanho padrão).")
                .arg(typed));
        QCOMPARE(row.fonte, before);
        QVERIFY(w.unsaved());
        recorder.answers << false;
    } else {
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join("|")));
        QCOMPARE(row.fonte.value_or(-1), stored);
        QVERIFY(!w.unsaved());
    }
}

// A damaged layout row is reported as a missing one is: the message names the prize and
// the field, instead of a block drawn white on white or a column read as 0.
void TestPos::damagedRowsAreNamed_data()
{
    QTest::addColumn<int>("prize");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("found");
    QTest::newRow("colour of a block")
        << 2 << "COR" << QVariant(16777214)
        << "o campo COR tem a cor 16777214, que não é uma das dezesseis cores do Personalizador";
    QTest::newRow("colour of the card numbers")
        << 1 << "COR_CR" << QVariant(-1)
        << "o campo COR_CR tem a cor -1, que não é uma das dezesseis cores do Personalizador";
    QTest::newRow("text in a column")
        << 3 << "COL2" << QVariant("abc") << "o campo COL2 tem o texto 'abc' no lugar de um número";
    QTest::newRow("text in a row") << 2 << "LINHA4" << QVariant("12px")
                                   << "o campo LINHA4 tem o texto '12px' no lugar de um número";
}

void TestPos::damagedRowsAreNamed()
{
    QFETCH(int, prize);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, found);
    Fixture f(20, 3);
    const auto key = LayoutRowKey::of(3, prize, "A4", 0, 1);
    f.store().update(key, {{field, value}});
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    const QString expected =
        QString("A tabela de posições pos.db tem a linha do %1º prêmio danificada (%2): %3. "
                "Reinstale as tabelas de posições do Personalizador.")
            .arg(prize)
            .arg(key.describe(), found);
    QVERIFY2(recorder.texts().contains(expected), qPrintable(recorder.texts().join("|")));
    // The print reads the rows the same way and refuses them.
    std::optional<common::LayoutRow> read;
    QVERIFY(!platform::guarded([&] { read = w.printRequest().row(key); }));
    QCOMPARE(recorder.texts().last(), expected);
}

// A colour outside the sixteen on prize 2's row: after the message the designer does not
// open, so the position the organiser meant to type and save (which went into prize 2's row
// with prize 1's columns) cannot be saved; the table stays byte for byte as it was.
void TestPos::damagedRowOpensNoDesigner()
{
    Fixture f(20, 3);
    f.store().update(LayoutRowKey::of(3, 2, "A4", 0, 1), {{"COR", 12345}});
    const QByteArray before = f.tableBytes();
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    QCoreApplication::processEvents();
    QCOMPARE(recorder.texts().size(), 1);
    QVERIFY(recorder.texts().first().startsWith(
        "A tabela de posições pos.db tem a linha do 2º prêmio danificada"));
    if (w.isVisible()) {
        auto* u = w.ui();
        QTest::keyClick(u->ED_COL, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(u->ED_COL, "150");
        QTest::mouseClick(u->botaoSalvarAtivo, Qt::LeftButton);
    }
    QVERIFY(!w.isVisible());
    QCOMPARE(f.tableBytes(), before);
}

// The designer opened on a screen smaller than its design size (the reference screen is
// 1366 x 768) lies within the screen's free area, its prize panel and quick guide included.
void TestPos::designerFitsTheScreen()
{
    Fixture f(20, 3);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    const auto fits = [&w] {
        const QRect area = w.screen()->availableGeometry();
        return area.contains(w.frameGeometry()) ? QString()
                                                : QStringLiteral("%1x%2 on a screen of %3x%4")
                                                      .arg(w.frameGeometry().width())
                                                      .arg(w.frameGeometry().height())
                                                      .arg(area.width())
                                                      .arg(area.height());
    };
    // As shown, before the window manager makes it active (and maximises it), and after.
    w.show();
    QVERIFY(testsupport::keepPicture(w, "designer-on-the-screen"));
    QVERIFY2(fits().isEmpty(), qPrintable(fits()));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY2(fits().isEmpty(), qPrintable(fits()));
}

void TestPos::unreadableLayoutTableIsToldOnce_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: the file is missing
    QTest::addColumn<QString>("told");
    QTest::newRow("missing") << QByteArray() << "Tabela não encontrada: %1. ";
    QTest::newRow("damaged") << QByteArray("not a table at all, only some text written over it")
                             << "O arquivo %1 não é uma tabela do sistema: está danificado ou foi "
                                "substituído. Restaure os Dados com a Cópia de Segurança(Backup).";
}

// The opening reads the layout table, then the prize blocks it shows: a table that cannot
// be read is told once, and the designer opens blank.
void TestPos::unreadableLayoutTableIsToldOnce()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    Fixture f(20, 3);
    const QString path = f.folder.file(f.table.tableName());
    QVERIFY(QFile::remove(path));
    if (!content.isEmpty()) {
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(content);
    }
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    QCOMPARE(recorder.texts(), QStringList{told.arg(path)});
    QVERIFY(w.isVisible());
}

// A position typed off the page is taken as typed; the save and the print name what lies
// outside.
void TestPos::offPageElementsAreNamed()
{
    Fixture f(20, 3);
    bool printed = false;
    setPrintHandler(20, [&](const PrintRequest&) { printed = true; });
    const auto unset = qScopeGuard([] { setPrintHandler(20, {}); });
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    w.LBL_PClick(2);
    QTest::keyClick(u->ED_COL, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(u->ED_COL, "99999");
    QVERIFY(recorder.messages.isEmpty());
    QTest::mouseClick(u->botaoSalvarAtivo, Qt::LeftButton);
    QCOMPARE(f.store().require(LayoutRowKey::of(3, 2, "A4", 0, 1)).col[0], 99995);
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages[0].kind, platform::messages::Kind::Warning);
    QCOMPARE(recorder.messages[0].text,
             QString("ATENÇÃO... Os elementos abaixo estão fora da página e não sairão impressos (ou sairão "
                     "cortados):\n\n2º Prêmio, coluna B\n\nCorrija a posição deles no Personalizador."));

    QTest::mouseClick(u->BOTAO_IMPRIMIR, Qt::LeftButton);
    QTest::mouseClick(u->Img_botaoImprimir, Qt::LeftButton);
    QCOMPARE(recorder.messages.size(), 2);
    QVERIFY(recorder.messages[1].text.contains("\n2º Prêmio, coluna B\n"));
    QVERIFY(printed);
}

// The rows that ship with the installation draw every element on its page, so that no
// warning greets a user who has moved nothing.
void TestPos::shippedLayoutsLieOnThePage()
{
    testsupport::ProgramFolder folder;
    data::Database db{QStringLiteral("BingoQz")};
    db.setFolder(folder.path());
    for (const int model : {20, 25, 24, 15, 10}) {
        data::Table table(&db, common::CardModel::byNumbers(model).layoutTableFile());
        QSqlQuery q = table.exec(QStringLiteral("SELECT * FROM %1").arg(table.sqlName()), {});
        int rows = 0;
        while (q.next()) {
            ++rows;
            const common::LayoutRow row = LayoutStore::fromRecord(q.record());
            // The rows serve both orientations; they are laid out for portrait pages (P3 is
            // always the landscape third of a sheet).
            const int disposition = row.key.formato == "P3" ? 1 : 0;
            auto elements = pagegeometry::blockElements("bloco", pagegeometry::placesOf(row, model, false));
            if (row.key.isFirstRow())
                elements << pagegeometry::cardElements(row, true);
            const QStringList outside =
                pagegeometry::outsideThePage(pagegeometry::pageSize(row.key.formato, disposition), elements);
            QVERIFY2(
                outside.isEmpty(),
                qPrintable(
                    QString("%1 %2: %3").arg(table.tableName(), row.key.describe(), outside.join(", "))));
        }
        QVERIFY(rows > 0);
    }
}

// The names of both colour lists stand out from the open list's background.
void TestPos::colourListsAreLegible()
{
    Fixture f(20, 3);
    testsupport::MessageRecorder recorder;
    TForm_pos w(f.context);
    w.show();
    auto* u = w.ui();
    for (QComboBox* box : {u->ColorBox1, u->ColorBox2}) {
        box->showPopup();
        QAbstractItemView* view = box->view();
        QTRY_VERIFY(view->isVisible());
        const QImage list = view->grab().toImage();
        QVERIFY(testsupport::keepPicture(list, box->objectName() + "_lista"));
        // The last name ("White", whose swatch is as light as the letters): its letters
        // against the list's background, right of the swatch.
        const QRect item = view->visualRect(box->model()->index(15, 0)).intersected(list.rect());
        QVERIFY(!item.isEmpty());
        // The list's background is the commonest shade there; the letters are the shade
        // farthest from it.
        QMap<int, int> shades;
        for (int x = item.left() + 28; x < item.right() - 4; ++x)
            for (int y = item.top(); y <= item.bottom(); ++y)
                ++shades[list.pixelColor(x, y).lightness()];
        int background = 0;
        for (auto it = shades.cbegin(); it != shades.cend(); ++it)
            if (it.value() > shades.value(background))
                background = it.key();
        int contrast = 0;
        for (auto it = shades.cbegin(); it != shades.cend(); ++it)
            contrast = qMax(contrast, qAbs(it.key() - background));
        QVERIFY2(contrast > 120, qPrintable(QString("%1: contrast %2 on lightness %3")
                                                .arg(box->objectName())
                                                .arg(contrast)
                                                .arg(background)));
        box->hidePopup();
    }
}

QTEST_MAIN(TestPos)
#include "tst_pos.moc"
