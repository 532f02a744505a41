#include "generation/bankmark.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"
#include "platform/writeoutcome.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace generation::bankmark {

namespace {

const QString kSection = QStringLiteral("Banco");
const QString kMark = QStringLiteral("Marca");

} // namespace

QString path(const QString& eventFolder, const common::CardModel& model)
{
    return data::resolvePath(QDir(eventFolder).filePath(QStringLiteral("tmp")),
                             QStringLiteral("Banco%1.ini").arg(model.suffix));
}

QString read(const QString& eventFolder, const common::CardModel& model)
{
    const QString file = path(eventFolder, model);
    if (!QFileInfo(file).isFile())
        return {};
    return platform::IniFile(file).readString(kSection, kMark).trimmed();
}

QString renew(const QString& eventFolder, const common::CardModel& model, const QString& kept)
{
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString file = path(eventFolder, model);
    const QString headline =
        QStringLiteral("Não foi possível gravar a marca do banco de cartelas %1.").arg(model.displayName);
    QString reason;
    if (!QDir(eventFolder).mkpath(QStringLiteral("tmp"))) {
        reason = QStringLiteral("A pasta %1 não pôde ser criada.")
                     .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    } else {
        // The file holds the mark alone: written whole, it is the new mark or still the former.
        const QByteArray text = QStringLiteral("[%1]\r\nModelo=%2\r\n%3=%4\r\nCriada=%5\r\n")
                                    .arg(kSection, model.displayName, kMark, mark,
                                         QDateTime::currentDateTime().toString(Qt::ISODate))
                                    .toLatin1();
        if (platform::writeWholeFile(file, text, {}, &reason))
            return mark;
    }
    throw common::UserError(platform::refusedText(headline, reason, kept));
}

QString ensure(const QString& eventFolder, const common::CardModel& model, const QString& kept)
{
    const QString mark = read(eventFolder, model);
    return mark.isEmpty() ? renew(eventFolder, model, kept) : mark;
}

void renewBanksAmong(const QString& eventFolder, const QStringList& fileNames, const QString& kept)
{
    for (const auto& model : common::CardModel::all()) {
        if (fileNames.contains(model.cardTableFile(), Qt::CaseInsensitive) ||
            fileNames.contains(model.atRestFile(), Qt::CaseInsensitive))
            renew(eventFolder, model, kept);
    }
}

} // namespace generation::bankmark
