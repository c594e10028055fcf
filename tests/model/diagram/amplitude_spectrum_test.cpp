// Bar spectra: decades, bars, KWB1 and the order list of `draw_spec` and its two variants, the
// questions and the spectrum picture, the x-axis classes and the spreading of orders, seen
// through the logging screen device and the segments of the kernel.
#include "model/diagram/amplitude_spectrum.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/diagram_test_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_state.h"
#include "grf/plot_settings.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::model {
namespace amplitude_spectrum_test {
namespace {

using namespace diagram_test;
using grf::test::logged_numbers;

// Answers the questions in turn (1, No, when none is left) and keeps them; the output-file
// dialog takes its proposal.
class Answers : public grf::test::MessageLog {
 public:
  // The handler keeps references to the fixture's vectors and queue, so a test can refill
  // `answers` or clear `asked` after the handler is installed, and both must outlive it.
  Answers(std::vector<std::string>& messages, std::vector<std::string>& asked,
          std::deque<int>& answers)
      : MessageLog(messages), asked_(asked), answers_(answers) {}
  // Answers count from 1: 1 is No and 2 is Yes. The default is set first, so a test that queues
  // nothing declines each question.
  void choice_dialog(std::string_view question, int, int& answer) override {
    asked_.emplace_back(question);
    answer = 1;
    if (!answers_.empty()) {
      answer = answers_.front();
      answers_.pop_front();
    }
  }

 private:
  std::vector<std::string>& asked_;
  std::deque<int>& answers_;
};

// The spectrum frame: -0.45 .. 0.8 by -0.6 .. 0.65.
constexpr float kXl = -0.45f, kYb = -0.6f, kW = 1.25f, kH = 1.25f;

// A bar as drawn: its x, its top and the half width of its cap, and the colour set before it.
struct Bar {
  float x, top, half;
  int colour;
};

// Rebuilds the bars from the flat call log by matching runs of one move and three draws. The
// colour is the last one set before the run, or 0 if none was logged yet.
std::vector<Bar> bars(const std::vector<std::string>& calls) {
  std::vector<Bar> out;
  int colour = 0;
  for (std::size_t i = 0; i + 3 < calls.size(); ++i) {
    if (calls[i].starts_with("color ")) colour = static_cast<int>(logged_numbers(calls[i])[0]);
    // Ticks, frame sides and grid lines also begin with a move. The type test comes before the
    // numbers are parsed, and the geometry test below drops any run without a level cap centred on
    // its stem.
    if (!calls[i].starts_with("move ") || !calls[i + 1].starts_with("draw ") ||
        !calls[i + 2].starts_with("draw ") || !calls[i + 3].starts_with("draw "))
      continue;
    const auto m = logged_numbers(calls[i]), up = logged_numbers(calls[i + 1]),
               left = logged_numbers(calls[i + 2]), right = logged_numbers(calls[i + 3]);
    // A bar: up from the frame bottom, then the cap to the left and across to the right.
    if (std::abs(m[1] - kYb) > 1e-5f || std::abs(up[0] - m[0]) > 1e-5f ||
        std::abs(left[1] - up[1]) > 1e-5f || std::abs(right[1] - up[1]) > 1e-5f ||
        !(left[0] < m[0]) || std::abs((right[0] - m[0]) - (m[0] - left[0])) > 1e-5f)
      continue;
    out.push_back({m[0], up[1], m[0] - left[0], colour});
    // Together with the loop's own step this skips the four calls of the bar, so none of its lines
    // can be taken for the start of another.
    i += 3;
  }
  return out;
}

// The result of `seg_index` is dropped: the call is made for its effect on `grf_state().segment`,
// whose flag is read next.
bool segment_visible(std::string_view name) {
  grf::seg_index(name);
  return grf::grf_state().segment.visible;
}

// Compares the whole text, padding blanks included, so the expected strings also fix the column
// widths of the printed numbers.
bool has_text(const std::vector<std::string>& calls, const std::string& text) {
  for (const std::string& t : texts_only(calls))
    if (t == text) return true;
  return false;
}

class Spectra : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    // Replaces the handler after the base `SetUp`, so that questions reach `Answers` while its
    // messages still go to the shared list.
    state().base.messages = std::make_unique<Answers>(messages, asked, answers);
    grf::g_create_picture("QUELM-DC");
    // Drops what creating the picture logged, since several tests expect `calls` to be empty or
    // count the calls in it.
    calls.clear();
  }
  std::vector<std::string> asked;
  std::deque<int> answers;
};

