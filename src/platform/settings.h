#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

// The program's settings under the current user's registry keys: "\Software\Control
// Panel\REG_QMX6" for the program's values and "Control Panel\REG_QMX6" for the login
// switch (REG_QMX5 in the print module). On Windows they are the registry itself;
// elsewhere a file per key in the user's configuration folder. Value names are matched
// without regard to case, as the registry does.
class Settings
{
public:
    enum class Key { Program, Login };

    explicit Settings(Key key = Key::Program);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Set once at start-up by each program: "REG_QMX6" or "REG_QMX5".
    static void setProgramKey(const QString& keyName);
    static QString programKey();
    // Tests keep their settings in a folder of their own.
    static void setStorageFolder(const QString& folder);

    bool contains(const QString& name) const;
    QVariant value(const QString& name, const QVariant& fallback = QVariant()) const;
    QString readString(const QString& name, const QString& fallback = QString()) const;
    int readInteger(const QString& name, int fallback = 0) const;
    bool readBool(const QString& name, bool fallback = false) const;

    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBool(const QString& name, bool value);
    void remove(const QString& name);

    // "Create with the default when missing": returns the stored value, or writes and
    // returns `fallback` when the value does not exist yet.
    QString stringOrCreate(const QString& name, const QString& fallback);
    int integerOrCreate(const QString& name, int fallback);
    bool boolOrCreate(const QString& name, bool fallback);

    void sync();
    // Writes the values out now and reports, naming the file, a value that could not be
    // stored (a read-only folder, a full disk), for the callers that tell the user it was.
    void save();

    // The scrambler's key byte, shared by the main program and the print module; the
    // built-in default is written the first time it is read.
    static quint8 scramblerKey();

private:
    QString storedName(const QString& name) const;
    // Writes the values out; false when they could not be stored whole.
    bool writeOut();
    std::unique_ptr<QSettings> m_settings;
    bool m_changed = false;
};

} // namespace platform
