#pragma once

// The validations a validator folder keeps, and the transfer made into it again: the one table
// of cases the transfer's tests and the validator's own share. The folder was transferred for
// the event's 75x20 bank of 500 prepared cards and holds 2 validations; between the two
// transfers the bank goes on as it was, or is another event's, or this event's bank ends its
// bingo with "Zerar", is restored from a backup or loses its mark file; the new transfer is of
// as many prepared cards or more.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/bankmark.h"
#include "generation/cardgenerator.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "generation/recreation.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <memory>

namespace testsupport {

// Columns: unmarked (the folder was written before banks had a mark), change (what became of
// the bank between the transfers, renewals in order separated by ", ": "", "outro evento",
// "Zerar", "restauração", "marca perdida", "Recriar", "F12", "novo banco"), prepared (the new
// transfer's count), told (how the text told of the validations kept begins; empty: nothing is
// told), advice (what the text advises, found anywhere in it), imports (what the main
// program's import does with the validations exported from that folder: "importa" as always,
// "avisa" imports after words that it cannot be checked, "recusa" writes no card), importTold
// (what the import's words hold).
inline void addValidationBankRows()
{
    QTest::addColumn<bool>("unmarked");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("advice");
    QTest::addColumn<QString>("imports");
    QTest::addColumn<QString>("importTold");
    const QString other = QStringLiteral(
        "A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas para o banco de "
        "cartelas de outro evento (cartelas 75x20, 500 preparadas); a transferência atual é de cartelas "
        "75x20, %1 preparadas, de outro banco de cartelas.\n\nNada disso foi apagado");
    const QString thisEvent =
        QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em "
                       "CartelasValidas.dat, feitas para o banco de cartelas deste evento ");
    const QString zeroed = thisEvent + QStringLiteral("antes do \"Zerar\" que encerrou aquele bingo em ");
    const QString otherEvent =
        QStringLiteral("até que elas sejam exportadas e importadas no evento em que foram feitas");
    const QString keepNotImport =
        QStringLiteral("guarde o arquivo exportado, mas não as importe neste evento");
    const QString renumbered = QStringLiteral("as cartelas deste banco receberam outros números");
    const QString importZeroed = QStringLiteral("são do bingo que o \"Zerar\" em ");
    QTest::newRow("same bank, same count")
        << false << QString() << 500 << QString() << QString() << "importa" << QString();
    QTest::newRow("same bank, more cards without \"Zerar\"")
        << false << QString() << 800 << QString() << QString() << "importa" << QString();
    QTest::newRow("another bank, same model, same count")
        << false << QStringLiteral("outro evento") << 500 << other.arg(500) << otherEvent << "recusa"
        << "banco de cartelas de outro evento";
    QTest::newRow("another bank, more cards")
        << false << QStringLiteral("outro evento") << 800 << other.arg(800) << otherEvent << "recusa"
        << "banco de cartelas de outro evento";
    QTest::newRow("a folder from before the mark, with records")
        << true << QString() << 500
        << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas "
                          "para uma transferência (cartelas 75x20, 500 preparadas) que não registrou o banco "
                          "de cartelas: não há como saber se são deste evento")
        << otherEvent << "avisa"
        << "numa pasta do Validador que não registrou o banco de cartelas";
    QTest::newRow("\"Zerar\", the same count prepared again")
        << false << QStringLiteral("Zerar") << 500 << zeroed << keepNotImport << "recusa" << importZeroed;
    QTest::newRow("\"Zerar\", more cards")
        << false << QStringLiteral("Zerar") << 800 << zeroed << keepNotImport << "recusa" << importZeroed;
    QTest::newRow("\"Recriar\", then \"Zerar\"") << false << QStringLiteral("Recriar, Zerar") << 500 << zeroed
                                                 << keepNotImport << "recusa" << importZeroed;
    QTest::newRow("a restore, then \"Zerar\"") << false << QStringLiteral("restauração, Zerar") << 500
                                               << zeroed << keepNotImport << "recusa" << importZeroed;
    QTest::newRow("a new bank, then \"Zerar\"") << false << QStringLiteral("novo banco, Zerar") << 500
                                                << zeroed << keepNotImport << "recusa" << importZeroed;
    QTest::newRow("\"Recriar\" alone") << false << QStringLiteral("Recriar") << 500
                                       << thisEvent + QStringLiteral("antes da recriação das cartelas em ")
                                       << renumbered + QStringLiteral("|") + keepNotImport << "recusa"
                                       << "feitas antes da recriação das cartelas em ";
    QTest::newRow("F12 alone") << false << QStringLiteral("F12") << 500
                               << thisEvent +
                                      QStringLiteral("antes de a base anterior ser posta de volta (F12) em ")
                               << renumbered + QStringLiteral("|") + keepNotImport << "recusa"
                               << "feitas antes de a base anterior ser posta de volta (F12) em ";
    QTest::newRow("a new bank alone")
        << false << QStringLiteral("novo banco") << 500
        << thisEvent + QStringLiteral("antes de todas as suas cartelas serem excluídas e geradas de novo em ")
        << renumbered + QStringLiteral("|") + keepNotImport << "recusa"
        << "feitas antes de todas as suas cartelas serem excluídas e geradas de novo em ";
    QTest::newRow("the bank restored from a backup, alone")
        << false << QStringLiteral("restauração") << 500
        << thisEvent + QStringLiteral("antes da restauração de um backup em ")
        << QStringLiteral(
               "Se o backup restaurado é deste mesmo bingo, com as mesmas cartelas, elas são deste "
               "bingo: exporte-as e importe-as nele; se não, exporte-as e guarde o arquivo "
               "exportado, mas não as importe")
        << "avisa"
        << "antes da restauração de um backup em ";
    QTest::newRow("the mark file lost")
        << false << QStringLiteral("marca perdida") << 500
        << QStringLiteral(
               "A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas "
               "para uma transferência (cartelas 75x20, 500 preparadas) de um banco de cartelas cuja "
               "marca não está mais neste evento: o banco de cartelas deste evento estava sem a sua "
               "marca (o arquivo da marca se perdeu, ou o banco veio de uma versão anterior) e "
               "recebeu uma nova em ")
        << QStringLiteral("Se elas foram feitas para este evento, exporte-as e importe-as nele") << "avisa"
        << "o arquivo da marca se perdeu";
}

