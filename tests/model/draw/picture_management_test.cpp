// Pictures of the graphics window: the fresh start hides what was drawn and redraws nothing,
// empties the scratch segment and deletes the transient segments; the dot grid; frozen segment
// views; the inset view; the first drawing of the model; the set-up of the window.
#include "model/draw/picture_management.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/run_scratch.h"
#include "support/test_support.h"

namespace quelm::model {
namespace picture_management_test {

namespace fs = std::filesystem;

// The fixture opens a picture with graphics, window and axes switched on, and the tests then
// compare two kinds of evidence: the strings the recording device puts into calls, and the
// picture's directory and segment files read through the static helpers. Those helpers look a
// segment up with seg_index, which leaves the found record in grf_state().segment, so each lookup
// replaces the record of the one before. Segments must be closed before the helpers read them.
// Tests empty calls just before the step they examine, so that the set-up does not count.
class Pictures : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::ViewState& v = grf::view();
    v.graphics_on = 1;
    v.window_open = 1;
    v.axis_flag = 1;
    // Comes last, so that nothing the set-up sends to the device is counted in a test.
    calls.clear();
  }
  // A closed segment holding one line to (0.5, 0.5).
  static void segment_with_line(std::string_view name) {
    grf::g_create_segment(name);
    grf::g_move(0.0f, 0.0f);
    grf::g_draw(0.5f, 0.5f);
    grf::g_close_segment();
  }
  // The names of the current picture's segments (no segment may be open).
  static std::set<std::string> segments() {
    std::vector<std::string> names(grf::kMaxSegments);
    // Goes in as the capacity of names and comes back as the number of segments in the directory.
    int count = grf::kMaxSegments;
    grf::g_picture_directory(count, names, 0);
    std::set<std::string> found;
    for (std::string_view name :
         {"SCRATCH", "COLGRAD", "CONVPLOT", "FOURPLOT", "PLOT_2D", "MODEL", "OTHER", "AXES"})
      if (grf::seg_index(name) != -2) found.emplace(name);
    // Names are looked up one by one from a fixed list, so a segment with a name outside that list
    // shows up here as a differing count. A test that creates a new name and calls segments() has
    // to extend the list.
    EXPECT_EQ(static_cast<int>(found.size()), count);
    return found;
  }
  static bool visible(std::string_view name) {
    // The lookup also loads the record whose visible flag is returned. The expectation does not
    // stop the function, so for a missing name the returned flag means nothing.
    EXPECT_NE(grf::seg_index(name), -2) << name;
    return grf::grf_state().segment.visible;
  }
  // The primitive records of a closed segment.
  static std::size_t records(std::string_view name) {
    EXPECT_NE(grf::seg_index(name), -2) << name;
    // The file name is formed from the number in the record that seg_index has just loaded, so the
    // lookup has to come first.
    const std::string file = grf::segment_file_name(grf::grf_state().segment.number);
    return quelm::test::split_records(quelm::test::read_file(file)).size();
  }
  long count(std::string_view prefix) const {
    return std::count_if(calls.begin(), calls.end(),
                         [&](const std::string& c) { return c.starts_with(prefix); });
  }
  bool called(std::string_view call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
};

TEST_F(Pictures, RedrawWithGraphicsOffOrWindowClosedChangesNothing) {
  struct Case {
    int graphics_on, window_open;
  };
  // Each flag is switched off alone and then both together, which shows that a redraw needs both.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
    segment_with_line("MODEL");
    grf::g_create_segment("COLGRAD");
    grf::g_close_segment();
    grf::scratch_segment(1);
    grf::g_draw(0.1f, 0.1f);
    // The flags are set only after the segments are built. From the second case on, the segments
    // are therefore made under the flags of the case before, and the record count below still has
    // to be above zero.
    grf::view().graphics_on = c.graphics_on;
    grf::view().window_open = c.window_open;
    calls.clear();
    redraw_pictures();
    redraw_pictures_plain();
    EXPECT_TRUE(calls.empty()) << c.graphics_on << c.window_open;
    EXPECT_EQ(grf::get_scratch_flag(), 1);
    EXPECT_TRUE(grf::grf_state().segment_open);
    // Closes the scratch segment, because its records and the directory can only be read with no
    // segment open.
    grf::scratch_segment(0);
    EXPECT_GT(records("SCRATCH"), 0u) << "not emptied";
    EXPECT_TRUE(visible("MODEL"));
    EXPECT_EQ(segments(), (std::set<std::string>{"SCRATCH", "COLGRAD", "MODEL"}));
    // Each case builds the same names again, so the picture is emptied before the next one.
    for (std::string_view name : {"SCRATCH", "COLGRAD", "MODEL"}) grf::g_delete_segment(name);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pictures, RedrawHidesEverySegmentDeletesTheTransientOnesAndReplaysNothing) {
  // The scratch segment is present in both rounds and differs only in being open or closed when
  // the redraw starts; that decides whether it exists afterwards.
  for (const bool scratch_open : {true, false}) {
    segment_with_line("MODEL");
    segment_with_line("OTHER");
    for (std::string_view name : {"COLGRAD", "CONVPLOT", "FOURPLOT", "PLOT_2D"})
      segment_with_line(name);
    grf::scratch_segment(1);
    grf::g_draw(0.1f, 0.1f);
    grf::scratch_segment(scratch_open ? 1 : 0);
    calls.clear();
    redraw_pictures();
    EXPECT_TRUE(called("clear")) << scratch_open;
    // Every segment made by segment_with_line ends at (0.5, 0.5), so this one string stands for
    // all of them. The scratch line goes to (0.1, 0.1) and cannot be mistaken for them.
    EXPECT_FALSE(called("draw 0.5 0.5")) << "nothing of the picture is drawn again";
    EXPECT_EQ(grf::get_scratch_flag(), scratch_open ? 1 : 0);
    EXPECT_EQ(grf::grf_state().segment_open, scratch_open);
    // Closes the scratch segment the redraw left open, so that the directory can be read. In the
    // second round nothing is open, and the check of messages at the end shows that the call is
    // then silent.
    grf::g_close_segment();
    // The axes drawn by the fresh start are in their own segment, shown.
    std::set<std::string> expected{"MODEL", "OTHER", "AXES"};
    EXPECT_GT(records("AXES"), 0u);
    EXPECT_TRUE(visible("AXES"));
    if (scratch_open) {
      // A scratch segment that was open is there again after the redraw, while one that was closed
      // is gone from the directory like the transient segments.
      expected.insert("SCRATCH");
      EXPECT_EQ(records("SCRATCH"), 0u) << "open again, empty";
    }
    EXPECT_EQ(segments(), expected) << scratch_open;
    EXPECT_FALSE(visible("MODEL"));
    EXPECT_FALSE(visible("OTHER"));
    calls.clear();
    // A full replay shows that the hidden state really takes effect and is not just a flag in the
    // record.
    grf::g_draw_picture(1);
    EXPECT_FALSE(called("draw 0.5 0.5")) << "hidden segments are not replayed";
    for (const std::string& name : expected) grf::g_delete_segment(name);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pictures, RedrawOfAPictureWithoutSegmentsClearsAndDrawsGridAndAxes) {
  struct Case {
    bool plain;
    int grid;
  };
  control().coord_system = kCoordCartesian;
  for (const Case& c : {Case{false, 0}, Case{false, 1}, Case{true, 1}, Case{true, 0}}) {
    grf::g_window(-2.5f, 2.5f, -2.5f, 2.5f);
    grf::grf_state().zoom_window = {-2.5f, 2.5f, -2.5f, 2.5f};
    // With step 1 the window from -2.5 to 2.5 holds the multiples -2 to 2 on each axis, 5 x 5 = 25
    // dots. The four cases therefore expect 4, 29, 25 and 0 markers.
    grf::view().draw_param.grid_spacing = 1.0f;
    grf::view().draw_param.grid_flag = c.grid;
    calls.clear();
    c.plain ? redraw_pictures_plain() : redraw_pictures();
    EXPECT_TRUE(called("clear"));
    // The grid's dots, the two marks at the corner of the axes and the two of the label block
    // at the model origin.
    EXPECT_EQ(count("marker"), (c.grid != 0 ? 25 : 0) + (c.plain ? 0 : 4)) << c.plain << c.grid;
    // The plain redraw leaves the axes out, so their X label must be missing.
    EXPECT_EQ(called("text 'X'"), !c.plain);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Pictures, GridDotsAtMultiplesOfTheStepTruncatedTowardsZeroNeverInTheScratchSegment) {
  grf::g_window(-2.5f, 2.5f, -2.5f, 2.5f);
  grf::grf_state().zoom_window = {-2.5f, 2.5f, -2.5f, 2.5f};
  grf::view().draw_param.grid_spacing = 1.0f;
  // The scratch segment is open while the grid is drawn, so any dot recorded there would be found
  // by the count at the end of the test.
  grf::scratch_segment(1);
  calls.clear();
  draw_grid();
  std::set<std::pair<int, int>> dots;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    float x = 0, y = 0;
    // Only marker calls yield two numbers; colour, symbol and other calls are skipped.
    if (std::sscanf(calls[k].c_str(), "marker %f %f", &x, &y) != 2) continue;
    EXPECT_FLOAT_EQ(x, std::trunc(x)) << calls[k];
    EXPECT_FLOAT_EQ(y, std::trunc(y)) << calls[k];
    dots.emplace(static_cast<int>(x), static_cast<int>(y));
    // The last symbol chosen before the dot: the circle at the origin, else the dot.
    const auto symbol =
        std::find_if(calls.rbegin() + static_cast<long>(calls.size() - k), calls.rend(),
                     [](const std::string& c) { return c.starts_with("symbol"); });
    // The backward search begins at the call just before the dot, since rbegin() + (size - k)
    // refers to calls[k - 1]. Reaching rend() would mean a dot drawn before any symbol was chosen.
    ASSERT_NE(symbol, calls.rend());
    EXPECT_EQ(*symbol, x == 0.0f && y == 0.0f ? "symbol 4" : "symbol 1") << calls[k];
  }
  std::set<std::pair<int, int>> expected;
  // The bounds -2.5 and 2.5 truncated towards zero give -2 and 2. Rounding down would start at -3,
  // outside the window.
  for (int i = -2; i <= 2; ++i)
    for (int j = -2; j <= 2; ++j) expected.emplace(i, j);
  EXPECT_EQ(dots, expected);
  // The set above swallows duplicates, so the plain count is needed to show that no dot is drawn
  // twice.
  EXPECT_EQ(count("marker"), 25);
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  grf::scratch_segment(0);
  EXPECT_EQ(records("SCRATCH"), 0u);
}

TEST_F(Pictures, GridColourStandsOutOnTheBackground) {
  struct Case {
    int background, colour;
  };
  // Only the multiple 0 lies between -0.5 and 0.5, so a single dot is enough to show the colour.
  grf::grf_state().zoom_window = {-0.5f, 0.5f, -0.5f, 0.5f};
  grf::view().draw_param.grid_spacing = 1.0f;
  // The expected colour differs from the background in each pair: 7 gives 8, while 3, 6 and 15
  // give 1, and 2 and 8 give 3.
  for (const Case& c : {Case{7, 8}, Case{3, 1}, Case{6, 1}, Case{15, 1}, Case{2, 3}, Case{8, 3}}) {
    grf::view().background_colour = c.background;
    calls.clear();
    draw_grid();
    EXPECT_TRUE(called("color " + std::to_string(c.colour))) << c.background;
  }
}

TEST_F(Pictures, GridOfNoStepOrOfMoreThanAThousandDotsInARowOrColumnDrawsNothing) {
  struct Case {
    grf::Window window;
    float step;
    long dots;
  };
  // The limit counts multiples on each axis by itself. From 0 to 999 with step 1 there are 1000,
  // which are drawn; from 0 to 1000 there are 1001, and nothing is. The other axis, 0 to 0.5, adds
  // only the multiple 0, so the number of dots equals the count on the long axis. A step of 1e-6
  // across 5 units would give about five million.
  const Case cases[] = {
      {{-2.5f, 2.5f, -2.5f, 2.5f}, 0.0f, 0},   {{-2.5f, 2.5f, -2.5f, 2.5f}, -1.0f, 0},
      {{-2.5f, 2.5f, -2.5f, 2.5f}, 1e-6f, 0},  {{0.0f, 999.0f, 0.0f, 0.5f}, 1.0f, 1000},
      {{0.0f, 1000.0f, 0.0f, 0.5f}, 1.0f, 0},  {{0.0f, 0.5f, -999.0f, 0.0f}, 1.0f, 1000},
      {{0.0f, 0.5f, -1000.0f, 0.0f}, 1.0f, 0}, {{-1e30f, 1e30f, 0.0f, 0.5f}, 1.0f, 0},
      {{1e30f, 1e30f, 0.0f, 0.5f}, 1.0f, 0},   // one multiple, beyond what an int holds
  };
  for (const Case& c : cases) {
    grf::g_window(c.window[0], c.window[1], c.window[2], c.window[3]);
    grf::grf_state().zoom_window = c.window;
    grf::view().draw_param.grid_spacing = c.step;
    calls.clear();
    draw_grid();
    EXPECT_EQ(count("marker"), c.dots) << c.window[1] << " " << c.step;
  }
}

TEST_F(Pictures, FrozenViewsBelongToEverySegmentButThePlotsUntilReleased) {
  for (std::string_view name : {"MODEL", "PLOT2D", "CONVPLOT"}) segment_with_line(name);
  grf::g_window(0.0f, 10.0f, 0.0f, 5.0f);
  grf::g_viewport(-1.0f, 0.5f, -1.0f, 1.0f);
  // Mode 0 stores the current window and viewport in the segments' records and sets both override
  // flags, so the two calls above decide what is frozen.
  save_rest_views(0);
  grf::seg_index("MODEL");
  // Taken as a copy, because the lookups of the plot segments below replace the record in
  // grf_state().
  const grf::DirRecord model = grf::grf_state().segment;
  EXPECT_TRUE(model.window_override && model.viewport_override);
  EXPECT_EQ(model.window, (grf::Window{0.0f, 10.0f, 0.0f, 5.0f}));
  EXPECT_EQ(model.viewport, (grf::Window{-1.0f, 0.5f, -1.0f, 1.0f}));
  for (std::string_view name : {"PLOT2D", "CONVPLOT"}) {
    grf::seg_index(name);
    EXPECT_FALSE(grf::grf_state().segment.window_override ||
                 grf::grf_state().segment.viewport_override)
        << name;
  }
  save_rest_views(1);
  // The record has to be loaded again, since the copy taken earlier still shows the frozen state.
  grf::seg_index("MODEL");
  EXPECT_FALSE(grf::grf_state().segment.window_override ||
               grf::grf_state().segment.viewport_override);
  EXPECT_TRUE(messages.empty());
}

// After a window change the view is drawn again: the screen cleared, the axes drawn afresh in
// the new window (their segment holds them once however often the view is redrawn), then the
// picture replayed; window, viewport and the scratch segment as on entry.
TEST_F(Pictures, TheViewFrameIsDrawnAgainWithFreshAxesInTheNewWindow) {
  control().coord_system = kCoordCartesian;
  segment_with_line("MODEL");
  grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
  grf::g_window(0.0f, 10.0f, 0.0f, 10.0f);
  grf::scratch_segment(1);
  draw_view_frame(1);
  grf::scratch_segment(0);
  // The number of records of one set of axes, against which the second drawing is compared.
  const std::size_t once = records("AXES");
  ASSERT_GT(once, 0u);
  grf::scratch_segment(1);
  grf::g_window(0.0f, 20.0f, 0.0f, 20.0f);
  calls.clear();
  draw_view_frame(1);
  EXPECT_EQ(count("clear"), 1);
  // The X of the axes at its place in the new window (x -0.875, y 0.78 of the window's -1 .. 1).
  const auto x_label = std::find(calls.begin(), calls.end(), "text 'X'");
  // The label must not be the first call, because std::prev below steps back to the move in front
  // of it.
  ASSERT_NE(x_label, calls.begin());
  ASSERT_NE(x_label, calls.end());
  float x = 0.0f, y = 0.0f;
  ASSERT_EQ(std::sscanf(std::prev(x_label)->c_str(), "move %f %f", &x, &y), 2) << *std::prev(x_label);
  // The position runs from -1 to 1 across a window 20 wide: (-0.875 + 1) / 2 x 20 = 1.25, and
  // likewise (0.78 + 1) / 2 x 20 = 17.8. In the earlier window of 10 the values would be half as
  // large.
  EXPECT_NEAR(x, 1.25f, 1e-5f);
  EXPECT_NEAR(y, 17.8f, 1e-4f);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "draw 0.5 0.5"), calls.end()) << "the picture";
  EXPECT_EQ(grf::grf_state().window, (grf::Window{0.0f, 20.0f, 0.0f, 20.0f}));
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  EXPECT_TRUE(grf::grf_state().segment_open);
  grf::scratch_segment(0);
  // An equal count means the axes segment was written anew; appending to it would have given twice
  // as many records.
  EXPECT_EQ(records("AXES"), once);
  // Without clear only the picture is replayed.
  calls.clear();
  draw_view_frame(0);
  EXPECT_EQ(count("clear"), 0);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text 'X'"), calls.end())
      << "the axes' segment is part of the picture";
}

