// An import of the validator's records run in a process of its own, for the test that kills
// it in the middle:
//   import_worker <stop>
//       makes an event folder of 4000 prepared cards, the first 2000 of them sold already,
//       prints "FOLDER <path>", imports a file of all 4000 cards into a new batch "LT" and,
//       once the record numbered <stop> is through, prints "STOPPED" and waits to be killed.
#include "../validation/salesfixture.h"
#include "generation/randomsource.h"
#include "sales/exchange/validatorimport.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

namespace {

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        say("uso: import_worker <registro>");
        return 1;
    }
    const int stop = args.at(1).toInt();
    constexpr int cards = 4000;
    try {
        // The folder outlives the kill: the test removes it.
        auto* folder = new salesfixture::SalesFolder(cards, cards);
        folder->dir.setAutoRemove(false);
        folder->db->exec(salesfixture::kCards,
                         QStringLiteral("UPDATE cartelas SET Validado = 'Sim' WHERE Cartela <= ?"),
                         {cards / 2});
        ::exchangefiles::ValidRecordFile file;
        file.exists = true;
        for (int n = 1; n <= cards; ++n) {
            common::TRegCartelaValida r;
            r.Cartela = QString::number(n);
            r.Validado = QStringLiteral("Sim");
            r.Comprador = QStringLiteral("ANA");
            r.Tipo = QStringLiteral("Ch1");
            r.Data = QStringLiteral("13/12/26");
            r.Vendedor = QStringLiteral("7-MARIA");
            file.records.append(r);
        }
        say("FOLDER " + folder->dir.path().toUtf8());
        generation::SecureRandom random;
        sales::exchange::ValidatorImport import(*folder->db, salesfixture::kCards);
        import.checkPreparedCount(cards);
        import.run(file, QStringLiteral("LT"), random, [stop](int done) {
            if (done == stop) {
                say("STOPPED");
        for (;;)
            QThread::sleep(1);
    }
});
say("DONE");
return 0;
}
catch (const std::exception& e)
{
    say(QByteArray("ERRO ") + e.what());
    return 2;
}
}
