#include "shell/events/backup.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "platform/fileattributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <memory>
#include <sqlite3.h>
#include <zip.h>

namespace shell::events {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

const QByteArray kSqliteHeader("SQLite format 3\0", 16);
constexpr zip_uint32_t kCompressionLevel = 1;

bool isTableFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == kSqliteHeader;
}

// A read-only connection to a table file that holds SQLite's shared lock while it lives,
// so that no other program commits to the file while its bytes are read.
class SharedLock
{
public:
    explicit SharedLock(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            return;
        sqlite3_busy_timeout(m_db, 1500);
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        m_began = true;
        m_held =
            sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SharedLock()
    {
        if (m_began)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    bool held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_began = false;
    bool m_held = false;
};

QString zipText(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

struct ZipCloser
{
    void operator()(zip_t* za) const
    {
        if (za)
            zip_discard(za);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

ZipHandle openArchive(const QString& path, int flags)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &error);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw DamagedArchive(text);
    }
    return ZipHandle(za);
}

QString uniqueName(const QString& stem)
{
    return QStringLiteral("%1-%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                 QLatin1Char('0'));
}

// Reads an archive back and checks that it holds exactly `names`, each entry readable
// (libzip checks each entry's checksum as it is read) and of `sizes` bytes.
void verifyArchive(const QString& path, const QStringList& names, const QList<qint64>& sizes)
{
    ZipHandle za = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    if (zip_get_num_entries(za.get(), 0) != names.size())
        throw DamagedArchive(QStringLiteral("número de arquivos"));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (int i = 0; i < names.size(); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), i, 0, &st) != 0 || QString::fromUtf8(st.name) != names.at(i) ||
            qint64(st.size) != sizes.at(i))
            throw DamagedArchive(names.at(i));
        zip_file_t* zf = zip_fopen_index(za.get(), i, 0);
        if (!zf)
            throw DamagedArchive(names.at(i));
        qint64 total = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(zf, buffer.data(), buffer.size())) > 0)
            total += n;
        zip_fclose(zf);
        if (n < 0 || total != sizes.at(i))
            throw DamagedArchive(names.at(i));
    }
}

// The working name of a card table archived under its at-rest name, or the name itself.
QString workingNameOf(const QString& entry)
{
    for (const auto& model : common::CardModel::all()) {
        if (entry.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
            return model.cardTableFile();
    }
    return entry;
}

} // namespace

bool matchesBackupMask(const QString& fileName)
{
    static const QStringList suffixes = {"db", "px", "xg0", "yg0", "txt", "mb"};
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return suffixes.contains(fileName.mid(dot + 1).toLower());
}

QStringList backupFiles(const QString& folder)
{
    QStringList files;
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : entries) {
        if (matchesBackupMask(f.fileName()) && !f.isSymLink())
            files << f.fileName();
    }
    return files;
}