TEST_F(Pictures, SaveRestViewsInOtherModesOrWithoutAPictureDoesNothing) {
  segment_with_line("MODEL");
  for (const int mode : {2, -1, 99}) {
    save_rest_views(mode);
    grf::seg_index("MODEL");
    EXPECT_FALSE(grf::grf_state().segment.window_override ||
                 grf::grf_state().segment.viewport_override)
        << mode;
  }
  // Without a current picture the two valid modes must also return without a message.
  grf::g_close_picture();
  save_rest_views(0);
  save_rest_views(1);
  EXPECT_TRUE(messages.empty());
}

// Adds a model line from (3, 6) to (3.1, 6.1), close enough to the point used by the tests to lie
// inside the inset. Window, viewport, pen colour and an open scratch segment get known values, so
// that expect_view_given_back can tell whether drawing the inset restored all of them.
class Inset : public Pictures {
 protected:
  void SetUp() override {
    Pictures::SetUp();
    grf::g_create_segment("MODEL");
    grf::g_move(3.0f, 6.0f);
    grf::g_draw(3.1f, 6.1f);
    grf::g_close_segment();
    grf::g_window(0.0f, 10.0f, 0.0f, 10.0f);
    grf::g_viewport(-1.0f, 1.0f, -1.0f, 1.0f);
    grf::g_color(5);
    grf::colour_var(grf::kColourOverview) = 9;
    grf::scratch_segment(1);
    calls.clear();
  }
  // The window and viewport, pen colour and scratch segment as they were before the inset drew.
  void expect_view_given_back() const {
    const grf::GrfState& g = grf::grf_state();
    EXPECT_EQ(g.window, (grf::Window{0.0f, 10.0f, 0.0f, 10.0f}));
    EXPECT_EQ(g.viewport, (grf::Window{-1.0f, 1.0f, -1.0f, 1.0f}));
    EXPECT_EQ(g.colour, 5);
    EXPECT_EQ(grf::get_scratch_flag(), 1);
    EXPECT_TRUE(g.segment_open);
  }
};

