// The readers of "pm_sym_fast" and "pm_sym_f_cur": the record they hand to the driver, what
// they publish, their flux observation points, the VTU switch, the pole comparison of the
// excitation variant, and the run recorded in its history slot.
#include "qsl/macros/pm_sym_readers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/multi_results.h"
#include "grf/plot_settings.h"
#include "model/draw/hardcopy.h"
#include "model/hardcopy_fixture.h"
#include "io/files/file_units.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace pm_sym_readers_test {

// Each test sets script parameters, lets one of the two readers run over them and then checks two
// results: the record copied into Read, and what the reader left in the program state. SetUp makes
// a model whose machine data agrees with the script sets in pole pairs and poles but not in arm
// length. The script table m and the state live through a whole test, so a value one read leaves
// behind is still there for the next. That is why tests clear optional parameters with nil and
// reset state fields between cases.
class PmSymReaders : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'pm sym readers')"), "");
    // The same 2 and 1 as in both script sets, so the pole comparison of the excitation variant
    // passes unless a test changes one side.
    machine().num_pol_pair = 2;
    machine().npols_gen = 1;
    // Differs from the 100 of the script sets, so a 100 in the record can only have come from the
    // script.
    machine().arm_length = 80.0f;
  }
  MachineParam& machine() { return *state().base.machine; }

  // Copies of the call's fields, because the PmSymCall exists only inside the lambda in read().
  // The defaults stay when the script text itself fails, so check error before anything else.
  struct Read {
    bool passed = false;
    int status = 0;
    std::string message, error;
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    int pairs = 0;
    std::array<float, calc::kMaxFluxObsValues> x{}, y{};
  };
  // The reader's reads and checks after the script text ("" error when the script ran).
  Read read(bool fast, const std::string& changes) {
    Read r;
    // The changes run after the full set in one script, so an assignment in them replaces the
    // set's value, and "= nil" removes a parameter the set has just given.
    r.error = run(std::string(fast ? kFastSet : kCurSet) + " " + changes);
    if (!r.error.empty()) return r;
    // The message is a fixed field of 60 blanks that the reader fills in; the same width is passed
    // in the call.
    std::string message(60, ' ');
    int status = 0;
    // Marks the end of the log, so that a failure reports only the text this call added.
    const std::size_t before = log().size();
    const std::string failed = call([&] {
      PmSymCall c{fast ? "pm_sym_fast" : "pm_sym_f_cur", status, message, 60};
      r.passed = fast ? read_pm_sym_fast(c) : read_pm_sym_f_cur(c);
      r.par = c.call.par;
      r.gpar = c.call.gpar;
      r.ipar = c.call.ipar;
      r.pairs = c.pairs;
      r.x = c.x;
      r.y = c.y;
    });
    if (!failed.empty()) r.error = log().substr(before);
    r.status = status;
    // Only the padding at the end goes: the expected texts of several refusals still start with a
    // blank.
    r.message = std::string(trimmed(message));
    return r;
  }

  // Leaves out calc_noload, flx_x, flx_y, fc_radius2 and hardcopy_type. These keep whatever an
  // earlier read in the same test assigned, so a test that varies them has to clear them itself.
  static constexpr const char* kFastSet =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.speed = 1000 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.eval_force = 0 m.current = 10 m.angl_i_up = 20 "
      "m.num_par_wdgs = 1 m.magn_temp = 60 m.fc_radius = 30 m.optim_i_up = 1 "
      "m.calc_fe_loss = 0 m.nu_move_steps = 10 m.range_phi = 90 m.phi_start = 0 "
      "m.pm_eff_aktiv = 0 m.pocfilename = ''";
  // Has the excitation values nloa_ex_cur, load_ex_cur and wdgkeyex in place of magn_temp and
  // optim_i_up, and turns eval_force on.
  static constexpr const char* kCurSet =
      "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 2 m.npols_gen = 1 m.speed = 1000 "
      "m.skew_angle = 0 m.nu_skew_steps = 0 m.eval_force = 1 m.current = 10 m.angl_i_up = 20 "
      "m.num_par_wdgs = 1 m.nloa_ex_cur = 2 m.load_ex_cur = 3 m.fc_radius = 30 m.wdgkeyex = 4 "
      "m.calc_fe_loss = 0 m.nu_move_steps = 10 m.range_phi = 90 m.phi_start = 0 "
      "m.pm_eff_aktiv = 0 m.pocfilename = ''";
};

