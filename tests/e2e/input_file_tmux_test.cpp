// The interactive program at a terminal (tmux): the input file menu of the main menu lists the
// model files of the folder in its pick box and opens the one picked; the graphics menu GRAFIC
// of the opened model. Skipped where tmux is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace quelm::test {
namespace input_file_tmux_test {
namespace {

// One tmux server of its own (its own socket) running the program in the folder, ended with
// the test. The end waits for the program's, which saves its model on the hang-up: the folder
// goes after it, not beside it.
class Tmux {
 public:
  explicit Tmux(const std::string& folder)
      : socket_("quelm-e2e-" + std::to_string(::getpid())) {
    run("new-session -d -s run -x 100 -y 30 -c " + quoted(folder) + " -e LANG=C.UTF-8 " +
        quoted(QUELM_BINARY));
    program_ = std::atoi(output("display-message -p -t run '#{pane_pid}'").c_str());
  }
  ~Tmux() {
    run("kill-server");
    if (program_ > 0)
      (void)wait_for([this] { return ::kill(program_, 0) != 0; });
  }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void keys(const std::string& names) { run("send-keys -t run " + names); }
  // The screen as text, or with its colours.
  std::string screen(bool escapes = false) const {
    return output(std::string("capture-pane -p") + (escapes ? " -e" : "") + " -t run");
  }
  // Waits (at most half a minute) until the condition holds.
  static bool wait_for(const std::function<bool()>& condition) {
    for (int i = 0; i < 300; ++i) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }
  bool shows(const std::string& text) const {
    return wait_for([&] { return screen().find(text) != std::string::npos; });
  }

 private:
  static std::string quoted(const std::string& s) { return "'" + s + "'"; }
  int run(const std::string& args) const {
    return std::system(("tmux -L " + socket_ + " " + args + " >/dev/null 2>&1").c_str());
  }
  std::string output(const std::string& args) const {
    std::string out;
    FILE* pipe = ::popen(("tmux -L " + socket_ + " " + args + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ::pclose(pipe);
    return out;
  }
  std::string socket_;
  int program_ = 0;  // the process of the pane
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The highlight is red on bright green (background 102).
bool highlighted(const std::string& row) { return row.find("102") != std::string::npos; }

// The row of the screen that holds the text (-1: none).
int row_of(const std::vector<std::string>& rows, const std::string& text) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

TEST(InputFileTmux, ThePickBoxListsTheModelsOfTheFolderAndOpensThePickedOne) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  const std::string folder = dir.path().string();
  write_file(folder + "/make.qsl",
             "for _, name in ipairs({'alpha', 'beta', 'gamma'}) do\n"
             "  new_model_force(name, name .. ' model')\n"
             "  save_model('close')\n"
             "end\n");
  ASSERT_EQ(run_quelm({"-b", "make.qsl"}, folder).status, 0);
  write_file(folder + "/notes.txt", "not a model\n");

  Tmux tmux(folder);
  ASSERT_TRUE(tmux.shows("Select Input File")) << tmux.screen();
  tmux.keys("Enter");  // the first item of the main menu
  ASSERT_TRUE(tmux.shows("*** SELECT INPUT FILE ***")) << tmux.screen();
  tmux.keys("Enter");  // the menu starts on "Open exist. File": the pick box
  ASSERT_TRUE(tmux.shows("*** SELECT FILE BOX ***")) << tmux.screen();

  std::vector<std::string> rows = lines_of(tmux.screen());
  const int up = row_of(rows, " => exit");
  ASSERT_GE(up, 0);
  for (const char* name : {"alpha", "beta", "gamma"})
    EXPECT_GE(row_of(rows, "\xe2\x94\x82 " + std::string(name) + " "), up) << name << "\n" << tmux.screen();
  EXPECT_EQ(row_of(rows, "notes"), -1) << "only model files are listed";

  // The highlight moved onto beta: the name stays readable under it; RETURN opens it.
  const int beta = row_of(rows, "\xe2\x94\x82 beta ");
  ASSERT_GT(beta, up);
  for (int i = up; i < beta; ++i) tmux.keys("Down");
  const auto beta_row = [&] {
    const std::vector<std::string> now = lines_of(tmux.screen(true));
    return static_cast<int>(now.size()) > beta ? now[static_cast<std::size_t>(beta)] : std::string();
  };
  ASSERT_TRUE(Tmux::wait_for([&] { return highlighted(beta_row()); })) << tmux.screen(true);
  EXPECT_NE(beta_row().find("beta"), std::string::npos) << "the highlighted name is shown";
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.shows("File: ./beta.I7")) << tmux.screen();
}

TEST(InputFileTmux, TheGraphicsMenuOfAnOpenedModelReturnsToTheMainMenuProposingItAgain) {
  if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  const std::string folder = dir.path().string();
  write_file(folder + "/make.qsl", "new_model_force('alpha', 'alpha model')\nsave_model('close')\n");
  ASSERT_EQ(run_quelm({"-b", "make.qsl"}, folder).status, 0);

  Tmux tmux(folder);
  ASSERT_TRUE(tmux.shows("Select Input File")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("*** SELECT INPUT FILE ***")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("*** SELECT FILE BOX ***")) << tmux.screen();
  std::vector<std::string> rows = lines_of(tmux.screen());
  const int up = row_of(rows, " => exit"), alpha = row_of(rows, "\xe2\x94\x82 alpha ");
  ASSERT_GT(alpha, up) << tmux.screen();
  for (int i = up; i < alpha; ++i) tmux.keys("Down");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.shows("File: ./alpha.I7")) << tmux.screen();
  tmux.keys("Enter");  // the main menu proposes GRAFIC
  ASSERT_TRUE(tmux.shows("Replace MatCol")) << tmux.screen();
  for (int i = 1; i < 20; ++i) tmux.keys("Down");  // RETURN, the last item
  tmux.keys("Enter");
  EXPECT_TRUE(Tmux::wait_for([&] { return tmux.screen().find("Replace MatCol") == std::string::npos; }))
      << tmux.screen();
  EXPECT_TRUE(tmux.shows("Select Input File")) << tmux.screen();
}

}  // namespace
}  // namespace input_file_tmux_test
}  // namespace quelm::test
