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
    try {
        install::writeProgramFolder(folder);
        if (!programs.isEmpty())
            install::copyPrograms(programs, folder);
    } catch (const common::UserError& e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
