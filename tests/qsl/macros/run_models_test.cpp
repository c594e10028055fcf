// The run-models dispatcher: which names run what, the not-found roads, the values it keeps
// across a calculation, the FE control values it prepares, and the script command's warning,
// result and count of failed calculations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/mc_test_helpers.h"
#include "model/templates/cad_param_lookup.h"
#include "msk/mask_library.h"
#include "model/templates/template_args.h"
#include "qsl/commands/macro_commands.h"
#include "qsl/macros/calc_readers.h"
#include "qsl/macros/run_models.h"
#include "qsl/macros/slab_model.h"
#include "qsl/macros/template_default_cases.h"
#include "qsl/qsl_fixture.h"
#include "qsl/runtime/qsl_state.h"
#include "store/defaults/default_state.h"
#include "support/fake_terminal.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/stage_menu_log.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/data_sheet_step.h"

namespace quelm::qsl::test {
namespace run_models_test {

// Rotation over 90 degrees in 10 steps with 4 pole pairs and 3 skew steps, refused for its
// current of 0 after the reader has published the machine values.
constexpr const char* kRefusedFast =
    "m.move_action = 0 m.arm_length = 100 m.num_pol_pair = 4 m.npols_gen = 1 "
    "m.skew_angle = 5 m.nu_skew_steps = 3 m.fc_radius1 = 30 m.fc_radius2 = 0 "
    "m.nu_force_pat = 0 m.current = 0 m.angl_i_up = 0 m.num_par_wdgs = 1 m.cur_control = 1 "
    "m.max_current = 100 m.num_cur_steps = 1 m.nu_move_steps = 10 m.range_phi = 90 "
    "m.phi_start = 0 m.speed = 1000 m.fc_mult_move_type = 0 m.loss_funct = 0 m.loss_fact = 1 "
    "m.pocfilename = ''";

class RunModels : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run("new_model_force('t', 'run models')"), "");
    machine().num_pol_pair = 2;
    machine().nskew = 1;
  }
  MachineParam& machine() { return *state().base.machine; }
  calc::FeContrData& fe() { return *state().calc.fe_contr; }

  struct Outcome {
    int status = -99, result = -99;
    std::string message;
  };
  Outcome dispatch(const std::string& name) {
    Outcome o;
    std::string message;
    const std::string error = call([&] { lua_run_models(name, o.status, o.result, message); });
    EXPECT_EQ(error, "");
    EXPECT_EQ(message.size(), 60u);
    o.message = std::string(trimmed(message));
    return o;
  }
};

TEST_F(RunModels, NamesThatRunNoCalculation) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      // Exempt from the name check, and then in no row of the table.
      {"connect_models", " Name not found or not correct"},
      // Cut to "calc_field_sing", which is no macro name.
      {"calc_field_single", "Name does not exist"},
      {"Mult_cal_fast", "Name does not exist"},
      {"", "Name does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().calc.nonlin->pass = 7;
    const Outcome o = dispatch(c.name);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.message, c.message);
  }
  EXPECT_EQ(state().calc.nonlin->pass, 7);  // no field calculation ran
}

TEST_F(RunModels, ResetAngleSucceedsWithNoPasses) {
  const Outcome o = dispatch("reset_angle");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.message, "");
}

TEST_F(RunModels, TheMachineValuesOfTheModelComeBackAfterTheCalculation) {
  const float arm_length = machine().arm_length;
  ASSERT_EQ(run(kRefusedFast), "");
  // The reader alone leaves its own values in the machine record ...
  int status = 0;
  std::string message;
  ASSERT_EQ(call([&] { lua_mult_cal_fast_input("mult_cal_fast", status, message, 60); }), "");
  ASSERT_EQ(machine().num_pol_pair, 4);
  ASSERT_EQ(machine().nskew, 3);
  machine().num_pol_pair = 2;
  machine().nskew = 1;
  machine().skew_angle = 0.0f;
  machine().arm_length = arm_length;
  // ... the dispatcher puts the model's back, on failure too.
  const Outcome o = dispatch("mult_cal_fast");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.message, " current = 0");
  EXPECT_EQ(machine().num_pol_pair, 2);
  EXPECT_EQ(machine().nskew, 1);
  EXPECT_EQ(machine().skew_angle, 0.0f);
  EXPECT_EQ(machine().arm_length, arm_length);
}

