// A meshed machine sector for the tests of the air-gap closing: a rotor ring, an air-gap band
// and a stator ring about the origin, the band split from the two rings by arc chains and closed
// at the sector sides by radial cut lines (and, optionally, split by an interior radial line).
// The sides carry periodic partner pairs. The band can be opened as the rotor move does it: the
// cut chains deleted with the band mesh and the rotor turned.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"

namespace quelm::model::band_test {

using Keys = std::vector<std::int32_t>;

struct SectorSpec {
  double r0 = 0.02, r1 = 0.03, r2 = 0.031, r3 = 0.04;  // rotor in/out, stator in/out
  double deg = 90.0;                                   // sector angle
  double offset = 0.0;                                 // angle of the first side
  int arc_segments = 12;                               // chains along every arc
  int cut_segments = 2;                                // chains along each cut line
  double interior_deg = -1.0;  // interior line across the band, from the first side (< 0: none)
  bool second_order = false;   // every chain with its middle node, second-order mesh
  int coded_side = 1;  // side carrying the periodic codes: 1 the first, 2 the second, 0 none
  // Angles of the rotor surface nodes from the first side, 0 .. deg (empty: arc_segments
  // even steps), as on the surface of magnets and the gaps beside them.
  std::vector<double> rotor_deg = {};
};

struct Sector {
  SectorSpec spec;
  Keys rotor_surface, stator_surface;  // arc nodes at angles offset .. offset + deg
  Keys rotor_inner, stator_outer;
  std::vector<Keys> cut_nodes;  // per cut line (first side, second side, interior): r1 .. r2
  std::vector<std::int32_t> cut_chains;  // every chain of the two side cut lines
  std::vector<std::int32_t> interior_chains;
};

inline double rad(double deg) { return deg * std::numbers::pi / 180.0; }

inline int node_at(double r, double deg) {
  // Exact coordinates on the axes.
  double x = r * std::cos(rad(deg)), y = r * std::sin(rad(deg));
  const double quarter = deg / 90.0;
  if (quarter == std::round(quarter)) {
    const int q = static_cast<int>(std::lround(quarter)) % 4;
    const int qq = q < 0 ? q + 4 : q;
    x = qq == 0 ? r : qq == 2 ? -r : 0.0;
    y = qq == 1 ? r : qq == 3 ? -r : 0.0;
  }
  return test::add_node(static_cast<float>(x), static_cast<float>(y));
}

// A chain with its middle node in a second-order model (on the arc for arc chains).
inline int chain(const Sector& s, int a, int b, bool arc) {
  int mid = 0;
  if (s.spec.second_order) {
    float xa, ya, xb, yb;
    node_xy(a, xa, ya);
    node_xy(b, xb, yb);
    double mx = 0.5 * (xa + xb), my = 0.5 * (ya + yb);
    if (arc) {
      const double r = 0.5 * (std::hypot(xa, ya) + std::hypot(xb, yb));
      const double phi = 0.5 * (std::atan2(ya, xa) + std::atan2(yb, xb));
      mx = r * std::cos(phi);
      my = r * std::sin(phi);
    }
    mid = test::add_node(static_cast<float>(mx), static_cast<float>(my));
  }
  return test::add_chain(arc ? -a : a, arc ? -b : b, mid);
}

inline Keys arc(Sector& s, double r, const std::vector<double>& degs = {}) {
  Keys nodes;
  for (int i = 0; i <= s.spec.arc_segments; ++i) {
    nodes.push_back(node_at(r, s.spec.offset + s.spec.deg * i / s.spec.arc_segments));
  }
  if (!degs.empty()) {
    nodes.clear();
    for (const double d : degs) nodes.push_back(node_at(r, s.spec.offset + d));
  }
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) chain(s, nodes[i], nodes[i + 1], true);
  return nodes;
}

// A radial line between the given end nodes with `segments` chains; returns its nodes.
inline Keys radial(Sector& s, int a, int b, double ra, double rb, double deg, int segments,
                   std::vector<std::int32_t>* chains = nullptr) {
  Keys nodes{a};
  for (int i = 1; i < segments; ++i) nodes.push_back(node_at(ra + (rb - ra) * i / segments, deg));
  nodes.push_back(b);
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
    const int k = chain(s, nodes[i], nodes[i + 1], false);
    if (chains) chains->push_back(k);
  }
  return nodes;
}

