// A copper bar in an open slot of an iron block (the model of examples/bar_in_slot.qsl on a
// coarse grid) fed by 1 kA at 50 Hz: stepped in time over three periods of T/200 by the direct
// LU step, the mean power u i of the bar circuit over the last period gives the resistance
// ratio R_ac/R_dc of the time-harmonic solution on the same mesh; after a quarter period the
// eddy-current density the evaluations show in the bar is the step's own and sums to its
// current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/asyn/ele_loss_com.h"
#include "calc/ac_models.h"
#include "calc/eval/ec_density.h"
#include "calc/field_models.h"
#include "io/files/model_file_state.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/windings/wdg_circuit_data.h"
#include "store/buffers/ts_work_buffer.h"
#include "support/result_rows.h"
#include "support/test_support.h"
#include "ts/ts_bar_in_slot_model.h"
#include "ts/ts_numbering.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_system.h"

namespace quelm::ts {
namespace ts_bar_in_slot_test {
namespace {

using test::build;
using test::kAmps;
using test::kFreq;
using test::kSigma;
using test::Slot;

// R_ac/R_dc of the time-harmonic solution from the bar's conductor unknown.
double ac_ratio() {
  const Slot s = build();
  model::db().sr_table.cur_re[static_cast<std::size_t>(s.sr)] = static_cast<float>(kAmps);
  EXPECT_EQ(magstat::test::solve_ac(2.0 * M_PI * kFreq), 0);
  const auto& sr = model::db().sr_table;
  const std::complex<double> u(sr.volt_re[static_cast<std::size_t>(s.sr)],
                               sr.volt_im[static_cast<std::size_t>(s.sr)]);
  return std::fabs((u / kAmps).real()) * kSigma * s.area;
}

// The slot's winding fed by the sine current kAmps at kFreq, for the direct LU step of a
// linear cartesian model.
void feed_sine_current(const Slot& s) {
  control().coord_system = kCoordCartesian;
  control().nonlin_flag = 0;
  control().direct_solver = 1;
  int status = 0;
  std::string msg;
  model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceCurrent,
                            static_cast<float>(kAmps), 0.0f, static_cast<float>(kFreq), status,
                            msg);
}

// A whole run (`calc_field_ts` or `calc_field_ts_dcur`) over a quarter period in fixed steps of
// T/100.
using WholeRun = Status (*)(const TsRunArgs&, float&, std::string&, int);
Status run_quarter_period(WholeRun run, std::string& msg) {
  const auto dt = static_cast<float>(1.0 / (kFreq * 100));
  const TsRunArgs a{0, 25 * dt, 0.999f * dt, 0.999f * dt, dt, 0.01f, 0.1f};
  float end = 0.0f;
  return run(a, end, msg, 80);
}

// The bar's circuit fed by the sine current, numbered for the direct LU step of length dt.
void set_up_steps(const Slot& s, double dt) {
  feed_sine_current(s);
  std::string msg;
  ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
  ASSERT_EQ(ts_state().lu_flag, 1);
  ts_state().dt = static_cast<float>(dt);
}

// Step k (from 0) of length dt, the bar's current set at its end.
void step(const Slot& s, int k, double dt, int& not_init) {
  TsState& ts = ts_state();
  const double t = (k + 1) * dt;
  model::db().wb_table.cur_re[static_cast<std::size_t>(s.wb)] =
      static_cast<float>(kAmps * std::sin(2.0 * M_PI * kFreq * t));
  TsStepResult r;
  std::string msg;
  ASSERT_EQ(calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1e30f}, 0.0, not_init, r,
                           msg),
            0)
      << msg;
}

