// The pictures of the PM characteristics: three pages each followed by the hardcopy question,
// none with graphics off or fewer than two points, the titles of a rotating and a linear
// machine, the Up/Un diagram only with magnets, the external-reactance phasor only with Lex,
// and the caller's view given back.
#include "calc/pmchar/draw_pm_syn_motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/svg_run_window.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace draw_pm_syn_motor_test {
namespace {

namespace fs = std::filesystem;

// The tests compare against this text exactly, including the leading blank.
constexpr const char* kPmPageQuestion = " Hardcopy of picture ? ( No/Yes )";

// Stands in for the user at the hardcopy question. Each call is recorded and consumes one scripted
// reply; once the queue is empty the answer is No, so a test that sets no replies declines each
// hardcopy.
class PmPageAnswers : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int, int& answer) override {
    questions.emplace_back(question);
    answer = replies.empty() ? kAnswerNo : replies.front();
    if (!replies.empty()) replies.pop_front();
  }
  std::vector<std::string> questions;
  std::deque<int> replies;
};

// Two curves of 12 points over 0 .. 5500 1/min: constant current below 3000, field weakening
// above; `up` 0 for a machine without magnets.
PmCharCurves sample_curves(float up_per_speed) {
  // Curve and point numbers count from 1, as `PmCharCurves::at` is called with them, while
  // `points` is indexed from 0.
  PmCharCurves c;
  c.curves = 2;
  for (int cv = 1; cv <= 2; ++cv) {
    c.points[static_cast<std::size_t>(cv - 1)] = 12;
    const float i = 10.0f / static_cast<float>(cv);
    for (int k = 1; k <= 12; ++k) {
      const std::size_t at = PmCharCurves::at(cv, k);
      const float n = 500.0f * static_cast<float>(k - 1);
      // Angle in radians, 0 up to and including 3000. The last point, 5500, gives -0.0004 * 2500 =
      // -1.0, which line by line turns a 10 A current into id = -8.41 and iq = 5.40.
      const float g = n > 3000.0f ? -0.0004f * (n - 3000.0f) : 0.0f;
      c.speed[at] = n;
      // Sine and cosine of the same angle keep the current's magnitude at `i` over the whole speed
      // range; only its direction changes.
      c.id[at] = i * std::sin(g);
      c.iq[at] = i * std::cos(g);
      c.angle[at] = g * 57.29578f;
      c.torque[at] = 1.2f * c.iq[at];
      c.up[at] = up_per_speed * n;
      c.ud[at] = -0.01f * n * c.iq[at];
      // Reads `up` and `id` of the same point, so both must be filled before it.
      c.uq[at] = c.up[at] + 0.01f * n * c.id[at];
    }
  }
  // Set apart from the per-curve counts in `points`: the test of the page count changes this value
  // alone.
  c.last_points = 12;
  return c;
}

class DrawPmSynMotor : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    auto sink = std::make_unique<PmPageAnswers>();
    // The raw pointer is taken before the move, since the program state owns the sink afterwards.
    // It is valid only while that sink stays installed.
    answers = sink.get();
    state().base.messages = std::move(sink);
    grf::test::svg_run_window(dir.path().string(), "motor");
    values.pole_pairs = 2.0f;
    values.r = 0.1f;
    values.ld_t = 0.005f;
    values.lq_t = 0.005f;
    values.psi = 0.2f;
    values.u_lim = 230.0f;
    values.current = 10.0f;
    values.length = 100.0f;
  }
  std::vector<std::string> svg_pages() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().extension() == ".svg") out.push_back(e.path().string());
    // Directory iteration has no guaranteed order, so the paths are sorted to give the tests fixed
    // page indices. This must precede the loop below, which overwrites each path with the file's
    // contents.
    std::sort(out.begin(), out.end());
    for (std::string& name : out) name = quelm::test::read_file(name);
    return out;
  }
  static bool holds(const std::string& svg, const std::string& text) {
    return svg.find(text) != std::string::npos;
  }
  quelm::test::ScratchDir dir;
  PmPageAnswers* answers = nullptr;
  PmSynDrawValues values;
};

