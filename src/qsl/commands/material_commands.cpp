/*
 * Gives the superelement at a point its material: soft iron, magnets, air, or a single property
 * such as conductivity, velocity or permeability. Script commands read the Lua stack and direct
 * functions take plain values; on both paths lengths become metres and percentages become
 * fractions before a model routine is called. The routines for soft iron and linear magnets return
 * no status, so their refusals are worked out beforehand. The other routines return a status and a
 * text, which end up as a script error or as the caller's message. The point is also marked in the
 * drawing by most of these functions, and the order of marking and raising an error matters.
 */
#include "qsl/commands/material_commands.h"

#include <lua.hpp>

#include <string_view>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "base/control_state.h"
#include "model/materials/material_assignment.h"
#include "model/materials/material_record.h"
#include "model/materials/material_setters.h"
#include "model/db/point_search.h"
#include "qsl/backends/lua_mat_at_point.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "model/draw/model_drawing.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

// Message size in characters for the CallStatus objects here. The same number goes to the
// constructor and to blank_fill, so the two stay in step.
constexpr std::size_t kMessageLength = 60;
constexpr std::size_t kMaterialFileNameLength = 1023;
constexpr const char* kBadOrientation = "orientation of magnetization not valid";

// The kind a linear magnet's script code hands to the material record, whose magnet kind is
// that kind + 4: parallel 1, radial 2 and halbach 3 as they are; the codes 4 to 6 name, as for
// the nonlinear magnets, polar anisotropic (mpolaniso), cartesian isotropic (mcartiso) and polar
// isotropic (mpoliso) magnets, not the remanence-function kinds, which only def_mat_pm_brfunc
// gives their tables. Other codes are handed on as they are.
int linear_magnet_kind(int code) {
  // With the 4 added by the record, code 4 gives 0 and so magnet kind 4, code 5 gives kind 5 and
  // code 6 gives kind 6. Codes 1 and 5 therefore end as the same kind, as do 2 and 6.
  switch (code) {
    case 4: return 0;  // polar anisotropic
    case 5: return 1;  // cartesian isotropic: parallel
    case 6: return 2;  // polar isotropic: radial
    default: return code;
  }
}
// The same for the script's argument: the keyword "cartaniso", whose code 3 is Halbach's, names
// a cartesian anisotropic magnet.
constexpr int kCartesianAnisotropic = -1;
int linear_magnet_kind(lua_State* L, int arg, std::string_view hint) {
  // The text is tested before the keyword is parsed, because afterwards 3 could mean either
  // magnet. The result -1 becomes magnet kind 3 in the record. Checking for LUA_TSTRING leaves
  // numbers alone, which lua_tostring would turn into strings on the stack. Any text containing
  // "cartaniso" matches, so "mcartaniso" does too.
  if (lua_type(L, arg) == LUA_TSTRING &&
      std::string_view(lua_tostring(L, arg)).find("cartaniso") != std::string_view::npos)
    return kCartesianAnisotropic;
  return linear_magnet_kind(qsl_number_or_keyword(L, arg, qsl_parse_magnetisation, hint));
}

// The routines of soft iron and linear magnets report nothing: what they would refuse (a point
// without a superelement, a permeability or remanence the elements cannot keep) is refused
// here before they run, by the script commands and the direct functions alike. Each gives the
// reason, empty when the material may be given.
std::string superelement_refusal(float x, float y) {
  // While this count is 0 the search is skipped and the location is not refused.
  if (control().ndchn_with_nodes == 0) return {};
  // The start values mean "not found", so a point passes only when the search sets both a
  // superelement and status 0.
  int se = 0, status = 1;
  model::find_se_at_xy(x, y, se, status);
  if (status != 0 || se == 0) return "No superelement at pointer location";
  return {};
}

