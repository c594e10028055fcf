#include "model/templates/magnets/magnet_n_template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh/mesh_at_point.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/magnets/magnet_n_layout.h"
#include "model/templates/part_measures.h"
#include "model/templates/template_fixture.h"
#include "model/templates/tpl_param_rec.h"

namespace quelm::model {
namespace magnet_n_test {

constexpr float kBr = 1.2f;

// A MAGNET_N call: the mask values (mm) and the pole counts.
struct MaN {
  float das = 0, hms = 0, bms = 0, dss = 0, ns = 0;
  float hmr = 0, bmr = 0, drr = 0, dir = 0, nr = 0, dis = 0;
  float k = 1.0f, ag = 1.0f;
  int poles = 8, generated = 2;
  float angle = 0.0f;

  TplPar par() const {
    return {das, hms, bms, dss, ns, 0.0f, hmr, bmr, drr, dir, nr, dis, k, ag};
  }
};

// Area of the segment between a chord spanning the angle a and its arc of radius r.
double segment(double r, double a) { return 0.5 * r * r * (a - std::sin(a)); }

// The area inside each part's boundary, worked out from the dimensions: the rotor is the ring
// sector up to the air-gap circle, less the segments over its magnet faces and the wedges between
// them; the stator the ring sector from the magnet corners' circle out, with the segments of its
// flat magnet fronts.
struct Expected {
  double part = 0, magnets = 0, shaft = 0;
};

Expected expected(const TplPar& p, int poles, int generated) {
  Expected e;
  const double tau = 2.0 * kPiDouble / poles;
  const double hmr = p[6] * 1e-3, bmr = p[7] * 1e-3, rr = p[8] * 5e-4, ri = p[9] * 5e-4;
  const double rh = std::min(p[11] * 5e-4, ri);
  const int nr = static_cast<int>(p[10]);
  if (nr > 0) {
    const double ib = std::sqrt(rr * rr - bmr * bmr / 4.0) - hmr;
    const double ab = std::atan2(bmr / 2.0, ib), ao = std::atan2(bmr / 2.0, ib + hmr);
    const double r_in = rh > 0.0 && rh < ri ? rh : ri;
    e.part += 0.5 * tau * (rr * rr - r_in * r_in) - nr * segment(rr, 2.0 * ao) -
              (nr - 1) * segment(rr, 2.0 * (ab - ao));
    e.magnets += nr * bmr * hmr;
    if (rh > 0.0 && rh < ri) e.shaft = 0.5 * tau * (ri * ri - rh * rh) * generated;
  }
  const int ns = static_cast<int>(p[4]);
  if (ns > 0) {
    const double ra = p[0] * 5e-4, hms = p[1] * 1e-3, bms = p[2] * 1e-3, rs = p[3] * 5e-4;
    const double fr = std::hypot(rs, bms / 2.0), af = std::atan2(bms / 2.0, rs);
    e.part += 0.5 * tau * (ra * ra - fr * fr) + ns * segment(fr, 2.0 * af);
    e.magnets += ns * bms * hms;
  }
  e.part *= generated;
  e.magnets *= generated;
  return e;
}

class MagnetN : public test::TemplateFixture {
 protected:
  void SetUp() override {
    TemplateFixture::SetUp();
    prepare();
  }
  void prepare() {
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = kBr;
    control().ctrl_word_block.set_real(static_cast<std::size_t>(kWordMagnetPerm), 1.05f);
    grf::view().max_dist = 0.5f;
  }
  int run(const MaN& m) {
    par = m.par();
    TplGpar gpar{static_cast<float>(m.poles), static_cast<float>(m.generated), m.angle};
    TplIpar ipar{m.poles, m.generated};
    int ierr = -7;
    nodechain_ma_n(par, gpar, ipar, ierr);
    EXPECT_FLOAT_EQ(grf::view().max_dist, 0.5f);  // the pick distance is given back
    return ierr;
  }
  TplPar par{};
};

// A rotor of 100 mm at the air gap with three magnets 10 mm wide per pole, 8 poles; a stator of
// 104 mm bore.
MaN rotor3() {
  MaN m;
  m.hmr = 4, m.bmr = 10, m.drr = 100, m.dir = 40, m.nr = 3, m.dis = 20;
  return m;
}
MaN stator2() {
  MaN m;
  m.das = 160, m.hms = 3, m.bms = 12, m.dss = 104, m.ns = 2;
  return m;
}
MaN both(int nr, int ns, int generated) {
  MaN m = rotor3();
  const MaN s = stator2();
  m.das = s.das, m.hms = s.hms, m.bms = s.bms, m.dss = s.dss;
  m.nr = static_cast<float>(nr), m.ns = static_cast<float>(ns);
  m.generated = generated;
  return m;
}

// Every arrangement gives a closed, conforming mesh that fills the area inside its parts'
// boundaries, with magnets of their full cross-section and the shaft ring where there is one.
TEST_F(MagnetN, EveryArrangementIsClosedMeshedAndFillsItsParts) {
  struct Case {
    const char* what;
    MaN m;
  };
  std::vector<Case> cases;
  cases.push_back({"rotor, odd row, shaft ring", rotor3()});
  MaN even = rotor3();
  even.nr = 4, even.bmr = 8, even.dis = 0, even.generated = 1;
  cases.push_back({"rotor, even row, no shaft", even});
  MaN solid = rotor3();
  solid.dir = 0, solid.dis = 0, solid.generated = 3;
  cases.push_back({"solid rotor down to the centre", solid});
  MaN stator = stator2();
  stator.generated = 3, stator.angle = 10.0f;
  cases.push_back({"stator only, turned", stator});
  cases.push_back({"rotor and stator", both(3, 3, 2)});
  MaN full = both(1, 2, 8);
  cases.push_back({"whole machine", full});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    prepare();
    ASSERT_EQ(run(c.m), 0);
    const Expected e = expected(par, c.m.poles, c.m.generated);
    test::expect_sound_mesh(e.part, 1e-4);
    EXPECT_NEAR(test::subregion_area("PMag"), e.magnets, 1e-4 * e.magnets);
    EXPECT_NEAR(test::subregion_area("Shaf"), e.shaft, 1e-4 * e.part);
    EXPECT_GT(test::subregion_area("Iron"), 0.0);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, c.m.generated % 2 != 0 ? 3 : 4);
    EXPECT_EQ(ndchn_state().tpl.tpl_full_circle, c.m.generated == c.m.poles ? 1 : 0);
  }
}

