#include "model/templates/rotor_sr_template.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh_model_helpers.h"
#include "model/transform/message_log.h"
#include "model/templates/rotor_sr_layout.h"
#include "support/test_support.h"

namespace quelm::model {
namespace rotor_sr_test {

// The message line and the summary row of the run.
class RsrMessages : public test::MessageLineLog {
 public:
  using MessageLineLog::MessageLineLog;
  void write_mess_at(int row, int, int attribute, std::string_view text) override {
    if (row == 23 && attribute == 5) summary = std::string(text);
  }
  std::string summary;
};

// An 8-pole rotor: shaft 20 mm, slot bottom 30 mm, rotor 40 mm, air gap 0.5 mm, pole arc 40 %,
// coarse nodes.
struct SrArgs {
  TplPar par{20.0f, 30.0f, 40.0f, 0.5f, 40.0f, 10.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 90.0f};
  TplIpar ipar{8, 2};
  int ierr = 0;
  void run() { nodechain_rsr(par, gpar, ipar, ierr); }
};

class RotorSr : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    auto sink = std::make_unique<RsrMessages>(messages);
    log = sink.get();
    state().base.messages = std::move(sink);
    control().ndchn_with_nodes = 1;
  }
  std::vector<std::string> messages;
  RsrMessages* log = nullptr;
};

// Subregions of the model: (name, colour) of each in use.
std::vector<std::pair<std::string, int>> subregions() {
  std::vector<std::pair<std::string, int>> out;
  const SrTable& t = db().sr_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    out.emplace_back(std::string(t.name[u].begin(), t.name[u].end()), t.col[u]);
  }
  return out;
}

// Every superelement in use holds elements.
int unmeshed_superelements() {
  int unmeshed = 0;
  const SeTable& t = db().se_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int count = 0;
    test::se_area(k, &count);
    if (count == 0) ++unmeshed;
  }
  return unmeshed;
}

TEST(RotorSrIntake, ChecksRefuseOrCorrectTheDimensions) {
  struct Case {
    const char* name;
    int index;  // par entry (1-based)
    float value;
    bool refused;
    std::string message;
    int q = 8;
    int k = 2;
  };
  const Case cases[] = {
      {"pole arc 90 %", 5, 90.0f, true, "BeR > 0 OR < 80 % "},
      {"pole arc 0", 5, 0.0f, true, "BeR > 0 OR < 80 % "},
      {"pole arc 89 %", 5, 89.0f, false, ""},
      {"taper 45", 6, 45.0f, false, ""},
      {"taper 45.01", 6, 45.01f, true, " PR .GT. 45."},
      {"rotor radius 0", 3, 0.0f, true, " Radii not defined: RA > 0, Rsh >= 0, RA <> Rsh "},
      {"two poles, rotary", 5, 40.0f, true, " Number of poles < 3 ", 2},
      {"two poles, linear", 11, 30.0f, false, "", 2},
      // A count of 0 said nothing: a caller that shows the refusal showed an empty line.
      {"no poles", 5, 40.0f, true, " Number of poles not defined ", 0},
      {"no pole generated", 5, 40.0f, true, " Number of poles not defined ", 8, 0},
  };
  for (const Case& c : cases) {
    SrArgs a;
    a.par[static_cast<std::size_t>(c.index - 1)] = c.value;
    const RsrIntake in = rsr_intake(a.par, c.q, c.k);
    EXPECT_EQ(in.refused, c.refused) << c.name;
    EXPECT_EQ(in.refusal, c.message) << c.name;
  }
}

TEST(RotorSrIntake, AFilletWiderThanHalfThePoleFaceIsCutTo80Percent) {
  SrArgs a;
  a.par[6] = 10.0f;  // R beta / 2 = 0.04 * 0.4 * pi / 8 = 6.28 mm
  const RsrIntake in = rsr_intake(a.par, 8, 2);
  const double face = 0.040 * 0.4 * (2.0 * kPiDouble / 8.0) / 2.0;
  EXPECT_FALSE(in.refused);
  EXPECT_EQ(in.correction, "Top Radius FR too large ");
  EXPECT_NEAR(in.d.fr, 0.8 * face, 1e-9);
}

