/*
 * Works out which subregions lie inside and outside each press-fit joint, then moves the inner
 * parts towards their twins. The calls build on each other: joint_centroid_sr fills centroid_sr,
 * joint_sides reads it to fill the inner and outer lists, and align_joint_parts reads the inner
 * lists. align_joint_parts runs thermal_node_expansion itself before it measures offsets. Both of
 * these change the coordinates in the node table in place and add up the moves in the shift arrays
 * of mech_state.
 */
#include "model/pressfit/joint_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/geometry/coord_helpers.h"
#include "model/materials/mech_model_data.h"
#include "model/pressfit/press_fit_joints.h"

namespace quelm::model {

namespace joint_sides_detail {

constexpr float kRingTolerance = 0.001f;
constexpr float kSameAngle = 0.001f;
constexpr double kAlignTolerance = 1e-6;
constexpr int kAlignPasses = 99;
constexpr int kMaxSubregionKey = 1000;

int element_subregion(int element) {
  const ModelDb& d = db();
  // The superelement link may be negative, so its sign is dropped; the result 0 means no subregion
  // and is not counted by joint_sides.
  const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(element)]);
  if (se <= 0 || !d.se_table.in_use(se)) return 0;
  return d.se_table.srkey[static_cast<std::size_t>(se)];
}

// The point at radius r cos(phi - phi0) on the ray of angle phi0.
void project_on_ray(float phi0, float& x, float& y) {
  // This is the perpendicular foot on the ray: (3, 4) with phi0 0 has r 5 and cosine 0.6, which
  // gives (3, 0).
  float r = 0.0f, phi = 0.0f;
  cart_to_pol(x, y, r, phi);
  pol_to_cart(r * std::cos(phi - phi0), phi0, x, y);
}

// The polar angle of the last constrained node of the joint; false when there is none.
bool last_constrained_angle(const std::vector<std::int32_t>& nodes, float& phi0) {
  const NodTable& nt = db().nod_table;
  bool found = false;
  for (std::int32_t n : nodes)
    if (nt.bc[static_cast<std::size_t>(n)] != 0) {
      float r = 0.0f;
      cart_to_pol(nt.x[static_cast<std::size_t>(n)], nt.y[static_cast<std::size_t>(n)], r, phi0);
      found = true;
    }
  return found;
}

}  // namespace joint_sides_detail

void joint_centroid_sr(JointSides& sides) {
  using namespace joint_sides_detail;
  sides.centroid_sr.fill(0);
  const NodTable& nt = db().nod_table;
  for (int j = 0; j < joint_count(); ++j) {
    const std::vector<std::int32_t> nodes = joint_nodes(j);
    if (nodes.empty()) continue;
    bool constrained = false;
    // The tiny start value keeps the divisions below defined when the joint nodes sit at the
    // origin.
    double sx = 0.0, sy = 0.0, radius = 1e-12;
    for (std::int32_t n : nodes) {
      const auto k = static_cast<std::size_t>(n);
      if (nt.bc[k] != 0) constrained = true;
      sx += nt.x[k];
      sy += nt.y[k];
      radius += std::hypot(static_cast<double>(nt.x[k]), static_cast<double>(nt.y[k]));
    }
    const double mx = sx / static_cast<double>(nodes.size());
    const double my = sy / static_cast<double>(nodes.size());
    // The centroid is set against the sum of the radii: 100 nodes at radius 50 give 5000, so a
    // centroid less than 5 off on both axes counts as a ring.
    const bool ring = std::fabs(mx) / radius < kRingTolerance && std::fabs(my) / radius < kRingTolerance;
    if (ring) constrained = true;
    bool at_mean = !constrained;
    if (control().coord_system == kCoordPolar) {
      std::vector<float> angles;
      for (std::int32_t n : nodes) {
        const auto k = static_cast<std::size_t>(n);
        if (std::abs(nt.bc[k]) != 6) continue;
        float r = 0.0f, phi = 0.0f;
        cart_to_pol(nt.x[k], nt.y[k], r, phi);
        angles.push_back(phi);
        if (angles.size() == 2) break;
      }
      // Two nodes with code 6 or -6 at the same angle allow the lookup although the joint is
      // constrained; a ring stays excluded. Only the first two such nodes are compared.
      if (angles.size() == 2 && std::fabs(angles[0] - angles[1]) < kSameAngle) at_mean = !ring;
    }
    if (!at_mean) continue;
    int sr = 0, status = 1;
    find_upkeys_at_xy(static_cast<float>(mx), static_cast<float>(my), sr, status);
    sides.centroid_sr[static_cast<std::size_t>(j)] = status == 0 ? sr : 0;
  }
}

