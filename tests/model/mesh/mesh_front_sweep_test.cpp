// The front generator over families of simple polygons: every ring it accepts must come back
// as a conforming mesh of counter-clockwise triangles that covers the polygon exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_front.h"
#include "mesh_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_se;
using test::check_mesh;
using test::polygon_ring;
using test::push_arc;

using Corners = std::vector<std::pair<double, double>>;

// A single entry in segments holds for all sides; otherwise there is one per corner, for the side
// that starts there.
struct Ring {
  std::string name;
  Corners corners;            // clockwise
  std::vector<int> segments;  // per side
};

// Meshes the ring into a superelement of its own and reports every way the mesh is wrong
// (empty when it is right): status, element orientation, conformity, and the covered area to
// 1e-9 relative. The meshes of a sweep share one model, started afresh when it fills up.
std::string mesh_faults(BoundaryRing ring, int sign_flag = 1) {
  // The margins must exceed what any one ring of the sweeps needs, or a limit would be reported as
  // a fault of the mesh. The reset has to come before add_se, since it would wipe out the new
  // superelement.
  if (get_numnd() > kMaxNodes - 10000 || get_numel() > kMaxElements - 10000 ||
      get_numse() > kMaxSuperelements - 10) {
    reset_state();
  }
  const int se = add_se();
  int last = 0;
  // The generator rotates the ring and fills in its node keys. check_mesh therefore gets this
  // changed ring, while the caller's own stays as it was because the parameter is a copy.
  const int status = mesh_adv_front(se, ring, sign_flag, last);
  std::ostringstream out;
  // A bad status does not end the check, so the report also tells what state the mesh was left in.
  if (status != 0) out << "status " << status << "; ";
  const test::MeshReport r = check_mesh(se, ring);
  if (r.elements == 0) out << "no elements; ";
  if (r.inverted != 0) out << r.inverted << " inverted; ";
  if (r.repeated_nodes != 0) out << r.repeated_nodes << " with a repeated node; ";
  if (r.boundary_misuse != 0) out << r.boundary_misuse << " boundary edges misused; ";
  if (r.interior_misuse != 0) out << r.interior_misuse << " interior edges not shared by two; ";
  // Written as a negated comparison so that an area that is not a number counts as a fault too.
  if (!(std::fabs(r.area - r.ring_area) <= 1e-9 * r.ring_area))
    out << "area " << r.area << " of " << r.ring_area << "; ";
  return out.str();
}

struct Rectangle {
  const char* name;
  double width, height;
};

class FrontMeshRectangles : public testing::TestWithParam<Rectangle> {};

TEST_P(FrontMeshRectangles, MeshesEveryCombinationOfOneToEightSegmentsPerSide) {
  const Rectangle& rect = GetParam();
  // Clockwise from the lower left corner, so the sides come in the order left, top, right, bottom,
  // as the counts are passed below.
  const Corners corners{{0, 0}, {0, rect.height}, {rect.width, rect.height}, {rect.width, 0}};
  int failures = 0;
  for (int left = 1; left <= 8; ++left)
    for (int top = 1; top <= 8; ++top)
      for (int right = 1; right <= 8; ++right)
        for (int bottom = 1; bottom <= 8; ++bottom) {
          // Each shape runs through 8^4 = 4096 rings.
          const std::string faults = mesh_faults(polygon_ring(corners, {left, top, right, bottom}));
          if (faults.empty()) continue;
          ADD_FAILURE() << "sides " << left << "," << top << "," << right << "," << bottom << ": "
                        << faults;
          // Ten reports are enough to see a pattern; without the stop a broken generator could
          // print thousands.
          if (++failures >= 10) return;
        }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrontMeshRectangles,
                         testing::Values(Rectangle{"square", 0.1, 0.1},
                                         Rectangle{"wide", 0.1, 0.05},
                                         Rectangle{"tall", 0.03, 0.1}),
                         [](const testing::TestParamInfo<Rectangle>& shape) {
                           return std::string(shape.param.name);
                         });

