#include "draw/screenactivation.h"

#include "data/fileresolver.h"

#include <QDir>
#include <QFileInfo>

namespace draw {

QString shareFolder(const QString& computer, const QString& folder)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\") + computer + QLatin1Char('\\') + folder;
#else
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir(QStringLiteral("/mnt")).filePath(computer + QLatin1Char('/') + folder);
#endif
}

QString screenProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Miravonte.exe");
#else
    return QStringLiteral("Miravonte");
#endif
}

std::optional<QString> folderTextRefusal(const QString& folder)
{
    // An empty folder would name the share's root (or no place at all).
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Informe o Nome da Pasta que foi compartilhada no Micro Cliente!");
    if (folder.toUpper().contains(QLatin1String("C:")))
        return QStringLiteral("Não precisa informar o nome da Unidade, digite apenas o Nome da Pasta que foi "
                              "compartilhada!");
    if (folder.contains(QLatin1String("\\\\")))
        return QStringLiteral(
            "Não precisa informar o simbole de \\\\ , digite apenas o Nome da Pasta que foi "
            "compartilhada!");
    return std::nullopt;
}

namespace {

// The folder `relative` under `base`, found without regard to case, created when missing.
bool ensureFolder(const QString& base, const QString& relative, QStringList& failures)
{
    const QString path = data::resolvePath(base, relative);
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return true;
    failures << QDir::toNativeSeparators(QDir(base).filePath(relative));
    return false;
}

void copyInto(const QString& programFolder, const QString& from, const QString& share, const QString& to,
              bool replace, QStringList& failures)
{
    const QString target = data::resolvePath(share, to);
    if (!replace && QFileInfo(target).isFile())
        return;
    const QFileInfo source(data::resolvePath(programFolder, from));
    const QFileInfo t(target);
    if (!data::copyFile(source.absolutePath(), source.fileName(), t.absolutePath(), t.fileName(), replace))
        failures << QDir::toNativeSeparators(QDir(share).filePath(to));
}

} // namespace

QStringList prepareShare(const QString& programFolder, const QString& share)
{
    QStringList failures;
    if (!QFileInfo(share).isDir()) {
        failures << QDir::toNativeSeparators(share);
        return failures;
    }
    for (const char* folder :
         {"Public", "Img_Bolas", "Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num"})
        ensureFolder(share, QLatin1String(folder), failures);
    QStringList pictures;
    for (const QString& suffix : {QString(), QStringLiteral("_P")})
        for (int set = 1; set <= 7; ++set)
            pictures << QStringLiteral("Bola_telacheia%1%2.jpg")
                            .arg(set == 1 ? QString() : QString::number(set), suffix);
    for (const QString& picture : pictures)
        copyInto(programFolder, QStringLiteral("mod/IMG_BOLAS/") + picture, share,
                 QStringLiteral("Img_bolas/") + picture, false, failures);
    copyInto(programFolder, QStringLiteral("Public/img_tmp.ini"), share, QStringLiteral("Public/img_tmp.ini"),
             true, failures);
    copyInto(programFolder, screenProgramName(), share, screenProgramName(), true, failures);
    return failures;
}

QString activationSuccessText()
{
    return QStringLiteral(
        "Comunicação com transmissão de arquivos para a pasta do Micro Cliente está correta. Favor execute o "
        "arquivo Miravonte.exe na Pasta criada para o Sorteio no micro Cliente para efetuar teste de "
        "sorteio");
}

QString activationFailureText(const QString& share, const QStringList& failures)
{
    QString text =
        QStringLiteral("Não foi possivel Gravar arquivos ou ler na pasta[ ") +
        QDir::toNativeSeparators(share) +
        QStringLiteral(" ]. Favor verifique as permissões e compartilhamento dessa pasta na máquina "
                       "Cliente. Veja se também a pasta foi criada direto na unidade C:\\ da máquina "
                       "cliente. Analise com seu Administrador de redes mais detalhes!");
    if (!failures.isEmpty())
        text += QStringLiteral("\n\nNão foi possível gravar:\n") + failures.join(QLatin1Char('\n'));
    return text;
}

} // namespace draw
