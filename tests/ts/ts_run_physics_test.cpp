// The whole runs on a coaxial coil fed by a voltage: the current of the result file rises with
// the time constant L / R in both formulations, and a sine voltage settles at the amplitude
// U / sqrt(R^2 + w^2 L^2); a slab between a zero and a given boundary potential keeps the given
// potential and the field of the static solution in every step of every road.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "model/materials/mech_model_data.h"
#include "model/windings/wdg_circuit_data.h"
#include "store/buffers/ts_work_buffer.h"
#include "support/test_support.h"
#include "ts/ts_coax_model.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ts_ring_mesh.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_run_physics_test {
namespace {

// Time and first winding current of every record of "<model>.stc".
std::vector<std::pair<double, double>> stc_records(const std::string& path) {
  std::istringstream in(quelm::test::read_file(path));
  std::string line;
  std::vector<std::pair<double, double>> out;
  for (int k = 0; std::getline(in, line); ++k) {
    if (k < 5) continue;
    std::istringstream f(line);
    double t = 0.0, i = 0.0;
    f >> t >> i;
    out.emplace_back(t, i);
  }
  return out;
}

double coax_resistance() {
  return test::kCoaxTurns * test::kCoaxTurns / (test::kCoaxSigma * test::kCoaxFill);
}

using WholeRun = Status (*)(const TsRunArgs&, float&, std::string&, int);

TEST(TsRunPhysics, AVoltageStepRisesWithTheTimeConstantInBothFormulations) {
  const double inductance = test::coax_inductance();
  constexpr float kVolts = 10.0f;
  struct Case {
    const char* name;
    WholeRun run;
  };
  for (const Case& c : {Case{"calc_field_ts", calc_field_ts}, Case{"calc_field_ts_dcur", calc_field_ts_dcur}}) {
    SCOPED_TRACE(c.name);
    const test::Coax coil = test::coax(5);
    quelm::test::ScratchDir dir;
    dir.enter();
    state().io.model_file->model_name = "coax";
    test::coax_voltage(coil, kVolts);
    const double r = coax_resistance() * (1.0 / coil.area_in + 1.0 / coil.area_out);
    const float tau = static_cast<float>(inductance / r);
    // A record every ten steps (the interval a little short of them, for the sums of the times).
    const TsRunArgs a{0, tau, 0.0999f * tau, tau / 100.0f, tau / 100.0f, 0.01f, 0.1f};
    float end = 0.0f;
    int status = -1;
    std::string msg;
    status = c.run(a, end, msg, 80).code;
    ASSERT_EQ(status, 0) << msg;
    const auto recs = stc_records(dir.file("coax.stc"));
    ASSERT_GE(recs.size(), 5u);
    const auto [t, i] = recs.back();
    EXPECT_NEAR(t, tau, 0.02 * tau);
    const double want = kVolts / r * (1.0 - std::exp(-t / tau));
    EXPECT_NEAR(i, want, 0.015 * want) << "t/tau " << t / tau;
  }
}

TEST(TsRunPhysics, ASineVoltageSettlesAtTheImpedanceAmplitude) {
  const double inductance = test::coax_inductance();
  const test::Coax coil = test::coax(5);
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "coax";
  const double r = coax_resistance() * (1.0 / coil.area_in + 1.0 / coil.area_out);
  // w L = R: the amplitude is U / (R sqrt 2).
  const double w = r / inductance;
  const float f = static_cast<float>(w / (2.0 * M_PI)), period = 1.0f / f;
  constexpr float kVolts = 10.0f;
  int st = 0;
  std::string msg;
  model::lua_def_ext_source(coil.wb, model::kWaveSinus, model::kExtSourceVoltage, kVolts, 0.0f, f,
                            st, msg);
  ASSERT_EQ(st, 0);
  const TsRunArgs a{0, 3.0f * period, period / 10.0f, period / 200.0f, period / 200.0f, 0.01f, 0.1f};
  float end = 0.0f;
  int status = -1;
  status = calc_field_ts(a, end, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  // The last period.
  const TsState& s = ts_state();
  double peak = 0.0;
  for (int k = 1; k <= s.step; ++k)
    if (s.t_hist[static_cast<std::size_t>(k - 1)] > 2.0f * period)
      peak = std::max(peak, std::fabs(static_cast<double>(
                                s.cur_hist[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(s.hist_rows) +
                                           static_cast<std::size_t>(coil.wb - 1)])));
  const double want = kVolts / std::sqrt(r * r + w * w * inductance * inductance);
  EXPECT_NEAR(peak, want, 0.015 * want);
}

}  // namespace
}  // namespace ts_run_physics_test
}  // namespace quelm::ts

