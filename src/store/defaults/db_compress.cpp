/*
 * Closes the gaps that deleted records leave in the model tables and rewrites the references to
 * the records that moved. Each table goes through the same cycle: `compact` shifts the survivors
 * down and fills the map from old to new keys, then reference passes send the columns, list cells
 * and outside key lists that hold those keys through the map. One map serves all tables and is
 * reset by each compaction, so references to a table must be rewritten before the next table or
 * pool is compacted. A reference without a survivor is noted as a code in the check list, which
 * the last functions turn into text.
 */
#include "store/defaults/db_compress.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "base/messages.h"
#include "model/db/mesh_index.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fe/element_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/machine_data.h"
#include "model/db/model_db.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"

namespace quelm::store {

namespace {

using model::ModelDb;

// New key of every old key of the table compacted last; 0 = no survivor.
class RenumMap {
 public:
  // Allocated once at the size of `kMaxNodeEleCells` and reused for each table; no table compacted
  // with it may have a larger capacity, since `reset` and `set` do not check. Index 0 stays unused
  // because keys start at 1.
  RenumMap() : map_(static_cast<std::size_t>(model::kMaxNodeEleCells) + 1, 0) {}

  void reset(int capacity) {
    // Clears only the range of the coming table. Entries above it may still hold keys of an
    // earlier, larger table, which is why `of` compares with `capacity_` before it looks anything
    // up.
    std::fill_n(map_.begin(), static_cast<std::size_t>(capacity) + 1, 0);
    capacity_ = capacity;
  }
  void set(int old_key, int new_key) { map_[static_cast<std::size_t>(old_key)] = new_key; }
  // The new key of |key| with the sign of key; 0 when it has no survivor or lies outside the
  // table.
  std::int64_t of(std::int64_t key) const {
    const std::int64_t a = std::llabs(key);
    // With old key 7 now 4, 7 gives 4 and -7 gives -4; 0, a deleted key or a key above the
    // capacity gives 0.
    if (a < 1 || a > capacity_) return 0;
    const std::int64_t k = map_[static_cast<std::size_t>(a)];
    return key < 0 ? -k : k;
  }

 private:
  std::vector<std::int32_t> map_;
  int capacity_ = 0;
};

// One reference pass: remembers whether a lookup failed and appends its code once.
class Pass {
 public:
  Pass(DbCheckList& list, int code) : list_(list), code_(code) {}
  // The code is appended when the pass goes out of scope, so a hundred failed lookups in one pass
  // still give one entry, and entries follow the order in which passes end. `next` is the 1-based
  // position of the next free entry; once the list is full, further codes are dropped.
  ~Pass() {
    if (failed_ && list_.next <= kDbCheckCodes) {
      list_.codes[static_cast<std::size_t>(list_.next - 1)] = code_;
      ++list_.next;
    }
  }
  // A copy would run the destructor a second time and could list the same code twice.
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  // Rewrites the word through the map; an unmapped key becomes 0 (or stays, with keep_old).
  template <class Word>
  void remap(Word& word, const RenumMap& map, bool keep_old = false) {
    const std::int64_t k = map.of(word);
    if (k == 0) {
      failed_ = true;
      // The failure is recorded before this return, so a key that is kept is reported just like
      // one that is set to 0.
      if (keep_old) return;
    }
    word = static_cast<Word>(k);
  }

