// Whether the free mesher gives a thin ring a handedness: a mesh whose edges across the ring
// lean one way more than the other makes the field lean with them (a ring of cells all split
// along the same diagonal carries a torque of its own at a symmetric position). The ring is
// meshed as given and mirrored about a radial line; both meshes must be free of a lean of their
// own, whatever direction the front walks and wherever it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_front.h"
#include "model/mesh/mesh_improvement.h"
#include "mesh_test_helpers.h"

namespace quelm::model {
namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kInner = 0.029, kOuter = 0.030;  // the air gap of a small machine (m)

// The lean of a mesh about the origin: the mean over the element sides of e_r e_t / |e|^2,
// with e_r and e_t the radial and tangential parts of the side at its middle. Radial and
// tangential sides add nothing, a side leaning counter-clockwise outward adds up to +1/2, and a
// mirror image has the opposite lean.
double lean(int se) {
  double sum = 0.0;
  int count = 0;
  for (std::int32_t e : se_element_keys(se)) {
    EleNodes nodes{};
    int k = e;
    const int n = read_ele_nd(kByKey, k, nodes);
    for (int i = 0; i < n; ++i) {
      double ax, ay, bx, by;
      test::node_point(nodes[static_cast<std::size_t>(i)], ax, ay);
      test::node_point(nodes[static_cast<std::size_t>((i + 1) % n)], bx, by);
      const double mx = (ax + bx) / 2.0, my = (ay + by) / 2.0, r = std::hypot(mx, my);
      const double dx = bx - ax, dy = by - ay;
      const double er = (dx * mx + dy * my) / r, et = (dy * mx - dx * my) / r;
      sum += er * et / (dx * dx + dy * dy);
      ++count;
    }
  }
  return count == 0 ? 0.0 : sum / count;
}

// The clockwise ring of the sector from angle a0 to a1 (degrees, a0 < a1) of the gap, nodes
// about 0.3 mm apart; mirrored about the x axis when `mirrored` is set (a1 to a0 below it).
BoundaryRing sector_ring(double a0, double a1, bool mirrored) {
  const int arc = static_cast<int>(std::lround((a1 - a0) * kDeg * kOuter / 0.0003));
  BoundaryRing ring;
  auto push_radial = [&](double a, double r0, double r1) {
    for (int k = 0; k < 3; ++k) {
      const double r = r0 + (r1 - r0) * k / 3.0;
      ring.push(0, static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
    }
  };
  if (!mirrored) {
    // outer arc from a1 down to a0, the side at a0 inward, inner arc back, the side at a1
    test::push_arc(ring, kOuter, a1 * kDeg, a0 * kDeg, arc);
    push_radial(a0 * kDeg, kOuter, kInner);
    test::push_arc(ring, kInner, a0 * kDeg, a1 * kDeg, arc);
    push_radial(a1 * kDeg, kInner, kOuter);
  } else {
    test::push_arc(ring, kOuter, -a0 * kDeg, -a1 * kDeg, arc);
    push_radial(-a1 * kDeg, kOuter, kInner);
    test::push_arc(ring, kInner, -a1 * kDeg, -a0 * kDeg, arc);
    push_radial(-a0 * kDeg, kInner, kOuter);
  }
  return ring;
}

// Meshes the ring as the free mesher does (front, then diagonal swaps) and returns its lean.
double meshed_lean(BoundaryRing ring) {
  const int se = test::add_se();
  int last = 0;
  EXPECT_EQ(mesh_adv_front(se, ring, 1, last), 0);
  EXPECT_EQ(swap_ele_diagonals(se_element_keys(se), 0), 0);
  return lean(se);
}

TEST(MeshHandedness, ThinRingAndItsMirrorImageAreMeshedWithoutALeanOfTheirOwn) {
  // A fully handed mesh of the same ring (every cell split along one diagonal) leans by about
  // 0.16; these lean by less than one per cent of that (about 0.0013 and 0.0000 for the narrow
  // sector, 0.00016 for the wide one), a mirror image of the ring no more than the ring.
  for (auto [a0, a1] : {std::pair{0.0, 25.0}, std::pair{10.0, 70.0}}) {
    reset_state();
    const double given = meshed_lean(sector_ring(a0, a1, false));
    const double mirrored = meshed_lean(sector_ring(a0, a1, true));
    EXPECT_LT(std::fabs(given), 2e-3) << a0 << ".." << a1;
    EXPECT_LT(std::fabs(mirrored), 2e-3) << a0 << ".." << a1;
  }
}

TEST(MeshHandedness, TheLeanOfARingOfCellsSplitAlongOneDiagonalIsLargeAndMirrorsWithIt) {
  // The measure itself: rows of cells, each split from its lower left to its upper right
  // corner, and the same rows mirrored.
  for (double sign : {1.0, -1.0}) {
    reset_state();
    const int se = test::add_se();
    constexpr int kCells = 40, kRows = 4;
    std::vector<std::vector<int>> node(kRows + 1, std::vector<int>(kCells + 1));
    for (int i = 0; i <= kRows; ++i) {
      for (int j = 0; j <= kCells; ++j) {
        const double r = kInner + (kOuter - kInner) * i / kRows, a = sign * j * 0.01;
        int key;
        nxt_nkey(key);
        writ_nod(key, 0, 0, 0, 0, static_cast<float>(r * std::cos(a)),
                 static_cast<float>(r * std::sin(a)), 0.0f, 0.0f);
        node[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = key;
      }
    }
    auto at = [&](int i, int j) {
      return node[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    };
    for (int i = 0; i < kRows; ++i) {
      for (int j = 0; j < kCells; ++j) {
        test::add_element(1, se, {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        test::add_element(1, se, {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
      }
    }
    const double l = lean(se);
    EXPECT_GT(sign * l, 0.1) << l;
  }
}

}  // namespace
}  // namespace quelm::model
