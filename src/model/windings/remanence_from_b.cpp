#include "model/windings/remanence_from_b.h"

#include <cmath>

#include "base/numbers.h"

namespace quelm::model {

void ele_remanence_from_b(const RemanenceDialog& dialog, float bx, float by, float xc, float yc,
                          float& mx, float& my) {
  mx = my = 0.0f;
  const float b = std::hypot(bx, by);
  if (!(b > kRemanenceMinInduction)) return;
  const float size = dialog.br > 0.0f ? dialog.br : b;
  float ux = bx / b, uy = by / b;
  if (dialog.direction_mode != 0) {
    float a = deg_to_rad_f(dialog.angle);
    if (dialog.coord_form == 2) a += std::atan2(yc, xc);
    ux = std::cos(a);
    uy = std::sin(a);
  }
  mx = size * ux;
  my = size * uy;
}

}  // namespace quelm::model
