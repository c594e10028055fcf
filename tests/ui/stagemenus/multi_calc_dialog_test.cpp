// The multiple-calculation dialogue played from input logs and in a quiet run: a quiet run
// answers every question with its first button, so nothing is calculated; the dialogue leaves
// the graphics flag, the hardcopy orientation and the file units as it found them on every
// exit; the current-step indices of the force-density files.
#include "ui/stagemenus/multi_calc_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/eval/eval_state.h"
#include "calc/losses/curve_list_file.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/elemat_file.h"
#include "calc/solver/progress_sink.h"
#include "grf/grf_directory.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "calc/field_models.h"
#include "model/db/db_access.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/point_search.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/mc_test_helpers.h"
#include "model/windings/excitation.h"
#include "model/windings/wdg_at_point.h"
#include "model/draw/grx_file.h"
#include "model/transform/rotor_move.h"
#include "msk/mask_fixture.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"
#include "stage_menu_log.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "support/test_support.h"
#include "model/windings/ring_model.h"

namespace quelm::ui {
namespace multi_calc_dialog_test {
namespace {

class KeptScreenMessages : public msk::ScreenMessages {
 public:
  explicit KeptScreenMessages(std::vector<std::string>& texts) : texts_(texts) {}
  // Kept, not waited for on the message line.
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  // The user presses Ctrl-C when this text is put on a row of the mask screen (none: never).
  void write_mess_at(int row, int column, int attribute, std::string_view text) override {
    msk::ScreenMessages::write_mess_at(row, column, attribute, text);
    if (!ctrl_c_at.empty() && text == ctrl_c_at) std::raise(SIGINT);
  }
  std::string ctrl_c_at;
  // The result file takes the proposed name and no comment.
  void ask_output_file(std::string&, std::string_view, int& status) override { status = 0; }
  void ask_text_line(std::string&) override {}

 private:
  std::vector<std::string>& texts_;
};

class MultiCalcDialog : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFMULTI");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("multi.I7"));
    test::open_tmp_unit(dir);
    state().base.messages = std::make_unique<KeptScreenMessages>(messages);
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = 1;
    mp.speed = 3000.0f;
    mp.move_period = 10.0f;
    mp.num_par_wdgs = 1.0f;
    mp.arm_length = 100.0f;
    // A block of air with one current-carrying square.
    const std::vector<double> xs = magstat::test::grid_lines({-0.05, 0.05}, 0.01);
    magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, 1e6f}}, [](double x, double y) {
      return std::abs(x) < 0.01 && std::abs(y) < 0.01 ? 1 : 0;
    });
  }
  void TearDown() override {
    msk::msk_set_mode(msk::kRunInteractive);
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  bool said(const std::string& text) const {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  // The dialogue with the graphics flag and orientation set apart from their defaults; both
  // and the free file units must be back afterwards.
  MultiCalcOutcome run_checked() {
    grf::view().graphics_on = 0;
    state().grf.hardcopy->orientation = 2;
    const int free_units = io::free_lun_count();
    float period = -1.0f;
    MultiCalcOutcome out;
    try {
      out = fem_multi_calc(period);
    } catch (const std::exception& e) {
      std::string rows;
      for (int r = 1; r <= 24; ++r) rows += screen_row(r) + "\n";
      ADD_FAILURE() << e.what() << "\n" << rows << "\nread "
                    << state().msk.masks->log_line_count;
    }
    EXPECT_EQ(grf::view().graphics_on, 0);
    EXPECT_EQ(state().grf.hardcopy->orientation, 2);
    EXPECT_EQ(io::free_lun_count(), free_units);
    if (out.end != MultiCalcEnd::kRun) {
      EXPECT_EQ(period, 0.0f);
    }
    return out;
  }
  // The pole pitch of the air-gap fixture's four-pole magnet machine (slotted stator, the
  // windings with their own currents), solved by the program at the rotor angles 0, 10 ..
  // `last` degrees (`single`: the torque on the arc in the outer gap ring at each) and read
  // back at 0 degrees.
  void solved_pitch(int last, std::vector<double>& single) {
    const std::string script = dir.file("pitch.qsl");
    quelm::test::write_file(
        script, "dofile(\"" + std::string(QUELM_SOURCE_DIR) +
                    "/tests/fixtures/airgap/airgap_machines.qsl\")\n"
                    "poles_slot_width = 10\ngap_ndt = 0.8\npm_poles(0, true)\n"
                    "for a = 0, " + std::to_string(last) + ", 10 do\n"
                    "  rotate(26.25, a, 'in', 'abs')\n  solve()\n"
                    "  printf('angle %g torque %.6f', a, poles_torque(28.75, true))\nend\n"
                    "rotate(26.25, 0, 'in', 'abs')\nsave_model('cont')\n");
    const quelm::test::RunResult solved =
        quelm::test::run_quelm({"-b", script}, dir.path().string());
    ASSERT_EQ(solved.status, 0) << solved.err;
    const std::string printed = quelm::test::read_file(dir.file("QUELM-QSL.log"));
    for (std::size_t at = printed.find("torque "); at != std::string::npos;
         at = printed.find("torque ", at + 1))
      single.push_back(std::strtod(printed.c_str() + at + 7, nullptr));
    ASSERT_EQ(single.size(), static_cast<std::size_t>(last / 10 + 1)) << printed;
    ASSERT_EQ(store::read_model_file(dir.file("pm_sector.I7"), 1), store::kModelFileOk);
    store::rest_par();
    ASSERT_EQ(control().coord_system, kCoordPolar);
    // Without the model's work files the solutions keep their element matrices in a scratch
    // file of the session, opened at the first solution and kept: open before the dialogue.
    calc::elemat_unit();
  }
  static calc::MultiCtrl& mc() { return *state().calc.multi_ctrl; }

  quelm::test::ScratchDir dir;
  std::vector<std::string> messages;
};

// A quiet run edits no page (nobody could answer them) and answers
// " Continue FE-calculation ? ( No/Yes )" with No: no positions, no run.
TEST_F(MultiCalcDialog, AQuietRunAnswersNoAndCalculatesNothing) {
  msk::msk_set_mode(msk::kRunBatch);
  calc::path_slot(calc::kSlotForcePath1).count = 7;
  const MultiCalcOutcome out = run_checked();
  EXPECT_EQ(out.end, MultiCalcEnd::kNoRun) << out.message;
  EXPECT_EQ(mc().num_move_pos, 0);
  EXPECT_EQ(mc().source_count, 0);
  EXPECT_EQ(calc::path_slot(calc::kSlotForcePath1).count, 7) << "no path was laid";
}

// Pole pairs below 1 on the rotate page end the dialogue before any division by them.
TEST_F(MultiCalcDialog, NoPolePairsEndTheDialogueWithoutARun) {
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 0);
  log.play(dir, "poles.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(out.end, MultiCalcEnd::kNoRun);
  EXPECT_TRUE(said("Number of pol pairs < 1"));
  EXPECT_EQ(state().base.machine->num_pol_pair, 0);
}

// While the dialogue lasts the command line of the locator names it ("Multi Calc."); the title
// is blank again when it ends. The diagrams of the run are drawn on the screen's background,
// whatever background a diagram before it left.
TEST_F(MultiCalcDialog, TheDialogueNamesItselfAndDrawsOnTheScreensBackground) {
  class TitleKeepingMessages : public KeptScreenMessages {
   public:
    TitleKeepingMessages(std::vector<std::string>& texts, std::string& title)
        : KeptScreenMessages(texts), title_(title) {}
    void write_mess(std::string_view text) override {
      if (text == "Number of pol pairs < 1") title_ = model::windings().action_title;
      KeptScreenMessages::write_mess(text);
    }

   private:
    std::string& title_;
  };
  std::string title = "not shown";
  model::windings().action_title = std::string(60, ' ');
  // A diagram drawn before on another background.
  state().grf.plot->plot_bg = grf::view().background_colour + 1;
  state().base.messages = std::make_unique<TitleKeepingMessages>(messages, title);
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 0);
  log.play(dir, "title.MLO");
  run_checked();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(title, "Multi Calc." + std::string(49, ' '));
  EXPECT_EQ(model::windings().action_title, std::string(60, ' '));
  EXPECT_EQ(state().grf.plot->plot_bg, grf::view().background_colour);
}

