// The air-gap induction harmonics of a run (`calc_airgap_harm`) on the small magnet machines of
// the air-gap fixtures: the fundamental stored for a grid point against the fundamental of the
// radial flux density read point by point along the radius of the traced line, from the same
// field solution. The two-pole ring is a full circle, so its line crosses the negative x axis;
// the four-pole sector covers half a period and is continued antiperiodically. The
// identification of the example's slotless machine stores the harmonics of its range end, the
// multi-position run those of its last position.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/path_trace.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/multi/move_paths.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/source_excitation.h"
#include "model/db/point_search.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/backends/lua_field_values.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace airgap_harmonics_physics_test {

constexpr double kPi = 3.141592653589793;
constexpr float kRadius = 0.02625f;  // the middle of the inner gap ring (m)

struct HarmCase {
  const char* name;
  const char* machine;  // script text building the machine from airgap_machines.qsl
  double period;        // degrees of one period of the induction
  double sector;        // degrees the model covers (antiperiodic sides), 0 a full circle
  bool clockwise;       // the traced elements handed over in reverse
  bool cartesian;       // the element induction read in cartesian coordinates
};

// Br (T) at the polar angle (degrees) on the line radius; on a sector the angle is brought
// into it by half periods, each turning the sign.
double radial_induction(double angle, double sector) {
  double sign = 1.0;
  if (sector > 0.0) {
    const double k = std::floor(angle / sector);
    angle -= k * sector;
    if (std::fmod(std::fabs(k), 2.0) == 1.0) sign = -1.0;
    // A quarter degree off the sides, where the band of a turned rotor meets them.
    angle = std::clamp(angle, 0.25, sector - 0.25);
  }
  const double a = angle * kPi / 180.0;
  float br = 0.0f, bt = 0.0f;
  int status = 0;
  std::string message;
  lua_induc_xy(static_cast<float>(kRadius * std::cos(a)), static_cast<float>(kRadius * std::sin(a)),
               br, bt, status, message);
  EXPECT_EQ(status, 0) << message << " at " << angle;
  return sign * br;
}

// The cosine and sine coefficients of `order` of Br along the line radius over one period from
// the angle `start` (degrees).
std::pair<double, double> radial_harmonic(int order, double start, double period, double sector) {
  constexpr int kSamples = 720;
  double a = 0.0, b = 0.0;
  for (int k = 0; k < kSamples; ++k) {
    const double x = (k + 0.5) * period / kSamples;
    const double br = radial_induction(start + x, sector);
    const double w = 2.0 * kPi * order * x / period;
    a += br * std::cos(w) * 2.0 / kSamples;
    b += br * std::sin(w) * 2.0 / kSamples;
  }
  return {a, b};
}

class AirgapHarmonics : public QslFixture, public ::testing::WithParamInterface<HarmCase> {};
class AirgapHarmonicsSector : public QslFixture {};

