#include "report/report.h"

#include "report/displaymask.h"
#include "report/fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <cmath>
#include <stdexcept>

namespace report {

Band& Report::addBand(const Band& band)
{
    bands.append(band);
    return bands.last();
}

Band* Report::band(const QString& bandName)
{
    for (auto& b : bands) {
        if (b.name == bandName)
            return &b;
    }
    return nullptr;
}

Element* Report::find(const QString& elementName)
{
    for (auto& b : bands) {
        if (Element* e = b.find(elementName))
            return e;
    }
    return nullptr;
}

Element& Report::element(const QString& elementName)
{
    if (Element* e = find(elementName))
        return *e;
    throw std::out_of_range("report " + name.toStdString() + " has no element " + elementName.toStdString());
}

void Report::setEnabled(const QStringList& elementNames, bool enabled)
{
    // One pass over the elements, each name set on the first element that has it: forms
    // switch hundreds of cells at once.
    QHash<QString, bool> pending; // name -> not found yet
    pending.reserve(elementNames.size());
    for (const QString& n : elementNames)
        pending.insert(n, true);
    qsizetype left = pending.size();
    for (Band& b : bands) {
        for (Element& e : b.elements) {
            const auto it = pending.find(e.name);
            if (it == pending.end() || !*it)
                continue;
            e.enabled = enabled;
            *it = false;
            if (--left == 0)
                return;
        }
    }
    for (const QString& n : elementNames)
        if (pending.value(n))
            element(n); // throws, naming the element
}

QSizeF Report::pageSizeMm() const
{
    QSizeF portrait;
    switch (paper) {
    case Paper::A4:
    case Paper::A4Small:
        portrait = QSizeF(210, 297);
        break;
    case Paper::A5:
        portrait = QSizeF(148, 210);
        break;
    case Paper::Custom:
        portrait = customSizeMm;
        break;
    }
    return orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

QSize Report::pageSizePx() const
{
    const QSizeF mm = pageSizeMm();
    return QSize(qRound(mmToPx(mm.width())), qRound(mmToPx(mm.height())));
}

double Report::columnWidthPx() const
{
    const QSize page = pageSizePx();
    const int left = qRound(mmToPx(margins.left));
    const int right = page.width() - qRound(mmToPx(margins.right));
    const int count = qMax(1, columns);
    return double(right - left - (count - 1) * qRound(mmToPx(columnSpacingMm))) / count;
}

QPageLayout Report::pageLayout() const
{
    QPageSize size;
    switch (paper) {
    case Paper::A4:
    case Paper::A4Small:
        size = QPageSize(QPageSize::A4);
        break;
    case Paper::A5:
        size = QPageSize(QPageSize::A5);
        break;
    case Paper::Custom:
        size = QPageSize(customSizeMm, QPageSize::Millimeter);
        break;
    }
    return QPageLayout(size,
                       orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// The part of `r` that lies on the paper. A line has no extent in one direction, so an
// element is kept when it overlaps the paper in every direction it extends in.
bool visiblePart(const QRectF& r, const QRectF& paper, QRectF* visible)
{
    const double l = qMax(r.left(), paper.left());
    const double t = qMax(r.top(), paper.top());
    const double rt = qMin(r.right(), paper.right());
    const double b = qMin(r.bottom(), paper.bottom());
    if (rt < l || b < t)
        return false;
    if ((r.width() > 0 && rt == l) || (r.height() > 0 && b == t))
        return false;
    *visible = QRectF(QPointF(l, t), QPointF(rt, b));
    return true;
}

class Layout
{
public:
    Layout(Report& report, const DataSet& records, const PrepareProgress* progress = nullptr)
        : m_report(report), m_records(records), m_progress(progress)
    {
        m_pagePx = report.pageSizePx();
        m_pageMm = report.pageSizeMm();
        m_paper = QRectF(QPointF(0, 0), QSizeF(m_pagePx));
        // Margins are kept in whole pixels so that the bands, and the barcodes on them,
        // stand on the pixel grid of a 96-dpi image.
        m_left = qRound(mmToPx(report.margins.left));
        m_top = qRound(mmToPx(report.margins.top));
        m_right = m_pagePx.width() - qRound(mmToPx(report.margins.right));
        m_bottom = m_pagePx.height() - qRound(mmToPx(report.margins.bottom));
        m_columns = qMax(1, report.columns);
        m_spacing = qRound(mmToPx(report.columnSpacingMm));
        m_columnWidth = double(m_right - m_left - (m_columns - 1) * m_spacing) / m_columns;
    }

    PreparedReport run()
    {
        PreparedReport out;
        out.title = m_report.title;
        out.pageLayout = m_report.pageLayout();

        QList<int> groupHeaders;
        for (int i = 0; i < m_report.bands.size(); ++i) {
            if (m_report.bands[i].kind == BandKind::GroupHeader)
                groupHeaders << i;
        }
        const int count = m_records.size();
        for (int row = 0; row < count; ++row) {
            const Record record(&m_records, row);
            // The outermost group whose field changes here: it and every group inside it
            // end before this record and start again with it.
            int changed = row == 0 ? 0 : -1;
            for (int g = 0; row > 0 && g < groupHeaders.size(); ++g) {
                const QString& field = m_report.bands[groupHeaders[g]].groupField;
                if (displayText(record.value(field)) !=
                    displayText(Record(&m_records, row - 1).value(field))) {
                    changed = g;
                    break;
                }
            }
            if (changed >= 0) {
                if (row > 0) {
                    for (int g = int(groupHeaders.size()) - 1; g >= changed; --g)
                        placeGroupFooters(m_report.bands[groupHeaders[g]].groupField,
                                          Record(&m_records, row - 1), out);
                }
                for (int g = changed; g < groupHeaders.size(); ++g) {
                    resetSums(m_report.bands[groupHeaders[g]].groupField);
                    placeFlowing(groupHeaders[g], record, out, firstDetailHeight());
                }
            }
            addToSums(record);
            for (int i = 0; i < m_report.bands.size(); ++i) {
                if (m_report.bands[i].kind == BandKind::Detail)
                    placeFlowing(i, record, out);
            }
            if (stepEnds(row + 1, count) && stopRequested(row + 1, count)) {
                m_stopped = true;
                return {};
            }
        }
        if (count > 0) {
            for (int g = int(groupHeaders.size()) - 1; g >= 0; --g)
                placeGroupFooters(m_report.bands[groupHeaders[g]].groupField, Record(&m_records, count - 1),
                                  out);
        }
        if (count == 0 && m_report.printIfEmpty)
            startPage(Record(), out);
        if (m_page >= 0) {
            const Record last = count > 0 ? Record(&m_records, count - 1) : Record();
            for (int i = 0; i < m_report.bands.size(); ++i) {
                if (m_report.bands[i].kind == BandKind::Summary)
                    placeFlowing(i, last, out);
            }
            finishPage(out);
        }
        return out;
    }

    bool stopped() const { return m_stopped; }

private:
    // A step ends after every recordsPerStep records, except at the last record.
    bool stepEnds(int done, int total) const
    {
        return m_progress && m_progress->recordsPerStep > 0 && done < total &&
               done % m_progress->recordsPerStep == 0;
    }

    bool stopRequested(int done, int total) const
    {
        if (m_progress->step)
            m_progress->step(done, total);
        return m_progress->stopRequested && m_progress->stopRequested();
    }

    Band* bandOf(BandKind kind)
    {
        for (auto& b : m_report.bands) {
            if (b.kind == kind)
                return &b;
        }
        return nullptr;
    }

    void startPage(const Record& record, PreparedReport& out)
    {
        PreparedPage page;
        page.sizePx = m_pagePx;
        page.sizeMm = m_pageMm;
        out.pages.append(page);
        m_page = int(out.pages.size()) - 1;
        m_lastRecord = record;
        double y = m_top;
        if (Band* header = bandOf(BandKind::PageHeader)) {
            runHook(*header, record);
            place(*header, QPointF(m_left, y), record, out);
            y += header->height;
        }
        if (m_page == 0) {
            if (Band* title = bandOf(BandKind::Title)) {
                runHook(*title, record);
                place(*title, QPointF(m_left, y), record, out);
                y += title->height;
            }
        }
        const Band* footer = bandOf(BandKind::PageFooter);
        m_limit = m_bottom - (footer ? footer->height : 0);
        m_columnTop = y;
        m_y = y;
        m_column = 0;
        m_columnUsed = false;
        m_rowHeight = 0;
        m_pageHasDetail = false;
    }

    void finishPage(PreparedReport& out)
    {
        if (Band* footer = bandOf(BandKind::PageFooter)) {
            runHook(*footer, m_lastRecord);
            place(*footer, QPointF(m_left, m_bottom - footer->height), m_lastRecord, out);
        }
        // The items grew by halves as the bands were placed; a finished page keeps only
        // what it holds.
        out.pages[m_page].items.squeeze();
        out.pages[m_page].rows.squeeze();
    }

    // Places a band that flows in the columns (detail, group header and footer, summary)
    // below the last one. `keepWith` is the height of what must follow it on the same
    // column: a group header does not stand alone at the foot of a column.
    void placeFlowing(int bandIndex, const Record& record, PreparedReport& out, double keepWith = 0)
    {
        Band& band = m_report.bands[bandIndex];
        runHook(band, record);
        if (m_page < 0) {
            startPage(record, out);
        } else if (band.forceNewPage && m_pageHasDetail) {
            finishPage(out);
            startPage(record, out);
        }
        if (m_report.flow == ColumnFlow::Across) {
            placeAcross(band, record, out);
            return;
        }
        // A band that does not fit below the last one goes to the top of the next column,
        // and after the last column to a new page. A band taller than a whole column
        // prints anyway, at the top of an empty one, and the paper clips it.
        if (m_columnUsed && m_y + band.height + keepWith > m_limit) {
            if (m_column + 1 < m_columns) {
                ++m_column;
                m_y = m_columnTop;
                m_columnUsed = false;
            } else {
                finishPage(out);
                startPage(record, out);
            }
        }
        const double x = std::round(m_left + m_column * (m_columnWidth + m_spacing));
        place(band, QPointF(x, m_y), record, out);
        QList<int>& rows = out.pages[m_page].rows;
        if (record.isValid() && (rows.isEmpty() || rows.last() != record.row()))
            rows.append(record.row());
        m_y += band.height;
        m_columnUsed = true;
        m_pageHasDetail = true;
        m_lastRecord = record;
    }

    // Across the columns: the band goes beside the last one, and after the last column
    // to the first column of the next row, which is as far below as the row's tallest
    // band; a row that does not fit starts a new page.
    void placeAcross(Band& band, const Record& record, PreparedReport& out)
    {
        if (m_columnUsed) {
            if (m_column + 1 < m_columns) {
                ++m_column;
            } else {
                m_column = 0;
                m_y += m_rowHeight;
                m_rowHeight = 0;
            }
        }
        if (m_column == 0 && m_y > m_columnTop && m_y + band.height > m_limit) {
            finishPage(out);
            startPage(record, out);
        }
        const double x = std::round(m_left + m_column * (m_columnWidth + m_spacing));
        place(band, QPointF(x, m_y), record, out);
        QList<int>& rows = out.pages[m_page].rows;
        if (record.isValid() && (rows.isEmpty() || rows.last() != record.row()))
            rows.append(record.row());
        m_rowHeight = qMax(m_rowHeight, band.height);
        m_columnUsed = true;
        m_pageHasDetail = true;
        m_lastRecord = record;
    }

    void placeGroupFooters(const QString& field, const Record& last, PreparedReport& out)
    {
        for (int i = 0; i < m_report.bands.size(); ++i) {
            const Band& b = m_report.bands[i];
            if (b.kind == BandKind::GroupFooter && b.groupField == field)
                placeFlowing(i, last, out);
        }
    }

    double firstDetailHeight() const
    {
        for (const Band& b : m_report.bands) {
            if (b.kind == BandKind::Detail)
                return b.height;
        }
        return 0;
    }

    // Sums are kept per band: a group footer's over its group, a summary's and any other
    // band's over every record so far.
    void addToSums(const Record& record)
    {
        for (int i = 0; i < m_report.bands.size(); ++i) {
            for (const Element& e : m_report.bands[i].elements) {
                if (e.aggregate == Aggregate::Sum && e.kind == ElementKind::DataText)
                    m_sums[i][e.field.toLower()] += number(record.value(e.field));
            }
        }
    }

    void resetSums(const QString& groupField)
    {
        for (int i = 0; i < m_report.bands.size(); ++i) {
            const Band& b = m_report.bands[i];
            if (b.kind == BandKind::GroupFooter && b.groupField == groupField)
                m_sums.remove(i);
        }
    }

    static double number(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return 0;
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0;
    }

    static void runHook(Band& band, const Record& record)
    {
        if (band.beforePrint)
            band.beforePrint(band, record);
    }

    // What a band's enabled elements print, resolved once: a band prints the same elements
    // for every record, so only the record's texts and the band's place change. A band with
    // a before-print hook may change its elements for every record and is resolved anew.
    struct Resolved
    {
        const Element* element;
        DrawItem item; // placed at the band's corner; texts of fixed captions only
    };

    const QList<Resolved>& resolvedOf(const Band& band)
    {
        auto it = m_resolved.find(&band);
        if (it != m_resolved.end() && !band.beforePrint)
            return *it;
        QList<Resolved> list;
        list.reserve(band.elements.size());
        for (const Element& e : band.elements) {
            if (e.enabled)
                list.append({&e, resolve(e)});
        }
        return *m_resolved.insert(&band, std::move(list));
    }

    void place(const Band& band, const QPointF& origin, const Record& record, PreparedReport& out)
    {
        PreparedPage& page = out.pages[m_page];
        const QList<Resolved>& resolved = resolvedOf(band);
        m_scope = int(&band - m_report.bands.constData());
        for (const Resolved& r : resolved) {
            DrawItem item = r.item;
            item.rect.translate(origin);
            fill(item, *r.element, record, m_page + 1);
            if (visiblePart(item.rect, m_paper, &item.visible))
                page.items.append(std::move(item));
        }
    }

    QVariant valueOf(const Element& e, const Record& record) const
    {
        if (e.dataSet.isEmpty())
            return record.value(e.field);
        return fieldValue(m_report.fixedRecords.value(e.dataSet), e.field);
    }

    QString textOf(const Element& e, const Record& record, int pageNumber) const
    {
        if (e.kind == ElementKind::Label)
            return e.text;
        if (e.kind == ElementKind::PageNumber)
            return e.text + QString::number(pageNumber);
        QVariant value;
        if (e.aggregate == Aggregate::Sum)
            value = m_sums.value(m_scope).value(e.field.toLower(), 0.0);
        else
            value = valueOf(e, record);
        if (!e.displayMask.isEmpty() && value.isValid() && !value.isNull()) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (ok)
                return formatMasked(d, e.displayMask);
        }
        return numberText(value, e.minDigits);
    }

    // displayText of a value; the texts of small whole numbers (the numbers of a card,
    // which repeat on every page) are made once and shared.
    QString numberText(const QVariant& value, int minDigits) const
    {
        const int type = value.metaType().id();
        if ((type == QMetaType::Int || type == QMetaType::LongLong) && minDigits >= 0 && minDigits < 16) {
            const qint64 n = value.toLongLong();
            if (n >= 0 && n < kSharedNumbers) {
                const quint64 key = quint64(n) * 16 + quint64(minDigits);
                const auto hit = m_numberTexts.constFind(key);
                if (hit != m_numberTexts.constEnd())
                    return *hit;
                return *m_numberTexts.insert(key, displayText(value, minDigits));
            }
        }
        return displayText(value, minDigits);
    }
    static constexpr qint64 kSharedNumbers = 1000;

    // The drawing of an element at the band's corner, without the record's values.
    DrawItem resolve(const Element& e)
    {
        DrawItem item;
        item.kind = e.kind;
        item.name = e.name;
        item.rect = e.rect;
        item.color = e.color;
        item.background = e.background;
        item.alignment = e.alignment;
        item.wordWrap = e.wordWrap;
        switch (e.kind) {
        case ElementKind::DataText:
        case ElementKind::Label:
        case ElementKind::PageNumber:
            item.font = fontOf(e.font);
            if (e.kind == ElementKind::Label) {
                // A fixed caption is fitted once, not on every page it prints on.
                item.text = e.text;
                if (e.autoSize)
                    fitToText(item);
                else if (e.shrinkToFit)
                    shrinkToBox(item);
            }
            break;
        case ElementKind::RichText:
            if (e.field.isEmpty())
                item.text = e.text;
            break;
        case ElementKind::Barcode:
        case ElementKind::QrCode:
            if (e.field.isEmpty())
                item.text = e.text;
            item.barHeight = e.barHeight;
            item.barLeft = e.barLeft;
            item.barTop = e.barTop;
            item.moduleWidth = e.moduleWidth;
            break;
        case ElementKind::Picture:
            item.image = e.picture;
            item.stretch = e.stretch;
            item.topLeft = e.topLeft;
            break;
        case ElementKind::Shape:
        case ElementKind::Line: {
            DrawArt art;
            art.shape = e.shape;
            art.direction = e.direction;
            art.pen = e.pen;
            art.brush = e.brush;
            item.art = std::make_shared<const DrawArt>(art);
            break;
        }
        }
        return item;
    }

    // The record's values of a placed element, and the size of an auto-sized text.
    void fill(DrawItem& item, const Element& e, const Record& record, int pageNumber)
    {
        switch (e.kind) {
        case ElementKind::DataText:
        case ElementKind::PageNumber:
            item.text = textOf(e, record, pageNumber);
            break;
        case ElementKind::Barcode:
        case ElementKind::QrCode:
            if (!e.field.isEmpty())
                item.text = displayText(valueOf(e, record));
            break;
        case ElementKind::RichText:
            if (!e.field.isEmpty())
                item.text = valueOf(e, record).toString();
            break;
        default:
            break;
        }
        if (e.kind == ElementKind::DataText || e.kind == ElementKind::PageNumber) {
            if (e.autoSize)
                fitToText(item);
            else if (e.shrinkToFit)
                shrinkToBox(item);
        }
    }

    // The installed font of an element's font; the few fonts of a report are resolved once.
    QFont fontOf(const QFont& font)
    {
        for (const auto& [given, installed] : m_fonts) {
            if (given == font)
                return installed;
        }
        m_fonts.append({font, resolvedFont(font)});
        return m_fonts.last().second;
    }

    // The metrics of a resolved font, measured once per run.
    const QFontMetricsF& metricsOf(const QFont& font)
    {
        for (const auto& [measured, metrics] : m_metrics) {
            if (measured == font)
                return metrics;
        }
        m_metrics.append({font, QFontMetricsF(font)});
        return m_metrics.last().second;
    }

    void fitToText(DrawItem& item)
    {
        const QFontMetricsF& fm = metricsOf(item.font);
        const double width = item.text.isEmpty() ? 0.0 : fm.horizontalAdvance(item.text);
        QRectF r = item.rect;
        const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignHCenter)
            r.setLeft(r.center().x() - width / 2);
        else if (h & Qt::AlignRight)
            r.setLeft(r.right() - width);
        r.setWidth(width);
        r.setHeight(fm.height());
        item.rect = r;
    }

    // A one-line text too wide for its box takes the largest smaller pixel size at which
    // it fits, at least kShrinkFloorPx. A text still too wide at that size takes two or
    // more lines at the largest size at which they fit, where the box has the height for
    // them, rather than being cut at the edge of its box.
    void shrinkToBox(DrawItem& item)
    {
        if (item.text.isEmpty())
            return;
        if (item.wordWrap) {
            // A text that wraps takes the largest size at which its lines fit the box.
            const int size = wrappedSizeOf(item);
            if (size > 0)
                item.font.setPixelSize(size);
            return;
        }
        const double room = item.rect.width();
        QFont oneLine = item.font;
        while (oneLine.pixelSize() > kShrinkFloorPx && metricsOf(oneLine).horizontalAdvance(item.text) > room)
            oneLine.setPixelSize(oneLine.pixelSize() - 1);
        if (metricsOf(oneLine).horizontalAdvance(item.text) > room) {
            const int size = wrappedSizeOf(item);
            if (size > 0) {
                item.font.setPixelSize(size);
                item.wordWrap = true;
                return;
            }
        }
        keepBaseline(item, oneLine);
        item.font = oneLine;
    }

    // A text centred on its line and printed smaller keeps the baseline of its own size,
    // so that it stands on the line of the labels beside it instead of rising above it.
    void keepBaseline(DrawItem& item, const QFont& smaller)
    {
        if (smaller.pixelSize() == item.font.pixelSize() || !(item.alignment & Qt::AlignVCenter))
            return;
        const QFontMetricsF& own = metricsOf(item.font);
        const QFontMetricsF& now = metricsOf(smaller);
        const double baseline = item.rect.center().y() - (own.ascent() + own.descent()) / 2 + own.ascent();
        const double top = baseline - now.ascent();
        item.rect = QRectF(item.rect.left(), top, item.rect.width(), now.ascent() + now.descent());
        item.alignment = (item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    }

    // wrappedSize(), found once per run: the same event text prints on every page.
    int wrappedSizeOf(const DrawItem& item)
    {
        const QString key = item.font.key() + QLatin1Char('|') + QString::number(item.rect.width()) +
                            QLatin1Char('x') + QString::number(item.rect.height()) + QLatin1Char('|') +
                            QString::number(int(item.alignment)) + QLatin1Char('|') + item.text;
        auto found = m_wrapped.constFind(key);
        if (found == m_wrapped.constEnd())
            found = m_wrapped.insert(key, wrappedSize(item));
        return *found;
    }

    // The largest pixel size, down to kShrinkFloorPx, at which the text wrapped on the
    // width of its box fits its box; 0 when none does.
    int wrappedSize(const DrawItem& item)
    {
        const int flags = int(item.alignment) | Qt::TextWordWrap;
        for (QFont wrapped = item.font; wrapped.pixelSize() >= kShrinkFloorPx;
             wrapped.setPixelSize(wrapped.pixelSize() - 1)) {
            const QRectF needed = QFontMetricsF(wrapped).boundingRect(item.rect, flags, item.text);
            if (needed.width() <= item.rect.width() + 0.5 && needed.height() <= item.rect.height() + 0.5)
                return wrapped.pixelSize();
        }
        return 0;
    }

    Report& m_report;
    const DataSet& m_records;
    const PrepareProgress* m_progress = nullptr;
    bool m_stopped = false;
    QSize m_pagePx;
    QSizeF m_pageMm;
    QRectF m_paper;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_columns = 1;
    int m_spacing = 0;      // pixels between two columns
    double m_rowHeight = 0; // the tallest band of the row being filled across
    double m_columnWidth = 0;

    int m_page = -1;
    int m_column = 0;
    double m_columnTop = 0;
    double m_y = 0;
    double m_limit = 0;
    bool m_columnUsed = false;
    bool m_pageHasDetail = false;
    Record m_lastRecord;
    // The index of the band being placed, whose sums its elements print.
    int m_scope = -1;
    QHash<int, QHash<QString, double>> m_sums;
    QHash<const Band*, QList<Resolved>> m_resolved;
    QList<std::pair<QFont, QFont>> m_fonts;
    QList<std::pair<QFont, QFontMetricsF>> m_metrics;
    QHash<QString, int> m_wrapped; // wrappedSize() of a text in its box
    mutable QHash<quint64, QString> m_numberTexts;
};

} // namespace

PreparedReport Report::prepare(const DataSet& records)
{
    return Layout(*this, records).run();
}

std::optional<PreparedReport> Report::prepare(const DataSet& records, const PrepareProgress& progress)
{
    Layout layout(*this, records, &progress);
    PreparedReport out = layout.run();
    if (layout.stopped())
        return std::nullopt;
    return out;
}

QList<const DrawItem*> PreparedPage::itemsNamed(const QString& name) const
{
    QList<const DrawItem*> found;
    for (const auto& item : items) {
        if (item.name == name)
            found.append(&item);
    }
    return found;
}

} // namespace report
