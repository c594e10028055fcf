/*
 * Keeps two linked lists for a superelement: its elements, and the signed node chains that form
 * its boundary. The sign of a chain tells the direction in which the boundary runs through it, and
 * the readers and the chain replacing routines keep to that rule. Readers move the shared cursor
 * and report a miss as key 0, while routines that change a record stop when it is not in use.
 * Deleting a superelement also takes it out of its subregion, which can delete that subregion and
 * its winding in turn.
 */
#include "model/db/db_superelements.h"

#include <algorithm>
#include <cstdlib>

#include "model/db/mesh_index.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/db_field_lists.h"
#include "model/db/db_subregions_windings.h"
#include "model/mesh/element_geometry.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
constexpr const char* kRewriteWithoutRead = " F-ERROR in subroutine REWR_SE, missing READ_SE";

// A superelement that must exist for a routine that changes it; becomes the cursor.
void require_se(int key, const char* routine) {
  SeTable& t = db().se_table;
  if (!t.in_use(key)) db_stop(f_error(routine, "record not found"));
  t.cursor = key;
}

// Inserts a new boundary cell holding `value` behind `cell`.
int insert_nc_cell_after(int cell, int value) {
  ModelDb& d = db();
  DbPool& pool = d.se_nc_pool;
  // With A linked to C, the new cell B first takes over A's link to C and then A is linked to B.
  // Linking A first would lose the rest of the list.
  int fresh = nxt_sencptr();
  int link = pool.link[static_cast<std::size_t>(cell)];
  fill_cell(pool, fresh, value, link, d.db_counters[NUMSND]);
  pool.link[static_cast<std::size_t>(cell)] = fresh;
  return fresh;
}

// Deletes the node-chain record itself: cursor, count, flag, key on the stack.
void delete_chain_record(int chain) {
  ModelDb& d = db();
  NdchnTable& t = d.ndchn_table;
  // The range is checked first, as the in-use test looks the key up in the table.
  check_key_range(t, chain, "SET_NCPTR");
  if (!t.in_use(chain)) db_stop(not_found_text("SET_NCPTR", kByKey));
  t.cursor = chain;
  release_key(t, chain, d.db_counters[NUMNC]);
  // The mesh index is told after the release, so it meets the chain in its deleted state.
  mesh_index_chain_changed(chain);
}
}  // namespace

void set_septr(int access, int& key) {
  // A miss writes a note and goes on, unlike set_wbptr, which stops. Callers must test the key for
  // 0 before they index the table.
  if (!cursor_step(db().se_table, access, key)) {
    db_note(not_found_text("SET_SEPTR", access));
    key = 0;
  }
}

void nxt_sekey(int& key) { key = next_stack_key(db().se_table, "NXT_SEKEY"); }
void nxt_septr(int key) { check_new_key(db().se_table, key, "NXT_SEPTR"); }
int nxt_sencptr() { return take_stack_cell(db().se_nc_pool, "NXT_SENCPTR"); }
int nxt_seelptr() { return take_stack_cell(db().se_el_pool, "NXT_SEELPTR", true); }

void writ_se(int key, const SeFields& fields) {
  ModelDb& d = db();
  nxt_septr(key);
  store_fields<SeFieldList>(d.se_table, key, fields);
  mark_written(d.se_table, key, d.db_counters[NUMSE]);
}

void read_se(int access, int& key, SeFields& f) {
  set_septr(access, key);
  if (key != 0) load_fields<SeFieldList>(db().se_table, key, f);
}

void rewr_se(int key, const SeFields& fields) {
  rewrite_fields<SeFieldList>(db().se_table, key, fields, kRewriteWithoutRead);
}

void read_se_me(int access, int& key, SeMechFields& f) {
  set_septr(access, key);
  if (key != 0) load_fields<SeMechFieldList>(db().se_table, key, f);
}

void rewr_se_me(int key, const SeMechFields& fields) {
  rewrite_fields<SeMechFieldList>(db().se_table, key, fields, kRewriteWithoutRead);
}

void add_el_to_se(int se, int element) {
  ModelDb& d = db();
  require_se(se, "ADD_EL_TO_SE");
  append_to_list(d.se_el_pool, d.se_table.elpntr[static_cast<std::size_t>(se)], element, -se,
                 d.db_counters[NUMSEE], "ADD_EL_TO_SE", [] { return nxt_seelptr(); });
}

void del_el_to_se(int element, int se) {
  ModelDb& d = db();
  require_se(se, "DEL_EL_TO_SE");
  // An element missing from the list stops the program, where del_se_to_sr lets it pass. A
  // superelement whose list becomes empty stays in the model.
  if (remove_from_list(d.se_el_pool, d.se_table.elpntr[static_cast<std::size_t>(se)], element,
                       d.db_counters[NUMSEE], "DEL_EL_TO_SE") == ListRemoval::Absent)
    db_stop(f_error("DEL_EL_TO_SE", "record not found"));
}

