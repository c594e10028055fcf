#include "model/templates/magnets/outer_rotor_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/airgap/airgap_join.h"
#include "model/db/db_elements.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/magnets/outer_rotor_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/qb_stator_intern_template.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace outer_rotor_test {

constexpr double kPi = 3.14159265358979;

// An outer rotor of 8 sectors: magnets from RI 40 to RA 46 mm, can to RR 52 mm, a 4 mm neutral
// zone, side edges 3 mm high at 20 degrees.
struct OrCall {
  TplPar par{40, 46, 52, 4, 3, 20, 1, 1.1f, 1.05f};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 2};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  double mm(int k) const { return 0.001 * par.at(static_cast<std::size_t>(k - 1)); }
  void run() { nodechain_qb_rotor_extern(par, gpar, ipar, ierr); }
};

// Area of one magnet (m^2), integrated independently of the template over the height y from
// NZ/2 to the top edge: from RI (or the side edge on the ray at the edge angle) out to RA.
double magnet_area(const OrCall& c) {
  const double ri = c.mm(1), ra = c.mm(2), z = c.mm(4) / 2.0;
  const double h = kPi / c.ipar[0];
  const double m = std::min(h, c.par[5] * kPi / 180.0);
  const double w = (ri + c.mm(5)) * std::sin(m);
  const int n = 20000;
  double a = 0.0;
  for (int i = 0; i < n; ++i) {
    const double y = z + (i + 0.5) * (w - z) / n;
    const double inner = y <= ri * std::sin(m) ? std::sqrt(ri * ri - y * y) : y / std::tan(m);
    a += (std::sqrt(ra * ra - y * y) - inner) * (w - z) / n;
  }
  return a;
}

// Area and mean magnetisation direction of the elements of one subregion colour.
struct ColourMeasure {
  double area = 0.0;
  int elements = 0;
};
ColourMeasure colour_measure(int colour) {
  ColourMeasure m;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.colour != colour) continue;
    int type = 0;
    m.area += test::element_area(test::corners_of(e.k, type));
    ++m.elements;
  }
  return m;
}

class OuterRotor : public test::TemplateFixture {};

// Built cases: the meshed part covers the ring sector RI..RR of the generated sectors, each
// sector holds eight superelements (seven without neutral zone), the two magnet colours hold
// one magnet per sector each, of the magnet's area.
TEST_F(OuterRotor, SectorsAreClosedMeshedAndHoldTwoMagnetsEach) {
  struct Case {
    const char* what;
    int k;  // parameter changed (0: none)
    float v;
    int p, n;
    int generated;
    int se_per_sector;
  } cases[] = {
      {"nominal", 0, 0, 8, 2, 2, 8},
      {"one sector round the circle", 0, 0, 1, 1, 1, 8},
      {"quarter sectors, steep side edges", 6, 80, 2, 2, 2, 8},
      {"one sector", 0, 0, 8, 1, 1, 8},
      {"edge beyond the half sector", 6, 40, 8, 2, 2, 8},
      {"more asked than the circle holds", 0, 0, 4, 9, 4, 8},
      {"odd count", 0, 0, 8, 3, 3, 8},
      {"no neutral zone", 4, 0, 8, 2, 2, 6},
      {"no side edge", 5, 0, 8, 2, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const float pick = grf::view().max_dist;
    OrCall call;
    if (c.k > 0) call.set(c.k, c.v);
    call.ipar = {c.p, c.n};
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    const double h = kPi / c.p;
    const double ri = call.mm(1), rr = call.mm(3);
    test::expect_sound_mesh(c.generated * h * (rr * rr - ri * ri), 0.004);
    EXPECT_EQ(get_numse(), c.generated * c.se_per_sector);
    EXPECT_NEAR(test::outer_node_radius(), rr, 1e-6);
    EXPECT_NEAR(test::inner_node_radius(), ri, 1e-6);
    const double a = magnet_area(call);
    for (int colour : {1, 2}) {
      const ColourMeasure m = colour_measure(colour);
      EXPECT_NEAR(m.area, c.generated * a, 0.01 * c.generated * a) << colour;
    }
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, kBcPeriodicPos);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
  }
}

