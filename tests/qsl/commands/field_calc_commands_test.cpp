// The single field calculation command: its argument forms and refusals, the iteration
// controls it sets for one run and puts back, the curve check, the frequency, and the
// flux linkage read from the solution, and windings fed by their flux or voltage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/errors.h"
#include "calc/solver/progress_sink.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_lu.h"
#include "calc/eval/winding_flux.h"
#include "model/db/db_record_change.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "qsl/commands/field_calc_commands.h"
#include "qsl/qsl_fixture.h"
#include "qsl/solved_block_model.h"

namespace quelm::qsl::test {
namespace {

// A 40 mm steel block inside a 120 mm air box with zero potential on its border, and a coil
// of 50 turns whose thin sides (2 mm x 20 mm) stand in the air on both sides of the block.
std::string block_model(const std::string& steel) {
  return std::string(kBlockInAirBox) + steel + "\n" + kAirBoxBorder;
}
constexpr const char* kCoil = kBlockCoil;

class FieldCalcTest : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  void expect_refused(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find("ERROR: " + error), std::string::npos) << code << "\n" << added;
  }
};

TEST_F(FieldCalcTest, RefusedArgumentsNameTheirFault) {
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"calc_field_single(1, 2)", "calc_field_single(), wrong number of arguments\n"},
      {"calc_field_single(1, 2, 3, 4, 5)", "calc_field_single(), wrong number of arguments\n"},
      {"calc_field_single(300, 'xyz', 1)",
       "calc_field_single(), unknown permeability mode (restored, actual)\n"},
      {"calc_field_single({permode = 'xyz'})",
       "calc_field_single(), unknown permeability mode (reset, actual)\n"},
      {"calc_field_single({check = 'maybe'})",
       "calc_field_single(), unknown type of internal check (all, auto, none)\n"},
      {"calc_field_single({maxit = 5, maxits = 3})",
       "calc_field_single(), argument table contains invalid entries, please check\n"},
      {"calc_field_single(0, 'reset', 1)",
       "calc_field_single(), maximum number of iteration (maxit) has to be greater than 0\n"},
      {"calc_field_single(300, 2, 1)", "calc_field_single(), invalid permeability mode (rmod)\n"},
      {"calc_field_single(300, 'reset', 0)",
       "calc_field_single(), minimum change of relative permeability (du_u0) has to be greater "
       "than 0\n"},
  };
  for (const Case& c : cases) expect_refused(c.code, c.error);
}

TEST_F(FieldCalcTest, ArgumentFormsGiveTheirSettings) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  struct Case {
    const char* call;
    const char* trace;
  };
  const Case cases[] = {
      {"calc_field_single(25, 'actual', 0.5)",
       "maxit=25, rmod=actual, cmod=2, du_u0=0.5%, f=0 Hz\n"},
      {"calc_field_single(25, 'restored', 0.5)",
       "maxit=25, rmod=restore, cmod=2, du_u0=0.5%, f=0 Hz\n"},
      {"calc_field_single({maxit = 300, maxcop = 0.01, permode = 'actual', check = 'none', "
       "freq = 0})",
       "maxit=300, rmod=actual, cmod=0, du_u0=0.01%, f=0 Hz\n"},
      {"calc_field_single({})", "maxit=1, rmod=restore, cmod=2, du_u0=0.1%, f=0 Hz\n"},
      {"calc_field_single()",
       "maxit=0, rmod=restore, cmod=2, du_u0=0.1%, f=0 Hz\n"
       "Single field calculation: using global FE control settings, f=0 Hz\n"},
  };
  ASSERT_EQ(run("verbosity = 2"), "");
  for (const Case& c : cases) {
    const std::size_t before = log().size();
    EXPECT_EQ(run(c.call), "") << c.call << log().substr(before);
    EXPECT_NE(log().substr(before).find(std::string("Single field calculation: ") + c.trace),
              std::string::npos)
        << c.call << "\n" << log().substr(before);
  }
}