int get_se_ele(int access, int& se, std::vector<std::int32_t>& elements) {
  elements.clear();
  // Zero is turned away before the access code is looked at, so a cursor step through this routine
  // also needs a nonzero `se` going in. read_se_ndchn has no such test.
  if (se == 0) return 0;
  set_septr(access, se);
  if (se == 0) return 0;
  ModelDb& d = db();
  DbPool& pool = d.se_el_pool;
  walk_cells(pool, d.se_table.elpntr[static_cast<std::size_t>(se)], "GET_SE_ELE", [&](int cell) {
    elements.push_back(pool.value[static_cast<std::size_t>(cell)]);
    pool.cursor = cell;
  });
  return static_cast<int>(elements.size());
}

void writ_se_ndchn(int se, std::span<const std::int32_t> chains) {
  ModelDb& d = db();
  require_se(se, "WRIT_SE_NDCHN");
  // `head` refers to the field in the table, so assigning it changes the record. An empty `chains`
  // leaves the superelement without a boundary.
  std::int32_t& head = d.se_table.ncpntr[static_cast<std::size_t>(se)];
  if (head != 0) {  // never leave the cells of an old list behind
    d.db_counters[NUMSND] -= free_list(d.se_nc_pool, head);
    head = 0;
  }
  int previous = 0;
  for (std::int32_t chain : chains) {
    int cell = nxt_sencptr();
    fill_cell(d.se_nc_pool, cell, chain, 0, d.db_counters[NUMSND]);
    // The first cell becomes the head and each later one is linked from the cell before it, which
    // keeps the order of `chains`.
    if (previous == 0) {
      head = cell;
    } else {
      d.se_nc_pool.link[static_cast<std::size_t>(previous)] = cell;
    }
    previous = cell;
  }
}

// A list of one segment gives the count 0, yet `chains` still holds that segment. del_ndchn_rec
// looks at the vector and not at the count, so it finds such a remainder too.
int read_se_ndchn(int access, int& se, std::vector<std::int32_t>& chains) {
  chains.clear();
  set_septr(access, se);
  if (se == 0) return 0;
  ModelDb& d = db();
  DbPool& pool = d.se_nc_pool;
  walk_cells(pool, d.se_table.ncpntr[static_cast<std::size_t>(se)], "READ_SE_NDCHN",
             [&](int cell) {
               chains.push_back(pool.value[static_cast<std::size_t>(cell)]);
               pool.cursor = cell;
             });
  // A boundary needs two segments at least.
  return chains.size() < 2 ? 0 : static_cast<int>(chains.size());
}

void clear_se_ndchn(int se) {
  ModelDb& d = db();
  require_se(se, "CLEAR_SE_NDCHN");
  std::int32_t& head = d.se_table.ncpntr[static_cast<std::size_t>(se)];
  // Only the list cells are given back; the node-chain records stay, as a neighbouring
  // superelement may use them.
  d.db_counters[NUMSND] -= free_list(d.se_nc_pool, head);
  head = 0;
}

namespace {
int boundary_nodes(int se, std::vector<std::int32_t>& nodes, bool with_middle) {
  nodes.clear();
  std::vector<std::int32_t> chains;
  int key = se;
  int n = read_se_ndchn(kByKey, key, chains);
  if (n < 2) return 0;
  const NdchnTable& t = db().ndchn_table;
  for (std::int32_t chain : chains) {
    // A zero entry is passed over when corners alone are wanted; with middle nodes it goes on to
    // the in-use test.
    if (chain == 0 && !with_middle) continue;
    int c = std::abs(chain);
    if (!t.in_use(c)) db_stop("Data structure error: subroutine READ_SPEL_ND");
    auto u = static_cast<std::size_t>(c);
    // Each segment gives the node it starts from in the boundary's direction. Chains 5 and -7 give
    // ncnod1 of 5 and ncnod2 of 7; the end node is left to the next segment, so a closed boundary
    // does not repeat its corners.
    nodes.push_back(std::abs(chain > 0 ? t.ncnod1[u] : t.ncnod2[u]));
    if (with_middle && t.ncnodmid[u] != 0) nodes.push_back(std::abs(t.ncnodmid[u]));
  }
  return static_cast<int>(nodes.size());
}
}  // namespace

int read_spel_nd(int se, std::vector<std::int32_t>& nodes) {
  return boundary_nodes(se, nodes, false);
}

int read_spel_nd_all(int se, std::vector<std::int32_t>& nodes) {
  return boundary_nodes(se, nodes, true);
}

