/*
 * Checks that the model settings survive being written to the parameter file and read back, in
 * binary and in text form, and that unusable values are corrected on the way. The settings live in
 * the shared program state: save_par writes them from there to the unit in param_unit, and
 * rest_par reads them back into the same state. Because both sides share it, a test that must
 * prove that a value came from the file resets or changes the state between saving and loading.
 * Reference files fix the exact bytes, and files that are cut short or altered by hand show where
 * the reading stops and whether the checks at its end still run.
 */
#include "store/modelfile/param_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <sstream>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/materials/loss_data.h"
#include "base/machine_param.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/windings/excitation.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/templates/sp_rotor_common.h"
#include "model/templates/template_state.h"
#include "support/test_support.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"

namespace quelm::io {
namespace param_file_test {
namespace {

using quelm::test::fixture;
using quelm::test::read_file;
using quelm::test::ScratchDir;
using quelm::test::write_file;

// These two codes go to file_open and also into the form fields of file_dir_table, so both places
// have to agree on them.
constexpr int kBinary = 1;
constexpr int kText = 2;

// The settings of a worked-on model, as the reference files "motor.*" hold them.
void set_motor() {
  ProgramState& s = state();
  s.grf.view->model_title = "PM motor, 8 poles";
  s.grf.kernel->zoom_window = {-0.05f, 0.125f, -0.0125f, 1.5e-3f};
  s.model.excitation->t2 = 0.05f;
  s.model.fe_loss->basfreq[3] = 60.0f;
  s.store.param_words->code_a = 2;
  s.store.param_words->code_b = 11;
  s.model.excitation->t1 = 1.0e-4f;
  s.store.param_words->logical_a = true;
  s.base.control->device = 2;
  s.grf.view->draw_param.locator_word = 1;
  s.grf.view->draw_param.shrink = 0.9f;
  s.grf.view->max_dist = 0.004f;
  grf::colour_var(3) = 9;
  grf::colour_var(5) = 12;
  grf::colour_var(7) = 7;
  grf::colour_var(16) = 52;
  s.grf.view->background_colour = 9;
  s.base.machine->move_period = 0.0375f;
  s.calc.solver->sys_dims_word = 3;
  s.base.control->field_solution_switch = true;
  s.store.param_words->calc_word = 10;
  s.base.machine->calc_mode = 2;
  // This value is written but does not come back: the test that reads the reference files expects
  // 20 for this word.
  s.base.control->ctrl_word_block.set_real(kWordMagnTemp, 79.6f);
  s.model.templates->dispatcher_word = 17;
  s.calc.solver->watch_element = 123;
  s.grf.flux_lines->contour_word = 3;
  // A count within 1..1000 is needed here. With a count outside that range the text reader would
  // take the file for the older layout and read record 10 differently.
  s.base.machine->num_pol_pair = 4;
  s.base.machine->npols_gen = 2;
  s.calc.solver->field_menu_a = 0.5f;
  s.calc.solver->field_menu_b = 2.5e-3f;
  s.base.machine->arm_length = 0.08f;
  s.base.machine->speed = 1500.0f;
  s.base.machine->num_par_wdgs = 2.0f;
  s.base.motor_sim->sim_word = 20.0f;
  s.base.motor_sim->first_word = -12.5f;
  s.base.machine->induction_value = 400.0f;
  s.base.control->nonlin_flag = 1;
  s.calc.solver->watch_flag = 1;
  s.calc.multi_ctrl->switches = {false, true, false};
  s.store.param_words->kept_switch = true;
  s.model.templates->main_switch = true;
}

// The fixture gives each test a scratch folder and wraps the opening and closing around save_par
// and rest_par, which take no arguments and find their file through the program state.
class ParamFileTest : public testing::Test {
 protected:
  void SetUp() override { dir.enter(); }

