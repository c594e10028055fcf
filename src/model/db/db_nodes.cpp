/*
 * Keeps the node records, the list of elements at each node, and the deletion of nodes with what
 * hangs on them. Coordinates are stored cartesian; the scalar forms convert polar ones and
 * otherwise pass through the NodFields forms. Writing, moving and deleting a node are reported to
 * the mesh index after the table has changed. The element lists are linked cells in one shared
 * pool, and the functions that build or free them keep the count NUMNE in step. del_nod_list
 * removes the elements at the nodes first and then spares the ends of the remaining node chains.
 */
#include "model/db/db_nodes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_elements.h"
#include "model/db/db_field_lists.h"
#include "model/db/db_node_chains.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
// The record of the scalar forms, its coordinates made cartesian.
NodFields node_fields(int coord, int bc, int per_nd, int sv_pntr, float c1, float c2, float vp_re,
                      float vp_im) {
  // x and y take c1 and c2 as they are; for polar input the next line overwrites both.
  NodFields f{bc, per_nd, sv_pntr, c1, c2, vp_re, vp_im};
  if (coord == kCoordPolar) pol_to_cart(c1, c2, f.x, f.y);
  return f;
}
}  // namespace

void set_nptr(int access, int& key) {
  NodTable& t = db().nod_table;
  if (access == kByKey) check_key_range(t, key, "SET_NPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_NPTR", access));
}

void nxt_nkey(int& key) { key = next_stack_key(db().nod_table, "NXT_NKEY"); }
void nxt_nptr(int key) { check_new_key(db().nod_table, key, "NXT_NPTR"); }

int nxt_neptr() { return take_stack_cell(db().nd_el_pool, "NXT_NEPTR"); }

void writ_nod(int key, const NodFields& fields) {
  ModelDb& d = db();
  NodTable& t = d.nod_table;
  nxt_nptr(key);
  auto k = static_cast<std::size_t>(key);
  // The slot may have held an earlier node, so the list head and the solution values, which
  // NodFields does not carry, are reset here.
  t.el_pntr[k] = 0;
  store_fields<NodFieldList>(t, key, fields);
  t.sol_1[k] = 0.0f;
  t.sol_2[k] = 0.0f;
  t.vp_prev[k] = 0.0f;
  mark_written(t, key, d.db_counters[NUMND]);
  mesh_index_node_added(key);
}

void writ_nod(int key, int coord, int bc, int per_nd, int sv_pntr, float c1, float c2, float vp_re,
              float vp_im) {
  writ_nod(key, node_fields(coord, bc, per_nd, sv_pntr, c1, c2, vp_re, vp_im));
}

bool read_nod_raw(int access, int& key, NodFields& fields) {
  NodTable& t = db().nod_table;
  // Only access by key reports a missing node with false, leaving `fields` as it was; the other
  // accesses stop in set_nptr. A free key in range still becomes the cursor.
  if (access == kByKey) {
    if (!t.in_range(key)) return false;
    t.cursor = key;
    if (!t.in_use(key)) return false;
  } else {
    set_nptr(access, key);
  }
  load_fields<NodFieldList>(t, key, fields);
  return true;
}

bool read_nod_raw(int access, int& key, int& bc, int& per_nd, int& sv_pntr, float& x, float& y,
                  float& vp_re, float& vp_im) {
  NodFields f;
  if (!read_nod_raw(access, key, f)) return false;
  bc = f.bc;
  per_nd = f.per_nd;
  sv_pntr = f.sv_pntr;
  x = f.x;
  y = f.y;
  vp_re = f.vp_re;
  vp_im = f.vp_im;
  return true;
}

bool read_nod(int access, int& key, int coord, int& bc, int& per_nd, int& sv_pntr, float& c1,
              float& c2, float& vp_re, float& vp_im) {
  // Local x and y keep c1 and c2 untouched when the node is missing.
  float x, y;
  if (!read_nod_raw(access, key, bc, per_nd, sv_pntr, x, y, vp_re, vp_im)) return false;
  if (coord == kCoordPolar) {
    cart_to_pol(x, y, c1, c2);
  } else {
    c1 = x;
    c2 = y;
  }
  return true;
}