// The elements keep the relative reluctivity 1 / mu_r as a 4-byte real.
std::string permeability_refusal(double mu_r) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negative values.
  if (!(mu_r > 0.0)) return "Relative permeability must be above 0";
  // The value is narrowed to float before the division, as the model routines receive it. For
  // example 1e-39 is above 0 but gives a reluctivity of about 1e39, beyond the largest 4-byte real
  // of about 3.4e38, and is refused.
  if (fits_real4(1.0 / static_cast<float>(mu_r))) return {};
  return "the relative permeability " + number_text(mu_r) + " gives the relative reluctivity " +
         number_text(1.0 / static_cast<float>(mu_r)) + ", beyond the largest 4-byte real (" +
         number_text(kLargestReal4) + ")";
}

// A magnet's field equation takes its remanence as the coercive field strength
// Br / (mu0 mu_r), which the solution keeps as 4-byte reals.
std::string magnetisation_refusal(double br, double mu_r) {
  // Worked in double so that a value too large for a float can still be seen and printed. With 1.2
  // T and mu_r 1.05 it is about 909000 A/m. Callers check mu_r first, since a zero would divide by
  // zero here.
  const double coercivity = br / (kMu0 * mu_r);
  if (fits_real4(coercivity)) return {};
  return "the remanence " + number_text(br) + " T gives the coercive field strength " +
         number_text(coercivity) + " A/m, beyond the largest 4-byte real (" +
         number_text(kLargestReal4) + ")";
}

// The first reason of soft iron at (x, y), empty when there is none.
std::string soft_iron_refusal(float x, float y, double mu_r) {
  // The location comes first, so a point outside the geometry is reported as such even when the
  // permeability is bad too.
  std::string refusal = superelement_refusal(x, y);
  if (refusal.empty()) refusal = permeability_refusal(mu_r);
  return refusal;
}

// The same for a linear magnet.
std::string magnet_refusal(float x, float y, double br, double mu_r) {
  // The remanence is looked at only once mu_r has passed, which keeps the division in
  // magnetisation_refusal away from zero.
  std::string refusal = soft_iron_refusal(x, y, mu_r);
  if (refusal.empty()) refusal = magnetisation_refusal(br, mu_r);
  return refusal;
}

// A refusal ends the script command at the marked point.
void require(lua_State* L, const char* command, float x, float y, const std::string& refusal) {
  if (refusal.empty()) return;
  // Marked before the error is raised, because the command's own marking comes after the
  // definition and is not reached on a refusal.
  model::mark_command_point(x, y);
  qsl_error(L, std::string(command) + "(), " + refusal);
}

// The setters end a command with an error for a status above 0 only.
void setter_command(lua_State* L, const char* command, CallStatus& call, int status) {
  // The caller fills call.message before this call, as the error text is taken from there. A
  // negative status ends quietly, without an error.
  call.status = status;
  if (call.status > 0) qsl_raise_status(L, command, call, ErrorForm::A);
}

// A setter's direct function: the point in metres, the marker, then `set(x, y, text)`; its
// status, the message only above 0.
template <class Set>
int set_at(TPoint p, std::string& message, Set set) {
  const float x = qsl_length(p.x), y = qsl_length(p.y);
  std::string text;
  // The marker comes before the setter, so it is placed whatever status follows. A negative status
  // is returned with an empty message, so callers must look at the status and not at the text
  // alone.
  model::mark_command_point(x, y);
  const int status = set(x, y, text);
  message.clear();
  if (status > 0) message = std::string(trimmed(text));
  return status;
}

// A definition's direct function: the point in metres, the refusal `refuse(x, y)` (status 1 with
// its text, nothing defined), else `define(x, y)`; the marker in both cases.
template <class Refuse, class Define>
int define_at(TPoint p, std::string& message, Refuse refuse, Define define) {
  const float x = qsl_length(p.x), y = qsl_length(p.y);
  message = refuse(x, y);
  // The definition has no status to give back: once the refusal is empty the result is 0. Both
  // callables get the point already in metres.
  if (message.empty()) define(x, y);
  model::mark_command_point(x, y);
  return message.empty() ? 0 : 1;
}

