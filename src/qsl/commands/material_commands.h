// Script commands that give the region under a point its material: soft iron of constant or
// curve permeability, conductivity, velocity, permeabilities, permanent magnets (linear, with a
// remanence table, or with a magnet curve) and air. Each marks the point; a point without a
// superelement under it is a script error.
#pragma once

#include <string>
#include <string_view>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct functions (points in script units, lengths in percent where named so). Each returns
// its status, the message only on a non-zero one. The soft iron and linear magnets refuse as
// their script commands do (status 1, nothing defined): no superelement at the point, a
// relative permeability not above 0 or beyond what the elements keep, a remanence whose
// coercive field strength the solution cannot keep.
int def_mat_fm_direct(TPoint p, int colour, int curve_key, float mu_r, float length_pct,
                      std::string& message);
int input_material_fe_direct(TPoint p, int colour, int curve_key, float mu_r,
                             std::string& message);
int set_mat_cond_direct(TPoint p, int colour, float conductivity, float length_pct,
                        std::string& message);
int set_mat_velo_direct(TPoint p, int colour, int vel_sys, float velo_1, float velo_2,
                        std::string& message);
int set_mat_perm_direct(TPoint p, int colour, float muer1, float muer2, std::string& message);
int def_mat_pm_direct(TPoint p, int colour, float br, float mu_r, float angle, int kind,
                      float conductivity, float length_pct, std::string& message);
int input_material_pm_se_direct(TPoint p, int colour, float br, float mu_r, float angle, int kind,
                                float length_pct, std::string& message);
int def_mat_pm_brfunc_direct(TPoint p, int colour, float br, float mu_r, float angle,
                             std::string_view file, float conductivity, float length_pct,
                             std::string& message);
int def_mat_fm_nlin_direct(TPoint p, int colour, std::string_view curve, float length_pct,
                           std::string& message);
// Kinds other than 3 to 6 give status 1 "orientation of magnetization not valid".
int def_mat_pm_nlin_direct(TPoint p, int colour, std::string_view curve, int kind, float angle,
                           float conductivity, float length_pct, std::string& message);
int def_mat_air_direct(TPoint p, std::string& message);

// Script commands.
int qsl_def_mat_fm(lua_State* L);
int qsl_set_mat_cond(lua_State* L);
int qsl_set_mat_velo(lua_State* L);
int qsl_set_mat_perm(lua_State* L);
int qsl_def_mat_pm(lua_State* L);
int qsl_def_mat_pm_brfunc(lua_State* L);
int qsl_def_mat_fm_nlin(lua_State* L);
int qsl_def_mat_pm_nlin(lua_State* L);
int qsl_def_mat_air(lua_State* L);

}  // namespace quelm::qsl
