/*
 * Keeps the point and line records in two key-indexed tables of the model database. New records go
 * through the key check, the column stores and then mark_written with the counter of the table. A
 * read leaves the cursor on its record, and a rewrite demands exactly that position, so a read of
 * the same key has to come before it. Deletion positions the cursor first and then gives the key
 * back through release_key.
 */
#include "model/db/db_points_lines.h"

#include <cstdlib>

#include "model/db/db_bookkeeping.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
// With access by key, an in-range key becomes the cursor even when its record is free and the read
// fails. The other access codes go through set_lptr on a copy, so the caller's key changes only
// when a line was found.
bool read_line(int access, int& key, int& pnt1, int& pnt2, bool with_sign) {
  LinTable& t = db().lin_table;
  if (access == kByKey) {
    if (t.in_range(key)) t.cursor = key;
    if (!t.in_use(key)) {
      db_note(ds_error("READ_LIN"));
      return false;
    }
  } else {
    int found = key;
    set_lptr(access, found);
    if (t.cursor == 0) return false;
    key = found;
  }
  auto k = static_cast<std::size_t>(key);
  pnt1 = t.pnt1[k];
  pnt2 = t.pnt2[k];
  // A line stored as (-3, -7) comes back as 3 and 7 here; only the signed read still shows the
  // arc.
  if (!with_sign) {
    pnt1 = std::abs(pnt1);
    pnt2 = std::abs(pnt2);
  }
  return true;
}
}  // namespace

void set_pptr(int access, int& key) {
  PntTable& t = db().pnt_table;
  if (access == kByKey) check_key_range(t, key, "SET_PPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_PPTR", access));
}

void set_lptr(int access, int& key) {
  ModelDb& d = db();
  LinTable& t = d.lin_table;
  if (access == kByKey) check_key_range(t, key, "SET_LPTR");
  // The step works on a copy because a miss has to leave the caller's key as it was.
  int found = key;
  if (cursor_step(t, access, found)) {
    key = found;
    return;
  }
  // No line found: start the geometry keys again, but only for a table that holds nothing,
  // so that the counts and flags stay consistent.
  t.cursor = 0;
  if (d.db_counters[NUMLN] == 0) {
    set_hwm(t, 0);
    t.top = 0;
  }
  if (d.db_counters[NUMPT] == 0) {
    d.pnt_table.cursor = 0;
    set_hwm(d.pnt_table, 0);
    d.pnt_table.top = 0;
  }
}

void nxt_ptkey(int& key) { key = next_stack_key(db().pnt_table, "NXT_PTKEY"); }
void nxt_lnkey(int& key) { key = next_stack_key(db().lin_table, "NXT_LNKEY"); }
void nxt_pptr(int key) { check_new_key(db().pnt_table, key, "NXT_PPTR"); }
void nxt_lptr(int key) { check_new_key(db().lin_table, key, "NXT_LPTR"); }

void writ_pnt(int key, float x, float y) {
  ModelDb& d = db();
  nxt_pptr(key);
  d.pnt_table.x[static_cast<std::size_t>(key)] = x;
  d.pnt_table.y[static_cast<std::size_t>(key)] = y;
  mark_written(d.pnt_table, key, d.db_counters[NUMPT]);
}

void writ_lin(int key, int pnt1, int pnt2) {
  ModelDb& d = db();
  nxt_lptr(key);
  d.lin_table.pnt1[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(pnt1);
  d.lin_table.pnt2[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(pnt2);
  mark_written(d.lin_table, key, d.db_counters[NUMLN]);
}

bool read_pnt(int access, int& key, float& x, float& y) {
  PntTable& t = db().pnt_table;
  if (access == kByKey) {
    // The sign is dropped, so an end key from read_lin_sign can be passed as it is: -4 reads point
    // 4 and hands back 4.
    int k = std::abs(key);
    if (t.in_range(k)) {
      t.cursor = k;
      key = k;
    }
    if (!t.in_use(k)) {
      db_note(ds_error("READ_PNT"));
      return false;
    }
  } else {
    set_pptr(access, key);
  }
  x = t.x[static_cast<std::size_t>(key)];
  y = t.y[static_cast<std::size_t>(key)];
  return true;
}

bool read_lin(int access, int& key, int& pnt1, int& pnt2) {
  return read_line(access, key, pnt1, pnt2, false);
}

bool read_lin_sign(int access, int& key, int& pnt1, int& pnt2) {
  return read_line(access, key, pnt1, pnt2, true);
}

void rewr_pnt(int key, float x, float y) {
  PntTable& t = db().pnt_table;
  require_current(t, key, " F-ERROR in subroutine REWR_PNT; missing READ_PNT");
  t.x[static_cast<std::size_t>(key)] = x;
  t.y[static_cast<std::size_t>(key)] = y;
  t.flag[static_cast<std::size_t>(key)] = 1;
}

void rewr_lin(int key, int pnt1, int pnt2) {
  LinTable& t = db().lin_table;
  require_current(t, key, " F-ERROR in subroutine REWR_LIN; missing READ_LIN");
  t.pnt1[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(pnt1);
  t.pnt2[static_cast<std::size_t>(key)] = static_cast<std::int16_t>(pnt2);
  t.flag[static_cast<std::size_t>(key)] = 1;
}

void del_pnt(int key) {
  ModelDb& d = db();
  set_pptr(kByKey, key);
  release_key(d.pnt_table, key, d.db_counters[NUMPT]);
}

void del_lin(int key) {
  ModelDb& d = db();
  set_lptr(kByKey, key);
  // Unlike set_pptr, set_lptr returns after a miss, with the cursor at 0; without this test a key
  // without a record would be released.
  if (d.lin_table.cursor == 0) return;
  release_key(d.lin_table, key, d.db_counters[NUMLN]);
}

int get_numpt() { return db().db_counters[NUMPT]; }
int get_numln() { return db().db_counters[NUMLN]; }

int get_pnt_nod_keys(int mode, std::vector<std::int32_t>& keys) {
  ModelDb& d = db();
  // Both tables are taken as their common base, so one scan of the flags serves either.
  const DbTable& t = (mode == 1) ? static_cast<const DbTable&>(d.pnt_table)
                                 : static_cast<const DbTable&>(d.nod_table);
  keys.clear();
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.flag[static_cast<std::size_t>(k)] == 1) keys.push_back(k);
  }
  return static_cast<int>(keys.size());
}

}  // namespace quelm::model
