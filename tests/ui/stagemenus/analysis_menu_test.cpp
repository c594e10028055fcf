// The evaluation stage and the field stage played from input logs on two long conductors of
// opposite 1000 A, 50 mm apart, in a large box of air (a winding of one turn over both): the
// flux linkage of the winding is twice the magnetic energy over the current (the energy of a
// linear field); the energy of the whole model is the field energy of the solution; the flux
// density midway is 2 mu0 I / (2 pi 25 mm) = 0.016 T; the force on a conductor is
// mu0 I^2 / (2 pi d) = 4 N/m; and the rules of the menus: EXIT at once deletes the list file
// and leaves the journal alone, the flux menu's kind codes, the load-case texts, the curve
// colour of the induction item, QUIT of the field menu drops the results and SAVE keeps them.
#include "ui/stagemenus/analysis_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/colour_plot.h"
#include "calc/fieldplot/field_plot_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "calc/field_models.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/grx_file.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "stage_menu_log.h"
#include "two_conductors.h"
#include "ui/field_masks.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/field_stage_menu.h"
#include "ui/stagemenus/flux_inductance_menu.h"
#include "ui/stagemenus/point_flux_density.h"
#include "ui/stagemenus/region_selection.h"

namespace quelm::ui {
namespace analysis_menu_test {
namespace {

using namespace test::two_conductors;  // NOLINT(google-build-using-namespace)

constexpr double kCurrent = 1000.0;
constexpr int kMestresQuit = 16;  // QUIT / RETURN of the loads menu

class EvalMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFEVAL");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("eval.I7"));
    test::open_tmp_unit(dir);
    state().base.messages = std::make_unique<Recorded>(messages);
    state().calc.progress = make_field_mask_progress();
    // The journal of evaluations is open: what the comment step appends lands in it.
    io::FileUnits& u = *state().io.file_units;
    io::file_open(dir.file("eval_01.LIS"), io::kFormText, io::kModeNew, u.list_unit);
    u.list_open = 1;
  }
  void TearDown() override {
    io::FileUnits& u = *state().io.file_units;
    if (u.list_unit > 0) io::file_close_keep(u.list_unit);
    u.list_open = 0;
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  // The conductors, solved, and the winding of one turn over both (after the solution, so
  // that the sources are the current densities of the regions).
  void conductors() {
    const std::vector<double> xs = lines();
    grid = magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, kJ}, {1.0f, -kJ}}, material);
    ASSERT_EQ(magstat::test::solve_linear(kCoordCartesian), 0);
    winding = magstat::test::winding({{grid.se[kPlus], 1}, {grid.se[kMinus], -1}}, 1.0f);
  }
  static void comment(test::StageLog& log) {
    log.lines.emplace_back("MFLTEXT 21 22  1 80");
    log.lines.emplace_back("  . TEXT   ---" + std::string(57, ' ') + " <RETURN>    0");
  }
  std::string journal() const {
    io::FileUnits& u = *state().io.file_units;
    io::file_endfile(u.list_unit);
    return quelm::test::read_file(dir.file("eval_01.LIS"));
  }
  // The real value shown in the field of MFEVAL at (row, col), 11 wide.
  static double shown(int row, int col) {
    return std::stod(screen_row(row).substr(static_cast<std::size_t>(col - 1), 11));
  }
  bool said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
  magstat::test::Model grid;
  int winding = 0;
};

