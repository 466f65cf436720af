// The error raised when an edit-field text is not an integer, and the text a
// user is shown for any error.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vellamir {

class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(std::string_view text);

  // The offending text exactly as it was given.
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The message of an error as the user sees it: a full stop is appended when
// the message's last character sorts after ".".
std::string ReportText(std::string_view message);
std::string ReportText(const std::exception& error);

}  // namespace vellamir