TEST(TsBarInSlot, MeanPowerOfTheLastPeriodGivesTheTimeHarmonicResistanceRatio) {
  const double ratio_ac = ac_ratio();
  ASSERT_GT(ratio_ac, 1.5);  // a deep bar at 50 Hz

  const Slot s = build();
  constexpr int kPerPeriod = 200, kPeriods = 3;
  const double dt = 1.0 / (kFreq * kPerPeriod);
  set_up_steps(s, dt);
  TsState& ts = ts_state();
  const double r_dc = ts_system().wdg_resist[static_cast<std::size_t>(s.wb)];
  ASSERT_NEAR(r_dc, 1.0 / (kSigma * s.area), 1e-3 * r_dc);
  const auto i_unknown = static_cast<std::size_t>(ts.n_field);  // i, u, t of the one circuit
  int not_init = 1;
  double p = 0.0, i2 = 0.0, i_last = 0.0;
  for (int k = 0; k < kPerPeriod * kPeriods; ++k) {
    step(s, k, dt, not_init);
    // The voltage of a step holds the backward difference of the flux, which stands in the
    // middle of the step: it is paired with the current there, so that the energy the
    // difference rule itself dissipates, (L/2) (i_k - i_k-1)^2 a step, is not counted as loss.
    const double i = ts.x[i_unknown], u = ts.x[i_unknown + 1];
    if (k >= kPerPeriod * (kPeriods - 1)) {
      p += u * 0.5 * (i + i_last);
      i2 += i * i;
    }
    i_last = i;
  }
  const double ratio = p / (i2 * r_dc);
  EXPECT_NEAR(ratio, ratio_ac, 0.02 * ratio_ac) << "time " << ratio << " ac " << ratio_ac;
}

// A bar's fill factor and relative length: the step's conductance is sigma times the fill
// factor (the relative length scales the bar's reluctivity, not its conductivity).
struct BarCase {
  const char* name;
  float fill, rlength;
};
constexpr BarCase kBarCases[] = {
    {"solid", 1.0f, 1.0f},
    {"fill 0.6", 0.6f, 1.0f},
    {"length 0.8", 1.0f, 0.8f},
    {"both", 0.6f, 0.8f}};

// A quarter period in steps of T/100 from zero field: the current density the evaluations of
// the transient state show in the bar, sigma (E - dA/dt) with dA/dt the change of the step
// over dt, is at every element's centre the density the step itself gave the element, and the
// step's densities, the densities shown and the element currents of the losses each sum over
// the bar to the current of its circuit, whatever its fill factor and relative length. The
// density is far from uniform there (the skin effect).
TEST(TsBarInSlot, TheEddyCurrentDensityOfTheBarIsTheStepsAndSumsToItsCurrent) {
  for (const BarCase& c : kBarCases) {
    SCOPED_TRACE(c.name);
    const Slot s = build(c.fill, c.rlength);
    constexpr int kPerPeriod = 100, kSteps = kPerPeriod / 4;
    const double dt = 1.0 / (kFreq * kPerPeriod);
    set_up_steps(s, dt);
    int not_init = 1;
    for (int k = 0; k < kSteps; ++k) step(s, k, dt, not_init);
    TsState& ts = ts_state();
    const double i = ts.x[static_cast<std::size_t>(ts.n_field)];
    ASSERT_GT(i, 0.99 * kAmps);
    const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
    control().problem_type = kProblemTransient;
    double by_step = 0.0, by_density = 0.0, by_loss = 0.0, j_min = 1e30, j_max = -1e30;
    for (const int e : model::se_element_keys(s.se)) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      const double step_density = model::db().ele_table.ts_word[static_cast<std::size_t>(e)];
      EXPECT_NEAR(jr, step_density, 2e-3 * kAmps / s.area) << e;
      const double area = model::calc_ele_area(1, e);
      by_step += step_density * area;
      by_density += jr * area;
      float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
      int not_conductor = 1;
      calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
      EXPECT_EQ(not_conductor, 0);
      by_loss += cur_re;
      j_min = std::min(j_min, dir * jr);
      j_max = std::max(j_max, dir * jr);
    }
    EXPECT_NEAR(by_step, dir * i, 2e-3 * i);
    EXPECT_NEAR(by_density, dir * i, 2e-3 * i);
    EXPECT_NEAR(by_loss, dir * i, 2e-3 * i);
    EXPECT_GT(j_max - j_min, 0.5 * kAmps / s.area) << j_min << " " << j_max;
  }
}