inline void mesh_at(double r, double deg) {
  int status = 0;
  status = mesh_se_at_point(static_cast<float>(r * std::cos(rad(deg))),
                            static_cast<float>(r * std::sin(rad(deg))))
               .code;
  ASSERT_EQ(status, 0) << "mesh at r " << r << " deg " << deg;
}

// Pairs the nodes of one sector side with those of the other: each node of `low` gets the
// periodic code 4 and points to its partner in `high`, which gets 0 and points back.
inline void pair_sides(const Keys& low, const Keys& high) {
  for (std::size_t i = 0; i < low.size() && i < high.size(); ++i) {
    NodFields f;
    int key = low[i];
    read_nod_raw(2, key, f);
    f.bc = 4;
    f.per_nd = high[i];
    rewr_nod(low[i], f);
    key = high[i];
    read_nod_raw(2, key, f);
    f.bc = 0;
    f.per_nd = low[i];
    rewr_nod(high[i], f);
  }
}

inline Sector build_sector(const SectorSpec& spec) {
  Sector s;
  s.spec = spec;
  control().coord_system = kCoordCartesian;
  control().ndchn_with_nodes = 1;
  control().mesh_order_setting = spec.second_order ? 2 : 1;
  set_window_extent(static_cast<float>(-spec.r3), static_cast<float>(-spec.r3),
                    static_cast<float>(spec.r3), static_cast<float>(spec.r3), 0);
  s.rotor_inner = arc(s, spec.r0);
  s.rotor_surface = arc(s, spec.r1, spec.rotor_deg);
  s.stator_surface = arc(s, spec.r2);
  s.stator_outer = arc(s, spec.r3);
  const int side_n = 2;
  const double a0 = spec.offset, a1 = spec.offset + spec.deg;
  const Keys rotor0 = radial(s, s.rotor_inner.front(), s.rotor_surface.front(), spec.r0, spec.r1,
                             a0, side_n);
  const Keys rotor1 = radial(s, s.rotor_inner.back(), s.rotor_surface.back(), spec.r0, spec.r1,
                             a1, side_n);
  const Keys stator0 = radial(s, s.stator_surface.front(), s.stator_outer.front(), spec.r2,
                              spec.r3, a0, side_n);
  const Keys stator1 = radial(s, s.stator_surface.back(), s.stator_outer.back(), spec.r2, spec.r3,
                              a1, side_n);
  s.cut_nodes.push_back(radial(s, s.rotor_surface.front(), s.stator_surface.front(), spec.r1,
                               spec.r2, a0, spec.cut_segments, &s.cut_chains));
  s.cut_nodes.push_back(radial(s, s.rotor_surface.back(), s.stator_surface.back(), spec.r1,
                               spec.r2, a1, spec.cut_segments, &s.cut_chains));
  if (spec.interior_deg >= 0.0) {
    const auto i = static_cast<std::size_t>(
        std::lround(spec.interior_deg / spec.deg * spec.arc_segments));
    s.cut_nodes.push_back(radial(s, s.rotor_surface[i], s.stator_surface[i], spec.r1, spec.r2,
                                 a0 + spec.interior_deg, 1, &s.interior_chains));
  }
  if (spec.coded_side != 0) {
    const bool first = spec.coded_side == 1;
    pair_sides(first ? rotor0 : rotor1, first ? rotor1 : rotor0);
    pair_sides(first ? stator0 : stator1, first ? stator1 : stator0);
    pair_sides(first ? s.cut_nodes[0] : s.cut_nodes[1], first ? s.cut_nodes[1] : s.cut_nodes[0]);
  }

  const double half = a0 + 0.5 * spec.deg;
  mesh_at(0.5 * (spec.r0 + spec.r1), half);
  mesh_at(0.5 * (spec.r2 + spec.r3), half);
  if (spec.interior_deg >= 0.0) {
    mesh_at(0.5 * (spec.r1 + spec.r2), a0 + 0.5 * spec.interior_deg);
    mesh_at(0.5 * (spec.r1 + spec.r2), a0 + 0.5 * (spec.interior_deg + spec.deg));
  } else {
    mesh_at(0.5 * (spec.r1 + spec.r2), half);
  }
  return s;
}

