// The rules of card images and the sent cards: the card list of the print panel, the
// marks in the card table, the list of marked cards, the buyer's phone, the greeting and
// the send page, and the image folder.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "designer/cardimages/cardlist.h"
#include "designer/cardimages/imagefolder.h"
#include "designer/cardimages/messaging.h"
#include "designer/cardimages/sentcards.h"
#include "drivecallrecorder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace designer::cardimages;
namespace m = platform::messages;

namespace {

// A card table of the 75x20 model with cards 1..8: card 4 is not prepared; 2, 3 and 7 are
// marked as sent; 7 has no authentication code.
struct CardTable
{
    // The folder is removed with the fixture, so every test that builds a CardTable starts from a
    // fresh table with only the eight rows below.
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    // Every query names this table file and quotes it through sqlName, so the table is found by
    // the same name the functions under test use for model 20.
    const QString file = common::CardModel::byNumbers(20).cardTableFile();

    // setFolder comes before createTable and the inserts, so the table and its rows are made
    // inside the temporary folder.
    CardTable()
    {
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
        // Fields follow the column order of the INSERT: card to Cartela, prepared to Codigo_cab,
        // buyer to Identifica, city to Cidade, lot to Lote, aut to AutDigital, sent to Env_online,
        // phone to Fone.
        struct Row
        {
            int card;
            int prepared;
            const char *buyer, *city, *lot, *aut, *sent, *phone;
        };
        // Lots and cities are chosen for the filter cases: XAB1 holds AB but not at the start, A%B
        // and A_B hold the LIKE wildcard characters, and O'HARA holds a quote.
        const Row rows[] = {
            {1, 1, "ANA", "CAMPINAS", "AB12", "A1", "", "(11) 98765-4321"},
            {2, 1, "BETO", "CAMPINAS", "AB7", "A2", "S", "21 3333-4444"},
            {3, 1, "CAIO", "SANTOS", "XAB1", "A3", "S", "12345678"},
            {4, 0, "DORA", "SANTOS", "AB1", "A4", "S", ""},
            {5, 1, "EVA", "O'HARA", "A%B", "A5", "", ""},
            {6, 1, "FABIO", "CAMPINAS", "AB1", "A6", "", ""},
            {7, 1, "GIL", "SANTOS", "A_B", "", "S", ""},
            {8, 1, "HELO", "CAMPINAS", "AB1", "A8", "", ""},
        };
        // Pago is built from the card number padded to two digits, so card 2 gets day 02, which
        // the sent list must show day first, as checked in sentListFilters.
        for (const Row& r : rows)
            db.exec(
                file,
                QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab, Identifica, Cidade, Lote, AutDigital, "
                               "Env_online, Fone, Pago) VALUES (?,?,?,?,?,?,?,?,?)")
                    .arg(data::Database::sqlName(file)),
                {r.card, r.prepared, r.buyer, r.city, r.lot, r.aut, r.sent, r.phone,
                 QStringLiteral("2026-12-%1").arg(r.card, 2, 10, QLatin1Char('0'))});
    }