 private:
  DbCheckList& list_;
  int code_;
  bool failed_ = false;
};

std::size_t ix(std::int32_t k) { return static_cast<std::size_t>(k); }

// Copies every column from slot `from` to slot `to`.
template <class... Columns>
void move_row(std::size_t from, std::size_t to, Columns&... columns) {
  ((columns[to] = columns[from]), ...);
}

// Compacts slots 1..hwm in place: the survivors (in_use) get keys 1..n in their order, their
// columns move with them (move), the map records old -> new. Flags and cells of the slots
// above the new high-water mark are cleared, so that no stale record stays findable. Returns n.
template <class InUse, class Move, class ClearSlot>
int compact(int hwm, int capacity, RenumMap& map, InUse in_use, Move move, ClearSlot clear) {
  // Slots are walked upwards and a survivor never moves up (n <= k), so a move only overwrites a
  // slot that was already handled. Example: with hwm 4 and slot 2 free, 3 moves to 2 and 4 to 3,
  // the map holds 1->1, 3->2, 4->3, slot 4 is cleared and 3 is returned.
  map.reset(capacity);
  int n = 0;
  for (int k = 1; k <= hwm; ++k) {
    if (!in_use(ix(k))) continue;
    ++n;
    if (n != k) move(ix(k), ix(n));
    // Set for records that stay in place too; without it their references would look like
    // references to deleted records.
    map.set(k, n);
  }
  for (int k = n + 1; k <= hwm; ++k) clear(ix(k));
  return n;
}

// Makes the compacted size the table's high-water mark and record count. Later passes loop up to
// that mark, so it has to be set before they run, and a caller that still needs the old mark must
// save it first.
template <class Table>
void finish_table(Table& t, std::int32_t& counter, int n) {
  model::set_hwm(t, n);
  counter = n;
  t.cursor = 1;
  t.top = 0;
}

// A list cell counts as used while its member key is not 0. The map then holds cell numbers
// instead of record keys, so passes that need the owner's or member's keys must be finished before
// this call.
template <class Pool>
int compact_pool(Pool& p, std::int32_t& counter, RenumMap& map) {
  int n = compact(
      p.hwm, p.capacity, map, [&](std::size_t k) { return p.value[k] != 0; },
      [&](std::size_t from, std::size_t to) { move_row(from, to, p.value, p.link); },
      [&](std::size_t k) { p.value[k] = p.link[k] = 0; });
  finish_table(p, counter, n);
  return n;
}

// Captures the table by reference: the lambda must not outlive it, and it sees the flags as they
// change during compaction.
template <class Table>
auto flag_in_use(const Table& t) {
  return [&t](std::size_t k) { return t.flag[k] != 0; };
}

template <class Table>
auto clear_flag(Table& t) {
  return [&t](std::size_t k) { t.flag[k] = 0; };
}

// Reference passes. `hwm` is the bound of the table that holds the column.

// Head: in the owner table, list heads > 0 of records in use.
template <class Table, class Column>
void head_pass(DbCheckList& list, int code, const Table& t, Column& head, const RenumMap& map) {
  // The map must be that of the pool. Example of a whole list: owner 5 has head 7, cell 7 links to
  // 9 and cell 9 holds -5. If the owner becomes 3 and the cells 4 and 6, the result is head 4,
  // cell 4 linking to 6 and cell 6 holding -3.
  Pass pass(list, code);
  for (int k = 1; k <= t.hwm; ++k)
    if (t.flag[ix(k)] != 0 && head[ix(k)] > 0) pass.remap(head[ix(k)], map);
}

// Tail: the last cell of each list holds the owner key negated.
template <class Pool>
void tail_pass(DbCheckList& list, int code, Pool& p, int hwm, const RenumMap& map) {
  // The map must be that of the owner table. The sign tells the two uses of `link` apart: negative
  // is an owner key, positive the next cell, so this pass and `link_pass` never touch the same
  // word.
  Pass pass(list, code);
  for (int k = 1; k <= hwm; ++k)
    if (p.value[ix(k)] != 0 && p.link[ix(k)] < 0) pass.remap(p.link[ix(k)], map);
}

// Link: next pointers of cells in use.
template <class Pool>
void link_pass(DbCheckList& list, int code, Pool& p, const RenumMap& map) {
  // Run after `compact_pool`, while the map still holds the cell numbers; a link to a dropped cell
  // becomes 0 and the list loses its connection to what followed.
  Pass pass(list, code);
  for (int k = 1; k <= p.hwm; ++k)
    if (p.value[ix(k)] != 0 && p.link[ix(k)] > 0) pass.remap(p.link[ix(k)], map);
}

// Member: the member key of cells in use, with its sign (the orientation of a node chain).
template <class Pool>
void member_pass(DbCheckList& list, int code, Pool& p, int hwm, const RenumMap& map) {
  // A member without survivor becomes 0, which marks the cell as unused for a later compaction of
  // the pool; its link is left as it is.
  Pass pass(list, code);
  for (int k = 1; k <= hwm; ++k)
    if (p.value[ix(k)] != 0) pass.remap(p.value[ix(k)], map);
}

// Foreign key: a key column of a table, records in use, keys != 0 (the sign is kept).
template <class Table, class Column>
void foreign_pass(DbCheckList& list, int code, const Table& t, int hwm, Column& key,
                  const RenumMap& map, bool keep_old = false) {
  // A key of 0 means no reference and is skipped, so it does not count as a failed lookup.
  Pass pass(list, code);
  for (int k = 1; k <= hwm; ++k)
    if (t.flag[ix(k)] != 0 && key[ix(k)] != 0) pass.remap(key[ix(k)], map, keep_old);
}

// Keys of the first `count` entries of a key list kept outside the database follow their
// records, with their sign; a key without survivor becomes 0.
void renumber_keys(std::span<std::int32_t> keys, std::int32_t count, const RenumMap& map) {
  // A negative count is taken as 0 and one beyond the list as its size. Entries keep their
  // positions and the count stays: with 4->2 and 6 deleted, {4, -6, 0} becomes {2, 0, 0}. Lost
  // keys are not reported in the check list.
  const std::size_t n = std::min(keys.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < n; ++i)
    if (keys[i] != 0) keys[i] = static_cast<std::int32_t>(map.of(keys[i]));
}

// The rows of a per-element loss array (first index the element) move with their elements.
template <class T>
void move_element_rows(calc::Array4<T>& a, const RenumMap& map, int old_hwm) {
  if (!a.allocated()) return;
  const auto& e = a.extents();
  // The array may have fewer rows than the table had elements. Targets stay inside it as well,
  // since a new key is never larger than the old one, and for the same reason the upward walk can
  // move rows in place.
  const int rows = std::min(e[0], old_hwm);
  for (int i4 = 1; i4 <= e[3]; ++i4)
    for (int i3 = 1; i3 <= e[2]; ++i3)
      for (int i2 = 1; i2 <= e[1]; ++i2) {
        std::span<T> column = a.column(i2, i3, i4);
        for (int k = 1; k <= rows; ++k) {
          const auto to = static_cast<int>(map.of(k));
          if (to != 0 && to != k) column[ix(to - 1)] = column[ix(k - 1)];
        }
      }
}

// The key list of the teeth-foot nodes follows its nodes; keys of deleted nodes leave it.
void renumber_teeth_feet(const RenumMap& map) {
  // Unlike `renumber_keys` this list closes its gaps: with 5->4, 8 deleted and 9->7, {5, 8, 9}
  // becomes {4, 7, 0} and the count 2. Writing through `n` is safe in place because it never
  // passes `i`.
  model::TeethFootNodes& t = *state().model.teeth_feet;
  const int count = std::clamp<int>(t.count, 0, static_cast<int>(t.keys.size()));
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const std::int64_t k = map.of(t.keys[ix(i)]);
    if (k != 0) t.keys[ix(n++)] = static_cast<std::int32_t>(k);
  }
  for (int i = n; i < count; ++i) t.keys[ix(i)] = 0;
  // A count of 0 or below is left as it was instead of being overwritten with 0.
  if (t.count > 0) t.count = n;
}

// The keys of the multi-position tables that name records of the table compacted last (entity
// kind `kind`): the sources of the excitation list and the observed entities with their second
// keys, each with its sign; a key without survivor becomes 0.
void renumber_run_keys(std::int32_t kind, const RenumMap& map) {
  // Must run exactly once per table, straight after its compaction. The kind filter keeps keys of
  // other tables out of this map, and a second run would translate keys that are already new.
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  auto remap = [&](std::int32_t& key) {
    if (key != 0) key = static_cast<std::int32_t>(map.of(key));
  };
  const auto sources = static_cast<std::size_t>(std::clamp(t.key_count, 0, calc::kMaxRunWindings));
  for (std::size_t i = 0; i < sources; ++i)
    if (t.kind[i] == kind) remap(t.keys[i]);
  const auto columns = static_cast<std::size_t>(
      std::clamp(state().calc.multi_ctrl->pos_wdg_count, 0, calc::kMaxRunColumns));
  for (std::size_t i = 0; i < columns; ++i) {
    if (t.flux_kind[i] == kind) remap(t.flux_key[i]);
    // The second key: the second node of a node pair, else the entity of a difference, whose
    // kind the observation code gives.
    const std::int32_t second = t.flux_kind[i] == calc::kSrcNodes ? calc::kSrcNodes : t.flux_kind2[i];
    if (second == kind) remap(t.flux_key2[i]);
  }
}

// The RMS factors kept by winding key follow their windings; keys without a winding get 1.
void move_rms_by_key(const RenumMap& map, int old_hwm) {
  auto& rms = state().calc.multi_wdg->rms_by_key;
  // Built in a separate array so that keys left without a winding fall back to 1. Example: factors
  // {0.5, 0.9, 0.7} with winding 2 deleted give {0.5, 0.7, 1, ...}, as winding 3 becomes 2.
  std::array<float, calc::kMaxRunWindings> moved;
  moved.fill(1.0f);
  const int last = std::min(old_hwm, calc::kMaxRunWindings);
  for (int k = 1; k <= last; ++k) {
    const std::int64_t to = map.of(k);
    if (to >= 1 && to <= calc::kMaxRunWindings)
      moved[static_cast<std::size_t>(to - 1)] = rms[static_cast<std::size_t>(k - 1)];
  }
  rms = moved;
}

void compact_windings(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::WbTable& wb = d.wb_table;
  model::SrTable& sr = d.sr_table;
  // These currents live outside the database but are indexed by winding key, so they move in the
  // same row as the table's columns.
  model::MachineData& machine = *state().model.machine_data;  // currents by winding key
  const int n = compact(
      wb.hwm, wb.capacity, map, flag_in_use(wb),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, wb.flag, wb.col, wb.name, wb.nturns, wb.first_srkey, wb.word, wb.value,
                 wb.cur_re, wb.cur_im, wb.volt_re, wb.volt_im, wb.extra_1, wb.extra_2, wb.srpntr,
                 wb.group, machine.wdg_current_re, machine.wdg_current_im);
      },
      clear_flag(wb));
  // Taken before `finish_table` lowers the mark, because the factors are still stored under the
  // old keys and the last old key bounds the walk.
  const int old_hwm = wb.hwm;
  finish_table(wb, d.db_counters[model::NUMWB], n);
  renumber_run_keys(calc::kSrcWinding, map);
  move_rms_by_key(map, old_hwm);
  model::WindingState& w = *state().model.windings;
  renumber_keys((w.coil_sides.cs_wkey), w.coil_sides.num_coil_sides, map);
  renumber_keys((w.saved.sw_key), w.saved.num_saved_wdgs, map);
  renumber_keys((w.saved.sel_wdg_keys), w.saved.num_sel_wdgs, map);
  // Each location has its own list and its own count.
  for (std::size_t c = 0; c < w.wdg_loc_keys.keys.size(); ++c)
    renumber_keys((w.wdg_loc_keys.keys[c]), w.wdg_loc_keys.count[c], map);
  // With `keep_old` a subregion whose winding is gone keeps the old key number, while code 0 is
  // still listed.
  foreign_pass(list, 0, sr, sr.hwm, sr.wbkey, map, true);
  tail_pass(list, 1, d.wb_sr_pool, d.wb_sr_pool.hwm, map);

  // From here the map holds cell numbers of the pool; winding keys can no longer be translated.
  compact_pool(d.wb_sr_pool, d.db_counters[model::NUMWBS], map);
  link_pass(list, 2, d.wb_sr_pool, map);
  head_pass(list, 3, wb, wb.srpntr, map);
}

