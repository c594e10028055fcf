// The transient run drivers on a step solver that only records its calls: start modes and
// their refusals, the time axis of the runs, the output interval, the stepwise run with its
// sub-steps and going back, the set-up of the current formulation and the model put back at
// every end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "io/files/model_file_state.h"
#include "model/db/model_db.h"
#include "store/buffers/ts_work_buffer.h"
#include "support/test_support.h"
#include "ts/ts_runs.h"
#include "ts/ts_state.h"
#include "ui/field_masks.h"
#include "ts_ring_mesh.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_runs_test {
namespace {

// What the recording step saw at each call.
struct Call {
  int step;
  float dt;
  double x0;  // the first unknown on entry
};

struct Recorder {
  std::vector<Call> calls;
  int fail_at = -1;           // call number (from 0) that fails
  std::string failure;        // what the failing call says was wrong
  int reject_once_at = -1;    // step counter at which the first call is rejected
  bool rejected = false;
  void install() {
    TsServices& sv = ts_state().services;
    sv.step_dvp = [this](int step, float& new_dt, float& dt_used, int& repeat, float, float, float,
                         float dt_max, float) -> Status {
      TsState& s = ts_state();
      calls.push_back({step, s.dt, s.x.empty() ? 0.0 : s.x[0]});
      const int status = static_cast<int>(calls.size()) - 1 == fail_at ? 309 : 0;
      s.step_failure = status != 0 ? failure : std::string();
      dt_used = s.dt;
      repeat = 0;
      if (step == reject_once_at && !rejected) {
        rejected = true;
        repeat = 1;
        new_dt = 0.5f * s.dt;
        return status;
      }
      new_dt = std::min(2.0f * s.dt, dt_max);
      if (!s.x.empty()) s.x[0] = step + 1;
      s.not_init = 0;
      return status;
    };
    sv.step_dvp_it = sv.step_dvp;
    sv.step_dcur = [this](int step, float&, float& dt_used, int&, float, float, float, float, float,
                          int, float) -> Status {
      TsState& s = ts_state();
      calls.push_back({step, s.dt, 0.0});
      dt_used = s.dt;
      return {};
    };
  }
};

// A sector of three rings with one wire winding beside it, in a scratch folder.
class TsRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.enter();
    state().io.model_file->model_name = "run";
    test::RingSpec spec;
    spec.radii = {0.02f, 0.025f, 0.03f};
    test::make_ring_mesh(spec);
    test::add_wire(1, 0.1f, 2.0f);
    rec_.install();
  }
  int run(int mode, float duration, float out, float dt_min, float dt_max, float* end = nullptr,
          std::string* msg = nullptr) {
    TsRunArgs a{mode, duration, out, dt_min, dt_max, 0.01f, 0.1f};
    float end_time = -1.0f;
    int status = -1;
    std::string m;
    status = calc_field_ts_dvp(a, end_time, m, 80).code;
    if (end) *end = end_time;
    if (msg) *msg = m;
    return status;
  }
  int stc_records() {
    const std::string t = quelm::test::read_file(dir_.file("run.stc"));
    return static_cast<int>(std::count(t.begin(), t.end(), '\n')) - 5;
  }
  quelm::test::ScratchDir dir_;
  Recorder rec_;
};

TEST_F(TsRuns, ShortRunsWriteOrStepNothing) {
  float end = 0.0f;
  // Shorter than the output interval: the steps are made, no file is written.
  ASSERT_EQ(run(0, 0.005f, 0.01f, 1e-3f, 1e-3f, &end), 0);
  EXPECT_GT(rec_.calls.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("run.stc")));
  EXPECT_EQ(ts_state().written, 0);
  // Shorter than half the smallest step: the initial solve only, and the end time.
  rec_.calls.clear();
  ASSERT_EQ(run(0, 1e-7f, 1e-8f, 1e-5f, 1e-3f, &end), 0);
  EXPECT_EQ(rec_.calls.size(), 1u);
  EXPECT_FLOAT_EQ(end, 1e-7f);
}

