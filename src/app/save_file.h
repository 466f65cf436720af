// Saving a window's output to a file: the save dialog in the folder last
// used for that kind of file, and the write through the platform's safe
// replace, with one report when it fails. Both the File menu and the
// experiment window save this way.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace vellamir::app {

struct FileChoice {
  const char* label;     // the output's label, with its mnemonic
  const char* fileName;  // the name offered
  const char* fileKind;  // the dialog's filter, "PNG pictures"
  const char* folder;    // the kind of file whose last folder is remembered
};

// The path the user chose, or empty when the dialog was cancelled.
QString AskForSavePath(QWidget* parent, const FileChoice& choice);

// Writes the bytes (none: they could not be made) to the path. Returns the
// reason it failed, or empty; a failure is shown in one report.
QString SaveBytes(QWidget* parent, const QString& path, const std::optional<std::string>& bytes);

}  // namespace vellamir::app
