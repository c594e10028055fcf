// The winding-branch menu on a fake terminal with replayed pointer picks: a branch defined from
// picked sub-windings with its directions, the pick of a branch through a sub-winding shared by
// two, a sub-winding moved to a branch, and the menu without sub-windings.
#include "ui/windings/sm_winding_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/sub_winding_items.h"
#include "grf/replayed_picks.h"
#include "model/windings/winding_branches.h"
#include "msk/mask_library.h"
#include "model/windings/ring_model.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace sm_winding_menu_test {
namespace {

constexpr const char* kDown = "\x1b[B";

class SmWindingMenu : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::mskinit("MFWIND");
    auto hooks = std::make_unique<grf::test::ReplayedPicks>();
    picks = hooks.get();
    grf::install_view_hooks(std::move(hooks));
    ring = model::test::build_ring(model::test::RingSpec{});
    // Sub-windings 1 to 4: the slot superelements 0 to 3.
    for (int s = 0; s < 4; ++s) {
      calc::SmxSubWinding sw;
      sw.kind = calc::kItemSuperelement;
      sw.key = ring.slot_se[static_cast<std::size_t>(s)][0];
      calc::smx().table.push_back(sw);
    }
  }
  void TearDown() override { grf::install_view_hooks(nullptr); }

  void pick_slot(int s, int key = -1) {
    const auto& l = ring.slot_label[static_cast<std::size_t>(s)][0];
    picks->pick(l.first, l.second, key);
  }
  static std::string downs(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += kDown;
    return keys;
  }

  std::shared_ptr<quelm::test::FakeTerminalData> term;
  grf::test::ReplayedPicks* picks = nullptr;
  model::test::Ring ring;
};

TEST_F(SmWindingMenu, DefineABranchFromPickedSubWindings) {
  pick_slot(0);
  pick_slot(2);
  picks->pick(0.0f, 0.0f, 46);  // the full stop ends the picking
  term->type("\r"             // DEFBR
             "phaseA\r"       // name
             "2\r"            // turns
             "3\r"            // colour
             "\r"             // sub-winding 1: IN as proposed
             " \r");          // sub-winding 3: on to OUT
  term->type(downs(11) + "\r");  // EXIT
  sm_wind_menu();
  EXPECT_TRUE(term->input.empty());
  ASSERT_EQ(model::get_numwn(), 1);
  int colour = 0;
  std::string name;
  float turns = 0.0f;
  model::read_wn(model::kByKey, 1, colour, name, turns);
  EXPECT_EQ(name, "phaseA              ");
  EXPECT_EQ(turns, 2.0f);
  EXPECT_EQ(colour, 3);
  std::vector<std::int32_t> numbers, directions;
  model::read_wn_sw_list(model::kByKey, 1, numbers, directions);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(directions, (std::vector<std::int32_t>{-1, 1}));  // IN is -1 in an x-y model
  EXPECT_EQ(calc::smx().table[0].sm_windings[0], 1);
  EXPECT_EQ(calc::smx().table[2].sm_windings[0], 1);
}

TEST_F(SmWindingMenu, FailedFirstPickDefinesNoBranch) {
  picks->pick(1.0f, 1.0f);  // off the mesh, five times
  for (int i = 0; i < 4; ++i) picks->pick(1.0f, 1.0f);
  // The name, turns and colour as shown; five " No mesh at pointer location" boxes, four
  // "Try again" messages and the last one.
  term->type("\r\r\r\r");
  term->type("\r\r\r\r\r");
  term->type("\r\r\r\r\r");
  term->type(downs(11) + "\r");
  sm_wind_menu();
  EXPECT_NE(term->output.find("Sub-winding not defined yet !!!"), std::string::npos);
  EXPECT_EQ(model::get_numwn(), 0);
}

TEST_F(SmWindingMenu, OverlappingBranchesAlternateUntilYes) {
  model::writ_wn(1, 2, "A", 1.0f);
  model::add_sw_to_wn(1, 1, 1);
  model::writ_wn(2, 3, "B", 1.0f);
  model::add_sw_to_wn(2, 1, -1);
  calc::smx().table[0].sm_windings = {1, 2};
  pick_slot(0);
  term->type("\r"     // the first proposed: No
             " \r");  // the second: Yes
  int key = 0, status = 1;
  pick_wn(key, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, 2);
  EXPECT_NE(term->output.find("Overlapping winding! Select this black one ? [Y/N]"),
            std::string::npos);
  // A sub-winding of no branch gives nothing.
  pick_slot(3);
  pick_wn(key, status);
  EXPECT_EQ(status, 1);
}

TEST_F(SmWindingMenu, ChangeAppendsAFreeSubWindingAndFillsItsFirstSlot) {
  model::writ_wn(1, 2, "A", 1.0f);
  model::add_sw_to_wn(1, 1, 1);
  calc::smx().table[0].sm_windings = {1, 0};
  pick_slot(3);  // the sub-winding to change
  pick_slot(0);  // the new branch, through its sub-winding 1
  term->type(downs(2) + "\r"  // CHANGE
             + " \r"          // direction: from IN (13) on to OUT (11)
             + downs(9) + "\r");  // EXIT
  sm_wind_menu();
  std::vector<std::int32_t> numbers, directions;
  model::read_wn_sw_list(model::kByKey, 1, numbers, directions);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(directions, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(calc::smx().table[3].sm_windings[0], 1);
}

TEST_F(SmWindingMenu, DisplayOfNoBranchClearsTheFieldsOfTheOneShownBefore) {
  model::writ_wn(1, 3, "phaseA", 2.0f);
  model::add_sw_to_wn(1, 1, 1);
  calc::smx().table[0].sm_windings = {1, 0};
  pick_slot(0);  // DISPL: the branch through its sub-winding 1
  pick_slot(3);  // DISPL: a sub-winding of no branch
  term->type(downs(9) + "\r"  // DISPL
             + "\r"           // DISPL again
             + "\r"           // the message " SM-winding not found!!"
             + downs(2) + "\r");  // EXIT
  sm_wind_menu();
  EXPECT_TRUE(term->input.empty());
  EXPECT_NE(term->output.find("SM-winding not found!!"), std::string::npos);
  EXPECT_EQ(term->output.find("Illegal datatype."), std::string::npos);
  // The rows of the name, the key, the turns and the colour, from the field's column on.
  for (int row : {5, 7, 9, 11}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(quelm::test::screen_row(row).substr(24, 17), std::string(17, ' '));
  }
}

TEST(SmWindingMenuEntry, WithoutSubWindingsTheMenuSaysSoAndReturns) {
  auto term = quelm::test::install_fake_terminal();
  msk::mskinit("MFBLANK");
  term->type("\r");
  sm_wind_menu();
  EXPECT_NE(term->output.find("Sub-windings structure not defined !!"), std::string::npos);
  EXPECT_TRUE(term->input.empty());
}

TEST(CurdirTest, DirectionsAndChoiceIndices) {
  EXPECT_EQ(curdir_index(1), 11);  // OUT
  EXPECT_EQ(curdir_index(-1), 13);
  control().coord_system = kCoordRz;
  EXPECT_EQ(curdir_index(1), 13);  // shown as IN in the axisymmetric system
  EXPECT_EQ(curdir_direction(11), -1);
}

}  // namespace
}  // namespace sm_winding_menu_test
}  // namespace quelm::ui
