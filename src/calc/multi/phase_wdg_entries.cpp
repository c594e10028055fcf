/*
 * Keeps the run's per-winding entries in step with the keys that re-creating the phase windings
 * hands out. Entries are matched to phases by position: index e in the table, in the built list
 * and in the list of new keys must mean the same phase. After the model is put back, the phase
 * tables before and after are compared to decide whether entries need new keys and which list
 * supplies them.
 */
#include "calc/multi/phase_wdg_entries.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

void publish_phase_windings() { publish_phase_windings(model::windings().phase_tabs.built); }

void publish_phase_windings(std::span<const model::PhaseWdgBuilt> built) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  // Windings beyond kMaxRunColumns get no entry; an empty list changes nothing.
  const int n = std::min(static_cast<int>(built.size()), kMaxRunColumns);
  for (int e = 0; e < n; ++e) {
    const auto at = static_cast<std::size_t>(e);
    const int key = built[at].key;
    t.keys[at] = key;
    t.kind[at] = kRunKindWire;
    t.flux_key[at] = key;
    t.flux_kind[at] = kSrcWinding;
    // A flux linkage: no observation code (not an induction point) and no second entity of an
    // earlier column of this entry.
    t.flux_kind2[at] = 0;
    t.flux_key2[at] = 0;
    t.wire_flag[at] = model::kWdgWiresCurrent;
    // The result columns draw each winding in the colour it was re-created in.
    t.colour[at] = built[at].colour;
  }
}

void rename_phase_windings(std::span<const model::PhaseWdgBuilt> built,
                           std::span<const std::int32_t> keys) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const std::size_t n =
      std::min({built.size(), keys.size(), static_cast<std::size_t>(kMaxRunColumns)});
  for (std::size_t e = 0; e < n; ++e) {
    // The sign is dropped, so -12 renames to 12; a key of 0 leaves that phase's entry as it is.
    const std::int32_t to = std::abs(keys[e]);
    if (to < 1) continue;
    // Excitation and observation are tested separately: an entry that observes something else
    // keeps it while its excitation is renamed.
    if (t.kind[e] == kRunKindWire && t.keys[e] == built[e].key) t.keys[e] = to;
    if (t.flux_kind[e] == kSrcWinding && t.flux_key[e] == built[e].key) t.flux_key[e] = to;
  }
}

void put_back_phase_windings(const model::PhaseWindingTables& at_call) {
  // Taken as a copy, because put_back changes the tables; a reference would compare them with
  // themselves.
  const model::PhaseTabs run = model::windings().phase_tabs;
  at_call.put_back();
  const model::WindingState& ws = model::windings();
  if (run == ws.phase_tabs) return;
  if (run.found != ws.phase_tabs.found) {
    rename_phase_windings(run.built, run.found);
    return;
  }
  const model::SavedWdgTab& phases = ws.saved;
  // A count below 0 or above the table size is clamped, so first() stays within sw_key.
  const auto listed = static_cast<std::size_t>(
      std::clamp(phases.num_saved_wdgs, 0, static_cast<std::int32_t>(phases.sw_key.size())));
  rename_phase_windings(run.built, std::span<const std::int32_t>(phases.sw_key).first(listed));
}

std::vector<std::int32_t> windings_after_rebuild(std::span<const model::PhaseWdgBuilt> built,
                                                 std::span<const std::int32_t> found, int count) {
  std::vector<std::int32_t> keys;
  for (const model::PhaseWdgBuilt& b : built) keys.push_back(b.key);
  const std::size_t rebuilt = keys.size();
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(found.size())));
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t key = found[i];
    // Recomputed in each pass because push_back may move the storage. With 4 and 5 rebuilt and 4,
    // 9, 5 found, the result is 4, 5, 9 if 9 is still in use.
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(rebuilt);
    if (key < 1 || !model::db().wb_table.in_use(key) || std::find(keys.begin(), end, key) != end)
      continue;
    keys.push_back(key);
  }
  return keys;
}

}  // namespace quelm::calc