TEST_F(FieldCalcTest, LinearModelIsSolvedInOnePassAndTheControlsComeBack) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  calc::SolverControl& sc = *state().calc.solver;
  sc.maxit = 7;
  sc.maxcop = 0.2f;
  sc.permode = 0;
  state().calc.fe_contr->num_nonl_it = 9.0f;
  ASSERT_EQ(run("passes = calc_field_single(25, 'reset', 1)"), "") << log();
  EXPECT_EQ(eval("passes"), "1");
  EXPECT_EQ(sc.maxit, 7);
  EXPECT_FLOAT_EQ(sc.maxcop, 0.2f);
  EXPECT_EQ(sc.permode, 0);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->num_nonl_it, 9.0f);
  // The coil drives flux through the block: the solution is there for the evaluations.
  ASSERT_EQ(run("b, bx, by = induc_xy(20, 20)"), "");
  EXPECT_GT(std::stod(eval("b")), 0.01);
}

TEST_F(FieldCalcTest, SteelCurveMakesTheSolutionIterateWithinMaxit) {
  ASSERT_EQ(run(block_model("def_mat_fm_nlin(20, 20, 4, 'M330.MC', 100)") + kCoil), "")
      << log();
  ASSERT_EQ(run("verbosity = 2\n"
                "passes = calc_field_single({maxit = 25, maxcop = 0.5, permode = 'reset'})"),
            "")
      << log();
  const int passes = std::stoi(eval("passes"));
  EXPECT_GT(passes, 1);
  EXPECT_LE(passes, 25);
  EXPECT_NE(log().find("Single field calculation: maxit=25, rmod=restore, cmod=2, du_u0=0.5%, "
                       "f=0 Hz\n"),
            std::string::npos)
      << log();
  EXPECT_NE(log().find("  > Number of nonlinear iterations: nlit=" + std::to_string(passes)),
            std::string::npos);
}

TEST_F(FieldCalcTest, CurveCheckReadsTheCurvesUnlessSwitchedOff) {
  ASSERT_EQ(run(block_model("def_mat_fm_nlin(20, 20, 4, 'M330.MC', 100)") + kCoil), "")
      << log();
  std::filesystem::remove(file("M330.MC"));
  // Without the check the curves are not looked for; the solution runs.
  EXPECT_EQ(run("calc_field_single({maxit = 5, check = 'none'})"), "") << log();
  // With it, the missing curve file stops the command with the reader's advice.
  state().base.control->nonlin_flag = 1;
  expect_refused("calc_field_single({maxit = 5, check = 'all'})", "\ncalc_field_single(),\n");
}

TEST_F(FieldCalcTest, ModelWithoutSourcesIsAScriptErrorThatSaysSo) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)")), "") << log();
  state().calc.solver->maxit = 7;
  state().calc.fe_contr->num_nonl_it = 9.0f;
  control().problem_type = kProblemMagnetostatic;
  expect_refused("calc_field_single(20, 'reset', 1)",
                 "\ncalc_field_single(),\n Field calculation failed, status 308\n");
  EXPECT_EQ(state().calc.solver->maxit, 7);
  EXPECT_FLOAT_EQ(state().calc.fe_contr->num_nonl_it, 9.0f);
  EXPECT_EQ(control().problem_type, kProblemMagnetostatic);
  expect_refused("calc_field_single()",
                 "\ncalc_field_single(),\n Field calculation failed, status 308\n"
                 "Model has no field sources: v-potential, currents or magnetization");
}

