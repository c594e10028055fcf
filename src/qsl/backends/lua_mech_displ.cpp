/*
 * Runs the static mechanical calculation and answers queries for the displacements at a point. The
 * two sides meet in the mechanical work buffer: the calculation saves its state there, and a query
 * loads it back. For a query the displacements are put into the node table's vp_re (x) and vp_im
 * (y), where the selection code reads them. Since this overwrites the model in memory, both entry
 * points keep the user's model first and restore it before returning.
 */
#include "qsl/backends/lua_mech_displ.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "calc/fieldplot/colour_plot.h"
#include "calc/mech/mech_records.h"
#include "calc/mech/mech_strength.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/materials/mech_model_data.h"
#include "store/buffers/mech_work_buffer.h"
#include "store/buffers/model_keep.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl {

namespace {

constexpr const char* kBufferNotSaved = "Mechanical work buffer not saved";
constexpr int kBufferNotSavedStatus = 9;
// Search factor handed to the nearest-node lookup of the node selection.
constexpr float kDisplNodeSearchFactor = 1.0f;

// The superelement key is used without its sign, since the test needs the plain key.
bool displ_mech_element(const model::ModelDb& d, int element) {
  return model::se_is_mech(std::abs(d.ele_table.sekey[static_cast<std::size_t>(element)]));
}

// A node's entry of a per-node result array (0 beyond it).
float node_result_value(const std::vector<float>& v, int node) {
  // Nodes count from 1, so 0 is no node; the bounds test covers a result array shorter than the
  // node table.
  return node > 0 && static_cast<std::size_t>(node) < v.size() ? v[static_cast<std::size_t>(node)]
                                                               : 0.0f;
}

// The elements of the selection at the point; the status of a search that found nothing.
int selected_elements(float x, float y, int selection, std::vector<std::int32_t>& elements,
                      std::string& message) {
  int key = 0, status = 1;
  switch (selection) {
    case kSelectAll:
      elements = calc::get_all_ele_keys();
      return kDisplOk;
    case kSelectSubregion:
      model::find_upkeys_at_xy(x, y, key, status);
      // Both signs of a miss are tested, here and in the cases below: a status other than 0 and a
      // key of 0. Each range has its own status, so the script can tell what was not found.
      if (status != 0 || key == 0) {
        message = "Sub region not found";
        return kDisplNoSubregion;
      }
      model::get_sr_ele(model::kByKey, key, elements);
      return kDisplOk;
    case kSelectSuperelement:
      model::find_se_at_xy(x, y, key, status);
      if (status != 0 || key == 0) {
        message = "Super element not found";
        return kDisplNoSuperelement;
      }
      model::get_se_ele(model::kByKey, key, elements);
      return kDisplOk;
    case kSelectElement:
      model::find_ele_at_xy(x, y, key, status);
      if (status != 0 || key == 0) {
        message = "Element not found";
        return kDisplNoElement;
      }
      elements = {key};
      return kDisplOk;
    default:
      message = "Invalid range";
      return kDisplInvalidRange;
  }
}

// Expects the displacements already in the node table. The record holds position and displacement
// of the smallest magnitude in 0 to 3, of the largest in 4 to 7, and the mean components in 8 and
// 9.
int displacement_of_selection(float x, float y, int selection, DisplacementRecord& r,
                              std::string& message) {
  const model::NodTable& nd = model::db().nod_table;
  if (selection == kSelectNode) {
    int node = 0, status = 1;
    float nx = x, ny = y;
    model::find_nod_near_model(nx, ny, kDisplNodeSearchFactor, node, status);
    if (status != 0 || node == 0) {
      message = "Node not found";
      return kDisplNoNode;
    }
    const auto k = static_cast<std::size_t>(node);
    // A single node is smallest, largest and mean at once, so its values fill all three groups.
    r[0] = r[4] = nd.x[k];
    r[1] = r[5] = nd.y[k];
    r[2] = r[6] = r[8] = nd.vp_re[k];
    r[3] = r[7] = r[9] = nd.vp_im[k];
    return kDisplOk;
  }
  std::vector<std::int32_t> elements;
  const int status = selected_elements(x, y, selection, elements, message);
  if (status != kDisplOk) return status;
  double smallest = 1e32, largest = -1e32, sum_x = 0.0, sum_y = 0.0;
  long visits = 0;
  for (std::int32_t e : elements) {
    int key = e;
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      const float ux = nd.vp_re[k], uy = nd.vp_im[k];
      const double m = std::hypot(static_cast<double>(ux), static_cast<double>(uy));
      // The strict comparisons keep the first of equal magnitudes, so the order of the elements
      // decides which node is reported.
      if (m < smallest) {
        smallest = m;
        r[0] = nd.x[k];
        r[1] = nd.y[k];
        r[2] = ux;
        r[3] = uy;
      }
      if (m > largest) {
        largest = m;
        r[4] = nd.x[k];
        r[5] = nd.y[k];
        r[6] = ux;
        r[7] = uy;
      }
      // A node is counted once for each selected element that has it, so the mean is weighted. Two
      // triangles sharing an edge make 6 visits to 4 nodes: with ux = 1 at the shared nodes and 4
      // at the others the mean is (4 * 1 + 2 * 4) / 6 = 2, not 2.5.
      sum_x += ux;
      sum_y += uy;
      ++visits;
    }
  }
  // A selection without nodes has no mean: it stays 0.
  if (visits > 0) {
    r[8] = static_cast<float>(sum_x / static_cast<double>(visits));
    r[9] = static_cast<float>(sum_y / static_cast<double>(visits));
  }
  return kDisplOk;
}

}  // namespace

