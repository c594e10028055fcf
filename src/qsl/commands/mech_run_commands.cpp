/*
 * Runs the press-fit and eigenvalue calculations and gives access to their results:
 * eigenfrequencies, eigenforms, stresses and joint compression, as numbers, pictures, a movie or
 * an export. Script commands and direct entries call the same back ends; the former raise errors
 * and push results, the latter return the status and fill the caller's buffers. Points go in
 * scaled to metres, and positions come back divided by the unit of length, while stresses and
 * joint values pass unscaled. Entries that draw switch the graphics on before they call the back
 * end.
 */
#include "qsl/commands/mech_run_commands.h"

#include <lua.hpp>

#include "base/text_helpers.h"
#include "qsl/backends/lua_eigenform.h"
#include "qsl/backends/lua_joint_compr.h"
#include "qsl/backends/lua_mech_eigen.h"
#include "qsl/backends/lua_mech_pressfit.h"
#include "qsl/backends/lua_mech_stress.h"
#include "qsl/commands/graphics_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace mech_run_detail {

// The default width in run_call and direct; only the direct eigenvector export asks for the longer
// one.
constexpr std::size_t kRunMessageLength = 60;
constexpr std::size_t kExportMessageLength = 200;
// Picture names are blank-padded to this width before they reach the drawing back ends.
constexpr std::size_t kPictureNameLength = 100;
constexpr int kDefaultModes = 20;
constexpr int kExportFileExists = 1;          // "File already exist"
constexpr int kExportNegativeEigenvalue = 2;  // "Eigenvalue negativ, no eigenvector stored"

CallStatus run_call(int status, const std::string& text, std::size_t length = kRunMessageLength) {
  CallStatus call(length);
  call.status = status;
  call.message = blank_fill(text, length);
  return call;
}

// Common end of the direct entries. The text arrives by reference, so a call such as
// direct(routine(text), text, message) sees the message that the routine has just written,
// whatever the order of evaluation.
int direct(int status, const std::string& text, std::string& message,
           std::size_t length = kRunMessageLength, bool newline = false) {
  return qsl_direct_status(run_call(status, text, length), message, newline);
}

// A calculation command: the error named `error_name`, the success line printed always.
int run_command(lua_State* L, int (*routine)(std::string&), const char* error_name,
                const char* done) {
  std::string text;
  const int status = routine(text);
  // Any non-zero status ends the command here, so the success line below never follows a failed
  // calculation.
  if (status != 0) qsl_raise_status(L, error_name, run_call(status, text), ErrorForm::A);
  qsl_print(done);
  return 0;
}

// A press-fit calculation: as a calculation command, then a warning for every joint that
// opened or is left under tension, under the command's name.
int press_fit_command(lua_State* L, int (*routine)(std::string&), const char* error_name,
                      const char* done, const char* command, const char* extended_command) {
  // The result can be ignored: run_command either raises the error or returns 0. The notes are
  // therefore asked for only after a calculation that succeeded.
  run_command(L, routine, error_name, done);
  for (const std::string& note : press_fit_notes(extended_command))
    qsl_warning(L, std::string(command) + "(), " + note);
  return 0;
}

// Raises a Lua error if the argument is neither a string nor a number. The commands call it before
// they switch the graphics on, so a bad name leaves the graphics untouched.
std::string picture_name(lua_State* L, int arg) {
  return blank_pad(luaL_checkstring(L, arg), kPictureNameLength);
}

double unit() { return qsl_state().unit_of_length; }

// Only x and y are lengths and are divided by the unit; the value, px and py keep the back end's
// units. The order of the five is also the order in which the script receives them.
std::array<float, 5> joint_results(const JointComprRecord& r) {
  const double u = unit();
  return {static_cast<float>(r.x / u), static_cast<float>(r.y / u), r.value, r.px, r.py};
}

using JointQuery = int (*)(float, float, JointComprRecord&, std::string&);

int joint_direct(JointQuery q, TPoint p, std::array<float, 5>& results, std::string& message) {
  JointComprRecord r;
  std::string text;
  const int status = q(qsl_length(p.x), qsl_length(p.y), r, text);
  // The results are written whatever the status, so a caller must look at the status before using
  // them.
  results = joint_results(r);
  return direct(status, text, message);
}

int joint_command(lua_State* L, JointQuery q, const char* trace, const char* error_name) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  // The trace text is itself the format string: it must hold exactly two floating-point
  // conversions, for x and y.
  if (qsl_trace_on(L)) qsl_printf(trace, sx, sy);
  JointComprRecord r;
  std::string text;
  const int status = q(qsl_length(sx), qsl_length(sy), r, text);
  if (status != 0) qsl_raise_status(L, error_name, run_call(status, text), ErrorForm::A);
  for (float v : joint_results(r)) lua_pushnumber(L, static_cast<lua_Number>(v));
  return 5;
}

