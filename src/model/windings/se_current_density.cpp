/*
 * Turns total currents into densities over a superelement area, and separately words a refusal for
 * a density too large for a 4-byte real.
 */
#include "model/windings/se_current_density.h"

#include <cmath>

#include "base/numbers.h"
#include "base/text_helpers.h"
#include "model/db/db_superelements.h"

namespace quelm::model {

void calc_se_int_vp(std::span<const std::int32_t> superelements, float total_re, float total_im,
                    float& area, float& density_re, float& density_im) {
  area = 0.0f;
  // Both densities keep the caller's values on this path, so they need setting beforehand.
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

std::string density_beyond_real4(double total_re, double total_im, double area) {
  if (area == 0.0) return {};
  // The real part is tested first; if both parts are too large, the message names only that one.
  for (double total : {total_re, total_im}) {
    const double density = total / area;
    if (fits_real4(density)) continue;
    return "the current density " + number_text(density) + " A/m2 (" + number_text(total) +
           " A over " + number_text(area) + " m2) lies beyond the largest 4-byte real (" +
           number_text(kLargestReal4) + ")";
  }
  return {};
}

}  // namespace quelm::model
