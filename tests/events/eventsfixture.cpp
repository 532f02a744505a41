/*
 * Builds the fixtures the event tests share. Installed makes a temporary folder holding an
 * installed program copy, points the program folder and settings storage at it, and clears the
 * storage folder again when it is destroyed. Table files are read and filled by running statements
 * through the sqlite3 program in sql, which sqlNumber, addSoldCards and addTable build on.
 * Archives are written with libzip and checked with the unzip program's test mode.
 */
#include "eventsfixture.h"

#include "installedcopy.h"
#include "platform/programfolder.h"
#include "platform/settings.h"
#include "sqlitereader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <zip.h>

namespace eventsfixture {

Installed::Installed()
{
    // Settings storage goes into the same temporary folder, under "registro", beside the program
    // copy under "programa".
    platform::Settings::setStorageFolder(QDir(m_dir.path()).filePath(QStringLiteral("registro")));
    testsupport::copyInstalledFolder(path());
    platform::setProgramFolder(path());
}

Installed::~Installed()
{
    // Clears the storage folder the constructor set; m_dir is destroyed after this body and takes
    // the temporary folder with it.
    platform::Settings::setStorageFolder(QString());
}

QString Installed::path() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("programa"));
}

QString Installed::file(const QString& name) const
{
    return QDir(path()).filePath(name);
}

QString sql(const QString& file, const QString& statement)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, statement);
    // A failed run is only warned about, and the caller still gets whatever output there was.
    if (run.exitCode != 0)
        qWarning("sqlite3 failed on %s: %s", qPrintable(file), run.err.constData());
    return QString::fromUtf8(run.out).trimmed();
}

int sqlNumber(const QString& file, const QString& statement)
{
    // toInt gives 0 for empty or non-numeric output, so a failed query reads as 0.
    return sql(file, statement).toInt();
}

void addSoldCards(const QString& file, int n)
{
    const QString table = QFileInfo(file).completeBaseName();
    // The card table is named from the file: "bingo25.txt" has base "bingo25", and mid(5) gives
    // "25", so the table is "cartelas25". Any other name, such as "cartelas25.db", is used as it
    // stands.
    const QString cardTable = table.startsWith(QLatin1String("bingo"), Qt::CaseInsensitive)
                                  ? QStringLiteral("cartelas") + table.mid(5)
                                  : table;
    // The recursive CTE yields i from 1 to n, and the seed row comes before the i<n check, so an n
    // below 1 still inserts card 1. A1 cycles through 1 to 15, so card 16 gets 2.
    sql(file, QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                  "INSERT INTO \"%2\" (Cartela, A1, PONTOS, PONTOS_C2, PONTOS_C3, Codigo_cab, Pago, "
                  "Identifica, Endereco, Cidade, Fone, Validado, Cod_barra, Valid_tipo, Tipo_ganha_maior, "
                  "Vendedor, Lote, AutDigital, Env_online, QRV) SELECT i, i % 15 + 1, 7, 3, 2, 1, "
                  "'2024-05-01', 'Fulano ' || i, 'Rua A', 'Cidade', '9999-0000', 'SIM', "
                  "printf('%06d', i), 'Unc', 'C1', 'Vend', 'L1', 'AUT', 'S', 'CS/' || i FROM n;")
                  .arg(n)
                  .arg(cardTable));
}

void addTable(const QString& file, int rows)
{
    const QString table = QFileInfo(file).completeBaseName();
    QString statement =
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (X TEXT NOT NULL DEFAULT '');").arg(table);
    // All inserts are joined into one statement, so sqlite3 runs once for any row count. The rows
    // read "linha 1" to "linha <rows>".
    for (int i = 0; i < rows; ++i)
        statement += QStringLiteral("INSERT INTO \"%1\" VALUES ('linha %2');").arg(table).arg(i + 1);
    sql(file, statement);
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives empty bytes, just as an empty file does.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards any archive already at path.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    QVERIFY(za);
    for (const auto& e : entries) {
        // The bytes are copied into a malloc'd buffer, and the source, made with freep set to 1,
        // frees it when libzip is done.
        void* copy = malloc(size_t(e.second.size()) + 1);
        memcpy(copy, e.second.constData(), size_t(e.second.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(e.second.size()), 1);
        QVERIFY(zip_file_add(za, e.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) >= 0);
    }
    // libzip writes the entries only at zip_close, so a failure there fails the test.
    QCOMPARE(zip_close(za), 0);
}

int unzipTest(const QString& archive, QString* output)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    // Waits at most 60 seconds. unzip -t exits with 0 when every entry tests good.
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}

} // namespace eventsfixture