TEST(RotorSrIntake, BeginRoundsAndSmallNodeDistancesRiseToTheFloor) {
  struct Case {
    float begin, nodedist;
    bool slot;
    double used;
  };
  const Case cases[] = {{0.4f, 0.1f, false, 0.2}, {0.5f, 0.6f, true, 0.6}, {1.0f, -1.0f, true, 0.2}};
  for (const Case& c : cases) {
    SrArgs a;
    a.par[8] = c.begin;
    a.par[7] = c.nodedist;
    const RsrIntake in = rsr_intake(a.par, 8, 2);
    EXPECT_EQ(in.d.begin_slot, c.slot) << c.begin;
    EXPECT_NEAR(in.d.nodedist, c.used, 1e-6) << c.nodedist;
  }
}

TEST(RotorSrLayout, SlotBottomBelowTheShaftLetsThePoleReachTheShaftLine) {
  SrArgs a;
  a.par[1] = 15.0f;
  const RsrIntake in = rsr_intake(a.par, 8, 2);
  ASSERT_FALSE(in.refused);
  EXPECT_FALSE(in.d.layer);
  const RsrLayout lo = rsr_layout(in.d, 0.001);
  EXPECT_NEAR(std::hypot(lo.at(2).x, lo.at(2).y), 0.020, 1e-9);
  EXPECT_NEAR(lo.at(6).x, lo.at(7).x, 1e-12);
}

TEST(RotorSrLayout, ANarrowSlotBottomClosesOnTheSlotCentreLine) {
  SrArgs a;
  a.par[4] = 85.0f;   // wide poles: the flank foot comes close to the slot centre
  a.par[3] = 3.0f;    // air gap larger than the half slot bottom
  const RsrIntake in = rsr_intake(a.par, 8, 2);
  ASSERT_FALSE(in.refused);
  const RsrLayout lo = rsr_layout(in.d, 0.001);
  EXPECT_EQ(lo.at(2).x, 0.0);
  EXPECT_EQ(lo.at(1).x, 0.0);
}

TEST(RotorSrLayout, AFilletPastThePoleCentreEndsOnIt) {
  SrArgs a;
  a.par[4] = 10.0f;
  a.par[6] = 1.4f;  // close to the half face
  const RsrIntake in = rsr_intake(a.par, 8, 2);
  ASSERT_FALSE(in.refused);
  const RsrLayout lo = rsr_layout(in.d, 0.001);
  EXPECT_LE(std::atan2(lo.at(4).x, lo.at(4).y), in.d.tau / 2.0 + 1e-12);
}

// A slot narrower than the layer is deep: the flank reaches the slot centre line above the
// shaft line, and the layer is split radially under the flank foot, inside the half pitch.
TEST(RotorSrLayout, AFlankThatMissesTheShaftLineSplitsTheLayerRadially) {
  SrArgs a;
  a.par = {10, 20, 30, 0.5f, 35.5f, 0, 0, 1, 0, 0, 0};
  const RsrIntake in = rsr_intake(a.par, 4, 2);
  ASSERT_FALSE(in.refused);
  ASSERT_TRUE(in.d.layer);
  const RsrLayout lo = rsr_layout(in.d, 0.001);
  const RsrPoint foot = lo.at(2), split = lo.at(22);
  EXPECT_NEAR(std::hypot(split.x, split.y), 0.010, 1e-9);
  EXPECT_GT(split.x, 0.0);
  EXPECT_NEAR(std::atan2(split.x, split.y), std::atan2(foot.x, foot.y), 1e-9);
}

struct PartCase {
  const char* name;
  std::array<float, 11> par;
  int q, k;
  double r_out, r_in;  // radii of the part's boundary loop
  bool layer;
  bool stator;
};

// The area inside the boundary loop of the generated pitches: the ring between the two radii
// (linear: the strip), less the wedges where the loop leaves the circles: the slot opening of a
// filleted pole runs from the fillet's end (radius |P3|) straight in radius to the air-gap
// circle at the slot centre; the inner slot opening of a double-sided ring lies at |P13|.
double loop_area(const PartCase& c) {
  TplPar par{};
  std::copy(c.par.begin(), c.par.end(), par.begin());
  const RsrIntake in = rsr_intake(par, c.q, c.k);
  const RsrDims& d = in.d;
  if (d.linear()) return d.lin_pitch * std::abs(c.r_out - c.r_in) * c.k;
  double area = kPiDouble * (c.r_out * c.r_out - c.r_in * c.r_in) * c.k / c.q;
  RsrDims plain = d;
  plain.begin_slot = false;
  const RsrLayout lo = rsr_layout(plain, 0.001);
  const int halves = 2 * c.k;
  const double r = d.airgap_radius;
  const double r3 = std::hypot(lo.at(3).x, lo.at(3).y);
  const double span = std::atan2(lo.at(3).x, lo.at(3).y);
  area -= halves * 0.5 * span * (r * r - (r3 * r3 + r3 * r + r * r) / 3.0);
  // The shaft line is the circle of radius Rs; without the layer the slot bottom runs from P22
  // to the slot centre at the height of P22.
  if (!d.double_sided && !d.layer) {
    const double rs = d.rs, r1 = lo.at(1).y, phi = std::atan2(lo.at(22).x, lo.at(22).y);
    area += d.s * halves * 0.5 * phi * std::abs(rs * rs - (r1 * r1 + r1 * rs + rs * rs) / 3.0);
  }
  if (d.double_sided) {
    const double r13 = std::hypot(lo.at(13).x, lo.at(13).y);
    const double span13 = std::atan2(lo.at(13).x, lo.at(13).y);
    area -= halves * 0.5 * span13 * (r13 * r13 - d.rmin * d.rmin);
  }
  return area;
}

