/*
 * Builds five closed outlines as boundary rings, from a plain square to a thin band and a full
 * disc, and has the front mesher fill each one. Every shape gets a model state and superelement of
 * its own, and the ring that was meshed is then measured against the result. The status and the
 * quality figures are printed per shape, to be read by eye.
 */
#include "model/mesh_front.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "app/program_state.h"
#include "model/db_test_helpers.h"
#include "model/mesh_test_helpers.h"

namespace quelm::model {
namespace {

using test::add_se;
using test::check_mesh;
using test::polygon_ring;
using test::push_arc;

constexpr double kPi = std::numbers::pi;

struct Shape {
  std::string name;
  BoundaryRing ring;
};

// A slot: a narrow opening at the air gap, a wedge and a wide body, clockwise.
BoundaryRing slot_ring() {
  // One segment count per side, in corner order; the last, 4, divides the closing side across the
  // opening.
  return polygon_ring({{-0.001, 0.0},
                       {-0.001, 0.001},
                       {-0.004, 0.003},
                       {-0.004, 0.02},
                       {0.004, 0.02},
                       {0.004, 0.003},
                       {0.001, 0.001},
                       {0.001, 0.0}},
                      {2, 6, 30, 14, 30, 6, 2, 4});
}

// A band between two arcs about the origin, clockwise: outer arc forward, inner arc back.
BoundaryRing band_ring(double r_in, double r_out, double span, int arc_segments, int radial) {
  BoundaryRing ring;
  // Clockwise: up the left radial side, the outer arc from left to right, down, the inner
  // arc back.
  const double a_left = kPi / 2 + span / 2, a_right = kPi / 2 - span / 2;
  // k stops before radial, so the corner at r_out is not pushed here; with radial 1 only the r_in
  // corner is.
  for (int k = 0; k < radial; ++k) {
    const double r = r_in + (r_out - r_in) * k / radial;
    ring.push(0, static_cast<float>(r * std::cos(a_left)), static_cast<float>(r * std::sin(a_left)));
  }
  push_arc(ring, r_out, a_left, a_right, arc_segments);
  for (int k = 0; k < radial; ++k) {
    const double r = r_out - (r_out - r_in) * k / radial;
    ring.push(0, static_cast<float>(r * std::cos(a_right)),
              static_cast<float>(r * std::sin(a_right)));
  }
  push_arc(ring, r_in, a_right, a_left, arc_segments);
  return ring;
}

std::vector<Shape> shapes() {
  std::vector<Shape> s;
  s.push_back({"square", polygon_ring({{0, 0}, {0, 0.01}, {0.01, 0.01}, {0.01, 0}}, {10})});
  // The counts follow the side lengths: 0.02 / 20 and 0.01 / 10 both give edges of 0.001.
  s.push_back({"L", polygon_ring({{0, 0}, {0, 0.02}, {0.01, 0.02}, {0.01, 0.01}, {0.02, 0.01},
                                  {0.02, 0}},
                                 {20, 10, 10, 10, 10, 20})});
  s.push_back({"slot", slot_ring()});
  // The band is 0.0005 thick and its arc edges are about 0.00044 long (0.0505 * pi/2 / 180).
  s.push_back({"band", band_ring(0.05, 0.0505, kPi / 2, 180, 1)});
  BoundaryRing disc;
  // The angle falls from 2 pi to 0, so the disc runs clockwise like the other rings.
  push_arc(disc, 0.05, 2 * kPi, 0.0, 600);
  s.push_back({"disc", disc});
  return s;
}

TEST(FrontMesh, Explore) {
  for (Shape& shape : shapes()) {
    // Must come before add_se, since the superelement has to belong to the fresh state.
    reset_state();
    int se = add_se();
    int last = 0;
    int status = mesh_adv_front(se, shape.ring, 1, last);
    test::MeshReport r = check_mesh(se, shape.ring);
    std::printf("%s: status %d elements %d inv %d rep %d bnd %d int %d area %g/%g min %.1f mean %.1f\n",
                shape.name.c_str(), status, r.elements, r.inverted, r.repeated_nodes,
                r.boundary_misuse, r.interior_misuse, r.area, r.ring_area, r.min_angle,
                r.mean_min_angle);
  }
}

}  // namespace
}  // namespace quelm::model
