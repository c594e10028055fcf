#include "calc/eval/mesh_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/path_trace.h"
#include "calc/grid_model.h"

namespace quelm::calc {
namespace mesh_walk_test {
namespace {

// A 4 x 4 grid of cells of 0.25 mm, 10 cm from the origin: its node coordinates are rounded
// to single precision by about 4e-9 m, some 1.5e-5 of a cell.
constexpr double kX0 = 0.1, kY0 = 0.1, kH = 2.5e-4;

evals::test::GridModel small_grid(int type) {
  evals::test::Grid g;
  g.type = type;
  g.x0 = kX0;
  g.y0 = kY0;
  g.x1 = kX0 + 4 * kH;
  g.y1 = kY0 + 4 * kH;
  return evals::test::make_grid(g);
}

// A grid coordinate as the node holds it, moved by `ulps` units in the last place of single
// precision: a path drawn at a node's coordinate lies off the node by so much.
double at(double v, int ulps) {
  float f = static_cast<float>(v);
  for (int i = 0; i < std::abs(ulps); ++i)
    f = std::nextafter(f, ulps > 0 ? 1.0f : -1.0f);
  return f;
}

// Length of the segment p-q inside the grid's rectangle.
double inside_length(double px, double py, double qx, double qy) {
  double t0 = 0.0, t1 = 1.0;
  const double d[2] = {qx - px, qy - py}, p[2] = {px, py};
  const double lo[2] = {kX0, kY0}, hi[2] = {kX0 + 4 * kH, kY0 + 4 * kH};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0.0) {
      if (p[k] < lo[k] - 1e-12 || p[k] > hi[k] + 1e-12) return 0.0;
      continue;
    }
    double a = (lo[k] - p[k]) / d[k], b = (hi[k] - p[k]) / d[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t1 > t0 ? (t1 - t0) * std::hypot(d[0], d[1]) : 0.0;
}

// Whether the point lies in the element or within `tol` of it.
bool near_outline(int key, double x, double y, double tol) {
  EleOutline o;
  if (!load_outline(key, o)) return false;
  for (int j = 0; j < o.nc; ++j) {
    const int k = (j + 1) % o.nc;
    const double ex = o.x[k] - o.x[j], ey = o.y[k] - o.y[j];
    if (ex * (y - o.y[j]) - ey * (x - o.x[j]) < -tol * std::hypot(ex, ey)) return false;
  }
  return true;
}

// Straight paths through nodes of the grid, along its sides, from a boundary node and into the
// mesh at a node of its node chains, long beside the cells as force paths round a part are,
// each drawn at the node coordinates and one or two units in the last place off them: the
// walk covers the whole part of the path inside the mesh, in stretches that follow on and lie in
// the elements they are listed with, and the trace of the path lists elements. Before, a path entering the mesh off a chain node by the rounding of
// the coordinates found no element there and searched on outside: along a grid row it traced
// nothing ("No mesh along force integration path 1" of the runs).
TEST(MeshWalk, PathsThroughNodesAndAlongSidesAreWalkedWhereverTheyEnter) {
  struct Case {
    const char* what;
    double x0, y0, x1, y1;  // in cells from the grid's lower left corner
    bool offset_y0, offset_y1;  // whether the end's y is moved off the node coordinate
    double lift = 0.0;          // metres the path is moved up besides
  };
  const Case cases[] = {
      {"along a row from outside", -400.0, 2.0, 400.0, 2.0, true, true},
      {"along a row from a boundary node", 0.0, 2.0, 400.0, 2.0, true, true},
      {"along the boundary from its corner node", 0.0, 0.0, 400.0, 0.0, false, false},
      {"diagonal through the nodes from outside", -200.0, -200.0, 200.0, 200.0, true, true},
      {"slanted into a chain node", -400.0, -198.0, 400.0, 202.0, false, true},
      {"anti-diagonal from a boundary node", 0.0, 3.0, 300.0, -297.0, true, false},
      {"down a column from outside", 1.0, 400.0, 1.0, -400.0, false, false},
      // Off the chain node by more than the rounding, less than the step ahead by which the
      // walk looks for the element it enters.
      {"a long path just above a row", -8000.0, 2.0, 8000.0, 2.0, false, false, 2e-7},
  };
  for (const int type : {1, 2}) {
    for (const Case& c : cases) {
      for (const int ulps : {0, 1, -1, 2, -2}) {
        SCOPED_TRACE(testing::Message() << c.what << ", type " << type << ", " << ulps << " ulps");
        quelm::reset_state();
        control().coord_system = kCoordCartesian;
        small_grid(type);
        const double px = at(kX0 + c.x0 * kH, 0), qx = at(kX0 + c.x1 * kH, 0);
        const double py = at(kY0 + c.y0 * kH + c.lift, c.offset_y0 ? ulps : 0);
        const double qy = at(kY0 + c.y1 * kH + c.lift, c.offset_y1 ? ulps : 0);
        // Down a column the x is moved off instead.
        const double pxo = c.x0 == c.x1 ? at(kX0 + c.x0 * kH, ulps) : px;
        const double qxo = c.x0 == c.x1 ? at(kX0 + c.x1 * kH, ulps) : qx;
        const std::vector<double> xs{pxo, qxo}, ys{py, qy};
        std::vector<WalkVisit> visits;
        walk_polyline(xs, ys, visits);
        if (visits.empty()) {
          ADD_FAILURE() << "nothing walked";
          continue;
        }
        double covered = 0.0;
        for (std::size_t k = 0; k < visits.size(); ++k) {
          const WalkVisit& v = visits[k];
          SCOPED_TRACE(testing::Message() << "visit " << k);
          EXPECT_GT(v.key, 0);
          covered += std::hypot(v.to_x - v.from_x, v.to_y - v.from_y);
          EXPECT_TRUE(near_outline(v.key, 0.5 * (v.from_x + v.to_x), 0.5 * (v.from_y + v.to_y),
                                   1e-4 * kH));
          if (k > 0 && !v.pass_start) {
            EXPECT_NEAR(v.from_x, visits[k - 1].to_x, 1e-4 * kH);
            EXPECT_NEAR(v.from_y, visits[k - 1].to_y, 1e-4 * kH);
          }
        }
        // A passage through a node is taken at the node: the stretches may differ from the path
        // by the rounding of the coordinates.
        EXPECT_NEAR(covered, inside_length(pxo, py, qxo, qy), 1e-3 * kH);
        int air = 0;
        std::vector<std::array<std::int32_t, 2>> edges;
        std::vector<std::int32_t> elements;
        const std::vector<float> fx{static_cast<float>(pxo), static_cast<float>(qxo)},
            fy{static_cast<float>(py), static_cast<float>(qy)};
        EXPECT_GE(trace_polyline_mesh(air, fx, fy, edges, elements), 3);
      }
    }
  }
}

}  // namespace
}  // namespace mesh_walk_test
}  // namespace quelm::calc
