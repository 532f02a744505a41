// Builds the raffle number bank and prints raffle strips and entry tickets to PDF, and
// prints how fast it went: the 99,999 block on an empty bank, the 9,999 partners on a full
// one, 5,000 two-number raffle tickets (625 pages) and 1,000 tickets with four codes.
// Usage: bench_raffles [output folder]

#include "data/database.h"
#include "raffles/rafflebank.h"
#include "raffles/raffletables.h"
#include "raffles/trel_rifas.h"
#include "report/dataset.h"
#include "report/output.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Wraps the given text as a bold centred paragraph at the head of a small RTF document, followed
// by a fixed, smaller centred prize line; the raffle text and both ticket texts go through it, so
// the three differ only in that first paragraph.
QString rtf(const QString& text)
{
    return QStringLiteral(
               "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red0\\green0\\blue160;}\\pard\\qc"
               "{\\f0\\fs28\\cf1\\b %1}\\par\\pard\\qc{\\f0\\fs18 Pr\\'eamio: 1 bicicleta}}")
        .arg(text);
}

// Prints one run's figures. The PDF time is what remains of the total after preparing, and the
// rate counts pages over the whole total, so 625 pages in 2.5 s give 250 pages/s; a total of 0 ms
// prints 0 instead of dividing by zero.
void print(const char* what, const report::PreparedReport& prepared, qint64 prepareMs, qint64 totalMs)
{
    const double seconds = totalMs / 1000.0;
    std::printf("%s: %lld pages, prepare %.3f s, PDF %.3f s, %.1f pages/s\n", what,
                static_cast<long long>(prepared.pages.size()), prepareMs / 1000.0,
                (totalMs - prepareMs) / 1000.0, seconds > 0 ? prepared.pages.size() / seconds : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when none is set, so the run needs no display but
    // an explicit choice is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Without an argument the PDFs land in the temporary folder and are deleted with it at exit;
    // the bank itself always lives in that folder.
    const QString out = app.arguments().size() > 1 ? app.arguments().at(1) : dir.path();

    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(raffles::bankDefinition());
    raffles::RaffleBank bank(db);
    QElapsedTimer timer;
    timer.start();
    // The two builds must run in this order, because the second figure is of building on the bank
    // the first one filled.
    bank.build(2);
    std::printf("bank, 99,999 block on an empty bank: %.3f s\n", timer.elapsed() / 1000.0);
    timer.restart();
    bank.build(1);
    std::printf("bank, 9,999 partners on a full bank: %.3f s\n", timer.elapsed() / 1000.0);

    {
        raffles::TRel_rifas rel;
        raffles::RafflePage page;
        page.digits = 4;
        page.twoNumbers = true;
        page.text = rtf(QStringLiteral("RIFA BENEFICENTE"));
        page.priceShown = true;
        page.price = QStringLiteral("R$ 5,00");
        rel.setupRaffle(page);
        timer.restart();
        // The timer covers reading the 5,000 ticket rows from the bank as well as laying them out,
        // so the prepare figure includes the query.
        const report::SqlRecordDataSet rows(bank.tickets(raffles::blockAt(1), 1, 5000));
        const auto prepared = rel.QRP_RIFA.prepare(rows);
        const qint64 prepareMs = timer.elapsed();
        // An empty reason means the PDF was written; any other reason goes to stderr and ends the
        // run with status 1.
        if (const QString refused = report::writePdf(prepared, out + QStringLiteral("/rifas.pdf")).reason;
            !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        print("raffles, 5,000 two-number tickets", prepared, prepareMs, timer.elapsed());
    }
    {
        raffles::TRel_rifas rel;
        raffles::TicketPage page;
        page.ticketText = rtf(QStringLiteral("INGRESSO"));
        page.stubText = rtf(QStringLiteral("CANHOTO"));
        page.codes = {true, true, true, true};
        page.stubTextHeightPx = 60;
        rel.setupTickets(page);
        report::RowDataSet rows;
        // Card 42 gives Cod_barra 000042 and QRV CS/0000332598, which is 42 × 7919 padded to ten
        // digits.
        for (int card = 1; card <= 1000; ++card)
            rows.append(
                {{QStringLiteral("Cartela"), card},
                 {QStringLiteral("Cod_barra"), QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))},
                 {QStringLiteral("QRV"),
                  QStringLiteral("CS/%1").arg(card * 7919, 10, 10, QLatin1Char('0'))}});
        // Unlike the raffle run, these rows are built before the timer starts, so only layout and
        // PDF writing are measured.
        timer.restart();
        const auto prepared = rel.ticketReport().prepare(rows);
        const qint64 prepareMs = timer.elapsed();
        if (const QString refused = report::writePdf(prepared, out + QStringLiteral("/ingressos.pdf")).reason;
            !refused.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(refused));
            return 1;
        }
        print("tickets, 1,000 with four codes", prepared, prepareMs, timer.elapsed());
    }
    return 0;
}
