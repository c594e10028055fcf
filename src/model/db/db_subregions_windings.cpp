/*
 * Keeps two levels of membership as linked cells in pools: a subregion's head starts its list of
 * superelements, a winding's head its list of subregions. The members also carry a key back to
 * their owner, and the add and remove routines change the list side while the clearing routines
 * reset the back keys too. Deletion runs both ways: an emptied list deletes its owner upwards, and
 * deleting a winding deletes its subregions downwards. Cursors, cell counters and record counters
 * are shared through the database, so each routine selects its record before it works on it.
 */
#include "model/db/db_subregions_windings.h"

#include <cstdlib>

#include "model/db/db_bookkeeping.h"
#include "model/db/db_field_lists.h"
#include "model/db/db_record_change.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
// A subregion that must exist for a routine that changes it; becomes the cursor.
void require_sr(int key, const char* routine) {
  SrTable& t = db().sr_table;
  if (!t.in_use(key)) db_stop(f_error(routine, "record not found"));
  t.cursor = key;
}

// Deletes the subregion record whose list is empty: leaves its winding, count, flag, head.
void drop_subregion(int sr) {
  ModelDb& d = db();
  SrTable& t = d.sr_table;
  auto k = static_cast<std::size_t>(sr);
  // The winding key may be negative, so its absolute value is used. `wb` is a local copy because
  // del_sr_to_wb sets it to 0 when the winding goes as well.
  int wb = std::abs(static_cast<int>(t.wbkey[k]));
  if (wb != 0) del_sr_to_wb(sr, wb);
  t.cursor = sr;
  t.sepntr[k] = 0;
  release_key(t, sr, d.db_counters[NUMSR]);
}
}  // namespace

// ---- Subregions -----------------------------------------------------------------------------

void set_sbrptr(int access, int& key) {
  SrTable& t = db().sr_table;
  // Key 0 means no subregion and is let through before the cursor is tried, so that it stays apart
  // from -1, the answer for a miss.
  if (access == kByKey && key == 0) return;
  if (!cursor_step(t, access, key)) key = -1;
}

void nxt_srkey(int& key) {
  ModelDb& d = db();
  key = next_lowest_key(d.sr_table, d.db_counters[NUMSR], "NXT_SRKEY",
                        f_error("NXT_SRKEY", "index management error"));
}

void nxt_srptr(int key) { check_new_key(db().sr_table, key, "NXT_SRPTR"); }

int nxt_srseptr() { return take_stack_cell(db().sr_se_pool, "NXT_SRSEPTR", true); }

void writ_sr(int key, const SrFields& fields) {
  ModelDb& d = db();
  // The key is checked before anything is stored; mark_written comes last, when the fields are in
  // place.
  nxt_srptr(key);
  store_fields<SrFieldList>(d.sr_table, key, fields);
  mark_written(d.sr_table, key, d.db_counters[NUMSR]);
}

void read_sr(int access, int& key, SrFields& f) {
  set_sbrptr(access, key);
  // Both the -1 of a miss and a plain 0 end here, so callers have one value to test.
  if (key <= 0) {
    key = 0;
    return;
  }
  load_fields<SrFieldList>(db().sr_table, key, f);
}

void rewr_sr(int key, const SrFields& fields) {
  rewrite_fields<SrFieldList>(db().sr_table, key, fields,
                              " F-ERROR in subroutine REWR_SR, missing READ_SR");
}

void add_se_to_sr(int sr, int se) {
  ModelDb& d = db();
  require_sr(sr, "ADD_SE_TO_SR");
  append_to_list(d.sr_se_pool, d.sr_table.sepntr[static_cast<std::size_t>(sr)], se, -sr,
                 d.db_counters[NUMSRE], "ADD_SE_TO_SR", [] { return nxt_srseptr(); });
}

void del_se_to_sr(int se, int& sr) {
  ModelDb& d = db();
  SrTable& t = d.sr_table;
  if (!t.in_use(sr)) return;
  t.cursor = sr;
  // Taking out the last member can delete two records: the subregion, and its winding if that held
  // no other subregion. Callers must go on with the returned `sr`, not with a key saved before.
  if (remove_from_list(d.sr_se_pool, t.sepntr[static_cast<std::size_t>(sr)], se,
                       d.db_counters[NUMSRE], "DEL_SE_TO_SR") == ListRemoval::Emptied) {
    drop_subregion(sr);  // it was the only member: the subregion goes
    sr = 0;
  }
}

void move_se_to_sr(int old_sr, int new_sr, int se) {
  // The removal may delete the old subregion, and it zeroes `from` in that case. The
  // superelement's own srkey is not changed by the move.
  if (old_sr != 0) {
    int from = old_sr;
    del_se_to_sr(se, from);
  }
  add_se_to_sr(new_sr, se);
}

void clear_sr_se(int sr) {
  ModelDb& d = db();
  require_sr(sr, "CLEAR_SR_SE");
  DbPool16& pool = d.sr_se_pool;
  std::int16_t& head = d.sr_table.sepntr[static_cast<std::size_t>(sr)];
  int cells = 0;
  int cell = head;
  while (cell > 0 && cell <= pool.capacity) {
    // The member and the link are read before free_cell gives the cell back, since the walk could
    // not rely on them afterwards. The walk ends at a link that is zero, negative or beyond the
    // pool.
    int se = pool.value[static_cast<std::size_t>(cell)];
    int next = pool.link[static_cast<std::size_t>(cell)];
    // A cell may name a superelement that is no longer in use; its cell is still freed and
    // counted, but no record is changed.
    if (d.se_table.in_use(se)) {
      change_se(se, [](SeFields& f) {
        f.srkey = 0;
        f.cond_typ = 0;
      });
    }
    free_cell(pool, cell);
    pool.cursor = cell;
    ++cells;
    cell = next;
  }
  head = 0;
  // The counter drops once by the cells really freed: a list of three lowers NUMSRE by 3.
  d.db_counters[NUMSRE] -= cells;
}

