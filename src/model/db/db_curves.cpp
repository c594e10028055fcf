/*
 * Stores curve records in `mc_table` and keeps their order as a linked list in `cf_mc_pool`, whose
 * first cell stands in `cf_table.head`. Separate calls fill the two: `writ_mc` makes the record,
 * and `add_mc_to_cf` has to follow before `get_mc_keys` returns the key. `del_mc` undoes both, the
 * list cell first. A path too long for the record stays in `record_paths`, where `read_mc` looks
 * it up. The loss parameters of a curve are cleared when its cell leaves the list.
 */
#include "model/db/db_curves.h"

#include <algorithm>

#include "base/text_helpers.h"
#include "model/db/db_bookkeeping.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"

namespace quelm::model {

namespace {
// The field has no terminating zero: a 5-character text in a 40-character field is followed by 35
// blanks, and a text longer than N is cut.
template <std::size_t N>
void put_text(std::array<char, N>& field, std::string_view text) {
  field.fill(' ');
  for (std::size_t i = 0; i < N && i < text.size(); ++i) field[i] = text[i];
}

template <std::size_t N>
std::string get_text(const std::array<char, N>& field) {
  return std::string(trimmed(std::string_view(field.data(), N)));
}

// The record keeps 80 characters of its file name; a longer path is kept whole beside it.
constexpr std::size_t kKeptName = 80;

// The slots are indexed by key and slot 0 stays unused, hence one more than the number of curves.
// Sizing on access lets the callers index with a valid key without a check of their own.
std::vector<std::string>& record_paths() {
  std::vector<std::string>& paths = mc_curve_data().record_paths;
  if (paths.size() < static_cast<std::size_t>(kMaxCurves) + 1)
    paths.resize(static_cast<std::size_t>(kMaxCurves) + 1);
  return paths;
}

constexpr int kCurveList = 1;  // the one curve-file list in use
}  // namespace

void set_mcptr(int access, int& key) {
  McTable& t = db().mc_table;
  if (access == kByKey) check_key_range(t, key, "SET_MCPTR");
  if (!cursor_step(t, access, key)) db_stop(not_found_text("SET_MCPTR", access));
}

void nxt_mckey(int& key, int& error) {
  McTable& t = db().mc_table;
  bool full = false;
  error = 0;
  key = next_lowest_key(t, t.count, "NXT_MCKEY", f_error("NXT_MCKEY", "index management error"),
                        &full);
  if (full) error = 1;
}

void nxt_mcptr(int key) { check_new_key(db().mc_table, key, "NXT_MCPTR"); }

int nxt_cfmcptr() {
  ModelDb& d = db();
  return take_lowest_cell(d.cf_mc_pool, d.cf_mc_count, "NXT_CFMCPTR",
                          " F-ERROR in subr.  NXT_CFMCPTR, index management error");
}

void writ_mc(int key, std::string_view name, std::string_view name2, std::string_view text3) {
  McTable& t = db().mc_table;
  nxt_mcptr(key);
  auto k = static_cast<std::size_t>(key);
  put_text(t.name[k], name);
  const std::string_view whole = trimmed(name);
  // A name that fits stores an empty string, which also wipes the path of an earlier record under
  // this key. A 95-character path leaves 80 characters in the record and all 95 here.
  record_paths()[k] = whole.size() > kKeptName ? std::string(whole) : std::string();
  put_text(t.name2[k], name2);
  put_text(t.text3[k], text3);
  mark_written(t, key, t.count);
}

void read_mc(int access, int& key, std::string& name, std::string& name2, std::string& text3) {
  set_mcptr(access, key);
  const McTable& t = db().mc_table;
  auto k = static_cast<std::size_t>(key);
  name = get_text(t.name[k]);
  // The whole path of a name the record cut (a record restored or read from a model file that
  // holds another name uses what it holds).
  const std::string& whole = record_paths()[k];
  // Both sides are trimmed because the cut at 80 characters can fall just after a blank, which
  // `get_text` has already dropped from `name`.
  if (!whole.empty() && name == trimmed(first_chars(whole, kKeptName))) name = whole;
  name2 = get_text(t.name2[k]);
  text3 = get_text(t.text3[k]);
}

void del_mc(int key) {
  McTable& t = db().mc_table;
  // A curve that was never put in the list gives a note here, and its record is still deleted
  // below.
  del_mc_to_cf(key);
  set_mcptr(kByKey, key);
  release_key(t, key, t.count);
}

void add_mc_to_cf(int key) {
  ModelDb& d = db();
  d.cf_table.cursor = kCurveList;
  append_to_list(d.cf_mc_pool, d.cf_table.head[kCurveList], key, -key, d.cf_mc_count,
                 "ADD_MC_TO_CF", [] { return nxt_cfmcptr(); });
}

void del_mc_to_cf(int key) {
  ModelDb& d = db();
  d.cf_table.cursor = kCurveList;
  DbPool16& pool = d.cf_mc_pool;
  std::int16_t& head = d.cf_table.head[kCurveList];
  int previous = 0;
  int cell = 0;
  // Returning false ends the walk, so `previous` is the cell before the match, or 0 when the match
  // is the first cell.
  walk_cells(pool, head, "DEL_MC_TO_CF", [&](int c) {
    if (pool.value[static_cast<std::size_t>(c)] == key) {
      cell = c;
      return false;
    }
    previous = c;
    return true;
  });
  if (cell == 0) {
    db_note(f_error("DEL_MC_TO_CF", "record not found"));
    return;
  }
  // These values are held by key, and a freed key can go to a later curve, which would otherwise
  // start with them.
  if (key >= 1 && key <= kMaxCurves) {
    McKeyCurves& c = mc_key_curves();
    auto k = static_cast<std::size_t>(key);
    c.mck_base_freq[k] = 0.0f;
    c.mck_base_ind[k] = 0.0f;
    c.mck_ch[k] = 0.0f;
    c.mck_cw[k] = 0.0f;
    c.mck_hyst_fcoef[k] = 0.0f;
    c.mck_eddy_fcoef[k] = 0.0f;
  }
  // Taken before the cell is freed, so that the relinking does not depend on what `free_cell`
  // leaves in it.
  std::int16_t link = pool.link[static_cast<std::size_t>(cell)];
  free_cell(pool, cell);
  // With cells 1 and 2 in the list, removing cell 2 gives cell 1 its negative link and the head
  // stays 1; removing cell 1 makes the head 2.
  if (previous != 0) {
    pool.link[static_cast<std::size_t>(previous)] = link;  // takes over the end mark
  } else {
    head = link > 0 ? link : 0;  // the list is empty when the only cell goes
  }
  --d.cf_mc_count;
}

int get_mc_keys(std::vector<std::int32_t>& keys) {
  ModelDb& d = db();
  d.cf_table.cursor = kCurveList;
  DbPool16& pool = d.cf_mc_pool;
  keys.clear();
  // The pool cursor ends on the last cell of the list; an empty list leaves it where it was.
  walk_cells(pool, d.cf_table.head[kCurveList], "GET_MC_KEYS", [&](int cell) {
    keys.push_back(pool.value[static_cast<std::size_t>(cell)]);
    pool.cursor = cell;
  });
  return static_cast<int>(keys.size());
}

int get_nummc() { return db().mc_table.count; }

bool mc_key_in_use(int key) { return db().mc_table.in_use(key); }

void clear_mc_records() {
  ModelDb& d = db();
  McTable& t = d.mc_table;
  for (int key = 1; key <= t.hwm; ++key) {
    if (t.in_use(key)) del_mc(key);
    // Free slots are blanked too: `db_parts` takes these texts whole, so a name left behind would
    // still count in the fingerprint.
    auto k = static_cast<std::size_t>(key);
    t.name[k].fill(' ');
    t.name2[k].fill(' ');
    t.text3[k].fill(' ');
  }
  t.count = 0;
  set_hwm(t, 0);
  t.cursor = 0;
  DbPool16& pool = d.cf_mc_pool;
  std::fill(pool.value.begin(), pool.value.end(), std::int16_t{0});
  std::fill(pool.link.begin(), pool.link.end(), std::int16_t{0});
  set_hwm(pool, 0);
  pool.cursor = 0;
  d.cf_table.head[kCurveList] = 0;
  d.cf_mc_count = 0;
}

}  // namespace quelm::model
