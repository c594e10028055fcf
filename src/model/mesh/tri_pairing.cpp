/*
 * Merges neighbouring triangles of one superelement into quadrilaterals in a single sweep over a
 * list taken at the start. The list, the areas and the position map share one index: the map leads
 * from a neighbour's key to its list entry, and an entry overwritten with kPaired is skipped for
 * the rest of the sweep. Each merge takes what it needs from the two triangles, deletes both, then
 * writes the new element and links it to the superelement and its four corners.
 */
#include "model/mesh/tri_pairing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_superelements.h"
#include "model/mesh/element_geometry.h"

namespace quelm::model {

namespace {

constexpr std::int32_t kPaired = -1;

double node_distance(int a, int b) {
  float xa = 0, ya = 0, xb = 0, yb = 0;
  node_xy(a, xa, ya);
  node_xy(b, xb, yb);
  return std::hypot(static_cast<double>(xb) - xa, static_cast<double>(yb) - ya);
}

}  // namespace

void pair_triangles(int se) {
  std::vector<std::int32_t> elements;
  int key = se;
  get_se_ele(kByKey, key, elements);

  // The triangles with their areas, and where each stands in the list.
  std::vector<std::int32_t> list;
  std::vector<float> areas;
  std::unordered_map<std::int32_t, std::size_t> position;
  for (std::int32_t e : elements) {
    int ek = e, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele(kByKey, ek, type, sekey, r1, r2, m1, m2);
    if (type != 1) continue;
    position[e] = list.size();
    list.push_back(e);
    areas.push_back(calc_ele_area(1, e));
  }
  if (list.empty()) return;
  const auto [lo, hi] = std::minmax_element(areas.begin(), areas.end());
  const float a_min = *lo, a_max = *hi;
  const float spread = a_max - a_min, ratio = spread / a_max;
  float threshold = 1.1f * a_max;  // every triangle
  // With areas from 0.2 to 10 the spread is 9.8 and the ratio 0.98, so triangles up to 0.2 + 0.6 *
  // 9.8 = 6.08 may start a pair; from 2 to 10 the ratio is 0.8 and the limit 9. The limit holds
  // for the triangle that starts a pair, not for its partner.
  if (ratio > 0.9f) {
    threshold = a_min + 0.6f * spread;
  } else if (ratio > 0.75f) {
    threshold = 0.9f * a_max;
  }

  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::int32_t t = list[k];
    if (t == kPaired || areas[k] > threshold) continue;
    int tk = t;
    EleNodes nodes{};
    if (read_ele_nd(kByKey, tk, nodes) < 3) continue;
    // The last edge with an unpaired triangle of this superelement across it decides.
    int edge = -1;
    std::int32_t partner = 0;
    int far = 0;
    bool passes = false;
    for (int i = 0; i < 3; ++i) {
      const int a = nodes[static_cast<std::size_t>(i)], b = nodes[static_cast<std::size_t>((i + 1) % 3)];
      const int opposite = nodes[static_cast<std::size_t>((i + 2) % 3)];
      const int other = get_ele_nbr_other(t, a, b);
      if (other == 0) continue;
      auto at = position.find(other);
      if (at == position.end() || list[at->second] == kPaired) continue;
      int ok = other, type = 0, sekey = 0;
      float r1, r2, m1, m2;
      read_ele(kByKey, ok, type, sekey, r1, r2, m1, m2);
      if (type != 1 || sekey != se) continue;
      EleNodes theirs{};
      read_ele_nd(kByKey, ok, theirs);
      int x = 0;
      for (int j = 0; j < 3; ++j) {
        const int n = theirs[static_cast<std::size_t>(j)];
        if (n != a && n != b) x = n;
      }
      edge = i;
      partner = other;
      far = x;
      // Overwritten for each candidate edge, so an earlier edge that passed is forgotten when a
      // later one fails, and the triangle starts no pair.
      passes = node_distance(opposite, x) <= 1.9 * node_distance(a, b);
    }
    if (edge < 0 || !passes) continue;

    list[k] = kPaired;
    list[position[partner]] = kPaired;
    int pk = partner, type = 0, sekey = 0;
    float r1, r2, m1, m2;
    read_ele(kByKey, pk, type, sekey, r1, r2, m1, m2);
    del_ele(t);
    del_ele(partner);
    int quad;
    nxt_ekey(quad);
    writ_ele(quad, 2, se, r1, r2, m1, m2);
    // The triangle's nodes from the one after the shared edge, then the neighbour's far node.
    const std::array<std::int32_t, 4> corners{nodes[static_cast<std::size_t>((edge + 1) % 3)],
                                              nodes[static_cast<std::size_t>((edge + 2) % 3)],
                                              nodes[static_cast<std::size_t>(edge)], far};
    // For a triangle A, B, C with edge 0 (A-B) and far node X the corners are B, C, A, X, so the
    // shared edge becomes the diagonal that vanishes.
    writ_ele_nd(quad, corners);
    add_el_to_se(se, quad);
    for (std::int32_t n : corners) add_el_to_nd(n, quad);
  }
}

}  // namespace quelm::model