TEST(FrontMeshSweep, MeshesLShapesCirclesAndSlivers) {
  std::vector<std::pair<std::string, BoundaryRing>> rings;
  const Ring polygons[] = {
      {"L even", {{0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01}, {0.02, 0}}, {4}},
      {"L coarse", {{0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01}, {0.02, 0}}, {1}},
      {"L uneven",
       {{0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01}, {0.02, 0}},
       {7, 2, 3, 1, 5, 8}},
      {"L thin arms",
       {{0, 0}, {0, 0.05}, {0.004, 0.05}, {0.004, 0.004}, {0.05, 0.004}, {0.05, 0}},
       {12, 1, 11, 11, 1, 12}},
      {"sliver 100 : 1", {{0, 0}, {0, 0.001}, {0.1, 0.001}, {0.1, 0}}, {1, 30, 1, 30}},
      {"sliver coarse", {{0, 0}, {0, 0.001}, {0.1, 0.001}, {0.1, 0}}, {1, 3, 1, 5}},
      {"sliver uneven sides", {{0, 0}, {0, 0.002}, {0.1, 0.002}, {0.1, 0}}, {2, 7, 1, 40}},
      {"thin triangle", {{0, 0}, {0.1, 0.003}, {0.1, 0}}, {1, 1, 25}},
      {"thin wedge", {{0, 0}, {0.1, 0.003}, {0.1, 0}}, {20, 2, 9}},
      {"trapezoid", {{0, 0}, {0.02, 0.03}, {0.05, 0.03}, {0.08, 0}}, {3, 2, 3, 6}},
      {"notched square",
       {{0, 0}, {0, 0.03}, {0.03, 0.03}, {0.03, 0}, {0.02, 0}, {0.015, 0.02}, {0.01, 0}},
       {3, 3, 3, 1, 2, 2, 1}},
      {"comb",
       {{0, 0},
        {0, 0.03},
        {0.01, 0.03},
        {0.01, 0.01},
        {0.02, 0.01},
        {0.02, 0.03},
        {0.03, 0.03},
        {0.03, 0}},
       {3, 1, 2, 1, 2, 1, 3, 3}},
  };
  for (const Ring& p : polygons) rings.emplace_back(p.name, polygon_ring(p.corners, p.segments));
  for (int n : {5, 7, 12, 40}) {
    BoundaryRing circle;
    push_arc(circle, 0.05, 0.0, -2.0 * std::numbers::pi, n);
    rings.emplace_back("circle of " + std::to_string(n), circle);
  }
  BoundaryRing half_disc;  // the arc clockwise over the top, the diameter back in 6 segments
  push_arc(half_disc, 0.05, std::numbers::pi, 0.0, 17);
  // push_arc leaves out the end point of its arc, so the diameter starts with it at x = 0.05. The
  // last point pushed is x = -0.0333, and the closing segment leads back to the start of the arc
  // at -0.05.
  for (int k = 0; k < 6; ++k) half_disc.push(0, static_cast<float>(0.05 - k * 0.1 / 6), 0.0f);
  rings.emplace_back("half disc", half_disc);

  for (auto& [name, ring] : rings) {
    // The same ring serves both sign flags, which works because mesh_faults takes it by value.
    for (int sign : {1, 0}) {
      SCOPED_TRACE(name + (sign == 0 ? ", sign flag 0" : ""));
      EXPECT_EQ(mesh_faults(ring, sign), "");
    }
  }
}

// Star-shaped polygons of random corners about the origin, each side split into a few
// segments; the generator is seeded, so every run meshes the same polygons.
TEST(FrontMeshSweep, MeshesSeededRandomStarShapedPolygons) {
  // All polygons draw from this one sequence, so an added or removed draw changes every polygon
  // after it.
  std::uint64_t seed = 12345;
  auto uniform = [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the upper 53 bits and the divisor is 2^53, so the result lies in [0, 1) and
    // the casts below never reach their upper bound.
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  int failures = 0;
  for (int c = 0; c < 400; ++c) {
    // Gives 3 to 32 corners; max_segments below lies between 1 and 5.
    const int n = 3 + static_cast<int>(uniform() * 30);
    const double r_min = 0.1 + 0.8 * uniform();
    const int max_segments = 1 + static_cast<int>(uniform() * 5);
    Corners corners;
    std::vector<int> segments;
    for (int i = 0; i < n; ++i) {
      // Corner i stays in the first 0.8 of its own sector of 1/n turn. The angles therefore fall
      // strictly from corner to corner, and neighbours are more than 0.2 of a sector apart.
      const double angle = -2.0 * std::numbers::pi * (i + 0.8 * uniform()) / n;
      const double r = 0.05 * (r_min + (1.0 - r_min) * uniform());
      corners.emplace_back(r * std::cos(angle), r * std::sin(angle));
      segments.push_back(1 + static_cast<int>(uniform() * max_segments));
    }
    const BoundaryRing ring = polygon_ring(corners, segments);
    // The order of the angles alone does not settle the orientation: with n = 3 two neighbours can
    // be almost 1.8 sectors, or 216 degrees, apart. The generator refuses a ring that is not
    // clockwise, which would look like a fault of the mesh.
    ASSERT_EQ(ring_not_clockwise(ring.x, ring.y), 0);
    // Even polygons run with sign flag 0, odd ones with 1.
    const std::string faults = mesh_faults(ring, c % 2);
    if (faults.empty()) continue;
    ADD_FAILURE() << "polygon " << c << " of " << n << " corners: " << faults;
    if (++failures >= 10) return;
  }
}

}  // namespace
}  // namespace quelm::model
