// The motor calculation menu of the field stage replayed from input logs: where it opens, which
// items keep the stored position, the items that leave it on a model without windings, and the
// transient short circuit's reversed magnets and its model of before.
#include "ui/pmmotor/motor_calc_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_record_change.h"
#include "model/db/db_subregions_windings.h"
#include "model/db_test_helpers.h"
#include "model/windings/wdg_subregion_helpers.h"
#include "model/windings/winding_marks.h"
#include "model/windings/winding_tables.h"
#include "base/text_helpers.h"
#include "msk/mask_fixture.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::ui {
namespace motor_calc_menu_test {
namespace {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

class Said : public MessageSink {
 public:
  explicit Said(std::vector<std::string>& texts) : texts_(texts) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_local(std::string_view text) override { texts_.emplace_back(text); }
  void choice_dialog(std::string_view question, int, int& answer) override {
    texts_.emplace_back(question);
    answer = 1;
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
};

class MotorCalcMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFFIELDD");
    dir.enter();
    state().base.messages = std::make_unique<Said>(said);
  }
  bool was_said(const std::string& text) const {
    for (const std::string& s : said)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // Two magnet elements (one magnetised, one not) and a winding over a third superelement.
  void small_machine() {
    const int se = add_se();
    const int a = add_node(0, 0), b = add_node(1, 0), c = add_node(1, 1), d = add_node(0, 1);
    magnet = add_element(1, se, {a, b, c}, 1.0f, 0.6f, -0.8f);
    air = add_element(1, se, {a, c, d}, 1.0f, 0.0f, 0.0f);
    int wb = 0;
    model::nxt_wbkey(wb);
    model::WbFields w;
    w.name = "W   ";
    w.nturns = 1.0f;
    model::writ_wb(wb, w);
    const int coil = add_se();
    add_element(1, coil, {add_node(2, 0), add_node(3, 0), add_node(3, 1)});
    model::new_sr_for_se(coil, sr, wb);
    model::change_sr(sr, [](model::SrFields& s) { s.type = 1; });
  }
  // A choice in the menu laid over the field mask, as the log records it.
  static void choose(test::StageLog& log, int item) {
    char text[40];
    std::snprintf(text, sizeof text, "  . MENUE:%3d <RETURN> ", item);
    log.lines.emplace_back("MF_MOTOR  2 19 20 57");
    log.lines.emplace_back(text);
  }
  static model::EleFields element(int key) {
    model::EleFields f;
    model::read_ele_sign(2, key, f);
    return f;
  }

  quelm::test::ScratchDir dir;
  std::vector<std::string> said;
  int magnet = 0, air = 0, sr = 0;
};

TEST_F(MotorCalcMenu, ThePositionCellChoosesTheFirstItem) {
  struct Case {
    int position, item;
  } cases[] = {{11, 1}, {15, 1}, {-1, 1}, {2, 2}, {10, 10}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(motor_menu_first_item(c.position), c.item) << c.position;
}

TEST_F(MotorCalcMenu, TheSimulationItemLeavesTheMenuOnAModelWithoutWindings) {
  test::StageLog log("MFFIELDD");
  choose(log, 2);
  log.play(dir, "motor.MLO");
  MotorMenuArgs a;
  a.position = 2;
  fem_motor_menu(a);
  EXPECT_TRUE(was_said(" No windings defined "));
  EXPECT_EQ(a.title, blank_pad(" PM-Motor Simulation", 80));
  EXPECT_EQ(a.position, 2);
  EXPECT_TRUE(log.all_read());
}

TEST_F(MotorCalcMenu, SomeItemsKeepTheStoredPosition) {
  // Item 9 runs the Psid-Psiq identification: a model without a current-shape file ends it
  // before its mask, the skew of the model kept, and the menu comes back.
  test::StageLog log("MFFIELDD");
  choose(log, 9);
  choose(log, 15);
  log.play(dir, "motor.MLO");
  state().base.machine->skew_angle = 5.0f;
  state().base.machine->nskew = 7;
  MotorMenuArgs a;
  a.position = 4;
  fem_motor_menu(a);
  EXPECT_FALSE(was_said("fem_psid_psiq_ident is not available in this version"));
  EXPECT_EQ(a.position, 4) << "item 9 keeps the cell";
  EXPECT_EQ(state().model.windings->action_title.substr(0, 12), "Psid-Psiq-Id");
  EXPECT_EQ(state().base.machine->skew_angle, 5.0f);
  EXPECT_EQ(state().base.machine->nskew, 7);
}

// Item 11, "3D-Field Calculation Area-Intgr", opens the dialog of the 3-D field of the magnets
// (group 16, entry 6), left with RETURN.
TEST_F(MotorCalcMenu, TheThreeDimensionalFieldItemOpensTheDialogOfThatCalculation) {
  small_machine();
  test::StageLog log("MFFIELDD");
  choose(log, 11);
  log.lines.emplace_back("  MENUE:  5 <RETURN> ");
  choose(log, 15);
  log.play(dir, "motor.MLO");
  MotorMenuArgs a;
  a.position = 11;
  fem_motor_menu(a);
  EXPECT_TRUE(log.all_read());
  EXPECT_NE(sent.find("3D-Field Calculation"), std::string::npos) << "the dialog's title";
  EXPECT_EQ(sent.find("PM-Synchron-Motor"), std::string::npos);
  EXPECT_EQ(a.group, 16);
}

TEST_F(MotorCalcMenu, ReversingTheMagnetsTwiceGivesThemBack) {
  small_machine();
  model::invert_magnetisation();
  EXPECT_EQ(element(magnet).mag_1, -0.6f);
  EXPECT_EQ(element(magnet).mag_2, 0.8f);
  EXPECT_EQ(element(air).mag_1, 0.0f);
  EXPECT_FALSE(std::signbit(element(air).mag_1)) << "no magnetisation stays a plain zero";
  model::invert_magnetisation();
  EXPECT_EQ(element(magnet).mag_1, 0.6f);
  EXPECT_EQ(element(magnet).mag_2, -0.8f);
}

TEST_F(MotorCalcMenu, TheWindingSubregionsAreMarked) {
  small_machine();
  model::mark_wdg_nodes();
  int key = sr;
  model::SrFields f;
  model::read_sr(2, key, f);
  EXPECT_EQ(f.type, 2);
}

TEST_F(MotorCalcMenu, AFaultyBoundaryGivesTheModelOfBeforeBack) {
  small_machine();
  test::open_tmp_unit(dir);
  // No boundary condition at all: the check refuses, and magnets and subregions are as before.
  fem_trans_short_circuit();
  EXPECT_TRUE(was_said("model of before"));
  EXPECT_EQ(element(magnet).mag_1, 0.6f);
  int key = sr;
  model::SrFields f;
  model::read_sr(2, key, f);
  EXPECT_EQ(f.type, 1);
}

TEST_F(MotorCalcMenu, WithoutWindingsTheTransientDoesNothing) {
  const int se = add_se();
  const int m = add_element(1, se, {add_node(0, 0), add_node(1, 0), add_node(1, 1)}, 1.0f, 1.0f, 0.0f);
  fem_trans_short_circuit();
  EXPECT_EQ(element(m).mag_1, 1.0f);
  EXPECT_TRUE(said.empty());
}

}  // namespace
}  // namespace motor_calc_menu_test
}  // namespace quelm::ui