namespace quelm::ts {
namespace ts_run_physics_test {
namespace {

// A ring of air cut at the sliding radius, no excitation: a driving load of 0.5 N m on
// 0.01 kg m^2 accelerates the rotor by 50 rad/s^2 (the .stm file: speed and angle at 0.1 s).
TEST(TsRunPhysics, ARunUpWithADrivingLoadFollowsTheMechanicalEquation) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "runup";
  test::RingSpec spec;
  spec.radii = {0.018f, 0.022f, 0.024f, 0.026f, 0.030f};
  spec.slide = 0.0245f;
  spec.full = true;
  spec.sectors = 12;
  const test::RingMesh mesh = test::make_ring_mesh(spec);
  for (int se : {mesh.rotor_se, mesh.stator_se})
    model::db().se_table.rlength[static_cast<std::size_t>(se)] = 1.0f;
  test::add_wire(1, 0.1f, 0.0f);
  MachineParam& m = *state().base.machine;
  m.sl_radius = 0.0245f;
  m.fc_radius = 0.025f;
  m.arm_length = 100.0f;
  m.speed = 0.0f;
  control().coord_system = kCoordCartesian;
  control().direct_solver = 1;
  lua_set_calc_mode(1, 0.0f, 0.0f);
  lua_set_ext_torque(0.01f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
  model::mech_state().angular_acceleration = 50.0f;
  // A record every 40 steps (the interval a little short of them, for the sums of the times).
  const TsRunArgs a{0, 0.1f, 0.00999f, 2.5e-4f, 2.5e-4f, 0.01f, 0.1f};
  float end = 0.0f;
  int status = -1;
  std::string msg;
  status = calc_field_ts(a, end, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  std::istringstream in(quelm::test::read_file(dir.file("runup.stm")));
  std::string line, last;
  while (std::getline(in, line)) last = line;
  std::istringstream f(last);
  double t = 0, angle = 0, speed = 0, torque = 0;
  f >> t >> angle >> speed >> torque;
  EXPECT_NEAR(t, 0.1, 1e-5);
  // The first step starts at rest at t = dt.
  EXPECT_NEAR(speed, 5.0, 0.005 * 5.0);
  EXPECT_NEAR(angle, 0.25, 0.01 * 0.25);
  EXPECT_NEAR(torque, 0.0, 1e-6);
}

}  // namespace
}  // namespace ts_run_physics_test
}  // namespace quelm::ts

namespace quelm::ts {
namespace ts_run_physics_test {
namespace {

constexpr double kSlabWidth = 0.020;  // m
constexpr float kGivenPotential = 0.01f;  // Vs/m

// A slab of air 20 mm wide and 10 mm high between the potential 0 on its left side and the
// given potential A0 on its right (constraint code 2; top and bottom free), with a wire coil
// without current in a cell on the right side: By = -A0 / width in every element, as the static
// solution has it, and the coil's flux does not change once the field stands.
struct Slab {
  magstat::test::Model model;
  std::vector<int> given;  // the nodes of the right side
  int coil = 0;
};

Slab slab() {
  reset_state();
  Slab s;
  s.model = magstat::test::grid_model({0.0, 0.005, 0.010, 0.015, kSlabWidth}, {0.0, 0.005, 0.010},
                                      {{1.0f}, {1.0f}}, [](double x, double y) {
                                        return x > 0.015 && y < 0.005 ? 1 : 0;
                                      });
  s.coil = magstat::test::winding({{s.model.se[1], 1}}, 1.0f, 1);
  model::NodTable& nt = model::db().nod_table;
  for (int k = 1; k <= nt.hwm; ++k) {
    if (!nt.in_use(k)) continue;
    const auto K = static_cast<std::size_t>(k);
    const bool left = nt.x[K] < 1e-6f, right = nt.x[K] > static_cast<float>(kSlabWidth) - 1e-6f;
    nt.bc[K] = static_cast<std::int16_t>(left ? 1 : (right ? 2 : 0));
    nt.vp_re[K] = right ? kGivenPotential : 0.0f;
    nt.vp_im[K] = 0.0f;
    if (right) s.given.push_back(k);
  }
  state().base.machine->arm_length = 1000.0f;
  control().coord_system = kCoordCartesian;
  control().nonlin_flag = 0;
  return s;
}

// The given potential on the right side, in a step unchanged since the step before (the second
// column), and the field of the slab in every element.
void expect_slab_field(const Slab& s, const std::string& when, bool step = true) {
  SCOPED_TRACE(when);
  const model::NodTable& nt = model::db().nod_table;
  for (const int k : s.given) {
    EXPECT_FLOAT_EQ(nt.vp_re[static_cast<std::size_t>(k)], kGivenPotential) << "node " << k;
    if (step) {
      EXPECT_FLOAT_EQ(nt.vp_im[static_cast<std::size_t>(k)], kGivenPotential) << "node " << k;
    }
  }
  const double by = -kGivenPotential / kSlabWidth;
  double worst = 0.0;
  int at = 0;
  for (const int e : s.model.elements) {
    float bx = 0.0f, b = 0.0f;
    calc::ele_induc(e, bx, b);
    const double off = std::hypot(bx, b - by);
    if (off > worst) {
      worst = off;
      at = e;
    }
  }
  EXPECT_LT(worst, 1e-4 * std::fabs(by)) << "element " << at << " of By " << by << " T";
}

// A new run, its continuation and a new field from zero on the state it left, by the direct
// step, the iterative step and the current formulation; and the steps of the stepwise run.
TEST(TsGivenPotential, EveryStepOfEveryRoadKeepsTheGivenPotentialOfTheBoundary) {
  {
    const Slab s = slab();
    ASSERT_EQ(magstat::test::solve_linear(kCoordCartesian), 0);
    expect_slab_field(s, "static solution", false);
  }
  struct Case {
    const char* name;
    WholeRun run;
    int direct_solver;
  };
  constexpr float kDt = 1e-3f;
  for (const Case& c : {Case{"direct step", calc_field_ts, 1}, Case{"iterative step", calc_field_ts, 0},
                        Case{"current formulation", calc_field_ts_dcur, 0}}) {
    SCOPED_TRACE(c.name);
    const Slab s = slab();
    quelm::test::ScratchDir dir;
    dir.enter();
    state().io.model_file->model_name = "slab";
    control().direct_solver = c.direct_solver;
    struct Start {
      int mode;
      const char* what;
    };
    for (const Start& start : {Start{0, "new run"}, Start{4, "continued"}, Start{1, "new field from zero"}}) {
      const TsRunArgs a{start.mode, 3.0f * kDt, kDt, 0.999f * kDt, kDt, 0.01f, 0.1f};
      float end = 0.0f;
      std::string msg;
      ASSERT_EQ(c.run(a, end, msg, 80).code, 0) << start.what << ": " << msg;
      // The state of the last step, as the evaluations of the transient state load it.
      control().problem_type = kProblemTransient;
      const TsState& ts = ts_state();
      ASSERT_GE(ts.step, 2);
      // The coil's voltage of the last step, the flux change of a field that stands (a given
      // potential taken for a rate of change of its nodes gives 5 mV).
      const float volts = ts.volt_hist[static_cast<std::size_t>(ts.step - 1) * static_cast<std::size_t>(ts.hist_rows) +
                                       static_cast<std::size_t>(s.coil - 1)];
      EXPECT_NEAR(volts, 0.0, 1e-5) << start.what;
      const store::TsBufferView last_step;
      expect_slab_field(s, start.what);
    }
  }
  const Slab s = slab();
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "slab";
  control().direct_solver = 1;
  std::string msg;
  ASSERT_EQ(calc_field_ts_init(0.999f * kDt, kDt, 0.01f, 0.1f, msg, 80).code, 0) << msg;
  expect_slab_field(s, "stepwise start");
  for (int k = 1; k <= 3; ++k) {
    int n_sub = 0;
    ASSERT_EQ(calc_field_ts_step(0, 0.999f * kDt, kDt, 0.01f, 0.1f, n_sub, msg, 80).code, 0) << msg;
    expect_slab_field(s, "stepwise step " + std::to_string(k));
  }
  calc_field_ts_finish();
}

}  // namespace
}  // namespace ts_run_physics_test
}  // namespace quelm::ts