// A nonlinear model as its model file leaves it (its steel curve named, nothing read) has its
// curves read at the start of the dialogue, so that its run is not refused for curves it has;
// the iteration limit stays the one the calculation menu set.
TEST_F(MultiCalcDialog, TheCurvesOfANonlinearModelAreReadAtTheStart) {
  int key = 0;
  std::string message;
  ASSERT_EQ(model::test::attach_steel_curve(dir.file("M330.MC"), key, message), 0) << message;
  int se = 1;
  model::SeFields f;
  model::read_se(model::kByKey, se, f);
  ASSERT_EQ(se, 1);
  f.mcv_typ = key;
  model::rewr_se(1, f);
  model::set_mc_loaded_flag(0);
  state().calc.solver->maxit = 40;
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 0);
  log.play(dir, "curves.MLO");
  run_checked();
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(model::mc_loaded_flag(), 1);
  EXPECT_NE(control().nonlin_flag, 0);
  EXPECT_EQ(state().calc.solver->maxit, 40);
}

// The variation page shows at entry the mean winding current as the base value (CURFAC, row 5
// from column 34): the mean of the windings' currents, 20 A of 10, 20 and 30 A, and 0 without
// windings, over whatever the previous dialogue left.
TEST_F(MultiCalcDialog, TheBaseValueAtEntryIsTheMeanWindingCurrent) {
  // Row 5 of the variation page as it stands when the pole-pair message comes.
  class RowKeepingMessages : public KeptScreenMessages {
   public:
    RowKeepingMessages(std::vector<std::string>& texts, std::vector<std::string>& rows)
        : KeptScreenMessages(texts), rows_(rows) {}
    void write_mess(std::string_view text) override {
      if (text == "Number of pol pairs < 1") rows_.push_back(screen_row(5));
      KeptScreenMessages::write_mess(text);
    }

   private:
    std::vector<std::string>& rows_;
  };
  std::vector<std::string> page_rows;
  struct Case {
    const char* name;
    std::vector<float> currents;
    float mean;
  } cases[] = {
      {"no windings", {}, 0.0f},
      {"10, 20, 30 A", {10.0f, 20.0f, 30.0f}, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i < c.currents.size(); ++i) {
      const float x = 0.1f + 0.02f * static_cast<float>(i);
      model::test::add_rect_se(x - 0.005f, -0.005f, x + 0.005f, 0.005f);
      int wb = 0, status = 0;
      std::string text;
      model::def_wdg_se_xy(x, 0.0f, wb, 2, "W", 10.0f, c.currents[i], 0.0f, 1, status, text);
      ASSERT_EQ(status, 0) << text;
    }
    ASSERT_EQ(model::get_numwb(), static_cast<int>(c.currents.size()));
    mc().base_value = 55.0f;
    state().base.messages = std::make_unique<RowKeepingMessages>(messages, page_rows);
    test::StageLog log("MFMULTI");
    log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
    log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
    log.integer("NPARW", 0).integer("NPOLP", 0);
    log.play(dir, "mean.MLO");
    const MultiCalcOutcome out = run_checked();
    EXPECT_TRUE(log.all_read());
    EXPECT_EQ(out.end, MultiCalcEnd::kNoRun);
    EXPECT_FLOAT_EQ(mc().base_value, c.mean);
    ASSERT_FALSE(page_rows.empty());
    const std::string shown = page_rows.front().substr(33, 11);
    EXPECT_DOUBLE_EQ(std::strtod(shown.c_str(), nullptr), c.mean) << "'" << page_rows.front();
    page_rows.clear();
  }
}

// Without windings and magnets a current variation has no source: the box says so and the
// dialogue ends after the variation page and the continue question.
TEST_F(MultiCalcDialog, ACurrentVariationWithoutSourcesEnds) {
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 2).integer("VARMOD", 1).real("ISTART", 50.0).real("IEND", 100.0);
  log.integer("NSTEPS", 3).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).real("speed", 3000.0).real("PERIOD", 10.0).real("ANGLE", 0.0);
  log.real("SKEW", 0.0).integer("NSKEW", 0);
  log.question("YN", 2);
  log.lines.emplace_back("MFYESNO 21 22  1 80");
  log.lines.emplace_back("  . YNCAOK        4 <RETURN>    0");
  log.play(dir, "sources.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_EQ(out.end, MultiCalcEnd::kNoRun);
  EXPECT_EQ(mc().nsteps, 3);
  EXPECT_FLOAT_EQ(mc().first_cur, 0.5f);
  EXPECT_FLOAT_EQ(mc().last_cur, 1.0f);
  EXPECT_EQ(mc().move_action, 1);
}