// Each copy reverses its source's magnets: the radial magnetisation alternates from pole to pole
// on the rotor and on the stator, at the remanence.
TEST_F(MagnetN, TheMagnetsOfNeighbouringPolesAreReversed) {
  const MaN m = both(2, 3, 3);
  ASSERT_EQ(run(m), 0);
  const double tau = 2.0 * kPiDouble / m.poles;
  const EleTable& t = db().ele_table;
  std::array<int, 3> outward{}, inward{};
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1 || (t.mag_1[u] == 0.0f && t.mag_2[u] == 0.0f)) continue;
    int type = 0;
    double cx = 0.0, cy = 0.0;
    const std::vector<int> corners = test::corners_of(k, type);
    for (int n : corners) {
      float x = 0.0f, y = 0.0f;
      node_xy(n, x, y);
      cx += x / static_cast<double>(corners.size());
      cy += y / static_cast<double>(corners.size());
    }
    EXPECT_NEAR(std::hypot(t.mag_1[u], t.mag_2[u]), kBr, 1e-3);
    const auto pole = static_cast<std::size_t>(std::floor(std::atan2(cy, cx) / tau));
    ASSERT_LT(pole, 3u);
    const double radial = (t.mag_1[u] * cx + t.mag_2[u] * cy) / std::hypot(cx, cy);
    ++(radial > 0.0 ? outward : inward)[pole];
  }
  for (std::size_t pole = 0; pole < 3; ++pole) {
    SCOPED_TRACE(pole);
    EXPECT_GT(pole == 1 ? inward[pole] : outward[pole], 0);
    EXPECT_EQ(pole == 1 ? outward[pole] : inward[pole], 0);
  }
}