void rewr_nod(int key, const NodFields& fields) {
  NodTable& t = db().nod_table;
  const auto k = static_cast<std::size_t>(key);
  // The index follows a node that moves (a node not in use stops in the rewrite).
  const bool moved = t.in_use(key) && !(t.x[k] == fields.x && t.y[k] == fields.y);
  // The comparison has to come before this call, which overwrites the old coordinates. As a
  // negated equality it also counts a NaN coordinate as a move.
  rewrite_fields<NodFieldList>(t, key, fields, " F-ERROR in subroutine REWR_NOD; missing READ_NOD");
  if (moved) mesh_index_node_moved(key);
}

void rewr_nod(int key, int coord, int bc, int per_nd, int sv_pntr, float c1, float c2, float vp_re,
              float vp_im) {
  rewr_nod(key, node_fields(coord, bc, per_nd, sv_pntr, c1, c2, vp_re, vp_im));
}

void add_el_to_nd(int node, int element) {
  ModelDb& d = db();
  set_nptr(kByKey, node);
  DbPool& pool = d.nd_el_pool;
  bool listed = false;
  // The walk ends at the first match, so `listed` keeps its true value; an element already in the
  // list is not entered twice.
  walk_cells(pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)], "ADD_EL_TO_ND",
             [&](int cell) {
               listed = pool.value[static_cast<std::size_t>(cell)] == element;
               return !listed;
             });
  if (listed) return;
  append_to_list(pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)], element, -node,
                 d.db_counters[NUMNE], "ADD_EL_TO_ND", [] { return nxt_neptr(); });
}

void clear_nd_ele(int node) {
  ModelDb& d = db();
  set_nptr(kByKey, node);
  std::int32_t& head = d.nod_table.el_pntr[static_cast<std::size_t>(node)];
  d.db_counters[NUMNE] -= free_list(d.nd_el_pool, head);
  head = 0;
}

void writ_nd_ele(int node, std::span<const std::int32_t> elements) {
  ModelDb& d = db();
  set_nptr(kByKey, node);
  std::int32_t& head = d.nod_table.el_pntr[static_cast<std::size_t>(node)];
  if (head != 0) {  // never leave the cells of an old list behind
    d.db_counters[NUMNE] -= free_list(d.nd_el_pool, head);
    head = 0;
  }
  int previous = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    int cell = nxt_neptr();
    // Each new cell is first written as the end of the list, with the negated node key as its
    // link, and the link is replaced once a successor exists. For node 5 and elements 8, 11 the
    // first cell ends up linking to the second, and the second keeps -5. Duplicates in `elements`
    // are not filtered, unlike in add_el_to_nd.
    fill_cell(d.nd_el_pool, cell, elements[i], -node, d.db_counters[NUMNE]);
    if (previous == 0) {
      head = cell;
    } else {
      d.nd_el_pool.link[static_cast<std::size_t>(previous)] = cell;
    }
    previous = cell;
  }
}

namespace {
// Calls put(element) for the node's elements in list order while it returns true.
template <class Put>
void walk_nd_ele(int access, int& node, bool any, Put&& put) {
  ModelDb& d = db();
  set_nptr(access, node);
  DbPool& pool = d.nd_el_pool;
  // The node cursor is already set, so a missing node stops even when nothing is wanted. The test
  // is needed because the callers' `put` stores first and checks the room afterwards: a limit of 0
  // would otherwise still deliver one element.
  if (!any) return;
  walk_cells(pool, d.nod_table.el_pntr[static_cast<std::size_t>(node)], "READ_ND_ELE",
             [&](int cell) {
               pool.cursor = cell;
               return put(pool.value[static_cast<std::size_t>(cell)]);
             });
}
}  // namespace

int read_nd_ele(int access, int& node, int max_count, std::vector<std::int32_t>& elements) {
  elements.clear();
  walk_nd_ele(access, node, max_count > 0, [&](std::int32_t e) {
    elements.push_back(e);
    return static_cast<int>(elements.size()) < max_count;
  });
  return static_cast<int>(elements.size());
}

