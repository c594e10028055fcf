// The current-shape step of the interactive identifications on two square windings: the help
// screen without a file, the per-unit preview of windings without current, one amplitude for
// every curve, the positions over one period, and the continue question.
#include "ui/identdialog/ident_current_preview.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../../calc/losses/loss_fixture.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace ident_current_preview_test {
namespace {

// Stands in for the program's message output, so a test can run the dialogue without a terminal
// and afterwards check what was said and asked.
class Dialogs : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  // Only the row is kept, as a prefix: text written at row 2 is stored as "2:text", and the other
  // two numbers are dropped.
  void write_mess_at(int row, int, int, std::string_view text) override {
    screen.push_back(std::to_string(row) + ":" + std::string(text));
  }
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    // With no answer left, the caller's value stays untouched, so the preset it passed in counts
    // as the reply.
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
  }
  std::vector<std::string> messages, screen, questions;
  std::deque<int> answers;
};

class IdentCurrentPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    auto sink = std::make_unique<Dialogs>();
    // The raw pointer has to be taken before the move below, which leaves the local one empty. The
    // program state then owns the sink, so this pointer is good only while that sink stays
    // installed.
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    control().coord_system = kCoordPolar;
    state().base.machine->num_pol_pair = 2;
    state().base.machine->move_period = 180.0f;
  }
  // Writes the text as the current-shape file and runs the step on it; the outcome is left in
  // `preview` and in the winding table.
  void run(const std::string& text) {
    const std::string name = dir.file("motor.poc");
    quelm::test::write_file(name, text);
    ident_current_preview(preview, false, name);
  }
  calc::MultiWdgTab& tab() { return *state().calc.multi_wdg; }

  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
  IdentPreview preview;
};

// The same text that two_winding_motor writes to its motor.poc.
const char* kTwoWindings = "2\n1\n2\n0\n120\n180\nsin\n";

TEST(IdentPreviewValues, PositionsCoverThePeriod) {
  const std::vector<double> polar = preview_positions(90.0f, true);
  // 797 positions with both ends included make 796 equal steps, so a period of 90 degrees advances
  // by 90 / 796, about 0.113 degrees. Polar positions come back in radians, hence the conversions.
  ASSERT_EQ(polar.size(), 797u);
  EXPECT_DOUBLE_EQ(polar.front(), 0.0);
  EXPECT_NEAR(polar.back() * 180.0 / M_PI, 90.0, 1e-9);
  EXPECT_NEAR(polar[1] * 180.0 / M_PI, 90.0 / 796.0, 1e-12);
  // A linear period is scaled by 1/1000 instead: 20 gives a last position of 0.020.
  const std::vector<double> linear = preview_positions(20.0f, false);
  EXPECT_NEAR(linear.back(), 0.020, 1e-12);
}

TEST(IdentPreviewValues, AmplitudesAndRotorKind) {
  // The range is the largest magnitude, while each amplitude becomes the first one: {2, -4} gives
  // range 4 and 2 for both. All zeros switch to per unit with amplitude 1. An empty list is not
  // per unit and gets the tiny range 1e-20 rather than zero.
  struct Case { std::vector<float> in; float range; bool per_unit; float each; } cases[] = {
      {{0.0f, 0.0f}, 1.0f, true, 1.0f}, {{5.0f, 5.0f}, 5.0f, false, 5.0f},
      {{2.0f, -4.0f}, 4.0f, false, 2.0f}, {{}, 1e-20f, false, 0.0f}};
  for (Case& c : cases) {
    float range = 0.0f;
    EXPECT_EQ(preview_amplitudes(c.in, range), c.per_unit);
    EXPECT_FLOAT_EQ(range, c.range);
    for (float a : c.in) EXPECT_FLOAT_EQ(a, c.each);
  }
  // With the second argument set, the first one chooses between SM and PM; the last case has the
  // second cleared and the third set.
  EXPECT_EQ(rotor_kind_line(1, 1, 0), "SM-Motor calculation");
  EXPECT_EQ(rotor_kind_line(0, 1, 0), "PM-Motor calculation");
  EXPECT_EQ(rotor_kind_line(1, 0, 1), "Reluctance motor calculation");
}

