#include "testsupport.h"

#include "data/busytimeout.h"
#include "installedcopy.h"
#include "platform/application.h"
#include "platform/datebox.h"
#include "platform/settings.h"
#include "report/preview.h"
#include "shell/login/passwordhash.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <csignal>

namespace testsupport {

namespace {

// Tests hold locks on purpose to see how the programs answer a busy table; the programs'
// own patience (seconds) would only make each such test wait. The answer is the same
// after a short wait, so every test that links these helpers waits a fraction of a second.
const bool kShortLockWaits = (data::setBusyTimeoutMs(300), true);

// The same for the passwords the tests store: each hash made at the programs' cost takes
// a good part of a second, and the tests check the login rules, not the hash's strength.
const bool kCheapPasswords = (shell::PasswordHash::useLeastCost(), true);

} // namespace

// Both folders lie inside m_dir, so removing the temporary folder takes the installed copy and the
// settings away together.
ProgramFolder::ProgramFolder()
{
    platform::Settings::setStorageFolder(settingsPath());
    copyInstalledFolder(path());
    platform::Application::setProgramFolder(path());
}

// Only the settings folder is reset here; the program folder set in the constructor is left as it
// is.
ProgramFolder::~ProgramFolder()
{
    platform::Settings::setStorageFolder(QString());
}

QString ProgramFolder::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("programa"));
}

QString ProgramFolder::file(const QString& name) const
{
    return QDir(path()).filePath(name);
}

QString ProgramFolder::settingsPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("registro"));
}

// The connection is named so that it does not replace a default connection the test may hold. The
// inner block makes db and q go out of scope before removeDatabase, which would otherwise find the
// connection still in use.
QString fillCardBank(const QString& path, int cards)
{
    const QString connection = QStringLiteral("testsupport-bank");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            // Builds 60 column names: 20 numbers times the suffixes "", "C2" and "C3" ("A1",
            // "A1C2", "A1C3", …, "A20C3"). Each column's value is (x * (s + 7)) % 75 + 1, which
            // always lies in 1..75; card 2, number 1 gets (2 * 8) % 75 + 1 = 17.
            QStringList cells, values;
            for (int s = 1; s <= 20; ++s)
                for (const QString& grid : {QString(), QStringLiteral("C2"), QStringLiteral("C3")}) {
                    cells << QStringLiteral("\"A%1%2\"").arg(s).arg(grid);
                    values << QStringLiteral("(x * %1) % 75 + 1").arg(s + 7);
                }
            QSqlQuery q(db);
            // The recursive CTE yields x from 1 to `cards` in one INSERT. Its seed row always
            // exists, so a `cards` of 0 or less still writes card 1. Cod_barra is x padded to six
            // digits (card 42 gives "000042"), and QRV is "CS/", eight hex digits and the card
            // number.
            if (!q.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE "
                                       "x < %3) INSERT INTO \"cartelas\" (\"Cartela\", \"Codigo_cab\", "
                                       "\"Cod_barra\", \"QRV\", %1) SELECT x, 1, printf('%06d', x), "
                                       "printf('CS/%08X/%d', (x * 2654435761) % 4294967296, x), %2 FROM k")
                            .arg(cells.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                 QString::number(cards))))
                error = q.lastError().text();
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error;
}

namespace {

// The recorders alive, the newest last: the newest one receives the messages.
QList<MessageRecorder*>& liveRecorders()
{
    // A function-local static, so it exists before any recorder, whatever the order of static
    // initialisation.
    static QList<MessageRecorder*> recorders;
    return recorders;
}

// Called after every change to the list. When a nested recorder dies, the sink goes back to the
// one made before it; with none left, the sink is cleared.
void installNewest()
{
    if (liveRecorders().isEmpty()) {
        platform::messages::setSink({});
        return;
    }
    MessageRecorder* newest = liveRecorders().last();
    platform::messages::setSink([newest](const platform::messages::Message& m) { return newest->record(m); });
}

} // namespace

MessageRecorder::MessageRecorder()
{
    liveRecorders().append(this);
    installNewest();
}

MessageRecorder::~MessageRecorder()
{
    liveRecorders().removeOne(this);
    installNewest();
}

// Every message is kept. Only questions use the queue, in order: with answers {true, false}, three
// questions get true, false, then false.
bool MessageRecorder::record(const platform::messages::Message& m)
{
    messages.append(m);
    if (m.kind != platform::messages::Kind::Question)
        return true;
    return answers.isEmpty() ? false : answers.takeFirst();
}