    QString sent(int card)
    {
        QSqlQuery q = db.exec(
            file,
            QStringLiteral("SELECT Env_online FROM %1 WHERE Cartela = ?").arg(data::Database::sqlName(file)),
            {card});
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
};

// Keeps the list's own order, so each comparison checks the order of the cards as well as which
// cards are present.
QList<int> cardsOf(const SentList& list)
{
    QList<int> cards;
    for (const SentCard& c : list.cards)
        cards.append(c.card);
    return cards;
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data supplies the rows for
// the slot of the same name without the suffix.
class TestCardImageRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cardList_data();
    void cardList();
    void badCardList_data();
    void badCardList();
    void rangeAndEntries();
    void marksOnlyPreparedCards();
    void stopTexts();
    void sentListFilters_data();
    void sentListFilters();
    void sentCityWhateverItsCapitals_data();
    void sentCityWhateverItsCapitals();
    void filterRefusals_data();
    void filterRefusals();
    void phoneSplit_data();
    void phoneSplit();
    void greetingByTime_data();
    void greetingByTime();
    void sendUrlParsesBack();
    void sendUrlRefusesOtherAddresses_data();
    void sendUrlRefusesOtherAddresses();
    void emptyingTheFolderKeepsSubFolders();
    void imageReachesTheDriveWhole();
};

void TestCardImageRules::cardList_data()
{
    // Columns: the text as typed, its form after terminatedList, whether that form counts as range
    // text, and the cards parseCardList returns.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("terminated");
    QTest::addColumn<bool>("range");
    QTest::addColumn<QList<int>>("cards");
    QTest::newRow("no list") << "0;"
                             << "0;" << true << QList<int>{0};
    // A single number gets the closing ";" appended.
    QTest::newRow("one card without ;") << "12"
                                        << "12;" << false << QList<int>{12};
    QTest::newRow("in the order typed") << "250;4;1025"
                                        << "250;4;1025;" << false << QList<int>{250, 4, 1025};
    // Duplicates are kept and nothing is sorted.
    QTest::newRow("twice is twice") << "7;7;"
                                    << "7;7;" << false << QList<int>{7, 7};
    // Far beyond 50 characters: every number is taken.
    QList<int> many;
    QStringList typed;
    // Thirty four-digit numbers and 29 separators make 149 characters; every one must still be
    // parsed.
    for (int n = 1001; n <= 1030; ++n) {
        many << n;
        typed << QString::number(n);
    }
    QTest::newRow("long list") << typed.join(';') << typed.join(';') + ";" << false << many;
}

void TestCardImageRules::cardList()
{
    QFETCH(QString, typed);
    QFETCH(QString, terminated);
    QFETCH(bool, range);
    QFETCH(QList<int>, cards);
    QCOMPARE(terminatedList(typed), terminated);
    // isRangeText is given the terminated form, the same text the panel keeps in its field.
    QCOMPARE(isRangeText(terminatedList(typed)), range);
    // parseCardList is fed the expected terminated text rather than the output of terminatedList,
    // so a parsing fault is reported apart from a terminating fault.
    QCOMPARE(parseCardList(terminated), cards);
}

void TestCardImageRules::badCardList_data()
{
    QTest::addColumn<QString>("typed");
    // The expected error texts are compared word for word against UserError::text().
    QTest::addColumn<QString>("error");
    QTest::newRow("empty field") << ""
                                 << "'' não é um número inteiro válido.";
    QTest::newRow("a letter") << "12;x;"
                              << "'x' não é um número inteiro válido.";
    QTest::newRow("seven digits")
        << "1234567;"
        << "'1234567' não é um número de cartela válido: use números de 0 a 999999.";
}

// An empty field becomes ";", whose empty token is no number: the error names it.
void TestCardImageRules::badCardList()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    // Only the empty field is exempt, because its terminated form may read as range text. Every
    // other bad entry must not.
    QVERIFY(!isRangeText(terminatedList(typed)) || typed.isEmpty());
    // parseCardList must throw a UserError. Returning normally fails the row.
    try {
        parseCardList(terminatedList(typed));
        QFAIL("the list was taken");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), error);
    }
}

void TestCardImageRules::rangeAndEntries()
{
    // A backwards range yields no cards rather than an error. Both ends are inclusive, so (4, 4)
    // yields one card.
    QCOMPARE(rangeCards(5, 3), QList<int>{});
    QCOMPARE(rangeCards(4, 4), QList<int>{4});
    // The parentheses keep the commas inside the braces from being split as QCOMPARE macro
    // arguments.
    QCOMPARE(rangeCards(9, 11), (QList<int>{9, 10, 11}));
    // Entry texts pad the card to six digits, while file names use the bare number.
    QCOMPARE(entryText(7), QStringLiteral("Cartela 000007"));
    QCOMPARE((RenderEntry{1025, false}.text()), QStringLiteral("Cartela 001025"));
    // The second member set to true adds " - OK", which the panel shows for a card already
    // rendered.
    QCOMPARE((RenderEntry{7, true}.text()), QStringLiteral("Cartela 000007 - OK"));
    QCOMPARE(imageFileName(250), QStringLiteral("Cartela250.jpg"));
}