TEST_F(PmSymReaders, TheRecordOfBothReaders) {
  const Read f = read(true, "m.magn_temp = 75 m.fc_radius2 = 45 m.calc_fe_loss = -1");
  ASSERT_EQ(f.error, "");
  ASSERT_TRUE(f.passed) << f.message;
  EXPECT_EQ(f.par[0], 0.0f);  // polar
  EXPECT_EQ(f.par[1], 100.0f);
  EXPECT_EQ(f.par[2], 2.0f);
  EXPECT_EQ(f.par[3], 1.0f);
  EXPECT_EQ(f.par[4], 1000.0f);
  EXPECT_EQ(f.par[8], 10.0f);
  EXPECT_EQ(f.par[9], 20.0f);
  EXPECT_EQ(f.par[11], 75.0f);
  // Lengths travel in mm in the record but are kept in metres in the machine data, hence the
  // comparison with a rounding tolerance.
  EXPECT_FLOAT_EQ(f.par[12], 30.0f);
  EXPECT_EQ(f.par[13], 1.0f);
  EXPECT_EQ(f.par[14], -1.0f);
  EXPECT_FLOAT_EQ(f.par[15], 45.0f);
  EXPECT_EQ(f.ipar[0], 10);
  EXPECT_EQ(f.gpar[0], 90.0f);
  EXPECT_EQ(f.gpar[2], 1000.0f);
  // The record passes calc_fe_loss on as -1, while the published flag is 1.
  EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  EXPECT_EQ(state().calc.multi_ctrl->beta_angle, 20.0f);
  EXPECT_EQ(machine().peak_current, 1.0f);
  // 45 mm in the script is published as 0.045 m.
  EXPECT_FLOAT_EQ(machine().fc_radius2, 0.045f);

  // From index 11 on, the two records differ in layout: the radius sits at 12 for "pm_sym_fast"
  // and at 13 here, after the two excitation values. This read runs on the state of the first one.
  const Read c = read(false, "");
  ASSERT_EQ(c.error, "");
  ASSERT_TRUE(c.passed) << c.message;
  EXPECT_EQ(c.par[7], 1.0f);
  EXPECT_EQ(c.par[11], 2.0f);
  EXPECT_EQ(c.par[12], 3.0f);
  EXPECT_FLOAT_EQ(c.par[13], 30.0f);
  EXPECT_EQ(c.par[14], 4.0f);
  // m.fc_radius2 is still 45 from the first read, yet this entry is 0: the variant does not pass
  // the second radius here.
  EXPECT_EQ(c.par[15], 0.0f);
  EXPECT_EQ(c.ipar[2], 1);
  EXPECT_EQ(state().calc.multi_ctrl->eval_force, 1);
  // Back from 1 to 0, so the flag is written on a read without iron losses too.
  EXPECT_EQ(state().model.fe_loss->loss_flag, 0);
}

// Both readers take the device of the pages' hardcopies from the script, the variant with an
// excitation winding as the other.
TEST_F(PmSymReaders, BothReadersTakeTheHardcopyTypeAndVtuSwitchesTheVtuFileOn) {
  struct Case {
    const char* change;
    const char* type;
    int vtu;
  };
  // Any value starting with vtu, in either case, turns the VTU file on and leaves the device type
  // empty. Other names are cut to the five characters of the field, so 'postscript' becomes
  // "posts". With no parameter both fields are cleared.
  const Case cases[] = {
      {"m.hardcopy_type = 'vtu'", "", 1},
      {"m.hardcopy_type = 'VTU'", "", 1},
      {"m.hardcopy_type = 'VtuXY'", "", 1},
      {"m.hardcopy_type = 'svg'", "svg", 0},
      {"m.hardcopy_type = 'postscript'", "posts", 0},
      {"", "", 0},
  };
  for (const bool fast : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(fast ? "pm_sym_fast: " : "pm_sym_f_cur: ") + c.change);
      grf::HardcopyParam& h = *state().grf.hardcopy;
      // Values no case expects, so a reader that left either field alone would fail the check,
      // above all in the case without a hardcopy type.
      h.hardcopy_type = FixedText<5>("eps");
      h.vtu_output = 7;
      ASSERT_EQ(run("m.hardcopy_type = nil"), "");
      const Read r = read(fast, c.change);
      ASSERT_EQ(r.error, "");
      EXPECT_EQ(std::string(h.hardcopy_type.text()), c.type);
      EXPECT_EQ(h.vtu_output, c.vtu);
    }
  }
}

