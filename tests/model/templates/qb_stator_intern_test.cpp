#include "model/templates/qb_stator_intern_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/part_measures.h"
#include "model/templates/qb_stator_intern_layout.h"
#include "model/templates/template_fixture.h"

namespace quelm::model {
namespace qb_stator_test {

constexpr double kPi = 3.14159265358979;

// An 8-tooth inner stator of RA 50 mm: secondary teeth 4 mm, main teeth 14 mm, a 3 mm notch.
struct QbCall {
  TplPar par{20, 50, 47, 4, 5, 38, 4, 14, 3, 10, 3, 2, 2, 0};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 4};
  int ierr = -5;
  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  void run() { nodechain_qb_stator_intern(par, gpar, ipar, ierr); }
};

// Area of the inner lug of one half: inside RI with x >= HA and y >= BA (m^2).
double lug_area(double ri, double ba, double ha) {
  double a = 0.0;
  const double x1 = std::sqrt(ri * ri - ba * ba);
  const int n = 20000;
  const double dx = (x1 - ha) / n;
  for (int i = 0; i < n; ++i) {
    const double x = ha + (i + 0.5) * dx;
    a += (std::sqrt(ri * ri - x * x) - ba) * dx;
  }
  return a;
}

// The meshed area of `sectors` sectors of the call's stator.
double stator_area(const QbCall& c, int sectors) {
  const double ri = 0.001 * c.par[0], ra = 0.001 * c.par[1];
  const double two_t = 8.0 * kPi / c.ipar[0];
  return sectors * (0.5 * two_t * (ra * ra - ri * ri) +
                    2.0 * lug_area(ri, 0.001 * c.par[10], 0.001 * c.par[11]));
}

class QbStator : public test::TemplateFixture {};

// Q below 8 is refused with the message; 8 builds a half-circle sector, 9 builds one sector and
// makes no copy; the generated count is NINT(N / 4), at least 1, and the mesh is closed.
TEST_F(QbStator, TeethCountSectorsAndCopies) {
  struct Case {
    int q, n;
    int ierr;
    int sectors;  // 0: nothing built
  } cases[] = {{7, 4, 1, 0}, {8, 4, 0, 1}, {8, 8, 0, 2}, {8, 6, 0, 2},
               {8, 1, 0, 1}, {9, 9, 0, 1}, {16, 16, 0, 4}};
  int one_sector_q8 = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.q) + " " + std::to_string(c.n));
    fresh();
    QbCall call;
    call.ipar = {c.q, c.n};
    // The lug of the inner contour stays inside the period.
    if (c.q == 9) call.set(12, 4);
    if (c.q == 16) call.set(12, 15);
    call.run();
    EXPECT_EQ(call.ierr, c.ierr);
    EXPECT_EQ(said(kQbStatorFewTeeth), c.q < 8);
    if (c.sectors == 0) {
      EXPECT_EQ(get_numel(), 0);
      continue;
    }
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], c.sectors);
    EXPECT_EQ(ndchn_state().tpl.tpl_done_flag, 1);
    if (c.q != 16) test::expect_sound_mesh(stator_area(call, c.sectors), 0.005);
    else test::expect_closed_mesh();
    if (c.q == 8 && c.n == 4) one_sector_q8 = get_numel();
    if (c.q == 8 && c.n == 8) {
      EXPECT_EQ(get_numel(), 2 * one_sector_q8);
    }
    EXPECT_NEAR(test::outer_node_radius(), 0.05, 1e-6);
  }
}

// Vector potential zero on the inner contour from 0 to pi and nowhere outside RI; the corners
// for the join lie at the start and the end of the built part.
TEST_F(QbStator, InnerContourCarriesValueZero) {
  for (const int n : {4, 8}) {
    SCOPED_TRACE(n);
    fresh();
    QbCall call;
    call.ipar[1] = n;
    call.run();
    ASSERT_EQ(call.ierr, 0);
    const NodTable& t = db().nod_table;
    int on_ri = 0, fixed_on_ri = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (t.flag[u] != 1) continue;
      const double r = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
      if (t.bc[u] != 0) {
        EXPECT_LT(r, 0.02 + 1e-6) << k;
      }
      // The contour's nodes lie on the circle to the rounding of their coordinates (a few
      // nanometres); an inner node of the mesh may come within a micrometre of it where the
      // contour's chord runs inside the circle.
      if (std::fabs(r - 0.02) < 1e-8 && t.y[u] > -1e-6f) {
        ++on_ri;
        if (t.bc[u] != 0) ++fixed_on_ri;
      }
    }
    EXPECT_GT(on_ri, 4);
    EXPECT_EQ(fixed_on_ri, on_ri);
    const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
    const double end = n == 4 ? kPi : 2 * kPi;
    EXPECT_NEAR(ag.ag_pair_rotor.x[0], 0.05 * std::cos(end), 1e-6);
    EXPECT_NEAR(ag.ag_pair_rotor.y[0], 0.05 * std::sin(end), 1e-6);
    EXPECT_NEAR(ag.ag_pair_rotor.x[1], 0.05, 1e-6);
    EXPECT_NEAR(ag.ag_part_corners.x[3], 0.02 * std::cos(end), 1e-6);
    EXPECT_NEAR(ag.ag_part_corners.x[4], 0.02, 1e-6);
  }
}

