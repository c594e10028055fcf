#include "model/templates/rotor_hsm_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"
#include "store/modelfile/model_file_open.h"
#include "support/test_support.h"

namespace quelm::model {
namespace rotor_hsm_test {

constexpr double kPiT = std::numbers::pi;

// An 8-pole rotor in a 200 mm bore with four damper bars per pole and a coarse mesh.
struct Hsm {
  //                       BSH  DPOL HPK  HPO  RPS  BPK2 BPK  BPSS BPSU BDNS HDNS DD   TAUD g    DB
  TplPar par{80, 2, 20, 12, 80, 30, 28, 50, 50, 2, 2, 6, 13, 2, 200};
  TplGpar gpar{0, 0, 0};
  TplIpar ipar{8, 1};
  int ierr = 0;

  float& at(int i) { return par.at(static_cast<std::size_t>(i - 1)); }
  double mm(int i) const { return par.at(static_cast<std::size_t>(i - 1)) * 0.001; }
  double tau() const { return 2.0 * kPiT / ipar[0]; }
  double r_gap() const { return mm(15) / 2.0 - mm(14) / 3.0; }
  void run() { nodechain_hsm(par, gpar, ipar, ierr); }
};

using Region = test::MeshRegion;

// A point of the local frame of the first pitch in model coordinates (reference angle 0).
Region region_local(const Hsm& h, HsmPoint p) {
  const double theta0 = -kPiT / 2.0 + h.tau() / 2.0;
  const double r = std::hypot(p.x, p.y), phi = std::atan2(p.y, p.x) + theta0;
  return test::mesh_region_at(static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)));
}

// The area of a closed outline (the last point is the first again).
double polygon_area(const std::vector<HsmPoint>& q) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < q.size(); ++i) a += q[i].x * q[i + 1].y - q[i + 1].x * q[i].y;
  return std::abs(a) / 2.0;
}

// Superelements whose area is the bar's (the bar circle as laid).
int superelements_of_area(double area) {
  int count = 0;
  for (int se = 1; se <= db().se_table.hwm; ++se)
    if (db().se_table.in_use(se) && std::abs(test::se_area(se) - area) < 1e-3 * area) ++count;
  return count;
}

class RotorHsm : public test::TemplateFixture {
 protected:
  RotorHsm() : TemplateFixture("hsm.I7") {}
};

// Each variant of the pole is a closed, conforming mesh; with a band its area is the ring
// between the inner rim circle and the band's outer circle over the generated poles.
TEST_F(RotorHsm, EachPoleVariantIsClosedAndFillsItsSector) {
  struct Case {
    const char* name;
    int index;  // par entry changed (1-based), 0 none
    float value;
    int generated;
    bool band_done_before;  // another part built the air-gap band already
    bool ring_area;         // the area is the ring sector (rim and band present)
  };
  const Case cases[] = {
      {"damper row with band", 0, 0.0f, 1, false, true},
      {"no damper bars", 12, 0.0f, 1, false, true},
      {"no air layer under the core", 2, 0.5f, 1, false, true},
      {"shoe wider than the pitch at the core foot", 9, 60.0f, 1, false, true},
      {"two poles", 0, 0.0f, 2, false, true},
      {"no inner diameter", 1, 0.0f, 1, false, false},
      {"inner diameter at the rim top", 1, 127.0f, 1, false, false},
      {"no air gap", 14, 0.0f, 1, false, false},
      {"band built by another part", 0, 0.0f, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Hsm h;
    if (c.index != 0) h.at(c.index) = c.value;
    h.ipar[1] = c.generated;
    if (c.band_done_before) ndchn_state().tpl.airgap_band_flags[0] = 1;
    h.run();
    ASSERT_EQ(h.ierr, 0) << (messages.empty() ? "" : messages.back());
    EXPECT_TRUE(messages.empty()) << messages.back();
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_GT(m.elements, 0);
    if (c.ring_area) {
      const double ri = h.mm(1) / 2.0, ro = h.r_gap();
      const double area = kPiT * (ro * ro - ri * ri) * c.generated / h.ipar[0];
      EXPECT_NEAR(m.area, area, 5e-3 * area);
    }
    EXPECT_NE(log->summary.find(" Elements Total:"), std::string::npos);
  }
}

// Shoe, rim and pole core are one iron subregion (colour 15, relative permeability 1000);
// the field-coil space and the space between the poles stay air without subregion.
TEST_F(RotorHsm, IronAreasShareOneSubregionAndAirStaysPlain) {
  Hsm h;
  state().model.tpl_params->mcvkey_yoke = 0;
  h.run();
  ASSERT_EQ(h.ierr, 0);
  const HsmLayout L = hsm_layout(hsm_dims(h.par, h.gpar, h.ipar),
                                 ndchn_state().tpl.airgap_angle_step, true);
  const Region shoe = region_local(h, L.shoe_ref), rim = region_local(h, L.rim_ref);
  const Region core = region_local(h, L.core_ref);
  EXPECT_GT(shoe.sr, 0);
  EXPECT_EQ(rim.sr, shoe.sr);
  EXPECT_EQ(core.sr, shoe.sr);
  EXPECT_EQ(shoe.sr_colour, 15);
  for (const Region& iron : {shoe, rim, core}) EXPECT_NEAR(iron.reluc, 1e-3f, 1e-6f);
  EXPECT_NE(shoe.se, rim.se);
  for (HsmPoint air : {L.coil_ref, HsmPoint{-L.coil_ref.x, L.coil_ref.y}, L.interpole_ref,
                       L.layer_ref}) {
    const Region r = region_local(h, air);
    EXPECT_GT(r.se, 0);
    EXPECT_EQ(r.sr, 0);
    EXPECT_EQ(r.reluc, 1.0f);
  }
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 8);
  EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], 1);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present[1], 3);
  EXPECT_EQ(state().model.cad_history->slot(2).values.at(14), 200.0f);
}