void compact_subregions(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::SrTable& sr = d.sr_table;
  const int n = compact(
      sr.hwm, sr.capacity, map, flag_in_use(sr),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, sr.flag, sr.type, sr.col, sr.name, sr.curdir, sr.wbkey, sr.nturns, sr.word,
                 sr.area, sr.cur_re, sr.cur_im, sr.volt_re, sr.volt_im, sr.sepntr);
      },
      clear_flag(sr));
  finish_table(sr, d.db_counters[model::NUMSR], n);
  renumber_run_keys(calc::kSrcSubregion, map);
  // This pool was already compacted with the windings, so a cell whose subregion is gone stays in
  // its list with member 0.
  member_pass(list, 4, d.wb_sr_pool, d.wb_sr_pool.hwm, map);
  foreign_pass(list, 5, d.se_table, d.se_table.hwm, d.se_table.srkey, map);
  // Code 6 serves this pass and the link pass below, as both rewrite the same link column, so it
  // can be listed twice.
  tail_pass(list, 6, d.sr_se_pool, d.sr_se_pool.hwm, map);

  compact_pool(d.sr_se_pool, d.db_counters[model::NUMSRE], map);
  link_pass(list, 6, d.sr_se_pool, map);
  head_pass(list, 7, sr, sr.sepntr, map);
}

