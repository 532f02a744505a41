// The designer window's card-level marks, total and conference-line panels, drags, keys,
// wheel and help, on an open event.

#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "data/table.h"
#include "designer/designerwidgets.h"
#include "designer/layoutstore.h"
#include "designer/pagegeometry.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "fakeopener.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "report/outsidetools.h"
#include "sqlitereader.h"
#include "testsupport.h"
#include "ui_unt_pos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace designer;
using common::LayoutRowKey;

namespace {

// An open event and the designer's inputs for a page of `model` with `prizes` prizes.
struct Page : testsupport::OpenEvent
{
    data::Table table;
    DesignerContext context;
    int prizes;
    QString format;
    int chance;

    Page(int model, int prizes, int chance = 0, const QString& format = "A4")
        : table(module->Database1, common::CardModel::byNumbers(model).layoutTableFile()), prizes(prizes),
          format(format), chance(chance)
    {
        context.ModeloAtual = model;
        context.FormatoAtual = format;
        context.choice.chance = chance;
        context.choice.format = format;
        context.choice.formatIndex = format == "A4" ? 0 : format == "A5" ? 1 : 2;
        context.choice.disposition = format == "P3" ? 1 : 0;
        context.choice.totalCart = "320";
        context.choice.totalPremio = QString::number(prizes);
        context.database = module->Database1;
        context.programFolder = folder.path();
    }
    LayoutStore store() { return LayoutStore(table); }
    common::LayoutRow first() { return store().require(LayoutRowKey::firstRow(prizes, format, chance)); }
    void setFirst(const QVariantMap& values)
    {
        store().update(LayoutRowKey::firstRow(prizes, format, chance), values);
    }
    common::LayoutRow blockOne() { return store().require(LayoutRowKey::of(prizes, 1, format, chance, 1)); }
};

// Mouse events as the window receives them, at a cursor position on the screen.
void mouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButton which = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global), which, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses on `w`, moves the cursor by each step in turn and releases.
void drag(QWidget* w, const QList<QPoint>& steps, Qt::MouseButton button = Qt::LeftButton)
{
    QPoint at = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
    mouse(w, QEvent::MouseButtonPress, at, button);
    for (const QPoint& s : steps) {
        at += s;
        mouse(w, QEvent::MouseMove, at, button);
    }
    mouse(w, QEvent::MouseButtonRelease, at, button);
}

