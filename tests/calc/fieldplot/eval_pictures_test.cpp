// The pictures of the evaluation menu: the large hardcopies asked slot by slot from the last,
// the small hardcopy of the whole screen through the shrunk model view and its restoration,
// when an action rebuilds the picture, and the model picture given back at the end. The
// hardcopies are written as SVG files and opened in rsvg-convert.
#include "calc/fieldplot/eval_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fieldplot/eval_diagrams.h"
#include "eval_slot_fixture.h"
#include "field_plot_fixture.h"
#include "grf/grf_directory.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace eval_pictures_test {

namespace fs = std::filesystem;

// The questions asked, answered from a list (No when it is used up).
class Answers : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    // A question past the end of the list is still recorded and gets No, so an unexpected dialog
    // shows up in questions instead of stopping the test.
    answer = replies.empty() ? kAnswerNo : replies.front();
    if (!replies.empty()) replies.pop_front();
  }
  std::vector<std::string> questions;
  std::deque<int> replies;
};

// Every test starts with one picture whose segment "MODEL" holds a single line from (0, 0) to
// (0.5, 0.5), so "draw 0.5 0.5" in the log proves that the model was drawn again.
class EvalPictures : public test::FieldPlotTest {
 protected:
  void SetUp() override {
    FieldPlotTest::SetUp();
    auto sink = std::make_unique<Answers>();
    // The raw pointer is taken before the sink moves into the program state, which owns it from
    // then on; answers is valid only while that sink stays installed.
    answers = sink.get();
    state().base.messages = std::move(sink);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
    // The tests look for these names later, as motor_0001.svg in the scratch directory and as
    // "File: motor" in the small hardcopy.
    state().io.model_file->model_name = "motor";
    state().io.file_units->model_file_name = "motor.I7";
    state().grf.hardcopy->device = grf::kHardcopySvg;
    grf::view().draw_param.window_aspect = 1.0f;
    grf::g_create_picture("QUELM-DC");
    grf::g_create_segment("MODEL");
    grf::g_move(0.0f, 0.0f);
    grf::g_draw(0.5f, 0.5f);
    grf::g_close_segment();
    EvalPlotStore& s = eval_plots().store;
    // The stored view differs from the window 0 to 1 that later tests set, so a check can tell
    // whether the stored view or the current one was applied.
    s.model_window = {-2.0f, 2.0f, -2.0f, 2.0f};
    s.model_viewport = {-1.0f, 1.0f, -1.0f, 1.0f};
    s.first_call = 1;
    // Drops the calls made while building the model segment; the tests count only what their own
    // actions draw.
    calls.clear();
  }

  // Slots 1..n stored, each with one curve of four points and the title "TITLE k".
  static void store_slots(int n) {
    EvalPlotStore& s = eval_plots().store;
    // The last slot becomes the current one. With n = 0 the loop stores nothing and only the two
    // counters are set.
    s.plot_count = s.current_slot = n;
    for (int k = 1; k <= n; ++k) test::store_eval_slot(k, 4, 0);
  }
  // The diagram titles drawn since the log was cleared, in order ("TITLE 3" gives 3).
  std::vector<int> titles_drawn() const {
    std::vector<int> out;
    for (const grf::test::LoggedText& t : grf::test::logged_texts(calls))
      if (t.text.rfind("TITLE ", 0) == 0) out.push_back(std::stoi(t.text.substr(6)));
    return out;
  }
  std::vector<std::string> svg_files() const {
    std::vector<std::string> out;
    // The iteration order of a directory is unspecified, hence the sort below. The converted
    // pictures lie beside the hardcopies as ".svg.png"; their extension is ".png", so they are not
    // counted.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static const grf::DirRecord& segment(std::string_view name) {
    // The lookup by name comes first because level_record is given only the level, not the name. A
    // missing segment (-2) is recorded as a failure but does not end the test.
    EXPECT_NE(grf::seg_index(name), -2) << name;
    return grf::level_record(grf::Level::Segment);
  }
  static void expect_opens_in_rsvg(const std::string& file) {
    // Where rsvg-convert is not installed the check passes without running, so the tests do not
    // depend on the tool.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) return;
    EXPECT_EQ(std::system(("rsvg-convert -o '" + file + ".png' '" + file + "' 2>/dev/null").c_str()),
              0)
        << file;
  }

