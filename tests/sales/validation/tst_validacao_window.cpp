// The validation window as the organiser uses it at the door: on an installed program folder
// with an open event whose first cards are prepared.

#include "common/cardtable.h"
#include "data/fileproblem.h"
#include "data/table.h"
#include "eventfixture.h"
#include "phoneboxrows.h"
#include "platform/messages.h"
#include "processfilesizelimit.h"
#include "refuseddrivesteps.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "report/preview.h"
#include "sales/validation/soldcardsmodel.h"
#include "sales/validation/unt_apoiovalid.h"
#include "sales/validation/unt_validar.h"
#include "unwritabletable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <optional>

using sales::validation::TForm_ApoioValidar;
using sales::validation::TForm_validar;

namespace {

const QString kTitle = QStringLiteral("BINGO DA COMUNIDADE D'ÁGUA BRANCA");

class Event : public testsupport::Event<shell::TForm1Base>
{
public:
    explicit Event(int cards = 60, int prepared = 50)
    {
        useModel(20);
        store(QStringLiteral("TITULO"), kTitle);
        store(QStringLiteral("Valor"), 5.0);
        store(QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo"));
        QSqlDatabase c = form.tabcart->connection();
        QSqlQuery(c).exec(QStringLiteral("BEGIN"));
        QSqlQuery q(c);
        q.prepare(QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab, Cod_barra) VALUES (?, ?, ?)")
                      .arg(form.tabcart->sqlName()));
        for (int n = 1; n <= cards; ++n) {
            q.addBindValue(n);
            q.addBindValue(n <= prepared ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
            q.addBindValue(common::cardtable::codBarra(n));
            q.exec();
        }
        QSqlQuery(c).exec(QStringLiteral("COMMIT"));
        form.tab_vend->open();
        form.tab_vend->exec(
            QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome, Cidade) VALUES (7, ?, ''), (8, ?, ''), "
                           "(9, ?, '')"),
            {QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"), QStringLiteral("JOÃO D'ÁVILA"),
             QStringLiteral("JOSÉ_100%")});
    }

    QVariant card(int n, const QString& column)
    {
        QSqlQuery q = form.tabcart->exec(
            QStringLiteral("SELECT \"%1\" FROM %2 WHERE Cartela = ?").arg(column, form.tabcart->sqlName()),
            {n});
        return q.next() ? q.value(0) : QVariant();
    }
    int sold() { return form.tabcart->count(QStringLiteral("Validado = 'Sim'")); }
    QStringList texts() const { return recorder.texts(); }
};

// Answers the window's input boxes with queued answers (std::nullopt for Cancel).
class Answers
{
public:
    Answers()
    {
        TForm_validar::setInputSink([this](const QString&, const QString&, const QString&) {
            return queue.isEmpty() ? std::optional<QString>() : queue.takeFirst();
        });
        TForm_validar::setBeepRecorder([this](int hz, int ms) { beeps << QPair<int, int>(hz, ms); });
    }
    ~Answers()
    {
        TForm_validar::setInputSink({});
        TForm_validar::setBeepRecorder({});
    }
    QList<std::optional<QString>> queue;
    QList<QPair<int, int>> beeps;
};

using testsupport::PreviewCatcher;

QString pdfText(const report::PreparedReport& r)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    if (const QString refused = report::writePdf(r, pdf).reason; !refused.isEmpty()) {
        QTest::qFail(qPrintable(refused), __FILE__, __LINE__);
        return {};
    }
    // With VALT_GRAB_DIR set the printed report is kept there to be looked at.
    const QString keep = qEnvironmentVariable("VALT_GRAB_DIR");
    if (!keep.isEmpty()) {
        QDir().mkpath(keep);
        QFile::copy(pdf, QDir(keep).filePath(r.title.left(20) + QStringLiteral(".pdf")));
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool anyStartsWith(const QStringList& texts, const QString& start)
{
    for (const QString& t : texts)
        if (t.startsWith(start))
            return true;
    return false;
}

// The window with its open list drawn over it, as the user sees them (the list is a window
// of its own, which the window's picture leaves out); with VALT_GRAB_DIR set, kept there.
void grabWithOpenList(QWidget& w, QAbstractItemView* list, const QString& name)
{
    QPixmap seen = w.grab();
    QPainter painter(&seen);
    painter.drawPixmap(list->window()->geometry().topLeft() - w.geometry().topLeft(), list->window()->grab());
    painter.end();
    QVERIFY(testsupport::keepPicture(seen.toImage(), name));
}

// How wide the dark ink inside `rect` of `image` runs, from its leftmost to its rightmost
// pixel clearly darker than the background.
int inkWidth(const QImage& image, const QRect& rect)
{
    const QRect r = rect.intersected(image.rect());
    int left = -1, right = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return left < 0 ? 0 : right - left + 1;
}

// Types the text key by key, accented letters too (keyClicks knows ASCII only).
void typeText(QWidget* field, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(field, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void typeCard(TForm_validar& w, const QString& text)
{
    w.ED_CARTELA->setFocus();
    QTest::keyClicks(w.ED_CARTELA, text);
    if (!sales::validation::endsByItself(text))
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
}

// Sells the first `count` cards at once to a few sellers and batches, as a whole bank's sales.
void sellMany(Event& ev, int count)
{
    ev.form.tabcart->exec(
        QStringLiteral("UPDATE %1 SET Validado = 'Sim', Lote = 'LOTE' || (Cartela / 1000), "
                       "Vendedor = (Cartela % 3 + 7) || '-VENDEDOR', Cidade = 'PIRACICABA/SP' "
                       "WHERE Cartela <= ?")
            .arg(ev.form.tabcart->sqlName()),
        {count});
}

// What the validation window's report gauge shows each time the window handles its events
// while the report is laid out.
struct GaugeSample
{
    bool shown;
    int value;
    int maximum;
    bool stopShown;
    bool listLocked; // the list's filter and print buttons
};

// Samples the gauge whenever the event loop runs and counts the times it was shown; `act`
// sees each sample until it answers true (PARAR is clicked there).
class GaugeWatch : public QObject
{
public:
    using Act = std::function<bool(const GaugeSample&)>;
    explicit GaugeWatch(TForm_validar& w, Act act = {}) : m_w(w), m_act(std::move(act))
    {
        w.prog_relatorio->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const GaugeSample s{m_w.prog_relatorio->isVisible(), m_w.prog_relatorio->value(),
                                m_w.prog_relatorio->maximum(), m_w.btn_pararRelatorio->isVisible(),
                                !m_w.Button2->isEnabled() && !m_w.img_imprmirValidadas->isEnabled()};
            samples << s;
            if (s.shown && samples.size() == 1)
                QVERIFY(testsupport::keepPicture(m_w, QStringLiteral("validar_relatorio_progresso")));
            if (m_act && m_act(s))
                m_act = {};
        });
        m_timer.start(0);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_w.prog_relatorio && event->type() == QEvent::Show)
            ++shows;
        return false;
    }
    QList<GaugeSample> samples;
    int shows = 0;

private:
    TForm_validar& m_w;
    Act m_act;
    QTimer m_timer;
};

// The print previews that came on screen; each is closed as soon as it shows.
class PreviewWindows : public QObject
{
public:
    PreviewWindows() { qApp->installEventFilter(this); }
    ~PreviewWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && !dialog->testAttribute(Qt::WA_DontShowOnScreen)) {
            ++shown;
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
    int shown = 0;
};

} // namespace

Q_DECLARE_METATYPE(data::FileProblem)

class TestValidarWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // A scanner types the six printed digits and the card is validated without Enter.
    void scannerValidatesWithoutEnter()
    {
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        QCOMPARE(w.Label58->text(), kTitle);
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_quick")));
        w.CMB_TIPO->setCurrentIndex(1);
        w.Chk_som->click();
        w.DateEdit1->setDate(QDate(2020, 1, 1));
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("000123"));
        QCOMPARE(ev.sold(), 0); // card 123 is not in the event
        QVERIFY(anyStartsWith(ev.texts(), QStringLiteral("Cartela não existente")));
        w.ED_CARTELA->clear();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("000023"));
        QCOMPARE(ev.card(23, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        // The quick mode writes today, whatever the date box holds.
        QCOMPARE(ev.card(23, QStringLiteral("Pago")).toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(ev.card(23, QStringLiteral("Valid_tipo")).toString(), QStringLiteral("Ch2"));
        QCOMPARE(ev.card(23, QStringLiteral("AutDigital")).toString().size(), 8);
        QVERIFY(ev.card(23, QStringLiteral("Identifica")).toString().isEmpty());
        QCOMPARE(w.LBL_ULTIMA_VALID->text(), QStringLiteral("000023"));
        QCOMPARE(w.LBL_CartValid->text(), QStringLiteral("[ 000023 ]"));
        QVERIFY(w.Timer2.isActive());
        QVERIFY(w.chanceLocked());
        QVERIFY(w.ED_CARTELA->text().isEmpty());
        QCOMPARE(answers.beeps.size(), 2); // the box's sample and the sale
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_blink")));
        // Four ticks of the blink and the labels are gone.
        for (int i = 0; i < 4; ++i)
            w.Timer2Timer();
        QVERIFY(!w.Timer2.isActive());
        QVERIFY(!w.LBL_CartValid->isVisible());
    }

    // "Gerar Página HTML" refuses without a chance chosen (and points at the list) and for
    // cards of more than one chance.
    void salesPageRefusals_data()
    {
        QTest::addColumn<QString>("chance");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("listFocused");
        QTest::newRow("none") << ""
                              << "Favor, defina o TIPO de Cartela a Trabalhar" << true;
        QTest::newRow("dupla") << "DUPLA"
                               << "Recurso de gerar Páginas HTML" << false;
        QTest::newRow("tripla") << "TRIPLA"
                                << "Recurso de gerar Páginas HTML" << false;
    }
    void salesPageRefusals()
    {
        QFETCH(QString, chance);
        QFETCH(QString, message);
        QFETCH(bool, listFocused);
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.CMB_TIPO->setCurrentIndex(w.CMB_TIPO->findText(chance));
        w.ED_CARTELA->setFocus();
        w.BTN_GerarHTML->click();
        QVERIFY2(anyStartsWith(ev.texts(), message), qPrintable(ev.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.CMB_TIPO->hasFocus(), listFocused);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The active event is the current model's: a 75x25 event whose 75x20 state is blank is
    // active, and a blank 75x25 state is not, whatever the 75x20 column says.
    void activeEventOfTheCurrentModel_data()
    {
        QTest::addColumn<QString>("state20");
        QTest::addColumn<QString>("state25");
        QTest::addColumn<bool>("active");
        QTest::newRow("75x25 active") << ""
                                      << "Bingo Ativo" << true;
        QTest::newRow("only 75x20 active") << "Bingo Ativo"
                                           << "" << false;
    }
    void activeEventOfTheCurrentModel()
    {
        QFETCH(QString, state20);
        QFETCH(QString, state25);
        QFETCH(bool, active);
        Event ev;
        ev.useModel(25);
        ev.store(QStringLiteral("Situacao"), state20);
        ev.store(QStringLiteral("Situacao25"), state25);
        TForm_validar w;
        w.show();
        QCOMPARE(w.Label58->text(), active ? kTitle : QStringLiteral("Sem Bingo ativo no momento"));
    }

    void cardFieldKeepsDigitsAndDash()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("1a'2-; 3"));
        QCOMPARE(w.ED_CARTELA->text(), QStringLiteral("12-3"));
    }

    // Cards 38 to 40 are not in the event: the notice first, then 10 to 37 are sold.
    void rangePastThePreparedCards()
    {
        Event ev(60, 37);
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        ev.recorder.answers << true; // 28 cards: the notice asks
        typeCard(w, QStringLiteral("10-40"));
        QCOMPARE(ev.sold(), 28);
        const QStringList t = ev.texts();
        QVERIFY(anyStartsWith(t, QStringLiteral("O Sistema encontrou alguma(s) cartela(s)")));
        QVERIFY(
            t.last().startsWith(QStringLiteral("Cartela(s) [ 10-40 ] validada(s) e concorrendo ao Prêmio.")));
    }

    // After any refusal the whole entry is selected in the card field: the next card typed
    // replaces it, and only that card is sold.
    void nextCardAfterARefusal_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("sold card") << "5"
                                   << "Cartela não Disponível para Validação. A mesma já foi validada";
        QTest::newRow("range holding a sold card") << "4-5"
                                                   << "Processo Cancelado. Alguma Cartela do LOTE";
        QTest::newRow("card not in the event") << "95"
                                               << "Cartela não existente ou não faz parte do Bingo";
        QTest::newRow("range ending before it starts") << "53-7"
                                                       << "Cartela não existente ou não faz parte do Bingo";
    }
    void nextCardAfterARefusal()
    {
        QFETCH(QString, refused);
        QFETCH(QString, message);
        Event ev(100, 90);
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("5"));
        typeCard(w, refused);
        QVERIFY2(ev.texts().last().startsWith(message), qPrintable(ev.texts().last()));
        QCOMPARE(w.focusWidget(), w.ED_CARTELA);
        const QString selected = w.ED_CARTELA->selectedText();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("7"));
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        QCOMPARE(ev.card(7, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.sold(), 2);
        QCOMPARE(selected, refused);
    }

    // In the extra-fields mode a refused entry keeps the focus, selected, instead of moving on
    // to the date.
    void refusalKeepsTheFocusWithExtraFields()
    {
        Event ev(100, 90);
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("95"));
        QVERIFY(ev.texts().last().startsWith(QStringLiteral("Cartela não existente")));
        QCOMPARE(w.focusWidget(), w.ED_CARTELA);
        QCOMPARE(w.ED_CARTELA->selectedText(), QStringLiteral("95"));
        typeCard(w, QStringLiteral("7"));
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        QVERIFY(w.CartelaPronta);
    }

    // A range past the event's last card that holds more than a handful of cards (a mistyped
    // upper bound) asks before it sells; a short one only tells.
    void rangePastTheEventAsksForMany_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("sold");
        QTest::newRow("53-79999, Não") << "53-79999" << false << true << 0;
        QTest::newRow("53-79999, Sim") << "53-79999" << true << true << 38;
        QTest::newRow("86-92: five cards, a notice") << "86-92" << false << false << 5;
    }
    void rangePastTheEventAsksForMany()
    {
        QFETCH(QString, entry);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(int, sold);
        Event ev(100, 90);
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        ev.recorder.answers << answer;
        typeCard(w, entry);
        QCOMPARE(ev.sold(), sold);
        const auto& shown = ev.recorder.messages;
        auto notice = std::find_if(shown.begin(), shown.end(), [](const platform::messages::Message& m) {
            return m.text.startsWith(QStringLiteral("O Sistema encontrou alguma(s) cartela(s)"));
        });
        QVERIFY(notice != shown.end());
        QCOMPARE(notice->kind == platform::messages::Kind::Question, asked);
        if (asked)
            QVERIFY2(notice->text.contains(QStringLiteral("São 38 cartela(s) do bingo atual nesta seqüência, "
                                                          "da 53 à 90. Deseja validar todas elas?")),
                     qPrintable(notice->text));
        if (!sold) {
            QVERIFY(!w.CartelaPronta);
            QCOMPARE(w.ED_CARTELA->selectedText(), entry);
        }
    }

    void rangeHoldingASoldCardIsRefusedWhole()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("15"));
        typeCard(w, QStringLiteral("10-40"));
        QCOMPARE(ev.sold(), 1);
        QVERIFY(ev.texts().last().startsWith(QStringLiteral("Processo Cancelado.")));
        QVERIFY(!w.CartelaPronta);
    }

    // The chance list opened as the user opens it shows the three names, each drawn whole.
    void chanceListShowsItsNames()
    {
        Event ev;
        TForm_validar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.CMB_TIPO, Qt::LeftButton);
        QAbstractItemView* list = w.CMB_TIPO->view();
        QTRY_VERIFY(list->isVisible());
        const QStringList names = {QStringLiteral("ÚNICA"), QStringLiteral("DUPLA"),
                                   QStringLiteral("TRIPLA")};
        QCOMPARE(w.CMB_TIPO->count(), int(names.size()));
        const QImage shown = list->viewport()->grab().toImage();
        for (int row = 0; row < names.size(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            QCOMPARE(index.data().toString(), names.at(row));
            // The ink of the row runs as wide as its name in the list's font.
            const QRect rect = list->visualRect(index);
            const int nameWidth = QFontMetrics(list->font()).horizontalAdvance(names.at(row));
            QCOMPARE_GE(inkWidth(shown, rect), nameWidth * 8 / 10);
        }
        grabWithOpenList(w, list, QStringLiteral("validar-tipo-de-cartela"));
        list->window()->hide();
    }

    // Each row of the open list holds its name whole, the accent of "ÚNICA" too, in the style
    // that draws the list as a menu and in the one that draws it as rows as tall as the
    // font's line (the Windows style, where the accent was cut off and "ÚNICA" read "UNICA").
    void chanceListRowsHoldTheAccent_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("Fusion") << "Fusion";
        QTest::newRow("Windows") << "Windows";
    }
    void chanceListRowsHoldTheAccent()
    {
        QFETCH(QString, style);
        const QString before = QApplication::style()->name();
        QApplication::setStyle(style);
        const auto restore = qScopeGuard([&before] { QApplication::setStyle(before); });
        Event ev;
        TForm_validar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAbstractItemView* list = w.CMB_TIPO->view();
        const int letter = QFontMetrics(list->font()).boundingRect(QChar(u'Ú')).height();
        const int drawn = testsupport::drawnFirstLetterHeight(w.CMB_TIPO, 0);
        if (!qEnvironmentVariableIsEmpty("VALT_GRAB_DIR")) {
            QTest::mouseClick(w.CMB_TIPO, Qt::LeftButton);
            QTRY_VERIFY(list->isVisible());
            grabWithOpenList(w, list, QStringLiteral("validar-tipo-") + style);
            list->window()->hide();
        }
        QCOMPARE_GE(drawn, letter - 1);
    }

    // The event's title is shown as typed, never read as markup.
    void eventTitleShownAsTyped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("angle brackets") << "Bingo <Natal> da Paróquia";
        QTest::newRow("picture tag") << "<img src=x> BINGO";
        QTest::newRow("bold tag and ampersand") << "<b>FESTA</b> & CIA";
    }
    void eventTitleShownAsTyped()
    {
        QFETCH(QString, title);
        Event ev;
        ev.store(QStringLiteral("TITULO"), title);
        TForm_validar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.Label58->text(), title);
        // What the label draws is the whole title: its ink is as wide as the title's text.
        const QImage shown = w.Label58->grab().toImage();
        const int titleWidth = QFontMetrics(w.Label58->font()).horizontalAdvance(title);
        QVERIFY(
            testsupport::keepPicture(w, QStringLiteral("validar-titulo-") +
                                            QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        QCOMPARE_GE(inkWidth(shown, shown.rect()), titleWidth * 9 / 10);
    }

    // An entry with nothing on one side of its "-", typed into the card field or given to F7,
    // is refused in the validator's words and changes no card: "-3" never reads 0 to 3.
    void emptySideIsRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("f7");
        QTest::addColumn<QString>("named");
        QTest::newRow("-3 typed") << "-3" << false << "-3";
        QTest::newRow("- typed") << "-" << false << "-";
        QTest::newRow("3- typed") << "3-" << false << "3-";
        QTest::newRow("-1500 typed") << "-1500" << false << "-1500";
        QTest::newRow("-3 to F7") << "-3" << true << "-3";
        QTest::newRow("' - 5' to F7") << " - 5" << true << "- 5";
        QTest::newRow("3- to F7") << "3-" << true << "3-";
    }
    void emptySideIsRefused()
    {
        QFETCH(QString, entry);
        QFETCH(bool, f7);
        QFETCH(QString, named);
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("4-5"));
        QCOMPARE(ev.sold(), 2);
        if (f7) {
            answers.queue << entry;
            QTest::keyClick(&w, Qt::Key_F7);
        } else {
            typeCard(w, entry);
            w.Button7->click();
        }
        QCOMPARE(ev.texts().last(),
                 QStringLiteral("Número de cartela inválido: [ %1 ]. Informe só o número da cartela, ou uma "
                                "sequência com o primeiro e o último número separados por hífen. Ex.: 10-40")
                     .arg(named));
        QCOMPARE(ev.sold(), 2);
        for (int n = 1; n <= 5; ++n)
            QCOMPARE(ev.card(n, QStringLiteral("Validado")).toString(),
                     n >= 4 ? QStringLiteral("Sim") : QString());
        QVERIFY(!w.CartelaPronta);
        QVERIFY(!w.ModoInvalidar);
    }

    // An F7 answer that is no number: a clear message, and the next card typed is sold.
    void f7WithTextLeavesInvalidationMode()
    {
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        answers.queue << QStringLiteral("7a");
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY(ev.texts().last().contains(QStringLiteral("não é um número de cartela válido")));
        QVERIFY(!w.ModoInvalidar);
        typeCard(w, QStringLiteral("8"));
        QCOMPARE(ev.card(8, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
    }

    void f7ClearsASale()
    {
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(2);
        typeCard(w, QStringLiteral("7"));
        ev.form.tabcart->exec(QStringLiteral("UPDATE %1 SET Env_online = 'S' WHERE Cartela = 7")
                                  .arg(ev.form.tabcart->sqlName()));
        answers.queue << QStringLiteral("7");
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(ev.sold(), 0);
        for (const char* c : {"Validado", "Identifica", "Valid_tipo", "AutDigital", "Env_online", "Lote"})
            QVERIFY2(ev.card(7, QString::fromLatin1(c)).toString().isEmpty(), c);
        QVERIFY(ev.card(7, QStringLiteral("Pago")).isNull());
        QCOMPARE(ev.texts().last(),
                 QStringLiteral("Foi Retirada a validação da(s) cartela(s) [ 7 ] informada com sucesso!"));
        QVERIFY(w.chanceLocked());
        QVERIFY(!w.ModoInvalidar);
    }

    // F7 with a range past the event's last card that holds more than a handful of sold
    // cards (a mistyped upper bound) asks before it clears them; a short one only tells.
    void f7PastTheEventAsksForMany_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("sold");
        QTest::newRow("53-79999, Não") << "53-79999" << false << true << 38;
        QTest::newRow("53-79999, Sim") << "53-79999" << true << true << 0;
        QTest::newRow("86-92: five sold cards, a notice") << "86-92" << false << false << 33;
    }
    void f7PastTheEventAsksForMany()
    {
        QFETCH(QString, entry);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(int, sold);
        Event ev(100, 90);
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("53-90"));
        QCOMPARE(ev.sold(), 38);
        ev.recorder.messages.clear();
        ev.recorder.answers << answer;
        answers.queue << entry;
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(ev.sold(), sold);
        const auto& shown = ev.recorder.messages;
        auto notice = std::find_if(shown.begin(), shown.end(), [](const platform::messages::Message& m) {
            return m.text.startsWith(QStringLiteral("O Sistema encontrou alguma(s) cartela(s)"));
        });
        QVERIFY(notice != shown.end());
        QCOMPARE(notice->kind == platform::messages::Kind::Question, asked);
        if (asked)
            QVERIFY2(
                notice->text.contains(QStringLiteral("São 38 cartela(s) validada(s) nesta seqüência, da "
                                                     "53 à 90. Deseja retirar a validação de todas elas?")),
                qPrintable(notice->text));
        QVERIFY(!w.ModoInvalidar);
        QVERIFY(!w.CartelaPronta);
        // The next card typed is sold, not cleared.
        typeCard(w, QStringLiteral("5"));
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
    }

    void f7Refusals_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("chance");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty answer") << "" << 0 << "Invalidação Cancelada";
        QTest::newRow("no chance chosen") << "7" << -1 << "Informe o Tipo de Cartela a Validar";
        QTest::newRow("card outside the event") << "55" << 0 << "Cartela não existente";
    }
    void f7Refusals()
    {
        QFETCH(QString, answer);
        QFETCH(int, chance);
        QFETCH(QString, message);
        Event ev;
        ev.form.tabcart->exec(QStringLiteral("UPDATE %1 SET Validado = 'Sim' WHERE Cartela = 7")
                                  .arg(ev.form.tabcart->sqlName()));
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(chance);
        answers.queue << answer;
        QTest::keyClick(&w, Qt::Key_F7);
        QVERIFY2(ev.texts().last().startsWith(message), qPrintable(ev.texts().last()));
        QCOMPARE(ev.sold(), 1);
        QVERIFY(!w.ModoInvalidar);
        // The next card typed is sold, not cleared.
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("9"));
        QCOMPARE(ev.sold(), 2);
    }

    // Card 0 named on either side of an entry, typed into the card field or given to F7, is
    // refused in the validator's words: "0-3" neither sells nor clears cards 1 to 3, and the
    // card table is left byte for byte as it was.
    void cardZeroIsRefused_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("f7");
        for (const char* entry : {"0", "0-3", "0-0", "00-2"}) {
            QTest::addRow("%s typed", entry) << QString::fromLatin1(entry) << false;
            QTest::addRow("%s to F7", entry) << QString::fromLatin1(entry) << true;
        }
    }
    void cardZeroIsRefused()
    {
        QFETCH(QString, entry);
        QFETCH(bool, f7);
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(2);
        // F7 finds cards 1 to 3 sold; the sale finds them free.
        if (f7)
            typeCard(w, QStringLiteral("1-3"));
        typeCard(w, QStringLiteral("7"));
        const int sold = ev.sold();
        QCOMPARE(sold, f7 ? 4 : 1);
        const QString cardFile = ev.form.tabcart->filePath();
        const QByteArray before = fileBytes(cardFile);
        QVERIFY(!before.isEmpty());
        if (f7) {
            answers.queue << entry;
            QTest::keyClick(&w, Qt::Key_F7);
        } else {
            typeCard(w, entry);
            QTest::mouseClick(w.Button7, Qt::LeftButton);
        }
        QCOMPARE(ev.texts().last(),
                 QStringLiteral("Não existe a cartela 0. As cartelas começam no número 1."));
        QCOMPARE(ev.sold(), sold);
        QCOMPARE(fileBytes(cardFile), before);
        QVERIFY(!w.CartelaPronta);
        QVERIFY(!w.ModoInvalidar);
        // The next card typed is sold.
        typeCard(w, QStringLiteral("9"));
        QCOMPARE(ev.card(9, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
    }

    // F7 over cards of which none is sold says that nothing was cleared and writes nothing;
    // where some are sold it clears them and says so.
    void f7OverUnsoldCards_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("soldAfter");
        QTest::newRow("range never sold")
            << "4-40"
            << "Nenhuma cartela de [ 4-40 ] estava validada. Nenhuma validação foi retirada." << 3;
        QTest::newRow("card never sold")
            << "12"
            << "Nenhuma cartela de [ 12 ] estava validada. Nenhuma validação foi retirada." << 3;
        QTest::newRow("range with sold cards")
            << "2-8"
            << "Foi Retirada a validação da(s) cartela(s) [ 2-8 ] informada com sucesso!" << 1;
    }
    void f7OverUnsoldCards()
    {
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QFETCH(int, soldAfter);
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("1-3"));
        QCOMPARE(ev.sold(), 3);
        const QString cardFile = ev.form.tabcart->filePath();
        const QByteArray before = fileBytes(cardFile);
        answers.queue << entry;
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(ev.texts().last(), message);
        QCOMPARE(ev.sold(), soldAfter);
        if (soldAfter == 3)
            QCOMPARE(fileBytes(cardFile), before);
        QVERIFY(!w.ModoInvalidar);
        // The next card typed is sold, not cleared.
        typeCard(w, QStringLiteral("20"));
        QCOMPARE(ev.card(20, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
    }

    // A card that cannot be written: the failure and the last card written are reported,
    // the earlier cards stay sold, no success text.
    void failingCardIsReported()
    {
        Event ev;
        ev.form.tabcart->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 WHEN NEW.Cartela = 14 BEGIN "
                           "SELECT RAISE(ABORT, 'disco cheio'); END")
                .arg(ev.form.tabcart->sqlName()));
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("10-20"));
        QCOMPARE(ev.sold(), 4);
        const QString last = ev.texts().last();
        QVERIFY(last.startsWith(QStringLiteral("Houve falha na Gravação")));
        QVERIFY(last.contains(QStringLiteral("cartela 14")));
        QVERIFY(last.contains(QStringLiteral("a última foi a cartela 13")));
        for (const QString& t : ev.texts())
            QVERIFY(!t.contains(QStringLiteral("concorrendo ao Prêmio")));
        QVERIFY(!w.CartelaPronta);
    }

    // The sale date's calendar names the month in Portuguese on a machine set to English,
    // whatever the locale the other tests of this window take.
    void calendarInPortuguese()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); });
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.DateEdit1->setDate(QDate(2026, 12, 14));
        QCOMPARE(testsupport::calendarHeading(w.DateEdit1), QStringLiteral("dezembro 2026"));
    }

    void extraFieldsWithSeller()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        QVERIFY(w.ed_comprador->isEnabled());
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        typeCard(w, QStringLiteral("5"));
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        w.ed_comprador->setText(QStringLiteral("JOÃO D'ÁVILA \"JJ\""));
        w.ed_telefone->setFocus();
        QTest::keyClicks(w.ed_telefone, QStringLiteral("11987654321"));
        w.ed_endereco->setText(QStringLiteral("RUA 1' OR '1'='1"));
        w.ed_cidade->setFocus();
        QTest::keyClicks(w.ed_cidade, QStringLiteral("santa barbara d'oeste"));
        QCOMPARE(w.ed_cidade->text(), QStringLiteral("SANTA BARBARA D'OESTE"));
        w.ed_CodVend->setFocus();
        QTest::keyClicks(w.ed_CodVend, QStringLiteral("7"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_extra")));
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(ev.card(5, QStringLiteral("Identifica")).toString(), QStringLiteral("JOÃO D'ÁVILA \"JJ\""));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), QStringLiteral("11987654321"));
        QCOMPARE(ev.card(5, QStringLiteral("Endereco")).toString(), QStringLiteral("RUA 1' OR '1'='1"));
        QCOMPARE(ev.card(5, QStringLiteral("Vendedor")).toString(),
                 QStringLiteral("7-MARIA APARECIDA DOS S"));
        QCOMPARE(ev.card(5, QStringLiteral("Pago")).toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(w.ed_comprador->text().isEmpty());
        QVERIFY(w.ed_CodVend->text().isEmpty());
    }

    // A phone typed after "Definir um DDD Temporário" is sold as typed: the window left for
    // another and back, a box opened over it and cancelled, the box's menu opened and closed,
    // a click into the box or a Shift+Tab back into it before the digits, never puts the area
    // code over the number, the digits after the dash, nor the area code back into a box the
    // operator emptied.
    void phoneIsSoldAsTyped_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("typed"); // into the phone box
        QTest::addColumn<QString>("fone");  // as stored
        QTest::newRow("window left and back") << "reactivate"
                                              << "988887777"
                                              << "19988887777";
        QTest::newRow("F7's box cancelled") << "box"
                                            << "988887777"
                                            << "19988887777";
        QTest::newRow("click into the empty box") << "click into empty"
                                                  << "988887777"
                                                  << "19988887777";
        QTest::newRow("click into the box holding the area code") << "click into area code"
                                                                  << "988887777"
                                                                  << "19988887777";
        QTest::newRow("back into the box by Shift+Tab") << "back by Shift+Tab"
                                                        << "988887777"
                                                        << "19988887777";
        QTest::newRow("typed, then away and back by Shift+Tab") << "typed, back by Shift+Tab"
                                                                << "988887777"
                                                                << "19988887777";
        QTest::newRow("area code rubbed out, window left and back") << "reactivate"
                                                                    << "\b\b"
                                                                    << "";
        QTest::newRow("area code rubbed out, the box's menu opened and closed") << "menu"
                                                                                << "\b\b"
                                                                                << "";
        // The buyer gave no phone: the area code the window put in is no phone, and none is kept.
        QTest::newRow("only the area code the window put in") << "Tab in"
                                                              << ""
                                                              << "";
    }
    void phoneIsSoldAsTyped()
    {
        QFETCH(QString, step);
        QFETCH(QString, typed);
        QFETCH(QString, fone);
        Event ev;
        Answers answers;
        answers.queue << QStringLiteral("19");
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
        QVERIFY(w.Chk_ultimoDDD->isChecked());
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_comprador);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        // On to the address, then back past the area code's check box.
        const auto awayAndBackByShiftTab = [&] {
            QTest::keyClick(w.ed_telefone, Qt::Key_Tab);
            QCOMPARE(w.focusWidget(), w.ed_endereco);
            QTest::keyClick(w.ed_endereco, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(w.focusWidget(), w.Chk_ultimoDDD);
            QTest::keyClick(w.Chk_ultimoDDD, Qt::Key_Backtab, Qt::ShiftModifier);
            QCoreApplication::processEvents();
            QCOMPARE(w.focusWidget(), w.ed_telefone);
        };
        // The far end of the box, past its dash. Between the operator's moves the
        // window handles what they left queued, as its event loop does.
        const QPoint end(w.ed_telefone->width() - 8, w.ed_telefone->height() / 2);
        if (step == QLatin1String("click into empty")) {
            QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, end);
            QCoreApplication::processEvents();
        } else {
            QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        }
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        QCOMPARE(w.ed_telefone->displayText(), QStringLiteral("(19)_____-____"));
        if (step == QLatin1String("click into area code")) {
            QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, end);
            QCoreApplication::processEvents();
        } else if (step == QLatin1String("back by Shift+Tab")) {
            awayAndBackByShiftTab();
        }
        QTest::keyClicks(w.ed_telefone, typed);
        if (step == QLatin1String("typed, back by Shift+Tab")) {
            awayAndBackByShiftTab();
        } else if (step == QLatin1String("reactivate")) {
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        } else if (step == QLatin1String("menu")) {
            // The box's own menu, as the keyboard's menu key opens it.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, w.ed_telefone->rect().center(),
                                      w.ed_telefone->mapToGlobal(w.ed_telefone->rect().center()));
            QApplication::sendEvent(w.ed_telefone, &menuKey);
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY(menu);
            QTest::keyClick(menu, Qt::Key_Escape);
            QCOMPARE(w.focusWidget(), w.ed_telefone);
        } else if (step == QLatin1String("box")) {
            TForm_validar::setInputSink({});
            testsupport::catchBox([&] { QTest::keyClick(w.ed_telefone, Qt::Key_F7); },
                                  QStringLiteral("validar_f7_sobre_telefone"));
            QCOMPARE(ev.texts().last(), QStringLiteral("Invalidação Cancelada"));
            // The desktop gives the window back its activation once the box is gone.
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.focusWidget(), w.ed_telefone);
        }
        // The box as the operator sees it before the validation.
        const QString name = QString::fromUtf8(QTest::currentDataTag())
                                 .replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_telefone_") + name));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), fone);
    }

    // The phone is sold as typed whatever the operator did on the way: an area code answered
    // with its trunk 0, brackets or spaces goes in as its two digits (an answer that is none
    // is refused in words, and no area code goes in), and a click into the blanks of a
    // half-typed or empty phone types on at its first empty place, while a click on a typed
    // digit stays there to mend it. A trunk 0 typed or pasted before the area code is left
    // out; End, or leaving the box and coming back by the keyboard, types on at the first
    // empty place; a phone left half typed is refused in words and nothing is sold.
    void phoneTakesWhatIsTyped_data() { testsupport::addPhoneTakesWhatIsTypedRows(); }
    void phoneTakesWhatIsTyped()
    {
        QFETCH(QString, answer);
        QFETCH(QString, before);
        QFETCH(int, click);
        QFETCH(QString, move);
        QFETCH(QString, typed);
        QFETCH(QString, fone);
        QFETCH(QString, told);
        QFETCH(QString, refused);
        Event ev;
        Answers answers;
        TForm_validar::DDDValidacao.clear();
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        if (!answer.isEmpty()) {
            answers.queue << answer;
            QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
            QCOMPARE(w.Chk_ultimoDDD->isChecked(), told.isEmpty());
            if (!told.isEmpty())
                QCOMPARE(ev.texts().last(), told);
        }
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_comprador);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        if (click == -1 || !before.isEmpty()) {
            QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
            QTest::keyClicks(w.ed_telefone, before);
        }
        if (click != -1) {
            const QPoint at = click == -2 ? QPoint(w.ed_telefone->width() - 8, w.ed_telefone->height() / 2)
                                          : testsupport::pointOfPosition(w.ed_telefone, click);
            QVERIFY(at.x() >= 0);
            QTest::mouseClick(w.ed_telefone, Qt::LeftButton, {}, at);
            QCoreApplication::processEvents();
        }
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        if (move == QLatin1String("End")) {
            QTest::keyClick(w.ed_telefone, Qt::Key_End);
        } else if (move == QLatin1String("away and back")) {
            // On to the address, then back past the area code's check box.
            QTest::keyClick(w.ed_telefone, Qt::Key_Tab);
            QCOMPARE(w.focusWidget(), w.ed_endereco);
            QTest::keyClick(w.ed_endereco, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(w.focusWidget(), w.Chk_ultimoDDD);
            QTest::keyClick(w.Chk_ultimoDDD, Qt::Key_Backtab, Qt::ShiftModifier);
            QCoreApplication::processEvents();
            QCOMPARE(w.focusWidget(), w.ed_telefone);
        }
        if (move == QLatin1String("paste")) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keyClick(w.ed_telefone, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(w.ed_telefone, typed);
        }
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        if (!refused.isEmpty()) {
            QCOMPARE(ev.texts().value(ev.texts().size() - 1), refused);
            QCOMPARE(ev.sold(), 0);
            QCOMPARE(w.focusWidget(), w.ed_telefone);
            return;
        }
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), fone);
    }

    // A phone longer than the box is refused in words as it comes in, and no other phone is
    // sold for it; the country code 55 and the trunk zeros before a whole phone are left out,
    // and with only the temporary area code in the box a whole phone typed or pasted after it
    // takes its place.
    void phoneLongerThanTheBox_data() { testsupport::addPhoneLongerThanTheBoxRows(); }
    void phoneLongerThanTheBox()
    {
        QFETCH(QString, answer);
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        QFETCH(QString, fone);
        Event ev;
        Answers answers;
        TForm_validar::DDDValidacao.clear();
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        if (!answer.isEmpty()) {
            answers.queue << answer;
            QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
            QVERIFY(w.Chk_ultimoDDD->isChecked());
        }
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_comprador);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        const int before = int(ev.texts().size());
        if (road == QLatin1String("Ctrl+V over all")) {
            QTest::keyClicks(w.ed_telefone, QStringLiteral("21333334444"));
            QTest::keyClick(w.ed_telefone, Qt::Key_A, Qt::ControlModifier);
            testsupport::putText(w.ed_telefone, QStringLiteral("Ctrl+V"), text);
        } else {
            testsupport::putText(w.ed_telefone, road, text);
        }
        QCOMPARE(w.ed_telefone->displayText(), shown);
        const QStringList said = ev.texts().mid(before);
        if (told.isEmpty())
            QCOMPARE(said, QStringList());
        else
            QVERIFY2(said.size() == 1 && said.first().startsWith(told),
                     qPrintable(said.join(QLatin1Char('|'))));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), fone);
    }

    // A phone no Brazilian numbering holds is refused in words, as it comes in or at the sale,
    // and never sold as another phone: a "+" before a country code other than 55 (typed up to
    // the key that shows it: the keys after it would go to the refusal's message), a number
    // that is neither a landline of 8 digits beginning with 2 to 5 nor a mobile of 9 beginning
    // with 9, whatever zeros came before it.
    void phoneNoBrazilianNumberingHolds_data() { testsupport::addPhoneNoBrazilianNumberingHoldsRows(); }
    void phoneNoBrazilianNumberingHolds()
    {
        QFETCH(QString, answer);
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, told);
        QFETCH(QString, refused);
        QFETCH(QString, fone);
        Event ev;
        Answers answers;
        TForm_validar::DDDValidacao.clear();
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        if (!answer.isEmpty()) {
            answers.queue << answer;
            QTest::mouseClick(w.Chk_ultimoDDD, Qt::LeftButton, {}, QPoint(6, w.Chk_ultimoDDD->height() / 2));
            QVERIFY(w.Chk_ultimoDDD->isChecked());
        }
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        const int before = int(ev.texts().size());
        testsupport::putText(w.ed_telefone, road, text);
        QCOMPARE(w.ed_telefone->displayText(), shown);
        const QStringList said = ev.texts().mid(before);
        if (told.isEmpty())
            QCOMPARE(said, QStringList());
        else
            QVERIFY2(said.size() == 1 && said.first().startsWith(told),
                     qPrintable(said.join(QLatin1Char('|'))));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        if (!refused.isEmpty()) {
            QVERIFY2(ev.texts().value(ev.texts().size() - 1).startsWith(refused),
                     qPrintable(ev.texts().join(QLatin1Char('|'))));
            QCOMPARE(ev.sold(), 0);
            QCOMPARE(w.focusWidget(), w.ed_telefone);
            return;
        }
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), fone);
    }

    // The refusal of a phone from abroad, raised as its country code is typed, is up while the
    // rest of the run is typed: no key of the run answers it, none goes into the phone box
    // behind it, and once the operator closes it and goes on no phone is sold: the card with
    // none, or nothing while the box holds the digit typed before the refused one.
    void phoneRefusedWhileTyped_data() { testsupport::addPhoneRefusedWhileTypedRows(); }
    void phoneRefusedWhileTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, told);
        QFETCH(QString, shown);
        Event ev;
        Answers answers;
        TForm_validar::DDDValidacao.clear();
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QCOMPARE(w.focusWidget(), w.ed_telefone);
        const QString leftUp = testsupport::typeInOneRun(typed);
        QVERIFY2(leftUp.startsWith(told), qPrintable(leftUp));
        QCOMPARE(w.ed_telefone->displayText(), shown);
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        if (shown != QLatin1String("(__)_____-____")) {
            QVERIFY2(ev.texts().value(ev.texts().size() - 1).contains(QStringLiteral("incompleto")),
                     qPrintable(ev.texts().join(QLatin1Char('|'))));
            QCOMPARE(ev.sold(), 0);
            return;
        }
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), QString());
    }

    // A digit rubbed out in the middle of a phone leaves it incomplete: refused in words, the
    // focus back in the box and nothing sold. The two shapes a landline is typed in are sold.
    void phoneWithABlankBetweenDigits_data() { testsupport::addPhoneWithABlankBetweenDigitsRows(); }
    void phoneWithABlankBetweenDigits()
    {
        QFETCH(QString, typed);
        QFETCH(int, back);
        QFETCH(QString, shown);
        QFETCH(QString, fone);
        Event ev;
        Answers answers;
        TForm_validar::DDDValidacao.clear();
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        typeCard(w, QStringLiteral("5"));
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::keyClick(w.ed_comprador, Qt::Key_Tab);
        QTest::keyClicks(w.ed_telefone, typed);
        for (int i = 0; i < back; ++i)
            QTest::keyClick(w.ed_telefone, Qt::Key_Left);
        if (back > 0)
            QTest::keyClick(w.ed_telefone, Qt::Key_Backspace);
        QCOMPARE(w.ed_telefone->displayText(), shown);
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        if (fone.isEmpty()) {
            QCOMPARE(ev.texts().value(ev.texts().size() - 1),
                     QStringLiteral("O Telefone informado [ %1 ] está incompleto. Informe o DDD e o número "
                                    "inteiros (10 ou 11 números) ou deixe o Telefone em branco.")
                         .arg(shown));
            QCOMPARE(ev.sold(), 0);
            QCOMPARE(w.focusWidget(), w.ed_telefone);
            return;
        }
        QCOMPARE(ev.card(5, QStringLiteral("Fone")).toString(), fone);
    }

    // "Data da Venda" takes a date typed with a two- or four-digit year, or pasted, and the
    // sale is stored on it; an empty box or one holding no whole date (a digit rubbed out among
    // them) is refused in words and nothing is sold. A key the box refuses leaves it as it was
    // just before, and the sale is stored on what it shows.
    void saleDateAsTyped_data()
    {
        QTest::addColumn<QString>("road"); // testsupport::putText's ("rubN": typed, then rubOut with N)
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pago");    // as sold; empty: nothing sold
        QTest::addColumn<QString>("refused"); // the sale's refusal, or the box's when sold
        const QString invalid =
            QStringLiteral("A Data da Venda informada [ %1 ] não é uma data válida. Informe o "
                           "dia, o mês e o ano. Ex.: 15/12/26 ou 15/12/2026");
        QTest::newRow("15/12/26 typed") << "typed"
                                        << "15/12/26"
                                        << "2026-12-15"
                                        << "";
        QTest::newRow("15/12/2026 typed") << "typed"
                                          << "15/12/2026"
                                          << "2026-12-15"
                                          << "";
        QTest::newRow("151226 typed") << "typed"
                                      << "151226"
                                      << "2026-12-15"
                                      << "";
        QTest::newRow("15/12/2026 pasted") << "Ctrl+V"
                                           << "15/12/2026"
                                           << "2026-12-15"
                                           << "";
        QTest::newRow("nothing typed")
            << "typed"
            << ""
            << ""
            << "É obrigatório informar a Data quando se utiliza Campos Extras. Se for a "
               "data de hoje, Usar a Data de Hoje Automática";
        const QString incomplete =
            QStringLiteral("A Data da Venda informada [ %1 ] está incompleta: falta um número do dia, do mês "
                           "ou do ano. Informe a data inteira. Ex.: 15/12/26 ou 15/12/2026");
        QTest::newRow("three digits of the year typed") << "typed"
                                                        << "15/12/202"
                                                        << "" << incomplete.arg(QStringLiteral("15/12/2_"));
        QTest::newRow("no such day typed") << "typed"
                                           << "31/02/26"
                                           << "" << invalid.arg(QStringLiteral("31/02/26"));
        QTest::newRow("a key past 15/12/2026 typed")
            << "typed"
            << "15/12/20267"
            << "2026-12-15"
            << "A data informada [ 15/12/20267 ] não cabe no campo. Informe o dia, o mês e o ano, o ano "
               "com 2 ou 4 números, de 2000 a 2099. Ex.: 18/12/26 ou 18/12/2026";
        QTest::newRow("the day's first digit rubbed out") << "rub1"
                                                          << "19/12/26"
                                                          << "" << incomplete.arg(QStringLiteral("_9/12/26"));
        QTest::newRow("the month's first digit rubbed out")
            << "rub3"
            << "19/12/26"
            << "" << incomplete.arg(QStringLiteral("19/_2/26"));
        QTest::newRow("the day's second digit rubbed out")
            << "rub2"
            << "29/12/26"
            << "" << incomplete.arg(QStringLiteral("2_/12/26"));
        QTest::newRow("the month's second digit rubbed out")
            << "rub4"
            << "28/11/27"
            << "" << incomplete.arg(QStringLiteral("28/1_/27"));
        QTest::newRow("the year's first digit rubbed out")
            << "rub5"
            << "19/12/26"
            << "" << incomplete.arg(QStringLiteral("19/12/_6"));
        QTest::newRow("1/1/2027 typed") << "typed"
                                        << "1/1/2027"
                                        << "2027-01-01"
                                        << "";
    }
    void saleDateAsTyped()
    {
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, pago);
        QFETCH(QString, refused);
        Event ev;
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        QVERIFY(!w.CheckBox2->isChecked());
        typeCard(w, QStringLiteral("5"));
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        testsupport::putText(w.DateEdit1, road, text);
        const QString shown = w.DateEdit1->displayText();
        // On to the buyer: the date stays as it was typed.
        QTest::keyClick(w.DateEdit1, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_comprador);
        QCOMPARE(w.DateEdit1->displayText(), shown);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        if (pago.isEmpty()) {
            QCOMPARE(ev.texts().value(ev.texts().size() - 1), refused);
            QCOMPARE(ev.sold(), 0);
            QCOMPARE(w.focusWidget(), w.DateEdit1);
            return;
        }
        QCOMPARE(ev.texts(), refused.isEmpty() ? QStringList() : QStringList{refused});
        QCOMPARE(ev.card(5, QStringLiteral("Pago")).toString(), pago);
    }

    // The sale date's calendar opens at today's month, its heading in view, when the box is
    // empty, and at the date typed otherwise; a day chosen there by the keyboard is the sale's
    // date, in place of the one typed.
    void saleDateCalendar_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty box") << "";
        QTest::newRow("over a date typed") << "15/12/2026";
    }
    void saleDateCalendar()
    {
        QFETCH(QString, typed);
        Event ev;
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("5"));
        QCOMPARE(w.DateEdit1->displayText(), QStringLiteral("__/__/__"));
        const QDate today = QDate::currentDate();
        QDate opened = today;
        if (typed.isEmpty()) {
            const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
            QCOMPARE(testsupport::calendarHeading(w.DateEdit1),
                     portuguese.standaloneMonthName(today.month()) + QLatin1Char(' ') +
                         QString::number(today.year()));
        } else {
            // Typed key by key, the cursor left at its end.
            QTest::keyClicks(w.DateEdit1, typed);
            opened = QDate::fromString(typed, QStringLiteral("dd/MM/yyyy"));
        }
        // Alt+Down opens it at the box's date; the day before is chosen with the arrow and Enter.
        w.DateEdit1->setFocus();
        QTest::keyClick(w.DateEdit1, Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget* calendar = w.DateEdit1->calendarWidget();
        QVERIFY(calendar && calendar->isVisible());
        QCOMPARE(calendar->selectedDate(), opened);
        QWidget* days = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        QTest::keyClick(days, Qt::Key_Left);
        QTest::keyClick(days, Qt::Key_Return);
        QVERIFY(!calendar->isVisible());
        QCOMPARE(w.DateEdit1->displayText(), opened.addDays(-1).toString(QStringLiteral("dd/MM/yy")));
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        QTest::keyClick(w.DateEdit1, Qt::Key_Return);
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        QTest::mouseClick(w.Button7, Qt::LeftButton);
        QCOMPARE(ev.texts(), QStringList());
        QCOMPARE(ev.card(5, QStringLiteral("Pago")).toString(), opened.addDays(-1).toString(Qt::ISODate));
    }

    // The buyer's name and address pasted over several lines or from a spreadsheet row are
    // sold on one line, as the fields show them: the winner lists and the draw screens show
    // the name as one line.
    void pastedBuyerStaysOnOneLine()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        typeCard(w, QStringLiteral("5"));
        w.ed_comprador->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("ANA\r\nLIMA\r\n"));
        QTest::keyClick(w.ed_comprador, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.ed_comprador->text(), QStringLiteral("ANA LIMA "));
        w.ed_endereco->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("RUA DAS FLORES\t10"));
        QTest::keyClick(w.ed_endereco, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.ed_endereco->text(), QStringLiteral("RUA DAS FLORES 10"));
        w.ed_CodVend->setFocus();
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QVERIFY2(!ev.card(5, QStringLiteral("Identifica")).toString().contains(QLatin1Char('\n')),
                 qPrintable(ev.card(5, QStringLiteral("Identifica")).toString()));
        QCOMPARE(ev.card(5, QStringLiteral("Identifica")).toString().trimmed(), QStringLiteral("ANA LIMA"));
        QCOMPARE(ev.card(5, QStringLiteral("Endereco")).toString(), QStringLiteral("RUA DAS FLORES 10"));
    }

    // In the extra-fields mode the scanner's six digits end the entry as Enter does: the
    // card waits for the buyer's fields, and is sold with them, instead of being sold at once
    // without a buyer.
    void scannerWithExtraFieldsWaitsForTheBuyer()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, QStringLiteral("000023"));
        QCOMPARE(ev.sold(), 0);
        QVERIFY(w.CartelaPronta);
        QCOMPARE(w.focusWidget(), w.DateEdit1);
        // The Enter some scanners send after the digits only moves on to the buyer.
        QTest::keyClick(w.focusWidget(), Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_comprador);
        QCOMPARE(ev.sold(), 0);
        w.ed_comprador->setFocus();
        QTest::keyClicks(w.ed_comprador, QStringLiteral("ANA LIMA"));
        w.ed_cidade->setFocus();
        QTest::keyClicks(w.ed_cidade, QStringLiteral("recife"));
        QTest::keyClick(w.ed_cidade, Qt::Key_Return);
        QCOMPARE(w.focusWidget(), w.ed_CodVend);
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(ev.card(23, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.card(23, QStringLiteral("Identifica")).toString(), QStringLiteral("ANA LIMA"));
        QCOMPARE(ev.card(23, QStringLiteral("Cidade")).toString(), QStringLiteral("RECIFE"));
        QCOMPARE(ev.sold(), 1);
    }

    // The card table held by another program, or on a folder that cannot be written: the
    // card is not sold, the operator reads which file and what to do, and the same card
    // typed again once the table is free is sold.
    void cardTableThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<data::FileProblem>("problem");
        QTest::addColumn<QString>("range");
        QTest::newRow("held by another program") << "held" << data::FileProblem::InUse << "5";
        QTest::newRow("read-only folder") << "read-only" << data::FileProblem::ReadOnly << "5";
        // The card table's rollback journal cannot be written: the disk is full.
        QTest::newRow("full disk, one card") << "full" << data::FileProblem::DiskFull << "5";
        QTest::newRow("full disk, a range") << "full" << data::FileProblem::DiskFull << "5-9";
    }
    void cardTableThatCannotBeWritten()
    {
        QFETCH(QString, way);
        QFETCH(data::FileProblem, problem);
        QFETCH(QString, range);
        Event ev;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        const QString file = ev.module->Database1->filePath(ev.form.TabelaCartelas);
        {
            using Way = testsupport::UnwritableTable::Way;
            std::optional<testsupport::UnwritableTable> unwritable;
            std::optional<testsupport::ProcessFileSizeLimit> full;
            if (way == "full") {
                full.emplace(0);
                QVERIFY2(full->ok(), "the process's file-size limit could not be lowered");
            } else {
                unwritable.emplace(file,
                                   way == "read-only" ? Way::ReadOnlyFolder : Way::HeldByAnotherProgram);
                if (!unwritable->ok())
                    QSKIP("the card table cannot be made unwritable here");
            }
            ev.recorder.messages.clear();
            typeCard(w, range);
            full.reset();
            QCOMPARE(ev.sold(), 0);
            QCOMPARE(ev.texts().size(), 1);
            const QString told = data::problemText(problem, file);
            QVERIFY2(ev.texts().first().contains(told), qPrintable(ev.texts().first()));
        }
        typeCard(w, QStringLiteral("5"));
        QCOMPARE(ev.card(5, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(ev.sold(), 1);
    }

    // The drive refuses a step that follows the sale's commit. The folder's sync after the
    // journal's removal: the card is sold and stays sold, the window shows it as sold and
    // says, naming the card table, that the drive did not confirm it. The journal's removal:
    // the journal undoes the commit, and the sale is told as a refused write.
    void saleAfterARefusedStepOfTheDrive_data()
    {
        QTest::addColumn<int>("folderSync");     // which one is refused
        QTest::addColumn<int>("journalRemoval"); // which one is refused
        QTest::addColumn<bool>("sold");
        QTest::addColumn<data::FileProblem>("problem");
        QTest::newRow("folder sync refused") << 2 << 0 << true << data::FileProblem::Unconfirmed;
        QTest::newRow("journal removal refused") << 0 << 1 << false << data::FileProblem::RefusedWrite;
    }
    void saleAfterARefusedStepOfTheDrive()
    {
        QFETCH(int, folderSync);
        QFETCH(int, journalRemoval);
        QFETCH(bool, sold);
        QFETCH(data::FileProblem, problem);
        Event ev(60, 60);
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0); // ÚNICA
        const QString table = ev.module->Database1->filePath(ev.form.TabelaCartelas);
        ev.recorder.messages.clear();
        int refused = 0;
        {
            const testsupport::RefuseDriveSteps refuse(folderSync, journalRemoval);
            typeCard(w, QStringLiteral("52"));
            refused = refuse.refused();
        }
        QCOMPARE(refused, 1);
        const QStringList texts = ev.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(data::problemText(problem, table)), qPrintable(texts.first()));
        QVERIFY2(!texts.first().contains(QStringLiteral("disk I/O error")), qPrintable(texts.first()));
        QCOMPARE(ev.card(52, QStringLiteral("Validado")).toString() == QStringLiteral("Sim"), sold);
        QCOMPARE(w.LBL_CartValid->isVisible(), sold);
        if (sold) {
            QCOMPARE(w.LBL_CartValid->text(), QStringLiteral("[ 52 ]"));
            QCOMPARE(w.LBL_ULTIMA_VALID->text(), QStringLiteral("52"));
            QVERIFY(texts.first().startsWith(QStringLiteral("A(s) cartela(s) [ 52 ] foi(ram) validada(s).")));
        }
        // As the next start of the program reads the table.
        ev.module->Database1->disconnect();
        QSqlDatabase again = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("again"));
        again.setDatabaseName(table);
        QVERIFY(again.open());
        {
            QSqlQuery q(again);
            QVERIFY(q.exec(QStringLiteral("SELECT Validado FROM %1 WHERE Cartela = 52")
                               .arg(data::Database::sqlName(ev.form.TabelaCartelas))));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString() == QStringLiteral("Sim"), sold);
        }
        again.close();
        again = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("again"));
    }

    // F7 with the folder's sync refused after the journal's removal: the sale is cleared and
    // one box, with a warning's icon, says so and that the drive did not confirm it.
    void f7TheDriveDoesNotConfirmIsOneBox()
    {
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0); // ÚNICA
        typeCard(w, QStringLiteral("7"));
        QCOMPARE(ev.sold(), 1);
        const QString table = ev.module->Database1->filePath(ev.form.TabelaCartelas);
        ev.recorder.messages.clear();
        answers.queue << QStringLiteral("7");
        {
            const testsupport::RefuseDriveSteps refuse(2, 0);
            QTest::keyClick(&w, Qt::Key_F7);
            QCOMPARE(refuse.refused(), 1);
        }
        QCOMPARE(ev.sold(), 0);
        QCOMPARE(
            ev.texts(),
            QStringList{
                QStringLiteral("Foi Retirada a validação da(s) cartela(s) [ 7 ] informada com sucesso!\n\n") +
                data::problemText(data::FileProblem::Unconfirmed, table)});
        QCOMPARE(ev.recorder.messages.first().kind, platform::messages::Kind::Warning);
    }

    // F7's box shows its whole title: it is wide enough for the title as a window manager
    // draws it (in bold, beside the window's icon and its three buttons), which otherwise
    // cuts it to "Retirar vali… o de cartela". Under a window manager the screen is kept.
    void f7PromptShowsItsWholeTitle()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto box =
            testsupport::catchBox([&] { QTest::keyClick(&w, Qt::Key_F7); }, QStringLiteral("validar_f7"));
        QCOMPARE(box.title, QStringLiteral("Retirar validação de cartela"));
        QVERIFY2(box.width >= box.needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(box.width).arg(box.needed)));
        QCOMPARE(ev.texts().last(), QStringLiteral("Invalidação Cancelada"));
    }

    // F7 given up: the box that says so is as wide as its title needs, so that a window manager
    // draws "ValtreMonia 6.0" whole above the short "Invalidação Cancelada" (it drew "Valt… a
    // 6.0"). The real boxes are shown here, the question's and the message's.
    void f7GivenUpIsToldUnderAWholeTitle()
    {
        Event ev;
        platform::messages::setSink({});
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QStringList titles;
        QString text;
        int width = 0;
        int needed = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() ||
                (!titles.isEmpty() && box->windowTitle() == titles.last() &&
                 !qobject_cast<QMessageBox*>(box)))
                return;
            titles << box->windowTitle();
            auto* message = qobject_cast<QMessageBox*>(box);
            if (!message) {
                box->reject(); // the question given up
                return;
            }
            poll.stop();
            text = message->text();
            width = message->width();
            needed = testsupport::widthForWholeTitle(*message);
            testsupport::keepFramedPicture(*message, QStringLiteral("validar_f7_cancelada"));
            message->accept();
        });
        poll.start(20);
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(titles, (QStringList{QStringLiteral("Retirar validação de cartela"),
                                      QStringLiteral("ValtreMonia 6.0")}));
        QCOMPARE(text, QStringLiteral("Invalidação Cancelada"));
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    void unknownSellerChangesNothing()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        typeCard(w, QStringLiteral("5"));
        w.ed_CodVend->setText(QStringLiteral("99"));
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(ev.texts().last(), QStringLiteral("Código de Vendedor não encontrado..."));
        QCOMPARE(ev.sold(), 0);
    }

    // The seller's code left with the mouse is looked up as Enter looks it up: a code the
    // register lacks sells nothing, the card table untouched, whichever way the field is
    // left; a code of the register shows the seller's name as soon as the field is left.
    void sellerCodeLeftWithTheMouse_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("leftFor"); // the widget clicked to leave the field
        QTest::addColumn<QString>("name");    // empty: refused
        QTest::newRow("missing, click on Validar") << "5"
                                                   << "Button7"
                                                   << "";
        QTest::newRow("missing, click on the buyer") << "5"
                                                     << "ed_comprador"
                                                     << "";
        QTest::newRow("missing, a long code") << "70"
                                              << "Button7"
                                              << "";
        QTest::newRow("in the register, click on the buyer") << "7"
                                                             << "ed_comprador"
                                                             << "MARIA APARECIDA DOS SANTOS SILVA";
        QTest::newRow("in the register, click on Validar") << "8"
                                                           << "Button7"
                                                           << "JOÃO D'ÁVILA";
    }
    void sellerCodeLeftWithTheMouse()
    {
        QFETCH(QString, code);
        QFETCH(QString, leftFor);
        QFETCH(QString, name);
        Event ev;
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.CMB_TIPO, Qt::LeftButton);
        w.CMB_TIPO->setCurrentIndex(2); // TRIPLA
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        QTest::mouseClick(w.CheckBox2, Qt::LeftButton, {}, QPoint(6, w.CheckBox2->height() / 2));
        QVERIFY(w.CheckBox2->isChecked());
        typeCard(w, QStringLiteral("27"));
        QVERIFY(w.CartelaPronta);
        QTest::mouseClick(w.ed_CodVend, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.ed_CodVend);
        QTest::keyClicks(w.ed_CodVend, code);
        const QString table = ev.module->Database1->filePath(ev.form.TabelaCartelas);
        const QByteArray before = fileBytes(table);
        ev.recorder.messages.clear();
        auto* target = w.findChild<QWidget*>(leftFor);
        QTest::mouseClick(target, Qt::LeftButton);
        if (name.isEmpty()) {
            QVERIFY2(ev.texts().contains(QStringLiteral("Código de Vendedor não encontrado...")),
                     qPrintable(ev.texts().join(QLatin1Char('|'))));
            QVERIFY(w.ed_nomVend->text().isEmpty());
            // A second try by the mouse is refused the same way.
            QTest::mouseClick(w.Button7, Qt::LeftButton);
            QCOMPARE(ev.texts().last(), QStringLiteral("Código de Vendedor não encontrado..."));
            QCOMPARE(ev.sold(), 0);
            QVERIFY(fileBytes(table) == before);
            return;
        }
        QCOMPARE(w.ed_nomVend->text(), name);
        QVERIFY2(ev.texts().isEmpty(), qPrintable(ev.texts().join(QLatin1Char('|'))));
        if (leftFor != QLatin1String("Button7"))
            QTest::mouseClick(w.Button7, Qt::LeftButton);
        QCOMPARE(ev.sold(), 1);
        QCOMPARE(ev.card(27, QStringLiteral("Vendedor")).toString(),
                 (code + QLatin1Char('-') + name).left(23));
    }

    // Quota 3: three cards get the seller; the third releases it.
    void sellerQuota()
    {
        Event ev;
        Answers answers;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        w.chk_fixarVend->click();
        QCOMPARE(ev.texts().last(), QStringLiteral("Favor informar antes o código do Vendedor!"));
        QVERIFY(!w.chk_fixarVend->isChecked());
        w.ed_CodVend->setText(QStringLiteral("8"));
        w.ed_CodVendExit();
        answers.queue << QStringLiteral("tres");
        w.chk_fixarVend->click();
        QVERIFY(ev.texts().last().contains(QStringLiteral("Nada foi alterado")));
        QVERIFY(!w.chk_fixarVend->isChecked());
        answers.queue << QStringLiteral("3");
        w.chk_fixarVend->click();
        QCOMPARE(w.cota().quota, 3);
        typeCard(w, QStringLiteral("1-5"));
        QVERIFY(ev.texts().last().contains(QStringLiteral("( JOÃO D'ÁVILA )")));
        QCOMPARE(ev.sold(), 0);
        for (int n = 1; n <= 4; ++n) {
            w.ED_CARTELA->setText(QString::number(n));
            w.Button7->click();
        }
        QCOMPARE(ev.card(3, QStringLiteral("Vendedor")).toString(), QStringLiteral("8-JOÃO D'ÁVILA"));
        QVERIFY(ev.card(4, QStringLiteral("Vendedor")).toString().isEmpty());
        QVERIFY(!w.chk_fixarVend->isChecked());
        QVERIFY(w.ed_CodVend->text().isEmpty());
    }

    // Cards sold without a fixed seller count the quota below 0: ticking "Fixar esse
    // Vendedor" afterwards proposes one card, not a negative count.
    void sellerQuotaProposesAtLeastOne()
    {
        Event ev;
        TForm_validar w;
        QStringList proposed;
        TForm_validar::setInputSink([&](const QString&, const QString& prompt, const QString& value) {
            if (prompt.contains(QStringLiteral("Quantas Cartelas serão só dele?")))
                proposed << value;
            return std::optional<QString>(value);
        });
        const auto unset = qScopeGuard([] { TForm_validar::setInputSink({}); });
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("1-25"));
        QCOMPARE(ev.sold(), 25);
        QTest::mouseClick(w.RadioButton1, Qt::LeftButton);
        w.ed_CodVend->setFocus();
        QTest::keyClicks(w.ed_CodVend, QStringLiteral("7"));
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(w.ed_nomVend->text(), QStringLiteral("MARIA APARECIDA DOS SANTOS SILVA"));
        QTest::mouseClick(w.chk_fixarVend, Qt::LeftButton, {}, QPoint(6, w.chk_fixarVend->height() / 2));
        QCOMPARE(proposed, QStringList{QStringLiteral("1")});
        QVERIFY(w.chk_fixarVend->isChecked());
        QCOMPARE(w.cota().quota, 1);
    }

    void statusPanel()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("12"));
        QTest::keyClick(&w, Qt::Key_F8);
        QVERIFY(w.Panel_StatusCartela->isVisible());
        QCOMPARE(w.Panel_StatusCartela->pos(), QPoint(166, 126));
        QTest::keyClicks(w.ED_NumST_Cart, QStringLiteral("12"));
        QTest::keyClick(w.ED_NumST_Cart, Qt::Key_Return);
        QCOMPARE(w.LBL_ST_COMPRADOR->text(), QStringLiteral("Não Informado na Validação"));
        QCOMPARE(w.LBL_ST_VALIDADO->text(), QStringLiteral("Sim"));
        QCOMPARE(w.LBL_ST_CIDADE->text(), QStringLiteral("--"));
        QCOMPARE(w.LBL_ST_ZAP->text(), QStringLiteral("Não"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_status")));
        w.ED_NumST_Cart->setText(QStringLiteral("13"));
        QTest::keyClick(w.ED_NumST_Cart, Qt::Key_Return);
        QCOMPARE(ev.texts().last(), QStringLiteral("A Cartela: 13 Não foi Validada/Vendida."));
        QTest::keyClick(w.ED_NumST_Cart, Qt::Key_Escape);
        QVERIFY(!w.Panel_StatusCartela->isVisible());
    }

    // A batch L01A of limit 3 receiving 1-5: three stubs, the notice, cards 4 and 5 unsold.
    void batchReachesItsLimit()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.btn_agrupaLote->click();
        QCOMPARE(w.Panel_lote->pos(), QPoint(604, 34));
        w.Button8->click();
        QTest::keyClicks(w.DBEdit1, QStringLiteral("l01a"));
        w.DBEdit2->setText(QStringLiteral("3"));
        w.BitBtn2->click();
        QCOMPARE(ev.texts().last(), QStringLiteral("Lote criado com Sucesso!"));
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("1"));
        QVERIFY(ev.texts().last().startsWith(
            QStringLiteral("Você ativou o recurso de Validar Cartelas Agrupando")));
        QCOMPARE(ev.sold(), 0);
        ev.recorder.answers << true;
        w.Button4->click();
        QCOMPARE(ev.texts().last(), QStringLiteral("Lote Aberto com Sucesso"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_lotes")));
        // The card typed before stays ready: "Validar" now writes it in the batch.
        w.Button7->click();
        QCOMPARE(ev.card(1, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/1"));
        typeCard(w, QStringLiteral("2-5"));
        QCOMPARE(ev.card(3, QStringLiteral("Lote")).toString(), QStringLiteral("L01A/3"));
        QCOMPARE(ev.sold(), 3);
        QVERIFY(w.Panel_AvisoLote->isVisible());
        QCOMPARE(w.LBL_AVISO_ULTLOTE->text(), QStringLiteral("3"));
        QVERIFY(w.Timer1.isActive());
        QCOMPARE(
            ev.texts().last(),
            QStringLiteral("Ainda foi Validada neste Lote até a cartela [ 3 ] e concorrendo ao Prêmio."));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_aviso_lote")));
        w.BitBtn3->click();
        QCOMPARE(w.LBL_AVISO_ULTLOTE->text(), QStringLiteral("0"));
        // The batch's cards, listed and printed.
        PreviewCatcher previews;
        w.selectBatchRow(0);
        w.VerCartelasdesseLote1Click();
        QCOMPARE(w.batchCards().size(), 3);
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_cartelas_lote")));
        w.Image11->click();
        QCOMPARE(previews.reports.size(), 1);
        const QString text = pdfText(previews.reports.first());
        QVERIFY2(text.contains(QStringLiteral("LISTA DE CARTELAS POR LOTE")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("L01A/2")));
        QVERIFY(text.contains(QStringLiteral("000003")));
        QVERIFY(text.contains(QStringLiteral("Total de Cartelas")));
        // Closing the batch panel stops the counting.
        w.BitBtn4->click();
        w.Image6->click();
        ev.recorder.answers << false; // no batch again before validating
        typeCard(w, QStringLiteral("9"));
        QVERIFY(ev.card(9, QStringLiteral("Lote")).toString().isEmpty());
    }

    void batchMenuAndLimitChange()
    {
        Event ev;
        TForm_validar w;
        w.show();
        QStringList captions;
        for (QAction* a : w.Pop_lotes->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions, (QStringList{"   ******* OPÇÕES *******", "   Ver Cartelas desse Lote",
                                        "    Retirar o Status do Lote", "     Alterar Limite do Lote",
                                        "        >> Abrir Lote <<", "        >> Fechar Lote <<",
                                        "Zerar Validadas desse Lote", "             Excluir Lote",
                                        "Zerar Todos os Lotes do Evento"}));
        QVERIFY(!w.Pop_lotes->actions().first()->isEnabled());
        w.btn_agrupaLote->click();
        w.Button4->click();
        QVERIFY(ev.texts().last().startsWith(QStringLiteral("Não exite Lotes Criados.")));
        w.Button8->click();
        w.DBEdit1->setText(QStringLiteral("L7"));
        w.DBEdit2->setText(QStringLiteral("20"));
        w.BitBtn2->click();
        w.selectBatchRow(0);
        w.AlterarDadosdoLote1Click();
        QVERIFY(!w.DBEdit1->isEnabled());
        w.DBEdit2->setText(QStringLiteral("40"));
        w.BitBtn2->click();
        QCOMPARE(w.DBGrid1->item(0, 2)->text(), QStringLiteral("40"));
        // Deleting the batch, after its question.
        ev.recorder.answers << true;
        w.ExcluirLote1Click();
        QCOMPARE(w.DBGrid1->rowCount(), 0);
    }

    // Zeroing or deleting a batch clears its cards in one write of the card table: SQLite's
    // change counter in the file header moves once, however many cards the batch holds (a
    // commit per card made a batch of thousands of cards take minutes on a disk).
    void batchCardsClearedInOneWrite_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("zerar") << QStringLiteral("Zerar Validadas desse Lote");
        QTest::newRow("excluir") << QStringLiteral("             Excluir Lote");
    }
    void batchCardsClearedInOneWrite()
    {
        QFETCH(QString, entry);
        Event ev(300, 300);
        TForm_validar w;
        w.show();
        w.btn_agrupaLote->click();
        w.Button8->click();
        w.DBEdit1->setText(QStringLiteral("L9"));
        w.DBEdit2->setText(QStringLiteral("300"));
        w.BitBtn2->click();
        ev.form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Validado = 'Sim', Lote = 'L9/' || Cartela WHERE Cartela <= 250")
                .arg(ev.form.tabcart->sqlName()));
        QCOMPARE(ev.sold(), 250);
        const QString file = ev.form.tabcart->filePath();
        const auto changeCounter = [&file] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
                return -1;
            const QByteArray b = f.read(4);
            return b.size() == 4 ? int(qFromBigEndian<quint32>(b.constData())) : -1;
        };
        const int before = changeCounter();
        QVERIFY(before >= 0);
        w.selectBatchRow(0);
        QAction* action = nullptr;
        for (QAction* a : w.Pop_lotes->actions())
            if (a->text() == entry)
                action = a;
        QVERIFY(action);
        ev.recorder.answers << true;
        action->trigger();
        QCOMPARE(ev.sold(), 0);
        QCOMPARE(ev.form.tabcart->count(QStringLiteral("Lote <> ''")), 0);
        QCOMPARE(changeCounter() - before, 1);
        QVERIFY(!anyStartsWith(ev.texts(), QStringLiteral("Houve ao zerar")));
    }

    void openingOffersTheBatchPanel()
    {
        Event ev;
        {
            TForm_validar w;
            w.show();
            w.btn_agrupaLote->click();
            w.Button8->click();
            w.DBEdit1->setText(QStringLiteral("B1"));
            w.DBEdit2->setText(QStringLiteral("10"));
            w.BitBtn2->click();
            ev.recorder.answers << true;
            w.Button4->click();
            w.CMB_TIPO->setCurrentIndex(0);
            typeCard(w, QStringLiteral("2"));
        }
        ev.recorder.answers << true;
        TForm_validar w;
        w.show();
        QVERIFY(anyStartsWith(ev.texts(),
                              QStringLiteral("O Sistema detectou que Há controle de Agrupamento por Lote")));
        QVERIFY(w.Panel_lote->isVisible());
    }

    // Twelve cards at 5,00: the list counts 12 and totals R$ 60,00; filters and prints.
    // A list of many sold cards is read a page at a time as the grid scrolls, while its
    // totals count every card of the filter; the city filter pages the same way.
    void soldListReadsAPageAtATime()
    {
        Event ev(1300, 1300);
        ev.form.tabcart->exec(QStringLiteral("UPDATE %1 SET Validado = 'Sim', Pago = '2026-12-01', Cidade = "
                                             "CASE WHEN Cartela % 2 = 1 THEN 'São Paulo/SP' ELSE 'RIO' END")
                                  .arg(ev.form.tabcart->sqlName()));
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        const auto* model = w.soldModel();
        QCOMPARE(model->rowCount(), 500);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("1300"));
        QCOMPARE(w.Lbl_TotalVend->text(), QStringLiteral("R$ 6.500,00"));
        // Scrolling to the end of what the grid holds reads the next page, up to the last card.
        for (int i = 0; i < 10 && model->rowCount() < 1300; ++i) {
            w.DBGrid3->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(model->rowCount(), 1300);
        QCOMPARE(model->data(model->index(1299, 0)).toString(), QStringLiteral("001300"));
        QCOMPARE(model->data(model->index(500, 0)).toString(), QStringLiteral("000501"));

        w.Button2->click();
        w.cmb_PesqValidada->setCurrentIndex(0);
        w.cmb_PesqValidadaCloseUp();
        w.Ed_CidVal->setText(QStringLiteral("SÃO PAULO/SP"));
        QTest::keyClick(w.Ed_CidVal, Qt::Key_Return);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("650"));
        QCOMPARE(w.Lbl_TotalVend->text(), QStringLiteral("R$ 3.250,00"));
        QCOMPARE(model->rowCount(), 500);
        QCOMPARE(model->data(model->index(499, 0)).toString(), QStringLiteral("000999"));
        for (int i = 0; i < 10 && model->rowCount() < 650; ++i) {
            w.DBGrid3->scrollToBottom();
            QCoreApplication::processEvents();
        }
        QCOMPARE(model->rowCount(), 650);
        QCOMPARE(model->data(model->index(649, 0)).toString(), QStringLiteral("001299"));
        QVERIFY(!model->canFetchMore(QModelIndex()));
    }

    void eventTitleInsideTheReportFrame_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("the event's title") << kTitle;
        QTest::newRow("80 characters, as many as the event's box takes") << QStringLiteral(
            "MEGA BINGO BENEFICENTE DA ASSOCIAÇÃO DOS MORADORES DO JARDIM WANDERLEY MARAVILHA");
    }

    // The report of the validated cards prints the event's title whole inside the frame at
    // the top of each page, however long the title the event's box takes, and under it, inside
    // the frame too, which cards it lists.
    void eventTitleInsideTheReportFrame()
    {
        QFETCH(QString, title);
        REQUIRE_TOOL("pdftotext");
        Event ev;
        ev.store(QStringLiteral("TITULO"), title);
        sellMany(ev, 3);
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        PreviewCatcher previews;
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);
        QCOMPARE(previews.reports.size(), 1);
        const report::PreparedPage& page = previews.reports.first().pages.first();
        const QList<const report::DrawItem*> frames = page.itemsNamed(QStringLiteral("QRShape1"));
        QCOMPARE(frames.size(), 1);
        const QRectF frame(frames.first()->rect.topLeft() * 0.75, frames.first()->rect.size() * 0.75);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("validadas.pdf"));
        const platform::WriteOutcome written = report::writePdf(previews.reports.first(), pdf);
        QVERIFY2(written.written(), qPrintable(written.reason));
        const QList<outside::PdfWord> words = outside::pdfWords(pdf).value(0);
        // The title's and the filter's words: those after the report's heading and before the
        // first column's heading.
        QStringList printed;
        QStringList beyond;
        bool inTitle = false;
        for (const outside::PdfWord& word : words) {
            if (word.text == QLatin1String("BINGO") && printed.isEmpty() && !inTitle) {
                inTitle = true; // the heading's last word
                continue;
            }
            if (word.text == QLatin1String("Cart."))
                break;
            if (!inTitle)
                continue;
            printed << word.text;
            if (!frame.contains(word.box))
                beyond << QStringLiteral("%1 at %2,%3-%4,%5")
                              .arg(word.text)
                              .arg(word.box.left())
                              .arg(word.box.top())
                              .arg(word.box.right())
                              .arg(word.box.bottom());
        }
        QCOMPARE(printed.join(QLatin1Char(' ')), title + QStringLiteral(" Todas as cartelas validadas"));
        QVERIFY2(beyond.isEmpty(), qPrintable(QStringLiteral("frame %1,%2-%3,%4: ")
                                                  .arg(frame.left())
                                                  .arg(frame.top())
                                                  .arg(frame.right())
                                                  .arg(frame.bottom()) +
                                              beyond.join(QStringLiteral("; "))));
    }

    // The report of a whole bank is laid out step by step: the gauge counts the cards laid
    // out, the rest of the window is locked meanwhile and given back at the end.
    void longSoldReportShowsItsGauge()
    {
        Event ev(4500, 4500);
        sellMany(ev, 4500);
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("4500"));
        PreviewCatcher previews;
        GaugeWatch watch(w);
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);

        QCOMPARE(previews.reports.size(), 1);
        const report::PreparedReport& r = previews.reports.first();
        QCOMPARE(r.pages.last().rows.last(), 4499);
        QList<int> values;
        for (const GaugeSample& s : std::as_const(watch.samples)) {
            if (!s.shown)
                continue;
            QCOMPARE(s.maximum, 4500);
            QVERIFY(s.stopShown);
            QVERIFY(s.listLocked);
            // The event loop may run more than once in a step.
            if (values.isEmpty() || values.last() != s.value)
                values << s.value;
        }
        QCOMPARE(values, (QList<int>{2000, 4000}));
        QCOMPARE(watch.shows, 1);
        QVERIFY(!w.prog_relatorio->isVisible());
        QVERIFY(!w.btn_pararRelatorio->isVisible());
        QVERIFY(w.Button2->isEnabled());
        QVERIFY(w.img_imprmirValidadas->isEnabled());
    }

    // PARAR stops the report between two steps: no preview, no message, the window as it was.
    void pararStopsTheSoldReport()
    {
        Event ev(4500, 4500);
        sellMany(ev, 4500);
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        const int messages = ev.texts().size();
        PreviewCatcher previews;
        GaugeWatch watch(w, [&w](const GaugeSample& s) {
            if (s.shown)
                QTest::mouseClick(w.btn_pararRelatorio, Qt::LeftButton);
            return s.shown;
        });
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);

        QVERIFY(previews.reports.isEmpty());
        QCOMPARE(ev.texts().size(), messages);
        QCOMPARE(watch.shows, 1);
        QVERIFY(!w.prog_relatorio->isVisible());
        QVERIFY(!w.btn_pararRelatorio->isVisible());
        QVERIFY(w.Panel_verValidadas->isVisible());
        QVERIFY(w.Button2->isEnabled());
        QVERIFY(w.img_imprmirValidadas->isEnabled());

        // The next print is whole again.
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);
        QCOMPARE(previews.reports.size(), 1);
        QCOMPARE(previews.reports.first().pages.last().rows.last(), 4499);
    }

    // The preview draws every page before it shows: the gauge goes on over the pages drawn,
    // and PARAR there closes the preview before it comes on screen.
    void previewDrawingShowsTheGaugeAndStops()
    {
        Event ev(4500, 4500);
        sellMany(ev, 4500);
        TForm_validar w;
        w.show();
        w.Btn_ver->click();
        const int messages = ev.texts().size();
        {
            PreviewWindows previews;
            GaugeWatch watch(w);
            QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);
            QCOMPARE(previews.shown, 1);
            QList<int> pages;
            int total = 0;
            for (const GaugeSample& s : std::as_const(watch.samples)) {
                if (s.shown && s.maximum != 4500) {
                    QVERIFY(s.stopShown);
                    QVERIFY(s.listLocked);
                    if (pages.isEmpty() || pages.last() != s.value)
                        pages << s.value;
                    total = s.maximum;
                }
            }
            QVERIFY2(total > 40, qPrintable(QString::number(total)));
            QCOMPARE(pages.mid(0, 2), (QList<int>{20, 40}));
            QCOMPARE(watch.shows, 1);
        }
        QVERIFY(!w.prog_relatorio->isVisible());
        QVERIFY(w.Button2->isEnabled());

        PreviewWindows previews;
        GaugeWatch watch(w, [&w](const GaugeSample& s) {
            const bool drawing = s.shown && s.maximum != 4500;
            if (drawing)
                QTest::mouseClick(w.btn_pararRelatorio, Qt::LeftButton);
            return drawing;
        });
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);
        QCOMPARE(previews.shown, 0);
        QVERIFY(QApplication::topLevelWidgets().size() > 0);
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QPrintPreviewDialog*>(top));
        QCOMPARE(ev.texts().size(), messages);
        QVERIFY(!w.prog_relatorio->isVisible());
        QVERIFY(!w.btn_pararRelatorio->isVisible());
        QVERIFY(w.Button2->isEnabled());
        QVERIFY(w.img_imprmirValidadas->isEnabled());
    }

    void soldListTotalsFiltersAndPrints()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.CMB_TIPO->setCurrentIndex(0);
        typeCard(w, QStringLiteral("1-12"));
        ev.form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Cidade = ? WHERE Cartela <= 3").arg(ev.form.tabcart->sqlName()),
            {QStringLiteral("SANTA BÁRBARA D'OESTE")});
        w.Btn_ver->click();
        QVERIFY(w.Panel_verValidadas->isVisible());
        QCOMPARE(w.Panel_verValidadas->pos(), QPoint(2, 130));
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("12"));
        QCOMPARE(w.Lbl_TotalVend->text(), QStringLiteral("R$ 60,00"));
        QCOMPARE(w.soldModel()->data(w.soldModel()->index(0, 0)).toString(), QStringLiteral("000001"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_lista")));

        PreviewCatcher previews;
        GaugeWatch watch(w);
        w.img_imprmirValidadas->click();
        // A short report shows no gauge.
        QCOMPARE(watch.shows, 0);
        QString text = pdfText(previews.reports.last());
        QVERIFY2(text.contains(QStringLiteral("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO")),
                 qPrintable(text));
        QVERIFY(text.contains(kTitle));
        QVERIFY(text.contains(QStringLiteral("R$ 60,00")));
        QVERIFY(text.contains(QStringLiteral("000012")));

        w.Button2->click();
        w.cmb_PesqValidada->setCurrentIndex(0);
        w.cmb_PesqValidadaCloseUp();
        QVERIFY(w.Ed_CidVal->isVisible());
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_filtro")));
        w.Ed_CidVal->setText(QStringLiteral("SANTA BÁRBARA D'OESTE"));
        QTest::keyClick(w.Ed_CidVal, Qt::Key_Return);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("03"));
        QCOMPARE(w.Lbl_TotalVend->text(), QStringLiteral("R$ 15,00"));
        w.img_imprmirValidadas->click();
        text = pdfText(previews.reports.last());
        QVERIFY(text.contains(kTitle));
        QVERIFY(text.contains(QStringLiteral("R$ 15,00")));

        // A card number that was not sold: the warning and an empty list.
        w.Button2->click();
        w.cmb_PesqValidada->setCurrentIndex(4);
        w.cmb_PesqValidadaCloseUp();
        w.Ed_CidVal->setText(QStringLiteral("40"));
        w.BitBtn1->click();
        QCOMPARE(ev.texts().last(), QStringLiteral("A Cartela informada ainda não foi Validada!"));
        QCOMPARE(w.soldModel()->rowCount(), 0);

        // Taking a sale back from the list.
        w.Btn_verClick();
        w.DBGrid3->setCurrentIndex(w.soldModel()->index(1, 0));
        ev.recorder.answers << true;
        w.ExcluirValidao1Click();
        QCOMPARE(ev.sold(), 11);
        QVERIFY(ev.card(2, QStringLiteral("Validado")).toString().isEmpty());
        QCOMPARE(w.soldModel()->rowCount(), 11);
        QVERIFY(!w.ModoInvalidar);

        // Closing the window while the list is shown only hides the list.
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(!w.Panel_verValidadas->isVisible());
    }

    // A city typed in lower case with accents is stored in capitals, and the list's city
    // filter typed in lower case finds it, together with a city stored before with only a-z
    // in capitals.
    void cityFilterFindsAccentedCities()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.CMB_TIPO->setCurrentIndex(0);
        w.CheckBox2->click();
        typeCard(w, QStringLiteral("5"));
        w.ed_cidade->setFocus();
        typeText(w.ed_cidade, QStringLiteral("são paulo/sp"));
        QCOMPARE(w.ed_cidade->text(), QStringLiteral("SÃO PAULO/SP"));
        QTest::keyClick(w.ed_cidade, Qt::Key_Return);
        QTest::keyClick(w.ed_CodVend, Qt::Key_Return);
        QCOMPARE(ev.card(5, QStringLiteral("Cidade")).toString(), QStringLiteral("SÃO PAULO/SP"));
        ev.form.tabcart->exec(
            QStringLiteral("UPDATE %1 SET Validado = 'Sim', Cidade = ? WHERE Cartela IN (6, 7)")
                .arg(ev.form.tabcart->sqlName()),
            {QStringLiteral("SãO PAULO/SP")});
        ev.form.tabcart->exec(QStringLiteral("UPDATE %1 SET Validado = 'Sim', Cidade = ? WHERE Cartela = 8")
                                  .arg(ev.form.tabcart->sqlName()),
                              {QStringLiteral("SAO PAULO/SP")});

        w.Btn_ver->click();
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        w.cmb_PesqValidada->setCurrentIndex(0);
        w.cmb_PesqValidada->activated(0);
        QVERIFY(w.Ed_CidVal->isVisible());
        typeText(w.Ed_CidVal, QStringLiteral("são paulo/sp"));
        QCOMPARE(w.Ed_CidVal->text(), QStringLiteral("SÃO PAULO/SP"));
        QTest::keyClick(w.Ed_CidVal, Qt::Key_Return);
        QList<qint64> listed;
        for (int row = 0; row < w.soldModel()->rowCount(); ++row)
            listed << w.soldModel()->cartelaAt(row);
        QCOMPARE(listed, (QList<qint64>{5, 6, 7}));
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("03"));
    }

    void salePeriodTyped_data()
    {
        QTest::addColumn<QString>("way");  // testsupport::typeDate's
        QTest::addColumn<QString>("from"); // typed into DE; empty: DE emptied
        QTest::addColumn<QString>("to");   // typed into ATE; empty: ATE emptied
        QTest::addColumn<int>("listed");   // the cards listed and printed
        QTest::addColumn<QString>("refused");
        const QString invalid =
            QStringLiteral("A data informada em %1 [ %2 ] não é uma data válida. Informe o dia, o mês e o "
                           "ano (Ex.: 14/12/26 ou 14/12/2026), ou deixe o campo vazio para não limitar o "
                           "período desse lado.");
        QTest::newRow("14/12/26 after a click") << "click"
                                                << "14/12/26"
                                                << "15/12/26" << 19 << "";
        QTest::newRow("14/12/2026 after a click") << "click"
                                                  << "14/12/2026"
                                                  << "15/12/2026" << 19 << "";
        QTest::newRow("14122026 after a click") << "click"
                                                << "14122026"
                                                << "15122026" << 19 << "";
        QTest::newRow("14/12/26 after Ctrl+A") << "Ctrl+A"
                                               << "14/12/26"
                                               << "15/12/26" << 19 << "";
        QTest::newRow("14/12/2026 after Ctrl+A") << "Ctrl+A"
                                                 << "14/12/2026"
                                                 << "15/12/2026" << 19 << "";
        QTest::newRow("14122026 after Ctrl+A") << "Ctrl+A"
                                               << "14122026"
                                               << "15122026" << 19 << "";
        QTest::newRow("one day") << "Ctrl+A"
                                 << "15/12/26"
                                 << "15/12/2026" << 9 << "";
        QTest::newRow("DE emptied: open before") << "Ctrl+A"
                                                 << ""
                                                 << "15/12/26" << 22 << "";
        QTest::newRow("ATE emptied: open after") << "Ctrl+A"
                                                 << "14/12/26"
                                                 << "" << 22 << "";
        QTest::newRow("both emptied") << "Ctrl+A"
                                      << ""
                                      << "" << 25 << "";
        QTest::newRow("1/12/26 after a click: DE shows 01/12/26") << "click"
                                                                  << "1/12/26"
                                                                  << "15/12/26" << 22 << "";
        const QString incomplete =
            QStringLiteral("A data informada em %1 [ %2 ] está incompleta: falta um número do dia, do "
                           "mês ou do ano. Informe a data inteira (Ex.: 14/12/26 ou 14/12/2026), ou deixe "
                           "o campo vazio para não limitar o período desse lado.");
        QTest::newRow("three digits of the year in DE")
            << "Ctrl+A"
            << "14/12/202"
            << "15/12/26" << -1 << incomplete.arg(QStringLiteral("DE"), "14/12/2_");
        QTest::newRow("a digit of DE rubbed out")
            << "rubbed"
            << "14/12/26"
            << "" << -1 << incomplete.arg(QStringLiteral("DE"), "_4/12/26");
        QTest::newRow("the day's second digit of DE rubbed out")
            << "rub2"
            << "14/12/26"
            << "" << -1 << incomplete.arg(QStringLiteral("DE"), "1_/12/26");
        QTest::newRow("the month's second digit of ATE rubbed out")
            << "rub4"
            << ""
            << "15/12/26" << -1 << incomplete.arg(QStringLiteral("ATE"), "15/1_/26");
        QTest::newRow("no such day in ATE")
            << "click"
            << "14/12/26"
            << "31/02/26" << -1 << invalid.arg(QStringLiteral("ATE"), "31/02/26");
    }

    // "Data Validação": the sale dates typed into DE and ATE are the period listed and printed;
    // a box emptied leaves the period open on its side; a box that holds no whole date is
    // refused in words, keeping what was typed, and the list stays as it was.
    void salePeriodTyped()
    {
        QFETCH(QString, way);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, listed);
        QFETCH(QString, refused);
        Event ev;
        const QString table = ev.form.tabcart->sqlName();
        const auto sell = [&](int first, int last, const QString& date) {
            ev.form.tabcart->exec(
                QStringLiteral("UPDATE %1 SET Validado = 'Sim', Pago = ? WHERE Cartela BETWEEN ? AND ?")
                    .arg(table),
                {date, first, last});
        };
        sell(1, 10, QStringLiteral("2026-12-14"));
        sell(11, 19, QStringLiteral("2026-12-15"));
        sell(20, 22, QStringLiteral("2026-12-10"));
        sell(23, 25, QStringLiteral("2026-12-20"));
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.Btn_ver, Qt::LeftButton);
        QCOMPARE(w.soldModel()->rowCount(), 25);
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        w.cmb_PesqValidada->setCurrentIndex(1);
        w.cmb_PesqValidada->activated(1);
        QVERIFY(w.date_valid1->isVisible() && w.date_valid2->isVisible());
        testsupport::typeDate(w.date_valid1, way, from);
        testsupport::typeDate(w.date_valid2, way, to);
        const QString shownFrom = w.date_valid1->displayText();
        const QString shownTo = w.date_valid2->displayText();
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        PreviewCatcher previews;
        if (!refused.isEmpty()) {
            QCOMPARE(ev.texts().value(ev.texts().size() - 1), refused);
            QCOMPARE(w.soldModel()->rowCount(), 25);
            QVERIFY(w.Panel_FiltroValidar->isVisible());
            QCOMPARE(w.date_valid1->displayText(), shownFrom);
            QCOMPARE(w.date_valid2->displayText(), shownTo);
            // The print is the list shown, every sold card: the refused date filtered nothing.
            QTest::mouseClick(w.Image3, Qt::LeftButton);
            const int told = int(ev.texts().size());
            w.img_imprmirValidadas->click();
            QCOMPARE(ev.texts().size(), told);
            QCOMPARE(previews.reports.size(), 1);
            const QString text = pdfText(previews.reports.last());
            QVERIFY2(text.contains(QStringLiteral("Todas as cartelas validadas")) &&
                         text.contains(sales::validation::moneyText(25 * 500)),
                     qPrintable(text));
            return;
        }
        QCOMPARE(ev.texts(), QStringList());
        QCOMPARE(w.soldModel()->rowCount(), listed);
        QCOMPARE(w.Lbl_N_Total->text(), QStringLiteral("%1").arg(listed, 2, 10, QLatin1Char('0')));
        w.img_imprmirValidadas->click();
        QCOMPARE(previews.reports.size(), 1);
        const QString text = pdfText(previews.reports.last());
        QVERIFY2(text.contains(sales::validation::moneyText(qint64(listed) * 500)), qPrintable(text));
        QCOMPARE(ev.texts(), QStringList());
    }

    void printIsTheListShown_data()
    {
        QTest::addColumn<QString>("change"); // what the user changes in the filter panel
        QTest::addColumn<bool>("filtered");  // then "Filtrar" (else the panel's X)
        QTest::addColumn<QList<qint64>>("cards");
        QTest::addColumn<QString>("named"); // the filter the paper names
        const QList<qint64> period{1, 2, 3, 4, 5, 6, 7, 8};
        const QString periodNamed = QStringLiteral("Data Validação: de 13/12/2026 até 15/12/2026");
        QTest::newRow("DE changed, closed by the X") << "DE 15/12/26" << false << period << periodNamed;
        QTest::newRow("ATE changed, closed by the X") << "ATE 13/12/26" << false << period << periodNamed;
        QTest::newRow("DE emptied, closed by the X") << "DE " << false << period << periodNamed;
        QTest::newRow("a digit of DE rubbed out, closed by the X")
            << "DE rubbed 15/12/26" << false << period << periodNamed;
        QTest::newRow("city chosen and typed, closed by the X")
            << "Cidade CAMPINAS" << false << period << periodNamed;
        QTest::newRow("DE changed and Filtrar")
            << "DE 15/12/26" << true << QList<qint64>{6, 7, 8}
            << QStringLiteral("Data Validação: de 15/12/2026 até 15/12/2026");
        QTest::newRow("ATE emptied and Filtrar")
            << "ATE " << true << QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
            << QStringLiteral("Data Validação: de 13/12/2026 em diante");
        QTest::newRow("city chosen and Filtrar") << "Cidade CAMPINAS" << true << QList<qint64>{2, 4, 6, 8, 10}
                                                 << QStringLiteral("Cidade: CAMPINAS");
    }

    // "Data Validação" 13/12/26 to 15/12/26 filtered, then the filter panel opened again and
    // changed: the print is the list on the screen, the filter last applied, and the paper
    // names that filter; a change left without "Filtrar" changes neither the list nor the print.
    void printIsTheListShown()
    {
        QFETCH(QString, change);
        QFETCH(bool, filtered);
        QFETCH(QList<qint64>, cards);
        QFETCH(QString, named);
        REQUIRE_TOOL("pdftotext");
        Event ev;
        const QString table = ev.form.tabcart->sqlName();
        const auto sell = [&](int first, int last, const QString& date) {
            ev.form.tabcart->exec(
                QStringLiteral("UPDATE %1 SET Validado = 'Sim', Pago = ?, Cidade = CASE WHEN "
                               "Cartela % 2 = 0 THEN 'CAMPINAS' ELSE 'LIMEIRA' END WHERE "
                               "Cartela BETWEEN ? AND ?")
                    .arg(table),
                {date, first, last});
        };
        sell(1, 3, QStringLiteral("2026-12-13"));
        sell(4, 5, QStringLiteral("2026-12-14"));
        sell(6, 8, QStringLiteral("2026-12-15"));
        sell(9, 10, QStringLiteral("2026-12-16"));
        TForm_validar w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.Btn_ver, Qt::LeftButton);
        const auto choose = [&w](int criterion) {
            QTest::mouseClick(w.cmb_PesqValidada, Qt::LeftButton);
            QAbstractItemView* view = w.cmb_PesqValidada->view();
            QVERIFY(QTest::qWaitFor([view] { return view->isVisible(); }));
            // The list's own keys: a click right after the list opens is taken for the one
            // that opened it.
            QTest::keyClick(view, Qt::Key_Home);
            for (int down = 0; down < criterion; ++down)
                QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
            QTRY_VERIFY(!view->isVisible());
            QCOMPARE(w.cmb_PesqValidada->currentIndex(), criterion);
        };
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        choose(1);
        testsupport::typeDate(w.date_valid1, QStringLiteral("Ctrl+A"), QStringLiteral("13/12/26"));
        testsupport::typeDate(w.date_valid2, QStringLiteral("Ctrl+A"), QStringLiteral("15/12/26"));
        QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
        QCOMPARE(w.soldModel()->rowCount(), 8);

        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QVERIFY(w.Panel_FiltroValidar->isVisible());
        const QString what = change.section(QLatin1Char(' '), 0, 0);
        if (what == QLatin1String("Cidade")) {
            choose(0);
            QTest::keyClicks(w.Ed_CidVal, change.section(QLatin1Char(' '), 1));
        } else {
            const bool rubbed = change.section(QLatin1Char(' '), 1, 1) == QLatin1String("rubbed");
            testsupport::typeDate(what == QLatin1String("DE") ? w.date_valid1 : w.date_valid2,
                                  rubbed ? QStringLiteral("rubbed") : QStringLiteral("Ctrl+A"),
                                  change.section(QLatin1Char(' '), rubbed ? 2 : 1));
        }
        QTest::mouseClick(filtered ? static_cast<QWidget*>(w.BitBtn1) : static_cast<QWidget*>(w.Image3),
                          Qt::LeftButton);
        QVERIFY(!w.Panel_FiltroValidar->isVisible());
        QList<qint64> listed;
        for (int row = 0; row < w.soldModel()->rowCount(); ++row)
            listed << w.soldModel()->cartelaAt(row);
        QCOMPARE(listed, cards);
        const QString total = sales::validation::moneyText(qint64(cards.size()) * 500);
        QCOMPARE(w.Lbl_TotalVend->text(), total);

        PreviewCatcher previews;
        QTest::mouseClick(w.img_imprmirValidadas, Qt::LeftButton);
        QCOMPARE(ev.texts(), QStringList());
        QCOMPARE(previews.reports.size(), 1);
        QList<qint64> printed;
        for (const report::PreparedPage& page : std::as_const(previews.reports.first().pages))
            for (const report::DrawItem* card : page.itemsNamed(QStringLiteral("QRDBText1")))
                printed << card->text.toLongLong();
        QCOMPARE(printed, listed);
        const QString text = pdfText(previews.reports.first());
        QVERIFY2(text.contains(named), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Total...:")) && text.contains(total), qPrintable(text));
        for (qint64 card = 1; card <= 10; ++card)
            QCOMPARE(text.contains(QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))),
                     cards.contains(card));
    }

    void sellerSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("every seller")
            << "" << QStringList{"MARIA APARECIDA DOS SANTOS SILVA", "JOÃO D'ÁVILA", "JOSÉ_100%"};
        QTest::newRow("initials, any case") << "jo" << QStringList{"JOSÉ_100%", "JOÃO D'ÁVILA"};
        QTest::newRow("apostrophe") << "joão d'" << QStringList{"JOÃO D'ÁVILA"};
        QTest::newRow("underscore is no wildcard") << "JOS_" << QStringList{};
        QTest::newRow("percent is no wildcard") << "%" << QStringList{};
    }
    void sellerSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        Event ev;
        QLineEdit code;
        TForm_ApoioValidar dialog(*ev.module->Database1, &code);
        dialog.show();
        if (!typed.isEmpty())
            dialog.Ed_vendProc->setText(typed);
        QStringList got;
        for (int r = 0; r < dialog.DBG_LISTA->rowCount(); ++r)
            got << dialog.DBG_LISTA->item(r, 1)->text();
        if (typed.isEmpty())
            got.sort(), names.sort();
        QCOMPARE(got, names);
        if (typed.isEmpty())
            QVERIFY(testsupport::keepPicture(dialog, QStringLiteral("apoio_vendedores")));
        if (!names.isEmpty()) {
            QTest::keyClick(dialog.DBG_LISTA, Qt::Key_Return);
            QVERIFY(!code.text().isEmpty());
        }
    }

    void importNeedsItsPermission()
    {
        Event ev;
        TForm_validar w;
        w.show();
        int opened = 0;
        TForm_validar::setImportWindowOpener([&opened](QWidget*) { ++opened; });
        ev.form.Bloq_ImportValid = QStringLiteral("0");
        w.Button9->click();
        QCOMPARE(ev.texts().last(),
                 QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!"));
        ev.form.Bloq_ImportValid = QStringLiteral("1");
        w.Button9->click();
        QCOMPARE(opened, 1);
        TForm_validar::setImportWindowOpener({});
    }

    void panelsAtTheirPlaces()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.RadioButton1->click();
        w.ed_cidade->setFocus();
        QTest::keyClick(w.ed_cidade, Qt::Key_F9);
        QVERIFY(ev.texts().last().startsWith(QStringLiteral("Você não tem Cidade Padrão Definida")));
        QTest::keyClick(w.ed_cidade, Qt::Key_F10);
        QCOMPARE(w.Panel_CidPadrao->pos(), QPoint(140, 226));
        QTest::keyClicks(w.ed_cidpadrao, QStringLiteral("campinas"));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_cidade_padrao")));
        w.Button3->click();
        QTest::keyClick(w.ed_cidade, Qt::Key_F9);
        QCOMPARE(w.ed_cidade->text(), QStringLiteral("CAMPINAS"));
        w.Label19Click();
        QCOMPARE(w.Panel_leiame->pos(), QPoint(128, 136));
        QVERIFY(testsupport::keepPicture(w, QStringLiteral("validar_leiame")));
        w.Image8->click();
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(!w.ed_CodVend->isEnabled());
        QCOMPARE(w.LBL_Pesq_Validar->text(), QStringLiteral("F4 - Pesquisar     F5-Validar Com Vendedor"));
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(w.ed_CodVend->isEnabled());
    }

    // The default city typed on a full disk: the operator is told that it could not be
    // stored, never that it was created; with space freed, the same click stores it.
    void defaultCityOnAFullDisk()
    {
        Event ev;
        TForm_validar w;
        w.show();
        w.ed_cidade->setFocus();
        QTest::keyClick(w.ed_cidade, Qt::Key_F10);
        QTest::keyClicks(w.ed_cidpadrao, QStringLiteral("campinas"));
        {
            testsupport::ProcessFileSizeLimit full(0);
            QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
            w.Button3->click();
        }
        QVERIFY2(ev.texts().last().startsWith(QStringLiteral("Não foi possível gravar as configurações")),
                 qPrintable(ev.texts().last()));
        QVERIFY2(ev.texts().last().contains(QStringLiteral("espaço livre no disco")),
                 qPrintable(ev.texts().last()));
        w.Button3->click();
        QVERIFY2(ev.texts().last().startsWith(QStringLiteral("Cidade Padrão Criada com Sucesso")),
                 qPrintable(ev.texts().last()));
        QTest::keyClick(w.ed_cidade, Qt::Key_F9);
        QCOMPARE(w.ed_cidade->text(), QStringLiteral("CAMPINAS"));
    }
};

QTEST_MAIN(TestValidarWindow)
#include "tst_validacao_window.moc"
