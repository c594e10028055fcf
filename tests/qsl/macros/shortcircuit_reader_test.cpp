// The reader of "shortcircuit": the 18 values handed over as read, the iteration settings and
// the history slot, a missing variable, and the current-shape file of a run that may
// demagnetise (only then read; a missing one written).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/db/db_subregions_windings.h"
#include "model/templates/cad_param_table.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/run_models.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace shortcircuit_reader_test {

// Drives the macro's input reader through the script layer: SetUp opens a model, read() runs
// assignments and then calls the reader, and the tests look at the status, message, log and shared
// program state it leaves. Each script starts from this complete set, whose "m = {}" drops values
// of an earlier read. Tests append their changes after it, since a later assignment to the same
// variable wins.
constexpr const char* kValues =
    "m = {} m.re_winding = 0.5 m.l_daxis = 2e-6 m.l_qaxis = 3e-6 m.l_endwindg = 1e-5 "
    "m.l_external = 0 m.magn_flux = 1e-3 m.arm_length = 100 m.current = 10 m.angl_i_up = -30 "
    "m.speed = 1500 m.num_pol_pair = 2 m.typ = 3 m.initial = 2 m.simultime = 0.01 "
    "m.fc_radius = 0 m.num_par_wdgs = 1 m.allow_demagn = 0 m.sim_demagn = 0 ";

class ShortcircuitReader : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'short circuit')"), "");
    state().base.machine->num_pol_pair = 2;
    for (int k = 1; k <= 3; ++k) {
      model::WbFields f;
      f.name = "W" + std::to_string(k);
      f.nturns = 10.0f;
      model::writ_wb(k, f);
    }
  }
  // A status still at -1 means the reader never set it, for instance because the script itself
  // failed.
  struct Result {
    int status = -1;
    std::string message, error;
  };
  // A script error returns before the reader is called. The message is a blank-filled field of 60
  // characters, matching the length passed, and is trimmed afterwards. On a reader error only the
  // log text added since `before` is kept, so output of earlier calls cannot satisfy a test.
  Result read(const std::string& script) {
    Result r;
    r.error = run(script);
    if (!r.error.empty()) return r;
    r.message = std::string(60, ' ');
    const std::size_t before = log().size();
    if (!call([&] { lua_shortcircuit_input("shortcircuit", r.status, r.message, 60); }).empty())
      r.error = log().substr(before);
    r.message = std::string(trimmed(r.message));
    return r;
  }
  bool poc_written() const {
    for (const auto& e : std::filesystem::directory_iterator(path()))
      if (e.path().extension() == ".poc") return true;
    return false;
  }
};

TEST_F(ShortcircuitReader, TheValuesReachTheCalculationAndTheHistory) {
  state().calc.fe_contr->perm_mode = 1.0f;
  const Result r = read(std::string(kValues) + "m.pocfilename = nil");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(state().calc.solver->maxit, 300);
  EXPECT_EQ(state().calc.solver->permode, 1);
  EXPECT_EQ(control().model_part_idx, 13);
  model::CadParamHistory::Slot& slot = state().model.cad_history->slot(13);
  EXPECT_EQ(slot.name, "shortcircuit");
  EXPECT_EQ(slot.group, 16);
  EXPECT_EQ(slot.entry, 10);
  // The macro's values are those read.
  const model::CadParamTable& t = *state().model.cad_params;
  // The cell repeats the slot's group 16 and entry 10. The first index of value follows the order
  // of kValues from 0: 0 is m.re_winding, 8 m.angl_i_up, 13 m.simultime.
  const std::size_t cell = model::CadParamTable::cell(16, 10);
  EXPECT_FLOAT_EQ(t.value[0][cell], 0.5f);
  EXPECT_FLOAT_EQ(t.value[8][cell], -30.0f);
  EXPECT_FLOAT_EQ(t.value[13][cell], 0.01f);
  EXPECT_FALSE(poc_written());
}

TEST_F(ShortcircuitReader, AMissingVariableStopsTheScript) {
  const Result r = read(std::string(kValues) + "m.l_qaxis = nil");
  EXPECT_NE(r.error.find("Parameter \"m.l_qaxis\" undefined"), std::string::npos) << r.error;
  // The index still at 0 shows that the reader stopped before choosing its history slot.
  EXPECT_EQ(control().model_part_idx, 0);
}

TEST_F(ShortcircuitReader, AllowedDemagnetisationSettlesTheCurrentShapeFile) {
  const Result r = read(std::string(kValues) + "m.allow_demagn = 1 m.pocfilename = 'NOSUCH'");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.message, " poc- file not found, poc file created");
  EXPECT_TRUE(poc_written());
  // Without the name the script stops.
  const Result unnamed = read(std::string(kValues) + "m.allow_demagn = 1 m.pocfilename = nil");
  EXPECT_NE(unnamed.error.find("m.pocfilename"), std::string::npos) << unnamed.error;
}

// Equal inductances L = Ld = Lq shorted from no load: the result line gives the sustained
// current omega psi / (sqrt 2 sqrt(R^2 + omega^2 L^2)) and torque 1.5 p R I^2 / omega.
TEST_F(ShortcircuitReader, TheSustainedValuesOfEqualInductances) {
  // The appended values replace those of kValues. With L = 1e-3 H and R = 0.5 ohm the time
  // constant L/R is 2 ms, so 0.3 s leaves the transient fully decayed.
  const Result r = read(std::string(kValues) +
                        "m.l_daxis = 1e-5 m.l_qaxis = 1e-5 m.l_endwindg = 0 m.initial = 1 "
                        "m.simultime = 0.3 m.pocfilename = nil");
  ASSERT_EQ(r.error, "");
  ASSERT_EQ(r.status, 0);
  std::string text;
  for (const auto& e : std::filesystem::directory_iterator(path()))
    if (e.path().extension() == ".BCH") text = quelm::test::read_file(e.path().string());
  // The result row is found by its speed column; without a .BCH file the text stays empty and the
  // next assertion fails.
  const std::size_t at = text.find("\n  1500.000\t");
  ASSERT_NE(at, std::string::npos) << text;
  double speed = 0, ikd = 0, tkd = 0, iks = 0, tks = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + at, "%lf %lf %lf %lf %lf", &speed, &ikd, &tkd, &iks, &tks),
            5);
  // 1500 rpm is 25 rev/s, times 2 pole pairs gives w = 314.16 rad/s. Inductance and flux are per
  // unit of length, so both take the arm length 100; the root of 2 turns the flux into a peak
  // value.
  const double w = 2.0 * M_PI * 25.0 * 2.0, rr = 0.5, l = 1e-3, psi = 1e-3 * 1.4142135 * 100.0;
  const double i_inf = w * psi / std::sqrt(rr * rr + w * w * l * l);
  // i_inf is a peak of about 75.2 A, while the row holds the rms value, about 53.2 A. The torque
  // below uses the peak and comes to about 27.0 Nm.
  EXPECT_NEAR(ikd, i_inf / std::sqrt(2.0), 0.01 * i_inf / std::sqrt(2.0));
  const double t_inf = 1.5 * 2.0 * rr * i_inf * i_inf / w;
  EXPECT_NEAR(tkd, t_inf, 0.01 * t_inf);
  EXPECT_GE(tks, tkd);
}

TEST_F(ShortcircuitReader, RunModelsRunsIt) {
  EXPECT_TRUE(run_models_runs("shortcircuit"));
}

}  // namespace shortcircuit_reader_test
}  // namespace quelm::qsl::test
