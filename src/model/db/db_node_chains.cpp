/*
 * Reads, writes and looks up node chains, and tells the mesh index when a chain's end nodes
 * change. The readers share read_chain, which leaves the cursor on the chain read; rewr_ndchn
 * depends on that cursor, so the same key must be read before it. ndchn_between_nodes goes the
 * other way, from two nodes through a position search to a chain.
 */
#include "model/db/db_node_chains.h"

#include <cstdlib>

#include "model/db/mesh_index.h"
#include "model/db/db_bookkeeping.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"

namespace quelm::model {

namespace {
void read_chain(int access, int& key, int& start, int& end, int& middle, bool with_sign) {
  NdchnTable& t = db().ndchn_table;
  if (access == kByKey) {
    // Access by key does not go through set_ncptr, so a free key stops with the data structure
    // text and not with "record not found".
    check_key_range(t, key, "READ_NDCHN");
    if (!t.in_use(key)) db_stop(ds_error("READ_NDCHN"));
    t.cursor = key;
  } else {
    set_ncptr(access, key);
  }
  auto k = static_cast<std::size_t>(key);
  start = with_sign ? t.ncnod1[k] : std::abs(t.ncnod1[k]);
  end = with_sign ? t.ncnod2[k] : std::abs(t.ncnod2[k]);
  middle = t.ncnodmid[k];
}
}  // namespace

void set_ncptr(int access, int& key) {
  NdchnTable& t = db().ndchn_table;
  if (access == kByKey) check_key_range(t, key, "SET_NCPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_NCPTR", access));
}

void nxt_nckey(int& key) { key = next_stack_key(db().ndchn_table, "NXT_NCKEY"); }
void nxt_ncptr(int key) { check_new_key(db().ndchn_table, key, "NXT_NCPTR"); }

void writ_ndchn(int key, int start, int end, int middle) {
  ModelDb& d = db();
  NdchnTable& t = d.ndchn_table;
  nxt_ncptr(key);
  auto k = static_cast<std::size_t>(key);
  t.ncnod1[k] = start;
  t.ncnod2[k] = end;
  t.ncnodmid[k] = middle;
  mark_written(t, key, d.db_counters[NUMNC]);
  mesh_index_chain_changed(key);
}

void read_ndchn(int access, int& key, int& start, int& end, int& middle) {
  read_chain(access, key, start, end, middle, false);
}

void read_ndchn_sign(int access, int& key, int& start, int& end, int& middle) {
  read_chain(access, key, start, end, middle, true);
}

int read_ndchn_chk(int access, int& key, int& start, int& end, int& middle) {
  NdchnTable& t = db().ndchn_table;
  if (access == kByKey) {
    if (!t.in_range(key)) return 1;
    // The cursor moves to a key in range even when the slot turns out to be free and 1 is
    // returned.
    t.cursor = key;
    if (!t.in_use(key)) return 1;
  }
  read_chain(access, key, start, end, middle, false);
  return 0;
}

void rewr_ndchn(int key, int start, int end, int middle) {
  NdchnTable& t = db().ndchn_table;
  require_current(t, key, " F-ERROR in subroutine REWR_NDCHN; missing READ_NDCHN");
  auto k = static_cast<std::size_t>(key);
  // Signs do not count as a move: for a record with flag 1, going from 3, 7 to -3, -7 makes the
  // chain an arc but leaves the index alone, as does a new middle node. Swapping the ends to 7, 3
  // is reported.
  const bool moved = t.flag[k] != 1 || std::abs(t.ncnod1[k]) != std::abs(start) ||
                     std::abs(t.ncnod2[k]) != std::abs(end);
  t.ncnod1[k] = start;
  t.ncnod2[k] = end;
  t.ncnodmid[k] = middle;
  t.flag[k] = 1;
  if (moved) mesh_index_chain_changed(key);
}

int get_numnc() { return db().db_counters[NUMNC]; }

int ndchn_between_nodes(int a, int b) {
  const NodTable& n = db().nod_table;
  int na = std::abs(a), nb = std::abs(b);
  if (!n.in_use(na) || !n.in_use(nb)) return 0;
  float mx = 0.5f * (n.x[static_cast<std::size_t>(na)] + n.x[static_cast<std::size_t>(nb)]);
  float my = 0.5f * (n.y[static_cast<std::size_t>(na)] + n.y[static_cast<std::size_t>(nb)]);
  int chain = 0, status = 1;
  find_ndchn_near(mx, my, chain, status);
  if (chain == 0) return 0;
  int start, end, middle;
  read_ndchn(kByKey, chain, start, end, middle);
  // A chain 12 stored from 5 to 9 gives 12 for the nodes 5 and 9, and -12 for 9 and 5, where
  // neither end matches.
  return (start == na || end == nb) ? chain : -chain;
}

}  // namespace quelm::model
