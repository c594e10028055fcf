/*
 * Checks how the mask library reads its command line, starts, ends and reports its state.
 * msk_options turns the argument list into a run mode, and mskinit then takes its file units,
 * finds its directories and shows the first mask, until mskfinit gives the units back. Everything
 * is kept in the global state(), so the option tests reset it for each case and the fixture
 * installs a new terminal. Where a log is named on the command line, msk_options has to run before
 * mskinit.
 */
#include "msk/mask_library.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/errors.h"
#include "base/startup_state.h"
#include "base/program_state.h"
#include "grf/gd_device.h"
#include "io/units/lun_pool.h"
#include "msk/mask_fields.h"
#include "msk/msk_state.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"

namespace quelm::msk {
namespace {

// The list begins with the program's name, as argv does, so the arguments under test start at the
// second entry.
void set_args(std::initializer_list<const char*> args) {
  auto& list = state().base.startup->arg_list;
  list = {"quelm"};
  for (const char* a : args) list.emplace_back(a);
}

TEST(MskOptions, RunModeComesFromTheFirstTwoCharacters) {
  // The order of option and log does not matter, but another file name ahead of the log does: with
  // run.qsl first, x.MLO no longer changes the batch run.
  struct Case {
    std::initializer_list<const char*> args;
    int mode;
  } cases[] = {{{}, kRunInteractive}, {{"-b"}, kRunBatch}, {{"-g"}, kRunQuietConsole},
               {{"-batch"}, kRunBatch}, {{"run.qsl"}, kRunInteractive},
               // A batch run that plays a log back draws into the window's canvas (no window)
               // as the console's playback does; a name that is no log leaves it a batch run.
               {{"x.MLO", "-b"}, kRunQuietConsole}, {{"-b", "x.MLOG"}, kRunBatch},
               {{"-b", "run.qsl", "x.MLO"}, kRunBatch},
               // A log in a folder whose name holds a blank is played back as any other.
               {{"-b", "my runs/x.MLO"}, kRunQuietConsole}};
  for (const Case& c : cases) {
    // Mode, quiet flag and graphics switch live in the state, so one case would otherwise leak
    // into the next.
    reset_state();
    set_args(c.args);
    msk_options();
    EXPECT_EQ(msk_get_mode(), c.mode);
    // Both modes without a keyboard are quiet, but just the batch run switches graphics off; the
    // quiet console keeps it for drawing.
    EXPECT_EQ(state().platform.console->quiet, c.mode != kRunInteractive);
    EXPECT_EQ(grf::gd_state().switched_off, c.mode == kRunBatch) << "the graphics window";
  }
}

TEST(MskOptions, AnyOtherDashArgumentStopsTheRun) {
  // The message names the first argument that is not understood, cut at a blank: "-x y" is
  // reported as -x. A valid -b ahead of it does not help.
  struct Case {
    std::initializer_list<const char*> args;
    const char* text;
  } cases[] = {{{"-q"}, "Unknown parameter:-q"},
               {{"-b", "-l", "3"}, "Unknown parameter:-l"},
               {{"-"}, "Unknown parameter:-"},
               {{"--use-direct-solver=1"}, "Unknown parameter:--use-direct-solver=1"},
               {{"-x y"}, "Unknown parameter:-x"}};
  for (const Case& c : cases) {
    reset_state();
    set_args(c.args);
    try {
      msk_options();
      ADD_FAILURE() << c.text;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.message(), c.text);
    }
  }
}

class MaskLibrary : public testing::Test {
 protected:
  void SetUp() override {
    // The test process may inherit both variables from its shell, and a P_MASKLIB set there would
    // replace the directory expected from the mask name.
    term = test::install_fake_terminal();
    ::unsetenv("P_MASKLIB");
    ::unsetenv("P_MASKLOG");
  }
  std::shared_ptr<test::FakeTerminalData> term;
};

TEST_F(MaskLibrary, StartShowsTheMaskAndReservesFourUnits) {
  mskinit("C:/QUELM/FEMMASK/MFMENU");
  const MskState& s = *state().msk.masks;
  EXPECT_FALSE(s.init_pending);
  EXPECT_EQ(s.mask_unit, 99);
  EXPECT_EQ(s.hardcopy_unit, 98);
  EXPECT_EQ(s.patch_unit, 97);
  EXPECT_EQ(s.log_unit, 96);
  int unit = 0;
  // Units are handed out from the top. The library holds 99 down to 96, so the next caller gets
  // 95.
  io::mskget_lun(unit);
  EXPECT_EQ(unit, 95);
  MaskField f;
  ASSERT_EQ(mskfind_field("EXIT", f), 0);
  EXPECT_EQ(f.row, 19);
  EXPECT_NE(term->output.find("Select Input File"), std::string::npos);
  // With P_MASKLIB unset, the directory is the path in front of the mask name, closing slash
  // included.
  EXPECT_EQ(s.mask_dir, "C:/QUELM/FEMMASK/");
  EXPECT_EQ(s.log_dir, "");
}

TEST_F(MaskLibrary, DirectoriesComeFromTheEnvironment) {
  ::setenv("P_MASKLIB", "/opt/masks/", 1);
  ::setenv("P_MASKLOG", "", 1);
  mskinit("MFBLANK");
  EXPECT_EQ(state().msk.masks->mask_dir, "/opt/masks/");
  EXPECT_EQ(state().msk.masks->log_dir, "");
  ::unsetenv("P_MASKLIB");
  ::unsetenv("P_MASKLOG");
}

TEST_F(MaskLibrary, ASecondStartOnlyRingsAndKeepsTheUnitsInUse) {
  mskinit("MFBLANK");
  int unit = 0;
  // A unit taken between the two starts shows whether the second one resets the pool, which would
  // hand a unit in use to somebody else.
  io::mskget_lun(unit);
  term->output.clear();
  mskinit("MFMENU");
  EXPECT_NE(term->output.find("kein MSKFINIT vorhanden !"), std::string::npos);
  EXPECT_FALSE(state().io.lun_pool->free[static_cast<std::size_t>(unit - io::kFirstLun)]);
  std::string name;
  int window = -1;
  // The refused start must not load its mask either, so the name is still the first one.
  mskget_name(name, window, 7);
  EXPECT_EQ(name, "MFBLANK");
}

TEST_F(MaskLibrary, EndGivesTheUnitsBackAndASecondEndOnlyRings) {
  mskinit("MFMENU");
  mskfinit();
  EXPECT_TRUE(state().msk.masks->init_pending);
  for (int unit = 96; unit <= 99; ++unit)
    EXPECT_TRUE(state().io.lun_pool->free[static_cast<std::size_t>(unit - io::kFirstLun)]) << unit;
  // An erased cell holds 0 and not a blank, whose code of 32 would make the sum differ from 0.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(platform::sc_cell(1, col).ch + platform::sc_cell(1, col).dec, 0u) << "the screen is erased";
  term->output.clear();
  mskfinit();
  EXPECT_NE(term->output.find("kein MSKINIT vorhanden."), std::string::npos);
}

TEST_F(MaskLibrary, AMaskThatIsNotBuiltInStopsTheStart) {
  try {
    mskinit("NOSUCH");
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "MSKOPEN_IOMASK: cannot find NOSUCH.MAS");
  }
}

