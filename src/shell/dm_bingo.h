#pragma once

#include "data/database.h"
#include "data/table.h"

#include <QObject>
#include <QSqlRecord>

namespace shell {

// The data module: the two named databases (BingoQz on the current event folder,
// BingoQz2 on the program folder), the list of events and the shared scratch query.
class Tdm : public QObject
{
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    data::Database* Database1; // BingoQz: the current event's folder
    data::Database* Database2; // BingoQz2: the program folder
    data::Table* TAB_GER;      // Event_ger.db, the list of events

    // Cards offered for sale and the numbers of the card under the cursor; the validation
    // window points them at the current card table and filters them.
    data::Table* Tab_Cartelas_Sugestao;
    data::Table* Tab_Numeros_Sugestao;

    // Deliveries of card batches to sellers with the seller's name; the write-off window
    // replaces the text and binds its parameters.
    QString QY_BAIXA =
        QStringLiteral("Select C.*, V.Nome from cart_entre C, Cadvendedor V where C.Codvend=V.CodVend");

    // The current event's sub-folder ("BINGO_02"), empty for the default event.
    QString CurrentEventFolder;

    // The program folder and the current event folder, without trailing separators.
    QString programFolder() const;
    QString eventFolder() const;

    // Points BingoQz at the current event folder (closing everything open on it first).
    void connectEventDatabase();

    // The shared scratch query: one statement on a table file of the event database,
    // every value bound; returns the rows read (none for a statement without result).
    QList<QSqlRecord> Qy_consultas(const QString& tableFile, const QString& sql,
                                   const QVariantList& params = {});
};

extern Tdm* dm;

} // namespace shell
