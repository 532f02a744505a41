#pragma once

#include "platform/message.h"

#include <QImage>
#include <QString>
#include <optional>

namespace designer {

// The background picture of a page as the designer opens it.
struct Background
{
    QString path; // kept as stored, also when the file is missing or unreadable
    QString mode; // "N" or "E" as stored ("E" = stretched)
    QImage image; // null when there is nothing to show
    std::optional<platform::messages::Message> error; // an unreadable picture
};

// Loads the stored picture. A missing file shows nothing and says nothing; a file that is
// no picture gives the message that points to "Remover Imagem". Neither loses the path.
// A bare file name (as a transferred folder stores its pictures) is looked for in
// `programFolder`, whatever folder the program was started from; the path stays bare.
Background loadBackground(const QString& path, const QString& mode, const QString& programFolder = {});

} // namespace designer