TEST_F(RotorSr, ThePartIsClosedMeshedAndNamed) {
  const PartCase cases[] = {
      {"inner, pole centre", {20, 30, 40, 0.5f, 40, 10, 0, 3, 0, 0, 0}, 8, 2, 0.040, 0.020, true, false},
      {"inner, slot centre, fillet", {20, 30, 40, 0.5f, 40, 10, 1.5f, 3, 1, 0, 0}, 8, 2, 0.040, 0.020, true, false},
      {"slot bottom on the shaft line", {20, 20, 40, 0.5f, 40, 10, 0, 3, 0, 0, 0}, 8, 2, 0.040, 0.020, false, false},
      {"no layer", {20, 15, 40, 0.5f, 40, 10, 0, 3, 0, 0, 0}, 8, 2, 0.040, 0.020, false, false},
      {"outer part", {60, 50, 41, 0.5f, 40, 10, 0, 3, 0, 0, 0}, 8, 2, 0.060, 0.041, true, true},
      {"double-sided ring", {20, 35, 40, 0.5f, 40, 10, 0, 3, 0, 1, 0}, 8, 2, 0.040, 0.020, true, false},
      {"double-sided, fillet", {20, 35, 40, 0.5f, 40, 10, 1, 3, 0, 1, 0}, 8, 2, 0.040, 0.020, true, false},
      {"linear", {20, 30, 40, 0.5f, 40, 0, 0, 3, 0, 0, 30}, 8, 3, 0.040, 0.020, true, false},
      {"linear, no layer", {20, 10, 40, 0.5f, 40, 0, 0, 3, 0, 0, 30}, 8, 3, 0.040, 0.020, false, false},
      {"full circle", {20, 30, 40, 0.5f, 40, 10, 0, 4, 0, 0, 0}, 6, 6, 0.040, 0.020, true, false},
      {"four poles, deep layer", {10, 20, 30, 0.5f, 35.5f, 0, 0, 1, 0, 0, 0}, 4, 2, 0.030, 0.010, true, false},
      // Poles 2 mm high under a wide slot: the slot bottom rises towards the flank foot above
      // the middle of the flank, so the slot air lies close under the air-gap circle.
      {"short poles", {12, 28, 30, 1, 30, 0, 1, 1, 0, 0, 0}, 4, 1, 0.030, 0.012, true, false},
      {"short poles, slot centre", {12, 28, 30, 1, 30, 0, 0, 1, 1, 0, 0}, 4, 1, 0.030, 0.012, true, false},
  };
  for (const PartCase& c : cases) {
    SetUp();
    grf::view().max_dist = 0.0123f;
    SrArgs a;
    std::copy(c.par.begin(), c.par.end(), a.par.begin());
    a.ipar = {c.q, c.k};
    a.run();
    ASSERT_EQ(a.ierr, 0) << c.name;
    EXPECT_EQ(grf::view().max_dist, 0.0123f) << c.name;
    EXPECT_EQ(unmeshed_superelements(), 0) << c.name;
    test::expect_sound_mesh(loop_area(c), 0.01);
    int pole_iron = 0, layer_iron = 0;
    for (const auto& [name, colour] : subregions()) {
      EXPECT_EQ(name, "YOKE") << c.name;
      if (colour == 4) ++pole_iron;
      if (colour == 1) ++layer_iron;
    }
    EXPECT_EQ(pole_iron, 1) << c.name;
    EXPECT_EQ(layer_iron, c.layer ? 1 : 0) << c.name;
    const TplGeomState& tpl = ndchn_state().tpl;
    EXPECT_EQ(tpl.tpl_counts[0], c.q) << c.name;
    EXPECT_EQ(tpl.tpl_counts[1], c.k) << c.name;
    EXPECT_EQ(tpl.tpl_full_circle, c.q == c.k ? 1 : 0) << c.name;
    EXPECT_EQ(tpl.stator_rotor_present[c.stator ? 0 : 1], 1) << c.name;
    EXPECT_EQ(state().base.machine->num_pol_pair, c.q / 2) << c.name;
    EXPECT_NE(log->summary.find("Elements Model:"), std::string::npos) << c.name;
  }
}