// The flux of the winding (FLUXLI, region type Winding, one pick in the plus conductor) and the
// energy of the whole model (VOLTGE, Total): psi = 2 W / I within 0.5 %; W is the field energy of
// the solution per millimetre. The flux and the comment went into the journal.
TEST_F(EvalMenu, TheWindingFluxIsTwiceTheEnergyOverTheCurrent) {
  conductors();
  test::StageLog log("MFEVAL");
  log.menu(kEvalFlux).menu(kFluxSelf).integer("REG01", 1).pick(-0.025, 0.0).menu(kFluxExit);
  comment(log);
  log.menu(kEvalEnergy).integer("REGIOE", kRegionTotal);
  log.menu(kEvalExit);
  log.play(dir, "flux.MLO");
  int choice = 0;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(choice, kEvalEnergy) << "the next visit proposes the last evaluation";

  model::WbFields w;
  int key = winding;
  model::read_wb(model::kByKey, key, w);
  const double psi_mm = 0.001 * w.volt_re;  // Vs/mm
  const double energy_mm = shown(17, 26);   // J/mm
  ASSERT_GT(psi_mm, 0.0);
  EXPECT_NEAR(psi_mm, 2.0 * energy_mm / kCurrent, 0.005 * psi_mm);
  EXPECT_NEAR(energy_mm, 0.001 * magstat::test::field_energy(), 0.005 * energy_mm);
  const std::string text = journal();
  EXPECT_NE(text.find("---"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(dir.file(".LTP"))) << "EXIT deletes the list file";
}

// The flux menu tells the field held, not the problem type: a static field read under the
// time-harmonic type (set for the next solution, its frequency 0) is a static one, announced as
// such, without the note of a time-harmonic field solved at 0 Hz.
TEST_F(EvalMenu, TheFluxMenuTellsTheStaticFieldHeldUnderTheTimeHarmonicType) {
  struct Case {
    const char* name;
    int problem;  // the problem type set after the static solution
  };
  const Case cases[] = {
      {"magnetostatic type", kProblemMagnetostatic},
      {"time-harmonic type set afterwards", kProblemMagnetodynamic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    conductors();
    control().problem_type = c.problem;
    control().field_freq = 0.0f;
    test::StageLog log("MFEVAL");
    log.menu(kEvalFlux).menu(kFluxSelf).integer("REG01", 1).pick(-0.025, 0.0).menu(kFluxExit);
    comment(log);
    log.menu(kEvalExit);
    log.play(dir, "flux.MLO");
    int choice = 0;
    fem_analys(choice);
    EXPECT_TRUE(log.all_read());
    EXPECT_TRUE(said(" Compute flux leakage/self-inductance with two regions or one w.coil:"));
    EXPECT_FALSE(said("Frequency = 0: Flux, Inductance computed"));
    control().problem_type = kProblemMagnetostatic;
  }
}

// The flux density midway between the conductors (INDUC, one point), written to the journal by
// PRINT: |B| = 0.016 T within 3 %.
TEST_F(EvalMenu, TheFluxDensityMidwayIsThatOfTwoLineCurrents) {
  conductors();
  test::StageLog log("MFEVAL");
  log.menu(kEvalInduction).pick(0.0, 0.0015).stop();
  log.menu(kEvalPrint);
  comment(log);
  log.menu(kEvalExit);
  log.play(dir, "induc.MLO");
  int choice = 1;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read());
  const std::string text = journal();
  const std::size_t head = text.find("Induction B in [T]:");
  ASSERT_NE(head, std::string::npos) << text;
  // The point's line: x, y, Bx, By, Btotal, mue-rel, tab-separated.
  std::size_t at = text.find("\n", text.find("Btotal", head)) + 1;
  std::vector<double> v;
  std::string line = text.substr(at, text.find('\n', at) - at);
  for (std::size_t p = 0; p < line.size();) {
    const std::size_t q = line.find('\t', p);
    v.push_back(std::stod(line.substr(p, q - p)));
    if (q == std::string::npos) break;
    p = q + 1;
  }
  ASSERT_EQ(v.size(), 6u) << line;
  const double mu0 = 4e-7 * M_PI;
  const double exact = 2.0 * mu0 * kCurrent / (2.0 * M_PI * 0.025);
  EXPECT_NEAR(exact, 0.016, 1e-6);
  EXPECT_NEAR(v[4], exact, 0.03 * exact);
  EXPECT_NEAR(v[5], 1.0, 1e-3);
}

// FORTOR runs the force and torque menu: the force on the right-hand conductor by the Maxwell
// stress along a rectangle round it is 4 N/m, shown per millimetre.
TEST_F(EvalMenu, TheForceItemGivesTheForceBetweenTheConductors) {
  conductors();
  test::StageLog log("MFEVAL");
  log.menu(kEvalForce).menu(kForceForce);
  log.pick(0.013125, -0.011875).pick(0.036875, -0.011875).pick(0.036875, 0.011875);
  log.pick(0.013125, 0.011875).stop();
  log.menu(kForceQuit).menu(kEvalExit);
  log.play(dir, "force.MLO");
  int choice = 1;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read());
  const float force = state().ui.field_masks->force.forcet;
  const double analytic = 2e-7 * kCurrent * kCurrent / kDistance;
  EXPECT_NEAR(force, 0.001 * analytic, 0.02 * 0.001 * analytic);
}

