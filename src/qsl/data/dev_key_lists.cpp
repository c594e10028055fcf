/*
 * Collects the keys of model records into a list and stores them as an integer array in a script
 * variable, with the count as the command's result; most kinds are also highlighted in the
 * drawing. Keys come from a scan of a whole table, from the member list of one owner, or, for
 * nodes, from a filter over the elements listed for each node. An empty result counts as failure,
 * and the commands turn it into a script error. Three of the commands share `member_keys_command`
 * and differ by a table row; windings and nodes have their own bodies.
 */
#include "qsl/data/dev_key_lists.h"

#include <cstdlib>
#include <lua.hpp>
#include <string>

#include "grf/grf_primitives.h"
#include "qsl/data/dev_access.h"
#include "qsl/data/dev_commands.h"
#include "qsl/data/dev_drawing.h"
#include "qsl/data/dev_keys_at_point.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/draw_primitives.h"

namespace quelm::qsl {

namespace {

using model::db;

constexpr int kHighlight = 2;
constexpr int kSearchColour = 8;
constexpr int kSearchSymbol = 2;
constexpr int kNodeSymbol = 1;
constexpr int kHighlightMode = 2;  // filled
constexpr std::size_t kNameLimit = 255;

bool all_valid(DevTable table, KeyList& keys) {
  keys.clear();
  // Keys start at 1 and the scan includes the value `dev_hwm` gives; rows in between that are not
  // valid are skipped, and the keys come out ascending.
  for (int k = 1; k <= dev_hwm(table); ++k)
    if (dev_key_valid(table, k)) keys.push_back(k);
  return !keys.empty();
}

// The members of a valid owner: the list of the pool from the owner's head pointer.
template <class Column, class Pool>
bool members(DevTable owner_table, int owner, const Column& heads, const Pool& pool,
             KeyList& keys) {
  // Clearing first means a refused owner leaves an empty list instead of the keys of an earlier
  // call. The head is read only after the owner is known to be valid, as the owner indexes the
  // column.
  keys.clear();
  if (!dev_key_valid(owner_table, owner)) return false;
  // The members are taken in list order without a validity test here; the highlight functions test
  // for themselves.
  dev_walk_list(pool, heads[static_cast<std::size_t>(owner)], keys);
  return !keys.empty();
}

// The variable name, the last argument.
std::string name_arg(lua_State* L, int arg) {
  std::size_t len = 0;
  const char* s = luaL_checklstring(L, arg, &len);
  return std::string(s, len);
}

// Stores the keys under the name (a name beyond 255 characters is refused like a name the
// runtime refuses) and returns their count as an integer.
int store_keys(lua_State* L, const std::string& name, const KeyList& keys, const char* failure) {
  if (name.size() > kNameLimit || qsl_set_int_array_nodot(L, name, keys) == 0)
    qsl_error(L, failure);
  lua_pushinteger(L, static_cast<lua_Integer>(keys.size()));
  return 1;
}

void highlight_element(int key) {
  // `dev_fill_element` indexes the element table with the key unchecked, so the test has to stand
  // before it.
  if (!dev_key_valid(DevTable::Element, key)) return;
  dev_fill_attributes(kHighlight, kHighlightMode);
  dev_fill_element(key);
}

void highlight_superelement(int se) {
  if (!dev_key_valid(DevTable::Superelement, se)) return;
  draw_superelement(se, kHighlight, kHighlightMode);
}

int se_of_element(int element) {
  return std::abs(static_cast<int>(db().ele_table.sekey[static_cast<std::size_t>(element)]));
}

// The owner of a key-list command "[x, y | owner,] name" of n arguments: 0 (all keys) with the
// name alone, the key with two arguments, or the one `locate` finds at the location with three
// (else the script error `not_found`); `at_point` tells whether a location was given.
int owner_arg(lua_State* L, int n, bool (*locate)(float x, float y, int& owner),
              const char* not_found, bool& at_point, float& x, float& y) {
  int owner = 0;
  // Three arguments mean x, y, name. `x` and `y` are set in this form only, so they are meaningful
  // to the caller only when `at_point` is true.
  at_point = n == 3;
  if (at_point) {
    x = qsl_length_arg(L, 1);
    y = qsl_length_arg(L, 2);
    if (!locate(x, y, owner)) qsl_error(L, not_found);
  } else if (n == 2) {
    // The key is returned as given; 0 or a negative value is left for the caller to judge.
    owner = qsl_int_arg(L, 1);
  }
  return owner;
}

// The trace line of a key-list command: the keys of `what` from the owner, or all of them.
void trace_keys(lua_State* L, const char* what, const char* owner_kind, int owner,
                const std::string& name) {
  if (!qsl_trace_on(L)) return;
  if (owner > 0) {
    qsl_printf("Storing %s keys from %s %d to variable '%s'\n", what, owner_kind, owner,
               name.c_str());
  } else {
    qsl_printf("Storing all %s keys to variable '%s'\n", what, name.c_str());
  }
}

}  // namespace

bool dev_all_ele_keys(KeyList& keys) { return all_valid(DevTable::Element, keys); }
bool dev_all_se_keys(KeyList& keys) { return all_valid(DevTable::Superelement, keys); }
bool dev_all_sr_keys(KeyList& keys) { return all_valid(DevTable::Subregion, keys); }
bool dev_all_wb_keys(KeyList& keys) { return all_valid(DevTable::Winding, keys); }

bool dev_get_se_ele(int se, KeyList& keys) {
  return members(DevTable::Superelement, se, db().se_table.elpntr, db().se_el_pool, keys);
}

bool dev_get_sr_se(int sr, KeyList& keys) {
  return members(DevTable::Subregion, sr, db().sr_table.sepntr, db().sr_se_pool, keys);
}

bool dev_get_wb_sr(int wb, KeyList& keys) {
  return members(DevTable::Winding, wb, db().wb_table.srpntr, db().wb_sr_pool, keys);
}

// The first non-zero filter in the order element, superelement, subregion, winding decides alone:
// with (0, 5, 7, 0) a node passes if one of its valid elements links to superelement 5, and
// subregion 7 is not looked at.
bool dev_node_keys(int element, int se, int sr, int wb, KeyList& keys) {
  keys.clear();
  model::ModelDb& d = db();
  // Whether one of the node's elements passes the first non-zero filter.
  auto passes = [&](int node) {
    if (element == 0 && se == 0 && sr == 0 && wb == 0) return true;
    std::vector<std::int32_t> elements;
    dev_walk_list(d.nd_el_pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)], elements);
    for (int e : elements) {
      if (element != 0) {
        if (e == element) return true;
        continue;
      }
      if (!dev_key_valid(DevTable::Element, e)) continue;
      const int stored = d.ele_table.sekey[static_cast<std::size_t>(e)];
      if (se != 0) {
        // The link is compared with its sign, so an element stored with -5 does not pass for
        // superelement 5.
        if (stored == se) return true;
        continue;
      }
      // Subregion and winding: only elements of a positive superelement link that belongs to a
      // subregion count.
      if (stored <= 0 || !dev_key_valid(DevTable::Superelement, stored)) continue;
      const int r = d.se_table.srkey[static_cast<std::size_t>(stored)];
      if (r <= 0) continue;
      if (sr != 0) {
        if (r == sr) return true;
        continue;
      }
      // The winding link counts by magnitude: a valid subregion stored with -3 passes for winding
      // 3.
      if (dev_key_valid(DevTable::Subregion, r) &&
          std::abs(static_cast<int>(d.sr_table.wbkey[static_cast<std::size_t>(r)])) == wb)
        return true;
    }
    return false;
  };
  // Each node is tested once, so a node shared by several matching elements is listed once.
  for (int k = 1; k <= d.nod_table.hwm; ++k)
    if (dev_key_valid(DevTable::Node, k) && passes(k)) keys.push_back(k);
  return !keys.empty();
}

