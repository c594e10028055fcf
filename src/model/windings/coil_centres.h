// The coil sides of the model's windings as the flat coil-side table (winding_tables.h), taken
// on one side of a separating radius and ordered along the air gap, with the slot and layer
// counts of the machine data; and the centre of a subregion.
#pragma once

#include <cstdint>
#include <vector>

namespace quelm::model {

// One coil side (subregion) of a winding of the model, with its centre (m), radius, current
// direction and turns (those it carries, `coil_side_turns`).
struct ModelCoilSide {
  std::int32_t wbkey = 0;
  std::int32_t srkey = 0;
  std::int32_t kind = 0;  // the subregion's winding type
  int curdir = 0;
  float x = 0.0f, y = 0.0f, r = 0.0f;
  float turns = 0.0f;
};

// Every coil side of the model: windings in key order, their subregions in key order.
std::vector<ModelCoilSide> model_coil_sides();

// `calc_coil_centres`: `radius` (m) with its sign: above 0 the coil sides outside it, else those
// inside its magnitude (polar models only know the outer rule). Coil sides at clearly different
// radii take the mean radius as limit when `radius` lies above the innermost one; coil sides on
// one radius take 0.99 times it when `radius` lies above it or is 0. Fills `coil_side_tab`
// (centres in m, directions in `cs_dir`, winding keys, turns) in machine order, marks each
// centre, puts the windings that own them into the phase list (`saved_wdg_tab`: key and peak
// current, key order; the types are left) and sets `num_coil_sides`, `tot_num_slot` (slots in
// the model times the sections on the full circle) and the layer counts (coil sides per slot:
// `wdg_layers`, and `num_wdg_layers` of `machine_param`). status 0 when coil sides were found;
// 1 with " This model has no windings " or " No windings found in specified region" on the
// message line (not in batch mode) otherwise; kCoilSidesRefused with " More than 100 coil
// sides in the specified region" (tables unchanged) for a choice beyond the direction field.
inline constexpr int kCoilSidesRefused = 2;  // status of a choice of more than 100 coil sides
void calc_coil_centres(float radius, int& status);

// The slots of the machine (`tot_num_slot`): those the slot search counts in the model
// (`get_wdg_extent`, one fewer when it starts in a slot; into `model_slots`) times the sectors
// on the full circle. A model without iron between its coil sides has none.
int machine_slot_count(int& model_slots);

// The limit between the coil sides taken and those left, for a signed `radius` (m): coil sides
// at clearly different radii (more than 1 % apart) take their mean radius when |radius| lies
// above the innermost one; coil sides on one radius take 0.99 times it when |radius| lies above
// it or `radius` is 0. `outer` (the coil sides beyond the limit are taken, else those inside)
// is true for a positive radius and whenever the limit was replaced. No coil sides: |radius|.
float coil_side_limit(float radius, const std::vector<ModelCoilSide>& sides, bool& outer);

// `get_sr_centre`: the mean of the label points of the subregion's superelements, m; (0, 0)
// for a subregion without superelements.
void get_sr_centre(int srkey, float& x, float& y);

}  // namespace quelm::model
