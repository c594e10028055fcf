/*
 * Runs the two curve-file backends, each reachable as a direct function that returns a status and
 * as a script command that raises an error. Both forms call the same backend and differ only in
 * where the arguments come from and how a failure is reported.
 */
#include "qsl/commands/curve_file_commands.h"

#include <lua.hpp>

#include "base/file_names.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

namespace curve_file_commands_detail {

constexpr std::size_t kCurveFileNameLength = kMaxFileName;

}  // namespace curve_file_commands_detail

using namespace curve_file_commands_detail;

int recalc_mag_curve_direct(std::string name, const RecalcCurveArgs& args, std::string& message) {
  int status = 0;
  std::string text;
  lua_recalc_mag_curve(name, args, status, text);
  return qsl_direct_text(status, text, message);
}

int read_mag_curve_data_direct(std::string name, std::string& message) {
  int status = 0;
  std::string text;
  lua_read_mag_curve_data(name, status, text);
  return qsl_direct_text(status, text, message);
}

int qsl_recalc_mag_curve(lua_State* L) {
  std::string name = qsl_text_arg(L, 1, kCurveFileNameLength);
  // Argument 1 is the file name, so v[i] holds argument i + 2: v[0] is argument 2, v[8] argument
  // 10. The values then fill RecalcCurveArgs by position, so its member order must match the
  // script's.
  float v[9];
  for (int i = 0; i < 9; ++i) v[i] = static_cast<float>(luaL_checknumber(L, i + 2));
  const RecalcCurveArgs args{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
  int status = 0;
  std::string text;
  lua_recalc_mag_curve(name, args, status, text);
  qsl_raise_on_status(L, "recalc_mag_curve", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_read_mag_curve_data(lua_State* L) {
  std::string name = qsl_text_arg(L, 1, kCurveFileNameLength);
  int status = 0;
  std::string text;
  lua_read_mag_curve_data(name, status, text);
  qsl_raise_on_status(L, "read_mag_curve_data", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

}  // namespace quelm::qsl