// Reads only the point; the selection and code come from the caller, which has already taken them
// from later argument positions. The window from first, of length count, must stay within the six
// values of the record.
int tension_query(lua_State* L, int selection, int code, const char* error_name, int first,
                  int count) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  TensionRecord r{};
  std::string text;
  const int status = lua_get_tension_me(qsl_length(sx), qsl_length(sy), selection, code, r, text);
  if (status != 0) qsl_raise_status(L, error_name, run_call(status, text), ErrorForm::A);
  const double u = unit();
  for (int i = first; i < first + count; ++i) {
    // The record consists of triples of x, y and stress. Indices 0, 1, 3 and 4 are positions and
    // are divided by the unit; 2 and 5 are stresses and are pushed unchanged.
    const bool position = i % 3 != 2;
    const double v = r[static_cast<std::size_t>(i)];
    lua_pushnumber(L, static_cast<lua_Number>(position ? v / u : v));
  }
  return count;
}

}  // namespace mech_run_detail

using namespace mech_run_detail;

int calc_mech_pressfit_direct(std::string& message) {
  std::string text;
  return direct(lua_calc_mech_pressfit(text), text, message);
}
int calc_mech_pressfit_ftm_direct(std::string& message) {
  std::string text;
  return direct(lua_calc_mech_pressfit_ftm(text), text, message);
}
int calc_mech_extended_direct(std::string& message) {
  std::string text;
  return direct(lua_calc_mech_extended(text), text, message);
}
int calc_mech_extended_ftm_direct(std::string& message) {
  std::string text;
  return direct(lua_calc_mech_extended_ftm(text), text, message);
}
int calc_mech_eigenvalue_direct(int modes, std::string& message) {
  std::string text;
  return direct(lua_calc_mech_eigenvalue(modes, text), text, message);
}
// The caller sees a negative status as it is, with the message, whereas the script command turns
// it into a warning.
int get_eigenfrequency_direct(int mode, float& frequency, std::string& message) {
  std::string text;
  return direct(lua_get_eigenfrequency(mode, frequency, text), text, message);
}
int draw_eigenform_direct(int mode, const std::string& file, std::string& message) {
  std::string text;
  qsl_graphics_on();
  return direct(lua_draw_eigenform(mode, blank_pad(file, kPictureNameLength), text), text, message);
}
int movie_of_eigenform_direct(int mode, const std::string& file, std::string& message) {
  std::string text;
  qsl_graphics_on();
  // Movie names are cut to their first 30 characters instead of being padded like picture names;
  // two names that differ only after that are the same to the back end.
  return direct(make_movie_eigenform(mode, std::string(first_chars(file, 30)), text), text, message);
}
int export_eigenvectors_direct(int normalise, int mode, const std::string& file,
                               std::string& message) {
  std::string text;
  // The one direct entry here with the wide message and a newline after it.
  return direct(export_eigenvectors(normalise, mode, file, text), text, message,
                kExportMessageLength, true);
}
int get_tension_me_direct(TPoint p, int selection, int code, std::array<float, 6>& results,
                          std::string& message) {
  TensionRecord r{};
  std::string text;
  const int status = lua_get_tension_me(qsl_length(p.x), qsl_length(p.y), selection, code, r, text);
  for (std::size_t i = 0; i < r.size(); ++i)
    results[i] = i % 3 != 2 ? static_cast<float>(r[i] / unit()) : r[i];
  return direct(status, text, message);
}
int get_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message) {
  return joint_direct(lua_get_joint_compr, p, results, message);
}
int get_min_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message) {
  return joint_direct(lua_get_min_joint_compr, p, results, message);
}
int get_max_joint_compr_direct(TPoint p, std::array<float, 5>& results, std::string& message) {
  return joint_direct(lua_get_max_joint_compr, p, results, message);
}
int draw_joint_compr_direct(const std::string& file, std::string& message) {
  std::string text;
  qsl_graphics_on();
  return direct(lua_draw_joint_compr(blank_pad(file, kPictureNameLength), text), text, message);
}
int color_tension_me_direct(TPoint p, int selection, int code, float min, float max,
                            const std::string& file, std::string& message) {
  std::string text;
  qsl_graphics_on();
  // The limits min and max belong to the stress scale and so are passed unscaled, unlike those of
  // color_displacement_direct.
  return direct(lua_color_tension_me(qsl_length(p.x), qsl_length(p.y), selection, code, min, max,
                                     blank_pad(file, kPictureNameLength), text),
                text, message);
}
int color_displacement_direct(TPoint p, int selection, float scale, float min, float max,
                              const std::string& file, std::string& message) {
  std::string text;
  qsl_graphics_on();
  // The limits are displacements in script units and are scaled like coordinates; the factor scale
  // is a plain number and is not.
  return direct(lua_color_displacement(qsl_length(p.x), qsl_length(p.y), selection, scale,
                                       qsl_length(min), qsl_length(max),
                                       blank_pad(file, kPictureNameLength), text),
                text, message);
}

