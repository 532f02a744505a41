#pragma once

#include <QStringList>

class QComboBox;

namespace platform {

// Puts `places` (the places offered now) in a list of drives that is open, as the volumes
// mounted change: the places no longer offered leave it and the new ones come in, without
// choosing anything. What the list shows stays as it was (the text typed into a list that
// takes typing, with its cursor; the entry chosen in one that does not, kept while it is
// chosen though its drive is gone, so that a pen pulled out never moves a choice to another
// place), an entry the user added (a folder browsed) stays, and no signal of a change of
// choice is given.
void showPlaces(QComboBox* list, const QStringList& places);

} // namespace platform
