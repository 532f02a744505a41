#include "platform/placelist.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

namespace platform {

namespace {
// The places the list offered last (with an entry kept as chosen though its drive is gone),
// and the places alone, as properties of the list.
constexpr const char* kOffered = "valtOfferedPlaces";
constexpr const char* kPlaces = "valtPlaces";
} // namespace

void showPlaces(QComboBox* list, const QStringList& places)
{
    // An entry kept as chosen goes once the user chooses another.
    if (!list->property(kPlaces).isValid())
        QObject::connect(list, &QComboBox::activated, list,
                         [list] { showPlaces(list, list->property(kPlaces).toStringList()); });
    list->setProperty(kPlaces, places);
    QStringList before;
    if (const QVariant offered = list->property(kOffered); offered.isValid()) {
        before = offered.toStringList();
    } else {
        for (int i = 0; i < list->count(); ++i)
            before << list->itemText(i);
    }
    if (before == places)
        return;
    const QSignalBlocker quiet(list);
    QLineEdit* edit = list->lineEdit();
    const QSignalBlocker quietEdit(edit);
    const QString typed = edit ? edit->text() : QString();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selectionStart = edit ? edit->selectionStart() : -1;
    const int selectionLength = edit ? int(edit->selectedText().size()) : 0;
    // Only what the offer changed: an entry the user added (a folder browsed) stays, and so
    // does the entry chosen in a list that takes no typing, though its drive is gone.
    QStringList kept; // offered before, kept as chosen: it goes once it is not
    for (const QString& gone : std::as_const(before)) {
        const int at = list->findText(gone);
        if (at < 0 || places.contains(gone))
            continue;
        if (edit || at != list->currentIndex())
            list->removeItem(at);
        else
            kept << gone;
    }
    list->setProperty(kOffered, places + kept);
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (list->findText(places[i]) >= 0)
            continue;
        int at = 0;
        for (qsizetype j = i - 1; j >= 0 && at == 0; --j)
            at = list->findText(places[j]) + 1;
        list->insertItem(at, places[i]);
    }
    if (edit && edit->text() != typed) {
        edit->setText(typed);
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(cursor);
    }
}

} // namespace platform
