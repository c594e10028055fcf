// A meshed annulus for the time-stepping tests: rings of nodes at the radii given, nodes at
// equal angles from theta0 to theta1 (the full circle when `full`), linear triangles between
// them; the elements inside the sliding radius in one superelement (the rotor), the others in
// a second (the stator). Inner and outer ring nodes hold potential 0 (code 1); in a sector
// the nodes of the last radial line are periodic (code 4) or antiperiodic (code 3) partners of
// those of the first. Node chains: one arc along every ring between the ends of a sector (a
// ring of a full circle has none), one radial chain per ring gap on both sector edges.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"

namespace quelm::ts::test {

struct RingSpec {
  std::vector<float> radii;  // m, rising
  int sectors = 6;           // angle steps
  double theta0 = 0.0, theta1 = kPiDouble / 2.0;  // rad
  bool full = false;
  int edge_code = 4;  // code of the last radial line of a sector
  float slide = 0.0f;  // m: elements inside go to the rotor superelement
};

struct RingMesh {
  std::vector<std::vector<int>> node;  // [ring][angle step]
  std::vector<int> elements;
  int rotor_se = 0, stator_se = 0;
  std::vector<int> arcs;  // chain along each ring (sector only)
};

inline RingMesh make_ring_mesh(const RingSpec& s) {
  RingMesh m;
  const int nr = static_cast<int>(s.radii.size());
  const int na = s.full ? s.sectors : s.sectors + 1;
  const double span = s.full ? 2.0 * kPiDouble : s.theta1 - s.theta0;
  m.node.assign(static_cast<std::size_t>(nr), std::vector<int>(static_cast<std::size_t>(na), 0));
  for (int k = 0; k < nr; ++k) {
    for (int j = 0; j < na; ++j) {
      const double t = s.theta0 + span * j / s.sectors;
      const float r = s.radii[static_cast<std::size_t>(k)];
      int key;
      model::nxt_nkey(key);
      int code = 0, partner = 0;
      if (k == 0 || k == nr - 1) {
        code = 1;
      } else if (!s.full && j == na - 1) {
        code = s.edge_code;
        partner = m.node[static_cast<std::size_t>(k)][0];
      }
      model::writ_nod(key, 0, code, partner, 0, static_cast<float>(r * std::cos(t)),
                      static_cast<float>(r * std::sin(t)), 0.0f, 0.0f);
      m.node[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = key;
    }
  }
  m.rotor_se = model::test::add_se(2);
  m.stator_se = model::test::add_se(3);
  auto at = [&](int k, int j) { return m.node[static_cast<std::size_t>(k)][static_cast<std::size_t>(j % na)]; };
  for (int k = 0; k + 1 < nr; ++k) {
    const bool inside = s.radii[static_cast<std::size_t>(k)] < s.slide &&
                        s.radii[static_cast<std::size_t>(k + 1)] < s.slide;
    const int se = inside ? m.rotor_se : m.stator_se;
    for (int j = 0; j < s.sectors; ++j) {
      const int a = at(k, j), b = at(k, j + 1), c = at(k + 1, j + 1), d = at(k + 1, j);
      m.elements.push_back(model::test::add_element(1, se, {a, c, b}));
      m.elements.push_back(model::test::add_element(1, se, {a, d, c}));
    }
  }
  if (!s.full) {
    for (int k = 0; k < nr; ++k) m.arcs.push_back(model::test::add_chain(at(k, 0), at(k, na - 1)));
    // The boundaries: rotor and stator each bounded by their arcs and the radial chains.
    std::vector<std::int32_t> rotor, stator;
    for (int k = 0; k + 1 < nr; ++k) {
      const int c0 = model::test::add_chain(at(k, 0), at(k + 1, 0));
      const int c1 = model::test::add_chain(at(k, na - 1), at(k + 1, na - 1));
      const bool inside = s.radii[static_cast<std::size_t>(k + 1)] < s.slide;
      auto& list = inside ? rotor : stator;
      list.push_back(c0);
      list.push_back(-c1);
    }
    for (int k = 0; k < nr; ++k) {
      const float r = s.radii[static_cast<std::size_t>(k)];
      const bool rotor_side = r < s.slide;
      const bool last_rotor = rotor_side && (k + 1 == nr || s.radii[static_cast<std::size_t>(k + 1)] > s.slide);
      if (rotor_side) rotor.push_back(m.arcs[static_cast<std::size_t>(k)]);
      if (!rotor_side || last_rotor) stator.push_back(m.arcs[static_cast<std::size_t>(k)]);
    }
    model::writ_se_ndchn(m.rotor_se, rotor);
    model::writ_se_ndchn(m.stator_se, stator);
  }
  return m;
}

}  // namespace quelm::ts::test