TEST_F(Inset, OpensInTheLowerRightFifthShowingTheModelAboutThePoint) {
  open_inset_view(3.0f, 6.0f);
  const grf::DrawParam& d = grf::view().draw_param;
  EXPECT_EQ(d.overview_flag, 1);
  // A fifth of the window's 10 units is 2, which gives x from 8 to 10 and y from 0 to 2. In the
  // viewport a fifth of the 2 units is 0.4, hence 0.6 to 1 and -1 to -0.6.
  EXPECT_EQ(d.overview_window, (grf::Window{8.0f, 10.0f, 0.0f, 2.0f}));
  // Half the width of the region shown, about 0.167. A region 0.333 wide drawn on a patch 2 wide
  // appears six times enlarged.
  const float r = 10.0f / 60.0f;
  EXPECT_EQ(d.overview_prev, (grf::Window{3.0f - r, 3.0f + r, 6.0f - r, 6.0f + r}));
  const auto viewport = std::find(calls.begin(), calls.end(), "viewport 0.6 1 -1 -0.6");
  ASSERT_NE(viewport, calls.end());
  // The patch first: its edge in the frame colour, filled in the background colour.
  const std::vector<std::string> before(calls.begin(), viewport);
  const std::vector<std::string> patch{"color 9", "polygattr 0 1 7"};
  EXPECT_NE(std::search(before.begin(), before.end(), patch.begin(), patch.end()), before.end());
  EXPECT_EQ(std::count_if(before.begin(), before.end(),
                          [](const std::string& c) { return c.starts_with("fill"); }),
            1);
  // The search starts at the viewport call, so the line counts only if it is drawn after the
  // switch to the inset.
  EXPECT_TRUE(std::find(viewport, calls.end(), "draw 3.1 6.1") != calls.end())
      << "the picture replayed";
  expect_view_given_back();
  EXPECT_TRUE(messages.empty());
}