// EXIT at once: the list file is gone and the journal has nothing new.
TEST_F(EvalMenu, ExitAtOnceDeletesTheListFileAndLeavesTheJournal) {
  conductors();
  test::StageLog log("MFEVAL");
  log.menu(kEvalExit);
  log.play(dir, "exit.MLO");
  int choice = 0;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(choice, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.file(".LTP")));
  EXPECT_EQ(journal(), "");
}

// The item that the next visit proposes is the last evaluation run, the losses among them; the
// point item, the comment alone and CUT change nothing.
TEST_F(EvalMenu, TheNextVisitProposesTheLastEvaluation) {
  conductors();
  struct Case {
    const char* name;
    void (*items)(test::StageLog&);
    int proposed;
  };
  constexpr int kLossReturn = 2;  // RETURN of the loss menu
  const Case cases[] = {
      {"losses", [](test::StageLog& l) { l.menu(kEvalLosses).menu(kLossReturn); comment(l); }, kEvalLosses},
      {"losses, then the comment alone",
       [](test::StageLog& l) {
         l.menu(kEvalLosses).menu(kLossReturn);
         comment(l);
         l.menu(kEvalPrint);
         comment(l);
         l.menu(kEvalCut);
       },
       kEvalLosses},
      {"energy, then points",
       [](test::StageLog& l) {
         l.menu(kEvalEnergy).integer("REGIOE", kRegionTotal);
         l.menu(kEvalInduction).pick(0.0, 0.0015).stop();
       },
       kEvalEnergy},
  };
  for (const Case& c : cases) {
    test::StageLog log("MFEVAL");
    c.items(log);
    log.menu(kEvalExit);
    log.play(dir, "last.MLO");
    int choice = 1;
    fem_analys(choice);
    EXPECT_TRUE(log.all_read()) << c.name;
    EXPECT_EQ(choice, c.proposed) << c.name;
  }
}

// A range of two points encloses nothing: no energy is computed.
TEST_F(EvalMenu, ARangeOfTwoPointsGivesNoEnergy) {
  conductors();
  test::StageLog log("MFEVAL");
  log.menu(kEvalEnergy).integer("REGIOE", kRegionRange);
  log.pick(-0.03, -0.005).pick(-0.02, 0.005).stop();
  log.menu(kEvalExit);
  log.play(dir, "range.MLO");
  int choice = 1;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(screen_row(17).substr(25, 11), std::string(11, ' '));
}

// CAREA times the constant: a range of 30 mm x 30 mm drawn round the plus conductor along the
// grid lines (900 mm^2), and the plus conductor's subregion pointed at (100 mm^2). The list
// file, rewound for the area, holds the area lines alone when PRINT appends it to the journal,
// not what the point item wrote there before.
TEST_F(EvalMenu, TheAreaItemGivesTheConductorsAreaTimesTheConstant) {
  struct Case {
    const char* name;
    int type;
    double constant;
    double area;  // mm^2
  };
  for (const Case& c : {Case{"range", kRegionRange, 2.0, 900.0},
                        Case{"subregion", kRegionSubregion, 3.0, 100.0}}) {
    SCOPED_TRACE(c.name);
    conductors();
    test::StageLog log("MFEVAL");
    log.menu(kEvalInduction).pick(0.0, 0.0015).pick(0.0, 0.0025).pick(0.0, 0.0035).stop();
    log.menu(kEvalArea).integer("REGTYP", c.type).real("CONST", c.constant);
    if (c.type == kRegionRange) {
      log.pick(-0.0402, -0.0152).pick(-0.0402, 0.0152).pick(-0.0098, 0.0152);
      log.pick(-0.0098, -0.0152).stop();
    } else {
      log.pick(-0.025, 0.0).stop();
    }
    log.menu(kEvalPrint);
    comment(log);
    log.menu(kEvalExit);
    log.play(dir, "area.MLO");
    int choice = 1;
    fem_analys(choice);
    EXPECT_TRUE(log.all_read());
    EXPECT_NEAR(shown(18, 26), c.constant * c.area, 1e-3 * c.constant * c.area);
    // What this pass appended: the journal after its last comment.
    const std::string all = journal();
    const std::string text = all.substr(all.rfind("\n---\n"));
    EXPECT_NE(text.find("Constans * Area in [mm**2] of"), std::string::npos) << text;
    EXPECT_EQ(text.find("Induction B in [T]:"), std::string::npos) << text;
  }
}

