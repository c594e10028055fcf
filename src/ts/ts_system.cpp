#include "ts/ts_system.h"

#include "base/program_state.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {

TsSystem::TsSystem() = default;
TsSystem::~TsSystem() = default;

TsSystem& ts_system() { return *state().calc.ts_system; }

}  // namespace quelm::ts