// The same quarter period as whole runs of both formulations, for a solid bar and one of a
// fill factor and relative length below 1: the evaluations of the transient state after the
// run (the state its last step left, as the colour plot loads it) give the bar the step's
// field, and its element currents sum to the current of the last step.
TEST(TsBarInSlot, AfterARunTheElementCurrentsOfTheBarSumToItsCurrent) {
  struct Case {
    const char* name;
    WholeRun run;
  };
  for (const Case& c :
       {Case{"calc_field_ts", calc_field_ts}, Case{"calc_field_ts_dcur", calc_field_ts_dcur}}) {
    for (const BarCase& b : {kBarCases[0], kBarCases[3]}) {
      SCOPED_TRACE(std::string(c.name) + ", " + b.name);
      const Slot s = build(b.fill, b.rlength);
      quelm::test::ScratchDir scratch;
      scratch.enter();
      state().io.model_file->model_name = "bar";
      feed_sine_current(s);
      std::string msg;
      ASSERT_EQ(run_quarter_period(c.run, msg).code, 0) << msg;
      control().problem_type = kProblemTransient;
      const store::TsBufferView last_step;
      const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
      double sum = 0.0;
      for (const int e : model::se_element_keys(s.se)) {
        float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
        int not_conductor = 1;
        calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
        sum += cur_re;
      }
      EXPECT_NEAR(sum, dir * kAmps, 2e-3 * kAmps);
    }
  }
}

// The slot's bar fed by voltage: 0.5 V at 50 Hz on the bar (kind 6, its field u / l impressed
// in the direct step), a quarter period in steps of T/100. The flux change the step gives the
// bar's winding (its voltage word: the flux of its potentials and the resistive part of its
// densities) is the voltage impressed, and the density the evaluations of the transient state
// show is the step's own, summing to the bar's current, whatever its fill factor: the
// densities are sigma f (u / l - dA/dt), and their resistive part was taken over sigma alone (a
// voltage word of f u plus (1 - f) times the flux change), and the evaluations added the bar's
// mean density to sigma f (-dA/dt), the flux change counted twice.
TEST(TsBarInSlot, AVoltageFedBarGivesItsVoltageAndItsStepsDensities) {
  for (const float fill : {1.0f, 0.6f}) {
    SCOPED_TRACE(fill);
    const Slot s = build(fill, 1.0f, 6);
    control().coord_system = kCoordCartesian;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    std::string msg;
    ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
    constexpr int kPerPeriod = 100, kSteps = kPerPeriod / 4;
    const double dt = 1.0 / (kFreq * kPerPeriod);
    TsState& ts = ts_state();
    ts.dt = static_cast<float>(dt);
    const auto W = static_cast<std::size_t>(s.wb);
    model::WbTable& wt = model::db().wb_table;
    int not_init = 1;
    double u = 0.0;
    for (int k = 0; k < kSteps; ++k) {
      u = 0.5 * std::sin(2.0 * M_PI * kFreq * (k + 1) * dt);
      wt.volt_re[W] = static_cast<float>(u);
      TsStepResult r;
      ASSERT_EQ(calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1e30f}, 0.0,
                               not_init, r, msg),
                0)
          << msg;
    }
    const double i = wt.cur_re[W];
    ASSERT_GT(std::fabs(i), 100.0);
    EXPECT_NEAR(wt.volt_re[W], u, 1e-3 * u);
    control().problem_type = kProblemTransient;
    const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
    double by_density = 0.0, by_loss = 0.0;
    for (const int e : model::se_element_keys(s.se)) {
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      const double step_density = model::db().ele_table.ts_word[static_cast<std::size_t>(e)];
      EXPECT_NEAR(jr, step_density, 2e-3 * std::fabs(i) / s.area) << e;
      by_density += jr * model::calc_ele_area(1, e);
      float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
      int not_conductor = 1;
      calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
      by_loss += cur_re;
    }
    EXPECT_NEAR(by_density, dir * i, 2e-3 * std::fabs(i));
    EXPECT_NEAR(by_loss, dir * i, 2e-3 * std::fabs(i));
  }
}