// Marks go to prepared cards only, all in one write; a card not prepared stays unmarked.
void TestCardImageRules::marksOnlyPreparedCards()
{
    CardTable t;
    markSent(t.db, 20, {1, 4, 6, 99});
    QCOMPARE(t.sent(1), QStringLiteral("S"));
    QCOMPARE(t.sent(6), QStringLiteral("S"));
    QCOMPARE(t.sent(4), QStringLiteral("S")); // was marked before, not prepared: untouched
    // Card 8 was not in the list, so it stays empty.
    QCOMPARE(t.sent(8), QString());
    // No row is created for card 99, which has no row in the table.
    QCOMPARE(t.sent(99), QStringLiteral("<none>"));
    // clearSent leaves an empty string in place of "S".
    clearSent(t.db, 20, 6);
    QCOMPARE(t.sent(6), QString());

    // In 4..8 only 4 and 7 still carry "S" (6 was just cleared). Card 4 has Codigo_cab 0 and is
    // skipped, so 7 is the answer.
    QCOMPARE(firstMarkedInRange(t.db, 20, 4, 8), std::optional<int>(7));
    QCOMPARE(firstMarkedInRange(t.db, 20, 1, 8), std::optional<int>(1));
    QCOMPARE(firstMarkedInRange(t.db, 20, 4, 6), std::nullopt); // 4 is not prepared
    // isMarked also requires a prepared card: card 4 holds "S" yet is not reported.
    QVERIFY(isMarked(t.db, 20, 2));
    QVERIFY(!isMarked(t.db, 20, 4));
    // The phone comes back exactly as stored, punctuation included. A missing row gives an empty
    // string.
    QCOMPARE(storedPhone(t.db, 20, 1), QStringLiteral("(11) 98765-4321"));
    QCOMPARE(storedPhone(t.db, 20, 99), QString());
}

void TestCardImageRules::stopTexts()
{
    // The stop texts are compared verbatim, repeated word included, and the card number is not
    // padded.
    QCOMPARE(rangeStopText(7),
             QStringLiteral(
                 "A cartela Nº 7 no intervalo de geração solicitada ja foi Validada e Gerada imagem. Entre "
                 "na Guia GERADAS IMAGENS e Exclua essa cartela da Lista clicando com com o Botão "
                 "Direito nela para Refazer o processo de Gerar!"));
    QCOMPARE(listStopText(250),
             QStringLiteral("A cartela Nº 250 ja foi Validada e Gerada imagem. Exclua essa cartela "
                            "da Lista ao Lado clicando com com o Botão Direito nela!"));
}