// A magnet model translates with a force path of two picked points, which gets its midpoint,
// and asks for force densities: with the file units nearly all taken the files are counted
// first and the run is refused, with nothing left open.
TEST_F(MultiCalcDialog, ForceDensityFilesAreCountedBeforeTheyAreOpened) {
  const std::vector<double> xs = magstat::test::grid_lines({-0.05, 0.05}, 0.01);
  magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, 0.0f, 0, 1.0f, 0.0f}},
                            [](double x, double y) {
                              return std::abs(x) < 0.01 && std::abs(y) < 0.01 ? 1 : 0;
                            });
  test::StageLog log("MFMULTI");
  log.integer("ACTION", 2).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).real("speed", 3000.0).real("PERIOD", 10.0).real("ANGLE", 0.0);
  log.real("SKEW", 0.0).integer("NSKEW", 0);
  log.question("YN", 2);                                   // continue
  log.integer("NUMFLX", 0);
  log.integer("NMOVE", 3).real("MOVEX1", 0.0).real("MOVEX2", 10.0);
  log.question("YN", 1);                                   // step size
  log.question("YN", 2);                                   // force/torque
  log.integer("POLTCI", 6);                                // polyline
  log.pick(-0.02, 0.025).pick(0.02, 0.025).stop();
  log.question("YN", 1);                                   // movie
  log.question("YN", 2).question("YN", 1);                 // force density, no extra path
  log.play(dir, "density.MLO");
  // Leave one unit: the result listing takes it.
  std::vector<int> taken;
  while (io::free_lun_count() > 1) {
    int unit = 0;
    io::mskget_lun(unit);
    taken.push_back(unit);
  }
  const MultiCalcOutcome out = run_checked();
  for (int unit : taken) io::mskfree_lun(unit);
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  EXPECT_EQ(out.end, MultiCalcEnd::kRefused);
  EXPECT_NE(out.message.find("force-density files"), std::string::npos) << out.message;
  EXPECT_EQ(mc().nmove, 3);
  EXPECT_EQ(mc().move_action, 1);
  const calc::PathSlot& path = calc::path_slot(calc::kSlotForcePath1);
  ASSERT_EQ(path.count, 3);
  EXPECT_NEAR(path.x[1], 0.0f, 1e-6f);
  EXPECT_NEAR(path.y[1], 0.025f, 1e-6f);
  EXPECT_NEAR(path.x[2], 0.02f, 1e-6f);
}

// The same dialogue without force densities hands the run to the multi-position calculation,
// whose refusal of a model without a moving iron part comes back as the outcome.
// The magnet square without iron and the dialogue of a run over 3 positions with a polyline
// force path of two points, no movie, no force density, the rotor put back.
void magnet_square_run(test::StageLog& log,
                       const std::function<void(test::StageLog&)>& flux_regions = nullptr) {
  const std::vector<double> xs = magstat::test::grid_lines({-0.05, 0.05}, 0.01);
  magstat::test::grid_model(xs, xs, {{1.0f}, {1.0f, 0.0f, 0, 1.0f, 0.0f}},
                            [](double x, double y) {
                              return std::abs(x) < 0.01 && std::abs(y) < 0.01 ? 1 : 0;
                            });
  log.integer("ACTION", 2).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).real("speed", 3000.0).real("PERIOD", 10.0).real("ANGLE", 0.0);
  log.real("SKEW", 0.0).integer("NSKEW", 0);
  log.question("YN", 2);
  if (flux_regions) {
    flux_regions(log);
  } else {
    log.integer("NUMFLX", 0);
  }
  log.integer("NMOVE", 3).real("MOVEX1", 0.0).real("MOVEX2", 10.0);
  log.question("YN", 1).question("YN", 2).integer("POLTCI", 6);
  log.pick(-0.02, 0.025).pick(0.02, 0.025).stop();
  log.question("YN", 1).question("YN", 1);  // no movie, no force density
  log.question("YN", 2);                    // reset
}

TEST_F(MultiCalcDialog, TheDialogueRunsTheCalculation) {
  test::StageLog log("MFMULTI");
  magnet_square_run(log);
  log.play(dir, "run.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
  EXPECT_EQ(out.end, MultiCalcEnd::kRefused);
  EXPECT_EQ(out.status, calc::kRunRefused);
  EXPECT_NE(out.message.find("no iron"), std::string::npos) << out.message;
  EXPECT_EQ(mc().reset_to_start, 1);
}

// A flux calculation of a pair of elements or of nodes observes the two entities picked, each
// of the kind chosen: the element at the point or the node near it, not the region above them.
TEST_F(MultiCalcDialog, FluxRegionsOfAPairHoldTheEntitiesOfTheirKind) {
  struct Case {
    const char* what;
    int entry;  // of the region list: 4 element, 5 flux node
    int kind;
  };
  for (const Case& c : {Case{"elements", 4, calc::kSrcElement}, Case{"nodes", 5, calc::kSrcNodes}}) {
    SCOPED_TRACE(c.what);
    test::StageLog log("MFMULTI");
    const std::array<float, 4> at = c.kind == calc::kSrcElement
                                        ? std::array<float, 4>{0.005f, 0.005f, 0.035f, 0.025f}
                                        : std::array<float, 4>{0.0f, 0.0f, 0.03f, 0.02f};
    magnet_square_run(log, [&](test::StageLog& l) {
      l.integer("NUMFLX", 1).integer("REG01", c.entry).integer("REG02", c.entry);
      l.pick(at[0], at[1]).pick(at[2], at[3]);
    });
    log.play(dir, std::string("pair_") + c.what + ".MLO");
    std::array<int, 2> want{};
    for (std::size_t p = 0; p < 2; ++p) {
      float x = at[2 * p], y = at[2 * p + 1];
      int st = 0;
      if (c.kind == calc::kSrcElement) model::find_ele_at_xy(x, y, want[p], st);
      else model::find_nod_near(x, y, 0.001f, want[p], st);
      ASSERT_GT(want[p], 0);
    }
    ASSERT_NE(want[0], want[1]);
    run_checked();
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
    const calc::MultiWdgTab& w = *state().calc.multi_wdg;
    EXPECT_EQ(w.flux_kind[0], c.kind);
    EXPECT_EQ(w.flux_key[0], want[0]);
    EXPECT_EQ(w.flux_kind2[0], c.kind);
    EXPECT_EQ(w.flux_key2[0], want[1]);
    EXPECT_FLOAT_EQ(w.pt_x0[0], at[2]);
    EXPECT_FLOAT_EQ(w.pt_y0[0], at[3]);
  }
}

// Ctrl-C: one left from before the dialogue is forgotten at its entry, and the run goes on to
// the calculation; one while the force path is entered ends the dialogue there, without a run
// and without the questions after the paths, with what it changed put back.
TEST_F(MultiCalcDialog, CtrlCDuringThePathInputEndsWithoutARun) {
  struct Case {
    const char* what;
    bool earlier;         // the flag raised before the dialogue
    const char* ctrl_c_at;  // the row text at which Ctrl-C is pressed, "" never
    MultiCalcEnd end;
    bool all_read;
  };
  const Case cases[] = {
      {"before the dialogue", true, "", MultiCalcEnd::kRefused, true},
      {"during the path input", false,
       "Define path for force/torque calc. with pointer in air gap", MultiCalcEnd::kNoRun, false},
  };
  auto& screen = dynamic_cast<KeptScreenMessages&>(*state().base.messages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const msk::SignalHandler before = msk::msk_set_sigint([] { set_break_flag(1); });
    test::StageLog log("MFMULTI");
    magnet_square_run(log);
    log.play(dir, "ctrlc.MLO");
    set_break_flag(c.earlier ? 1 : 0);
    screen.ctrl_c_at = c.ctrl_c_at;
    testing::internal::CaptureStderr();
    const MultiCalcOutcome out = run_checked();
    testing::internal::GetCapturedStderr();
    screen.ctrl_c_at.clear();
    std::signal(SIGINT, before);
    EXPECT_EQ(out.end, c.end);
    EXPECT_EQ(log.all_read(), c.all_read) << state().msk.masks->log_line_count;
    if (c.end == MultiCalcEnd::kNoRun) {
      EXPECT_TRUE(out.message.empty()) << out.message;
      EXPECT_EQ(out.status, 0);
    }
    msk::mskclose_rlog();
  }
}

// The dialogue of the rotation of the pole pitch from X1 = 0 to X2 = 60 degrees in 7 positions,
// the magnets the source, the torque on the circle of 28.75 mm, no movie, no force density, and
// `reset` the answer to " Reset to initial position ( Yes/No )".
void pitch_rotation_log(test::StageLog& log, int reset) {
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 2).integer("NPOES", 1).real("speed", 1500.0);
  log.real("PERIOD", 180.0).real("ANGLE", 0.0).real("SKEW", 0.0).integer("NSKEW", 0);
  log.integer("NUM_2", 2);                      // source: the magnets, no region picked
  log.question("YN", 2);                        // continue
  log.integer("NUMFLX", 0);
  log.integer("NMOVE", 7).real("MOVEX1", 0.0).real("MOVEX2", 60.0);
  log.question("YN", 1);                        // step size
  log.question("YN", 2);                        // force/torque
  log.integer("POLTCI", 7).integer("CIRINP", 9).real("RADIUS", 28.75);
  log.question("YN", 1);                        // no second air gap
  log.question("YN", 1).question("YN", 1);      // no movie, no force density
  log.question("YN", reset);
}