// A superelement owns two lists, its elements and its node chains. Both tail passes need the
// superelement map, so they have to come before the first of the two pools is compacted.
void compact_superelements(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::SeTable& se = d.se_table;
  const int n = compact(
      se.hwm, se.capacity, map, flag_in_use(se),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, se.flag, se.ncpntr, se.elpntr, se.col, se.mcv_typ, se.cond_typ, se.vel_sys,
                 se.srkey, se.velo_1, se.velo_2, se.conduc, se.rlength, se.curd_re, se.curd_im);
        // A column missing from these two calls would keep its values in the old slots and so give
        // them to other superelements; a new column of the table has to be added here.
        move_row(f, t, se.e_modul, se.poisson, se.spec_weight, se.damping_x, se.damping_y,
                 se.th_conduct, se.th_capacity, se.expansion, se.temperature, se.fill_factor);
      },
      clear_flag(se));
  finish_table(se, d.db_counters[model::NUMSE], n);
  renumber_run_keys(calc::kSrcSuperelement, map);
  calc::LossLists& losses = *state().calc.loss_lists;
  renumber_keys((losses.magnet_se_keys), losses.magnet_se_count, map);
  member_pass(list, 8, d.sr_se_pool, d.sr_se_pool.hwm, map);
  foreign_pass(list, 9, d.ele_table, d.ele_table.hwm, d.ele_table.sekey, map);
  tail_pass(list, 10, d.se_el_pool, d.se_el_pool.hwm, map);
  tail_pass(list, 11, d.se_nc_pool, d.se_nc_pool.hwm, map);

  compact_pool(d.se_el_pool, d.db_counters[model::NUMSEE], map);
  link_pass(list, 12, d.se_el_pool, map);
  head_pass(list, 13, se, se.elpntr, map);

  compact_pool(d.se_nc_pool, d.db_counters[model::NUMSND], map);
  link_pass(list, 14, d.se_nc_pool, map);
  head_pass(list, 15, se, se.ncpntr, map);
}