TEST_F(Inset, ClosingErasesThePatchOnceAndTheRedrawClosesIt) {
  open_inset_view(3.0f, 6.0f);
  calls.clear();
  close_inset_view();
  EXPECT_EQ(grf::view().draw_param.overview_flag, 0);
  EXPECT_EQ(count("fill"), 1);
  EXPECT_TRUE(called("polygattr 1 1 7"));
  expect_view_given_back();
  calls.clear();
  // Closing an inset that is already closed must send nothing, or the patch would be erased again
  // over whatever has been drawn there since.
  close_inset_view();
  EXPECT_TRUE(calls.empty());
  open_inset_view(3.0f, 6.0f);
  redraw_pictures();
  EXPECT_EQ(grf::view().draw_param.overview_flag, 0);
}

TEST_F(Inset, MarksGoIntoTheInsetOnlyWhileItIsShown) {
  mark_overview(3.0f, 6.0f);
  EXPECT_TRUE(calls.empty());
  open_inset_view(3.0f, 6.0f);
  calls.clear();
  mark_overview(3.1f, 6.1f);
  const auto viewport = std::find(calls.begin(), calls.end(), "viewport 0.6 1 -1 -0.6");
  ASSERT_NE(viewport, calls.end());
  EXPECT_NE(std::find(viewport, calls.end(), "marker 3.1 6.1"), calls.end());
  // A mark is added to what the inset already shows; filling the patch again would wipe that out.
  EXPECT_EQ(count("fill"), 0);
  expect_view_given_back();
}

