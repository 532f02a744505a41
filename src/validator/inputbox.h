#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace validator {

// A one-line question with a default answer; cancelling gives the default back, as the
// operator expects of these boxes. Tests install a sink that answers instead.
using InputSink = std::function<QString(const QString& caption, const QString& prompt, const QString& value)>;
void setInputSink(InputSink sink);
QString inputBox(QWidget* parent, const QString& caption, const QString& prompt, const QString& value);

// The system's chooser of a folder, opened on `start`; empty when cancelled. Tests install a
// sink that chooses instead.
using FolderSink = std::function<QString(const QString& caption, const QString& start)>;
void setFolderSink(FolderSink sink);
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);

} // namespace validator