// The energy item proposes the region type of the last evaluation for the regions a pointer
// picks one by one; after an element or the whole model it proposes the winding.
TEST_F(EvalMenu, TheEnergyItemProposesWindingAfterElementOrTotal) {
  conductors();
  struct Case {
    int before;
    const char* proposed;
  } cases[] = {{kRegionSubregion, " Subregion     "},
               {kRegionRange, " Range         "},
               {kRegionElement, "Winding        "},
               {kRegionTotal, "Winding        "}};
  for (const Case& c : cases) {
    eval_menu_state().region_type = c.before;
    test::StageLog log("MFEVAL");
    log.menu(kEvalEnergy).integer("REGIOE", kRegionTotal);
    log.menu(kEvalExit);
    log.play(dir, "proposal.MLO");
    sent.clear();
    int choice = 1;
    fem_analys(choice);
    EXPECT_TRUE(log.all_read()) << c.before;
    EXPECT_NE(sent.find(c.proposed), std::string::npos) << c.before;
    EXPECT_EQ(sent.find(" Element       "), std::string::npos) << c.before;
    EXPECT_EQ(eval_menu_state().region_type, kRegionTotal) << "EXIT keeps the type chosen";
  }
}

// The colour gradation of the whole model by the flux density (26 levels) has the current marks
// drawn in colour 3 over it; once the item has asked for its vectors, marks drawn later (in
// other stages too) are in their own colours again.
TEST_F(EvalMenu, TheColourGradationGivesTheCurrentMarksBackTheirColours) {
  conductors();
  grf::view().colour_plot_26 = 0;
  test::StageLog log("MFEVAL");
  log.menu(kEvalPaint);
  log.menu(1).integer("REGION", kGradTotal).integer("RANGE", 1);
  log.menu(kEvalExit);
  log.play(dir, "paint.MLO");
  int choice = 1;
  fem_analys(choice);
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  EXPECT_EQ(choice, kEvalPaint);
  EXPECT_EQ(grf::view().colour_plot_26, 0);
  calc::field_plots().gradation = calc::ColourGradation{};
}

TEST(EvalMenuTables, TheFluxMenuKindCodesGoBothWays) {
  const int kinds[] = {7, 6, 5, 1, 0, 11};
  for (int entry = 1; entry <= 6; ++entry) {
    EXPECT_EQ(flux_kind_of_entry(entry), kinds[entry - 1]);
    EXPECT_EQ(flux_entry_of_kind(kinds[entry - 1]), entry);
  }
  EXPECT_EQ(flux_entry_of_kind(3), 0);
  const int kinds2[] = {1, 0, 11};
  for (int entry = 1; entry <= 3; ++entry) EXPECT_EQ(flux_kind_of_entry2(entry), kinds2[entry - 1]);
  struct Case {
    int kind, entry;
  };
  for (const Case c : {Case{1, 1}, {0, 2}, {5, 3}, {6, 3}, {7, 3}, {11, 3}, {2, 0}, {-1, 0}})
    EXPECT_EQ(flux_entry2_of_kind(c.kind), c.entry) << c.kind;
}

TEST(EvalMenuTables, TheLoadCaseTextsAndTheInductionCurveColour) {
  EXPECT_EQ(load_case_text(0.0f, 0.0f), " No load situation ");
  EXPECT_EQ(load_case_text(10.0f, 0.0f), " CURRENT BETA = 0  ");
  EXPECT_EQ(load_case_text(10.0f, 30.0f), " CURRENT BETA > 0  ");
  EXPECT_EQ(load_case_text(10.0f, -30.0f), " CURRENT BETA > 0  ");
  for (int background : {7, 15, 16}) EXPECT_EQ(induction_curve_colour(background), 8);
  for (int background : {0, 1, 8, 14}) EXPECT_EQ(induction_curve_colour(background), 7);
}

TEST(FieldStageTables, TheMeshQualityLine) {
  const std::string line = mesh_quality_line(0.98765f);
  EXPECT_EQ(line.size(), 70u);
  EXPECT_EQ(line.substr(0, 49), "Mesh quality [%]= (Element Ri/Ra < 0.15)   98.765");
  EXPECT_EQ(mesh_quality_line(1.0f).substr(40, 9), "  100.000");
}

