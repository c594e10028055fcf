// The script commands of the air-gap field from node potentials: `evalBNP_fourcoeff` computes
// and keeps the coefficient set; the others evaluate it at a radius and an angle or for one
// harmonic; `evalBNP_init`, `evalBNP_step` and `evalBNP_close` record the field of each step to
// files. Lengths in the script's unit of length, angles in radians.
#pragma once

#include <lua.hpp>

namespace quelm::qsl {

int qsl_evalBNP_fourcoeff(lua_State* L);
int qsl_evalBNP_Avecpot(lua_State* L);
int qsl_evalBNP_vecpot(lua_State* L);
int qsl_evalBNP_Ainduc(lua_State* L);
int qsl_evalBNP_induc(lua_State* L);
int qsl_evalBNP_Aforcedens(lua_State* L);
int qsl_evalBNP_forcedens(lua_State* L);
int qsl_evalBNP_forcetorq(lua_State* L);
// The stepwise evaluation to files.
int qsl_evalBNP_init(lua_State* L);
int qsl_evalBNP_step(lua_State* L);
int qsl_evalBNP_close(lua_State* L);

}  // namespace quelm::qsl
