/*
 * Builds a frameless splash whose background, bevel, ball and title are painted by hand, with a
 * version label, a gauge, a blinking label and a step line laid on top. The start-up calls
 * showOnScreen first, then setProgress and setStep between its steps. Those two record the asked
 * values in m_askedValue and m_askedStep, and showAsked paints them either at once or later:
 * m_painted times the last painting and m_pending is the single-shot timer that catches up.
 * handOverTo then keeps the splash alive through g_startUp until eventFilter sees the main window
 * painted or hidden, or the timeout fires, and endHandOver closes it.
 */
#include "shell/tform_splash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace shell {

namespace {

// How long the splash waits for the desktop to put it on the screen.
constexpr qint64 kScreenWaitMs = 1000;

// The splash handing over to the main window (see handOverTo).
QPointer<TForm_splash> g_startUp;

// A step's text with its figures left out: what stays the same while a share read grows.
QString withoutFigures(const QString& text)
{
    // Example: "Lendo 40%" and "Lendo 45%" both give "Lendo %", so setStep treats them as one step
    // and throttles the repaint.
    QString kept;
    for (const QChar c : text)
        if (!c.isDigit())
            kept += c;
    return kept;
}

} // namespace

TForm_splash::TForm_splash(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("Form_splash"));
    setFixedSize(308, 159);
    // paintEvent fills the whole rectangle black, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* version = new QLabel(QStringLiteral("Atualização 6.0.9"), this);
    version->setObjectName(QStringLiteral("LBL_VERSAO"));
    QFont vf(QStringLiteral("Arial"));
    vf.setPixelSize(13);
    version->setFont(vf);
    version->setStyleSheet(QStringLiteral("color: #00ffff; background: transparent;"));
    version->setGeometry(96, 52, 190, 18);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(22, 81, 262, 22);
    // setProgress paints at once only when a value reaches this maximum of 100.
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setStyleSheet(
        QStringLiteral("QProgressBar { background: white; border: 2px solid #808080; color: black;"
                       " text-align: center; }"
                       "QProgressBar::chunk { background: #0a64c8; }"));

    LBL_CARREGANDO = new QLabel(QStringLiteral("Carregando..."), this);
    LBL_CARREGANDO->setObjectName(QStringLiteral("LBL_CARREGANDO"));
    QFont bf(QStringLiteral("Arial"));
    bf.setPixelSize(13);
    bf.setBold(true);
    LBL_CARREGANDO->setFont(bf);
    LBL_CARREGANDO->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    LBL_CARREGANDO->setGeometry(22, 112, 150, 18);

    LBL_ETAPA = new QLabel(this);
    LBL_ETAPA->setObjectName(QStringLiteral("LBL_ETAPA"));
    QFont sf(QStringLiteral("Arial"));
    sf.setPixelSize(11);
    LBL_ETAPA->setFont(sf);
    LBL_ETAPA->setStyleSheet(QStringLiteral("color: #c0c0c0; background: transparent;"));
    LBL_ETAPA->setGeometry(22, 134, 264, 15);

    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TForm_splash::Timer1Timer);
    // The blink only advances when the start-up lets events through, since no event loop runs
    // between its steps.
    Timer1->start();

    m_pending = new QTimer(this);
    m_pending->setSingleShot(true);
    // When the throttle's wait ends, the asked values are painted without waiting again.
    connect(m_pending, &QTimer::timeout, this, [this] { showAsked(true); });

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TForm_splash::showOnScreen()
{
    show();
    QElapsedTimer waited;
    waited.start();
    // The loop polls every 5 ms until the window is exposed or kScreenWaitMs (1000 ms) has passed,
    // so a window that is never exposed ends the wait.
    while (!(windowHandle() && windowHandle()->isExposed()) && waited.elapsed() < kScreenWaitMs) {
        letEventsThrough();
        QThread::msleep(5);
    }
    // Anything painted before exposure was not seen, so the asked values are applied directly and
    // the whole window is repainted. Restarting m_painted then starts the throttle from here.
    m_pending->stop();
    Gauge1->setValue(m_askedValue);
    LBL_ETAPA->setText(m_askedStep);
    repaint();
    m_painted.start();
    letEventsThrough();
}