// Both magnets of a sector point along its axis, the first outwards, the second inwards; the can
// is iron, the neutral zone and the gaps stay air.
TEST_F(OuterRotor, MagnetsOfASectorHaveOppositePolarity) {
  OrCall call;
  call.gpar[2] = 10.0f;
  call.ipar = {8, 3};
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const double h = kPi / 8, theta0 = 10.0 * kPi / 180.0;
  int magnets[3] = {0, 0, 0};
  for (const test::SubregionElement& e : test::subregion_elements()) {
    const double phi = std::atan2(e.cy, e.cx) - theta0;
    const int sector = static_cast<int>(std::floor(phi / (2.0 * h)));
    ASSERT_GE(sector, 0);
    ASSERT_LT(sector, 3);
    const double axis = theta0 + h + 2.0 * h * sector;
    const double r = std::hypot(e.cx, e.cy);
    if (e.colour == 1 || e.colour == 2) {
      ++magnets[e.colour];
      // Group 1 lies ahead of the axis, group 2 behind it.
      EXPECT_EQ(phi - 2.0 * h * sector > h, e.colour == 1) << e.k;
      const double want = e.colour == 1 ? axis : axis + kPi;
      EXPECT_NEAR(std::remainder(e.magnet_angle - want, 2.0 * kPi), 0.0, 1e-4) << e.k;
    } else if (r > call.mm(2) + 1e-6) {
      EXPECT_EQ(e.colour, 15) << e.k;
    } else {
      EXPECT_EQ(e.colour, -1) << e.k;
    }
  }
  EXPECT_GT(magnets[1], 0);
  EXPECT_GT(magnets[2], 0);
}

// Value zero on the can's outer circle only; the corners for the join stand where an outer part
// leaves them (air-gap end corner first), and no stator marker is set.
TEST_F(OuterRotor, OuterCircleIsZeroAndCornersAreThoseOfAnOuterPart) {
  struct Case {
    int p, n;
  } cases[] = {{8, 1}, {8, 3}, {1, 1}, {4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p) + " " + std::to_string(c.n));
    const int n = c.n;
    fresh();
    OrCall call;
    call.gpar[2] = 15.0f;
    call.ipar = {c.p, n};
    call.run();
    ASSERT_EQ(call.ierr, 0);
    const double ri = call.mm(1), rr = call.mm(3);
    EXPECT_GT(test::nodes_on_circle(rr), 10);
    EXPECT_EQ(test::nodes_on_circle(rr, kBcZero), test::nodes_on_circle(rr));
    int fixed = 0;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] == 1 && t.bc[u] != 0) ++fixed;
    }
    EXPECT_EQ(fixed, test::nodes_on_circle(rr));
    const double start = 15.0 * kPi / 180.0, end = start + n * 2.0 * kPi / c.p;
    AirgapCorners ag = ndchn_state().tpl.airgap_corners;
    struct Expect {
      float x, y;
      double r, a;
    } expect[] = {{ag.px(0), ag.py(0), ri, end},        {ag.px(1), ag.py(1), ri, start},
                  {ag.far_x(1), ag.far_y(1), rr, end},  {ag.far_x(4), ag.far_y(4), rr, start},
                  {ag.ag_part_corners.x[1], ag.ag_part_corners.y[1], ri, end},
                  {ag.ag_part_corners.x[6], ag.ag_part_corners.y[6], ri, start}};
    for (const Expect& e : expect) {
      EXPECT_NEAR(e.x, e.r * std::cos(e.a), 1e-6);
      EXPECT_NEAR(e.y, e.r * std::sin(e.a), 1e-6);
    }
    EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[0], 0);
  }
}

// The air-gap step: a mesh height chooses it (0.6 hg / RA = 0.75 degrees gives 0.5) unless a
// band is built already; without a mesh height the model's step is kept, or a degree of arc on
// RA chooses it; the node distance is RA x step.
TEST_F(OuterRotor, AirGapStepIsKeptOnceABandExists) {
  constexpr float kHalfDegree = 0.008726646f, kQuarterDegree = 0.004363323f;
  struct Case {
    float hg;
    int band;
    float model_step;
    float step;  // expected (rad)
  } cases[] = {{1.0f, 0, 0.0f, kHalfDegree},
               {1.0f, 0, kQuarterDegree, kHalfDegree},
               {1.0f, 1, kQuarterDegree, kQuarterDegree},
               {0.0f, 0, kQuarterDegree, kQuarterDegree},
               {0.0f, 0, 0.0f, kHalfDegree}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hg) + " " + std::to_string(c.band));
    fresh();
    ndchn_state().tpl.airgap_band_flags[0] = c.band;
    ndchn_state().tpl.airgap_angle_step = c.model_step;
    OrCall call;
    call.set(7, c.hg);
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_NEAR(ndchn_state().tpl.airgap_angle_step, c.step, 1e-8);
    EXPECT_NEAR(ndchn_state().tpl.airgap_mesh_width, 0.046 * c.step, 1e-9);
  }
}

