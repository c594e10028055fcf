// Script command `rotor_identification`: the fictitious rotor elements of the salient-pole
// model built in this run, from the table `rid_ledro`.
#pragma once

struct lua_State;

namespace quelm::qsl {

// `rotor_identification()`: gives 0; traces "Rotor identification routine" at verbosity
// above 1; a refusal or an early end stops the script with the command's name and the reason.
int qsl_rotor_identification(lua_State* L);

}  // namespace quelm::qsl