void compact_elements(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::EleTable& el = d.ele_table;
  // Indexed by element key but stored outside the element table, so it has to move with the rows
  // below.
  auto& dnu = state().calc.element_state->dnu_store;  // reluctivity derivative of the field solution
  const int old_hwm = el.hwm;
  const int n = compact(
      el.hwm, el.capacity, map, flag_in_use(el),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, el.flag, el.nd_pntr, el.type, el.sekey, el.reluc_1, el.reluc_2, el.mag_1,
                 el.mag_2, dnu);
      },
      clear_flag(el));
  finish_table(el, d.db_counters[model::NUMEL], n);
  renumber_run_keys(calc::kSrcElement, map);
  calc::LossArrays& arrays = *state().calc.loss_arrays;
  // The loss arrays are not columns of the table and get their rows moved afterwards, which needs
  // the old high-water mark and the element map.
  move_element_rows(arrays.el_fe_induction_1, map, old_hwm);
  move_element_rows(arrays.el_fe_induction_2, map, old_hwm);
  move_element_rows(arrays.eddy_cu_vpot, map, old_hwm);
  calc::LossLists& losses = *state().calc.loss_lists;
  // Passes the full size of the list as the count, so every entry is translated.
  renumber_keys((losses.magnet_ele_key), static_cast<std::int32_t>(losses.magnet_ele_key.size()),
                map);
  renumber_keys((losses.sta_ele_list), losses.sta_ele_count, map);
  renumber_keys((losses.rot_ele_list), losses.rot_ele_count, map);
  member_pass(list, 16, d.se_el_pool, d.se_el_pool.hwm, map);
  // Cells set to 0 here are dropped when `compact_nodes` compacts this pool, where links and heads
  // that pointed at them are then listed as codes 22 and 23.
  member_pass(list, 17, d.nd_el_pool, d.nd_el_pool.hwm, map);
  tail_pass(list, 18, d.el_nd_pool, d.el_nd_pool.hwm, map);

  compact_pool(d.el_nd_pool, d.db_counters[model::NUMEN], map);
  link_pass(list, 19, d.el_nd_pool, map);
  head_pass(list, 20, el, el.nd_pntr, map);
}