TEST_F(IdentCurrentPreview, NoFileShowsTheFormatHelp) {
  calc::test::square_winding(5.0f, 0.1f);
  // This file is never written, so the step ends with a nonzero status before it asks anything.
  ident_current_preview(preview, false, dir.file("missing.poc"));
  EXPECT_NE(preview.status, 0);
  ASSERT_FALSE(dialogs->screen.empty());
  EXPECT_EQ(dialogs->screen.front(), "2:PM-Syn-Motor: Format of File  xxx.poc ");
  ASSERT_FALSE(dialogs->messages.empty());
  EXPECT_EQ(dialogs->messages.back(), " No input file, Use editor to make file with name.poc");
  EXPECT_TRUE(dialogs->questions.empty());
}

// Windings of 3 and 5 A: the reader gives both 5 A, the diagram -5..5 A; Yes keeps the file's
// amplitudes for the run.
TEST_F(IdentCurrentPreview, TheFilesAmplitudesComeBackAfterYes) {
  calc::test::square_winding(3.0f, 0.1f);
  calc::test::square_winding(5.0f, 0.13f);
  // Answers follow the order in the question text "( No/Yes )": 1 is No, 2 is Yes.
  dialogs->answers = {2};
  run(kTwoWindings);
  ASSERT_EQ(preview.status, 0);
  EXPECT_FLOAT_EQ(preview.y_range, 5.0f);
  EXPECT_EQ(preview.y_title, " Coil currents [A]");
  EXPECT_EQ(preview.x_title, "Rotor position [Dgr]:");
  ASSERT_EQ(preview.positions.size(), 797u);
  // The preview holds its positions in degrees, unlike the radians that preview_positions returns.
  EXPECT_NEAR(preview.positions.back(), 180.0f, 1e-3f);
  EXPECT_EQ(dialogs->questions.back(), " Continue FE-calculation ? ( No/Yes )");
  EXPECT_FLOAT_EQ(tab().amplitude[0], 5.0f);
  EXPECT_FLOAT_EQ(tab().amplitude[1], 5.0f);
}

// Windings without current run in per unit; No ends the step with every winding at the first
// one's amplitude.
TEST_F(IdentCurrentPreview, WindingsWithoutCurrentArePerUnitAndNoEndsTheStep) {
  calc::test::square_winding(0.0f, 0.1f);
  calc::test::square_winding(0.0f, 0.13f);
  dialogs->answers = {1};
  run(kTwoWindings);
  EXPECT_EQ(preview.status, 1);
  EXPECT_EQ(preview.y_title, " Coil currents [pu]");
  EXPECT_FLOAT_EQ(preview.y_range, 1.0f);
  // The table keeps the per-unit 1 after No; the zero amplitudes the windings were created with
  // are not put back.
  EXPECT_FLOAT_EQ(tab().amplitude[0], 1.0f);
  EXPECT_FLOAT_EQ(tab().amplitude[1], 1.0f);
}

// Drawn in the window: the curves of the preview sit in the frame of the program's other
// current previews, -0.6 .. 0.65 across and -0.45 .. 0.8 up.
class IdentCurrentPreviewDrawn : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    // This override hides the base version, so the base setup has to be called explicitly.
    KernelTest::SetUp();
    auto sink = std::make_unique<Dialogs>();
    dialogs = sink.get();
    state().base.messages = std::move(sink);
    grf::view().graphics_on = 1;
    control().coord_system = kCoordPolar;
    state().base.machine->num_pol_pair = 2;
    state().base.machine->move_period = 180.0f;
  }
  Dialogs* dialogs = nullptr;
  quelm::test::ScratchDir dir;
};

TEST_F(IdentCurrentPreviewDrawn, TheCurvesLieInThePreviewFrame) {
  calc::test::square_winding(3.0f, 0.1f);
  calc::test::square_winding(5.0f, 0.13f);
  dialogs->answers = {2};
  const std::string name = dir.file("motor.poc");
  quelm::test::write_file(name, kTwoWindings);
  IdentPreview preview;
  ident_current_preview(preview, false, name);
  ASSERT_EQ(preview.status, 0);
  // Recorded device calls show that something was drawn before the shared plot state is read
  // below.
  ASSERT_FALSE(calls.empty());
  using Corner = std::array<float, 2>;
  const std::array<Corner, 4> frame = model::plot_state().frame;
  // Corners 0 and 2 are diagonal, so these two fix the whole rectangle: 0.65 + 0.6 and 0.8 + 0.45
  // both give 1.25, a square.
  EXPECT_EQ(frame[0], (Corner{-0.6f, -0.45f}));
  EXPECT_EQ(frame[2], (Corner{0.65f, 0.8f}));
}

}  // namespace
}  // namespace ident_current_preview_test
}  // namespace quelm::ui