int lua_calc_mech_displ(std::string& message) {
  message.clear();
  // Taken before the solution runs, because that works in the model in memory.
  const store::ModelKeep user;
  int status = calc::mech_static_solution(message);
  // A failed calculation leaves the state of the last one that succeeded in the buffer.
  if (status == 0 && store::save_wrkbuf_mech() != store::kModelFileOk) {
    status = kBufferNotSavedStatus;
    message = kBufferNotSaved;
  }
  // Has to come after the save, which needs the calculated state still in memory; it runs after a
  // failure too.
  user.restore();
  // Reached with 0 only when both the calculation and the save succeeded.
  if (status == 0) model::mech_state().results_valid = 1;
  return status;
}

// Overwrites the node values of the model, so the caller must hold a copy to restore.
void load_mech_displacements() {
  store::rest_wrkbuf_mech();
  model::ModelDb& d = model::db();
  model::NodTable& nd = d.nod_table;
  // Clears what the fields held before; nodes without a mechanical element then read as not
  // displaced.
  std::fill(nd.vp_re.begin(), nd.vp_re.end(), 0.0f);
  std::fill(nd.vp_im.begin(), nd.vp_im.end(), 0.0f);
  const model::EleTable& el = d.ele_table;
  const calc::MechRecords& r = calc::mech_records();
  const model::MechState& m = model::mech_state();
  for (int e = 1; e <= el.hwm; ++e) {
    // The table may have free slots below its high-water mark, and elements of other superelements
    // carry no displacement.
    if (!el.in_use(e) || !displ_mech_element(d, e)) continue;
    int key = e;
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, key, nodes);
    for (int i = 0; i < n; ++i) {
      const int node = nodes[static_cast<std::size_t>(i)];
      const auto k = static_cast<std::size_t>(node);
      // Assigned, not added: a node shared by several elements gets the same sum each time. A
      // displacement of 2e-6 with a shift of 1e-6 gives 3e-6 however often the node is met.
      nd.vp_re[k] = node_result_value(r.displ_x, node) + m.node_shift_x(node);
      nd.vp_im[k] = node_result_value(r.displ_y, node) + m.node_shift_y(node);
    }
  }
}

int lua_get_displacement(float x, float y, int selection, DisplacementRecord& results,
                         std::string& message) {
  message.clear();
  results.fill(0.0f);
  // These presets remain when nothing is found, so a failed query returns 1e32 and -1e32 as
  // displacements, with positions and means 0.
  results[2] = results[3] = 1e32f;
  results[6] = results[7] = -1e32f;
  const store::ModelKeep user;
  load_mech_displacements();
  const int status = displacement_of_selection(x, y, selection, results, message);
  // Runs whatever the status, so a failed search also gives the user's model back.
  user.restore();
  return status;
}

}  // namespace quelm::qsl
