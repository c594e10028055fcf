/*
 * Builds the set-up record on first request and keeps it in the run state.
 */
#include "ts/ts_system.h"

#include "ts/ts_state.h"
#include "ts/ts_step_iter.h"
#include "ts/ts_sys_store.h"
#include "ts/ts_triplets.h"

namespace quelm::ts {

TsSystem::TsSystem() = default;
// Defined here because the header only forward-declares types that the unique_ptr members own.
TsSystem::~TsSystem() = default;

TsSystem& ts_system() {
  TsState& s = ts_state();
  if (!s.system) s.system = std::make_unique<TsSystem>();
  return *s.system;
}

}  // namespace quelm::ts