int joint_sides(JointSides& sides, std::string& message) {
  using namespace joint_sides_detail;
  const int joints = joint_count();
  sides.inner_count.fill(0);
  sides.outer_count.fill(0);
  // 1., 2. Incidences and the touching subregions (ascending keys).
  std::vector<std::vector<std::int32_t>> touching(static_cast<std::size_t>(joints));
  std::vector<int> joints_of(kMaxSubregionKey + 1, 0);
  std::vector<std::int32_t> elements;
  for (int j = 0; j < joints; ++j) {
    std::vector<int> count(kMaxSubregionKey + 1, 0);
    for (std::int32_t n : joint_nodes(j)) {
      get_nd_ele_all(n, elements);
      for (std::int32_t e : elements) {
        const int sr = element_subregion(e);
        if (sr > 0 && sr <= kMaxSubregionKey) ++count[static_cast<std::size_t>(sr)];
      }
    }
    // One element meeting the joint at one node gives a count of 1 and does not make its subregion
    // touch; an element with two joint nodes, or two elements at one node, already gives 2.
    for (int sr = 1; sr <= kMaxSubregionKey; ++sr)
      if (count[static_cast<std::size_t>(sr)] > 1) {
        touching[static_cast<std::size_t>(j)].push_back(sr);
        ++joints_of[static_cast<std::size_t>(sr)];
      }
    if (touching[static_cast<std::size_t>(j)].size() > static_cast<std::size_t>(kMaxJointSides)) {
      message = "Joint " + std::to_string(j + 1) + " touches more than 5 subregions";
      return kJointSidesTooMany;
    }
  }
  std::vector<bool> resolved(static_cast<std::size_t>(joints), false);
  auto resolve = [&](int j, int inner) {
    const auto u = static_cast<std::size_t>(j);
    resolved[u] = true;
    sides.inner_count[u] = 1;
    sides.inner[u][0] = inner;
    int k = 0;
    for (std::int32_t sr : touching[u])
      if (sr != inner) sides.outer[u][static_cast<std::size_t>(k++)] = sr;
    sides.outer_count[u] = k;
  };
  auto touches = [&](int j, int sr) {
    const auto& t = touching[static_cast<std::size_t>(j)];
    return std::find(t.begin(), t.end(), sr) != t.end();
  };
  // 3. The seed.
  int source = -1;
  for (int j = 0; j < joints && source < 0; ++j) {
    const int c = sides.centroid_sr[static_cast<std::size_t>(j)];
    // A seed must touch its own joint and no other. Let joint 1 touch subregions 1 and 2, joint 2
    // touch 2 and 3, with centroid subregions 1 and 2: subregion 1 seeds joint 1, whose outer 2
    // then becomes the inner side of joint 2, leaving 3 outside.
    if (c != 0 && touches(j, c) && joints_of[static_cast<std::size_t>(c)] == 1) {
      resolve(j, c);
      source = j;
    }
  }
  if (source < 0) {
    if (joints == 0) return 0;
    // Without a seed the last joint becomes a source with empty lists, so the loop below stops at
    // once and all counts stay 0.
    source = joints - 1;
    resolved[static_cast<std::size_t>(source)] = true;
  }
  // 4., 5. Propagation through the outer subregions; joints it cannot reach keep no sides.
  for (;;) {
    // The search goes out from the joint resolved last, not from earlier ones, and takes the
    // lowest joint index that fits. Each turn resolves one more joint, so the loop ends.
    const auto us = static_cast<std::size_t>(source);
    int next = -1, inner = 0;
    for (int j = 0; j < joints && next < 0; ++j) {
      if (resolved[static_cast<std::size_t>(j)] || sides.centroid_sr[static_cast<std::size_t>(j)] == 0)
        continue;
      for (int k = 0; k < sides.outer_count[us]; ++k)
        if (touches(j, sides.outer[us][static_cast<std::size_t>(k)])) {
          next = j;
          inner = sides.outer[us][static_cast<std::size_t>(k)];
          break;
        }
    }
    if (next < 0) break;
    resolve(next, inner);
    source = next;
  }
  return 0;
}

int thermal_node_expansion() {
  MechState& ms = mech_state();
  // Only the recorded shift is reset; the coordinates are expanded from where they stand, so a
  // second call expands them again.
  ms.clear_node_shift();
  ModelDb& d = db();
  NodTable& nt = d.nod_table;
  int status = 0;
  std::vector<std::int32_t> elements;
  for (int n = 1; n <= nt.hwm; ++n) {
    if (!nt.in_use(n)) continue;
    int node = n;
    read_nd_ele(kByKey, node, kMaxNodes, elements);
    if (elements.empty()) continue;
    // With 4 elements, 2 of them active at 120 degrees and 1.2e-5, e becomes 6e-4 and a node at x
    // = 50 moves by 0.03.
    const double m = static_cast<double>(elements.size());
    double e = 0.0;
    bool first = true;
    double t1 = 0.0, a1 = 0.0;
    for (std::int32_t el : elements) {
      const int se = std::abs(d.ele_table.sekey[static_cast<std::size_t>(el)]);
      if (!se_is_mech(se)) continue;
      const double t = d.se_table.temperature[static_cast<std::size_t>(se)];
      const double a = d.se_table.expansion[static_cast<std::size_t>(se)];
      if (first) {
        t1 = t;
        a1 = a;
        first = false;
      } else if (std::fabs(a - a1) > std::fabs(0.001 * a1) || std::fabs(t - t1) > std::fabs(0.001 * t1)) {
        // More than 0.1 percent off the first active element sets the status, but the averaging
        // goes on.
        status = 1;
      }
      e += (t - 20.0) * a / m;
    }
    const auto k = static_cast<std::size_t>(n);
    const float dx = static_cast<float>(e * nt.x[k]), dy = static_cast<float>(e * nt.y[k]);
    ms.shift_x[k] = dx;
    ms.shift_y[k] = dy;
    nt.x[k] += dx;
    nt.y[k] += dy;
  }
  return status;
}