// A quarter of a magnet ring (a sector of the polar system), the potential held on its outer
// arc: a side without any condition lets the field lines cross it at right angles, which is
// not the pole pitch it stands for. The solution goes on and says so, naming the sides; sides
// with a condition, or coupled with each other, are not named.
TEST_F(FieldCalcTest, ASectorWithOpenSidesIsSolvedWithAWarning) {
  constexpr const char* kQuarter =
      "global_unit('mm') cosys('polar') ndt(4)\n"
      "nc_line(20, 0, 30, 0, 0) nc_line(30, 0, 40, 0, 0) nc_circle(40, 0, 0, 40, 0)\n"
      "nc_line(0, 40, 0, 30, 0) nc_line(0, 30, 0, 20, 0)\n"
      "nc_circle(20, 0, 0, 20, 0) nc_circle(30, 0, 0, 30, 0)\n"
      "create_mesh()\n"
      "local x, y = pd2c(25, 45) def_mat_pm(x, y, 'red', 1.0, 1.05, 45, 'parallel', 100)\n"
      "def_bcond_vpo(40, 0, 0, 40)\n";
  struct Case {
    const char* sides;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"", "both sides of the sector model without a boundary condition"},
      {"def_bcond_vpo(20, 0, 40, 0)", "a side of the sector model without a boundary condition"},
      {"def_bcond(20, 0, 40, 0, 0, 40, 0, 20, 'neg')", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sides);
    ASSERT_EQ(run("close_model()\nnew_model_force('quarter', 'quarter ring')\n" + std::string(kQuarter) +
                  c.sides),
              "")
        << log();
    const std::size_t before = log().size();
    ASSERT_EQ(run("calc_field_single({maxit = 5, maxcop = 0.05, permode = 'reset'})"), "") << log();
    const std::string added = log().substr(before);
    const std::string prefix = "WARNING: calc_field_single(), ";
    if (*c.warning == '\0') {
      EXPECT_EQ(added.find(prefix), std::string::npos) << added;
    } else {
      EXPECT_NE(added.find(prefix + c.warning), std::string::npos) << added;
    }
  }
}

TEST_F(FieldCalcTest, FrequencySolvesTheTimeHarmonicFieldAndTheProblemTypeComesBack) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  control().problem_type = kProblemMagnetostatic;
  ASSERT_EQ(run("calc_field_single()\n"
                "b0 = induc_xy(20, 20)"),
            "")
      << log();
  // Without conductivity the field at 50 Hz is the static field of the peak current.
  ASSERT_EQ(run("calc_field_single(50)\n"
                "b50 = induc_xy(20, 20)"),
            "")
      << log();
  EXPECT_EQ(control().problem_type, kProblemMagnetostatic);
  EXPECT_NEAR(control().field_freq, 2.0 * M_PI * 50.0, 1e-3);
  EXPECT_NEAR(std::stod(eval("b50")), std::stod(eval("b0")), 1e-4 * std::stod(eval("b0")));
  EXPECT_NE(log().find("Magnetodynamic calculation requested (f>0), setting problem "
                       "temporarily to \"mag_dynamic\""),
            std::string::npos)
      << log();
}

// An internal error inside the time-harmonic solution (here thrown by the progress sink)
// leaves the problem type as it was before the call, as a solution that ends does.
TEST_F(FieldCalcTest, AnInternalErrorInsideTheTimeHarmonicSolutionLeavesTheProblemType) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  control().problem_type = kProblemMagnetostatic;
  struct Failing : calc::ProgressSink {
    void iteration(const calc::FieldIterValues&) override {
      QUELM_THROW(RuntimeException, "a pass that cannot go on");
    }
  };
  state().calc.progress = std::make_unique<Failing>();
  std::string message;
  EXPECT_THROW(calc_field_single_direct(10, 0, 0.01f, 1, static_cast<float>(2.0 * M_PI * 50.0),
                                        message),
               RuntimeException);
  EXPECT_EQ(control().problem_type, kProblemMagnetostatic);
}

// What the time-harmonic solution switches for its run comes back when an internal error ends
// it: the problem type, the coordinate system of a polar model (solved in x-y) and the
// iteration controls of the call.
TEST_F(FieldCalcTest, AnInternalErrorInsideTheTimeHarmonicSolutionPutsBackWhatItSwitched) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  struct Failing : calc::ProgressSink {
    void iteration(const calc::FieldIterValues&) override {
      QUELM_THROW(RuntimeException, "a pass that cannot go on");
    }
  };
  struct Case {
    int problem;
    int coord;
  };
  const Case cases[] = {{kProblemMagnetostatic, kCoordPolar},
                        {kProblemMagnetodynamic, kCoordPolar},
                        {kProblemMagnetodynamic, kCoordCartesian}};
  calc::SolverControl& sc = *state().calc.solver;
  for (const Case& c : cases) {
    control().problem_type = c.problem;
    control().coord_system = c.coord;
    sc.maxit = 7;
    sc.permode = 1;
    state().calc.progress = std::make_unique<Failing>();
    std::string message;
    EXPECT_THROW(calc_field_single_direct(10, 0, 0.01f, 1,
                                          static_cast<float>(2.0 * M_PI * 50.0), message),
                 RuntimeException);
    EXPECT_EQ(control().problem_type, c.problem) << c.problem << " " << c.coord;
    EXPECT_EQ(control().coord_system, c.coord) << c.problem << " " << c.coord;
    EXPECT_EQ(sc.maxit, 7) << c.problem << " " << c.coord;
    EXPECT_EQ(sc.permode, 1) << c.problem << " " << c.coord;
  }
}