// An output interval of 0 keeps every step, in both formulations and in a continued run.
TEST_F(TsRuns, AnOutputIntervalOfZeroWritesEveryStep) {
  ASSERT_EQ(run(0, 0.02f, 0.0f, 0.005f, 0.005f), 0);
  EXPECT_EQ(stc_records(), 4);
  ASSERT_EQ(run(4, 0.01f, 0.0f, 0.005f, 0.005f), 0);
  EXPECT_EQ(stc_records(), 6);
  std::filesystem::remove(dir_.file("run.stc"));
  TsRunArgs a{0, 0.01f, 0.0f, 1e-3f, 1e-2f, 0.01f, 0.1f};
  float end = 0.0f;
  std::string msg;
  ASSERT_EQ(calc_field_ts_dcur(a, end, msg, 80).code, 0) << msg;
  EXPECT_EQ(stc_records(), ts_state().step);
}

// A step length that is not above 0 would hold the time where it is for ever: refused before
// the first step, in both formulations.
TEST_F(TsRuns, StepLengthsNotAboveZeroAreRefused) {
  struct Case {
    bool dcur;
    float dt_min, dt_max;
  };
  const Case cases[] = {{false, 1e-3f, 0.0f}, {false, 0.0f, 1e-3f}, {false, -1e-3f, 1e-3f},
                        {false, 1e-3f, -1e-3f}, {true, 0.0f, 1e-2f}, {true, -1e-3f, 1e-2f}};
  for (const Case& c : cases) {
    TsRunArgs a{0, 0.01f, 0.001f, c.dt_min, c.dt_max, 0.01f, 0.1f};
    float end = 0.0f;
    std::string msg;
    const int status = (c.dcur ? calc_field_ts_dcur(a, end, msg, 80) : calc_field_ts_dvp(a, end, msg, 80)).code;
    EXPECT_EQ(status, kTsStepLengthStatus) << c.dcur << " " << c.dt_min << " " << c.dt_max;
    EXPECT_EQ(msg.rfind("the step lengths must be above 0: dt_min = ", 0), 0u) << msg;
  }
  EXPECT_TRUE(rec_.calls.empty());
}

// A run of more steps than any step array holds (1e13 at the smallest step) ends with the
// allocation error before its time loop, in both formulations.
TEST_F(TsRuns, ARunBeyondTheStepArraysEndsWithTheAllocationError) {
  for (const bool dcur : {false, true}) {
    TsRunArgs a{0, 1.0e6f, 1.0e6f, 1.0e-7f, 1.0e-3f, 0.01f, 0.1f};
    float end = 0.0f;
    std::string msg;
    const int status = (dcur ? calc_field_ts_dcur(a, end, msg, 80) : calc_field_ts_dvp(a, end, msg, 80)).code;
    EXPECT_EQ(status, kTsAllocError) << dcur;
    EXPECT_EQ(msg.rfind(kTsAllocMsg, 0), 0u) << msg;
  }
  // The start solve of the vector-potential run, and no step of either time loop.
  EXPECT_EQ(rec_.calls.size(), 1u);
}

// The stepwise run takes the rule at its start and at every step: a smallest step or a step
// not above 0 (a rejected step halves down to the smallest one, so with none above 0 it would
// halve without end) is refused before the solver runs.
TEST_F(TsRuns, StepwiseStepLengthsNotAboveZeroAreRefused) {
  std::string msg;
  for (const float dt_min : {0.0f, -1e-4f}) {
    EXPECT_EQ(calc_field_ts_init(dt_min, 1e-4f, 0.01f, 0.1f, msg, 80).code, kTsStepLengthStatus)
        << dt_min;
    EXPECT_EQ(msg.rfind("the step lengths must be above 0: dt_min = ", 0), 0u) << msg;
  }
  ASSERT_EQ(calc_field_ts_init(1e-4f, 1e-4f, 0.01f, 0.1f, msg, 80).code, 0) << msg;
  const struct {
    float dt_min, dt;
  } steps[] = {{0.0f, 0.01f}, {-1e-4f, 0.01f}, {1e-4f, 0.0f}, {1e-4f, -0.01f}};
  for (const auto& c : steps) {
    rec_.calls.clear();
    int n_sub = 0;
    EXPECT_EQ(calc_field_ts_step(0, c.dt_min, c.dt, 0.01f, 0.1f, n_sub, msg, 80).code,
              kTsStepLengthStatus)
        << c.dt_min << " " << c.dt;
    EXPECT_EQ(msg.rfind("the step lengths must be above 0: dt_min = ", 0), 0u) << msg;
    EXPECT_TRUE(rec_.calls.empty());
  }
  int n_sub = 0;
  EXPECT_EQ(calc_field_ts_step(0, 1e-4f, 0.01f, 0.01f, 0.1f, n_sub, msg, 80).code, 0) << msg;
  EXPECT_TRUE(ts_finish_open_run());
}

