// Irreversible demagnetisation of the magnets of a solved model by one of the script's models:
// per magnet element the field along its magnetisation against a critical field, the lowered
// (or, by the script's own function, turned) remanence written back into the element table.
#pragma once

#include <functional>

namespace quelm::calc {

// Demagnetisation models of `calc_demag`: 1 the check of the multi-position run, 2 a weighted
// step to the knee, 3 full demagnetisation, 4 the step with a cone of opposing fields, 5 the
// script's function `dmg`; 0 and below change nothing.
inline constexpr int kDemagCheckModel = 1;
inline constexpr int kDemagKneeModel = 2;
inline constexpr int kDemagFullModel = 3;
inline constexpr int kDemagConeModel = 4;
inline constexpr int kDemagUserModel = 5;

// What the script's `dmg` receives of a magnet element (remanence in T at the magnet
// temperature, angles in radians in [0, 2 pi), flux densities in T, field strengths in kA/m)
// and what it gives back: the new remanence magnitude and its angle.
struct DmgArgs {
  float elkey = 0.0f, magn = 0.0f, alpha_m = 0.0f, murpm = 0.0f;
  float bd = 0.0f, bq = 0.0f, hd = 0.0f, hq = 0.0f, alpha_h = 0.0f, hclim = 0.0f;
};
using DmgFunction = std::function<void(const DmgArgs&, float& magn, float& alpha)>;

// `calc_demag_model`: models 2 to 5 and the neutral codes over every element, in cartesian
// components (the coordinate system is put back on every way out, also when `dmg` throws).
// `value1` the mean remanence after, relative to the reference remanence; `value2` its
// relative change; without magnets both 0. Models 2, 3, 4 and the neutral codes colour the
// magnets by their remanence (45 none .. 22 the reference).
void calc_demag_model(float hkrit, int model, float weight, float cone, float& value1,
                      float& value2, const DmgFunction& dmg = {});

}  // namespace quelm::calc