// Errors and the success line carry the name ending in _pfm, while the warnings use the command
// name without it. The last argument is the extended command that the notes are given to name.
int qsl_calc_mech_pressfit(lua_State* L) {
  return press_fit_command(L, lua_calc_mech_pressfit, "calc_mech_pressfit_pfm",
                           "Calc_mech_pressfit_pfm\n", "calc_mech_pressfit", "calc_mech_extended");
}
int qsl_calc_mech_pressfit_ftm(lua_State* L) {
  return press_fit_command(L, lua_calc_mech_pressfit_ftm, "calc_mech_pressfit_ftm",
                           "Calc_mech_pressfit_ftm\n", "calc_mech_pressfit_ftm",
                           "calc_mech_extended_ftm");
}
// The extended commands pass their own name as the extended command too, since there is no further
// one to name.
int qsl_calc_mech_extended(lua_State* L) {
  return press_fit_command(L, lua_calc_mech_extended, "calc_mech_extended_pfm",
                           "Calc_mech_extended_pfm\n", "calc_mech_extended", "calc_mech_extended");
}
int qsl_calc_mech_extended_ftm(lua_State* L) {
  return press_fit_command(L, lua_calc_mech_extended_ftm, "calc_mech_extended_ftm",
                           "Calc_mech_extended_ftm\n", "calc_mech_extended_ftm",
                           "calc_mech_extended_ftm");
}

// With no argument, or with two or more, the default of 20 modes applies.
int qsl_calc_mech_eigenvalue(lua_State* L) {
  // The number of modes is read only when it is the one argument.
  const int modes = lua_gettop(L) == 1 ? qsl_int_arg(L, 1) : kDefaultModes;
  std::string text;
  const int status = lua_calc_mech_eigenvalue(modes, text);
  if (status != 0) qsl_raise_status(L, "calc_mech_eigenvalue", run_call(status, text), ErrorForm::A);
  qsl_print("Calculate eigenvalues\n");
  return 0;
}

int qsl_get_eigenfrequency(lua_State* L) {
  const int mode = qsl_int_arg(L, 1);
  if (qsl_trace_on(L)) qsl_printf("Get eigen frequency of mode %i\n", mode);
  float frequency = 0.0f;
  std::string text;
  const int status = lua_get_eigenfrequency(mode, frequency, text);
  // Only a positive status is an error. A negative one stands for a negative eigenvalue: the
  // script gets a warning and still receives the frequency that the back end left.
  if (status > 0) qsl_raise_status(L, "get_eigenfrequency", run_call(status, text), ErrorForm::A);
  if (status < 0) qsl_warning(L, "get_eigenfrequency(), negative eigenvalue");
  lua_pushnumber(L, static_cast<lua_Number>(frequency));
  return 1;
}

int qsl_draw_eigenform(lua_State* L) {
  const int mode = qsl_int_arg(L, 1);
  const std::string file = picture_name(L, 2);
  if (qsl_trace_on(L)) qsl_printf("Draw eigenvectors\n");
  std::string text;
  // The graphics are switched on only after both arguments have been read and before the back end
  // draws.
  qsl_graphics_on();
  const int status = lua_draw_eigenform(mode, file, text);
  if (status != 0) qsl_raise_status(L, "draw_eigenvectors", run_call(status, text), ErrorForm::A);
  return 0;
}

int qsl_movie_of_eigenform(lua_State* L) {
  const int mode = qsl_int_arg(L, 1);
  // Cut to 30 characters as in the direct entry, so both ways lead to the same file name.
  const std::string file(first_chars(luaL_checkstring(L, 2), 30));
  if (qsl_trace_on(L)) qsl_printf("Make movie of eigenform\n");
  std::string text;
  qsl_graphics_on();
  const int status = make_movie_eigenform(mode, file, text);
  if (status != 0) qsl_raise_status(L, "movie_of_eigenform", run_call(status, text), ErrorForm::A);
  return 0;
}

int qsl_export_eigenvectors(lua_State* L) {
  const int normalise = qsl_int_arg(L, 1), mode = qsl_int_arg(L, 2);
  const std::string file = luaL_checkstring(L, 3);
  std::string text;
  // The file name is passed at full length, neither padded nor cut.
  const int status = export_eigenvectors(normalise, mode, file, text);
  const std::string said = "export_eigenvectors(), " + std::string(trimmed(text));
  // A file of that name is not overwritten: the script learns it as an error. A mode without a
  // positive eigenvalue has no eigenvector to store: a warning, and the status.
  if (status == kExportFileExists) qsl_error(L, said + "\n");
  // Status 2 replaces the success line by the warning. The number pushed below lets the script
  // tell this case from a stored eigenvector, for which the status is 0.
  if (status == kExportNegativeEigenvalue) qsl_warning_print(said);
  else qsl_print("Export eigenvectors\n");
  lua_pushnumber(L, status);
  return 1;
}

