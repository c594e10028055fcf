/*
 * Keeps the winding tables of a run consistent under three ways of addressing them: by entry of
 * the excitation list, by winding key and by place among the windings in use. The functions reach
 * the shared table through state(), except those that are handed one. key_count decides how
 * amplitudes are addressed: above zero the entries are searched by key, at zero the place itself
 * is the index. Counts are clamped to the array sizes before they bound a loop. Keys are compared
 * by absolute value, because their sign carries the current direction.
 */
#include "model/runs/multi_wdg_tab.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/db/model_db.h"

namespace quelm::calc {

namespace {

// Gives 0 for a source or point out of range and also while the table is still empty, so the
// tab_x_at and tab_y_at readers work before size_shape_tables has run. The range test must come
// first, since shape_cell converts to an unsigned index and a source of 0 would wrap to a huge
// value.
float table_at(const std::vector<float>& t, int source, int point) {
  if (source < 1 || source > kMaxShapeTables || point < 1 || point > kMaxShapePoints) return 0.0f;
  const std::size_t cell = MultiWdgTab::shape_cell(source, point);
  return cell < t.size() ? t[cell] : 0.0f;
}

// Entries a and b of the excitation list exchanged with all that the current-waveform file set
// up for them: key, kind, amplitude, phase angle, turns, coil-side type and shape table.
void swap_entries(MultiWdgTab& t, int a, int b) {
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  std::swap(t.keys[i], t.keys[j]);
  std::swap(t.kind[i], t.kind[j]);
  std::swap(t.amplitude[i], t.amplitude[j]);
  std::swap(t.phases[i], t.phases[j]);
  std::swap(t.turns[i], t.turns[j]);
  std::swap(t.wire_flag[i], t.wire_flag[j]);
  std::swap(t.type_words[i], t.type_words[j]);
  std::swap(t.tab_n[i], t.tab_n[j]);
  // Unsized shape tables have no cells to exchange, and indexing them here would run outside the
  // vectors.
  if (t.tab_x.empty() || t.tab_y.empty()) return;
  // The points of one source lie kMaxShapeTables cells apart, so they are exchanged one by one and
  // not as a block.
  for (int point = 1; point <= kMaxShapePoints; ++point) {
    const std::size_t ci = MultiWdgTab::shape_cell(a + 1, point);
    const std::size_t cj = MultiWdgTab::shape_cell(b + 1, point);
    std::swap(t.tab_x[ci], t.tab_x[cj]);
    std::swap(t.tab_y[ci], t.tab_y[cj]);
  }
}

// The place of winding `key` among the windings in use (0 for the first), -1 when it is not in
// use.
int winding_place(const model::WbTable& wb, int key) {
  if (key < 1 || !wb.in_use(key)) return -1;
  int place = 0;
  // Counts the used keys below this one: with keys 1, 2 and 4 in use, key 4 has place 2.
  for (int k = 1; k < key; ++k)
    if (wb.in_use(k)) ++place;
  return place;
}

int listed_entries(const MultiWdgTab& t) { return std::clamp(t.key_count, 0, kMaxRunWindings); }

}  // namespace

float MultiWdgTab::tab_x_at(int source, int point) const { return table_at(tab_x, source, point); }
float MultiWdgTab::tab_y_at(int source, int point) const { return table_at(tab_y, source, point); }

int MultiWdgTab::column_colour(int column) const {
  // Only columns 1 to kMaxRunColumns have a stored colour; others go straight to the numbered one.
  if (column >= 1 && column <= kMaxRunColumns) {
    const std::int32_t c = colour[static_cast<std::size_t>(column - 1)];
    if (c > 0) return c;
  }
  // Column 1 is set apart because the formula would give it 2. Column 2 gives 3, column 6 gives 7,
  // column 7 gives 1 and column 8 gives 2.
  return column == 1 ? 1 : (column % 7) + 1;
}

// Uses assign, so a second call also wipes points already filled in.
void MultiWdgTab::size_shape_tables() {
  const std::size_t cells = static_cast<std::size_t>(kMaxShapeTables) * kMaxShapePoints;
  tab_x.assign(cells, 0.0f);
  tab_y.assign(cells, 0.0f);
}

// Works on the listed entries only, so key_count has to be set first; with a count of 0 nothing
// changes.
void set_winding_amplitudes(float amplitude) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int n = std::clamp(t.key_count, 0, kMaxRunWindings);
  std::fill_n(t.amplitude.begin(), n, amplitude);
}

