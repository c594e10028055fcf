// The script runtime's own exception type, the raising of exceptions by error type code, and the
// script command `sandbox`.
#pragma once

#include <string_view>

#include "base/errors.h"

struct lua_State;

namespace quelm::qsl {

// Raises an exception with the text: type 1 ArithmeticException, 10 QslRuntimeException,
// 2 and every other type RuntimeException.
[[noreturn]] void throw_exception(int type, std::string_view text);
// `throw_exception` with the text without its trailing blanks.
[[noreturn]] void mq_throw_message(int type, std::string_view text);

// The refresh hook of the message-queue front's string output; nothing in this version.
void qsl_fstr_refresh(std::string_view text);

// Script command `sandbox`: the self-test of the script variable access; no results.
int qsl_sandbox(lua_State* L);

}  // namespace quelm::qsl
