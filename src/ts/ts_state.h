// The values of the time stepping that the field evaluations read: the time-step value and
// the time reached by the stepping drivers. Record in `state().calc.ts_state`.
#pragma once

namespace quelm::ts {

// `ts_state`.
struct TsState {
  bool operator==(const TsState&) const = default;
  float dt = 1.0f;    // time-step value, used as 0.5 / dt with the potentials of two steps
  float time = 0.0f;  // time value written by the time-stepping drivers
};

TsState& ts_state();

}  // namespace quelm::ts
