#include "qsl/commands/macro_commands.h"

#include <algorithm>
#include <lua.hpp>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "qsl/backends/lua_model_files.h"
#include "qsl/backends/lua_set_dir.h"
#include "qsl/macros/post_models.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/run_models.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_state.h"

namespace quelm::qsl {

namespace {

constexpr int kPreModelsMaxArgs = 5;  // the name and up to four strings

}  // namespace

int pre_models_direct(std::string_view name, std::string& message,
                      const std::vector<std::string>& further) {
  const std::string padded = blank_pad(name, 20);
  int status = 0;
  std::string text;
  if (further.empty()) {
    lua_pre_models(padded, status, text);
  } else if (further.size() == 1) {
    // The array form: the six squares into the script array the string names.
    pre_models_test_array(padded, status, text, further.front());
  } else {
    status = 1;
    text = "invalid number of arguments";
  }
  message = status == 0 ? std::string() : std::string(trimmed(text));
  return status;
}

int qsl_pre_models(lua_State* L) {
  const int count = lua_gettop(L);
  const char* name = luaL_checkstring(L, 1);
  const bool trace = qsl_trace_on(L);
  if (trace) qsl_printf("Preprocessing CAD model %s\n", name);
  if (count > kPreModelsMaxArgs) {
    if (trace) qsl_printf(" num args %d\n", count);
    qsl_print("\n");
    qsl_error(L, "pre_models(),  invalid number of args (0<= n <=5)");
  }
  std::vector<std::string> further;
  for (int arg = 2; arg <= count; ++arg) further.emplace_back(luaL_checkstring(L, arg));
  std::string message;
  int status = pre_models_direct(name, message, further);
  if (status == kDxfCaptureStatus) {
    // The join ended the capture of the drawing: the run ends the program when the script ends.
    qsl_printf("   %s\n", message.c_str());
    qsl_print("DXF Export done.\n");
    qsl_state().exit_request = 1;
    qsl_print("\n");
    status = 0;
  } else if (status != 0) {
    qsl_print("\n");
    const std::string text = "pre_models(), " + message;
    if (status > 0) qsl_error(L, text);
    // A warning's status is returned, as the commands of the same macros return it
    // (pre_models("connect_models") as connect_models()).
    qsl_warning(L, text);
  }
  lua_pushinteger(L, status);
  return 1;
}

int run_models_direct(std::string_view name, std::string& message) {
  const std::string padded = blank_pad(first_chars(name, 15), 15);
  int status = 0, result = 0;
  std::string text;
  lua_run_models(padded, status, result, text);
  if (status == 0) {
    message.clear();
    return result;
  }
  message = std::string(trimmed(text));
  if (run_models_runs(padded)) ++qsl_state().failed_calcs;
  return -status;
}

int qsl_run_models(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const bool trace = qsl_trace_on(L);
  if (trace) qsl_printf("Run CAD model %s", name);
  std::string message;
  const int value = run_models_direct(name, message);
  // The trace line ends with the value before a warning follows: each stands whole on its line
  // ("Run CAD model <name>: max_nlit=-1", then "WARNING: run_models(), <why>").
  if (trace) qsl_printf(": max_nlit=%d\n", value);
  if (value < 0) qsl_warning(L, "run_models(), " + message);
  lua_pushinteger(L, value);
  return 1;
}

int post_models_direct(std::string_view action, std::string_view array, std::string& message) {
  int status = 0;
  std::string text;
  lua_post_models(blank_pad(first_chars(action, 30), 30), blank_pad(first_chars(array, 30), 30),
                  status, text);
  message = status == 0 ? std::string() : std::string(trimmed(text));
  return status;
}

int qsl_post_models(lua_State* L) {
  const char* action = luaL_checkstring(L, 1);
  const char* array = luaL_checkstring(L, 2);
  if (qsl_trace_on(L)) qsl_printf("Postprocessing CAD model: %s => %s\n", action, array);
  std::string message;
  const int status = post_models_direct(action, array, message);
  if (status != 0) {
    qsl_print("\n");
    const std::string text = "post_models(), " + message;
    if (status > 0) qsl_error(L, text);
    qsl_warning(L, text);
  }
  lua_pushinteger(L, status);
  return 1;
}

}  // namespace quelm::qsl