  // Opens the parameter file on a unit of the pool, as the model-file opener does.
  void open(const std::string& name, int form, int mode) {
    int unit = 0;
    file_open(name, form, mode, unit);
    ASSERT_GT(unit, 0);
    // This is how the file reaches save_par and rest_par, so it must be set before either is
    // called.
    state().io.file_units->param_unit = unit;
    // Both form fields are set, so that this one helper serves writing and reading alike.
    state().io.file_dir_table->model_file_form = form;
    state().io.file_dir_table->model_input_form = form;
  }
  // Closing completes the file on disk, which is needed before a test compares its bytes, edits
  // them or opens it again.
  void close() {
    std::string name;
    file_close(state().io.file_units->param_unit, name, 1, kModeOld);
  }
  void save(const std::string& name, int form) {
    open(name, form, kModeNew);
    store::save_par();
    close();
  }
  void load(const std::string& name, int form) {
    open(name, form, kModeOld);
    store::rest_par();
    close();
  }
  // Writes the file in a fresh state with the given settings, then reads it into another
  // fresh state whose settings were changed by `before`.
  void round_trip(
      int form, const std::function<void()>& settings,
      const std::function<void()>& before = [] {}) {
    settings();
    save("model.A7", form);
    // Without this reset the saved settings would still be in memory and the later checks would
    // pass even if nothing were read. The file itself stays in the scratch folder.
    reset_state();
    dir.enter();
    // This runs after the reset and before the load, for settings the reader depends on, such as
    // the problem type that decides the meaning of a value in record 10.
    before();
    load("model.A7", form);
  }

