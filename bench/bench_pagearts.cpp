// The drawing of the page-art gallery: the time of drawing and encoding every header, cover
// and border on every core at once, and of drawing and writing them a few at a time into an
// empty program folder, as the build's drawing step (valt_gallery) does and the
// installation does for pictures the build's gallery lacks. Beside the elapsed time it
// prints the processor time the program used, which a busy machine does not inflate.

#include "install/pagearts.h"
#include "install/shippedarts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto& gallery = install::pageArtGallery();

    QElapsedTimer timer;
    double cpu = processorSeconds();
    timer.start();
    const QList<QByteArray> files = install::encodeGalleryPictures(gallery);
    qint64 bytes = 0;
    for (const QByteArray& file : files)
        bytes += file.size();
    std::printf("draw and encode %lld pictures: %.3f s (processor %.3f s), %.1f MB\n",
                static_cast<long long>(files.size()), timer.nsecsElapsed() / 1e9, processorSeconds() - cpu,
                bytes / 1e6);

    // The installation's own step with no gallery drawn by the build, in a new process's
    // first program folder.
    QTemporaryDir folder;
    cpu = processorSeconds();
    timer.restart();
    install::RewrittenFiles rewritten;
    install::writeShippedArts(folder.path(), rewritten);
    std::printf("draw and write the gallery into a program folder: %.3f s (processor %.3f s)\n",
                timer.nsecsElapsed() / 1e9, processorSeconds() - cpu);
    return 0;
}
