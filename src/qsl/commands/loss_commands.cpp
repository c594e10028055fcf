/*
 * Runs the reader of the script's settings and the demagnetisation calculation, for script
 * commands and direct callers alike, and turns status and text into a script error or a returned
 * message. For the user model the calculation calls back through call_dmg into the script function
 * dmg. A Lua error there is caught at the protected call, thrown as DmgFailed through the
 * calculation, and only then becomes a script error again or, for the direct caller, status 1.
 */
#include "qsl/commands/loss_commands.h"

#include <exception>
#include <lua.hpp>
#include <string>
#include <utility>

#include "calc/losses/demag_model.h"
#include "qsl/backends/lua_calc_demag.h"
#include "qsl/backends/lua_loss_params.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl/runtime/qsl_user_functions.h"

namespace quelm::qsl {

namespace loss_commands_detail {
namespace {

// A failed call of the script's `dmg`, carried out of the calculation as an exception so that
// the calculation puts its settings back before the command raises the script error.
class DmgFailed : public std::exception {
 public:
  explicit DmgFailed(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// Carries one call through a light userdata: the arguments in by pointer, the two results out. It
// lives on the stack of call_dmg, which outlasts the protected call.
struct DmgCall {
  const calc::DmgArgs* args = nullptr;
  float magn = 0.0f, alpha = 0.0f;
};

int dmg_trampoline(lua_State* L) {
  auto* c = static_cast<DmgCall*>(lua_touserdata(L, 1));
  const calc::DmgArgs& a = *c->args;
  qsl_call_dmg(a.elkey, a.magn, a.alpha_m, a.murpm, a.bd, a.bq, a.hd, a.hq, a.alpha_h, a.hclim,
               c->magn, c->alpha);
  return 0;
}

// The script's `dmg` for the user model, in a protected call: its errors become DmgFailed.
void call_dmg(const calc::DmgArgs& a, float& magn, float& alpha) {
  lua_State* L = qsl_state().context.L;
  DmgCall c{&a};
  lua_pushcfunction(L, dmg_trampoline);
  lua_pushlightuserdata(L, &c);
  // No Lua results are asked for, since they travel in c. On failure the error value is on the
  // stack; its text is copied before the pop, after which Lua may free the string.
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    const char* text = lua_tostring(L, -1);
    std::string message = text != nullptr ? text : "?";
    lua_pop(L, 1);
    throw DmgFailed(std::move(message));
  }
  magn = c.magn;
  alpha = c.alpha;
}

// Cuts trailing blanks only: in "knee  " the last other character is at 3, so erasing starts at 4.
// A text of blanks alone becomes empty.
std::string trimmed(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace
}  // namespace loss_commands_detail

using namespace loss_commands_detail;

int qsl_set_parameters(lua_State* L) {
  int status = 0;
  std::string text;
  read_lua_param_vars(status, text);
  qsl_raise_on_status(L, "set_parameters", status, text);
  lua_pushinteger(L, 0);
  return 1;
}

int set_parameters_direct(std::string& message) {
  int status = 0;
  std::string text;
  read_lua_param_vars(status, text);
  return qsl_direct_text(status, text, message);
}

int qsl_calc_demag(lua_State* L) {
  const int model = qsl_int_arg(L, 1);
  if (model < calc::kDemagCheckModel || model > calc::kDemagUserModel)
    qsl_error(L, "calc_demag(), argument 1 is the demagnetisation model: 1 check, 2 knee, 3 full, "
                 "4 cone or 5 the script function dmg (" + std::to_string(model) + ")");
  const auto hkrit = static_cast<float>(luaL_checknumber(L, 2));
  float weight = 0.0f, cone = 0.0f;
  // The knee model takes a weight as argument 3, the cone model also a cone value as argument 4.
  // For the other models both stay 0 and further arguments are not read.
  if (model == calc::kDemagKneeModel || model == calc::kDemagConeModel)
    weight = static_cast<float>(luaL_checknumber(L, 3));
  if (model == calc::kDemagConeModel) cone = static_cast<float>(luaL_checknumber(L, 4));
  if (qsl_trace_on(L))
    qsl_printf("Applying demagnetization to permanent magnets (Hkrit=%g)\n",
               static_cast<double>(hkrit));
  float value1 = 0.0f, value2 = 0.0f;
  int status = 0;
  std::string text;
  std::string failed;
  try {
    lua_calc_demag(model, hkrit, value1, value2, weight, cone, status, text, call_dmg);
  } catch (const DmgFailed& e) {
    failed = e.what();
  }
  // The call of `dmg` reported its error already; it ends the command as it stands.
  if (!failed.empty()) {
    lua_pushstring(L, failed.c_str());
    // Lua holds its own copy of the text by now, so both strings are emptied first: lua_error does
    // not return, and a Lua built as C jumps over their destructors.
    failed = std::string();
    text = std::string();
    lua_error(L);
  }
  if (status != 0) qsl_error(L, "calc_demag(),\n" + trimmed(text));
  lua_pushinteger(L, status);
  lua_pushnumber(L, static_cast<double>(value1));
  lua_pushnumber(L, static_cast<double>(value2));
  return 3;
}

int calc_demag_direct(int model, float hkrit, float weight, float cone, float& value1,
                      float& value2, std::string& message) {
  int status = 0;
  std::string text;
  try {
    lua_calc_demag(model, hkrit, value1, value2, weight, cone, status, text, call_dmg);
  } catch (const DmgFailed& e) {
    message = std::string(e.what()) + "\n";
    return 1;
  }
  message = status != 0 ? trimmed(text) + "\n" : std::string();
  return status;
}

}  // namespace quelm::qsl