void TestCardImageRules::sentListFilters_data()
{
    // A filter of -1 means the unfiltered list from sentCards. A notice of -1 means no notice is
    // expected; otherwise the column holds the expected Kind.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("cards");
    QTest::addColumn<int>("notice");
    // The unfiltered list holds every card with "S", in card order, including card 4, which is not
    // prepared.
    QTest::newRow("every marked card") << -1 << "" << QList<int>{2, 3, 4, 7} << -1;
    // The value is trimmed before it is read as a card number.
    QTest::newRow("card") << int(SentFilter::Card) << " 3 " << QList<int>{3} << -1;
    // An unmarked card gives an empty list with a Warning notice instead of a thrown error.
    QTest::newRow("card not marked") << int(SentFilter::Card) << "5" << QList<int>{} << int(m::Kind::Warning);
    QTest::newRow("city in any case") << int(SentFilter::City) << "santos" << QList<int>{3, 4, 7} << -1;
    // Among the marked cards, AB7 (card 2) and AB1 (card 4) begin with AB. XAB1 (card 3) holds it
    // only in the middle.
    QTest::newRow("lot begins with") << int(SentFilter::Lot) << "ab" << QList<int>{2, 4} << -1;
    // The underscore is matched literally. Taken as a wildcard, "a_" would also catch AB7 and AB1
    // of cards 2 and 4.
    QTest::newRow("lot wildcard typed") << int(SentFilter::Lot) << "a_" << QList<int>{7} << -1;
    // The quote is passed as data without error. O'HARA belongs to card 5, which is not marked, so
    // the list is empty.
    QTest::newRow("quote in a city") << int(SentFilter::City) << "o'hara" << QList<int>{} << -1;
    // Card 7 is the only marked card with an empty AutDigital. The typed value plays no part.
    QTest::newRow("without authentication")
        << int(SentFilter::NoAuthentication) << "ignored" << QList<int>{7} << -1;
}

void TestCardImageRules::sentListFilters()
{
    QFETCH(int, filter);
    QFETCH(QString, value);
    QFETCH(QList<int>, cards);
    QFETCH(int, notice);
    CardTable t;
    const SentList list =
        filter < 0 ? sentCards(t.db, 20) : filteredSentCards(t.db, 20, SentFilter(filter), value);
    QCOMPARE(cardsOf(list), cards);
    // The notice must be empty exactly when the row expects none.
    QCOMPARE(list.notice.isEmpty(), notice < 0);
    if (notice >= 0)
        QCOMPARE(int(list.notice.kind), notice);
    // The first card of the unfiltered list is card 2. Its buyer and phone are copied as stored,
    // and Pago is shown day/month/year.
    if (filter < 0) {
        const SentCard& c = list.cards.first();
        QCOMPARE(c.comprador, QStringLiteral("BETO"));
        QCOMPARE(c.fone, QStringLiteral("21 3333-4444"));
        QCOMPARE(c.pago, QStringLiteral("02/12/2026"));
    }
}

// The city filter upper-cases every letter, accents included, of the value and of the
// stored cities: a city stored with only a-z in capitals, as typing once stored it, is found.
void TestCardImageRules::sentCityWhateverItsCapitals_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("cards");
    // Rows 9, 10 and 11 differ only in the case of their letters, the accented one included. Row
    // 12 has no accent.
    QTest::newRow("typed in lower case") << "são paulo/sp" << QList<int>{9, 10, 11};
    QTest::newRow("typed in capitals") << "SÃO PAULO/SP" << QList<int>{9, 10, 11};
    // Upper-casing keeps the accent, so the unaccented value matches only row 12.
    QTest::newRow("without the accent") << "sao paulo/sp" << QList<int>{12};
    QTest::newRow("blanks around") << " são paulo/sp " << QList<int>{9, 10, 11};
}

void TestCardImageRules::sentCityWhateverItsCapitals()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, cards);
    CardTable t;
    const QStringList cities = {QStringLiteral("SãO PAULO/SP"), QStringLiteral("SÃO PAULO/SP"),
                                QStringLiteral("São Paulo/SP"), QStringLiteral("SAO PAULO/SP")};
    // The extra rows are prepared (Codigo_cab 1) and marked, and numbered 9 upward in the order of
    // the list above.
    for (int i = 0; i < cities.size(); ++i)
        t.db.exec(
            t.file,
            QStringLiteral("INSERT INTO %1 (Cartela, Codigo_cab, Cidade, Env_online) VALUES (?, 1, ?, 'S')")
                .arg(data::Database::sqlName(t.file)),
            {9 + i, cities.at(i)});
    QCOMPARE(cardsOf(filteredSentCards(t.db, 20, SentFilter::City, value)), cards);
}