  quelm::test::ScratchDir dir;
  Answers* answers = nullptr;
};

TEST_F(EvalPictures, TheShrunkModelViewportFollowsTheWindowAspect) {
  struct Case {
    float aspect, right;
  };
  // (2 - 1 / (2a - 1)) / 3 of the right edge; no room beside the diagrams keeps the width.
  for (const Case c : {Case{1.0f, 1.0f / 3.0f}, Case{4.0f / 3.0f, 1.4f / 3.0f}, Case{0.6f, 1.0f}}) {
    grf::view().draw_param.window_aspect = c.aspect;
    // At aspect 4/3 the right edge is (2 - 1 / (5/3)) / 3 = 1.4 / 3. At 0.6 the formula gives (2 -
    // 5) / 3 = -1, which leaves no room, so the edge stays at 1. The bottom edge is a third of the
    // stored one, -0.9 / 3 = -0.3, in every case, while the left and top edges do not move.
    eval_plots().store.model_viewport = {-1.0f, 1.0f, -0.9f, 0.9f};
    const std::array<float, 4> v = shrunk_model_viewport();
    EXPECT_FLOAT_EQ(v[0], -1.0f) << c.aspect;
    EXPECT_NEAR(v[1], c.right, 1e-6f) << c.aspect;
    EXPECT_FLOAT_EQ(v[2], -0.3f) << c.aspect;
    EXPECT_FLOAT_EQ(v[3], 0.9f) << c.aspect;
  }
}

TEST_F(EvalPictures, LargeSizeAsksForEachSlotFromTheLastAndWritesOnlyTheOneAnsweredYes) {
  store_slots(3);
  eval_plots().settings.size = kPlotLarge;
  grf::g_create_segment("FOURPLOT");  // a spectrum picture left on the screen
  grf::g_close_segment();
  // The replies are used in the order of asking: No for slot 3, Yes for slot 2, No for slot 1.
  // That is why only title 2 appears twice in the log.
  answers->replies = {kAnswerNo, kAnswerYes, kAnswerNo};
  show_eval_plots();
  EXPECT_EQ(answers->questions,
            std::vector<std::string>(3, " Hardcopy of large picture ? ( No/Yes )"));
  // Slot 2 is drawn a second time, into the hardcopy segment.
  EXPECT_EQ(titles_drawn(), (std::vector<int>{3, 2, 2, 1}));
  const std::vector<std::string> files = svg_files();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename(), "motor_0001.svg");
  const std::string svg = quelm::test::read_file(files[0]);
  EXPECT_NE(svg.find("TITLE 2"), std::string::npos);
  EXPECT_EQ(svg.find("TITLE 1"), std::string::npos);
  EXPECT_EQ(svg.find("TITLE 3"), std::string::npos);
  expect_opens_in_rsvg(files[0]);
  // "PLOT_2D" with the underscore is a different segment from the "PLOT2D" of the small layout.
  // Neither it nor the leftover spectrum picture may outlast the showing.
  EXPECT_FALSE(grf::g_segment_exists("PLOT_2D"));
  EXPECT_FALSE(grf::g_segment_exists("FOURPLOT"));
  EXPECT_FALSE(segment("MODEL").visible) << "hidden until the next redraw";
  // The restoration has nothing to do in the large size.
  calls.clear();
  restore_eval_pictures();
  EXPECT_TRUE(calls.empty());
}

