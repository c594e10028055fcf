/*
 * Exercises the calls through which the mask layer reaches the environment, paths, directories,
 * the screen and SIGINT. The directory search, the selected screen and the noted interrupt stay in
 * shared state between calls, so the order of calls inside a test matters. Tests that open a
 * screen install the fake terminal first.
 */
#include "msk/terminal_services.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "base/errors.h"
#include "base/program_state.h"
#include "platform/console_screen.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::msk {
namespace {

TEST(TerminalServices, EnvironmentValuesAreCutToTheCapacity) {
  ::setenv("QUELM_TEST_VALUE", "abcdefghijklmnopqrstuvwxy", 1);
  std::string value = "kept";
  // The value has 25 characters; capacity 10 keeps a to j, and the return value is the length
  // stored, not 25.
  EXPECT_EQ(msk_getenv("QUELM_TEST_VALUE", value, 10), 10);
  EXPECT_EQ(value, "abcdefghij");
  ::unsetenv("QUELM_TEST_VALUE");
  // An unset variable leaves the caller's string alone, so a caller has to look at the returned 0
  // to notice it.
  value = "kept";
  EXPECT_EQ(msk_getenv("QUELM_TEST_VALUE", value, 10), 0);
  EXPECT_EQ(value, "kept");
}

// A path is split whole but for its trailing blanks: before, "dir/a b/c" gave the name "a".
TEST(TerminalServices, PathsSplitAtTheLastSeparatorWithTheirBlanks) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } cases[] = {{"/masks/FSELBOX.MASK", "/masks/", "FSELBOX.MASK"},
               {"MENU1", "", "MENU1"},
               {"/", "/", ""},
               {"dir/a b/c", "dir/a b/", "c"},
               {"dir/my log.MLO", "dir/", "my log.MLO"},
               {"a/b/c.MLO   ", "a/b/", "c.MLO"}};
  for (const Case& c : cases) {
    // Both start as "x" so that an expected empty part, such as the directory of "MENU1", proves
    // that the call wrote it.
    std::string dir = "x", name = "x";
    msk_split_path(c.path, dir, name);
    EXPECT_EQ(dir, c.dir) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
}

TEST(TerminalServices, DirectoryListingHandsOutEachMatchOnce) {
  test::ScratchDir dir;
  test::write_file(dir.file("a.MLO"), "");
  test::write_file(dir.file("b.MLO"), "");
  test::write_file(dir.file("c.txt"), "");
  // No handle comes back: msk_find_next goes on with the search begun last and returns 1 once the
  // matches are used up.
  msk_find_first(dir.file("*.MLO"));
  std::string name;
  std::vector<std::string> found;
  while (msk_find_next(name) == 0) found.push_back(name);
  EXPECT_EQ(found, (std::vector<std::string>{"a.MLO", "b.MLO"}));
  msk_find_first(dir.file("*.none"));
  EXPECT_EQ(msk_find_next(name), 1);
  msk_find_first(dir.file("*.MLO"));
  msk_find_first(dir.file("*.txt"));  // closes the first search
  ASSERT_EQ(msk_find_next(name), 0);
  EXPECT_EQ(name, "c.txt");
  EXPECT_EQ(msk_find_next(name), 1);
}

TEST(TerminalServices, EveryOutputSelectsTheMaskScreenFirst) {
  auto term = test::install_fake_terminal();
  msk_open_terminal();
  // With another screen selected, the output below has to switch back by itself, even for a length
  // of 0.
  int other = platform::sc_open_screen(10);
  platform::sc_select_screen(other);
  msk_put_bytes(0, "ignored");
  EXPECT_EQ(state().platform.console->selected, state().msk.masks->terminal_screen);
  // The length 2 limits the output to "ok", so column 3 stays untouched.
  msk_put_bytes(2, "okay");
  EXPECT_EQ(platform::sc_cell(1, 1).ch, static_cast<std::uint32_t>('o'));
  EXPECT_EQ(platform::sc_cell(1, 3).ch, 0u);
}

TEST(TerminalServices, NoFreeScreenIsFatal) {
  test::install_fake_terminal();
  // These two calls take both screens there are, so msk_open_terminal finds none left.
  platform::sc_open_screen(0);
  platform::sc_open_screen(0);
  try {
    msk_open_terminal();
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.message(), "Failed to allocate VT100 screen");
  }
}

int interrupts = 0;
void count_interrupt() { ++interrupts; }

// The handler only notes the interrupt; the routine runs when the program takes the note.
TEST(TerminalServices, OneInterruptIsCaughtPerInstallation) {
  interrupts = 0;
  SignalHandler before = msk_set_sigint(count_interrupt);
  testing::internal::CaptureStderr();
  std::raise(SIGINT);
  std::raise(SIGINT);  // a second one before the first was taken adds nothing
  EXPECT_EQ(interrupts, 0) << "nothing runs inside the handler";
  EXPECT_TRUE(msk_take_interrupt());
  EXPECT_FALSE(msk_take_interrupt());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "control C catched\n");
  EXPECT_EQ(interrupts, 1);
  // std::signal returns the handler it replaces, so this call both reads what the first interrupt
  // left installed and puts the earlier handler back for later tests.
  SignalHandler after = std::signal(SIGINT, before);
  EXPECT_EQ(after, msk_signal_exit) << "the next interrupt would end the run";
}

TEST(TerminalServices, AHardcopyWithoutARoutineDoesNothing) {
  msk_hardcopy(1, 22, 1, 80);
  // The start values differ from the expected ones, so both calls below must really store their
  // results.
  int channel = 0, disturbed = 1;
  msk_assign_channel(channel);
  msk_screen_disturbed(disturbed);
  EXPECT_EQ(channel, 63);
  EXPECT_EQ(disturbed, 0);
}

}  // namespace
}  // namespace quelm::msk
