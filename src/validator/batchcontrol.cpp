/*
 * Keeps the validator's batch state (limit, count processed, status and button caption) and stores
 * it in an INI file under two sections. load reads the file, or writes defaults into one that
 * lacks both sections, and sets status and button through applyLoadRules; save writes it back only
 * after a load. During validation, limitRefusal and closedRefusal decide whether a run may start,
 * countCard and uncountCard move the count, limitLeft applies an edited limit, and pressButton
 * opens or closes the batch through caller-supplied prompts.
 */
#include "validator/batchcontrol.h"

#include "platform/inifile.h"

#include <QFileInfo>
#include <cmath>

namespace validator {

using platform::messages::Kind;
using platform::messages::Message;

namespace {
const QString kBase = QStringLiteral("BASEFIXA");
const QString kLote = QStringLiteral("CONTROLE_LOTE");
const QString kCaps = QStringLiteral("VALTREMONIA");

// Accepts a comma as decimal point and rounds: "12,6" reads 12.6 and yields 13. Text that is not a
// number, negative, infinite or above one billion gives the fallback, which also keeps the int
// cast in range.
int readCount(const platform::IniFile& ini, const QString& key, int fallback)
{
    bool ok = false;
    const double v =
        ini.readString(kLote, key).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 1e9)
        return fallback;
    return int(std::lround(v));
}
} // namespace

QString BatchControl::statusText() const
{
    switch (status) {
    case Status::Indefinido:
        return QStringLiteral("Indefinido");
    case Status::Fechado:
        return QStringLiteral("Fechado");
    case Status::Aberto:
        return QStringLiteral("Aberto");
    case Status::Concluido:
        return QStringLiteral("Concluído");
    }
    return QString();
}

QString BatchControl::buttonText() const
{
    switch (button) {
    case Button::Definir:
        return QStringLiteral("Definir");
    case Button::AbrirLote:
        return QStringLiteral("Abrir Lote");
    case Button::FecharLote:
        return QStringLiteral("Fechar Lote");
    }
    return QString();
}

void BatchControl::applyLoadRules()
{
    // Applied in order, a later rule that applies overriding an earlier one.
    if (limit > 0 && processed == 0) {
        status = Status::Fechado;
        button = Button::AbrirLote;
    }
    if (limit > 0 && processed > 0) {
        status = Status::Aberto;
        button = Button::FecharLote;
    }
    if (limit == 0 && processed == 0) {
        status = Status::Indefinido;
        button = Button::Definir;
    }
    if (limit > 0 && processed == limit) {
        status = Status::Concluido;
        button = Button::FecharLote;
    }
}

int BatchControl::load(const QString& path)
{
    platform::IniFile ini(path);
    // Set even when the file is new, so a later save is allowed from then on.
    m_loaded = true;
    // A file that holds neither of the validator's sections holds only what a transfer noted
    // in it before the validator's first start: the defaults go in beside it.
    if (!QFileInfo::exists(path) || (!ini.sectionExists(kBase) && !ini.sectionExists(kLote))) {
        // The defaults, made again at the next start should they be lost: a file the drive did
        // not confirm is no loss to tell.
        (void)ini.writeStrings({{kBase, QStringLiteral("TIPOVALID"), QStringLiteral("-1")},
                                {kLote, QStringLiteral("LIMITE"), QStringLiteral("0")},
                                {kLote, QStringLiteral("TOTAL_PROCESSADO"), QStringLiteral("0")}});
        // The -1 returned here matches the TIPOVALID default just written.
        limit = 0;
        processed = 0;
        status = Status::Indefinido;
        button = Button::Definir;
        return -1;
    }
    bool ok = false;
    // A TIPOVALID that is not an integer becomes 0, while an integer outside -1 to 2 becomes -1.
    int chance = ini.readString(kBase, QStringLiteral("TIPOVALID")).trimmed().toInt(&ok);
    if (!ok)
        chance = 0;
    if (chance < -1 || chance > 2)
        chance = -1;
    // Only turns switchOn on; a file that says otherwise leaves an earlier true value in place.
    if (ini.readString(kLote, QStringLiteral("USAR_LOTE")).trimmed() == QLatin1String("S"))
        switchOn = true;
    if (switchOn) {
        // A bad LIMITE keeps the current limit, but a bad count restarts at 0.
        limit = readCount(ini, QStringLiteral("LIMITE"), limit);
        processed = readCount(ini, QStringLiteral("TOTAL_PROCESSADO"), 0);
        applyLoadRules();
    }
    return chance;
}

