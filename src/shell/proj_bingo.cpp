/*
 * The main program's main window: a fixed, frameless, black 1018-by-689 window with the event
 * label at its lower right. The constructor runs the creation step, which binds Database2 to the
 * program folder, opens TAB_GER, reconnects the event database and restores the working names of
 * the program and event folders. An exception derived from std::exception is not let out of the
 * constructor; its text is kept in m_creationError and shown. The first show runs the show step
 * once, a close or a destruction without a close runs the close step once, and dragging the body
 * moves the window.
 */
#include "shell/proj_bingo.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace shell {

TForm1::TForm1(QWidget* parent) : TForm1Base(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("VALTREMONIA 6.0.9"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The size is fixed, so the label placed at 836,666 below always stays inside the window.
    setFixedSize(1018, 689);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    LBL_GER->setGeometry(836, 666, 150, 16);
    LBL_GER->setStyleSheet(QStringLiteral("color: #00ffff; background: black;"));
    TForm1_FormCreate();
}

TForm1::~TForm1()
{
    // The m_closed check stops a second close after closeEvent already ran one. The dm check
    // avoids closing when the data module no longer exists, since the close step goes through it.
    if (!m_closed && dm)
        TForm1_FormClose();
}

void TForm1::TForm1_FormCreate()
{
    try {
        dm->Database2->setFolder(dm->programFolder());
        dm->TAB_GER->open();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            // Centres the window 20 pixels above the middle of the screen; on a 1920-by-1080
            // screen this gives x = (1920-1018)/2 = 451 and y = (1080-689)/2-20 = 195-20 = 175.
            move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2 - 20);
        }
        // The event database is disconnected before the working names are restored and connected
        // again after, and TAB_GER is then opened again on the new connection.
        dm->Database1->disconnect();
        atrest::restoreWorkingNames(dm->programFolder());
        dm->connectEventDatabase();
        dm->TAB_GER->open();
        // With more than one event the event chooser would offer them here; until it
        // exists the program starts on the default event.
        atrest::restoreWorkingNames(dm->eventFolder());
        atrest::markWorkingFiles(dm->eventFolder());
    } catch (const std::exception& e) {
        // A UserError contributes its own text; any other exception contributes what(), read as
        // local 8-bit text. The reinstall-or-restore advice is appended in both cases.
        const auto* user = dynamic_cast<const common::UserError*>(&e);
        m_creationError = (user ? user->text() : QString::fromLocal8Bit(e.what())) +
                          QStringLiteral("Reinstale o programa ou Restaure os Dados com a Cópia de Segurança(Backup)");
        platform::messages::showMessage(m_creationError);
    }
}

void TForm1::TForm1_FormShow()
{
    EnvioWhatsApp = 0;
    // Closing and reopening makes the event record be read fresh before the model is activated
    // from it.
    tabIdent->close();
    tabIdent->open();
    TForm1_AtivarModeloBingo();
    tabcart->open();
    // When ModeloAtual names no known model, TotalCartelas keeps its previous value.
    if (const common::CardModel* model = common::CardModel::find(ModeloAtual))
        TotalCartelas = readScrambledEventField(model->perModelField(QStringLiteral("Total_cart")));
    ModoLogin = QStringLiteral("ReabrirLogin");
    TForm1_ChecarUsoLogin();
    // A refused login stops the show step here, leaving the draw counters and the QR-code choice
    // as they were.
    if (LoginAceito == 0)
        return;
    UltimaPedra = 0;
    SorteioIniciado = 0;
    platform::Settings settings;
    settings.integerOrCreate(QStringLiteral("MENOSPONTOS"), 0);
    // When the setting does not exist yet, QR codes default to on ("S").
    UsarQRCode = settings.stringOrCreate(QStringLiteral("USARQRCODE"), QStringLiteral("S"));
}

void TForm1::TForm1_FormClose()
{
    // The close step runs at most once, whether closeEvent or the destructor gets there first.
    if (m_closed)
        return;
    m_closed = true;
    for (data::Table* t : {tabcart, tab_vend, tabIdent, Tab_atual_conf})
        t->close();
    dm->Database1->disconnect();
    // The event tables get their at-rest names only after the tables are closed and the database
    // is disconnected.
    atrest::giveAtRestNames(dm->eventFolder());
}

void TForm1::showEvent(QShowEvent* event)
{
    TForm1Base::showEvent(event);
    // Only the first show runs the show step; showing the window again after a hide does not run
    // it again.
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { TForm1_FormShow(); }, this);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    TForm1_FormClose();
    // The close is always accepted, even when the close step found nothing to do.
    event->accept();
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void TForm1::mousePressEvent(QMouseEvent* event)
{
    // The offset from the window's corner to the press point is kept, so that a move places the
    // window with the same point under the cursor.
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    TForm1Base::mousePressEvent(event);
}

void TForm1::mouseMoveEvent(QMouseEvent* event)
{
    // The window has no title bar: dragging its free surface moves it.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
    TForm1Base::mouseMoveEvent(event);
}

} // namespace shell