TEST_F(Inset, RefreshShowsTheSamePointAgain) {
  refresh_inset_view();
  EXPECT_TRUE(calls.empty()) << "nothing while it is closed";
  open_inset_view(3.0f, 6.0f);
  const grf::Window shown = grf::view().draw_param.overview_prev;
  grf::scratch_segment(0);
  grf::g_create_segment("MODEL");
  // The point (3, 6.05) lies within the 0.167 shown on either side of (3, 6), so the refreshed
  // inset has to contain it.
  grf::g_draw(3.0f, 6.05f);
  grf::scratch_segment(1);
  calls.clear();
  refresh_inset_view();
  EXPECT_EQ(grf::view().draw_param.overview_flag, 1);
  // Compared with a tolerance because working out the same point and region again may differ by
  // rounding.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(grf::view().draw_param.overview_prev[k], shown[k], 1e-6f);
  EXPECT_TRUE(called("draw 3 6.05")) << "what was drawn since is shown";
}

TEST_F(Pictures, ShowModelStartsAfreshEveryTimeAndDrawsTheModelTheFirstTime) {
  grf::view().graphics_on = 0;
  // With graphics off the call must also leave model_shown at 0, so that the next call still
  // counts as the first.
  show_model(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(grf::view().model_shown, 0);
  grf::view().graphics_on = 1;
  show_model(4);
  EXPECT_EQ(grf::view().model_shown, 1);
  show_model(4);
  // Two clears for two calls: the fresh start happens each time, even though the model has been
  // shown before.
  EXPECT_EQ(count("clear"), 2);
  EXPECT_EQ(grf::view().model_shown, 1);
}

// The screen of a window 1.5 times as wide as it is high.
class WideDevice : public grf::test::RecordingDevice {
 public:
  using RecordingDevice::RecordingDevice;
  float init() override { return 1.5f; }
};

TEST_F(Pictures, InitGraphicsWindowFillsTheTablesAndSetsTheWindow) {
  // The new device writes into the same calls vector, so the checks below work as with the
  // fixture's own device.
  grf::gd_install(std::make_unique<WideDevice>(calls));
  grf::ViewState& v = grf::view();
  v.window_open = 0;
  v.axis_flag = 0;
  // The tables, flags and scratch segment start with values that differ from the expected ones, so
  // a step left out by the set-up cannot pass unnoticed.
  v.colour_table.fill(3);
  v.pattern_table.fill(-1);
  v.draw_param.prev_window = {0.0f, 10.0f, 0.0f, 10.0f};
  v.draw_param.overview_flag = 1;
  v.background_colour = 2;
  grf::scratch_segment(1);
  const std::string folder = io::run_scratch_dir();
  for (std::string_view name : {"old.GRX", "old.TMP", "keep.txt"})
    quelm::test::write_file(folder + std::string(name), "x");
  calls.clear();
  init_graphics_window();
  for (int i = 1; i <= 52; ++i) EXPECT_EQ(grf::fill_colour(i), i);
  const std::array<int, 17> patterns{25, 26, 27, 28, 29, 30, 31, 47, 0,
                                     14, 15, 16, 17, 18, 11, 24, 25};
  for (int i = 1; i <= 17; ++i)
    EXPECT_EQ(grf::fill_pattern(i), patterns[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(grf::fill_pattern(52), 25);
  EXPECT_FLOAT_EQ(v.draw_param.window_aspect, 1.5f);
  // The height of the previous window is kept and its width is multiplied by the aspect: 10 x 1.5
  // = 15. The viewport follows the same ratio, with -1 to 2 being 3 wide against a height of 2.
  EXPECT_EQ(grf::grf_state().zoom_window, (grf::Window{0.0f, 15.0f, 0.0f, 10.0f}));
  EXPECT_TRUE(called("window 0 15 0 10"));
  EXPECT_TRUE(called("viewport -1 2 -1 1"));
  // The background is set last, after window and viewport, and keeps the colour chosen before the
  // set-up.
  EXPECT_EQ(calls.back(), "background 2");
  EXPECT_EQ(v.window_open, 1);
  EXPECT_EQ(v.axis_flag, 1);
  EXPECT_EQ(v.scratch_open, 0);
  EXPECT_FALSE(grf::grf_state().segment_open);
  EXPECT_EQ(v.draw_param.overview_flag, 0);
  EXPECT_EQ(state().grf.flux_lines->num_flines, 20);
  EXPECT_EQ(state().grf.flux_lines->line_density, 1);
  // Leftover files are removed by their extension, .GRX and .TMP, while other files in the same
  // folder stay.
  EXPECT_FALSE(fs::exists(folder + "old.GRX"));
  EXPECT_FALSE(fs::exists(folder + "old.TMP"));
  EXPECT_TRUE(fs::exists(folder + "keep.txt"));
  EXPECT_TRUE(fs::exists(prefix)) << "the kernel's own files stay";
}

}  // namespace picture_management_test
}  // namespace quelm::model
