/*
 * Keeps one print handler per card model in a function-local static hash. A second setPrintHandler
 * for the same model replaces the first, and printHandler returns an empty function for a model
 * that never registered one.
 */
#include "designer/printrequest.h"

#include <QHash>

namespace designer {

namespace {

QHash<int, PrintHandler>& handlers()
{
    static QHash<int, PrintHandler> h;
    return h;
}

} // namespace

void setPrintHandler(int modelNumbers, PrintHandler handler)
{
    handlers().insert(modelNumbers, std::move(handler));
}

PrintHandler printHandler(int modelNumbers)
{
    return handlers().value(modelNumbers);
}

} // namespace designer
