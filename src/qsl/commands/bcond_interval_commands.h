// Script commands that set a temperature or displacement condition on every
// node inside a region: def_bcond_int_xx(x1, y1, x2, y2, ...) with one point
// (the circle about the origin through it) or at least three (a polygon, closed
// when its last point differs from its first); def_bcond_int_tc takes the
// temperature first. At most 1000 points. The displacement components x/y need
// a cartesian model, r/phi a polar one.
#pragma once

struct lua_State;

namespace quelm::qsl {

int qsl_def_bcond_int_to(lua_State* L);
int qsl_def_bcond_int_tc(lua_State* L);
int qsl_def_bcond_int_do(lua_State* L);
int qsl_def_bcond_int_dxo(lua_State* L);
int qsl_def_bcond_int_dyo(lua_State* L);
int qsl_def_bcond_int_dro(lua_State* L);
int qsl_def_bcond_int_dphio(lua_State* L);

}  // namespace quelm::qsl
