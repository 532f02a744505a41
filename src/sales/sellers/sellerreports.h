#pragma once

#include "report/dataset.h"
#include "report/preparedreport.h"
#include "report/report.h"
#include "sales/sellers/sellerstore.h"

namespace sales::sellers {

// A report form with the records it prints.
struct SellerPrint
{
    report::Report form;
    report::RowDataSet records;
    report::PreparedReport prepare() { return form.prepare(records); }
};

// The list of sellers (TQR_LISTARVEND): code, name, city and phone of every seller, in the
// order given, and the count of sellers.
SellerPrint sellersListPrint(const QList<Seller>& sellers);

// The deliveries with the commission to pay (TQR_CART_ENTREGA): one line per delivery,
// its commission total (cards x commission per card), and the grand totals of cards and
// commission.
SellerPrint deliveriesPrint(const QList<Delivery>& deliveries);

// The general sales report (TQR_Vendas), under the event's title: the deliveries grouped
// by seller with the cards sold, the commission paid and what the seller still has to
// receive, the seller's totals and the grand totals. The deliveries come grouped by seller.
SellerPrint salesPrint(const QList<Delivery>& deliveries, const QString& eventTitle);

} // namespace sales::sellers
