#include "qsl/runtime/script_loader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "io/files/text_lines.h"

namespace quelm::qsl {

namespace {

int refuse(lua_State* L, const char* what, const std::string& path, const std::string& why) {
  lua_pushfstring(L, "cannot %s %s: %s", what, path.c_str(), why.c_str());
  return LUA_ERRFILE;
}

// The library's loader (the first upvalue) called with the arguments as given.
int library_loader(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int bounded_loadfile(lua_State* L) {
  if (lua_isnoneornil(L, 1)) return library_loader(L);
  const std::string path = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, nullptr);
  const bool has_env = !lua_isnone(L, 3);
  if (qsl_load_script(L, path, mode) != LUA_OK) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (has_env) {
    lua_pushvalue(L, 3);
    if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
  }
  return 1;
}

int bounded_dofile(lua_State* L) {
  if (lua_isnoneornil(L, 1)) return library_loader(L);
  const std::string path = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  if (qsl_load_script(L, path) != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

// The file searcher of `require`: the module's file along package.path, loaded bounded.
int bounded_file_searcher(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getglobal(L, "package");
  lua_getfield(L, -1, "searchpath");
  lua_pushstring(L, name);
  lua_getfield(L, -3, "path");
  if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "'package.path' must be a string");
  lua_call(L, 2, 2);
  if (lua_isnil(L, -2)) return 1;  // the list of the places looked at
  lua_pop(L, 1);
  const std::string path = lua_tostring(L, -1);
  if (qsl_load_script(L, path) != LUA_OK)
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, path.c_str(),
                      lua_tostring(L, -1));
  lua_pushstring(L, path.c_str());
  return 2;
}

void replace_global(lua_State* L, const char* name, lua_CFunction function) {
  lua_getglobal(L, name);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, name);
}

}  // namespace

int qsl_load_script(lua_State* L, const std::string& path, const char* mode) {
  // Looked at before it is opened: the open of a pipe waits for its writer.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse(L, "open", path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse(L, "read", path, "it is no regular file");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return refuse(L, "open", path, std::strerror(errno));
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  if (::fstat(::fileno(f), &st) != 0) return refuse(L, "read", path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return refuse(L, "read", path, "it is no regular file");
  const std::string too_long = "it is longer than " + std::to_string(io::kLargestTextFile) + " bytes";
  if (static_cast<std::uintmax_t>(st.st_size) > io::kLargestTextFile)
    return refuse(L, "read", path, too_long);
  // Read to one byte beyond the bound: a file that grows meanwhile is refused too.
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = std::fread(text.data(), 1, text.size(), f);
  text.resize(have);
  char chunk[1 << 12];
  std::size_t n = 0;
  while (text.size() <= io::kLargestTextFile && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    text.append(chunk, n);
  if (std::ferror(f) != 0) return refuse(L, "read", path, std::strerror(errno));
  if (text.size() > io::kLargestTextFile) return refuse(L, "read", path, too_long);
  // As the interpreter's own loader: a byte-order mark, and a first line of "#" (the line of a
  // script started as a program) whose line end stays for the numbers of the lines.
  std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  if (start < text.size() && text[start] == '#') {
    const std::size_t end = text.find('\n', start);
    start = end == std::string::npos ? text.size() : end;
  }
  const std::string chunk_name = "@" + path;
  return luaL_loadbufferx(L, text.data() + start, text.size() - start, chunk_name.c_str(), mode);
}

void qsl_bound_script_loaders(lua_State* L) {
  replace_global(L, "loadfile", bounded_loadfile);
  replace_global(L, "dofile", bounded_dofile);
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "searchers");
    if (lua_istable(L, -1)) {
      lua_pushcfunction(L, bounded_file_searcher);
      lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

}  // namespace quelm::qsl
