/*
 * Carries an error's type, text and place from the throw to the printed report.
 */
#include "base/errors.h"

#include <cstdio>

namespace quelm {

// The base class copies `message` before it is moved into `message_`, so what() and message() hold
// the same text.
Exception::Exception(std::string type, std::string message, std::string file, int line,
                     std::string function)
    : std::runtime_error(message),
      type_(std::move(type)),
      message_(std::move(message)),
      file_(std::move(file)),
      line_(line),
      function_(std::move(function)) {}

// The default `where` is evaluated at the call, so the place reported is the caller's.
void program_stop(std::string_view text, std::source_location where) {
  throw ProgramStop(std::string(text), where.file_name(), static_cast<int>(where.line()),
                    where.function_name());
}

std::string format_uncaught(const Exception& e) {
  std::string out = "\nError '" + e.type() + "' => '" + e.message() + "'\n'" + e.file() + "':'" +
                    std::to_string(e.line()) + "' in " + e.function() + "\n";
  return out;
}

}  // namespace quelm
