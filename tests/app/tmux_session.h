// The program in a real terminal: tmux runs it in a detached session on a private server (a
// socket of its own, so that tests run in parallel do not meet); keys go in with send-keys and
// the screen comes back with capture-pane.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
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

namespace quelm::test {

struct ToolResult {
  int status = -1;
  std::string out;
};

// Runs a program (searched in PATH) with an argument vector; its output comes back.
inline ToolResult run_tool(const std::vector<std::string>& args) {
  ScratchDir io;
  const std::string out_path = io.file("out");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ToolResult r;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128;
  r.out = read_file(out_path);
  return r;
}

inline bool have_tmux() { return run_tool({"tmux", "-V"}).status == 0; }

// The highlight of a menu is red on bright green (background 102).
inline bool highlighted(const std::string& line) { return line.find("102") != std::string::npos; }

class TmuxSession : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    std::random_device rd;
    socket_ = "quelm-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    config_ = dir_.file("tmux.conf");
    // The pane stays after the program ends, so that its exit status can be read. The server
    // stays when its last session is killed: a session started right after would otherwise meet
    // the server while it shuts down, and fail.
    write_file(config_, "set -s exit-empty off\nset -g remain-on-exit on\n");
  }
  void TearDown() override {
    if (!socket_.empty()) tmux({"kill-server"});
  }

  ToolResult tmux(std::vector<std::string> args) {
    std::vector<std::string> all = {"tmux", "-L", socket_, "-f", config_};
    all.insert(all.end(), args.begin(), args.end());
    return run_tool(all);
  }
  // Starts the program in the session "q", with the environment variables ("NAME=value") given;
  // a launcher (a command and its arguments that execute the program's command line in the
  // same process) goes before the program.
  void start(const std::vector<std::string>& program_args,
             const std::vector<std::string>& environment = {},
             const std::vector<std::string>& launcher = {}) {
    std::vector<std::string> args = {"new-session", "-d", "-s", "q", "-x", "100", "-y", "30",
                                     "-c", dir_.path().string(), "-e", "LANG=C.UTF-8"};
    for (const std::string& e : environment) {
      args.push_back("-e");
      args.push_back(e);
    }
    args.insert(args.end(), launcher.begin(), launcher.end());
    args.push_back(QUELM_BINARY);
    args.insert(args.end(), program_args.begin(), program_args.end());
    ASSERT_EQ(tmux(args).status, 0);
  }
  std::string screen(bool escapes = false) {
    std::vector<std::string> args = {"capture-pane", "-p", "-t", "q"};
    if (escapes) args.push_back("-e");
    return tmux(args).out;
  }
  std::string pane(const std::string& format) {
    return tmux({"display-message", "-p", "-t", "q", format}).out;
  }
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
  // The screen line that holds the text, with its colours (or without them).
  std::string line_with(const std::string& text, bool escapes = true) {
    const std::string s = screen(escapes);
    const auto at = s.find(text);
    if (at == std::string::npos) return {};
    const auto begin = s.rfind('\n', at);
    const auto end = s.find('\n', at);
    return s.substr(begin == std::string::npos ? 0 : begin + 1,
                    end - (begin == std::string::npos ? 0 : begin + 1));
  }
  // Moves the menu's highlight up (or down) to the item; a key read while a log still plays
  // is not lost, so each press waits for the screen to change.
  bool go_to(const std::string& item, const std::string& key) {
    for (int i = 0; i < 20; ++i) {
      if (highlighted(line_with(item))) return true;
      const std::string before = screen(true);
      keys({key});
      wait_for([&] { return screen(true) != before; });
    }
    return highlighted(line_with(item));
  }
  // Whether a highlighted stretch of the screen begins with the item's text (the titles of the
  // boxes are drawn in the highlight's colours too: a row may hold one beside the item).
  bool item_highlighted(const std::string& item) {
    const std::string s = screen(true);
    const std::string mark = "\x1b[102m";
    for (auto at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1)) {
      const auto begin = at + mark.size();
      const std::string text = s.substr(begin, s.find('\x1b', begin) - begin);
      const auto first = text.find_first_not_of(' ');
      if (first != std::string::npos && text.compare(first, item.size(), item) == 0) return true;
    }
    return false;
  }
  // Moves the highlight down to the item, judged by the highlighted stretch itself.
  bool go_down_to_item(const std::string& item) {
    for (int i = 0; i < 30; ++i) {
      if (item_highlighted(item)) return true;
      const std::string before = screen(true);
      keys({"Down"});
      wait_for([&] { return screen(true) != before; });
    }
    return item_highlighted(item);
  }
  bool go_up_to(const std::string& item) { return go_to(item, "Up"); }
  bool go_down_to(const std::string& item) { return go_to(item, "Down"); }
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

}  // namespace quelm::test
