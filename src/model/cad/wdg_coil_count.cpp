/*
 * Groups the coil sides chosen on one side of a radius by winding and yields a count only if the
 * windings agree.
 */
#include "model/cad/wdg_coil_count.h"

#include <cmath>
#include <map>
#include <vector>

#include "model/windings/phase_windings.h"

namespace quelm::model {

void count_wdg_coils(int polar, float radius, int& count, int& error) {
  count = 0;
  error = 0;
  // The caller reports a failure; the coil-side choice stays quiet.
  std::vector<ModelCoilSide> sides;
  // The sign tells choose_coil_sides which side is wanted, whatever sign the caller's radius has.
  const float signed_radius = polar == 1 ? std::fabs(radius) : -std::fabs(radius);
  const int status = choose_coil_sides(signed_radius, sides, false);
  if (status != kPhaseDone) {
    error = kCoilCountNoWindings;
    return;
  }
  std::map<int, int> per_winding;
  for (const ModelCoilSide& c : sides) ++per_winding[c.wbkey];
  int coils = -1;
  for (const auto& [wb, n] : per_winding) {
    // Rounds up: 5 coil sides give 3 coils.
    const int here = (n + 1) / 2;
    if (coils >= 0 && here != coils) {
      error = kCoilCountUnequal;
      return;
    }
    coils = here;
  }
  count = coils;
}

}  // namespace quelm::model