// The row has n + 1 bars per pole, n = int(2 gamma / Delta), on every generated pole.
TEST_F(RotorHsm, EveryPoleCarriesItsDamperRow) {
  struct Case {
    float taud;
    int generated;
    int n;
  };
  // gamma = atan(25/80) = 0.3029; Delta = TAUD / 80.
  const Case cases[] = {{13.0f, 1, 3}, {13.0f, 3, 3}, {20.0f, 2, 2}, {30.0f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taud);
    fresh();
    Hsm h;
    h.at(13) = c.taud;
    h.ipar[1] = c.generated;
    const HsmDims d = hsm_dims(h.par, h.gpar, h.ipar);
    ASSERT_EQ(hsm_damper_n(d), c.n);
    h.run();
    ASSERT_EQ(h.ierr, 0) << (messages.empty() ? "" : messages.back());
    const HsmLayout L = hsm_layout(d, ndchn_state().tpl.airgap_angle_step, true);
    ASSERT_EQ(L.slots.size(), static_cast<std::size_t>(c.n + 1));
    // Symmetric about the pole axis: the first bar mirrors the last.
    EXPECT_NEAR(L.slots.front().q[3].x, -L.slots.back().q[3].x, 1e-9);
    EXPECT_EQ(superelements_of_area(polygon_area(L.slots[0].bar)), c.generated * (c.n + 1));
  }
}

// A round damper bar of diameter DD is laid as the whole circle, its area (and so its
// resistance) within 1 % of pi DD^2 / 4 for every slot opening, the opening above it its own
// region.
TEST_F(RotorHsm, DamperBarsHaveTheAreaOfTheirCircle) {
  struct Case {
    float dd, bdns, hdns;  // mm
  };
  const Case cases[] = {{4.0f, 2.0f, 2.0f}, {6.0f, 2.0f, 2.0f}, {6.0f, 5.0f, 3.0f}, {8.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dd);
    fresh();
    Hsm h;
    h.at(12) = c.dd, h.at(10) = c.bdns, h.at(11) = c.hdns;
    h.run();
    ASSERT_EQ(h.ierr, 0) << (messages.empty() ? "" : messages.back());
    const HsmDims d = hsm_dims(h.par, h.gpar, h.ipar);
    const HsmLayout L = hsm_layout(d, ndchn_state().tpl.airgap_angle_step, true);
    ASSERT_FALSE(L.slots.empty());
    const double circle = kPiT * d.dd * d.dd / 4.0;
    const double bar = polygon_area(L.slots[0].bar);
    EXPECT_NEAR(bar, circle, 0.01 * circle);
    EXPECT_EQ(superelements_of_area(bar), static_cast<int>(L.slots.size()));
  }
}

// Copies repeat the meshed pole: K poles hold K times the elements of one.
TEST_F(RotorHsm, GeneratedPolesRepeatTheElementsOfOne) {
  Hsm one;
  one.run();
  ASSERT_EQ(one.ierr, 0);
  const int per_pole = get_numel();
  fresh();
  Hsm four;
  four.ipar[1] = 4;
  four.run();
  ASSERT_EQ(four.ierr, 0);
  EXPECT_EQ(get_numel(), 4 * per_pole);
}

// The inner rim circle of all generated poles gets the value zero; the air-gap corners of the
// rotor are the band's outer circle at the start and the end of the generated sector.
TEST_F(RotorHsm, InnerRimIsZeroAndAirgapCornersEndTheSector) {
  Hsm h;
  h.gpar[2] = 10.0f;
  h.ipar[1] = 2;
  h.run();
  ASSERT_EQ(h.ierr, 0);
  const double ri = h.mm(1) / 2.0;
  const NodTable& t = db().nod_table;
  int on_circle = 0, zero = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    if (std::abs(std::hypot(t.x[u], t.y[u]) - ri) < 1e-6) {
      ++on_circle;
      zero += t.bc[u] == kBcZero ? 1 : 0;
    } else {
      EXPECT_NE(t.bc[u], kBcZero);
    }
  }
  EXPECT_GT(on_circle, 2);
  EXPECT_EQ(zero, on_circle);
  const AirgapCorners& ag = ndchn_state().tpl.airgap_corners;
  const double z = 10.0 * kPiT / 180.0, end = z + 2.0 * h.tau(), rg = h.r_gap();
  EXPECT_NEAR(ag.ag_pair_rotor.x[1], rg * std::cos(z), 1e-5);
  EXPECT_NEAR(ag.ag_pair_rotor.y[1], rg * std::sin(z), 1e-5);
  EXPECT_NEAR(ag.ag_pair_rotor.x[0], rg * std::cos(end), 1e-5);
  EXPECT_NEAR(ag.ag_pair_rotor.y[0], rg * std::sin(end), 1e-5);
}

