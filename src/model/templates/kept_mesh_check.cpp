#include "model/templates/kept_mesh_check.h"

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/templates/template_state.h"

namespace quelm::model {

KeptMeshCheck::KeptMeshCheck() : new_machines_(state().model.templates->new_machines_started) {
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int type = 0;
    float x = 0.0f, y = 0.0f;
    get_ele_centre(k, type, x, y);
    kept_.push_back({k, x, y});
  }
}

int KeptMeshCheck::lost() const {
  if (state().model.templates->new_machines_started != new_machines_) return 0;
  const EleTable& t = db().ele_table;
  int lost = 0;
  for (const Kept& e : kept_) {
    if (!t.in_use(e.key)) {
      ++lost;
      continue;
    }
    int type = 0;
    float x = 0.0f, y = 0.0f;
    get_ele_centre(e.key, type, x, y);
    if (x != e.x || y != e.y) ++lost;
  }
  return lost;
}

std::string KeptMeshCheck::refusal(int lost) const {
  if (lost <= 0) return {};
  return " Overlaps the model: would remove " + std::to_string(lost) + " of its " +
         std::to_string(kept_.size()) + " elements; nothing built ";
}

std::string KeptMeshCheck::removal(int lost) const {
  if (lost <= 0) return {};
  return " The holes removed " + std::to_string(lost) + " of the model's " +
         std::to_string(kept_.size()) + " elements; mesh the part again ";
}

}  // namespace quelm::model
