/*
 * Checks item menus on a mask: mskmenu_display fills a table from six-character item names, and
 * mskmenu then walks that table with the typed keys until one of them ends the choice. The
 * fixtures start the mask that holds the items as fields. The same names, count and table must go
 * to both calls, since item numbers are places in the name list. Keys are queued before mskmenu
 * runs because the call returns only once it has read an ending key.
 */
#include "msk/menus.h"

#include <gtest/gtest.h>

#include "base/program_state.h"
#include "msk/key_input.h"
#include "msk/mask_screens.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"
#include "platform/console_screen.h"
#include "mask_fixture.h"

namespace quelm::msk {
namespace menus_test {
namespace {

using test::MaskScreen;

// Places in an item's table entry: 1 holds the screen row, 2 the column, 3 the kind of field, and
// 5 to 8 the number of the item that each arrow key leads to.
constexpr int kUp = 5, kDown = 6, kLeft = 7, kRight = 8;

class MainMenuMask : public MaskScreen {
 protected:
  void SetUp() override { start("MFMENU"); }
};

TEST_F(MaskScreen, ArrowLinksFollowTheScreenRows) {
  // Row 5: BNDCND and BNDINT (column 24, in list order) and SETPOT (59); row 8: UNDO alone.
  const std::string names = "UNDO  SETPOTBNDINTBNDCND";
  std::vector<int> table;
  mskmenu_display(4, names, table);
  // Items are numbered from 1 by their place in the names, six characters each, so UNDO is 1
  // although it stands in the lowest row.
  const int undo = 1, setpot = 2, bndint = 3, bndcnd = 4;
  EXPECT_EQ(msk_item_value(table, 4, setpot, 1), 5);
  EXPECT_EQ(msk_item_value(table, 4, setpot, 2), 59);
  EXPECT_EQ(msk_item_value(table, 4, bndint, 3), kFieldChoice);
  for (int item : {setpot, bndint, bndcnd}) EXPECT_EQ(msk_item_value(table, 4, item, kDown), undo) << item;
  // BNDINT and BNDCND share column 24, so their order in the list decides which one counts as
  // leftmost.
  EXPECT_EQ(msk_item_value(table, 4, undo, kUp), bndint) << "the leftmost item of the row above";
  EXPECT_EQ(msk_item_value(table, 4, undo, kDown), bndint) << "wraps to the first row";
  EXPECT_EQ(msk_item_value(table, 4, bndint, kLeft), setpot) << "the row wraps";
  EXPECT_EQ(msk_item_value(table, 4, bndint, kRight), bndcnd);
  EXPECT_EQ(msk_item_value(table, 4, setpot, kRight), bndint);
  EXPECT_EQ(msk_item_value(table, 4, undo, kLeft), undo);
}

// With a single row, the wrap from last row to first leads back to the same row, and the item must
// then link to itself and not to its neighbour.
TEST_F(MaskScreen, ItemsInOneRowKeepUpAndDownOnThemselves) {
  std::vector<int> table;
  mskmenu_display(2, "SETPOTBNDCND", table);
  EXPECT_EQ(msk_item_value(table, 2, 1, kUp), 1);
  EXPECT_EQ(msk_item_value(table, 2, 2, kDown), 2);
  EXPECT_EQ(msk_item_value(table, 2, 2, kLeft), 1);
}

TEST_F(MaskScreen, AnUnknownItemNameIsReported) {
  std::vector<int> table;
  // The message waits for a key, so one has to be queued before the display call.
  term->type("x");
  mskmenu_display(2, "SETPOTNOSUCH", table);
  EXPECT_NE(term->output.find("Illegal fieldname NOSUCH."), std::string::npos);
  // The known item before the bad name still gets its entry, here row 5.
  EXPECT_EQ(msk_item_value(table, 2, 1, 1), 5);
}

// A bar wider than its box (the flux menu's 20 cells from column 62) ends before the frame:
// the right frame line of the item's row stays a line while the item is lit and after it.
class FluxMask : public MaskScreen {
 protected:
  void SetUp() override { start("MFFLUX"); }
};

TEST_F(FluxMask, TheHighlightBarStopsAtTheFrameOfItsBox) {
  const std::string names = "FLUXLIMUTINDGENMTXSM_MTXEXIT  ";
  std::vector<int> table;
  mskmenu_display(5, names, table);
  // A line cell has no character but the line letter x. Twenty cells from column 62 would reach
  // column 81 and so overwrite the frame in column 80.
  const auto frame_is_a_line = [] {
    const platform::ScreenCell& c = platform::sc_cell(4, 80);
    return c.ch == 0 && c.dec == 'x';
  };
  ASSERT_TRUE(frame_is_a_line()) << "the mask's frame";
  term->type("\r");
  int item = 1, t = 0;
  mskmenu(5, names, table, 20, 5, item, t);
  EXPECT_EQ(item, 1);
  EXPECT_TRUE(frame_is_a_line()) << screen_row(4);
  // While the bar stands on the item (Ctrl-W repaints from the screen image with its bar).
  term->type("\x17\r");
  mskmenu(5, names, table, 20, 5, item, t);
  EXPECT_TRUE(frame_is_a_line()) << screen_row(4);
}

class MenuChoice : public MainMenuMask {
 protected:
  // Seventeen names, each padded to six characters; the count 17 in the calls below has to match.
  static constexpr const char* kNames =
      "SELINPGRAFICGEOMETNODCHNSUPEL NODE  ELEM  SUBREGMATER TRANSFBRANCHMAGCRVBCOND FIELD ANALYSQUIT  EXIT  ";
  void SetUp() override {
    MainMenuMask::SetUp();
    mskmenu_display(17, kNames, table);
  }
  // The keys must include one that ends the choice. The chosen item is returned and t receives the
  // code of the ending key.
  int choose(int from, const char* keys, int& t) {
    term->type(keys);
    int item = from;
    mskmenu(17, kNames, table, 21, 5, item, t);
    return item;
  }
  std::vector<int> table;
};

TEST_F(MenuChoice, ArrowsMoveAndReturnChooses) {
  // Start items 0 and 40 lie outside 1 to 17 and count as 1. Three steps down from 15 pass 16 and
  // 17 and wrap to 1.
  struct Case {
    int from;
    const char* keys;
    int item, term;
  } cases[] = {{1, "\x1b[B\x1b[B\r", 3, kTermReturn}, {1, "\x1b[A\r", 17, kTermReturn},
               {17, "\x1b[B\r", 1, kTermReturn},     {5, "\x1bOP", 5, kTermPf1},
               {0, "\r", 1, kTermReturn},            {40, "\x1b[C\x1b[D\r", 1, kTermReturn},
               {15, "\x1b[B\x1b[B\x1b[B\r", 1, kTermReturn}};
  for (const Case& c : cases) {
    int t = -1;
    EXPECT_EQ(choose(c.from, c.keys, t), c.item) << c.from << " " << testing::PrintToString(std::string(c.keys));
    EXPECT_EQ(t, c.term);
  }
}

TEST_F(MenuChoice, TheHighlightMovesOverTheItemAndGoesWithTheChoice) {
  const MskState& s = *state().msk.masks;
  // Row 3, column 60 lies under the bar of item 2, which starts in column 59 and is 21 cells wide.
  std::uint8_t before = s.mask_layer.attr[3][60];
  term->type("\x1b[B");
  // Stop in the middle: no more keys means the menu's read ends the test's input.
  int t = -1;
  term->type("\r");
  int item = 1;
  mskmenu(17, kNames, table, 21, 5, item, t);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(s.mask_layer.attr[3][60], before) << "the attribute map is restored after the choice";
  EXPECT_NE(sent.find("\x1b[3;59H\x1b[7m\x1b[1m Graphics  (Window)"), std::string::npos)
      << "the item was shown in reverse bold";
}

TEST_F(MenuChoice, TypedLettersAndFlagKeysDoNotEndTheChoice) {
  int t = -1;
  EXPECT_EQ(choose(4, "ab\x04\x02\x14\x0c\x10\x17\r", t), 4);
  EXPECT_EQ(t, kTermReturn);
  // Offset 58 is column 59, because strings count from 0 and screen columns from 1.
  EXPECT_EQ(screen_row(5).substr(58, 21), " Node Chains/M-Models") << "the typed letters were wiped";
}

TEST_F(MenuChoice, CtrlDAsksForTheScriptDebuggerAndTheMenuStays) {
  // The routine takes itself out when called, which tells that it was.
  msk_set_debugger([]() -> int {
    state().msk.masks->debugger_callback = nullptr;
    return 0;
  });
  int t = -1;
  // The arrow after Ctrl-D still moves from 4 to 5, which shows that the menu went on reading
  // after the routine returned.
  EXPECT_EQ(choose(4, "\x04\x1b[B\r", t), 5);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(state().msk.masks->debugger_callback, nullptr);
}

}  // namespace
}  // namespace menus_test
}  // namespace quelm::msk
