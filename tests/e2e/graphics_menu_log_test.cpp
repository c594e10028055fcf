// examples/graphics_menu.MLO played back: a session recorded at the terminal with the graphics
// window on an X display: the C-core model opened from the file box, GRAFIC from the main menu,
// the co-system box (element factor 0.8) and the input device, Draw Mesh, Clear Display with a
// series of three picks ended by the right button, a hardcopy as SVG, RETURN and EXIT without
// saving. Played without a display (the window's canvas alone), on a virtual X display (Xvfb,
// the X11 window) and by a batch run (-b) it gives the same SVG file. The X run is skipped
// without Xvfb.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"
#include "support/virtual_display.h"


namespace quelm::test {
namespace graphics_menu_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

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

// The log played back in the folder of the model (with `options` before its name); the SVG
// hardcopy it wrote.
std::string played_hardcopy(ScratchDir& dir, const std::string& display,
                            const std::vector<std::string>& options = {}) {
  write_file(dir.file("graphics_menu.MLO"), read_file(kExamples + "graphics_menu.MLO"));
  const DisplayVariable variable(display);
  std::vector<std::string> args = options;
  args.push_back("graphics_menu.MLO");
  const RunResult played = run_quelm(args, dir.path().string(), "");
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
  // The menus draw the label block as they enter the graphics and again after the mesh: the
  // hardcopy carries it once.
  EXPECT_EQ(occurrences(svg, "Co-system: cartesian"), 1);
  EXPECT_EQ(occurrences(svg, "Version 8.4.0"), 1);
  EXPECT_EQ(occurrences(svg, ">Y<"), 1);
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

TEST(GraphicsMenuLog, ABatchRunReplaysTheLogToTheSameHardcopy) {
  ScratchDir console_dir, batch_dir;
  make_model(console_dir);
  copy_model(console_dir, batch_dir);
  const std::string model = read_file(batch_dir.file("c_core.I7"));
  const std::string console = played_hardcopy(console_dir, "");
  const std::string batch = played_hardcopy(batch_dir, "", {"-b"});
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(batch, console);
  EXPECT_FALSE(std::filesystem::exists(batch_dir.file("c_core_0002.svg"))) << "one hardcopy";
  EXPECT_TRUE(read_file(batch_dir.file("c_core.I7")) == model);
}

// A batch run whose log ends before the session does (here after the hardcopy, before EXIT)
// does not wait at the next menu: it ends with the error of a question nobody answers.
TEST(GraphicsMenuLog, ABatchRunEndsWithAnErrorWhereTheLogRunsOut) {
  ScratchDir dir;
  make_model(dir);
  std::string log = read_file(kExamples + "graphics_menu.MLO");
  log = log.substr(0, log.find("  MENUE: 20 <RETURN>"));
  write_file(dir.file("short.MLO"), log);
  const RunResult played = run_quelm({"-b", "short.MLO"}, dir.path().string(), "");
  EXPECT_NE(played.status, 0);
  EXPECT_NE(played.err.find("unexpected terminal input in quiet mode"), std::string::npos) << played.err;
  EXPECT_TRUE(std::filesystem::exists(dir.file("c_core_0001.svg"))) << "the answered part ran";
}

// The log picks its model from the file box by the name it recorded ("%%FILE c_core"): beside a
// model whose name sorts first (bar_in_slot) it still draws the C-core. The same log without
// the name, as an older release recorded it, does not pick by the place in the box where that
// place may name another model: it ends with an error that says so, and draws nothing.
TEST(GraphicsMenuLog, TheLogPicksItsModelByTheNameItRecorded) {
  struct Case {
    bool with_name;
    int status;
  };
  const Case cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with_name);
    ScratchDir dir;
    make_model(dir);
    write_file(dir.file("bar_in_slot.qsl"), read_file(kExamples + "bar_in_slot.qsl"));
    ASSERT_EQ(run_quelm({"-b", "bar_in_slot.qsl"}, dir.path().string(), "").status, 0);
    ASSERT_TRUE(std::filesystem::exists(dir.file("bar_in_slot.I7")));
    std::string log = read_file(kExamples + "graphics_menu.MLO");
    const std::string record = "%%FILE c_core\n";
    ASSERT_NE(log.find(record), std::string::npos);
    if (!c.with_name) log.erase(log.find(record), record.size());
    write_file(dir.file("graphics_menu.MLO"), log);
    const RunResult played = run_quelm({"-b", "graphics_menu.MLO"}, dir.path().string(), "");
    EXPECT_EQ(played.status, c.status) << played.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("bar_in_slot_0001.svg")))
        << "the model that sorts first was not drawn";
    EXPECT_EQ(std::filesystem::exists(dir.file("c_core_0001.svg")), c.with_name);
    if (!c.with_name) {
      EXPECT_NE(played.err.find("Error on line:  5: the log picks a file of ./*.I7 by its place in "
                                "the box, without its name, and 2 are here"),
                std::string::npos)
          << played.err;
      EXPECT_EQ(played.err.find("Abnormal Program Termination"), std::string::npos) << played.err;
    }
  }
}

}  // namespace
}  // namespace graphics_menu_log_test
}  // namespace quelm::test
