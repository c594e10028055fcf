// The current input of a multiple calculation: the windings of a current-shape file fitted to
// the run, the check diagram's positions and titles, the continue question and the help screen.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/loss_state.h"
#include "loss_fixture.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace current_shape_input_test {

// A message sink that records what the code under test writes and asks, so the tests can compare
// texts and drive the continue question without a terminal. Screen lines are kept as "row:text",
// and the other output arguments are dropped.
class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int row, int, int, std::string_view text) override {
    screen.push_back(std::to_string(row) + ":" + std::string(text));
  }
  // Takes the next queued answer. With an empty queue the caller's preset answer stands, which is
  // why tests that queue nothing still see the run go on with status 0.
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
  }
  std::vector<std::string> messages, screen, questions;
  std::deque<int> answers;
};

// Holds a polar model with a moving part, 2 pole pairs and a period of 180 degrees. Each test adds
// its windings first and then calls run(), because the file refers to windings by key.
class CurrentShapeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    // The raw pointer is taken before the move: the program state owns the sink afterwards, and
    // the tests read it through this pointer only.
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    control().coord_system = kCoordPolar;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    state().base.machine->num_pol_pair = 2;
    state().calc.multi_ctrl->mp_mode = 1;
    state().base.machine->move_period = 180.0f;
  }
  int winding(float current, float x0) { return square_winding(current, x0); }
  // Rewrites the same motor.poc on each call and reads it as the current input. `result` is not
  // cleared in between, so a value that a run leaves unset would still be that of the run before.
  int run(const std::string& text, int mode = 3) {
    name = dir.file("motor.poc");
    quelm::test::write_file(name, text);
    return input_poc_file(result, 0.0f, mode, 10.0f, name, message);
  }
  MultiWdgTab& tab() { return *state().calc.multi_wdg; }
  MultiCtrl& ctrl() { return *state().calc.multi_ctrl; }

  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  std::string name, message;
  PocInputResult result;
};

// A file for keys 1 and 2, the first two windings a test creates: the count, the keys, the phase
// angles 0 and 120, the period 180, then the shape and any skew lines.
std::string two_windings(const std::string& shape_lines) {
  return "2\n1\n2\n0\n120\n180\n" + shape_lines;
}

TEST_F(CurrentShapeInput, DiagramPositionsAndProposedSteps) {
  winding(5.0f, 0.1f);
  winding(3.0f, 0.13f);
  // Points at x = 9, 18, ... 180, so the table ends exactly at the file's period and its 20 points
  // give the 20 expected steps.
  std::string fun20 = "fun\n20\n";
  for (int k = 1; k <= 20; ++k) fun20 += std::to_string(9 * k) + " 1\n";
  struct Case {
    const char* what;
    std::string file;
    int steps;
    float x_end;
  };
  // 49 positions of sin over 180 degrees at 2 pole pairs; rec has 393 and proposes 61.
  const Case cases[] = {
      {"sin", two_windings("sin\n"), 49, 180.0f},
      {"rec", two_windings("rec\n"), 61, 180.0f},
      {"fun of 20 points", two_windings(fun20), 20, 180.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run(c.file), 0) << message;
    EXPECT_EQ(result.steps, c.steps);
    EXPECT_NEAR(result.x_end, c.x_end, 1e-3f);
    EXPECT_EQ(result.radians, 1);
    EXPECT_EQ(result.x_title, "Rotor position [Dgr]:");
    EXPECT_EQ(result.y_title, " Winding currents [A]");
    EXPECT_EQ(result.subtitle, "without skew");
    EXPECT_EQ(dialogs->questions.back(), " Continue FE-calculation ? ( No/Yes )");
    // The observed list follows the windings; the centre is that of the winding's subregion.
    EXPECT_EQ(ctrl().pos_wdg_count, 2);
    EXPECT_EQ(tab().flux_key[1], 2);
    EXPECT_EQ(tab().flux_kind[1], kSrcWinding);
    const ShapeSetupRow& row = loss_state().shape_setup.rows[1];
    // The square starts at 0.13 and has side 0.01, so its centre is at 0.135.
    EXPECT_NEAR(row.cx2, 0.135f, 1e-4f);
    EXPECT_EQ(row.word_b, 0);
  }
  // The common amplitude is the largest winding current.
  EXPECT_EQ(tab().amplitude[1], 5.0f);
}