// A voltage-fed bar (0.5 V at 50 Hz, fill factor 1 and 0.6) run over the quarter period by
// both formulations: after the run the element currents the evaluations of the state give
// sum to the current of the bar's winding in that state.
TEST(TsBarInSlot, AfterARunTheElementCurrentsOfAVoltageFedBarSumToItsCurrent) {
  struct Case {
    const char* name;
    WholeRun run;
  };
  for (const Case& c :
       {Case{"calc_field_ts", calc_field_ts}, Case{"calc_field_ts_dcur", calc_field_ts_dcur}}) {
    for (const float fill : {1.0f, 0.6f}) {
      SCOPED_TRACE(std::string(c.name) + ", fill " + std::to_string(fill));
      const Slot s = build(fill, 1.0f, 6);
      quelm::test::ScratchDir scratch;
      scratch.enter();
      state().io.model_file->model_name = "vbar";
      feed_sine_current(s);
      int status = 0;
      std::string msg;
      model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceVoltage, 0.5f, 0.0f,
                                static_cast<float>(kFreq), status, msg);
      ASSERT_EQ(status, 0) << msg;
      ASSERT_EQ(run_quarter_period(c.run, msg).code, 0) << msg;
      control().problem_type = kProblemTransient;
      const store::TsBufferView last_step;
      const double i = model::db().wb_table.cur_re[static_cast<std::size_t>(s.wb)];
      ASSERT_GT(std::fabs(i), 100.0);
      const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
      double sum = 0.0;
      for (const int e : model::se_element_keys(s.se)) {
        float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
        int not_conductor = 1;
        calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
        sum += cur_re;
      }
      EXPECT_NEAR(sum, dir * i, 2e-3 * std::fabs(i));
    }
  }
}

// The same block turned into an axisymmetric model, its inner side at r = 20 mm (the bar a ring
// from 75 to 85 mm), the bar fed by a constant 1 kA in steps of 1000 s by the direct LU step,
// so that its field has settled after three: a ring's voltage u drives the field u / (2 pi r), so
// that the bar's resistance u / i is 2 pi over the sum of sigma a / r of its elements and its
// density falls as 1 / r, whatever the iron length. The step took the bar as a straight one of
// the iron length, driven by u / l everywhere (twice that resistance, a uniform density).
TEST(TsBarInSlot, InAnAxisymmetricModelTheBarIsARingDrivenByItsVoltageOverTwoPiR) {
  for (const float iron_mm : {1000.0f, 250.0f}) {
    SCOPED_TRACE(iron_mm);
    const Slot s = build();
    state().base.machine->arm_length = iron_mm;
    model::NodTable& nt = model::db().nod_table;
    for (int k = 1; k <= nt.hwm; ++k)
      if (nt.in_use(k)) nt.x[static_cast<std::size_t>(k)] += 0.05f;
    control().coord_system = kCoordRz;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    int status = 0;
    std::string msg;
    model::lua_def_ext_source(s.wb, model::kWaveConst, model::kExtSourceCurrent,
                              static_cast<float>(kAmps), 0.0f, 0.0f, status, msg);
    ASSERT_EQ(set_eq_dvp_ts(msg, 60), 0) << msg;
    ASSERT_EQ(ts_state().lu_flag, 1);
    TsState& ts = ts_state();
    ts.dt = 1000.0f;
    int not_init = 1;
    for (int k = 0; k < 3; ++k) {
      model::db().wb_table.cur_re[static_cast<std::size_t>(s.wb)] = static_cast<float>(kAmps);
      TsStepResult r;
      ASSERT_EQ(calc_vp_ts_dvp(k, ts.x, ts.xdot, ts.aux, {0.0f, 1e30f, 0.0f, 1e30f}, 0.0,
                               not_init, r, msg),
                0)
          << msg;
    }
    const double i = ts.x[static_cast<std::size_t>(ts.n_field)];
    const double u = ts.x[static_cast<std::size_t>(ts.n_field) + 1];
    ASSERT_NEAR(i, kAmps, 1e-3 * kAmps);
    // The voltage word of the winding, the flux change of the step, is the ring's voltage.
    EXPECT_NEAR(model::db().wb_table.volt_re[static_cast<std::size_t>(s.wb)], u, 2e-3 * u);
    control().problem_type = kProblemTransient;
    const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
    double g = 0.0, sum = 0.0, jr_min = 1e30, jr_max = -1e30;
    for (const int e : model::se_element_keys(s.se)) {
      float r = 0.0f, z = 0.0f;
      model::ele_center(e, r, z);
      const double a = model::calc_ele_area(1, e);
      g += kSigma * a / r;
      const double j = model::db().ele_table.ts_word[static_cast<std::size_t>(e)];
      sum += j * a;
      jr_min = std::min(jr_min, dir * j * r);
      jr_max = std::max(jr_max, dir * j * r);
      int kind = 0;
      float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
      calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
      EXPECT_NEAR(jr, j, 2e-3 * std::fabs(j)) << e;
    }
    const double r_ring = 2.0 * M_PI / g;
    EXPECT_NEAR(u / i, r_ring, 2e-3 * r_ring);
    EXPECT_NEAR(sum, dir * i, 1e-3 * i);
    EXPECT_LT(jr_max - jr_min, 2e-3 * jr_max) << jr_min << " " << jr_max;
  }
}

