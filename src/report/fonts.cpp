#include "report/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <mutex>

namespace report {

namespace {

struct FamilyStandIn
{
    const char* family;
    // Tried in the listed order; only the first installed one is used.
    std::initializer_list<const char*> standIns;
};

// Stand-ins in order of preference; the first installed one is taken.
const FamilyStandIn kStandIns[] = {
    {"Arial", {"Liberation Sans", "Arimo"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "Liberation Sans"}},
    {"Times New Roman", {"Liberation Serif", "Tinos"}},
    {"Courier New", {"Liberation Mono", "Cousine"}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans"}},
    {"Bookman Old Style",
     {"URW Bookman", "URW Bookman L", "TeX Gyre Bonum", "DejaVu Serif", "Liberation Serif"}},
};

// The single bit that marks a page font; isPageFont tests only this bit.
constexpr QFont::StyleStrategy kPageStrategy = QFont::ForceOutline;

bool isInstalled(const QStringList& families, const QString& family)
{
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

QString installedFamily(const QString& family)
{
    // Reports are prepared and drawn on several threads at once.
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    const std::lock_guard lock(mutex);
    // Lower-cased, so "arial" and "ARIAL" share one entry; a later caller gets the spelling the
    // first caller used.
    const QString key = family.toLower();
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd())
        return *hit;

    const QStringList families = QFontDatabase::families();
    QString chosen = family;
    if (!isInstalled(families, family)) {
        for (const auto& entry : kStandIns) {
            if (family.compare(QLatin1String(entry.family), Qt::CaseInsensitive) != 0)
                continue;
            for (const char* standIn : entry.standIns) {
                if (isInstalled(families, QLatin1String(standIn))) {
                    chosen = QLatin1String(standIn);
                    break;
                }
            }
            // Only the first table entry with a matching name is looked at.
            break;
        }
    }
    cache.insert(key, chosen);
    return chosen;
}

QFont resolvedFont(const QFont& font)
{
    QFont f = pageFont(font);
    f.setFamilies({installedFamily(font.family())});
    // A pixel size is kept as it is. Example: 9 pt becomes 9 × 96 / 72 = 12 px; 0.5 pt rounds to 1
    // px through qMax.
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0)
        f.setPixelSize(qMax(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    return f;
}

bool isPageFont(const QFont& font)
{
    return (font.styleStrategy() & kPageStrategy) != 0;
}

QFont pageFont(const QFont& font)
{
    if (isPageFont(font))
        return font;
    QFont f = font;
    f.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | kPageStrategy));
    return f;
}

} // namespace report
