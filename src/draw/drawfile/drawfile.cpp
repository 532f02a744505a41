/*
 * Turns a DrawFileContent into the ordered JSON draw document and reads one back. drawDocument
 * builds six top-level members in a fixed order, and drawFileBytes renders them in the shared
 * layout. readDrawFile parses the bytes and takes the round facts by position rather than by name,
 * so the order in which drawDocument adds the round members is part of the file's format.
 */
#include "draw/drawfile/drawfile.h"

namespace drawfile {

OrderedJson drawDocument(const DrawFileContent& c)
{
    // The order of these five members is the format: readDrawFile reads numRod at 0, premio at 1,
    // the called count at 2 and the model at 4. Counts are written as texts, not numbers.
    OrderedJson round = OrderedJson::object();
    round.add(QStringLiteral("numRod"), c.numRod)
        .add(QStringLiteral("premio"), c.premio)
        .add(QStringLiteral("totalCham"), QString::number(c.called))
        .add(QStringLiteral("restamCham"), QString::number(c.called > 0 ? c.totalBalls - c.called : 0))
        .add(QStringLiteral("modeloBingo"), c.modelo);

    OrderedJson organiser = OrderedJson::object();
    organiser.add(QStringLiteral("NomeOrg"), c.nomeOrg);

    OrderedJson action = OrderedJson::object();
    action.add(QStringLiteral("Acao"), c.acao);
    // Pedra appears only when set, and the reader sets pedra only when the member is there, so
    // absence survives a round trip.
    if (c.pedra)
        action.add(QStringLiteral("Pedra"), *c.pedra);

    OrderedJson balls = OrderedJson::object();
    // Member names are N1..Nn in call order, e.g. the third ball called is "N3"; the reader
    // ignores these names and goes by position.
    for (int i = 0; i < c.balls.size(); ++i)
        balls.add(QStringLiteral("N%1").arg(i + 1), c.balls[i]);

    OrderedJson winners = OrderedJson::object();
    for (const auto& w : c.winners)
        winners.add(w.first, w.second);

    OrderedJson oneShort = OrderedJson::object();
    // These members carry only their names; each value is an empty text.
    for (const QString& name : c.oneShort)
        oneShort.add(name, QString());

    OrderedJson root = OrderedJson::object();
    root.add(QStringLiteral("informarDadosRodada"), round)
        .add(QStringLiteral("NomeOrgEvento"), organiser)
        .add(QStringLiteral("AcaoExecutar"), action)
        .add(QStringLiteral("PedrasSorteadas"), balls)
        .add(QStringLiteral("CartelasGanhadoras"), winners)
        .add(QStringLiteral("CartelasPorUmaP"), oneShort);
    return root;
}

QByteArray drawFileBytes(const DrawFileContent& content)
{
    return render(drawDocument(content));
}

std::optional<DrawFileContent> readDrawFile(const QByteArray& bytes, QString* error)
{
    bool ok = false;
    const OrderedJson root = parse(bytes, &ok, error);
    if (!ok)
        return std::nullopt;
    const OrderedJson* round = root.member(QStringLiteral("informarDadosRodada"));
    // Fewer than five round members is refused, because the model is read at index 4; a non-object
    // root has no named members, so it fails the same test.
    if (!root.isObject() || !round || !round->isObject() || round->size() < 5) {
        if (error)
            *error = QStringLiteral("O arquivo não é um arquivo de sorteio.");
        return std::nullopt;
    }
    DrawFileContent c;
    // The fourth member, the remaining count, is not read.
    c.numRod = round->valueAt(0).text();
    c.premio = round->valueAt(1).text();
    // A text that is not a number gives 0.
    c.called = round->valueAt(2).text().toInt();
    c.modelo = round->valueAt(4).text();
    // Only the exact model text "60 x 10" gives 60; any other model, an empty one included, gives
    // 75.
    c.totalBalls = c.modelo == QLatin1String("60 x 10") ? 60 : 75;
    // The organiser is the first member's value, whatever its name.
    if (const auto* org = root.member(QStringLiteral("NomeOrgEvento")); org && org->size() > 0)
        c.nomeOrg = org->valueAt(0).text();
    if (const auto* action = root.member(QStringLiteral("AcaoExecutar"))) {
        if (const auto* a = action->member(QStringLiteral("Acao")))
            c.acao = a->text();
        if (const auto* p = action->member(QStringLiteral("Pedra")))
            c.pedra = p->text();
    }
    if (const auto* balls = root.member(QStringLiteral("PedrasSorteadas")))
        for (int i = 0; i < balls->size(); ++i)
            c.balls << balls->valueAt(i).text();
    if (const auto* winners = root.member(QStringLiteral("CartelasGanhadoras")))
        for (int i = 0; i < winners->size(); ++i)
            c.winners.append({winners->nameAt(i), winners->valueAt(i).text()});
    if (const auto* shortList = root.member(QStringLiteral("CartelasPorUmaP")))
        for (int i = 0; i < shortList->size(); ++i)
            c.oneShort << shortList->nameAt(i);
    return c;
}

} // namespace drawfile
