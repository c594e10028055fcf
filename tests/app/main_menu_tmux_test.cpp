// The program in a real terminal: tmux runs it in a detached session on a private server; keys
// go in with send-keys and the screen comes back with capture-pane.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

extern char** environ;

namespace quelm {
namespace {

using test::ScratchDir;

struct Result {
  int status = -1;
  std::string out;
};

// Runs a program (searched in PATH) with an argument vector; its output comes back.
Result run(const std::vector<std::string>& args) {
  ScratchDir io;
  std::string out_path = io.file("out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Result r;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128;
  r.out = test::read_file(out_path);
  return r;
}

bool have_tmux() { return run({"tmux", "-V"}).status == 0; }

class Tmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    std::random_device rd;
    socket_ = "quelm-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    config_ = dir_.file("tmux.conf");
    // The pane stays after the program ends, so that its exit status can be read.
    test::write_file(config_, "set -g remain-on-exit on\n");
  }
  void TearDown() override {
    if (!socket_.empty()) tmux({"kill-server"});
  }

  Result tmux(std::vector<std::string> args) {
    std::vector<std::string> all = {"tmux", "-L", socket_, "-f", config_};
    all.insert(all.end(), args.begin(), args.end());
    return run(all);
  }
  void start(const std::vector<std::string>& program_args) {
    std::vector<std::string> args = {"new-session", "-d", "-s", "q", "-x", "100", "-y", "30",
                                     "-c", dir_.path().string(), "-e", "LANG=C.UTF-8", QUELM_BINARY};
    args.insert(args.end(), program_args.begin(), program_args.end());
    ASSERT_EQ(tmux(args).status, 0);
  }
  std::string screen(bool escapes = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "q"};
    if (escapes) args.push_back("-e");
    return tmux(args).out;
  }
  std::string pane(const std::string& format) { return tmux({"display-message", "-p", "-t", "q", format}).out; }
  void keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"send-keys", "-t", "q"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  // Waits (at most 20 s) until the condition holds.
  bool wait_for(const std::function<bool()>& condition) {
    for (int i = 0; i < 400; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return condition();
  }
  bool shows(const std::string& text) {
    return wait_for([&] { return screen().find(text) != std::string::npos; });
  }
  // The screen line that holds the text, with its colours.
  std::string line_with(const std::string& text) {
    std::string s = screen(true);
    auto at = s.find(text);
    if (at == std::string::npos) return {};
    auto begin = s.rfind('\n', at);
    auto end = s.find('\n', at);
    return s.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
  }
  // Waits until the program has ended; its exit status must be `status` where tmux reports one
  // (tmux may mark a pane dead at the end of its output before it learns the status).
  bool ended_with(const std::string& status) {
    if (!wait_for([&] { return pane("#{pane_dead}") == "1\n"; })) {
      ADD_FAILURE() << "the program did not end\n" << screen();
      return false;
    }
    std::string reported;
    for (int i = 0; i < 40 && reported.empty(); ++i) {
      reported = pane("#{pane_dead_status}");
      if (reported == "\n") reported.clear();
      if (reported.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!reported.empty() && reported != status + "\n") {
      ADD_FAILURE() << "exit status " << reported;
      return false;
    }
    return true;
  }

  ScratchDir dir_;
  std::string socket_;
  std::string config_;
};

// The highlight is red on bright green (background 102).
bool highlighted(const std::string& line) { return line.find("102") != std::string::npos; }

TEST_F(Tmux, TheMainMenuIsShownMovedThroughAndLeftWithExit) {
  start({});
  ASSERT_TRUE(shows("Select Input File")) << screen();
  std::string s = screen();
  for (const char* text : {"Magnetization Curves", "SAVE / SAVE AS", "EXIT", "Magnetostatic  Field Problems",
                           "Third Party Licences: type CTRL-T", "File:", "Version 8.4.0"})
    EXPECT_NE(s.find(text), std::string::npos) << text << "\n" << s;
  EXPECT_EQ(pane("#{alternate_on}"), "1\n") << "the program works on the alternate screen";
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Select Input File")); }));

  keys({"Down", "Down"});
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Geometry")); })) << screen(true);
  EXPECT_FALSE(highlighted(line_with("Select Input File")));
  EXPECT_FALSE(highlighted(line_with("Graphics  (Window)")));

  keys({"Up", "Up", "Up"});
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("EXIT ")); })) << screen(true);
  keys({"Enter"});
  ASSERT_TRUE(ended_with("0")) << pane("#{pane_dead} #{pane_dead_status}");
  EXPECT_EQ(pane("#{alternate_on}"), "0\n") << "the terminal is given back";
}

TEST_F(Tmux, AStageWithoutAModelShowsTheMessageLineUntilAKey) {
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"Down", "Enter"});
  ASSERT_TRUE(shows("Select Input File First !!!")) << screen();
  EXPECT_NE(line_with("Select Input File First !!!").find(" []"), std::string::npos);
  keys({"Enter"});
  EXPECT_TRUE(wait_for([&] { return screen().find("First !!!") == std::string::npos; }));
  EXPECT_TRUE(wait_for([&] { return highlighted(line_with("Select Input File")); })) << "SELINP is proposed";
  keys({"Up", "Enter"});
  EXPECT_TRUE(ended_with("0"));
}

TEST_F(Tmux, AnInterruptGivesTheTerminalBackAndEndsAbnormally) {
  start({});
  ASSERT_TRUE(shows("Select Input File"));
  keys({"C-c"});
  ASSERT_TRUE(ended_with("1")) << pane("#{pane_dead} #{pane_dead_status}");
  EXPECT_EQ(pane("#{alternate_on}"), "0\n");
  EXPECT_TRUE(wait_for([&] {
    return tmux({"capture-pane", "-p", "-S", "-100", "-t", "q"}).out.find("Interrupt.") != std::string::npos;
  })) << "the message lands on the normal screen";
}

TEST_F(Tmux, ABatchRunNeverWaitsForTheKeyboard) {
  test::write_file(dir_.file("job.qsl"), "-- nothing\n");
  start({"-b", "job.qsl"});
  ASSERT_TRUE(ended_with("0")) << screen();
  EXPECT_EQ(screen().find("Select Input File"), std::string::npos) << "no mask is drawn";
}

}  // namespace
}  // namespace quelm
