#include "model/transform/linear_reconnect.h"

namespace quelm::model {

// Not joined yet: the move is reported as failed.
void reconnect_linear_move(BoundaryCuts&, int&, InteriorCuts&, int&, int, std::span<const float>,
                           std::span<const float>, std::span<const int>, float, float,
                           int& status, int, const std::array<std::int32_t, 4>&) {
  status = 100;
}

}  // namespace quelm::model
