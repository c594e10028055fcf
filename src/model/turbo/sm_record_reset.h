// The fresh start of the turbogenerator part: the record reset, the emptying of the model
// database and the magnetisation curves of the material classes. A model is deleted by
// `redraw_pictures`, `sm_clear_model`, `sm_init_record` in this order; the callers then read
// the key file again.
#pragma once

#include <array>
#include <span>
#include <string>

#include "model/turbo/sm_model_common.h"

namespace quelm::model {

// `sm_init_record`: geometry, slot kinds, markers and run values to their initial state (the
// rated electrical data, RA1..RE2, the key-file name and the conductivities stay), the choice
// texts of the reactance menu, and a spare unit from the unit pool; the unit the record held
// before is given back first, so that repeated rebuilds do not exhaust the pool.
void sm_init_record();

// The choice texts of the reactance menu (each blank-padded to 55 characters).
void sm_reset_choice_texts(SmModelCommon& r);

// `sm_clear_model`: an empty model database (every table, pool and counter), nothing written.
void sm_clear_model();

// The number of material classes in use: rotor and stator, the outer shaft when DSW and DSWI
// differ, the inner shaft when DZ and DSW differ.
int sm_material_class_count(const SmModelCommon& r);

// `sm_load_material_curves`: attaches the curve of every class in use, interactively or, for a
// model a script set up (`script_model`), from `names` (class i from names[i - 1]). An attach
// that fails deletes the model (pictures redrawn, model cleared, record reset) and sets
// `error` to 1; otherwise `MCKEY_ARR`, `material_permeability` and `material_curve_name` of
// the classes hold the curves, and classes not in use key 0.
void sm_load_material_curves(std::span<const std::string> names, bool script_model, int& error);

}  // namespace quelm::model
