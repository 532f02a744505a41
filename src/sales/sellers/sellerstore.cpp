/*
 * Reads and writes sellers and their card deliveries in the event database's seller and delivery
 * table files through data::Database. It turns rows into Seller and Delivery values and back.
 * Dates are stored as ISO text or null, and money goes through toCents and toStored. Counts with
 * no value stay null, so a delivery not yet written off is told apart from one with zero cards
 * sold. Writes check their input first and throw common::UserError with a message for the user.
 * Removing a seller deletes its deliveries in the same transaction.
 */
#include "sales/sellers/sellerstore.h"

#include "common/usererror.h"
#include "data/database.h"
#include "sales/sellertables.h"

#include <QCollator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace sales::sellers {

namespace {

// The table file names, used both as keys for data::Database and, through sqlName, inside the SQL.
const QString kSellers = QString::fromLatin1(kSellersFile);
const QString kDeliveries = QString::fromLatin1(kDeliveriesFile);

// Names stand in Portuguese alphabetical order, an accented initial beside its plain
// letter ("ÁLVARO" before "ANA"), whatever language the machine is set to: the machine's
// own order may be that of the character codes, which puts every accented name last.
bool beforeInPortuguese(const QString& a, const QString& b)
{
    // Built once on the first comparison and reused for every later one.
    static const QCollator portuguese(QLocale(QLocale::Portuguese, QLocale::Brazil));
    return portuguese.compare(a, b) < 0;
}

QVariant dateValue(const QDate& date)
{
    // An invalid date becomes a null string-typed value, so the column is written as NULL rather
    // than empty text.
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
}

QDate readDate(const QVariant& value)
{
    // NULL gives an invalid date, and so does text that is not an ISO date.
    return value.isNull() ? QDate() : QDate::fromString(value.toString(), Qt::ISODate);
}

// NULL gives nullopt, which marks a count never set. Any other value is converted with toInt.
std::optional<int> readCount(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toInt();
}

Seller readSeller(const QSqlRecord& r)
{
    Seller s;
    s.code = r.value(QStringLiteral("Codvend")).toInt();
    s.nome = r.value(QStringLiteral("Nome")).toString();
    // The column name carries an accent; the INSERT quotes it the same way.
    s.endereco = r.value(QStringLiteral("Endereço")).toString();
    s.bairro = r.value(QStringLiteral("Bairro")).toString();
    s.cidade = r.value(QStringLiteral("Cidade")).toString();
    s.documento = r.value(QStringLiteral("Documento")).toString();
    s.fone = r.value(QStringLiteral("Fone")).toString();
    return s;
}

Delivery readDelivery(const QSqlRecord& r)
{
    Delivery d;
    // Itens is the delivery's row key, read as 64 bits to match the qint64 the rest of the store
    // uses.
    d.itens = r.value(QStringLiteral("Itens")).toLongLong();
    d.codvend = r.value(QStringLiteral("Codvend")).toInt();
    // Nome is the joined seller's name (V.Nome AS Nome in readDeliveries), not a column of the
    // delivery table.
    d.nome = r.value(QStringLiteral("Nome")).toString();
    d.dataEntrega = readDate(r.value(QStringLiteral("DataEntrega")));
    d.totalCart = r.value(QStringLiteral("Total_cart")).toInt();
    d.comissao = toCents(r.value(QStringLiteral("Comissao")));
    d.totalVend = readCount(r.value(QStringLiteral("Total_vend")));
    d.totalComiss = toCents(r.value(QStringLiteral("Total_comiss")));
    d.devolucao = readCount(r.value(QStringLiteral("Devolucao")));
    d.dataDev = readDate(r.value(QStringLiteral("Data_dev")));
    d.dataPagComis = readDate(r.value(QStringLiteral("Data_pag_comis")));
    d.comisPaga = toCents(r.value(QStringLiteral("Comis_paga")));
    return d;
}

// Keeps at most `width` characters; shorter text is returned whole.
QString cut(const QString& text, int width)
{
    return text.left(width);
}

void requireQuantity(int quantity)
{
    // Zero and negative quantities are both refused.
    if (quantity <= 0)
        throw common::UserError(
            QStringLiteral("Informe a quantidade de cartelas entregues (um número maior que zero)."));
}

// The commission of `count` cards at `each`, refused when it passes what the system keeps
// (a product past that would wrap round into a wrong, even negative, total).
Cents requireCommissionTotal(qint64 count, Cents each)
{
    const auto total = multiplyMoney(count, each);
    if (!total)
        throw common::UserError(
            QStringLiteral("A comissão de %1 cartelas a %2 passa de %3, o maior valor que o sistema guarda.")
                .arg(count)
                .arg(moneyTextReais(each), moneyTextReais(kMaxCents)));
    return *total;
}

} // namespace

