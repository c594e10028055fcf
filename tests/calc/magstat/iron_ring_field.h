// A smooth iron ring round a rotor built by a template, for the field tests of rotors: the ring
// laid by hand (node chains and one meshed area of linear iron of permeability 1000) from the
// bore to its outer radius over the poles the rotor covers, value zero on the outer circle of a
// whole ring, with the corners a stator template would save, so that the join of stator and rotor closes the gap and sets the conditions
// (value zero outside, periodic sides on a sector). And the radial flux density of the element
// at a point of the solved model.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/point_search.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/template_airgap.h"

namespace quelm::magstat::test {

struct IronRing {
  double first = 0.0;  // polar angle of the first pole sector's first side (rad)
  double pitch = 0.0;  // pole pitch (rad)
  int poles = 0;       // on the whole circle
  double bore = 0.0, outer = 0.0;  // radii (m)
};

inline float ring_px(double r, double phi) { return static_cast<float>(r * std::cos(phi)); }
inline float ring_py(double r, double phi) { return static_cast<float>(r * std::sin(phi)); }

// The intervals of a chain of `length` at the node distance `dist` (at least 1).
inline int ring_intervals(double length, double dist) {
  return std::max(1, static_cast<int>(std::lround(length / dist)));
}

// An arc about the origin at radius r from angle a to b of `intervals` intervals (more than
// half a turn in two pieces that split the intervals).
inline void ring_arc(double r, double a, double b, int intervals) {
  const int parts = b - a > std::numbers::pi + 1e-9 ? 2 : 1;
  int done = 0;
  for (int k = 0; k < parts; ++k) {
    const int n = k + 1 == parts ? intervals - done : intervals / parts;
    float r1 = static_cast<float>(r), r2 = r1;
    float p1 = static_cast<float>(a + (b - a) * done / intervals);
    float p2 = static_cast<float>(a + (b - a) * (done + n) / intervals);
    model::ndchn_arc_center(r1, p1, r2, p2, n + 1, 0.0f);
    done += n;
  }
}

// The ring over `generated` pole pitches from ring.first, its bore nodes at the air-gap step of
// the model (the nodes of the rotor's band).
inline void lay_iron_ring(const IronRing& ring, int generated) {
  const double a = ring.first, b = ring.first + generated * ring.pitch;
  const double step = model::ndchn_state().tpl.airgap_angle_step;
  ASSERT_GT(step, 0.0);
  ring_arc(ring.bore, a, b, ring_intervals(b - a, step));
  ring_arc(ring.outer, a, b, ring_intervals(b - a, 2.0 * step));
  if (generated < ring.poles) {
    for (double side : {a, b}) {
      float x2 = ring_px(ring.outer, side), y2 = ring_py(ring.outer, side);
      model::ndchn_line(ring_px(ring.bore, side), ring_py(ring.bore, side), x2, y2,
                        ring_intervals(ring.outer - ring.bore, 2.0 * step * ring.bore) + 1,
                        0.0f);
    }
  }
  const double rm = 0.5 * (ring.bore + ring.outer), pm = a + 0.5 * ring.pitch;
  int status = 0;
  status = model::mesh_se_at_point(ring_px(rm, pm), ring_py(rm, pm)).code;
  ASSERT_EQ(status, 0);
  model::lua_def_mat_fm(ring_px(rm, pm), ring_py(rm, pm), 4, 0, 1000.0f, 1.0f);
  if (generated >= ring.poles) {
    // The whole ring takes value zero on its outer circle, as a stator's yoke does (on a
    // sector the join sets it with the periodic sides). Two halves from opposite points cover
    // the circle whichever way the boundary runs.
    for (const double from : {a, a + std::numbers::pi}) {
      float x1 = ring_px(ring.outer, from), y1 = ring_py(ring.outer, from);
      float x2 = ring_px(ring.outer, from + std::numbers::pi);
      float y2 = ring_py(ring.outer, from + std::numbers::pi);
      static_cast<void>(model::def_bcond_line(x1, y1, x2, y2));
    }
  }
  // First side bore and yoke corner, second side yoke and bore corner, of the first pitch.
  const double c = a + ring.pitch;
  const std::array<float, 4> cx{ring_px(ring.bore, a), ring_px(ring.outer, a),
                                ring_px(ring.outer, c), ring_px(ring.bore, c)};
  const std::array<float, 4> cy{ring_py(ring.bore, a), ring_py(ring.outer, a),
                                ring_py(ring.outer, c), ring_py(ring.bore, c)};
  model::save_airgap_corners(cx, cy, static_cast<float>(ring.pitch),
                             static_cast<float>(ring.outer), static_cast<float>(ring.bore),
                             generated);
}

// The ring laid round the rotor built before, joined to it across the gap and the model solved
// linearly in polar coordinates.
inline void close_in_ring_and_solve(const IronRing& ring, int generated) {
  ASSERT_NO_FATAL_FAILURE(lay_iron_ring(ring, generated));
  std::string msg;
  int status = -1;
  model::join_airgap_models(msg, status, 60);
  ASSERT_EQ(status, 0) << msg;
  ASSERT_EQ(solve_linear(kCoordPolar), 0);
}

// Pole values that alternate in sign round the machine with the magnitude of the first within
// the relative tolerance.
inline void expect_alternating_alike(const std::vector<double>& b, double relative) {
  const double ref = std::fabs(b.front());
  for (std::size_t k = 0; k < b.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(b[k] * b[(k + 1) % b.size()], 0.0);
    EXPECT_NEAR(std::fabs(b[k]), ref, relative * ref);
  }
}

// The radial flux density (T) of the element at radius r and angle phi.
inline double radial_b_at(double r, double phi) {
  int key = 0, status = 0;
  model::find_ele_at_xy(ring_px(r, phi), ring_py(r, phi), key, status);
  EXPECT_GT(key, 0) << phi;
  if (key <= 0) return 0.0;
  float br = 0.0f, bphi = 0.0f;
  calc::ele_induc(key, br, bphi);
  return br;
}

}  // namespace quelm::magstat::test
