// Stand-in: the diagonal swap and the node smoothing belong to the superelement services,
// which are not built yet. The mesh is left as the generator made it.
#include "model/mesh_swap_smooth.h"

namespace quelm::model {

int swap_ele_diagonals(std::span<const std::int32_t>, int) { return 0; }

int collect_smooth_nodes(std::span<const std::int32_t>, int, int) { return 0; }

}  // namespace quelm::model
