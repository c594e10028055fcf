/*
 * Turns a picked point into a list of elements, repairs boundary slivers there and then has the
 * elements bisected. The kind decides how the list is found; superelements and subregions also
 * fill `region`, which is what switches the sliver repair on. A copy of the model is taken before
 * the repair, because a failed refinement has to undo both steps. After success the pictures and
 * the mesh are redrawn.
 */
#include "model/mesh/mesh_refine_region.h"

#include <memory>

#include "base/messages.h"
#include "base/control_state.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/ele_refine.h"
#include "model/mesh/mesh_sliver.h"
#include "model/db/model_scans.h"
#include "model/chains/ndchn_loops.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"
#include "model/draw/winding_drawing.h"
#include "model/draw/picture_management.h"

namespace quelm::model {

namespace {
// Gives null for a status without a text of its own, 0 included, so the caller then writes nothing
// more.
const char* status_text(int status) {
  switch (status) {
    case 63:
      return "Maximum number of elements reached! ";
    case 64:
      return " PERIODICAL BOUNDARY CONDITION COULDNT BE COPIED";
    case 65:
      return "ERROR IN BISECTION. SIDE NOT FOUND";
    case 66:
      return "ERROR IN SWAP. SIDE NOT FOUND";
    case 67:
      return "NEW ELEMENT-KEYS IN SWAP ARE DIFFERENT FROM OLD ONES. ERROR!";
    default:
      return nullptr;
  }
}

}  // namespace

int refine_region_mesh(float x, float y, int kind, std::vector<std::int32_t>& elements,
                       int& success, int level, std::string* limit) {
  CtrlWordBlock& words = control().ctrl_word_block;
  words.set_integer(kWordMeshCompleteSaved, words.integer(kWordMeshComplete));

  // The region and its superelements.
  std::vector<std::int32_t> region;
  int key = 0, found = 1;
  if (kind == kRefineSuperelement) {
    find_se_at_xy(x, y, key, found);
    // `found` 1 with key 0 means that nothing lies at the point; the other failing combinations
    // are reported as damaged data.
    if (found != 0 || key == 0) {
      int answer = 1;
      model::message_n_unless_script(found == 1 && key == 0
                        ? "No Mesh at pointer location"
                        : "Data error: Delete all Mesh, Define Mesh or SE-Mesh again",
                    4, answer);
      return 0;
    }
    elements = se_element_keys(key);
    region.push_back(key);
  } else if (kind == kRefineSubregion) {
    find_upkeys_at_xy(x, y, key, found);
    if (found != 0) {
      write_mess(" Subregion not found!!");
      return 0;
    }
    // The lookups get the copy `sr`, so `key` still holds the picked subregion when the elements
    // are read again after the sliver repair.
    int sr = key;
    get_sr_se(kByKey, sr, region);
    sr = key;
    get_sr_ele(kByKey, sr, elements);
  } else if (kind == kRefineWinding) {
    find_wb_at_xy(x, y, key, found);
    if (found != 0) {
      write_mess(" Windings  not found!!");
      return 0;
    }
    // `region` stays empty for a winding, so its elements go to the refinement without sliver
    // repair.
    int wb = key;
    get_wb_ele(kByKey, wb, elements);
  }
  // This return gives 0 like a success and leaves `success` as it was; the caller can tell it by
  // the empty `elements`.
  if (elements.empty()) {
    write_mess("No mesh found to refine");
    return 0;
  }

  // The model as the call found it, put back if the refinement fails (its sliver repair
  // included). The copy is the refinement's own, in memory: it needs no work file, whose
  // snapshot may not have been written (no model file open, a failed write over an older
  // snapshot), and the temporary work buffer keeps the caller's undo copy (a menu's, over all
  // its changes since it took it).
  const bool refines = level - 1 >= 1;
  // With `level` 1 or less nothing is bisected and no copy is made, but the sliver repair below
  // still runs and its changes stay.
  const std::unique_ptr<ModelDb> at_call = refines ? db().clone() : nullptr;
  if (!region.empty()) {
    float far_x, far_y;
    point_beyond_model(10.0, far_x, far_y);
    std::vector<std::int32_t> outline, touched;
    int node = 0;
    find_ndchn_nearest_pt(far_x, far_y, node, outline);
    for (std::int32_t se : region) {
      std::vector<std::int32_t> list = se_element_keys(se);
      if (list.empty()) continue;
      // The first element stands for the whole superelement; the repair is called for triangles
      // (types 1 and 3) and skipped for quadrilaterals.
      const int type = db().ele_table.type[static_cast<std::size_t>(list.front())];
      if (type == 1 || type == 3) mesh_improve_se(se, list, touched, outline);
    }
    // The repair may have split elements, so the list gathered before it can be out of date.
    if (kind == kRefineSuperelement) {
      elements = se_element_keys(key);
    } else {
      int sr = key;
      get_sr_ele(kByKey, sr, elements);
    }
  }

  // One counter per element, in the same order as `elements`; `level` 3 asks for two bisections of
  // each.
  std::vector<std::int32_t> counters(elements.size(), level - 1);
  int status = 0;
  if (refines) {
    status = refine_ele_list(elements, counters, grf::view().graphics_on);
    if (status == kRefineLimit && limit != nullptr) *limit = refine_limit_text();
    if (status != 0) {
      // `at_call` is set here, since a nonzero status can arise only where `refines` is true. The
      // index must be marked stale afterwards, as it may describe the abandoned mesh.
      db().assign(*at_call);
      mesh_index_stale();
      success = 0;
      write_mess("Refining not sucessful. Original mesh restored");
    } else {
      model::redraw_pictures();
      model::draw_mesh();
    }
  }
  if (const char* text = status_text(status)) write_mess(text);
  return status;
}

}  // namespace quelm::model
