// Mode 4 of the current input of a multiple calculation: every winding's curve from a list file
// chosen in the file selection, on a fake terminal.
#include <gtest/gtest.h>

#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/curve_list_file.h"
#include "io/files/file_dirs.h"
#include "loss_fixture.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace current_shape_list_files_test {

constexpr const char* kDown = "\x1b[B";

class CurrentShapeListFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    control().coord_system = kCoordPolar;
    control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
    state().base.machine->num_pol_pair = 2;
    state().calc.multi_ctrl->mp_mode = 1;
    state().base.machine->move_period = 180.0f;
    square_winding(5.0f, 0.1f);
    square_winding(3.0f, 0.13f);
    quelm::test::write_file(folder + "motor.poc", "2\n1\n2\n0\n120\n180\nsin\n");
  }
  // A list file of the points (x, peak * s) for s = 0, 1, 0, -1, 0 over 0..x_end.
  void list_file(const std::string& name, float peak, float x_end) {
    std::string text = "curve\n current\n";
    const float s[] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f};
    for (int k = 0; k < 5; ++k)
      text += std::to_string(x_end * static_cast<float>(k) / 4.0f) + " " +
              std::to_string(peak * s[k]) + "\n";
    quelm::test::write_file(folder + name, text);
  }
  // The keys that choose a listed file by its name in the selection menu (SELFIL).
  static std::string choose(const std::string& name) {
    return std::string(kDown) + kDown + "\r" + "\r\r" + name + "\r";
  }
  int run() {
    std::string name = folder + "motor.poc";
    return input_poc_file(result, 0.0f, kInputModeListFiles, 10.0f, name, message);
  }
  bool shown(std::string_view text) const { return term->output.find(text) != std::string::npos; }

  quelm::test::ScratchDir dir;
  std::string folder, message;
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  PocInputResult result;
};

// Each winding's curve is scaled to the common amplitude, its phase set to 0, and the period is
// the end of the last curve.
TEST_F(CurrentShapeListFiles, EveryWindingFromItsOwnFile) {
  list_file("w1.txt", 1.0f, 180.0f);
  list_file("w2.txt", 2.0f, 180.0f);
  term->type(choose("w1") + choose("w2") + "\r");  // RETURN: go on with the calculation
  ASSERT_EQ(run(), 0) << message;
  EXPECT_TRUE(shown(" Select file xxx.txt with speed data y=F(x) for windung   1"));
  EXPECT_TRUE(shown(" Select file xxx.txt with speed data y=F(x) for windung   2"));
  const MultiWdgTab& t = *state().calc.multi_wdg;
  EXPECT_EQ(t.shape.code, kShapeFromList);
  for (int w = 1; w <= 2; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(t.tab_n[static_cast<std::size_t>(w - 1)], 5);
    EXPECT_FLOAT_EQ(t.tab_y[MultiWdgTab::shape_cell(w, 2)], 10.0f);
    EXPECT_FLOAT_EQ(t.tab_y[MultiWdgTab::shape_cell(w, 4)], -10.0f);
    EXPECT_FLOAT_EQ(t.phases[static_cast<std::size_t>(w - 1)], 0.0f);
  }
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 180.0f);
}

// A curve over 360 degrees is an electrical angle when the user says so: a moving model's
// curves are then divided by the pole pairs.
TEST_F(CurrentShapeListFiles, ElectricalAngleConvertedOnRequest) {
  list_file("w1.txt", 1.0f, 360.0f);
  list_file("w2.txt", 1.0f, 360.0f);
  term->type(choose("w1") + choose("w2") + " \r" + "\r");  // blank steps from No to Yes
  ASSERT_EQ(run(), 0) << message;
  EXPECT_TRUE(shown("convert to mech. angle ?"));
  const MultiWdgTab& t = *state().calc.multi_wdg;
  EXPECT_FLOAT_EQ(t.tab_x[MultiWdgTab::shape_cell(2, 5)], 180.0f);
  EXPECT_FLOAT_EQ(state().base.machine->move_period, 180.0f);
}

// Leaving the selection for the second winding ends the input with the message.
TEST_F(CurrentShapeListFiles, SelectionLeftForASecondWinding) {
  list_file("w1.txt", 1.0f, 180.0f);
  term->type(choose("w1") + kDown + kDown + kDown + "\r" + "\r");
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(shown("Error in File-data"));
}

}  // namespace current_shape_list_files_test
}  // namespace quelm::calc::test
