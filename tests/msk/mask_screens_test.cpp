/*
 * Compares the exact escape sequences the mask library sends, and the screen cells that result,
 * when it paints masks, attributes, texts and overlays. Bytes collect in a buffer before they
 * reach sent, so several tests flush first and clear sent to look at one step alone. A cell can
 * show text put over it, a stored value or the mask's own text, in that order. Overlays lie above
 * the base mask, and mskpatch takes them off again, last one first.
 */
#include "msk/mask_screens.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "msk/mask_fields.h"
#include "msk/mask_library.h"
#include "msk/msk_state.h"
#include "mask_fixture.h"

namespace quelm::msk {
namespace mask_screens_test {
namespace {

using test::MaskScreen;

MskState& ms() { return *state().msk.masks; }

TEST_F(MaskScreen, CursorPositionsAreClampedToTheScreen) {
  // Row 0 becomes 1 and column 200 becomes 80; in the next call row 30 becomes 24. Nothing is
  // reported.
  msksetcurs(0, 200);
  msksetcurs(30, 5);
  msk_flush();
  EXPECT_EQ(sent, "\x1b[1;80H\x1b[24;5H");
}

TEST_F(MaskScreen, TheOutputBufferHolds255Bytes) {
  msk_out(std::string(255, 'a'));
  EXPECT_TRUE(sent.empty());
  // The 256th byte no longer fits, so the full buffer goes out first and b waits for the flush.
  msk_out("b");
  EXPECT_EQ(sent, std::string(255, 'a'));
  msk_flush();
  EXPECT_EQ(sent, std::string(255, 'a') + "b");
}

// Starts with MFBLANK so that the cells a test sets are the visible ones in its row, which makes
// the expected bytes exact.
class BlankScreen : public MaskScreen {
 protected:
  void SetUp() override { start("MFBLANK"); }
  // Repaints and returns what was sent for one row (from its positioning to the next row's).
  std::string repainted_row(int row) {
    sent.clear();
    mskrepaint();
    std::string start = "\x1b[" + std::to_string(row) + ";1H";
    std::string next = "\x1b[" + std::to_string(row + 1) + ";1H";
    auto a = sent.find(start);
    auto b = sent.find(next);
    // If the next row's position is missing, b is npos and the rest of sent is returned. If the
    // row itself is missing, substr throws std::out_of_range.
    return sent.substr(a, b - a);
  }
};

TEST_F(BlankScreen, ARepaintJumpsOverLongBlankRunsOnly) {
  ms().mask_layer.text[3][1] = 'A';
  // Columns 2 to 11 are ten blanks, skipped with a cursor move. With B at column 9 below, the gap
  // of seven is written out as blanks. ESC # 5 sets the row to single width.
  ms().mask_layer.text[3][12] = 'B';
  EXPECT_EQ(repainted_row(3), "\x1b[3;1H\x1b#5A\x1b[10CB");
  ms().mask_layer.text[3][12] = ' ';
  ms().mask_layer.text[3][9] = 'B';
  EXPECT_EQ(repainted_row(3), "\x1b[3;1H\x1b#5A       B");
  EXPECT_EQ(screen_row(3).substr(0, 12), "A       B   ");
}

TEST_F(BlankScreen, ARowWithNothingVisibleSendsOnlyItsPosition) {
  EXPECT_EQ(repainted_row(4), "\x1b[4;1H\x1b#5");
}

TEST_F(BlankScreen, ADoubleWidthRowPaintsHalfTheColumns) {
  // A double-width row has room for 40 characters, so the second half of the 80 is not sent. ESC #
  // 6 selects that width.
  for (int col = 1; col <= 80; ++col) ms().mask_layer.text[2][col] = 'x';
  ms().mask_layer.double_width[2] = true;
  EXPECT_EQ(repainted_row(2), "\x1b[2;1H\x1b#6" + std::string(40, 'x'));
}

TEST_F(BlankScreen, ReverseBlanksCountAsVisible) {
  // A reversed blank can be seen, so painting must reach column 3. The two plain blanks before it
  // are too short a run to jump, and nothing follows it.
  ms().mask_layer.attr[5][3] = kMaskReverse;
  EXPECT_EQ(repainted_row(5), "\x1b[5;1H\x1b#5  \x1b[7m ");
}

TEST_F(MaskScreen, AttributeBytesBecomeTheFewestSequences) {
  // Starting from another attribute makes sure that the change to 0 has something to send.
  mskset_attr(1);
  sent.clear();
  mskset_attr(0);
  EXPECT_EQ(sent, "\x1b[0m");
  sent.clear();
  mskset_attr(5);
  EXPECT_EQ(sent, "\x1b[7m\x1b[1m");
  sent.clear();
  mskset_attr(2);
  mskset_attr(2);
  EXPECT_EQ(sent, "\x1b(0\x1b[0m");
  sent.clear();
  // 48 has none of the four known bits. The attributes are already reset, so only the switch back
  // from line drawing to normal characters is sent.
  mskset_attr(48);
  EXPECT_EQ(sent, "\x1b(B") << "bits other than 1, 2, 4 and 8 show as normal";
}

TEST_F(MaskScreen, CellAttributesSendOnlyChanges) {
  // MFBCON row 14: columns 2-3 reverse, 4-23 reverse and bold.
  mskset_attr(0);
  sent.clear();
  mskset_attr_at(14, 2, 0);
  mskset_attr_at(14, 3, 0);
  msk_flush();
  EXPECT_EQ(sent, "\x1b[7m");
  sent.clear();
  mskset_attr_at(14, 4, 0);
  mskset_attr_at(14, 24, 0);
  mskset_attr_at(14, 30, 0);
  msk_flush();
  // Column 4 adds bold to the reverse already on. Column 24 is reverse without bold, which takes a
  // reset and reverse again. Column 30 resets once more and selects line drawing.
  EXPECT_EQ(sent, "\x1b[1m\x1b[0m\x1b[7m\x1b[0m\x1b(0");
}

TEST_F(MaskScreen, TakingTextOffTheMessageLineWritesBlanks) {
  mskput_text(23, 1, 0, "hello");
  EXPECT_EQ(screen_row(23).substr(0, 5), "hello");
  EXPECT_EQ(std::string(&ms().put_layer.text[23][1], 5), "hello");
  sent.clear();
  mskput_text(23, 1, -10, "");
  EXPECT_NE(sent.find("\x1b[23;1H" + std::string(10, ' ')), std::string::npos);
  EXPECT_EQ(screen_row(23).substr(0, 10), std::string(10, ' '));
  // The stored text has to go as well as the picture, or a repaint could bring it back.
  EXPECT_EQ(std::string(&ms().put_layer.text[23][1], 5), "     ");
}

TEST_F(MaskScreen, TakingTextOffTheMaskShowsTheValueBelowIt) {
  mskstore_value(5, 10, 3, 0, "123");
  mskput_text(5, 10, 0, "abc");
  EXPECT_EQ(screen_row(5).substr(9, 3), "abc");
  mskput_text(5, 10, -3, "");
  EXPECT_EQ(screen_row(5).substr(9, 3), "123");
  // This drops the stored 123 in row 5, columns 10 to 12, so the next removal finds nothing
  // between the put text and the mask.
  mskclear_area(5, 5, 10, 12);
  mskput_text(5, 10, -3, "");
  EXPECT_EQ(screen_row(5).substr(9, 3), "tio") << "the mask text below comes back";
}

TEST_F(MaskScreen, OverlaysStackAndComeOffAgain) {
  mskstore_value(6, 24, 10, 0, "0.5");
  mskput_text(6, 24, 0, "0.5");
  // Indexed by row number from 1 to 22, with entry 0 left unused.
  std::string before[23];
  for (int row = 1; row <= 22; ++row) before[row] = screen_row(row);
  msknextm_over("MFMENU", 1, 1, 22, 55, 80);
  EXPECT_EQ(ms().mask_level, 2);
  EXPECT_EQ(screen_row(2).substr(59, 17), "Select Input File");
  MaskField f;
  EXPECT_EQ(mskfind_field("SELINP", f), 0) << "the overlay's fields are the current level";
  // VECPOT belongs to the mask underneath, and field searches do not reach below the current
  // level.
  EXPECT_EQ(mskfind_field("VECPOT", f), 1);
  msknextm_over("MFBLANK", 2, 9, 15, 41, 61);
  EXPECT_EQ(ms().mask_level, 3);
  std::string name;
  int window = 0, depth = 0;
  mskget_prev_name(name, window, depth, 6);
  EXPECT_EQ(name, "MFMENU");
  EXPECT_EQ(window, 1);
  EXPECT_EQ(depth, 2);
  // One call removes one overlay. After two, the rows must match the first picture, including the
  // value stored in row 6.
  mskpatch(1);
  mskpatch(1);
  EXPECT_EQ(ms().mask_level, 1);
  EXPECT_EQ(ms().overlay_depth, 0);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(screen_row(row), before[row]) << row;
  EXPECT_EQ(mskfind_field("VECPOT", f), 0);
  mskget_prev_name(name, window, depth, 6);
  EXPECT_EQ(name, "      ");
  EXPECT_EQ(depth, 0);
  mskpatch(1);  // nothing saved: nothing happens
  EXPECT_EQ(ms().mask_level, 1);
}

TEST_F(MaskScreen, ABadWindowIsReportedAndNothingIsShown) {
  std::string row20 = screen_row(20);
  term->type("x");  // acknowledges the message
  // Row 23 lies below the area for overlays, which reaches row 22 in the test above. The second
  // call stays inside it but has its first row, 8, below its last, 5.
  msknextm_over("MFBLANK", 3, 20, 23, 1, 80);
  EXPECT_NE(term->output.find("MSKNEXTM_OVER: window out of range."), std::string::npos);
  EXPECT_EQ(screen_row(20), row20);
  EXPECT_EQ(ms().overlay_depth, 0);
  term->type("x");
  msknextm_over("MFBLANK", 3, 8, 5, 1, 80);
  EXPECT_NE(term->output.find("MSKNEXTM_OVER: illegal window boundaries."), std::string::npos);
  EXPECT_EQ(ms().overlay_depth, 0);
}

TEST_F(MaskScreen, ALoadedMaskReplacesScreenFieldsAndWindows) {
  msknextm_over("MFMENU", 1, 1, 22, 55, 80);
  msknextm("MFMENU");
  EXPECT_EQ(ms().overlay_depth, 0);
  EXPECT_EQ(ms().mask_level, 1);
  MaskField f;
  // VECPOT came with the replaced MFBCON, so it must be gone along with the overlay.
  EXPECT_EQ(mskfind_field("VECPOT", f), 1);
  EXPECT_EQ(mskfind_field("FILNAM", f), 0);
  EXPECT_EQ(screen_row(19).substr(59, 4), "EXIT");
}

TEST_F(MaskScreen, CursorJumpsBeyondTheLastColumnAreRefused) {
  msksetcurs(3, 75);
  term->type("x");
  // 75 + 6 is column 81 and is refused, while 75 + 5 reaches column 80 and is allowed.
  mskcurfw(6);
  EXPECT_NE(term->output.find("MSKCURFW: Cursor position out of range."), std::string::npos);
  msksetcurs(3, 75);
  msk_flush();
  sent.clear();
  mskcurfw(5);
  msk_flush();
  EXPECT_EQ(sent, "\x1b[5C");
}

TEST_F(MaskScreen, TheCursorGoesToAFieldOrHome) {
  sent.clear();
  mskcursor_field("FIRSTN");
  // A name that is not in the mask sends the cursor to row 1, column 1 instead of leaving it where
  // it was.
  mskcursor_field("NOSUCH");
  EXPECT_EQ(sent, "\x1b[8;25H\x1b[1;1H");
}

}  // namespace
}  // namespace mask_screens_test
}  // namespace quelm::msk