namespace {

bool se_at_point(float x, float y, int& owner) {
  int element = 0;
  // With no element at the point, `owner` keeps the caller's value; `owner_arg` starts it at 0,
  // and the validity test is then made on that.
  if (find_elem_xy(x, y, element)) owner = se_of_element(element);
  return dev_key_valid(DevTable::Superelement, owner);
}

void highlight_subregion(int sr) { draw_subregion(sr, kHighlight, kHighlightMode); }

// The commands that list the members of one owner, or every record of their table without one,
// differ in these texts and functions only.
struct MemberKeys {
  const char* command;
  const char* what;
  const char* owner_kind;
  bool (*locate)(float x, float y, int& owner);
  const char* locate_failure;
  bool key_required;  // a key alone must be a valid owner
  bool (*members)(int owner, KeyList& keys);
  bool (*all)(KeyList& keys);
  const char* keys_failure;
  void (*highlight)(int key);
  const char* store_failure;
};

// The script functions below address the rows by index, so a row inserted between these would
// shift the commands after it.
constexpr MemberKeys kMemberKeys[] = {
    {"get_elem_keys", "element", "superelement", se_at_point,
     "can't determine the superelement key, please check coordinates", true, dev_get_se_ele,
     dev_all_ele_keys, "can't determine element keys", highlight_element,
     "get_elkeys(),\ncan't define array for output to script"},
    {"get_spel_keys", "superelement", "subregion", get_sr_key_xy,
     "can't determine the superelement key, please check coordinates", false, dev_get_sr_se,
     dev_all_se_keys, "can't determine superelement keys", highlight_superelement,
     "get_sekeys(),\ncan't define array for output to skript"},
    {"get_sreg_keys", "subregion", "winding", get_wb_key_xy,
     "can't determine the winding key, please check coordinates", false, dev_get_wb_sr,
     dev_all_sr_keys, "can't determine subregion keys", highlight_subregion,
     "get_srkeys(),\ncan't define array for output to skript"},
};

int member_keys_command(lua_State* L, const MemberKeys& m) {
  return dev_query(L, m.command, [&] {
    const int n = lua_gettop(L);
    if (n < 1 || n > 3) qsl_arg_error(L, "wrong number of arguments");
    const std::string name = name_arg(L, n);
    bool at_point = false;
    float x = 0, y = 0;
    const int owner = owner_arg(L, n, m.locate, m.locate_failure, at_point, x, y);
    // `get_elem_keys(0, "k")` is refused here, while `get_spel_keys(0, "k")` passes and lists all
    // superelements, since an owner below 1 selects the whole table further down.
    if (m.key_required && n == 2 && owner < 1) qsl_arg_error(L, "Superelement key is not valid");
    trace_keys(L, m.what, m.owner_kind, owner, name);
    KeyList keys;
    const bool found = owner > 0 ? m.members(owner, keys) : m.all(keys);
    if (!found) qsl_error(L, m.keys_failure);
    // Highlighting comes before storing, so a name refused at the end leaves the fills on the
    // drawing.
    for (int k : keys) m.highlight(k);
    // Drawn after the fills, so that they do not cover the symbol at the search point.
    if (at_point) model::draw_symbol(x, y, kSearchColour, kSearchSymbol);
    return store_keys(L, name, keys, m.store_failure);
  });
}

}  // namespace