platform::WriteOutcome BatchControl::save(const QString& path, int chanceIndex) const
{
    // Before load nothing is written, so a file never read is not overwritten with member
    // defaults.
    if (!m_loaded)
        return {};
    // One replacement of the file: a crash keeps the former settings or these, whole.
    QList<platform::IniFile::Value> values = {
        {kBase, QStringLiteral("TIPOVALID"), QString::number(chanceIndex)}};
    // With batches off, only USAR_LOTE is written to the batch section.
    if (switchOn) {
        values.append({kLote, QStringLiteral("USAR_LOTE"), QStringLiteral("S")});
        values.append({kLote, QStringLiteral("LIMITE"), QString::number(limit)});
        values.append({kLote, QStringLiteral("TOTAL_PROCESSADO"), QString::number(processed)});
    } else {
        values.append({kLote, QStringLiteral("USAR_LOTE"), QStringLiteral("N")});
    }
    return platform::IniFile(path).writeStrings(values);
}

std::optional<Message> BatchControl::closedRefusal() const
{
    // Checks status alone, not switchOn.
    if (status != Status::Fechado && status != Status::Concluido)
        return std::nullopt;
    return Message{
        Kind::Warning, kCaps,
        QStringLiteral("Você está fazendo Validações com controle por LOTE e no momento o STATUS dele está "
                       "como Fechado ou Concluído. Favor Exporte as Cartelas já Validadas(caso tenha feito) "
                       "e abra o Lote!"),
        false};
}

std::optional<Message> BatchControl::limitRefusal(qint64 cards) const
{
    if (!switchOn || limit <= 0)
        return std::nullopt;
    // Example: limit 100, processed 95 and a run of 10 cards pass this test but fail the next, and
    // the message says 5 more fit.
    if (processed >= limit)
        return Message{
            Kind::Warning, kCaps,
            QStringLiteral("O Total de Cartelas procesadas pra o LIMITE do Lote ja foi Concluída. Favor, "
                           "gere um Arquivo de Exportação dessa Validações para enviar à CENTRAL e depois "
                           "clica no botão Iniciar/Reiniciar para continuar Nova Sequência de Validações") +
                QStringLiteral("\n\n") +
                QStringLiteral("Lembrando que o Nome do LOTE só pode ser dado la na Central e ela "
                               "Processa a quantidade Inteira do LIMITE que você estiver usando aqui pra "
                               "formar 1 único LOTE por arquivo Enviado!"),
            false};
    if (processed + cards > limit)
        return Message{
            Kind::Warning, kCaps,
            QStringLiteral("Essa sequência tem %1 cartelas, mas o Lote só aceita mais %2 cartela(s) até "
                           "completar o LIMITE de %3. Nenhuma cartela foi validada. Informe uma sequência "
                           "de até %2 cartela(s).")
                .arg(cards)
                .arg(limit - processed)
                .arg(limit),
            false};
    return std::nullopt;
}

// Has no switch or limit check; reaching the limit marks the batch complete, and the button stays
// FecharLote as Concluido expects.
void BatchControl::countCard()
{
    ++processed;
    if (processed == limit)
        status = Status::Concluido;
}