// The pole pitch of the four-pole magnet machine of the air-gap fixture (slotted stator, the
// windings with their own currents), solved by the program at the rotor angles 0, 10 .. 60
// degrees: the dialogue replayed on it turns the rotor from X1 = 0 to X2 = 60 degrees in 7
// positions, and the torque of each position on the typed circle in the outer gap ring is that
// of the single solve at the same angle (on the arc of the pole pitch, times the four poles of
// the machine) within 0.5 % of the largest.
TEST_F(MultiCalcDialog, RotationFromZeroToSixtyDegreesGivesTheTorquesOfSingleSolves) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(60, single));
  test::StageLog log("MFMULTIS");
  pitch_rotation_log(log, 2);
  log.play(dir, "pitch.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  ASSERT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
  const calc::MultiCtrl& m = mc();
  ASSERT_EQ(m.num_move_pos, 7);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  double peak = 0.0;
  for (double t : single) peak = std::max(peak, std::fabs(t));
  for (int p = 1; p <= 7; ++p) {
    const double degrees = res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    EXPECT_NEAR(degrees, 10.0 * (p - 1), 1e-3);
    // The run gives the torque of the whole machine: four poles, one simulated.
    const double run = res.pos_torque.at(p, 1, 1, 1) / 4.0;
    EXPECT_NEAR(run, single[static_cast<std::size_t>(p - 1)], 0.005 * peak);
  }
  // The result listing holds the winding factors and, the model's losses being on and the run
  // starting at 0, the machine parameters and the losses over the positions.
  std::string listing;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string text = quelm::test::read_file(entry.path().string());
    if (text.find("Windings Data") != std::string::npos) listing = text;
  }
  EXPECT_NE(listing.find("Windings Data : "), std::string::npos);
  EXPECT_NE(listing.find(" Basic Machine parameters: "), std::string::npos);
  EXPECT_NE(listing.find("Losses [W]: in iron, magnets and conductors from move-calc"),
            std::string::npos);
}

// A flux-excited winding picked as a source in a plane model: its page is the flux page
// (MFMULTFL), the flux is shown per millimetre and kept per metre.
TEST_F(MultiCalcDialog, AFluxSourceIsShownPerMillimetreAndKeptPerMetre) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  // Winding A (belt 0 .. 30 degrees) excited by a flux of 0.4 Vs/m.
  model::WbFields f;
  int key = 1;
  model::read_wb(model::kByKey, key, f);
  model::SrFields sr;
  int first = f.first_srkey;
  model::read_sr(model::kByKey, first, sr);
  sr.type = 2;
  model::rewr_sr(first, sr);
  f.cur_re = 0.4f;
  model::rewr_wb(1, f);
  test::StageLog log("MFMULTIS");
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 2).integer("NPOES", 1).real("speed", 1500.0);
  log.real("PERIOD", 180.0).real("ANGLE", 0.0).real("SKEW", 0.0).integer("NSKEW", 0);
  log.integer("NUM_2", 1);                      // source: a winding
  log.pick(0.033 * std::cos(0.2618), 0.033 * std::sin(0.2618));
  log.real("CURFAC", 0.0005);                   // Vs/mm
  log.question("YN", 1);                        // no next region
  log.question("YN", 1);                        // no calculation
  log.play(dir, "flux.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  EXPECT_EQ(out.end, MultiCalcEnd::kNoRun) << out.message;
  EXPECT_FLOAT_EQ(state().calc.multi_wdg->amplitude[0], 0.5f);
  EXPECT_EQ(state().calc.multi_wdg->keys[0], 1);
}

// The variation page of the pole pitch of the air-gap fixture with the variation mode `varmod`.
void pitch_variation_page(test::StageLog& log, int varmod) {
  log.integer("ACTION", 1).integer("VARMOD", varmod).real("ISTART", 100.0).real("IEND", 100.0);
  log.integer("NSTEPS", 1).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 2).integer("NPOES", 1).real("speed", 1500.0);
  log.real("PERIOD", 180.0).real("ANGLE", 0.0).real("SKEW", 0.0).integer("NSKEW", 0);
}