// Node chains own no cell list, so there is no pool to compact; the one reference followed here is
// the member key in the superelement lists, whose sign gives the orientation.
void compact_node_chains(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::NdchnTable& nc = d.ndchn_table;
  const int n = compact(
      nc.hwm, nc.capacity, map, flag_in_use(nc),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, nc.flag, nc.ncnod1, nc.ncnod2, nc.ncnodmid);
      },
      clear_flag(nc));
  finish_table(nc, d.db_counters[model::NUMNC], n);
  member_pass(list, 21, d.se_nc_pool, d.se_nc_pool.hwm, map);
}

void compact_nodes(ModelDb& d, DbCheckList& list, RenumMap& map) {
  // Here the pool is compacted before its owner table. The head pass therefore still runs over the
  // old node slots, and the node move below carries the heads already renumbered; the tails wait
  // until the node map exists.
  compact_pool(d.nd_el_pool, d.db_counters[model::NUMNE], map);
  link_pass(list, 22, d.nd_el_pool, map);
  head_pass(list, 23, d.nod_table, d.nod_table.el_pntr, map);

  model::NodTable& nd = d.nod_table;
  // The three potential columns are kept outside the node table and are moved in the same row.
  auto& vp = d.nod_vp_columns.vp;
  const int n = compact(
      nd.hwm, nd.capacity, map, flag_in_use(nd),
      [&](std::size_t f, std::size_t t) {
        move_row(f, t, nd.flag, nd.bc, nd.per_nd, nd.sv_pntr, nd.x, nd.y, nd.vp_re, nd.vp_im,
                 nd.el_pntr, nd.sol_1, nd.sol_2, nd.vp_prev, vp[0], vp[1], vp[2]);
      },
      clear_flag(nd));
  finish_table(nd, d.db_counters[model::NUMND], n);
  renumber_run_keys(calc::kSrcNodes, map);
  foreign_pass(list, 24, nd, nd.hwm, nd.per_nd, map);
  tail_pass(list, 25, d.nd_el_pool, d.nd_el_pool.hwm, map);
  member_pass(list, 26, d.el_nd_pool, d.el_nd_pool.hwm, map);
  {
    model::NdchnTable& nc = d.ndchn_table;
    // One pass covers the three node columns, so code 27 is listed at most once; the block ends it
    // before the teeth-foot list is handled.
    Pass pass(list, 27);
    for (int k = 1; k <= nc.hwm; ++k) {
      if (nc.flag[ix(k)] == 0) continue;
      if (nc.ncnod1[ix(k)] != 0) pass.remap(nc.ncnod1[ix(k)], map);
      if (nc.ncnod2[ix(k)] != 0) pass.remap(nc.ncnod2[ix(k)], map);
      // Only a positive middle node is a key to translate; 0 and negative values stay as they are.
      if (nc.ncnodmid[ix(k)] > 0) pass.remap(nc.ncnodmid[ix(k)], map);
    }
  }
  renumber_teeth_feet(map);
}