// The index in the vector is the order, and the second argument is the highest order, not the
// number of values: 2 goes with three values.
TEST_F(Spectra, AFundamentalAndATenthGiveThreeDecadesKwb1AndTheList) {
  const std::vector<float> a = {0.0f, 1.0f, 0.1f};
  draw_spec(a, 2, "B in the gap", "[T]", 0, "docu", 1, 1);
  EXPECT_TRUE(asked.empty());
  // The y axis 10^-3 .. 10^0, the x axis 0 .. 10 in 2 intervals.
  EXPECT_FLOAT_EQ(plot_state().y_low, -3.0f);
  EXPECT_FLOAT_EQ(plot_state().y_high, 0.0f);
  EXPECT_FLOAT_EQ(plot_state().x_high, 10.0f);
  EXPECT_EQ(plot_state().n_xint, 2);
  EXPECT_EQ(plot_state().n_yint, 3);
  const std::vector<Bar> b = bars(calls);
  ASSERT_EQ(b.size(), 2u);  // order 0 has none
  // One order is 1.25 / 10 = 0.125 wide and one decade 1.25 / 3 = 0.4167 high. Amplitude 1 lies
  // three decades above the bottom and reaches the frame top at 0.65; 0.1 lies two above it and
  // ends at 0.2333. The cap reaches 0.2 * 0.125 = 0.025 to each side.
  const float kx = kW / 10.0f, ky = kH / 3.0f;
  EXPECT_NEAR(b[0].x, kXl + kx, 1e-5f);
  EXPECT_NEAR(b[0].top, kYb + 3.0f * ky, 1e-5f);
  EXPECT_NEAR(b[1].x, kXl + 2.0f * kx, 1e-5f);
  EXPECT_NEAR(b[1].top, kYb + 2.0f * ky, 1e-5f);
  EXPECT_NEAR(b[0].half, 0.2f * kx, 1e-6f);
  EXPECT_EQ(b[0].colour, 1);
  EXPECT_TRUE(has_text(calls, "100% Value:       1"));
  EXPECT_TRUE(has_text(calls, "KWB1 Value:  4.09"));
  // The list gives percentages of the largest amplitude: 0.1 of 1 is 10.00. Order 0 has amplitude
  // zero and is left out, as the loop below checks.
  EXPECT_TRUE(has_text(calls, "  1: 100.00"));
  EXPECT_TRUE(has_text(calls, "  2:  10.00"));
  for (const std::string& t : texts_only(calls)) EXPECT_FALSE(t.starts_with(" 0 :")) << t;
  EXPECT_FALSE(grf::g_segment_exists(kSpectrumSegment));  // a positive code draws in place
}

// The upper end is log10 of the largest amplitude rounded up: 2 gives 0.30 and so 1, exactly 1
// stays at 0, and 0.09 gives -1.05 and so -1. The lower end lies three decades below it in each
// case.
TEST_F(Spectra, TheTopDecadeIsTheFirstAtOrAboveTheLargestAmplitude) {
  struct Case {
    float amax;
    int top;
  };
  for (const Case& c : {Case{2.0f, 1}, Case{1.0f, 0}, Case{0.5f, 0}, Case{0.09f, -1}}) {
    draw_spec(std::vector<float>{0.0f, c.amax}, 1, "t", "u", 0, "", 1, 1);
    EXPECT_FLOAT_EQ(plot_state().y_high, static_cast<float>(c.top)) << c.amax;
    EXPECT_FLOAT_EQ(plot_state().y_low, static_cast<float>(c.top - 3)) << c.amax;
  }
}

TEST_F(Spectra, AnAmplitudeAtTheBottomDecadeHasNoBar) {
  // The largest value 1 puts the bottom at 10^-3. Order 1 lies exactly on it and gets no bar;
  // order 2 lies 0.0004 of a decade above it, a bar about 0.0002 high, which the tolerance below
  // allows for.
  const std::vector<float> a = {1.0f, 1.0e-3f, 1.001e-3f};
  draw_spec(a, 2, "t", "u", 0, "", 1, 1);
  const std::vector<Bar> b = bars(calls);
  ASSERT_EQ(b.size(), 2u);  // orders 0 and 2
  EXPECT_NEAR(b[1].x, kXl + 2.0f * kW / 10.0f, 1e-5f);
  EXPECT_NEAR(b[1].top, kYb, 1e-3f);  // almost no height
}

