// The force path of the Psid-Psiq identification of the motor menu, replayed from input logs on
// two square windings, the field solutions replaced by stand-ins that record what they were
// given: two circles picked inner first, a polyline too short for a path, a circle picked at
// the centre, and the road after the no-load run by its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../calc/losses/loss_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/ldlq/calc_psid_psiq_grid.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multirun/multi_run.h"
#include "grf/view_hooks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"
#include "ui/identdialog/psid_psiq_ident.h"

namespace quelm::ui {
namespace psid_psiq_force_path_test {
namespace {

class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
  }
  bool unattended_run() override { return false; }
  std::vector<std::string> messages, questions;
  std::deque<int> answers;
};

constexpr int kNo = 1, kYes = 2;

// What the stand-ins saw.
struct Seen {
  int noload_runs = 0, grid_runs = 0, path_points = 0, second_points = 0;
  float path_r = 0.0f, second_r = 0.0f;
};

class PsidPsiqForcePath : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = dir.file("motor.I7");
    test::open_tmp_unit(dir);
    control().coord_system = kCoordPolar;
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = 4;
    mp.move_period = 180.0f;
    mp.speed = 1500.0f;
    mp.arm_length = 100.0f;
    mp.num_par_wdgs = 1.0f;
    calc::test::square_winding(5.0f, 0.1f);
    calc::test::square_winding(5.0f, 0.13f);
    quelm::test::write_file(dir.file("motor.poc"), "2\n1\n2\n0\n120\n180\nsin\n");
    hooks.poc_file = dir.file("motor.poc");
    hooks.noload_run = [this](calc::MultiRunArgs& args) {
      ++seen.noload_runs;
      args.status = noload_status;
    };
    hooks.grid_run = [this](calc::PsidPsiqGridArgs&) {
      const calc::PathSlot& one = calc::path_slot(calc::kSlotForcePath1);
      const calc::PathSlot& two = calc::path_slot(calc::kSlotForcePath2);
      ++seen.grid_runs;
      seen.path_points = one.count;
      seen.second_points = two.count;
      if (one.count > 0) seen.path_r = std::hypot(one.x[0], one.y[0]);
      if (two.count > 0) seen.second_r = std::hypot(two.x[0], two.y[0]);
    };
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }

  // The operating data of a rotating machine: -20..0 A by 10, 0..20 A by 10, no skew, the
  // torque radius in mm (0: the circle is picked).
  static test::StageLog rotating(double radius_mm) {
    test::StageLog log("MFPM_ROT");
    const double v[15] = {0, -20, 20, 0, 10, 10, 0, 0, 20, 1, radius_mm, 100, 2, 4, 0};
    for (int k = 1; k <= 15; ++k) log.real("VAL_" + std::to_string(k), v[k - 1]);
    log.real("GENNUT", 1500);
    return log;
  }
  void run_dialog(const test::StageLog& log) {
    log.play(dir, "psid.MLO");
    app::install_app_view_hooks();  // the picks come from the log
    fem_psid_psiq_ident_with(hooks);
  }
  bool said(const std::string& text) const {
    for (const std::string& m : dialogs->messages)
      if (m == text) return true;
    return false;
  }

  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  PsidPsiqHooks hooks;
  Seen seen;
  int noload_status = 0;
};

// The inner circle picked first, the outer one in the second air gap: the outer one becomes
// the force path.
TEST_F(PsidPsiqForcePath, TwoCirclesPickedInnerFirstAreExchanged) {
  dialogs->answers = {kYes, kNo, kYes};  // continue, no more changes, a second air gap
  test::StageLog log = rotating(0.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);  // circle, by pointer
  log.pick(0.030, 0.0).pick(0.050, 0.0);
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(seen.grid_runs, 1);
  EXPECT_NE(std::find(dialogs->questions.begin(), dialogs->questions.end(),
                      " Define F-path in second air gap ( No/Yes )"),
            dialogs->questions.end());
  EXPECT_GT(seen.path_points, 2);
  EXPECT_GT(seen.second_points, 2);
  EXPECT_NEAR(seen.path_r, 0.050, 1e-3);
  EXPECT_NEAR(seen.second_r, 0.030, 1e-3);
}

