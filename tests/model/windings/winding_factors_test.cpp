// Winding and skew factors: the closed forms, the weights of the coil sides, and the report of a
// generated winding against reference reports written with gfortran.
#include "model/windings/winding_factors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "io/files/file_units.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_generation.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"
#include "support/test_support.h"

namespace quelm::model {
namespace winding_factors_test {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// A coil side at the electrical angle (degrees) of a machine with one pole pair.
CoilSidePos at_deg(int wkey, double deg, float turns = 1.0f) {
  double a = deg * kPiD / 180.0;
  return {wkey, static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), turns};
}

TEST(WindingFactorTest, FullPitchCoilHasFactorOneAndNoEvenHarmonics) {
  std::vector<CoilSidePos> sides{at_deg(1, 10.0), at_deg(-1, 190.0)};
  EXPECT_NEAR(winding_factor(sides, 1, 1, 1), 1.0f, 1e-6f);
  for (int nu : {2, 4, 6}) EXPECT_EQ(winding_factor(sides, 1, 1, nu), 0.0f) << nu;
  EXPECT_NEAR(winding_factor(sides, 1, 1, 3), 1.0f, 1e-5f);
}

TEST(WindingFactorTest, DistributedCoilSidesGiveTheDistributionFactor) {
  std::vector<CoilSidePos> sides{at_deg(2, 0.0), at_deg(2, 20.0), at_deg(2, 40.0), at_deg(3, 90.0)};
  EXPECT_NEAR(winding_factor(sides, 2, 1, 1), (1.0 + 2.0 * std::cos(20.0 * kPiD / 180.0)) / 3.0,
              1e-6);
  // Pole pairs scale the mechanical angle: the same sides at a third of the angle, p = 3.
  std::vector<CoilSidePos> third{at_deg(2, 0.0), at_deg(2, 20.0 / 3.0), at_deg(2, 40.0 / 3.0)};
  EXPECT_NEAR(winding_factor(third, 2, 3, 1), 0.9598, 1e-4);
  // No coil side of the key: 0.
  EXPECT_EQ(winding_factor(sides, 7, 1, 1), 0.0f);
}

TEST(WindingFactorTest, TurnsWeightTheSidesAndZeroTurnsCountAsPlusOne) {
  // A coil side without turns counts +1 whatever its direction: +1 at 0 and "-1" at 180 add
  // up to |1 - 1| / 2 = 0 instead of 1.
  std::vector<CoilSidePos> sides{at_deg(1, 0.0, 0.0f), at_deg(-1, 180.0, 0.0f)};
  EXPECT_EQ(winding_factor(sides, 1, 1, 1), 0.0f);
  // Turns 3 and 1 at 0 and 90 degrees: |3 + i| / 4.
  std::vector<CoilSidePos> weighted{at_deg(1, 0.0, 3.0f), at_deg(1, 90.0, 1.0f)};
  EXPECT_NEAR(winding_factor(weighted, 1, 1, 1), std::sqrt(10.0) / 4.0, 1e-6);
}

TEST(SkewFactorTest, ContinuousSkewIsSinXOverX) {
  struct Case {
    int p, nu;
    float alpha;
  };
  for (const Case& c : {Case{2, 1, 10.0f}, Case{2, 5, 10.0f}, Case{3, 7, 12.5f}, Case{1, 1, 360.0f},
                        Case{4, 13, 7.5f}, Case{2, 29, 15.0f}}) {
    double x = c.p * c.nu * kPiD * c.alpha / 360.0;
    double expect = std::sin(x) / x;
    EXPECT_NEAR(skew_factor_continuous(c.p, c.nu, c.alpha), expect, 2e-6)
        << c.p << " " << c.nu << " " << c.alpha;
  }
  // Skew angle 0: factor 1; the factor may be negative.
  EXPECT_EQ(skew_factor_continuous(2, 1, 0.0f), 1.0f);
  EXPECT_LT(skew_factor_continuous(1, 3, 180.0f), 0.0f);
}

TEST(SkewFactorTest, SkewStepsApproachTheContinuousSkew) {
  // Two steps M = pi / 3 apart: |1 + exp(i pi / 3)| / 2 = cos(pi / 6).
  EXPECT_NEAR(skew_factor_steps(1, static_cast<float>(kPiD / 3.0), 2), std::cos(kPiD / 6.0), 1e-6);
  EXPECT_EQ(skew_factor_steps(1, 0.3f, 1), 1.0f);
  // Z steps M apart: |sum exp(i k M)| / Z = sin(Z M / 2) / (Z sin(M / 2)); with many steps this
  // is the continuous skew over Z M, that is over alpha Z / (Z - 1).
  const int p = 2, nu = 1;
  const float alpha = 10.0f;
  for (int z : {3, 5, 9}) {
    float m = skew_step_angle(p, alpha, z);
    EXPECT_NEAR(m, p * kPiD * alpha / ((z - 1) * 180.0), 1e-7);
    double expect = std::sin(z * m / 2.0) / (z * std::sin(m / 2.0));
    EXPECT_NEAR(skew_factor_steps(nu, m, z), expect, 2e-6) << z;
  }
  EXPECT_NEAR(skew_factor_steps(nu, skew_step_angle(p, alpha, 1000), 1000),
              skew_factor_continuous(p, nu, alpha * 1000.0f / 999.0f), 1e-5);
  EXPECT_EQ(skew_step_angle(2, 10.0f, 1), 0.0f);
}

TEST(WindingFactorTest, PairedLayersShareTheAngleOfTheirMeanPoint) {
  std::vector<CoilSidePos> sides{at_deg(1, 10.0), at_deg(1, 20.0), at_deg(-2, 40.0),
                                 at_deg(-2, 50.0)};
  sides[1].x *= 2.0f;  // outer layer
  sides[1].y *= 2.0f;
  pair_slot_layers(sides, 0, 1, 0.0f, 0.0f);
  EXPECT_NEAR(std::atan2(sides[0].y, sides[0].x), std::atan2(sides[1].y, sides[1].x), 1e-6f);
  EXPECT_NEAR(std::hypot(sides[1].x, sides[1].y), 2.0f, 1e-6f);
  EXPECT_NEAR(std::atan2(sides[2].y, sides[2].x), 45.0 * kPiD / 180.0, 1e-6);
  // A cut slot at the border: pairs from the second side on; the ends go to the border angles.
  std::vector<CoilSidePos> cut{at_deg(1, 2.0), at_deg(1, 10.0), at_deg(1, 12.0), at_deg(1, 88.0)};
  pair_slot_layers(cut, 1, 1, 0.0f, static_cast<float>(kPiD / 2.0));
  EXPECT_NEAR(std::atan2(cut[0].y, cut[0].x), 0.0f, 1e-6f);
  EXPECT_NEAR(std::atan2(cut[1].y, cut[1].x), 11.0 * kPiD / 180.0, 1e-6);
  EXPECT_NEAR(std::atan2(cut[3].y, cut[3].x), kPiD / 2.0, 1e-6);
  // A closed model: the first and the last side meet at their mean point.
  std::vector<CoilSidePos> closed{at_deg(1, 359.0), at_deg(1, 10.0), at_deg(1, 12.0),
                                  at_deg(1, 1.0)};
  pair_slot_layers(closed, 1, 0, 0.0f, 0.0f);
  EXPECT_NEAR(std::atan2(closed[0].y, closed[0].x), 0.0f, 1e-6f);
  EXPECT_EQ(closed[0].x, closed[3].x);
}

// The report against a reference, line by line: every text and column as it stands, numbers
// within 1.5e-4 (the last printed digit may fall the other way where a factor lies on a
// rounding border, as the factor of the third harmonic, 1 / sqrt 3, does).
void expect_same_report(const std::string& got, const std::string& want) {
  std::istringstream g(got), w(want);
  std::string gl, wl;
  int line = 0;
  while (std::getline(w, wl)) {
    ++line;
    ASSERT_TRUE(static_cast<bool>(std::getline(g, gl))) << "missing line " << line << ": " << wl;
    ASSERT_EQ(gl.size(), wl.size()) << "line " << line << "\n" << gl << "\n" << wl;
    char* end = nullptr;
    std::size_t i = 0;
    while (i < wl.size()) {
      if (std::isdigit(static_cast<unsigned char>(wl[i])) && i + 1 < wl.size() &&
          wl[i + 1] == '.') {
        double a = std::strtod(gl.c_str() + i, &end);
        double b = std::strtod(wl.c_str() + i, nullptr);
        EXPECT_NEAR(a, b, 1.5e-4) << "line " << line << "\n" << gl << "\n" << wl;
        i = static_cast<std::size_t>(end - gl.c_str());
      } else {
        EXPECT_EQ(gl[i], wl[i]) << "line " << line << " column " << i + 1 << "\n"
                                << gl << "\n"
                                << wl;
        ++i;
      }
    }
  }
  EXPECT_FALSE(static_cast<bool>(std::getline(g, gl))) << "extra line: " << gl;
}

TEST(WindingFactorReportTest, GeneratedWindingMatchesTheReferenceReports) {
  struct Case {
    const char* fixture;
    float alpha;
    int steps;
  };
  const Case cases[] = {{"wfa_steps.txt", 10.0f, 5},
                        {"wfa_cont.txt", 10.0f, 0},
                        {"wfa_none.txt", 0.0f, 1},
                        {"wfa_linear.txt", 10.0f, 150}};
  for (const Case& c : cases) {
    reset_state();
    quelm::test::ScratchDir dir;
    test::RingSpec spec;
    spec.slots_full = 36;
    spec.slots_model = 36;
    spec.layers = 2;
    test::Ring ring = test::build_ring(spec);
    CoilRefPoints& rp = windings().coil_ref_points;
    for (std::size_t l = 0; l < 2; ++l) {
      rp.x[l] = ring.slot_label[0][l].first;
      rp.y[l] = ring.slot_label[0][l].second;
    }
    GenWindingArgs a{};
    a[kTotNumSlot] = 36;
    a[kNumPoles] = 4;
    a[kNumPhases] = 3;
    a[kNumLayers] = 2;
    a[kNumWires] = 10;
    a[kCurrent] = 5;
    a[kCoilSpan] = 8;
    a[kNumSlots] = 36;
    a[kMatType] = 1;
    a[kWindType] = 1;
    a[kWinAsym] = 1;
    int err = 1;
    std::string msg;
    windings_generation(a, err, msg);
    ASSERT_EQ(err, 0) << msg;
    state().base.machine->skew_angle = c.alpha;
    state().base.machine->nskew = c.steps;

    std::string name = dir.file("report.WFA");
    int unit = -1;
    io::file_open(name, io::kFormText, io::kModeNew, unit);
    ASSERT_GT(unit, 0);
    calc_windings_factors(unit);
    std::string closed;
    io::file_close(unit, closed, 1, 1);
    SCOPED_TRACE(c.fixture);
    expect_same_report(
        quelm::test::read_file(name),
        quelm::test::read_file(quelm::test::fixture(std::string("windings/") + c.fixture)));
    EXPECT_EQ(windings().wdg_slots, 36);
  }
}

TEST(WindingFactorReportTest, NothingHappensOutsidePolarModelsOrWithoutPolePairs) {
  windings().wdg_slot_count = 5;
  control().coord_system = kCoordCartesian;
  state().base.machine->num_pol_pair = 2;
  calc_windings_factors(0);
  EXPECT_EQ(windings().wdg_slot_count, 5);
  control().coord_system = kCoordPolar;
  state().base.machine->num_pol_pair = 0;
  calc_windings_factors(0);
  EXPECT_EQ(windings().wdg_slot_count, 5);
}

TEST(WindingFactorReportTest, ModelWithoutWindingsSaysSo) {
  control().coord_system = kCoordPolar;
  state().base.machine->num_pol_pair = 2;
  testing::internal::CaptureStderr();
  calc_windings_factors(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This model has no windings\n");
}

TEST(WindingFactorReportTest, WireWindingsOfTheRunTableGetTheirMeanTurns) {
  test::RingSpec spec;
  test::Ring ring = test::build_ring(spec);
  // Winding 1 with one turns value of 6; winding 2 with individual turns 4 and 8.
  int w1 = 0, w2 = 0, status = 0;
  std::string text;
  def_wdg_se_xy(ring.slot_label[0][0].first, ring.slot_label[0][0].second, w1, 2, "A", 6, 1, 0, 1,
                status, text);
  def_wdg_se_xy(ring.slot_label[1][0].first, ring.slot_label[1][0].second, w1, 2, "A", 6, 1, 0, -1,
                status, text);
  def_wdg_se_xy(ring.slot_label[2][0].first, ring.slot_label[2][0].second, w2, 3, "B", 4, 1, 0, 1,
                status, text);
  def_wdg_se_xy(ring.slot_label[3][0].first, ring.slot_label[3][0].second, w2, 3, "B", 8, 1, 0, -1,
                status, text);
  WbFields w;
  int k = w2;
  read_wb(2, k, w);
  w.nturns = 0.0f;  // individual turns per coil side
  rewr_wb(w2, w);
  state().base.machine->num_pol_pair = 2;
  state().base.machine->npols_gen = 0;
  state().calc.multi_ctrl->num_windings = 3;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  t.keys[0] = w1;
  t.kind[0] = calc::kRunKindWire;
  t.keys[1] = w2;
  t.kind[1] = calc::kRunKindWire;
  t.keys[2] = -w1;  // a negative key is passed over
  t.kind[2] = calc::kRunKindWire;
  t.turns[2] = 1.0f;
  calc_windings_factors(0);
  EXPECT_EQ(t.turns[0], 6.0f);
  EXPECT_EQ(t.turns[1], 6.0f);
  EXPECT_EQ(t.turns[2], 1.0f);
  EXPECT_EQ(state().base.machine->npols_gen, 1);
  EXPECT_EQ(windings().saved.num_saved_wdgs, 3);
}

}  // namespace
}  // namespace winding_factors_test
}  // namespace quelm::model