// The line map is not used for any reference and is replaced when the points are compacted. The
// lines are then already in their new slots, so the last loop rewrites their end points under the
// new line mark.
void compact_geometry(ModelDb& d, DbCheckList& list, RenumMap& map) {
  model::LinTable& ln = d.lin_table;
  int n = compact(
      ln.hwm, ln.capacity, map, flag_in_use(ln),
      [&](std::size_t f, std::size_t t) { move_row(f, t, ln.flag, ln.pnt1, ln.pnt2); },
      clear_flag(ln));
  finish_table(ln, d.db_counters[model::NUMLN], n);

  model::PntTable& pt = d.pnt_table;
  n = compact(
      pt.hwm, pt.capacity, map, flag_in_use(pt),
      [&](std::size_t f, std::size_t t) { move_row(f, t, pt.flag, pt.x, pt.y); }, clear_flag(pt));
  finish_table(pt, d.db_counters[model::NUMPT], n);
  Pass pass(list, 28);
  for (int k = 1; k <= ln.hwm; ++k) {
    if (ln.flag[ix(k)] == 0) continue;
    if (ln.pnt1[ix(k)] != 0) pass.remap(ln.pnt1[ix(k)], map);
    if (ln.pnt2[ix(k)] != 0) pass.remap(ln.pnt2[ix(k)], map);
  }
}

// The two message lines shown for one check code.
struct CheckText {
  const char* first;
  const char* second;
};

