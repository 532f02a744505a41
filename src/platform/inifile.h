#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A settings file beside the programs (ConfigT.ini, DadosGerarImp.ini, img_tmp.ini ...),
// read and written by the rules of Windows profile files: sections and keys are matched
// without regard to case, values are kept as written, the text is windows-1252, and a
// write keeps every other line of the file as it was. Each write goes to disk at once; a
// write that cannot be made throws common::UserError naming the file, and the file keeps
// its former contents.
class IniFile
{
public:
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& fallback = QString()) const;
    int readInteger(const QString& section, const QString& key, int fallback = 0) const;
    bool readBool(const QString& section, const QString& key, bool fallback = false) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const; // the keys of a section
    QStringList sections() const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // Several values written by one replacement of the file: after a crash the file holds
    // all of them or none, never a part.
    struct Value
    {
        QString section;
        QString key;
        QString value;
    };
    void writeStrings(const QList<Value>& values);
    // The file replaced, in one step, by one that holds these values alone: nothing of the
    // former file stays.
    void writeAnew(const QList<Value>& values);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    QStringList load() const;
    void save(const QStringList& lines);
    static void setValue(QStringList& lines, const QString& section, const QString& key,
                         const QString& value);
    // Line index of the section header, or -1.
    static int findSection(const QStringList& lines, const QString& section);
    // Line index of the key inside the section starting after `header`, or -1.
    static int findKey(const QStringList& lines, int header, const QString& key);
    static int sectionEnd(const QStringList& lines, int header);
    QString m_path;
};

} // namespace platform
