// Reluctivities from the magnetisation curves: the start values of the elements before a
// nonlinear solution, and the lookups of magnet and soft-iron curves.
//
// Relative reluctivities throughout (nu = 1/µr). Curve members and curves are numbered from
// 1 as the user sees them.
#pragma once

#include <cstdint>
#include <span>

namespace quelm::model {

// Start values of every element of a nonlinear region: 1.05 in the first column of magnet
// elements (|M1| or |M2| above 0.01), 0.0005 (µr 2000) in both columns of the others. Each
// attached curve file is read once first. Draw mode 1 redraws the regions. `result` is 0.
void upd_ele_reluct(int draw_mode, float& result);
// As `upd_ele_reluct` without reading the curves: magnet elements 1.05, the others the given
// iron reluctivity, first column only; marks the curves loaded when a region has a curve.
void upd_ele_reluct_fast(int draw_mode, float iron_reluct);

// The magnet-curve lookup of `pm_curve_nu` (model/materials/pm_curve.h) on curve `curve` of the curve
// store. A curve without a
// table writes " Magnetic curve does not exist in "RELUC_ONE_PM" !" to standard output and
// gives status 1.
void reluc_one_pm(int& curve, float b, float& nu, float& dnu, int& status);
// Soft-iron reluctivity of curve `curve` of the curve store at B² and its derivative by B²
// (the spline of the store; nu 1 and dnu 0 when the curve has none).
void mc_nu_1(int curve, float b2, float& nu, float& dnu, int& status);
// Saturation induction and permeability of the curves of the listed superelements (the values
// of the last one); messages for a region without a curve (status 13004) and for a curve file
// that is missing (status 13005).
void get_se_bsat(std::span<const std::int32_t> superelements, float& bsat, float& mursat,
                 int& status);

}  // namespace quelm::model
