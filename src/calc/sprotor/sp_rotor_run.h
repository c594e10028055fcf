// The whole salient-pole rotor run of the script command run_models("SP_ROTOR") and of the
// template menu: the checks and node chains (model/templates/sp_rotor_main.h), the completion
// of a new model, then the closing sequence: temporary save, reactance runs, characteristics,
// result files, and the parameter and model files.
#pragma once

#include <string>
#include <string_view>

#include "calc/sprotor/sp_run_services.h"

namespace quelm::calc {

inline constexpr std::string_view kSpAlphaxSector =
    "SP_ROTOR: ALPHAX must be 0 when a sector of the machine is modelled";

// Status 0 for a complete run; 1 with the message of the end (the model then as the checks
// leave it).
void sp_rotor_run(const SpRunServices& io, int& status, std::string& message);

}  // namespace quelm::calc
