// The picture files of one reactance run of the salient-pole model: the field lines (FIELD_L)
// and one colour gradation per quantity whose COL_GRAD flag is 1, named after the model, the
// run and the quantity.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/templates/sp_rotor_common.h"

namespace quelm::ui {

// The name stem of a run (1 .. 6: Xd'' and Xd' saturated, Xq'' saturated, the same unsaturated).
std::string_view sp_plot_stem(int run_case);

// The files of the run as `plot_fields_sp_rotor` names them, in the order written: the
// field-line picture first (when FIELD_L is 1), then the colour gradations.
std::vector<std::string> sp_plot_files(const model::SpRotorCommon& sp, int run_case);

// `plot_fields_sp_rotor`: writes the pictures of the field in memory; (x, y) is handed on to
// the colour gradation. The 26-level colour flag is reset afterwards.
void plot_fields_sp_rotor(const model::SpRotorCommon& sp, float x, float y, int run_case);

}  // namespace quelm::ui
