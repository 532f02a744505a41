#include "platform/settings.h"

#include "common/scrambler.h"
#include "common/usererror.h"
#include "common/writefailure.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {
QString g_programKey = QStringLiteral("REG_QMX6");
QString g_storageFolder;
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

Settings::~Settings() = default;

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
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::writeInteger(const QString& name, int value)
{
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::writeBool(const QString& name, bool value)
{
    const QString k = storedName(name);
    m_settings->setValue(k.isEmpty() ? name : k, value);
}

void Settings::remove(const QString& name)
{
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

void Settings::sync()
{
    m_settings->sync();
}

void Settings::save()
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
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
