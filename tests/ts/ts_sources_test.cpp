// The winding sources of a time step: wave forms, the source angle, the periodicity factor of
// voltage sources, and the refusals that stop the walk.
#include <gtest/gtest.h>

#include <string>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "model/windings/winding_tables.h"
#include "ts/ts_sources.h"
#include "ts/ts_state.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_sources_test {
namespace {

float wdg_current(int wb) { return model::db().wb_table.cur_re[static_cast<std::size_t>(wb)]; }
float wdg_voltage(int wb) { return model::db().wb_table.volt_re[static_cast<std::size_t>(wb)]; }

void source(int wb, int form, int type, float amplitude, float phase, float frequency) {
  int status = 0;
  std::string msg;
  model::lua_def_ext_source(wb, form, type, amplitude, phase, frequency, status, msg);
  ASSERT_EQ(status, 0) << msg;
}

std::string blank_pad_for_test(const char* text) {
  std::string s(text);
  s.resize(60, ' ');
  return s;
}

int evaluate(float t, std::string* message = nullptr) {
  int status = -1;
  std::string msg;
  status = set_ts_sources(t, msg, 60).code;
  if (message) *message = msg;
  return status;
}

TEST(TsSources, WaveFormsFollowTimeAndSourceAngle) {
  struct Case {
    int form;
    float t, src_angle, expected;
  };
  const Case cases[] = {
      {model::kWaveCosinus, 0.0f, 0.0f, 10.0f},   {model::kWaveCosinus, 0.01f, 0.0f, -10.0f},
      {model::kWaveSinus, 0.0f, 90.0f, -10.0f},   {model::kWaveSinus, 0.005f, 0.0f, 10.0f},
      {model::kWaveConst, 0.0037f, 45.0f, 10.0f},
  };
  const int wb = test::add_wire(model::kWdgWiresCurrent);
  for (const Case& c : cases) {
    source(wb, c.form, model::kExtSourceCurrent, 10.0f, 0.0f, 50.0f);
    ts_state().source_angle = c.src_angle;
    ASSERT_EQ(evaluate(c.t), 0);
    EXPECT_NEAR(wdg_current(wb), c.expected, 2e-4) << c.form << " at " << c.t;
  }
}

TEST(TsSources, VoltageSourcesAreDividedByThePeriodicityFactor) {
  const int wb = test::add_wire(model::kWdgWiresVoltage);
  source(wb, model::kWaveConst, model::kExtSourceVoltage, 100.0f, 0.0f, 0.0f);
  MachineParam& m = *state().base.machine;
  m.num_pol_pair = 1;
  m.npols_gen = 1;
  ASSERT_EQ(evaluate(0.0f), 0);
  EXPECT_FLOAT_EQ(wdg_voltage(wb), 50.0f);
  m.npols_gen = 0;
  ASSERT_EQ(evaluate(0.0f), 0);
  EXPECT_FLOAT_EQ(wdg_voltage(wb), 100.0f);
  // A current source on a voltage-fed winding changes nothing.
  source(wb, model::kWaveConst, model::kExtSourceCurrent, 7.0f, 0.0f, 0.0f);
  ASSERT_EQ(evaluate(0.0f), 0);
  EXPECT_FLOAT_EQ(wdg_voltage(wb), 100.0f);
  EXPECT_FLOAT_EQ(wdg_current(wb), 0.0f);
}

TEST(TsSources, RefusalsStopTheWalkAtTheirWinding) {
  std::string msg;
  EXPECT_EQ(evaluate(0.0f, &msg), 1);
  EXPECT_EQ(msg, blank_pad_for_test(kTsNoWindingFoundMsg));
  const int first = test::add_wire(model::kWdgWiresCurrent);
  const int flux = test::add_wire(model::kWdgWiresFlux, 0.1f);
  const int last = test::add_wire(model::kWdgWiresCurrent, 0.2f);
  source(first, model::kWaveConst, model::kExtSourceCurrent, 3.0f, 0.0f, 0.0f);
  source(last, model::kWaveConst, model::kExtSourceCurrent, 4.0f, 0.0f, 0.0f);
  // A flux-fed winding with an "extern" source.
  EXPECT_EQ(evaluate(0.0f, &msg), 4);
  EXPECT_EQ(msg, blank_pad_for_test(kTsSourceKindMsg));
  EXPECT_FLOAT_EQ(wdg_current(first), 3.0f);
  EXPECT_FLOAT_EQ(wdg_current(last), 0.0f);
  // An unimplemented wave form stops even a winding whose type writes nothing.
  source(flux, model::kWaveRect3, model::kExtSourceCurrent, 1.0f, 0.0f, 50.0f);
  EXPECT_EQ(evaluate(0.0f, &msg), 2);
  EXPECT_EQ(msg, blank_pad_for_test(kTsSourceFormMsg));
  // Source type 2 on a flux-fed winding.
  model::db().wb_table.ext_src_words[static_cast<std::size_t>(flux)] = {model::kWaveConst, 2};
  int form = 0, type = 0;
  float a = 0, p = 0, f = 0;
  model::get_ext_source(flux, form, type, a, p, f);
  ASSERT_EQ(type, 2);
  EXPECT_EQ(evaluate(0.0f, &msg), 3);
  EXPECT_EQ(msg, blank_pad_for_test(kTsSourceTypeMsg));
}

// The loss figure of an earlier run is cleared by every step's sources, also by one that finds
// no winding.
TEST(TsSources, EveryStepClearsTheLossFigureOfAnEarlierRun) {
  calc::CalcResults& results = *state().calc.results;
  results.loss_result = 7.5f;
  EXPECT_EQ(evaluate(0.0f), 1);
  EXPECT_EQ(results.loss_result, 0.0f);
  const int wb = test::add_wire(model::kWdgWiresCurrent);
  source(wb, model::kWaveConst, model::kExtSourceCurrent, 2.0f, 0.0f, 0.0f);
  results.loss_result = 7.5f;
  EXPECT_EQ(evaluate(0.0f), 0);
  EXPECT_EQ(results.loss_result, 0.0f);
}

}  // namespace
}  // namespace ts_sources_test
}  // namespace quelm::ts
