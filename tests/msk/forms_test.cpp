// Forms: the fields of a list edited in list order, ended by a terminator, and written to and
// read from the input log as one group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "mask_fixture.h"
#include "msk/forms.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/menus.h"
#include "msk/msk_state.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace forms_test {
namespace {

// The list order differs from the screen order: NTURNS (row 11), BRKEY (row 4, column 36),
// BRNAME (row 4, column 11).
constexpr std::string_view kNames = "NTURNSBRKEY BRNAME";

class CoilForm : public test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFCOILAC");
    mskmenu_display(3, kNames, table);
    values.ints = {0, 3, 0};
    values.reals = {1.5f, 0, 0};
    values.texts = {"", "", "old       "};
    values.chars = "   ";
    values.text_length = 10;
  }
  std::vector<int> table;
  FormValues values;
};

TEST_F(CoilForm, ReturnVisitsTheFieldsInListOrder) {
  term->type("2\r5\rab\r");
  int t = -1;
  mskmut(3, kNames, table, 0, 0, values, t);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(values.reals[0], 2.0f);
  EXPECT_EQ(values.ints[1], 5);
  EXPECT_EQ(values.texts[2], "abd       ");
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CoilForm, Pf1EndsTheFormAtOnceAndAnArrowFollowsTheScreen) {
  term->type("\x1bOP");
  int t = -1;
  mskmut(3, kNames, table, 0, 0, values, t);
  EXPECT_EQ(t, kTermPf1);
  EXPECT_EQ(values.ints[1], 3);
  EXPECT_EQ(values.texts[2], "old       ");
  // From NTURNS, DOWN wraps to the first screen row's first item, BRNAME; RETURN there ends the
  // form, BRNAME being the last of the list.
  term->type("\x1b[Bxy\r");
  mskmut(3, kNames, table, 0, 0, values, t);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(values.texts[2], "xyd       ");
  EXPECT_EQ(values.ints[1], 3);
}

TEST_F(CoilForm, TheItemMajorTwinsWorkOnTheSameTable) {
  constexpr int ld = 10;  // a leading dimension wider than the eight values of an item
  std::vector<int> item_major;
  msqmenu_display(3, ld, kNames, item_major);
  ASSERT_EQ(item_major.size(), 3u * ld);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= kItemValues; ++k)
      EXPECT_EQ(item_major[static_cast<std::size_t>((k - 1) + (i - 1) * ld)], msk_item_value(table, 3, i, k))
          << "item " << i << " value " << k;
  EXPECT_EQ(msq_field_major(3, ld, item_major), table);
  // The form edited through the twin: DOWN from NTURNS follows the screen to BRNAME as above.
  term->type("\x1b[Bxy\r");
  int t = -1;
  msqmut(3, ld, kNames, item_major, 0, 0, values, t);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_EQ(values.texts[2], "xyd       ");
}

TEST_F(CoilForm, AFormWhoseFieldsAreAllPassedOverEnds) {
  for (int i = 1; i <= 3; ++i) table[static_cast<std::size_t>((i - 1) + 3 * 3)] = 1;  // skip marks
  int t = -1;
  mskmut(3, kNames, table, 1, 0, values, t);
  EXPECT_EQ(t, kTermReturn);
  // Moves that go round among passed-over fields end too: DOWN from the one field left to edit
  // leads into two marked fields whose DOWN links point at each other.
  table[0 + 3 * 3] = 0;
  const int down = 6;
  table[static_cast<std::size_t>(0 + (down - 1) * 3)] = 2;
  table[static_cast<std::size_t>(1 + (down - 1) * 3)] = 3;
  table[static_cast<std::size_t>(2 + (down - 1) * 3)] = 2;
  term->type("\x1b[B");
  mskmut(3, kNames, table, 1, 0, values, t);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CoilForm, TheFormIsLoggedAndReplayedAsOneGroup) {
  test::ScratchDir dir;
  dir.enter();
  MskState& s = *state().msk.masks;
  s.log_dir = dir.path().string() + "/";
  term->type("g\r");
  mskopen_wlog();
  term->type("2\r5\rab\r");
  int t = -1;
  mskmut(3, kNames, table, 0, 0, values, t);
  mskclose_wlog();
  const std::string log = test::read_file(dir.file("g.MLO"));
  EXPECT_EQ(log,
            "MFCOILAC  1 22  1 80\n"
            "  NTURNS   2.000    \n"
            "  BRKEY         5\n"
            "  BRNAME abd       \n"
            "   <RETURN> \n");
  FormValues played = values;
  played.reals[0] = 0;
  played.ints[1] = 0;
  played.texts[2] = "          ";
  test::write_file(dir.file("g2.MLO"), log.substr(0, log.size() - 13) + "   <PF2>    \n");
  mskopen_rlog_file("g2.MLO");
  mskmut(3, kNames, table, 0, 0, played, t);
  EXPECT_EQ(t, kTermPf2);
  EXPECT_EQ(played.reals[0], 2.0f);
  EXPECT_EQ(played.ints[1], 5);
  EXPECT_EQ(played.texts[2], "abd       ");
  EXPECT_TRUE(term->input.empty());
}

TEST_F(CoilForm, ShowAndClear) {
  int status = -1;
  mskanz(3, kNames, table, 0, values, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(screen_row(4).substr(10, 10), "old       ");
  EXPECT_EQ(screen_row(4).substr(35, 5), "    3");
  mskclear(3, kNames, table, 0, status);
  EXPECT_EQ(screen_row(4).substr(35, 5), "     ");
}

TEST_F(CoilForm, ASelectedFieldIsShownWithItsValueAndTheChoiceLogged) {
  // DOWN from NTURNS wraps to BRNAME; PF2 chooses it.
  term->type("\x1b[B\x1bOQ");
  int item = 1, t = -1;
  mskselect_field(3, kNames, table, 0, kMaskBold, values, item, t);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(t, kTermPf2);
  EXPECT_EQ(state().msk.masks->value_layer.attr[4][11], kMaskBold) << "the chosen field stays bold";
  EXPECT_EQ(state().msk.masks->value_layer.attr[11][42], 0) << "the field left is shown normally";
  // Played back, the choice walks from the current item to the recorded one.
  test::ScratchDir dir;
  test::write_file(dir.file("sel.MLO"), "MFCOILAC  1 22  1 80\n  MENUE:  2 <RETURN> \n");
  mskopen_rlog_file(dir.file("sel.MLO"));
  mskselect_field(3, kNames, table, 0, kMaskBold, values, item, t);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(t, kTermReturn);
  EXPECT_TRUE(term->input.empty());
}

}  // namespace
}  // namespace forms_test
}  // namespace quelm::msk
