// valt_install <program folder> [--programs <folder with the built programs>]
//
// Writes a complete program folder, adding what is missing and writing again what is not
// whole or was drawn at screen resolution, and says what it wrote and where: the files it
// added, folder by folder, and every file it wrote over one in place, with why.
#include "common/usererror.h"
#include "install/installfile.h"
#include "install/programfolder.h"
#include "install/shippedarts.h"
#include "platform/durablefile.h"
#include "platform/workwrites.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTextStream>
#include <algorithm>

namespace {

// Every file under `folder`, by its path relative to it.
QSet<QString> filesUnder(const QString& folder)
{
    QSet<QString> files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(root.relativeFilePath(it.next()));
    return files;
}

// One line for each file written over one in place, with why, in the order of the paths.
void sayRewritten(QTextStream& out, install::RewrittenFiles rewritten)
{
    std::sort(
        rewritten.begin(), rewritten.end(),
        [](const install::RewrittenFile& a, const install::RewrittenFile& b) { return a.file < b.file; });
    for (const install::RewrittenFile& file : rewritten)
        out << "  reescrito " << QDir::toNativeSeparators(file.file) << ": " << file.why << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QTextStream out(stdout);
    // What the tool does, its option and the variable that changes it.
    if (args.size() == 1 &&
        (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        out << "uso: valt_install <pasta do programa> [--programs <pasta dos programas>]\n\n"
               "Grava uma pasta de programa completa em <pasta do programa>: as tabelas que acompanham a\n"
               "instalação (com suas linhas padrão), as pastas que os programas esperam (mod, tmp,\n"
               "Public, narracao ...), as artes das páginas e as tabelas de cartelas com seus nomes de\n"
               "repouso. Ao terminar, diz a pasta gravada e o que acrescentou em cada uma de suas pastas.\n\n"
               "  --programs <pasta>  copia também os quatro programas (Valtremonia, ValtPrint6,\n"
               "                      ValidadorValt e Miravonte) daquela pasta (a pasta da compilação).\n\n"
               "Variável de ambiente:\n"
               "  VALT_DRAFT_ARTS     definida (com qualquer valor), as artes das páginas são gravadas na\n"
               "                      resolução da tela, em segundos, e não na de impressão: para os testes\n"
               "                      e para experimentar; uma pasta que vai imprimir cartelas não a usa.\n";
        return 0;
    }
    // Anything but the folder and the one option is a slip of typing: it is refused before
    // anything is written, rather than left out in silence.
    const bool withPrograms = args.size() == 3 && args.at(1) == QLatin1String("--programs");
    if (args.isEmpty() || args.first().startsWith(QLatin1String("-")) ||
        (args.size() != 1 && !withPrograms)) {
        err << "uso: valt_install <pasta do programa> [--programs <pasta dos programas>]\n";
        return 2;
    }
    const QString folder = args.takeFirst();
    const QString programs = withPrograms ? args.at(1) : QString();
    // The programs are copied even where a table or file failed: every failure is named.
    QStringList failures;
    // Test fixtures that never print the page arts ask for them at screen resolution.
    if (qEnvironmentVariableIsSet("VALT_DRAFT_ARTS"))
        install::setDraftArts(true);
    // The gallery at print resolution, drawn by the build, ships beside this tool.
    install::setBuiltGallery(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("galeria")));
    install::setBuiltDraftGallery(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("galeria-rascunho")));
    const QSet<QString> before = filesUnder(folder);
    // The installation is one work: the files it put in place whose folder the drive did not
    // confirm are told at its end.
    platform::WorkWrites installation;
    QStringList copied;
    install::RewrittenFiles rewritten;
    try {
        install::writeProgramFolder(folder, &rewritten);
    } catch (const common::UserError& e) {
        failures << e.text();
    }
    if (!programs.isEmpty()) {
        try {
            // A folder of programs that holds none is a wrong folder, not a success.
            copied = install::copyPrograms(programs, folder);
            if (copied.isEmpty())
                failures << QStringLiteral("Nenhum programa foi encontrado na pasta %1")
                                .arg(QDir::toNativeSeparators(programs));
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    // Files in place whose folder the drive did not confirm: written, and said so.
    const QString unconfirmed = installation.take();
    if (!unconfirmed.isEmpty())
        err << "Aviso: " << unconfirmed << "\n";
    if (failures.isEmpty()) {
        // What this run added, folder by folder; the programs are replaced in place, so
        // they are named apart.
        QMap<QString, int> added;
        for (const QString& file : filesUnder(folder) - before)
            ++added[QFileInfo(file).path()];
        out << "Pasta do programa gravada: " << QDir::toNativeSeparators(QDir(folder).absolutePath()) << "\n";
        if (added.isEmpty())
            out << "  nenhum arquivo novo\n";
        for (auto it = added.cbegin(); it != added.cend(); ++it)
            out << "  " << (it.key() == QLatin1String(".") ? QStringLiteral("(na pasta)") : it.key()) << ": "
                << it.value() << (it.value() == 1 ? " arquivo novo\n" : " arquivos novos\n");
        sayRewritten(out, rewritten);
        if (!copied.isEmpty())
            out << "  programas copiados: " << copied.join(QStringLiteral(", ")) << "\n";
        return 0;
    }
    // What was written over files in place is said even when the run failed.
    sayRewritten(out, rewritten);
    out.flush();
    err << failures.join(QLatin1Char('\n')) << "\n";
    return 1;
}
