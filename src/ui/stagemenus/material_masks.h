// The material masks of magnetic problems (MFMAT2, and MFMAT1 for magnets whose number of pole
// pairs is asked): input of a non-magnet or a permanent-magnet description into the working
// material record, and the display of a region's description and of the excitation to be
// replaced. The material menu applies the record afterwards (def_mat_data).
#pragma once

#include <string>

#include "model/materials/material_record.h"
#include "model/materials/se_material_info.h"

namespace quelm::ui {

// Calculation mode "nl-B(H,Br)" of magnets: the third choice of CALMOD, stored as 4.
inline constexpr int kCalcMagnetBHBr = 4;

// `mat_input_general` for the kinds 1 (ferro-/diamagnetic), 3 (air), 4 (current density) and
// 5 (ampere-turns): calculation mode, curve, permeability, excitation, conductivity, velocity,
// length and colour. The caller has loaded MFMAT2. Returns 0, or the status of the curve check
// (its message written), in which case the description is not to be applied.
int mat_input_general(int kind, model::MatRecord& rec, int& calc_mode, std::string& curve_name);

// `mat_input_pm`: a permanent magnet. `replace` 0 asks for a new description (mode, curve,
// orientation, angle or pole pairs, permeability); otherwise only conductivity, velocity,
// length and colour. `mfmat1_mark` is set to 1 when "Brsin/Bphcos" switched to MFMAT1. With
// `keep_direction` 1 (each element keeps its direction) the d-axis angle is not asked.
int mat_input_pm(model::MatRecord& rec, int& calc_mode, std::string& curve_name, int& mfmat1_mark,
                 int replace, int keep_direction = 0);

// `mat_show_excitation`: MFMAT1 with the area and selection mode (0 winding coil, 1
// superelement, 2 subregion) and, for kinds 4 and 5, the current density and ampere-turns.
void mat_show_excitation(int kind, int selection_mode, const model::SeMatValues& values);

// `mat_show_attributes`: the description of a picked region (as get_se_mater_info gives it)
// in the mask fields; the curve key loses its sign.
void mat_show_attributes(int kind, int calc_mode, const std::string& curve_name, model::SeMatCodes& codes,
                         const model::SeMatValues& values);

}  // namespace quelm::ui
