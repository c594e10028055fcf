/*
 * Both raising functions end in one switch on the type code, so a new code needs a case only
 * there.
 */
#include "qsl/runtime/qsl_raise.h"

#include <string>

#include "base/text_helpers.h"
#include "qsl/runtime/sandbox.h"

namespace quelm::qsl {

void throw_exception(int type, std::string_view text) {
  std::string message(text);
  switch (type) {
    case 1: QUELM_THROW(ArithmeticException, message);
    case 10:
      throw QslRuntimeException(message.empty() ? "QSL Runtime failture." : message, __FILE__,
                                __LINE__, __func__);
    default: QUELM_THROW(RuntimeException, message);
  }
}

// A text of blanks alone arrives empty, so type 10 then carries its default text.
void mq_throw_message(int type, std::string_view text) { throw_exception(type, trimmed(text)); }

void qsl_fstr_refresh(std::string_view text) {}

int qsl_sandbox(lua_State* L) {
  int status = 0;
  sandbox_tests(status);
  // Lua reads this as the count of results, not as the status.
  return 0;
}

}  // namespace quelm::qsl
