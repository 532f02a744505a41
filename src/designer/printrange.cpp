/*
 * Checks the print panel's DE and ATÉ texts against the number of prepared cards. It returns a
 * plain message when the click should stop there, and nothing when the range may print. Empty
 * fields are checked first, then the order of the two bounds, then the upper bound against the
 * prepared total.
 */
#include "designer/printrange.h"

#include "common/usererror.h"
#include "designer/layoutstore.h"
#include "platform/programmode.h"

namespace designer {

std::optional<platform::messages::Message> checkPrintRange(const QString& de, const QString& ate,
                                                           const QString& preparedCards)
{
    platform::messages::Message m;
    m.kind = platform::messages::Kind::Plain;
    // Either bound blank, or only spaces, stops here before anything is parsed.
    if (de.trimmed().isEmpty() || ate.trimmed().isEmpty()) {
        m.text = QStringLiteral("Campo DE: e ATÉ: tem que estar com algum número");
        return m;
    }
    // The header states that a text that is no whole number throws the error the user sees, so
    // this point is reached only with two numbers.
    const int first = parseWhole(de);
    const int last = parseWhole(ate);
    // Equal bounds pass, so DE 5, ATÉ 5 prints one card.
    if (last < first) {
        m.text = QStringLiteral("O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:");
        return m;
    }
    // Only ATÉ is compared with the prepared total. For example, DE 1 and ATÉ 120 with 100
    // prepared cards is refused.
    if (last > parseWhole(preparedCards)) {
        // The print module tells it as a plain notice.
        if (platform::isPrintModule()) {
            m.text = QStringLiteral(
                "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo");
            return m;
        }
        // Outside the print module the same refusal is thrown as a UserError instead of being
        // returned, so the caller's guard handles it.
        throw common::UserError(QStringLiteral(
            "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo!"));
    }
    return std::nullopt;
}

} // namespace designer
