#include "qsl/backends/lua_refine_mesh.h"

#include <cstdint>
#include <vector>

#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/mesh_refine_region.h"
#include "model/db/point_search.h"
#include "qsl/runtime/qsl_conventions.h"

namespace quelm::qsl {

void lua_refine_mesh(float x, float y, int kind, int level, int& status, std::string& message) {
  status = 0;
  message.clear();
  // The region is looked up here first: the refinement itself reports a missing region only on
  // the message line, which a batch run does not see.
  std::vector<std::int32_t> elements;
  int key = 0, found = 1;
  switch (kind) {
    case kRefineSpel:
      model::find_se_at_xy(x, y, key, found);
      if (found != 0 || key == 0)
        return qsl_fail(1, "Data error: Delete all Mesh, Define Mesh or SE-Mesh again", status,
                        message);
      elements = model::se_element_keys(key);
      break;
    case kRefineSreg:
      model::find_upkeys_at_xy(x, y, key, found);
      if (found != 0) return qsl_fail(1, " Subregion not found!!", status, message);
      model::get_sr_ele(model::kByKey, key, elements);
      break;
    case kRefineWdg:
      model::find_wb_at_xy(x, y, key, found);
      if (found != 0) return qsl_fail(1, " Windings  not found!!", status, message);
      model::get_wb_ele(model::kByKey, key, elements);
      break;
    default: break;
  }
  if (elements.empty()) return qsl_fail(1, "No mesh found to refine", status, message);
  // A failed refinement puts back the model it found (from its own copy, with or without a
  // model file open).
  int success = 1;
  std::string limit;
  if (model::refine_region_mesh(x, y, kind, elements, success, level, &limit) != 0) {
    // A stop at the model's limits names the limit, as the mesh generation does.
    const std::string why = limit.empty() ? std::string() : ": " + limit;
    qsl_fail(1, "Refining not sucessful. Original mesh restored" + why, status, message);
  }
}

}  // namespace quelm::qsl
