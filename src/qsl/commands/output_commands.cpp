#include "qsl/commands/output_commands.h"

#include <lua.hpp>
#include <string>
#include <string_view>

#include "platform/mq_front.h"
#include "qsl/runtime/qsl_output.h"

namespace quelm::qsl {

namespace {

// Whether an error text begins with the place it was raised at ("name:line: ").
bool has_place(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::size_t k = colon + 1;
  while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
  return k > colon + 1 && k < text.size() && text[k] == ':';
}

}  // namespace

int qsl_print_command(lua_State* L) {
  int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    // A fault of the conversion raised in the library, without a place ("'__tostring' must
    // return a string"), is the script's at the line of this print.
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
      if (lua_type(L, -1) == LUA_TSTRING && !has_place(lua_tostring(L, -1))) {
        luaL_where(L, 1);
        lua_insert(L, -2);
        lua_concat(L, 2);
      }
      return lua_error(L);
    }
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    if (s == nullptr) return luaL_error(L, "'tostring' must return a string to 'print'");
    if (i > 1) qsl_print("\t");
    qsl_print(std::string_view(s, len));
    lua_pop(L, 1);
  }
  qsl_print("\n");
  return 0;
}

int qsl_publish(lua_State* L) {
  int n = lua_gettop(L);
  if (n < 2) qsl_error(L, "publish(), wrong number of Arguments");
  std::string topic = luaL_checkstring(L, 1);
  if (topic.size() > 527) topic.resize(527);
  std::string joined;
  for (int i = 2; i <= n; ++i) {
    if (!lua_isstring(L, i)) continue;  // values without a text form add nothing
    lua_pushvalue(L, i);
    std::size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    joined.append(s, len);
    lua_pop(L, 1);
  }
  if (joined.size() > 515) joined.resize(515);
  platform::mq_publish_output(topic, joined);
  return 0;
}

}  // namespace quelm::qsl
