// The bookkeeping that every table and link pool of the model database shares: cursor steps,
// free-key handout, the key check of a new record, the rewrite protocol, deletion, cell
// allocation, and the fixed texts of the integrity errors.
//
// Access codes of the cursor and read routines (db_access.h): kByKey the given key, kNextRecord
// the next used record after the cursor, any other value the first used record.
//
// An integrity error throws DataStructureError with its fixed text (a leading blank, the
// routine name in upper case); a script run reports it as a script error, the program entry
// as an abnormal end. The few messages that do not stop are written to standard output.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/db/db_access.h"
#include "model/db/model_db.h"

namespace quelm::model {

// ---- Texts ----------------------------------------------------------------------------------

// " F-ERROR in subroutine <ROUTINE>, <what>"
std::string f_error(std::string_view routine, std::string_view what);
// " Access = " and the access code in four columns.
std::string access_line(int access);
// The two lines of a cursor miss: record not found, then the access code.
std::string not_found_text(std::string_view routine, int access);
// " Data structure error: subroutine <ROUTINE>"
std::string ds_error(std::string_view routine);

// Throws DataStructureError with the text and the place of the call.
[[noreturn]] void db_stop(const std::string& text,
                          std::source_location where = std::source_location::current());
// Writes the text as a line to standard output; the run goes on.
void db_note(std::string_view text);

// A key from outside that cannot index the table: " F-ERROR in subroutine <ROUTINE>,
// illegal key " (stop).
template <class T>
void check_key_range(const T& table, int key, std::string_view routine) {
  if (!table.in_range(key)) db_stop(f_error(routine, "illegal key "));
}

// ---- Tables ---------------------------------------------------------------------------------

// Cursor step. Access 2: when the key is in use it becomes the cursor (keys outside the table
// count as not in use). Other codes: the first used slot after slot 0 (access other than 1)
// or after the cursor (access 1), up to the high-water mark; it becomes the cursor and is
// returned in `key`. Returns whether a record was found; a miss changes nothing.
template <class T>
bool cursor_step(T& table, int access, int& key) {
  if (access == kByKey) {
    if (!table.in_use(key)) return false;
    table.cursor = key;
    return true;
  }
  int start = (access == kNextRecord) ? table.cursor : 0;
  if (start < 0) start = 0;
  for (int k = start + 1; k <= table.hwm; ++k) {
    if (table.flag[static_cast<std::size_t>(k)] == 1) {
      table.cursor = k;
      key = k;
      return true;
    }
  }
  return false;
}

// Pushes a freed key on the free-key stack of a stack table.
template <class T>
void push_free_key(T& table, int key) {
  if (table.top >= table.capacity) {
    // Only keys written by a caller-chosen key while they lay on the stack can fill it up:
    // drop the entries that are in use and the repeated ones.
    std::vector<bool> seen(static_cast<std::size_t>(table.capacity) + 1, false);
    int kept = 0;
    for (int i = 1; i <= table.top; ++i) {
      int k = table.free_keys[static_cast<std::size_t>(i)];
      if (table.in_range(k) && !table.in_use(k) && !seen[static_cast<std::size_t>(k)]) {
        seen[static_cast<std::size_t>(k)] = true;
        table.free_keys[static_cast<std::size_t>(++kept)] =
            table.free_keys[static_cast<std::size_t>(i)];
      }
    }
    table.top = kept;
    if (table.top >= table.capacity) return;  // every key is on the stack already
  }
  using Word = typename decltype(table.free_keys)::value_type;
  table.free_keys[static_cast<std::size_t>(++table.top)] = static_cast<Word>(key);
  hold_reach(table);
}

// Next free key of a stack table: the key deleted last, else high-water mark + 1 (above the
// capacity "index out of range", stop). Nothing is written: the key stays on the stack until a
// record is written at it (`mark_written`), so that asking again gives the same key and a key
// asked for but not used is not lost. A key on the stack that a caller has meanwhile used for
// a record of its own choosing is passed over and leaves the stack.
template <class T>
int next_stack_key(T& table, std::string_view routine) {
  while (table.top > 0) {
    int k = table.free_keys[static_cast<std::size_t>(table.top)];
    if (table.in_range(k) && !table.in_use(k)) return k;
    --table.top;
  }
  int k = table.hwm + 1;
  if (k > table.capacity) db_stop(f_error(routine, "index out of range"));
  return k;
}

// Next free key of a lowest-free table: high-water mark + 1 when there is no hole, else the
// lowest key whose flag is not set. `full` is set instead of stopping when the table is full
// and `full` is given; otherwise a full table stops with "index out of range". A table whose
// count disagrees with its flags stops with `management_text`.
template <class T>
int next_lowest_key(T& table, int count, std::string_view routine,
                    const std::string& management_text, bool* full = nullptr) {
  if (count == table.hwm) {
    int k = table.hwm + 1;
    if (k > table.capacity) {
      if (full) {
        *full = true;
        return k;
      }
      db_stop(f_error(routine, "index out of range"));
    }
    return k;
  }
  for (int k = 1; k <= table.hwm; ++k) {
    if (table.flag[static_cast<std::size_t>(k)] != 1) return k;
  }
  db_stop(management_text);
}

// Key check of a new record: the key becomes the cursor; a key in use stops with "duplicated
// key ", a key above high-water mark + 1 or outside the table with "illegal key ".
template <class T>
void check_new_key(T& table, int key, std::string_view routine) {
  if (!table.in_range(key)) db_stop(f_error(routine, "illegal key "));
  table.cursor = key;
  if (table.flag[static_cast<std::size_t>(key)] == 1) db_stop(f_error(routine, "duplicated key "));
  if (key > table.hwm + 1) db_stop(f_error(routine, "illegal key "));
  // The writer fills the slot's columns next.
  table.reach = std::max(reach_of(table), key);
}

// Bookkeeping of a written record: flag 1, count + 1, high-water mark raised; a key that the
// free-key stack holds on top (the one `next_stack_key` handed out) leaves it.
template <class T>
void mark_written(T& table, int key, std::int32_t& count) {
  if (table.has_stack() && table.top > 0 &&
      table.free_keys[static_cast<std::size_t>(table.top)] == key)
    --table.top;
  table.flag[static_cast<std::size_t>(key)] = 1;
  ++count;
  if (key > table.hwm) table.hwm = key;
  hold_reach(table);
}

// Rewrite protocol: only the record that is the cursor and in use may be rewritten.
template <class T>
void require_current(const T& table, int key, const std::string& text) {
  if (key != table.cursor || !table.in_use(key)) db_stop(text);
}

// Deletion bookkeeping of a record that is the cursor: count - 1, flag 0, key given back.
template <class T>
void release_key(T& table, int key, std::int32_t& count) {
  --count;
  table.flag[static_cast<std::size_t>(key)] = 0;
  if (table.has_stack()) push_free_key(table, key);
}

// ---- Pools ----------------------------------------------------------------------------------

// Cell of a stack pool: the cell freed last, else high-water mark + 1 (above the capacity
// "index out of range", with the cell key in five columns when `with_cell_key`). The cell
// key is left in the pool cursor and returned.
template <class P>
int take_stack_cell(P& pool, std::string_view routine, bool with_cell_key = false) {
  int cell;
  if (pool.top > 0) {
    cell = pool.free_cells[static_cast<std::size_t>(pool.top--)];
  } else {
    cell = pool.hwm + 1;
    if (cell > pool.capacity) {
      std::string text = f_error(routine, "index out of range");
      if (with_cell_key) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%5d", cell);
        text += buf;
      }
      db_stop(text);
    }
  }
  pool.cursor = cell;
  return cell;
}