void BatchControl::uncountCard()
{
    // Only an open or complete batch with a count above zero is decremented.
    if (!switchOn || processed <= 0 || (status != Status::Aberto && status != Status::Concluido))
        return;
    --processed;
    // Removing a card from a full batch reopens it.
    if (status == Status::Concluido) {
        status = Status::Aberto;
        button = Button::FecharLote;
    }
}

std::optional<Message> BatchControl::limitLeft(int newLimit)
{
    // A lower limit is refused only while the batch is Aberto; the limit goes back to
    // m_limitBefore.
    if (status == Status::Aberto && newLimit < processed) {
        limit = m_limitBefore;
        return Message{
            Kind::Error, kCaps,
            QStringLiteral("Seu LOTE está aberto e você não pode alterar para um Valor Inferior ao Total de "
                           "Processados até o momento. Feche o Lote ou ponha um Valor Superior"),
            false};
    }
    limit = newLimit;
    // A zero limit clears the count and leaves the batch undefined, so pressButton then asks for a
    // limit.
    if (limit == 0) {
        processed = 0;
        status = Status::Indefinido;
        button = Button::AbrirLote;
    } else if (status == Status::Indefinido) {
        status = Status::Fechado;
        button = Button::AbrirLote;
    } else if (status == Status::Aberto || status == Status::Concluido) {
        // An open batch stays open under its new limit, complete when the count reaches it.
        status = processed == limit ? Status::Concluido : Status::Aberto;
        button = Button::FecharLote;
    }
    return std::nullopt;
}

// prompt's result is treated as the answer to a question; moveStore runs only after both
// confirmations and before the batch state changes.
void BatchControl::pressButton(const Prompt& prompt, const std::function<void()>& moveStore)
{
    if (limit == 0) {
        prompt({Kind::Plain, QString(), QStringLiteral("Informe antes, o LIMITE"), false});
        return;
    }
    // Opening takes precedence: a complete batch whose button reads Abrir Lote is opened here and
    // never reaches the close branch.
    if (button == Button::AbrirLote && (status == Status::Fechado || status == Status::Concluido)) {
        if (!exported &&
            !prompt({Kind::Question, kCaps,
                     QStringLiteral(
                         "Parece que Não foi feito uma EXPORTAÇÃO desse Lote ou você fechou o Programa "
                         "e está tentando Abrir um Novo Lote direto. Confirmar a abertura?"),
                     false}))
            return;
        // Closing resets the count to 0, so this warning is asked at each reopening after a close.
        if (processed == 0 &&
            !prompt({Kind::Question, kCaps,
                     QStringLiteral(
                         "Ao abrir um LOTE, os dados de Validações Atuais São Apagadas ( mas ficará uma "
                         "cópia disponível dela com o nome CartelasValidadasAnterior.dat, portanto, "
                         "Exportar as Validações ja Feitas antes de Abrir um Lote é o ideal. Confirma "
                         "abertura?"),
                     false})) {
            prompt({Kind::Plain, QString(), QStringLiteral("Processo Cancelado!"), false});
            return;
        }
        moveStore();
        button = Button::FecharLote;
        status = Status::Aberto;
        processed = 0;
        exported = false;
        prompt({Kind::Information, kCaps,
                QStringLiteral("Lote Aberto com Sucesso. Pode iniciar as Validações!"), false});
        return;
    }
    // Any other status and button pair, such as Indefinido with a limit set, does nothing.
    if ((button == Button::FecharLote && status == Status::Aberto) || status == Status::Concluido) {
        if (!prompt({Kind::Question, kCaps, QStringLiteral("Deseja Fechar esse Lote?"), false}))
            return;
        button = Button::AbrirLote;
        status = Status::Fechado;
        processed = 0;
        prompt({Kind::Information, kCaps,
                QStringLiteral(
                    "LOTE FECHADO. Exporte as Cartelas Validadas desse Lote, antes de abrir um Novo Lote."),
                false});
        // Cleared again after closing, so the next opening asks about export unless exported is
        // set before it.
        exported = false;
    }
}

} // namespace validator
