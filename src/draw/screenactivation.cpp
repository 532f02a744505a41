/*
 * Prepares a client computer's shared folder for the external screen program and produces the
 * texts shown around that step. shareFolder turns the computer and folder names into a path: a
 * network name on Windows, a mounted folder elsewhere. prepareShare then creates the needed
 * subfolders and copies the ball pictures, the ini file and the screen program. It gathers every
 * folder or file it could not create or write into one list and does not stop at the first
 * failure. An empty list pairs with activationSuccessText and a non-empty one with
 * activationFailureText.
 */
#include "draw/screenactivation.h"

#include "data/fileresolver.h"
#include "draw/drawfile/orderedjson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace draw {

// The platform decides how the share is reached: by network name on Windows, through a locally
// mounted folder on other systems.
ShareAccess shareAccess()
{
#ifdef Q_OS_WIN
    return ShareAccess::NetworkName;
#else
    return ShareAccess::MountedFolder;
#endif
}

QString shareFolder(const QString& computer, const QString& folder, ShareAccess access)
{
    // Example: computer "PC2" and folder "Sorteio" give \\PC2\Sorteio by network name, or
    // /mnt/PC2/Sorteio when mounted. An absolute folder such as /media/sorteio is used as given,
    // only cleaned.
    if (access == ShareAccess::NetworkName)
        return QStringLiteral("\\\\") + computer + QLatin1Char('\\') + folder;
    if (QDir::isAbsolutePath(folder))
        return QDir::cleanPath(folder);
    return QDir(QStringLiteral("/mnt")).filePath(computer + QLatin1Char('/') + folder);
}

QString screenProgramName(ShareAccess access)
{
    return access == ShareAccess::NetworkName ? QStringLiteral("Miravonte.exe") : QStringLiteral("Miravonte");
}

std::optional<QString> folderTextRefusal(const QString& folder)
{
    // An empty folder would name the share's root (or no place at all).
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Informe o Nome da Pasta que foi compartilhada no Micro Cliente!");
    // The text is upper-cased first, so "c:" in any case and at any position is refused.
    if (folder.toUpper().contains(QLatin1String("C:")))
        return QStringLiteral("Não precisa informar o nome da Unidade, digite apenas o Nome da Pasta que foi "
                              "compartilhada!");
    // This checks for a doubled backslash, the prefix of a network name.
    if (folder.contains(QLatin1String("\\\\")))
        return QStringLiteral(
            "Não precisa informar o simbole de \\\\ , digite apenas o Nome da Pasta que foi "
            "compartilhada!");
    return std::nullopt;
}

namespace {

// Whether a folder on the way from `base` to `path` (`path` included) is a link: what goes
// there would land outside the share.
bool passesALink(const QString& base, const QString& path)
{
    // The walk moves up one parent per step and stops on reaching base. If path is not under base,
    // it stops at the filesystem root instead, where a folder's path equals its parent's.
    const QString root = QDir::cleanPath(QFileInfo(base).absoluteFilePath());
    for (QFileInfo step(path); QDir::cleanPath(step.absoluteFilePath()) != root;
         step = QFileInfo(step.absolutePath())) {
        if (step.isSymLink() || step.isJunction())
            return true;
        if (step.absolutePath() == step.absoluteFilePath())
            break;
    }
    return false;
}

// The folder `relative` under `base`, found without regard to case, created when missing;
// refused under a link.
bool ensureFolder(const QString& base, const QString& relative, QStringList& failures)
{
    const QString path = data::resolvePath(base, relative);
    // The link check comes before mkpath, so no folder is ever created through a link.
    if (!passesALink(base, path) && (QFileInfo(path).isDir() || QDir().mkpath(path)))
        return true;
    // The failure is reported under the name that was asked for, not the case-insensitively
    // resolved path.
    failures << QDir::toNativeSeparators(QDir(base).filePath(relative));
    return false;
}

// The share is writable by the client computer: a file is copied there by writing a new
// file beside the one it replaces and renaming it into place, never through a name found
// there (a link in the file's place is replaced), and not at all into a folder that is a
// link.
void copyInto(const QString& programFolder, const QString& from, const QString& share, const QString& to,
              bool replace, QStringList& failures)
{
    const QString target = data::resolvePath(share, to);
    const QString shown = QDir::toNativeSeparators(QDir(share).filePath(to));
    const QFileInfo t(target);
    // Only the containing folders are checked here; the target's own name may be a link, which the
    // replacing write handles.
    if (passesALink(share, t.absolutePath())) {
        failures << shown;
        return;
    }
    // Without replace, an existing regular file is kept as it is, but a link in its place is still
    // overwritten.
    if (!replace && t.isFile() && !t.isSymLink())
        return;
    QFile source(data::resolvePath(programFolder, from));
    if (!source.open(QIODevice::ReadOnly)) {
        failures << shown;
        return;
    }
    const QByteArray bytes = source.readAll();
    // A read error counts as a failure and nothing is written. The source's permissions are passed
    // along with the bytes.
    if (source.error() != QFileDevice::NoError ||
        !drawfile::writeWhole(target, bytes, nullptr, source.permissions()))
        failures << shown;
}

} // namespace