TEST_F(CurrentShapeInput, PhaseOffsetPeriodAndPerUnit) {
  // With no current in either winding the amplitude falls back to 1 and the diagram is labelled in
  // per unit instead of ampere.
  winding(0.0f, 0.1f);
  winding(0.0f, 0.13f);
  ctrl().shape_phase = 15.0f;
  ctrl().mp_mode = 0;  // the period is one pole pair
  // Cleared so that the 12.5 in the subtitle can only come from the file's skew line.
  state().base.machine->skew_angle = 0.0f;
  ASSERT_EQ(run(two_windings("cos\n12.5\n0\n")), 0) << message;
  // The file's 120 plus the run's phase offset of 15.
  EXPECT_EQ(tab().phases[1], 135.0f);
  EXPECT_EQ(state().base.machine->move_period, 180.0f);
  EXPECT_EQ(ctrl().range_phi, 180.0f);
  EXPECT_EQ(result.y_title, " Winding currents [pu]");
  EXPECT_EQ(tab().amplitude[0], 1.0f);
  EXPECT_EQ(result.subtitle, "skew-angle = 12.5");
}

// In mode 1 the run takes over the file's period of 90. In mode 2 the run keeps its 180 and the
// table is stretched by 180 / 90 = 2, so x = 45 becomes 90 and x = 90 becomes 180.
TEST_F(CurrentShapeInput, FunPeriodFollowsTheRunOnlyInItsModes) {
  winding(5.0f, 0.1f);
  const std::string fun = "1\n1\n0\n90\nfun\n3\n0 0\n45 1\n90 0\n";
  state().base.machine->move_period = 180.0f;
  ctrl().mp_mode = 1;
  ASSERT_EQ(run(fun), 0) << message;
  EXPECT_EQ(state().base.machine->move_period, 90.0f);
  EXPECT_EQ(tab().tab_x_at(1, 3), 90.0f);
  // The first run left 90 here; without setting 180 again the second would have nothing to
  // stretch.
  state().base.machine->move_period = 180.0f;
  ctrl().mp_mode = 2;
  ASSERT_EQ(run(fun), 0) << message;
  EXPECT_EQ(state().base.machine->move_period, 180.0f);
  EXPECT_EQ(tab().tab_x_at(1, 3), 180.0f);
  EXPECT_EQ(tab().tab_x_at(1, 2), 90.0f);
}

TEST_F(CurrentShapeInput, DecliningResetsTheRunAndBatchNeverAsks) {
  winding(5.0f, 0.1f);
  winding(3.0f, 0.13f);
  // Values other than 0, so that the zeros expected below show a reset by the refusal.
  ctrl().num_move_pos = 40;
  ctrl().nsteps = 3;
  dialogs->answers = {kAnswerNo};
  EXPECT_EQ(run(two_windings("sin\n")), 1);
  EXPECT_EQ(ctrl().num_windings, 0);
  EXPECT_EQ(ctrl().num_move_pos, 0);
  EXPECT_EQ(ctrl().nsteps, 0);
  EXPECT_EQ(tab().key_count, 0);

  dialogs->questions.clear();
  // A No is waiting: if batch mode asked after all, the run would return 1 as above.
  dialogs->answers = {kAnswerNo};
  control().batch_mode = 1;
  EXPECT_EQ(run(two_windings("sin\n")), 0);
  EXPECT_TRUE(dialogs->questions.empty());
  EXPECT_EQ(tab().key_count, 2);
  control().batch_mode = 0;
}

TEST_F(CurrentShapeInput, ReaderErrorsShowTheFormatHelp) {
  winding(5.0f, 0.1f);
  EXPECT_EQ(run("1\n9\n0\n180\nsin\n"), 2);  // key 9 names no winding
  // A refused file brings up the help, rows 1 to 20, and the input ends before the continue
  // question.
  ASSERT_FALSE(dialogs->screen.empty());
  EXPECT_EQ(dialogs->screen.front(), "1:Multiple-I/X: Format of File  xxx.poc");
  EXPECT_EQ(dialogs->screen.back(), "20: [ Number of skew steps: 0: infinite skew]             !! optional");
  EXPECT_EQ(dialogs->messages.back(), " No input file, Use editor to make file with name.poc");
  EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(CurrentShapeInput, EntityCentres) {
  const int wb = winding(1.0f, 0.1f);
  float x = 1.0f, y = 1.0f;
  get_entity_center(x, y, kSrcWinding, wb);
  EXPECT_NEAR(x, 0.105f, 1e-4f);
  EXPECT_NEAR(y, 0.105f, 1e-4f);
  // x and y still hold 0.105 from the call before, so the zeros show that kind 3 overwrites both
  // rather than leaving them alone.
  get_entity_center(x, y, 3, wb);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

}  // namespace current_shape_input_test
}  // namespace quelm::calc::test
