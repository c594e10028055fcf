// The material description of a region, for the material menu of magnetic problems: which
// material and excitation the region under an element carries, decoded from what the model
// stores per element and per superelement, with its area and, for a coil side, its winding's
// data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quelm::model {

// Categories of a region: the menu item that describes it.
inline constexpr int kMatIron = 1;      // ferro- or diamagnetic, or conducting
inline constexpr int kMatMagnet = 2;
inline constexpr int kMatAir = 3;
inline constexpr int kMatCurrent = 4;   // current density
inline constexpr int kMatTurns = 5;     // ampere-turns
inline constexpr int kMatWireSide = 6;  // coil side of a wire winding, current excitation
inline constexpr int kMatCoilSide = 7;  // coil side of any other winding
// Status of a winding region when the caller refuses windings.
inline constexpr int kMatWindingRefused = 11;

// `se_mat_codes`: curve key (|mcv_typ|), magnet kind (3..9 of the orientation list), colour.
using SeMatCodes = std::array<std::int32_t, 3>;
// `se_mat_values`, 1-based as the description numbers them (index 0 unused): 2 remanence (T),
// 3 angle (deg; pole pairs for kind 7; the orientation for mode 3), 4 mu_r, 5 and 6 current
// density (A/m²), 7 and 8 ampere-turns, 9 conductivity, 10 and 11 velocity, 12 velocity
// co-system (2 polar), 13 area (m²), 14 length, 15 colour, 16 turns, 17 and 18 current, 19 and
// 20 voltage or flux, 21 fill factor (%).
using SeMatValues = std::array<float, 22>;

// The magnet kind an element's reluctivities encode: reluc_1 < 0 polar (4 at reluc_2 1.01,
// else 6); otherwise 3 (1.01), 7 (1.02), 8 (1.021), 9 (1.022), else 5.
int magnet_kind_of(float reluc_1, float reluc_2);

struct SeMaterialInfo {
  int mode = 0;      // 1 linear, 2 nonlinear, 3 nonlinear oriented
  SeMatCodes codes{};
  SeMatValues values{};
  int category = 0;
  float curve_loss = 0.0f;  // the curve's two loss values added
  std::string curve_file;   // blank without a curve
  int status = 0;           // kMatWindingRefused for a refused winding region
};

// `get_se_mater_info` for the element `element` (in use). `refuse_windings` 1 or more refuses a
// winding region (status 11, the outputs still filled); `name_length` the length of the curve
// file name. An element with reluc_1 0 gets reluc_1 1 in the model. Sets the program-wide
// velocity flag.
void get_se_mater_info(int element, SeMaterialInfo& info, int refuse_windings, int name_length);

}  // namespace quelm::model