float calc_se_area(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  // A superelement that is not found leaves the list empty, so the sum then runs over no elements.
  get_se_ele(kByKey, key, elements);
  return calc_ele_area_sum(elements, 0);
}

float calc_se_list_area(std::span<const std::int32_t> superelements) {
  float area = 0.0f;
  for (std::int32_t se : superelements) area += calc_se_area(se);
  return area;
}

void del_ndchn_rec(int chain) {
  ModelDb& d = db();
  int count = d.db_counters[NUMSE];
  std::vector<std::int32_t> chains;
  for (int i = 0; i < count; ++i) {
    int se = 0;
    // The first pass starts the cursor and later ones step on from it. clear_se_ndchn sets the
    // cursor to the same superelement, so clearing inside the loop does not lose the place.
    read_se_ndchn(i == 0 ? kFirstRecord : kNextRecord, se, chains);
    if (se == 0) break;
    bool holds = std::any_of(chains.begin(), chains.end(),
                             [chain](std::int32_t c) { return std::abs(c) == chain; });
    // The whole boundary list goes, not just the matching segment, because the outline would be
    // open without it. `chain` must be positive to match the absolute values.
    if (holds) clear_se_ndchn(se);
  }
  // The record goes last, when the superelements visited no longer refer to it.
  delete_chain_record(chain);
}

void replace_ndchn_in_se(int old_chain, std::span<const std::int32_t> new_chains) {
  if (new_chains.empty()) return;
  ModelDb& d = db();
  DbPool& pool = d.se_nc_pool;
  const std::size_t m = new_chains.size();
  // The high-water mark grows while cells are inserted; new cells never match.
  for (int cell = 1; cell <= pool.hwm; ++cell) {
    int value = pool.value[static_cast<std::size_t>(cell)];
    if (std::abs(value) != old_chain || value == 0) continue;
    int at = cell;
    // A forward use keeps the order of the new chains, a reverse use turns order and signs round:
    // with 11 and 12 for 9, a cell 9 becomes 11, 12 and a cell -9 becomes -12, -11.
    if (value > 0) {
      pool.value[static_cast<std::size_t>(cell)] = new_chains[0];
      for (std::size_t i = 1; i < m; ++i) at = insert_nc_cell_after(at, new_chains[i]);
    } else {
      pool.value[static_cast<std::size_t>(cell)] = -new_chains[m - 1];
      // The last new chain is already in the cell, so `i` runs from m - 2 down to 0; with three
      // chains it takes the values 1 and 0.
      for (std::size_t i = m - 1; i-- > 0;) at = insert_nc_cell_after(at, -new_chains[i]);
    }
  }
  delete_chain_record(old_chain);
}

void split_ndchn_in_se(int old_chain, int first, int second) {
  DbPool& pool = db().se_nc_pool;
  int matches = 0;
  // The scan ends after two matches, one for each side of a chain between two superelements.
  // Unlike replace_ndchn_in_se, this routine leaves the old chain's record in place.
  for (int cell = 1; cell <= pool.hwm && matches < 2; ++cell) {
    int value = pool.value[static_cast<std::size_t>(cell)];
    if (value == 0 || std::abs(value) != old_chain) continue;
    if (value > 0) {
      pool.value[static_cast<std::size_t>(cell)] = first;
      insert_nc_cell_after(cell, second);
    } else {
      // Run backwards, the second part comes first: -9 split into 11 and 12 becomes -12, -11.
      pool.value[static_cast<std::size_t>(cell)] = -second;
      insert_nc_cell_after(cell, -first);
    }
    ++matches;
  }
}

void del_se(int se) {
  ModelDb& d = db();
  SeTable& t = d.se_table;
  require_se(se, "DEL_SE");
  clear_se_ndchn(se);
  // The subregion key is copied to a local, since del_se_to_sr sets its argument to 0 when this
  // was the last member and the subregion goes.
  int sr = t.srkey[static_cast<std::size_t>(se)];
  if (sr != 0) del_se_to_sr(se, sr);
  t.cursor = se;
  // The element list goes with it (its cells are given back, not left behind).
  std::int32_t& head = t.elpntr[static_cast<std::size_t>(se)];
  // The cells go, but the element records are not touched and still exist after the call.
  d.db_counters[NUMSEE] -= free_list(d.se_el_pool, head);
  head = 0;
  release_key(t, se, d.db_counters[NUMSE]);
}

std::vector<std::int32_t> se_element_keys(int se) {
  std::vector<std::int32_t> elements;
  // The in-use test comes first so that a missing superelement gives an empty list without the
  // note set_septr would write.
  if (se != 0 && db().se_table.in_use(se)) get_se_ele(kByKey, se, elements);
  return elements;
}

int get_numse() { return db().db_counters[NUMSE]; }

}  // namespace quelm::model
