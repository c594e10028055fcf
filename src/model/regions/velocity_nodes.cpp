#include "model/regions/velocity_nodes.h"

namespace quelm::model {

void se_velocity_nodes(int& status, int& count) {
  // Slim elements are left as they are: no node is marked and nothing is simplified.
  status = 0;
  count = 0;
}

}  // namespace quelm::model