// The field stage: a single solution kept by SAVE, dropped by QUIT; a time-harmonic model
// computes nothing with CALONE; OPTION ended at once leaves no watched element.
// The points are taken over the regions of the last colour gradation, painted again with its
// quantity; without a stored selection nothing is painted.
TEST_F(EvalMenu, ThePointItemRepaintsTheStoredColourGradation) {
  conductors();
  for (const bool stored : {true, false}) {
    calc::ColourGradation& g = calc::field_plots().gradation;
    g.quantity = 1;
    g.selection.clear();
    if (stored) g.selection = calc::get_all_ele_keys();
    calc::field_plots().colour_plot_quantity = 0;
    test::StageLog log("MFEVAL");
    log.menu(kEvalInduction).stop().menu(kEvalExit);
    log.play(dir, "repaint.MLO");
    int choice = 1;
    fem_analys(choice);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(calc::field_plots().colour_plot_quantity, stored ? 1 : 0) << stored;
  }
}

class FieldStage : public EvalMenu {
 protected:
  void unsolved() {
    const std::vector<double> xs = lines();
    grid = magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, kJ}, {1.0f, -kJ}}, material);
    magstat::test::set_linear_magnetostatic(kCoordCartesian);
  }
  // The potential of the node nearest to (x, y), here a grid node.
  static float potential_at(float x, float y) {
    int key = 0;
    model::NodFields f;
    for (bool more = model::read_nod_raw(model::kFirstRecord, key, f); more;
         more = model::read_nod_raw(model::kNextRecord, key, f))
      if (std::fabs(f.x - x) < 1e-6f && std::fabs(f.y - y) < 1e-6f) return f.vp_re;
    return -1.0f;
  }
};

TEST_F(FieldStage, QuitDropsTheSolutionAndItemOneIsProposedAgain) {
  unsolved();
  test::StageLog log("MFFIELDD");
  log.menu(kFieldCalone).menu(kFieldQuit);
  log.play(dir, "quit.MLO");
  FieldStageWords words;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(calc_flag, 0);
  EXPECT_EQ(words.item, kFieldCalone);
  EXPECT_EQ(potential_at(-0.1f, 0.0f), 0.0f) << "QUIT put the model back as on entry";
}

TEST_F(FieldStage, SaveKeepsTheSolution) {
  unsolved();
  test::StageLog log("MFFIELDD");
  log.menu(kFieldCalone).menu(kFieldSave);
  log.play(dir, "save.MLO");
  FieldStageWords words;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  const double exact = 2e-7 * kCurrent * std::log(0.125 / 0.075);  // A at x = -0.1 m
  EXPECT_NEAR(potential_at(-0.1f, 0.0f), exact, 0.05 * exact);
}

TEST_F(FieldStage, ATimeHarmonicModelComputesNothingAndOptionEndedAtOnceWatchesNothing) {
  unsolved();
  control().problem_type = kProblemMagnetodynamic;
  state().calc.solver->watch_element = 5;
  state().calc.solver->watch_flag = 1;
  test::StageLog log("MFFIELD");
  log.menu(kFieldCalone).menu(kFieldOption).stop().menu(kFieldQuit);
  log.play(dir, "ac.MLO");
  FieldStageWords words;
  words.item = kFieldDrwmul;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(potential_at(-0.1f, 0.0f), 0.0f);
  EXPECT_EQ(state().calc.solver->watch_element, 0);
  EXPECT_EQ(state().calc.solver->watch_flag, 0);
  EXPECT_EQ(words.item, kFieldCalone);
}

// OPTION of a static model sets the options of the next solution; a time-harmonic field held
// (a static problem solved at 50 Hz) keeps its frequency until then, so that its readers do not
// take it for a field of 0 Hz. Without one the frequency is 0, as before.
TEST_F(FieldStage, OptionKeepsTheFrequencyOfATimeHarmonicFieldHeld) {
  constexpr float kOmega = 314.15927f;
  for (const bool harmonic : {true, false}) {
    SCOPED_TRACE(harmonic ? "time-harmonic field held" : "static field held");
    unsolved();
    control().field_freq = kOmega;
    control().harmonic_solution = harmonic;
    test::StageLog log("MFFIELDD");
    log.menu(kFieldOption).integer("REFINE", 13).stop().menu(kFieldQuit);
    log.play(dir, harmonic ? "option_ac.MLO" : "option_dc.MLO");
    FieldStageWords words;
    int calc_flag = -1;
    fem_field(words, calc_flag);
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(time_harmonic_field(control()), harmonic);
    EXPECT_FLOAT_EQ(control().field_freq, harmonic ? kOmega : 0.0f);
  }
}

