/*
 * Drives the raffle and ticket print checks through data-driven QTest rows. It also covers which
 * codes a ticket and its stub carry, and the refusal of a code choice that needs a missing stub.
 * In most rows, the inputs before the one under test are valid, so the expected message marks
 * where the check sequence stops; an empty message means the print passes. The checks reach
 * outside state only through lambdas passed in, and the tests count these calls to show that a
 * check is asked only when its step is reached. Passing rows also confirm the parsed first and
 * last ticket numbers written through the out pointers.
 */
#include "raffles/printchecks.h"
#include "raffles/ticketcodes.h"

#include <QTest>

using raffles::CodeUse;

// The checks before a raffle or ticket print, in their order, and the codes of a ticket.
class TestPrintChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns describe the print form. Block and mode take -1 for nothing chosen, and listPanel
    // says whether the list-format step is shown at all. listFits is the answer the format
    // callback gives, and focus is the field name the refusal reports, empty when none.
    void rafflePrint_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listPanel");
        QTest::addColumn<bool>("listFits");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("choice"); // 0 none, 1 block, 2 list
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("listCount");
        QTest::addColumn<bool>("bankHolds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty expected message, named for readability: rows ending in ok must pass.
        const QString ok;
        // The unsaved-edits refusal wins even though block and mode are also unset, so it is
        // checked first.
        QTest::newRow("unsaved edits first")
            << true << -1 << -1 << true << false << 0 << 0 << ""
            << "" << 0 << false << "Você editou dados da Rifa mas não Gravou."
            << "";
        QTest::newRow("no block") << false << -1 << -1 << true << false << 0 << 0 << ""
                                  << "" << 0 << false << "Favor, escolha o BLOCO DE BILHETES"
                                  << "";
        QTest::newRow("no mode") << false << 0 << -1 << true << false << 0 << 0 << ""
                                 << "" << 0 << false << "Favor, escolha o MODO DE IMPRESSÃO"
                                 << "";
        QTest::newRow("list in the wrong format") << false << 0 << 1 << true << false << 0 << 0 << ""
                                                  << "" << 0 << false << "ATENÇÃO..."
                                                  << "";
        // With the list panel hidden, listFits false is never consulted: the row falls through to
        // the missing-option refusal instead of the format one, and rafflePrint also asserts the
        // callback ran zero times.
        QTest::newRow("list panel hidden: format not asked")
            << false << 0 << 0 << false << false << 0 << 0 << ""
            << "" << 0 << false << "Favor, marque uma das Opções"
            << "";
        // Start, end and bank are valid, but neither the block nor the list option is ticked.
        QTest::newRow("no choice") << false << 0 << 1 << true << true << 0 << 0 << "1"
                                   << "50" << 0 << true << "Favor, marque uma das Opções"
                                   << "";
        // Start and end errors name the edit field in focus: ED_INI for the start, ED_FIM for the
        // end.
        QTest::newRow("start empty") << false << 0 << 0 << false << true << 0 << 1 << ""
                                     << "50" << 0 << true << "Favor, informe o número em \"Do Bilhete:\"."
                                     << "ED_INI";
        QTest::newRow("start 0") << false << 0 << 0 << false << true << 0 << 1 << "0"
                                 << "50" << 0 << true << "O valor \"0\" em \"Do Bilhete:\" não é válido"
                                 << "ED_INI";
        // A comma is not accepted in a whole number, so 5,5 is refused.
        QTest::newRow("end with comma") << false << 0 << 0 << false << true << 0 << 1 << "1"
                                        << "5,5" << 0 << true << "O valor \"5,5\" em \"ATÉ\" não é válido"
                                        << "ED_FIM";
        // For block 1 with type 1, the reported range is 1 to 5000, so 5001 is refused; the next
        // row shows 5000 itself passes, making the upper bound inclusive.
        QTest::newRow("end beyond the block") << false << 1 << 0 << false << true << 1 << 1 << "1"
                                              << "5001" << 0 << true
                                              << "Você está tentado imprimir um Bilhete ACIMA do Limite do "
                                                 "Bloco Escolhido. Seu Limite para imprimir, "
                                                 "está entre o Bilhete 1 e 5000"
                                              << "ED_FIM";
        QTest::newRow("end at the block's last") << false << 1 << 0 << false << true << 1 << 1 << "1"
                                                 << "5000" << 0 << true << ok << "";
        // A list print is bounded by listCount instead of a block: with 2 listed entries the range
        // is 1 to 2, and end 3 is refused.
        QTest::newRow("end beyond the list") << false << 0 << 1 << true << true << 0 << 2 << "1"
                                             << "3" << 2 << false
                                             << "Você está tentado imprimir um Bilhete ACIMA do Limite da "
                                                "Lista de Repetidos Digitada. Seu Limite "
                                                "para imprimir, está entre o Bilhete 1 e 2"
                                             << "ED_FIM";
        // bankHolds is false here, yet the list print passes, so the bank's answer does not stop a
        // list print.
        QTest::newRow("list print needs no bank") << false << 0 << 1 << true << true << 0 << 2 << "1"
                                                  << "2" << 2 << false << ok << "";
        // The last check: a block print on a valid range is refused when the bank callback answers
        // false.
        QTest::newRow("bank lacks the block")
            << false << 2 << 0 << false << true << 1 << 1 << "1"
            << "50" << 0 << false
            << "O Banco de Números da Rifa não contém o bloco DE 0 À 99.999 com os 2º números. Pressione F10"
            << "";
    }

    void rafflePrint()
    {
        QFETCH(bool, editing);
        QFETCH(int, block);
        QFETCH(int, mode);
        QFETCH(bool, listPanel);
        QFETCH(bool, listFits);
        QFETCH(int, type);
        QFETCH(int, choice);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, listCount);
        QFETCH(bool, bankHolds);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        raffles::RafflePrintRequest r;
        r.editing = editing;
        r.blockIndex = block;
        r.printMode = mode;
        r.listPanelShown = listPanel;
        r.type = raffles::TicketType(type);
        // The single choice column maps to the two flags, so at most one of printBlock and
        // printList is set in any row.
        r.printBlock = choice == 1;
        r.printList = choice == 2;
        r.start = start;
        r.end = end;
        r.listCount = listCount;
        int formatAsked = 0;
        // Counts its calls and returns an empty Message when the list fits, or an error whose text
        // starts with the ATENÇÃO... prefix the data expects when it does not.
        auto format = [&] {
            ++formatAsked;
            return listFits ? platform::messages::Message{}
                            : platform::messages::message(platform::messages::Kind::Error,
                                                          QStringLiteral("ATENÇÃO...Seu Bilhete"));
        };
        int first = 0, last = 0;
        const auto refusal = raffles::checkRafflePrint(
            r, format, [&] { return bankHolds; }, &first, &last);
        if (message.isEmpty()) {
            QVERIFY2(!refusal, refusal ? qPrintable(refusal->message.text) : "");
            QCOMPARE(first, start.toInt());
            QCOMPARE(last, end.toInt());
        } else {
            QVERIFY(refusal);
            // Messages are compared by prefix, so long texts need only their opening in the data.
            QVERIFY2(refusal->message.text.startsWith(message), qPrintable(refusal->message.text));
            QCOMPARE(refusal->focus, focus);
        }
        // Shows the format callback is lazy: a hidden list panel must never trigger it.
        if (!listPanel)
            QCOMPARE(formatAsked, 0);
    }

    // Columns are the raw DE and ATÉ texts and the count of prepared cards as text, empty for
    // none. Then come the unsaved-edit flag, whether tickets carry a QR code, and how many cards
    // in the range the callback reports as lacking a security code.
    void ticketPrint_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("qr");
        QTest::addColumn<int>("lacking");
        QTest::addColumn<QString>("message");
        QTest::newRow("1 to 50 of 1000") << "1"
                                         << "50"
                                         << "1000" << false << true << 0 << "";
        // Start is checked for being filled, then end for being whole, then start for being at
        // least 1.
        QTest::newRow("start empty") << ""
                                     << "50"
                                     << "1000" << false << false << 0
                                     << "Favor, informe o número em \"DE:\".";
        QTest::newRow("end not whole")
            << "1"
            << "abc"
            << "1000" << false << false << 0 << "O valor \"abc\" em \"ATÉ\" não é válido";
        QTest::newRow("start below 1")
            << "0"
            << "5"
            << "1000" << false << false << 0 << "O valor \"0\" em \"DE:\" não é válido";
        // An empty total means no cards were prepared, and this is refused before any range
        // comparison.
        QTest::newRow("no cards prepared")
            << "1"
            << "50"
            << "" << false << false << 0 << "Nenhuma cartela foi preparada para o evento";
        // Editing is true here too, yet the range-beyond-total refusal appears, so that check
        // comes before unsaved edits; end 1001 exceeds total 1000.
        QTest::newRow("beyond the prepared cards")
            << "1"
            << "1001"
            << "1000" << true << false << 0
            << "Não é possível imprimir ingressos além das 1000 cartelas preparadas para o evento!";
        QTest::newRow("unsaved edits")
            << "1"
            << "50"
            << "1000" << true << false << 0 << "Você editou dados do Bilhete mas não Gravou.";
        // With QR on and 7 cards lacking a code, the refusal opens with that count.
        QTest::newRow("cards without security code") << "1"
                                                     << "50"
                                                     << "1000" << false << true << 7
                                                     << "7 cartela(s) do intervalo ainda não têm Código de "
                                                        "Segurança.";
        // The same 7 lacking cards, but with QR off the counter is never asked and the print
        // passes.
        QTest::newRow("no QR: codes not asked") << "1"
                                                << "50"
                                                << "1000" << false << false << 7 << "";
    }

    void ticketPrint()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, total);
        QFETCH(bool, editing);
        QFETCH(bool, qr);
        QFETCH(int, lacking);
        QFETCH(QString, message);
        raffles::TicketPrintRequest r{start, end, total, editing, qr};
        int asked = 0;
        int first = 0, last = 0;
        const auto refusal = raffles::checkTicketPrint(
            r,
            [&](int a, int b) {
                ++asked;
                // Answers lacking only for the range 1 to 50, which every row reaching this step
                // uses; any other range returns -1.
                return a == 1 && b == 50 ? lacking : -1;
            },
            &first, &last);
        if (message.isEmpty()) {
            QVERIFY2(!refusal, refusal ? qPrintable(refusal->message.text) : "");
            // Every passing row prints 1 to 50, so the parsed bounds are compared with constants.
            QCOMPARE(first, 1);
            QCOMPARE(last, 50);
        } else {
            QVERIFY(refusal);
            QVERIFY2(refusal->message.text.startsWith(message), qPrintable(refusal->message.text));
        }
        // The counter is asked exactly once when QR is on and the earlier checks pass, whether it
        // then finds cards lacking (refusal) or none (pass); with QR off it is asked zero times.
        QCOMPARE(asked, qr && message.isEmpty() ? 1 : (qr && lacking ? 1 : 0));
    }

    // codes encodes four flags as a string, Q or B when set and - when not; e.g. Q-BB means a QR
    // only on the ticket and bar codes on both. stubHeight is the pixel height expected for the
    // stub text.
    void ticketCodes_data()
    {
        QTest::addColumn<bool>("withStub");
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("codes"); // ticket QR, stub QR, ticket bars, stub bars
        QTest::addColumn<int>("stubHeight");
        // The expected stub text height follows what the stub carries: 60 when it has a QR, 90
        // when it has only a bar code, and 130 when it has neither.
        QTest::newRow("stub, QR both, no bars") << true << "Bilhete e Canhoto"
                                                << "Nenhum"
                                                << "QQ--" << 60;
        QTest::newRow("stub, QR ticket, bars both") << true << "So no Bilhete"
                                                    << "Bilhete e Canhoto"
                                                    << "Q-BB" << 90;
        QTest::newRow("stub, both ticket only") << true << "So no Bilhete"
                                                << "So no Bilhete"
                                                << "Q-B-" << 130;
        QTest::newRow("stub, none") << true << "Nenhum"
                                    << "Nenhum"
                                    << "----" << 130;
        QTest::newRow("stub, all four") << true << "Bilhete e Canhoto"
                                        << "Bilhete e Canhoto"
                                        << "QQBB" << 60;
        QTest::newRow("no stub, ticket only") << false << "So no Bilhete"
                                              << "So no Bilhete"
                                              << "Q-B-" << 130;
        // Without a stub, a ticket-and-stub choice falls back to the ticket alone instead of
        // failing.
        QTest::newRow("no stub holding both") << false << "Bilhete e Canhoto"
                                              << "Bilhete e Canhoto"
                                              << "Q-B-" << 130;
        // Empty texts map to a use that places no code anywhere.
        QTest::newRow("blank fields") << true << ""
                                      << ""
                                      << "----" << 130;
    }

    void ticketCodes()
    {
        QFETCH(bool, withStub);
        QFETCH(QString, qr);
        QFETCH(QString, barcode);
        QFETCH(QString, codes);
        QFETCH(int, stubHeight);
        const auto c = raffles::ticketCodes(withStub, raffles::codeUseOf(qr), raffles::codeUseOf(barcode));
        // Builds the same four-character pattern from the returned flags, so a mismatch shows
        // every position at once.
        const QString got = QString(c.ticketQr ? "Q" : "-") + (c.stubQr ? "Q" : "-") +
                            (c.ticketBarcode ? "B" : "-") + (c.stubBarcode ? "B" : "-");
        QCOMPARE(got, codes);
        QCOMPARE(raffles::stubTextHeightPx(c), stubHeight);
    }

    // An empty message means the choice is allowed; only ticket-and-stub without a stub is
    // refused, with separate wording for QR and for bar codes.
    void codeChoiceWithoutStub_data()
    {
        QTest::addColumn<bool>("withStub");
        QTest::addColumn<QString>("use");
        QTest::addColumn<bool>("qr");
        QTest::addColumn<QString>("message");
        QTest::newRow("stub takes both") << true << "Bilhete e Canhoto" << true << "";
        QTest::newRow("no stub, ticket only") << false << "So no Bilhete" << true << "";
        QTest::newRow("no stub, QR both") << false << "Bilhete e Canhoto" << true
                                          << "Você escolheu a opção de SEM CANHOTO portanto não pode usar "
                                             "essa opçao BILHETE E CANHOTO no QrCode!";
        QTest::newRow("no stub, bars both")
            << false << "Bilhete e Canhoto" << false
            << "Você escolheu a opção SEM CANHOTO portanto não pode usar essa opçao "
               "BILHETE E CANHOTO no Código de Barra!";
    }

    void codeChoiceWithoutStub()
    {
        QFETCH(bool, withStub);
        QFETCH(QString, use);
        QFETCH(bool, qr);
        QFETCH(QString, message);
        // Compared exactly, not by prefix, so these texts must match to the character, including
        // the different wording of the QR and bar code messages.
        QCOMPARE(raffles::refuseCodeChoice(withStub, raffles::codeUseOf(use), qr).text, message);
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestPrintChecks)
#include "tst_printchecks.moc"