// Packs a plain status and text into the CallStatus form that the script commands use, so that
// qsl_direct_status can make the caller's message from it.
int direct_result(int status, const std::string& text, std::string& message) {
  CallStatus call(kMessageLength);
  call.status = status;
  call.message = blank_fill(text, kMessageLength);
  return qsl_direct_status(call, message, false);
}

}  // namespace

int def_mat_fm_direct(TPoint p, int colour, int curve_key, float mu_r, float length_pct,
                      std::string& message) {
  return define_at(
      p, message, [&](float x, float y) { return soft_iron_refusal(x, y, mu_r); },
      [&](float x, float y) {
        // The percentage becomes a fraction here, so 97 is handed on as 0.97. The curve key is the
        // caller's choice, while the script command def_mat_fm passes 0.
        model::lua_def_mat_fm(x, y, colour, curve_key, mu_r, length_pct / 100.0f);
      });
}

// Goes through the same refusals as def_mat_fm_direct but to a routine without a length factor.
int input_material_fe_direct(TPoint p, int colour, int curve_key, float mu_r,
                             std::string& message) {
  return define_at(
      p, message, [&](float x, float y) { return soft_iron_refusal(x, y, mu_r); },
      [&](float x, float y) { model::def_mat_fm_full(x, y, colour, curve_key, mu_r); });
}

int set_mat_cond_direct(TPoint p, int colour, float conductivity, float length_pct,
                        std::string& message) {
  return set_at(p, message, [&](float x, float y, std::string& text) {
    return model::lua_set_mat_cond(x, y, colour, conductivity, length_pct / 100.0f, text);
  });
}

int set_mat_velo_direct(TPoint p, int colour, int vel_sys, float velo_1, float velo_2,
                        std::string& message) {
  return set_at(p, message, [&](float x, float y, std::string& text) {
    return model::lua_set_mat_velo(x, y, colour, vel_sys, velo_1, velo_2, text);
  });
}

int set_mat_perm_direct(TPoint p, int colour, float muer1, float muer2, std::string& message) {
  return set_at(p, message, [&](float x, float y, std::string& text) {
    return model::lua_set_mat_perm(x, y, colour, muer1, muer2, text);
  });
}

// Takes the script's magnet codes and maps them with linear_magnet_kind, so the results match
// those of the script command for a numeric code. There is no code for the cartesian anisotropic
// magnet, which the command knows by its keyword.
int def_mat_pm_direct(TPoint p, int colour, float br, float mu_r, float angle, int kind,
                      float conductivity, float length_pct, std::string& message) {
  return define_at(
      p, message, [&](float x, float y) { return magnet_refusal(x, y, br, mu_r); },
      [&](float x, float y) {
        model::lua_def_mat_pm(x, y, colour, br, mu_r, angle, conductivity, length_pct / 100.0f,
                              static_cast<float>(linear_magnet_kind(kind)));
      });
}

int input_material_pm_se_direct(TPoint p, int colour, float br, float mu_r, float angle, int kind,
                                float length_pct, std::string& message) {
  return define_at(
      p, message, [&](float x, float y) { return magnet_refusal(x, y, br, mu_r); },
      [&](float x, float y) {
        // The kind is handed on unmapped, unlike in def_mat_pm_direct: a 4 stays 4 here and would
        // become 0 there.
        model::def_magnet_at(x, y, colour, br, mu_r, angle, length_pct / 100.0f,
                             static_cast<float>(kind));
      });
}

int def_mat_pm_brfunc_direct(TPoint p, int colour, float br, float mu_r, float angle,
                             std::string_view file, float conductivity, float length_pct,
                             std::string& message) {
  float x = qsl_length(p.x), y = qsl_length(p.y);
  std::string text;
  // This routine reports its own status and text. The file name is cut to its first 1023
  // characters; a shorter one passes unchanged.
  int status = model::lua_def_mat_pm_brfunc(x, y, colour, br, mu_r, angle, conductivity,
                                            length_pct / 100.0f,
                                            file.substr(0, kMaterialFileNameLength), text);
  model::mark_command_point(x, y);
  return direct_result(status, text, message);
}

