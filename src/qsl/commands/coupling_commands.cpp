/*
 * Checks and converts script arguments, calls the data-exchange backend and turns its outcome into
 * Lua results. Both FET commands go through one backend routine, whose first argument is 1 for the
 * get and 2 for the set. The name and voltage commands raise a failure as a script error, while
 * the FET commands hand a non-zero status back to the script.
 */
#include "qsl/commands/coupling_commands.h"

#include <cmath>
#include <cstdint>
#include <lua.hpp>
#include <string>

#include "base/text_helpers.h"
#include "qsl/backends/data_exchange.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

int qlm_get_mc_name_direct(std::string& message) {
  int status = 0;
  std::string text;
  lua_get_mc_name(status, text);
  message = status == 0 ? std::string() : std::string(trimmed(text));
  return status;
}

int qsl_qlm_get_mc_name(lua_State* L) {
  std::string message;
  const int status = qlm_get_mc_name_direct(message);
  if (status != 0) qsl_error(L, "Get_MCName(), " + message);
  lua_pushinteger(L, 0);
  return 1;
}

int qsl_qlm_getdata_fet(lua_State* L) {
  const int kind = qsl_int_arg(L, 1);
  int status = 0;
  lua_data_fet(1, kind, 0, FetValues{}, status);
  // Success pushes nothing, so a script that assigns the result gets nil; only a non-zero status
  // comes back as a value.
  if (status == 0) return 0;
  lua_pushinteger(L, status);
  return 1;
}

int qsl_qlm_setdata_fet(lua_State* L) {
  const int kind = qsl_int_arg(L, 1);
  const int index = qsl_int_arg(L, 2);
  const int type = qsl_int_arg(L, 3);
  const double value = luaL_checknumber(L, 4);
  // An integer slot takes the value truncated toward zero; one it cannot hold is refused rather
  // than stored wrapped into another number.
  if (type >= 1 && type <= 3) {
    // The lower bound is -most - 1, so type 3 accepts -32768 to 32767: 32767.9 truncates to 32767
    // and passes, 32768 is refused. The negated test also refuses NaN, for which both comparisons
    // are false.
    const double most = type == 3 ? 32767.0 : 2147483647.0;
    const double t = std::trunc(value);
    if (!(t >= -most - 1.0 && t <= most))
      qsl_error(L, "QLM_SetData_FET(), value " + number_text(value) + " does not fit a " +
                       (type == 3 ? "2-byte" : "4-byte") + " integer");
  }
  // Only the slot that matches the type is filled; for a type outside 1 to 4 the structure goes on
  // as constructed.
  FetValues v;
  if (type == 1) v.flag = qsl_trunc(value);
  if (type == 2) v.integer = qsl_trunc(value);
  if (type == 3) v.short_integer = static_cast<std::int16_t>(qsl_trunc(value));
  if (type == 4) v.real = static_cast<float>(value);
  int status = 0;
  lua_data_fet(2, kind, index, v, status);
  if (status == 0) return 0;
  lua_pushinteger(L, status);
  return 1;
}

int qsl_qlm_get_nonlinmat(lua_State* L) {
  const int n = qsl_int_arg(L, 1);
  qsl_printf("Getting nonlinear material data\n");
  lua_get_nonlin_mat(n);
  return 0;
}

int qsl_qdc_calc_magvoltage(lua_State* L) {
  const float x1 = static_cast<float>(luaL_checknumber(L, 1));
  const float y1 = static_cast<float>(luaL_checknumber(L, 2));
  const float x2 = static_cast<float>(luaL_checknumber(L, 3));
  const float y2 = static_cast<float>(luaL_checknumber(L, 4));
  qsl_printf("Calculating magnetic voltage on open path\n");
  float voltage = 0.0f;
  std::string reason;
  if (!lua_calc_mag_voltage(x1, y1, x2, y2, voltage, reason))
    qsl_error(L, "QDC_Calc_MagVoltage(), " + reason);
  lua_pushnumber(L, voltage);
  return 1;
}

}  // namespace quelm::qsl
