/*
 * Carries a script call from the Lua stack to a reader or writer and back. A get command takes its
 * data name, and a key where one is needed, runs a reader that fills a DevData and pushes the
 * contents; a set command converts its arguments, prints the trace line and then calls the writer.
 * Readers and writers report a refusal by returning false with a message, while the access layer
 * throws DevAccessError; both end in dev_raise, the exception by way of dev_command. Pushed
 * results are followed by the integer 1, which counts as a result of its own.
 */
#include "qsl/data/dev_commands.h"

#include <lua.hpp>
#include <vector>

#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

// Pushes a plain result (integers as integers, reals widened) and the integer 1.
int dev_push_values(lua_State* L, const DevData& data) {
  // Two reals give three results: the values in order, then the 1.
  for (int i = 0; i < data.count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    if (data.kind == 1) {
      lua_pushinteger(L, data.ints[u]);
    } else {
      lua_pushnumber(L, static_cast<double>(data.reals[u]));
    }
  }
  lua_pushinteger(L, 1);
  return data.count + 1;
}

// Pushes the reader's results and the integer 1; returns the number of results (2 when a table
// was pushed, else count + 1).
int dev_push_data(lua_State* L, const DevData& data) {
  // List members go out through lua_pushnumber, unlike the single integers of dev_push_values.
  // Entry 0 of `ints` becomes table index 1.
  if (data.kind == 1 && data.list == 1) {
    lua_createtable(L, 0, 0);
    for (int i = 0; i < data.count; ++i) {
      lua_pushnumber(L, static_cast<double>(data.ints[static_cast<std::size_t>(i)]));
      lua_rawseti(L, -2, i + 1);
    }
    lua_pushinteger(L, 1);
    return 2;
  }
  // The result is a table of column tables: with 2 columns of 3 rows, c = 1 and r = 0 read
  // reals[3], which the script finds at t[2][1].
  if (data.kind == 2 && (data.list == 2 || data.list == 3)) {
    lua_createtable(L, 0, 0);
    for (int c = 0; c < data.list; ++c) {
      lua_createtable(L, 0, 0);
      for (int r = 0; r < data.count; ++r) {
        const auto u = static_cast<std::size_t>(c * data.count + r);
        lua_pushnumber(L, static_cast<double>(data.reals[u]));
        lua_rawseti(L, -2, r + 1);
      }
      lua_rawseti(L, -2, c + 1);
    }
    lua_pushinteger(L, 1);
    return 2;
  }
  return dev_push_values(L, data);
}

// The trace line of a set command (verbosity above 1): "Setting data '%s' of <entity> with key
// %d to %g" and, with two values, " and %g".
void dev_trace_set(lua_State* L, const char* entity, const std::string& name, int key,
                   const std::vector<float>& values) {
  // An empty list must stop here, because the branches below read values[0] and the second one
  // values[1] too.
  if (!qsl_trace_on(L) || values.empty()) return;
  if (values.size() == 1) {
    qsl_printf("Setting data '%s' of %s with key %d to %g\n", name.c_str(), entity, key,
               static_cast<double>(values[0]));
  } else {
    qsl_printf("Setting data '%s' of %s with key %d to %g and %g\n", name.c_str(), entity, key,
               static_cast<double>(values[0]), static_cast<double>(values[1]));
  }
}

// The values of a set command (arguments `first` up to the top) in single precision.
std::vector<float> dev_value_args(lua_State* L, int first) {
  std::vector<float> values;
  for (int i = first; i <= lua_gettop(L); ++i)
    values.push_back(static_cast<float>(luaL_checknumber(L, i)));
  return values;
}

}  // namespace

int dev_command(lua_State* L, std::string_view command, const std::function<int()>& body) {
  std::string message;
  try {
    return body();
  } catch (const DevAccessError& e) {
    // The text is copied out so that the script error is raised after the handler has ended and
    // the exception is released.
    message = e.message();
  }
  dev_raise(L, command, message);
}

int dev_query(lua_State* L, std::string_view command, const std::function<int()>& body) {
  return dev_command(L, command, [&] {
    // Created inside the guarded body, so it lasts until the results are pushed, and a
    // DevAccessError thrown while it is set up becomes a script error as well.
    const store::TsStateRead last_run;
    return body();
  });
}

