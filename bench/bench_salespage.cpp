// The sales page of a block of 100,000 unsold 75x25 cards with 15 prizes and a rules
// text: the time of writing VendoCartelas.html and the memory the program held before and
// after, which stays flat because the page is streamed to its file. Aims at less than 10
// seconds.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/table.h"
#include "sales/salespage/pagecards.h"
#include "sales/salespage/pagetext.h"
#include "sales/salespage/salespage.h"
#include "sales/salespage/salespagesettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Size of the offered block: the table holds exactly these cards, and the page offers all of them,
// from 1 to kCards.
constexpr int kCards = 100'000;

// ru_maxrss is the process's peak resident size, in kilobytes on Linux. Being a peak it never
// falls, so an after figure equal to the before one means writing the page set no new peak.
long maxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const auto& model = common::CardModel::byNumbers(25);
    data::Database db(QStringLiteral("Bench"));
    db.setFolder(folder.path());
    db.createTable(common::cardtable::definition(model));
    QStringList columns = {QStringLiteral("Cartela"), QStringLiteral("Codigo_cab")};
    QStringList values = {QStringLiteral("i"), QStringLiteral("1")};
    // Only the first chance's number fields are filled, each with a random value from 1 to 75,
    // since abs(random()) % 75 runs from 0 to 74.
    for (int slot = 1; slot <= model.numbers; ++slot) {
        columns << common::CardModel::slotField(slot, 1);
        values << QStringLiteral("abs(random()) % 75 + 1");
    }
    // A recursive count from 1 to kCards feeds one INSERT, so the whole table is written by a
    // single statement.
    db.exec(model.cardTableFile(),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                           "INSERT INTO %2 (%3) SELECT %4 FROM n")
                .arg(kCards)
                .arg(data::Database::sqlName(model.cardTableFile()), columns.join(','), values.join(',')));
    data::Table cards(&db, model.cardTableFile());

    QStringList prizes;
    for (int p = 1; p <= 15; ++p)
        prizes << QStringLiteral("Prêmio número %1 com \"aspas\" & <sinais>").arg(p);
    sales::SalesPageOptions o;
    o.title = QStringLiteral("BINGO BENEFICENTE");
    o.date = QStringLiteral("20/12/26");
    o.time = QStringLiteral("19:30");
    o.prizeCount = 15;
    o.prizeText =
        sales::cardPrizeText(model, sales::prizeListLines(prizes, 15),
                             sales::rulesText({QStringLiteral("Regra um"), QStringLiteral("Regra dois")}));
    o.blockFrom = 1;
    o.blockTo = kCards;
    o.ddd = QStringLiteral("11");
    o.phone = QStringLiteral("987654321");
    o.pixKind = QStringLiteral("CPF");
    o.pixKey = QStringLiteral("123.456.789-00");
    o.sendAddress = QStringLiteral("https://mensagens.example");

    QElapsedTimer clock;
    clock.start();
    // The lookup of offered cards is timed apart from the page, and its card numbers are what the
    // page is written from.
    const auto offered = sales::offeredCards(cards, {1, kCards});
    QList<int> numbers;
    numbers.reserve(offered.size());
    for (const auto& r : offered)
        numbers << r.cartela;
    const double lookup = clock.nsecsElapsed() / 1e9;
    // The baseline is taken after the lookup, so memory the lookup held counts as before the page.
    const long before = maxResidentKb();
    clock.restart();
    const QString path = QDir(folder.path()).filePath(sales::kSalesPageFile);
    // The page's card count is the one writeSalesPage returns, printed beside the lookup's count
    // so the two can be compared.
    const int written = sales::writeSalesPage(path, cards, model, o, numbers);
    const double page = clock.nsecsElapsed() / 1e9;
    std::printf("lookup of %d cards: %.2f s\n", int(offered.size()), lookup);
    std::printf("page of %d cards (%.1f MB): %.2f s (aim: under 10 s)\n", written,
                QFileInfo(path).size() / 1e6, page);
    std::printf("peak memory before the page: %.1f MB, after: %.1f MB\n", before / 1024.0,
                maxResidentKb() / 1024.0);
    return 0;
}
