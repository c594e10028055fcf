#include "model/chains/mesh_boundary_lists.h"

namespace quelm::model {

// Not walked yet: every node is reported as not on a usable boundary.
int mesh_boundary_node_list(int, std::vector<std::int32_t>& list) {
  list.clear();
  return 41;
}

int mesh_boundary_node_list_mid(int, std::vector<std::int32_t>& list) {
  list.clear();
  return 41;
}

}  // namespace quelm::model