// The 60-second limit applies to each wait for new output, not to the whole read, so a program
// that keeps printing is read for longer. The marker may stand anywhere in the output, and
// standard error is not read.
QByteArray endSessionAtWaitingBox(QProcess& program)
{
    QByteArray said;
    while (!said.contains("waiting: ") && program.waitForReadyRead(60000))
        said += program.readAllStandardOutput();
    if (said.contains("waiting: "))
        ::kill(pid_t(program.processId()), SIGTERM);
    return said;
}

// With no marker, the program is killed outright and `ended` stays false.
SessionEnd endSessionAtWaitingBoxRepeatedly(QProcess& program, int signal)
{
    SessionEnd end;
    QByteArray before;
    while (!before.contains("waiting: ") && program.waitForReadyRead(60000))
        before += program.readAllStandardOutput();
    const qsizetype at = before.indexOf("waiting: ");
    if (at >= 0)
        ::kill(pid_t(program.processId()), signal);
    if (at < 0) {
        end.said = before;
        program.kill();
        program.waitForFinished();
        end.errors = program.readAllStandardError();
        return end;
    }
    // The 10-second limit starts at the first signal. `said` keeps only the output from the marker
    // on.
    QDeadlineTimer deadline(10000);
    end.said = before.mid(at);
    // Gives the program a moment to handle the first request before the follow-up signals reach
    // it.
    program.waitForFinished(300);
    // A program that has not been waited for keeps its process number: these reach it or
    // nothing.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (program.state() == QProcess::Running)
            ::kill(pid_t(program.processId()), signal);
    }
    // remainingTime may already be 0, in which case the wait only checks the state.
    end.ended =
        program.state() == QProcess::NotRunning || program.waitForFinished(int(deadline.remainingTime()));
    end.said += program.readAllStandardOutput();
    if (!end.ended) {
        program.kill();
        program.waitForFinished();
    }
    end.errors = program.readAllStandardError();
    return end;
}

namespace {

// The state and the processor time (in clock ticks) of a process's main thread, and what
// it sleeps in; empty when the process is gone.
struct ThreadLook
{
    // The single-letter state from the stat line ("S" when sleeping); empty when it could not be
    // read.
    QByteArray state;
    // utime plus stime; -1 means unread, so it never equals a real reading.
    qint64 ticks = -1;
    QByteArray sleepsIn;
};

// Under /proc/<pid>/task/ the main thread's id equals the pid, so this path reads the main thread
// alone, not the whole process.
ThreadLook lookAt(qint64 pid)
{
    ThreadLook look;
    const QString task = QStringLiteral("/proc/%1/task/%1/").arg(pid);
    QFile stat(task + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return look;
    // After the name in parentheses: state, then utime and stime as the 12th and 13th
    // fields that follow it.
    const QByteArray line = stat.readAll();
    // The name may itself hold ')' and spaces, so the last ')' is the anchor and +2 skips ") ".
    // From "1234 (my prog) S 1 …", fields[0] is "S".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return look;
    look.state = fields.at(0);
    look.ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    QFile wchan(task + QStringLiteral("wchan"));
    if (wchan.open(QIODevice::ReadOnly))
        look.sleepsIn = wchan.readAll().trimmed();
    return look;
}

} // namespace

// A pid of 0 or less means the process never started.
bool waitUntilAtRest(const QProcess& process, int ms)
{
    const qint64 pid = process.processId();
    if (pid <= 0)
        return false;
    QDeadlineTimer deadline(ms);
    ThreadLook before;
    int still = 0;
    // QTest::qWait runs the event loop, which keeps process.state() up to date between looks.
    while (process.state() == QProcess::Running && !deadline.hasExpired()) {
        const ThreadLook now = lookAt(pid);
        // A kernel that hides where a thread sleeps says "0": the still processor time
        // and the sleeping state then tell it alone.
        const bool polls = now.sleepsIn.contains("poll") || now.sleepsIn == "0" || now.sleepsIn.isEmpty();
        // A look counts only when it matches the previous one. The first look is compared with
        // ticks of -1 and cannot count, and a vanished process reads -1 and resets the count.
        if (now.ticks >= 0 && now.state == "S" && polls && now.ticks == before.ticks)
            ++still;
        else
            still = 0;
        // Three looks in a row, some 50 ms, with nothing done in between.
        if (still >= 3)
            return process.state() == QProcess::Running;
        before = now;
        QTest::qWait(15);
    }
    return false;
}

// In the order the sink received them.
QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& m : messages)
        out << m.text;
    return out;
}