// The answer to " Reset to initial position ( Yes/No )" after the rotation of the pole pitch
// from 0 to 60 degrees: Yes puts the rotor back at its start, No leaves it turned by the 60
// degrees of the last position, its field solved there. The nodes inside the rotor keep their
// keys and radius and turn with it; the node potentials of the model in place are those of a
// solved field.
TEST_F(MultiCalcDialog, TheResetAnswerDecidesWhereTheRotorStandsAfterTheRun) {
  struct Case {
    int answer;
    double turned_degrees;
  };
  const Case cases[] = {{2, 0.0}, {1, 60.0}};
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  const std::unique_ptr<model::ModelDb> at_start = model::db().clone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    model::db().assign(*at_start);
    test::StageLog log("MFMULTIS");
    pitch_rotation_log(log, c.answer);
    log.play(dir, "reset.MLO");
    const MultiCalcOutcome out = run_checked();
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count;
    ASSERT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
    ASSERT_EQ(mc().num_move_pos, 7);
    const model::NodTable& before = at_start->nod_table;
    const model::NodTable& after = model::db().nod_table;
    int rotor_nodes = 0;
    double largest_potential = 0.0;
    for (int k = 1; k <= std::min(before.hwm, after.hwm); ++k) {
      const auto u = static_cast<std::size_t>(k);
      const double r = std::hypot(before.x[u], before.y[u]);
      if (r < 0.005 || r > 0.02) continue;
      ++rotor_nodes;
      EXPECT_NEAR(std::hypot(after.x[u], after.y[u]), r, 1e-6) << "node " << k;
      const double turned = (std::atan2(after.y[u], after.x[u]) -
                             std::atan2(before.y[u], before.x[u])) * 180.0 / 3.141592653589793;
      EXPECT_NEAR(std::remainder(turned, 360.0), c.turned_degrees, 1e-3) << "node " << k;
      largest_potential = std::max(largest_potential, std::fabs(double{after.vp_re[u]}));
    }
    EXPECT_GT(rotor_nodes, 10);
    EXPECT_GT(largest_potential, 1e-5);
  }
}

// A source pick that finds no winding asks " No winding found at pointer location" with the
// buttons OK and Cancel: OK takes the next point (here winding A), Cancel ends the round
// without a region and asks for the next one.
TEST_F(MultiCalcDialog, APickWithoutAWindingOffersOkOrCancel) {
  // The question of the missed pick, answered here; the others come from the log.
  class MissAnswered : public KeptScreenMessages {
   public:
    MissAnswered(std::vector<std::string>& texts, int answer, std::vector<int>& sets)
        : KeptScreenMessages(texts), answer_(answer), sets_(sets) {}
    void choice_dialog(std::string_view question, int set, int& answer) override {
      if (question != " No winding found at pointer location") {
        KeptScreenMessages::choice_dialog(question, set, answer);
        return;
      }
      sets_.push_back(set);
      answer = answer_;
    }

   private:
    int answer_;
    std::vector<int>& sets_;
  };
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  const double gap_x = 0.02875 * std::cos(0.2618), gap_y = 0.02875 * std::sin(0.2618);
  const double a_x = 0.033 * std::cos(0.2618), a_y = 0.033 * std::sin(0.2618);
  struct Case {
    const char* name;
    int answer;
    int sources;
  } cases[] = {{"OK", kAnswerOk, 1}, {"Cancel", kAnswerCancel, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> sets;
    state().base.messages = std::make_unique<MissAnswered>(messages, c.answer, sets);
    test::StageLog log("MFMULTIS");
    pitch_variation_page(log, 1);
    log.integer("NUM_2", 1);  // source: a winding
    log.pick(gap_x, gap_y);   // the air gap: no winding
    if (c.answer == kAnswerOk) log.pick(a_x, a_y).real("CURFAC", 10.0);
    log.question("YN", 1);  // no next region
    log.question("YN", 1);  // no calculation
    log.play(dir, std::string("miss_") + c.name + ".MLO");
    const MultiCalcOutcome out = run_checked();
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of "
                                << log.lines.size();
    EXPECT_EQ(out.end, MultiCalcEnd::kNoRun) << out.message;
    EXPECT_EQ(sets, std::vector<int>{kChoiceOkCancel});
    EXPECT_EQ(mc().source_count, 0) << "the dialogue ended without a calculation";
    EXPECT_EQ(state().calc.multi_wdg->keys[0], c.sources == 1 ? 1 : 0);
    state().calc.multi_wdg->keys[0] = 0;
  }
}

// A source region whose base value is left at 0 gives the box "Area selected has no current
// or flux" and is taken back; the round starts again with the type of the source and the pick,
// without asking "Next region ? ( No/Yes )" for a region that was not taken (before, that
// question came first and put a log of the dialogue out of step).
TEST_F(MultiCalcDialog, ARegionWithoutCurrentIsTakenBackAndTheRoundStartsAgain) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  const double a_x = 0.033 * std::cos(0.2618), a_y = 0.033 * std::sin(0.2618);
  test::StageLog log("MFMULTIS");
  pitch_variation_page(log, 1);
  log.integer("NUM_2", 1);  // source: a winding
  log.pick(a_x, a_y).real("CURFAC", 0.0);
  log.lines.emplace_back("MFYESNO 21 22  1 80");  // the box: OK
  log.lines.emplace_back("  . . OK            1 <RETURN>    1");
  log.integer("NUM_2", 1);  // the round again: source a winding
  log.pick(a_x, a_y).real("CURFAC", 10.0);
  log.question("YN", 1);  // no next region
  log.question("YN", 1);  // no calculation
  log.play(dir, "no_current.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  EXPECT_EQ(out.end, MultiCalcEnd::kNoRun) << out.message;
  EXPECT_EQ(state().calc.multi_wdg->keys[0], 1);
  EXPECT_FLOAT_EQ(state().calc.multi_wdg->amplitude[0], 10.0f);
}

// A file chosen on the file selection: SELFIL, the folder of the test kept as input and output
// folder, the name typed.
void choose_file(test::StageLog& log, const std::string& name) {
  log.menu(5);
  log.text("INPDIR", ".", 40).text("OUTDIR", ".", 40);
  std::string typed = name;
  typed.resize(255, ' ');
  log.lines.push_back("  FILNAM " + typed + " <RETURN>    0");
}

// The three windings of the pole pitch (A key 1, C key 2, B key 3) fed by a sine waveform
// file of two pole pitches (180 degrees): the file's windings are the sources, the run over
// 0..60 degrees gives each winding the current of the file at every position, the moves the
// dialogue proposes are the file's values (49 for a sine), and the run is set up with the
// slot-pole periodicity of the machine and the length of the whole machine.
TEST_F(MultiCalcDialog, AWaveformFileGivesTheCurrentsOfEveryPosition) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  quelm::test::write_file(dir.file("wave.poc"), "3\n1\n2\n3\n0\n240\n120\n180\nsin\n");
  state().base.machine->tot_num_slot = 18;
  test::StageLog log("MFMULTIS");
  pitch_variation_page(log, 3);                 // L_POC-File
  choose_file(log, "wave");
  log.question("YN", 2);                        // the currents of the file: go on
  log.question("YN", 1);                        // no more current regions
  log.question("YN", 2);                        // continue
  log.integer("NUMFLX", 0);
  log.integer("NMOVE", 7).real("MOVEX1", 0.0).real("MOVEX2", 60.0);
  log.question("YN", 1);                        // step size
  log.question("YN", 2);                        // force/torque
  log.integer("POLTCI", 7).integer("CIRINP", 9).real("RADIUS", 28.75);
  log.question("YN", 1);                        // no second air gap
  log.question("YN", 1).question("YN", 1);      // no movie, no force density
  log.question("YN", 2);                        // reset
  log.play(dir, "wave.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  ASSERT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
  const calc::MultiCtrl& m = mc();
  const calc::MultiWdgTab& w = *state().calc.multi_wdg;
  ASSERT_EQ(m.source_count, 3);
  ASSERT_EQ(w.key_count, 3);
  EXPECT_EQ(state().calc.ident_grid->angles[0], 0.0f);
  EXPECT_EQ(model::ndchn_state().tpl.tpl_lcm, 36);  // 18 slots, 4 poles
  EXPECT_FLOAT_EQ(m.machine_factor, 400.0f);          // 2 x 100 mm x 2 pole pairs / 1 pole
  ASSERT_EQ(m.num_move_pos, 7);
  const calc::PosResultTables& res = state().calc.multi_pos->results;
  const double phases[] = {0.0, 240.0, 120.0};
  const float parallel = state().base.machine->num_par_wdgs;
  for (int p = 1; p <= 7; ++p) {
    const double degrees = res.pos_value[static_cast<std::size_t>(p - 1)] * 180.0 / 3.141592653589793;
    SCOPED_TRACE(degrees);
    for (int k = 1; k <= 3; ++k) {
      // The common amplitude is the largest winding current, 10 A.
      const double expected =
          10.0 * std::sin(2.0 * 3.141592653589793 * (degrees / 180.0 - phases[k - 1] / 360.0));
      EXPECT_NEAR(res.pos_wdg_current.at(p, k, 1, 1) / parallel, expected, 1e-3) << k;
    }
  }
  // The run's tables are in the dialogue's result listing: the torque of the seven positions
  // and the flux and current of each winding; the program's result unit is free again.
  EXPECT_EQ(state().io.file_units->result_unit, 0);
  std::string listing;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().extension() == ".BCH") listing = quelm::test::read_file(entry.path().string());
  EXPECT_NE(listing.find("***** MULTIPLE CALCULATION OF FORCES AND FLUX ***"), std::string::npos);
  const std::size_t torque = listing.find("F-Path\t   Angle");
  ASSERT_NE(torque, std::string::npos) << listing;
  EXPECT_NE(listing.find("\n7\t    60.000\t", torque), std::string::npos) << listing.substr(torque);
  EXPECT_NE(listing.find("Flux-Area k : Winding"), std::string::npos);
}