void del_sr(int key) {
  ModelDb& d = db();
  require_sr(key, "DEL_SR");
  // The superelements are detached while the subregion is still in use, which clear_sr_se
  // requires. Leaving the winding comes next and may delete that winding too; the key is released
  // last.
  clear_sr_se(key);
  int wb = std::abs(static_cast<int>(d.sr_table.wbkey[static_cast<std::size_t>(key)]));
  if (wb != 0) del_sr_to_wb(key, wb);
  d.sr_table.cursor = key;
  release_key(d.sr_table, key, d.db_counters[NUMSR]);
}

int get_numsr() { return db().db_counters[NUMSR]; }

// ---- Windings -------------------------------------------------------------------------------

void set_wbptr(int access, int& key) {
  WbTable& t = db().wb_table;
  // A direct key is checked for its range before the table is asked. Since a miss stops, code
  // after this call can index the table with `key`.
  if (access == kByKey) check_key_range(t, key, "SET_WBPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_WBPTR", access));
}

void nxt_wbkey(int& key) {
  ModelDb& d = db();
  key = next_lowest_key(d.wb_table, d.db_counters[NUMWB], "NXT_WBKEY",
                        f_error("NXT_WBKEY", "index management error"));
}

void nxt_wbptr(int key) { check_new_key(db().wb_table, key, "NXT_WBPTR"); }

int nxt_wbsrptr() {
  ModelDb& d = db();
  return take_lowest_cell(d.wb_sr_pool, d.db_counters[NUMWBS], "NXT_WBSRPTR",
                          " F-ERROR in subr.  NXT_WBSRPTR, index management error");
}

void writ_wb(int key, const WbFields& fields) {
  ModelDb& d = db();
  nxt_wbptr(key);
  store_fields<WbFieldList>(d.wb_table, key, fields);
  // WbFields has no group member, so the group is set here; a key used again could otherwise keep
  // the group of the winding that had it before.
  d.wb_table.group[static_cast<std::size_t>(key)] = 0;
  mark_written(d.wb_table, key, d.db_counters[NUMWB]);
}

void read_wb(int access, int& key, WbFields& f) {
  set_wbptr(access, key);
  load_fields<WbFieldList>(db().wb_table, key, f);
}

void rewr_wb(int key, const WbFields& fields) {
  rewrite_fields<WbFieldList>(db().wb_table, key, fields,
                              " F-ERROR in subroutine REWR_WB, missing READ_WB");
}

void add_sr_to_wb(int wb, int sr) {
  ModelDb& d = db();
  set_wbptr(kByKey, wb);
  append_to_list(d.wb_sr_pool, d.wb_table.srpntr[static_cast<std::size_t>(wb)], sr, -wb,
                 d.db_counters[NUMWBS], "ADD_SR_TO_WB", [] { return nxt_wbsrptr(); });
}

void del_sr_to_wb(int sr, int& wb) {
  ModelDb& d = db();
  WbTable& t = d.wb_table;
  set_wbptr(kByKey, wb);
  // An absent subregion leaves `wb` as it is, and so does a removal that leaves other members. The
  // subregion's own wbkey is not reset here.
  if (remove_from_list(d.wb_sr_pool, t.srpntr[static_cast<std::size_t>(wb)], sr,
                       d.db_counters[NUMWBS], "DEL_SR_TO_WB") == ListRemoval::Emptied) {
    t.cursor = wb;  // it was the only member: the winding goes
    release_key(t, wb, d.db_counters[NUMWB]);
    wb = 0;
  }
}

void clear_wb_sr(int wb) {
  ModelDb& d = db();
  set_wbptr(kByKey, wb);
  DbPool16& pool = d.wb_sr_pool;
  std::int16_t& head = d.wb_table.srpntr[static_cast<std::size_t>(wb)];
  int cells = 0;
  int cell = head;
  while (cell > 0 && cell <= pool.capacity) {
    int sr = pool.value[static_cast<std::size_t>(cell)];
    int next = pool.link[static_cast<std::size_t>(cell)];
    // Every cell is given back, also one whose subregion is gone already.
    free_cell(pool, cell);
    pool.cursor = cell;
    if (d.sr_table.in_use(sr)) {
      // The winding key is cleared before del_sr runs. Otherwise del_sr would call del_sr_to_wb on
      // the list being walked here, and could release the winding in the middle of the loop.
      change_sr(sr, [](SrFields& f) { f.wbkey = 0; });
      del_sr(sr);
    }
    ++cells;
    cell = next;
  }
  head = 0;
  d.db_counters[NUMWBS] -= cells;
}

void del_wb(int key) {
  ModelDb& d = db();
  // The winding itself survives this call, because its subregions are deleted with their winding
  // key at 0. It is then selected again and released.
  clear_wb_sr(key);
  set_wbptr(kByKey, key);
  release_key(d.wb_table, key, d.db_counters[NUMWB]);
}

void del_wb_keep_sr(int key) {
  ModelDb& d = db();
  set_wbptr(kByKey, key);
  std::int16_t& head = d.wb_table.srpntr[static_cast<std::size_t>(key)];
  // free_list returns the number of cells it gave back, which keeps NUMWBS in step; the subregions
  // still name this winding afterwards.
  d.db_counters[NUMWBS] -= free_list(d.wb_sr_pool, head);
  head = 0;
  d.wb_table.cursor = key;
  release_key(d.wb_table, key, d.db_counters[NUMWB]);
}

int get_numwb() { return db().db_counters[NUMWB]; }

}  // namespace quelm::model