// Dimensions that give no rotor are refused with a message before anything is built; the model
// and the pick distance stay as they were.
TEST_F(OuterRotor, RefusalsBuildNothing) {
  struct Case {
    int k;
    float v;
    int p, n;
    const char* message;
  } cases[] = {
      {3, 45, 8, 2, kOuterRotorCanRadius},      {1, 46, 8, 2, kOuterRotorMagnetRadii},
      {4, 80, 8, 2, kOuterRotorNeutralZone},    {4, 30, 8, 2, kOuterRotorMagnetEdge},
      {5, 7, 8, 2, kOuterRotorMagnetEdge},      {6, 2, 8, 2, kOuterRotorMagnetEdge},
      {5, -1, 8, 2, kOuterRotorMagnetEdge},     {6, 100, 1, 1, kOuterRotorMagnetEdge},
      {9, 0, 8, 2, kOuterRotorPermeability},
      {0, 0, 0, 2, kOuterRotorCounts},          {0, 0, 8, 0, kOuterRotorCounts},
      {2, 0, 8, 2, kOuterRotorRadius},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.message) + " " + std::to_string(c.k));
    fresh();
    const float pick = grf::view().max_dist;
    OrCall call;
    if (c.k > 0) call.set(c.k, c.v);
    call.ipar = {c.p, c.n};
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
  EXPECT_EQ(std::string(kOuterRotorCanRadius).size(), 31u);
}

// The rotor outside the inner stator "QB_ST_intern" (RA 50 mm): half a machine each, joined
// from the corners both left. The join lays its chains across the gap at both ends and meshes
// the band: the whole half ring from the stator's inner contour to the can is one closed mesh.
TEST_F(OuterRotor, JoinsTheInnerStatorAcrossTheGap) {
  TplPar stator{20, 50, 47, 4, 5, 38, 4, 14, 3, 10, 3, 2, 2, 0};
  TplGpar sg{0, 0, 0};
  TplIpar si{8, 4};
  int ierr = -1;
  nodechain_qb_stator_intern(stator, sg, si, ierr);
  ASSERT_EQ(ierr, 0);
  const int stator_se = get_numse();
  OrCall call;
  call.par = {51, 57, 63, 4, 3, 20, 1, 1.1f, 1.05f};
  call.ipar = {4, 2};
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const int parts_se = get_numse();
  EXPECT_EQ(parts_se, stator_se + 2 * 8);
  std::string msg;
  int full_ring = -1, band = -1, status = -1;
  join_airgap_at_corners(msg, full_ring, band, status, 60);
  ASSERT_EQ(status, 0) << msg;
  EXPECT_EQ(full_ring, 0);
  EXPECT_EQ(band, 1);
  EXPECT_EQ(get_numse(), parts_se + 1);
  const test::MeshCheck m = test::expect_closed_mesh();
  // The band fills the half ring between RA of the stator and RI of the rotor.
  const double band_area = 0.5 * kPi * (0.051 * 0.051 - 0.05 * 0.05);
  const double rotor_area = 0.5 * kPi * (0.063 * 0.063 - 0.051 * 0.051);
  EXPECT_GT(m.area, band_area + rotor_area);
}

// Without nodes the rotor is drawn only: chains (lines) but no mesh, and no failure.
TEST_F(OuterRotor, ContourModeBuildsNoMesh) {
  control().ndchn_with_nodes = 0;
  OrCall call;
  call.run();
  EXPECT_EQ(call.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
}

// The pieces on RI of a half sector add up to the air-gap nodes of the half sector, the can's
// outer arc to those of the three arcs on RA, and no chain is left out.
TEST(OuterRotorLayout, ClosingCountsMatchTheirNeighbours) {
  struct Case {
    float beta, nz;
  } cases[] = {{20, 4}, {40, 4}, {20, 0}};
  for (const Case& c : cases) {
    OrCall call;
    call.set(6, c.beta);
    call.set(4, c.nz);
    const OuterRotorDims d = outer_rotor_dims(call.par, 8);
    const float step = 0.0087266f;
    const OuterRotorLayout L = outer_rotor_layout(d, 0.046f * step, step);
    EXPECT_EQ(L.n[8] + L.n[13] + L.n[16] - 2, L.n[0]);
    EXPECT_EQ(L.n[2], L.n[4] + L.n[5] + L.n[6] - 2);
    // Every chain is laid, also the magnet's top edge where the side edge takes more nodes than
    // the neutral-zone edge has (3 mm at full against 6 mm at 0.4 of the density); chains of
    // no length (no neutral zone, a side edge on the sector edge) are not laid.
    for (const TplChain& ch : L.chains) {
      if (std::hypot(ch.b.x - ch.a.x, ch.b.y - ch.a.y) > 1e-6) {
        EXPECT_GE(ch.nodes, 2);
      }
    }
  }
}

}  // namespace outer_rotor_test
}  // namespace quelm::model
