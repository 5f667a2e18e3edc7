#pragma once
// The error type our platform layer raises. An event handler that lets one escape
// has the rest of its steps skipped; the layer shows the message in the error box.

#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised by the INI file when the file cannot be written; the message names the full path.
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace platform
