/*
 * Adds elements to a band and finds them by name, scanning in list order so that the first element
 * of a repeated name is the one found; element() throws where find() gives nullptr.
 */
#include "report/band.h"

#include <stdexcept>

namespace report {

Element& Band::add(const Element& element)
{
    elements.append(element);
    // The reference points into the list, which a later append may move.
    return elements.last();
}

Element* Band::find(const QString& elementName)
{
    for (auto& e : elements) {
        if (e.name == elementName)
            return &e;
    }
    return nullptr;
}

const Element* Band::find(const QString& elementName) const
{
    for (const auto& e : elements) {
        if (e.name == elementName)
            return &e;
    }
    return nullptr;
}

Element& Band::element(const QString& elementName)
{
    if (Element* e = find(elementName))
        return *e;
    throw std::out_of_range("band " + name.toStdString() + " has no element " + elementName.toStdString());
}

} // namespace report
