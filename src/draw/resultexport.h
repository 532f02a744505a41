#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace data {
class Table;
}

namespace draw {

// A round's result as the three exports write it: the called count, the top score, the
// cards of the top-scoring list in its order and the called balls.
struct ResultCard
{
    int cartela = 0;
    QString nome;
    QString validado;
};

struct RoundResult
{
    int called = 0;
    int top = 0;
    QList<ResultCard> cards;
    QList<int> balls; // any order; the exports list them ascending
};

QString resultHtmlFileName(); // "ArqSorteioHtml.htm"
QString resultTextFileName(); // "ArqSorteioTexto.txt"
QString resultJsonFileName(); // "ArquivoSorteioJson.txt"

// The refusal of the HTML and text exports while no card has scored.
QString noResultText();

// The HTML page and the text list in windows-1252 with CR LF; the JSON document in the
// system's readable layout. Names are escaped in the HTML.
QByteArray resultHtml(const RoundResult& result);
QByteArray resultText(const RoundResult& result);
// With the top score 0 no card has won: the winners' list is empty.
QByteArray resultJson(const RoundResult& result);

// One row of the round's statistics: cards whose score (on any grid) is `score`.
struct StatisticsRow
{
    int score = 0;
    int total = 0; // prepared cards
    int paid = 0;  // of those, validated
};
// Rows for N-1 .. N-5 of prepared cards (Codigo_cab 1), from the card table's scores.
QList<StatisticsRow> roundStatistics(data::Table& cards, int numbersPerCard);

} // namespace draw
