#pragma once

#include "common/cardmodel.h"
#include "draw/drawfile/drawfile.h"
#include "platform/message.h"

#include <QStringList>
#include <optional>

namespace data {
class Table;
}

namespace draw {

class ConferenceEngine;

// What the conference window adds to the round for the draw file: the texts typed for the
// web screen, the action and the quina state.
struct DrawFileFacts
{
    QString numRod;
    QString premio;
    QString nomeOrg;
    QString acao;
    std::optional<QString> pedra; // web mode only
    bool quinaChecked = false;
    int maiorQuina = 0;
};

// The draw file's content from the round: the called balls in call order, and the top
// cards as winners (top score N: six digits, "name/city"), as quina cards (quina ticked and
// at 5: decimal number) or as one short (top score N - 1: six blanks and six digits).
drawfile::DrawFileContent conferenceDrawFile(const ConferenceEngine* engine, data::Table& cards,
                                             const common::CardModel& model, const DrawFileFacts& facts);

// Writes the draw file to its places, each whole under a temporary name then renamed. A
// failure never stops the round: the first one is reported once, plainly, and the next
// write tries again; a write that succeeds again re-arms the report.
class DrawFileWriter
{
public:
    // The message to show, when there is one.
    std::optional<platform::messages::Message> write(const QByteArray& bytes, const QStringList& paths);
    // A draw file that could not be made (the card table, which gives the names, could not
    // be read): reported as a failed write is, once until a write succeeds again.
    std::optional<platform::messages::Message> notMade(const QString& why);
    bool failing() const { return m_failing; }

private:
    std::optional<platform::messages::Message> failed(const QStringList& details);
    bool m_failing = false;
};

} // namespace draw