// The template refuses what it cannot build, with its message, and leaves the model untouched.
TEST_F(MagnetN, RefusalsNameTheFaultAndBuildNothing) {
  struct Case {
    const char* message;
    MaN m;
  };
  MaN das = both(3, 2, 2);
  das.das = 1.3f * (das.dss + 2.0f * das.hms) - 0.5f;
  MaN no_diameter = rotor3();
  no_diameter.drr = 0;
  MaN no_poles = rotor3();
  no_poles.poles = 0;
  MaN no_magnets = both(0, 0, 2);
  MaN dir = rotor3();
  dir.dir = 95;
  MaN thin = rotor3();
  thin.hmr = 0;
  const Case cases[] = {{kMaNDasTooSmall, das},   {kMaNNoDiameter, no_diameter},
                        {kMaNNoPoles, no_poles},  {kMaNNoMagnets, no_magnets},
                        {kMaNDirTooLarge, dir},   {kMaNRotorMagnets, thin}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    fresh();
    prepare();
    const CadParamHistory before = *state().model.cad_history;
    EXPECT_EQ(run(c.m), 1);
    EXPECT_TRUE(said(c.message));
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(*state().model.cad_history, before);
  }
}

// Magnets too wide for the pole: a row that does not fit is cut to the magnets that do, quietly;
// when not even one fits it is widened to fill the pole, with the message. What was built goes
// back into the parameters.
TEST_F(MagnetN, RowsTooWideForThePoleAreCutOrWidened) {
  const double tau = 2.0 * kPiDouble / 8.0;
  struct Case {
    const char* what;
    MaN m;
    float nr, ns;
    const char* message;
  };
  MaN five = rotor3();
  five.nr = 5;  // three fit
  MaN wide = rotor3();
  wide.bmr = 50, wide.nr = 2;
  MaN wide_s = stator2();
  wide_s.bms = 60;
  const Case cases[] = {{"five rotor magnets", five, 3, 0, nullptr},
                        {"rotor magnet wider than the pole", wide, 1, 0, kMaNBmrCorrected},
                        {"stator magnet wider than the pole", wide_s, 0, 1, kMaNBmsCorrected}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    prepare();
    ASSERT_EQ(run(c.m), 0);
    EXPECT_EQ(par[10], c.nr);
    EXPECT_EQ(par[4], c.ns);
    EXPECT_EQ(said(kMaNBmrCorrected), c.message == kMaNBmrCorrected);
    EXPECT_EQ(said(kMaNBmsCorrected), c.message == kMaNBmsCorrected);
    if (c.message == kMaNBmrCorrected) {
      // The base corners on the pole sides, the outer corners on the air-gap circle.
      const double rr = 0.05, h = 0.004, c2 = std::cos(tau / 2.0), s2 = std::sin(tau / 2.0);
      const double base = -h * c2 + std::sqrt(rr * rr - h * h * s2 * s2);
      EXPECT_NEAR(par[7], 2000.0 * base * s2, 1e-3);
    }
    if (c.message == kMaNBmsCorrected) {
      EXPECT_NEAR(par[2], 104.0 * std::tan(tau / 2.0), 1e-3);
    }
    const Expected e = expected(par, c.m.poles, c.m.generated);
    test::expect_sound_mesh(e.part, 1e-4);
    EXPECT_NEAR(test::subregion_area("PMag"), e.magnets, 1e-4 * e.magnets);
  }
}

// An odd row puts a magnet on the pole axis; an even row puts the wedge of air between two.
TEST_F(MagnetN, AnOddRowCentresAMagnetOnThePoleAxis) {
  for (int nr : {1, 2, 3, 4}) {
    SCOPED_TRACE(nr);
    fresh();
    prepare();
    MaN m = rotor3();
    m.nr = static_cast<float>(nr);
    m.bmr = 8;  // four fit
    m.generated = 1;
    ASSERT_EQ(run(m), 0);
    // Just below the air-gap circle on the axis: inside the middle magnet or in the wedge.
    const double axis = kPiDouble / 8.0, r = 0.0495;
    const test::MeshRegion at = test::mesh_region_at(static_cast<float>(r * std::cos(axis)),
                                                     static_cast<float>(r * std::sin(axis)));
    EXPECT_GT(at.se, 0);
    EXPECT_EQ(at.sr_colour, nr % 2 != 0 ? 1 : 0);
  }
}

