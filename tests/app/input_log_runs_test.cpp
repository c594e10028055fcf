// The program recording an input log with Ctrl-L and playing it back from the command line, and
// a screen hardcopy of the main menu with Ctrl-G.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_support.h"

namespace quelm {
namespace input_log_runs_test {
namespace {

using test::run_quelm;
using test::ScratchDir;

TEST(InputLogRun, ARecordedSessionPlaysBackWithoutTheKeyboard) {
  ScratchDir dir;
  // Ctrl-L and the log's name, Ctrl-G for a hardcopy, then UP to EXIT and RETURN.
  auto r = run_quelm({}, dir.path().string(), "\x0c" "sess\r" "\x07" "\x1b[A\r");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = test::read_file(dir.file("sess.MLO"));
  EXPECT_EQ(log.substr(0, log.find('\n')), "MFMENU  1 22  1 80");
  EXPECT_NE(log.find("  MENUE: 17 <RETURN> "), std::string::npos) << log;
  const std::string eps = dir.file("MFMENU.PS1");
  ASSERT_TRUE(std::filesystem::exists(eps));
  EXPECT_EQ(test::read_file(eps).substr(0, 23), "%!PS-Adobe-3.0 EPSF-3.0");
  if (std::system("command -v gs >/dev/null 2>&1") == 0) {
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -sOutputFile=" +
                            dir.file("menu.png") + " " + eps + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // The playback answers the main menu: no key is needed.
  auto replay = run_quelm({"sess.MLO"}, dir.path().string(), "");
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.err.find("Error on line"), std::string::npos) << replay.err;
}

TEST(InputLogRun, ANewModelRecordedAndSavedIsMadeAgainByThePlayback) {
  ScratchDir dir;
  // Ctrl-L "sess"; Select Input File, new model "my motor", its title; EXIT, Yes (save).
  auto r = run_quelm({}, dir.path().string(),
                     "\x0c" "sess\r" "\r" "\x1b[B\r" "my motor\r" "\r" "\x1b[A\x1b[A\r" "\r");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string model = test::read_file(dir.file("my_motor.I7"));
  ASSERT_FALSE(model.empty());
  for (const char* name : {"my_motor.I7", "my_motor.A7", "my motor.PROT"})
    std::filesystem::remove(dir.file(name));
  auto replay = run_quelm({"sess.MLO"}, dir.path().string(), "");
  EXPECT_EQ(replay.status, 0) << replay.err << test::read_file(dir.file("sess.MLO"));
  EXPECT_EQ(test::read_file(dir.file("my_motor.I7")), model) << test::read_file(dir.file("sess.MLO"));
}

// NEW File proposes the name as the title: RETURN keeps it, a title typed over it replaces it.
// The model keeps the title whole (its parameter file holds it), and so does the playback of
// the session recorded meanwhile.
TEST(InputLogRun, ANewModelKeepsItsTitleWholeAlsoInThePlayback) {
  struct Case {
    const char* typed;  // the keys at the title field
    const char* title;
  };
  const Case cases[] = {{"\r", "my motor"},
                        {"Motor built from the templates\r", "Motor built from the templates"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchDir dir;
    auto r = run_quelm({}, dir.path().string(),
                       std::string("\x0c" "sess\r" "\r" "\x1b[B\r" "my motor\r") + c.typed +
                           "\x1b[A\x1b[A\r" "\r");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string parameters = test::read_file(dir.file("my_motor.A7"));
    const std::string title = std::string(c.title) + std::string(40 - std::string(c.title).size(), ' ');
    EXPECT_NE(parameters.find(title), std::string::npos) << parameters.substr(0, 400);
    for (const char* name : {"my_motor.I7", "my_motor.A7", "my motor.PROT"})
      std::filesystem::remove(dir.file(name));
    auto replay = run_quelm({"-b", "sess.MLO"}, dir.path().string(), "");
    ASSERT_EQ(replay.status, 0) << replay.err << test::read_file(dir.file("sess.MLO"));
    EXPECT_EQ(test::read_file(dir.file("my_motor.A7")).find(title) != std::string::npos, true)
        << test::read_file(dir.file("sess.MLO"));
  }
}

}  // namespace
}  // namespace input_log_runs_test
}  // namespace quelm
