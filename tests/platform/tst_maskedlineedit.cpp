#include "platform/maskedlineedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QTest>

// A masked box between two fields, as the windows place theirs: the user reaches it by Tab
// and Shift+Tab, and types as a window's user does.
struct Row
{
    Row(const QString& mask)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        box->setInputMask(mask);
        box->setMinimumWidth(160);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    QLineEdit* before = new QLineEdit;
    platform::MaskedLineEdit* box = new platform::MaskedLineEdit;
    QLineEdit* after = new QLineEdit;
};

class TestMaskedLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What is typed after a half-filled box is left by a road of the keyboard or the mouse
    // lands at its first empty place, and a selection the user made stays for what they type
    // next to replace.
    void typingGoesOnAtTheFirstEmptyPlace_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("filled"); // typed after a Tab into the box
        QTest::addColumn<QString>("road");   // "End", "Tab back", "Shift+Tab back", "Shift+End", "drag"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // before the typing
        QTest::addColumn<QString>("shown");
        const QString phone = QStringLiteral("(99)99999-9999;_");
        const QString date = QStringLiteral("99/99/99;_");
        const QString time = QStringLiteral("99:99;_");
        QTest::newRow("phone, End") << phone << "1198765"
                                    << "End"
                                    << "4321"
                                    << ""
                                    << "(11)98765-4321";
        QTest::newRow("date, End") << date << "0107"
                                   << "End"
                                   << "26"
                                   << ""
                                   << "01/07/26";
        QTest::newRow("time, End") << time << "09"
                                   << "End"
                                   << "30"
                                   << ""
                                   << "09:30";
        QTest::newRow("phone, away and back by Shift+Tab") << phone << "1198765"
                                                           << "Shift+Tab back"
                                                           << "4321"
                                                           << ""
                                                           << "(11)98765-4321";
        QTest::newRow("date, back by Tab") << date << "0107"
                                           << "Tab back"
                                           << "26"
                                           << ""
                                           << "01/07/26";
        QTest::newRow("time, away and back by Shift+Tab") << time << "09"
                                                          << "Shift+Tab back"
                                                          << "30"
                                                          << ""
                                                          << "09:30";
        QTest::newRow("phone, Shift+End selects") << phone << "1198765"
                                                  << "Shift+End"
                                                  << ""
                                                  << "765-____"
                                                  << "(11)98765-____";
        QTest::newRow("phone, a drag into the blanks selects") << phone << "1198765"
                                                               << "drag"
                                                               << ""
                                                               << "98765-____"
                                                               << "(11)98765-____";
        QTest::newRow("date, a drag into the blanks selects") << date << "0107"
                                                              << "drag"
                                                              << ""
                                                              << "7/__"
                                                              << "01/07/__";
        QTest::newRow("time, a dragged selection typed over") << time << "0930"
                                                              << "drag"
                                                              << "1"
                                                              << "0"
                                                              << "09:31";
    }
    void typingGoesOnAtTheFirstEmptyPlace()
    {
        QFETCH(QString, mask);
        QFETCH(QString, filled);
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        Row row(mask);
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.before->setFocus();
        QTest::keyClick(row.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.box);
        QTest::keyClicks(row.box, filled);
        if (road == QLatin1String("End")) {
            QTest::keyClick(row.box, Qt::Key_Home);
            QTest::keyClick(row.box, Qt::Key_End);
        } else if (road == QLatin1String("Shift+End")) {
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_End, Qt::ShiftModifier);
        } else if (road == QLatin1String("Tab back")) {
            QTest::keyClick(row.box, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), row.before);
            QTest::keyClick(row.before, Qt::Key_Tab);
        } else if (road == QLatin1String("Shift+Tab back")) {
            QTest::keyClick(row.box, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), row.after);
            QTest::keyClick(row.after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (road == QLatin1String("drag")) {
            // From the box's fifth place to its far end, among the blanks.
            const QPoint from = testsupport::pointOfPosition(row.box, 4);
            const QPoint to(row.box->width() - 4, row.box->height() / 2);
            QTest::mousePress(row.box, Qt::LeftButton, {}, from);
            QTest::mouseMove(row.box, to);
            QTest::mouseRelease(row.box, Qt::LeftButton, {}, to);
        }
        QCOMPARE(QApplication::focusWidget(), row.box);
        QCOMPARE(row.box->selectedText(), selected);
        QTest::keyClicks(row.box, typed);
        QCOMPARE(row.box->displayText(), shown);
    }

    // Every road a text takes into the box goes through its rule: a key, the keyboard's
    // paste, the box's own menu, a drop. Here the rule lets no "0" in before the fourth place.
    void everyRoadGoesThroughTheRule_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("typed") << "typed";
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Shift+Insert") << "Shift+Insert";
        QTest::newRow("the box's menu") << "menu";
        QTest::newRow("dropped") << "drop";
    }
    void everyRoadGoesThroughTheRule()
    {
        QFETCH(QString, road);
        Row row(QStringLiteral("(99)99999-9999;_"));
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.box->setInsertRule([](const QString& text, int position) {
            return position < 3 ? QString(text).remove(QLatin1Char('0')) : text;
        });
        row.before->setFocus();
        QTest::keyClick(row.before, Qt::Key_Tab);
        const QString text = QStringLiteral("01198765432");
        QGuiApplication::clipboard()->setText(text);
        if (road == QLatin1String("typed")) {
            QTest::keyClicks(row.box, text);
        } else if (road == QLatin1String("Ctrl+V")) {
            QTest::keyClick(row.box, Qt::Key_V, Qt::ControlModifier);
        } else if (road == QLatin1String("Shift+Insert")) {
            QTest::keyClick(row.box, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (road == QLatin1String("menu")) {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, row.box->rect().center(),
                                      row.box->mapToGlobal(row.box->rect().center()));
            QApplication::sendEvent(row.box, &menuKey);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* paste = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste"))
                    paste = action;
            QVERIFY(paste);
            paste->trigger();
            menu->close();
        } else if (road == QLatin1String("drop")) {
            QMimeData dragged;
            dragged.setText(text);
            const QPointF at = testsupport::pointOfPosition(row.box, 1);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
            QApplication::sendEvent(row.box, &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {});
            QApplication::sendEvent(row.box, &move);
            QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, {});
            QApplication::sendEvent(row.box, &drop);
        }
        QCOMPARE(row.box->displayText(), QStringLiteral("(11)98765-432_"));
    }
};

QTEST_MAIN(TestMaskedLineEdit)
#include "tst_maskedlineedit.moc"
