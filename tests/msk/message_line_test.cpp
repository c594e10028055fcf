#include "msk/message_line.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/terminal_services.h"
#include "mask_fixture.h"

namespace quelm::msk {
namespace {

using test::MaskScreen;

TEST(MessageLine, TheValueGoesWhereTheTextHasItsPlaceholder) {
  struct Case {
    int n;
    std::string value;
    std::string line;
  } cases[] = {
      {1, "     100", "Max. input value is      100"},
      {2, "       0", "Min. input value is        0"},
      {3, "YJN         ", "Only  \\\"YJN         \\\" will be accepted."},
      {5, " ", "Illegal input."},
      {10, "NOSUCH", "Illegal fieldname NOSUCH."},
      {32, "cannot open x.dat", "cannot open x.dat"},
      {32, std::string(80, 'z'), std::string(70, 'z')},
      {40, "", "MSKERROR: error message        40 not found."},
      {9, "", "Unimplemented error message."},
  };
  for (const Case& c : cases) {
    std::string line = msk_message_line(c.n, c.value);
    EXPECT_EQ(line.size(), 70u);
    EXPECT_EQ(line, c.line + std::string(70 - c.line.size(), ' ')) << c.n;
  }
}

TEST_F(MaskScreen, AMessageWaitsForAKeyAndIsErasedAfterIt) {
  term->type("\x1b[A");
  mskerror(1, "     100");
  EXPECT_NE(term->output.find("Max. input value is      100"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;1H" + msk_message_line(1, "     100") + " [] "), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;1H\x1b[2K"), std::string::npos);
  EXPECT_TRUE(term->input.empty()) << "the whole key was taken";
  EXPECT_EQ(screen_row(24), std::string(80, ' '));
}

TEST_F(MaskScreen, MessageFourteenShowsNothing) {
  mskerror(14, "x");
  EXPECT_TRUE(sent.empty());
}

int hardcopies = 0;
int hardcopy_cols = 0;
void count_hardcopy(int, int, int, int col2) {
  ++hardcopies;
  hardcopy_cols = col2;
}

TEST_F(MaskScreen, CtrlGAsTheAcknowledgingKeyMakesAHardcopy) {
  hardcopies = 0;
  msk_set_hardcopy(count_hardcopy);
  term->type("\x07");
  mskerror(5, " ");
  EXPECT_EQ(hardcopies, 1);
  EXPECT_EQ(hardcopy_cols, 80);
  term->type("\r");
  mskerror(5, " ");
  EXPECT_EQ(hardcopies, 1);
}

TEST_F(MaskScreen, AQuietRunWritesMessagesToStandardErrorAndGoesOn) {
  msk_set_mode(kRunBatch);
  testing::internal::CaptureStderr();
  mskerror(32, "MSKRESTORE: cannot read X.MAS   ");
  mskerror(10, "ABC   ");
  mskerror(14, "not shown");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "MSKRESTORE: cannot read X.MAS\nIllegal fieldname ABC   .\n");
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace quelm::msk