void set_defined_winding_amplitude(int key, float amplitude) {
  const model::WbTable& wb = model::db().wb_table;
  const int place = winding_place(wb, key);
  if (place < 0) return;
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int listed = listed_entries(t);
  for (int i = 0; i < listed; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (t.kind[at] == kSrcWinding && std::abs(t.keys[at]) == key) t.amplitude[at] = amplitude;
  }
  // The place serves as index only without a list. With one, entry numbers need not match places,
  // and writing there could change another winding's amplitude.
  if (listed > 0) return;
  if (place < kMaxRunWindings) t.amplitude[static_cast<std::size_t>(place)] = amplitude;
}

std::vector<float> amplitudes_by_place(const MultiWdgTab& t, const model::WbTable& wb, int n) {
  const auto size = static_cast<std::size_t>(std::clamp(n, 0, kMaxRunWindings));
  // Starts from the entries at the places themselves, which remains the answer for each winding
  // that the list does not name.
  std::vector<float> by_place(t.amplitude.begin(), t.amplitude.begin() + static_cast<std::ptrdiff_t>(size));
  const int listed = listed_entries(t);
  std::vector<bool> named(size, false);
  for (int i = 0; i < listed; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (t.kind[at] != kSrcWinding) continue;
    const int place = winding_place(wb, std::abs(t.keys[at]));
    if (place < 0 || static_cast<std::size_t>(place) >= size) continue;
    const auto p = static_cast<std::size_t>(place);
    // A winding may be listed more than once; the first entry wins and later ones are passed over.
    if (named[p]) continue;
    named[p] = true;
    by_place[p] = t.amplitude[at];
  }
  return by_place;
}

void set_amplitudes_by_place(MultiWdgTab& t, const model::WbTable& wb,
                             std::span<const float> by_place) {
  // The shorter of the two lengths bounds both the copy and the lookup, so a short by_place leaves
  // the remaining amplitudes as they were.
  const std::size_t size = std::min(by_place.size(), t.amplitude.size());
  const int listed = listed_entries(t);
  if (listed == 0) {
    std::copy_n(by_place.begin(), size, t.amplitude.begin());
    return;
  }
  for (int i = 0; i < listed; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (t.kind[at] != kSrcWinding) continue;
    const int place = winding_place(wb, std::abs(t.keys[at]));
    if (place >= 0 && static_cast<std::size_t>(place) < size)
      t.amplitude[at] = by_place[static_cast<std::size_t>(place)];
  }
}

void init_wdg_tab_defaults() {
  MultiWdgTab& w = *state().calc.multi_wdg;
  w.amplitude.fill(1.0f);
  w.kind.fill(MultiWdgTab::kNoKind);
  for (auto& row : w.table_a) row.fill(20);
  for (auto& row : w.table_b) row.fill(20);
  w.single_words.fill(20);
  w.int_table.fill(-1);
  w.key_count = 0;
  w.count_pos = 0;
  w.keys.fill(0);
  w.current_count = 0;
  w.currents.fill(0.0f);
  w.phase_count = 0;
  w.phases.fill(0.0f);
  w.wire_flag.fill(0);
  w.type_words.fill(0);
  w.tab_n.fill(0);
  // Emptied rather than zeroed: the readers then give 0, and size_shape_tables must run before
  // cells are written directly.
  w.tab_x.clear();
  w.tab_y.clear();
  w.flux_kind.fill(0);
  w.flux_key.fill(0);
  w.flux_key2.fill(0);
  w.flux_kind2.fill(0);
  w.pt_x.fill(0.0f);
  w.pt_y.fill(0.0f);
  w.pt_x0.fill(0.0f);
  w.pt_y0.fill(0.0f);
  w.used.fill(0);
  w.rms_by_key.fill(1.0f);
  w.shape = ShapeDef{};
  w.turns.fill(1.0f);
}

