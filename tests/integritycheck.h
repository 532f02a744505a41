#pragma once

// SQLite's own tool's word on a set of table files: one run of `sqlite3` checks them all,
// each file opened in turn as a run on it alone would open it (a run a table was a good
// share of the suite's time: starting the tool costs more than checking a small table).

#include <QMap>
#include <QProcess>
#include <QStringList>

namespace testsupport {

// What "PRAGMA integrity_check" printed on each file, its lines joined by spaces ("ok" for
// a sound table); "<erro> ..." where the tool failed. When the tool says anything on its
// error output (a file it could not open) every file is checked again on its own, so that
// no file's answer is another's.
inline QMap<QString, QString> integrityChecks(const QStringList& files)
{
    const auto checkOne = [](const QString& file) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-batch"), file, QStringLiteral("PRAGMA integrity_check")});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("<erro> ") + QString::fromUtf8(p.readAllStandardError()).trimmed();
        return QString::fromUtf8(p.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .join(QLatin1Char(' '));
    };
    QMap<QString, QString> said;
    const QString marker = QStringLiteral("@@tabela ");
    QString script;
    bool batched = true;
    for (int i = 0; i < files.size(); ++i) {
        // The tool's commands take a quoted name; a name it could not take is checked alone.
        if (files[i].contains(QLatin1Char('"')) || files[i].contains(QLatin1Char('\\')) ||
            files[i].contains(QLatin1Char('\n')))
            batched = false;
        script += QStringLiteral(".print %1%2\n.open \"%3\"\nPRAGMA integrity_check;\n")
                      .arg(marker)
                      .arg(i)
                      .arg(files[i]);
    }
    if (batched && !files.isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch")});
        p.write(script.toUtf8() + ".quit\n");
        p.closeWriteChannel();
        const bool ran = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit &&
                         p.exitCode() == 0 && p.readAllStandardError().isEmpty();
        if (ran) {
            int current = -1;
            QMap<int, QStringList> lines;
            for (const QString& line :
                 QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                if (line.startsWith(marker))
                    current = line.mid(marker.size()).toInt();
                else if (current >= 0)
                    lines[current] << line;
            }
            for (int i = 0; i < files.size(); ++i)
                said.insert(files[i], lines.value(i).join(QLatin1Char(' ')));
            return said;
        }
    }
    for (const QString& file : files)
        said.insert(file, checkOne(file));
    return said;
}

} // namespace testsupport