int read_nd_ele(int access, int& node, std::span<std::int32_t> elements) {
  std::size_t n = 0;
  walk_nd_ele(access, node, !elements.empty(), [&](std::int32_t e) {
    elements[n++] = e;
    return n < elements.size();
  });
  return static_cast<int>(n);
}

namespace {
// The cells of element `key`'s node list that the element readers read: fn(cell) for each.
template <class Fn>
void each_read_cell(const ModelDb& d, int key, Fn&& fn) {
  const DbPool& pool = d.el_nd_pool;
  int n = 0;
  // A link of 0 or below ends the list. The limit on n also ends a walk whose links lead back into
  // the list.
  for (int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
       cell > 0 && cell <= pool.capacity && n < kEleNodeReadMax;
       cell = pool.link[static_cast<std::size_t>(cell)], ++n) {
    fn(cell, n);
  }
}

// The elements among the first `count` in key order with a listed node among their first nine,
// in key order, from the elements at the nodes of a deletion run; the element cursor and the
// node-list cursor left as the walk through those elements that it replaces leaves them.
// False (and nothing changed) outside a run.
template <class IsListed>
bool elements_at_listed_nodes(std::span<const std::int32_t> keys, int count, IsListed&& is_listed,
                              std::vector<int>& doomed) {
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  std::vector<int> candidates;
  for (const std::int32_t key : keys) {
    if (!is_listed(key)) continue;
    const std::vector<std::int32_t>* at = elements_maybe_at_node(key);
    // Null sends the caller to its full walk, so this return must come before `doomed` or a cursor
    // is touched.
    if (at == nullptr) return false;
    candidates.insert(candidates.end(), at->begin(), at->end());
  }
  // The walk's last element: the count-th in use.
  int last = 0;
  // With elements 2, 5 and 6 in use and a count of 2, `last` becomes 5 and element 6 is left out
  // below.
  for (int k = 1, seen = 0; k <= t.hwm && seen < count; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] == 1) {
      last = k;
      ++seen;
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  for (const int ele : candidates) {
    // The candidates are only possible holders, so each is checked for being in use and for still
    // having a listed node among its first nine. Sorting and removing duplicates beforehand keeps
    // an element that touches two listed nodes from being deleted twice.
    if (ele < 1 || ele > last || t.flag[static_cast<std::size_t>(ele)] != 1) continue;
    bool holds = false;
    each_read_cell(d, ele, [&](int cell, int n) {
      if (n < 9 && is_listed(d.el_nd_pool.value[static_cast<std::size_t>(cell)])) holds = true;
    });
    if (holds) doomed.push_back(ele);
  }
  if (last == 0) return true;
  t.cursor = last;
  // Searches backwards for the last element with a non-empty node list, since an element without
  // nodes would not have moved the node-list cursor.
  for (int k = last; k >= 1; --k) {
    if (t.flag[static_cast<std::size_t>(k)] != 1) continue;
    int read = 0;
    each_read_cell(d, k, [&](int cell, int) { read = cell; });
    if (read == 0) continue;
    d.el_nd_pool.cursor = read;
    break;
  }
  return true;
}
}  // namespace

// An end node of a remaining chain survives this call, although the elements at it are deleted.
void del_nod(int key) {
  set_nptr(kByKey, key);  // a node not in use stops here, before anything changes
  const std::int32_t keys[] = {key};
  del_nod_list(keys);
}