TEST_F(FieldCalcTest, SteelCurveMakesTheTimeHarmonicSolutionIterateToTheStaticPeakField) {
  ASSERT_EQ(run(block_model("def_mat_fm_nlin(20, 20, 4, 'M330.MC', 100)") + kCoil), "")
      << log();
  ASSERT_EQ(run("calc_field_single({maxit = 40, maxcop = 0.1, permode = 'reset'})\n"
                "b0 = induc_xy(20, 20)"),
            "")
      << log();
  const long analyses = calc::sparse_lu_analyses();
  const long factorisations = calc::sparse_lu_factorisations();
  ASSERT_EQ(run("passes = calc_field_single({maxit = 40, maxcop = 0.1, permode = 'reset', "
                "freq = 50})\n"
                "b50 = induc_xy(20, 20)"),
            "")
      << log();
  // Nothing conducts, so every phasor is real: the effective reluctivity of the peak flux
  // density is the static curve's, and the field is the static field of the peak current.
  const int passes = std::stoi(eval("passes"));
  EXPECT_GT(passes, 2);
  EXPECT_LT(passes, 40);
  // The passes on one mesh share one analysis of the pattern; each pass factorises anew.
  EXPECT_EQ(calc::sparse_lu_analyses() - analyses, 1);
  EXPECT_EQ(calc::sparse_lu_factorisations() - factorisations, passes);
  const double b0 = std::stod(eval("b0"));
  EXPECT_GT(b0, 0.01);
  EXPECT_NEAR(std::stod(eval("b50")), b0, 0.02 * b0);
}

TEST_F(FieldCalcTest, FluxLinkageOfTheCoilIsTurnsTimesTheFluxBetweenItsSides) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil), "") << log();
  ASSERT_EQ(run("calc_field_single()\n"
                "psi, psi_im, zero = flux_winding_wk(1)\n"
                // By integrated from the middle of one coil side to the middle of the other,
                // averaged over the height of the sides.
                "phi = 0\n"
                "for y = 11, 29, 2 do\n"
                "  for x = -20 + 0.125, 60, 0.25 do\n"
                "    local _, _, by = induc_xy(x, y)\n"
                "    phi = phi + by * 0.25e-3 / 10\n"
                "  end\n"
                "end\n"),
            "")
      << log();
  const double psi = std::stod(eval("psi")) * 1000.0;  // per metre of stack
  const double phi = std::stod(eval("phi"));
  EXPECT_EQ(eval("zero"), "0");
  EXPECT_GT(std::fabs(phi), 0.0);
  EXPECT_NEAR(std::fabs(psi), 50.0 * std::fabs(phi), 0.03 * 50.0 * std::fabs(phi));
}

// A winding switched to flux feeding and given the flux linkage of its current carries that
// current again, and switched back to current feeding it carries its own current again: the
// coil sides keep no current density of the other kind of feeding.
TEST_F(FieldCalcTest, AWindingSwitchedBetweenCurrentAndFluxFeedingCarriesWhatItIsGiven) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil +
                "calc_field_single()\n"
                "psi = flux_winding_wk(1)\n"
                "change_wdg_type(1, 'wire', 'flux')\n"
                "def_volt_wdg(1, psi * 1000)\n"
                "calc_field_single()\n"
                "fed_by_flux = get_wdg_data('cur', 1)\n"
                "change_wdg_type(1, 'wire', 'current')\n"
                "calc_field_single()\n"
                "psi_back = flux_winding_wk(1)\n"),
            "")
      << log();
  const double psi = std::stod(eval("psi"));
  ASSERT_GT(std::fabs(psi), 0.0);
  EXPECT_NEAR(std::stod(eval("fed_by_flux")), 40.0, 0.01 * 40.0);
  EXPECT_NEAR(std::stod(eval("psi_back")), psi, 1e-3 * std::fabs(psi));
}