void TestCardImageRules::filterRefusals_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    // A value of blanks counts as no value.
    QTest::newRow("no value") << int(SentFilter::City) << "   "
                              << "Favor digite alguma informação para Filtragem de Dados";
    QTest::newRow("card no number") << int(SentFilter::Card) << "3a"
                                    << "'3a' não é um número inteiro válido.";
}

void TestCardImageRules::filterRefusals()
{
    QFETCH(int, filter);
    QFETCH(QString, value);
    QFETCH(QString, error);
    CardTable t;
    try {
        filteredSentCards(t.db, 20, SentFilter(filter), value);
        QFAIL("the filter ran");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(), error);
    }
    // Without authentication takes no value: an empty field is fine.
    QCOMPARE(cardsOf(filteredSentCards(t.db, 20, SentFilter::NoAuthentication, QString())), QList<int>{7});
}

void TestCardImageRules::phoneSplit_data()
{
    // Columns: the stored phone, the temporary area code, the expected area code and number, and
    // whether the default-area-code warning is raised.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<QString>("ddd");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("warn");
    // The digits 11987654321 split into the first two as area code and the remaining nine as
    // number.
    QTest::newRow("area code and punctuation") << "(11) 98765-4321"
                                               << ""
                                               << "11"
                                               << "987654321" << false;
    // Ten digits already carry an area code, so the temporary 47 is not used.
    QTest::newRow("ten digits") << "2133334444"
                                << "47"
                                << "21"
                                << "33334444" << false;
    // Fifteen digits: 11 becomes the area code and the rest is cut to its first eleven digits.
    QTest::newRow("number cut at eleven") << "11 1234567890123"
                                          << ""
                                          << "11"
                                          << "12345678901" << false;
    // Eight digits lack an area code. The temporary one is used and the warning is raised.
    QTest::newRow("eight digits, temporary code") << "3333-4444"
                                                  << "21"
                                                  << "21"
                                                  << "33334444" << true;
    // Without a temporary code the area code stays empty, and there is no warning.
    QTest::newRow("eight digits, no temporary code") << "3333-4444"
                                                     << ""
                                                     << ""
                                                     << "33334444" << false;
    // With no digits both fields stay empty, and the temporary code is not applied.
    QTest::newRow("no digits") << "não tem"
                               << "21"
                               << ""
                               << "" << false;
}

void TestCardImageRules::phoneSplit()
{
    QFETCH(QString, stored);
    QFETCH(QString, temporary);
    QFETCH(QString, ddd);
    QFETCH(QString, number);
    QFETCH(bool, warn);
    const PhoneFields f = splitPhone(stored, temporary);
    QCOMPARE(f.ddd, ddd);
    QCOMPARE(f.number, number);
    QCOMPARE(f.warnDefaultDdd, warn);
}

void TestCardImageRules::greetingByTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("opening");
    // Each boundary time belongs to the later period: 12:00:00 is afternoon and 18:00:00 is
    // evening.
    QTest::newRow("midnight") << QTime(0, 0) << "Bom dia";
    QTest::newRow("11:59:59") << QTime(11, 59, 59) << "Bom dia";
    QTest::newRow("12:00:00") << QTime(12, 0) << "Boa tarde";
    QTest::newRow("17:59:59") << QTime(17, 59, 59) << "Boa tarde";
    QTest::newRow("18:00:00") << QTime(18, 0) << "Boa noite";
    QTest::newRow("23:59:59") << QTime(23, 59, 59) << "Boa noite";
}

void TestCardImageRules::greetingByTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, opening);
    // The greeting is the opening followed by one fixed sentence.
    QCOMPARE(greeting(time),
             opening +
                 QStringLiteral(", estou enviando cartela(s) comprada(s) pelo(a) sr(a) para o sorteio:"));
}

