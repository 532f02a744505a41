#pragma once

#include "common/cardmodel.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QWidget>

namespace draw {

// The picture of a card grid: a header with B, I, N, G, O over the five columns and one
// rounded square per number cell (a clover in the free centre of 75x24), with one label
// per cell made over it, named `prefix` + cell number.
class CardPicture : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        QColor card;    // the card's body
        QColor header;  // the header bar
        QColor letters; // B I N G O
        QColor cell;    // the squares
        QColor clover;
        int cellWidth = 42;
        int cellHeight = 32;
        int headerHeight = 26;
        int labelWidth = 26;
        int labelHeight = 25;
        int fontPixels = 21;
    };
    CardPicture(const common::CardModel& model, const Look& look, const QString& prefix, QWidget* parent);

    const QList<QLabel*>& cells() const { return m_cells; }
    QSize pictureSize() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect cellRect(int column, int row) const;
    const common::CardModel& m_model;
    Look m_look;
    QList<QLabel*> m_cells;
};

} // namespace draw
