/*
 * Builds the draw file's content from a conference round, then writes those bytes to every target
 * path and turns failures into one warning. conferenceDrawFile copies the typed facts and the card
 * model first. When an engine is given, it also lists the called balls and picks the cards to
 * show. Cards that reached the full score are shown as winners; failing that, quina cards are
 * shown when the quina is ticked at 5. Cards one short are always listed apart. DrawFileWriter's
 * write, notMade and failed share the m_failing flag, so a run of failures shows the warning once.
 */
#include "draw/drawfilewriter.h"

#include "common/cardtable.h"
#include "data/table.h"
#include "draw/conferenceengine.h"

#include <QDir>
#include <QHash>

namespace draw {

namespace {

// Identifica + "/" + Cidade of each listed card.
QHash<int, QString> namesOf(data::Table& cards, const std::vector<int>& numbers)
{
    // Keyed by card number; a number with no row in the table is absent, and callers then fall
    // back to "/".
    QHash<int, QString> names;
    // Numbers are bound 400 placeholders per query: 1000 numbers make three queries of 400, 400
    // and 200.
    const int chunk = 400;
    for (std::size_t from = 0; from < numbers.size(); from += chunk) {
        QVariantList params;
        QStringList marks;
        for (std::size_t i = from; i < numbers.size() && i < from + chunk; ++i) {
            params << numbers[i];
            marks << QStringLiteral("?");
        }
        // Each number goes in as a bound value; only the table name and the "?" marks become part
        // of the SQL text.
        QSqlQuery q = cards.exec(QStringLiteral("SELECT \"Cartela\",\"Identifica\",\"Cidade\" FROM %1 WHERE "
                                                "\"Cartela\" IN (%2)")
                                     .arg(cards.sqlName(), marks.join(QLatin1Char(','))),
                                 params);
        // A card number found in several rows keeps the last row read.
        while (q.next())
            names.insert(q.value(0).toInt(),
                         q.value(1).toString() + QLatin1Char('/') + q.value(2).toString());
    }
    return names;
}

} // namespace

drawfile::DrawFileContent conferenceDrawFile(const ConferenceEngine* engine, data::Table& cards,
                                             const common::CardModel& model, const DrawFileFacts& facts)
{
    drawfile::DrawFileContent c;
    c.numRod = facts.numRod;
    c.premio = facts.premio;
    c.nomeOrg = facts.nomeOrg;
    c.acao = facts.acao;
    c.pedra = facts.pedra;
    c.totalBalls = model.balls;
    c.modelo = QStringLiteral("%1 x %2").arg(model.balls).arg(model.numbers);
    // Without an engine the content holds only the facts and the model: no balls, winners or
    // one-short cards.
    if (!engine)
        return c;
    // Balls keep the engine's call order and are zero-padded to two digits: 7 gives "07".
    for (int ball : engine->calledBalls())
        c.balls << QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
    c.called = int(c.balls.size());
    const Ranking& r = engine->ranking();
    const int n = model.numbers;
    // Turns indexes into the engine's card set into printed card numbers, keeping their order.
    auto numbers = [&](const std::vector<int>& list) {
        std::vector<int> out;
        out.reserve(list.size());
        for (int card : list)
            out.push_back(engine->cards().number[card]);
        return out;
    };
    // With a 75 x 24 model, a top score of 24 lists the top cards as winners. The top > 0 test
    // stops a round with no score from passing when n is 0.
    if (r.top >= n && r.top > 0) {
        const auto list = numbers(r.topCards);
        const auto names = namesOf(cards, list);
        for (int number : list)
            c.winners.append({common::cardtable::codBarra(number), names.value(number, QStringLiteral("/"))});
    } else if (facts.quinaChecked && facts.maiorQuina == 5) {
        const auto list = numbers(r.quinaCards);
        const auto names = namesOf(cards, list);
        for (int number : list)
            c.winners.append({QString::number(number), names.value(number, QStringLiteral("/"))});
    }
    // Checked apart from the winner branches: with n 24 and top 23, the top cards are listed one
    // short, even when the quina branch also ran.
    if (r.top == n - 1 && r.top > 0)
        for (int number : numbers(r.topCards))
            c.oneShort << QStringLiteral("      ") + common::cardtable::codBarra(number);
    return c;
}

std::optional<platform::messages::Message> DrawFileWriter::write(const QByteArray& bytes,
                                                                 const QStringList& paths)
{
    QStringList failures;
    // Every path is tried even after an earlier one failed, so one missing folder does not keep
    // the file from the others.
    for (const QString& path : paths) {
        QString error;
        if (!drawfile::writeWhole(path, bytes, &error)) {
            // The system's words (a full disk, a share gone) go to the log; the operator is
            // told what to look at.
            qWarning("%s: %s", qPrintable(path), qPrintable(error));
            failures << QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, "
                                       "se permite gravação e se o disco tem espaço livre.")
                            .arg(QDir::toNativeSeparators(path));
        }
    }
    // A write that reaches every path clears the flag, so the next failure is reported again.
    if (failures.isEmpty()) {
        m_failing = false;
        return std::nullopt;
    }
    return failed(failures);
}

std::optional<platform::messages::Message> DrawFileWriter::notMade(const QString& why)
{
    // The reason becomes the only detail line, and it shares the once-only rule with failed
    // writes.
    return failed({why});
}

std::optional<platform::messages::Message> DrawFileWriter::failed(const QStringList& failures)
{
    // While a failure is already reported, later failures return no message, until write clears
    // the flag.
    if (m_failing)
        return std::nullopt;
    m_failing = true;
    return platform::messages::message(
        platform::messages::Kind::Warning,
        QStringLiteral(
            "Houve erro ao criar o arquivo de dados de Transmissão. O sorteio continua "
            "normalmente e o arquivo será gravado de novo na próxima pedra.\n\n\nDetalhes do Erro:\n") +
            failures.join(QLatin1Char('\n')),
        platform::messages::kValtremonia);
}

} // namespace draw
