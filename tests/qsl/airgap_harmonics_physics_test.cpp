// The air-gap induction harmonics of a run (`calc_airgap_harm`) on the small magnet machines of
// the air-gap fixtures: the fundamental stored for a grid point against the fundamental of the
// radial flux density read point by point along the radius of the traced line, from the same
// field solution. The two-pole ring is a full circle, so its line crosses the negative x axis;
// the four-pole sector covers half a period and is continued antiperiodically.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/path_trace.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multirun/curve_utilities.h"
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

class AirgapHarmonics : public QslFixture, public ::testing::WithParamInterface<HarmCase> {
 protected:
  // Br (T) at the polar angle (degrees) on the line radius; on a sector the angle is brought
  // into it by half periods, each turning the sign.
  double radial_induction(double angle, double sector) {
    double sign = 1.0;
    if (sector > 0.0) {
      const double k = std::floor(angle / sector);
      angle -= k * sector;
      if (std::fmod(std::fabs(k), 2.0) == 1.0) sign = -1.0;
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
};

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
  constexpr int kSamples = 720;
  std::vector<double> br(kSamples), xs_deg(kSamples);
  for (int k = 0; k < kSamples; ++k) {
    xs_deg[k] = (k + 0.5) * hc.period / kSamples;
    br[k] = radial_induction(start + xs_deg[k], hc.sector);
  }
  double amp = 0.0;
  for (int slot = 1; slot <= 2; ++slot) {
    const int order = 2 * slot - 1;
    double a_ref = 0.0, b_ref = 0.0;
    for (int k = 0; k < kSamples; ++k) {
      const double w = 2.0 * kPi * order * xs_deg[k] / hc.period;
      a_ref += br[k] * std::cos(w) * 2.0 / kSamples;
      b_ref += br[k] * std::sin(w) * 2.0 / kSamples;
    }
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

}  // namespace airgap_harmonics_physics_test
}  // namespace quelm::qsl::test
