#include "ts/ts_state.h"

#include "base/program_state.h"

namespace quelm::ts {

TsState& ts_state() { return *state().calc.ts_state; }

}  // namespace quelm::ts
