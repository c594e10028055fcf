// The one-line text prompt on mask MFLTEXT with a keyboard (a fake terminal).
#include "ui/dialogs/text_line_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace text_line_dialog_test {
namespace {

TEST(TextLineDialog, TheEditedTextComesBackPaddedAndTheMaskBeforeIsShownAgain) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFMENU", 0);
  std::string text = "---";
  term->type("\r");  // kept as proposed
  input_text_line(text, 60);
  EXPECT_EQ(text, "---" + std::string(57, ' '));
  term->type("\x05\x15rotor at 1500 rpm\r");
  input_text_line(text, 20);
  EXPECT_EQ(text, "rotor at 1500 rpm   ");
  EXPECT_TRUE(term->input.empty());
  std::string name;
  int placement = -1;
  msk::get_mask_on_screen(name, placement);
  EXPECT_EQ(name, "MFMENU");
  EXPECT_EQ(placement, 0);
}

// Over the flux menu, whose two boxes end on the last row, the text line is a box of its own:
// a line closes the menu's boxes above it, and the line of text does not lie over their frames.
TEST(TextLineDialog, TheLineIsABoxOfItsOwnUnderTheBoxesOfTheMask) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFFLUX", 0);
  ASSERT_EQ(quelm::test::screen_row(22).substr(59, 1), "v") << "the boxes' common bottom corner";
  std::string text = "---";
  // No key comes: the dialog is left while it waits, as it stands on the screen.
  EXPECT_THROW(input_text_line(text, 60), FatalError);
  EXPECT_EQ(quelm::test::screen_row(20), "t" + std::string(78, 'q') + "u");
  EXPECT_EQ(quelm::test::screen_row(21).substr(0, 9), "x Text: -");
  EXPECT_EQ(quelm::test::screen_row(21).substr(79, 1), "x");
  EXPECT_EQ(quelm::test::screen_row(22), "m" + std::string(78, 'q') + "j");
  EXPECT_EQ(quelm::test::screen_row(19).substr(59, 1), "x") << "the menu's boxes above it";
}

// The prompt a step before it left under the mask (the flux menu's on row 23, the pick prompt on
// row 24) does not stand under the question while the line is asked.
TEST(TextLineDialog, ThePromptsOfTheStepBeforeAreGoneWhileTheLineIsAsked) {
  auto term = quelm::test::install_fake_terminal();
  msk::open_mask("MFFLUX", 0);
  write_mess_at(23, 1, 5, " Compute flux leakage/self-inductance with two regions or one w.coil:");
  write_mess_at(24, 4, 4, "- Choose type of region: ");
  ASSERT_NE(quelm::test::screen_row(23).find("Compute flux"), std::string::npos);
  std::string text = "---";
  EXPECT_THROW(input_text_line(text, 60), FatalError);  // waiting for the text
  EXPECT_EQ(quelm::test::screen_row(21).substr(0, 9), "x Text: -");
  EXPECT_EQ(quelm::test::screen_row(23), std::string(80, ' '));
  EXPECT_EQ(quelm::test::screen_row(24).find("Choose type"), std::string::npos);
}

TEST(TextLineDialog, UnattendedTheTextStays) {
  msk::msk_set_mode(msk::kRunBatch);
  std::string text = "a comment that is longer than ten";
  input_text_line(text, 10);
  EXPECT_EQ(text, "a comment ");
}

}  // namespace
}  // namespace text_line_dialog_test
}  // namespace quelm::ui
