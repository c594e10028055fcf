#include "model/windings/se_current_density.h"

#include "model/db/db_superelements.h"

namespace quelm::model {

void calc_se_int_vp(std::span<const std::int32_t> superelements, float total_re, float total_im,
                    float& area, float& density_re, float& density_im) {
  area = 0.0f;
  if (superelements.empty()) return;
  area = calc_se_list_area(superelements);
  if (area != 0.0f) {
    density_re = total_re / area;
    density_im = total_im / area;
  } else {
    density_re = 0.0f;
    density_im = 0.0f;
  }
}

}  // namespace quelm::model