TEST_F(RunModels, TheFeControlValuesArePreparedForTheRun) {
  fe().num_nonl_it = 300.7f;
  fe().error_perm = 0.5f;
  fe().allow_demagn = 1.0f;
  const Outcome o = dispatch("reset_angle");
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(fe().num_nonl_it, 300.0f);
  EXPECT_EQ(fe().error_perm, 0.5f);
  EXPECT_EQ(fe().allow_demagn, 1.0f);
  EXPECT_FLOAT_EQ(state().calc.solver->maxcop, 0.005f);
}

// The FE control data of a model are established by the first run, also when the template
// dialog has fetched another macro's parameters before it.
TEST_F(RunModels, TheFeControlDataAreEstablishedAfterAnotherMacrosFetch) {
  int group = 0, entry = 0, status = 0;
  std::string message;
  model::find_cad_param_name("ROTOR_1", group, entry, status, message, 60);
  ASSERT_EQ(status, 0);
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  ui::CadLabels labels;
  std::string title;
  ui::get_cad_param(group, entry, par, gpar, ipar, labels, 53, title, 40);
  ASSERT_EQ(control().fe_contr_flag, 0);
  const Outcome o = dispatch("reset_angle");
  ASSERT_EQ(o.status, 0);
  EXPECT_EQ(control().fe_contr_flag, 1);
  EXPECT_EQ(fe().hc_min, 95.0f);  // the demagnetisation limit of the defaults
  EXPECT_EQ(state().calc.solver->permode, 1);

  // Once established, a later run leaves them as the model has them.
  fe().hc_min = 80.0f;
  ASSERT_EQ(dispatch("reset_angle").status, 0);
  EXPECT_EQ(fe().hc_min, 80.0f);
}

