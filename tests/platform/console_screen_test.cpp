/*
 * Feeds text and escape sequences to the emulated console byte by byte, then looks at two results:
 * the cells the screen stores and the bytes the fake terminal receives. The selected screen, its
 * cursor and its attributes live in shared state, so the sequences in a test build on each other.
 * Output to the terminal is compared after a flush or after a call that sends it by itself. Key
 * input runs the other way, from typed bytes to what sc_getc returns.
 */
#include "platform/console_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"
#include "support/fake_terminal.h"

namespace quelm::platform {
namespace {

// The cast keeps bytes above 127 from turning negative. A sequence arrives over several sc_putc
// calls, so the screen has to remember its unfinished part.
void print(std::string_view bytes) {
  for (char c : bytes) sc_putc(static_cast<unsigned char>(c));
}

std::string row_text(int row) {
  std::string s;
  for (int col = 1; col <= kScreenWidth; ++col) {
    const ScreenCell& c = sc_cell(row, col);
    // A line graphics cell has ch 0 and shows here as its letter code; a cell with neither code
    // reads as a blank, like an erased one.
    s += c.ch ? static_cast<char>(c.ch) : c.dec ? static_cast<char>(c.dec) : ' ';
  }
  return s;
}

// Opens and selects one screen before each test. Tests that need another state before the first
// screen opens use plain TEST and do this themselves.
class ConsoleScreen : public testing::Test {
 protected:
  void SetUp() override {
    term = test::install_fake_terminal();
    screen = sc_open_screen(0);
    sc_select_screen(screen);
  }
  std::shared_ptr<test::FakeTerminalData> term;
  int screen = -1;
};

TEST_F(ConsoleScreen, OpeningTheFirstScreenTakesTheTerminalOver) {
  EXPECT_EQ(screen, 0);
  EXPECT_TRUE(term->begun);
  sc_end_console();
  EXPECT_FALSE(term->begun);
  EXPECT_EQ(term->ends, 1);
}

TEST_F(ConsoleScreen, ALineFeedOnTheLastRowWithoutScrollModeStaysThere) {
  print("\x1b[24;1Hlast\n");
  int col = 0, row = 0;
  sc_get_cursor(col, row);
  EXPECT_EQ(row, 24);
  EXPECT_EQ(row_text(24).substr(0, 4), "last");
}

TEST_F(ConsoleScreen, CharactersPastTheRightMarginWrapOnlyInModeSeven) {
  // The a goes to column 79, b to column 80, and c overwrites b, which leaves "ac".
  print("\x1b[3;79Habc");
  EXPECT_EQ(row_text(3).substr(78), "ac") << "without automatic wrap every character lands in column 80";
  print("\x1b[?7h\x1b[5;80Hxy");
  EXPECT_EQ(row_text(5)[79], 'x');
  EXPECT_EQ(row_text(6)[0], 'y');
}

TEST_F(ConsoleScreen, CursorPositioningFollowsTheParameters) {
  struct Case {
    const char* seq;
    int row, col;
  } cases[] = {{"\x1b[H", 1, 1}, {"\x1b[0;0H", 1, 1}, {"\x1b[5H", 5, 1}, {"\x1b[7;12f", 7, 12},
               {"\x1b[30;100H", 24, 80}, {"\x1b[10;10H\x1b[3A\x1b[2D", 7, 8}, {"\x1b[10;10H\x1b[B\x1b[C", 11, 11}};
  // A missing or zero parameter counts as 1, and positions beyond the window are held at 24 and
  // 80. From 10;10, three up and two left give row 7, column 8.
  for (const Case& c : cases) {
    print(c.seq);
    int col = 0, row = 0;
    sc_get_cursor(col, row);
    // Adding 1 skips the escape byte so that the failure message stays readable.
    EXPECT_EQ(row, c.row) << c.seq + 1;
    EXPECT_EQ(col, c.col) << c.seq + 1;
  }
}

TEST_F(ConsoleScreen, AttributesComeFromTheFirstParameterOnly) {
  print("\x1b[1;7m");
  EXPECT_EQ(sc_get_attribute(), kAttrBold);
  // Separate sequences add up: bold is still on from above when reverse and blink join it.
  print("\x1b[7m\x1b[5m");
  EXPECT_EQ(sc_get_attribute(), kAttrBold | kAttrReverse | kAttrBlink);
  print("\x1b[2m");
  EXPECT_EQ(sc_get_attribute(), 0u) << "parameter 2 resets like 0";
  print("\x1b[4m\x1b[40m\x1b[37m");
  EXPECT_EQ(sc_get_attribute(), kAttrUnderline) << "colour parameters keep the normal colours";
}

TEST_F(ConsoleScreen, AttributesGoToTheTerminalAsColours) {
  struct Case {
    const char* seq;
    const char* sgr;
  } cases[] = {{"\x1b[1m", "\x1b[0;94;107m"},  // bold: bright blue
               {"\x1b[0m", "\x1b[0;30;107m"},  // normal: black on bright white
               {"\x1b[0m\x1b[7m", "\x1b[0;31;102m"},  // reverse: red on bright green
               {"\x1b[1m", "\x1b[0;91;102m"}};  // reverse bold: bright red
  // The attributes carry over from case to case: the last one only adds bold to the reverse set
  // before it. The output is cleared each time so that an earlier colour sequence can't satisfy
  // the search.
  for (const Case& c : cases) {
    term->output.clear();
    print(std::string(c.seq) + "A");
    sc_flush();
    EXPECT_NE(term->output.find(std::string(c.sgr) + "A"), std::string::npos) << c.sgr + 1;
  }
}

TEST_F(ConsoleScreen, EraseToTheCursorBlanksTheColumnsBeforeIt) {
  // The cursor stands on the 9 in column 10, which this erase spares. The later erase to the end
  // of the line starts at column 12 and takes the B under the cursor with it.
  print("\x1b[4;1H0123456789ABC\x1b[4;10H\x1b[1K");
  EXPECT_EQ(row_text(4).substr(0, 13), "         9ABC");
  print("\x1b[4;12H\x1b[K");
  EXPECT_EQ(row_text(4).substr(0, 13), "         9A  ");
  print("\x1b[2K");
  EXPECT_EQ(row_text(4).substr(0, 13), std::string(13, ' '));
}

TEST(ConsoleScreenHistory, ClearingTheWindowKeepsTheLinesAboveTheCursorInTheHistory) {
  auto term = test::install_fake_terminal();
  int s = sc_open_screen(10);
  sc_select_screen(s);
  // With the cursor in row 5, rows 1 to 4 are the lines above it, so moving the view by -4 brings
  // "four" back.
  print("\x1b[1;1Hone\x1b[4;1Hfour\x1b[5;1Hfive\x1b[J");
  int col = 0, row = 0;
  sc_get_cursor(col, row);
  EXPECT_EQ(row, 5);
  for (int r = 1; r <= kScreenHeight; ++r) EXPECT_EQ(row_text(r), std::string(80, ' ')) << r;
  sc_scroll_view(-4);
  EXPECT_NE(term->output.find("four"), std::string::npos);
}

TEST_F(ConsoleScreen, LineGraphicsDrawBoxCharacters) {
  // The first lqqk is drawn as graphics in columns 1 to 4, the second as plain letters from column
  // 5.
  print("\x1b[2;1H\x1b(0lqqk\x1b(Blqqk");
  sc_flush();
  EXPECT_EQ(sc_cell(2, 1).dec, static_cast<std::uint32_t>('l'));
  EXPECT_EQ(sc_cell(2, 1).ch, 0u);
  EXPECT_EQ(sc_cell(2, 5).ch, static_cast<std::uint32_t>('l'));
  EXPECT_NE(term->output.find("┌──┐lqqk"), std::string::npos);
}

TEST_F(ConsoleScreen, LineGraphicsGoAsDecSetToATerminalWithoutUtf8) {
  // Changed after SetUp has opened the screen, so the flag has to be heeded when output is made.
  term->utf8 = false;
  print("\x1b(0x");
  sc_flush();
  EXPECT_NE(term->output.find("\x1b(0x\x1b(B"), std::string::npos);
}

TEST_F(ConsoleScreen, SwitchingScreensRedrawsAndSwitchesTheGraphicsSetOff) {
  // The graphics set is left on here so that the q printed after switching back shows whether it
  // was reset. That q lands in column 5, because the screen kept its cursor behind "mask".
  print("\x1b[1;1Hmask\x1b(0");
  int other = sc_open_screen(1024);
  ASSERT_EQ(other, 1);
  sc_select_screen(other);
  print("\x1b[1;1Hconsole");
  EXPECT_EQ(row_text(1).substr(0, 7), "console");
  term->output.clear();
  sc_select_screen(screen);
  EXPECT_EQ(row_text(1).substr(0, 4), "mask");
  EXPECT_NE(term->output.find("mask"), std::string::npos) << "the terminal is redrawn from the stored lines";
  print("q");
  EXPECT_EQ(sc_cell(1, 5).ch, static_cast<std::uint32_t>('q')) << "graphics set off after the switch";
  EXPECT_EQ(sc_open_screen(0), -1) << "both screens are taken";
}

TEST_F(ConsoleScreen, ScrollModeMovesTheWindowDownTheRing) {
  sc_close_screen();
  int s = sc_open_screen(100);
  sc_select_screen(s);
  sc_scroll_to_cursor();
  // The line feed in row 24 moves the window by one line: "old" goes up to row 23 and "new" takes
  // row 24. The terminal gets a scroll of one line within rows 1 to 24, after which its margins
  // are reset.
  print("\x1b[24;1Hold\r\nnew");
  EXPECT_EQ(row_text(23).substr(0, 3), "old");
  EXPECT_EQ(row_text(24).substr(0, 3), "new");
  EXPECT_NE(term->output.find("\x1b[1;24r\x1b[1S\x1b[r"), std::string::npos);
}

TEST_F(ConsoleScreen, QuietModePrintsNothingAndAKeyReadEndsTheRun) {
  sc_quiet_on();
  term->output.clear();
  print("\x1b[1;1Hquiet");
  sc_flush();
  EXPECT_EQ(row_text(1), std::string(80, ' '));
  EXPECT_TRUE(term->output.empty());
  // A key is waiting, so the error comes from quiet mode and not from closed input.
  term->type("x");
  try {
    sc_getc();
    FAIL() << "a key read in quiet mode must end the run";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "unexpected terminal input in quiet mode");
  }
}

TEST(ConsoleQuiet, LeavingQuietModeSetsTheTerminalUpOnce) {
  auto term = test::install_fake_terminal();
  // Quiet mode must be on before the first screen opens; opening then leaves the terminal alone
  // until sc_quiet_off.
  sc_quiet_on();
  int s = sc_open_screen(0);
  sc_select_screen(s);
  EXPECT_FALSE(term->begun);
  sc_quiet_off();
  EXPECT_TRUE(term->begun);
}

TEST_F(ConsoleScreen, KeysComeAsTheConsolesBytes) {
  struct Case {
    const char* typed;
    std::vector<int> bytes;
  } cases[] = {{"\x1b[A", {27, '[', 'A'}},  {"\x1bOB", {27, '[', 'B'}}, {"\x1b[3~", {127}},
               {"\x7f", {8}},                {"\x18", {16}},              {"\x1b[12~", {27, 'O', 'Q'}},
               {"\x1b[5~z", {'z'}}};
  for (const Case& c : cases) {
    term->type(c.typed);
    // One key may need several reads, as the up arrow gives 27, '[' and 'A'. Page up gives
    // nothing, so the read goes on to the z typed after it.
    for (int b : c.bytes) EXPECT_EQ(sc_getc(), b) << c.typed;
  }
}

TEST_F(ConsoleScreen, TheCursorShowsOnlyWhileAKeyIsRead) {
  print("\x1b[7;9H");
  // Cleared after the positioning, so the cursor address expected below is sent by the key read
  // itself.
  term->output.clear();
  term->type("k");
  EXPECT_EQ(sc_getc(), 'k');
  EXPECT_EQ(term->output, "\x1b[7;9H\x1b[?25h\x1b[?25l");
}

TEST_F(ConsoleScreen, ClosedInputEndsTheRun) {
  // Nothing was typed, and the fake terminal's empty input reads as closed.
  try {
    sc_getc();
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "terminal input closed");
  }
}

}  // namespace
}  // namespace quelm::platform