int def_mat_fm_nlin_direct(TPoint p, int colour, std::string_view curve, float length_pct,
                           std::string& message) {
  int status = 0;
  std::string text;
  set_mat_fm_nlin(qsl_length(p.x), qsl_length(p.y), colour, curve.substr(0, kMaterialFileNameLength),
                  length_pct / 100.0f, status, text);
  return direct_result(status, text, message);
}

int def_mat_pm_nlin_direct(TPoint p, int colour, std::string_view curve, int kind, float angle,
                           float conductivity, float length_pct, std::string& message) {
  // Only the codes 3 to 6 are taken. The check stands before the routine, so a wrong code gives
  // status 1 with nothing defined, and the script command inherits it by calling this function.
  if (kind < 3 || kind > 6) return direct_result(1, kBadOrientation, message);
  int status = 0;
  std::string text;
  lua_def_mat_pm_nlin(qsl_length(p.x), qsl_length(p.y), colour, curve.substr(0, kMaterialFileNameLength),
                      kind, angle, conductivity, length_pct / 100.0f, status, text);
  return direct_result(status, text, message);
}

int def_mat_air_direct(TPoint p, std::string& message) {
  int status = 0;
  std::string text;
  lua_def_mat_air(qsl_length(p.x), qsl_length(p.y), status, text);
  return direct_result(status, text, message);
}

int qsl_def_mat_fm(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 4 && args != 5) qsl_error(L, "def_mat_fm(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  // The value -1 stands for a colour left out, in the form with four arguments.
  int colour = -1;
  if (args == 5)
    colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                   "def_mat_fm(), please prefer a string as the 3rd argument");
  // Counted from the end because the colour is optional: mu_r is argument 3 of four or 4 of five,
  // and the length is the last one in both forms.
  double mu_r = luaL_checknumber(L, args - 1);
  double length = qsl_length_percent_arg(L, args);
  if (qsl_trace_on(L)) qsl_printf("Define FE material ur=%g, length=%g%%\n", mu_r, length);
  // Must come before the definition, which returns no status. The refusal sees mu_r in full double
  // precision, the definition gets it as a float.
  require(L, "def_mat_fm", x, y, soft_iron_refusal(x, y, mu_r));
  model::lua_def_mat_fm(x, y, colour, 0, static_cast<float>(mu_r),
                        static_cast<float>(length / 100.0));
  model::mark_command_point(x, y);
  return 0;
}

int qsl_set_mat_cond(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 3 && args != 4) qsl_error(L, "set_mat_cond(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  double conductivity = qsl_nonnegative_arg(L, 3);
  // Without a fourth argument the length is 0, and the trace then leaves it out.
  double length = args == 4 ? qsl_length_percent_arg(L, 4, true) : 0.0;
  if (qsl_trace_on(L)) {
    if (length > 0.0)
      qsl_printf("Set material property conductivity cond=%g S/m, length=%g%%\n", conductivity,
                 length);
    else
      qsl_printf("Set material property conductivity cond=%g S/m\n", conductivity);
  }
  CallStatus call(kMessageLength);
  std::string text;
  int colour = -1;
  // Marked before the setter's status is judged, so that a command ending in an error still shows
  // its point.
  model::mark_command_point(x, y);
  int status = model::lua_set_mat_cond(x, y, colour, static_cast<float>(conductivity),
                                       static_cast<float>(length / 100.0), text);
  call.message = blank_fill(text, kMessageLength);
  setter_command(L, "set_mat_cond", call, status);
  return 0;
}