// Whether `text` holds every part of `advice` ("a|b" holds a and b).
inline bool advises(const QString& text, const QString& advice)
{
    for (const QString& part : advice.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (!text.contains(part))
            return false;
    return true;
}

// The event's 75x20 bank in its folder: a card table of 1000 cards and the event record,
// 500 cards prepared, as the generation window leaves them.
class RowBank
{
public:
    explicit RowBank(const QString& eventFolder)
        : m_model(*common::CardModel::find(20)),
          m_db(std::make_unique<data::Database>(QStringLiteral("BancoDaLinha%1").arg(++s_banks)))
    {
        m_db->setFolder(eventFolder);
        m_db->createTable(common::cardtable::definition(m_model));
        m_db->createTable(common::eventrecord::definition());
        m_db->exec(QStringLiteral("identifica.DB"),
                   QStringLiteral("INSERT INTO \"identifica\" (\"ModeloB\") VALUES (?)"),
                   {m_model.displayName});
        m_cards = std::make_unique<data::Table>(m_db.get(), m_model.cardTableFile());
        m_event = std::make_unique<data::Table>(m_db.get(), QStringLiteral("identifica.DB"));
        m_cards->exec(
            QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<1000) "
                           "INSERT INTO %1 (\"Cartela\",\"Cod_barra\") SELECT x, printf('%06d', x) FROM k")
                .arg(m_cards->sqlName()));
        prepareUpTo(500);
    }
    ~RowBank()
    {
        m_cards.reset();
        m_event.reset();
        m_db->disconnect();
    }
    data::Database& database() { return *m_db; }
    QString folder() const { return m_db->folder(); }
    const common::CardModel& model() const { return m_model; }
    int prepared() { return generation::preparedCards(*m_cards); }

    // What a row makes of the bank between the two transfers, by the rules the windows run,
    // ending with `prepared` cards prepared.
    void change(const QString& changes, int prepared)
    {
        const QString mark = generation::bankmark::path(folder(), m_model);
        generation::SeededRandom random(95);
        for (const QString& change : changes.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (change == QStringLiteral("outro evento")) {
                // The bank of another event: a mark that this event's bank never had, as a new
                // event's bank takes it.
                QVERIFY(QFile::remove(mark));
                generation::bankmark::renew(folder(), m_model, generation::bankmark::Reason::NewEvent);
            } else if (change == QStringLiteral("Zerar")) {
                preparation().zero();
            } else if (change == QStringLiteral("restauração")) {
                // What the backup window does before it puts the archive's bank in place.
                generation::bankmark::renewBanksAmong(folder(), {m_model.cardTableFile()});
            } else if (change == QStringLiteral("marca perdida")) {
                QVERIFY(QFile::remove(mark));
            } else if (change == QStringLiteral("Recriar")) {
                // Cards 11 and 22 take other numbers.
                const auto r = generation::recreation::recreate(*m_cards, m_model.numbers, 1000, random);
                QVERIFY(r.whole());
            } else if (change == QStringLiteral("F12")) {
                // What F12 does before the copy kept before a recreation goes in place.
                generation::bankmark::renew(folder(), m_model, generation::bankmark::Reason::PutBack);
            } else if (change == QStringLiteral("novo banco")) {
                // "Excluir Todas", then new cards generated into the empty bank.
                m_cards->exec(QStringLiteral("DELETE FROM %1").arg(m_cards->sqlName()));
                generation::CardGenerator generator(*m_cards, m_model.numbers, random);
                QCOMPARE(generator.run(1, 0, 1000).done, 1000);
            } else {
                QFAIL(qPrintable(change));
            }
        }
        prepareUpTo(prepared);
    }

private:
    generation::CardPreparation preparation()
    {
        return generation::CardPreparation(*m_cards, *m_event, m_model, common::kDefaultScramblerKey);
    }
    void prepareUpTo(int total)
    {
        const int now = prepared();
        if (total <= now)
            return;
        const auto r = preparation().prepare(
            {QString::number(total - now), QString::number(now), QStringLiteral("5"), 1000, false});
        QCOMPARE(r.total, total);
    }

    inline static int s_banks = 0;
    const common::CardModel& m_model;
    std::unique_ptr<data::Database> m_db;
    std::unique_ptr<data::Table> m_cards;
    std::unique_ptr<data::Table> m_event;
};

} // namespace testsupport