// A transient model: OPTION asks for the element to watch and on the next pass opens the
// time-stepping options for editing; the passes after that only show them.
TEST_F(FieldStage, OptionOfATransientModelEditsTheTimeSteppingOptionsOnTheNextPass) {
  unsolved();
  control().problem_type = kProblemTransient;
  FieldMenuSettings& s = state().ui.field_masks->menu;
  s.ts_dt_option = 1;
  test::StageLog log("MFFIELTS");
  log.menu(kFieldOption).stop();
  log.real("GLBLIM", 2.0).integer("OPTIMI", 3).integer("INITIA", 1).integer("MOVE", 1);
  log.real("SRCANG", 0.0);
  log.menu(kFieldQuit);
  log.play(dir, "ts.MLO");
  FieldStageWords words;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(s.ts_dt_option, 3) << "the time-step option was edited";
  EXPECT_FALSE(said("Error on line"));
}

// A stress problem on its own mask: OPTION watches no element (no pick is asked), CALONE opens
// the loads and calculations (left by their QUIT), FLINES without a result says so.
TEST_F(FieldStage, AStressProblemRunsItsLoadsMenuFromTheMechanicalMask) {
  unsolved();
  control().problem_type = kProblemMechanical;
  test::StageLog log("MFFIELME");
  log.menu(kFieldOption).menu(kFieldCalone).menu(kMestresQuit).menu(kFieldFlines);
  log.menu(kFieldQuit);
  log.play(dir, "mech.MLO");
  FieldStageWords words;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  EXPECT_TRUE(said("No results, execute first calculation!!"));
  EXPECT_FALSE(said("Error on line"));
  EXPECT_EQ(words.item, kFieldCalone);
  EXPECT_EQ(control().problem_type, kProblemMechanical);
}

// The words the field menu sets for the calculations: at its entry the movement mode of the
// multi-position runs (rotation in the polar system, translation otherwise), three words
// cleared and one set to 100; after a static single calculation the result word -1 (a
// time-harmonic model calculates nothing and leaves it); on leaving, the leave word cleared.
// The menu's choice sets the stage-entry flag of the drawing state.
struct FieldWordsCase {
  int coord_system, problem_type, leave_item;
  int linear_flag;
  float single_result;
};
class FieldStageWordsSet : public FieldStage, public testing::WithParamInterface<FieldWordsCase> {};

TEST_P(FieldStageWordsSet, TheEntryTheSingleCalculationAndTheLeavingSetTheirControlWords) {
  const FieldWordsCase& k = GetParam();
  unsolved();
  control().coord_system = k.coord_system;
  control().problem_type = k.problem_type;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.linear_flag = 7;
  mc.field_menu = {{4, 5, 6}, 0, 3.0f, 9};
  grf::view().stage_entry = 0;
  test::StageLog log(k.problem_type == kProblemMagnetostatic ? "MFFIELDD" : "MFFIELD");
  log.menu(kFieldCalone).menu(k.leave_item);
  log.play(dir, "words.MLO");
  FieldStageWords words;
  int calc_flag = -1;
  fem_field(words, calc_flag);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(mc.linear_flag, k.linear_flag);
  EXPECT_EQ(mc.field_menu.entry_cleared, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(mc.field_menu.entry_limit, 100);
  EXPECT_EQ(mc.field_menu.single_result, k.single_result);
  EXPECT_EQ(mc.field_menu.leave_word, 0);
  EXPECT_EQ(grf::view().stage_entry, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldStageWordsSet,
    testing::Values(FieldWordsCase{kCoordCartesian, kProblemMagnetostatic, kFieldSave, 1, -1.0f},
                    FieldWordsCase{kCoordPolar, kProblemMagnetostatic, kFieldSave, 0, -1.0f},
                    FieldWordsCase{kCoordCartesian, kProblemMagnetodynamic, kFieldQuit, 1, 3.0f}));

}  // namespace
}  // namespace analysis_menu_test
}  // namespace quelm::ui
