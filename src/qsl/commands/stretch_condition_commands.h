// Script commands that set a temperature or displacement condition along a stretch between two
// points: on the boundary loop (def_bcond_do, _dxo, _dyo, _dro, _dphio) or on the node chains
// (def_nccond_to, _tc, _do, _dxo, _dyo, _dro, _dphio; def_nccond_tc takes the temperature as
// fifth argument). The displacement components x/y need a cartesian model, r/phi a polar one.
// A refused stretch ends the script with "<command>(),\n<message>\n".
#pragma once

#include <string>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

int qsl_def_bcond_do(lua_State* L);
int qsl_def_bcond_dxo(lua_State* L);
int qsl_def_bcond_dyo(lua_State* L);
int qsl_def_bcond_dro(lua_State* L);
int qsl_def_bcond_dphio(lua_State* L);

int qsl_def_nccond_to(lua_State* L);
int qsl_def_nccond_tc(lua_State* L);
int qsl_def_nccond_do(lua_State* L);
int qsl_def_nccond_dxo(lua_State* L);
int qsl_def_nccond_dyo(lua_State* L);
int qsl_def_nccond_dro(lua_State* L);
int qsl_def_nccond_dphio(lua_State* L);

// The condition `kind` with the values re, im on the node chains between the chain nodes
// nearest to p1 and p2 (script units). Returns the status; `message` receives the trimmed
// message followed by a newline on a non-zero status and is emptied on success.
int def_nccond_direct(TPoint p1, TPoint p2, float re, float im, int kind, std::string& message);

}  // namespace quelm::qsl
