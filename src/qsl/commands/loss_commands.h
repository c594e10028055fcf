// Script commands of the losses and the magnets: `set_parameters` (solver, conductor-loss and
// demagnetisation settings from script globals) and `calc_demag` (irreversible
// demagnetisation of the magnets of the solved model).
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

int qsl_set_parameters(lua_State* L);
// status, value1, value2 = calc_demag(model, Hkrit [, weight [, cone]])
int qsl_calc_demag(lua_State* L);

// The direct forms: the status, `message` the trimmed text on a non-zero status (followed by
// a newline for `calc_demag_direct`), else empty.
int set_parameters_direct(std::string& message);
int calc_demag_direct(int model, float hkrit, float weight, float cone, float& value1,
                      float& value2, std::string& message);

}  // namespace quelm::qsl
