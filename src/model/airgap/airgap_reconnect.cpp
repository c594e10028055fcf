#include "model/airgap/airgap_reconnect.h"

namespace quelm::model {

// The band is not closed yet: both report that no boundary list was found at the line.
void reconnect_cut_lines(BoundaryCuts&, int, InteriorCuts&, int, std::span<const int>,
                         std::span<const int>, float x0, float y0, int, int& status,
                         float& mesh_x, float& mesh_y, const std::array<std::int32_t, 4>&) {
  mesh_x = x0;
  mesh_y = y0;
  status = 2;
}

void reconnect_cut_pairs(BoundaryCuts&, int, InteriorCuts&, int, std::span<const int>,
                         std::span<const int>, int& status, std::array<float, 2>&,
                         std::array<float, 2>&) {
  status = 2;
}

}  // namespace quelm::model
