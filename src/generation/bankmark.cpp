#include "generation/bankmark.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"
#include "platform/writeoutcome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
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

// The marks a mark file keeps, or why they cannot be read: a file that cannot be opened, or
// whose text holds no mark or a mark entry cut short (a damaged drive, a write cut off by an
// earlier version), is no list of former marks, and is never taken for an empty one.
struct MarkFile
{
    QList<GivenMark> marks;
    QString damage; // empty when the file is missing or read whole
};

MarkFile marksOf(const QString& file)
{
    MarkFile result;
    if (!QFileInfo::exists(file))
        return result;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        result.damage = QStringLiteral("não pôde ser lido (%1)").arg(in.errorString());
        return result;
    }
    const QByteArray text = in.readAll();
    // A read the drive refuses is told by the system's reason, never as a file of no mark.
    if (in.error() != QFileDevice::NoError) {
        result.damage = QStringLiteral("não pôde ser lido (%1)").arg(in.errorString());
        return result;
    }
    if (text.contains('\0')) {
        result.damage = QStringLiteral("está danificado (tem bytes nulos no lugar do texto)");
        return result;
    }
    in.close();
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
        if (parts.size() < 3 || parts.value(0).trimmed().isEmpty()) {
            result.damage = QStringLiteral("está danificado (a marca %1 da lista está incompleta)").arg(n);
            return result;
        }
        result.marks.append({parts.value(0).trimmed(),
                             {Renewal::fromCode(parts.value(1)),
                              QDateTime::fromString(parts.value(2).trimmed(), Qt::ISODate)}});
    }
    // A file written before the marks were listed holds its one mark alone.
    const QString current = ini.readString(kSection, kMark).trimmed();
    if (!current.isEmpty() && (result.marks.isEmpty() || result.marks.last().mark != current))
        result.marks.append(
            {current,
             {Renewal::Reason::Unknown,
              QDateTime::fromString(ini.readString(kSection, kCreated).trimmed(), Qt::ISODate)}});
    if (result.marks.isEmpty())
        result.damage = QStringLiteral("está danificado (não guarda marca nenhuma)");
    return result;
}

QString damageText(const QString& file, const common::CardModel& model, const QString& damage)
{
    return QStringLiteral("O arquivo %1, que guarda a marca do banco de cartelas %2 e as marcas que ele "
                          "teve antes, %3. Ele não foi substituído, para que as marcas anteriores não se "
                          "percam: sem elas, validações feitas antes não podem mais ser conferidas. "
                          "Restaure esse arquivo de um backup, ou renomeie-o para que o banco receba uma "
                          "marca nova (as validações feitas antes dela não poderão ser conferidas).")
        .arg(QDir::toNativeSeparators(file), model.displayName, damage);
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
    const QString headline =
        QStringLiteral("Não foi possível gravar a marca do banco de cartelas %1.").arg(model.displayName);
    const MarkFile known = marksOf(file);
    if (!known.damage.isEmpty())
        throw common::UserError(headline + QStringLiteral("\n\n") + damageText(file, model, known.damage) +
                                (kept.isEmpty() ? QString() : QStringLiteral("\n\n") + kept));
    QList<GivenMark> marks = known.marks;
    marks.append({mark, {reason, now}});
    // The oldest marks go first: the newest, the bank's own, always stays.
    if (marks.size() > kKeptMarks)
        marks.remove(0, marks.size() - kKeptMarks);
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
    // A mark file whose former marks cannot be read tells nothing of validations made before:
    // refused here as renew() refuses it.
    const QString file = path(eventFolder, model);
    if (const MarkFile known = marksOf(file); !known.damage.isEmpty())
        throw common::UserError(damageText(file, model, known.damage) +
                                (kept.isEmpty() ? QString() : QStringLiteral("\n\n") + kept));
    const QString mark = read(eventFolder, model);
    return mark.isEmpty() ? renew(eventFolder, model, Reason::Lost, kept) : mark;
}

std::optional<QList<Renewal>> renewalsSince(const QString& eventFolder, const common::CardModel& model,
                                            const QString& mark)
{
    if (mark.trimmed().isEmpty())
        return std::nullopt;
    const QString file = path(eventFolder, model);
    const MarkFile known = marksOf(file);
    if (!known.damage.isEmpty())
        throw common::UserError(damageText(file, model, known.damage));
    const QList<GivenMark>& marks = known.marks;
    QList<Renewal> since;
    qsizetype from = -1;
    for (qsizetype i = 0; i < marks.size(); ++i)
        if (marks[i].mark == mark.trimmed())
            from = i + 1;
    // The marks before a mark found lost are not known: any of them may have been this bank's.
    if (from < 0 && !marks.isEmpty() && marks.first().given.reason == Reason::Lost)
        from = 0;
    if (from < 0)
        return std::nullopt;
    for (qsizetype i = from; i < marks.size(); ++i)
        since.append(marks[i].given);
    return since;
}

std::optional<Renewal> renewalEnding(const QString& eventFolder, const common::CardModel& model,
                                     const QString& mark)
{
    const std::optional<QList<Renewal>> since = renewalsSince(eventFolder, model, mark);
    if (!since)
        return std::nullopt;
    return telling(*since);
}

std::optional<Renewal> telling(const QList<Renewal>& renewals)
{
    // A "Zerar" anywhere ended the bingo the validations were made for; else cards that got
    // other numbers are no longer the buyers' cards; only then may the bank's cards be the same.
    for (const Renewal& r : renewals)
        if (r.reason == Reason::Zeroed)
            return r;
    for (const Renewal& r : renewals)
        if (r.renumbers())
            return r;
    for (const Renewal& r : renewals)
        if (r.explains())
            return r;
    return std::nullopt;
}

Saved save(const QString& eventFolder, const common::CardModel& model)
{
    Saved saved;
    saved.path = path(eventFolder, model);
    if (!QFileInfo::exists(saved.path))
        return saved;
    QFile in(saved.path);
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        if (in.error() == QFileDevice::NoError) {
            saved.bytes = bytes;
            return saved;
        }
    }
    saved.unread = in.errorString();
    return saved;
}

QString putBack(const Saved& saved)
{
    // A file that was there but could not be read is not removed for one that was never there.
    if (!saved.unread.isEmpty())
        return QStringLiteral("%1 não pôde ser lido antes (%2)")
            .arg(QDir::toNativeSeparators(saved.path), saved.unread);
    QString reason;
    if (saved.bytes) {
        if (!platform::writeWholeFile(saved.path, *saved.bytes, {}, &reason))
            return reason;
        return {};
    }
    if (const int error = QFileInfo::exists(saved.path) ? platform::removeEntry(saved.path) : 0; error != 0)
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(saved.path),
                                            platform::refusalText(error));
    return {};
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
