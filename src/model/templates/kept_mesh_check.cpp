#include "model/templates/kept_mesh_check.h"

#include <cstdlib>

#include "base/program_state.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh/element_geometry.h"
#include "model/templates/template_state.h"

namespace quelm::model {

namespace {

// The subregion of the element's superelement (0 for none).
int kept_subregion_of(int element) {
  const int se = std::abs(db().ele_table.sekey[static_cast<std::size_t>(element)]);
  const SeTable& s = db().se_table;
  return s.in_use(se) ? s.srkey[static_cast<std::size_t>(se)] : 0;
}

}  // namespace

KeptMeshCheck::KeptMeshCheck() : new_machines_(state().model.templates->new_machines_started) {
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    ++elements_;
    int type = 0;
    float x = 0.0f, y = 0.0f;
    get_ele_centre(k, type, x, y);
    const auto K = static_cast<std::size_t>(k);
    const int subregion = kept_subregion_of(k);
    // Air of no subregion (the bore of a whole stator, say) is room, not a part: a rotor laid
    // into it takes its place.
    const bool room = t.reluc_1[K] == 1.0f && t.mag_1[K] == 0.0f && t.mag_2[K] == 0.0f &&
                      subregion == 0;
    if (room) continue;
    kept_.push_back({k, x, y, t.reluc_1[K], subregion});
  }
}

int KeptMeshCheck::lost() const {
  if (state().model.templates->new_machines_started != new_machines_) return 0;
  const EleTable& t = db().ele_table;
  int lost = 0;
  for (const Kept& e : kept_) {
    // The element as it was, or a new mesh of the same material where it lay (a part that
    // joins the model meshes the band they share anew).
    if (t.in_use(e.key)) {
      int type = 0;
      float x = 0.0f, y = 0.0f;
      get_ele_centre(e.key, type, x, y);
      if (x == e.x && y == e.y) continue;
    }
    int key = 0, status = 1;
    find_ele_at_xy(e.x, e.y, key, status);
    if (status == 0 && key > 0 && t.reluc_1[static_cast<std::size_t>(key)] == e.reluc &&
        kept_subregion_of(key) == e.subregion)
      continue;
    ++lost;
  }
  return lost;
}

std::string KeptMeshCheck::refusal(int lost) const {
  if (lost <= 0) return {};
  return " Overlaps the model: would remove " + std::to_string(lost) + " of its " +
         std::to_string(elements_) + " elements; nothing built ";
}

std::string KeptMeshCheck::removal(int lost) const {
  if (lost <= 0) return {};
  return " The holes removed " + std::to_string(lost) + " of the model's " +
         std::to_string(elements_) + " elements; mesh the part again ";
}

}  // namespace quelm::model
