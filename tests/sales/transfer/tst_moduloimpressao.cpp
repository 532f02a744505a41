// The transfer window on an open event: the transfer into the chosen folder with the
// event's tables in use, and a place that cannot be written.

#include "eventfixture.h"
#include "readonlyfolder.h"
#include "sales/transfer/printtransfer.h"
#include "sales/transfer/unt_moduloImpressao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using sales::PrintTransfer;
using sales::TForm_ModuloImpressao;

namespace {

class Fixture : public testsupport::Event<>
{
public:
    Fixture()
    {
        useModel(25);
        QFile program(QDir(folder.path()).filePath(PrintTransfer::programName()));
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFile::ExeOwner);
        auto* t = form.tabcart;
        t->beginTransaction();
        for (int c = 1; c <= 30; ++c)
            t->exec(QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab) VALUES (?, ?)").arg(t->sqlName()),
                    {c, c <= 12 ? QVariant(1) : QVariant()});
        t->commit();
    }
};

} // namespace

class TestModuloImpressao : public QObject
{
    Q_OBJECT
private slots:
    void transferWithTablesInUse();
    void unwritablePlace();
};

void TestModuloImpressao::transferWithTablesInUse()
{
    Fixture f;
    QTemporaryDir place;
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    QCOMPARE(w.chosenFolder(), place.path());
    QCOMPARE(f.form.tabcart->count(), 30); // the card table is open while the window is
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("IMPORTANTE:")));
    const QDir copy(QDir(place.path()).filePath(PrintTransfer::kFolderName));
    QVERIFY(copy.exists(QStringLiteral("bingo25.txt")));
    QVERIFY(!copy.exists(QStringLiteral("cartelas25.db")));
    QVERIFY(QFileInfo(copy.filePath(PrintTransfer::programName())).isExecutable());
    QVERIFY(w.BitBtn1->isEnabled());
    // The event's own tables are still there and usable.
    QCOMPARE(f.form.tabcart->count(), 30);
    const QString dir = qEnvironmentVariable("VALT_GRAB_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    w.grab().save(QDir(dir).filePath(QStringLiteral("moduloimpressao.png")));
}

void TestModuloImpressao::unwritablePlace()
{
    Fixture f;
    QTemporaryDir place;
    testsupport::ReadOnlyFolder readOnly(place.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    TForm_ModuloImpressao w;
    w.show();
    w.setChosenFolder(place.path());
    f.recorder.messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Error);
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("VALTREMONIA 6"));
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("Não foi possivel criar a pasta")));
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestModuloImpressao)
#include "tst_moduloimpressao.moc"
