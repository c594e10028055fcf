#include "model/templates/key_point_chains.h"

namespace quelm::model {

void def_nc_points(int, std::span<float>, std::span<float>, int, int& status) { status = 0; }

void def_nc_points_mirror(int, std::span<float>, std::span<float>, float, float) {}

}  // namespace quelm::model