// m.pm_eff_aktiv = 1 switches the hardcopy question of the result pages off for the series of
// runs it starts: a page drawn after the reader asks for no hardcopy (in a batch run none is
// written); 0 leaves the question as it was.
TEST_F(PmSymReaders, PmEffAktivOneSwitchesThePagesHardcopyQuestionOff) {
  for (const bool fast : {true, false}) {
    for (const int active : {0, 1}) {
      SCOPED_TRACE(std::string(fast ? "pm_sym_fast" : "pm_sym_f_cur") + " " +
                   std::to_string(active));
      // Set again on each pass, because a pass with m.pm_eff_aktiv = 1 leaves the request off.
      state().grf.hardcopy->hardcopy_request = 1;
      const Read r = read(fast, "m.pm_eff_aktiv = " + std::to_string(active));
      ASSERT_EQ(r.error, "");
      ASSERT_TRUE(r.passed) << r.message;
      int written = 0;
      state().model.hardcopy_dialog =
          std::make_unique<model::test::CountingHardcopyDialog>(written);
      const int batch = control().batch_mode;
      // Batch mode makes the page write its hardcopy without asking, so the count shows whether
      // the request is still on. The previous mode is put back before the next read.
      control().batch_mode = 1;
      model::ask_page_hardcopy();
      control().batch_mode = batch;
      EXPECT_EQ(written, active == 1 ? 0 : 1);
    }
  }
}

TEST_F(PmSymReaders, FluxObservationPointsGoInPairs) {
  struct Case {
    const char* change;
    int pairs;
    const char* message;  // nullptr: passed
  };
  // The shorter list decides and an odd value is left over: 6 x and 5 y values give 5 / 2 = 2
  // pairs. Only y values mean no points and no error, whereas only x values are refused. 50 values
  // per list are accepted, 51 are not.
  const Case cases[] = {
      {"m.flx_x = {1, 2, 3, 4, 5, 6} m.flx_y = {7, 8, 9, 10, 11}", 2, nullptr},
      {"m.flx_y = {1, 2, 3, 4}", 0, nullptr},
      {"m.flx_x = {1, 2, 3, 4}", 0, " m.flx_x is given without m.flx_y"},
      {"m.flx_x = {} for k = 1, 51 do m.flx_x[k] = k end m.flx_y = {1, 2}", 0,
       " m.flx_x holds more than 50 values"},
      {"m.flx_x = {1, 2} m.flx_y = {} for k = 1, 60 do m.flx_y[k] = k end", 0,
       " m.flx_y holds more than 50 values"},
      {"m.flx_x = {} m.flx_y = {} for k = 1, 50 do m.flx_x[k] = k m.flx_y[k] = -k end", 25,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Without this the second case, which gives only m.flx_y, would still find the m.flx_x of the
    // first.
    ASSERT_EQ(run("m.flx_x = nil m.flx_y = nil"), "");
    const Read r = read(true, c.change);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.pairs, c.pairs);
    if (c.message == nullptr) {
      EXPECT_TRUE(r.passed) << r.message;
    } else {
      EXPECT_FALSE(r.passed);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.message, c.message);
    }
  }
  ASSERT_EQ(run("m.flx_x = nil m.flx_y = nil"), "");
  const Read r = read(true, "m.flx_x = {1.5, 2, 3, 4, 5, 6} m.flx_y = {7, 8, 9, 10, 11}");
  EXPECT_EQ(r.x[0], 1.5f);  // as read, in mm
  // The fifth y value is kept in the array although it belongs to no pair.
  EXPECT_EQ(r.y[4], 11.0f);
  // Entries past the six values given are zero.
  EXPECT_EQ(r.x[6], 0.0f);
}

TEST_F(PmSymReaders, TheNoLoadRunAndTheMoveSteps) {
  // An absent m.calc_noload counts as 1, as the next read shows.
  ASSERT_EQ(run("m.calc_noload = nil"), "");
  EXPECT_EQ(read(true, "").ipar[2], 1);
  EXPECT_EQ(read(true, "m.calc_noload = 0").ipar[2], 0);
  ASSERT_EQ(run("m.calc_noload = nil"), "");
  // The variant does the no-load run even when the script asks for none.
  EXPECT_EQ(read(false, "m.calc_noload = 0").ipar[2], 1);
  // Two move steps: the excitation variant runs them, "pm_sym_fast" runs 8.
  EXPECT_EQ(read(false, "m.nu_move_steps = 2").ipar[0], 2);
  EXPECT_EQ(read(true, "m.nu_move_steps = 2").ipar[0], 8);
  // The published step count is the raised one, not the 2 of the script.
  EXPECT_EQ(state().model.tpl_params->nu_move_steps, 8.0f);
  EXPECT_EQ(read(true, "m.nu_move_steps = -2").ipar[0], 8);
  // The limit is checked on the size of the script's value before small counts are raised: -2
  // becomes 8, but -801 is refused.
  EXPECT_EQ(read(true, "m.nu_move_steps = -801").message,
            " Number of move steps exceeds limits");
  EXPECT_TRUE(read(false, "m.nu_move_steps = -801").passed);
}

