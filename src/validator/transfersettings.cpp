/*
 * Reads and writes the transfer settings' INI keys, with the prepared-card count kept scrambled;
 * write produces what readPreparedCount reads back.
 */
#include "validator/transfersettings.h"

#include "common/ansi.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "platform/inifile.h"

#include <QFile>
#include <QFileInfo>

namespace validator::transfer {

int readPreparedCount(const QString& path)
{
    // The file is opened once as a test so that a missing or unreadable file gives the same
    // message before any INI read.
    QFile probe(path);
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly))
        throw common::UserError(
            QStringLiteral("Não foi possível localizar o arquivo de configuração ( configValid.sys ) "
                           "necessário. Favor vá ao Valtremonia e faça nova Transferência do "
                           "Validador Externo"));
    probe.close();
    const platform::IniFile ini(path);
    // The stored text is turned back into windows-1252 bytes, unscrambled with the default key,
    // and trimmed.
    const QByteArray stored = common::toAnsi(ini.readString(kSection, QStringLiteral("TotalP")));
    const QString plain =
        QString::fromLatin1(common::TForm1_Embaralhar(stored, common::kDefaultScramblerKey)).trimmed();
    bool ok = false;
    const int count = plain.toInt(&ok);
    // Text that is not a number, or a negative count, is refused; zero is accepted.
    if (!ok || count < 0)
        throw common::UserError(
            QStringLiteral("O arquivo de configuração ( configValid.sys ) não traz um Total de "
                           "Cartelas Preparadas válido. Favor vá ao Valtremonia e faça nova "
                           "Transferência do Validador Externo"));
    return count;
}

void write(const QString& path, int model, int preparedCount)
{
    platform::IniFile ini(path);
    // The count is written the way the reader expects it: decimal digits as Latin-1 bytes,
    // scrambled, then kept as windows-1252 text.
    ini.writeString(kSection, QStringLiteral("Modelo"), QString::number(model));
    // The scrambled digits are bytes of windows-1252; the INI file keeps them as such.
    ini.writeString(kSection, QStringLiteral("TotalP"),
                    common::fromAnsi(common::TForm1_Embaralhar(QString::number(preparedCount).toLatin1(),
                                                               common::kDefaultScramblerKey)));
}

} // namespace validator::transfer
