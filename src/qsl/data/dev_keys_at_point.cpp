/*
 * Turns a point of the plane into the key of the record found there. The element search does the
 * geometric work; the superelement, subregion and winding keys follow from it through one owner
 * key after another, so each lookup calls the one below it and fails when that one fails. Four of
 * the script commands share one body driven by a table, while the node command has its own because
 * it also marks the node it found. A lookup has side effects: the element search draws a symbol at
 * the point and moves table cursors.
 */
#include "qsl/data/dev_keys_at_point.h"

#include <cstdlib>
#include <lua.hpp>
#include <span>
#include <vector>

#include "grf/grf_primitives.h"
#include "model/geometry/polygon_tests.h"
#include "model/db/mesh_index.h"
#include "model/db/point_search.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr int kKeysSearchColour = 8;
constexpr int kKeysSearchSymbol = 2;
constexpr int kKeysNodeSymbol = 1;
constexpr float kKeysNodePick = 10.0f;

// The sign of the stored key is dropped: an entry of -7 and one of 7 both give superelement 7.
int sekey_of(int element) {
  return std::abs(static_cast<int>(db().ele_table.sekey[static_cast<std::size_t>(element)]));
}

// The point of a key command in script units and in metres.
struct Point {
  // The numbers as the script gave them, used for the trace output only; the searches take x and
  // y.
  double sx, sy;
  float x, y;
};

Point point_args(lua_State* L) {
  Point p;
  p.sx = luaL_checknumber(L, 1);
  p.sy = luaL_checknumber(L, 2);
  p.x = qsl_length_arg(L, 1);
  p.y = qsl_length_arg(L, 2);
  return p;
}

}  // namespace

// Entries of x and y from the returned count onward keep their former contents, so a caller must
// not read past that count.
int dev_ele_coords(int key, DevPolygon& x, DevPolygon& y) {
  model::ModelDb& d = db();
  if (!dev_key_valid(DevTable::Element, key)) dev_fatal("set_eptr: element does not exist");
  d.ele_table.cursor = key;
  DevEleNodes nodes{};
  int k = key;
  const int n = dev_read_elnd(kAccKey, k, nodes);
  for (int i = 0; i < n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const int node = nodes[u];
    if (!dev_key_valid(DevTable::Node, node)) dev_fatal("read_node: no valid node");
    x[u] = d.nod_table.x[static_cast<std::size_t>(node)];
    y[u] = d.nod_table.y[static_cast<std::size_t>(node)];
  }
  return n;
}

int dev_ele_polygon(int key, DevPolygon& x, DevPolygon& y) {
  const int n = dev_ele_coords(key, x, y);
  // A factor of 0 or below would collapse every element; only a factor in (0, 1) shrinks.
  const float f = grf::view().draw_param.shrink;
  // The test on n keeps the mean from dividing by zero. With f = 0.5 and x values 0, 4, 4, 0 the
  // mean is 2 and the vertices move to 1, 3, 3, 1. The centre is the mean of the vertices, not the
  // centroid of the area.
  if (n > 0 && f > 0.0f && f < 1.0f) {
    float mx = 0.0f, my = 0.0f;
    for (int i = 0; i < n; ++i) {
      mx += x[static_cast<std::size_t>(i)];
      my += y[static_cast<std::size_t>(i)];
    }
    mx /= static_cast<float>(n);
    my /= static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      x[u] = (x[u] - mx) * f + mx;
      y[u] = (y[u] - my) * f + my;
    }
  }
  return n;
}

// Vertices are compared for exact float equality first, and only then does the crossing test
// decide.
int point_in_polygon(int n, const float* x, const float* y, float px, float py) {
  if (n < 1) return -2;
  // The crossing rule counts an edge from its lower end up to, not including, its upper end, so
  // a vertex at the top of a polygon would count as outside; a vertex is boundary.
  for (int i = 0; i < n; ++i)
    if (x[i] == px && y[i] == py) return 1;
  int first = 0, last = 0;
  const auto size = static_cast<std::size_t>(n);
  return model::pnt_in_poly_edge(std::span<const float>(x, size), std::span<const float>(y, size), px,
                              py, first, last);
}

// The polygon tested is the one drawn, so a shrink factor below 1 opens gaps between neighbouring
// elements, and a point in such a gap finds nothing. `key` is written on success only.
bool find_elem_xy(float x, float y, int& key) {
  // The first element in key order, of a superelement, whose drawn polygon holds the point;
  // the cursors are left as the walk through the elements leaves them.
  model::ModelDb& d = db();
  model::draw_symbol(x, y, kKeysSearchColour, kKeysSearchSymbol);
  // Read before the search, so that a miss can hand leave_walk_cursors the value from before the
  // walk.
  const int pool_cursor = d.el_nd_pool.cursor;
  DevPolygon px{}, py{};
  // Elements without a superelement are passed over before their polygon is built. Boundary points
  // count as hits, so with no shrinking a point on the edge shared by elements 12 and 15 gives 12.
  const int found = model::first_element_at(x, y, [&](int k) {
    if (d.ele_table.sekey[static_cast<std::size_t>(k)] == 0) return false;
    const int n = dev_ele_polygon(k, px, py);
    const int r = point_in_polygon(n, px.data(), py.data(), x, y);
    return r == 0 || r == 1;
  });
  if (found != 0) {
    d.ele_table.cursor = found;
    key = found;
    return true;
  }
  model::leave_walk_cursors(
      [&](int k) { return d.ele_table.sekey[static_cast<std::size_t>(k)] != 0; }, pool_cursor);
  return false;
}

