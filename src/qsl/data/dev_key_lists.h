// Key lists into script variables: the keys of all entities of one kind, or of the members of
// one owner, stored as a global script table under a name the script gives, and highlighted in
// the graphics window. The list routines return true when they found at least one key.
#pragma once

#include <cstdint>
#include <vector>

struct lua_State;

namespace quelm::qsl {

using KeyList = std::vector<std::int32_t>;

// Every valid element, superelement, subregion, winding, ascending.
bool dev_all_ele_keys(KeyList& keys);
bool dev_all_se_keys(KeyList& keys);
bool dev_all_sr_keys(KeyList& keys);
bool dev_all_wb_keys(KeyList& keys);
// The members of a valid owner in list order; an owner key that is not valid gives false.
bool dev_get_se_ele(int se, KeyList& keys);
bool dev_get_sr_se(int sr, KeyList& keys);
bool dev_get_wb_sr(int wb, KeyList& keys);
// Valid nodes, ascending, that pass the first non-zero filter (element, superelement,
// subregion, winding); all filters 0 takes every valid node.
bool dev_node_keys(int element, int se, int sr, int wb, KeyList& keys);

int qsl_get_elem_keys(lua_State* L);
int qsl_get_spel_keys(lua_State* L);
int qsl_get_sreg_keys(lua_State* L);
int qsl_get_wdg_keys(lua_State* L);
int qsl_get_node_keys(lua_State* L);

}  // namespace quelm::qsl
