// The convergence diagram of the field solutions: its own segment replaced at every call, the
// x divisions by the range, the two layouts, and what the call leaves as it found it, seen
// through the logging screen device and the kernel's segments.
#include "ui/conv_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/solver/progress_sink.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_frame.h"
#include "ui/field_masks.h"

namespace quelm::ui {
namespace conv_plot_test {
namespace {

// The log entries carry their coordinates after the name, so calls of one kind are counted by
// prefix; the blank in "marker " ends the name.
long count_of(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::count_if(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.starts_with(prefix); });
}
// Compares the whole entry, coordinates included, so it also pins the number format of the log.
bool has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class ConvPlot : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // Without this flag a draw logs nothing, as the end of the last test shows.
    grf::view().graphics_on = 1;
    grf::g_create_picture("QUELM-DC");
    grf::g_window(-0.2f, 0.3f, -0.1f, 0.2f);  // the model view
    grf::g_viewport(-1.0f, 1.6f, -1.0f, 1.0f);
    // Drops what the setup itself logged, so a test sees the calls of its own draws.
    calls.clear();
  }
  // The points are x = 1..n with y = 90 / x, so n = 3 gives 90, 45 and 30, inside the y range of 0
  // to 90. The x range starts at 1 and is `range` wide, whatever n is. 2.0 is the limit value that
  // TheTwoLayouts looks for as text.
  void draw(int n, float range, int layout = 1) {
    xs.clear();
    ys.clear();
    for (int i = 1; i <= n; ++i) {
      xs.push_back(static_cast<float>(i));
      ys.push_back(90.0f / static_cast<float>(i));
    }
    draw_conv_plot(ys, xs, n, 2.0f, "NUMBER OF ITERATIONS", "RELATIVE CHANGE IN %", "",
                   {1.0f, 1.0f + range, 0.0f, 90.0f}, {1, 1}, layout);
  }
  std::vector<float> xs, ys;
};

TEST_F(ConvPlot, ASecondCallReplacesTheFirstDiagram) {
  draw(3, 19.0f);
  draw(5, 19.0f);
  std::vector<std::string> names(10);
  int count = 10;
  grf::g_picture_directory(count, names, 8);
  EXPECT_EQ(std::count(names.begin(), names.begin() + count, "CONVPLOT"), 1);
  // Replayed, the segment holds the markers of the second call alone (one more at the end).
  calls.clear();
  grf::g_draw_picture(0);
  // Five points and the closing marker make 6; had the first diagram stayed, its 3 + 1 markers
  // would make it 10.
  EXPECT_EQ(count_of(calls, "marker "), 6);
}

TEST_F(ConvPlot, TheXAxisHasADivisionPerWholeUnitOfItsRange) {
  // The fraction is cut off, 12.7 giving 12, but a range below one unit still gets one division:
  // 0.5 gives 1, not 0.
  for (auto [range, divisions] : {std::pair{12.7f, 12}, std::pair{0.5f, 1}, std::pair{1.0f, 1}}) {
    draw(3, range);
    EXPECT_EQ(model::plot_state().n_xint, divisions) << range;
    EXPECT_EQ(model::plot_state().n_yint, 6);
  }
}

TEST_F(ConvPlot, TheTwoLayouts) {
  draw(4, 9.0f, 0);
  EXPECT_TRUE(has(calls, "clear"));
  EXPECT_TRUE(has(calls, "viewport -1 1 -1 1"));
  EXPECT_TRUE(has(calls, "viewport -0.45 0.8 -0.5 0.75"));
  // The "clear" of layout 0 would otherwise still be in the log and fail the next check.
  calls.clear();
  draw(4, 9.0f, 1);
  EXPECT_FALSE(has(calls, "clear"));
  EXPECT_TRUE(has(calls, "viewport 0.33 1 0.33 1"));
  // This is the frame of layout 0 scaled by 1/3 and moved by 2/3 in both directions: -0.45 / 3 +
  // 2/3 = 0.516667 and 0.75 / 3 + 2/3 = 0.916667.
  EXPECT_TRUE(has(calls, "viewport 0.516667 0.933333 0.5 0.916667"));
  // The limit line with its value beside the frame.
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& c) {
    return c.starts_with("text '") && c.find(" 2.00") != std::string::npos;
  }));
}

TEST_F(ConvPlot, WindowViewportScratchSegmentAndOverviewAreAsBefore) {
  // The scratch segment and the overview flag are set before the draw, so a call that closed the
  // one or reset the other for its own segment and did not put it back would show below.
  grf::scratch_segment(1);
  grf::view().draw_param.overview_flag = 1;
  draw(4, 9.0f);
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  // The expected numbers are the model view from SetUp, not the axis ranges of the diagram.
  EXPECT_FLOAT_EQ(w[0], -0.2f);
  EXPECT_FLOAT_EQ(w[3], 0.2f);
  EXPECT_FLOAT_EQ(v[1], 1.6f);
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  EXPECT_EQ(grf::grf_state().segment.name, "SCRATCH");
  EXPECT_EQ(grf::view().draw_param.overview_flag, 1);
}

TEST_F(ConvPlot, TheFieldSolutionsDrawItThroughTheirSink) {
  const std::unique_ptr<calc::ProgressSink> sink = make_field_mask_progress();
  const std::vector<float> x = {1, 2}, y = {50, 10};
  sink->convergence(y, x, 2, 1.0f, "NUMBER OF ITERATIONS", "GLOBAL ERROR IN %", "",
                    {1.0f, 5.0f, 0.0f, 100.0f});
  EXPECT_TRUE(grf::g_segment_exists("CONVPLOT"));
  // The sink's call leaves its two points in the state of the field masks.
  EXPECT_EQ(state().ui.field_masks->plot.x.size(), 2u);
  EXPECT_TRUE(has(calls, "viewport 0.33 1 0.33 1"));
  // With graphics off the same draw must not reach the device; the log is emptied first so that it
  // can prove this.
  grf::view().graphics_on = 0;
  calls.clear();
  draw(3, 4.0f);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace conv_plot_test
}  // namespace quelm::ui
