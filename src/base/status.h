// The outcome of a routine that can fail in a way its caller must hear of: the integer status
// code of the program's status words (0 success, the codes and texts of each routine as its
// header gives them) and the message that goes with it.
//
// The type is [[nodiscard]]: a call whose outcome is dropped does not compile without a
// warning, so a failure cannot be computed and then forgotten. A caller that may drop one
// says why in a comment and casts the call to void.
#pragma once

#include <string>
#include <utility>

namespace quelm {

struct [[nodiscard]] Status {
  int code = 0;
  std::string message;

  Status() = default;
  // A status of its code alone (no message, or one that the caller writes itself).
  Status(int status_code) : code(status_code) {}  // NOLINT: a code converts implicitly
  Status(int status_code, std::string text) : code(status_code), message(std::move(text)) {}

  bool ok() const { return code == 0; }

  // The form of the status words at the script and menu boundary: the code returned, the
  // message in `text`.
  int to_words(std::string& text) const {
    text = message;
    return code;
  }
};

}  // namespace quelm