// The link read back gives the phone as digits and the greeting exactly, whatever the
// typed fields held.
void TestCardImageRules::sendUrlParsesBack()
{
    // The text carries &, #, +, % and ?, which must be percent-encoded to survive in the query.
    const QString text = greeting(QTime(18, 30)) + QStringLiteral(" & #1 + 100% =?");
    // Only digits are kept from the typed fields, with 55 put in front: 55 + 21 + 987654321 gives
    // 5521987654321. The "&x=y" adds no query item.
    const QUrl url = sendUrl(QStringLiteral("https://envio.example.net/"), QStringLiteral("(21)"),
                             QStringLiteral("9 8765-4321&x=y"), text);
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    QCOMPARE(url.host(), QStringLiteral("envio.example.net"));
    // The host of the given address is kept, and the path "/send" is used.
    QCOMPARE(url.path(), QStringLiteral("/send"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("5521987654321"));
    QCOMPARE(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);
    // The encoded URL holds no raw space.
    QVERIFY(!url.toEncoded().contains(' '));
    QCOMPARE(defaultSendAddress().left(8), QStringLiteral("https://"));
}

void TestCardImageRules::sendUrlRefusesOtherAddresses_data()
{
    QTest::addColumn<QString>("address");
    // Rows cover a file URL, https without a host, a script scheme and an empty address.
    QTest::newRow("a program") << "file:///usr/bin/xterm";
    QTest::newRow("no host") << "https://";
    QTest::newRow("other scheme") << "javascript:alert(1)";
    QTest::newRow("empty") << "";
}

void TestCardImageRules::sendUrlRefusesOtherAddresses()
{
    QFETCH(QString, address);
    // Each address makes sendUrl throw a UserError.
    QVERIFY_THROWS_EXCEPTION(common::UserError, sendUrl(address, "11", "987654321", "Bom dia"));
}

// Emptying the folder deletes its files, leaves its sub-folders with what they hold, and
// refuses a folder that is not there.
// A card image sent to a buyer is on the drive, whole, under the card's name: the picture's
// writer fills a temporary file that is synced before it replaces an image of an earlier
// run, and the folder is synced after (once a run's last image is written).
void TestCardImageRules::imageReachesTheDriveWhole()
{
    QTemporaryDir dir;
    const QString path = designer::cardimages::imageFilePath(dir.path(), 250);
    {
        // An image of an earlier run is put under the same name first, so the new image has to
        // replace it.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("imagem anterior");
    }
    // The recorder notes drive calls while in scope. wholeWriteFault returns an empty text when
    // the write, sync and replace were done in the required order.
    testsupport::DriveCallRecorder recorder;
    // The writer reports success only when all 11 bytes were written.
    designer::cardimages::saveImageWhole(path, [](QIODevice& out) { return out.write("imagem nova") == 11; });
    designer::cardimages::syncImageFolder(dir.path());
    const QString fault = recorder.wholeWriteFault(path);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("imagem nova"));
    // Hidden files are listed too, so a leftover temporary file beside the image would show up
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Cartela250.jpg")});
}

void TestCardImageRules::emptyingTheFolderKeepsSubFolders()
{
    QTemporaryDir dir;
    // The image folder lies under the given path. mkpath creates it along with the sub-folder.
    const QString folder = imageFolder(dir.path());
    QVERIFY(QDir().mkpath(QDir(folder).filePath("guardadas")));
    for (const QString& name : {QStringLiteral("Cartela1.jpg"), QStringLiteral("nota.txt"),
                                QStringLiteral("guardadas/Cartela9.jpg")}) {
        QFile f(QDir(folder).filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    emptyImageFolder(folder);
    // entryList without recursion checks only the folder's own files, which must all be gone.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{});
    QVERIFY(QFile::exists(QDir(folder).filePath("guardadas/Cartela9.jpg")));
    // A folder that does not exist is refused with a UserError.
    QVERIFY_THROWS_EXCEPTION(common::UserError, emptyImageFolder(QDir(dir.path()).filePath("naoexiste")));
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, since these rules need no widgets.
QTEST_GUILESS_MAIN(TestCardImageRules)
#include "tst_cardimagerules.moc"