// A flux-fed winding given a current (the start current of a run in time, say) keeps its coil
// sides free of current density: the static solution finds its current from its flux alone.
TEST_F(FieldCalcTest, ACurrentGivenToAFluxFedWindingDoesNotFeedItsCoilSides) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil +
                "calc_field_single()\n"
                "psi = flux_winding_wk(1)\n"
                "change_wdg_type(1, 'wire', 'flux')\n"
                "def_curr_wb(1, 10)\n"
                "def_volt_wdg(1, psi * 1000)\n"
                "calc_field_single()\n"
                "after_wb = get_wdg_data('cur', 1)\n"
                "def_curr_wdg(1, 10)\n"
                "def_volt_wdg(1, psi * 1000)\n"
                "calc_field_single()\n"
                "after_wdg = get_wdg_data('cur', 1)\n"),
            "")
      << log();
  EXPECT_NEAR(std::stod(eval("after_wb")), 40.0, 0.01 * 40.0);
  EXPECT_NEAR(std::stod(eval("after_wdg")), 40.0, 0.01 * 40.0);
}

// A winding of individual turns (winding turns 0, each coil side its own) is fed by its flux or
// its voltage as one of uniform turns is: given the flux linkage its current gives (at 50 Hz
// the voltage j omega psi), it carries that current again. The script command keeps the
// winding's voltage as given and gives each coil side the voltage per turn, the voltage over
// the winding's turns per coil side (15 for coil sides of 10 and 20).
TEST_F(FieldCalcTest, AWindingOfIndividualTurnsIsFedByItsFluxOrVoltage) {
  struct Case {
    float wdg_turns;
    int go, ret;     // the coil sides' own turns
    float per_side;  // the winding's turns per coil side (by hand)
    const char* kind;
    double freq;     // Hz
  };
  const Case cases[] = {
      {50.0f, 0, 0, 50.0f, "flux", 0.0},       // uniform turns
      {0.0f, 50, 50, 50.0f, "flux", 0.0},      // individual turns, as many on each side
      {0.0f, 10, 20, 15.0f, "flux", 0.0},      // individual turns of their own
      {0.0005f, 10, 20, 15.0f, "flux", 0.0},   // winding turns below 0.001: individual
      {50.0f, 0, 0, 50.0f, "voltage", 50.0},
      {0.0f, 50, 50, 50.0f, "voltage", 50.0},
      {0.0f, 10, 20, 15.0f, "voltage", 50.0},
  };
  for (const Case& c : cases) {
    const std::string at = std::to_string(c.wdg_turns) + " " + std::to_string(c.go) + " " +
                           std::to_string(c.ret) + " " + c.kind;
    ASSERT_EQ(run("new_model_force('turns', 'individual turns')\n" +
                  block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil),
              "")
        << at << log();
    model::change_wb(1, [&](model::WbFields& f) { f.nturns = c.wdg_turns; });
    std::vector<std::int32_t> sides;
    model::get_wb_sr(1, sides);
    ASSERT_EQ(sides.size(), 2u) << at;
    model::change_sr(sides[0], [&](model::SrFields& f) { f.nturns = c.go; });
    model::change_sr(sides[1], [&](model::SrFields& f) { f.nturns = c.ret; });
    const std::string solve = "calc_field_single({maxit = 1, permode = 'reset', freq = " +
                              std::to_string(c.freq) + "})\n";
    const std::string omega = std::to_string(2.0 * M_PI * c.freq);
    const std::string fed =
        run("def_curr_wdg(1, 40)\n" + solve +
            "psi, psi_im = flux_winding_wk(1)\n"
            "change_wdg_type(1, 'wire', '" + c.kind + "')\n" +
            // At 50 Hz the voltage j omega psi (per metre of stack, as the flux).
            (c.freq == 0.0
                 ? std::string("u, u_im = psi * 1000, 0\n")
                 : "u, u_im = -" + omega + " * psi_im * 1000, " + omega + " * psi * 1000\n") +
            "def_volt_wdg(1, u, u_im)\n" + solve + "cur, cur_im = get_wdg_data('cur', 1)\n");
    EXPECT_EQ(fed, "") << at;
    if (!fed.empty()) {
      ASSERT_EQ(run("close_model()\n"), "") << at << log();
      continue;
    }
    ASSERT_GT(std::fabs(std::stod(eval("psi"))), 0.0) << at;
    EXPECT_NEAR(std::stod(eval("cur")), 40.0, 0.01 * 40.0) << at;
    EXPECT_NEAR(std::stod(eval("cur_im")), 0.0, 0.01 * 40.0) << at;
    const model::WbFields w = model::read_wb_fields(1);
    EXPECT_FLOAT_EQ(w.volt_re, std::stof(eval("u"))) << at;
    EXPECT_FLOAT_EQ(w.volt_im, std::stof(eval("u_im"))) << at;
    for (std::int32_t sr : sides) {
      const model::SrFields s = model::read_sr_fields(sr);
      EXPECT_FLOAT_EQ(s.volt_re * c.per_side, w.volt_re) << at << " side " << sr;
      EXPECT_FLOAT_EQ(s.volt_im * c.per_side, w.volt_im) << at << " side " << sr;
    }
    ASSERT_EQ(run("close_model()\n"), "") << at << log();
  }
  // Coil sides without turns of their own in a winding of individual turns: no voltage per
  // turn, and nothing is changed.
  ASSERT_EQ(run("new_model_force('turns', 'no turns')\n" +
                block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil),
            "")
      << log();
  model::change_wb(1, [](model::WbFields& f) { f.nturns = 0.0f; });
  std::vector<std::int32_t> sides;
  model::get_wb_sr(1, sides);
  for (std::int32_t sr : sides) model::change_sr(sr, [](model::SrFields& f) { f.nturns = 0; });
  expect_refused("def_volt_wdg(1, 5)", "def_volt_wdg(), Winding has no turns");
  EXPECT_EQ(model::read_wb_fields(1).volt_re, 0.0f);
}