PreviewCatcher::PreviewCatcher()
{
    // The handler holds `this`, so the destructor must clear it before the catcher goes away.
    report::setPreviewHandler([this](const report::PreparedReport& r) { reports.append(r); });
}

PreviewCatcher::~PreviewCatcher()
{
    report::setPreviewHandler({});
}

// The folder name is made of 'd's, just long enough to fill the rest. With base "/tmp/x" (6
// characters) and length 40: 40 - 6 - 1 - 6 = 27 'd's, and "/tmp/x" + "/" + 27 + "/p.png" gives 40
// characters.
QString pictureWithPathOf(const QString& base, int length)
{
    const QString name = QStringLiteral("/p.png");
    const QString folder =
        base + QLatin1Char('/') + QString(length - int(base.size()) - 1 - int(name.size()), QLatin1Char('d'));
    QDir().mkpath(folder);
    const QString path = folder + name;
    // The picture's content does not matter; the PNG format follows from the ".png" suffix.
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}

namespace {

// The words of a heading button of `calendar` as drawn there: its text when some of its pixels
// stand out from the heading's background (the colour at its corner), empty when none does.
QString drawnText(QCalendarWidget* calendar, const char* name)
{
    // Looked up by Qt's internal object name for the calendar's heading button.
    auto* button = calendar->findChild<QToolButton*>(QLatin1String(name));
    if (!button || !button->isVisible())
        return QString();
    const QImage whole = calendar->grab().toImage();
    const QRect area = QRect(button->mapTo(calendar, QPoint(0, 0)), button->size()).intersected(whole.rect());
    if (area.isEmpty())
        return QString();
    // Sampled one pixel inside the corner, clear of the button's edge. A pixel stands out when its
    // grey level differs from this sample by more than 80, and more than 10 such pixels mean the
    // text is drawn.
    const int background = qGray(whole.pixel(area.topLeft() + QPoint(1, 1)));
    int standingOut = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAbs(qGray(whole.pixel(x, y)) - background) > 80)
                ++standingOut;
    return standingOut > 10 ? button->text() : QString();
}

} // namespace

QString calendarHeading(platform::DateBox* box)
{
    auto* arrow = box->findChild<QToolButton*>(QStringLiteral("calendarButton"));
    if (!arrow)
        return QString();
    // The click on the arrow opens the calendar the way a user opens it, rather than by a direct
    // call.
    QTest::mouseClick(arrow, Qt::LeftButton);
    QCalendarWidget* calendar = box->calendarWidget();
    if (!calendar || !calendar->isVisible())
        return QString();
    // The heading as the screen shows it, its buttons laid out.
    QCoreApplication::processEvents();
    const QString month = drawnText(calendar, "qt_calendar_monthbutton");
    const QString year = drawnText(calendar, "qt_calendar_yearbutton");
    calendar->hide();
    return month.isEmpty() || year.isEmpty() ? QString() : month + QLatin1Char(' ') + year;
}