TEST_P(AirgapHarmonics, OrdersOneAndThreeEqualThoseOfTheRadialInductionAlongTheLine) {
  const HarmCase& hc = GetParam();
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\n" + hc.machine + "\nsolve()"),
            "");
  calc::PathSpec spec;
  spec.x1 = kRadius;
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<std::int32_t> elements;
  int air = 0;
  calc::trace_polyline_mesh(air, xs, ys, edges, elements);
  ASSERT_GT(elements.size(), 50u);
  if (hc.clockwise) std::reverse(elements.begin(), elements.end());

  std::vector<float> angles;
  int count = static_cast<int>(elements.size());
  const int saved = control().coord_system;
  if (hc.cartesian) control().coord_system = kCoordCartesian;
  ASSERT_EQ(call([&] {
              calc::calc_airgap_harm(elements, count, angles, 2, 3,
                                     static_cast<float>(hc.period));
            }),
            "");
  control().coord_system = saved;
  ASSERT_FALSE(angles.empty());
  const calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  EXPECT_EQ(t.ag_harm_count, 4);

  // The references over one period from the first point of the curve, whose abscissa is 0:
  // orders 1 and 3 (slots 1 and 2) against the amplitude of the fundamental.
  const double start = angles.front() * 180.0 / kPi;
  double amp = 0.0;
  for (int slot = 1; slot <= 2; ++slot) {
    const int order = 2 * slot - 1;
    const auto [a_ref, b_ref] = radial_harmonic(order, start, hc.period, hc.sector);
    if (slot == 1) {
      amp = std::hypot(a_ref, b_ref);
      ASSERT_GT(amp, 0.2) << "the magnets give some 0.3 T and more in the gap";
    }
    const std::size_t cell = calc::PositionEvalTables::ag_cell(slot, 2, 3);
    EXPECT_NEAR(t.ag_harm_an[cell], a_ref, 0.03 * amp) << "order " << order;
    EXPECT_NEAR(t.ag_harm_bn[cell], b_ref, 0.03 * amp) << "order " << order;
  }
}

std::string harm_case_name(const ::testing::TestParamInfo<HarmCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Machines, AirgapHarmonics,
    ::testing::Values(HarmCase{"RingFullCircle", "pm_ring(30)", 360.0, 0.0, false, false},
                      HarmCase{"RingTracedClockwise", "pm_ring(30)", 360.0, 0.0, true, false},
                      HarmCase{"RingCartesianInduction", "pm_ring(30)", 360.0, 0.0, false, true},
                      HarmCase{"PoleSectorAntiperiodic", "pm_poles(20, true)", 180.0, 90.0,
                               false, false}),
    harm_case_name);

// Nine elements 10 degrees apart across the sector's half period: the continued curve closes on
// the value it starts with, which the coarse steps make weigh in the fundamental.
TEST_F(AirgapHarmonicsSector, HalfPeriodOfNineElementsClosesOnItsFirstValue) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_poles(20, true)\nsolve()"),
            "");
  std::vector<std::int32_t> elements;
  for (int i = 0; i < 9; ++i) {
    const double a = (5.0 + 10.0 * i) * kPi / 180.0;
    int key = 0, status = 1;
    model::find_ele_at_xy(static_cast<float>(kRadius * std::cos(a)),
                          static_cast<float>(kRadius * std::sin(a)), key, status);
    ASSERT_EQ(status, 0);
    elements.push_back(key);
  }
  int count = 9;
  std::vector<float> angles;
  ASSERT_EQ(call([&] { calc::calc_airgap_harm(elements, count, angles, 1, 1, 180.0f); }), "");
  ASSERT_EQ(count, 38);
  const calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  const auto [a_ref, b_ref] = radial_harmonic(1, angles.front() * 180.0 / kPi, 180.0, 90.0);
  const std::size_t cell = calc::PositionEvalTables::ag_cell(1, 1, 1);
  // Closed on the opposite value the cosine term comes out some 6 % off.
  const double amp = std::hypot(a_ref, b_ref);
  ASSERT_GT(amp, 0.3);
  EXPECT_NEAR(t.ag_harm_an[cell], a_ref, 0.02 * amp);
  EXPECT_NEAR(t.ag_harm_bn[cell], b_ref, 0.02 * amp);
}

class AirgapHarmonicsRun : public QslFixture {};

