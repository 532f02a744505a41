#pragma once

#include "platform/message.h"
#include "platform/writeoutcome.h"

#include <QString>
#include <functional>
#include <optional>

namespace validator {

// The validator's batch control, mirroring the main program's validation batches: one
// unnamed batch with a limit and a processed count, its status and the caption of the
// batch button. Kept in `configBase.ini` between runs together with the chance type.
class BatchControl
{
public:
    enum class Status { Indefinido, Fechado, Aberto, Concluido };
    enum class Button { Definir, AbrirLote, FecharLote };

    // Asks or tells the operator something; true for Yes (and for notices).
    using Prompt = std::function<bool(const platform::messages::Message&)>;

    bool switchOn = false;
    int limit = 0;
    int processed = 0;
    Status status = Status::Indefinido;
    Button button = Button::Definir;
    // Set by a successful export, cleared when a batch is opened or closed; not saved.
    bool exported = false;

    QString statusText() const;
    bool statusIsRed() const { return status == Status::Concluido; }
    QString buttonText() const;

    // Reads `configBase.ini` (creating it with its defaults when missing, or when it holds
    // only a transfer's note) and returns the chance chooser's index. `USAR_LOTE` = "S" ticks the switch.
    int load(const QString& path);
    bool loaded() const { return m_loaded; }
    // Writes the chance type and the batch settings; nothing when the settings were never
    // loaded in this run, so that a start stopped early leaves the file as it was. A refusal
    // throws with the drive's reason; settings in place whose reaching the disk the drive did
    // not confirm are returned so.
    [[nodiscard]] platform::WriteOutcome save(const QString& path, int chanceIndex) const;

    // Validation refused by the status, whatever the switch ("Fechado", "Concluído").
    std::optional<platform::messages::Message> closedRefusal() const;
    // Validation of `cards` more cards refused by the limit.
    std::optional<platform::messages::Message> limitRefusal(qint64 cards) const;
    // One written card.
    void countCard();
    // One removed card.
    void uncountCard();

    // The limit field: entering keeps the former limit; leaving applies the new one or
    // returns the error shown (and puts the former limit back).
    void limitEntered() { m_limitBefore = limit; }
    std::optional<platform::messages::Message> limitLeft(int newLimit);

    // The batch button. `moveStore` moves the store's records to the previous store and
    // leaves it empty; it throws when that fails.
    void pressButton(const Prompt& prompt, const std::function<void()>& moveStore);

private:
    void applyLoadRules();
    bool m_loaded = false;
    int m_limitBefore = 0;
};

} // namespace validator