void TForm_splash::letEventsThrough()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm_splash::setProgress(int value)
{
    m_askedValue = value;
    // Example: 100 with a maximum of 100 paints now, while 37 may wait.
    showAsked(value >= Gauge1->maximum());
    letEventsThrough();
}

void TForm_splash::setStep(const QString& text)
{
    m_askedStep = text;
    showAsked(withoutFigures(text) != withoutFigures(LBL_ETAPA->text()));
    letEventsThrough();
}

void TForm_splash::showAsked(bool now)
{
    const bool gauge = Gauge1->value() != m_askedValue;
    const bool step = LBL_ETAPA->text() != m_askedStep;
    if (!gauge && !step) {
        m_pending->stop();
        return;
    }
    // Example: painted 30 ms ago with kRepaintMs 80, the timer is started for 50 ms. A timer that
    // is already running is not restarted, so the earlier deadline holds. Before showOnScreen,
    // m_painted is invalid and the values are painted at once.
    if (!now && m_painted.isValid() && m_painted.elapsed() < kRepaintMs) {
        if (!m_pending->isActive())
            m_pending->start(int(kRepaintMs - m_painted.elapsed()));
        return;
    }
    m_pending->stop();
    // The gauge paints itself at once when what it shows changes.
    if (gauge)
        Gauge1->setValue(m_askedValue);
    if (step) {
        LBL_ETAPA->setText(m_askedStep);
        // The label is transparent: the panel under it is painted again with it.
        repaint(LBL_ETAPA->geometry());
    }
    m_painted.start();
}

TForm_splash* TForm_splash::startUp()
{
    return g_startUp;
}

void TForm_splash::handOverTo(QWidget* mainWindow)
{
    // With this attribute, the close() in endHandOver also deletes the splash.
    setAttribute(Qt::WA_DeleteOnClose);
    // This is set before the main window is shown, so its show steps can reach the splash through
    // startUp().
    g_startUp = this;
    m_mainWindow = mainWindow;
    // The filter is installed before show() so the first paint is caught.
    mainWindow->installEventFilter(this);
    mainWindow->show();
    // The show steps may have ended the program (closing the main window once the event
    // loop runs): the splash then goes with it.
    if (!m_mainWindow || !m_mainWindow->isVisible()) {
        endHandOver();
        return;
    }
    // This is the fallback for a main window that never reaches the screen.
    QTimer::singleShot(kHandOverWaitMs, this, &TForm_splash::endHandOver);
}

bool TForm_splash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_mainWindow) {
        const QWindow* window = m_mainWindow->windowHandle();
        // A paint only counts while the window is exposed, because before that nothing painted
        // reaches the screen.
        const bool painted = event->type() == QEvent::Paint && window && window->isExposed();
        // Once the painting has reached the screen.
        if (painted || event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, &TForm_splash::endHandOver, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TForm_splash::endHandOver()
{
    // endHandOver may run more than once (queued paints, timeout). Each later run finds
    // m_mainWindow null, and g_startUp is cleared only while it still points here.
    if (g_startUp == this)
        g_startUp = nullptr;
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_mainWindow = nullptr;
    close();
}

void TForm_splash::Timer1Timer()
{
    LBL_CARREGANDO->setVisible(!LBL_CARREGANDO->isVisible());
}

void TForm_splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::black);
    // Lowered double bevel around the panel.
    p.setPen(QColor(64, 64, 64));
    // The -1 and -3 keep the pen's outline inside the widget, giving two rings 2 px apart.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
    // The splash picture: a bingo ball.
    const QRectF ball(22, 14, 62, 62);
    // The gradient's centre is offset up and left of the ball's centre to light it from that side.
    QRadialGradient g(ball.center() - QPointF(10, 10), 40);
    g.setColorAt(0, QColor(255, 240, 120));
    g.setColorAt(1, QColor(220, 120, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(ball);
    p.setBrush(Qt::white);
    // The white disc is inset 16 px on each side: 62 - 32 = 30 px across.
    p.drawEllipse(ball.adjusted(16, 16, -16, -16));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(ball, Qt::AlignCenter, QStringLiteral("75"));
    QFont title(QStringLiteral("Arial"));
    title.setBold(true);
    title.setPixelSize(24);
    p.setFont(title);
    p.setPen(QColor(255, 200, 0));
    p.drawText(QRect(96, 16, 200, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VALTREMONIA"));
}

} // namespace shell