// The summary line of the first part shows the step that divides its pole, that of a second
// part on the same model keeps it and counts only its own elements.
TEST_F(MagnetN, SummaryLinesOfAFirstAndASecondPart) {
  MaN r = rotor3();
  r.ag = 0.4f;  // 0.25 degrees at the rotor
  ASSERT_EQ(run(r), 0);
  const int rotor_elements = get_numel();
  const float step = ndchn_state().tpl.airgap_angle_step;
  const std::string first = " Airgap mesh width:   0.25 [Degr] Elements Model: " +
                            io::fmt_string("( I6 )", rotor_elements) + "  Elements Total:" +
                            io::fmt_string("( I6 )", rotor_elements) + " ";
  EXPECT_EQ(log->summary, first);
  EXPECT_EQ(first.size(), 80u);
  // 45 degrees in 180 steps.
  EXPECT_NEAR(step * 180.0 / kPiDouble, 0.25, 1e-6);

  MaN s = stator2();
  s.ag = 1.0f;  // a mesh height of its own does not change the step
  ASSERT_EQ(run(s), 0);
  const int total = get_numel();
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_EQ(log->summary, " Airgap mesh width:   0.25 [Degr] Elements Model: " +
                              io::fmt_string("( I6 )", total - rotor_elements) +
                              "  Elements Total:" + io::fmt_string("( I6 )", total) + " ");
  test::expect_sound_mesh(expected(r.par(), 8, 2).part + expected(s.par(), 8, 2).part, 1e-4);
}

// Value zero lies on the rotor's inner and the stator's outer circle; the air-gap sides and the
// pole sides stay free.
TEST_F(MagnetN, ValueZeroOnTheFarCircles) {
  MaN m = both(3, 2, 2);
  ASSERT_EQ(run(m), 0);
  const double rh = 0.01, ra = 0.08;
  EXPECT_GT(test::nodes_on_circle(rh), 2);
  EXPECT_EQ(test::nodes_on_circle(rh, 1), test::nodes_on_circle(rh));
  EXPECT_GT(test::nodes_on_circle(ra), 2);
  EXPECT_EQ(test::nodes_on_circle(ra, 1), test::nodes_on_circle(ra));
  const double fr = std::hypot(0.052, 0.006);
  EXPECT_GT(test::nodes_on_circle(fr), 2);
  EXPECT_EQ(test::nodes_on_circle(fr, 1), 0);
  EXPECT_EQ(test::nodes_on_circle(0.05, 1), 0);
}

// A model over the element budget is built again with a coarser node distance in the iron, which
// goes back into par(13) and the history.
TEST_F(MagnetN, ARebuildOverTheBudgetWritesTheCoarserNodeDistance) {
  MaN m;
  m.hmr = 3, m.bmr = 20, m.drr = 175, m.dir = 20, m.nr = 4, m.dis = 0;
  m.k = 1.0f, m.ag = 0.8f, m.poles = 4, m.generated = 4;
  ASSERT_EQ(run(m), 0);
  EXPECT_EQ(par[12], 1.25f);  // one rebuild
  EXPECT_LE(get_numel(), 24500);
  EXPECT_EQ(state().model.cad_history->slot(2).values[12], par[12]);
  EXPECT_EQ(state().model.tpl_params->inside_diam, 0.0f);
  test::expect_closed_mesh();
}

// The copies of a large whole machine close their last seam onto the first pole's side node by
// node, however fine the seam is beside the extent of the model.
TEST_F(MagnetN, AWholeMachineOfLargeDiameterClosesItsSeam) {
  test::square_chains(0.3f, 0.3f, 0.01f, 6);  // a part already in the model, far out
  int status = 0;
  status = mesh_se_at_point(0.305f, 0.305f).code;
  ASSERT_EQ(status, 0);
  MaN m;
  m.hmr = 3, m.bmr = 20, m.drr = 400, m.dir = 20, m.nr = 4, m.dis = 0;
  m.k = 4.0f, m.ag = 0.6f, m.poles = 8, m.generated = 8;
  ASSERT_EQ(run(m), 0);
  EXPECT_EQ(par[12], 4.0f);  // built in one pass
  test::expect_sound_mesh(expected(par, 8, 8).part + 1e-4, 1e-4);
}

// Without nodes only the rotor's contour is drawn: nothing is stored.
TEST_F(MagnetN, ContourModeStoresNothing) {
  control().ndchn_with_nodes = 0;
  EXPECT_EQ(run(both(3, 2, 2)), 0);
  EXPECT_EQ(get_numel(), 0);
}

}  // namespace magnet_n_test
}  // namespace quelm::model
