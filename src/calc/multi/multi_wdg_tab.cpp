/*
 * Resets the shared winding tables of the program state in place, where a freshly constructed
 * MultiWdgTab holds zeros. position_values keeps its contents.
 */
#include "calc/multi/multi_wdg_tab.h"

#include "base/program_state.h"

namespace quelm::calc {

void init_wdg_tab_defaults() {
  MultiWdgTab& w = *state().calc.multi_wdg;
  w.amplitude.fill(1.0f);
  w.kind.fill(MultiWdgTab::kNoKind);
  for (auto& row : w.table_a) row.fill(20);
  for (auto& row : w.table_b) row.fill(20);
  w.single_words.fill(20);
  w.int_table.fill(-1);
  w.key_count = 0;
  w.keys.fill(0);
  w.current_count = 0;
  w.currents.fill(0.0f);
  w.phase_count = 0;
  w.phases.fill(0.0f);
  w.turns.fill(1.0f);
}

}  // namespace quelm::calc
