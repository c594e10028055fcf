// The coordinate-system symbol: labels by the co-system, its colour, its switches and the
// scratch segment.
#include "model/draw/coord_axes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/draw/picture_label_block.h"
#include "model/draw/picture_management.h"
#include "support/test_support.h"

namespace quelm::model {
namespace coord_axes_test {

class CoordAxes : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    // With this window a normalised position n falls at 5 (n + 1): -0.95 becomes 0.25 and 0.78
    // becomes 8.9, the numbers the logged markers are compared with.
    grf::g_window(0.0f, 10.0f, 0.0f, 10.0f);
    grf::view().graphics_on = 1;
    grf::view().axis_flag = 1;
    // Drops whatever the set-up logged, so that a test can demand an empty log or an exact list of
    // texts.
    calls.clear();
  }
  // Returns the text calls in drawing order and in their logged form, quotes included, so the
  // expected labels are written as "text 'X'".
  std::vector<std::string> texts() const {
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [](const std::string& c) { return c.starts_with("text '"); });
    return found;
  }
  bool called(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(CoordAxes, LabelsFollowTheCoSystem) {
  struct Case {
    int system;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {kCoordCartesian, {"text 'X'", "text 'Y'"}},
      {kCoordRz, {"text 'R'", "text 'Z'"}},
      {kCoordPolar, {"text 'R'", "text 'PHI'"}},
  };
  for (const Case& c : cases) {
    control().coord_system = c.system;
    calls.clear();
    draw_coord_axes(-1, 1, 1);  // the symbol alone
    EXPECT_EQ(texts(), c.labels) << c.system;
    // The two marks where the axes meet, at (-0.95, 0.78) of the window.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "marker 0.25 8.9"), 2) << c.system;
    // Normalised -0.9 gives 5 (-0.9 + 1) = 0.5, at the same height as the marks, so this axis is
    // horizontal.
    EXPECT_TRUE(called("draw 0.5 8.9")) << "the first axis ends at -0.9";
  }
}

TEST_F(CoordAxes, ColourIsTakenAsItsMagnitudeAndSteppedOffTheBackgroundUnlessKept) {
  struct Case {
    int colour, keep_colour, background, drawn;
  };
  // The sign is dropped before the comparison with the background: -8 on background 8 becomes 8,
  // clashes and is stepped to 9. With keep_colour set, 7 stays 7 even on background 7.
  const Case cases[] = {
      {-3, 1, 7, 3}, {2, 0, 7, 2}, {7, 0, 7, 8}, {7, 1, 7, 7}, {-8, 0, 8, 9},
  };
  for (const Case& c : cases) {
    grf::view().background_colour = c.background;
    calls.clear();
    draw_coord_axes(c.colour, c.keep_colour, 1);
    EXPECT_TRUE(called("color " + std::to_string(c.drawn))) << c.colour << " " << c.keep_colour;
  }
}

// A negative colour draws the symbol alone in its magnitude; a positive one adds the block.
TEST_F(CoordAxes, ANegativeColourDrawsTheSymbolWithoutTheLabelBlock) {
  control().coord_system = kCoordCartesian;
  draw_coord_axes(-3, 1, 1);
  EXPECT_EQ(texts(), (std::vector<std::string>{"text 'X'", "text 'Y'"}));
  EXPECT_TRUE(called("color 3"));
  calls.clear();
  draw_coord_axes(3, 1, 1);
  // Two texts are the axis labels, so a third can only come from the block.
  EXPECT_GT(texts().size(), 2u) << "the label block follows the symbol";
}

TEST_F(CoordAxes, NothingBeforeTheWindowIsSetUpOrWhileGraphicsAreOff) {
  struct Case {
    int graphics_on, axis_flag;
  };
  // Each case clears just one of the two switches, which shows that either of them alone
  // suppresses the drawing.
  for (const Case& c : {Case{1, 0}, Case{0, 1}}) {
    grf::view().graphics_on = c.graphics_on;
    grf::view().axis_flag = c.axis_flag;
    calls.clear();
    draw_coord_axes(1, 0, 0);
    EXPECT_TRUE(calls.empty()) << c.graphics_on << c.axis_flag;
  }
}

TEST_F(CoordAxes, ScratchSegmentTakenOutOfTheWayUnlessKept) {
  struct Case {
    int keep_scratch;
    bool recorded;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    // Opened before the call, so that the drawing finds a scratch segment in use and has to decide
    // whether to record into it.
    grf::scratch_segment(1);
    draw_coord_axes(-1, 0, c.keep_scratch);
    EXPECT_EQ(grf::get_scratch_flag(), 1) << "given back, also for the symbol alone";
    EXPECT_TRUE(grf::grf_state().segment_open);
    // The scratch segment is closed before its file is read; the checks above need it still open.
    grf::scratch_segment(0);
    // A result of -2 means that no such segment exists. The lookup comes before the read because
    // the file name is built from the segment number in the kernel state.
    ASSERT_NE(grf::seg_index("SCRATCH"), -2);
    const auto records = quelm::test::split_records(
        quelm::test::read_file(grf::segment_file_name(grf::grf_state().segment.number)));
    EXPECT_EQ(!records.empty(), c.recorded) << c.keep_scratch;
    // Removed so that the next case starts with a new scratch segment and counts no records of
    // this one.
    grf::g_delete_segment("SCRATCH");
  }
  EXPECT_TRUE(messages.empty());
}

// With nothing but the scratch segment open, the symbol and the label block go into a segment
// of their own, so that a written picture holds them; a fresh start draws them anew instead of
// adding a second copy.
class FixedCurrent : public PictureLabelSource {
 public:
  // Supplies a fixed 1500 A, which the label block is expected to show as 1.50 [kA].
  PictureOperatingPoint operating_point() override {
    PictureOperatingPoint p;
    p.current = 1500.0f;
    return p;
  }
};

TEST_F(CoordAxes, WithoutAnOpenSegmentTheAxesGoIntoTheirOwnSegment) {
  control().problem_type = kProblemMagnetostatic;
  state().base.machine->move_period = 0.5f;  // a machine, whose block shows the run's current
  state().model.picture_labels = std::make_unique<FixedCurrent>();
  grf::scratch_segment(1);
  // The positive colour asks for the label block as well, and the last 0 keeps the drawing out of
  // the scratch segment.
  draw_coord_axes(1, 0, 0);
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  grf::scratch_segment(0);
  auto axes_file = [] {
    // A missing segment yields an empty text, so the counts below become 0 and the expectations
    // fail without a file being read.
    if (grf::seg_index(kAxesSegment) == -2) return std::string();
    return quelm::test::read_file(grf::segment_file_name(grf::grf_state().segment.number));
  };
  auto copies = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  std::string held = axes_file();
  EXPECT_EQ(copies(held, "QUELM - DC"), 1);
  EXPECT_EQ(copies(held, "Version 8.4.0"), 1);
  EXPECT_EQ(copies(held, "Current  : 1.50 [kA]"), 1);

  grf::view().window_open = 1;
  // Drawn twice on purpose: if a redraw added to the segment instead of replacing its content, the
  // count would be 3 here, one from the first drawing and one from each redraw.
  redraw_pictures();
  redraw_pictures();
  grf::scratch_segment(0);
  // The text read earlier is a copy from before the redraws, so the file has to be read again.
  held = axes_file();
  EXPECT_EQ(copies(held, "Version 8.4.0"), 1) << "one copy after two fresh starts";
  EXPECT_TRUE(messages.empty());
}

}  // namespace coord_axes_test
}  // namespace quelm::model