// Cell of a lowest-free pool: high-water mark + 1 when the count equals the high-water mark
// (above the capacity "index out of range"), else the lowest cell whose value is 0; none
// found, or no high-water mark although the count differs: `management_text`, stop.
template <class P>
int take_lowest_cell(P& pool, int count, std::string_view routine,
                     const std::string& management_text) {
  int cell = 0;
  if (pool.hwm == count) {
    cell = pool.hwm + 1;
    if (cell > pool.capacity) db_stop(f_error(routine, "index out of range"));
  } else {
    if (pool.hwm < 1) db_stop(management_text);
    for (int c = 1; c <= pool.hwm; ++c) {
      if (pool.value[static_cast<std::size_t>(c)] == 0) {
        cell = c;
        break;
      }
    }
    if (cell == 0) db_stop(management_text);
  }
  pool.cursor = cell;
  return cell;
}

// Stores value and link of a taken cell, raises the high-water mark, counts the cell.
template <class P>
void fill_cell(P& pool, int cell, int value, int link, std::int32_t& count) {
  using Word = typename decltype(pool.value)::value_type;
  pool.value[static_cast<std::size_t>(cell)] = static_cast<Word>(value);
  pool.link[static_cast<std::size_t>(cell)] = static_cast<Word>(link);
  if (cell > pool.hwm) pool.hwm = cell;
  hold_reach(pool);
  ++count;
}