TEST_F(TsRuns, ContinuedRunsFollowTheTimeAxisOfTheirMode) {
  float end = 0.0f;
  ASSERT_EQ(run(0, 0.02f, 0.01f, 0.01f, 0.01f, &end), 0);
  TsState& s = ts_state();
  const int after_first = s.step;
  EXPECT_NEAR(s.t_hist[static_cast<std::size_t>(after_first - 1)], 0.02f, 1e-6f);
  // Mode 0 records its steps from the first step on: 0.01 and 0.02.
  EXPECT_EQ(stc_records(), 2);
  // Mode 2: a new field at the current time, continuing; its first column repeats 0.02.
  ASSERT_EQ(run(2, 0.01f, 0.01f, 0.01f, 0.01f, &end), 0);
  EXPECT_NEAR(end, 0.03f, 1e-6f);
  EXPECT_NEAR(s.t_hist[static_cast<std::size_t>(after_first)], 0.02f, 1e-6f);
  EXPECT_NEAR(s.t_hist[static_cast<std::size_t>(s.step - 1)], 0.03f, 1e-6f);
  // Mode 3: the last state at time 0 as step 1, written at once; the next step is step 2.
  ASSERT_EQ(run(3, 0.01f, 0.005f, 0.01f, 0.01f, &end), 0);
  EXPECT_NEAR(end, 0.01f, 1e-7f);
  EXPECT_EQ(s.step, 2);
  EXPECT_EQ(s.t_hist[0], 0.0f);
  EXPECT_NEAR(s.t_hist[1], 0.01f, 1e-7f);
  EXPECT_EQ(stc_records(), 2);
}

