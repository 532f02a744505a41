#pragma once

#include "sales/sellers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace data {
class Database;
}

namespace sales::sellers {

// Widths the register keeps: the name is stored with at most 25 characters (the other
// programs that read the register expect no longer name), the other fields with the
// widths of their columns.
inline constexpr int kNameWidth = 25;
inline constexpr int kAddressWidth = 40;
inline constexpr int kDistrictWidth = 40;
inline constexpr int kCityWidth = 40;
inline constexpr int kDocumentWidth = 40;
inline constexpr int kPhoneWidth = 20;

// The entry of the write-off list's name chooser that lists every seller's deliveries.
inline const QString kTodos = QStringLiteral("Todos");

struct Seller
{
    int code = 0;
    QString nome;
    QString endereco;
    QString bairro;
    QString cidade;
    QString documento;
    QString fone;
};

// One delivery of cards to a seller and its write-off, with the seller's name.
struct Delivery
{
    qint64 itens = 0;
    int codvend = 0;
    QString nome;
    QDate dataEntrega;
    int totalCart = 0;
    Cents comissao = 0; // per card
    std::optional<int> totalVend;
    Cents totalComiss = 0;
    std::optional<int> devolucao;
    QDate dataDev;
    QDate dataPagComis;
    Cents comisPaga = 0;

    // The commission of every delivered card: the deliveries report's "Comissão Total".
    Cents commissionToPay() const { return totalCart * comissao; }
    // What is still owed on the commission earned: the write-off list's balance.
    Cents balanceOwed() const { return totalComiss - comisPaga; }
    // The sales report's "Falta Receber": the sold cards' commission less what was paid.
    Cents salesBalance() const { return Cents(totalVend.value_or(0)) * comissao - comisPaga; }
};

// What the register's delivery line records.
struct DeliveryEntry
{
    QDate date;
    int quantity = 0;
    Cents commission = 0;
};

// What the write-off of one delivery records.
struct WriteOff
{
    int sold = 0;
    QDate returnDate;
    QDate paymentDate;
    Cents paid = 0;
};

// The result of "Localizar": the seller found, or why none was.
struct LocateResult
{
    std::optional<int> code;
    // A typed name that no seller's name begins with (a code that finds no seller is no
    // news: the register stays where it is).
    bool nameNotFound = false;
};

// The seller register (cadVendedor.db) and the deliveries (cart_entre.DB) of the event
// folder, with the rules of their windows: codes, the delivery line, the write-off and the
// lists the write-off window and the reports read. Every value reaches SQL bound; a
// refused entry throws common::UserError with the text the user reads and changes nothing.
class SellerStore
{
public:
    explicit SellerStore(data::Database& eventDatabase);

    // Every seller in code order.
    QList<Seller> sellers();
    // Every seller in name order (the sellers' report).
    QList<Seller> sellersByName();
    std::optional<Seller> seller(int code);
    // The code a new seller gets: the last code + 1, 1 in an empty register.
    int nextCode();
    // Writes the seller under its code, a new row or over the old one. The name is kept in
    // capitals; every text is cut to its field's width. A blank name is refused.
    void saveSeller(const Seller& seller);
    // Deletes the seller and every delivery of it, all or nothing.
    void removeSeller(int code);
    // "Localizar": a whole number is a code; any other text the beginning of a name, in
    // any case, the first such seller in code order.
    LocateResult locate(const QString& typed);
    // The names for the write-off window's chooser: every seller's, and "Todos", in
    // alphabetical order.
    QStringList namesForChooser();

    // The deliveries of one seller in the order they were made.
    QList<Delivery> deliveries(int code);
    std::optional<Delivery> delivery(qint64 itens);
    // Records a delivery for the seller; returns its number. Refuses an unknown seller and
    // a quantity that is not above 0. A blank date is today.
    qint64 addDelivery(int code, const DeliveryEntry& entry);
    // Rewrites a delivery's date, quantity and commission. A delivery already written off
    // keeps its sold count: a quantity below it is refused, and its return and earned
    // commission follow the new values.
    void rewriteDelivery(qint64 itens, const DeliveryEntry& entry);
    void removeDelivery(qint64 itens);

    // The write-off lists: one seller's deliveries by code, by exact name, or everybody's.
    QList<Delivery> writeOffListByCode(int code);
    QList<Delivery> writeOffListByName(const QString& name);
    QList<Delivery> writeOffListAll();
    // Writes off a delivery: the sold count (0 up to the delivered count), the commission
    // earned on it, the returned count, the dates and the commission paid.
    void writeOff(qint64 itens, const WriteOff& writeOff);

    // The title of the event record (the sales report prints it).
    QString eventTitle();

private:
    QList<Delivery> readDeliveries(const QString& where, const QVariantList& params, const QString& order);
    data::Database& m_db;
};

// The sum of the balances owed over a list (the write-off window's total).
Cents totalBalanceOwed(const QList<Delivery>& deliveries);

// A typed whole number of cards or a code: digits only, without sign; else nothing.
std::optional<int> parseWholeNumber(const QString& typed);

} // namespace sales::sellers
