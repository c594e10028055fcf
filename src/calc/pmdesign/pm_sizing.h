// The sizing of a PM synchronous machine from its rated and design values: the input checks,
// the slot, pole and phase checks and the main dimensions and winding data. Every refusal and
// warning is a message box (`message_ok`); a refusal returns false.
#pragma once

#include <string>
#include <string_view>

#include "calc/pmdesign/pm_design_data.h"

namespace quelm::calc {

// The limit on the phase count and on the passes that widen the bore of an outer-pole machine.
inline constexpr int kPmMaxPhases = 200;
inline constexpr int kPmMaxEnlargements = 2000;

// The input checks on par(1..26) as entered. `silent` is set when the refusal has no message
// (no layer count). On success the inputs of `d` are filled, the counts truncated.
bool pm_check_inputs(const model::TplPar& par, PmDesign& d, bool& silent);

// The slot, pole and phase checks: full pitch, layers, cogging warning, phase limit and the
// consistency of slots and phases.
bool pm_slot_checks(PmDesign& d);

// The main dimensions and winding data, with the length-ratio and flux-density warnings;
// false (after its message) when the bore of an outer-pole machine cannot be widened enough.
bool pm_main_dimensions(PmDesign& d);

// The label of the phase limit: "<text>" followed by the limit right-aligned in 4 characters.
std::string pm_phase_limit_text(std::string_view before);

}  // namespace quelm::calc
