#pragma once

// A pen drive mounted at a mount folder of its own, which stays when the pen is pulled out (a
// fixed mount point): while it is in, the list of mounted volumes the choosers read
// (platform::mountedVolumes) names it; pulled out, what it holds goes with it, its mount
// folder stays behind, empty, and the list no longer names it. Its folder lies in the test's
// scratch folder, so it stands for the list of the system's volumes for as long as it lives.

#include "platform/userplaces.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QString>
#include <QTest>

namespace testsupport {

class MountedPen
{
public:
    explicit MountedPen(const QString& mountFolder) : m_folder(QDir(mountFolder).absolutePath())
    {
        m_ok = QDir().mkpath(m_folder);
        list(true);
    }
    ~MountedPen()
    {
        putBack();
        platform::setMountedVolumesForTesting(std::nullopt);
    }
    MountedPen(const MountedPen&) = delete;
    MountedPen& operator=(const MountedPen&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_folder; }

    // Pulled out; true when its mount folder is left behind, empty.
    bool pull()
    {
        if (m_pulled)
            return true;
        list(false);
        m_pulled = QDir().rename(m_folder, away()) && QDir().mkdir(m_folder);
        return m_pulled;
    }
    // Put back in, holding what it held.
    bool putBack()
    {
        if (!m_pulled)
            return true;
        m_pulled = false;
        list(true);
        return QDir().rmdir(m_folder) && QDir().rename(away(), m_folder);
    }

private:
    QString away() const { return m_folder + QStringLiteral("-fora"); }
    void list(bool in)
    {
        platform::setMountedVolumesForTesting(in ? QList<platform::MountedVolume>{{m_folder}}
                                                 : QList<platform::MountedVolume>{});
    }

    QString m_folder;
    bool m_ok = false;
    bool m_pulled = false;
};

// Chooses an entry of a list of drives with the keyboard, as a user does: the arrow keys move
// along the list until it shows the drive.
inline void chooseDrive(QComboBox* list, const QString& drive)
{
    QVERIFY2(list->findText(drive) >= 0, qPrintable(drive));
    list->setFocus();
    // Home goes to the first entry of a list, or to the start of the text of one that takes
    // typing, whose first entry is reached by the arrow.
    if (!list->isEditable())
        QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; list->isEditable() && i < list->count(); ++i)
        QTest::keyClick(list, Qt::Key_Up);
    for (int i = 0; i < list->count() && list->currentText() != drive; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentText(), drive);
}

// Picks again, in its open list, the entry a list of drives shows chosen, as a user does who
// chooses the same drive again.
inline void pickAgain(QComboBox* list)
{
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    list->view()->setCurrentIndex(list->model()->index(list->currentIndex(), 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    QVERIFY(!list->view()->isVisible());
}

} // namespace testsupport
