// The winding unknowns and winding integrals of the time step: the numbering and start values
// of the winding, ring and bar unknowns of the current formulation, the winding currents and
// current densities from a solved step (both formulations), the flux linkage of every
// subregion and winding, and the external-circuit terms of the winding voltages.
#pragma once

#include <vector>

#include "model/db/model_db.h"
#include "ts/ts_system.h"

namespace quelm::ts {

// The unknowns of the winding groups (current formulation). By winding key: `eqw` the unknown
// of the winding (n + 1 the discard slot, -1 none), `base` of its bar unknowns (bar j is
// base + j) and `cbase` = base - e_end, the base of its entries in `bar_cur`. By group
// position (from 1, index p - 1): the two end-ring unknowns of a cage (n + 1 for other groups).
struct TsWdgNumbers {
  std::vector<int> eqw = std::vector<int>(model::kMaxWindings + 1, -1);
  std::vector<int> base = std::vector<int>(model::kMaxWindings + 1, 0);
  std::vector<int> cbase = std::vector<int>(model::kMaxWindings + 1, 0);
  std::vector<int> ring1 = std::vector<int>(kTsGroupSlots, 0);
  std::vector<int> ring2 = std::vector<int>(kTsGroupSlots, 0);
};

// Winding state of the current formulation kept between steps.
struct TsWdgCurrents {
  std::vector<float> wcur_last = std::vector<float>(model::kMaxWindings + 1, 0.0f);
  std::vector<float> ring1_cur = std::vector<float>(kTsGroupSlots, 0.0f);
  std::vector<float> ring2_cur = std::vector<float>(kTsGroupSlots, 0.0f);
  std::vector<float> bar_cur;  // from index 0 = entry 1
};

// Bars of winding `key` (its conductor elements, voltage-fed bars of the current formulation).
int ts_wdg_bars(int key);

// `ts_wdg_numbering`: unknowns from `n_field` on: a voltage-fed winding gets one (the last of a
// star or cage group the discard slot), a cage its two rings, then every bar winding its bars
// less one.
void ts_wdg_numbering(const TsGroups& g, TsWdgNumbers& num);

// `ts_wdg_init_unknowns`: start values of the winding, ring and bar unknowns in `x` (unknown i
// at index i - 1; sized to n + 1 at least) from the present winding and element currents.
void ts_wdg_init_unknowns(std::vector<double>& x, const TsGroups& g, TsWdgNumbers& num,
                          TsWdgCurrents& cur);

// `ts_wdg_currents`: winding, ring and bar currents and the current densities of their
// subregions and elements from the solved unknowns; `i_copy` receives the previous winding
// currents.
void ts_wdg_currents(std::vector<double>& x, const TsGroups& g, const TsWdgNumbers& num,
                     TsWdgCurrents& cur, std::vector<float>& i_copy);

// `ts_wdg_currents_dvp`: the circuit currents and voltages of a solved step of the
// vector-potential formulation into the windings, and the current densities of their
// elements; `i_before` takes the previous `i_now` (both by winding key).
void ts_wdg_currents_dvp(const std::vector<double>& x, std::vector<float>& i_now,
                         std::vector<float>& i_before);

// The field E of every voltage-fed bar of the current formulation, whose strands carry the
// densities of its mesh currents, into its subregion's conductor words (where the evaluations
// of the transient state read J = sigma f (E - dA/dt)): the E that gives the bar its current
// with the step's dA/dt, read from the nodes' VP_RE when `rates` (after `set_vp_rate_ts`),
// else with dA/dt taken as 0 (a field from zero).
void ts_voltage_bar_fields(bool rates);

// `ts_clear_cond_densities`: the currents of the winding subregions and the current densities
// of their superelements set to 0.
void ts_clear_cond_densities();
// `ts_impressed_densities`: the current densities of the superelements of every current-fed
// winding (wires and bars) from its present current, turns and directions.
void ts_impressed_densities();
// The impressed current of winding `w` removed: its current, the currents of its subregions
// and the current densities of their superelements set to 0.
void ts_clear_wdg_current(int w);
// The currents of the voltage-fed windings (wires and bars) removed as above: a field from
// zero starts their circuits at rest, whatever current their definition left.
void ts_clear_circuit_currents();

// `ts_wdg_flux`: the flux linkage of every subregion (in its flux word) and winding (in its
// voltage word) from the node potentials.
// With `ring_bars` (the vector-potential formulation, whose bars of an r-z model are rings
// driven by u / (2 pi r)) a bar of an r-z model gives the voltage of its ring,
// 2 pi r (J / (sigma f) + dA/dt) over its section.
void ts_wdg_flux(bool ring_bars = false);

// `ts_wdg_voltage`: adds R_ext I_new + L_ext (I_new - I_old) / dt to each winding voltage.
void ts_wdg_voltage(float dt, const std::vector<float>& i_new, const std::vector<float>& i_old);

// `ts_add_vector`: rhs(i) += v(i) over the `n_eq` unknowns.
void ts_add_vector(std::vector<float>& rhs, const std::vector<float>& v);

}  // namespace quelm::ts