TEST_F(EvalPictures, SmallHardcopyShowsEverythingThroughTheShrunkViewUntilRestored) {
  store_slots(2);
  eval_plots().settings.size = kPlotSmall;
  const std::array<float, 4> shrunk = shrunk_model_viewport();
  // At aspect 1 the model gets the upper left two thirds of the screen in each direction. The
  // small diagrams fill the bottom row and the right column, from -1 to -0.33 and from 0.33 to 1,
  // so the two do not overlap.
  const std::array<float, 4> want = {-1.0f, 1.0f / 3.0f, -1.0f / 3.0f, 1.0f};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(shrunk[i], want[i]);
  show_eval_plots();
  EXPECT_TRUE(answers->questions.empty()) << "the dialog is run without a question";
  // The small diagrams come in rising slot order, against the falling order of the large size.
  EXPECT_EQ(titles_drawn(), (std::vector<int>{1, 2}));
  const std::vector<std::string> files = svg_files();
  ASSERT_EQ(files.size(), 1u);
  const std::string svg = quelm::test::read_file(files[0]);
  for (const char* text : {"TITLE 1", "TITLE 2", "QUELM - DC", "Co-system: cartesian", "File: motor"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  expect_opens_in_rsvg(files[0]);

  // The records are copied, so a later lookup of another segment cannot change the one being
  // checked.
  const grf::DirRecord plot = segment("PLOT2D");
  EXPECT_FALSE(plot.visible);
  EXPECT_FALSE(plot.viewport_override) << "the diagrams cover the whole window";
  const grf::DirRecord model = segment("MODEL");
  EXPECT_TRUE(model.viewport_override);
  EXPECT_TRUE(model.window_override);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(model.viewport[i], want[i]);
  // The override takes the right edge of the stored model window, so the whole model is shown
  // smaller rather than cut off.
  EXPECT_FLOAT_EQ(model.window[1], 2.0f);

  calls.clear();
  restore_eval_pictures();
  // Drawn again over the view, which now shows "PLOT2D" as well.
  const std::vector<int> titles = titles_drawn();
  // Only the presence of each title is checked, because a diagram may be drawn more than once
  // here.
  for (int k : {1, 2}) EXPECT_NE(std::find(titles.begin(), titles.end(), k), titles.end()) << k;
  for (const char* name : {"MODEL", "PLOT2D"}) {
    const grf::DirRecord r = segment(name);
    EXPECT_TRUE(r.visible) << name;
    EXPECT_FALSE(r.viewport_override) << name;
    EXPECT_FALSE(r.window_override) << name;
  }
}

TEST_F(EvalPictures, AnActionRebuildsThePictureOnlyWhenItsArrangementChanges) {
  struct Case {
    const char* what;
    int size, last_size, plots, redraw_all, new_plot, step_back;
    bool rebuilt;
    std::vector<int> titles;  // the small diagrams drawn
    // step_back is passed in and out. A pending step takes one off the current slot with or
    // without a rebuild (2 to 1, 3 to 2), but only the rebuild clears the flag; without one it
    // stays 1.
    int slot_after, step_back_after, shown_after;
  };
  const Case cases[] = {
      {"a new plot in slot 5 of five small ones", kPlotSmall, kPlotSmall, 5, 0, 1, 0, true,
       {1, 2, 3, 4, 5}, 5, 0, 5},
      {"a replaced plot, nothing changed", kPlotSmall, kPlotSmall, 5, 0, 0, 0, false, {}, 5, 0, 5},
      {"small to large", kPlotLarge, kPlotSmall, 2, 0, 0, 0, true, {}, 2, 0, 2},
      {"large to small", kPlotSmall, kPlotLarge, 2, 0, 0, 1, true, {1, 2}, 1, 0, 2},
      {"a step back alone", kPlotSmall, kPlotSmall, 3, 0, 0, 1, false, {}, 2, 1, 3},
      {"the redraw-all flag", kPlotLarge, kPlotLarge, 1, 1, 0, 0, true, {}, 1, 0, 0},
      {"no plots", kPlotSmall, kPlotSmall, 0, 0, 0, 0, true, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state carries over from case to case, so the counters, sizes and flags are all set again
    // before each call.
    store_slots(c.plots);
    EvalPlotStore& s = eval_plots().store;
    eval_plots().settings.size = c.size;
    s.last_size = c.last_size;
    s.redraw_all = c.redraw_all;
    s.small_shown = c.plots;
    calls.clear();
    int step_back = c.step_back;
    refresh_eval_pictures(c.new_plot, step_back);
    // "background 7" in the log is the mark of a rebuilt picture. The titles cannot serve for
    // this, since a rebuild in the large size draws none.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "background 7") > 0, c.rebuilt);
    EXPECT_EQ(titles_drawn(), c.titles);
    EXPECT_EQ(s.current_slot, c.slot_after);
    EXPECT_EQ(step_back, c.step_back_after);
    EXPECT_EQ(s.small_shown, c.shown_after);
    if (!c.rebuilt) continue;
    EXPECT_EQ(s.redraw_all, 0);
    // The model picture keeps its place: the whole viewport large, the upper left small.
    const std::vector<std::string> v = grf::test::logged_calls(calls, "viewport");
    ASSERT_FALSE(v.empty());
    const std::vector<float> first = grf::test::logged_numbers(v.front());
    EXPECT_NEAR(first.at(1), c.size == kPlotLarge ? 1.0f : 1.0f / 3.0f, 1e-6f);
    // Once drawn in its size, the next action leaves the picture alone.
    calls.clear();
    step_back = 0;
    refresh_eval_pictures(0, step_back);
    // With no plots stored, the picture is rebuilt on the second call too; in the other rebuilt
    // cases the first call has settled the size and the redraw flag.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "background 7") > 0, c.plots == 0);
  }
}

TEST_F(EvalPictures, LeavingGivesTheModelPictureBackWithoutTheEvaluationSegments) {
  store_slots(2);
  eval_plots().settings.size = kPlotSmall;
  EvalPlotStore& s = eval_plots().store;
  // Leaving must bring back this remembered scratch state, which is checked below with
  // get_scratch_flag.
  s.scratch_was_open = 1;
  grf::view().axis_flag = 0;
  show_eval_plots();
  restore_eval_pictures();
  // A window and viewport unlike the stored ones, so the checks below pass only if leaving puts
  // back the model's own view.
  grf::g_viewport(-1.0f, 0.2f, -0.3f, 1.0f);
  grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
  calls.clear();
  leave_eval_plots();
  EXPECT_FALSE(grf::g_segment_exists("PLOT2D"));
  EXPECT_TRUE(segment("MODEL").visible);
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  EXPECT_EQ(grf::view().axis_flag, 1);
  EXPECT_EQ(grf::grf_state().window, (grf::Window{-2.0f, 2.0f, -2.0f, 2.0f}));
  EXPECT_EQ(grf::grf_state().viewport, (grf::Window{-1.0f, 1.0f, -1.0f, 1.0f}));
  // The diagram segment has to be gone before the redraw, or its titles would appear in the log
  // again.
  EXPECT_TRUE(titles_drawn().empty());
  // The model line is drawn again.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "draw 0.5 0.5"), calls.end());
}

TEST_F(EvalPictures, RedrawingTheModelPictureKeepsScratchWindowAndViewport) {
  // Unlike leaving the evaluation, this redraw must keep the settings in force at the call, so the
  // window and viewport are set to values other than the stored model view.
  grf::scratch_segment(1);
  grf::g_window(0.0f, 1.0f, 0.0f, 1.0f);
  grf::g_viewport(-1.0f, 0.5f, -0.5f, 1.0f);
  calls.clear();
  redraw_model_picture();
  EXPECT_EQ(calls.front(), "clear");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "draw 0.5 0.5"), calls.end());
  EXPECT_EQ(grf::get_scratch_flag(), 1);
  EXPECT_EQ(grf::grf_state().window, (grf::Window{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(grf::grf_state().viewport, (grf::Window{-1.0f, 0.5f, -0.5f, 1.0f}));
}

}  // namespace eval_pictures_test
}  // namespace quelm::calc