// A full ring model: rotor ring, band and stator ring all round, the band split into two halves
// by radial lines at 0 and 180 degrees. Returns the nodes of the two lines (rotor end first).
inline std::array<Keys, 2> full_ring(Sector& s) {
  control().coord_system = kCoordCartesian;
  control().ndchn_with_nodes = 1;
  control().mesh_order_setting = 1;
  const SectorSpec& spec = s.spec;
  set_window_extent(static_cast<float>(-spec.r3), static_cast<float>(-spec.r3),
                    static_cast<float>(spec.r3), static_cast<float>(spec.r3), 0);
  auto circle = [&](double r) {
    Keys nodes;
    for (int i = 0; i < spec.arc_segments; ++i) {
      nodes.push_back(node_at(r, 360.0 * i / spec.arc_segments));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      chain(s, nodes[i], nodes[(i + 1) % nodes.size()], true);
    }
    return nodes;
  };
  s.rotor_inner = circle(spec.r0);
  s.rotor_surface = circle(spec.r1);
  s.stator_surface = circle(spec.r2);
  s.stator_outer = circle(spec.r3);
  const auto half = static_cast<std::size_t>(spec.arc_segments / 2);
  std::array<Keys, 2> lines;
  lines[0] = radial(s, s.rotor_surface[0], s.stator_surface[0], spec.r1, spec.r2, 0.0, 1,
                    &s.interior_chains);
  lines[1] = radial(s, s.rotor_surface[half], s.stator_surface[half], spec.r1, spec.r2, 180.0, 1,
                    &s.interior_chains);
  mesh_at(0.5 * (spec.r0 + spec.r1), 45.0);
  mesh_at(0.5 * (spec.r2 + spec.r3), 45.0);
  mesh_at(0.5 * (spec.r1 + spec.r2), 90.0);
  mesh_at(0.5 * (spec.r1 + spec.r2), 270.0);
  return lines;
}

// The rotor move's opening of the band: the crossed chains go with the band mesh, then every
// node of the rotor (radius up to the rotor surface) turns by `deg`.
inline void open_and_turn(const Sector& s, const std::vector<std::int32_t>& crossed, double deg) {
  for (const int k : crossed) del_ndchn(k);
  const NodTable& t = db().nod_table;
  const double limit = s.spec.r1 * (1.0 + 1e-6);
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    NodFields f;
    int key = k;
    read_nod_raw(2, key, f);
    const double x = f.x, y = f.y;
    const double r = std::hypot(x, y);
    if (r > limit) continue;
    const double phi = std::atan2(y, x) + rad(deg);
    f.x = static_cast<float>(r * std::cos(phi));
    f.y = static_cast<float>(r * std::sin(phi));
    rewr_nod(k, f);
  }
}

// Sum of the signed areas of all elements (corner polygons).
inline double total_area() { return test::check_whole_mesh().area; }

// Every node with a periodic code points to a partner that points back, lies at the same radius
// and one sector angle further (or back). Returns the number of such nodes.
inline int check_periodic_pairs(double sector_deg) {
  const NodTable& t = db().nod_table;
  int pairs = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    if (t.bc[u] < 3) continue;
    ++pairs;
    const int p = std::abs(t.per_nd[u]);
    EXPECT_TRUE(p > 0 && t.in_use(p)) << "node " << k;
    if (!(p > 0 && t.in_use(p))) continue;
    const auto v = static_cast<std::size_t>(p);
    EXPECT_EQ(std::abs(t.per_nd[v]), k) << "node " << k;
    EXPECT_EQ(t.bc[v], 0) << "partner of " << k;
    const double rk = std::hypot(t.x[u], t.y[u]), rp = std::hypot(t.x[v], t.y[v]);
    EXPECT_NEAR(rk, rp, 1e-6 * rk) << "node " << k;
    double d = std::atan2(t.y[v], t.x[v]) - std::atan2(t.y[u], t.x[u]);
    d = std::remainder(d, 2.0 * std::numbers::pi);
    EXPECT_NEAR(std::fabs(d), rad(sector_deg), 1e-5) << "node " << k << " partner " << p;
  }
  return pairs;
}

}  // namespace quelm::model::band_test
