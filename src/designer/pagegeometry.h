#pragma once

#include "common/layoutrow.h"
#include "platform/message.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace designer {

// The page on the design surface by format and disposition: its size and the place of the
// background picture box.
namespace pagegeometry {

// Size of the page drawn on the surface ("A4" portrait 802 x 1129 ...). P3 is always the
// landscape third of an A4 sheet.
QSize pageSize(const QString& format, int disposition);
// The box of the background picture of the format.
QRect pictureBox(const QString& format, int disposition);

// An element of the page by its name as the user knows it ("2º Prêmio, coluna B-1",
// "Número da cartela (cabeçalho)") and the surface position of its top-left corner.
struct PlacedElement
{
    QString name;
    QPoint at;
};

// The elements whose corner lies off the page: they would not print, or print cut.
QStringList outsideThePage(const QSize& page, const QList<PlacedElement>& elements);
// Where a block's numbers stand on the surface, in either arrangement.
struct BlockPlaces
{
    int colunas[5] = {};
    int linhas[5] = {};
    int rows = 0;       // rows in use by the card model
    bool linha = false; // "Linha": every number on one line
    int numbers = 0;    // numbers per card ("Linha")
    int posColMod2 = 0, posLinMod2 = 0, espMod2 = 0;
};
// The block's columns and rows (or its first and last number in "Linha"), named after the
// block ("2º Prêmio, coluna B").
QList<PlacedElement> blockElements(const QString& blockName, const BlockPlaces& places);
// The same from a stored row, with the stored values moved to the surface.
BlockPlaces placesOf(const common::LayoutRow& row, int modelNumbers, bool linha);
// The card-level elements of a page's first row that print: the card numbers, the barcodes
// and the security code in use, the conference line when on and the authentication code
// when `authentication` is shown.
QList<PlacedElement> cardElements(const common::LayoutRow& first, bool authentication);

// The warning that names them; empty when the list is empty.
platform::messages::Message outsideWarning(const QStringList& names);

// The message for a picture that could not be loaded.
platform::messages::Message pictureError(const QString& path);

} // namespace pagegeometry
} // namespace designer
