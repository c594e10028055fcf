#include "calc/ident/template/wdg_axis_centre.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "model/db/db_access.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/mesh/mesh_order.h"
#include "model/regions/subregions.h"
#include "model/windings/coil_centres.h"

namespace quelm::calc {

namespace wdg_axis_centre_detail {

// 1 / nu_r above this makes an element iron.
constexpr float kIronPermeability = 50.0f;

int pole_pairs() { return state().base.machine->num_pol_pair; }

// Radius and polar angle of the centre of a coil side.
void coil_side_centre(int sr, float& r, float& phi) {
  float x = 0.0f, y = 0.0f;
  model::get_sr_centre(sr, x, y);
  model::cart_to_pol(x, y, r, phi);
}

int direction_code(int sr) {
  model::SrAttributes a;
  std::vector<std::int32_t> elements;
  model::sr_attributes(1, sr, a, elements);
  return a.dir;
}

bool is_iron(int ele) {
  const model::EleTable& t = model::db().ele_table;
  const float nu = t.reluc_1[static_cast<std::size_t>(ele)];
  return nu > 0.0f && 1.0f / nu > kIronPermeability;
}

// The polar angles of the nodes of an element, each brought into [lower, lower + 2 pi].
std::vector<float> node_angles(int ele, float lower) {
  model::EleNodes nodes{};
  int key = ele;
  const int n = std::min(model::read_ele_nd(model::kByKey, key, nodes),
                         model::ele_type_nodes(
                             model::db().ele_table.type[static_cast<std::size_t>(ele)]));
  std::vector<float> angles;
  for (int i = 0; i < n; ++i) {
    float x = 0.0f, y = 0.0f, r, phi;
    model::node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    model::cart_to_pol(x, y, r, phi);
    angles.push_back(model::norm_angle_from(phi, lower));
  }
  return angles;
}

// The mean of the node angles of an element, in [lower, lower + 2 pi]. The nodes are taken on
// the branch of the first one, so that an element across the end of that range (the element
// opposite the coil side of a full ring) keeps its place instead of landing in the middle.
float mean_node_angle(int ele, float lower) {
  const std::vector<float> first = node_angles(ele, lower);
  if (first.empty()) return 0.0f;
  const std::vector<float> a = node_angles(ele, first.front() - kPi);
  float mean = std::accumulate(a.begin(), a.end(), 0.0f) / static_cast<float>(a.size());
  return model::norm_angle_from(mean, lower);
}

struct GapElement {
  int key = 0;
  float psi = 0.0f;  // mean node angle
};

// The slot opening around the coil side at (r, phi): true with its middle (mechanical) when
// iron elements bound the non-iron run through the element nearest phi on both sides.
bool slot_middle(float r, float phi, float& middle) {
  std::vector<std::int32_t> keys;
  const int m = find_ele_at_radius(kEleAcross, r, keys);
  const float lower = phi - kPi;
  std::vector<GapElement> ring;
  ring.reserve(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    const int ele = keys[static_cast<std::size_t>(i)];
    ring.push_back({ele, mean_node_angle(ele, lower)});
  }
  std::stable_sort(ring.begin(), ring.end(),
                   [](const GapElement& u, const GapElement& v) { return u.psi < v.psi; });
  if (m < 2) return false;
  std::size_t f = 0;
  while (f + 1 < ring.size() &&
         std::fabs(ring[f + 1].psi - phi) < std::fabs(ring[f].psi - phi)) {
    ++f;
  }
  // Up: the last non-iron element before the first iron one.
  std::size_t up = f + 1;
  while (up < ring.size() && !is_iron(ring[up].key)) ++up;
  if (up >= ring.size()) return false;
  // Down: the first non-iron element after the iron one below.
  std::size_t down = f;
  bool found = false;
  while (down > 0) {
    --down;
    if (is_iron(ring[down].key)) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  const std::vector<float> upper = node_angles(ring[up - 1].key, lower);
  const std::vector<float> lowest = node_angles(ring[down + 1].key, lower);
  if (upper.empty() || lowest.empty()) return false;
  const float m_up = *std::max_element(upper.begin(), upper.end());
  const float o_dn = *std::min_element(lowest.begin(), lowest.end());
  middle = (m_up + o_dn) / 2.0f;
  return true;
}

}  // namespace wdg_axis_centre_detail

namespace wac = wdg_axis_centre_detail;

float calc_wdg_axis(int key, float& axis) {
  const auto p = static_cast<float>(wac::pole_pairs());
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(key, subregions);
  float sx = 0.0f, sy = 0.0f;
  for (const std::int32_t sr : subregions) {
    float r, phi;
    wac::coil_side_centre(sr, r, phi);
    float theta = p * phi;
    if (wac::direction_code(sr) == kSrDirNegative) theta -= kPi;
    model::norm_angle_2pi(theta);
    float ux, uy;
    model::pol_to_cart(1.0f, theta, ux, uy);
    sx += ux;
    sy += uy;
  }
  float r, phi;
  model::cart_to_pol(sx, sy, r, phi);
  axis = phi + kHalfPi;
  return model::norm_angle_2pi(axis);
}

float calc_wdg_centre_angles(std::span<const std::int32_t> wdg_keys) {
  const auto p = static_cast<float>(wac::pole_pairs());
  float last_phi = 0.0f;
  for (const std::int32_t wb : wdg_keys) {
    std::vector<std::int32_t> subregions;
    model::get_wb_sr(wb, subregions);
    for (const std::int32_t sr : subregions) {
      float r, phi, middle;
      wac::coil_side_centre(sr, r, phi);
      last_phi = phi;
      if (wac::slot_middle(r, phi, middle)) return p * middle;
    }
  }
  return last_phi;
}

}  // namespace quelm::calc
