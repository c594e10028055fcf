// The fast Ld-Lq identification driver: the beta range and step of the grid, the skew sections
// and positions of the run, the values it writes back into the parameter vector, its refusals
// (linear models, no current, no windings) with the result file closed, and what it hands to
// the identification on the surface-magnet motor of the templates (a stand-in identification
// sees the call, so these tests solve nothing).
#include "calc/ident/fastdrivers/fast_ld_lq.h"
#include "qsl/backends/fast_script_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "model/db/db_snapshots.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/winding_tables.h"
#include "qsl/macros/sm_motor_fixture.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl::test {
namespace fast_ld_lq_test {

// Three phases 120 degrees apart over the electrical period of the 4-pole motor.
constexpr const char* kLdLqPoc = "3\n1\n2\n3\n0\n240\n120\n180\nsin\n0\n0\n";

TEST(LdLqBetaRange, LimitsStepsAndOffsetOfTheCurrentAngle) {
  struct Case {
    const char* what;
    float hi, lo, requested;
    float want_hi, want_lo, width, offset, step;
    int steps;
  };
  const Case cases[] = {
      {"0..360 runs from -180 to 180", 360, 0, 16, 180, -180, 360, 0, 24, 16},
      {"180..360 runs from -180 to 0", 360, 180, 4, 0, -180, 180, 0, 60, 4},
      {"360 with another lower limit stays", 360, 90, 4, 360, 90, 270, 0, 90, 4},
      {"limits the wrong way round are swapped", -90, 0, 4, 0, -90, 90, 0, 30, 4},
      {"20 steps over 90 degrees: 6 degrees, 16 angles", 0, -90, 20, 0, -90, 90, 0, 6, 16},
      {"width 20 with 16 steps: 1 degree, 21 angles", 0, -20, 16, 0, -20, 20, 0, 1, 21},
      {"a step that rounds to 0 becomes 2", 0, -1, 5, 0, -1, 1, 0, 2, 2},
      {"one step takes the width", 0, -90, 1, 0, -90, 90, 0, 90, 2},
      {"a range beyond 90 degrees is offset by 180", 170, 100, 8, 170, 100, 70, 180, 10, 8},
      {"a range below -90 degrees is offset by -180", -100, -170, 8, -100, -170, 70, -180, 10,
       8},
      {"a fractional request is truncated", 0, -90, 4.9f, 0, -90, 90, 0, 30, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const calc::LdLqBetaRange r = calc::ldlq_beta_range(c.hi, c.lo, c.requested);
    EXPECT_EQ(r.hi, c.want_hi);
    EXPECT_EQ(r.lo, c.want_lo);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.step, c.step);
    EXPECT_EQ(r.steps, c.steps);
  }
}

TEST(LdLqSkewSections, AtMostThreePerPositionAndNeverAbove800) {
  struct Case {
    int sections;
    float skew;
    int positions;
    int want;
  };
  const Case cases[] = {
      {900, 5.0f, 100, 300}, {900, 0.0f, 100, 797}, {10, 5.0f, 100, 10},
      {800, 0.0f, 100, 800}, {801, 0.0f, 300, 797}, {0, 5.0f, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(calc::ldlq_skew_sections(c.sections, c.skew, c.positions), c.want)
        << c.sections << " sections, skew " << c.skew << ", " << c.positions << " positions";
}

class FastLdLq : public SmMotorFixture {
 protected:
  // A rotating run of the 4-pole motor: 100 mm, 2 pole pairs, 1 pole in the model, 10 A, the
  // force radius of the template, 2 current steps, 4 angles from 0 down to -90 degrees, 10
  // move steps over the electrical period.
  void preset() {
    par = {};
    gpar = {};
    ipar = {};
    par[0] = 0.0f;
    par[1] = 100.0f;
    par[2] = 2.0f;
    par[3] = 1.0f;
    par[4] = 1500.0f;
    par[7] = 10.0f;
    par[8] = 1.0f;
    par[9] = 20.0f;
    par[10] = state().base.machine->fc_radius * 1000.0f;
    par[11] = 2.0f;
    par[12] = 4.0f;
    par[13] = 0.0f;
    par[14] = -90.0f;
    gpar[0] = 180.0f;
    ipar[0] = 10;
    group = 11;
    entry = 3;
    ierr = -1;
    message = std::string(60, ' ');
  }
  // The driver with the stand-in identification, which notes its call and the state the
  // driver left for it.
  void drive(const std::string& poc, const calc::FastRunServices& services = fast_run_services()) {
    control().batch_mode = 1;
    called = false;
    calc::fast_ld_lq_with(par, gpar, ipar, group, entry, ierr, poc, message, 60, services,
                    [this](calc::LdlqRun& r, const calc::LdlqServices&) {
                      called = true;
                      seen = r;
                      const calc::MultiCtrl& mc = *state().calc.multi_ctrl;
                      seen_betas = mc.n_beta;
                      seen_first = mc.first_beta;
                      seen_last = mc.last_beta;
                      seen_positions = mc.num_move_pos;
                      seen_nskew = state().base.machine->nskew;
                      seen_omega = mc.omega;
                      seen_result_unit = state().io.file_units->result_unit;
                      seen_amplitude = state().calc.multi_wdg->amplitude[0];
                      seen_title = state().model.windings->action_title;
                      r.status = core_status;
                      r.error = core_error;
                      r.message = blank_pad(core_message, static_cast<std::size_t>(r.message_len));
                    });
  }
  std::string text() const { return std::string(trimmed(message)); }

  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0, ierr = 0;
  std::string message;
  bool called = false;
  calc::LdlqRun seen;
  int seen_betas = 0, seen_positions = 0, seen_nskew = 0, seen_result_unit = 0;
  float seen_first = 0, seen_last = 0, seen_omega = 0, seen_amplitude = 0;
  std::string seen_title;  // the action title over the graphic menu during the run
  int core_status = 0, core_error = 0;
  std::string core_message;
};

// A model in x-y coordinates is refused after the machine data are taken: pole pairs 0 and
// speed 0 come back as 1 and 3000 1/min, the result file is closed.
TEST_F(FastLdLq, ALinearModelIsRefusedWithTheValuesWrittenBack) {
  ASSERT_EQ(run("cosys('cartesian')"), "");
  preset();
  par[2] = 0.0f;
  par[4] = 0.0f;
  drive("");
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(message, blank_pad("Not implemented for linear motors ", 60));
  EXPECT_EQ(par[2], 1.0f);
  EXPECT_EQ(par[4], 3000.0f);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_FALSE(called);
}

TEST_F(FastLdLq, RefusalsBeforeTheIdentification) {
  // The empty model of the fixture has no windings.
  quelm::test::write_file(file("ld.poc"), kLdLqPoc);
  preset();
  drive(file("ld.poc"));
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(text(), " windings not defined");
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_FALSE(called);

  build_sm_motor({});
  struct Case {
    const char* what;
    float current;
    const char* poc;
    const char* text;
  };
  const Case cases[] = {
      {"no current", 5e-7f, "ld.poc", "Current is zero"},
      {"no current-waveform file", 10.0f, "none.poc", " No files or Error in read file xx.poc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    preset();
    par[7] = c.current;
    drive(file(c.poc));
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(message.size(), 60u);
    EXPECT_EQ(state().io.file_units->result_unit, 0);
    EXPECT_FALSE(called);
  }
}

// The run the identification gets: the magnitude of the current, the beta range written back
// (the limits swapped), the beta offset, the positions and the angular frequency, every winding
// carrying the current, the result file open; afterwards the macro of the run, the call in
// history slot 7 and the result file closed.
// The snapshot the identification is to keep the model in, not written (a full disk): the run
// stops with the buffer's status before it sets anything up, and its result file is closed.
TEST_F(FastLdLq, AFastSnapshotNotWrittenStopsTheRunBeforeTheIdentification) {
  build_sm_motor({});
  quelm::test::write_file(file("ld.poc"), kLdLqPoc);
  preset();
  calc::FastRunServices services = fast_run_services();
  int saves = 0;
  services.save_work_fast = [&] {
    ++saves;
    return store::kModelFileNotSaved;
  };
  const float length = state().base.machine->arm_length;
  drive(file("ld.poc"), services);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(ierr, store::kModelFileNotSaved);
  EXPECT_EQ(text(), model::kFastSaveFailed);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_EQ(state().base.machine->arm_length, length);  // the run's 100 mm never set
  EXPECT_FALSE(called);
}

TEST_F(FastLdLq, TheIdentificationGetsTheRunTheDriverSetUp) {
  build_sm_motor({});
  quelm::test::write_file(file("ld.poc"), kLdLqPoc);
  preset();
  par[7] = -10.0f;
  par[13] = -90.0f;  // largest and smallest beta the wrong way round
  par[14] = 0.0f;
  par[4] = 0.0f;     // speed
  par[8] = 0.5f;     // parallel windings
  drive(file("ld.poc"));
  ASSERT_TRUE(called) << text();
  EXPECT_EQ(ierr, 0) << text();
  EXPECT_EQ(seen.current, 10.0f);
  EXPECT_EQ(seen.option, 1);
  EXPECT_EQ(seen.beta0, 0.0f);
  EXPECT_EQ(par[13], 0.0f);
  EXPECT_EQ(par[14], -90.0f);
  EXPECT_EQ(par[12], 4.0f);
  EXPECT_EQ(seen_betas, 4);
  EXPECT_EQ(seen_last, 0.0f);
  EXPECT_EQ(seen_first, -90.0f);
  EXPECT_EQ(par[4], 3000.0f);
  EXPECT_EQ(par[8], 1.0f);
  EXPECT_EQ(seen_positions, 10);
  EXPECT_NEAR(seen_omega, 3000.0 * 2.0 * kPiDouble * 2.0 / 60.0, 1e-2);
  EXPECT_EQ(seen_amplitude, 10.0f);
  EXPECT_EQ(seen_title, blank_pad("Ld-Lq-Ident", 60));
  EXPECT_GT(seen_result_unit, 0);
  EXPECT_EQ(state().base.machine->move_period, 180.0f);
  EXPECT_EQ(group, 11);
  EXPECT_EQ(entry, 3);
  const model::CadParamHistory::Slot& h = state().model.cad_history->slot(7);
  EXPECT_EQ(h.name.text(), "ld_lq_fast");
  EXPECT_EQ(h.values[13], 0.0f);
  EXPECT_EQ(h.reals[0], 180.0f);
  EXPECT_EQ(control().model_part_idx, 7);
  const model::CadParamTable& t = *state().model.cad_params;
  EXPECT_EQ(t.further_lines[2][model::CadParamTable::cell(11, 3)].text(),
            "Move range  [Degr}                    m.range_phi");
  EXPECT_EQ(state().io.file_units->result_unit, 0);
}

// More than 200 move steps run 200; skew sections are cut to three per position; a run of more
// than 8 positions keeps the loss switch.
TEST_F(FastLdLq, PositionsSkewSectionsAndLosses) {
  build_sm_motor({});
  quelm::test::write_file(file("ld.poc"), kLdLqPoc);
  struct Case {
    int moves;
    float skew;
    int sections;
    int want_positions, want_sections;
  };
  const Case cases[] = {{250, 0.0f, 0, 200, 0}, {100, 5.0f, 900, 100, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    preset();
    ipar[0] = c.moves;
    par[5] = c.skew;
    par[6] = static_cast<float>(c.sections);
    state().model.fe_loss->loss_flag = 1;
    drive(file("ld.poc"));
    ASSERT_TRUE(called) << text();
    EXPECT_EQ(seen_positions, c.want_positions);
    EXPECT_EQ(seen_nskew, c.want_sections);
    EXPECT_EQ(seen.loss_flag, 1);
  }
  preset();
  ipar[0] = 8;
  drive(file("ld.poc"));
  ASSERT_TRUE(called) << text();
  EXPECT_EQ(seen.loss_flag, 0);
}

// A failure of the identification reaches the caller with its status and message; the
// result file is closed.
TEST_F(FastLdLq, AFailedIdentificationReachesTheCaller) {
  build_sm_motor({});
  quelm::test::write_file(file("ld.poc"), kLdLqPoc);
  preset();
  core_status = 1;
  core_error = 1;
  core_message = " Move path not defined ";
  drive(file("ld.poc"));
  ASSERT_TRUE(called);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(text(), " Move path not defined");
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  // A status of 119 counts as success.
  preset();
  core_status = 119;
  core_error = 0;
  drive(file("ld.poc"));
  EXPECT_EQ(ierr, 0) << text();
}

}  // namespace fast_ld_lq_test
}  // namespace quelm::qsl::test
