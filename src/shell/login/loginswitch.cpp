#include "shell/login/loginswitch.h"

#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/inifile.h"
#include "platform/settings.h"

#include <QDir>

namespace shell {

const QString LoginSwitch::kMarkerFile = QStringLiteral("ctrllg.dls");

namespace {
const QString kAtNv = QStringLiteral("AtNv");
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");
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

QString LoginSwitch::markerPath() const
{
    return data::resolvePath(m_folder, kMarkerFile);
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

platform::WriteOutcome LoginSwitch::switchOn()
{
    // Only the file's existence is ever tested; its one value is kept as the installations
    // in use have it.
    platform::IniFile marker(markerPath());
    platform::WriteOutcome written;
    QString refused;
    try {
        written = marker.writeString(QStringLiteral("VALTREMONIA"),
                                     QStringLiteral("Controle de impressao-Login"), QStringLiteral("00000"));
    } catch (const common::UserError& e) {
        // The drive's reason, told below with what it means for the login.
        refused = e.text();
    }
    if (!refused.isEmpty() || !markerFileExists())
        throw common::UserError(
            (refused.isEmpty()
                 ? QStringLiteral("Não foi possível criar o arquivo %1 na pasta %2. Verifique se a "
                                  "pasta permite gravação.")
                       .arg(kMarkerFile, QDir::toNativeSeparators(m_folder))
                 : refused) +
            QStringLiteral(" O controle de acesso via Login/Senha não foi ativado."));
    writeAtNv(kSim);
    return written;
}

void LoginSwitch::switchOff()
{
    // The file goes first: while it stays the login stays on, and the key is left as it was.
    if (markerFileExists() && !data::removeFile(m_folder, kMarkerFile))
        throw common::UserError(
            QStringLiteral("Não foi possível apagar o arquivo %1 da pasta %2. Verifique se a pasta permite "
                           "gravação. O controle de acesso via Login/Senha continua ativado.")
                .arg(kMarkerFile, QDir::toNativeSeparators(m_folder)));
    writeAtNv(kNao);
    if (atNv() != kNao)
        throw common::UserError(
            QStringLiteral("Não foi possível gravar a configuração do controle de acesso. O controle de "
                           "acesso via Login/Senha continua ativado."));
}

} // namespace shell