// The routine gives the linkage per millimetre of axial length; the command gives it per script
// unit of length, worked out in double and rounded once: with the start value of the unit
// (0.001 exactly) the routine's value itself, with the unit m the linkage per metre (a thousand
// times the figure per millimetre, so that times the armature length in m it is the armature's
// linkage), with cm ten times it. Before, the unit m gave a millionth of the figure per metre.
TEST_F(FieldCalcTest, FluxLinkageIsPerScriptUnitOfLengthRoundedOnce) {
  ASSERT_EQ(run(block_model("def_mat_fm(20, 20, 'blue', 1000, 100)") + kCoil +
                "calc_field_single()\n"),
            "")
      << log();
  float raw = 0.0f, raw_im = 0.0f;
  ASSERT_EQ(call([&] { calc::lua_flux_winding_wk(1, raw, raw_im); }), "");
  ASSERT_NE(raw, 0.0f);
  const struct {
    const char* unit;
    double mm_per_unit;
  } cases[] = {{"0.001", 1.0}, {"'mm'", 1.0}, {"'cm'", 10.0}, {"'m'", 1000.0}};
  for (const auto& c : cases) {
    ASSERT_EQ(run(std::string("global_unit(") + c.unit + ")\npsi = flux_winding_wk(1)\n"), "")
        << log();
    const double psi = std::stod(eval("string.format('%.17g', psi)"));
    EXPECT_NEAR(psi, raw * c.mm_per_unit, 1e-6 * std::abs(raw * c.mm_per_unit)) << c.unit;
    const double metres = qsl_state().unit_of_length;
    EXPECT_EQ(psi, static_cast<double>(static_cast<float>(static_cast<double>(raw) * metres /
                                                          0.001)))
        << c.unit;
    if (metres == 0.001) {
      EXPECT_EQ(psi, static_cast<double>(raw)) << c.unit;
    }
  }
}

}  // namespace
}  // namespace quelm::qsl::test
