#include "exchangefiles/transfersettings.h"

#include "common/ansi.h"
#include "common/usererror.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"

#include <QFile>
#include <QFileInfo>

namespace exchangefiles::transfer {

int readPreparedCount(const QString& path, quint8 key)
{
    QFile probe(path);
    if (!QFileInfo(path).isFile() || !probe.open(QIODevice::ReadOnly))
        throw common::UserError(
            QStringLiteral("Não foi possível localizar o arquivo de configuração ( configValid.sys ) "
                           "necessário. Favor vá ao Valtremonia e faça nova Transferência do "
                           "Validador Externo"));
    probe.close();
    const platform::IniFile ini(path);
    const QByteArray stored = common::toAnsi(ini.readString(kSection, QStringLiteral("TotalP")));
    const QString plain = QString::fromLatin1(common::TForm1_Embaralhar(stored, key)).trimmed();
    bool ok = false;
    const int count = plain.toInt(&ok);
    if (!ok || count < 0)
        throw common::UserError(
            QStringLiteral("O arquivo de configuração ( configValid.sys ) não traz um Total de "
                           "Cartelas Preparadas válido. Favor vá ao Valtremonia e faça nova "
                           "Transferência do Validador Externo"));
    return count;
}

QByteArray encode(int model, int preparedCount, quint8 key)
{
    // The scrambled digits are bytes of windows-1252; the file keeps them as such.
    const QString total =
        common::fromAnsi(common::TForm1_Embaralhar(QString::number(preparedCount).toLatin1(), key));
    return common::toAnsi(
        QStringLiteral("[%1]\r\nModelo=%2\r\nTotalP=%3\r\n").arg(kSection).arg(model).arg(total));
}

platform::WriteOutcome write(const QString& path, int model, int preparedCount, quint8 key)
{
    // The file is replaced whole, in one step, by one that holds the two keys alone: nothing
    // of an earlier transfer stays in it, and a failed write (or a kill at any moment)
    // leaves the earlier file whole.
    const platform::WriteOutcome outcome = platform::writeWhole(path, encode(model, preparedCount, key));
    if (outcome.written())
        return outcome;
    throw common::UserError(platform::refusedText(
        QStringLiteral("O arquivo de configuração não pôde ser gravado."), outcome.reason));
}

} // namespace exchangefiles::transfer
