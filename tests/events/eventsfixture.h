#pragma once

// Fixtures of the event tests: an installed program folder in a temporary folder, and
// questions put to table files through the sqlite3 program, which knows nothing of ours.

#include "common/cardmodel.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace eventsfixture {

// A program folder written by the installation tool, made the program's folder, with the
// settings kept beside it. The card tables lie under their at-rest names, as installed.
class Installed
{
public:
    Installed();
    ~Installed();
    QString path() const;
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

// Runs one statement through sqlite3 and returns its output, trimmed.
QString sql(const QString& file, const QString& statement);
int sqlNumber(const QString& file, const QString& statement);
// Fills a card table file with cards 1..n, every one sold, scored and prepared.
void addSoldCards(const QString& file, int n);
// Creates a table with one text column "X" and `rows` rows (tables other subsystems own).
void addTable(const QString& file, int rows);
// The bytes of a file.
QByteArray bytes(const QString& path);
// Writes a zip archive with the given entries (name -> bytes) through libzip.
void writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
// The output and exit code of `unzip -t`.
int unzipTest(const QString& archive, QString* output = nullptr);

} // namespace eventsfixture
