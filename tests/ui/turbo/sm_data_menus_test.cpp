// The data menus of the turbogenerator part: the checks of the stator and slot tables, the
// conversions of the electrical data between the record's units and the mask's, and the
// menus played from input logs on TG2P's key file (Input, SAVE / RETURN, QUIT / RETURN).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/turbo/sm_key_file.h"
#include "model/turbo/sm_model_common.h"
#include "msk/mask_fixture.h"
#include "../stagemenus/stage_menu_log.h"
#include "support/test_support.h"
#include "ui/turbo/sm_data_menus.h"
#include "ui/turbo/sm_menu_main.h"

namespace quelm::ui {
namespace sm_data_menus_test {
namespace {

using model::sm;

std::string message() {
  const std::string m(trimmed(sm().sm_message_line));
  return m.substr(std::min(m.find_first_not_of(' '), m.size()));
}

class SmTables : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  void TearDown() override { reset_state(); }
};

// A valid general stator table: DAS 2500, DIS 1200, one hole row of 12 holes of 40 mm on
// radius 1100, 48 slots, pitch 20, 2 branches, 3 strands, star.
msk::FormValues valid_stator() {
  model::SmModelCommon& r = sm();
  r.DAS = 2500; r.DIS = 1200;
  r.AZB = {12, 0}; r.DZB = {40, 0}; r.RZB = {1100, 0};
  r.NNS = 48; r.WISCH = 20; r.ANZP = 2; r.ANZS = 3; r.PPZ = 1;
  return sm_stata_fill();
}

TEST_F(SmTables, StatorChecksGiveTheCodeOfTheirRule) {
  struct Case {
    const char* what;
    int ppz;
    void (*change)(msk::FormValues&);
    int code;
    const char* text;
  };
  const Case cases[] = {
      {"valid", 1, [](msk::FormValues&) {}, 0, ""},
      {"negative slots", 1, [](msk::FormValues& t) { t.ints[8] = -1; }, 1, "data schould be positive !"},
      {"DIS = DAS", 1, [](msk::FormValues& t) { t.reals[1] = 2500; }, 2, "DAS should be > DIS  !"},
      {"both rows inside the bore", 1,
       [](msk::FormValues& t) { t.reals[4] = 500; t.ints[5] = 12; t.reals[6] = 40; t.reals[7] = 500; }, 5,
       "Sequence of holes 2 badly placed  !"},
      {"row 1 outside", 1, [](msk::FormValues& t) { t.reals[4] = 1240; }, 6, "Sequence of holes 1 badly placed !"},
      {"too many holes in both rows", 1,
       [](msk::FormValues& t) { t.ints[2] = 200; t.ints[5] = 200; t.reals[6] = 40; t.reals[7] = 1000; }, 9,
       "Too many holes in row 2 !"},
      {"7 holes on 2 pole pairs", 2, [](msk::FormValues& t) { t.ints[2] = 7; }, 10,
       "Number of holes in row 1 should be divisible by the number of pol pairs !"},
      {"12 holes on 1 pole pair", 1, [](msk::FormValues& t) { t.ints[2] = 12; }, 0, ""},
      {"no pole pairs with a hole row", 0, [](msk::FormValues&) {}, 10,
       "Number of holes in row 1 should be divisible by the number of pol pairs !"},
      {"no pole pairs, second row", 0,
       [](msk::FormValues& t) { t.ints[2] = 0; t.ints[5] = 12; t.reals[6] = 40; t.reals[7] = 1000; }, 11,
       "Number of holes in row 2 should be divisible by the number of pol pairs !"},
      {"two strands", 1, [](msk::FormValues& t) { t.ints[11] = 2; }, 12, "Number of windings should be 3  !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    msk::FormValues t = valid_stator();
    sm().PPZ = c.ppz;
    c.change(t);
    EXPECT_EQ(sm_stata_check(t), c.code);
    if (c.code != 0) {
      EXPECT_EQ(message(), c.text);
    }
  }
}

TEST_F(SmTables, ADisabledHoleRowIsNotCheckedAndMarkedOff) {
  msk::FormValues t = valid_stator();
  t.reals[3] = 0;   // DZB1 0: row 1 off although its radius lies in the bore
  t.reals[4] = 10;
  EXPECT_EQ(sm_stata_check(t), 0);
  EXPECT_EQ(sm().tie_bolt_row_enabled[0], 0);
  EXPECT_EQ(sm().tie_bolt_row_enabled[1], 0);
}

TEST_F(SmTables, SlotChecksStopAtTheFirstBrokenOrder) {
  // H 100 > H1 2 <= H2 5 <= H3 8 <= H4 10 <= RA1 12 <= RE1 50 <= RA2 52 <= RE2 95 <= H.
  const float valid[15] = {100, 2, 5, 8, 10, 12, 50, 52, 95, 20, 22, 24, -0.5f, 0.5f, 1.3f};
  struct Case { int entry; float value; int code; const char* text; };
  const Case cases[] = {
      {0, 0, 0, ""},
      {2, 200, 3, "hight of slot opening SMALL_Ter than slot"},  // H1 > H, the rest in order
      {4, 4, 5, "H3  should be >=  H2  !"},
      {8, 40, 9, "RA2 should be >=  RE1  !"},
      {9, 101, 11, "RE2 >= H !"},
      {11, -1, 1, "negative input data not possible  !"},
      {15, 0.1f, 2, "node-chain density should be 0.2 - 6 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    msk::FormValues t = sm_statn_fill();
    for (int k = 0; k < 15; ++k) t.reals[static_cast<std::size_t>(k)] = valid[k];
    if (c.entry > 0) t.reals[static_cast<std::size_t>(c.entry - 1)] = c.value;
    EXPECT_EQ(sm_statn_check(t), c.code);
    if (c.code != 0) {
      EXPECT_EQ(message(), c.text);
    }
  }
}

TEST_F(SmTables, ElectricalDataAreShownInEngineeringUnitsByTheConnection) {
  model::SmModelCommon& r = sm();
  r.star_connection = true;
  r.SN = 300e6f; r.UN = 12000; r.IN = 1000; r.X1S = 0.144f; r.R1 = 0.0015f;
  msk::FormValues t = sm_eleda_fill();
  EXPECT_NEAR(t.reals[0], 300.0, 1e-4);
  EXPECT_NEAR(t.reals[1], 20.7846, 1e-4);
  EXPECT_NEAR(t.reals[2], 1.0, 1e-6);
  EXPECT_NEAR(r.ref_impedance, 3.0 * 12000 * 12000 / 300e6, 1e-6);
  EXPECT_NEAR(t.reals[10], 0.144 / 1.44, 1e-6);
  EXPECT_NEAR(t.reals[11], 1.5, 1e-5);
  r.star_connection = false;
  t = sm_eleda_fill();
  EXPECT_NEAR(t.reals[1], 12.0, 1e-5);
  EXPECT_NEAR(t.reals[2], 1.7321, 1e-4);
  r.SN = 0;
  t = sm_eleda_fill();
  EXPECT_EQ(r.ref_impedance, 0.0f);
  EXPECT_EQ(t.reals[10], 0.0f);
}

TEST_F(SmTables, StoringConvertsBackWithTheReferenceImpedanceOfTheFill) {
  model::SmModelCommon& r = sm();
  r.star_connection = true;
  r.SN = 300e6f; r.UN = 12000; r.IN = 1000; r.COSN = -0.8f;
  msk::FormValues t = sm_eleda_fill();  // reference impedance 1.44 Ohm
  t.reals[0] = 600;                      // SN doubled in the same visit
  t.reals[1] = 21;                       // kV line to line
  t.reals[10] = 0.1f;                    // pu
  int changed = 0;
  sm_eleda_store(t, changed);
  EXPECT_EQ(changed, 1);
  EXPECT_NEAR(r.SN, 600e6, 1);
  EXPECT_NEAR(r.UN, 12124.36, 0.01);
  EXPECT_NEAR(r.X1S, 0.144, 1e-6);
  r.SN = 0;
  t = sm_eleda_fill();
  t.reals[10] = 0.3f;
  sm_eleda_store(t, changed);
  EXPECT_EQ(r.X1S, 0.0f);
}

TEST_F(SmTables, ElectricalChecks) {
  model::SmModelCommon& r = sm();
  r.SN = 300e6f; r.UN = 12000; r.COSN = -0.8f;
  msk::FormValues t = sm_eleda_fill();
  EXPECT_EQ(sm_eleda_check(t), 0);
  t.reals[4] = 1.2f;
  EXPECT_EQ(sm_eleda_check(t), 2);
  EXPECT_EQ(message(), "Power factor Cosinus-Phi: < 1 and > -1 !");
  t.reals[4] = 0.9f;
  t.reals[7] = -5;
  EXPECT_EQ(sm_eleda_check(t), 1);
  EXPECT_EQ(message(), "Input data should be positive !");
}

// The menus on the fake terminal with TG2P's key file in a scratch folder.
class SmDataMenus : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    reset_state();
    start("SM_ELEDA");
    dir.enter();
    key = dir.file("TG2P.DAT");
    std::filesystem::copy_file(std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT", key);
    sm().dat_file_name = blank_pad(key, model::kSmDatNameLength);
  }
  void TearDown() override { reset_state(); }
  // The question of the key-file read ("Do you want to stop?") answered No.
  static test::StageLog& go_on(test::StageLog& log) { return log.question("YN", 1); }

  quelm::test::ScratchDir dir;
  std::string key;
};

TEST_F(SmDataMenus, SaveStoresTheVoltageAndRewritesTheKeyFile) {
  test::StageLog log("SM_ELEDA");
  go_on(log);
  log.menu(1);
  log.group_real("ele02", 21.0);
  log.end_group();
  log.menu(3);
  log.play(dir, "eleda.MLO");
  int changed = 0;
  sm_menu_eleda(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 1);
  EXPECT_NEAR(sm().UN, 21000 / 1.7320508, 0.05);
  // The key file holds the line-to-line voltage it was given, the rest as before.
  auto back = std::make_unique<model::SmModelCommon>();
  ASSERT_TRUE(model::sm_read_key_file(key, *back).ok);
  EXPECT_NEAR(back->UN, 21000, 0.05);
  EXPECT_NEAR(back->SN, 300e6, 1);
}

TEST_F(SmDataMenus, QuitAfterAnInputLeavesRecordAndKeyFileAsRead) {
  const std::string before = quelm::test::read_file(key);
  test::StageLog log("SM_ELEDA");
  go_on(log);
  log.menu(1);
  log.group_real("ele01", 500.0);
  log.end_group();
  log.menu(2);
  log.play(dir, "quit.MLO");
  int changed = 0;
  sm_menu_eleda(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 0);
  EXPECT_NEAR(sm().SN, 300e6, 1);
  EXPECT_EQ(quelm::test::read_file(key), before);
}

TEST_F(SmDataMenus, SaveWithAFailingCheckMovesToQuitAndStoresNothing) {
  test::StageLog log("SM_STATN");
  go_on(log);
  log.menu(1);
  log.group_real("stn2", 5000.0);  // slot opening higher than the slot: code 3
  log.end_group();
  log.menu(3).menu(3).menu(2);
  log.play(dir, "statn.MLO");
  int changed = 0;
  sm_menu_statn(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 0);
  EXPECT_NE(sm().H1, 5000.0f);
  EXPECT_NE(sent.find("hight of slot opening SMALL_Ter than slot"), std::string::npos);
}

TEST_F(SmDataMenus, TheConnectionIsStoredFromItsChoice) {
  test::StageLog log("SM_STATA");
  go_on(log);
  log.menu(1).integer("stsd", 2);
  log.end_group();
  log.menu(3);
  log.play(dir, "stata.MLO");
  int changed = 0;
  sm_menu_stata(changed);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(changed, 1);
  EXPECT_FALSE(sm().star_connection);
}

// The main menu with an empty model database and no key file chosen.
TEST_F(SmDataMenus, MainMenuAsksForAKeyFileFirst) {
  sm().dat_file_name = std::string(model::kSmDatNameLength, ' ');
  test::StageLog log("SM_MAIN");
  log.menu(2).menu(10).menu(11);
  log.play(dir, "main.MLO");
  sm_main_menu();
  EXPECT_TRUE(log.all_read());
  EXPECT_NE(sent.find(" Select or generate a new file *.DAT"), std::string::npos);
}

}  // namespace
}  // namespace sm_data_menus_test
}  // namespace quelm::ui

namespace quelm::ui {
namespace sm_data_menus_test {
namespace {

// A key file created through item 1, then a second visit of item 1 cancelled: no key file is
// chosen any more, so the calculation item asks for one instead of for the model.
TEST_F(SmDataMenus, MainMenuCancelledSelectionLeavesNoKeyFile) {
  sm().dat_file_name = std::string(model::kSmDatNameLength, ' ');
  test::StageLog log("SM_MAIN");
  log.menu(1).menu(4).text("FILNAM", "fresh", 40);  // NEWFIL, the new key file's name
  log.menu(1).menu(6);                               // the selection left with EXIT
  log.menu(3).menu(11);
  log.play(dir, "main.MLO");
  sm_main_menu();
  EXPECT_TRUE(log.all_read());
  EXPECT_TRUE(std::filesystem::exists(dir.file("fresh.DAT")));
  EXPECT_NE(sent.find(" Select or generate a new file *.DAT"), std::string::npos);
  EXPECT_EQ(sent.find(" Generate model first"), std::string::npos);
}

}  // namespace
}  // namespace sm_data_menus_test
}  // namespace quelm::ui
