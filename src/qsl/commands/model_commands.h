// Script commands of the model file: `new_model`, `new_model_force`, `load_model`,
// `save_model`, `close_model`, the curve-file search `search_mcv_file` and the join of stator
// and rotor `connect_models`. The first two and
// `load_model` open the script's model and refuse while one is open; `close_model` and
// `save_model` "close" end it.
#pragma once

#include <string>
#include <string_view>

struct lua_State;

namespace quelm::qsl {

int qsl_new_model(lua_State* L);
int qsl_new_model_force(lua_State* L);
int qsl_load_model(lua_State* L);
int qsl_save_model(lua_State* L);
int qsl_close_model(lua_State* L);
int qsl_search_mcv_file(lua_State* L);
int qsl_connect_models(lua_State* L);

// The curve-file search without the script: finds, reads and attaches the curve file of the
// name (extension MC when it has none). Returns the status; on a non-zero status `key`, the
// file name and the text are those of the search, on status 0 the key is 0 and both texts are
// empty.
int search_mcv_file_direct(std::string_view name, std::string& file_name, int& key,
                           std::string& text);

// The join of stator and rotor without the script: the status of `join_stator_rotor` and its
// trimmed message (empty on success).
int connect_models_direct(std::string& message);

}  // namespace quelm::qsl
