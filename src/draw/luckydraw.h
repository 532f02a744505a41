#pragma once

#include "platform/writeoutcome.h"

#include <QDate>
#include <QString>

namespace data {
class Table;
}

namespace draw {

// "Giro da Sorte": a counter spins through random card numbers among the prepared cards
// and stops on one; in paid-only mode an unpaid hit keeps it spinning.
class LuckySpin
{
public:
    static constexpr int kFirstLookUp = 35; // ticks before the first look-up
    static constexpr int kNextLookUp = 10;  // ticks between look-ups in paid-only mode

    // A new spin over cards 1..total (restarts one under way).
    void start(int total);
    bool spinning() const { return m_spinning; }
    void stop() { m_spinning = false; }

    // One tick: the number shown, and whether it is to be looked up now.
    struct Tick
    {
        int number = 0;
        bool lookUp = false;
    };
    Tick tick();

    // After a look-up: true when the spin stops on this number.
    bool settle(bool paid, bool paidOnly);

    int counter() const { return m_counter; } // ContadorGiro
    int limit() const { return m_limit; }     // LimiteGiro

private:
    int m_total = 0;
    int m_counter = 0;
    int m_limit = kFirstLookUp;
    bool m_spinning = false;
};

// A looked-up card: found only when it is a prepared card of the table.
struct LuckyCard
{
    bool found = false;
    QString validado;
    QString lote;
    QString identifica;
    bool paid() const { return found && validado == QLatin1String("Sim"); }
};

// Six digits with leading zeros: 42 gives "000042".
QString luckyNumberText(int number);

// The prepared card of that number (Codigo_cab above 0), every value bound.
LuckyCard lookUpLuckyCard(data::Table& cards, int number);

// Prepared cards that are validated: paid-only mode needs at least one, or no spin could
// ever stop.
int paidPreparedCards(data::Table& cards);

QString noPreparedCardsText();
QString noPaidCardsText();

// The results of the day, "ResultadoGiroSorte.txt" in the program folder: an INI file
// with one section per day ("dd/MM/yy") and one key per card; the same card drawn twice
// on a day keeps one line with the later result.
QString luckyResultsFileName();
// F10's answer before any result was recorded, while the list has no file yet.
QString noLuckyResultsText();
QString luckyResultKey(int number, const LuckyCard& card);
// Records a result: a refusal of the drive throws with its reason; a result in place whose
// reaching the disk the drive did not confirm is returned so, for the window to tell.
[[nodiscard]] platform::WriteOutcome recordLuckyResult(const QString& programFolder, const QDate& day,
                                                       int number, const LuckyCard& card);

} // namespace draw
