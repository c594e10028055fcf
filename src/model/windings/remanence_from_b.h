// The remanence an element takes from its flux density when a region is magnetised by the
// field of the present solution (least version: the direction of the field or a given angle).
#pragma once

namespace quelm::model {

// The values of the remanence dialog: the direction (0 along the element's flux density,
// otherwise the angle), the form of the angle (1 cartesian, 2 polar: from the element centre's
// radius), the angle (degrees), the curve, the remanence br (T; 0 or less: |B|) and two limits.
struct RemanenceDialog {
  int direction_mode = 0;
  int coord_form = 1;
  float angle = 0.0f;
  int curve = 0;
  float br = 0.0f;
  float limit1 = 0.0f;
  float limit2 = 0.0f;
};

inline constexpr float kRemanenceMinInduction = 0.01f;  // T

// `ele_remanence_from_b`: the remanence (mx, my) of an element of flux density (bx, by) whose
// centre lies at (xc, yc); (0, 0) when |B| is not above 0.01 T.
void ele_remanence_from_b(const RemanenceDialog& dialog, float bx, float by, float xc, float yc,
                          float& mx, float& my);

}  // namespace quelm::model
