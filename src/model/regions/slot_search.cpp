/*
 * Counts slots by walking along the elements that a circle about the origin crosses. The radius
 * comes from the mean label point of the first winding's first subregion, or from the winding
 * tables when that mean is the origin; the permeabilities along the traced list then give the
 * count. The count goes to the shared winding state, the flags and angles to the caller's
 * WdgExtent, and both are reset before any early return.
 */
#include "model/regions/slot_search.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/geometry/coord_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/field_routines.h"
#include "model/db/model_db.h"
#include "model/regions/se_label_points.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {

namespace {

constexpr float kIronPerm = 1.02f;   // relative permeability from which an element is iron
constexpr float kCarryStart = 0.4f;  // value carried from element to element
constexpr float kRetryRadius = 0.98f;
constexpr int kMinCrossed = 3;

bool has_magnet(int ele) {
  const EleTable& t = db().ele_table;
  auto k = static_cast<std::size_t>(ele);
  return t.mag_1[k] != 0.0f || t.mag_2[k] != 0.0f;
}

// A stored reluctivity of 0 gives 0 instead of a division by zero, so such an element does not
// pass for iron.
float permeability(int ele) {
  float nu = db().ele_table.reluc_1[static_cast<std::size_t>(ele)];
  return nu == 0.0f ? 0.0f : 1.0f / nu;
}

std::vector<std::array<float, 2>> element_points(int ele) {
  EleNodes nodes{};
  int key = ele;
  int n = read_ele_nd(kByKey, key, nodes);
  std::vector<std::array<float, 2>> points;
  for (int i = 0; i < n; ++i) {
    float x, y;
    node_xy(nodes[static_cast<std::size_t>(i)], x, y);
    points.push_back({x, y});
  }
  return points;
}

}  // namespace

void get_wdg_extent(int mode, WdgExtent& e) {
  e = WdgExtent{};
  WindingState& ws = windings();
  ws.wdg_slot_count = 0;
  if (get_numel() <= 0 || get_numwb() <= 0) return;
  int wb = 0;
  set_wbptr(kFirstRecord, wb);
  if (wb == 0) return;

  std::vector<std::int32_t> subregions, ses;
  float cx = 0.0f, cy = 0.0f;
  if (get_wb_sr(wb, subregions) > 0) {
    int sr = subregions[0];
    if (get_sr_se(kByKey, sr, ses) > 0) {
      for (std::int32_t se : ses) {
        // get_se_center leaves x and y alone for a superelement without elements, so the zeros set
        // here enter the sum while the divisor still counts it.
        float x = 0.0f, y = 0.0f;
        get_se_center(se, x, y);
        cx += x;
        cy += y;
      }
      cx /= static_cast<float>(ses.size());
      cy /= static_cast<float>(ses.size());
    }
  }
  if (mode != kMachineRotating) return;
  if (cx == 0.0f && cy == 0.0f) {
    // A coil side whose label points average out at the axis (or that has no elements): the
    // first coil-side centre of the winding tables lies on the same coil circle.
    const CoilSideTab& cs = ws.coil_sides;
    if (cs.num_coil_sides > 0) {
      cx = cs.cs_x[0];
      cy = cs.cs_y[0];
    }
  }
  if (cx == 0.0f && cy == 0.0f) return;

  float r = std::sqrt(cx * cx + cy * cy);
  std::vector<std::int32_t> elements;
  int n = field_routines().trace_circle(r, elements);
  // Too few elements crossed: one more try on a circle 2 % smaller before giving up.
  if (n < kMinCrossed) n = field_routines().trace_circle(kRetryRadius * r, elements);
  if (n < kMinCrossed) return;

  // carry remembers the iron just left. Permeabilities 500, 1, 1, 500, 1 count 2: the first 1 lies
  // below 500, the second is compared with 0.4 and does not count again. A magnet resets carry
  // too, so air behind a magnet on iron is no slot.
  float carry = kCarryStart;
  int count = 0;
  for (int k = 0; k < n; ++k) {
    int ele = elements[static_cast<std::size_t>(k)];
    float mu = permeability(ele);
    if (mu >= kIronPerm) {
      carry = mu;
    } else {
      bool magnet = has_magnet(ele);
      if (k == 0 && !magnet) e.in_slot = 1;
      if (mu < carry && !magnet) ++count;
      carry = kCarryStart;
    }
  }
  if (count > 0) ws.wdg_slot_count = count;

  auto first = element_points(elements.front());
  auto last = element_points(elements[static_cast<std::size_t>(n - 1)]);
  for (const auto& p : first) {
    float rr, phi;
    cart_to_pol(p[0], p[1], rr, phi);
    e.phi_first = std::min(e.phi_first, phi);
  }
  for (const auto& p : last) {
    float rr, phi;
    cart_to_pol(p[0], p[1], rr, phi);
    while (phi < 0.0f) phi += kTwoPi;
    e.phi_last_max = std::max(e.phi_last_max, phi);
    e.phi_last_min = std::min(e.phi_last_min, phi);
  }
  // Nodes are compared by exact coordinates: a shared node gives the same floats both times, and
  // two nodes at one spot count as shared as well.
  for (const auto& p : first) {
    for (const auto& q : last) {
      if (p[0] == q[0] && p[1] == q[1]) e.open_end = 0;
    }
  }
}

}  // namespace quelm::model