// Indexed by the code that the reference passes hand to `Pass`, 0 to 28. The order of the entries
// is therefore fixed, and a new code needs its text at the same position.
constexpr std::array<CheckText, 29> kCheckTexts = {{
    {"Error in Subregion-to-windings data. SR_WB_KEY -> 0",
     "Tried to restore. Please check that windings are OK ..."},
    {"Error in Windings-to-subregions data: last NXT_SR_PNTR -> 0",
     "Please check windings and delete if necessary"},
    {"Error in Windings-to-subregions data: NXT_SR_PNTR -> 0",
     "Please check windings and delete if necessary"},
    {"Error in Windings data: WB_SR_PNTR -> 0", "Please check windings and delete if necessary"},
    {"Error in Windings-to-subregions data: SR_KEY -> 0",
     "Please check windings and delete if necessary"},
    {"Error in Super-element data: SE_SR_KEY ->0",
     "Check Super-elements or Subregions and delete if necessary"},
    {"Error in Subregion-to-superelement data: NXT_SE_PNTR -> 0",
     "Check Subregions and delete if necessary"},
    {"Error in Subregions data: SR_SE_PNTR -> 0", "Check Subregions and delete if necessary"},
    {"Error in subregions-to-superelement data: SE_KEY -> 0",
     "Please check superelement and delete if necessary"},
    {"Error in Element data: EL_SE_KEY ->0",
     "Check superelements or elements and delete if necessary"},
    {"Error in superelement-to-element data: NXT_EL_PNTR -> 0",
     "Check superelements and delete if necessary"},
    {"Error Super-element-to-node-chain data: NXT_NC_PNTR->0",
     "Check Super-elements and delete if necessary"},
    {"Error in superelement-to-elements data: NXT_EL_PNTR->0",
     "Check superelements and delete if necessary"},
    {"Error in superelements data: SE_EL_PNTR -> 0", "Check superelements and delete if necessary"},
    {"Error in Super-element-to-node-chain data: NXT_NC_PNTR -> 0",
     "Check Super-elements and delete if necessary"},
    {"Error in Super-element data: SE_NDCHN_PNTR -> 0",
     "Check Super-elements and delete if necessary"},
    {"Error in superelement-to-element data: EL_KEY -> 0",
     "Check superelements and delete if necessary"},
    {"Error in Node-to-element data: EL_KEY -> 0", "Check Nodes and delete if necessary"},
    {"Error in Element-to-node data: last NXT_ND_PNTR -> 0", "Check Nodes and delete if necessary"},
    {"Error in Element-to-node data: NXT_ND_PNTR -> 0", "Check Elements and delete if necessary"},
    {"Error in Element data: EL_NOD_PNTR -> 0", "Check Elements and delete if necessary"},
    {"Error Super-element-to-node-chain data: Nc_KEY -> 0",
     "Check Super-element and delete if necessary"},
    {"Error in Node-to-element data: NXT_EL_PNTR -> 0", "Check Nodes and delete if necessary"},
    {"Error in Node data: NOD_EL_PNTR -> 0", "Check Nodes and delete if necessary"},
    {"Error in Periodical boundary conditions: ND_PER_NOD -> 0",
     "Check Boundary conditions and redefine if necessary"},
    {"Error in Node-to-element data: last NXT_EL_PNTR -> 0",
     "Check Elements and delete if necessary"},
    {"Error in Element-to-node data: ND_KEY -> 0",
     "Check Elements or Nodes and delete if necessary"},
    {"Error Node-chain data: nc_nod_x -> 0", "Check Node-chains and delete if necessary"},
    {"Error Line data: LN_PNT_x -> 0", "Check Lines (Geometry) delete if necessary"},
}};

constexpr std::size_t kLineLength = 80;

}  // namespace

void compress_model_db(DbCheckList& list) {
  // Starts an empty list: -1 is no valid code, and `next` counts from 1, so results of an earlier
  // run are discarded.
  list.codes.fill(-1);
  list.next = 1;
  ModelDb& d = model::db();
  model::mesh_index_stale();  // keys are renumbered
  RenumMap map;
  compact_windings(d, list, map);
  compact_subregions(d, list, map);
  compact_superelements(d, list, map);
  compact_elements(d, list, map);
  compact_node_chains(d, list, map);
  compact_nodes(d, list, map);
  compact_geometry(d, list, map);
  // A record that moved down leaves its list heads behind in its old slot, where the next new
  // record of the table is written.
  d.clear_unused_slots();
}

std::array<std::string, 2> db_check_text(int code) {
  // Codes outside the table, such as the -1 of an unused entry, give two blank lines of the same
  // width instead of an error.
  if (code < 0 || code >= static_cast<int>(kCheckTexts.size()))
    return {blank_pad("", kLineLength), blank_pad("", kLineLength)};
  const CheckText& t = kCheckTexts[static_cast<std::size_t>(code)];
  return {blank_pad(t.first, kLineLength), blank_pad(t.second, kLineLength)};
}

void print_db_check_errors(const DbCheckList& list) {
  // `next` is one past the last entry, so an empty list (1) prints nothing and 3 prints the
  // entries at index 0 and 1, two lines each. The minimum keeps the loop inside the array.
  const int last = std::min(list.next - 1, kDbCheckCodes);
  for (int i = 0; i < last; ++i) {
    for (const std::string& line : db_check_text(list.codes[static_cast<std::size_t>(i)]))
      write_mess(line);
  }
}

}  // namespace quelm::store
