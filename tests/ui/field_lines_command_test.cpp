// The back end of the script command `field_lines`: the refused number of lines, the picture
// file, and the device that only a name ending in ".svg" chooses SVG for, for that file only.
#include "ui/field_lines_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "io/files/file_units.h"
#include "io/files/run_scratch.h"
#include "support/test_support.h"
#include "ui/flux_line_plots.h"

namespace quelm::ui {
namespace field_lines_command_test {

namespace fs = std::filesystem;

// Runs draw_flines_cmd on a picture of one segment and checks its status, its message, the file
// written and the hardcopy device afterwards. SetUp gives each test the same start: the picture, a
// model file name and the PostScript colour device. A test that finds another device after the
// call therefore knows that the call changed it. The members status and message receive the
// results, and status starts at -1, a value that none of the tests expects.
class FieldLinesCommand : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::g_create_segment("LINES");
    grf::g_move(0.0f, 0.0f);
    grf::g_draw(0.5f, 0.5f);
    grf::g_close_segment();
    state().io.file_units->model_file_name = "motor.I7";
    state().grf.hardcopy->device = grf::kHardcopyPsColour;
  }
  // The name is appended without a separator, so the scratch directory has to come with its own
  // trailing one.
  std::string file(const std::string& name) const { return io::run_scratch_dir() + name; }
  int status = -1;
  std::string message;
};

TEST_F(FieldLinesCommand, ANumberOfZeroOrLessIsRefusedAndDrawsNothing) {
  for (int number : {0, -3}) {
    draw_flines_cmd(file("NONE.svg"), number, status, message, 60);
    EXPECT_EQ(status, 1);
    // The message is filled with blanks to the width passed last: 35 characters of text and 25
    // blanks make 60.
    EXPECT_EQ(message, std::string(" Number of field lines is invalid! ") + std::string(25, ' '));
    EXPECT_FALSE(fs::exists(file("NONE.svg")));
    EXPECT_EQ(state().grf.hardcopy->device, grf::kHardcopyPsColour);
  }
}

// The name's ending chooses the device of that file only: the run's device is the same
// afterwards.
TEST_F(FieldLinesCommand, ASvgNameWritesAPictureThatRendersAndLeavesTheRunsDevice) {
  const std::string svg = file("LINES.svg");
  state().grf.hardcopy->device = grf::kHardcopyPsColour;
  // The three blanks after the name must be dropped before the ending is compared and the file is
  // opened, since the file is looked for without them.
  draw_flines_cmd(svg + "   ", 20, status, message, 40);
  ASSERT_EQ(status, 0) << message;
  // Success also fills the message, with blanks over the whole width, so no text of an earlier
  // call stays in it.
  EXPECT_EQ(message, std::string(40, ' '));
  EXPECT_EQ(state().grf.hardcopy->device, grf::kHardcopyPsColour);
  ASSERT_TRUE(fs::exists(svg));
  EXPECT_NE(quelm::test::read_file(svg).find("<svg"), std::string::npos);
  FlinesSettings settings;
  flines_param(1, settings);
  EXPECT_EQ(settings.colour, 1);
  // The converter is optional: where it is not installed the rendering is skipped and the test
  // still passes.
  if (fs::exists("/usr/bin/rsvg-convert")) {
    const std::string png = file("LINES.png");
    const std::string command = "/usr/bin/rsvg-convert -o '" + png + "' '" + svg + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_GT(fs::file_size(png), 0u);
  }
}

TEST_F(FieldLinesCommand, OnlyALowerCaseSvgEndingSwitchesTheDevice) {
  struct Case {
    const char* name;
    int want_device;
  };
  const Case cases[] = {{"UPPER.SVG", grf::kHardcopyPsColour}, {"plain", grf::kHardcopyPsColour}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().grf.hardcopy->device = grf::kHardcopyPsColour;
    draw_flines_cmd(file(c.name), 5, status, message, 40);
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(state().grf.hardcopy->device, c.want_device);
    EXPECT_TRUE(fs::exists(file(c.name)));
  }
  // No name: nothing is written.
  draw_flines_cmd(std::string(20, ' '), 5, status, message, 40);
  // A blank name counts as nothing to do, not as an error.
  EXPECT_EQ(status, 0);
}

TEST_F(FieldLinesCommand, APictureFileThatCannotBeWrittenIsReported) {
  state().io.file_units->model_file_name = " ";  // no model file, no script
  draw_flines_cmd(file("NOMODEL.svg"), 5, status, message, 40);
  EXPECT_EQ(status, 1);
  EXPECT_NE(message.find("no model file is open"), std::string::npos);
  EXPECT_EQ(message.size(), 40u);
  // The same call with true at the end succeeds although the model name is still blank, so that
  // argument stands in for the open model file.
  draw_flines_cmd(file("SCRIPT.svg"), 5, status, message, 40, true);
  EXPECT_EQ(status, 0) << message;
}

}  // namespace field_lines_command_test
}  // namespace quelm::ui