QStringList prepareShare(const QString& programFolder, const QString& share)
{
    QStringList failures;
    // A share that is not a reachable folder gives a single failure, and no folder or copy is
    // attempted.
    if (!QFileInfo(share).isDir()) {
        failures << QDir::toNativeSeparators(share);
        return failures;
    }
    for (const char* folder :
         {"Public", "Img_Bolas", "Public/imagem_maior", "Public/imagem_menor", "Public/Imagem_por_num"})
        ensureFolder(share, QLatin1String(folder), failures);
    QStringList pictures;
    // This yields 14 names: Bola_telacheia.jpg, Bola_telacheia2.jpg up to Bola_telacheia7.jpg,
    // then the same seven with "_P" before ".jpg".
    for (const QString& suffix : {QString(), QStringLiteral("_P")})
        for (int set = 1; set <= 7; ++set)
            pictures << QStringLiteral("Bola_telacheia%1%2.jpg")
                            .arg(set == 1 ? QString() : QString::number(set), suffix);
    for (const QString& picture : pictures)
        copyInto(programFolder, QStringLiteral("mod/IMG_BOLAS/") + picture, share,
                 QStringLiteral("Img_bolas/") + picture, false, failures);
    // The ini file and the screen program are always replaced, so the share receives the program
    // folder's current copies.
    copyInto(programFolder, QStringLiteral("Public/img_tmp.ini"), share, QStringLiteral("Public/img_tmp.ini"),
             true, failures);
    copyInto(programFolder, screenProgramName(), share, screenProgramName(), true, failures);
    // The list is empty when every folder and copy succeeded.
    return failures;
}

QString networkInstructions(ShareAccess access)
{
    if (access == ShareAccess::NetworkName)
        return QStringLiteral(
            "1. No micro cliente, crie a pasta do sorteio direto na unidade C: e compartilhe-a na rede com "
            "permissão de gravação.\n2. Informe aqui o nome (ou IP) do micro cliente e o nome da pasta.\n3. "
            "Clique em Ativar: o programa da tela externa, suas imagens e configurações serão copiados para "
            "a "
            "pasta.\n4. No micro cliente, execute o Miravonte.exe dessa pasta.");
    return QStringLiteral(
        "1. No micro cliente, crie a pasta do sorteio e compartilhe-a na rede com permissão de "
        "gravação.\n2. Neste computador, monte essa pasta em /mnt/<micro cliente>/<pasta>.\n3. Informe aqui "
        "o nome do micro cliente e o nome da pasta (ou, no lugar da pasta, o caminho completo onde ela "
        "está montada, como /media/sorteio).\n4. Clique em Ativar: o programa da tela externa, suas "
        "imagens e configurações serão copiados para a pasta.\n5. No micro cliente, execute o Miravonte "
        "dessa pasta.");
}

QString activationSuccessText(ShareAccess access)
{
    return QStringLiteral(
               "Comunicação com transmissão de arquivos para a pasta do Micro Cliente está correta. Favor "
               "execute o arquivo %1 na Pasta criada para o Sorteio no micro Cliente para efetuar teste de "
               "sorteio")
        .arg(screenProgramName(access));
}

QString activationFailureText(const QString& share, const QStringList& failures, ShareAccess access)
{
    QString text =
        QStringLiteral("Não foi possivel Gravar arquivos ou ler na pasta[ ") +
        QDir::toNativeSeparators(share) +
        QStringLiteral(" ]. Favor verifique as permissões e compartilhamento dessa pasta na máquina "
                       "Cliente. ") +
        (access == ShareAccess::NetworkName
             ? QStringLiteral("Veja se também a pasta foi criada direto na unidade C:\\ da máquina "
                              "cliente. ")
             : QStringLiteral("Veja se também a pasta compartilhada da máquina cliente está montada "
                              "neste computador nesse lugar. ")) +
        QStringLiteral("Analise com seu Administrador de redes mais detalhes!");
    // Each failed path is listed on its own line after the general advice.
    if (!failures.isEmpty())
        text += QStringLiteral("\n\nNão foi possível gravar:\n") + failures.join(QLatin1Char('\n'));
    return text;
}

} // namespace draw
