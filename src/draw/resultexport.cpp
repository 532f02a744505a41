/*
 * Turns a RoundResult into three exports and counts a round's statistics from the card table. The
 * HTML page and the text list are built as lines, then encoded to windows-1252 with CR LF after
 * each line. The JSON goes through OrderedJson, so keys keep the order they were added in. Before
 * any export the balls are sorted ascending and duplicates are dropped. roundStatistics gets all
 * five score rows from one aggregate query.
 */
#include "draw/resultexport.h"

#include "common/cardtable.h"
#include "data/table.h"
#include "draw/drawfile/orderedjson.h"

#include <QSqlQuery>
#include <QStringEncoder>
#include <algorithm>

namespace draw {

QString resultHtmlFileName()
{
    return QStringLiteral("ArqSorteioHtml.htm");
}

QString resultTextFileName()
{
    return QStringLiteral("ArqSorteioTexto.txt");
}

QString resultJsonFileName()
{
    return QStringLiteral("ArquivoSorteioJson.txt");
}

QString noResultText()
{
    return QStringLiteral("Não há restultado de conferência disponível para impressão. Quando a conferência "
                          "estiver sendo realizada, você poderá usar esta opção para imprimir o resultado.");
}

namespace {

// Sorts and then drops equal neighbours: {12, 3, 12} gives {3, 12}.
QList<int> ascending(QList<int> balls)
{
    std::sort(balls.begin(), balls.end());
    balls.erase(std::unique(balls.begin(), balls.end()), balls.end());
    return balls;
}

QString two(int ball)
{
    // Two digits with a leading zero: 5 gives "05".
    return QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
}

QByteArray windows1252(const QStringList& lines)
{
    // Each line is encoded on its own and followed by CR LF, the last line included.
    QStringEncoder encode("windows-1252");
    QByteArray out;
    for (const QString& line : lines) {
        out += encode(line);
        out += "\r\n";
    }
    return out;
}

const QString kFace = QStringLiteral("Verdana, Arial, Helvetica, sans-serif");

} // namespace

QByteArray resultHtml(const RoundResult& r)
{
    QStringList l;
    l << QStringLiteral("<html>") << QStringLiteral("<head>")
      << QStringLiteral("<title>Valtremonia 6.0</title>")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">")
      << QStringLiteral("</head>")
      << QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\" marginwidth=\"50\" leftmargin=\"100\">")
      << QStringLiteral("<p align=\"left\"><font face=\"%1\"><b><font size=\"3\">VALTREMONIA - RESULTADO DO "
                        "SORTEIO</font></b></font></p>")
             .arg(kFace)
      << QStringLiteral("<p align=\"left\"><b>N&ordm; DE PEDRAS CHAMADAS: <font size=\"4\" face=\"%1\">%2"
                        "</font></b><br>")
             .arg(kFace)
             .arg(r.called)
      << QStringLiteral("<br>") << QStringLiteral("</p>")
      << QStringLiteral("<table width=\"55%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">")
      << QStringLiteral("<tr bgcolor=\"#000000\">") << QStringLiteral("<td colspan=\"3\">")
      << QStringLiteral("<div align=\"center\"><b><font color=\"#FFFFFF\" face=\"%1\" size=\"4\">LISTA DE "
                        "GANHADORES</font></b> </div>")
             .arg(kFace)
      << QStringLiteral("</td>") << QStringLiteral("</tr>") << QStringLiteral("<tr bgcolor=\"#000000\">")
      << QStringLiteral("<td width=\"21%\">")
      << QStringLiteral("<div align=\"center\"><font color=\"#FFFFFF\"><b><font face=\"%1\"><div "
                        "align=\"center\">CARTELA</div></font></b></font></div>")
             .arg(kFace)
      << QStringLiteral("</td>")
      << QStringLiteral("<td width=\"79%\"><font color=\"#FFFFFF\"><b><font face=\"%1\"><div "
                        "align=\"center\">IDENTIFICA&Ccedil;&Atilde;O</div></font></b></font></td>")
             .arg(kFace)
      << QStringLiteral("<td width=\"79%\">")
      << QStringLiteral("<div align=\"center\"><font color=\"#FFFFFF\"><b><div align=\"center\">PAGO</div>"
                        "</b></font></div>")
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    // One table row per card, in the order given; the name is HTML-escaped, and the paid cell says
    // "Não" unless validado is exactly "Sim".
    for (const ResultCard& c : r.cards) {
        l << QStringLiteral("<tr>")
          << QStringLiteral("<td width=\"21%\"><div align=\"center\">%1</Div></td>").arg(c.cartela)
          << QStringLiteral("<td width=\"79%\">&nbsp;") + c.nome.toHtmlEscaped() + QStringLiteral("</td>");
        if (c.validado != QLatin1String("Sim"))
            l << QStringLiteral("<td width=\"79%\"><div align=\"center\">Não</Div></td>");
        else
            l << QStringLiteral("<td width=\"79%\"><div align=\"center\">") + c.validado +
                     QStringLiteral("</div></td>");
        l << QStringLiteral("</tr>");
    }
    l << QStringLiteral("</table>") << QStringLiteral("<br>")
      << QStringLiteral("<table width=\"34%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">")
      << QStringLiteral("<tr bgcolor=\"#000000\">") << QStringLiteral("<td colspan=\"5\">")
      << QStringLiteral("<div align=\"center\"><font color=\"#FFFFFF\"><b><font face=\"%1\">PEDRAS SORTEADAS "
                        "</font></b></font></div>")
             .arg(kFace)
      << QStringLiteral("</td>") << QStringLiteral("</tr>");
    // A row opens at every fifth ball: 12 balls open rows at balls 0, 5 and 10.
    const QList<int> balls = ascending(r.balls);
    for (int i = 0; i < balls.size(); ++i) {
        if (i % 5 == 0)
            l << QStringLiteral("<tr>");
        l << QStringLiteral("<td width=\"19%\"><div align=\"center\">") + two(balls[i]) +
                 QStringLiteral("</div></td>");
    }
    // With no balls no row was opened, so none is closed.
    if (!balls.isEmpty())
        l << QStringLiteral("</tr>");
    l << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return windows1252(l);
}

QByteArray resultText(const RoundResult& r)
{
    QStringList l;
    l << QStringLiteral("== RESULTADO DO SORTEIO ==") << QString()
      << QStringLiteral("Nº de Pedras Chamadas=%1").arg(r.called) << QString()
      << QStringLiteral("** LISTA DE GANHADORES **");
    // Cards use the six-digit code; paid is "Sim" only for exactly "Sim", otherwise "Não".
    for (const ResultCard& c : r.cards)
        l << QStringLiteral("CARTELA:") + common::cardtable::codBarra(c.cartela) + QStringLiteral(" NOME:") +
                 c.nome + QStringLiteral(" PAGO:") +
                 (c.validado == QLatin1String("Sim") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    l << QString() << QStringLiteral("** PEDRAS SORTEADAS **");
    for (int ball : ascending(r.balls))
        l << two(ball);
    return windows1252(l);
}

QByteArray resultJson(const RoundResult& r)
{
    using drawfile::OrderedJson;
    OrderedJson called = OrderedJson::object();
    // The called count is written as a string, not as a JSON number.
    called.add(QStringLiteral("total"), QString::number(r.called));
    OrderedJson winners = OrderedJson::array();
    // With a top score of 0 the winners' array stays empty, whatever cards the result holds.
    if (r.top > 0)
        for (const ResultCard& c : r.cards) {
            OrderedJson card = OrderedJson::object();
            card.add(QStringLiteral("cartela"), common::cardtable::codBarra(c.cartela))
                .add(QStringLiteral("nome"), c.nome)
                .add(QStringLiteral("pago"), c.validado.isEmpty() ? QStringLiteral("Nao") : c.validado);
            winners.append(card);
        }
    OrderedJson balls = OrderedJson::object();
    const QList<int> ordered = ascending(r.balls);
    // Keys count from 1 in ascending ball order: balls {12, 3} give n1 "03" and n2 "12".
    for (int i = 0; i < ordered.size(); ++i)
        balls.add(QStringLiteral("n%1").arg(i + 1), two(ordered[i]));
    OrderedJson root = OrderedJson::object();
    root.add(QStringLiteral("pedras chamadas"), called)
        .add(QStringLiteral("lista de ganhadores"), winners)
        .add(QStringLiteral("pedras sorteadas"), balls);
    return drawfile::render(root);
}

QList<StatisticsRow> roundStatistics(data::Table& cards, int numbersPerCard)
{
    // The five scores and their paid cards are counted in one reading of the prepared cards.
    const QString has = QStringLiteral("(\"PONTOS\"=? OR \"PONTOS_C2\"=? OR \"PONTOS_C3\"=?)");
    QStringList sums;
    QVariantList params;
    // For 24 numbers per card the scores are 23 down to 19. Each score adds two sums, a total and
    // a paid count, and seven bound values in placeholder order: three for the first sum, then
    // three and "Sim" for the second.
    for (int k = 1; k <= 5; ++k) {
        const int score = numbersPerCard - k;
        sums << QStringLiteral("TOTAL(%1)").arg(has)
             << QStringLiteral("TOTAL(%1 AND \"Validado\"=?)").arg(has);
        params << score << score << score << score << score << score << QStringLiteral("Sim");
    }
    // Only rows with Codigo_cab 1 are counted.
    QSqlQuery q = cards.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"Codigo_cab\"=1")
                                 .arg(sums.join(QLatin1Char(',')), cards.sqlName()),
                             params);
    // SQLite's TOTAL gives 0.0 over no rows, so one row comes back even with no matching cards; if
    // the query gives no row at all, every count is 0.
    const bool read = q.next();
    QList<StatisticsRow> rows;
    for (int k = 1; k <= 5; ++k) {
        StatisticsRow row;
        row.score = numbersPerCard - k;
        // Score k sits in columns 2(k-1) and 2(k-1)+1: k 1 reads columns 0 and 1, k 5 reads 8 and
        // 9. The values come back as floating point and are cut to int.
        row.total = read ? int(q.value(2 * (k - 1)).toDouble()) : 0;
        row.paid = read ? int(q.value(2 * (k - 1) + 1).toDouble()) : 0;
        rows << row;
    }
    return rows;
}

} // namespace draw
