/*
 * Decides, from a snapshot of the round, whether the virtual globe may be switched on or off and
 * whether a globe draw may start. It also supplies the fixed texts shown when the operator types
 * or removes a ball by hand with the globe on. GlobeMarks keeps which balls a globe drew and draws
 * the next one among the rest, and parseGlobeRemoval reads the operator's answer to the globe's
 * removal question. An empty Message means the action is allowed.
 */
#include "draw/display/globerules.h"

namespace draw::display {

namespace m = platform::messages;

m::Message globeSwitch(bool ticking, const GlobeRoundState& s)
{
    // Unticking is refused only in globe mode once a globe ball has come out. Ticking is refused
    // once balls were typed, unless the round was reactivated.
    if (!ticking && s.globeMode && s.globeBalls > 0)
        return m::message(
            m::Kind::Error,
            QStringLiteral("Você não pode desativar o recurso de Sorteio via Globo com a Rodada "
                           "em Andamento. Zere a Roda e recomece desmarcando essa opção de Globo!"));
    if (ticking && !s.globeMode && s.calledBalls > 0 && !s.reactivated)
        return m::message(m::Kind::Error,
                          QStringLiteral("Você não pode ativar esse recurso de Sorteio porque já se iniciou "
                                         "Rodada digitando pedras manualmente. Zere essa rodada para começar "
                                         "via Globo!"));
    return {};
}

m::Message globeOnNotice()
{
    return m::message(m::Kind::Information,
                      QStringLiteral("A partir de agora, o sorteio deverá ser feito pelo GLOBO VIRTUAL. Não "
                                     "será aceito digitar pedras manuais!\n\nObs.: Caso queira a Naração "
                                     "Digital, clica no Botão Opções e ATIVE!"),
                      m::kValtremonia);
}

m::Message globeDrawRefusal(const GlobeRoundState& s)
{
    // The tests run in this order, so a round whose balls are all drawn gets that message even
    // before it has started. The draw-under-way case is a Plain message, which Image3Click shows
    // without raising an error.
    if (s.globeBalls >= s.totalBalls)
        return m::message(m::Kind::Error,
                          QStringLiteral("Todas as pedras já foram sorteadas. Sorteio Encerrado"));
    if (!s.started)
        return m::message(m::Kind::Error, QStringLiteral("Favor click no botão INICIAR para em seguida você "
                                                         "poder Sortear as Pedras"));
    if (s.calledBalls > 0 && s.globeBalls == 0 && !s.reactivated)
        return m::message(
            m::Kind::Error,
            QStringLiteral("Você marcou a opção de usar GLOBO, mas iniciou a inclusão de pedras "
                           "manualmente na Tela de Conferência Principal. Para usar o GlOBO, "
                           "agora terá que ZERAR o Soteio atual!"));
    if (s.drawing)
        return m::message(m::Kind::Plain, QStringLiteral("Calma!!! Aguarde a pedra aparecer."));
    return {};
}

QString typingWithGlobeText()
{
    return QStringLiteral(
        "Você está utilizando o sorteio via GLOBO. Não é permitido digitar pedras manualmente. "
        "Pressione o botãozinho VERDE abaixo do Globo Virtual!");
}

QString removeWithGlobeText()
{
    return QStringLiteral("Você está utilizando o sorteio via GLOBO. Não é permitido excluir Pedra por esse "
                          "Botão que você clicou. Favor use o botão EXCLUIR la próximo ao Globo!");
}

void GlobeMarks::clear()
{
    m_drawn.fill(false);
    m_count = 0;
}

void GlobeMarks::mark(int ball)
{
    // Out-of-range and repeated marks are ignored, so m_count always equals the number of marked
    // balls.
    if (ball < 1 || ball > 75 || m_drawn[ball])
        return;
    m_drawn[ball] = true;
    ++m_count;
}

int GlobeMarks::draw(int totalBalls, const std::function<int(int)>& random)
{
    // Drawn among the balls still in the globe, so that every draw ends at once.
    int left = 0;
    for (int b = 1; b <= totalBalls; ++b)
        left += m_drawn[b] ? 0 : 1;
    if (left == 0)
        return 0;
    // random gets the number of balls left, so every call ends with one pick. Example: 5 balls
    // with 2 and 4 drawn leave 1, 3 and 5, and a pick of 1 walks to ball 3.
    int pick = random(left);
    for (int b = 1; b <= totalBalls; ++b) {
        if (m_drawn[b])
            continue;
        if (pick-- == 0) {
            mark(b);
            return b;
        }
    }
    return 0;
}

bool GlobeMarks::takeBack(int ball)
{
    // isDrawn also checks the range, so balls outside 1..75 return false.
    if (!isDrawn(ball))
        return false;
    m_drawn[ball] = false;
    --m_count;
    return true;
}

GlobeRemoval parseGlobeRemoval(const QString& answer, int totalBalls)
{
    GlobeRemoval r;
    const QString t = answer.trimmed();
    // -1 is also the prompt's proposed answer and what a cancelled prompt yields in Image4Click,
    // so both end quietly.
    if (t == QLatin1String("-1")) {
        r.silent = true;
        return r;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 1 || n > totalBalls) {
        r.refusal = m::message(m::Kind::Error, QStringLiteral("Pedra informada INVÁLIDA!"), m::kValtremonia);
        return r;
    }
    r.ball = n;
    return r;
}

} // namespace draw::display