int qsl_set_mat_velo(lua_State* L) {
  int args = lua_gettop(L);
  if (args < 3 || args > 5) qsl_error(L, "set_mat_velo(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int vel_sys = 0;
  double velo_1 = 0.0, velo_2 = 0.0;
  // The argument count chooses the form: three leave the system and both velocities at 0, four
  // give two velocities with system -1, and five name the system before the velocities.
  if (args == 4) {
    vel_sys = -1;
    velo_1 = luaL_checknumber(L, 3);
    velo_2 = luaL_checknumber(L, 4);
  } else if (args == 5) {
    vel_sys = qsl_int_arg(L, 3);
    velo_1 = luaL_checknumber(L, 4);
    velo_2 = luaL_checknumber(L, 5);
  }
  if (qsl_trace_on(L)) {
    if (vel_sys < 0) qsl_printf("Set velocity velo_1=%g, velo_2=%g\n", velo_1, velo_2);
    else qsl_printf("Set velocity vel_sys=%d, velo_1=%g, velo_2=%g\n", vel_sys, velo_1, velo_2);
  }
  CallStatus call(kMessageLength);
  std::string text;
  int colour = 0;
  model::mark_command_point(x, y);
  int status = model::lua_set_mat_velo(x, y, colour, vel_sys, static_cast<float>(velo_1),
                                       static_cast<float>(velo_2), text);
  call.message = blank_fill(text, kMessageLength);
  setter_command(L, "set_mat_velo", call, status);
  return 0;
}

int qsl_set_mat_perm(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 3 && args != 4) qsl_error(L, "set_mat_perm(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  double muer1 = luaL_checknumber(L, 3);
  // A single value serves for both: set_mat_perm(x, y, 500) sets 500 and 500.
  double muer2 = args == 4 ? luaL_checknumber(L, 4) : muer1;
  if (qsl_trace_on(L))
    qsl_printf("Set material property rel. magnetic permability muer1=%g, muer2=%g\n", muer1,
               muer2);
  CallStatus call(kMessageLength);
  std::string text;
  int colour = 0;
  model::mark_command_point(x, y);
  int status = model::lua_set_mat_perm(x, y, colour, static_cast<float>(muer1),
                                       static_cast<float>(muer2), text);
  call.message = blank_fill(text, kMessageLength);
  setter_command(L, "set_mat_perm", call, status);
  return 0;
}

int qsl_def_mat_pm(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_number_or_keyword(L, 3, qsl_parse_colour,
                                     "def_mat_pm(), please prefer a string as the 3rd argument");
  double br = luaL_checknumber(L, 4);
  double mu_r = luaL_checknumber(L, 5);
  double alpha = luaL_checknumber(L, 6);
  int kind = linear_magnet_kind(L, 7, "def_mat_pm(), please prefer a string as the 7th argument");
  // The count is checked after the first seven arguments are read, so a call with a missing or
  // mistyped one among them is reported for that argument first.
  int args = lua_gettop(L);
  if (args != 8 && args != 9) qsl_error(L, "def_mat_pm(), wrong number of arguments");
  // With nine arguments the conductivity sits between the kind and the length; with eight it is 0
  // and the length moves up to place 8.
  double conductivity = args == 9 ? qsl_nonnegative_arg(L, 8) : 0.0;
  double length = qsl_length_percent_arg(L, args);
  if (qsl_trace_on(L)) {
    if (args == 8) qsl_printf("Define PM material Br=%g T, ur=%g, length=%g%%\n", br, mu_r, length);
    else
      qsl_printf("Define PM material Br=%g T, ur=%g, cond=%g S/m, length=%g%%\n", br, mu_r,
                 conductivity, length);
  }
  require(L, "def_mat_pm", x, y, magnet_refusal(x, y, br, mu_r));
  model::lua_def_mat_pm(x, y, colour, static_cast<float>(br), static_cast<float>(mu_r),
                        static_cast<float>(alpha), static_cast<float>(conductivity),
                        static_cast<float>(length / 100.0), static_cast<float>(kind));
  model::mark_command_point(x, y);
  return 0;
}

int qsl_def_mat_pm_brfunc(lua_State* L) {
  if (lua_gettop(L) != 9) qsl_error(L, "def_mat_pm_brfunc(), wrong number of arguments");
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_int_arg(L, 3);
  double br = luaL_checknumber(L, 4);
  double mu_r = luaL_checknumber(L, 5);
  double alpha = luaL_checknumber(L, 6);
  std::string file = qsl_text_arg(L, 7, kMaterialFileNameLength);
  double conductivity = qsl_nonnegative_arg(L, 8);
  double length = qsl_length_percent_arg(L, 9);
  if (qsl_trace_on(L))
    qsl_printf("Define PM material Br=%g T, ur=%g, cond=%g S/m, length=%g%%, file='%s'\n", br,
               mu_r, conductivity, length, file.c_str());
  require(L, "def_mat_pm_brfunc", x, y, magnet_refusal(x, y, br, mu_r));
  std::string text;
  int status = model::lua_def_mat_pm_brfunc(
      x, y, colour, static_cast<float>(br), static_cast<float>(mu_r), static_cast<float>(alpha),
      static_cast<float>(conductivity), static_cast<float>(length / 100.0), file, text);
  model::mark_command_point(x, y);
  // Any status other than 0 is raised here, negative ones included, unlike in the property
  // setters. The marker is already placed by then.
  if (status != 0) {
    CallStatus call(kMessageLength);
    call.status = status;
    call.message = blank_fill(text, kMessageLength);
    qsl_raise_status(L, "def_mat_pm_brfunc", call, ErrorForm::A);
  }
  return 0;
}

int qsl_def_mat_fm_nlin(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  int colour = qsl_int_arg(L, 3);
  std::string curve = qsl_text_arg(L, 4, kMaterialFileNameLength);
  double length = qsl_length_percent_arg(L, 5);
  if (qsl_trace_on(L))
    qsl_printf("Define nonlin. ferromagn. material \"%s\", length=%g%%\n", curve.c_str(), length);
  CallStatus call(kMessageLength);
  std::string text;
  // The routine writes straight into call.status, and the text is padded into call.message before
  // the status is tested, so the error has its reason. On success the script gets 0 back, where
  // def_mat_fm returns nothing.
  set_mat_fm_nlin(x, y, colour, curve, static_cast<float>(length / 100.0), call.status, text);
  call.message = blank_fill(text, kMessageLength);
  if (call.status != 0) qsl_raise_status(L, "def_mat_fm_nlin", call, ErrorForm::A);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_def_mat_pm_nlin(lua_State* L) {
  int args = lua_gettop(L);
  if (args != 7 && args != 8) qsl_error(L, "def_mat_pm_nlin(), wrong number of arguments");
  // The point stays in script units, read as plain numbers: def_mat_pm_nlin_direct converts it to
  // metres, and qsl_length_arg here would convert it twice.
  TPoint p{luaL_checknumber(L, 1), luaL_checknumber(L, 2)};
  int colour = qsl_int_arg(L, 3);
  std::string curve = qsl_text_arg(L, 4, kMaterialFileNameLength);
  double angle = luaL_checknumber(L, 5);
  int kind = qsl_int_arg(L, 6);
  double conductivity = args == 8 ? qsl_nonnegative_arg(L, 7) : 0.0;
  double length = qsl_length_percent_arg(L, args);
  if (qsl_trace_on(L))
    qsl_printf("Define nonlin. PM material \"%s\", cond=%g S/m, length=%g%%\n", curve.c_str(),
               conductivity, length);
  std::string message;
  // The length is passed as a percentage for the same reason, since the direct function divides by
  // 100. It also checks the kind and shortens nothing further, as the curve name was read with the
  // same limit.
  int status = def_mat_pm_nlin_direct(p, colour, curve, kind, static_cast<float>(angle),
                                      static_cast<float>(conductivity),
                                      static_cast<float>(length), message);
  if (status != 0) qsl_error(L, "def_mat_pm_nlin(), " + message);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_def_mat_air(lua_State* L) {
  float x = qsl_length_arg(L, 1), y = qsl_length_arg(L, 2);
  if (qsl_trace_on(L)) qsl_print("Defining air region\n");
  CallStatus call(kMessageLength);
  std::string text;
  lua_def_mat_air(x, y, call.status, text);
  call.message = blank_fill(text, kMessageLength);
  // Marked between the routine and the status test, so the point shows for a failed call as well.
  model::mark_command_point(x, y);
  if (call.status != 0) qsl_raise_status(L, "def_mat_air", call, ErrorForm::A);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