// The list variations on the pole pitch, each played from its input log up to the continue
// question: L_SPE-File takes the windings of a waveform file and a list file for each of them,
// L_TXT-File a list file for the winding picked (scaled to its base value); a list run ended
// with '.' before any winding, and a waveform file not chosen, end the dialogue. Electrical
// angles of the first winding's list taken as mechanical ones are so taken for every winding
// picked after it (two pole pairs: 360 degrees become 180).
TEST_F(MultiCalcDialog, ListVariationsReadTheirFiles) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  quelm::test::write_file(dir.file("wave.poc"), "3\n1\n2\n3\n0\n240\n120\n180\nspe\n");
  quelm::test::write_file(dir.file("ia.txt"), "list\n A\n0 0\n45 1\n90 0\n135 -1\n180 0\n");
  quelm::test::write_file(dir.file("ib.txt"), "list\n B\n0 1\n90 -1\n180 1\n");
  quelm::test::write_file(dir.file("ie.txt"), "list\n E\n0 0\n90 1\n180 0\n270 -1\n360 0\n");
  const double a_x = 0.033 * std::cos(0.2618), a_y = 0.033 * std::sin(0.2618);
  const double c_x = 0.033 * std::cos(0.7854), c_y = 0.033 * std::sin(0.7854);
  struct Case {
    const char* what;
    int varmod;
    std::function<void(test::StageLog&)> answers;
    MultiCalcEnd end;
    const char* message;  // of an early end
    int sources;
    std::vector<int> points;  // of the sources' list tables
    float peak = 0.0f;        // the second value of the first list (its peak), when checked
    std::vector<float> ends = {};  // the last x of each source's list table, when checked
  };
  const Case cases[] = {
      {"a list file per winding of the waveform file", 4,
       [](test::StageLog& log) {
         choose_file(log, "wave");
         choose_file(log, "ia");
         choose_file(log, "ib");
         choose_file(log, "ia");
         log.question("YN", 2);  // the currents of the files: go on
         log.question("YN", 1);  // no more current regions
         log.question("YN", 1);  // no calculation
       },
       MultiCalcEnd::kNoRun, "", 3, {5, 3, 5}},
      {"a list file for the winding picked", 5,
       [&](test::StageLog& log) {
         log.integer("NUM_2", 1);  // source: a winding
         log.pick(a_x, a_y);
         log.real("CURFAC", 10.0);
         choose_file(log, "ia");
         log.question("YN", 1);  // no next region
         log.question("YN", 1);  // no calculation
       },
       MultiCalcEnd::kNoRun, "", 1, {5}, 10.0f},  // scaled to the base value
      {"electrical angles taken as mechanical for both windings", 5,
       [&](test::StageLog& log) {
         log.integer("NUM_2", 1);  // source: a winding
         log.pick(a_x, a_y).real("CURFAC", 10.0);
         choose_file(log, "ie");
         log.question("YN", 2);  // electrical angles: convert to mechanical
         log.question("YN", 2);  // a next region
         log.pick(c_x, c_y).real("CURFAC", 10.0);
         choose_file(log, "ie");
         log.question("YN", 1);  // no next region
         log.question("YN", 1);  // no calculation
       },
       MultiCalcEnd::kNoRun, "", 2, {5, 5}, 0.0f, {180.0f, 180.0f}},
      {"a list run without a winding", 5,
       [](test::StageLog& log) { log.integer("NUM_2", 1).stop(); },
       MultiCalcEnd::kNoRun, " Area selected is no winding", 0, {}},
      {"no waveform file chosen", 3, [](test::StageLog& log) { log.menu(6); },
       MultiCalcEnd::kNoRun, " No files or error in read poc file", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    test::StageLog log("MFMULTIS");
    pitch_variation_page(log, c.varmod);
    c.answers(log);
    log.play(dir, "list.MLO");
    const MultiCalcOutcome out = run_checked();
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
    EXPECT_EQ(out.end, c.end) << out.message;
    if (*c.message != '\0') {
      EXPECT_EQ(out.message, c.message);
      continue;
    }
    const calc::MultiWdgTab& w = *state().calc.multi_wdg;
    ASSERT_EQ(w.key_count, c.sources);
    EXPECT_EQ(w.shape.code, calc::kShapeFromList);
    for (std::size_t i = 0; i < c.points.size(); ++i) EXPECT_EQ(w.tab_n[i], c.points[i]) << i;
    if (c.peak != 0.0f) {
      EXPECT_FLOAT_EQ(w.tab_y_at(1, 2), c.peak);
    }
    for (std::size_t i = 0; i < c.ends.size(); ++i) {
      const int column = static_cast<int>(i) + 1;
      EXPECT_FLOAT_EQ(w.tab_x_at(column, w.tab_n[i]), c.ends[i]) << column;
    }
  }
}

