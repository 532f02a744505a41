#pragma once

#include "platform/message.h"

#include <QRect>
#include <QString>

namespace designer {

// The page on the design surface by format and disposition: its size and the place of the
// background picture box.
namespace pagegeometry {

// Size of the page drawn on the surface ("A4" portrait 802 x 1129 ...). P3 is always the
// landscape third of an A4 sheet.
QSize pageSize(const QString& format, int disposition);
// The box of the background picture of the format.
QRect pictureBox(const QString& format, int disposition);

// The message for a picture that could not be loaded.
platform::messages::Message pictureError(const QString& path);

} // namespace pagegeometry
} // namespace designer