// Keeps a reference, so the database must outlive the store.
SellerStore::SellerStore(data::Database& eventDatabase) : m_db(eventDatabase) {}

QList<Seller> SellerStore::sellers()
{
    QList<Seller> list;
    QSqlQuery q = m_db.exec(
        kSellers, QStringLiteral("SELECT * FROM %1 ORDER BY Codvend").arg(data::Database::sqlName(kSellers)));
    while (q.next())
        list.append(readSeller(q.record()));
    return list;
}

QList<Seller> SellerStore::sellersByName()
{
    QList<Seller> list = sellers();
    // stable_sort keeps code order among names the collator ranks as equal.
    std::stable_sort(list.begin(), list.end(),
                     [](const Seller& a, const Seller& b) { return beforeInPortuguese(a.nome, b.nome); });
    return list;
}

std::optional<Seller> SellerStore::seller(int code)
{
    QSqlQuery q = m_db.exec(
        kSellers, QStringLiteral("SELECT * FROM %1 WHERE Codvend = ?").arg(data::Database::sqlName(kSellers)),
        {code});
    if (!q.next())
        return std::nullopt;
    return readSeller(q.record());
}

int SellerStore::nextCode()
{
    QSqlQuery q = m_db.exec(
        kSellers, QStringLiteral("SELECT MAX(Codvend) FROM %1").arg(data::Database::sqlName(kSellers)));
    // MAX over an empty table yields a NULL that toInt turns into 0, so the first code is 1. With
    // codes 1, 2 and 5 the next is 6; gaps are never reused.
    return q.next() ? q.value(0).toInt() + 1 : 1;
}

void SellerStore::saveSeller(const Seller& s)
{
    if (s.code <= 0)
        throw common::UserError(QStringLiteral("Código de vendedor inválido."));
    // The name is trimmed, upper-cased and cut to the column width, then trimmed again, because
    // the cut can end on a space. Inner spaces stay as typed.
    const QString nome = cut(s.nome.trimmed().toUpper(), kNameWidth).trimmed();
    if (nome.isEmpty())
        throw common::UserError(QStringLiteral("Informe o nome do vendedor."));
    // INSERT OR REPLACE overwrites the whole row of an existing code. The other fields are only
    // cut to their widths, not trimmed or upper-cased.
    m_db.exec(kSellers,
              QStringLiteral(
                  "INSERT OR REPLACE INTO %1 (Codvend, Nome, \"Endereço\", Bairro, Cidade, Documento, Fone) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)")
                  .arg(data::Database::sqlName(kSellers)),
              {s.code, nome, cut(s.endereco, kAddressWidth), cut(s.bairro, kDistrictWidth),
               cut(s.cidade, kCityWidth), cut(s.documento, kDocumentWidth), cut(s.fone, kPhoneWidth)});
}