int qsl_get_elem_keys(lua_State* L) { return member_keys_command(L, kMemberKeys[0]); }

int qsl_get_spel_keys(lua_State* L) { return member_keys_command(L, kMemberKeys[1]); }

int qsl_get_sreg_keys(lua_State* L) { return member_keys_command(L, kMemberKeys[2]); }

// The name is the only argument, as no owner can be given for windings, and nothing is
// highlighted.
int qsl_get_wdg_keys(lua_State* L) {
  return dev_query(L, "get_wdg_keys", [&] {
    if (lua_gettop(L) != 1) qsl_arg_error(L, "wrong number of arguments");
    const std::string name = name_arg(L, 1);
    if (qsl_trace_on(L)) qsl_printf("Storing all winding keys to variable '%s'\n", name.c_str());
    KeyList keys;
    if (!dev_all_wb_keys(keys)) qsl_error(L, "can't determine the winding keys");
    return store_keys(L, name, keys, "get_wbkeys(),\ncan't define array for output to script");
  });
}

int qsl_get_node_keys(lua_State* L) {
  return dev_query(L, "get_node_keys", [&] {
    const int n = lua_gettop(L);
    if (n != 1 && n != 5) qsl_arg_error(L, "wrong number of arguments");
    const std::string name = name_arg(L, n);
    // Element, superelement, subregion and winding key in this order; four zeros act like the form
    // with the name alone.
    int filters[4] = {0, 0, 0, 0};
    if (n == 5)
      for (int i = 0; i < 4; ++i) filters[i] = qsl_int_arg(L, i + 1);
    if (qsl_trace_on(L)) qsl_printf("Storing node keys to variable '%s'\n", name.c_str());
    KeyList keys;
    if (!dev_node_keys(filters[0], filters[1], filters[2], filters[3], keys))
      qsl_error(L, "can't determine node keys");
    model::NodTable& t = db().nod_table;
    for (int k : keys) {
      const auto u = static_cast<std::size_t>(k);
      // The table's cursor moves along with the loop and ends on the last listed node, the one
      // with the highest key.
      t.cursor = k;
      grf::g_color(t.bc[u] > 0 ? grf::colour_var(grf::kColourBoundary) : kSearchColour);
      grf::g_marker_symbol(kNodeSymbol);
      grf::g_marker(t.x[u], t.y[u]);
      grf::g_flush();
    }
    return store_keys(L, name, keys, "get_ndkeys(),\ncan't define array for output to skript");
  });
}

}  // namespace quelm::qsl