int qsl_get_tension_me(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const int code = qsl_int_arg(L, 3);
  if (qsl_trace_on(L)) qsl_printf("Get tension at %g,%g\n", sx, sy);
  // The selection is fixed, so the script gives only the point and the code; the first triple, x,
  // y and stress, is returned.
  return tension_query(L, 15, code, "get_tension_me", 0, 3);
}

int qsl_get_tension_limits_me(lua_State* L) {
  // These two are read before the point, which tension_query checks later; a bad coordinate is
  // thus reported only after the trace line has been written.
  const int selection = qsl_int_arg(L, 3), code = qsl_int_arg(L, 4);
  if (qsl_trace_on(L)) qsl_printf("Get limits of tension\n");
  // Both triples are returned, six numbers in all.
  return tension_query(L, selection, code, "get_tension_limits_me", 0, 6);
}

int qsl_get_joint_compr(lua_State* L) {
  return joint_command(L, lua_get_joint_compr, "Get local joint compression close to %g,%g\n",
                       "get_local_joint_compr");
}
int qsl_get_min_joint_compr(lua_State* L) {
  return joint_command(L, lua_get_min_joint_compr, "Get minimal joint compression on %g,%g\n",
                       "get_min_joint_compr");
}
int qsl_get_max_joint_compr(lua_State* L) {
  return joint_command(L, lua_get_max_joint_compr, "Get maximal joint compression on %g,%g\n",
                       "get_max_joint_compr");
}

int qsl_draw_joint_compr(lua_State* L) {
  const std::string file = picture_name(L, 1);
  if (qsl_trace_on(L)) qsl_printf("Draw joint compression on press fit nodes\n");
  std::string text;
  qsl_graphics_on();
  const int status = lua_draw_joint_compr(file, text);
  if (status != 0) qsl_raise_status(L, "draw_joint_compr", run_call(status, text), ErrorForm::A);
  // Drops any further arguments, so that the first one, the file name, lies on top of the stack
  // and becomes the result. A name given as a number comes back as a string, because
  // luaL_checkstring converts it in place.
  lua_settop(L, 1);
  return 1;
}

int qsl_color_tension_me(lua_State* L) {
  static const char* const kNames[] = {"Sigma_x", "Sigma_y", "Tau_x_y", "Sigma_r", "Sigma_phi",
                                       "Tau_r_phi", "Von Mises stress", "Tresca stress",
                                       "Rankin stress"};
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const int selection = qsl_int_arg(L, 3), code = qsl_int_arg(L, 4);
  const float min = static_cast<float>(luaL_checknumber(L, 5));
  const float max = static_cast<float>(luaL_checknumber(L, 6));
  const std::string file = picture_name(L, 7);
  // Codes 21 to 29 select the names 0 to 8: code 27 gives index 6, "Von Mises stress". Other codes
  // trace an empty name and still go to the back end, which decides on them.
  if (qsl_trace_on(L))
    qsl_printf("Color gradation of %s\n", code >= 21 && code <= 29 ? kNames[code - 21] : "");
  std::string text;
  qsl_graphics_on();
  const int status = lua_color_tension_me(qsl_length(sx), qsl_length(sy), selection, code, min,
                                          max, file, text);
  if (status != 0) qsl_raise_status(L, "color_tension_me", run_call(status, text), ErrorForm::A);
  // Reached only on success, so the script always receives 0 here; failures have been raised
  // above.
  lua_pushnumber(L, 0);
  return 1;
}

int qsl_color_displacement(lua_State* L) {
  const double sx = luaL_checknumber(L, 1), sy = luaL_checknumber(L, 2);
  const int selection = qsl_int_arg(L, 3);
  const float scale = static_cast<float>(luaL_checknumber(L, 4));
  // Scaled to metres as they are read, so they must not be scaled again in the call below.
  const float min = qsl_length(luaL_checknumber(L, 5)), max = qsl_length(luaL_checknumber(L, 6));
  const std::string file = picture_name(L, 7);
  if (qsl_trace_on(L)) qsl_printf("Color gradation of displacment\n");
  std::string text;
  qsl_graphics_on();
  const int status = lua_color_displacement(qsl_length(sx), qsl_length(sy), selection, scale, min,
                                            max, file, text);
  if (status != 0) qsl_raise_status(L, "color_displacement", run_call(status, text), ErrorForm::A);
  lua_pushnumber(L, 0);
  return 1;
}

}  // namespace quelm::qsl
