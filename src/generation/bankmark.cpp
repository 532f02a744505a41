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
#include <algorithm>

namespace generation::bankmark {

namespace {

using exchangefiles::validations::Renewal;

const QString kSection = QStringLiteral("Banco");
const QString kMark = QStringLiteral("Marca");
const QString kCreated = QStringLiteral("Criada");
// Every mark of the bank, the current one last: "1=<mark>;<reason>;<when>".
const QString kMarks = QStringLiteral("Marcas");
// The marks kept: a weekly bingo's renewals of two years.
constexpr int kKeptMarks = 100;

struct GivenMark
{
    QString mark;
    Renewal given; // why and when the mark was given
};

QList<GivenMark> marksOf(const QString& file)
{
    QList<GivenMark> marks;
    if (!QFileInfo(file).isFile())
        return marks;
    const platform::IniFile ini(file);
    QList<std::pair<int, QString>> numbered;
    for (const QString& key : ini.readSection(kMarks)) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok)
            numbered.append({n, ini.readString(kMarks, key)});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [n, value] : numbered) {
        const QStringList parts = value.split(QLatin1Char(';'));
        if (parts.value(0).trimmed().isEmpty())
            continue;
        marks.append({parts.value(0).trimmed(),
                      {Renewal::fromCode(parts.value(1)),
                       QDateTime::fromString(parts.value(2).trimmed(), Qt::ISODate)}});
    }
    // A file written before the marks were listed holds its one mark alone.
    const QString current = ini.readString(kSection, kMark).trimmed();
    if (!current.isEmpty() && (marks.isEmpty() || marks.last().mark != current))
        marks.append({current,
                      {Renewal::Reason::Unknown,
                       QDateTime::fromString(ini.readString(kSection, kCreated).trimmed(), Qt::ISODate)}});
    return marks;
}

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

QString renew(const QString& eventFolder, const common::CardModel& model, Reason reason, const QString& kept)
{
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString file = path(eventFolder, model);
    const QDateTime now = QDateTime::currentDateTime();
    QList<GivenMark> marks = marksOf(file);
    marks.append({mark, {reason, now}});
    if (marks.size() > kKeptMarks)
        marks.remove(0, marks.size() - kKeptMarks);
    const QString headline =
        QStringLiteral("Não foi possível gravar a marca do banco de cartelas %1.").arg(model.displayName);
    QString refusal;
    if (!QDir(eventFolder).mkpath(QStringLiteral("tmp"))) {
        refusal = QStringLiteral("A pasta %1 não pôde ser criada.")
                      .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    } else {
        // Written whole, the file is the new mark with its list or still the former.
        QString text = QStringLiteral("[%1]\r\nModelo=%2\r\n%3=%4\r\n%5=%6\r\nMotivo=%7\r\n\r\n[%8]\r\n")
                           .arg(kSection, model.displayName, kMark, mark, kCreated, now.toString(Qt::ISODate),
                                Renewal::code(reason), kMarks);
        for (qsizetype i = 0; i < marks.size(); ++i)
            text += QStringLiteral("%1=%2;%3;%4\r\n")
                        .arg(i + 1)
                        .arg(marks[i].mark, Renewal::code(marks[i].given.reason),
                             marks[i].given.when.toString(Qt::ISODate));
        if (platform::writeWholeFile(file, text.toLatin1(), {}, &refusal))
            return mark;
    }
    throw common::UserError(platform::refusedText(headline, refusal, kept));
}

QString ensure(const QString& eventFolder, const common::CardModel& model, const QString& kept)
{
    const QString mark = read(eventFolder, model);
    return mark.isEmpty() ? renew(eventFolder, model, Reason::Lost, kept) : mark;
}

std::optional<Renewal> renewalEnding(const QString& eventFolder, const common::CardModel& model,
                                     const QString& mark)
{
    if (mark.trimmed().isEmpty())
        return std::nullopt;
    const QList<GivenMark> marks = marksOf(path(eventFolder, model));
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i].mark != mark.trimmed())
            continue;
        if (i + 1 < marks.size() && marks[i + 1].given.explains())
            return marks[i + 1].given;
        return std::nullopt;
    }
    // The marks before a mark found lost are not known: any of them may have been this bank's.
    if (!marks.isEmpty() && marks.first().given.reason == Reason::Lost)
        return marks.first().given;
    return std::nullopt;
}

void renewBanksAmong(const QString& eventFolder, const QStringList& fileNames, const QString& kept)
{
    for (const auto& model : common::CardModel::all()) {
        if (fileNames.contains(model.cardTableFile(), Qt::CaseInsensitive) ||
            fileNames.contains(model.atRestFile(), Qt::CaseInsensitive))
            renew(eventFolder, model, Reason::Restore, kept);
    }
}

} // namespace generation::bankmark
