#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// The prize list text that the sales page prints: for each of the first `count` prizes
// (at most 15) whose name is not blank, "<n>.Prêmio: " + the name + the two characters
// backslash and n. The number is the prize's position, blank prizes included.
QString prizeListText(const QStringList& prizeNames, int count);

// The prize count held in a model's Total_premio (already unscrambled): 1 to 15, or no
// value for an empty, zero, non-numeric or larger count.
std::optional<int> prizeCount(const QString& text);

} // namespace shell
