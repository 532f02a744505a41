#pragma once

#include "report/dataset.h"
#include "report/element.h"

#include <QList>
#include <QString>
#include <functional>

namespace report {

enum class BandKind {
    Title,      // once, on the first page, below the page header
    PageHeader, // at the top of every page, across the page
    Detail,     // once per record, in the columns
    PageFooter, // at the bottom of every page, across the page
    // Before the first record and before every record whose `groupField` differs from the
    // record before it, in the columns. Several group headers nest in band order: the
    // first is the outermost, and a change in an outer group starts the inner ones anew.
    GroupHeader,
    // After the last record of each group of the group header on the same `groupField`,
    // printed with that record; its sums cover the group's records.
    GroupFooter,
    // Once after the last record (and the last group footer), also on an empty report that
    // prints; its sums cover every record.
    Summary,
};

// A band: a strip of a page that carries elements. A detail band prints once per record
// and is as wide as its column; what it places beyond the paper is clipped.
class Band
{
public:
    Band() = default;
    Band(const QString& name, BandKind kind, double height) : name(name), kind(kind), height(height) {}

    QString name;
    BandKind kind = BandKind::Detail;
    double height = 0;         // pixels at 96 dpi
    bool forceNewPage = false; // a detail band that starts a new page for every record
    QString groupField;        // the field a group header or footer follows
    // Runs before the band prints, with the record it prints; it may change any property
    // of the band and its elements, and what it changes stays.
    std::function<void(Band&, const Record&)> beforePrint;

    QList<Element> elements;

    // Adds an element; the reference stays valid until the next element is added.
    Element& add(const Element& element);
    // The element of that name, or nullptr.
    Element* find(const QString& elementName);
    const Element* find(const QString& elementName) const;
    // The element of that name; throws std::out_of_range when the band has none.
    Element& element(const QString& elementName);
};

} // namespace report
