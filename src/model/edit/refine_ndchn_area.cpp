#include "model/edit/refine_ndchn_area.h"

#include "base/messages.h"
#include "model/db/db_node_chains.h"

namespace quelm::model {

void refine_ndchn_area(int count, const std::array<float, 10>&, const std::array<float, 10>&,
                       int& status, float angle, int& found, int mode, std::string& message) {
  status = 0;
  found = 0;
  if (count < 3) return;
  if (mode == -3 && angle == 0.0f) return;
  if (get_numnc() <= 0) {
    write_mess(" Node-chains not initialized yet !!");
    return;
  }
  status = 1;
  message = "refine_ndchn_area is not available in this version";
}

}  // namespace quelm::model
