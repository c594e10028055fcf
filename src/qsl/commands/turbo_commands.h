// Script commands of the turbogenerator part: `turbo_dat`, `turbo_model`, `turbo_start`. Each
// gives 0; a failure stops the script with "<command>(), " and the routine's message.
#pragma once

struct lua_State;

namespace quelm::qsl {

// `turbo_dat()`: reads the key file of `DAT_FILE` into the turbogenerator record and writes
// its check listing "TEST_OUT.DAT"; a failed read stops the script with the reader's message.
int qsl_turbo_dat(lua_State* L);
// `turbo_model()`: builds the turbogenerator model from the key data with the curve files of
// `STATOR_MC` and `ROTOR_MC` and saves it; a failed build stops the script with its message.
int qsl_turbo_model(lua_State* L);
// `turbo_start()`: the turbogenerator menus' start-up; for a model a script opened only the
// protocol's begin and end.
int qsl_turbo_start(lua_State* L);

}  // namespace quelm::qsl
