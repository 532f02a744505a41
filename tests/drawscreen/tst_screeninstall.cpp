#include "draw/screenactivation.h"
#include "install/programfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The screen program travels from the built programs into the program folder (the
// installation) and from there into the client's shared folder (the activation): both
// must use the same name.
class TestScreenInstall : public QObject
{
    Q_OBJECT
private slots:
    void screenProgramReachesTheShare();
};

void TestScreenInstall::screenProgramReachesTheShare()
{
    QTemporaryDir built, programFolder, share;
    const QString program = built.filePath(draw::screenProgramName());
    {
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));

    QVERIFY(install::copyPrograms(built.path(), programFolder.path()).contains(QStringLiteral("Miravonte")));
    QVERIFY(QFileInfo(programFolder.filePath(draw::screenProgramName())).isExecutable());

    draw::prepareShare(programFolder.path(), share.path());
    const QFileInfo copied(share.filePath(draw::screenProgramName()));
    QVERIFY(copied.isFile());
    QVERIFY(copied.isExecutable());
}

QTEST_GUILESS_MAIN(TestScreenInstall)
#include "tst_screeninstall.moc"