int align_joint_parts(const JointSides& sides) {
  using namespace joint_sides_detail;
  const int status = thermal_node_expansion();
  if (status == 1) write_mess("ELEMENTS ON NODE HAS DIFFERENT TEMP. EXPANSION");
  NodTable& nt = db().nod_table;
  MechState& ms = mech_state();
  const int joints = joint_count();
  // The inner part of each joint: the nodes of all elements of its inner subregions.
  std::vector<std::vector<std::int32_t>> parts(static_cast<std::size_t>(joints));
  std::vector<bool> own_inside(static_cast<std::size_t>(joints), false);
  for (int j = 0; j < joints; ++j) {
    const auto u = static_cast<std::size_t>(j);
    if (sides.inner_count[u] < 1) continue;
    std::unordered_set<std::int32_t> seen;
    for (int k = 0; k < sides.inner_count[u]; ++k) {
      int sr = sides.inner[u][static_cast<std::size_t>(k)];
      std::vector<std::int32_t> ses;
      get_sr_se(kByKey, sr, ses);
      for (std::int32_t se : ses)
        for (std::int32_t e : se_element_keys(se)) {
          int key = e;
          EleNodes en{};
          const int count = read_ele_nd(kByKey, key, en);
          // The set admits a node shared by several elements once; listed twice, it would be
          // translated twice per pass.
          for (int i = 0; i < count; ++i)
            if (seen.insert(en[static_cast<std::size_t>(i)]).second)
              parts[u].push_back(en[static_cast<std::size_t>(i)]);
        }
    }
    // Tells whether the inner part holds the joint's own nodes, which sets the direction of the
    // move below.
    for (std::int32_t n : joint_nodes(j))
      if (seen.count(n) != 0) own_inside[u] = true;
  }
  double measure = 1.0;
  // Moving the part of one joint can disturb another joint that shares nodes with it, hence the
  // repeated passes. The measure is taken before each move, so the loop ends after a pass that
  // found the offsets small, or at the pass limit.
  for (int pass = 0; pass < kAlignPasses && measure > kAlignTolerance; ++pass) {
    measure = 0.0;
    for (int j = 0; j < joints; ++j) {
      const auto u = static_cast<std::size_t>(j);
      if (sides.inner_count[u] < 1) continue;
      const std::vector<std::int32_t> nodes = joint_nodes(j);
      double nx = 0.0, ny = 0.0, px = 0.0, py = 0.0;
      int pairs = 0;
      for (std::int32_t n : nodes) {
        const auto k = static_cast<std::size_t>(n);
        const int p = std::abs(nt.per_nd[k]);
        // A joint node without a twin enters the partner centroid at its own place.
        const auto kp = p > 0 && nt.in_use(p) ? static_cast<std::size_t>(p) : k;
        nx += nt.x[k];
        ny += nt.y[k];
        px += nt.x[kp];
        py += nt.y[kp];
        ++pairs;
      }
      if (pairs == 0) continue;
      float cnx = static_cast<float>(nx / pairs), cny = static_cast<float>(ny / pairs);
      float cpx = static_cast<float>(px / pairs), cpy = static_cast<float>(py / pairs);
      float phi0 = 0.0f;
      if (last_constrained_angle(nodes, phi0)) {
        // With both centroids on the same ray the offset runs along it, so the translation keeps
        // nodes of that ray on it.
        project_on_ray(phi0, cnx, cny);
        project_on_ray(phi0, cpx, cpy);
      }
      double dx = static_cast<double>(cpx) - cnx, dy = static_cast<double>(cpy) - cny;
      const double p_len = std::hypot(static_cast<double>(cpx), static_cast<double>(cpy));
      if (p_len > 0.0) measure = std::max(measure, std::hypot(dx, dy) / p_len);
      // The offset points from the joint nodes to the twins. With centroids at x = 10 and 10.2, a
      // part holding the joint nodes moves by +0.2; otherwise it moves by -0.2, bringing the twins
      // to the joint nodes.
      if (!own_inside[u]) {
        dx = -dx;
        dy = -dy;
      }
      for (std::int32_t n : parts[u]) {
        const auto k = static_cast<std::size_t>(n);
        nt.x[k] = static_cast<float>(nt.x[k] + dx);
        nt.y[k] = static_cast<float>(nt.y[k] + dy);
        // Added to the thermal shift already stored, so the arrays hold the total move of the
        // node.
        ms.shift_x[k] = static_cast<float>(ms.shift_x[k] + dx);
        ms.shift_y[k] = static_cast<float>(ms.shift_y[k] + dy);
      }
    }
  }
  return status;
}

}  // namespace quelm::model
