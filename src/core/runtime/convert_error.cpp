/*
 * Builds the German message for text that is not an integer, and closes error messages with a full
 * stop for display.
 */
#include "core/runtime/convert_error.h"

namespace vellamir {

namespace {

std::string ConversionMessage(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' ist kein g\xC3\xBCltiger Integerwert";
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view text) : std::runtime_error(ConversionMessage(text)), text_(text) {}

std::string ReportText(std::string_view message) {
  std::string report(message);
  // Compared unsigned, so a final UTF-8 byte such as 0xBC counts as above '.', while a closing '!'
  // gets no stop.
  if (!report.empty() && static_cast<unsigned char>(report.back()) > static_cast<unsigned char>('.')) {
    report += '.';
  }
  return report;
}

std::string ReportText(const std::exception& error) { return ReportText(std::string_view(error.what())); }

}  // namespace vellamir
