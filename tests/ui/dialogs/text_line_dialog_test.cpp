// The one-line text prompt on mask MFLTEXT with a keyboard (a fake terminal).
#include "ui/dialogs/text_line_dialog.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextLineDialog, UnattendedTheTextStays) {
  msk::msk_set_mode(msk::kRunBatch);
  std::string text = "a comment that is longer than ten";
  input_text_line(text, 10);
  EXPECT_EQ(text, "a comment ");
}

}  // namespace
}  // namespace text_line_dialog_test
}  // namespace quelm::ui
