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
#include "support/test_support.h"
#include "ts/ts_numbering.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ts/ts_step_direct.h"
#include "ts/ts_system.h"

namespace quelm::ts {
namespace ts_bar_in_slot_test {
namespace {

constexpr double kSigma = 58e6, kAmps = 1000.0, kFreq = 50.0;

struct Slot {
  int wb = 0, sr = 0, se = 0;
  double area = 0.0;  // m^2
};

// Grid lines in millimetres, the slot (25 .. 35, 20 .. 40) in cells of 2.5 mm.
Slot build() {
  reset_state();
  std::vector<double> xs, ys;
  for (double x : std::initializer_list<double>{-30, -15, 0, 8, 16, 22, 25, 27.5, 30, 32.5, 35, 38, 44, 52, 60, 75, 90})
    xs.push_back(x * 1e-3);
  for (double y : std::initializer_list<double>{-30, -15, 0, 7, 14, 20, 22.5, 25, 27.5, 30, 32.5, 35, 37.5, 40, 45, 55, 67, 80})
    ys.push_back(y * 1e-3);
  const auto model = magstat::test::grid_model(
      xs, ys, {{1.0f}, {1.0f / 1000.0f}, {1.0f}}, [](double x, double y) {
        const bool slot = x > 0.025 && x < 0.035 && y > 0.020 && y < 0.040;
        if (slot) return 2;
        return x > 0.0 && x < 0.060 && y > 0.0 && y < 0.040 ? 1 : 0;
      });
  Slot s;
  s.se = model.se[2];
  magstat::test::set_conductor(s.se, static_cast<float>(kSigma));
  model::db().se_table.fill_factor[static_cast<std::size_t>(s.se)] = 1.0f;
  s.wb = magstat::test::winding({{s.se, 1}}, 1.0f, 3);
  const auto& d = model::db();
  for (int sr = 1; sr <= d.sr_table.hwm; ++sr)
    if (d.sr_table.in_use(sr) && std::abs(d.sr_table.wbkey[static_cast<std::size_t>(sr)]) == s.wb) s.sr = sr;
  for (std::size_t e = 0; e < model.elements.size(); ++e)
    if (model.element_material[e] == 2) s.area += model::calc_ele_area(1, model.elements[e]);
  state().base.machine->arm_length = 1000.0f;
  return s;
}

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

// The bar's circuit fed by the sine current, numbered for the direct LU step of length dt.
void set_up_steps(const Slot& s, double dt) {
  control().coord_system = kCoordCartesian;
  control().nonlin_flag = 0;
  control().direct_solver = 1;
  int status = 0;
  std::string msg;
  model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceCurrent,
                            static_cast<float>(kAmps), 0.0f, static_cast<float>(kFreq), status, msg);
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

// A quarter period in steps of T/100 from zero field: the current density the evaluations of
// the transient state show in the bar, sigma (E - dA/dt) with dA/dt the change of the step
// over dt, is at every element's centre the density the step itself gave the element, and the
// densities, as the element currents of the losses, sum over the bar to the current of its
// circuit. The density is far from uniform there (the skin effect).
TEST(TsBarInSlot, TheEddyCurrentDensityOfTheBarIsTheStepsAndSumsToItsCurrent) {
  const Slot s = build();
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
  double by_density = 0.0, by_loss = 0.0, j_min = 1e30, j_max = -1e30;
  for (const int e : model::se_element_keys(s.se)) {
    int kind = 0;
    float xw = 0.0f, yw = 0.0f, jr = 0.0f, ji = 0.0f;
    calc::calc_ec_density(e, kind, 1.0f / 3.0f, 1.0f / 3.0f, xw, yw, jr, ji);
    const double step_density = model::db().ele_table.ts_word[static_cast<std::size_t>(e)];
    EXPECT_NEAR(jr, step_density, 2e-3 * kAmps / s.area) << e;
    const double area = model::calc_ele_area(1, e);
    by_density += jr * area;
    float loss = 0.0f, cur_re = 0.0f, cur_im = 0.0f;
    int not_conductor = 1;
    calc::calc_ele_loss_com(e, loss, cur_re, cur_im, not_conductor);
    EXPECT_EQ(not_conductor, 0);
    by_loss += cur_re;
    j_min = std::min(j_min, dir * jr);
    j_max = std::max(j_max, dir * jr);
  }
  EXPECT_NEAR(by_density, dir * i, 2e-3 * i);
  EXPECT_NEAR(by_loss, dir * i, 2e-3 * i);
  EXPECT_GT(j_max - j_min, 0.5 * kAmps / s.area) << j_min << " " << j_max;
}

// The same quarter period as whole runs of both formulations: the evaluations of the transient
// state after the run (the state its last step left, as the colour plot loads it) give the bar
// the step's field, and its element currents sum to the current of the last step.
TEST(TsBarInSlot, AfterARunTheElementCurrentsOfTheBarSumToItsCurrent) {
  using WholeRun = Status (*)(const TsRunArgs&, float&, std::string&, int);
  struct Case {
    const char* name;
    WholeRun run;
  };
  for (const Case& c : {Case{"calc_field_ts", calc_field_ts}, Case{"calc_field_ts_dcur", calc_field_ts_dcur}}) {
    SCOPED_TRACE(c.name);
    const Slot s = build();
    quelm::test::ScratchDir scratch;
    scratch.enter();
    state().io.model_file->model_name = "bar";
    control().coord_system = kCoordCartesian;
    control().nonlin_flag = 0;
    control().direct_solver = 1;
    int status = 0;
    std::string msg;
    model::lua_def_ext_source(s.wb, model::kWaveSinus, model::kExtSourceCurrent,
                              static_cast<float>(kAmps), 0.0f, static_cast<float>(kFreq), status, msg);
    const auto dt = static_cast<float>(1.0 / (kFreq * 100));
    const TsRunArgs a{0, 25 * dt, 0.999f * dt, 0.999f * dt, dt, 0.01f, 0.1f};
    float end = 0.0f;
    ASSERT_EQ(c.run(a, end, msg, 80).code, 0) << msg;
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

}  // namespace
}  // namespace ts_bar_in_slot_test
}  // namespace quelm::ts
