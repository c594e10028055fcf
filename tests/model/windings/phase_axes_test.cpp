// Phase axes of the windings: the electrical angle of each winding's voltage phasor.
#include "model/windings/phase_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "grf/gd_device.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "model/draw/hardcopy.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace {

// Radians per degree.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// A 36-slot ring turned so that slot s lies at 1 + 10 s degrees.
test::Ring ring36() {
  test::RingSpec spec;
  spec.slots_full = 36;
  spec.slots_model = 36;
  // The slot pitch is 360 / 36 = 10 degrees and the middle of slot 0 would lie at 5; turning by -4
  // puts it at 1. The odd degree keeps the expected angles away from 0 and 360.
  spec.angle_offset = -4.0 * kDeg;
  return test::build_ring(spec);
}

// Adds one coil side at the slot's label point. With wb 0 a new winding is made and its key comes
// back in wb; passing that wb again adds further sides to the same winding.
void side(const test::Ring& r, int slot, int& wb, int dir, float turns = 5.0f) {
  int status = 0;
  std::string text;
  const auto& label = r.slot_label[static_cast<std::size_t>(slot)][0];
  def_wdg_se_xy(label.first, label.second, wb, 2, "W", turns, 1, 0, dir, status, text);
  // A failed ASSERT leaves this helper but not the calling test, which runs on and reports its own
  // failures too.
  ASSERT_EQ(status, 0) << text;
}

TEST(PhaseAxesTest, WindingsSixtyMechanicalDegreesApartAtFourPoles) {
  test::Ring r = ring36();
  int w1 = 0, w2 = 0, w3 = 0;
  side(r, 0, w1, 1);   // 1 degree
  side(r, 6, w2, 1);   // 61 degrees
  side(r, 12, w3, 1);  // 121 degrees
  state().base.machine->num_pol_pair = 2;
  std::vector<int> keys;
  std::vector<float> angles;
  calc_phase_axes(0, 0, keys, angles);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  // Electrical angle is pole pairs times mechanical angle: 2 x 1 = 2, 2 x 61 = 122, 2 x 121 = 242.
  EXPECT_EQ(angles, (std::vector<float>{2.0f, 122.0f, 242.0f}));
}

TEST(PhaseAxesTest, NegativeDirectionTurnsTheContributionByHalfATurn) {
  test::Ring r = ring36();
  int w1 = 0, w2 = 0;
  side(r, 0, w1, -1);
  // A coil pitched a pole pitch: +1 at 1 degree, -1 at 91 degrees (p = 2): one phasor.
  side(r, 3, w2, 1);
  // Slot 3 lies at 31 degrees, 62 electrical. Slot 12 lies at 121 degrees, 242 electrical, and its
  // negative direction turns that by 180 to 62 as well, so both sides add up in one phasor.
  side(r, 12, w2, -1);
  state().base.machine->num_pol_pair = 2;
  std::vector<int> keys;
  std::vector<float> angles;
  calc_phase_axes(0, 0, keys, angles);
  // The first winding has a single side at 2 degrees electrical, reversed: 2 + 180 = 182.
  EXPECT_EQ(angles, (std::vector<float>{182.0f, 62.0f}));
}

TEST(PhaseAxesTest, AngleJustBelowAFullTurnIsWrittenAs360) {
  // The angle is brought into one turn before it is rounded, so 359.996 becomes 360 and does not
  // fall back to 0, while the exact direction (1, 0) gives 0.
  float a = static_cast<float>(359.996 * kDeg);
  EXPECT_EQ(phase_angle_degrees(std::cos(a), std::sin(a)), 360.0f);
  EXPECT_EQ(phase_angle_degrees(1.0f, 0.0f), 0.0f);
  EXPECT_EQ(phase_angle_degrees(-1.0f, 0.0f), 180.0f);
  EXPECT_EQ(phase_angle_degrees(0.0f, -1.0f), 270.0f);
}

TEST(PhaseAxesTest, LinearModelsGetNoAngles) {
  control().coord_system = kCoordCartesian;
  int wb = 0, status = 0;
  std::string text;
  // The key goes from one pass to the next, so the three rectangles form one winding with three
  // coil sides, enough for the call to get as far as its message.
  for (int i = 0; i < 3; ++i) {
    float x0 = 0.05f * static_cast<float>(i);
    test::add_rect_se(x0, 0.045f, x0 + 0.01f, 0.055f);
    def_wdg_se_xy(x0 + 0.005f, 0.05f, wb, 2, "W", 5, 1, 0, 1, status, text);
  }
  state().base.machine->num_pol_pair = 2;
  std::vector<int> keys;
  std::vector<float> angles;
  testing::internal::CaptureStderr();
  calc_phase_axes(0, 0, keys, angles);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " not implemented for linear machines\n");
  // No angle means a 0 for the winding, not an empty list.
  EXPECT_EQ(angles, (std::vector<float>{0.0f}));
}

