#pragma once

#include <QAbstractTableModel>
#include <QCache>
#include <QSqlRecord>
#include <functional>
#include <vector>

namespace data {
class Table;
}

namespace draw {

class ConferenceEngine;

// A score list (MAIS PONTOS or MENOS PONTOS): the engine's card list, with the buyer's
// data read from the card table only for the rows on screen, so that a list of every
// prepared card costs nothing until it is scrolled.
class RankingModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RankingModel(data::Table& cards, bool lowest, QObject* parent = nullptr);

    // Shows `cards` (indexes into the engine's card set); nullptr empties the list.
    void setCards(const ConferenceEngine* engine, const std::vector<int>* cards);
    int cardAt(int row) const; // index into the card set, -1 when out of range
    int cartelaAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QSqlRecord row(int cartela) const;
    data::Table& m_cards;
    bool m_lowest;
    const ConferenceEngine* m_engine = nullptr;
    std::vector<int> m_list;
    mutable QCache<int, QSqlRecord> m_cache{2000};
    // Why the card table could not be read (held by another program, damaged): until the
    // list changes, the rows show their card numbers without the buyers' data, and this
    // is their tip. One failure is enough: every further read would wait for the lock.
    mutable QString m_readFailure;
};

} // namespace draw
