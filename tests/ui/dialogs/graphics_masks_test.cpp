// The graphics and hardcopy masks: the flux-line count from a typed step, the hardcopy form's
// fields by device, and the input-device box without the coordinate correction for the
// keyboard.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "msk/mask_fixture.h"
#include "msk/msk_state.h"
#include "msk/screen_hardcopy.h"
#include "msk/terminal_services.h"
#include "ui/dialogs/hardcopy_mask.h"
#include "ui/graphics_param.h"

namespace quelm::ui {
namespace graphics_masks_test {
namespace {

// The wanted count is the range divided by the step, cut to a whole number, except where the step
// matches range / (number + 1). Then the number comes back as it was: 1 / 10 = 0.1 keeps 9 and 1 /
// 5 = 0.2 keeps 4, although the plain quotients are 10 and 5. A zero step must give the largest
// int.
TEST(FluxLineNumber, ATypedStepGivesTheCountOverTheRange) {
  struct Case {
    int number;
    float step;
    int lines;
  };
  const Case cases[] = {
      {9, 0.1f, 9},      // the step the count gives
      {9, 0.25f, 4},     // 1 / 0.25 steps
      {9, 0.001f, 999},  // 1 / 0.001 in single precision; above 100: refused by the caller
      {4, 0.2f, 4},
      {9, 0.0f, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(flux_line_number(0.0f, 1.0f, c.number, c.step), c.lines) << c.step;
}

class HardcopyForms : public ::quelm::test::MaskScreen {
 protected:
  void SetUp() override { start("MFHDCPY"); }
  // Screen columns count from 1 and string positions from 0, so field(19, 24, 10) takes positions
  // 23 to 32 of row 19.
  static std::string field(int row, int col, int length) {
    return screen_row(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
  }
  // The height 12 differs from both the portrait height 25 and the landscape height 18, so a test
  // can tell a kept height from a replaced one.
  static HardcopyForm form(int device, int orientation) {
    HardcopyForm f;
    f.device = device;
    f.paper = 1;
    f.orientation = orientation;
    f.size_x = 10.0f;
    f.size_y = 12.0f;
    f.portrait_x = 18.0f;
    f.portrait_y = 25.0f;
    f.landscape_x = 25.0f;
    f.landscape_y = 18.0f;
    return f;
  }
};

TEST_F(HardcopyForms, HpglIsAlwaysLandscapeWithTheLandscapeHeight) {
  HardcopyForm f = form(1, 1);
  // Each blank steps the device by one, 1 to 4; the first return accepts it and the second the
  // height. No key is typed for the orientation, which must change from 1 to 2 by itself.
  term->type("   \r\r");  // Picture to HPGL, the height kept
  hardcopy_form(kHardcopyFormEdit, f);
  EXPECT_EQ(f.device, 4);
  EXPECT_EQ(f.orientation, 2);
  EXPECT_FLOAT_EQ(f.size_y, 18.0f);
  EXPECT_NE(field(19, 24, 10).find("landscape"), std::string::npos) << field(19, 24, 10);
}

TEST_F(HardcopyForms, APictureFileClearsOrientationAndHeight) {
  HardcopyForm f = form(2, 1);
  hardcopy_form(kHardcopyFormShow, f);
  EXPECT_NE(field(19, 24, 10).find("portrait"), std::string::npos);
  // The same mask already shows the portrait form, so the blanks expected below prove that old
  // text is erased.
  f.device = 1;
  hardcopy_form(kHardcopyFormShow, f);
  EXPECT_EQ(field(19, 24, 10), std::string(10, ' '));
  EXPECT_EQ(field(20, 24, 8), std::string(8, ' '));
  EXPECT_FLOAT_EQ(f.size_y, 12.0f) << "the height is kept";
}

TEST_F(HardcopyForms, AStoredPictureShowsItsFormatAsPictureAndKeepsTheDevice) {
  HardcopyForm f = form(3, 1);
  hardcopy_form(kHardcopyFormShow, f);
  EXPECT_NE(field(17, 24, 17).find("PostScript color"), std::string::npos) << field(17, 24, 17);
  hardcopy_form(kHardcopyFormDeviceOnly, f);
  EXPECT_NE(field(17, 24, 17).find("Picture"), std::string::npos) << field(17, 24, 17);
  EXPECT_EQ(field(17, 24, 17).find("PostScript"), std::string::npos) << field(17, 24, 17);
  EXPECT_EQ(f.device, 3) << "the device of the next hardcopy is kept";
}

TEST_F(HardcopyForms, ScreenHardcopiesBecomePostScriptWhateverWasChosen) {
  // Both settings start away from the expected result, so neither check can pass on a value left
  // from before.
  msk::msk_set_hardcopy(msk::mskhc_dmp);
  control().screen_hardcopy = 0;
  set_screen_hardcopy_ps();
  EXPECT_EQ(control().screen_hardcopy, 1);
  EXPECT_EQ(state().msk.masks->hardcopy_callback, &msk::mskhc_pst);
}

class GraphicsMask : public ::quelm::test::MaskScreen {
 protected:
  void SetUp() override { start("MFPARA"); }
};

TEST_F(GraphicsMask, WithTheKeyboardTheCorrectionIsNeitherShownNorAsked) {
  control().device = kDeviceKeyboard;
  grf::view().draw_param.locator_word = 1;
  int mode = 3;
  fem_window_param(mode);  // nothing typed: a question would find the terminal closed
  EXPECT_EQ(screen_row(4).substr(45, 10), std::string(10, ' '));
  EXPECT_NE(screen_row(2).find("Keyboard"), std::string::npos) << screen_row(2) << "\n" << screen_row(4) << control().device;
  // A failed EXPECT does not leave the test, so the keyboard setting is taken back in either case.
  control().device = kDevicePointer;
}

}  // namespace
}  // namespace graphics_masks_test
}  // namespace quelm::ui