TEST_F(PmSymReaders, AGivenRadiusWinsOverTheModels) {
  struct Case {
    const char* change;
    float radius;  // m, published
    float par;     // mm, passed
  };
  // Zero and nil both mean "not given": the model's 0.025 m stays and goes into the record as 25
  // mm.
  const Case cases[] = {
      {"m.fc_radius = 0", 0.025f, 25.0f},
      {"m.fc_radius = 30", 0.03f, 30.0f},
      {"m.fc_radius = nil", 0.025f, 25.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Restored for each case, since the second one publishes 0.03 m, which the third would
    // otherwise take for the model's radius.
    machine().fc_radius = 0.025f;
    const Read r = read(true, c.change);
    ASSERT_EQ(r.error, "");
    EXPECT_FLOAT_EQ(machine().fc_radius, c.radius);
    EXPECT_FLOAT_EQ(r.par[12], c.par);
  }
  // A circular force area of 40 mm leaves the path radius of the script.
  state().calc.move_paths->count = 1;
  // With no radius in the model, the 0.025 m checked below must come from the script's 25 mm.
  machine().fc_radius = 0.0f;
  std::string area = "m.fctype1 = 1 m.fcclose1 = 0 m.fcnumval1 = 1";
  // The names end in the 1 of the area and then k, from m.fcpx11 to m.fcpx18.
  for (int k = 1; k <= 8; ++k)
    area += " m.fcpx1" + std::to_string(k) + " = 40 m.fcpy1" + std::to_string(k) + " = 0";
  const Read r = read(true, "m.fc_radius = 25 " + area);
  ASSERT_EQ(r.error, "");
  EXPECT_FLOAT_EQ(machine().fc_radius, 0.025f);
  EXPECT_FLOAT_EQ(r.par[12], 25.0f);
  EXPECT_FLOAT_EQ(state().calc.force_paths->paths[0].def_x[0], 0.04f);
}

TEST_F(PmSymReaders, NoForceAreaIsReadWhileTheModelHasNone) {
  // With a count of 0 the fc entries are not looked at, so the 99 leads to neither a script
  // failure nor a refusal.
  state().calc.move_paths->count = 0;
  const Read r = read(true, "m.fctype1 = 1 m.fcclose1 = 0 m.fcnumval1 = 99");
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.passed) << r.message;
}

TEST_F(PmSymReaders, TheExcitationVariantComparesThePolesOfAPolarModel) {
  control().coord_system = kCoordPolar;
  const Read r = read(false, "m.num_pol_pair = 3");
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.message, "Inconsistent number of pole pairs. Expected   2 got   3");
  // A refused read leaves the machine's pole pairs as they were.
  EXPECT_EQ(machine().num_pol_pair, 2);
  // The script set puts m.num_pol_pair back to 2, so only the generated poles differ here.
  const Read g = read(false, "m.npols_gen = 2");
  EXPECT_EQ(g.message, "Inconsistent number of poles generated. Expected   1 got   2");
  control().coord_system = kCoordCartesian;
  // Outside a polar model there is no comparison, and the script's 3 replaces the machine's 2.
  const Read x = read(false, "m.num_pol_pair = 3 m.range_x = 90 m.range_y = 0");
  ASSERT_EQ(x.error, "");
  EXPECT_TRUE(x.passed) << x.message;
  EXPECT_EQ(machine().num_pol_pair, 3);
  // "pm_sym_fast" takes the script's pole pairs in every model.
  control().coord_system = kCoordPolar;
  // The cartesian read left 3 here; back at 2, the 3 checked below shows that "pm_sym_fast"
  // published it.
  machine().num_pol_pair = 2;
  EXPECT_TRUE(read(true, "m.num_pol_pair = 3").passed);
  EXPECT_EQ(machine().num_pol_pair, 3);
  // 0.4 ends up as the whole number 0, which is refused.
  EXPECT_EQ(read(true, "m.num_pol_pair = 0.4").message, " Number of poles = 0");
  EXPECT_EQ(read(false, "m.current = 0").message, " current = 0");
}

TEST_F(PmSymReaders, TheRunIsRecordedAndItsSlotNamedAfterTheDriver) {
  // Only sets the parameters; the entry function is called directly below, not through read(),
  // because the test is about what remains in the state once it has returned.
  ASSERT_EQ(run(kFastSet), "");
  std::string message(60, ' ');
  int status = 0;
  control().model_part_idx = 0;
  ASSERT_EQ(call([&] {
              lua_pm_sym_fast_input("pm_sym_fast", status, message, kRunModelsMessageLength);
            }),
            "");
  // The message keeps its full width of 60, so the caller can go on using it as a fixed field.
  EXPECT_EQ(message.size(), 60u);
  const model::CadParamHistory::Slot& slot = state().model.cad_history->slot(13);
  EXPECT_EQ(std::string(slot.name.text()), "pm_sym_fast");
  EXPECT_EQ(slot.group, 1);
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  EXPECT_EQ(control().batch_mode, 1);
}

}  // namespace pm_sym_readers_test
}  // namespace quelm::qsl::test
