/*
 * Builds a throwaway event folder in a temporary directory: the constructor creates the card,
 * event-record and batch tables, writes one active event record at the given price and inserts
 * cards 1 to `total`. Only the first `prepared` cards get Codigo_cab 1. Every helper then goes
 * through the same Database: card and batch read one column, sell marks a card sold with optional
 * extra columns, soldCount counts the marks, and registerSeller creates the seller table on first
 * use. Because dir is declared before db, db is destroyed first and its files are gone before the
 * directory is removed.
 */
#pragma once

// A small event folder for the validation rules: a 75x20 card table of `total` cards, the
// first `prepared` of them in the active event, the event record and the empty batches.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "data/database.h"
#include "sales/sellertables.h"
#include "sales/validation/batches.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace salesfixture {

// File key passed to Database::exec for every query on the card table.
inline const QString kCards = QStringLiteral("cartelas.DB");

class SalesFolder
{
public:
    // The defaults give 50 cards, all prepared. A `prepared` above `total` just prepares every
    // card, and 0 leaves none in the event.
    explicit SalesFolder(int total = 50, int prepared = 50, double price = 5.0)
    {
        db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
        db->setFolder(dir.path());
        const auto& model = common::CardModel::byNumbers(20);
        db->createTable(common::cardtable::definition(model));
        db->createTable(common::eventrecord::definition());
        db->createTable(sales::validation::batchesDefinition());
        db->exec(
            QStringLiteral("identifica.DB"),
            QStringLiteral("INSERT INTO identifica (\"CÓDIGO\", Titulo, Valor, Situacao) VALUES (1, ?, ?, "
                           "'Bingo Ativo')"),
            {QStringLiteral("BINGO DA FESTA D'ÁGUA"), price});
        QSqlDatabase c = db->connection(QStringLiteral("cartelas.db"));
        // One explicit transaction around the loop makes the inserts a single commit instead of
        // one per card.
        QSqlQuery(c).exec(QStringLiteral("BEGIN"));
        QSqlQuery q(c);
        q.prepare(QStringLiteral("INSERT INTO cartelas (Cartela, Codigo_cab, Cod_barra) VALUES (?, ?, ?)"));
        for (int n = 1; n <= total; ++n) {
            q.addBindValue(n);
            // Cards past `prepared` get a typed null Int in Codigo_cab, which keeps them out of
            // event 1; selectCards later refuses them as not existing.
            q.addBindValue(n <= prepared ? QVariant(1) : QVariant(QMetaType(QMetaType::Int)));
            q.addBindValue(common::cardtable::codBarra(n));
            q.exec();
        }
        QSqlQuery(c).exec(QStringLiteral("COMMIT"));
    }

    // One column of one card.
    QVariant card(qint64 n, const QString& column)
    {
        // The column name is spliced into the SQL between double quotes, so only column names
        // chosen by the caller belong here.
        QSqlQuery q = db->exec(
            kCards, QStringLiteral("SELECT \"%1\" FROM cartelas WHERE Cartela = ?").arg(column), {n});
        // An invalid QVariant means no card has that number.
        return q.next() ? q.value(0) : QVariant();
    }
    int soldCount()
    {
        // Only the exact text 'Sim' counts, so a cleared card with an empty Validado is not sold.
        QSqlQuery q =
            db->exec(kCards, QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado = 'Sim'"));
        q.next();
        return q.value(0).toInt();
    }
    void sell(qint64 n, const QVariantMap& values = {})
    {
        QVariantMap v = values;
        // insert replaces any Validado the caller passed, so the card always ends up marked 'Sim'.
        v.insert(QStringLiteral("Validado"), QStringLiteral("Sim"));
        QStringList sets;
        QVariantList params;
        // QVariantMap walks its keys in sorted order, and the SET parts and their parameters are
        // built in the same pass, so placeholders and values stay paired.
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            sets << QStringLiteral("\"%1\" = ?").arg(it.key());
            params << it.value();
        }
        // The card number goes last to match the WHERE placeholder that follows the SET list.
        params << n;
        db->exec(
            kCards,
            QStringLiteral("UPDATE cartelas SET %1 WHERE Cartela = ?").arg(sets.join(QStringLiteral(","))),
            params);
    }
    QVariant batch(const QString& name, const QString& column)
    {
        QSqlQuery q = db->exec(
            QStringLiteral("ControleLotes.db"),
            QStringLiteral("SELECT \"%1\" FROM ControleLotes WHERE NomeLote = ?").arg(column), {name});
        // Invalid when no batch has that name.
        return q.next() ? q.value(0) : QVariant();
    }

    // The seller register with one seller (made with the first).
    void registerSeller(int code, const QString& name)
    {
        const QString file = QString::fromLatin1(sales::kSellersFile);
        // The table is created only while its file is missing, so later calls add sellers to the
        // same register.
        if (!QFileInfo::exists(db->filePath(file)))
            db->createTable(sales::sellersDefinition());
        db->exec(file, QStringLiteral("INSERT INTO cadVendedor (Codvend, Nome, Cidade) VALUES (?, ?, '')"),
                 {code, name});
    }

    QTemporaryDir dir;
    std::unique_ptr<data::Database> db;
};

} // namespace salesfixture