// Iron on the teeth and the yoke, air in the slots and the notch.
TEST_F(QbStator, TeethAndYokeAreIron) {
  QbCall call;
  call.run();
  ASSERT_EQ(call.ierr, 0);
  const float turn = kPi / 2;  // rho + T
  struct Probe {
    float r, phi;  // local frame of the first half
    bool iron;
  } probes[] = {{0.030f, 0.3f, true},   {0.048f, 0.0f, true},  {0.0475f, 0.65f, true},
                {0.042f, 0.2f, false},  {0.0485f, 1.1f, false}, {0.030f, -0.3f, true},
                {0.0485f, -0.45f, false}};
  int iron_sr = 0;
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.r) + " " + std::to_string(p.phi));
    const float a = p.phi + turn;
    const test::MeshRegion m = test::mesh_region_at(p.r * std::cos(a), p.r * std::sin(a));
    EXPECT_GT(m.se, 0);
    EXPECT_EQ(m.sr > 0, p.iron);
    if (!p.iron) continue;
    // Both halves form the one iron subregion.
    if (iron_sr == 0) iron_sr = m.sr;
    EXPECT_EQ(m.sr, iron_sr);
    EXPECT_EQ(m.sr_colour, 15);
  }
}

// A positive mesh height sets the air-gap node distance and marks the band as done; no band
// chain is laid on top of the air-gap arcs (no two nodes at one place on RA).
TEST_F(QbStator, MeshHeightLaysNoChainTwice) {
  for (const float mh : {0.0f, 1.5f}) {
    SCOPED_TRACE(mh);
    fresh();
    QbCall call;
    call.set(14, mh);
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], mh > 0.0f ? 1 : 0);
    EXPECT_NEAR(test::outer_node_radius(), 0.05, 1e-6);
    test::expect_closed_mesh();
    const NodTable& t = db().nod_table;
    std::vector<std::size_t> on_ra;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      const double r = std::hypot(static_cast<double>(t.x[u]), t.y[u]);
      if (t.flag[u] == 1 && std::fabs(r - 0.05) < 1e-6) on_ra.push_back(u);
    }
    EXPECT_GT(on_ra.size(), 20u);
    int coincident = 0;
    for (std::size_t i = 0; i < on_ra.size(); ++i)
      for (std::size_t j = i + 1; j < on_ra.size(); ++j)
        if (std::hypot(t.x[on_ra[i]] - t.x[on_ra[j]], t.y[on_ra[i]] - t.y[on_ra[j]]) < 1e-7)
          ++coincident;
    EXPECT_EQ(coincident, 0);
  }
}

// Shapes that give no stator are refused before any chain; max_dist is given back.
TEST_F(QbStator, RefusedShapesBuildNothing) {
  struct Case {
    int k;
    float v;
  } cases[] = {{6, 19}, {6, 46}, {3, 51}, {3, 44}, {12, 25}, {10, 120}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(c.v));
    fresh();
    const float pick = grf::view().max_dist;
    QbCall call;
    call.set(c.k, c.v);
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(kQbStatorBadShape));
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// The air-gap arcs of a period add up to the period's air-gap nodes.
TEST(QbStatorLayout, AirGapArcsCloseToThePeriodCount) {
  QbDims d{0.02f, 0.05f, 0.047f, 0.004f, 0.005f, 0.038f, 0.004f, 0.014f, 0.003f, 0.01f,
           0.003f, 0.002f, 0.002f};
  d.period = 12.566371f / 8.0f;
  d.step = 0.05f * 0.0087266f;
  d.ng = 181;
  const auto p = qb_key_points(d);
  std::array<int, 60> c{};
  std::array<int, 6> k{};
  qb_node_counts(d, p, c, k);
  EXPECT_EQ(c[1] + k[2] + c[12] + c[17] + c[16] + k[3] + c[28] - 6, d.ng);
  EXPECT_EQ(c[25], c[4]);
  // Every arc of the first half spans less than half a turn.
  for (const QbChain& ch : qb_half(d, false).chains) {
    if (ch.kind != QbChainKind::arc) continue;
    const double da = std::fabs(std::atan2(ch.a.y, ch.a.x) - std::atan2(ch.b.y, ch.b.x));
    EXPECT_LT(da, kPi);
  }
}

}  // namespace qb_stator_test
}  // namespace quelm::model
