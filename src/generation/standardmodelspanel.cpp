/*
 * Backs the standard-models panel. The arrows step a header number and a cover number, and the
 * "use" buttons write the matching gallery file into the event record through eventTable. The
 * border combo does the same with a numbered border or with a file the user picks. Each action
 * first builds a fresh StandardPrintContext from the context callback, overlaid with the range
 * edits and the record's first row. The stored arts therefore live in the record, and NumArtCab
 * and NumArtCapa only track what the choosers show. open sets the choosers from the record, and
 * refreshSample with Mostrar_capas redraws the sample page of the chosen chance.
 */
#include "generation/standardmodelspanel.h"

#include "data/fileresolver.h"
#include "data/table.h"
#include "generation/samplepage.h"
#include "generation/standardforms.h"
#include "generation/standardprint.h"
#include "generation/unt_gerar_imp.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/programmode.h"

#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QSqlRecord>

namespace generation {

namespace msg = platform::messages;

StandardModelsPanel::StandardModelsPanel(QWidget* parent) : QWidget(parent)
{
    // setupUi creates every designer widget the later lines use, so it has to run first.
    setupUi(this);
    // The combo's order is a rule the handlers rely on: index 0 is no border, 1..kBorderArts map
    // to borderArtFile(index), and the last entry opens a file dialog.
    cmb_borda->addItem(QStringLiteral("Nenhum"));
    for (int i = 1; i <= kBorderArts; ++i)
        cmb_borda->addItem(QStringLiteral("Borda%1").arg(i));
    cmb_borda->addItem(QStringLiteral("Borda Personalizada"));

    Pop_opcao_1P = new QMenu(this);
    Pop_opcao_1P->setObjectName(QStringLiteral("Pop_opcao_1P"));
    // "Tag" is the F7 stub flag that stubOff reads; it starts at 0 and only Edit3KeyDown sets it
    // to 1.
    Pop_opcao_1P->setProperty("Tag", 0);
    Pop_opcao_1P->addAction(QStringLiteral("*** RECURSOS DISPONÍVEIS APENAS EM CASO DE 1 PREMIO ***"))
        ->setEnabled(false);
    Pop_opcao_1P->addSeparator();
    IMPRIMIROMODELOCRIADO1 = Pop_opcao_1P->addAction(QStringLiteral("IMPRIMIR O MODELO PREPARADO PADRÃO"));
    // The four-in-one entries sit in a submenu; Button1Click hides C1 for the 10-number model.
    QMenu* four = Pop_opcao_1P->addMenu(QStringLiteral("IMPRIMIR 4 MINI CARTELAS EM 1"));
    C1 = four->addAction(QStringLiteral("Com a Art Preparada no Modelo"));
    SemNdaCartelanoCanhoto1 = four->addAction(QStringLiteral("Só os Números ( Art por fora )"));
    Pop_opcao_MOD2 = new QMenu(this);
    Pop_opcao_MOD2->setObjectName(QStringLiteral("Pop_opcao_MOD2"));
    Pop_opcao_MOD2->addAction(QStringLiteral("MODELOS EM A4 P/ DUPLA/TRIPLA CHANCE"))->setEnabled(false);
    Pop_opcao_MOD2->addSeparator();
    MenuItem5 = Pop_opcao_MOD2->addAction(QStringLiteral("IMPRIMIR CARTELAS NO MODELO I"));
    MenuItem6 = Pop_opcao_MOD2->addAction(QStringLiteral("IMPRIMIR CARTELAS NO MODEMO II"));

    connect(img_avanca_cab, &QToolButton::clicked, this, [this] { img_avanca_cabClick(); });
    connect(img_retro_cab, &QToolButton::clicked, this, [this] { img_retro_cabClick(); });
    connect(Image18, &QToolButton::clicked, this, [this] { Image18Click(); });
    connect(Image17, &QToolButton::clicked, this, [this] { Image17Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(cmb_borda, &QComboBox::activated, this, [this](int index) { cmb_bordaSelect(index); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(IMPRIMIROMODELOCRIADO1, &QAction::triggered, this, [this] { IMPRIMIROMODELOCRIADO1Click(); });
    connect(C1, &QAction::triggered, this, [this] { C1Click(); });
    connect(SemNdaCartelanoCanhoto1, &QAction::triggered, this, [this] { SemNdaCartelanoCanhoto1Click(); });
    // chooseModelI and chooseModelII are optional callbacks; the null checks let the menu fire
    // before the window assigns them.
    connect(MenuItem5, &QAction::triggered, this, [this] {
        if (chooseModelI)
            chooseModelI();
    });
    connect(MenuItem6, &QAction::triggered, this, [this] {
        if (chooseModelII)
            chooseModelII();
    });
    // Routes Edit3's key presses to Edit3KeyDown, where F7 arms the stub switch.
    Edit3->installEventFilter(this);

    // The prize pictures of the sample pages, one per number block the page can show.
    const struct
    {
        QFrame* page;
        QList<QLabel*>* pictures;
        QString suffix;
    } pages[] = {{Panel_apoio_m, &img_p, QString()},
                 {Panel_apoio_m_dupla, &img_p_c2, QStringLiteral("_c2")},
                 {Panel_apoio_m_tripla, &img_p_c3, QStringLiteral("_c3")}};
    // The chance index 0..2 pairs with the pages array, and samplePictureCount gives each page's
    // count. For chance 1 and i = 3 the name is "img_p3_c2". Each label is parented to its page
    // and stays hidden until Mostrar_capas places it.
    for (int chance = 0; chance < 3; ++chance) {
        const auto& page = pages[chance];
        for (int i = 1; i <= samplePictureCount(chance); ++i) {
            auto* picture = new QLabel(page.page);
            picture->setObjectName(QStringLiteral("img_p%1%2").arg(i).arg(page.suffix));
            picture->setFrameShape(QFrame::Box);
            picture->setScaledContents(true);
            picture->hide();
            page.pictures->append(picture);
        }
        page.page->hide();
    }
}

bool StandardModelsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The key is only observed: the base filter still decides, so Edit3 receives the press as
    // usual.
    if (watched == Edit3 && event->type() == QEvent::KeyPress)
        Edit3KeyDown(static_cast<QKeyEvent*>(event)->key());
    return QWidget::eventFilter(watched, event);
}

StandardPrintContext StandardModelsPanel::currentContext() const
{
    // Without a context callback a default context is used; the range edits always override
    // whatever it carries.
    StandardPrintContext c = context ? context() : StandardPrintContext();
    c.de = Edit3->text();
    c.ate = Edit4->text();
    // The event row is copied field by field from the table's first row. Without eventTable it
    // stays as the context gave it.
    if (eventTable)
        c.eventRow = [this] {
            QVariantMap row;
            const QSqlRecord rec = eventTable->firstRow();
            for (int i = 0; i < rec.count(); ++i)
                row.insert(rec.fieldName(i), rec.value(i));
            return row;
        }();
    // Fills the program folder so art paths always resolve against some root.
    if (c.programFolder.isEmpty())
        c.programFolder = programFolder();
    // Lets the print code parent its dialogs to the panel while this method stays const.
    c.parent = const_cast<StandardModelsPanel*>(this);
    return c;
}

QString StandardModelsPanel::programFolder() const
{
    // The context's folder wins; an empty one falls back to the platform's program folder.
    const QString fromContext = context ? context().programFolder : QString();
    return fromContext.isEmpty() ? platform::programFolder() : fromContext;
}

QString StandardModelsPanel::artPath(const QString& relative) const
{
    return resolveArtPath(programFolder(), relative);
}

bool StandardModelsPanel::sixtyOnePrize() const
{
    const auto c = context ? context() : StandardPrintContext();
    // True only for the 10-number model when the trimmed prize total is exactly "1".
    return c.model && c.model->numbers == 10 && c.choice.totalPremio.trimmed() == QLatin1String("1");
}

bool StandardModelsPanel::storeArt(const QString& field, const QString& file)
{
    // Written at once: the event record never waits in an edit state for the panel to close.
    if (!eventTable)
        return false;
    // A blank art is an empty text, never NULL.
    const QString value = file.isEmpty() ? QStringLiteral("") : storedArtPath(programFolder(), artPath(file));
    // The store counts as done only if platform::guarded reports that the update ran; callers skip
    // their notice and refresh otherwise.
    return platform::guarded([&] { eventTable->updateFirstRow({{field, value}}); }, this);
}

// A chooser shows the picture of the number it shows: a file that is missing or cannot be
// read leaves the picture empty rather than the previous number's picture under the new
// number. "Usar Esse Modelo" names the missing file.
void StandardModelsPanel::showHeader(int number)
{
    // The number always comes from an arrow step inside 0..kLastHeaderArt or from a gallery match,
    // so the quint8 holds it.
    NumArtCab = quint8(number);
    LBL_NUM_ARTCAB->setText(QString::number(number));
    const QString file = artPath(headerArtFile(number));
    // Shows an empty picture, not a broken one, when the numbered file is absent.
    img_CabArt->setPixmap(QFileInfo::exists(file) ? QPixmap(file) : QPixmap());
}

void StandardModelsPanel::showCover(int number)
{
    NumArtCapa = quint8(number);
    LBL_NUM_ARTCAPA->setText(QString::number(number));
    // The cover folder depends on model.numbers. Without a model the counter and label still
    // change, but the picture is left untouched.
    const auto c = currentContext();
    if (!c.model)
        return;
    const QString file = artPath(coverArtFile(*c.model, number));
    img_CapaArt->setPixmap(QFileInfo::exists(file) ? QPixmap(file) : QPixmap());
}

void StandardModelsPanel::img_avanca_cabClick()
{
    // The arrows stop at the ends without wrapping: at kLastHeaderArt a forward click does
    // nothing.
    if (NumArtCab < kLastHeaderArt)
        showHeader(NumArtCab + 1);
}

void StandardModelsPanel::img_retro_cabClick()
{
    // Number 0 is the lowest position and stands for "no header".
    if (NumArtCab > 0)
        showHeader(NumArtCab - 1);
}

void StandardModelsPanel::Image18Click()
{
    if (NumArtCapa < kLastCoverArt)
        showCover(NumArtCapa + 1);
}

void StandardModelsPanel::Image17Click()
{
    if (NumArtCapa > 0)
        showCover(NumArtCapa - 1);
}

namespace {

const QString kSixtyArts = QStringLiteral(
    "Só está permitido usar impressão dos números sobre uma art ja impressa para modelos 60x10 com 1 "
    "prêmio, portanto, não se usa essas Artes de capas ou Artes de Cabeçalhos daqui");

} // namespace

void StandardModelsPanel::Button3Click()
{
    // On the 60x10 one-prize sheet the numbers print over art that is already printed, so these
    // galleries are refused.
    if (sixtyOnePrize()) {
        msg::warning(kSixtyArts, msg::kValtremonia, this);
        return;
    }
    // Even number 0 must have its file present before the empty choice is stored.
    const QString file = artPath(headerArtFile(NumArtCab));
    if (!QFileInfo::exists(file)) {
        msg::showMessage(QStringLiteral("Arquivo de Imagem de Art de Cabeçalho não foi encontrado [") +
                             QDir::toNativeSeparators(file) + QStringLiteral("]"),
                         this);
        return;
    }
    // A choice that could not be written was told as such: no notice claims it.
    if (!storeArt(QStringLiteral("Art_cab"), NumArtCab == 0 ? QString() : headerArtFile(NumArtCab)))
        return;
    // Number 0 stores an empty text, which removes the header from the print; the notice says so.
    if (NumArtCab == 0)
        msg::showMessage(QStringLiteral("A Art do Cabeçaho será retirada da impressão!"), this);
    // The sample page reads the record, so it is redrawn only after the store succeeded.
    refreshSample();
}

void StandardModelsPanel::Button4Click()
{
    if (sixtyOnePrize()) {
        msg::warning(kSixtyArts, msg::kValtremonia, this);
        return;
    }
    // The cover file name needs the card model; without one nothing is checked or stored.
    const auto c = currentContext();
    if (!c.model)
        return;
    const QString file = artPath(coverArtFile(*c.model, NumArtCapa));
    if (!QFileInfo::exists(file)) {
        msg::showMessage(QStringLiteral("Arquivo de Imagem de Art de Cabeçalho não foi encontrado [") +
                             QDir::toNativeSeparators(file) + QStringLiteral("]"),
                         this);
        return;
    }
    if (!storeArt(QStringLiteral("Art_capa"),
                  NumArtCapa == 0 ? QString() : coverArtFile(*c.model, NumArtCapa)))
        return;
    // As with the header, cover 0 stores an empty text and the notice tells that the cover is
    // dropped.
    if (NumArtCapa == 0)
        msg::showMessage(QStringLiteral("A Capa será retirada da impressão!"), this);
    refreshSample();
}

void StandardModelsPanel::cmb_bordaSelect(int index)
{
    // The stored result is not checked here, so the sample is redrawn from whatever the record now
    // holds.
    if (index == 0) {
        storeArt(QStringLiteral("Art_borda"), QString());
    } else if (index <= kBorderArts) {
        storeArt(QStringLiteral("Art_borda"), borderArtFile(index));
    } else {
        // A cancelled dialog gives an empty name, which OpenDialog1Accept ignores.
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Imagens em JPG (*.JPG *.jpg *.jpeg)"));
        OpenDialog1Accept(file);
        // Returns early because OpenDialog1Accept refreshes on its own.
        return;
    }
    refreshSample();
}

void StandardModelsPanel::OpenDialog1Accept(const QString& file)
{
    // Rejects an empty name and anything that is not a regular file, such as a folder.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // Passes the absolute path; storedArtPath makes it relative when the file lies under the
    // program folder.
    storeArt(QStringLiteral("Art_borda"), QFileInfo(file).absoluteFilePath());
    refreshSample();
}

// Maps the stored paths back to gallery numbers. A stored "mod/cab3.jpg" matches n = 3 and shows
// header 3. When nothing matches (-1), that chooser keeps what it showed.
void StandardModelsPanel::Num_art_gravada()
{
    const auto c = currentContext();
    if (!c.model)
        return;
    const QString folder = programFolder();
    const QString cab = c.eventRow.value(QStringLiteral("Art_cab")).toString();
    const QString capa = c.eventRow.value(QStringLiteral("Art_capa")).toString();
    const QString borda = c.eventRow.value(QStringLiteral("Art_borda")).toString();
    if (cab.isEmpty()) {
        showHeader(0);
    } else {
        const int n = galleryNumber(folder, cab, headerArtFile, 0, kLastHeaderArt);
        if (n >= 0)
            showHeader(n);
    }
    const auto coverOf = [&c](int n) { return coverArtFile(*c.model, n); };
    if (capa.isEmpty()) {
        // An empty cover on the 60x10 one-prize sheet clears the chooser instead of loading the
        // number-0 file.
        if (sixtyOnePrize()) {
            NumArtCapa = 0;
            LBL_NUM_ARTCAPA->setText(QStringLiteral("0"));
            img_CapaArt->clear();
        } else {
            showCover(0);
        }
    } else {
        const int n = galleryNumber(folder, capa, coverOf, 0, kLastCoverArt);
        if (n >= 0)
            showCover(n);
    }
    if (borda.isEmpty()) {
        cmb_borda->setCurrentIndex(0);
    } else {
        const int n = galleryNumber(folder, borda, borderArtFile, 1, kBorderArts);
        // galleryNumber starts at 1 here, so n is a border number or -1. Any stored border outside
        // the gallery selects the custom entry at kBorderArts + 1.
        cmb_borda->setCurrentIndex(n > 0 ? n : kBorderArts + 1);
    }
}

bool StandardModelsPanel::open()
{
    // The order matters: the pages are hidden first, then the choosers are set, and only a chosen
    // chance gets a sample.
    const auto c = currentContext();
    Label98->setText(c.choice.format);
    for (int chance = 0; chance < 3; ++chance)
        samplePage(chance)->hide();
    // The choosers start at art number 1, or empty for the 60x10 sheets printed on art.
    if (platform::isPrintModule()) {
        // The print module shows the transferred arts instead of the galleries.
        showTransferredArts();
    } else if (sixtyOnePrize()) {
        NumArtCab = 0;
        NumArtCapa = 0;
        img_CabArt->clear();
        img_CapaArt->clear();
        // Cleared first, then Num_art_gravada overwrites the choosers with whatever the record
        // stores.
        Num_art_gravada();
    } else {
        // Starts at number 1; Num_art_gravada then replaces this with the stored choice when one
        // matches.
        showHeader(1);
        showCover(1);
        Num_art_gravada();
    }
    // A negative chance means no page layout was chosen; the pages were hidden above and stay
    // hidden.
    if (c.choice.chance < 0) {
        msg::warning(QStringLiteral("Favor, escolha a Disposição da Página..."), msg::kValtremonia6, this);
        return false;
    }
    refreshSample();
    return true;
}

void StandardModelsPanel::showTransferredArts()
{
    const auto c = currentContext();
    // Nothing is shown that was not stored, so the print's art check has nothing to ask.
    NumArtCab = 0;
    NumArtCapa = 0;
    img_CabArt->setPixmap(storedArt(c, QStringLiteral("Art_cab")));
    img_CapaArt->setPixmap(storedArt(c, QStringLiteral("Art_capa")));
    // The border too is the one the transfer copied (Borda.jpg), whatever the list would
    // choose, and F5's transfer is not offered here.
    for (QWidget* choice : std::initializer_list<QWidget*>{img_retro_cab, img_avanca_cab, LBL_NUM_ARTCAB,
                                                           Button3, Image17, Image18, LBL_NUM_ARTCAPA,
                                                           Button4, Label7, Label12, cmb_borda, Label_F5})
        choice->hide();
}

QFrame* StandardModelsPanel::samplePage(int chance) const
{
    // Any chance outside 0..2 gives nullptr, which refreshSample and Mostrar_capas test for.
    switch (chance) {
    case 0:
        return Panel_apoio_m;
    case 1:
        return Panel_apoio_m_dupla;
    case 2:
        return Panel_apoio_m_tripla;
    default:
        return nullptr;
    }
}

const QList<QLabel*>& StandardModelsPanel::prizePictures(int chance) const
{
    // Any chance other than 1 or 2 falls back to the single page's pictures.
    return chance == 2 ? img_p_c3 : chance == 1 ? img_p_c2 : img_p;
}

QPixmap StandardModelsPanel::storedArt(const StandardPrintContext& c, const QString& field) const
{
    // The print module prints the cover and the border that the transfer copied into its
    // folder, whatever the event record names: the panel shows those.
    if (platform::isPrintModule()) {
        // Only the cover and the border have copied files; the header always comes from the
        // record.
        const QString copied = field == QLatin1String("Art_capa")    ? QStringLiteral("Capa.jpg")
                               : field == QLatin1String("Art_borda") ? QStringLiteral("Borda.jpg")
                                                                     : QString();
        // A copied file that is absent falls through to the record's path.
        if (!copied.isEmpty() && data::fileExists(c.programFolder, copied))
            return QPixmap(data::resolvePath(c.programFolder, copied));
    }
    const QString stored = c.eventRow.value(field).toString();
    // A text of only spaces counts as no art.
    if (stored.trimmed().isEmpty())
        return {};
    // A path that cannot be read gives a null pixmap, so the picture shows empty.
    return QPixmap(resolveArtPath(c.programFolder, stored));
}

void StandardModelsPanel::refreshSample()
{
    const auto c = currentContext();
    for (int chance = 0; chance < 3; ++chance)
        samplePage(chance)->hide();
    // With no model or an out-of-range chance every page stays hidden.
    QFrame* page = c.model ? samplePage(c.choice.chance) : nullptr;
    if (!page)
        return;
    // The stored arts on all three pages, so that a change of chance shows them too; a
    // file that is missing leaves its picture empty.
    const QPixmap header = storedArt(c, QStringLiteral("Art_cab"));
    const QPixmap border = storedArt(c, QStringLiteral("Art_borda"));
    // All three pages get the same pictures, so switching chance needs no reload.
    for (QLabel* picture : {img_artcab, img_artcab_C2, img_artcab_C3})
        picture->setPixmap(header);
    for (QLabel* picture : {Img_borda, Img_borda_C2, Img_borda_C3})
        picture->setPixmap(border);
    Mostrar_capas();
    // Each page is placed at the same fixed spot and raised over the others.
    page->move(405, 15);
    page->show();
    page->raise();
}

void StandardModelsPanel::Ajuste_tam_quadro_5p()
{
    const auto c = currentContext();
    // The prize count only shapes the triple page; the other chances pass 0.
    const int prizes = c.choice.chance == 2 ? c.choice.totalPremio.trimmed().toInt() : 0;
    for (QLabel* picture : img_p_c3)
        picture->resize(tripleSampleCoverSize(prizes));
}

void StandardModelsPanel::Mostrar_capas()
{
    // Hides every picture first so that ones from an earlier chance or prize count don't linger.
    for (int chance = 0; chance < 3; ++chance) {
        for (QLabel* picture : prizePictures(chance))
            picture->hide();
    }
    // Sizes the triple pictures before placement, because triple placement below only moves them.
    Ajuste_tam_quadro_5p();
    const auto c = currentContext();
    QFrame* page = c.model ? samplePage(c.choice.chance) : nullptr;
    if (!page)
        return;
    const QPixmap cover = storedArt(c, QStringLiteral("Art_capa"));
    // Every page's pictures get the cover, not just the shown page's.
    for (int chance = 0; chance < 3; ++chance) {
        for (QLabel* picture : prizePictures(chance))
            picture->setPixmap(cover);
    }
    // The pictures stand over the card area of the page, between the top line and the
    // cut line of the stub.
    const QRect area(8, 90, 344, 356);
    // samplePagePlan returns one rectangle per cover inside the given area, plus the chance title
    // rectangles.
    const SamplePagePlan plan = samplePagePlan(*c.model, c.choice.format,
                                               c.choice.totalPremio.trimmed().toInt(), c.choice.chance, area);
    const QList<QLabel*>& pictures = prizePictures(c.choice.chance);
    // Bounded by both lists: extra rectangles are ignored, and extra pictures stay hidden.
    for (int i = 0; i < plan.covers.size() && i < pictures.size(); ++i) {
        // The triple page keeps the size set by Ajuste_tam_quadro_5p and takes only the position.
        if (c.choice.chance == 2)
            pictures[i]->move(plan.covers[i].topLeft());
        else
            pictures[i]->setGeometry(plan.covers[i]);
        pictures[i]->show();
        pictures[i]->raise();
    }
    const QList<QLabel*> titles = c.choice.chance == 2
                                      ? QList<QLabel*>{LBL_CHANCE1_C3, LBL_CHANCE2_C3, LBL_CHANCE3_C3}
                                      : QList<QLabel*>{LBL_CHANCE1_C2, LBL_CHANCE2_C2};
    // The single page has no chance titles.
    if (c.choice.chance >= 1) {
        for (int i = 0; i < plan.chanceTitles.size() && i < titles.size(); ++i)
            titles[i]->setGeometry(plan.chanceTitles[i]);
    }
}

bool StandardModelsPanel::artChoiceStored()
{
    const auto c = currentContext();
    // A nonzero chooser with an empty record field means the art was shown but never stored. The
    // 60x10 one-prize sheet is exempt from this check.
    if (NumArtCab != 0 && c.eventRow.value(QStringLiteral("Art_cab")).toString().isEmpty() &&
        !sixtyOnePrize()) {
        msg::show(msg::message(msg::Kind::Question,
                               QStringLiteral(
                                   "Você escolheu uma Imagem de Cabeçalho mas não a ativou... deverá clicar "
                                   "no Botao ao Lado das setas, chamado: USAR ESSE MODELO para Ativar a "
                                   "Imagem de Cabeçalho Escolhida!"),
                               msg::kValtremonia6),
                  this);
        // Returning false stops the print start after the question.
        return false;
    }
    if (NumArtCapa != 0 && c.eventRow.value(QStringLiteral("Art_capa")).toString().isEmpty() &&
        !sixtyOnePrize()) {
        msg::show(msg::message(
                      msg::Kind::Question,
                      QStringLiteral("Você escolheu uma Capa mas não a ativou... deverá clicar no Botao ao "
                                     "Lado das setas, chamado: USAR ESSE MODELO para Ativar a Capa "
                                     "Escolhida!"),
                      msg::kValtremonia6),
                  this);
        return false;
    }
    return true;
}

void StandardModelsPanel::Button1Click()
{
    const auto c = currentContext();
    const QString prizes = c.choice.totalPremio.trimmed();
    // One prize on a single chance opens the menu. For the 10-number model C1 is hidden, leaving
    // the numbers-only sheet.
    if (prizes == QLatin1String("1") && c.choice.chance == 0) {
        C1->setVisible(!(c.model && c.model->numbers == 10));
        Pop_opcao_1P->popup(QCursor::pos());
        return;
    }
    if (prizes.toInt() <= 5 && (c.choice.chance == 1 || c.choice.chance == 2) &&
        c.choice.format == QLatin1String("A4")) {
        Pop_opcao_MOD2->popup(QCursor::pos());
        return;
    }
    // An empty error text means the range is valid.
    if (rangeError(Edit3->text(), Edit4->text()).isEmpty()) {
        if (startPrint)
            startPrint();
    } else {
        msg::showMessage(rangeError(Edit3->text(), Edit4->text()), this);
    }
}

void StandardModelsPanel::IMPRIMIROMODELOCRIADO1Click()
{
    const QString problem = rangeError(Edit3->text(), Edit4->text());
    if (!problem.isEmpty()) {
        msg::showMessage(problem, this);
        return;
    }
    const auto c = currentContext();
    // Refuses the 10-number model here and points the user to the numbers-only sheet instead.
    if (c.model && c.model->numbers == 10) {
        // The 60x10 model has no standard page of its own: say so instead of printing nothing.
        msg::warning(
            QStringLiteral("O modelo 60x10 não tem Modelo Pré-pronto Padrão. Use \"IMPRIMIR 4 MINI CARTELAS "
                           "EM 1\" > \"Só os Números ( Art por fora )\" ou o PERSONALIZADOR."),
            msg::kValtremonia6, this);
        return;
    }
    if (startPrint)
        startPrint();
}

void StandardModelsPanel::C1Click()
{
    // The sheet with art always prints the stub number.
    platform::guarded([this] { printFourInOne(currentContext(), FourInOneSheet::WithArt, true); }, this);
}

void StandardModelsPanel::SemNdaCartelanoCanhoto1Click()
{
    // The numbers-only sheet prints the stub number unless F7 turned it off.
    platform::guarded([this] { printFourInOne(currentContext(), FourInOneSheet::NumbersOnly, !stubOff()); },
                      this);
}

void StandardModelsPanel::Edit3KeyDown(int key)
{
    // Only F7 counts, and only for one prize on a single chance.
    if (key != Qt::Key_F7)
        return;
    const auto c = currentContext();
    if (c.choice.totalPremio.trimmed() != QLatin1String("1") || c.choice.chance != 0)
        return;
    msg::warning(
        QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto para Impressão de 4 "
                       "cartela em 1, usando a Impressão Só dos Números.\r\rTodas as vezes que sair dessa "
                       "Tela de Gerar/Imprimir, terá que Pressionar F7 novamente para Ativar essa Condição!"),
        msg::kValtremonia6, this);
    // The flag stays set for the panel's life; nothing in this panel resets it to 0.
    Pop_opcao_1P->setProperty("Tag", 1);
}

} // namespace generation