BackupOutcome writeBackup(const QString& eventFolder, const QStringList& files, const QString& programFolder,
                          const QString& destination,
                          const std::function<void(int, const QString&)>& fileDone)
{
    BackupOutcome outcome;
    if (destination.isEmpty() || !QFileInfo(destination).isDir())
        throw common::UserError(
            QStringLiteral("Escolha uma pasta existente para gravar o backup: %1").arg(native(destination)));

    const QString part = QDir(programFolder).filePath(uniqueName(QStringLiteral(".BackupBingo6.zip")));
    const QString archive = QDir(programFolder).filePath(kBackupArchive);
    auto dropPart = [&part] { QFile::remove(part); };

    int error = 0;
    zip_t* raw = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!raw)
        throw common::UserError(
            QStringLiteral(
                "Não foi possível criar o arquivo de backup na pasta do programa %1. Verifique se a "
                "pasta permite gravação e se há espaço livre no disco.")
                .arg(native(programFolder)));
    ZipHandle za(raw);

    // Locks on the table files stay held until the archive is written.
    std::vector<std::unique_ptr<SharedLock>> locks;
    QStringList names;
    QList<qint64> sizes;
    int done = 0;
    for (const QString& name : files) {
        const QString path = data::resolvePath(eventFolder, name);
        const QFileInfo info(path);
        bool ok = info.isFile() && info.isReadable();
        if (ok && isTableFile(path)) {
            auto lock = std::make_unique<SharedLock>(path);
            ok = lock->held();
            locks.push_back(std::move(lock));
        }
        if (ok) {
            QFile probe(path);
            ok = probe.open(QIODevice::ReadOnly);
        }
        zip_source_t* src =
            ok ? zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1) : nullptr;
        const zip_int64_t index =
            src ? zip_file_add(za.get(), info.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            outcome.failedFiles << path;
        } else {
            // Deflate at its fastest level: the card tables come out about 7% larger than at
            // the highest level, in a third of the time, so that a large bank is saved in seconds.
            zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, kCompressionLevel);
            names << info.fileName();
            sizes << info.size();
        }
        if (fileDone)
            fileDone(++done, path);
    }
    if (!outcome.ok()) {
        za.reset();
        dropPart();
        return outcome;
    }
    if (zip_close(za.get()) != 0) {
        const QString detail = zipText(za.get());
        za.reset();
        dropPart();
        throw common::UserError(
            QStringLiteral("O arquivo de backup não pôde ser gravado na pasta do programa "
                           "(%1). Verifique o espaço livre no disco. O backup anterior foi "
                           "mantido.")
                .arg(detail));
    }
    za.release();
    locks.clear();
    if (names.isEmpty()) {
        // libzip writes no file for an empty archive.
        dropPart();
        throw common::UserError(QStringLiteral("Não existe arquivos na lista para ser copiados."));
    }
    try {
        verifyArchive(part, names, sizes);
    } catch (const DamagedArchive&) {
        dropPart();
        throw common::UserError(
            QStringLiteral("O arquivo de backup gravado na pasta do programa não confere com "
                           "os dados ao ser relido. O backup anterior foi mantido."));
    }
    QFile::remove(archive);
    if (!QFile::rename(part, archive)) {
        dropPart();
        throw common::UserError(
            QStringLiteral(
                "Não foi possível gravar %1. Verifique se o arquivo não está aberto em outro programa.")
                .arg(native(archive)));
    }
    outcome.archive = archive;

    const QString target = QDir(destination).filePath(kBackupArchive);
    if (QFileInfo(target) == QFileInfo(archive)) {
        outcome.copy = archive;
        return outcome;
    }
    const QString targetPart = QDir(destination).filePath(uniqueName(QStringLiteral(".BackupBingo6.zip")));
    const QByteArray hash = data::fileSha256(archive);
    const bool copied =
        QFile::copy(archive, targetPart) && !hash.isEmpty() && data::fileSha256(targetPart) == hash;
    if (!copied) {
        QFile::remove(targetPart);
        throw common::UserError(
            QStringLiteral(
                "O backup foi gravado em %1, mas NÃO pôde ser copiado para %2. Verifique se o local "
                "escolhido permite gravação e tem espaço livre, e tente novamente.")
                .arg(native(archive), native(destination)));
    }
    QFile::remove(target);
    if (!QFile::rename(targetPart, target)) {
        QFile::remove(targetPart);
        throw common::UserError(
            QStringLiteral(
                "O backup foi gravado em %1, mas NÃO pôde substituir %2. Verifique se o arquivo não está "
                "aberto em outro programa.")
                .arg(native(archive), native(target)));
    }
    outcome.copy = target;
    return outcome;
}

QStringList restorableEntries(const QString& archive)
{
    ZipHandle za = openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QStringList entries;
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            throw DamagedArchive(zipText(za.get()));
        const QString name = QString::fromUtf8(raw);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QLatin1Char(':')) || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QChar(0)))
            throw common::UserError(
                QStringLiteral(
                    "O arquivo de backup contém o item \"%1\", que não é um simples nome de arquivo. "
                    "Por segurança, nada foi restaurado.")
                    .arg(name));
        if (!matchesBackupMask(name))
            continue;
        // A card table may be archived under either of its names, but only once.
        const QString key = workingNameOf(name).toLower();
        if (seen.contains(key))
            throw common::UserError(
                QStringLiteral(
                    "O arquivo de backup contém o arquivo \"%1\" mais de uma vez. Por segurança, nada "
                    "foi restaurado.")
                    .arg(name));
        seen.insert(key);
        entries << name;
    }
    return entries;
}

