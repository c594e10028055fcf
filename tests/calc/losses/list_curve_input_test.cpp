// A winding's curve from a list file while a multiple calculation is set up: scaling to the base
// value, the titles, and the time and mechanical-angle conversions.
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
#include "calc/losses/list_curve_input.h"
#include "model/db/db_subregions_windings.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/excitation.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace list_curve_input_test {

class Answers : public MessageSink {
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
  std::vector<std::string> messages, questions;
  std::deque<int> answers;
};

class ListCurveInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Answers>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    control().coord_system = kCoordPolar;
    state().base.machine->num_pol_pair = 3;
    // One set-up winding whose first subregion has the type given per test.
    int wb = 0;
    model::nxt_wbkey(wb);
    model::writ_wb(wb, model::WbFields{});
    model::nxt_srkey(sr);
    model::SrFields s;
    s.wbkey = wb;
    s.type = 1;
    model::writ_sr(sr, s);
    model::add_sr_to_wb(wb, sr);
    MultiWdgTab& t = *state().calc.multi_wdg;
    t.key_count = 1;
    t.keys[0] = wb;
  }
  void subregion_type(int type) {
    model::SrFields s;
    int key = sr;
    model::read_sr(model::kByKey, key, s);
    s.type = type;
    model::rewr_sr(sr, s);
  }
  // Points (x, y) after the two text lines.
  int read(const std::vector<std::pair<float, float>>& points) {
    std::string text = "list\n curve\n";
    for (auto [x, y] : points) text += std::to_string(x) + " " + std::to_string(y) + "\n";
    io.batch_file = dir.file("curve.txt");
    quelm::test::write_file(io.batch_file, text);
    return input_txt_file(1, io);
  }
  float x(int k) const { return state().calc.multi_wdg->tab_x_at(1, k); }
  float y(int k) const { return state().calc.multi_wdg->tab_y_at(1, k); }

  Answers* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  ListCurveInput io;
  int sr = 0;
};

TEST_F(ListCurveInputTest, ScalingToTheBaseValue) {
  ASSERT_EQ(read({{0, 1}, {180, 4}, {270, -2}}), 0);
  EXPECT_EQ(y(2), 4.0f);  // base 1: as in the file
  EXPECT_EQ(io.y_title, " Winding currents [A]");
  EXPECT_EQ(io.plot_title, " Data from File xxx.txt");

  // The largest y is too small to scale by: the smallest is taken, and the signs turn.
  state().calc.multi_ctrl->list_base_value = 10.0f;
  ASSERT_EQ(read({{0, 5e-5f}, {90, -2}, {180, 0}}), 0);
  EXPECT_NEAR(y(1), 10.0f * 5e-5f / -2.0f, 1e-9f);
  EXPECT_FLOAT_EQ(y(2), 10.0f);

  // A curve without a value off zero has nothing to scale by: it stays zero, never NaN.
  ASSERT_EQ(read({{0, 0}, {180, 0}, {360, 0}}), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(y(k), 0.0f) << k;
}

TEST_F(ListCurveInputTest, ElectricalAnglesBecomeMechanical) {
  subregion_type(2);
  dialogs->answers = {kAnswerYes};
  ASSERT_EQ(read({{0, 0}, {180, 1}, {360, 0}}), 0);
  ASSERT_EQ(dialogs->questions.size(), 1u);
  EXPECT_EQ(dialogs->questions[0], " file xx.txt: electr. angle, convert to mech. angle ?");
  EXPECT_EQ(io.convert, 1);
  EXPECT_EQ(io.kind, 2);
  EXPECT_EQ(io.y_title, " Winding flux [Vs/mm]");
  EXPECT_EQ(io.x_title, "Rotor position [Dgr]:");
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->range_phi, 120.0f);
  EXPECT_FLOAT_EQ(x(3), 120.0f);
  EXPECT_FLOAT_EQ(x(2), 60.0f);
  EXPECT_FLOAT_EQ(io.largest_x, 120.0f);
}

TEST_F(ListCurveInputTest, ACartesianModelHasOnePolePair) {
  control().coord_system = kCoordCartesian;
  dialogs->answers = {kAnswerYes};
  ASSERT_EQ(read({{0, 0}, {180, 1}, {360, 0}}), 0);
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
  EXPECT_EQ(io.x_title, "Rotor position [mm]:");
  EXPECT_FLOAT_EQ(x(3), 360.0f);
}

TEST_F(ListCurveInputTest, TransientCurvesSetTheTime) {
  control().problem_type = kProblemTransient;
  dialogs->answers = {kAnswerNo};
  ASSERT_EQ(read({{0, 0}, {0.01f, 1}, {0.02f, 0}}), 0);
  EXPECT_EQ(dialogs->questions.at(0), " file xx.txt: Convert to Time T1  ?");
  EXPECT_FLOAT_EQ(state().model.excitation->t1, 0.02f);
  EXPECT_EQ(io.x_title, "Time  [ms]:");
  EXPECT_FLOAT_EQ(state().calc.multi_ctrl->range_phi, 0.02f);
  EXPECT_FLOAT_EQ(io.largest_x, 0.02f);

  // Answer 2 stretches the curve to T1.
  state().model.excitation->t1 = 0.5f;
  dialogs->answers = {kAnswerYes};
  ASSERT_EQ(read({{0, 0}, {0.01f, 1}, {0.02f, 0}}), 0);
  EXPECT_FLOAT_EQ(x(3), 0.5f);
  EXPECT_EQ(io.x_title, "Time  [s]:");
  control().problem_type = kProblemMagnetostatic;
}

TEST_F(ListCurveInputTest, BatchRunsTakeThePresetsAndErrorsAreReported) {
  control().batch_mode = 1;
  ASSERT_EQ(read({{0, 0}, {180, 1}, {360, 0}}), 0);
  EXPECT_TRUE(dialogs->questions.empty());
  EXPECT_EQ(io.convert, 0);
  EXPECT_FLOAT_EQ(x(3), 360.0f);
  control().batch_mode = 0;

  // The list reader says its refusal once; before, "Error in File-data" followed every one.
  io.batch_file = dir.file("missing.txt");
  EXPECT_EQ(input_txt_file(1, io), 1);
  EXPECT_EQ(dialogs->messages.back(), " File not found: " + dir.file("missing.txt"));
}

// A list file with a line longer than the bound of every text read is refused with one
// message that names the line: before, the reader's message was followed by "Error in File-data".
TEST_F(ListCurveInputTest, ALineBeyondTheBoundIsRefusedWithOneMessage) {
  control().batch_mode = 1;
  const std::string line((1u << 20) + 1, 'a');
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"the title", "a\n" + line + "\n0 1\n", 2},
      {"a point", "a\nb\n0 1\n" + line + "\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    io.batch_file = dir.file("long.txt");
    quelm::test::write_file(io.batch_file, c.text);
    dialogs->messages.clear();
    EXPECT_EQ(input_txt_file(1, io), 1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "Error in File-data (line " + std::to_string(c.line) + " of " +
                                        io.batch_file + " is longer than 1048576 characters)");
  }
  control().batch_mode = 0;
}

}  // namespace list_curve_input_test
}  // namespace quelm::calc::test