// What a script sets before the first run of a model holds through it: the FE control defaults
// that the run lays down fill only what it did not set. Each value differs from the default.
TEST_F(RunModels, TheFirstRunKeepsTheFeControlValuesTheScriptSet) {
  constexpr const char* kSheet =
      "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.2 m.b_min = 0.5 m.calc_fe_loss = 0 "
      "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 30 "
      "m.name_bch_log = 0 m.st_size_move = 1 m.num_nonl_it = 50 m.perm_mode = 0 "
      "m.error_perm = 0.2 m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 2 "
      "m.export_scrpt = 0 pre_models('FE-contr-data')";
  struct Case {
    const char* script;
    float perm_mode;  // of the FE control record; the solver's mode is its whole number
    float num_flines, fline_dens, b_max, b_min, con_hdcopy, el_order_ag;
    int maxit;
  };
  const Case cases[] = {
      {kSheet, 0.0f, 30.0f, 2.0f, 2.2f, 0.5f, 1.0f, 2.0f, 50},
      // The solver's mode and iterations alone, by the script's parameters: the rest of the
      // record gets the defaults.
      {"LUA_FC_RESTORE_PER_MOD = 0 LUA_FC_NITMAX = 40 set_parameters()", 0.0f, 20.0f, 1.0f,
       2.4f, 0.0f, 0.0f, 1.0f, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    ASSERT_EQ(control().fe_contr_flag, 0);
    ASSERT_EQ(run(c.script), "");
    ASSERT_EQ(dispatch("reset_angle").status, 0);
    EXPECT_EQ(fe().perm_mode, c.perm_mode);
    EXPECT_EQ(state().calc.solver->permode, static_cast<int>(c.perm_mode));
    EXPECT_EQ(state().calc.solver->maxit, c.maxit);
    EXPECT_EQ(fe().num_flines, c.num_flines);
    EXPECT_EQ(fe().fline_dens, c.fline_dens);
    EXPECT_FLOAT_EQ(fe().b_max, c.b_max);
    EXPECT_FLOAT_EQ(fe().b_min, c.b_min);
    EXPECT_EQ(fe().con_hdcopy, c.con_hdcopy);
    EXPECT_EQ(fe().el_order_ag, c.el_order_ag);
    // A later run finds them established and leaves them as they are.
    ASSERT_EQ(dispatch("reset_angle").status, 0);
    EXPECT_EQ(fe().perm_mode, c.perm_mode);
    EXPECT_EQ(state().calc.solver->permode, static_cast<int>(c.perm_mode));
  }
}

// A model read from its file has the FE control values the file holds: its first run lays no
// defaults over them, also after a new model has begun (which clears what the program knew of
// the models before). The values differ from the defaults (mode 1, 300 passes); the file holds
// no FE-contr-data set with a demagnetisation limit above 0.
TEST_F(RunModels, TheFirstRunOfALoadedModelKeepsTheFeControlValuesOfItsFile) {
  struct Case {
    const char* how;
    void (*set)();  // on the new model "t", before it is saved
  };
  const Case cases[] = {
      {"in the field calculation menu", [] {
         calc::SolverControl& sc = *state().calc.solver;
         sc.maxit = 57;
         sc.permode = 0;
         state().calc.fe_contr->num_nonl_it = 57.0f;
         state().calc.fe_contr->perm_mode = 0.0f;
       }},
      {"in the FE-contr-data sheet, with a demagnetisation limit of 0", [] {
         int group = 6, entry = 7;
         model::TplPar par{};
         model::TplGpar gpar{};
         model::TplIpar ipar{};
         ui::CadLabels labels;
         std::string title;
         ui::get_cad_param(group, entry, par, gpar, ipar, labels, 0, title, 0);
         par[0] = 0.0f;    // the demagnetisation limit
         par[11] = 57.0f;  // the nonlinear passes
         par[12] = 0.0f;   // the permeability mode
         ui::makro_data_sheet(group, entry, par, gpar, ipar, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    ASSERT_EQ(call(c.set), "");
    ASSERT_EQ(run("save_model('close') new_model_force('other', 'o') save_model('close') "
                  "load_model('t')"),
              "")
        << log();
    ASSERT_EQ(dispatch("reset_angle").status, 0);
    EXPECT_EQ(fe().perm_mode, 0.0f);
    EXPECT_EQ(fe().num_nonl_it, 57.0f);
    EXPECT_EQ(state().calc.solver->permode, 0);
    EXPECT_EQ(state().calc.solver->maxit, 57);
  }
}

// What the user enters in the field calculation menu of a new model holds through its first
// run, with the FE control defaults for what the menu does not edit. Each value entered differs
// from the defaults (300 passes, the permeability restored, a limit of 0.001 %).
TEST_F(RunModels, TheFirstRunKeepsTheFeControlValuesOfTheFieldCalculationMenu) {
  const auto terminal = quelm::test::install_fake_terminal();
  msk::mskinit("MFFIELDD");
  control().problem_type = kProblemMagnetostatic;
  int key = 0;
  std::string message;
  ASSERT_EQ(model::test::attach_steel_curve(file("M330.MC"), key, message), 0) << message;
  model::test::curve_region(key);
  ASSERT_EQ(control().fe_contr_flag, 0);

  ui::test::StageLog log("MFFIELDD");
  log.integer("MAXIT", 57).integer("RESPER", ui::kChoiceActual).real("MINE2M", 0.05);
  log.integer("REFINE", ui::kChoiceNoRefine);
  std::string text;
  for (const std::string& line : log.lines) text += line + "\n";
  quelm::test::write_file(file("field.MLO"), text);
  msk::mskclose_rlog();
  msk::open_mask("MFFIELDD", 0);
  msk::mskopen_rlog_file(file("field.MLO"));
  std::vector<int> menu;
  ASSERT_EQ(call([&] { ui::field_options_static(menu); }), "");
  ASSERT_TRUE(log.all_read());
  msk::mskclose_rlog();

  const calc::SolverControl& sc = *state().calc.solver;
  for (const char* when : {"the first run", "a later run"}) {
    SCOPED_TRACE(when);
    ASSERT_EQ(dispatch("reset_angle").status, 0);
    EXPECT_EQ(fe().num_nonl_it, 57.0f);
    EXPECT_EQ(sc.maxit, 57);
    EXPECT_EQ(fe().perm_mode, 0.0f);
    EXPECT_EQ(sc.permode, 0);
    EXPECT_FLOAT_EQ(fe().error_perm, 0.05f);
    EXPECT_FLOAT_EQ(sc.maxcop, 0.0005f);
    EXPECT_EQ(fe().hc_min, 95.0f);  // the demagnetisation limit of the defaults
    EXPECT_EQ(fe().num_flines, 20.0f);
  }
}

TEST_F(RunModels, CalcFieldSReturnsThePassesOfItsSolution) {
  ASSERT_EQ(run(slab_model()), "");
  state().calc.nonlin->max_nlit = 99;  // the dispatcher starts from 0
  const Outcome o = dispatch("calc_field_s");
  ASSERT_EQ(o.status, 0) << o.message;
  EXPECT_GE(o.result, 1);
  EXPECT_EQ(o.result, state().calc.nonlin->pass);
  EXPECT_NEAR(std::stod(eval("({induc_xy(20, 15)})[2]")), kSlabBx, 1e-5);
}

TEST_F(RunModels, TheCommandWarnsAndReturnsTheNegatedStatus) {
  qsl_state().failed_calcs = 0;
  ASSERT_EQ(run("r1 = run_models('connect_models')"), "");
  EXPECT_EQ(eval("r1"), "-1");
  // The warning in one line, with and without the trace line of the command.
  EXPECT_NE(log().find("\nWARNING: run_models(),  Name not found or not correct\n"),
            std::string::npos)
      << log();
  ASSERT_EQ(run("verbosity = 2 run_models('connect_models') verbosity = 1"), "");
  // The trace line is whole, with the name and the value, and the warning follows it whole.
  EXPECT_NE(log().find("Run CAD model connect_models: max_nlit=-1\n\nWARNING: run_models(),  "
                       "Name not found or not correct\n"),
            std::string::npos)
      << log();
  EXPECT_EQ(log().find("\n: max_nlit"), std::string::npos) << log();
  // A name of no calculation of this build is no failed calculation ...
  EXPECT_EQ(qsl_state().failed_calcs, 0);
  // ... one that ran and failed is.
  ASSERT_EQ(run(std::string(kRefusedFast) + " r2 = run_models('mult_cal_fast')"), "");
  EXPECT_EQ(eval("r2"), "-1");
  EXPECT_EQ(qsl_state().failed_calcs, 1);
  std::string message;
  EXPECT_EQ(run_models_direct("reset_angle", message), 0);
  EXPECT_EQ(message, "");
}

// Whatever a template sets in the FE control record of a new model holds through the model's
// first run: the defaults that run lays fill only the rest. Every template is built asking an
// air-gap element order of 2 (the defaults' is 1), which the templates that read it take.
class TemplateFeControlValues : public template_default_cases::TemplateDefaultBuild,
                                public ::testing::WithParamInterface<template_default_cases::Case> {};

TEST_P(TemplateFeControlValues, HoldThroughTheFirstRun) {
  ASSERT_EQ(control().fe_contr_flag, 0);
  ASSERT_EQ(run("m.el_order_ag = 2"), "");
  const calc::FeContrData before = *state().calc.fe_contr;
  build(GetParam());
  if (HasFatalFailure()) return;
  const calc::FeContrData built = *state().calc.fe_contr;
  ASSERT_EQ(logged("run_models('reset_angle')"), "");
  const calc::FeContrData& after = *state().calc.fe_contr;
  using F = calc::FeContrData;
  struct Field {
    const char* name;
    float F::*value;
  };
  constexpr Field kFields[] = {
      {"perm_mode", &F::perm_mode},       {"num_nonl_it", &F::num_nonl_it},
      {"num_flines", &F::num_flines},     {"hc_min", &F::hc_min},
      {"fline_dens", &F::fline_dens},     {"error_perm", &F::error_perm},
      {"el_order_ag", &F::el_order_ag},   {"con_hdcopy", &F::con_hdcopy},
      {"b_min", &F::b_min},               {"b_max", &F::b_max},
      {"allow_draw", &F::allow_draw},     {"intern_bndc", &F::intern_bndc},
      {"name_bch_log", &F::name_bch_log}, {"allow_demagn", &F::allow_demagn},
      {"st_size_move", &F::st_size_move},
  };
  for (const Field& f : kFields) {
    if (built.*f.value == before.*f.value) continue;
    EXPECT_EQ(after.*f.value, built.*f.value) << f.name << " set by the template";
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateFeControlValues,
                         ::testing::ValuesIn(template_default_cases::kCases),
                         template_default_cases::case_name);

}  // namespace run_models_test
}  // namespace quelm::qsl::test
