// Everything a window hands out, as one table: the files it saves and the
// texts it copies. The desktop's File menu and the page's toolbar are built
// by walking it; a new output is one row here and its encoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "session/batch_command.h"
#include "session/count_history.h"
#include "session/speed.h"

namespace vellamir {
class GrowthModel;
}  // namespace vellamir

namespace vellamir::session {

// A picture as a front end drew it: R, G, B, A row by row.
struct DrawnPicture {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;
};

// What an output is made from: the run on screen and what the front end drew.
struct OutputSources {
  const CountHistory& history;
  const GrowthModel& model;
  DrawnPicture chart;
  std::optional<RunDescription> repeatableRun;  // none while the seeds came from the clock
  const Speed& speed;
  std::string_view pageAddress;  // the page's address without its query; empty on the desktop
};

// The groups the outputs are shown in, in this order.
enum class OutputGroup { kFiles, kRepeat };

struct OutputRow {
  const char* name = nullptr;       // the desktop action's object name; the page's element id in kebab case
  const char* label = nullptr;      // with its mnemonic (&); a saved file's adds "..." in the desktop menu
  const char* tip = nullptr;        // tooltip and status tip
  const char* fileName = nullptr;   // the name offered; none: a text copied to the clipboard
  const char* mediaType = nullptr;  // of the file or the copied text
  const char* fileKind = nullptr;   // the save dialog's filter, "PNG pictures"
  const char* folder = nullptr;     // the kind of file whose last folder is remembered
  const char* shortcut = "";        // the desktop's key, in portable text ("Ctrl+Shift+S"); "" for none
  OutputGroup group = OutputGroup::kFiles;
  bool needsRepeatableRun = false;  // only for a run with a fixed seed
  bool needsPageAddress = false;    // only where the program has an address (the page)
  bool drawnChart = false;          // made from the chart as the front end drew it
  // The bytes, or none when they cannot be made (a picture too large, a run
  // that cannot be repeated).
  std::optional<std::string> (*make)(const OutputSources& sources) = nullptr;
};

std::span<const OutputRow> Outputs();
const OutputRow* FindOutput(std::string_view name);

// Why a run whose seeds came from the clock cannot be repeated, naming the
// command that chooses a fixed seed in this front end ("Run > Seed...").
std::string CannotRepeatReason(std::string_view seedCommand);

}  // namespace vellamir::session
