/*
 * Runs the lucky-card spin, looks cards up and records the results. LuckySpin is driven by its
 * caller: start sets the range and the first limit of 35. Each tick shows a random number from 1
 * to total and flags a look-up when the counter reaches the limit. The caller then looks the card
 * up and passes the result to settle, which zeroes the counter and either stops the spin or sets
 * the limit to 10. The free functions query the card table, give the fixed texts and write the
 * day's result into an INI file.
 */
#include "draw/luckydraw.h"

#include "data/fileresolver.h"
#include "data/table.h"
#include "draw/drawrandom.h"
#include "platform/inifile.h"

namespace draw {

void LuckySpin::start(int total)
{
    m_total = total;
    m_counter = 0;
    m_limit = kFirstLookUp;
    // A total of zero or less never spins; tick then returns number 0 without a look-up.
    m_spinning = total > 0;
}

LuckySpin::Tick LuckySpin::tick()
{
    Tick t;
    if (!m_spinning)
        return t;
    ++m_counter;
    t.number = randomBetween(1, m_total);
    // True on the 35th tick after start, then on every 10th tick after a settle, because settle
    // zeroes the counter.
    t.lookUp = m_counter == m_limit;
    return t;
}

bool LuckySpin::settle(bool paid, bool paidOnly)
{
    m_counter = 0;
    if (paid) {
        m_spinning = false;
        return true;
    }
    // An unpaid hit shortens the wait to 10 ticks; outside paid-only mode the spin still stops on
    // the unpaid card.
    m_limit = kNextLookUp;
    if (!paidOnly) {
        m_spinning = false;
        return true;
    }
    // Paid-only mode with an unpaid card: the spin goes on.
    return false;
}

QString luckyNumberText(int number)
{
    // The width is a minimum, so a seven-digit number is not cut.
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

LuckyCard lookUpLuckyCard(data::Table& cards, int number)
{
    LuckyCard card;
    // Codigo_cab above 0 leaves unprepared cards out; LIMIT 1 takes the first matching row when a
    // number repeats.
    QSqlQuery q = cards.exec(QStringLiteral("SELECT \"Validado\",\"Lote\",\"Identifica\" FROM %1 "
                                            "WHERE \"Cartela\"=? AND \"Codigo_cab\">0 LIMIT 1")
                                 .arg(cards.sqlName()),
                             {number});
    if (q.next()) {
        card.found = true;
        card.validado = q.value(0).toString();
        card.lote = q.value(1).toString();
        card.identifica = q.value(2).toString();
    }
    return card;
}

int paidPreparedCards(data::Table& cards)
{
    // Counts prepared rows whose Validado is exactly "Sim".
    return cards.count(QStringLiteral("\"Validado\"=? AND \"Codigo_cab\">0"), {QStringLiteral("Sim")});
}

QString noPreparedCardsText()
{
    return QStringLiteral("Você não tem Cartelas Preparadas para Efetuar o Sorteio, já que o Sorteio é "
                          "baseado na quantidade de "
                          "Cartelas Preparada para o Evento Vá à Tela de GERAR/IMPRIMIR, e mande Prepara a "
                          "quantidade que Deseja "
                          "ou que vai Usar no Evento!");
}

QString noPaidCardsText()
{
    return QStringLiteral("Você marcou para só SORTEAR cartelas Validas, mas o Sistema não Detectou alguma "
                          "cartela com Validação!");
}

QString luckyResultsFileName()
{
    return QStringLiteral("ResultadoGiroSorte.txt");
}

QString noLuckyResultsText()
{
    return QStringLiteral("Nenhuma cartela foi sorteada pelo Giro da Sorte até agora: a lista de resultados "
                          "será criada no primeiro sorteio.");
}

QString luckyResultKey(int number, const LuckyCard& card)
{
    // A line break or "=" inside a name would split the line or cut the key when it is
    // read back; they become blanks and "-".
    auto clean = [](QString s) {
        // CR and LF both become blanks, so a CR LF pair leaves two blanks.
        s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return s.replace(QLatin1Char('='), QLatin1Char('-'));
    };
    // Number 42 with lote "A" and identifica "X" gives "CARTELA: 000042 LOTE: A  X  Pago". The key
    // always ends in "Pago"; whether the card is paid goes in the value, "Sim" or "Não".
    return QStringLiteral("CARTELA: ") + luckyNumberText(number) + QStringLiteral(" LOTE: ") +
           clean(card.lote) + QStringLiteral("  ") + clean(card.identifica) + QStringLiteral("  Pago");
}

platform::WriteOutcome recordLuckyResult(const QString& programFolder, const QDate& day, int number,
                                         const LuckyCard& card)
{
    platform::IniFile ini(data::resolvePath(programFolder, luckyResultsFileName()));
    // The section is the day as two-digit day, month and year, so results of different days never
    // share a key.
    return ini.writeString(day.toString(QStringLiteral("dd/MM/yy")), luckyResultKey(number, card),
                           card.paid() ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

} // namespace draw
