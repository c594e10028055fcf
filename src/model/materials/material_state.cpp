/*
 * Hands out references into the program state, so assigning through one of them changes the stored
 * model value directly.
 */
#include "model/materials/material_state.h"

#include "base/program_state.h"
#include "model/materials/curve_data.h"

namespace quelm::model {

MaterialState& material_state() { return *state().model.materials; }

float& iron_mu_r_default() { return state().model.curves->material_value; }

std::int32_t& iron_colour() { return state().model.curves->material_word; }

}  // namespace quelm::model
