#pragma once

#include "platform/writeoutcome.h"

#include <QString>
#include <QStringList>

namespace platform {

// A settings file beside the programs (ConfigT.ini, DadosGerarImp.ini, img_tmp.ini ...),
// read and written by the rules of Windows profile files: sections and keys are matched
// without regard to case, values are kept as written, the text is windows-1252, and a
// write keeps every other line of the file as it was. Each write replaces the file whole, on
// the drive, at once (platform/durablefile.h). A write the drive refuses throws
// common::UserError with the drive's reason, naming the file, and the file keeps its former
// contents. A write whose new text is in place, only the drive's word that it reached the
// disk missing, is done: it returns WriteOutcome::State::Unconfirmed, and the window that
// asked for it goes on and tells it (platform::unconfirmedText) in its own box.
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

    [[nodiscard]] WriteOutcome writeString(const QString& section, const QString& key, const QString& value);
    // Several values written by one replacement of the file: after a crash the file holds
    // all of them or none, never a part.
    struct Value
    {
        QString section;
        QString key;
        QString value;
    };
    [[nodiscard]] WriteOutcome writeStrings(const QList<Value>& values);
    // The file replaced, in one step, by one that holds these values alone: nothing of the
    // former file stays.
    [[nodiscard]] WriteOutcome writeAnew(const QList<Value>& values);
    [[nodiscard]] WriteOutcome writeInteger(const QString& section, const QString& key, int value);
    [[nodiscard]] WriteOutcome writeBool(const QString& section, const QString& key, bool value);
    [[nodiscard]] WriteOutcome eraseSection(const QString& section);
    [[nodiscard]] WriteOutcome deleteKey(const QString& section, const QString& key);

private:
    QStringList load() const;
    WriteOutcome save(const QStringList& lines);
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
