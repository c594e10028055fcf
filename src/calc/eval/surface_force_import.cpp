/*
 * Replaces the node loads of the mechanical model by magnetic surface forces. A search collects
 * the air elements that share nodes with mechanically active elements; each such node is then
 * displaced virtually in each of its air elements, and the resulting forces are summed per node.
 * The old loads must be deleted before the summing starts, since the forces are added to what is
 * stored.
 */
#include "calc/eval/surface_force_import.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/eval/virtual_work_force.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/draw/model_drawing.h"
#include "model/draw/picture_management.h"
#include "model/materials/mech_model_data.h"
#include "model/mechload/mech_loads.h"

namespace quelm::calc {

namespace {

constexpr float kSurfaceAirReluctivity = 0.99f;
constexpr int kSurfaceNodeElementsMax = 1000;
constexpr int kSurfaceAirColour = 3;
// The virtual-work force is per metre of axial length; node forces are per millimetre.
constexpr double kSurfaceForcePerMm = 0.001;

// Relative reluctivity is 1 in air and about 0.001 for a permeability of 1000, so 0.99 separates
// them. calc_force_dens_vw refuses elements by the same limit, so the two must be changed
// together.
bool surface_air_element(const model::EleTable& el, std::size_t k) {
  return std::fabs(el.reluc_1[k]) > kSurfaceAirReluctivity && std::fabs(el.reluc_2[k]) > kSurfaceAirReluctivity &&
         el.mag_1[k] == 0.0f && el.mag_2[k] == 0.0f;
}

bool surface_mech_element(const model::ModelDb& d, int element) {
  // The use check comes first, so the superelement key of a free element slot is never evaluated.
  if (!d.ele_table.in_use(element)) return false;
  return model::se_is_mech(std::abs(d.ele_table.sekey[static_cast<std::size_t>(element)]));
}

}  // namespace

void find_surface_force_elements(SurfaceForceElements& found) {
  found = SurfaceForceElements{};
  const model::ModelDb& d = model::db();
  const model::EleTable& el = d.ele_table;
  std::vector<std::int32_t> touching;
  for (int key = 1; key <= el.hwm; ++key) {
    const auto k = static_cast<std::size_t>(key);
    if (!el.in_use(key) || !surface_air_element(el, k)) continue;
    int ele = key;
    model::EleNodes nodes{};
    const int n = model::read_ele_nd(model::kByKey, ele, nodes);
    std::vector<std::int32_t> interface;
    for (int i = 0; i < n; ++i) {
      int node = nodes[static_cast<std::size_t>(i)];
      model::read_nd_ele(model::kByKey, node, kSurfaceNodeElementsMax, touching);
      // One mechanically active neighbour is enough. The second condition keeps a node from being
      // listed twice, which would add its force twice.
      if (std::any_of(touching.begin(), touching.end(),
                      [&](std::int32_t e) { return surface_mech_element(d, e); }) &&
          std::find(interface.begin(), interface.end(), node) == interface.end())
        interface.push_back(node);
    }
    if (interface.empty()) continue;
    // The limit is tested before either list grows, so elements and nodes stay paired by index.
    // Elements with higher keys are left out once 70000 are stored.
    if (found.elements.size() == static_cast<std::size_t>(kMaxSurfaceForceElements)) break;
    found.elements.push_back(key);
    found.nodes.push_back(std::move(interface));
  }
}

int lua_get_surface_forces(std::string& message) {
  message.clear();
  model::redraw_pictures();
  SurfaceForceElements found;
  find_surface_force_elements(found);
  for (std::int32_t e : found.elements) model::draw_ele_fill(model::kByKey, e, kSurfaceAirColour, 0);

  model::lua_del_forces();
  // Earlier mechanical results belong to the loads just deleted.
  model::mech_state().results_valid = 0;
  for (std::size_t j = 0; j < found.elements.size(); ++j) {
    for (std::int32_t node : found.nodes[j]) {
      std::array<float, 2> force{};
      int error = 0;
      // Nodes are passed one at a time because calc_force_dens_vw moves all nodes it is given
      // together and returns a single force for them.
      const std::int32_t one[1] = {node};
      calc_force_dens_vw(force, found.elements[j], one, error);
      float& fx = model::force_x(node);
      float& fy = model::force_y(node);
      // A node between two air elements giving 200 and 300 N per metre ends with 0.2 + 0.3 = 0.5 N
      // per mm. An element that is refused returns zero force and adds nothing.
      fx = static_cast<float>(fx + force[0] * kSurfaceForcePerMm);
      fy = static_cast<float>(fy + force[1] * kSurfaceForcePerMm);
    }
  }
  model::set_window_ndchn(1);
  model::draw_node_forces();
  return 0;
}

}  // namespace quelm::calc