void putText(QLineEdit* box, const QString& road, const QString& text)
{
    // The clipboard is set for every road, so the paste roads find the text there. The typed roads
    // replace the clipboard too.
    QGuiApplication::clipboard()->setText(text);
    if (road == QLatin1String("typed")) {
        QTest::keyClicks(box, text);
    } else if (road.startsWith(QLatin1String("rub"))) {
        QTest::keyClicks(box, text);
        rubOut(box, road.mid(3).toInt());
    } else if (road == QLatin1String("Ctrl+V")) {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (road == QLatin1String("Shift+Insert")) {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (road == QLatin1String("menu")) {
        // A keyboard context-menu event at the box's centre opens the box's own menu. Its Paste
        // entry is matched by its translated text without the shortcut that follows a tab.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, box->rect().center(),
                                  box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // QVERIFY and QFAIL return from this void function on failure, so the caller's test must
        // check QTest::currentTestFailed() if it carries on.
        QVERIFY(menu);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else if (road == QLatin1String("drop")) {
        // `dragged` outlives all three events, each of which points at it.
        QMimeData dragged;
        dragged.setText(text);
        const QPointF at = pointOfPosition(box, 0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(box, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(box, &move);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
        QApplication::sendEvent(box, &drop);
    } else if (road == QLatin1String("input method")) {
        // The whole text arrives as one commit, not key by key.
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(box, &committed);
    } else {
        QFAIL(qPrintable(QStringLiteral("no road named %1").arg(road)));
    }
}

QString typeInOneRun(const QString& text)
{
    // With no sink, the program's real message boxes appear; installNewest gives the sink back at
    // the end.
    platform::messages::setSink({});
    // Shared with the keys still to come, which may outlive a run that was given up.
    struct Run
    {
        QString text;
        int typed = 0;
        bool ended = false;
        QString leftUp;
        QPointer<QWidget> window; // the window typed into, to which the desktop gives the keys back
        void next(const std::shared_ptr<Run>& self)
        {
            if (ended)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (typed == text.size()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    leftUp = box->text();
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                }
                ended = true;
                return;
            }
            // The next key comes whether or not this one raises a box: a box's own loop types it.
            QTimer::singleShot(0, qApp, [self] { self->next(self); });
            QWidget* target =
                modal ? (modal->focusWidget() ? modal->focusWidget() : modal) : QApplication::focusWidget();
            // `typed` is not advanced, so the already queued call sends the same key again once
            // something has the focus.
            if (!target) {
                // A box just closed: the desktop gives the keys back to the window typed into,
                // and the key waits for it.
                if (window && !modal)
                    window->activateWindow();
                return;
            }
            QTest::keyClicks(target, text.mid(typed++, 1));
        }
    };
    auto run = std::make_shared<Run>();
    run->text = text;
    if (QWidget* focus = QApplication::focusWidget())
        run->window = focus->window();
    QTimer::singleShot(0, qApp, [run] { run->next(run); });
    // Setting `ended` afterwards stops any call still queued once the 60 s have run out; the
    // shared_ptr keeps Run alive for those calls.
    const bool done = QTest::qWaitFor([&run] { return run->ended; }, 60000);
    run->ended = true;
    installNewest();
    return done ? run->leftUp : QStringLiteral("(the keys were not all typed)");
}

void rubOut(QLineEdit* box, int rights)
{
    // With rights 2: Home, Right, Right, then Backspace removes the character just before the
    // cursor.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < rights; ++i)
        QTest::keyClick(box, Qt::Key_Right);
    QTest::keyClick(box, Qt::Key_Backspace);
}

void typeDate(QLineEdit* box, const QString& way, const QString& text)
{
    // The click puts the cursor before the first character. "click" adds nothing more, so the text
    // is typed over from there.
    QTest::mouseClick(box, Qt::LeftButton, {}, pointOfPosition(box, 0));
    // An empty text selects everything whatever the `way`, and Delete then clears it.
    if (way == QLatin1String("Ctrl+A") || text.isEmpty())
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    // Checked before the "rub" prefix: for "rubbed", mid(3) is "bed", and that would give a count
    // of 0.
    if (way == QLatin1String("rubbed"))
        rubOut(box, 1);
    else if (way.startsWith(QLatin1String("rub")))
        rubOut(box, way.mid(3).toInt());
}

QString calendarHeading(QDateEdit* box)
{
    // The click lands 6 px from the right edge, on the drop-down arrow. The heading is read from
    // the buttons' texts, whether drawn or not.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QCalendarWidget* calendar = box->calendarWidget();
    if (!calendar || !calendar->window()->isVisible())
        return QString();
    const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    const auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    const QString heading = month && year ? month->text() + QLatin1Char(' ') + year->text() : QString();
    calendar->window()->hide();
    return heading;
}

int drawnFirstLetterHeight(QComboBox* list, int row)
{
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, 2000))
        return -1;
    // The viewport is grabbed before the popup is hidden; the rest reads only this image.
    const QImage shown = view->viewport()->grab().toImage();
    const QModelIndex index = view->model()->index(row, list->modelColumn());
    // The row's outermost pixels are left out: the dotted frame of the current row lies there.
    const QRect rect = view->visualRect(index).adjusted(1, 1, -1, -1).intersected(shown.rect());
    const QString text = index.data().toString();
    view->window()->hide();
    // Below grey 160 counts as ink.
    auto dark = [&shown](int x, int y) { return qGray(shown.pixel(x, y)) < 160; };
    auto columnHasInk = [&](int x) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (dark(x, y))
                return true;
        return false;
    };
    // The letter's ink starts at the row's first dark column and is as wide as the font
    // draws the letter.
    int left = rect.left();
    while (left <= rect.right() && !columnHasInk(left))
        ++left;
    // The width of the letter is clamped to the row. Only the first letter's columns are searched,
    // so later letters with taller ink do not count.
    const int right =
        std::min(rect.right(), left + QFontMetrics(view->font()).boundingRect(text.at(0)).width() - 1);
    int top = -1, bottom = -1;
    // Each pixel row with any ink between left and right moves `bottom`. Ink on rows 5 to 16 gives
    // 16 - 5 + 1 = 12, and a row with no ink gives 0, not -1.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = left; x <= right; ++x)
            if (dark(x, y)) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

bool keepPicture(QWidget& w, const QString& name, const char* folder)
{
    return keepPicture(w.grab().toImage(), name, folder);
}

// No variable, or an empty one, means no picture is wanted, which counts as success; only a null
// image or a failed save gives false.
bool keepPicture(const QImage& picture, const QString& name, const char* folder)
{
    if (picture.isNull())
        return false;
    const QString dir = qEnvironmentVariable(folder);
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    return picture.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

int widthForWholeTitle(const QWidget& window)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A title 100 px wide in a font whose lines are 20 px tall needs 100 + 8 * 20 = 260 px.
    return metrics.horizontalAdvance(window.windowTitle()) + 8 * metrics.height();
}

bool keepFramedPicture(const QWidget& window, const QString& name)
{
    QTest::qWait(300); // the window manager's frame drawn
    // Grown by 10 px on each side so the frame's shadow or border is in the picture. The whole
    // primary screen is grabbed, then cut to that area.
    const QRect frame = window.frameGeometry().adjusted(-10, -10, 10, 10);
    return keepPicture(QGuiApplication::primaryScreen()->grabWindow(0).copy(frame).toImage(), name);
}

// The 20 ms timer fires inside the modal box's own exec loop, which open() enters. Rejecting the
// box ends that loop, so open() returns. With no box, the result keeps its empty title and widths
// of 0.
OpenedBox catchBox(const std::function<void()>& open, const QString& name)
{
    OpenedBox opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        opened = {box->windowTitle(), box->width(), widthForWholeTitle(*box)};
        keepFramedPicture(*box, name);
        box->reject();
    });
    poll.start(20);
    open();
    return opened;
}

