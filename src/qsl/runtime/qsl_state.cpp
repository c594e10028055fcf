#include "qsl/runtime/qsl_state.h"

#include <lua.hpp>

#include "base/program_state.h"

namespace quelm::qsl {

QslState::~QslState() {
  if (context.L != nullptr) lua_close(context.L);
  context.L = nullptr;
  for (FileSlot* slot :
       {&log, &journal, &demag_obs_file, &batch_file, &answer_log, &agnp_step.file,
        &calcfr.file}) {
    if (*slot != nullptr) std::fclose(*slot);
    *slot = nullptr;
  }
}

QslState& qsl_state() { return *state().qsl.run; }

}  // namespace quelm::qsl