// The magnets of the pole pitch as the source: a flux definition ended with '.' takes back the
// one picked before it, so the run observes no flux; three additional force-density paths are
// taken and the question is not asked a fourth time; the run of one position with the model's
// losses on solves with the iron-loss form factor of a rotating field, 1.8, in both loss sets,
// and the form factors are the user's again afterwards.
TEST_F(MultiCalcDialog, FluxDefinitionsEndedByAStopAndThreeDensityPaths) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  const double a_x = 0.033 * std::cos(0.2618), a_y = 0.033 * std::sin(0.2618);
  test::StageLog log("MFMULTIS");
  pitch_variation_page(log, 1);
  log.integer("NUM_2", 2);                      // source: the magnets
  log.question("YN", 2);                        // continue
  log.integer("NUMFLX", 2);
  log.integer("REG01", 1).pick(a_x, a_y);       // the flux of winding A
  log.integer("REG01", 1).stop();               // '.' ends the definitions
  log.integer("NMOVE", 1).real("MOVEX1", 0.0).real("MOVEX2", 10.0);
  log.question("YN", 1);                        // step size
  log.question("YN", 2);                        // force/torque
  log.integer("POLTCI", 7).integer("CIRINP", 9).real("RADIUS", 28.75);
  log.question("YN", 1);                        // no second air gap
  log.question("YN", 1);                        // no movie
  log.question("YN", 2).question("YN", 2);      // force density on additional paths
  for (int k = 0; k < 3; ++k) {
    const double r = 0.027 + 0.0005 * k;
    log.integer("OPNCLO", 2).integer("POLTAR", 6);
    log.pick(r, 0.001).pick(r * std::cos(0.5), r * std::sin(0.5)).stop();
    if (k < 2) log.question("YN", 2);           // another one (not asked after the third)
  }
  log.question("YN", 2);                        // reset
  log.play(dir, "flux_stop.MLO");
  ASSERT_NE(state().model.fe_loss->loss_flag, 0);
  auto& form = state().model.mc_key_curves->mck_fillf;
  form[1] = 1.0f;
  form[2] = 1.2f;
  struct Watch : calc::ProgressSink {
    std::vector<std::array<float, 2>> seen;
    void iteration(const calc::FieldIterValues&) override {
      const auto& f = state().model.mc_key_curves->mck_fillf;
      seen.push_back({f[1], f[2]});
    }
  };
  auto watch = std::make_unique<Watch>();
  Watch* watched = watch.get();
  state().calc.progress = std::move(watch);
  const MultiCalcOutcome out = run_checked();
  ASSERT_FALSE(watched->seen.empty());
  for (const auto& f : watched->seen) {
    EXPECT_FLOAT_EQ(f[0], 1.8f);
    EXPECT_FLOAT_EQ(f[1], 1.8f);
  }
  EXPECT_FLOAT_EQ(form[1], 1.0f);
  EXPECT_FLOAT_EQ(form[2], 1.2f);
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  EXPECT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
  EXPECT_EQ(mc().pos_wdg_count, 0);
  EXPECT_EQ(state().calc.multi_wdg->flux_key[0], 1) << "picked, then taken back by the count";
}

// The head of the dialogues of two current steps at one position: the steps from `istart` to
// 100 % of the sources' currents, the machine data, the period of 180 degrees, no skew.
void two_steps_head(test::StageLog& log, double istart) {
  log.integer("ACTION", 1).integer("VARMOD", 1).real("ISTART", istart).real("IEND", 100.0);
  log.integer("NSTEPS", 2).real("BTEMP", 20.0).real("BTCOF", 0.0).real("SIMU", 100.0);
  log.integer("NPARW", 0).integer("NPOLP", 2).integer("NPOES", 1).real("speed", 1500.0);
  log.real("PERIOD", 180.0).real("ANGLE", 0.0).real("SKEW", 0.0).integer("NSKEW", 0);
}

// One position (a move of 10 degrees asked in one step) with its torque on the circle of
// `radius` mm.
void one_position_torque(test::StageLog& log, double radius) {
  log.integer("NMOVE", 1).real("MOVEX1", 0.0).real("MOVEX2", 10.0);
  log.question("YN", 1);                        // step size
  log.question("YN", 2);                        // force/torque
  log.integer("POLTCI", 7).integer("CIRINP", 9).real("RADIUS", radius);
}