TEST_F(DrawPmSynMotor, ThreePagesOrNone) {
  struct Case {
    const char* what;
    int graphics, points;
    std::size_t pages;
  };
  const Case cases[] = {{"graphics on", 1, 12, 3},
                        {"graphics off", 0, 12, 0},
                        {"one point handed on", 1, 1, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    PmCharCurves c = sample_curves(0.04f);
    c.last_points = k.points;
    grf::view().graphics_on = k.graphics;
    // Questions pile up over the cases, so without this the second case would still see the three
    // of the first.
    answers->questions.clear();
    draw_pm_syn_motor(c, values);
    // Compares number and wording together; with `pages` 0 the expected vector is empty.
    EXPECT_EQ(answers->questions, std::vector<std::string>(k.pages, kPmPageQuestion));
  }
}

TEST_F(DrawPmSynMotor, PagesOfARotatingMachineWithMagnets) {
  values.l_ex = 0.001f;
  // One Yes per page: each accepted question leaves an SVG file for `svg_pages` to read.
  answers->replies = {kAnswerYes, kAnswerYes, kAnswerYes};
  draw_pm_syn_motor(sample_curves(0.04f), values);
  const std::vector<std::string> pages = svg_pages();
  // Fatal on purpose, as the checks below index all three pages.
  ASSERT_EQ(pages.size(), 3u);
  for (const char* t : {"Speed [1/min]", "Torque (ideal) [Nm]", "Voltage (n) [V]",
                        "Current id (n) [A]", "Current iq (n) [A]", "blue: Total Current I",
                        "Extern: red, machine: blue"})
    EXPECT_TRUE(holds(pages[0], t)) << t;
  for (const char* t : {"Angle Current I vs Up [Dgr]", "blue: angle U vs Up [Dgr]", "Power [kW]",
                        "cos phi", "Up/Un"})
    EXPECT_TRUE(holds(pages[1], t)) << t;
  for (const char* t : {"Umd+jUmq", "Id+jIq", "-Xq*Iq", "jXd*Id", "Utd+jUtq", "jXe(Id+jIq)"})
    EXPECT_TRUE(holds(pages[2], t)) << t;
  float w[4], v[4];
  // Read only after drawing, so a window or viewport left changed by any page shows up here.
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{-2.0f, 2.0f, -2.0f, 2.0f}));
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{-1.0f, 1.0f, -0.9f, 0.9f}));
}

TEST_F(DrawPmSynMotor, LinearReluctanceMachineWithoutExternalReactance) {
  values.linear = 1;
  values.psi = 0.0f;
  answers->replies = {kAnswerYes, kAnswerYes, kAnswerYes};
  // The curves carry `up` = 0 at every speed to agree with `psi` = 0 in the values.
  draw_pm_syn_motor(sample_curves(0.0f), values);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(holds(pages[0], "Speed [m/s]"));
  EXPECT_TRUE(holds(pages[0], "Force (ideal) [Nm]"));
  EXPECT_TRUE(holds(pages[0], "Diff. red - green: I*Ra"));
  EXPECT_FALSE(holds(pages[1], "Up/Un"));
  EXPECT_FALSE(holds(pages[2], "jXe(Id+jIq)"));
}

// The documentation line of the phasor page (title, date, model) is written in the size of
// those of the diagram pages or smaller, not in twice their size over the result table.
TEST_F(DrawPmSynMotor, ThePhasorPageDocumentsInTheSizeOfTheDiagramPages) {
  answers->replies = {kAnswerYes, kAnswerYes, kAnswerYes};
  draw_pm_syn_motor(sample_curves(0.04f), values);
  const std::vector<std::string> pages = svg_pages();
  ASSERT_EQ(pages.size(), 3u);
  // The font size of the text element that holds the picture title.
  auto title_size = [](const std::string& svg) {
    const std::size_t title = svg.find("PM-Syn-/Reluctance Motor");
    if (title == std::string::npos) return -1;
    // Searches backwards from the title, so the nearest preceding size is taken, not the first in
    // the file.
    const std::size_t at = svg.rfind("font-size:", title);
    // The offset 10 is the length of "font-size:". `std::stoi` stops at the first character that
    // is no digit, so 12.7 would read as 12 and differences below one unit go unnoticed.
    return at == std::string::npos ? -1 : std::stoi(svg.substr(at + 10));
  };
  const int diagram_page = title_size(pages[0]), phasor_page = title_size(pages[2]);
  // Rules out the -1 of a failed search, which would otherwise satisfy the comparison of the
  // phasor page.
  ASSERT_GT(diagram_page, 0);
  ASSERT_GT(phasor_page, 0);
  EXPECT_LE(phasor_page, diagram_page);
}

}  // namespace
}  // namespace draw_pm_syn_motor_test
}  // namespace quelm::calc
