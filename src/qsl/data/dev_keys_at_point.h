// Element search at a point of the plane and the keys derived from it: the element that holds
// a point, its superelement, subregion and winding, the node nearest to a point; the outline
// polygon of an element that the search and the drawings share; and the script commands
// `get_elem_key`, `get_spel_key`, `get_sreg_key`, `get_wdg_key`, `get_node_key`.
#pragma once

#include <array>

#include "model/db/model_db.h"

struct lua_State;

namespace quelm::qsl {

using DevPolygon = std::array<float, model::kEleNodeReadMax>;

// The coordinates (metres) of the element's nodes in list order, at most 10; returns the count.
// The element cursor moves to the key; a free element or node is an access error.
int dev_ele_coords(int key, DevPolygon& x, DevPolygon& y);
// The element's nodes in list order (at most 10), shrunk toward their mean when the element
// shrink factor lies below 1; returns the vertex count. The element cursor moves to the key.
int dev_ele_polygon(int key, DevPolygon& x, DevPolygon& y);
// 1 on the boundary (a vertex included), 0 inside, -2 outside (also for fewer than 3 vertices
// that the point does not coincide with).
int point_in_polygon(int n, const float* x, const float* y, float px, float py);
// The first element in key order that belongs to a superelement and whose polygon holds the
// point (boundary included); the element cursor is left on the last element examined.
bool find_elem_xy(float x, float y, int& key);
// The valid superelement, subregion at the point; the winding key of the valid subregion at the
// point (which may be 0).
bool get_se_key_xy(float x, float y, int& key);
bool get_sr_key_xy(float x, float y, int& key);
bool get_wb_key_xy(float x, float y, int& key);
// The nearest node within the diagonal of the current window.
bool get_node_key_xy(float x, float y, int& key);

int qsl_get_elem_key(lua_State* L);
int qsl_get_spel_key(lua_State* L);
int qsl_get_sreg_key(lua_State* L);
int qsl_get_wdg_key(lua_State* L);
int qsl_get_node_key(lua_State* L);

}  // namespace quelm::qsl
