// valt_install <program folder> [--programs <folder with the built programs>]
//
// Writes a complete program folder, adding only what is missing.
#include "common/usererror.h"
#include "install/programfolder.h"
#include "install/shippedarts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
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
    try {
        install::writeProgramFolder(folder);
    } catch (const common::UserError& e) {
        failures << e.text();
    }
    if (!programs.isEmpty()) {
        try {
            // A folder of programs that holds none is a wrong folder, not a success.
            if (install::copyPrograms(programs, folder).isEmpty())
                failures << QStringLiteral("Nenhum programa foi encontrado na pasta %1")
                                .arg(QDir::toNativeSeparators(programs));
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    if (failures.isEmpty())
        return 0;
    err << failures.join(QLatin1Char('\n')) << "\n";
    return 1;
}
