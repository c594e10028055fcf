#include "calc/multi/phase_wdg_entries.h"

#include <algorithm>
#include <cstddef>

#include "base/program_state.h"
#include "calc/multi/multi_wdg_tab.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

void publish_phase_windings() { publish_phase_windings(model::windings().phase_tabs.built); }

void publish_phase_windings(std::span<const model::PhaseWdgBuilt> built) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int n = std::min(static_cast<int>(built.size()), kMaxRunColumns);
  for (int e = 0; e < n; ++e) {
    const auto at = static_cast<std::size_t>(e);
    const int key = built[at].key;
    t.keys[at] = key;
    t.kind[at] = kRunKindWire;
    t.flux_key[at] = key;
    t.flux_kind[at] = kSrcWinding;
    t.wire_flag[at] = model::kWdgWiresCurrent;
  }
}

}  // namespace quelm::calc