TEST_F(MaskLibrary, TheMaskNameIsCutOrPaddedToTheCallersLength) {
  mskinit("MFMENU");
  std::string name;
  int window = -1;
  mskget_name(name, window, 6);
  EXPECT_EQ(name, "MFMENU");
  mskget_name(name, window, 100);
  EXPECT_EQ(name, "MFMENU" + std::string(94, ' '));
  EXPECT_EQ(window, 0);
  int depth = -1;
  // With no overlay open there is no previous mask, which shows as a name of blanks in the length
  // asked for and a depth of 0.
  mskget_prev_name(name, window, depth, 10);
  EXPECT_EQ(name, std::string(10, ' '));
  EXPECT_EQ(window, 0);
  EXPECT_EQ(depth, 0);
}

TEST_F(MaskLibrary, LogStateIsSetAndRead) {
  mskinit("MFBLANK");
  int writing = -1, replaying = 1, unit = 0, count = 5;
  // A first argument of 1 stores the values and 0 reads them back. The log unit is filled in on
  // the storing call too.
  msklog_state(1, writing, replaying, unit, count);
  EXPECT_EQ(unit, 96);
  EXPECT_TRUE(msk_replaying());
  // Cleared first, so that the 1 and the 5 below must come from the library.
  replaying = 0;
  count = 0;
  msklog_state(0, writing, replaying, unit, count);
  EXPECT_EQ(writing, 0);
  EXPECT_EQ(replaying, 1);
  EXPECT_EQ(count, 5);
}

TEST_F(MaskLibrary, AMissingInputLogOnTheCommandLineIsReportedNotIgnored) {
  auto& args = state().base.startup->arg_list;
  args = {"quelm", "-b", "run.MLO", "other.txt", "x.mlo"};
  msk_options();
  // The capture starts after msk_options, so the report is shown to come from mskinit, which tries
  // to open the log. A missing log is no fatal error, and the names after it are not mentioned.
  testing::internal::CaptureStderr();
  mskinit("MFBLANK");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "cannot open run.MLO\n");
}

}  // namespace
}  // namespace quelm::msk
