// The remanence an element takes from its flux density when a region is magnetised by the
// field of the present solution: along the field or along an easy axis, from the region's curve.
#pragma once

namespace quelm::model {

// The values of the remanence dialog: the direction (0 along the element's flux density,
// otherwise the angle), the form of the angle (1 cartesian, 2 polar: from the element centre's
// radius), the angle (degrees), the curve, the maximum remanence br (T), the saturation flux
// density limit1 of the region's curve (T; negative: its magnitude is the remanence itself), the
// relative permeability limit2 there and the recoil relative permeability of the first quadrant.
struct RemanenceDialog {
  int direction_mode = 0;
  int coord_form = 1;
  float angle = 0.0f;
  int curve = 0;
  float br = 0.0f;
  float limit1 = 0.0f;
  float limit2 = 0.0f;
  float recoil_mu_r = 1.0f;
};

inline constexpr float kRemanenceMinInduction = 0.01f;  // T

// `ele_remanence_from_b`: the remanence (mx, my) of element `element` of flux density (bx, by)
// in a region of curve key `curve` (`pm_remanence_from_b`: the recoil permeability as the factor,
// limit1 as the knee, limit2 as the divisor, br as the bound); (0, 0) when |B| is not above
// 0.01 T.
void ele_remanence_from_b(const RemanenceDialog& dialog, int element, int curve, float bx,
                          float by, float& mx, float& my);

}  // namespace quelm::model