// Where a picture of the test goes: VALT_GRAB_DIR when it is set, to be looked at; else a
// scratch folder removed when the test ends.
QString grabFile(const QString& name)
{
    static const QTemporaryDir scratch;
    const QString dir = qEnvironmentVariable("VALT_GRAB_DIR", scratch.path());
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// What zbarimg reads from a picture: "TYPE:value" lines.
QStringList decode(const QImage& image, const QString& name)
{
    const QString file = grabFile(name);
    if (!image.save(file))
        return {};
    QProcess p;
    p.start("zbarimg", {"--quiet", file});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A sample as the screen shows it, enlarged pixel for pixel with a white margin so that a
// scanner finds its quiet zone.
QImage enlarged(QWidget* sample, int factor)
{
    const QImage shot = sample->grab().toImage();
    QImage out(shot.width() * factor + 80, shot.height() * factor + 80, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(QPoint(40, 40),
                shot.scaled(shot.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return out;
}

} // namespace

class TestPosMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpDocumentThatNoProgramOpensIsNamed_data();
    void helpDocumentThatNoProgramOpensIsNamed();
    void generalHelpOpensTheInstalledHelp();
    void videoLessonsThatNoBrowserOpensAreNamed();
    void barcodePanel();
    void securityElement_data();
    void securityElement();
    void securityPanelKeepsItsPlace();
    void sampleDragWritesOnRelease();
    void authenticationMark();
    void totalPanel();
    void conferenceLine();
    void sizeBoxesOutOfRange_data();
    void sizeBoxesOutOfRange();
    void conferenceLineRefusedForDoubleChance();
    void conferenceLineCells_data();
    void conferenceLineCells();
    void naturalSizeRedrawsTheLineFromBlockOne();
    void blockDragFollowsTheCursor();
    void columnAndRowFramesMoveOneWay();
    void cardNumberDragCarriesTheTotal();
    void linhaDragMovesTheLine();
    void printPanelSavesOpenPanels();
    void keysWheelAndHelp();
    void pageWithEveryMark();
};

// Barcode 2 stored 30 high opens with "25"; barcode 1 switched on with empty places goes
// to top 30, left 200, 33 high, and the save stores its row 6 lower.
void TestPosMarks::barcodePanel()
{
    Page page(20, 3);
    page.setFirst({{"Nbarra1", 0},
                   {"Codbarra1_Col", 0},
                   {"Codbarra1_Lin", 0},
                   {"Nbarra2", 30},
                   {"Codbarra2_Col", 300},
                   {"Codbarra2_Lin", 906}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(u->IMG_CODBARRA2->isVisible());
    QVERIFY(!u->IMG_CODBARRA1->isVisible());
    u->UsarCdigodeBarras1->trigger();
    QVERIFY(u->PANEL_CODBARRA->isVisible());
    QCOMPARE(u->PANEL_CODBARRA->pos(), QPoint(244, 202));
    QVERIFY(u->RadioButton4->isChecked());
    QCOMPARE(u->IMG_CODBARRA2->geometry(), QRect(300, 900, 67, 25));
    QVERIFY(!u->GroupBox1->isEnabled());

    u->ed_barra1_1->setText("");
    u->ed_barra1_2->setText("");
    u->CheckBox1->click();
    QVERIFY(u->GroupBox1->isEnabled());
    QCOMPARE(u->ed_barra1_1->text(), QString("30"));
    QCOMPARE(u->ed_barra1_2->text(), QString("200"));
    QVERIFY(u->RadioButton1->isChecked());
    QCOMPARE(u->IMG_CODBARRA1->geometry(), QRect(200, 30, 67, 33));
    QVERIFY(u->IMG_CODBARRA1->isVisible());
    // The top spin's up arrow moves the barcode up the page.
    u->Up_barra1_1->stepUp();
    QCOMPARE(u->ed_barra1_1->text(), QString("29"));
    u->ed_barra1_1->setText("100");
    QCOMPARE(u->IMG_CODBARRA1->y(), 100);

    u->BTN_SALVAR_BARRA->click();
    QCOMPARE(page.recorder.texts().last(), QString("Dados gravados com sucesso!"));
    QVERIFY(!u->PANEL_CODBARRA->isVisible());
    const auto first = page.first();
    QCOMPARE(first.codbarra1Lin, 106);
    QCOMPARE(first.codbarra1Col, 200);
    QCOMPARE(first.nbarra1, 33);
    QCOMPARE(first.nbarra2, 25);

    // Reopened, the panel shows 100 again; switched off and closed, barcode 1 is stored as unused.
    u->UsarCdigodeBarras1->trigger();
    QCOMPARE(u->ed_barra1_1->text(), QString("100"));
    u->CheckBox1->click();
    QVERIFY(!u->IMG_CODBARRA1->isVisible());
    u->Image56->click();
    QVERIFY(!u->PANEL_CODBARRA->isVisible());
    QCOMPARE(page.first().nbarra1, 0);
}

// The security element: ticking one box saves it at once with its place; the two boxes
// are never both ticked and one stored position serves both.
void TestPosMarks::securityElement_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("tipoSeg");
    QTest::addColumn<bool>("qrShown");
    QTest::addColumn<bool>("textShown");
    QTest::newRow("text to QR code") << "C"
                                     << "CHK_QRCODE"
                                     << "Q" << true << false;
    QTest::newRow("QR code to text") << "Q"
                                     << "CHK_CS"
                                     << "C" << false << true;
    QTest::newRow("QR code cleared") << "Q"
                                     << "CHK_QRCODE"
                                     << "" << false << false;
}

void TestPosMarks::securityElement()
{
    QFETCH(QString, stored);
    QFETCH(QString, click);
    QFETCH(QString, tipoSeg);
    QFETCH(bool, qrShown);
    QFETCH(bool, textShown);
    Page page(25, 5);
    page.setFirst(
        {{"Tipo_Seg", stored}, {"QRV_CS_Col", 600}, {"QRV_CS_Lin", 40}, {"Tam_QRV", 72}, {"TamFonte_CS", 0}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    if (stored == "Q")
        QCOMPARE(u->IMG_QRCODE->geometry(), QRect(600, 40, 72, 72));
    else
        QCOMPARE(u->LBL_COD_CS->pos(), QPoint(600, 40));
    u->UsarQRCodeCdigoSegurana1->trigger();
    QVERIFY(u->PANEL_CS->isVisible());
    QCOMPARE(u->RDB_QR_ALT72->isChecked(), stored == "Q");
    QCOMPARE(u->cmb_fontCS->currentText(), QString("10"));
    QCOMPARE(u->ed_POS_CS_LEFT->text(), QString("600"));
    QCOMPARE(u->ed_POS_QR_TOP->text(), QString("40"));
    w.findChild<QCheckBox*>(click)->click();
    QVERIFY(!(u->CHK_QRCODE->isChecked() && u->CHK_CS->isChecked()));
    QCOMPARE(u->IMG_QRCODE->isVisible(), qrShown);
    QCOMPARE(u->LBL_COD_CS->isVisible(), textShown);
    const auto first = page.first();
    QCOMPARE(first.tipoSeg, tipoSeg);
    QCOMPARE(first.qrvCsCol, 600);
    QCOMPARE(first.qrvCsLin, 40);
    if (tipoSeg == "C") {
        QCOMPARE(first.tamFonteCs, 10);
        QCOMPARE(u->LBL_COD_CS->pos(), QPoint(600, 40));
    }
}

// The security-code panel reopens where it was closed; saving closes it.
void TestPosMarks::securityPanelKeepsItsPlace()
{
    Page page(20, 2, 0, "A5");
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->UsarQRCodeCdigoSegurana1->trigger();
    QCOMPARE(u->PANEL_CS->pos(), QPoint(200, 250));
    // Dragged by its bar: the grabbed point stays under the cursor.
    const QPoint grab = u->img_barraQRCODE->mapToGlobal(QPoint(30, 8));
    mouse(u->img_barraQRCODE, QEvent::MouseButtonPress, grab);
    mouse(u->img_barraQRCODE, QEvent::MouseMove, grab + QPoint(40, 25));
    mouse(u->img_barraQRCODE, QEvent::MouseButtonRelease, grab + QPoint(40, 25));
    QCOMPARE(u->PANEL_CS->pos(), QPoint(240, 275));
    u->ed_POS_QR_LEFT->setText("300");
    u->IMG_FECHARQRC->click();
    QVERIFY(!u->PANEL_CS->isVisible());
    u->UsarQRCodeCdigoSegurana1->trigger();
    QCOMPARE(u->PANEL_CS->pos(), QPoint(240, 275));
    u->CHK_QRCODE->click();
    u->BTN_SALVAR_QRC_CS->setEnabled(true);
    u->BTN_SALVAR_QRC_CS->click();
    QVERIFY(!u->PANEL_CS->isVisible());
    QCOMPARE(page.first().tipoSeg, QString("Q"));
    QCOMPARE(page.first().tamQrv, 85);
}

// A sample dragged with its panel closed: the fields follow the cursor and the row is
// written on release; a press and release without movement writes nothing.
void TestPosMarks::sampleDragWritesOnRelease()
{
    Page page(20, 3);
    page.setFirst({{"Nbarra1", 33},
                   {"Codbarra1_Col", 392},
                   {"Codbarra1_Lin", 62},
                   {"Tipo_Seg", "C"},
                   {"QRV_CS_Col", 525},
                   {"QRV_CS_Lin", 63},
                   {"TamFonte_CS", 12}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QCOMPARE(u->IMG_CODBARRA1->pos(), QPoint(392, 56));
    drag(u->IMG_CODBARRA1, {});
    QCOMPARE(page.first().codbarra1Col, 392);
    drag(u->IMG_CODBARRA1, {QPoint(5, 0), QPoint(10, -6)});
    QCOMPARE(u->IMG_CODBARRA1->pos(), QPoint(407, 50));
    QCOMPARE(page.first().codbarra1Col, 407);
    QCOMPARE(page.first().codbarra1Lin, 56);
    drag(u->LBL_COD_CS, {QPoint(-25, 7)});
    QCOMPARE(u->LBL_COD_CS->pos(), QPoint(500, 70));
    const auto first = page.first();
    QCOMPARE(first.qrvCsCol, 500);
    QCOMPARE(first.qrvCsLin, 70);
    QCOMPARE(first.tamFonteCs, 12);
}

// The authentication mark: missing settings create C.A 0 and MostrarAUT 1; the menu entry
// switches it on and off; the name switch looks for "Aut"; a drag marks the page as changed
// and the main save writes its place.
void TestPosMarks::authenticationMark()
{
    Page page(20, 3);
    platform::Settings().remove("C.A");
    platform::Settings().remove("MostrarAUT");
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(!u->LBL_AutDigital->isVisible());
    QCOMPARE(platform::Settings().readInteger("C.A", -1), 0);
    QCOMPARE(platform::Settings().readInteger("MostrarAUT", -1), 1);
    u->UsaroCdigodaAutenticaodaValidao1->trigger();
    QVERIFY(u->LBL_AutDigital->isVisible());
    QCOMPARE(u->LBL_AutDigital->text(), QString("Aut:0000000000"));
    QCOMPARE(u->UsaroCdigodaAutenticaodaValidao1->text(),
             QString("Ocultar o Código da Autenticação da Validação"));
    QCOMPARE(platform::Settings().readInteger("C.A"), 1);
    u->OcultaronomeAUTdaImpresso1->trigger();
    QCOMPARE(u->LBL_AutDigital->text(), QString("0000000000"));
    QCOMPARE(platform::Settings().readInteger("MostrarAUT"), 0);
    QCOMPARE(u->OcultaronomeAUTdaImpresso1->text(), QString("Mostrar o nome AUT na Impressão"));

    const QPoint before = u->LBL_AutDigital->pos();
    drag(u->LBL_AutDigital, {QPoint(12, 3), QPoint(3, 2)});
    QCOMPARE(u->LBL_AutDigital->pos(), before + QPoint(15, 5));
    QVERIFY(w.unsaved());
    w.botaoSalvarAtivoClick();
    QCOMPARE(page.first().autDigCol, before.x() + 15);
    QCOMPARE(page.first().autDigLin, before.y() + 5);

    u->UsaroCdigodaAutenticaodaValidao1->trigger();
    QVERIFY(!u->LBL_AutDigital->isVisible());
    QCOMPARE(platform::Settings().readInteger("C.A"), 0);
}

// The total panel: the chooser shows 14 when no size is stored; ticking shows the label
// after the top card number, 5 pixels lower when the card number is 3 points larger; the
// digit menu reformats it; the save writes the page's first row.
void TestPosMarks::totalPanel()
{
    Page page(20, 3);
    page.setFirst({{"UsaTotalPrep", ""}, {"TamFontTotalPrep", 0}, {"TFONTE", 20}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(!u->Cartela_TotalPrep->isVisible());
    u->MostrarTotaldeCartelasemJogo1->trigger();
    QVERIFY(u->Panel_totalPrep->isVisible());
    QCOMPARE(u->cmb_fontTotalPrep->currentText(), QString("14"));
    u->cmb_fontTotalPrep->setCurrentText("18");
    u->chk_totalprep->click();
    QVERIFY(u->Cartela_TotalPrep->isVisible());
    QCOMPARE(w.AjusteTopoTotalPrep, quint8(0));
    QCOMPARE(u->Cartela_TotalPrep->pos(), u->Cartela_cab->geometry().topRight() + QPoint(1, 0));
    u->cmb_fontTotalPrep->setCurrentText("16");
    w.cmb_fontTotalPrepSelect();
    QCOMPARE(w.AjusteTopoTotalPrep, quint8(5));
    QCOMPARE(u->Cartela_TotalPrep->y(), u->Cartela_cab->y() + 5);
    u->N4Dgitos1->trigger();
    QCOMPARE(u->Cartela_TotalPrep->text(), QString("/0320"));
    QCOMPARE(platform::Settings().readInteger("FormatNumTotalPrep"), 4);
    u->btn_salvarTotalPre->click();
    QCOMPARE(page.recorder.texts().last(), QString("Dados Gravados com Sucesso!"));
    QVERIFY(!u->Panel_totalPrep->isVisible());
    QCOMPARE(page.first().usaTotalPrep, QString("S"));
    QCOMPARE(page.first().tamFontTotalPrep, 16);
    u->N3Dgitos1->trigger();
}

void TestPosMarks::sizeBoxesOutOfRange_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("element"); // empty: the size is taken
    const struct
    {
        const char* box;
        const char* element;
    } boxes[] = {{"cmb_fontecab", "número da cartela do topo"},
                 {"cmb_fonterod", "número da cartela do rodapé"},
                 {"cmb_fontCS", "código de segurança"},
                 {"cmb_fontTotalPrep", "total de cartelas em jogo"},
                 {"cmb_fontepos", "texto da linha de conferência"}};
    for (const auto& b : boxes)
        for (const char* typed : {"5", "31", "999", "abc"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(b.box), QLatin1String(typed))))
                << QString(b.box) << QString(typed) << QString::fromUtf8(b.element);
    QTest::newRow("cmb_fontCS, 14 typed by hand") << "cmb_fontCS"
                                                  << "14" << QString();
}

// Each size box of the card's elements, a size typed into it by hand and its panel's save
// clicked: a size outside 6 to 30 (or no number) is refused with the element's name, and the
// layout table is what it was, as sqlite3 reads it.
void TestPosMarks::sizeBoxesOutOfRange()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, element);
    Page page(20, 2);
    page.setFirst({{"Tipo_Seg", "C"}, {"QRV_CS_Col", 525}, {"QRV_CS_Lin", 63}, {"TamFonte_CS", 12}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QAbstractButton* save = nullptr;
    if (box == "cmb_fontCS") {
        u->UsarQRCodeCdigoSegurana1->trigger();
        QVERIFY(u->CHK_CS->isChecked());
        QVERIFY(!u->BTN_SALVAR_QRC_CS->isEnabled());
        save = u->BTN_SALVAR_QRC_CS;
    } else if (box == "cmb_fontTotalPrep") {
        u->MostrarTotaldeCartelasemJogo1->trigger();
        QTest::mouseClick(u->chk_totalprep, Qt::LeftButton);
        save = u->btn_salvarTotalPre;
    } else if (box == "cmb_fontepos") {
        u->UsarLinhadeConferncia1->trigger();
        QTest::mouseClick(u->RadioButton5, Qt::LeftButton);
        save = u->btn_salvarconf;
    } else {
        w.LBL_PClick(1);
        save = u->botaoSalvarAtivo;
    }
    const QString file = page.module->Database1->filePath(common::CardModel::byNumbers(20).layoutTableFile());
    const auto dump = [&file] { return testsupport::sqliteDump(file); };
    const QByteArray before = dump();
    QVERIFY2(before.contains("CREATE TABLE") && before.contains("INSERT INTO"), before.constData());
    page.recorder.messages.clear();
    QLineEdit* edit = w.findChild<QComboBox*>(box)->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QVERIFY(save->isVisible());
    QVERIFY(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    if (element.isEmpty()) {
        QCOMPARE(page.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
        QCOMPARE(page.first().tamFonteCs, typed.toInt());
        return;
    }
    QCOMPARE(page.recorder.texts(),
             QStringList{
                 QStringLiteral("O tamanho da fonte %1 não é aceito para o %2. Escolha um tamanho de 6 a 30 "
                                "(ou 0 para o tamanho padrão).")
                     .arg(typed, element)});
    QCOMPARE(dump(), before);
}

// The conference line: a spacing of 300 draws cells 300 apart and is stored whole; the
// spin goes only as far as keeps the line on the page.
void TestPosMarks::conferenceLine()
{
    Page page(10, 2);
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->UsarLinhadeConferncia1->trigger();
    QVERIFY(u->Panel_conferencia->isVisible());
    QCOMPARE(u->Panel_conferencia->pos(), QPoint(244, 202));
    QVERIFY(u->RadioButton7->isChecked());
    QVERIFY(!u->Ed_Linha_top->isEnabled());
    u->RadioButton5->click();
    QVERIFY(u->Ed_Linha_top->isEnabled());
    QVERIFY(u->btn_salvarconf->isEnabled());
    u->Ed_Linha_top->setText("1000");
    u->Ed_Linha_left->setText("40");
    u->Ed_esp_linha->setText("30");
    QVERIFY(w.conferenceCell(10)->isVisible());
    QVERIFY(!w.conferenceCell(11)->isVisible());
    QCOMPARE(w.conferenceCell(5)->pos(), QPoint(160, 1000));
    QCOMPARE(u->UpDown6->maximum(), (pagegeometry::pageSize("A4", 0).width() - 24 - 40) / 9);
    u->Ed_esp_linha->setText("300");
    QCOMPARE(w.conferenceCell(2)->x(), 340);
    u->cmb_fontepos->setCurrentIndex(0);
    Q_EMIT u->cmb_fontepos->activated(0);
    u->btn_salvarconf->click();
    QCOMPARE(page.recorder.texts().last(), QString("Posição gravada!"));
    QVERIFY(!u->Panel_conferencia->isVisible());
    const auto row = page.blockOne();
    QCOMPARE(row.tipoLinha, 1);
    QCOMPARE(row.posCT, 1000);
    QCOMPARE(row.posLL, 40);
    QCOMPARE(row.dl, 300);
    QCOMPARE(row.fonteConf, 0);
    // Size 0 is the cells' design size.
    QCOMPARE(w.conferenceCell(1)->font().pixelSize(), 19);
}

void TestPosMarks::conferenceLineRefusedForDoubleChance()
{
    Page page(20, 3, 1, "A5");
    const auto before = page.blockOne();
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->UsarLinhadeConferncia1->trigger();
    QVERIFY(u->Panel_conferencia->isVisible());
    u->RadioButton5->click();
    u->Ed_Linha_top->setText("900");
    u->btn_salvarconf->click();
    QCOMPARE(page.recorder.messages.last().caption, QString("Linha de Conferência"));
    QVERIFY(page.recorder.texts().last().startsWith("Linha de conferência não é permitido"));
    QVERIFY(u->Panel_conferencia->isVisible());
    QCOMPARE(page.blockOne().posCT, before.posCT);
    // Closing hides it anyway, still writing nothing.
    u->Image57->click();
    QVERIFY(!u->Panel_conferencia->isVisible());
    QCOMPARE(page.blockOne().tipoLinha, before.tipoLinha);
}

// A stored line is drawn when the page opens, one cell per number of the model; "P3"
// offers no conference line.
void TestPosMarks::conferenceLineCells_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("cells");
    QTest::newRow("60x10") << 10 << "A4" << 10;
    QTest::newRow("75x24") << 24 << "A4" << 24;
    QTest::newRow("75x25") << 25 << "A5" << 25;
    QTest::newRow("75x20 P3") << 20 << "P3" << 0;
}

void TestPosMarks::conferenceLineCells()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(int, cells);
    Page page(model, 2, 0, format);
    page.store().update(LayoutRowKey::of(2, 1, format, 0, 1),
                        {{"Tipo_linha", 1}, {"Pos_CT", 700}, {"Pos_LL", 20}, {"DL", 28}, {"Fonte_conf", 11}});
    TForm_pos w(page.context);
    w.show();
    int shown = 0;
    for (int k = 1; k <= 25; ++k)
        shown += w.conferenceCell(k)->isVisible() ? 1 : 0;
    QCOMPARE(shown, cells);
    QVERIFY(!w.ui()->Panel_conferencia->isVisible());
    if (cells)
        QCOMPARE(w.conferenceCell(cells)->pos(), QPoint(20 + (cells - 1) * 28, 700));
    w.ui()->UsarLinhadeConferncia1->trigger();
    QCOMPARE(w.ui()->Panel_conferencia->isVisible(), cells > 0);
}

// The natural-size background option draws the line again from block 1's row.
void TestPosMarks::naturalSizeRedrawsTheLineFromBlockOne()
{
    Page page(20, 3);
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    QVERIFY(!w.conferenceCell(1)->isVisible());
    page.store().update(LayoutRowKey::of(3, 1, "A4", 0, 1),
                        {{"Tipo_linha", 1}, {"Pos_CT", 650}, {"Pos_LL", 30}, {"DL", 35}, {"Fonte_conf", 12}});
    u->RadioButton6->click();
    QVERIFY(w.conferenceCell(20)->isVisible());
    QCOMPARE(w.conferenceCell(3)->pos(), QPoint(100, 650));
    QCOMPARE(u->Ed_Linha_top->text(), QString("650"));
}

// The block dragged by its frame moves by the cursor's movement from the first step, also
// when the right button first puts a single column chooser on "TD".
void TestPosMarks::blockDragFollowsTheCursor()
{
    Page page(20, 3);
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->CMB_COL->setCurrentIndex(3);
    w.CMB_COLSelect();
    const QList<int> cols(w.PosColuna, w.PosColuna + 5), rows(w.PosLinha, w.PosLinha + 4);
    drag(u->shp_quadroC, {QPoint(6, 4), QPoint(4, 1)}, Qt::RightButton);
    QCOMPARE(u->CMB_COL->currentText(), QString("TD"));
    QCOMPARE(u->CMB_LIN->currentText(), QString("TD"));
    for (int c = 0; c < 5; ++c)
        QCOMPARE(w.PosColuna[c], cols[c] + 10);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(w.PosLinha[r], rows[r] + 5);
    QCOMPARE(w.numberLabel(1, 1, 1)->pos(), QPoint(cols[0] + 10, rows[0] + 5));
    QVERIFY(w.unsaved());
    // A right press with both on "TD" does nothing.
    drag(u->shp_quadroC, {QPoint(-10, 0)}, Qt::RightButton);
    QCOMPARE(w.PosColuna[0], cols[0] + 10);

    // With one chooser on "TD" and a single row chosen in the other, a left drag moves
    // the whole block by the cursor's movement, not by the distance to the chosen row.
    u->CMB_LIN->setCurrentIndex(2);
    w.CMB_LINSelect();
    u->CMB_COL->setCurrentIndex(u->CMB_COL->count() - 1);
    const int row1 = w.PosLinha[0];
    drag(u->shp_quadroC, {QPoint(0, 3)});
    QCOMPARE(w.PosLinha[0], row1 + 3);
    QCOMPARE(w.PosColuna[0], cols[0] + 10);
}

void TestPosMarks::columnAndRowFramesMoveOneWay()
{
    Page page(20, 3);
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    const QList<int> cols(w.PosColuna, w.PosColuna + 5), rows(w.PosLinha, w.PosLinha + 4);
    u->CMB_COL->setCurrentIndex(3); // "G-4"
    w.CMB_COLSelect();
    QVERIFY(u->shp_quadroC2->isVisible());
    drag(u->shp_quadroC2, {QPoint(7, 9)});
    QCOMPARE(w.PosColuna[3], cols[3] + 7);
    QCOMPARE(w.PosColuna[2], cols[2]);
    QCOMPARE(QList<int>(w.PosLinha, w.PosLinha + 4), rows);
    u->CMB_LIN->setCurrentIndex(1); // row "2"
    w.CMB_LINSelect();
    drag(u->shp_quadroC2, {QPoint(7, 9)});
    QCOMPARE(w.PosLinha[1], rows[1] + 9);
    QCOMPARE(w.PosColuna[3], cols[3] + 7);
    QCOMPARE(w.PosLinha[0], rows[0]);
}

// The top card number carries the total label at the same distance; the help panel's
// title does not move it; the bottom card number moves alone.
void TestPosMarks::cardNumberDragCarriesTheTotal()
{
    Page page(25, 5);
    page.setFirst({{"UsaTotalPrep", "S"}, {"TamFontTotalPrep", 14}});
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    const QPoint cab = u->Cartela_cab->pos(), rod = u->Cartela_rod->pos();
    const QPoint gap = u->Cartela_TotalPrep->pos() - cab;
    drag(u->Cartela_TotalPrep, {QPoint(20, 10)});
    QCOMPARE(u->Cartela_cab->pos(), cab + QPoint(20, 10));
    QCOMPARE(u->Cartela_TotalPrep->pos() - u->Cartela_cab->pos(), gap);
    QCOMPARE(u->ED_POS_CAB_COL->text().toInt(), cab.x() + 20);
    u->Panel_ajuda->show();
    drag(u->Label40, {QPoint(30, 30)});
    QCOMPARE(u->Cartela_cab->pos(), cab + QPoint(20, 10));
    drag(u->Cartela_rod, {QPoint(-4, 8)});
    QCOMPARE(u->Cartela_rod->pos(), rod + QPoint(-4, 8));
    QCOMPARE(u->Cartela_cab->pos(), cab + QPoint(20, 10));
}

// In "Linha" the block drag moves the one-line fields and leaves the grid fields alone.
void TestPosMarks::linhaDragMovesTheLine()
{
    Page page(20, 3);
    platform::Settings().writeString("ConjNumeroMod", "Linha");
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    platform::Settings().writeString("ConjNumeroMod", "Bloco");
    QVERIFY(u->Panel_mod2->isVisible());
    u->Ed_col_Mod2->setText("40");
    u->Ed_Linha_Mod2->setText("300");
    const QString col = u->ED_COL->text(), lin = u->ED_LIN->text();
    drag(u->shp_quadroC, {QPoint(5, -3), QPoint(5, 0)});
    QCOMPARE(u->Ed_col_Mod2->text(), QString("50"));
    QCOMPARE(u->Ed_Linha_Mod2->text(), QString("297"));
    QCOMPARE(w.numberLabel(1, 1, 1)->pos(), QPoint(50, 297));
    QCOMPARE(u->ED_COL->text(), col);
    QCOMPARE(u->ED_LIN->text(), lin);
}

// Opening the print panel saves and closes the panels with a pending change.
void TestPosMarks::printPanelSavesOpenPanels()
{
    Page page(20, 3);
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->UsarCdigodeBarras1->trigger();
    u->CheckBox2->click();
    u->ed_barra2_1->setText("900");
    u->UsarLinhadeConferncia1->trigger();
    u->RadioButton5->click();
    u->Ed_Linha_top->setText("1010");
    w.BOTAO_IMPRIMIRClick();
    QVERIFY(u->Panel_impre_pos->isVisible());
    QVERIFY(!u->Panel_conferencia->isVisible());
    QCOMPARE(page.blockOne().posCT, 1010);
    QCOMPARE(page.blockOne().tipoLinha, 1);
    QVERIFY(!u->PANEL_CODBARRA->isVisible());
    QCOMPARE(page.first().nbarra2, 25);
    QCOMPARE(page.first().codbarra2Lin, 906);
}

// F5 opens the transfer window; the wheel scrolls 10 pixels a notch; the help entries
// show the panel with the rich text of Ajuda_per.rtf or a warning when it is missing.
void TestPosMarks::keysWheelAndHelp()
{
    Page page(25, 5);
    int transfers = 0;
    TForm_pos::setTransferWindowOpener([&](QWidget*) { ++transfers; });
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    u->BotaoExportarImpressao->click();
    QCOMPARE(transfers, 1);
    QVERIFY(!u->Contorno_botao_Op_ativo->isVisible());
    QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(transfers, 2);
    TForm_pos::setTransferWindowOpener({});
    {
        // Without the transfer window the entries are offered disabled.
        TForm_pos plain(page.context);
        QVERIFY(!plain.ui()->ComoExportaremPDFcomqualidade1->isEnabled());
        QVERIFY(!plain.ui()->BotaoExportarImpressao->isEnabled());
    }

    QScrollBar* bar = u->ScrollBox1->verticalScrollBar();
    QVERIFY(bar->maximum() > 20);
    bar->setValue(0);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(u->ScrollBox1->viewport(), &e);
    };
    wheel(-120);
    QCOMPARE(bar->value(), 10);
    wheel(-240);
    QCOMPARE(bar->value(), 30);
    wheel(120);
    QCOMPARE(bar->value(), 20);

    QFile::remove(page.folder.file("Ajuda_per.rtf"));
    u->CriarArtviaCorelDraweConverteremJPG1->trigger();
    QVERIFY(u->Panel_ajuda->isVisible());
    QCOMPARE(page.recorder.messages.last().caption, QString("VALTREMONIA 6"));
    QVERIFY(page.recorder.texts().last().startsWith("Não foi possível localizar o arquivo de ajuda "));
    QVERIFY(page.recorder.texts().last().endsWith("Ajuda_per.rtf"));
    u->Image50->click();
    QVERIFY(!u->Panel_ajuda->isVisible());

    QFile rtf(page.folder.file("Ajuda_per.rtf"));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Numerar em Art j\\'e1 impressa\\par Passo 1}");
    rtf.close();
    const int messages = page.recorder.messages.size();
    u->ComoimprimiremumaArtjimpressa1->trigger();
    QCOMPARE(page.recorder.messages.size(), messages);
    QCOMPARE(u->PageControl1->currentWidget(), u->TabSheet3);
    QCOMPARE(u->RichEdit3->toPlainText(), QString("Numerar em Art já impressa\nPasso 1"));
}

// The page as the organiser sees it with both barcodes, the QR code, the total and the
// conference line; the samples scan as the print's symbols.
void TestPosMarks::pageWithEveryMark()
{
    REQUIRE_TOOL("zbarimg");
    Page page(25, 5);
    page.setFirst({{"Nbarra1", 33},
                   {"Codbarra1_Col", 520},
                   {"Codbarra1_Lin", 36},
                   {"Nbarra2", 25},
                   {"Codbarra2_Col", 560},
                   {"Codbarra2_Lin", 1000},
                   {"Tipo_Seg", "Q"},
                   {"QRV_CS_Col", 640},
                   {"QRV_CS_Lin", 20},
                   {"Tam_QRV", 85},
                   {"UsaTotalPrep", "S"},
                   {"TamFontTotalPrep", 14}});
    page.store().update(
        LayoutRowKey::of(5, 1, "A4", 0, 1),
        {{"Tipo_linha", 1}, {"Pos_CT", 1050}, {"Pos_LL", 40}, {"DL", 28}, {"Fonte_conf", 11}});
    platform::Settings().writeInteger("C.A", 1);
    TForm_pos w(page.context);
    w.resize(1366, 768);
    w.show();
    auto* u = w.ui();
    QVERIFY(u->IMG_CODBARRA1->isVisible());
    QVERIFY(u->IMG_CODBARRA2->isVisible());
    QVERIFY(u->IMG_QRCODE->isVisible());
    QVERIFY(u->Cartela_TotalPrep->isVisible());
    QVERIFY(w.conferenceCell(25)->isVisible());
    QVERIFY(u->LBL_AutDigital->isVisible());
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-page")));
    u->ScrollBox1->verticalScrollBar()->setValue(u->ScrollBox1->verticalScrollBar()->maximum());
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-page-foot")));
    u->ScrollBox1->verticalScrollBar()->setValue(0);
    u->UsarCdigodeBarras1->trigger();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-barcode-panel")));
    u->UsarQRCodeCdigoSegurana1->trigger();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-security-panel")));
    u->UsarLinhadeConferncia1->trigger();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-conference-panel")));

    u->Panel_conferencia->hide();
    u->PANEL_CS->hide();
    u->ComoimprimiremumaArtjimpressa1->trigger();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("designer2-help-panel")));
    u->Image50->click();

    // The samples are the printed symbols: the barcode of the first card and the QR code.
    const QStringList bars = decode(enlarged(u->IMG_CODBARRA1, 4), "designer2-sample-barcode.png");
    const QStringList qr = decode(enlarged(u->IMG_QRCODE, 4), "designer2-sample-qrcode.png");
    QCOMPARE(bars, QStringList{"I2/5:000001"});
    QCOMPARE(qr, QStringList{"QR-Code:0000000000"});
}

void TestPosMarks::helpDocumentThatNoProgramOpensIsNamed_data()
{
    QTest::addColumn<QString>("control"); // a help panel link or an entry of the help menu
    QTest::addColumn<QString>("file");
    QTest::newRow("Corel art link") << "Label99"
                                    << "ArtBasicaCorel.cdr";
    QTest::newRow("Word art link") << "Label83"
                                   << "ArtBasicaWord.docx";
    QTest::newRow("virtual printer link") << "Label87"
                                          << "Nortapdf.exe";
    QTest::newRow("PDF alternative entry") << "AlternativaparagerarCartelasemPDF1"
                                           << "Nortapdf.exe";
    QTest::newRow("general help entry") << "Ajuda1"
                                        << "Ajuda.html";
}

// The designer's help links and help entries on a desktop whose opener finds no program for
// the shipped document: the user is told where the document is.
void TestPosMarks::helpDocumentThatNoProgramOpensIsNamed()
{
    QFETCH(QString, control);
    QFETCH(QString, file);
    Page page(25, 5);
    const QString path = page.folder.file(file);
    QFile document(path);
    QVERIFY(document.open(QIODevice::WriteOnly));
    document.close();
    testsupport::FakeOpener opener(3);
    QVERIFY(opener.ok());
    TForm_pos w(page.context);
    w.show();
    auto* u = w.ui();
    page.recorder.messages.clear();
    if (auto* entry = w.findChild<QAction*>(control)) {
        entry->trigger();
    } else {
        u->CriarArtviaCorelDraweConverteremJPG1->trigger();
        page.recorder.messages.clear();
        auto* link = w.findChild<QLabel*>(control);
        QVERIFY(link);
        u->PageControl1->setCurrentWidget(link->parentWidget());
        QVERIFY(link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
    }
    QCOMPARE(opener.opened(), QStringList{path});
    QCOMPARE(page.recorder.texts(),
             QStringList{QString::fromUtf8("Não foi possível abrir o arquivo. Ele está em:\n") +
                         QDir::toNativeSeparators(path)});
    QCOMPARE(page.recorder.messages.first().caption, QString("VALTREMONIA 6"));
}

// "Ajuda Geral do Programa" opens the help the installation wrote into the program folder,
// the one the main window's Ajuda opens.
void TestPosMarks::generalHelpOpensTheInstalledHelp()
{
    Page page(25, 5);
    const QString help = page.folder.file("Ajuda.html");
    QVERIFY(QFileInfo(help).isFile());
    testsupport::FakeOpener opener(0);
    QVERIFY(opener.ok());
    TForm_pos w(page.context);
    w.show();
    page.recorder.messages.clear();
    w.ui()->Ajuda1->trigger();
    QCOMPARE(opener.opened(), QStringList{help});
    QCOMPARE(page.recorder.texts(), QStringList());
}

// "Ajuda com Vídeo Aula" with no browser to take the page: the address is told.
void TestPosMarks::videoLessonsThatNoBrowserOpensAreNamed()
{
    Page page(25, 5);
    const QString address = QStringLiteral("https://videos.example.com/aulas");
    platform::Settings().writeString(QStringLiteral("UrlVideoAulas"), address);
    QList<QUrl> asked;
    platform::setUrlOpener([&asked](const QUrl& url) {
        asked << url;
        return false;
    });
    TForm_pos w(page.context);
    w.show();
    page.recorder.messages.clear();
    w.ui()->AjudacomVdeoAula1->trigger();
    platform::setUrlOpener({});
    QCOMPARE(asked, QList<QUrl>{QUrl(address)});
    QCOMPARE(page.recorder.texts(),
             QStringList{QString::fromUtf8("Não foi possível abrir a página das vídeo aulas:\n") + address});
}

QTEST_MAIN(TestPosMarks)
#include "tst_posmarks.moc"