void SellerStore::removeSeller(int code)
{
    // Both table files change in one transaction of the sellers' connection, with the
    // deliveries attached: a failure leaves the seller and every delivery as they were.
    const QString deliveriesPath = m_db.filePath(kDeliveries);
    // The delivery file must already exist before it is attached.
    if (!QFileInfo(deliveriesPath).isFile())
        throw common::UserError(QStringLiteral("Tabela não encontrada: %1. ").arg(deliveriesPath));
    QSqlDatabase db = m_db.connection(kSellers);
    m_db.exec(kSellers, QStringLiteral("ATTACH DATABASE ? AS entregas"),
              {data::existingFileUri(deliveriesPath)});
    // Runs after the commit or after the rollback; its query result is not checked.
    const auto detach = [&] { QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE entregas")); };
    try {
        if (!db.transaction())
            throw common::UserError(QStringLiteral("Erro na exclusão dos dados da Aquisição"));
        // The seller's deliveries are deleted before the seller, inside the same transaction.
        m_db.exec(kSellers,
                  QStringLiteral("DELETE FROM entregas.%1 WHERE Codvend = ?")
                      .arg(data::Database::sqlName(kDeliveries)),
                  {code});
        m_db.exec(
            kSellers,
            QStringLiteral("DELETE FROM main.%1 WHERE Codvend = ?").arg(data::Database::sqlName(kSellers)),
            {code});
        data::commitOn(db, QString(), QStringLiteral("Erro na exclusão dos dados da Aquisição"));
    } catch (...) {
        // A throw from any step, the commit included, is rolled back. Detaching comes only after
        // the transaction ends, because SQLite refuses to detach a database while a transaction is
        // open.
        db.rollback();
        detach();
        throw;
    }
    detach();
}

// Empty text returns an empty result. Text made only of digits is taken as a code and is set only
// when a seller has that code, never marking the name as missing. Any other text matches the first
// seller, in code order, whose upper-cased name starts with the upper-cased text. For example,
// "ma" finds MARIA with code 3 before MARCOS with code 8.
LocateResult SellerStore::locate(const QString& typed)
{
    LocateResult result;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return result;
    if (const auto code = parseWholeNumber(text)) {
        if (seller(*code))
            result.code = *code;
        return result;
    }
    const QString wanted = text.toUpper();
    for (const Seller& s : sellers()) {
        if (s.nome.toUpper().startsWith(wanted)) {
            result.code = s.code;
            return result;
        }
    }
    result.nameNotFound = true;
    return result;
}

QStringList SellerStore::namesForChooser()
{
    QStringList names;
    for (const Seller& s : sellers())
        names.append(s.nome);
    // kTodos is sorted in among the names rather than kept at either end.
    names.append(kTodos);
    std::sort(names.begin(), names.end(), beforeInPortuguese);
    return names;
}

QList<Delivery> SellerStore::readDeliveries(const QString& where, const QVariantList& params,
                                            const QString& order)
{
    // `where` and `order` are inserted as SQL text, and values go only through `params`. The inner
    // JOIN leaves out any delivery whose code has no seller row.
    const QString sql =
        QStringLiteral(
            "SELECT C.*, V.Nome AS Nome FROM %1 C JOIN %2 V ON C.Codvend = V.Codvend%3 ORDER BY %4")
            .arg(data::Database::sqlName(kDeliveries), data::Database::sqlName(kSellers),
                 where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, order);
    QList<Delivery> list;
    for (const QSqlRecord& r : m_db.select(kDeliveries, {kSellers}, sql, params))
        list.append(readDelivery(r));
    return list;
}

QList<Delivery> SellerStore::deliveries(int code)
{
    return readDeliveries(QStringLiteral("C.Codvend = ?"), {code}, QStringLiteral("C.Itens"));
}

std::optional<Delivery> SellerStore::delivery(qint64 itens)
{
    const QList<Delivery> list =
        readDeliveries(QStringLiteral("C.Itens = ?"), {itens}, QStringLiteral("C.Itens"));
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

// Checks run in order: the seller exists, the quantity is above zero, the commission is not
// negative, and the commission total fits. The total is only checked, not stored; the sold,
// returned and earned columns stay NULL. The new delivery's Itens comes from lastInsertId.
qint64 SellerStore::addDelivery(int code, const DeliveryEntry& entry)
{
    if (!seller(code))
        throw common::UserError(QStringLiteral("Vendedor não cadastrado"));
    requireQuantity(entry.quantity);
    if (entry.commission < 0)
        throw common::UserError(QStringLiteral("A comissão por cartela não pode ser negativa."));
    requireCommissionTotal(entry.quantity, entry.commission);
    const QDate date = entry.date.isValid() ? entry.date : QDate::currentDate();
    QSqlQuery q = m_db.exec(
        kDeliveries,
        QStringLiteral("INSERT INTO %1 (Codvend, DataEntrega, Total_cart, Comissao) VALUES (?, ?, ?, ?)")
            .arg(data::Database::sqlName(kDeliveries)),
        {code, dateValue(date), entry.quantity, toStored(entry.commission)});
    return q.lastInsertId().toLongLong();
}

void SellerStore::rewriteDelivery(qint64 itens, const DeliveryEntry& entry)
{
    const auto old = delivery(itens);
    if (!old)
        throw common::UserError(QStringLiteral("A entrega escolhida não existe mais."));
    requireQuantity(entry.quantity);
    if (entry.commission < 0)
        throw common::UserError(QStringLiteral("A comissão por cartela não pode ser negativa."));
    requireCommissionTotal(entry.quantity, entry.commission);
    const QDate date = entry.date.isValid() ? entry.date : QDate::currentDate();
    // A delivery already written off cannot drop below the cards written off as sold.
    if (old->totalVend && *old->totalVend > entry.quantity)
        throw common::UserError(
            QStringLiteral("O vendedor já deu baixa de %1 cartelas vendidas nesta entrega; a quantidade "
                           "entregue não pode ser menor.")
                .arg(*old->totalVend));
    QVariant returned(QMetaType(QMetaType::Int));
    QVariant earned = toStored(old->totalComiss);
    // For a delivery already written off, the returned count and the earned commission are
    // recomputed from the new figures. Delivered 20 with 12 sold at 150 cents, rewritten to 25 at
    // 200, stores Devolucao 13 and Total_comiss 12 × 200 = 2400. The product needs no check of its
    // own, since sold ≤ quantity and quantity × commission has passed requireCommissionTotal.
    if (old->totalVend) {
        returned = entry.quantity - *old->totalVend;
        earned = toStored(Cents(*old->totalVend) * entry.commission);
    }
    m_db.exec(
        kDeliveries,
        QStringLiteral(
            "UPDATE %1 SET DataEntrega = ?, Total_cart = ?, Comissao = ?, Devolucao = ?, Total_comiss = ? "
            "WHERE Itens = ?")
            .arg(data::Database::sqlName(kDeliveries)),
        {dateValue(date), entry.quantity, toStored(entry.commission), returned,
         old->totalVend ? earned : QVariant(QMetaType(QMetaType::Double)), itens});
}

void SellerStore::removeDelivery(qint64 itens)
{
    // No existence check: an unknown Itens deletes nothing and raises no error.
    m_db.exec(kDeliveries,
              QStringLiteral("DELETE FROM %1 WHERE Itens = ?").arg(data::Database::sqlName(kDeliveries)),
              {itens});
}

QList<Delivery> SellerStore::writeOffListByCode(int code)
{
    return readDeliveries(QStringLiteral("C.Codvend = ?"), {code}, QStringLiteral("C.Itens"));
}

QList<Delivery> SellerStore::writeOffListByName(const QString& name)
{
    // Matches the stored name exactly; saveSeller stores names upper-cased and trimmed.
    return readDeliveries(QStringLiteral("V.Nome = ?"), {name}, QStringLiteral("C.Codvend, C.Itens"));
}

QList<Delivery> SellerStore::writeOffListAll()
{
    return readDeliveries(QString(), {}, QStringLiteral("C.Codvend, C.Itens"));
}

void SellerStore::writeOff(qint64 itens, const WriteOff& w)
{
    const auto d = delivery(itens);
    if (!d)
        throw common::UserError(QStringLiteral("A entrega escolhida não existe mais."));
    if (w.sold < 0)
        throw common::UserError(QStringLiteral("Informe quantas cartelas o vendedor vendeu."));
    if (w.sold > d->totalCart)
        throw common::UserError(
            QStringLiteral("O vendedor não pode ter vendido %1 cartelas: recebeu %2 nesta entrega.")
                .arg(w.sold)
                .arg(d->totalCart));
    if (w.paid < 0)
        throw common::UserError(QStringLiteral("A comissão paga não pode ser negativa."));
    // Earned is sold × commission per card, and the returned cards are delivered − sold. Delivered
    // 20 with 12 sold at 150 cents stores Total_comiss 1800 and Devolucao 8. Dates are stored as
    // given, and an invalid one becomes NULL.
    const Cents earned = requireCommissionTotal(w.sold, d->comissao);
    m_db.exec(kDeliveries,
              QStringLiteral("UPDATE %1 SET Total_vend = ?, Total_comiss = ?, Devolucao = ?, Data_dev = ?, "
                             "Data_pag_comis = ?, Comis_paga = ? WHERE Itens = ?")
                  .arg(data::Database::sqlName(kDeliveries)),
              {w.sold, toStored(earned), d->totalCart - w.sold, dateValue(w.returnDate),
               dateValue(w.paymentDate), toStored(w.paid), itens});
}

QString SellerStore::eventTitle()
{
    const QString file = QStringLiteral("identifica.DB");
    // Without the identifica.DB file, or without a row in it, the title is empty.
    if (!m_db.exists(file))
        return QString();
    QSqlQuery q = m_db.exec(file, QStringLiteral("SELECT TITULO FROM %1").arg(data::Database::sqlName(file)));
    return q.next() ? q.value(0).toString() : QString();
}

Cents totalBalanceOwed(const QList<Delivery>& deliveries)
{
    Cents sum = 0;
    for (const Delivery& d : deliveries)
        sum += d.balanceOwed();
    return sum;
}

std::optional<int> parseWholeNumber(const QString& typed)
{
    // Accepts only 1 to 9 digits after trimming, so toInt always fits in an int, up to 999999999.
    // Signs, decimal marks and inner spaces are refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString text = typed.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

} // namespace sales::sellers
