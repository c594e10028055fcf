// `set_parameters`: solver, conductor-loss and demagnetisation settings preset by script
// globals with fixed names.
#pragma once

#include <string>

namespace quelm::qsl {

// `read_lua_param_vars`: every global of the list that the script defines is stored into its
// setting (LUA_FC_NITMAX, LUA_FC_RELERRMIN, LUA_FC_RESTORE_PER_MOD, the conductor data of
// sets 1 and 2 LUA_WDG_FILLFACTOR_n, LUA_WDG_LENGTH_n, LUA_WDG_CONDUCT_n, LUA_NO_LAYERS_n,
// LUA_CON_HEIGHT_n, LUA_TEMPERATURE_CU_n, LUA_HC_MIN, LUA_AIRGAP_MESH); an undefined one
// leaves its setting. LUA_FC_RESTORE_PER_MOD sets the permeability mode of the solver and of
// the FE control record. Before the first FE control value the FE control data of the model
// are established (`establish_fe_contr_data`), so that a later run keeps the values. No range
// checks. `status` is always 0 and `message` 60 blanks.
void read_lua_param_vars(int& status, std::string& message);

}  // namespace quelm::qsl