// Each refusal, and a pole that cannot be meshed and copied, writes its message, sets ierr and
// leaves a model built before untouched.
TEST_F(RotorHsm, RefusalsAndFailuresLeaveTheModelAsItWas) {
  struct Case {
    const char* message;
    int index;
    float value;
  };
  const Case cases[] = {
      {" TOT_TOOTH = 0 ", -1, 0.0f},
      {" NUM_GEN = 0 ", -2, 0.0f},
      {"Input data are inconsistent ", 5, 0.0f},
      {"Input data are inconsistent ", 15, 0.0f},
      {" Pole radius RPS < BPSS/2 ", 5, 20.0f},
      {" Damper bar diameter DD < slot width BDNS ", 12, 1.5f},
      {" Damper bar reaches the pole surface ", 11, 0.1f},
      {" Damper bars without slot division TAUD ", 13, 0.0f},
      {" Damper bars overlap: TAUD <= DD ", 13, 5.0f},
      {" Damper slots reach the pole edge ", 13, 12.0f},
      {"Error in Rotate, delete all Nd-chains", 7, 60.0f},  // core top wider than the shoe
  };
  Hsm first;
  first.gpar[2] = 45.0f;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const test::ModelPrint before = test::model_print();
  const TplGeomState tpl_before = ndchn_state().tpl;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    Hsm h;
    if (c.index == -1) h.ipar[0] = 0;
    if (c.index == -2) h.ipar[1] = 0;
    if (c.index > 0) h.at(c.index) = c.value;
    h.run();
    EXPECT_EQ(h.ierr, 1);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), c.message);
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(ndchn_state().tpl, tpl_before);
  }
}

// Contour mode only draws the outline: nothing is stored, no corners, no summary.
TEST_F(RotorHsm, ContourModeDrawsTheOutlineOnly) {
  control().ndchn_with_nodes = 0;
  Hsm h;
  h.ipar[1] = 2;
  h.run();
  EXPECT_EQ(h.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(db().db_counters[NUMNC], 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_corners, AirgapCorners{});
  EXPECT_TRUE(log->summary.empty());
}

// The band arcs get NINT(tau / step) + 1 nodes, at least 2; 900 stays, more become 899.
TEST(RotorHsmLayout, BandNodeCountIsLimited) {
  struct Case {
    double pitches_per_step;  // tau / step
    int nb;
  };
  const Case cases[] = {{899.0, 900}, {900.0, 899}, {2000.0, 899}, {0.4, 2}, {10.0, 11}};
  Hsm h;
  const HsmDims d = hsm_dims(h.par, h.gpar, h.ipar);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitches_per_step);
    EXPECT_EQ(hsm_layout(d, h.tau() / c.pitches_per_step, true).nb, c.nb);
  }
}

// The corrections of the key points and counts: no rim without inner diameter or at the rim
// top, no air layer below 1 mm, the flank foot on the edge for a wide shoe.
TEST(RotorHsmLayout, KeyPointCorrections) {
  const double step = 0.5 * kPiT / 180.0;
  {
    Hsm h;
    h.at(1) = 0.0f;
    const HsmLayout L = hsm_layout(hsm_dims(h.par, h.gpar, h.ipar), step, true);
    EXPECT_FALSE(L.rim);
    EXPECT_EQ(L.n[1], 0);
    EXPECT_EQ(L.n[2], 0);
    EXPECT_NEAR(L.rw, 0.1 - 0.002 - 0.012 - 0.020 - 0.002, 1e-12);
  }
  {
    Hsm h;
    h.at(2) = 0.5f;
    const HsmLayout L = hsm_layout(hsm_dims(h.par, h.gpar, h.ipar), step, true);
    EXPECT_EQ(L.n[6], 0);
    EXPECT_EQ(L.n[9], 0);
    EXPECT_DOUBLE_EQ(L.p[6].y, L.y_cd);
    EXPECT_GT(L.n[5], 0);
  }
  {
    Hsm h;
    h.at(9) = 60.0f;
    const HsmLayout L = hsm_layout(hsm_dims(h.par, h.gpar, h.ipar), step, true);
    EXPECT_NEAR(std::atan2(L.p[14].x, L.p[14].y), L.alpha, 1e-12);
    EXPECT_DOUBLE_EQ(L.p[3].y, L.y_cd);
    EXPECT_EQ(L.n[5], 0);
  }
}

}  // namespace rotor_hsm_test
}  // namespace quelm::model