// The time-stepping mask: duration and output interval as a run starts, the step length and
// time of every accepted step (a rejected one is not shown); the current formulation shows the
// start only.
TEST_F(TsRuns, TheTimeSteppingMaskFollowsTheRun) {
  const ui::FieldMaskValues& m = *state().ui.field_masks;
  const int runs = m.ts_run_count, steps = m.ts_step_count;
  rec_.reject_once_at = 2;
  ASSERT_EQ(run(0, 0.02f, 0.01f, 0.005f, 0.005f), 0);
  EXPECT_EQ(m.ts_run_count, runs + 1);
  EXPECT_FLOAT_EQ(m.ts.duration, 0.02f);
  EXPECT_FLOAT_EQ(m.ts.out_interval, 0.01f);
  EXPECT_EQ(m.ts_step_count - steps, ts_state().step);
  EXPECT_NEAR(m.ts.time, 0.02f, 1e-6f);
  EXPECT_FLOAT_EQ(m.ts.dt_used, 0.005f);
  const int shown = m.ts_step_count;
  TsRunArgs a{0, 0.004f, 0.001f, 1e-3f, 1e-2f, 0.01f, 0.1f};
  float end = 0.0f;
  int status = -1;
  std::string msg;
  status = calc_field_ts_dcur(a, end, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  EXPECT_EQ(m.ts_run_count, runs + 2);
  EXPECT_FLOAT_EQ(m.ts.duration, 0.004f);
  EXPECT_EQ(m.ts_step_count, shown);
}

TEST_F(TsRuns, ContinuedStartsNeedAStateOfThisModel) {
  int size0 = 0, size1 = 0;
  std::size_t hash0 = 0, hash1 = 0;
  store::ts_model_signature(size0, hash0);
  std::string msg;
  // Nothing to continue in this program run.
  for (int mode : {1, 2, 3, 4, 7}) {
    EXPECT_EQ(run(mode, 0.01f, 0.01f, 0.01f, 0.01f, nullptr, &msg), kTsNoStateStatus) << mode;
    EXPECT_EQ(msg.rfind("Mode " + std::to_string(mode == 7 ? 4 : mode) + " refused", 0), 0u) << msg;
  }
  EXPECT_TRUE(rec_.calls.empty());
  ASSERT_EQ(run(0, 0.01f, 0.01f, 0.01f, 0.01f), 0);
  ASSERT_EQ(run(1, 0.01f, 0.01f, 0.01f, 0.01f), 0);
  // A changed model refuses a continued start and is left as it is.
  model::test::add_node(1.0f, 1.0f);
  store::ts_model_signature(size0, hash0);
  EXPECT_EQ(run(2, 0.01f, 0.01f, 0.01f, 0.01f, nullptr, &msg), kTsNoStateStatus);
  EXPECT_NE(msg.find("model changed"), std::string::npos) << msg;
  store::ts_model_signature(size1, hash1);
  EXPECT_EQ(hash1, hash0);
}

TEST_F(TsRuns, TheModelIsPutBackAtEveryEnd) {
  int size0 = 0, size1 = 0;
  std::size_t hash0 = 0, hash1 = 0;
  store::ts_model_signature(size0, hash0);
  ASSERT_EQ(run(0, 0.03f, 0.01f, 0.01f, 0.01f), 0);
  store::ts_model_signature(size1, hash1);
  EXPECT_EQ(hash1, hash0);
  rec_.fail_at = static_cast<int>(rec_.calls.size()) + 2;
  std::string msg;
  EXPECT_EQ(run(0, 0.03f, 0.01f, 0.01f, 0.01f, nullptr, &msg), 2);
  EXPECT_EQ(msg.substr(0, 32), kTsSolveErrorMsg);
  EXPECT_EQ(msg.size(), 80u);
  store::ts_model_signature(size1, hash1);
  EXPECT_EQ(hash1, hash0);
}

// A step that fails says what was wrong: the run's message carries it behind its own text, in
// a field long enough for it, and a field of 80 cut at its end.
TEST_F(TsRuns, AFailedStepNamesWhatWasWrong) {
  rec_.failure = "Winding W1 (wire fed by voltage, external R 0 ohm, L 0 H) is a circuit of the "
                 "time step with no source";
  rec_.fail_at = 1;
  TsRunArgs a{0, 0.03f, 0.01f, 0.01f, 0.01f, 0.01f, 0.1f};
  float end_time = 0.0f;
  int status = 0;
  std::string msg;
  status = calc_field_ts_dvp(a, end_time, msg, 200).code;
  EXPECT_EQ(status, 2);
  const std::string want = std::string(kTsSolveErrorMsg) + ": " + rec_.failure;
  EXPECT_EQ(msg.substr(0, want.size()), want) << msg;
  EXPECT_EQ(msg.size(), 200u);
  rec_.calls.clear();
  std::string cut;
  EXPECT_EQ(run(0, 0.03f, 0.01f, 0.01f, 0.01f, nullptr, &cut), 2);
  EXPECT_EQ(cut, want.substr(0, 80));
}

TEST_F(TsRuns, StepwiseSubStepsAndGoingBack) {
  int n_sub = 0, status = -1;
  std::string msg;
  status = calc_field_ts_step(0, 1e-4f, 0.01f, 0.01f, 0.1f, n_sub, msg, 80).code;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg.substr(0, 27), kTsNotInitMsg);
  status = calc_field_ts_init(1e-4f, 1e-4f, 0.01f, 0.1f, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  EXPECT_FLOAT_EQ(ts_state().dt, 1e-4f);
  // The first two steps; the third is rejected once: 0.005, then the proposed 0.01.
  rec_.reject_once_at = 3;
  for (int k = 0; k < 3; ++k) {
    rec_.calls.clear();
    status = calc_field_ts_step(0, 1e-4f, 0.01f, 0.01f, 0.1f, n_sub, msg, 80).code;
    ASSERT_EQ(status, 0) << msg;
    EXPECT_EQ(n_sub, k < 2 ? 1 : 2) << k;
  }
  ASSERT_EQ(rec_.calls.size(), 3u);
  EXPECT_FLOAT_EQ(rec_.calls[0].dt, 0.01f);
  EXPECT_FLOAT_EQ(rec_.calls[1].dt, 0.005f);
  EXPECT_FLOAT_EQ(rec_.calls[2].dt, 0.01f);
  EXPECT_EQ(ts_stepwise_open(), 1);
  // Going back twice starts both times from the same state.
  rec_.calls.clear();
  status = calc_field_ts_step(1, 1e-4f, 0.01f, 0.01f, 0.1f, n_sub, msg, 80).code;
  status = calc_field_ts_step(1, 1e-4f, 0.01f, 0.01f, 0.1f, n_sub, msg, 80).code;
  ASSERT_EQ(rec_.calls.size(), 2u);
  EXPECT_EQ(rec_.calls[0].x0, rec_.calls[1].x0);
  EXPECT_TRUE(ts_finish_open_run());
  EXPECT_EQ(ts_stepwise_open(), 0);
  EXPECT_FALSE(ts_finish_open_run());
}

int g_saves = 0;
int counting_save() {
  ++g_saves;
  return store::save_wrkbuf_ts();
}

TEST_F(TsRuns, CurrentFormulationFinalRecordAndSetUp) {
  ts_state().services.save_buffer = counting_save;
  g_saves = 0;
  struct Case {
    float out;
    int records;
  };
  // 0.006: records at 0 and 0.006 and a final one; 0.003: at 0, 0.003, 0.006, 0.009 only.
  for (const Case& c : {Case{0.006f, 3}, Case{0.003f, 4}}) {
    TsRunArgs a{0, 0.01f, c.out, 1e-3f, 1e-2f, 0.01f, 0.1f};
    float end = 0.0f;
    int status = -1;
    std::string msg;
    status = calc_field_ts_dcur(a, end, msg, 80).code;
    ASSERT_EQ(status, 0) << msg;
    EXPECT_EQ(stc_records(), c.records) << c.out;
  }
  const int saves = g_saves;
  TsRunArgs a{1, 0.002f, 0.001f, 1e-3f, 1e-2f, 0.01f, 0.1f};
  float end = 0.0f;
  int status = -1;
  std::string msg;
  // A second mode-1 run on the same model skips the set-up (one save at its end only).
  status = calc_field_ts_dcur(a, end, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  EXPECT_EQ(g_saves, saves + 1);
  // A new mesh redoes it.
  model::test::add_node(1.0f, 1.0f);
  status = calc_field_ts_dcur(a, end, msg, 80).code;
  ASSERT_EQ(status, 0) << msg;
  EXPECT_EQ(g_saves, saves + 3);
}

TEST(TsSpeedIteration, ConvergesOnSuccessiveIteratesAndFailsWithoutInertia) {
  TsState& s = ts_state();
  s.inertia = 0.0f;
  float w = 0.0f, accel = 0.0f;
  EXPECT_FALSE(ts_speed_iteration(0.0f, 1e-3f, 1.0f, w, accel));
  // A driving load of 0.5 N m on 0.01 kg m^2 from standstill: 50 rad/s^2.
  s.inertia = 0.01f;
  s.load_coef = {-0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
  accel = 50.0f;
  ASSERT_TRUE(ts_speed_iteration(0.0f, 1e-3f, 0.0f, w, accel));
  EXPECT_NEAR(w, 0.05f, 1e-6f);
  EXPECT_NEAR(accel, 50.0f, 1e-4f);
  // A speed-dependent load settles too.
  s.load_coef = {-0.5f, 0.01f, 1e-4f, 0.0f, 0.0f};
  ASSERT_TRUE(ts_speed_iteration(100.0f, 1e-3f, 0.0f, w, accel));
  EXPECT_LT(w, 100.0f + 0.05f);
}

}  // namespace
}  // namespace ts_runs_test
}  // namespace quelm::ts
