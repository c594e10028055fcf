/*
 * Closes the Lua state before the batch file at destruction, and gives access to the program's run
 * record.
 */
#include "qsl/runtime/qsl_state.h"

#include <lua.hpp>

#include "base/program_state.h"

namespace quelm::qsl {

QslState::~QslState() {
  if (context.L != nullptr) lua_close(context.L);
  context.L = nullptr;
  if (batch_file != nullptr) std::fclose(batch_file);
  batch_file = nullptr;
}

QslState& qsl_state() { return *state().qsl.run; }

}  // namespace quelm::qsl
