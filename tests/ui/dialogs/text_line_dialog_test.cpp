// The one-line text prompt on mask MFLTEXT with a keyboard (a fake terminal).
#include "ui/dialogs/text_line_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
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

TEST(TextLineDialog, UnattendedTheTextStays) {
  msk::msk_set_mode(msk::kRunBatch);
  std::string text = "a comment that is longer than ten";
  input_text_line(text, 10);
  EXPECT_EQ(text, "a comment ");
}

}  // namespace
}  // namespace text_line_dialog_test
}  // namespace quelm::ui
