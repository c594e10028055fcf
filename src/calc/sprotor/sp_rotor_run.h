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
// leave it); kStatusModelLimit (db_room.h) when the node or node-chain table had no room for
// the chains of the rotor or the stator: no reactance run, the model and the run's words as the
// run found them, the refusal in `message` ("Model limit reached: nodes (80000 at most, 79990
// in use)").
void sp_rotor_run(const SpRunServices& io, int& status, std::string& message);

}  // namespace quelm::calc
