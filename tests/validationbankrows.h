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
#include "generation/preparation.h"

#include <QFile>
#include <QString>
#include <QTest>
#include <memory>

namespace testsupport {

// Columns: unmarked (the folder was written before banks had a mark), change (what became of
// the bank between the transfers: "", "outro evento", "Zerar", "restauração", "marca perdida"),
// prepared (the new transfer's count), told (how the text told of the validations kept begins;
// empty: nothing is told).
inline void addValidationBankRows()
{
    QTest::addColumn<bool>("unmarked");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("told");
    const QString other = QStringLiteral(
        "A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas para o banco de "
        "cartelas de outro evento (cartelas 75x20, 500 preparadas); a transferência atual é de cartelas "
        "75x20, %1 preparadas, de outro banco de cartelas.\n\nNada disso foi apagado");
    const QString thisEvent =
        QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em "
                       "CartelasValidas.dat, feitas para o banco de cartelas deste evento ");
    const QString zeroed = thisEvent + QStringLiteral("antes do \"Zerar\" que encerrou aquele bingo em ");
    QTest::newRow("same bank, same count") << false << QString() << 500 << QString();
    QTest::newRow("same bank, more cards without \"Zerar\"") << false << QString() << 800 << QString();
    QTest::newRow("another bank, same model, same count")
        << false << QStringLiteral("outro evento") << 500 << other.arg(500);
    QTest::newRow("another bank, more cards")
        << false << QStringLiteral("outro evento") << 800 << other.arg(800);
    QTest::newRow("a folder from before the mark, with records")
        << true << QString() << 500
        << QStringLiteral("A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas "
                          "para uma transferência (cartelas 75x20, 500 preparadas) que não registrou o banco "
                          "de cartelas: não há como saber se são deste evento");
    QTest::newRow("\"Zerar\", the same count prepared again")
        << false << QStringLiteral("Zerar") << 500 << zeroed;
    QTest::newRow("\"Zerar\", more cards") << false << QStringLiteral("Zerar") << 800 << zeroed;
    QTest::newRow("the bank restored from a backup")
        << false << QStringLiteral("restauração") << 500
        << thisEvent + QStringLiteral("antes da restauração de um backup em ");
    QTest::newRow("the mark file lost")
        << false << QStringLiteral("marca perdida") << 500
        << QStringLiteral(
               "A pasta do Validador guarda 2 cartelas validadas em CartelasValidas.dat, feitas "
               "para uma transferência (cartelas 75x20, 500 preparadas) de um banco de cartelas cuja "
               "marca não está mais neste evento: o banco de cartelas deste evento estava sem a sua "
               "marca (o arquivo da marca se perdeu, ou o banco veio de uma versão anterior) e "
               "recebeu uma nova em ");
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
    void change(const QString& change, int prepared)
    {
        const QString mark = generation::bankmark::path(folder(), m_model);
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
        } else {
            QVERIFY2(change.isEmpty(), qPrintable(change));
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
