// Script commands that move one part of a meshed model against the other: `rotate` turns the
// region inside or outside an air-gap circle of a polar model, `displace` shifts the elements
// inside or outside a polygon of a cartesian model. Both move absolutely from their initial
// state or incrementally from the current model; their settings are kept between calls
// (qsl/commands/move_direct.h). Lengths are script lengths. A refused or failed movement stops
// the script with the command's name and the reason (a script may catch it with pcall).
#pragma once

struct lua_State;

namespace quelm::qsl {

// rotate(airgap, angle, region, mode) or rotate{airgap=, angle=, region=, check=, mode=,
// magnfac=, quant=, showpar=}: region "in"/"out" (or 1/0), mode "abs", "inc", "reset",
// "save" (or 0, 1, 2, 3), check "all", "auto", "none" (or 1, 2, 0). Returns the status (0).
int qsl_rotate(lua_State* L);
// displace{x=, y=, ppx={...}, ppy={...}, region=, mpdef=, mode=, magnfac=, quant=, showpar=}:
// ppx, ppy the polygon corners (at most 50 are kept), mpdef the internal check. Returns 0.
int qsl_displace(lua_State* L);

}  // namespace quelm::qsl
