/*
 * Checks numbered messages at two levels: msk_message_line builds a text of fixed width, and
 * mskerror shows it at the bottom of the screen, waits for a key and clears it again. On a screen
 * the acknowledging key has to be queued before mskerror is called. In batch mode no key is
 * needed, nothing goes to the terminal and the text goes to standard error.
 */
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
  // The cases include a value of 80 characters cut to 70, a number without a text (40), which is
  // named in the line itself, and an unimplemented one (9).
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
    // The padding is an unsigned difference, so an expected line may have at most 70 characters.
    EXPECT_EQ(line, c.line + std::string(70 - c.line.size(), ' ')) << c.n;
  }
}

TEST_F(MaskScreen, AMessageWaitsForAKeyAndIsErasedAfterIt) {
  // An arrow key sends three bytes; if only the first were taken, the rest would be read as the
  // next input.
  term->type("\x1b[A");
  mskerror(1, "     100");
  EXPECT_NE(term->output.find("Max. input value is      100"), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;1H" + msk_message_line(1, "     100") + " [] "), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;1H\x1b[2K"), std::string::npos);
  EXPECT_TRUE(term->input.empty()) << "the whole key was taken";
  EXPECT_EQ(screen_row(24), std::string(80, ' '));
}

// A message longer than the line (a refusal that names a long path and its line) wraps over
// the rows above the message line, in rows of 76 characters, and is never cut; after the key
// those rows are blank again and the mask rows it covered stand as they stood.
TEST_F(MaskScreen, AMessageLongerThanTheLineWrapsAboveItAndIsNotCut) {
  struct Case {
    std::size_t length;
    int first_row;  // the row of its first part
  };
  // 126 characters fill row 23 with 76 and leave 50 for row 24; 300 fill rows 21 to 23 with 228
  // and leave 72.
  for (const Case& c : {Case{126, 23}, Case{300, 21}}) {
    SCOPED_TRACE(c.length);
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    const std::string row21 = screen_row(21);
    // Drops the output so far, so that the searches below find only what this message sends.
    sent.clear();
    term->type("\r");
    mskerror(32, text);
    std::string shown;
    for (int row = c.first_row; row <= 24; ++row) {
      const std::size_t at = sent.find("\x1b[" + std::to_string(row) + ";1H\x1b[2K");
      ASSERT_NE(at, std::string::npos) << row;
      // The 5 skips the H and the four bytes of the erase sequence, leaving the position at the
      // first character of the row's text.
      const std::size_t from = sent.find("H\x1b[2K", at) + 5;
      shown += sent.substr(from, row < 24 ? 76 : c.length - shown.size());
    }
    EXPECT_EQ(shown, text);
    EXPECT_NE(sent.find(text.substr(text.size() - 10) + " [] "), std::string::npos);
    for (int row = 23; row <= 24; ++row) EXPECT_EQ(screen_row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(screen_row(21), row21);
  }
}

TEST_F(MaskScreen, MessageFourteenShowsNothing) {
  mskerror(14, "x");
  EXPECT_TRUE(sent.empty());
}

// The counters stand outside the fixture because the hook is a plain function with no object to
// write to.
int hardcopies = 0;
int hardcopy_cols = 0;
void count_hardcopy(int, int, int, int col2) {
  ++hardcopies;
  hardcopy_cols = col2;
}

TEST_F(MaskScreen, CtrlGAsTheAcknowledgingKeyMakesAHardcopy) {
  // Globals keep their values between tests, so the count starts afresh here.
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
  // Trailing blanks of the whole line are dropped, but those after ABC stay because the full stop
  // follows them.
  EXPECT_EQ(err, "MSKRESTORE: cannot read X.MAS\nIllegal fieldname ABC   .\n");
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace quelm::msk