void del_nod_list(std::span<const std::int32_t> keys) {
  ModelDb& d = db();
  NodTable& t = d.nod_table;
  // Indexed by node key, with slot 0 unused, so that testing an element's node takes one lookup.
  std::vector<char> listed(static_cast<std::size_t>(t.hwm) + 1, 0);
  bool any = false;
  for (const std::int32_t key : keys) {
    if (key <= 0 || key > t.hwm || !t.in_use(key)) continue;
    listed[static_cast<std::size_t>(key)] = 1;
    any = true;
  }
  if (!any) return;
  auto is_listed = [&](int n) {
    return n > 0 && n <= t.hwm && listed[static_cast<std::size_t>(n)] != 0;
  };

  // Every element that holds a listed node.
  const int count = d.db_counters[NUMEL];
  std::vector<int> doomed;
  // Both ways only collect the elements. Deleting during the walk would change the records that
  // the cursor steps through.
  if (!elements_at_listed_nodes(keys, count, is_listed, doomed)) {
    EleNodes nodes{};
    for (int i = 0; i < count; ++i) {
      int ele = 0;
      set_eleptr(i == 0 ? kFirstRecord : kNextRecord, ele);
      if (ele <= 0) break;
      auto last = nodes.begin() + std::min(read_ele_nd(kByKey, ele, nodes), 9);
      if (std::any_of(nodes.begin(), last, is_listed)) doomed.push_back(ele);
    }
  }
  for (const int ele : doomed) del_ele(ele);

  // End nodes of node chains stay.
  const int chains = d.db_counters[NUMNC];
  for (int i = 0; i < chains; ++i) {
    int nc = 0;
    int n1, n2, mid;
    // read_ndchn delivers absolute keys, so the ends of an arc, stored negated, are recognised
    // too. The middle node gets no such protection and can be deleted.
    read_ndchn(i == 0 ? kFirstRecord : kNextRecord, nc, n1, n2, mid);
    for (const int n : {n1, n2})
      if (is_listed(n)) listed[static_cast<std::size_t>(n)] = 0;
  }

  for (std::int32_t key : keys) {
    if (!is_listed(key) || !t.in_use(key)) continue;
    // Taking the mark away makes a key that appears twice in `keys` count once.
    listed[static_cast<std::size_t>(key)] = 0;
    // The partner would otherwise keep pointing at a freed key. If 4 and 9 are partners and both
    // are listed, deleting 4 clears the reference in 9, which then goes without a partner to look
    // after.
    const int partner = std::abs(t.per_nd[static_cast<std::size_t>(key)]);
    if (partner != 0 && t.in_use(partner)) {
      t.per_nd[static_cast<std::size_t>(partner)] = 0;
      t.bc[static_cast<std::size_t>(partner)] = 0;
    }
    set_nptr(kByKey, key);
    release_key(t, key, d.db_counters[NUMND]);
    mesh_index_node_deleted(key);
  }
}

// Releases the node and its element list without looking at the elements or node chains that name
// it; unlike del_nod_list it does not spare chain ends, so the caller has to see to those
// references.
void free_nod(int key) {
  ModelDb& d = db();
  set_nptr(kByKey, key);  // a node not in use stops here
  clear_nd_ele(key);
  NodTable& t = d.nod_table;
  int partner = std::abs(t.per_nd[static_cast<std::size_t>(key)]);
  if (partner != 0 && t.in_use(partner)) {
    t.per_nd[static_cast<std::size_t>(partner)] = 0;
    t.bc[static_cast<std::size_t>(partner)] = 0;
  }
  set_nptr(kByKey, key);
  release_key(t, key, d.db_counters[NUMND]);
  mesh_index_node_deleted(key);
}

int get_numnd() { return db().db_counters[NUMND]; }

bool node_xy(int key, float& x, float& y) {
  const NodTable& t = db().nod_table;
  // A missing node gives 0, 0, which is also a valid position, so only the return value tells them
  // apart. The node cursor is not moved.
  if (!t.in_use(key)) {
    x = 0.0f;
    y = 0.0f;
    return false;
  }
  x = t.x[static_cast<std::size_t>(key)];
  y = t.y[static_cast<std::size_t>(key)];
  return true;
}

void writ_nod_test(int key, float x, float y) {
  // The note does not prevent the write: key -12 is reported and then stored as node 12.
  if (key <= 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " Achtung !!!!!! negativer Knoten%12d", key);
    db_note(buf);
  }
  writ_nod(std::abs(key), 0, 0, 0, 0, x, y, 0.0f, 0.0f);
}

}  // namespace quelm::model