TEST(SpectrumAxis, ClassesByTheHighestOrder) {
  struct Case {
    int highest, end, intervals, end_2, intervals_2;
  };
  // The two variants agree up to order 100 and part after it: 150 gives 300 in the first and 1000
  // in the second. A class includes its own end, so 50 stays at 50 and 51 goes on to 100.
  const Case cases[] = {{0, 10, 2, 10, 2},      {12, 20, 4, 20, 4},     {25, 30, 3, 30, 3},
                        {40, 40, 4, 40, 4},     {50, 50, 5, 50, 5},     {51, 100, 5, 100, 5},
                        {150, 300, 6, 1000, 6}, {300, 300, 6, 1000, 6}, {301, 500, 5, 1000, 6},
                        {501, 1000, 5, 1000, 6}};
  for (const Case& c : cases) {
    const SpectrumAxis a = spectrum_axis(c.highest), a2 = spectrum_axis_2(c.highest);
    EXPECT_EQ(a.end, c.end) << c.highest;
    EXPECT_EQ(a.intervals, c.intervals) << c.highest;
    EXPECT_EQ(a2.end, c.end_2) << c.highest;
    EXPECT_EQ(a2.intervals, c.intervals_2) << c.highest;
  }
}

TEST_F(Spectra, TheHighestOrderWithABarChoosesTheAxis) {
  std::vector<float> a(400, 0.0f);
  a[1] = 1.0f;
  // Half of the maximum is well inside the three decades, so order 301 gets a bar and is the
  // highest that does. It is just past the class ending at 300, which makes the axis end at 500.
  a[301] = 0.5f;
  draw_spec(a, 399, "t", "u", 0, "", 1, 1);
  EXPECT_FLOAT_EQ(plot_state().x_high, 500.0f);
  EXPECT_EQ(plot_state().n_xint, 5);
}

TEST_F(Spectra, OnlyOrdersBelow998AreUsedOfALongTable) {
  std::vector<float> a(1501, 0.0f);
  a[1] = 1.0f;
  // The larger value works as a probe: the printed 100% value becomes 5 as soon as order 998 is
  // read, and stays 1 while it is not.
  a[998] = 5.0f;  // order 998: beyond the orders used of 1501 values
  draw_spec(a, 1500, "t", "u", 0, "", 1, 1);
  EXPECT_TRUE(has_text(calls, "100% Value:       1"));
  calls.clear();
  draw_spec(a, 998, "t", "u", 0, "", 1, 1);  // 999 values: all used
  EXPECT_TRUE(has_text(calls, "100% Value:       5"));
}

TEST_F(Spectra, TheListShowsTheFifteenLowestStrongOrders) {
  // Equal amplitudes make orders 1 to 20 equally strong, each at 100.00, so only the limit of the
  // list decides which are shown.
  std::vector<float> a(21, 0.5f);
  a[0] = 0.0f;
  draw_spec(a, 20, "t", "u", 0, "", 1, 1);
  // List lines have a three-character order followed by a colon and a blank. The length test comes
  // first because `substr` throws when its start lies beyond the end of a short text.
  int listed = 0;
  for (const std::string& t : texts_only(calls))
    if (t.size() > 5 && t.substr(3, 2) == ": ") ++listed;
  EXPECT_EQ(listed, 15);
  EXPECT_TRUE(has_text(calls, " 15: 100.00"));
  EXPECT_FALSE(has_text(calls, " 16: 100.00"));
}