// `key` is assigned before it is checked, so after a false return it may hold a key that is not
// valid; go by the return value.
bool get_se_key_xy(float x, float y, int& key) {
  int element = 0;
  if (!find_elem_xy(x, y, element)) return false;
  key = sekey_of(element);
  return dev_key_valid(DevTable::Superelement, key);
}

// Indexing srkey relies on get_se_key_xy returning true for a valid superelement only.
bool get_sr_key_xy(float x, float y, int& key) {
  int se = 0;
  if (!get_se_key_xy(x, y, se)) return false;
  key = db().se_table.srkey[static_cast<std::size_t>(se)];
  return dev_key_valid(DevTable::Subregion, key);
}

// The winding key is not checked: a valid subregion whose wbkey is 0 gives true with key 0, and
// the script then receives 0, not the error text.
bool get_wb_key_xy(float x, float y, int& key) {
  int sr = 0;
  if (!get_sr_key_xy(x, y, sr)) return false;
  key = db().sr_table.wbkey[static_cast<std::size_t>(sr)];
  return true;
}

bool get_node_key_xy(float x, float y, int& key) {
  // Starts as a failure, so only a search that sets it to 0 counts as a hit.
  int status = 1;
  model::find_nod_near_model(x, y, kKeysNodePick, key, status);
  return status == 0 && key > 0;
}

namespace {

// The commands that return the key of the record at a location differ in these only. Without a
// failure text a location outside every record gives the script nil.
struct KeyAtPoint {
  const char* command;
  const char* what;
  bool (*locate)(float x, float y, int& key);
  const char* failure;
};

// The commands below pick their row by position, so the order of the rows must match the indices 0
// to 3 used there.
constexpr KeyAtPoint kKeysAtPoint[] = {
    {"get_elem_key", "element", find_elem_xy, "Given location is not inside a valid element"},
    {"get_spel_key", "super element", get_se_key_xy,
     "Given location is not inside a valid super element"},
    {"get_sreg_key", "subregion", get_sr_key_xy, nullptr},
    {"get_wdg_key", "winding", get_wb_key_xy, "Given location is not inside a winding"},
};

int key_at_point_command(lua_State* L, const KeyAtPoint& k) {
  return dev_query(L, k.command, [&] {
    Point p = point_args(L);
    if (qsl_trace_on(L)) qsl_printf("Reading %s key at (%g,%g)\n", k.what, p.sx, p.sy);
    int key = 0;
    if (!k.locate(p.x, p.y, key)) {
      // Zero results read as nil in a script assignment; of the four rows only get_sreg_key takes
      // this path.
      if (k.failure == nullptr) return 0;
      qsl_error(L, k.failure);
    }
    lua_pushnumber(L, key);
    return 1;
  });
}

}  // namespace

int qsl_get_elem_key(lua_State* L) { return key_at_point_command(L, kKeysAtPoint[0]); }

int qsl_get_spel_key(lua_State* L) { return key_at_point_command(L, kKeysAtPoint[1]); }

int qsl_get_sreg_key(lua_State* L) { return key_at_point_command(L, kKeysAtPoint[2]); }

int qsl_get_wdg_key(lua_State* L) { return key_at_point_command(L, kKeysAtPoint[3]); }

int qsl_get_node_key(lua_State* L) {
  return dev_query(L, "get_node_key", [&] {
    Point p = point_args(L);
    if (qsl_trace_on(L)) qsl_printf("Reading node key at (%g,%g)\n", p.sx, p.sy);
    int key = 0;
    const bool found = get_node_key_xy(p.x, p.y, key);
    // Drawn before the result is examined, so the place of the search is marked on a miss as well.
    model::draw_symbol(p.x, p.y, kKeysSearchColour, kKeysSearchSymbol);
    if (!found) qsl_error(L, "Given location is not close to a node");
    model::NodTable& t = db().nod_table;
    t.cursor = key;
    const auto u = static_cast<std::size_t>(key);
    // A node with a positive bc takes the boundary colour, any other the colour of the search
    // symbol.
    grf::g_color(t.bc[u] > 0 ? grf::colour_var(grf::kColourBoundary) : kKeysSearchColour);
    grf::g_marker_symbol(kKeysNodeSymbol);
    grf::g_marker(t.x[u], t.y[u]);
    grf::g_flush();
    lua_pushnumber(L, key);
    return 1;
  });
}

}  // namespace quelm::qsl