// The slot filled by a coil of copper wires (one turn, the conductivity of copper, fill factor
// 0.5) fed by the same current and run the same quarter period: the step spreads the current
// over the coil and gives wires no eddy currents, and so do the evaluations of the state the
// run left: the uniform density I / area in every element, the element currents summing to I.
TEST(TsBarInSlot, AWireCoilInTheSlotShowsTheUniformDensityOfTheStep) {
  const Slot s = build(0.5f, 1.0f, 1);
  quelm::test::ScratchDir scratch;
  scratch.enter();
  state().io.model_file->model_name = "coil";
  feed_sine_current(s);
  std::string msg;
  ASSERT_EQ(run_quarter_period(calc_field_ts, msg).code, 0) << msg;
  control().problem_type = kProblemTransient;
  const store::TsBufferView last_step;
  const double dir = model::db().sr_table.curdir[static_cast<std::size_t>(s.sr)];
  double sum = 0.0;
  for (const int e : model::se_element_keys(s.se)) {
    int kind = 0;
    float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
    calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
    EXPECT_NEAR(jr, dir * kAmps / s.area, 1e-3 * kAmps / s.area) << e;
    float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
    int not_conductor = 1;
    calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
    sum += cur_re;
  }
  EXPECT_NEAR(sum, dir * kAmps, 2e-3 * kAmps);
}

// The voltage the run wrote for its last step in its voltage file (one winding: time and
// voltage on each line).
double last_recorded(const std::string& file) {
  const auto rows = quelm::test::section_rows(quelm::test::read_file(file), "Time [s]", 2);
  return rows.empty() ? 0.0 : rows.back()[1];
}

// After a run over the quarter period the slot's subregion keeps the voltage of its last step:
// what the run wrote for that step in its voltage file, in volts, in the subregion's first
// voltage word, which the queries of the state read. The bar fed by current by both
// formulations, and the wire coil.
TEST(TsBarInSlot, AfterARunTheSubregionKeepsTheVoltageOfTheLastStep) {
  struct Case {
    const char* name;
    WholeRun run;
    int kind;
    float fill;
  };
  for (const Case& c : {Case{"bar, calc_field_ts", calc_field_ts, 3, 1.0f},
                        Case{"bar, calc_field_ts_dcur", calc_field_ts_dcur, 3, 1.0f},
                        Case{"wire coil, calc_field_ts", calc_field_ts, 1, 0.5f}}) {
    SCOPED_TRACE(c.name);
    const Slot s = build(c.fill, 1.0f, c.kind);
    quelm::test::ScratchDir scratch;
    scratch.enter();
    state().io.model_file->model_name = "slot";
    feed_sine_current(s);
    std::string msg;
    ASSERT_EQ(run_quarter_period(c.run, msg).code, 0) << msg;
    const double u = last_recorded("slot.stv");
    ASSERT_GT(std::fabs(u), 1e-3);
    control().problem_type = kProblemTransient;
    const store::TsBufferView last_step;
    EXPECT_NEAR(model::db().sr_table.volt_re[static_cast<std::size_t>(s.sr)], u,
                1e-5 * std::fabs(u));
  }
}

}  // namespace
}  // namespace ts_bar_in_slot_test
}  // namespace quelm::ts
