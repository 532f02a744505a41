#include "shell/login/loginswitch.h"

#include "data/fileresolver.h"
#include "platform/inifile.h"
#include "platform/settings.h"

namespace shell {

const QString LoginSwitch::kMarkerFile = QStringLiteral("ctrllg.dls");

namespace {
const QString kAtNv = QStringLiteral("AtNv");
const QString kSim = QStringLiteral("Sim");
} // namespace

LoginSwitch::LoginSwitch(const QString& programFolder) : m_folder(programFolder) {}

bool LoginSwitch::isOn() const
{
    return atNv() == kSim || markerFileExists();
}

bool LoginSwitch::markerFileExists() const
{
    return data::fileExists(m_folder, kMarkerFile);
}

QString LoginSwitch::atNv() const
{
    platform::Settings key(platform::Settings::Key::Login);
    return key.readString(kAtNv);
}

void LoginSwitch::writeAtNv(const QString& value)
{
    platform::Settings key(platform::Settings::Key::Login);
    key.writeString(kAtNv, value);
    key.sync();
}

void LoginSwitch::switchOn()
{
    // Only the file's existence is ever tested; its one value is kept as the installations
    // in use have it.
    platform::IniFile marker(data::resolvePath(m_folder, kMarkerFile));
    marker.writeString(QStringLiteral("VALTREMONIA"), QStringLiteral("Controle de impressao-Login"),
                       QStringLiteral("00000"));
    writeAtNv(kSim);
}

void LoginSwitch::switchOff()
{
    writeAtNv(QStringLiteral("Não"));
    data::removeFile(m_folder, kMarkerFile);
}

} // namespace shell
