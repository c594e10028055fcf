// The circuit rows and columns of the current formulation's step system: the coupling of every
// voltage-fed winding to the node potentials, the resistances, inductances and source voltages
// of the windings and their external circuits, the bar and end-ring meshes of cages, and the
// right-hand sides that carry the currents of the previous step. All into the values A of the
// time-step store, beside the element matrices.
#pragma once

#include <string>
#include <vector>

#include "ts/ts_sys_store.h"
#include "ts/ts_wdg_integrals.h"

namespace quelm::ts {

// Refuses, before the first step, what the circuit rows cannot hold: a flux-fed wire winding
// (it has no unknown of its own) and a current-fed bar winding in a star or cage group
// ("wrong group type"). Returns 0 or calc::kStatusCircuitRefused with the message naming the winding.
[[nodiscard]] int check_circuits_ts(const TsGroups& g, std::string& message);

// The step lengths and state of one assembly of the circuit rows.
struct TsCircuitStep {
  double dt = 0.0;       // length of this step
  double dt_prev = 0.0;  // the used length the caller holds (the step before in a first pass)
  bool not_init = false;
};

// `def_wd_aik_ts`: numbers the winding unknowns (`num`), then writes the circuit rows of every
// group into `st` (n = `st.n`): the carried right-hand side `rhs_carry` (unknown i at index
// i - 1) is loaded into the circuit rows first and their final right-hand side is left in
// `rhs_new`. Unless `not_init`, the impressed currents of the circuit windings are removed.
// Returns 0, or kTsSysFull when the store ran full.
[[nodiscard]] int def_wd_aik_ts(TsSysStore& st, const TsCircuitStep& step, const TsGroups& g,
                                TsWdgNumbers& num, const TsWdgCurrents& cur,
                                const std::vector<double>& rhs_carry, std::vector<double>& rhs_new);

}  // namespace quelm::ts
