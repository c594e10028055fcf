// The node data commands `get_node_data` and `set_node_data`: one named item of one node by key
// or location, and the node writer. (The node reader itself is `dev_read_node_data` of the
// access layer.)
#pragma once

#include <span>
#include <string>
#include <string_view>

struct lua_State;

namespace quelm::qsl {

// Writes "bndcnd" (1 value, truncated, kept in 16 bits), "pernod" (1 value, truncated) or
// "vpot" (2 values); false with the reason in `message`. Nothing is written on a failure.
bool dev_write_node_data(int acc, int& key, std::string_view name, std::span<const float> values,
                         std::string& message);

int qsl_get_node_data(lua_State* L);
int qsl_set_node_data(lua_State* L);

}  // namespace quelm::qsl