StagedRestore::StagedRestore(const QString& archive, const QString& eventFolder) : m_eventFolder(eventFolder)
{
    m_entries = restorableEntries(archive);
    if (m_entries.isEmpty())
        return;
    const QString stageName = uniqueName(QStringLiteral(".restauracao"));
    if (!QDir(eventFolder).mkdir(stageName))
        throw common::UserError(
            QStringLiteral("A pasta do evento %1 não permite gravação: nada foi restaurado.")
                .arg(native(eventFolder)));
    m_stage = QDir(eventFolder).filePath(stageName);
    try {
        extract(archive);
    } catch (...) {
        // A constructor that throws runs no destructor: the folder goes here.
        QDir(m_stage).removeRecursively();
        throw;
    }
}

void StagedRestore::extract(const QString& archive)
{
    ZipHandle za = openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (const QString& name : std::as_const(m_entries)) {
        const zip_int64_t index = zip_name_locate(za.get(), name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        zip_stat_t st;
        zip_file_t* zf = index < 0 || zip_stat_index(za.get(), zip_uint64_t(index), 0, &st) != 0
                             ? nullptr
                             : zip_fopen_index(za.get(), zip_uint64_t(index), 0);
        if (!zf)
            throw DamagedArchive(name);
        const QString path = QDir(m_stage).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            zip_fclose(zf);
            throw common::UserError(
                QStringLiteral(
                    "Não foi possível gravar %1: nada foi restaurado. Verifique o espaço livre no disco.")
                    .arg(native(path)));
        }
        qint64 total = 0;
        zip_int64_t n = 0;
        bool written = true;
        while ((n = zip_fread(zf, buffer.data(), buffer.size())) > 0) {
            written = written && out.write(buffer.constData(), n) == n;
            total += n;
        }
        zip_fclose(zf);
        written = out.flush() && written;
        out.close();
        if (n < 0 || ((st.valid & ZIP_STAT_SIZE) && total != qint64(st.size)))
            throw DamagedArchive(name);
        if (!written)
            throw common::UserError(
                QStringLiteral(
                    "Não foi possível gravar %1: nada foi restaurado. Verifique o espaço livre no disco.")
                    .arg(native(path)));
        if (isTableFile(path) && !data::fileQuickCheckOk(path))
            throw common::UserError(
                QStringLiteral(
                    "A tabela %1 dentro do arquivo de backup está danificada. Por segurança, nada foi "
                    "restaurado.")
                    .arg(name));
    }
}

StagedRestore::~StagedRestore()
{
    if (!m_stage.isEmpty())
        QDir(m_stage).removeRecursively();
}

void StagedRestore::commit()
{
    if (m_stage.isEmpty())
        return;
    const QString aside = QDir(m_stage).filePath(QStringLiteral(".anteriores"));
    QDir().mkdir(aside);
    // Files of the event folder moved aside (their path there and aside), and the files
    // moved in; a failure undoes both.
    QList<QPair<QString, QString>> movedAside;
    QStringList movedIn;
    auto rollback = [&] {
        for (const QString& f : std::as_const(movedIn))
            QFile::remove(f);
        for (const auto& m : std::as_const(movedAside))
            QFile::rename(m.second, m.first);
    };
    int n = 0;
    for (const QString& entry : std::as_const(m_entries)) {
        const QString target = workingNameOf(entry);
        QStringList present = {target};
        if (target != entry)
            present << entry;
        for (const QString& name : std::as_const(present)) {
            if (!data::fileExists(m_eventFolder, name))
                continue;
            const QString from = data::resolvePath(m_eventFolder, name);
            const QString to = QDir(aside).filePath(QString::number(n++));
            if (!QFile::rename(from, to)) {
                rollback();
                throw common::UserError(
                    QStringLiteral(
                        "O arquivo %1 não pôde ser substituído (está em uso ou a pasta não permite "
                        "gravação). Nada foi restaurado.")
                        .arg(native(from)));
            }
            movedAside.append({from, to});
        }
        const QString into = QDir(m_eventFolder).filePath(target);
        if (!QFile::rename(QDir(m_stage).filePath(entry), into)) {
            rollback();
            throw common::UserError(
                QStringLiteral("O arquivo %1 não pôde ser gravado. Nada foi restaurado.").arg(native(into)));
        }
        movedIn << into;
    }
    for (const QString& f : std::as_const(movedIn)) {
        for (const auto& model : common::CardModel::all()) {
            if (QFileInfo(f).fileName().compare(model.cardTableFile(), Qt::CaseInsensitive) == 0)
                platform::setHiddenSystem(f, true);
        }
    }
}

} // namespace shell::events