void dev_raise(lua_State* L, std::string_view command, std::string_view reason) {
  qsl_error(L, std::string(command) + "(),\n" + std::string(reason));
}

std::string dev_name_arg(lua_State* L, std::string_view command) {
  // The count comes first: a call without arguments is a wrong count, not a missing text.
  if (lua_gettop(L) < 1) qsl_error(L, std::string(command) + "(), wrong number of arguments\n");
  // luaL_checklstring accepts a number as text too; the explicit length keeps any zero bytes in
  // the name.
  std::size_t len = 0;
  const char* text = luaL_checklstring(L, 1, &len);
  return std::string(text, len);
}

int dev_key_arg(lua_State* L, std::string_view command, const char* entity,
                const DevLocate& locate) {
  const std::string prefix = std::string(command) + "(), ";
  const int n = lua_gettop(L);
  int key = 0;
  // The data name counts as argument 1: two arguments are name and key, three are name, x and y. A
  // key given directly is passed on untested here.
  if (n == 2) {
    key = qsl_int_arg(L, 2);
  } else if (n == 3) {
    const float x = qsl_length_arg(L, 2), y = qsl_length_arg(L, 3);
    if (!locate(x, y, key)) qsl_error(L, prefix + entity + " could not be found at location\n");
  } else {
    qsl_error(L, prefix + "wrong number of arguments\n");
  }
  return key;
}

int dev_get_result(lua_State* L, std::string_view command, const char* entity,
                   const std::string& name, int key,
                   const std::function<bool(int& key, DevData& data)>& read) {
  // Traced before the reading, so the line also appears for a key that the reader then refuses.
  if (qsl_trace_on(L))
    qsl_printf("Reading data '%s' from %s with key %d\n", name.c_str(), entity, key);
  DevData data;
  if (!read(key, data)) dev_raise(L, command, data.message);
  return dev_push_data(L, data);
}

int dev_set_command(lua_State* L, std::string_view command, const char* entity,
                    const char* count_error, DevWriter write) {
  return dev_command(L, command, [&] {
    const int n = lua_gettop(L);
    if (n != 3 && n != 4) qsl_arg_error(L, count_error);
    const std::string name = dev_name_arg(L, command);
    int key = qsl_int_arg(L, 2);
    // All arguments are converted before the writer runs, so a value that is not a number stops
    // the command with nothing written.
    const std::vector<float> values = dev_value_args(L, 3);
    dev_trace_set(L, entity, name, key, values);
    std::string message;
    // kAccKey makes the given key the selected record, so the table's cursor moves to it.
    if (!write(kAccKey, key, name, values, message)) dev_raise(L, command, message);
    return 0;
  });
}

int dev_get_named(lua_State* L, std::string_view command, const char* source,
                  DevNamedReader read) {
  if (lua_gettop(L) != 1) qsl_error(L, std::string(command) + "(), wrong number of arguments\n");
  const std::string name = dev_name_arg(L, command);
  if (qsl_trace_on(L)) qsl_printf("Reading '%s' from %s\n", name.c_str(), source);
  DevData data;
  if (!read(name, data)) dev_raise(L, command, data.message);
  // `list` is not looked at on this path, so a reader passed here has to deliver single values.
  return dev_push_values(L, data);
}

int dev_set_named(lua_State* L, std::string_view command, const char* what,
                  DevNamedWriter write) {
  const int n = lua_gettop(L);
  if (n != 2 && n != 3) qsl_arg_error(L, "Number of arguments have to be equal 2 or 3");
  const std::string name = dev_name_arg(L, command);
  // The count test above leaves one or two values, which the trace below relies on; whether their
  // number suits the name is for the writer to decide.
  const std::vector<float> values = dev_value_args(L, 2);
  if (qsl_trace_on(L)) {
    if (values.size() == 1) {
      qsl_printf("Setting %s '%s' to %g\n", what, name.c_str(), static_cast<double>(values[0]));
    } else {
      qsl_printf("Setting %s '%s' to %g and %g\n", what, name.c_str(),
                 static_cast<double>(values[0]), static_cast<double>(values[1]));
    }
  }
  std::string message;
  if (!write(name, values, message)) dev_raise(L, command, message);
  return 0;
}

}  // namespace quelm::qsl
