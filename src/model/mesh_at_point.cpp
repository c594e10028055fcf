// The mesher of a region at a point is not built yet: the call reports that nothing was meshed.
#include "model/mesh_at_point.h"

#include "app/mask_front.h"
#include "calc/control_state.h"

namespace quelm::model {

void mesh_se_at_point(float, float, int& status) {
  if (calc::control().ndchn_with_nodes == 0) return;
  if (status >= 0) write_mess(" Meshing at a point is not available in this version");
  status = 2;
}

}  // namespace quelm::model