// Clears a cell (value and link 0) and gives it back: on the free-cell stack of stack pools,
// by its value 0 in lowest-free pools.
template <class P>
void free_cell(P& pool, int cell) {
  using Word = typename decltype(pool.value)::value_type;
  pool.value[static_cast<std::size_t>(cell)] = 0;
  pool.link[static_cast<std::size_t>(cell)] = 0;
  if (pool.has_stack() && pool.top < pool.capacity) {
    pool.free_cells[static_cast<std::size_t>(++pool.top)] = static_cast<Word>(cell);
    hold_reach(pool);
  }
}

// Walks the list starting at `head` while the link is positive and calls `visit(cell)` for
// each cell in order; a `visit` that returns bool ends the walk early by returning false. A
// list can hold no more cells than its pool: a walk that goes on longer has met a link that
// leads back into the list, and a link beyond the pool leads nowhere. Both are a damaged
// database: " Data structure error: subroutine <ROUTINE>" (stop) instead of a walk without end.
template <class P, class Visit>
void walk_cells(P& pool, int head, std::string_view routine, Visit&& visit) {
  int steps = 0;
  for (int cell = head; cell > 0; cell = pool.link[static_cast<std::size_t>(cell)]) {
    if (cell > pool.capacity || ++steps > pool.capacity) db_stop(ds_error(routine));
    if constexpr (std::is_same_v<decltype(visit(cell)), bool>) {
      if (!visit(cell)) return;
    } else {
      visit(cell);
    }
  }
}

// Frees every cell of the list starting at `head` (walked while the link is positive);
// returns the number of cells freed. The pool cursor is left on the last cell freed.
template <class P>
int free_list(P& pool, int head) {
  int n = 0;
  int cell = head;
  while (cell > 0 && cell <= pool.capacity) {
    int next = pool.link[static_cast<std::size_t>(cell)];
    free_cell(pool, cell);
    pool.cursor = cell;
    ++n;
    cell = next;
  }
  return n;
}

// What removing a member from a list did.
enum class ListRemoval { Absent, Removed, Emptied };

// Removes the first cell holding `member` from the list starting at `head`, gives it back and
// counts it off. `Emptied` when it was the only cell (the head is then 0), `Absent` when the
// member is not in the list (nothing changes). A damaged list stops as in `walk_cells`.
template <class P, class Head>
ListRemoval remove_from_list(P& pool, Head& head, int member, std::int32_t& count,
                             std::string_view routine) {
  using Word = typename decltype(pool.value)::value_type;
  int previous = 0;
  int found = 0;
  walk_cells(pool, head, routine, [&](int cell) {
    if (pool.value[static_cast<std::size_t>(cell)] == member) {
      found = cell;
      return false;
    }
    previous = cell;
    return true;
  });
  if (found == 0) return ListRemoval::Absent;
  int link = pool.link[static_cast<std::size_t>(found)];
  free_cell(pool, found);
  --count;
  if (previous != 0) {
    pool.link[static_cast<std::size_t>(previous)] = static_cast<Word>(link);
  } else if (link > 0) {
    head = static_cast<Head>(link);
  } else {
    head = 0;
    return ListRemoval::Emptied;
  }
  return ListRemoval::Removed;
}

// Appends a member to the list of `owner` whose head is `head`; `end_mark` is stored in the
// new last cell. The cell comes from `take` (a callable returning the new cell key). A damaged
// list stops as in `walk_cells`.
template <class P, class Head, class Take>
void append_to_list(P& pool, Head& head, int member, int end_mark, std::int32_t& count,
                    std::string_view routine, Take take) {
  int last = 0;
  // The pool cursor rests on the cell appended last; when that cell still holds this list's
  // end mark it is the list's tail, and the walk is saved (long element lists grow this way).
  const int hint = pool.cursor;
  if (end_mark != 0 && head > 0 && hint > 0 && hint <= pool.capacity &&
      pool.link[static_cast<std::size_t>(hint)] == end_mark) {
    last = hint;
  } else {
    walk_cells(pool, head, routine, [&](int cell) { last = cell; });
  }
  int cell = take();
  fill_cell(pool, cell, member, end_mark, count);
  using Word = typename decltype(pool.value)::value_type;
  if (last == 0) {
    head = static_cast<Head>(cell);
  } else {
    pool.link[static_cast<std::size_t>(last)] = static_cast<Word>(cell);
  }
}

}  // namespace quelm::model
