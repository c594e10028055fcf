/*
 * Keeps the element records in `ele_table` and each element's nodes as a chain of cells in
 * `el_nd_pool`, starting at `nd_pntr`. A new element takes `writ_ele` first, which leaves the
 * chain empty, and then `writ_ele_nd`. The opposite links, from nodes and superelements to their
 * elements, are separate lists that `writ_ele_nd` does not fill but `del_ele` does clean up.
 * Writes and deletions keep the counters NUMEL and NUMEN in step and notify the mesh index;
 * `rewr_ele` changes fields alone and does neither.
 */
#include "model/db/db_elements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/control_state.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_field_lists.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"

namespace quelm::model {

namespace {
// An element that must exist for a routine that changes it.
void require_element(int key, const char* routine) {
  const EleTable& t = db().ele_table;
  check_key_range(t, key, routine);
  if (!t.in_use(key)) db_stop(f_error(routine, "record not found"));
  // The caller's element becomes the current one, so a walk in progress over the elements goes on
  // from here.
  db().ele_table.cursor = key;
}

// Whether a record was read; a miss sets only the superelement key (0).
bool read_element(int access, int& key, EleFields& f, bool with_sign) {
  EleTable& t = db().ele_table;
  f.sekey = 0;
  if (access == kByKey) {
    // The signed read takes key 0 as no element and returns quietly; the unsigned read passes it
    // on to the range check.
    if (with_sign && key == 0) return false;
    check_key_range(t, key, "READ_ELE");
    if (!t.in_use(key)) db_stop(ds_error("READ_ELE"));
    t.cursor = key;
  } else {
    set_eleptr(access, key);
    if (key <= 0) return false;
  }
  load_fields<EleFieldList>(t, key, f);
  // A superelement key of -7, an element of the infinite layer, comes back as 7.
  if (!with_sign) f.sekey = std::abs(f.sekey);
  return true;
}

void read_element(int access, int& key, int& type, int& sekey, float& reluc_1, float& reluc_2,
                  float& mag_1, float& mag_2, bool with_sign) {
  EleFields f;
  // Set before the read, so that a miss gives 0 here while the other outputs keep the caller's
  // values.
  sekey = 0;
  if (!read_element(access, key, f, with_sign)) return;
  type = f.type;
  sekey = f.sekey;
  reluc_1 = f.reluc_1;
  reluc_2 = f.reluc_2;
  mag_1 = f.mag_1;
  mag_2 = f.mag_2;
}

// Coordinates (and potentials) of the element's nodes in the model's coordinate system.
int read_node_values(int access, int& key, EleCoords& c1, EleCoords& c2, EleCoords* vp_re,
                     EleCoords* vp_im) {
  EleNodes nodes{};
  int n = read_ele_nd(access, key, nodes);
  const int coord = control().coord_system;
  for (int i = 0; i < n; ++i) {
    auto u = static_cast<std::size_t>(i);
    int node = nodes[u];
    int bc, per, sv;
    float a = 0.0f, b = 0.0f, vr = 0.0f, vi = 0.0f;
    read_nod(kByKey, node, coord, bc, per, sv, a, b, vr, vi);
    c1[u] = a;
    c2[u] = b;
    if (vp_re) (*vp_re)[u] = vr;
    if (vp_im) (*vp_im)[u] = vi;
  }
  // An element lying across the jump of the angle would otherwise seem to span nearly the full
  // circle. The span covers the first n entries because the rest were not filled.
  if (coord == kCoordPolar && n > 0)
    unwrap_angles(std::span<float>(c2.data(), static_cast<std::size_t>(n)));
  return n;
}
}  // namespace

// A miss shows in `key` alone, as 0 or -1, so callers test for `key <= 0` instead of expecting a
// stop.
void set_eleptr(int access, int& key) {
  EleTable& t = db().ele_table;
  if (access == kByKey) {
    if (key == 0) return;
    if (!cursor_step(t, 2, key)) key = -1;
    return;
  }
  if (!cursor_step(t, access, key)) key = -1;
}

// The walk takes at most NUMEL steps and moves the element cursor, so a caller in the middle of
// its own next-record walk loses its place. Key 0 returns before the cursor moves.
bool check_ele_key(int& key) {
  if (key == 0) return false;
  int count = db().db_counters[NUMEL];
  for (int i = 0; i < count; ++i) {
    int k = 0;
    set_eleptr(i == 0 ? kFirstRecord : kNextRecord, k);
    if (k <= 0) break;
    if (k == key) return true;
  }
  key = 0;
  return false;
}

void nxt_ekey(int& key) { key = next_stack_key(db().ele_table, "NXT_EKEY"); }
void nxt_eptr(int key) { check_new_key(db().ele_table, key, "NXT_EPTR"); }
int nxt_enptr() { return take_stack_cell(db().el_nd_pool, "NXT_ENPTR"); }

void writ_ele(int key, const EleFields& fields) {
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  nxt_eptr(key);
  // A head other than 0 would make `writ_ele_nd` free that chain as an old list, with cells that
  // may belong to another element by then.
  t.nd_pntr[static_cast<std::size_t>(key)] = 0;
  store_fields<EleFieldList>(t, key, fields);
  mark_written(t, key, d.db_counters[NUMEL]);
  mesh_index_element_written(key);
}

void writ_ele(int key, int type, int sekey, float reluc_1, float reluc_2, float mag_1,
              float mag_2) {
  writ_ele(key, EleFields{type, sekey, reluc_1, reluc_2, mag_1, mag_2});
}

void writ_ele_nd(int key, std::span<const std::int32_t> nodes) {
  if (key == 0) return;
  ModelDb& d = db();
  require_element(key, "WRIT_ELE_ND");
  mesh_index_element_written(key);
  std::int32_t& head = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
  if (head != 0) {  // never leave the cells of an old list behind
    // `free_list` returns the number of cells it freed. Replacing 3 nodes by 4 takes 3 off NUMEN
    // here, and the loop below adds 4.
    d.db_counters[NUMEN] -= free_list(d.el_nd_pool, head);
    head = 0;
  }
  int previous = 0;
  for (std::int32_t node : nodes) {
    int cell = nxt_enptr();
    // Each new cell carries the end mark -key until the next one is linked behind it. Element 12
    // with cells 4, 5 and 6 ends with the links 5, 6 and -12.
    fill_cell(d.el_nd_pool, cell, node, -key, d.db_counters[NUMEN]);
    if (previous == 0) {
      head = cell;
    } else {
      d.el_nd_pool.link[static_cast<std::size_t>(previous)] = cell;
    }
    previous = cell;
  }
}

void read_ele(int access, int& key, int& type, int& sekey, float& reluc_1, float& reluc_2,
              float& mag_1, float& mag_2) {
  read_element(access, key, type, sekey, reluc_1, reluc_2, mag_1, mag_2, false);
}

void read_ele_sign(int access, int& key, int& type, int& sekey, float& reluc_1, float& reluc_2,
                   float& mag_1, float& mag_2) {
  read_element(access, key, type, sekey, reluc_1, reluc_2, mag_1, mag_2, true);
}

void read_ele_sign(int access, int& key, EleFields& fields) {
  read_element(access, key, fields, true);
}

int read_ele_nd(int access, int& key, EleNodes& nodes) {
  // Key 0 returns 0 under every access code, so a caller that asks for the first or next element
  // must come in with another value.
  if (key == 0) return 0;
  ModelDb& d = db();
  // The step works on a copy, so a miss leaves the caller's key as it was.
  int found = key;
  set_eleptr(access, found);
  if (found <= 0) return 0;
  key = found;
  DbPool& pool = d.el_nd_pool;
  int n = 0;
  // The negative end mark stops the loop; the limits on the cell number and on n keep it inside
  // the pool and inside `nodes`. Entries from n on are not written.
  for (int cell = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
       cell > 0 && cell <= pool.capacity && n < kEleNodeReadMax;
       cell = pool.link[static_cast<std::size_t>(cell)]) {
    nodes[static_cast<std::size_t>(n++)] = pool.value[static_cast<std::size_t>(cell)];
    pool.cursor = cell;
  }
  return n;
}

int read_ele_nd_xy(int access, int& key, EleCoords& c1, EleCoords& c2) {
  return read_node_values(access, key, c1, c2, nullptr, nullptr);
}

int read_ele_nd_vp(int access, int& key, EleCoords& c1, EleCoords& c2, EleCoords& vp_re,
                   EleCoords& vp_im) {
  return read_node_values(access, key, c1, c2, &vp_re, &vp_im);
}

// The node list stays as it is, since `EleFields` does not hold its head.
void rewr_ele(int key, const EleFields& fields) {
  rewrite_fields<EleFieldList>(db().ele_table, key, fields,
                               " F-ERROR in subroutine REWR_ELE, missing READ_ELE");
}

void rewr_ele(int key, int type, int sekey, float reluc_1, float reluc_2, float mag_1,
              float mag_2) {
  rewr_ele(key, EleFields{type, sekey, reluc_1, reluc_2, mag_1, mag_2});
}

void clear_ele_nd(int key) {
  ModelDb& d = db();
  require_element(key, "CLEAR_ELE_ND");
  mesh_index_element_written(key);
  std::int32_t& head = d.ele_table.nd_pntr[static_cast<std::size_t>(key)];
  d.db_counters[NUMEN] -= free_list(d.el_nd_pool, head);
  head = 0;
}

// The order matters: the element's own node list tells which nodes refer to it, so it is freed
// after their lists are corrected, and the superelement key is read while the record still stands.
void del_ele(int key) {
  if (key == 0) return;
  ModelDb& d = db();
  EleTable& t = d.ele_table;
  // A free key stops before anything changes.
  check_key_range(t, key, "READ_ELE");
  if (!t.in_use(key)) db_stop(ds_error("READ_ELE"));

  // 1., 2. Out of the element lists of its nodes, keeping the other elements in order.
  EleNodes nodes{};
  int k = key;
  int n = read_ele_nd(kByKey, k, nodes);
  std::vector<std::int32_t> list;
  for (int i = 0; i < n; ++i) {
    int node = nodes[static_cast<std::size_t>(i)];
    read_nd_ele(kByKey, node, kMaxElements, list);
    // The node's list is replaced as a whole: deleting 9 from 4, 9, 12 frees all three cells and
    // writes back 4, 12. A node left without elements keeps an empty list.
    std::erase(list, key);
    clear_nd_ele(node);
    if (!list.empty()) writ_nd_ele(node, list);
  }

  // 3. Its own node list.
  clear_ele_nd(key);

  // 4. Out of its superelement's element list.
  int se = std::abs(static_cast<int>(t.sekey[static_cast<std::size_t>(key)]));
  // The superelement may have no record, in which case there is no list to take the element from.
  if (se != 0 && d.se_table.in_use(se)) del_el_to_se(key, se);

  // 5. The record.
  t.cursor = key;
  release_key(t, key, d.db_counters[NUMEL]);
  mesh_index_element_deleted(key);
}

int get_numel() { return db().db_counters[NUMEL]; }

// A stored 2,000,000 W/m3 gives 0.002, or 2 in an r-z model. The key indexes the column directly,
// so the caller must pass the key of an element.
float ele_loss_density_shown(int key) {
  const float scale = control().coord_system == kCoordRz ? 1e-6f : 1e-9f;
  return db().ele_table.loss_density[static_cast<std::size_t>(key)] * scale;
}

void get_ele_muer(int, int key, float& mu) {
  mu = -1.0f;
  const auto& et = db().ele_table;
  if (key < 1 || !et.in_use(key)) return;
  // The sign of the stored reluctivity is dropped: 0.001 and -0.001 both give 1000.
  const float nu = std::fabs(et.reluc_1[static_cast<std::size_t>(key)]);
  mu = nu != 0.0f ? 1.0f / nu : 1.0f;
}

}  // namespace quelm::model