int observed_winding_column(int key) {
  if (key < 1) return 0;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const int columns = std::clamp(mc.pos_wdg_count, 0, kMaxRunColumns);
  // Clamped to columns as well, which keeps the index within the observed arrays; these are
  // shorter than the excitation list.
  const int windings = std::clamp(mc.num_windings, 0, columns);
  for (int col = 1; col <= columns; ++col) {
    const auto at = static_cast<std::size_t>(col - 1);
    const bool wire = col <= windings && t.kind[at] == kRunKindWire && t.keys[at] != 0;
    // The excitation entry takes precedence over the observed entity of the same column. A column
    // with neither yields 0, which cannot match because key is at least 1.
    const int observed = wire ? t.keys[at] : t.flux_kind[at] == kSrcWinding ? t.flux_key[at] : 0;
    if (std::abs(observed) == key) return col;
  }
  return 0;
}

// Works in three passes: match windings to existing rows, move matched rows into the first m
// entries, then give the unmatched windings what is left. For the list 4, 9 and rows with keys 9,
// 5, -4, winding 9 keeps entry 0, winding 4 is moved from entry 2 to entry 1, and the row of key 5
// ends in entry 2.
int list_windings_in_file_rows(std::span<const std::int32_t> list, int count, int second_kind) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int m = std::clamp(std::min(count, static_cast<int>(list.size())), 0, kMaxRunWindings);
  const int rows = std::clamp(t.key_count, 0, kMaxRunWindings);
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  std::vector<int> entry(at(m), -1);  // of each winding of the list
  std::vector<bool> taken(at(kMaxRunWindings), false);
  for (int k = 0; k < m; ++k) {
    for (int r = 0; r < rows; ++r) {
      // A taken row is not matched again, so a key that occurs twice in the list claims two
      // separate rows.
      if (taken[at(r)] || std::abs(t.keys[at(r)]) != list[at(k)]) continue;
      entry[at(k)] = r;
      taken[at(r)] = true;
      break;
    }
  }
  // The search only moves forward. That is enough, because the entries released below lie at m or
  // beyond, behind each place it hands out.
  int free = 0;
  const auto next_free = [&] {
    while (taken[at(free)]) ++free;
    taken[at(free)] = true;
    return free;
  };
  for (int k = 0; k < m; ++k) {
    int& e = entry[at(k)];
    // A free entry below m must exist here: the m windings hold at most one entry each, and this
    // one holds none of the first m.
    if (e >= m) {
      const int to = next_free();
      swap_entries(t, to, e);
      taken[at(e)] = false;
      e = to;
    }
  }
  for (int k = 0; k < m; ++k) {
    int& e = entry[at(k)];
    // Runs after all moves, so an unmatched winding cannot occupy an entry that a matched row
    // still needs. It takes over the amplitude, turns and shape already standing there.
    if (e < 0) e = next_free();
    const std::int32_t key = list[at(k)];
    const std::size_t i = at(e);
    t.keys[i] = key;
    t.kind[i] = kSrcWinding;
    // The observed list is shorter than the excitation list, so entries from kMaxRunColumns on get
    // no result column.
    if (e < kMaxRunColumns) {
      t.flux_kind[i] = kSrcWinding;
      t.flux_key[i] = key;
      t.flux_kind2[i] = second_kind;
    }
  }
  return m;
}

}  // namespace quelm::calc
