// The one road from a script file to the interpreter: the script a run starts with and the
// files a script loads itself (`dofile`, `loadfile`, the modules of `require`) are read whole
// through one bounded read before the interpreter parses them. A path that is no regular file
// (a device such as /dev/zero, a pipe) or a file beyond io::kLargestTextFile bytes is refused
// naming the file, before any of it is read.
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

// Loads the file as a chunk named "@<path>" (errors read "x.qsl:3: ...") and pushes it; the
// mode as luaL_loadfilex takes it (nullptr: text or binary). A first line starting with "#" and
// a UTF-8 byte-order mark are skipped as the interpreter's own loader skips them. On failure
// pushes the message ("cannot read /dev/zero: it is no regular file") and returns its status.
int qsl_load_script(lua_State* L, const std::string& path, const char* mode = nullptr);

// Replaces the library's `dofile`, `loadfile` and the file searcher of `require` by ones that
// load through `qsl_load_script`; reading from standard input (no file name) stays the
// library's own.
void qsl_bound_script_loaders(lua_State* L);

}  // namespace quelm::qsl
