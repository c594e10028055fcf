// Script commands that set where the program works and how it picks: `pickdist`, `chdir`,
// `set_dir`, `set_dir_by_type`.
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

int qsl_pickdist(lua_State* L);
int qsl_chdir(lua_State* L);
int qsl_set_dir(lua_State* L);
int qsl_set_dir_by_type(lua_State* L);

// Creates the directory when the path does not exist: the creation's result (0 on success);
// otherwise the file-status result (0 when the path exists).
int mkdir_if_missing(const std::string& path);

}  // namespace quelm::qsl
