// `calc_demag`: irreversible demagnetisation of the magnets of a solved model by script.
#pragma once

#include <string>

#include "calc/losses/demag_model.h"

namespace quelm::qsl {

// `lua_calc_demag`: model 1 runs the demagnetisation check of the multi-position run once
// with `hkrit` as its limit (value1 0, value2 1); models 5 and below run `calc_demag_model`
// (model 5 through `dmg`); both save the magnetisation to the material work file. The
// demagnetisation switch and limit are put back on every way out. Model 6 and above: status 1,
// "Unknown demagnetization model spezified", nothing changed. An allocation failure of the
// check's arrays: status 5014.
void lua_calc_demag(int model, float hkrit, float& value1, float& value2, float weight,
                    float cone, int& status, std::string& message,
                    const calc::DmgFunction& dmg = {});

}  // namespace quelm::qsl
