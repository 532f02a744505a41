#include "designer/pagegeometry.h"

namespace designer::pagegeometry {

QSize pageSize(const QString& format, int disposition)
{
    if (format == QLatin1String("P3"))
        return {379, 799};
    const bool landscape = disposition == 1;
    if (format == QLatin1String("A5"))
        return landscape ? QSize(802, 560) : QSize(563, 795);
    return landscape ? QSize(1117, 795) : QSize(802, 1129);
}

QRect pictureBox(const QString& format, int disposition)
{
    const bool landscape = disposition == 1;
    if (format == QLatin1String("P3"))
        return {26, 27, 330, 722};
    if (format == QLatin1String("A5"))
        return landscape ? QRect(28, 24, 730, 502) : QRect(28, 19, 510, 728);
    return landscape ? QRect(32, 32, 1052, 730) : QRect(25, 20, 746, 1051);
}

platform::messages::Message pictureError(const QString& path)
{
    platform::messages::Message m;
    m.kind = platform::messages::Kind::Error;
    m.caption = platform::messages::kValtremonia;
    m.text = QStringLiteral("Houve um erro ao carregar essa imagem: ") + path +
             QStringLiteral(
                 "     Tente excluí-la do Personalizador indo ao menu Opçõe/Arte de Fundo/Remover imagem");
    return m;
}

} // namespace designer::pagegeometry
