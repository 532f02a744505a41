/*
 * Reads and rewrites a windows-1252 settings file as a list of lines. Every read loads the whole
 * file again and scans its lines for sections and keys; every write loads them, edits them in
 * memory (setValue, or an erase) and hands the result to save, which replaces the file whole.
 * Sections and keys are compared in their stored form and without regard to case, so that readers
 * and writers agree on which line a name means. No state is kept between calls but the path.
 */
#include "platform/inifile.h"

#include "common/ansi.h"
#include "common/usererror.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

IniFile::IniFile(const QString& path) : m_path(path) {}

QStringList IniFile::load() const
{
    QFile f(m_path);
    // A file that is missing or cannot be opened reads as no lines: every reader then returns its
    // fallback, and a write starts from an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = common::fromAnsi(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a line break splits with a last empty string; dropping it keeps each save
    // from adding one more blank line ("a\r\n" gives ["a"], not ["a", ""]).
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The new text replaces the file only when all of it was written; a failure leaves the
// old file as it was and is reported, since the caller would otherwise go on as if the
// value were kept.
WriteOutcome IniFile::save(const QStringList& lines)
{
    // The folder is made first, so that a settings file in a folder not yet there can be written;
    // existed is taken before the write, to choose the message if it fails.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const bool existed = QFileInfo::exists(m_path);
    QString text = lines.join(QLatin1String("\r\n"));
    // A file with lines ends with a line break; no lines write an empty file.
    if (!lines.isEmpty())
        text += QLatin1String("\r\n");
    // Only the folder's sync, after the rename, can fail with the new text in place: the
    // values are kept and the caller goes on, telling it.
    const WriteOutcome outcome = writeWhole(m_path, common::toAnsi(text));
    if (outcome.written())
        return outcome;
    // Only a write that left the file as it was reaches here: the reason comes from writeWhole,
    // and for a file that existed the message adds that the former settings are still in it.
    throw common::UserError(refusedText(
        QString(), outcome.reason,
        existed ? QStringLiteral("As configurações anteriores continuam no arquivo.") : QString()));
}

// A section or key as the file holds it once written: a character windows-1252 cannot hold
// is stored as "?". Names are matched in that form, so that a name written once is found
// again by the same name instead of gaining a second line.
static QString asStored(const QString& name)
{
    return common::fromAnsi(common::toAnsi(name));
}

static bool isHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    // The name runs to the first closing bracket, whatever follows it on the line; "[abc" with no
    // bracket is not a header.
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

int IniFile::findSection(const QStringList& lines, const QString& section)
{
    const QString wanted = asStored(section.trimmed());
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (isHeader(lines.at(i), &name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(const QStringList& lines, int header)
{
    // The index of the next header, or lines.size() when the section is the file's last.
    int i = header + 1;
    while (i < lines.size() && !isHeader(lines.at(i)))
        ++i;
    return i;
}

int IniFile::findKey(const QStringList& lines, int header, const QString& key)
{
    const QString wanted = asStored(key.trimmed());
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        const QString& l = lines.at(i);
        const int eq = l.indexOf(QLatin1Char('='));
        // Lines without "=" and comment lines starting with ";" are skipped; the first matching
        // key is returned, so a second line with the same key further down is never read nor
        // changed.
        if (eq < 0 || l.trimmed().startsWith(QLatin1Char(';')))
            continue;
        if (l.left(eq).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const QStringList lines = load();
    const int header = findSection(lines, section);
    if (header < 0)
        return fallback;
    const int k = findKey(lines, header, key);
    if (k < 0)
        return fallback;
    // The value is everything after the first "=", trimmed: "Nome = a=b " reads "a=b".
    QString value = lines.at(k).mid(lines.at(k).indexOf(QLatin1Char('=')) + 1).trimmed();
    // Windows drops one pair of quotes around a value.
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
                              (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    const QString s = readString(section, key).trimmed();
    bool ok = false;
    int v = 0;
    // A "0x" prefix is read as hexadecimal ("0x1F" gives 31); a value that does not parse, an
    // empty or missing one included, gives the fallback.
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = s.mid(2).toInt(&ok, 16);
    else
        v = s.toInt(&ok);
    return ok ? v : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // Any nonzero integer is true; a value that is not an integer gives the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(load(), section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const QStringList lines = load();
    const int header = findSection(lines, section);
    return header >= 0 && findKey(lines, header, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    const QStringList lines = load();
    const int header = findSection(lines, section);
    QStringList keys;
    if (header < 0)
        return keys;
    const int end = sectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        const QString& l = lines.at(i);
        const int eq = l.indexOf(QLatin1Char('='));
        // A line that starts with "=" has no key name and is left out.
        if (eq > 0 && !l.trimmed().startsWith(QLatin1Char(';')))
            keys << l.left(eq).trimmed();
    }
    return keys;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto& l : load()) {
        QString name;
        if (isHeader(l, &name))
            out << name;
    }
    return out;
}

WriteOutcome IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeStrings({{section, key, value}});
}

WriteOutcome IniFile::writeStrings(const QList<Value>& values)
{
    // Every value is applied to one copy of the lines and saved once, which is what makes the
    // values land all together or not at all.
    QStringList lines = load();
    for (const Value& v : values)
        setValue(lines, v.section, v.key, v.value);
    return save(lines);
}

WriteOutcome IniFile::writeAnew(const QList<Value>& values)
{
    // Starting from no lines drops every former section and key.
    QStringList lines;
    for (const Value& v : values)
        setValue(lines, v.section, v.key, v.value);
    return save(lines);
}

void IniFile::setValue(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    int header = findSection(lines, section);
    if (header < 0) {
        // A new section goes at the end, after a blank line unless the file ends with one already.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + asStored(section) + QLatin1Char(']');
        header = lines.size() - 1;
    }
    const int k = findKey(lines, header, key);
    const QString line = asStored(key) + QLatin1Char('=') + value;
    if (k >= 0) {
        // A key found keeps its own spelling and case from the file; only the text after "=" is
        // replaced.
        lines[k] =
            lines.at(k).left(lines.at(k).indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
    } else {
        int end = sectionEnd(lines, header);
        // New keys go after the section's last non-blank line.
        while (end > header + 1 && lines.at(end - 1).trimmed().isEmpty())
            --end;
        lines.insert(end, line);
    }
}

WriteOutcome IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, QString::number(value));
}

WriteOutcome IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

WriteOutcome IniFile::eraseSection(const QString& section)
{
    QStringList lines = load();
    const int header = findSection(lines, section);
    // A section or key that is not there returns a default WriteOutcome and leaves the file
    // untouched.
    if (header < 0)
        return {};
    const int end = sectionEnd(lines, header);
    // Removes the header and every line up to the next header, blank lines at the section's end
    // included.
    lines.erase(lines.begin() + header, lines.begin() + end);
    return save(lines);
}

WriteOutcome IniFile::deleteKey(const QString& section, const QString& key)
{
    QStringList lines = load();
    const int header = findSection(lines, section);
    if (header < 0)
        return {};
    const int k = findKey(lines, header, key);
    if (k < 0)
        return {};
    lines.removeAt(k);
    return save(lines);
}

} // namespace platform
