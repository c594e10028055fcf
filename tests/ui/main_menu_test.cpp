/*
 * Runs the main menu against a fake terminal: keys are queued first, then fem_menu reads them, and
 * the checks look at the item it hands back, the mask on screen and the text of single rows. The
 * item goes in as the preselected entry and comes out as the choice. The break flag test at the
 * end needs no terminal.
 */
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include "app/exit_roads.h"
#include "base/work_control.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "io/files/file_units.h"
#include "msk/mask_library.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace {

using quelm::test::screen_row;

class MainMenu : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

TEST_F(MainMenu, TheMaskNamesTheKindOfProblem) {
  struct Case {
    int problem_type;
    const char* mask;
    const char* subtitle;
  };
  // Electrostatic problems share mask and subtitle with magnetostatic ones, so the second row
  // expects the same screen as the first.
  const Case cases[] = {
      {kProblemMagnetostatic, "MFMENU", "Magnetostatic  Field Problems"},
      {kProblemElectrostatic, "MFMENU", "Magnetostatic  Field Problems"},
      {kProblemMagnetodynamic, "C_MFMENU", "Eddy Current  Field  Problems"},
      {kProblemTransient, "T_MFMENU", "Transient Field Problems (Time stepping)"},
      {kProblemMechanical, "ME_MFMENU", "Continuum Mechanics"},
      {kProblemThermal, "TH_MFMENU", "Continuum Heat Transfer"}};
  for (const Case& c : cases) {
    EXPECT_EQ(main_menu_mask(c.problem_type), c.mask);
    state().base.control->problem_type = c.problem_type;
    int item = kItemGraphics;
    // Return alone accepts the preselected item; it must be queued before the call that reads it.
    term->type("\r");
    fem_menu(item, 0, 1);
    EXPECT_EQ(item, kItemGraphics);
    std::string name;
    int placement = -1;
    msk::get_mask_on_screen(name, placement);
    EXPECT_EQ(name, c.mask);
    bool found = false;
    for (int row = 1; row <= 22; ++row)
      found = found || screen_row(row).find(c.subtitle) != std::string::npos;
    EXPECT_TRUE(found) << c.subtitle;
  }
}

TEST_F(MainMenu, TheModelFileNameIsShownOnlyWhenTheMaskIsLoaded) {
  state().io.file_units->model_file_name = "./rotor.I7";
  int item = kItemExit;
  term->type("\r");
  // SetUp has already opened MFMENU, so this call has a mask to work on without loading one.
  fem_menu(item, 1, 0);
  EXPECT_EQ(screen_row(21).find("rotor"), std::string::npos)
      << "load 0 keeps the mask and its fields";
  term->type("\r");
  fem_menu(item, 1, 1);
  EXPECT_NE(screen_row(21).find("File: ./rotor.I7"), std::string::npos) << screen_row(21);
  EXPECT_NE(screen_row(15).find("Version 8.4.0"), std::string::npos);
}

TEST_F(MainMenu, TheChosenItemComesBack) {
  int item = kItemSelectInput;
  // Two cursor-down keys, then Return: the choice moves two entries on from kItemSelectInput.
  term->type("\x1b[B\x1b[B\r");
  fem_menu(item, 0, 0);
  EXPECT_EQ(item, kItemGeometry);
}

TEST_F(MainMenu, WithoutAConsoleTheMenuNeitherDrawsNorWaits) {
  msk::msk_set_mode(msk::kRunBatch);
  // Drops whatever opening the mask in SetUp wrote, so that the final comparison sees fem_menu's
  // output alone.
  term->output.clear();
  int item = kItemQuit;
  fem_menu(item, 1, 1);
  EXPECT_EQ(item, kItemQuit);
  EXPECT_EQ(term->output, "");
}

// The first check relies on no earlier break in this process; the last step leaves the flag at 0
// again.
TEST(BreakFlag, CtrlCSetsItAndStartUpClearsIt) {
  EXPECT_EQ(get_break_flag(), 0);
  ctrl_c_handler();
  EXPECT_EQ(get_break_flag(), 1);
  clear_break_flag();
  EXPECT_EQ(get_break_flag(), 0);
}

}  // namespace
}  // namespace quelm::ui
