#include "platform/settings.h"

#include "common/scrambler.h"
#include "common/usererror.h"
#include "common/writefailure.h"
#include "platform/durablefile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {
QString g_programKey = QStringLiteral("REG_QMX6");
QString g_storageFolder;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the INI text that QSettings wrote is whole: it ends its last line and holds a line
// for every value of a plain name (the names this program gives its settings; a name that
// QSettings writes escaped is not looked for).
bool wholeIniText(const QByteArray& bytes, const QStringList& keys)
{
    if (keys.isEmpty())
        return true;
    if (!bytes.endsWith('\n'))
        return false;
    for (const QString& key : keys) {
        const bool plain = std::all_of(key.cbegin(), key.cend(), [](QChar c) {
            return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        });
        if (!plain)
            continue;
        const QByteArray line = key.toLatin1() + '=';
        if (!bytes.startsWith(line) && !bytes.contains('\n' + line))
            return false;
    }
    return true;
}
} // namespace

void Settings::setProgramKey(const QString& keyName)
{
    g_programKey = keyName;
}

QString Settings::programKey()
{
    return g_programKey;
}

void Settings::setStorageFolder(const QString& folder)
{
    g_storageFolder = folder;
}

Settings::Settings(Key key)
{
    const QString subKey = key == Key::Program ? QStringLiteral("Software/Control Panel/") + g_programKey
                                               : QStringLiteral("Control Panel/") + g_programKey;
    if (!g_storageFolder.isEmpty()) {
        m_settings = std::make_unique<QSettings>(
            QDir(g_storageFolder).filePath(subKey + QStringLiteral(".ini")), QSettings::IniFormat);
        return;
    }
#ifdef Q_OS_WIN
    m_settings = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\") +
                                                 QString(subKey).replace(QLatin1Char('/'), QLatin1Char('\\')),
                                             QSettings::NativeFormat);
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    m_settings = std::make_unique<QSettings>(
        QDir(base).filePath(QStringLiteral("Valtremonia/") + subKey + QStringLiteral(".ini")),
        QSettings::IniFormat);
#endif
}

Settings::~Settings()
{
    if (m_changed)
        writeOut();
}

QString Settings::storedName(const QString& name) const
{
    const QStringList keys = m_settings->childKeys();
    for (const auto& k : keys) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return k;
    }
    return QString();
}

bool Settings::contains(const QString& name) const
{
    return !storedName(name).isEmpty();
}

QVariant Settings::value(const QString& name, const QVariant& fallback) const
{
    const QString k = storedName(name);
    return k.isEmpty() ? fallback : m_settings->value(k);
}

QString Settings::readString(const QString& name, const QString& fallback) const
{
    return value(name, fallback).toString();
}

int Settings::readInteger(const QString& name, int fallback) const
{
    bool ok = false;
    const int v = value(name, fallback).toInt(&ok);
    return ok ? v : fallback;
}

bool Settings::readBool(const QString& name, bool fallback) const
{
    const QVariant v = value(name, fallback);
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("0"))
        return false;
    return fallback;
}

void Settings::writeString(const QString& name, const QString& value)
{
    m_changed = true;
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::writeInteger(const QString& name, int value)
{
    m_changed = true;
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::writeBool(const QString& name, bool value)
{
    m_changed = true;
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::remove(const QString& name)
{
    m_changed = true;
    const QString k = storedName(name);
    if (!k.isEmpty())
        m_settings->remove(k);
}

QString Settings::stringOrCreate(const QString& name, const QString& fallback)
{
    if (!contains(name)) {
        writeString(name, fallback);
        return fallback;
    }
    return readString(name);
}

int Settings::integerOrCreate(const QString& name, int fallback)
{
    if (!contains(name)) {
        writeInteger(name, fallback);
        return fallback;
    }
    return readInteger(name, fallback);
}

bool Settings::boolOrCreate(const QString& name, bool fallback)
{
    if (!contains(name)) {
        writeBool(name, fallback);
        return fallback;
    }
    return readBool(name, fallback);
}

// QSettings writes its file through a buffered save file: when the disk refuses the bytes
// of the last flush (a full disk), the cut file still replaces the former one and no error
// is reported. On the systems where the settings are a file, the file is read back after
// each write-out; a cut one is told and the former text put back.
bool Settings::writeOut()
{
    m_changed = false;
#ifdef Q_OS_WIN
    if (g_storageFolder.isEmpty()) {
        m_settings->sync();
        return m_settings->status() == QSettings::NoError;
    }
#endif
    const QString path = m_settings->fileName();
    const QByteArray before = fileBytes(path);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        return false;
    if (wholeIniText(fileBytes(path), m_settings->allKeys()))
        return true;
    qWarning("%s: the settings were written cut (the disk refused a write); the former text is put back",
             qPrintable(path));
    // Put back whole: a put-back the disk refuses too leaves the cut text, never a cut
    // put-back.
    QString reason;
    if (!before.isEmpty() && !writeWholeFile(path, before, {}, &reason))
        qWarning("%s: the former text could not be put back: %s", qPrintable(path), qPrintable(reason));
    return false;
}

void Settings::sync()
{
    writeOut();
}

void Settings::save()
{
    if (!writeOut())
        throw common::UserError(QStringLiteral("Não foi possível gravar as configurações em %1. ")
                                    .arg(QDir::toNativeSeparators(m_settings->fileName())) +
                                common::writeFailureAdvice());
}

quint8 Settings::scramblerKey()
{
    Settings s(Key::Program);
    const int key = s.integerOrCreate(QStringLiteral("ChaveEmbaralhar"), common::kDefaultScramblerKey);
    return quint8(key & 0xFF);
}

} // namespace platform