TEST_F(RotorSr, ARefusalSetsTheErrorAndLeavesTheModelAsItWas) {
  SrArgs first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const int elements = get_numel();
  const float step = ndchn_state().tpl.airgap_angle_step;
  struct Case {
    const char* name;
    int index;
    float value;
    int q;
  };
  const Case cases[] = {{"taper", 6, 50.0f, 8}, {"pole arc", 5, 95.0f, 8}, {"no poles", 1, 20.0f, 0}};
  for (const Case& c : cases) {
    SrArgs a;
    a.par[static_cast<std::size_t>(c.index - 1)] = c.value;
    a.ipar[0] = c.q;
    a.run();
    EXPECT_EQ(a.ierr, 1) << c.name;
    EXPECT_EQ(get_numel(), elements) << c.name;
    EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step) << c.name;
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[0], 8) << c.name;
  }
}

// The subregion colour of the mesh at radius r and polar angle deg (0: air, -1: no element).
int colour_at(double r, double deg) {
  int ele = 0, status = 0;
  const double a = deg * kPiDouble / 180.0;
  find_ele_at_xy(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)), ele,
                 status);
  if (ele <= 0) return -1;
  const int se = db().ele_table.sekey[static_cast<std::size_t>(ele)];
  if (se <= 0) return -1;
  const int sr = db().se_table.srkey[static_cast<std::size_t>(se)];
  return sr > 0 ? db().sr_table.col[static_cast<std::size_t>(sr)] : 0;
}

TEST_F(RotorSr, BeginPutsAPoleOrASlotCentreAtTheReferenceAngle) {
  struct Case {
    float begin;
    float ref_deg;
    int at_ref, half_pitch_on;  // colours at the reference angle and half a pitch on
  };
  // 8 poles: half a pitch is 22.5 degrees, the half pole arc 9, the half slot opening 13.5.
  const Case cases[] = {{0.0f, 90.0f, 4, 0}, {1.0f, 90.0f, 0, 4}, {0.4f, 30.0f, 4, 0},
                        {0.5f, 30.0f, 0, 4}};
  for (const Case& c : cases) {
    SetUp();
    SrArgs a;
    a.par[8] = c.begin;
    a.gpar[2] = c.ref_deg;
    a.run();
    ASSERT_EQ(a.ierr, 0) << c.begin;
    EXPECT_EQ(colour_at(0.039, c.ref_deg + 1.0), c.at_ref) << c.begin;
    EXPECT_EQ(colour_at(0.039, c.ref_deg + 21.5), c.half_pitch_on) << c.begin;
    EXPECT_EQ(colour_at(0.025, c.ref_deg + 1.0), c.at_ref == 4 ? 4 : 1) << c.begin;
  }
}

TEST_F(RotorSr, TheOtherSideTakesOverTheAirGapStepOfTheFirst) {
  SrArgs rotor;
  rotor.run();
  ASSERT_EQ(rotor.ierr, 0);
  const float step = ndchn_state().tpl.airgap_angle_step;
  const std::string first = log->summary.substr(0, 27);
  SrArgs stator;
  stator.par = {60.0f, 50.0f, 40.5f, 0.5f, 40.0f, 10.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f};
  stator.run();
  ASSERT_EQ(stator.ierr, 0);
  EXPECT_EQ(ndchn_state().tpl.airgap_angle_step, step);
  EXPECT_EQ(log->summary.substr(0, 27), first);
  EXPECT_EQ(ndchn_state().tpl.stator_rotor_present, (std::array<std::int32_t, 2>{1, 1}));
}

TEST_F(RotorSr, InContourModeOnlyTheChainsAreLaid) {
  control().ndchn_with_nodes = 0;
  grf::view().max_dist = 0.0123f;
  SrArgs a;
  a.run();
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(get_numel(), 0);
  EXPECT_EQ(db().sr_table.hwm, 0);
  EXPECT_TRUE(log->summary.empty());
  EXPECT_EQ(grf::view().max_dist, 0.0123f);
}

}  // namespace rotor_sr_test
}  // namespace quelm::model
