/*
 * Checks NoteStore against a data::Database whose folder is a fresh temporary directory and whose
 * notes table comes from notesDefinition(). The tests cover three cases: an empty table gives no
 * row and an empty note, repeated saves leave a single row holding the last note, and notes with
 * quotes, accents or 200000 characters come back unchanged. sqlRows counts rows straight from the
 * anot.db file with the sqlite tool, apart from NoteStore.
 */
#include "common/tabledef.h"
#include "data/database.h"
#include "shell/notes/notestore.h"
#include "sqlitereader.h"

#include <QTemporaryDir>
#include <QTest>

using namespace shell;

namespace {

QStringList sqlRows(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    // On failure the single row is "<erro>" plus the tool's error text, so the QCOMPARE fails and
    // shows why.
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>") + QString::fromUtf8(run.err)};
    // SkipEmptyParts drops the empty piece after the final newline, so "1\n" becomes {"1"}.
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestNoteStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyTableGivesNoNote();
    void firstSaveAddsTheOnlyRow();
    void noteKeptExactly_data();
    void noteKeptExactly();
};

void TestNoteStore::emptyTableGivesNoNote()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz2"));
    db.setFolder(dir.path());
    db.createTable(notesDefinition());
    NoteStore store(db);
    QVERIFY(!store.hasRow());
    QCOMPARE(store.load(), QString());
}

void TestNoteStore::firstSaveAddsTheOnlyRow()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz2"));
    db.setFolder(dir.path());
    db.createTable(notesDefinition());
    NoteStore store(db);
    store.save(QStringLiteral("<b>um</b>"));
    store.save(QStringLiteral("<b>dois</b>"));
    store.save(QStringLiteral("<i>três</i>"));
    // Three saves still give one row: each save after the first replaces the row instead of adding
    // another.
    QCOMPARE(sqlRows(dir.filePath("anot.db"), "SELECT count(*) FROM anot"), QStringList{"1"});
    QCOMPARE(store.load(), QStringLiteral("<i>três</i>"));
}

void TestNoteStore::noteKeptExactly_data()
{
    QTest::addColumn<QString>("note");
    // Quotes and SQL text must be kept as data, and the table must survive.
    QTest::newRow("apostrophes and quotes") << QStringLiteral("<p>d'Ouro \"x\" ; DROP TABLE anot; --</p>");
    QTest::newRow("long") << QString(200000, QLatin1Char('a'));
    QTest::newRow("accents") << QStringLiteral("<p style=\"color:#ff00ff;\">Anotações ção ü €</p>");
}

void TestNoteStore::noteKeptExactly()
{
    QFETCH(QString, note);
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz2"));
    db.setFolder(dir.path());
    db.createTable(notesDefinition());
    NoteStore(db).save(note);
    // Disconnecting and setting the folder again makes the second NoteStore load through a new
    // connection to the same file.
    db.disconnect();
    db.setFolder(dir.path());
    QCOMPARE(NoteStore(db).load(), note);
}

QTEST_GUILESS_MAIN(TestNoteStore)
#include "tst_notestore.moc"