// The multi-position run with the air-gap analysis on, over 30 degrees in two positions of the
// two-pole ring: the harmonics of its last position against a single solution with the rotor
// turned there and the currents the run gave it.
TEST_F(AirgapHarmonicsRun, MultiPositionRunHoldsTheGapFieldOfItsLastPosition) {
  const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
  ASSERT_EQ(run("exit_on_error = true\ndofile(\"" + fixture + "\")\npm_ring(0)"), "");
  quelm::test::write_file(file("10p.poc"), "3\n1\n2\n3\n0\n240\n120\n360\nsin  \n0\n0\n");
  ASSERT_EQ(run("multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 2, "
                "speed = 1500}\nmodel = {poles = 2, simpoles = 2, stacklength = 100, "
                "airgapdiameter = 52.5}"),
            "");
  state().calc.multi_ctrl->eval.airgap_analysis = 1;
  ASSERT_EQ(run("assert(calc_field_multi(300, 1, 0.05) == 0)"), "");
  const calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  ASSERT_EQ(t.ag_harm_on, 1);
  EXPECT_EQ(t.ag_harm_count, 4);
  const std::size_t cell = calc::PositionEvalTables::ag_cell(1, 1, 1);
  const double stored = std::hypot(t.ag_harm_an[cell], t.ag_harm_bn[cell]);

  const calc::PosResultTables res = state().calc.multi_pos->results;
  const int last = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(last, 2);
  ASSERT_EQ(run("rotate(26.25, 30, 'in', 'abs')"), "");
  ASSERT_EQ(call([&] {
              std::array<float, 3> cur{};
              for (int w = 1; w <= 3; ++w)
                cur[static_cast<std::size_t>(w - 1)] = res.pos_wdg_current.at(last, w, 1, 1);
              int n = 3;
              calc::set_wdg_currents(n, cur, 1.0f);
            }),
            "");
  ASSERT_EQ(run("calc_field_single({maxit = 300, maxcop = 0.05, permode = 'reset'})"), "");
  const auto [a_ref, b_ref] = radial_harmonic(1, 0.0, 360.0, 0.0);
  const double amp = std::hypot(a_ref, b_ref);
  ASSERT_GT(amp, 0.3);
  EXPECT_NEAR(stored, amp, 0.03 * amp);
}

// The flux-linkage map of the example's two-pole slotless machine: its grid point without
// current holds the harmonics of the no-load field at the range end, which is the start
// position again (one electrical period), read along the force path from 0 degrees. The
// example's script runs over 4 positions of that period instead of its 12: the range end is
// the same (tests/e2e/psd_psq_fast_example_test.cpp runs the example whole).
TEST_F(AirgapHarmonicsRun, NoLoadPointOfTheIdentificationHoldsTheNoLoadGapField) {
  std::string example =
      quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/examples/psd_psq_fast.qsl");
  const std::string positions = "m.nu_move_steps = 12";
  const std::size_t at = example.find(positions);
  ASSERT_NE(at, std::string::npos);
  example.replace(at, positions.size(), "m.nu_move_steps = 4");
  // Run here rather than by the program: its arguments as the program gives them, none.
  ASSERT_EQ(run("arg = {[0] = 'psd_psq_fast.qsl'}\n" + example), "") << log();
  const calc::PositionEvalTables& t = state().calc.multi_pos->results.eval;
  ASSERT_EQ(t.ag_harm_on, 1);
  // The point Id = 0, Iq = 0: the third d-axis step of the first q-axis step.
  const std::size_t cell = calc::PositionEvalTables::ag_cell(1, 1, 3);
  const float an = t.ag_harm_an[cell], bn = t.ag_harm_bn[cell];
  // The no-load field of the model at its start position.
  ASSERT_EQ(call([] {
              const std::array<float, 3> none{};
              int n = 3;
              calc::set_wdg_currents(n, none, 1.0f);
              int status = 0;
              status = calc::calc_field_mag().code;
              ASSERT_EQ(status, 0);
            }),
            "");
  const auto [a_ref, b_ref] = radial_harmonic(1, 0.0, 360.0, 0.0);
  const double amp = std::hypot(a_ref, b_ref);
  ASSERT_GT(amp, 0.3);
  EXPECT_NEAR(an, a_ref, 0.03 * amp);
  EXPECT_NEAR(bn, b_ref, 0.03 * amp);
}

}  // namespace airgap_harmonics_physics_test
}  // namespace quelm::qsl::test
