// examples/graphics_menu.MLO played back: a session recorded at the terminal with the graphics
// window on an X display: the C-core model opened from the file box, GRAFIC from the main menu,
// the co-system box (element factor 0.8) and the input device, Draw Mesh, Clear Display with a
// series of three picks ended by the right button, a hardcopy as SVG, RETURN and EXIT without
// saving. Played without a display (the window's canvas alone) and on a virtual X display
// (Xvfb, the X11 window) it gives the same SVG file. The second run is skipped without Xvfb.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

extern char** environ;

namespace quelm::test {
namespace graphics_menu_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

bool on_path(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb server on a display number it chooses itself (it writes the number to a pipe as soon
// as it accepts clients); ended with the object.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && ::poll(&p, 1, 20000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// DISPLAY set (or removed) for the life of the object, as it was afterwards.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::string& value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    if (value.empty())
      ::unsetenv("DISPLAY");
    else
      ::setenv("DISPLAY", value.c_str(), 1);
  }
  ~DisplayVariable() {
    if (old_)
      ::setenv("DISPLAY", old_->c_str(), 1);
    else
      ::unsetenv("DISPLAY");
  }
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::optional<std::string> old_;
};

// The model of the C-core example made by its script in the folder.
void make_model(ScratchDir& dir) {
  write_file(dir.file("M330.MC"), read_file(kExamples + "M330.MC"));
  const ExampleRun model = run_script(dir, "c_core.qsl", read_file(kExamples + "c_core.qsl"));
  ASSERT_EQ(model.result.status, 0) << model.result.err;
}

// The same model in another folder, its files copied.
void copy_model(ScratchDir& from, ScratchDir& to) {
  for (const char* name : {"M330.MC", "c_core.I7", "c_core.A7"})
    std::filesystem::copy_file(from.file(name), to.file(name));
}

// The log played back in the folder of the model; the SVG hardcopy it wrote.
std::string played_hardcopy(ScratchDir& dir, const std::string& display) {
  write_file(dir.file("graphics_menu.MLO"), read_file(kExamples + "graphics_menu.MLO"));
  const DisplayVariable variable(display);
  const RunResult played = run_quelm({"graphics_menu.MLO"}, dir.path().string(), "");
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  EXPECT_EQ(played.out.find("Terminal input closed"), std::string::npos) << "the log answers to the end";
  const std::string svg = dir.file("c_core_0001.svg");
  EXPECT_TRUE(std::filesystem::exists(svg));
  return std::filesystem::exists(svg) ? read_file(svg) : std::string();
}

TEST(GraphicsMenuLog, TheReplayWritesTheHardcopyAndLeavesTheModelUnsaved) {
  ScratchDir dir;
  make_model(dir);
  const std::string model = read_file(dir.file("c_core.I7"));
  const std::string svg = played_hardcopy(dir, "");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("Co-system: cartesian"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("c_core_0002.svg"))) << "one hardcopy";
  // EXIT answered No: the model file is as the script left it.
  EXPECT_TRUE(read_file(dir.file("c_core.I7")) == model);
}

TEST(GraphicsMenuLog, OnAnXDisplayTheReplayGivesTheSameHardcopy) {
  if (!on_path("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const VirtualDisplay screen;
  ASSERT_FALSE(screen.name().empty()) << "Xvfb did not start";
  ScratchDir canvas_dir, x_dir;
  make_model(canvas_dir);
  copy_model(canvas_dir, x_dir);
  const std::string canvas = played_hardcopy(canvas_dir, "");
  const std::string on_x = played_hardcopy(x_dir, screen.name());
  ASSERT_FALSE(canvas.empty());
  EXPECT_EQ(on_x, canvas);
}

}  // namespace
}  // namespace graphics_menu_log_test
}  // namespace quelm::test
