#include "install/installfile.h"

#include "common/usererror.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace install {

namespace {

common::UserError notWritten(const QString& path, const QString& reason)
{
    return common::UserError(
        QStringLiteral("Não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

} // namespace

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw notWritten(path, out.errorString());
    if (QFile(path).size() != bytes.size())
        throw notWritten(path, QStringLiteral("o arquivo gravado está incompleto"));
}

void copyWhole(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw common::UserError(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(source), in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw notWritten(target, out.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        hash.addData(block);
        if (out.write(block) != block.size())
            throw notWritten(target, out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        throw common::UserError(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(QDir::toNativeSeparators(source), in.errorString()));
    if (!out.commit())
        throw notWritten(target, out.errorString());
    if (digestOf(target) != hash.result())
        throw notWritten(target, QStringLiteral("a cópia gravada difere do original"));
}

} // namespace install
