// valt_install <program folder> [--programs <folder with the built programs>]
//
// Writes a complete program folder, adding only what is missing.
#include "common/usererror.h"
#include "install/programfolder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("-"))) {
        err << "uso: valt_install <pasta do programa> [--programs <pasta dos programas>]\n";
        return 2;
    }
    const QString folder = args.takeFirst();
    QString programs;
    if (args.size() == 2 && args.first() == QLatin1String("--programs"))
        programs = args.at(1);
    // The programs are copied even where a table or file failed: every failure is named.
    QStringList failures;
    try {
        install::writeProgramFolder(folder);
    } catch (const common::UserError& e) {
        failures << e.text();
    }
    if (!programs.isEmpty()) {
        try {
            install::copyPrograms(programs, folder);
        } catch (const common::UserError& e) {
            failures << e.text();
        }
    }
    if (failures.isEmpty())
        return 0;
    err << failures.join(QLatin1Char('\n')) << "\n";
    return 1;
}
