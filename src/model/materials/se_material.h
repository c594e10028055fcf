// Writing one set of material attributes into superelements and their elements, and the
// redraw of a superelement after a material change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quelm::model {

// Material kinds of def_se_mater: linear, with a magnetisation curve, and with an extra value
// (the orientation of oriented soft iron) written as second magnetisation component.
inline constexpr int kMatLinear = 1;
inline constexpr int kMatCurve = 2;
inline constexpr int kMatOriented = 3;

// Status of a material refused by a winding region.
inline constexpr int kStatusWindingRegion = 1001;

// The message of a winding region that refuses a current density (60 characters).
inline constexpr std::string_view kWindingsHere =
    "                Windings here! - Changes only in \"Windings\"";
// The message of a relative permeability of 0 or less.
inline constexpr std::string_view kBadPermeability = " Relative permeability must be above 0 ";

// The attributes def_se_mater writes.
struct SeMaterial {
  int curve_key = 0;  // 0 linear, else the key of a magnetisation curve
  float mu_r = 1.0f;  // relative permeability
  float extra = 0.0f;
  float curd_re = 0.0f;  // current density, A/m^2
  float curd_im = 0.0f;
  float conduc = 0.0f;  // S/m
  float velo_1 = 0.0f;
  float velo_2 = 0.0f;
  int vel_sys = -1;
  float rlength = 1.0f;
  int colour = 0;
  int kind = kMatLinear;
};

// Writes the attributes into each listed superelement (winding word and subregion kept),
// redraws it, and gives each of its elements the reluctivity 1/mu_r in both directions and,
// for mu_r >= 1, no magnetisation (kinds 3 and above: the extra value as second component).
// A key of 0 or not in use ends the list. A superelement in the list that carries a winding
// refuses a non-zero current density: status 1001, the message in a box, and no superelement
// of the list is changed. A mu_r of 0 or less writes nothing (status 1 and its message).
// Status 0 otherwise.
int def_se_mater(const SeMaterial& m, std::span<const std::int32_t> keys);

// Redraws a superelement filled in the colour with the wide outline of a material change.
void redraw_se_material(int se, int colour);

// 1 / mu_r into both reluctivity columns of every element of the superelement; the
// magnetisation stays.
void set_se_reluctivity(int se, float nu_1, float nu_2);

}  // namespace quelm::model
