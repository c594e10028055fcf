// Script commands of a multi-position run that the script steps itself: `read_poc_file` and
// `update_curr_pos`.
#pragma once

#include <string>

struct lua_State;

namespace quelm::qsl {

// read_poc_file(name, npos [, current [, angle]]) -> 0
int qsl_read_poc_file(lua_State* L);
// position, step, status = update_curr_pos(n [, scale])
int qsl_update_curr_pos(lua_State* L);

// The direct form of `read_poc_file`: the status, `message` the trimmed text on failure.
int read_poc_file_direct(const std::string& name, int npos, float current, float angle,
                         std::string& message);

}  // namespace quelm::qsl
