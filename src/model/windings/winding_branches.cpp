/*
 * Keeps named branches and their linked sub-winding lists in two fixed arrays whose index is the
 * key. A record with flag 1 is in use, a cell with number 0 is free, and each array has a count, a
 * cursor and a high-water mark. Deletions lower the count but not the mark, so a count below the
 * mark means a gap to fill again. A new branch takes nxt_wnkey, writ_wn, then add_sw_to_wn for
 * each sub-winding.
 */
#include "model/windings/winding_branches.h"

#include <cstdio>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_bookkeeping.h"

namespace quelm::model {

namespace winding_branches_detail {

WnRecord& record(int key) { return winding_branches().records[static_cast<std::size_t>(key)]; }
WnCell& cell(int c) { return winding_branches().cells[static_cast<std::size_t>(c)]; }
bool in_use(int key) { return key >= 1 && key <= kMaxWindingBranches && record(key).flag == 1; }

std::string set_wnptr_miss(int access) {
  char line[32];
  std::snprintf(line, sizeof line, " Access = %4d", access);
  return f_error("SET_WNPTR", "record not found") + "\n" + line;
}

}  // namespace winding_branches_detail

namespace wn = winding_branches_detail;

WindingBranches& winding_branches() { return *state().model.winding_branches; }

// The cursor moves only when a record is found. With 3 and 5 in use and the cursor on 3,
// kNextRecord skips slot 4 and returns 5; the next such call finds nothing and stops the run, so
// loops have to be bounded by get_numwn.
int set_wnptr(int access, int key) {
  WnTriple& t = winding_branches().wn_table;
  if (access == kByKey) {
    if (!wn::in_use(key)) db_stop(wn::set_wnptr_miss(access));
    t.cursor = key;
    return key;
  }
  const int from = access == kNextRecord ? t.cursor + 1 : 1;
  for (int k = from; k <= t.hwm; ++k) {
    if (wn::in_use(k)) {
      t.cursor = k;
      return k;
    }
  }
  db_stop(wn::set_wnptr_miss(access));
}

int read_wn(int access, int key, int& colour, std::string& name, float& turns) {
  const int found = set_wnptr(access, key);
  const WnRecord& r = wn::record(found);
  colour = r.colour;
  name = r.name;
  turns = r.turns;
  return found;
}

void rewr_wn(int key, int colour, std::string_view name, float turns) {
  if (key != winding_branches().wn_table.cursor || key < 1 || key > kMaxWindingBranches) {
    db_stop(" F-ERROR in subroutine REWR_WN, missing READ_WN");
  }
  WnRecord& r = wn::record(key);
  r.flag = 1;
  r.colour = colour;
  r.name = blank_pad(name, kWnNameLength);
  r.turns = turns;
}

// Proposes a key without reserving it. Equal count and mark mean no gap, so the key is mark + 1;
// after deleting branch 2 of 3 the count is 2, the mark 3, and the search gives 2.
int nxt_wnkey() {
  const WnTriple& t = winding_branches().wn_table;
  if (t.count == t.hwm) {
    if (t.hwm + 1 > kMaxWindingBranches) db_stop(f_error("NXT_WNKEY", "index out of range"));
    return t.hwm + 1;
  }
  for (int k = 1; k <= t.hwm; ++k) {
    if (!wn::in_use(k)) return k;
  }
  db_stop(f_error("NXT_WNKEY", "index management error"));
}

void nxt_wnptr(int key) {
  WnTriple& t = winding_branches().wn_table;
  if (wn::in_use(key)) db_stop(f_error("NXT_WNPTR", "duplicated key "));
  if (key < 1 || key > t.hwm + 1 || key > kMaxWindingBranches) {
    db_stop(f_error("NXT_WNPTR", "illegal key "));
  }
  t.cursor = key;
}

// Leaves head as it is: both ways of deleting a branch leave it 0, so a reused slot starts with an
// empty list.
void writ_wn(int key, int colour, std::string_view name, float turns) {
  nxt_wnptr(key);
  WnTriple& t = winding_branches().wn_table;
  WnRecord& r = wn::record(key);
  r.flag = 1;
  r.colour = colour;
  r.name = blank_pad(name, kWnNameLength);
  r.turns = turns;
  ++t.count;
  if (key > t.hwm) t.hwm = key;
}

int get_numwn() { return winding_branches().wn_table.count; }

void del_wn(int key) {
  // The list has to go first: del_wn_sw looks the branch up by key and would stop once flag is 0.
  del_wn_sw(key);
  set_wnptr(kByKey, key);
  WnTriple& t = winding_branches().wn_table;
  --t.count;
  wn::record(key).flag = 0;
}

int read_wn_sw_list(int access, int key, std::vector<std::int32_t>& numbers,
                    std::vector<std::int32_t>& directions) {
  numbers.clear();
  directions.clear();
  const int found = set_wnptr(access, key);
  WnTriple& pool = winding_branches().wn_sw_pool;
  int c = wn::record(found).head;
  while (c > 0 && c <= kMaxBranchCells) {
    numbers.push_back(wn::cell(c).number);
    directions.push_back(wn::cell(c).direction);
    pool.cursor = c;
    c = wn::cell(c).next;
  }
  return static_cast<int>(numbers.size());
}

// Works on the branch at the wn_table cursor and keeps the list length: surplus values are
// ignored, and cells past the end of a vector keep theirs. A number of 0 would mark a linked cell
// as free.
void rewr_wn_sw_list(const std::vector<std::int32_t>& numbers,
                     const std::vector<std::int32_t>& directions) {
  int c = wn::record(winding_branches().wn_table.cursor).head;
  for (std::size_t i = 0; c > 0 && c <= kMaxBranchCells; ++i) {
    if (i < numbers.size()) wn::cell(c).number = numbers[i];
    if (i < directions.size()) wn::cell(c).direction = directions[i];
    c = wn::cell(c).next;
  }
}

int nxt_wnswptr() {
  WnTriple& pool = winding_branches().wn_sw_pool;
  if (pool.count == pool.hwm) {
    if (pool.hwm + 1 > kMaxBranchCells) db_stop(f_error("NXT_WNSWPTR", "index out of range"));
    pool.cursor = pool.hwm + 1;
    return pool.cursor;
  }
  for (int c = 1; c <= pool.hwm; ++c) {
    if (wn::cell(c).number == 0) {
      pool.cursor = c;
      return c;
    }
  }
  db_stop(" F-ERROR in subr.  NXT_WNSWPTR, index management error");
}

// The number must not be 0, which would leave the new cell looking free. If the list ends in cell
// 2 and cell 5 is free, cell 2 gets 5 as its next and cell 5 the negated key.
void add_sw_to_wn(int key, int number, int direction) {
  set_wnptr(kByKey, key);
  WnTriple& pool = winding_branches().wn_sw_pool;
  const int c = nxt_wnswptr();
  ++pool.count;
  if (c > pool.hwm) pool.hwm = c;
  WnCell& n = wn::cell(c);
  n.number = number;
  n.direction = direction;
  n.next = -key;
  WnRecord& r = wn::record(key);
  if (r.head <= 0) {
    r.head = c;
    return;
  }
  int last = r.head;
  while (wn::cell(last).next > 0) last = wn::cell(last).next;
  wn::cell(last).next = c;
}

void del_sw_to_wn(int number, int key) {
  set_wnptr(kByKey, key);
  WnRecord& r = wn::record(key);
  int prev = 0, c = r.head;
  // Ends on the first match or on the last cell; the test below tells the two apart.
  while (c > 0 && wn::cell(c).number != number && wn::cell(c).next > 0) {
    prev = c;
    c = wn::cell(c).next;
  }
  if (c <= 0 || wn::cell(c).number != number) {
    db_stop(" F-ERROR in subroutine DEL_SW_TO_WN, record not found");
  }
  const int next = wn::cell(c).next;
  if (prev == 0) {
    r.head = next > 0 ? next : 0;
  } else {
    // For the last cell next is the negated key, which so passes to the cell before it.
    wn::cell(prev).next = next;
  }
  wn::cell(c) = WnCell{};
  --winding_branches().wn_sw_pool.count;
  if (r.head == 0) {
    // Its only sub-winding is gone: so is the branch.
    r.flag = 0;
    --winding_branches().wn_table.count;
  }
}

// Empties the list but leaves the branch in use, unlike del_sw_to_wn, which frees it with its last
// cell.
void del_wn_sw(int key) {
  set_wnptr(kByKey, key);
  WnRecord& r = wn::record(key);
  int c = r.head, cells = 0;
  while (c > 0 && c <= kMaxBranchCells) {
    const int next = wn::cell(c).next;
    wn::cell(c) = WnCell{};
    ++cells;
    c = next;
  }
  r.head = 0;
  winding_branches().wn_sw_pool.count -= cells;
}

// An old_key of 0 skips the removal. new_key must still be in use after it, and the removal frees
// a branch that loses its only sub-winding.
void move_sw_to_wn(int old_key, int new_key, int number, int direction) {
  if (old_key != 0) del_sw_to_wn(number, old_key);
  add_sw_to_wn(new_key, number, direction);
}

}  // namespace quelm::model