QStringList pathsNotThere(const QString& text)
{
    QStringList missing;
    // Any slash starts a path, even in the middle of a word: "dd/mm" yields "/mm".
    static const QRegularExpression path(QStringLiteral("(/[^\\s(),:;]+)"));
    for (auto it = path.globalMatch(text); it.hasNext();) {
        QString named = it.next().captured(1);
        // Full stops that end a sentence are dropped: in "saved in /tmp/a.png.", the path checked
        // is "/tmp/a.png".
        while (named.endsWith(QLatin1Char('.')))
            named.chop(1);
        if (!QFileInfo::exists(named))
            missing << named;
    }
    return missing;
}

QList<ShownBox> everyBox(const std::function<void()>& open, const QString& name)
{
    QList<ShownBox> shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The box must also be exposed on the screen before its picture is taken. The timer stops
        // while one box is handled and starts again after Return, so the next box is caught in
        // turn; pictures are numbered from 1.
        if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        poll.stop();
        keepFramedPicture(*box, name + QString::number(shown.size() + 1));
        shown.append(
            {box->windowTitle(), box->text(), box->frameGeometry(), box->screen()->availableGeometry()});
        QTest::keyClick(box, Qt::Key_Return);
        poll.start(20);
    });
    poll.start(20);
    open();
    return shown;
}

QPoint pointOfPosition(QLineEdit* edit, int position)
{
    const int y = edit->height() / 2;
    // Scans from x = 0, so the leftmost point wins; x is -1 when no point gives that position.
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, y)) == position)
            return QPoint(x, y);
    return QPoint(-1, y);
}

// Whether HOME was set is kept apart from its value, so an unset HOME is unset again rather than
// set to empty.
HomeFolder::HomeFolder() : m_earlier(qgetenv("HOME")), m_hadOne(qEnvironmentVariableIsSet("HOME"))
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
}

HomeFolder::~HomeFolder()
{
    if (m_hadOne)
        qputenv("HOME", m_earlier);
    else
        qunsetenv("HOME");
}

QString HomeFolder::path() const
{
    return m_dir.path();
}

} // namespace testsupport