// Force densities on two circles of the pole pitch, one in each gap ring, over two current
// steps from no current (0 and 100 %), the part outside the paths moving (so that the part the
// paths enclose between them holds iron): each step has its force-density file on the second
// path, the step without current the index 0, and every file unit the dialogue took is given
// back.
TEST_F(MultiCalcDialog, EveryCurrentStepHasItsForceDensityFileOnTheSecondPath) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  test::StageLog log("MFMULTIS");
  two_steps_head(log, 0.0);
  log.integer("NUM_2", 2);                      // source: the magnets
  log.question("YN", 2);                        // continue
  log.integer("NUMFLX", 0);
  one_position_torque(log, 25.8);
  log.question("YN", 2);                        // a second air gap: the outer gap ring
  log.pick(0.02875 * std::cos(0.3), 0.02875 * std::sin(0.3));
  log.question("YN", 1);                        // no movie
  log.question("YN", 2).question("YN", 1);      // force density, no additional path
  log.question("YN", 2);                        // reset
  log.play(dir, "gap2.MLO");
  model::set_move_outer_region(1);
  const MultiCalcOutcome out = run_checked();
  model::set_move_outer_region(0);
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  ASSERT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
  ASSERT_EQ(mc().nsteps, 2);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string text = quelm::test::read_file(entry.path().string());
    if (text.find(" Multiple calculation airgap 2") != std::string::npos)
      written.push_back(entry.path().extension().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{".PLT20", ".PLT21"}));
}

// Force densities on the torque circle over two current steps of winding A, 5 and 10 A (50 and
// 100 % of its 10 A): the first step carries current, so the files are those of the indices 1
// and 2, and each step writes its page into its own file.
TEST_F(MultiCalcDialog, EachCurrentStepWritesItsForceDensitiesIntoItsOwnFile) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  const double a_x = 0.033 * std::cos(0.2618), a_y = 0.033 * std::sin(0.2618);
  test::StageLog log("MFMULTIS");
  two_steps_head(log, 50.0);
  log.integer("NUM_2", 1);                      // source: winding A
  log.pick(a_x, a_y).real("CURFAC", 10.0);
  log.question("YN", 1);                        // no next region
  log.question("YN", 2);                        // continue
  log.integer("NUMFLX", 0);
  one_position_torque(log, 28.75);
  log.question("YN", 1);                        // no second air gap
  log.question("YN", 1);                        // no movie
  log.question("YN", 2).question("YN", 1);      // force density, no additional path
  log.question("YN", 2);                        // reset
  log.play(dir, "steps.MLO");
  const MultiCalcOutcome out = run_checked();
  EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
  ASSERT_EQ(out.end, MultiCalcEnd::kRun) << out.message;
  struct Case {
    const char* extension;
    const char* current;
  } cases[] = {{".PLT1", "   5.000     [A]"}, {".PLT2", "   10.00     [A]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == c.extension) text = quelm::test::read_file(entry.path().string());
    int pages = 0;
    for (std::size_t at = text.find(" Multiple calculation airgap 1"); at != std::string::npos;
         at = text.find(" Multiple calculation airgap 1", at + 1))
      ++pages;
    EXPECT_EQ(pages, 1);
    EXPECT_NE(text.find(c.current), std::string::npos);
  }
}

// A transient problem without movement fed from a waveform file asks whether the waveform
// repeats: periodic takes the waveform's period (T1) for PERIOD, refuses a period of 0 and
// stretches the time values of the sources' tables to the new one; infinite runs once over an
// endless period. The function mode goes into the record of every source winding.
TEST_F(MultiCalcDialog, ATransientWaveformIsPeriodicOrInfinite) {
  std::vector<double> single;
  ASSERT_NO_FATAL_FAILURE(solved_pitch(0, single));
  control().problem_type = kProblemTransient;
  state().model.excitation->t1 = 0.02f;
  quelm::test::write_file(dir.file("wave.poc"),
                          "3\n1\n2\n3\n0\n240\n120\n180\nfun\n3\n0 0\n90 1\n180 0\n");
  struct Case {
    const char* what;
    int answer;
    float period, last_x, start;
    int mode;
  };
  const Case cases[] = {
      {"periodic, the period doubled", 1, 0.04f, 0.04f, 0.02f, 0},
      {"infinite", 2, 100000.0f, 0.02f, 0.0f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    test::StageLog log("MFMULTS");
    log.integer("ACTION", 3).integer("VARMOD", 3).real("BTEMP", 20.0).real("BTCOF", 0.0);
    log.real("SIMU", 100.0).real("speed", 50.0).integer("NMOVE", 20).real("MOVEX1", 0.02);
    log.real("ANGLE", 0.0);
    choose_file(log, "wave");
    log.question("YN", 2);  // the currents of the file: go on
    log.question("YN", 1);  // no more current regions
    log.question("YN", c.answer);
    if (c.answer == 1) log.real("PERIOD", 0.0).real("PERIOD", 0.04);
    log.question("YN", 1);  // no calculation
    log.play(dir, "transient.MLO");
    const MultiCalcOutcome out = run_checked();
    EXPECT_TRUE(log.all_read()) << state().msk.masks->log_line_count << " of " << log.lines.size();
    EXPECT_EQ(out.end, MultiCalcEnd::kNoRun) << out.message;
    EXPECT_EQ(said(" PERIOD must be > 0 "), c.answer == 1);
    EXPECT_FLOAT_EQ(state().base.machine->move_period, c.period);
    EXPECT_FLOAT_EQ(mc().phi_start, c.start);
    const calc::MultiWdgTab& w = *state().calc.multi_wdg;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_NEAR(w.tab_x_at(k, w.tab_n[static_cast<std::size_t>(k - 1)]), c.last_x, 1e-6f) << k;
      model::WbFields f;
      int key = k;
      model::read_wb(model::kByKey, key, f);
      EXPECT_EQ(f.word, c.mode) << k;
    }
  }
}

// The current-step index 0 stands for a step without excitation.
TEST(MultiCalcDensityFiles, StepIndices) {
  struct Case {
    int nsteps;
    float first, last, base;
    int count, from;
  };
  const Case cases[] = {
      {0, 1.0f, 1.0f, 10.0f, 0, 1},    // no steps, no files
      {4, 0.0f, 1.0f, 10.0f, 4, 0},    // from no current up: 0..3
      {4, 0.5f, 1.0f, 10.0f, 4, 1},    // 1..4
      {1, 0.0f, 0.0f, 10.0f, 1, 0},    // one step with both factors 0
      {1, 1.0f, 1.0f, 0.0f, 1, 0},     // one step of a region without current
      {1, 1.0f, 1.0f, 10.0f, 1, 1},
      {20, 0.5f, 1.0f, 10.0f, 16, 1},  // at most 16
  };
  for (const Case& c : cases) {
    int from = -1;
    EXPECT_EQ(density_file_indices(c.nsteps, c.first, c.last, c.base, from), c.count)
        << c.nsteps << " " << c.first;
    if (c.count > 0) {
      EXPECT_EQ(from, c.from) << c.nsteps << " " << c.first << " " << c.base;
    }
  }
}

}  // namespace
}  // namespace multi_calc_dialog_test
}  // namespace quelm::ui