TEST(PhaseAxesTest, WindingsWithoutTurnsOrCoilSidesGetNoAngles) {
  test::Ring r = ring36();
  int w1 = 0;
  // Zero turns give the side no weight, so it adds nothing to a phasor.
  side(r, 0, w1, 1, 0.0f);
  state().base.machine->num_pol_pair = 2;
  std::vector<int> keys;
  std::vector<float> angles;
  // One coil side: nothing to compute, no message.
  testing::internal::CaptureStderr();
  calc_phase_axes(0, 0, keys, angles);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(angles, (std::vector<float>{0.0f}));
  // Two coil sides without turns.
  side(r, 5, w1, -1, 0.0f);
  // Now there are enough sides to compute, but their sum is zero and has no direction: the call
  // reports the windings and again leaves 0.
  testing::internal::CaptureStderr();
  calc_phase_axes(0, 0, keys, angles);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This model has wrong windings\n");
  EXPECT_EQ(angles, (std::vector<float>{0.0f}));
}

// Answers the hardcopy question of the voltage drawing; counts the hardcopy dialogs run.
class HardcopyAnswer : public MessageSink {
 public:
  explicit HardcopyAnswer(int answer) : answer_(answer) {}
  void choice_dialog(std::string_view question, int, int& answer) override {
    // Matched by its full wording; for any other question the answer stays as the caller set it.
    // If the wording in the program changes, this string must follow.
    if (question == " Hardcopy of voltages ? ( No/Yes )") answer = answer_;
  }

 private:
  int answer_;
};

// Counts into an integer of the test, because the dialog itself is handed over to the program
// state. That integer must live as long as the dialog can still be run.
class CountedHardcopy : public HardcopyDialog {
 public:
  explicit CountedHardcopy(int& runs) : runs_(runs) {}
  bool run() override {
    ++runs_;
    return true;
  }

 private:
  int& runs_;
};

TEST(PhaseAxesTest, VoltageDrawingRunsTheHardcopyDialogOnYes) {
  struct Case {
    int answer;
    int runs;
  };
  const Case cases[] = {{kAnswerNo, 0}, {kAnswerYes, 1}};
  for (const Case& c : cases) {
    // Each case starts from an empty model, so that the second one does not meet the windings and
    // dialogs of the first.
    reset_state();
    test::Ring r = ring36();
    int w1 = 0, w2 = 0;
    side(r, 0, w1, 1);
    side(r, 6, w2, 1);
    state().base.machine->num_pol_pair = 2;
    int runs = 0;
    state().base.messages = std::make_unique<HardcopyAnswer>(c.answer);
    state().model.hardcopy_dialog = std::make_unique<CountedHardcopy>(runs);
    std::vector<int> keys;
    std::vector<float> angles;
    // The first argument is 1 to have the voltages drawn; the tests that want just the angles pass
    // 0.
    calc_phase_axes(1, 0, keys, angles);
    EXPECT_EQ(angles, (std::vector<float>{2.0f, 122.0f}));
    EXPECT_EQ(runs, c.runs) << c.answer;
  }
}

// The colours the screen was set to just before a stroke began at the origin: the voltage
// polygons start there, one per winding in the order of the windings.
std::vector<int> colours_of_strokes_from_origin(const std::vector<std::string>& calls) {
  std::vector<int> colours;
  // Starts at 1 because each call is looked at together with the one before it.
  for (std::size_t i = 1; i < calls.size(); ++i) {
    if (calls[i] != "move 0 0" || !calls[i - 1].starts_with("color ")) continue;
    // Skips the six characters of "color ", so "color 11" gives 11.
    colours.push_back(std::stoi(calls[i - 1].substr(6)));
  }
  return colours;
}

TEST(PhaseAxesTest, EachVoltagePolygonIsDrawnInItsWindingsColour) {
  test::Ring r = ring36();
  int w1 = 0, w2 = 0, w3 = 0;
  side(r, 0, w1, 1);
  side(r, 6, w2, 1);
  side(r, 12, w3, 1);
  // Three different colours, so that a mix-up of windings or of their order shows in the result.
  const int colours[] = {11, 12, 13};
  for (int wb = 1; wb <= 3; ++wb)
    db().wb_table.col[static_cast<std::size_t>(wb)] = static_cast<std::int16_t>(colours[wb - 1]);
  state().base.machine->num_pol_pair = 2;
  int runs = 0;
  state().base.messages = std::make_unique<HardcopyAnswer>(kAnswerNo);
  state().model.hardcopy_dialog = std::make_unique<CountedHardcopy>(runs);
  std::vector<std::string> calls;
  // The recorder writes into calls, which is declared before it and read after the drawing. The
  // device that was in place is kept and put back below, so that later tests draw on it again.
  auto before = grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  // Switched on just for the drawing and off again before the devices are exchanged.
  grf::view().graphics_on = 1;
  std::vector<int> keys;
  std::vector<float> angles;
  calc_phase_axes(1, 0, keys, angles);
  grf::view().graphics_on = 0;
  grf::gd_install(std::move(before));
  EXPECT_EQ(angles, (std::vector<float>{2.0f, 122.0f, 242.0f}));
  // Compares the whole list, so a missing polygon or an extra coloured stroke from the origin
  // fails as well as a wrong colour.
  EXPECT_EQ(colours_of_strokes_from_origin(calls), (std::vector<int>{11, 12, 13}));
}

}  // namespace
}  // namespace quelm::model
