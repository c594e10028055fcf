// The script commands of the press-fit, extended and eigenvalue calculations, the stress and
// joint queries and plots, and the eigenmode commands. Messages of 60 characters (200 for the
// export) raised as "name(), message"; points in script units.
#pragma once

#include <array>
#include <string>

#include "qsl/commands/chain_commands.h"

struct lua_State;

namespace quelm::qsl {

// Direct entries: the routine's status; the trimmed message into `message` on a non-zero
// status, else emptied.
int calc_mech_pressfit_direct(std::string& message);
int calc_mech_pressfit_ftm_direct(std::string& message);
int calc_mech_extended_direct(std::string& message);
int calc_mech_extended_ftm_direct(std::string& message);
int calc_mech_eigenvalue_direct(int modes, std::string& message);
int get_eigenfrequency_direct(int mode, float& frequency, std::string& message);
int draw_eigenform_direct(int mode, const std::string& file, std::string& message);
int movie_of_eigenform_direct(int mode, const std::string& file, std::string& message);
// A non-empty message ends with a newline.
int export_eigenvectors_direct(int normalise, int mode, const std::string& file,
                               std::string& message);
// Positions in script units, stresses in Pa.
int get_tension_me_direct(TPoint p, int selection, int code, std::array<float, 6>& results,
                          std::string& message);
// Positions in script units, the three values x 1e6.
int get_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message);
int get_min_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message);
int get_max_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message);
int draw_joint_compr_direct(const std::string& file, std::string& message);
int color_tension_me_direct(TPoint p, int selection, int code, float min, float max,
                            const std::string& file, std::string& message);
int color_displacement_direct(TPoint p, int selection, float scale, float min, float max,
                              const std::string& file, std::string& message);

int qsl_calc_mech_pressfit(lua_State* L);
int qsl_calc_mech_pressfit_ftm(lua_State* L);
int qsl_calc_mech_extended(lua_State* L);
int qsl_calc_mech_extended_ftm(lua_State* L);
int qsl_calc_mech_eigenvalue(lua_State* L);
int qsl_get_eigenfrequency(lua_State* L);
int qsl_draw_eigenform(lua_State* L);
int qsl_movie_of_eigenform(lua_State* L);
int qsl_export_eigenvectors(lua_State* L);
int qsl_get_tension_me(lua_State* L);
int qsl_get_tension_limits_me(lua_State* L);
int qsl_get_joint_compr(lua_State* L);
int qsl_get_min_joint_compr(lua_State* L);
int qsl_get_max_joint_compr(lua_State* L);
int qsl_draw_joint_compr(lua_State* L);
int qsl_color_tension_me(lua_State* L);
int qsl_color_displacement(lua_State* L);

}  // namespace quelm::qsl
