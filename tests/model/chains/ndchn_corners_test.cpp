#include "model/chains/ndchn_corners.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_state.h"
#include "model/db_test_helpers.h"

namespace quelm::model {
namespace {

using Keys = std::vector<std::int32_t>;

struct Pt {
  double x, y;
};

Pt polar(double r, double deg) {
  const double a = deg * 3.14159265358979323846 / 180.0;
  // Exact coordinates on the axes keep the corner angles free of rounding.
  if (deg == 0.0) return {r, 0.0};
  if (deg == 90.0) return {0.0, r};
  if (deg == 180.0) return {-r, 0.0};
  if (deg == -90.0) return {0.0, -r};
  return {r * std::cos(a), r * std::sin(a)};
}

// A closed outline: one node per point and a chain between each point and the next (the last
// joined to the first). Returns the node keys in outline order.
Keys outline(const std::vector<Pt>& pts) {
  Keys keys;
  for (const Pt& p : pts)
    keys.push_back(test::add_node(static_cast<float>(p.x), static_cast<float>(p.y)));
  for (std::size_t i = 0; i < keys.size(); ++i)
    test::add_chain(keys[i], keys[(i + 1) % keys.size()]);
  return keys;
}

// Points of a straight stretch from a to b in n steps, a included, b not.
void line_pts(std::vector<Pt>& pts, Pt a, Pt b, int n) {
  for (int i = 0; i < n; ++i) pts.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
}
// Points of an arc about the origin from deg0 to deg1 in n steps, the start included.
void arc_pts(std::vector<Pt>& pts, double r, double deg0, double deg1, int n) {
  for (int i = 0; i < n; ++i) pts.push_back(polar(r, deg0 + (deg1 - deg0) * i / n));
}

// Counter-clockwise ring sector r0..r1 from deg0 to `deg`: the inner corner at deg0 first;
// `at` gets the outline positions of the corners inner deg0, outer deg0, outer deg, inner deg.
// r0 = 0 gives a circle sector with its apex at the origin (at[0] = at[3] = the apex).
std::vector<Pt> ring_sector_pts(double r0, double r1, double deg, int side_n, int arc_n,
                                std::array<int, 4>& at, double deg0 = 0.0) {
  std::vector<Pt> pts;
  at[0] = 0;
  line_pts(pts, polar(r0, deg0), polar(r1, deg0), side_n);
  at[1] = static_cast<int>(pts.size());
  arc_pts(pts, r1, deg0, deg, arc_n);
  at[2] = static_cast<int>(pts.size());
  line_pts(pts, polar(r1, deg), polar(r0, deg), side_n);
  at[3] = static_cast<int>(pts.size());
  if (r0 > 0.0) {
    arc_pts(pts, r0, deg, deg0, arc_n);
  } else {
    at[3] = 0;
  }
  return pts;
}

// ---- Corners of the outer boundary ----

TEST(OuterCorners, FindsTheFourSectorCornersStartingAtTheFirstSide) {
  struct Case {
    const char* name;
    int coord;
    double r0, deg0, deg;         // ring sector; r0 = 0: apex at the origin
    std::array<int, 4> expected;  // indices into {inner deg0, outer deg0, outer deg, inner deg}
    bool beside_apex;             // inner entries are the apex's neighbours on the sides
  };
  const Case cases[] = {
      // Quarter ring: the outer corner at 90 degrees (largest r x phi) first, then the side at
      // 90 degrees inwards and the side at 0 degrees outwards.
      {"quarter ring", kCoordPolar, 0.05, 0.0, 90.0, {2, 3, 0, 1}, false},
      // From -90 to 180 degrees: the largest r x phi is the outer corner at -90 (+ 2 pi), where
      // the loop leaves along the arc; the side at 180 degrees is taken first instead.
      {"three quarter ring", kCoordPolar, 0.05, -90.0, 180.0, {2, 3, 0, 1}, false},
      // Apex at the origin: the apex gives way to the nodes beside it on the two sides.
      {"sector with apex", kCoordPolar, 0.0, 0.0, 60.0, {2, 3, 0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.coord;
    // The upper right corner of the view lies beside the 0 degree end of the outer arc, so the
    // loop (and the corner list) begins there rather than at the expected first corner.
    grf::grf_state().zoom_window = {-0.1f, 0.1f, -0.1f, 0.001f};
    std::array<int, 4> at{};
    const int side_n = 4;
    const Keys keys = outline(ring_sector_pts(
        c.r0, 0.08, c.deg, side_n, static_cast<int>((c.deg - c.deg0) / 6.0), at, c.deg0));
    const int n = static_cast<int>(keys.size());
    std::array<std::int32_t, 4> corner_keys{};
    for (int i = 0; i < 4; ++i)
      corner_keys[static_cast<std::size_t>(i)] =
          keys[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])];
    if (c.beside_apex) {
      corner_keys[0] = keys[1];  // first node after the apex on the 0 degree side
      corner_keys[3] = keys[static_cast<std::size_t>(n - 1)];  // last node on the other side
    }
    Keys corners(200, -1);
    int count = -1;
    find_outer_corners(corners, count);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(corners.size(), 200u);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(corners[static_cast<std::size_t>(i)],
                corner_keys[static_cast<std::size_t>(c.expected[static_cast<std::size_t>(i)])])
          << "corner " << i + 1;
    for (std::size_t i = 4; i < corners.size(); ++i) ASSERT_EQ(corners[i], 0);
  }
}

TEST(OuterCorners, CartesianRectangleStartsAtTheUpperLeftCorner) {
  control().coord_system = kCoordCartesian;
  std::vector<Pt> pts;
  line_pts(pts, {0.0, 0.0}, {0.3, 0.0}, 6);
  line_pts(pts, {0.3, 0.0}, {0.3, 0.1}, 2);
  line_pts(pts, {0.3, 0.1}, {0.0, 0.1}, 6);
  line_pts(pts, {0.0, 0.1}, {0.0, 0.0}, 2);
  const Keys k = outline(pts);
  Keys corners;
  int count = 0;
  find_outer_corners(corners, count);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(corners, (Keys{k[14], k[0], k[6], k[8]}));
}

TEST(OuterCorners, FiveSharpCornersAreRejected) {
  std::vector<Pt> pts;
  for (int i = 0; i < 5; ++i) pts.push_back(polar(0.1, 10.0 + 72.0 * i));
  outline(pts);
  Keys corners(6, 9);
  int count = -1;
  find_outer_corners(corners, count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(corners, Keys(6, 0));
}

// ---- Corners of a region's boundary loop ----

struct RegionResult {
  Keys corners;
  int mode = 0, status = -1;
  float rmax = 0, rmin = 0;
  std::string msg;
};

RegionResult region_corners(const Keys& loop, int mode) {
  RegionResult r;
  r.mode = mode;
  find_region_corners(loop, static_cast<int>(loop.size()), r.corners, r.mode, r.rmax, r.rmin, r.msg,
                      r.status, 40);
  return r;
}

// The loop rotated to begin at position `first`.
Keys from(const Keys& k, int first) {
  Keys out;
  for (std::size_t i = 0; i < k.size(); ++i) out.push_back(k[(first + i) % k.size()]);
  return out;
}

TEST(RegionCorners, PolarSectorStartsAtTheInnerCornerAtTheStartAngle) {
  std::array<int, 4> at{};
  const Keys k = outline(ring_sector_pts(0.05, 0.08, 45.0, 3, 5, at));
  // The loop handed in begins at the outer corner at 45 degrees.
  const RegionResult r = region_corners(from(k, at[2]), 2);
  EXPECT_EQ(r.status, kRegionCornersOk);
  EXPECT_EQ(r.msg, "NODECHAINS FOUND");
  EXPECT_EQ(r.mode, 2);
  EXPECT_FLOAT_EQ(r.rmax, 0.08f);
  EXPECT_FLOAT_EQ(r.rmin, 0.98f * 0.05f);
  EXPECT_EQ(r.corners, (Keys{k[at[0]], k[at[1]], k[at[2]], k[at[3]]}));
}

TEST(RegionCorners, SectorWithApexTakesTheNodesBesideIt) {
  std::array<int, 4> at{};
  const Keys k = outline(ring_sector_pts(0.0, 0.08, 45.0, 3, 5, at));
  const RegionResult r = region_corners(from(k, at[2]), 1);
  EXPECT_EQ(r.status, kRegionCornersOk);
  // The apex's neighbour on the 0 degree side starts, the corners follow in loop order.
  EXPECT_EQ(r.corners, (Keys{k[1], k[at[1]], k[at[2]], k.back()}));
}

TEST(RegionCorners, LoopWithoutCornersIsAFullModelOnlyWithAllPoles) {
  struct Case {
    int pole_pairs, poles_in_model, status;
    const char* msg;
  };
  const Case cases[] = {
      {2, 4, kRegionCornersFullModel, "NODECHAINS FOUND"},
      {2, 1, kRegionCornersFailed, kTextFullRingPoles},
      {0, 0, kRegionCornersFailed, kTextFullRingPoles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poles_in_model);
    reset_state();
    // The machine data hold the poles, whichever template (or none) built the parts.
    state().base.machine->num_pol_pair = c.pole_pairs;
    state().base.machine->npols_gen = c.poles_in_model;
    // The outer circle of a full ring (the inner circle bounds the hole).
    std::vector<Pt> outer, inner;
    arc_pts(outer, 0.08, 0, 360, 36);
    arc_pts(inner, 0.05, 0, 360, 36);
    const Keys k = outline(outer);
    outline(inner);
    const RegionResult r = region_corners(k, 1);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.msg, c.msg);
  }
}

TEST(RegionCorners, CartesianStartIsTheLowerCornerOnTheAirGapSide) {
  control().coord_system = kCoordCartesian;
  // Corners upper left, lower left, lower right, upper right; the loop begins upper left.
  const Keys k = outline(
      {{0.0, 0.1}, {0.0, 0.05}, {0.0, 0.0}, {0.15, 0.0}, {0.3, 0.0}, {0.3, 0.1}, {0.15, 0.1}});
  struct Case {
    int mode;
    Keys expected;
  };
  const Case cases[] = {
      {1, {k[4], k[5], k[0], k[2]}},  // inner part: the air gap on the largest x
      {2, {k[2], k[4], k[5], k[0]}},  // outer part: the air gap on the smallest x
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const RegionResult r = region_corners(k, c.mode);
    EXPECT_EQ(r.status, kRegionCornersOk);
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.corners, c.expected);
  }
}

TEST(RegionCorners, SlottedCartesianContourIsRejected) {
  control().coord_system = kCoordCartesian;
  // A strip with two rectangular slots cut into its top.
  const Keys k = outline({{0.0, 0.0},
                          {0.1, 0.0},
                          {0.1, 0.02},
                          {0.08, 0.02},
                          {0.08, 0.01},
                          {0.06, 0.01},
                          {0.06, 0.02},
                          {0.04, 0.02},
                          {0.04, 0.01},
                          {0.02, 0.01},
                          {0.02, 0.02},
                          {0.0, 0.02}});
  const RegionResult r = region_corners(k, 1);
  EXPECT_EQ(r.status, kRegionCornersFailed);
  EXPECT_EQ(r.msg, " more than 4 corners ");
  EXPECT_EQ(r.mode, 0);
}

TEST(RegionCorners, AxisymmetricModelIsRefused) {
  control().coord_system = kCoordRz;
  std::array<int, 4> at{};
  const Keys k = outline(ring_sector_pts(0.05, 0.08, 45.0, 3, 5, at));
  const RegionResult r = region_corners(k, 1);
  EXPECT_EQ(r.status, kRegionCornersFailed);
  EXPECT_EQ(r.msg, "NODECHAINS FOUND");
  EXPECT_EQ(r.corners, Keys(4, 0));
}

TEST(RegionCorners, CornerOfHundredDegreesFoundTurningEitherWay) {
  control().coord_system = kCoordCartesian;
  // A parallelogram with corners of 100 and 80 degrees: turns of 100/80 one way round and
  // 260/280 the other; a 200 degree limit folds them alike.
  const double dx = 0.05 * std::cos(100.0 * 3.14159265358979323846 / 180.0);
  const double dy = 0.05 * std::sin(100.0 * 3.14159265358979323846 / 180.0);
  const Keys k = outline({{0.0, 0.0}, {0.1, 0.0}, {0.1 + dx, dy}, {dx, dy}});
  for (const Keys& loop : {k, Keys{k[3], k[2], k[1], k[0]}}) {
    const RegionResult r = region_corners(loop, 0);
    EXPECT_EQ(r.status, kRegionCornersOk);
    EXPECT_EQ(r.corners, loop);
  }
}

}  // namespace
}  // namespace quelm::model