TEST_F(Spectra, NothingForNoOrdersOrNoPositiveAmplitude) {
  // With highest order 0 the call returns before the questions, although they are switched on
  // here.
  draw_spec(std::vector<float>{1.0f, 2.0f}, 0, "t", "u", 1, "", 0, 1);
  EXPECT_TRUE(asked.empty());
  draw_spec(std::vector<float>{-0.5f, -1.0f, -0.2f}, 2, "t", "u", 0, "", 1, 1);
  // A positive but tiny maximum of 1e-21 counts as no amplitude. The final check covers all three
  // calls, as the log is not cleared between them.
  draw_spec(std::vector<float>{0.0f, 1e-21f}, 1, "t", "u", 0, "", 1, 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Spectra, UnattendedWithQuestionsNothingIsWrittenOrDrawn) {
  quelm::test::ScratchDir dir;
  // The spectrum file is written by a bare name, so the test first makes the scratch directory the
  // current one; the emptiness check below relies on this.
  dir.enter();
  draw_spec(std::vector<float>{0.0f, 1.0f, 0.1f}, 2, "t", "u", 1, "", 0, 1);
  // The order of the questions is fixed: file first, then drawing. With both declined there is no
  // picture, so the hardcopy question that code 0 would bring does not follow.
  EXPECT_EQ(asked, (Strings{" Write Amplitude Spectrum to file ? ( No/Yes )",
                            " Draw Amplitude Spectrum ? ( No/Yes )"}));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(Spectra, YesToBothWritesTheFileAndDraws) {
  quelm::test::ScratchDir dir;
  dir.enter();
  // This title becomes the heading of the value column in the file, printed straight after
  // `Order`, so its leading blank counts.
  state().grf.field_eval_plot->spectrum_title = " Absolute B     [T]";
  // One answer for each question, file and then drawing. The dialog accepts the proposed name,
  // which is why the file is read back as FFT.FFT.
  answers = {2, 2};
  draw_spec(std::vector<float>{0.0f, 1.0f, 0.1f}, 2, "t", "u", 1, "", 1, 1);
  const std::string file = quelm::test::read_file("FFT.FFT");
  EXPECT_NE(file.find("Order   Absolute B     [T]"), std::string::npos);
  EXPECT_NE(file.find("  2        0.100    \n"), std::string::npos);
  EXPECT_EQ(bars(calls).size(), 2u);
}

TEST_F(Spectra, APictureOfItsOwnEndsWithTheHardcopyQuestionAndIsHidden) {
  grf::g_create_segment("MODEL");
  grf::g_close_segment();
  // Sets a window and a viewport unlike those of the spectrum, so that the checks at the end can
  // tell whether the caller's values came back.
  grf::g_window(-2.0f, 3.0f, -1.0f, 1.5f);
  grf::g_viewport(-0.5f, 0.5f, -0.5f, 0.5f);
  // The second call shows that the segment of the first is replaced: the name may stand in the
  // directory only once.
  for (int call = 0; call < 2; ++call) {
    asked.clear();
    draw_spec(std::vector<float>{0.0f, 1.0f, 0.1f}, 2, "t", "u", 0, "the docu", 0, 1);
    EXPECT_EQ(asked, (Strings{" Hardcopy of Amplitude Spectrum ? ( No/Yes )"}));
  }
  // One spectrum segment, hidden again; the model's segment shown again.
  int count = 10;
  std::vector<std::string> names(10);
  grf::g_picture_directory(count, names, 8);
  EXPECT_EQ(std::count(names.begin(), names.begin() + count, "FOURPLOT"), 1);
  EXPECT_FALSE(segment_visible(kSpectrumSegment));
  EXPECT_TRUE(segment_visible("MODEL"));
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  EXPECT_FLOAT_EQ(w[1], 3.0f);
  EXPECT_FLOAT_EQ(v[1], 0.5f);
  EXPECT_TRUE(has_call(calls, "clear"));
}

TEST_F(Spectra, YesToTheHardcopyQuestionWritesTheSpectrumAlone) {
  quelm::test::ScratchDir dir;
  std::string in, out = dir.path().string() + "/";
  // Stores the scratch directory as the place for hardcopies. The file name then comes from the
  // model name and a running number, which gives motor_0001.svg in an empty directory.
  io::file_dirs(io::kDirsStore, io::kKindHardcopy, in, out);
  state().io.model_file->model_name = "motor";
  state().io.file_units->model_file_name = "motor.I7";
  state().grf.hardcopy->device = grf::kHardcopySvg;
  grf::g_create_segment("MODEL");
  // This text marks the model's segment: it must be missing from the hardcopy, although the
  // segment is visible again afterwards.
  grf::g_text(0.1f, 0.1f, "the model");
  grf::g_close_segment();
  answers = {2};
  draw_spec(std::vector<float>{0.0f, 1.0f, 0.1f}, 2, "t", "u", 0, "", 0, 1);
  const std::string svg = quelm::test::read_file(dir.file("motor_0001.svg"));
  EXPECT_NE(svg.find("KWB1 Value:"), std::string::npos);
  EXPECT_EQ(svg.find("the model"), std::string::npos);
  EXPECT_TRUE(segment_visible("MODEL"));
}

TEST_F(Spectra, ANegativeCodeLeavesTheSpectrumInItsViewport) {
  // Unlike code 0, a negative code asks nothing, keeps the segment on the screen and leaves its
  // window set, with the right edge at 1.2.
  draw_spec(std::vector<float>{0.0f, 1.0f, 0.1f}, 2, "t", "u", 0, "", -3, 1);
  EXPECT_TRUE(grf::g_segment_exists(kSpectrumSegment));
  EXPECT_TRUE(has_call(calls, "viewport -0.9 0 -0.8 0.1"));
  float w[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  EXPECT_FLOAT_EQ(w[1], 1.2f);
  EXPECT_TRUE(asked.empty());
}

TEST_F(Spectra, TwoSpectraSideBySide) {
  const std::vector<float> p = {0.0f, 1.0f, 0.1f}, q = {0.0f, 0.5f, 0.2f};
  draw_spec_2(p, q, 2, "t", "u", 0, "", 1);
  EXPECT_TRUE(has_text(calls, "KWB1 Value:  1.04"));
  const std::vector<Bar> b = bars(calls);
  ASSERT_EQ(b.size(), 4u);
  // The bars of the first spectrum come before those of the second, so order k + 1 is found at k
  // and at k + 2. The second bar is moved right by 1.5 * 0.025 = 0.0375.
  const float kx = kW / 10.0f, h = 0.2f * kx;
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(b[static_cast<std::size_t>(k)].colour, 1);
    EXPECT_EQ(b[static_cast<std::size_t>(k) + 2].colour, 4);
    EXPECT_NEAR(b[static_cast<std::size_t>(k) + 2].x - b[static_cast<std::size_t>(k)].x, 1.5f * h,
                1e-6f);
  }
  // log10(0.2) is -0.699, which is 2.301 decades above the bottom and puts the top at about 0.359.
  EXPECT_NEAR(b[3].top, kYb + (std::log10(0.2f) + 3.0f) * kH / 3.0f, 1e-5f);
}

TEST_F(Spectra, TheSecondVariantTakesMagnitudesAndStopsAtItsArrays) {
  const std::vector<float> p = {0.0f, 1.0f, -0.5f};
  // The value -0.5 is drawn here as 0.5, whereas `draw_spec` below skips it, so the same data give
  // two bars for each spectrum but one bar there.
  draw_spec_2(p, p, 2, "t", "u", 0, "", 1);
  const std::vector<Bar> b = bars(calls);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NEAR(b[1].top, kYb + (std::log10(0.5f) + 3.0f) * kH / 3.0f, 1e-5f);
  calls.clear();
  draw_spec(p, 2, "t", "u", 0, "", 1, 1);
  EXPECT_EQ(bars(calls).size(), 1u);  // no bar for the negative value
  // n of 1000 or more: only the 1000 orders of the working arrays; 18 listed orders give 17.
  calls.clear();
  std::vector<float> big(1500, 0.0f);
  for (int k = 1; k <= 18; ++k) big[static_cast<std::size_t>(k)] = 1.0f;
  // Order 1200 would raise the 100% value to 9 if it were read.
  big[1200] = 9.0f;
  draw_spec_2(big, big, 1499, "t", "u", 0, "", 1);
  EXPECT_TRUE(has_text(calls, "100% Value:       1"));
  int listed = 0;
  for (const std::string& t : texts_only(calls))
    if (t.size() > 5 && t.substr(3, 2) == ": ") ++listed;
  EXPECT_EQ(listed, 17);
}

TEST_F(Spectra, ASmallLinearSpectrumInItsCell) {
  const std::vector<float> a = {0.02f, 1.2f, 0.0f, 0.3f};
  grf::g_viewport(-0.5f, 0.5f, -0.5f, 0.5f);
  draw_spec_induc(a, 3, "Bx", "", 1, "", 21, 1);
  // The 1 in the place where `draw_spec` takes its question switch brings up no question here.
  EXPECT_TRUE(asked.empty());
  // The cell 1.6 .. 2.1 fitted into the 4:3 window, which ends at 1.667.
  EXPECT_TRUE(has_call(calls, "viewport 1.36364 1.66667 0 0.46"));
  EXPECT_FLOAT_EQ(plot_state().y_high, 2.0f);
  EXPECT_FLOAT_EQ(plot_state().y_low, 0.0f);
  // The height is linear here: the maximum 1.2 gives an axis from 0 to 2, and order 1 ends at -0.6
  // + 1.2 * 0.625 = 0.15. Order 0 does get a bar, and the zero at order 2 gets none, so `b[2]` is
  // order 3.
  const std::vector<Bar> b = bars(calls);
  ASSERT_EQ(b.size(), 3u);  // orders 0, 1 and 3
  const float kx = kW / 10.0f;
  EXPECT_NEAR(b[0].x, kXl, 1e-5f);
  EXPECT_NEAR(b[2].x, kXl + 3.0f * kx, 1e-5f);
  EXPECT_NEAR(b[1].top, kYb + 1.2f * kH / 2.0f, 1e-5f);
  EXPECT_NEAR(b[0].half, 0.5f * kx, 1e-6f);
  EXPECT_EQ(b[0].colour, 4);
  // 0.02 / 1.2 is 1.67 percent and 0.3 / 1.2 is 25 percent.
  EXPECT_TRUE(has_text(calls, "  0:   1.67"));
  EXPECT_TRUE(has_text(calls, "  1: 100.00"));
  EXPECT_TRUE(has_text(calls, "  3:  25.00"));
  for (const std::string& t : texts_only(calls)) EXPECT_FALSE(t.starts_with("KWB1")) << t;
  float v[4];
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  EXPECT_FLOAT_EQ(v[1], 0.5f);  // restored
  calls.clear();
  draw_spec_induc(a, 3, "Bx", "", 1, "", 99, 1);
  EXPECT_FALSE(has_call(calls, "viewport 1.6 2.1 0 0.46"));
}

TEST(FourScaleOrder, CoefficientsMoveToTheirTrueOrders) {
  struct Case {
    int n, limit, k;
    std::vector<float> c, a;  // after the call
  };
  const Case cases[] = {
      {3, 10000, 2, {10, 0, 1, 0, 2, 0, 3}, {0, 1, 0, 2, 0, 3, 0}},
      {3, 5, 2, {10, 0, 1, 0, 2, 0, 0}, {0, 1, 0, 2, 0, 0, 0}},  // the target 6 reaches the limit
      {3, 10000, 1, {10, 1, 2, 3, 0, 0, 0}, {1, 2, 3, 0, 0, 0, 0}},
  };
  for (const Case& t : cases) {
    // `c` has order 0 at index 0, while `a` and `b` start with order 1. With factor 2 the orders
    // 1, 2, 3 move to 2, 4, 6, which are indices 2, 4, 6 of `c` but 1, 3, 5 of the others. The
    // places left behind become zero, and the constant 10 stays.
    std::vector<float> c = {10, 1, 2, 3, 0, 0, 0}, a = {1, 2, 3, 0, 0, 0, 0}, b = a;
    four_scale_order(a, b, c, t.n, t.limit, t.k);
    EXPECT_EQ(c, t.c) << t.limit << " " << t.k;
    EXPECT_EQ(a, t.a) << t.limit << " " << t.k;
    EXPECT_EQ(b, t.a) << t.limit << " " << t.k;
  }
  // Targets beyond the arrays are dropped.
  std::vector<float> c = {10, 1, 2, 3}, a = {1, 2, 3}, b = a;
  four_scale_order(a, b, c, 3, 10000, 2);
  // Only order 1 finds room, at order 2; the targets 4 and 6 lie past the four values.
  EXPECT_EQ(c, (std::vector<float>{10, 0, 1, 0}));
}

}  // namespace
}  // namespace amplitude_spectrum_test
}  // namespace quelm::model
