// Small evaluations over the windings and picked regions: the electrical angle of each
// winding's magnetic axis, the mean excitation of all windings, and the area of a picked region
// with two values proportional to it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelm::model {

inline constexpr int kAxisAngleEntries = 200;  // angles by winding key

// `calc_wdg_axis_angles`: n the number of windings; angles (by winding key, entry key - 1) the
// electrical angle of each winding's axis, in whole degrees in [0, 360), from the start of the
// model sector (`model_sector_start`): the direction of the sum over its coil sides of the
// direction times the unit phasor at p times the angle of the coil-side centre (p the pole
// pairs, at least 1). Halves round away from zero. Without windings neither is written; entries
// of free keys are left.
void calc_wdg_axis_angles(int& n, std::array<float, kAxisAngleEntries>& angles);

// `calc_mean_wdg_excitation`: the mean over all windings of their excitation by the type of
// their first coil side (lowest subregion key): the current for wire and current, the flux or
// voltage value for wire and flux or voltage, nothing for bars or a winding without coil sides.
// Into `mean_wdg_excitation` of the winding state; 0 without windings.
void calc_mean_wdg_excitation();

// Kinds of `calc_region_area_values`.
inline constexpr int kAreaOfSeList = 3;   // the first `count` superelements of keys
inline constexpr int kAreaOfFirstSe = 4;  // the first superelement of keys

// `calc_region_area_values`: the area (m^2) of the elements of the first superelement of keys
// (kind 4, count becomes 1), of the first count of them (kind 3; 0 for count <= 0), or `area`
// itself (other kinds). prod1 = f1 x area, prod2 = area x f2 (m^2); area becomes mm^2 and is
// returned.
float calc_region_area_values(int kind, std::span<const std::int32_t> keys, float f1, float f2,
                              float& area, float& prod1, float& prod2, int& count);

}  // namespace quelm::model
