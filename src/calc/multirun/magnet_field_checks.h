// The field routines of the losses that the evaluation of each position calls: whether an
// entity exists under a key, the magnetic energy of the whole model and the demagnetisation
// check of the magnets (least versions until the losses are built).
#pragma once

#include <cstdint>
#include <span>

namespace quelm::calc {

// missing 0 when the entity of kind 0 node, 1 element, 5 superelement, 6 subregion or
// 7 winding exists under the key, 1 when not or for any other kind.
void check_ent_key(int key, int kind, int& missing);

// Magnetic energy of the whole model in kJ per metre of model length.
void magn_energy_all(float& energy);

// The demagnetisation check of the magnet elements at one position. Least version: no element
// is found demagnetised; the per-class results are 0 and h_limit is 0.
void calc_demag_elements(float angle, int turn_scale, int turn_flag, int spare,
                         std::span<float> class_area, std::span<float> class_hmax,
                         int& demag_count, int apply_flag, std::span<const std::int32_t> moved,
                         float& br_max, float& br_min, float& h_limit, int i1, int i2, int i3,
                         int i4);

}  // namespace quelm::calc