// A linear machine whose polyline has two points: no path, the dialogue ends before the
// no-load run without a message of its own.
TEST_F(PsidPsiqForcePath, ATwoPointPolylineEndsTheDialogue) {
  control().coord_system = 0;
  state().base.machine->speed = 2.0f;
  quelm::test::write_file(dir.file("motor.poc"), "2\n1\n2\n0\n120\n20\nsin\n");
  dialogs->answers = {kYes, kNo};
  test::StageLog log("MFPM_LIN");
  const double v[15] = {0, -20, 20, 0, 10, 10, 0, 0, 20, 1, 110, 100, 1, 2, 20};
  for (int k = 1; k <= 12; ++k) log.real("VAL_" + std::to_string(k), v[k - 1]);
  log.real("VAL_15", 20.0).real("GENNUT", 2.0);
  log.pick(0.0, 0.2).pick(0.02, 0.2).stop();
  run_dialog(log);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(calc::path_slot(calc::kSlotForcePath1).count, 2);
  EXPECT_EQ(seen.noload_runs, 0);
  EXPECT_EQ(seen.grid_runs, 0);
  EXPECT_TRUE(dialogs->messages.empty()) << dialogs->messages.front();
}

// A circle picked at the centre has no radius: the dialogue refuses before the no-load run.
TEST_F(PsidPsiqForcePath, ACircleWithoutRadiusIsRefused) {
  dialogs->answers = {kYes, kNo, kNo};
  test::StageLog log = rotating(0.0);
  log.integer("POLTCI", 7).integer("CIRINP", 8);
  log.pick(0.0, 0.0);
  run_dialog(log);
  EXPECT_TRUE(said(" Error in PM-Syn-motor, Force radius zero"));
  EXPECT_EQ(seen.noload_runs, 0);
  EXPECT_EQ(seen.grid_runs, 0);
  EXPECT_EQ(state().base.machine->fc_radius, 0.0f);
}

// The status of the no-load run: 0 and the engine's condition 119 go on to the grid run,
// others end the dialogue with the error and the run's text.
TEST_F(PsidPsiqForcePath, TheNoLoadStatusDecidesTheRoad) {
  struct Case {
    int status;
    bool grid_run;
    const char* text;
  };
  const Case cases[] = {
      {0, true, nullptr},
      {119, true, nullptr},
      {11, false, " Problem with move path definition, co_system wrong"},
  };
  calc::test::RegionSpec magnet;  // a magnet ring piece: not a reluctance machine
  magnet.x0 = 0.02f;
  magnet.size = 0.005f;
  magnet.mx = 1.0f;
  calc::test::add_region(magnet, calc::test::uniform_field(0.0f, 0.0f));
  for (const Case& c : cases) {
    seen = Seen{};
    dialogs->messages.clear();
    dialogs->answers = {kYes, kNo, kNo};
    noload_status = c.status;
    calc::path_slot(calc::kSlotForcePath1).count = 0;
    calc::path_slot(calc::kSlotForcePath2).count = 0;
    test::StageLog log = rotating(28.0);  // the circle of the mask's radius
    run_dialog(log);
    EXPECT_EQ(seen.noload_runs, 1) << c.status;
    EXPECT_EQ(seen.grid_runs, c.grid_run ? 1 : 0) << c.status;
    EXPECT_EQ(said(" Error in PM-Syn-motor calc. "), !c.grid_run) << c.status;
    if (c.text != nullptr) {
      EXPECT_TRUE(said(c.text)) << c.status;
    }
    if (c.grid_run) {
      EXPECT_NEAR(seen.path_r, 0.028, 1e-4) << c.status;
    }
  }
}

}  // namespace
}  // namespace psid_psiq_force_path_test
}  // namespace quelm::ui