  ScratchDir dir;
};

TEST_F(ParamFileTest, WrittenFilesEqualTheReferenceFilesByteForByte) {
  struct Case {
    const char* file;
    int form;
    bool motor;
  } cases[] = {{"defaults.A7", kBinary, false},
               {"defaults.A7A", kText, false},
               {"motor.A7", kBinary, true},
               {"motor.A7A", kText, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset_state();
    dir.enter();
    if (c.motor) set_motor();
    save(c.file, c.form);
    // A change in record order, number format or start values shows up here. The start values are
    // covered because the "defaults" cases save a state that was only reset.
    EXPECT_EQ(read_file(c.file), read_file(fixture(std::string("state/") + c.file)));
    // Layout 760 belongs to the files written now. The older text file read further down gives
    // 740.
    EXPECT_EQ(state().io.model_file->data_layout_no, 760);
  }
}

TEST_F(ParamFileTest, ReadingTheReferenceFilesGivesTheirSettingsInBothForms) {
  for (const char* file : {"motor.A7", "motor.A7A"}) {
    SCOPED_TRACE(file);
    reset_state();
    dir.enter();
    write_file(file, read_file(fixture(std::string("state/") + file)));
    // The last letter of the name tells the form: "motor.A7A" ends in A and is text, "motor.A7"
    // ends in 7 and is binary.
    load(file, std::string(file).back() == 'A' ? kText : kBinary);
    ProgramState& s = state();
    EXPECT_EQ(s.grf.view->model_title, "PM motor, 8 poles");
    // The comparison is exact for the text form too, so the digits in the file must be enough to
    // give back the same float.
    EXPECT_EQ(s.grf.kernel->zoom_window, (grf::Window{-0.05f, 0.125f, -0.0125f, 1.5e-3f}));
    EXPECT_EQ(s.model.excitation->t2, 0.05f);
    EXPECT_EQ(s.model.excitation->t1, 1.0e-4f);
    EXPECT_EQ(s.store.param_words->code_a, 2);
    EXPECT_EQ(s.store.param_words->code_b, 11);
    EXPECT_TRUE(s.store.param_words->logical_a);
    EXPECT_EQ(s.base.control->device, 2);
    EXPECT_EQ(s.grf.view->draw_param.shrink, 0.9f);
    EXPECT_EQ(s.grf.view->max_dist, 0.004f);
    EXPECT_EQ(grf::colour_var(5), 12);
    EXPECT_EQ(grf::colour_var(16), 52);
    EXPECT_EQ(s.grf.view->background_colour, 9);
    EXPECT_EQ(s.base.machine->move_period, 0.0375f);
    EXPECT_EQ(s.calc.solver->sys_dims_word, 3);
    EXPECT_TRUE(s.base.control->field_solution_switch);
    EXPECT_EQ(s.base.machine->calc_mode, 2);
    EXPECT_EQ(s.model.templates->dispatcher_word, 17);
    EXPECT_EQ(s.calc.solver->watch_element, 123);
    EXPECT_EQ(s.base.machine->num_pol_pair, 4);
    EXPECT_EQ(s.base.machine->npols_gen, 2);
    EXPECT_EQ(s.calc.solver->field_menu_a, 0.5f);
    EXPECT_EQ(s.calc.solver->field_menu_b, 2.5e-3f);
    EXPECT_EQ(s.base.machine->arm_length, 0.08f);
    EXPECT_EQ(s.base.machine->speed, 1500.0f);
    EXPECT_EQ(s.base.machine->num_par_wdgs, 2.0f);
    EXPECT_EQ(s.base.motor_sim->first_word, -12.5f);
    EXPECT_EQ(s.base.machine->induction_value, 400.0f);
    EXPECT_EQ(s.base.control->nonlin_flag, 1);
    EXPECT_EQ(s.calc.multi_ctrl->switches, (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(s.store.param_words->kept_switch);
    EXPECT_TRUE(s.model.templates->main_switch);
    EXPECT_FALSE(s.base.control->ctrl_word_block.logical(kWordTemplateLogical));
    EXPECT_FALSE(s.model.sp_rotor->sp_rotor_flag);
    EXPECT_EQ(s.calc.solver->ac_solution_word, 1.0f);
    // The field frequency is an angular one, worked out after reading: 2 pi times 60 Hz, about 377
    // per second.
    EXPECT_FLOAT_EQ(s.base.control->field_freq, 6.2831855f * 60.0f);
    EXPECT_EQ(s.base.control->ctrl_word_block.real(kWordMagnTemp),
              20.0f);  // the rounded temperature is dropped
  }
}

TEST_F(ParamFileTest, ZeroPolePairsSurviveOnlyABinaryRoundTrip) {
  // Pole pairs 0 are the start value. The binary reader keeps them; the text reader takes a
  // pole-pair count outside 1..1000 for the older layout, whose record 10 began with pole
  // pairs and poles in the model: they become field-menu parameters A and B cut to integers,
  // and A and B become 10.0 and 0.1.
  auto set = [] {
    // The pole pairs are left at 0 on purpose. The three values set here are chosen so that the
    // text form visibly changes each of them.
    state().base.machine->npols_gen = 3;
    state().calc.solver->field_menu_a = 4.5f;
    state().calc.solver->field_menu_b = 2.5f;
  };
  round_trip(kBinary, set);
  EXPECT_EQ(state().base.machine->num_pol_pair, 0);
  EXPECT_EQ(state().base.machine->npols_gen, 3);
  EXPECT_EQ(state().calc.solver->field_menu_a, 4.5f);
  EXPECT_EQ(state().calc.solver->field_menu_b, 2.5f);

  round_trip(kText, set);
  // The text reader takes A = 4.5 and B = 2.5 from record 10 as counts and cuts them to 4 pole
  // pairs and 2 poles. The 3 poles that were saved are lost.
  EXPECT_EQ(state().base.machine->num_pol_pair, 4);
  EXPECT_EQ(state().base.machine->npols_gen, 2);
  EXPECT_EQ(state().calc.solver->field_menu_a, 10.0f);
  EXPECT_EQ(state().calc.solver->field_menu_b, 0.1f);
}

TEST_F(ParamFileTest, AnOlderTextLayoutTakesPolePairsAndPolesFromRecordTen) {
  write_file("old.A7A", read_file(fixture("state/old_layout.A7A")));
  load("old.A7A", kText);
  ProgramState& s = state();
  EXPECT_EQ(s.io.model_file->data_layout_no, 740);
  EXPECT_EQ(s.grf.view->model_title, "old model");
  // The counts come from record 10 of the file, so A and B have no values of their own there and
  // get 10.0 and 0.1.
  EXPECT_EQ(s.base.machine->num_pol_pair, 3);
  EXPECT_EQ(s.base.machine->npols_gen, 2);
  EXPECT_EQ(s.calc.solver->field_menu_a, 10.0f);
  EXPECT_EQ(s.calc.solver->field_menu_b, 0.1f);
  EXPECT_EQ(s.base.machine->arm_length, 0.2f);
  EXPECT_EQ(s.base.machine->speed, 1000.0f);
}

TEST_F(ParamFileTest, OutOfRangeValuesAreCorrectedOnReading) {
  // One row sets a single value, saves and loads it, and states what must be in memory afterwards.
  // The getter returns a double so that integer and float settings fit into one table.
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<double()> get;
    double expected;
    // For a value that is corrected only in the text form; the binary pass skips such a row.
    bool text_only = false;
    // In the text form a pole-pair count outside 1..1000 selects the older layout, whose
    // record 10 gives pole pairs and poles (field-menu A 10.0 and B 0.1 cut to integers).
    std::optional<double> text_expected = std::nullopt;
  };
  // The state is looked up at each call. The rows are built once before the loop, but their
  // functions have to work on the state that is current after each reset_state.
  auto st = [] { return &state(); };
  // Several rows stand in pairs on both sides of a limit. Colours 0 and 53 become 8 while 1 and 52
  // stay, so the range is 1..52; 2000 pole pairs stay in the binary form while 2001 become 0. Both
  // counts give 10 in the text form, where they select the older layout and the start value 10.0
  // of A is read as pole pairs.
  Case cases[] = {
      {"colour 0", [&] { grf::colour_var(2) = 0; }, [] { return grf::colour_var(2); }, 8},
      {"colour 53", [&] { grf::colour_var(5) = 53; }, [] { return grf::colour_var(5); }, 8},
      {"colour 1", [&] { grf::colour_var(9) = 1; }, [] { return grf::colour_var(9); }, 1},
      {"colour 52", [&] { grf::colour_var(19) = 52; }, [] { return grf::colour_var(19); }, 52},
      {"background 0", [&] { st()->grf.view->background_colour = 0; },
       [&] { return st()->grf.view->background_colour; }, 9},
      {"background 16", [&] { st()->grf.view->background_colour = 16; },
       [&] { return st()->grf.view->background_colour; }, 16},
      {"code A 5", [&] { st()->store.param_words->code_a = 5; },
       [&] { return st()->store.param_words->code_a; }, 1},
      {"code A -1", [&] { st()->store.param_words->code_a = -1; },
       [&] { return st()->store.param_words->code_a; }, 1},
      {"code B 12", [&] { st()->store.param_words->code_b = 12; },
       [&] { return st()->store.param_words->code_b; }, 0},
      {"code B 11", [&] { st()->store.param_words->code_b = 11; },
       [&] { return st()->store.param_words->code_b; }, 11},
      {"T1 2e10", [&] { st()->model.excitation->t1 = 2e10f; }, [&] { return st()->model.excitation->t1; }, 0},
      {"T2 -1e10", [&] { st()->model.excitation->t2 = -1e10f; }, [&] { return st()->model.excitation->t2; },
       -1e10f},
      {"pole pairs 2001", [&] { st()->base.machine->num_pol_pair = 2001; },
       [&] { return st()->base.machine->num_pol_pair; }, 0, false, 10},
      {"pole pairs 2000", [&] { st()->base.machine->num_pol_pair = 2000; },
       [&] { return st()->base.machine->num_pol_pair; }, 2000, false, 10},
      {"poles 0", [&] { st()->base.machine->npols_gen = 0; }, [&] { return st()->base.machine->npols_gen; },
       0},
      {"field-menu A 0.005", [&] { st()->calc.solver->field_menu_a = 0.005f; },
       [&] { return st()->calc.solver->field_menu_a; }, 10},
      {"field-menu B 3000", [&] { st()->calc.solver->field_menu_b = 3000.0f; },
       [&] { return st()->calc.solver->field_menu_b; }, 1},
      {"iron length 0.001", [&] { st()->base.machine->arm_length = 0.001f; },
       [&] { return st()->base.machine->arm_length; }, 1},
      {"speed 0", [&] { st()->base.machine->speed = 0.0f; }, [&] { return st()->base.machine->speed; }, 1},
      {"speed 40000 polar", [&] { st()->base.machine->speed = 40000.0f; },
       [&] { return st()->base.machine->speed; }, 40000},
      {"speed 40000 r-z",
       [&] {
         st()->base.machine->speed = 40000.0f;
         st()->base.control->coord_system = kCoordRz;
       },
       [&] { return st()->base.machine->speed; }, 40000},
      {"speed 40000 x-y",
       [&] {
         // The upper limit of the speed depends on the coordinate system: 40000 is kept in polar
         // and r-z models but becomes 1 in an x-y model.
         st()->base.machine->speed = 40000.0f;
         st()->base.control->coord_system = kCoordCartesian;
       },
       [&] { return st()->base.machine->speed; }, 1},
      {"parallel windings 1.5", [&] { st()->base.machine->num_par_wdgs = 1.5f; },
       [&] { return st()->base.machine->num_par_wdgs; }, 1},
      {"simulation word 121", [&] { st()->base.motor_sim->sim_word = 121.0f; },
       [&] { return st()->base.motor_sim->sim_word; }, 0},
      {"first simulation word 46", [&] { st()->base.motor_sim->first_word = 46.0f; },
       [&] { return st()->base.motor_sim->first_word; }, 0},
      {"induction value 0", [&] { st()->base.machine->induction_value = 0.0f; },
       [&] { return st()->base.machine->induction_value; }, 230},
      {"induction value 10000", [&] { st()->base.machine->induction_value = 10000.0f; },
       [&] { return st()->base.machine->induction_value; }, 10000},
      {"calculation mode -1", [&] { st()->base.machine->calc_mode = -1; },
       [&] { return st()->base.machine->calc_mode; }, 0},
      {"dispatcher word 401", [&] { st()->model.templates->dispatcher_word = 401; },
       [&] { return st()->model.templates->dispatcher_word; }, 1},
      {"calculation word 10001", [&] { st()->store.param_words->calc_word = 10001; },
       [&] { return st()->store.param_words->calc_word; }, 0},
      {"watched element 70001",
       [&] {
         // The getter adds the element and its flag, so the expected 0 shows that both were
         // cleared and not just the element number.
         st()->calc.solver->watch_element = 70001;
         st()->calc.solver->watch_flag = 1;
       },
       [&] { return st()->calc.solver->watch_element + st()->calc.solver->watch_flag; }, 0},
      {"contour word 17", [&] { st()->grf.flux_lines->contour_word = 17; },
       [&] { return st()->grf.flux_lines->contour_word; }, 4, true},
      {"AC-solution word",
       [&] {
         st()->base.control->problem_type = kProblemMagnetodynamic;
         st()->calc.solver->ac_solution_word = 7.0f;
       },
       [&] { return st()->calc.solver->ac_solution_word; }, 1},
  };
  for (const Case& c : cases) {
    for (int form : {kBinary, kText}) {
      if (c.text_only && form == kBinary) continue;
      SCOPED_TRACE(std::string(c.what) + (form == kText ? " (text)" : " (binary)"));
      reset_state();
      dir.enter();
      // This must come before c.set(), so that the rows about pole pairs can replace the count.
      state().base.machine->num_pol_pair = 2;  // the current layout in both forms
      c.set();
      save("model.A7", form);
      // The state is not reset between saving and loading. The reader therefore still sees the
      // coordinate system and the problem type that the row has set, on which some of the
      // corrections depend.
      load("model.A7", form);
      const double expected = form == kText ? c.text_expected.value_or(c.expected) : c.expected;
      // The getter's value was widened from float to double in many rows, so both sides are
      // brought back to single precision before they are compared.
      EXPECT_FLOAT_EQ(static_cast<float>(c.get()), static_cast<float>(expected));
    }
  }
}

TEST_F(ParamFileTest, AColourCountOtherThan19LeavesColoursAndCodesAsTheyWere) {
  for (int form : {kBinary, kText}) {
    SCOPED_TRACE(form);
    reset_state();
    dir.enter();
    grf::colour_var(1) = 30;
    state().store.param_words->code_a = 3;
    // The range test shows 2e10 being corrected to 0. This larger value must survive below, which
    // proves that a wrong colour count also skips that correction.
    state().model.excitation->t1 = 5e10f;
    save("model.A7", form);
    // The count record says 18.
    std::string bytes = read_file("model.A7");
    if (form == kText) {
      // The new text has the same 11 characters as the old one, eight blanks, two digits and the
      // line end, so the rest of the file keeps its position.
      bytes.replace(bytes.find("        19\n"), 11, "        18\n");
    } else {
      // Records 1 to 5 take 144 bytes and the length mark of record 6 another four, so its value
      // begins at byte 148. Only the lowest byte has to change to turn 19 into 18.
      bytes[148] = 18;  // the value of the sixth record
    }
    write_file("model.A7", bytes);
    // Memory now differs from the file, which holds colour 30 and code 3. Finding 41 and 0 after
    // the load means that the file's values were not taken over.
    grf::colour_var(1) = 41;
    state().store.param_words->code_a = 0;
    load("model.A7", form);
    EXPECT_EQ(grf::colour_var(1), 41);
    EXPECT_EQ(state().store.param_words->code_a, 0);
    EXPECT_EQ(state().model.excitation->t1, 5e10f);
    EXPECT_EQ(state().grf.view->colour_count, 18);
    EXPECT_EQ(state().grf.view->background_colour, 5);  // the value after 18 entries
  }
}

TEST_F(ParamFileTest, ATextFileThatEndsEarlyKeepsWhatWasReadAndSkipsTheChecks) {
  set_motor();
  save("model.A7A", kText);
  std::istringstream in(read_file("model.A7A"));
  std::string line, head;
  // Only the first five lines are kept, which is enough for the title and the device but ends
  // before the speed.
  for (int i = 0; i < 5 && std::getline(in, line); ++i) head += line + "\n";
  write_file("model.A7A", head);
  reset_state();
  dir.enter();
  // This number and the frequency below would both be changed by the checks that follow a complete
  // reading: the element to 0, the frequency to about 377. Unchanged values show that the checks
  // did not run.
  state().calc.solver->watch_element = 70001;
  state().base.control->field_freq = 1.0f;
  state().base.machine->speed = 25.0f;
  load("model.A7A", kText);
  EXPECT_EQ(state().grf.view->model_title, "PM motor, 8 poles");
  EXPECT_EQ(state().base.control->device, 2);
  // Neither the 25 set above nor the 1500 of the file is left.
  EXPECT_EQ(state().base.machine->speed, 3000.0f);  // set before reading
  EXPECT_EQ(state().calc.solver->watch_element, 70001);
  EXPECT_EQ(state().base.control->field_freq, 1.0f);
}

TEST_F(ParamFileTest, ABinaryFileThatEndsEarlyIsStillChecked) {
  set_motor();
  save("model.A7", kBinary);
  // The cut falls exactly between two records, so the reader meets a plain end of file and not a
  // damaged record.
  write_file("model.A7", read_file("model.A7").substr(0, 144));  // records 1 to 5
  reset_state();
  dir.enter();
  state().calc.solver->watch_element = 70001;
  load("model.A7", kBinary);
  EXPECT_EQ(state().base.control->device, 2);
  // Here the checks do run, unlike for a text file that ends early: the element 70001 is cleared
  // and the frequency is worked out.
  EXPECT_EQ(state().calc.solver->watch_element, 0);
  EXPECT_FLOAT_EQ(state().base.control->field_freq, 6.2831855f * 60.0f);
  EXPECT_EQ(grf::colour_var(8), 10);  // entries the file did not reach keep their colours
}

TEST_F(ParamFileTest, ADamagedBinaryRecordEndsTheReadingWithoutChecks) {
  set_motor();
  save("model.A7", kBinary);
  std::string bytes = read_file("model.A7");
  // Record 3 made four bytes long: too short for its four values.
  std::string damaged = bytes.substr(0, 60) + std::string("\x04\0\0\0\0\0\0\0\x04\0\0\0", 12);
  // Record 3 runs from byte 60 to 84: four floats of 16 bytes between two length marks of four
  // bytes each. The records after it are kept intact, so only the damage can end the reading.
  write_file("model.A7", damaged + bytes.substr(84));
  reset_state();
  dir.enter();
  state().calc.solver->watch_element = 70001;
  load("model.A7", kBinary);
  EXPECT_EQ(state().grf.view->model_title, "PM motor, 8 poles");
  // The file was written with 0.125 here, so 1 shows that nothing of the damaged record was taken
  // over.
  EXPECT_EQ(state().grf.kernel->zoom_window[1], 1.0f);
  EXPECT_EQ(state().calc.solver->watch_element, 70001);
}

TEST_F(ParamFileTest, TheSalientPoleFlagIsReadOnlyWhenABinaryFileCarriesIt) {
  // save_par does not write the record with this flag, so the first load has to leave it false.
  save("model.A7", kBinary);
  load("model.A7", kBinary);
  EXPECT_FALSE(state().model.sp_rotor->sp_rotor_flag);
  // The added record is a length of 4, the value 1 and the length again. The size 12 must be given
  // to the string, since the text would otherwise end at its first zero byte.
  write_file("model.A7", read_file("model.A7") + std::string("\x04\0\0\0\x01\0\0\0\x04\0\0\0", 12));
  load("model.A7", kBinary);
  EXPECT_TRUE(state().model.sp_rotor->sp_rotor_flag);
}

TEST_F(ParamFileTest, RecordTenCarriesTheAcWordInAnAcModel) {
  round_trip(
      kBinary,
      [] {
        state().base.control->problem_type = kProblemMagnetodynamic;
        state().calc.solver->ac_solution_word = 0.5f;
        state().base.machine->speed = 1200.0f;
      },
      [] { state().base.control->problem_type = kProblemMagnetodynamic; });
  // In an AC model record 10 holds the AC word in place of the speed. The 1200 is therefore never
  // written, and the reader leaves its start value of 3000.
  EXPECT_EQ(state().base.machine->speed, 3000.0f);
  // The 0.5 does not come back: as with the 7 in the range test, the result is 1.
  EXPECT_EQ(state().calc.solver->ac_solution_word, 1.0f);
}

// Record 10 describes the problem, not the field held: a magnetostatic model saved while it
// holds the time-harmonic field of a solution at a frequency writes its speed there, which the
// model read back as magnetostatic takes again.
TEST_F(ParamFileTest, RecordTenOfAStaticModelSolvedAtAFrequencyCarriesTheSpeed) {
  round_trip(
      kBinary,
      [] {
        state().base.control->problem_type = kProblemMagnetostatic;
        // The harmonic flag and the AC word are set to tempt the writer. Only the problem type may
        // decide what record 10 holds, so 1200 must still come back as the speed.
        state().base.control->harmonic_solution = true;
        state().calc.solver->ac_solution_word = 0.5f;
        state().base.machine->speed = 1200.0f;
      },
      [] { state().base.control->problem_type = kProblemMagnetostatic; });
  EXPECT_EQ(state().base.machine->speed, 1200.0f);
}

TEST_F(ParamFileTest, WithoutAParameterFileNothingIsWritten) {
  grf::colour_var(4) = 33;
  // A wrong count, to show that save_par puts 19 there and copies the colours even when no file is
  // open.
  state().grf.view->colour_count = 5;
  state().io.file_units->param_unit = 0;
  store::save_par();
  EXPECT_EQ(state().grf.view->colour_count, 19);
  // Colour variables are numbered from 1 and the array from 0, so variable 4 is found at index 3.
  EXPECT_EQ(state().grf.view->param_colours[3], 33);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace param_file_test
}  // namespace quelm::io
