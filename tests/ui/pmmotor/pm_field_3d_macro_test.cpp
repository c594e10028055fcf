// The macro "3D-Ber" on a block magnet: the mask's counts, the evaluation point off the axes,
// the grid over a picked rectangle written to its "3DR" file, the paths (straight by segment,
// arcs by every third point, cut at 1000 points), the text bar of a picked point and the file
// lines against gfortran's.
#include "ui/pmmotor/pm_field_3d_macro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_fixture.h"
#include "calc/pmsim/calc_pm_field_3d.h"
#include "calc/pmsim/pm_field_3d_values.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/db_test_helpers.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace pm_field_3d_macro_test {
namespace {

namespace fs = std::filesystem;
using calc::Pm3dPath;
using calc::pm3d_correct_params;
using calc::pm3d_eval_point;
using calc::pm3d_grid_axis;
using calc::pm3d_path_values;
using calc::write_pm3d_grid_point;
using calc::write_pm3d_head;
using calc::write_pm3d_path;
using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

// The block magnet 10 x 5 mm about the y axis, magnetised along y with 1.2 T.
void add_block() {
  const int se = add_se();
  add_element(2, se, {add_node(-0.005f, 0), add_node(0.005f, 0), add_node(0.005f, 0.005f),
                      add_node(-0.005f, 0.005f)},
              1.0f, 0.0f, 1.2f);
}

class PickingDevice : public grf::test::RecordingDevice {
 public:
  PickingDevice(std::vector<std::string>& log, std::deque<std::array<float, 2>>& picks)
      : RecordingDevice(log), picks_(picks) {}
  bool get_locator(float& x, float& y, int& key) override {
    if (picks_.empty()) return false;
    x = picks_.front()[0];
    y = picks_.front()[1];
    key = -1;
    picks_.pop_front();
    return true;
  }

 private:
  std::deque<std::array<float, 2>>& picks_;
};

// Every question answered `answer`; the output-file dialog takes the proposal.
class Answers : public MessageSink {
 public:
  void write_mess(std::string_view text) override { messages.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  void choice_dialog(std::string_view question, int, int& a) override {
    questions.emplace_back(question);
    a = question.find("Hardcopy") != std::string_view::npos ? 1 : answer;
  }
  void ask_output_file(std::string&, std::string_view, int& status) override { status = 0; }
  std::vector<std::string> questions, messages;
  int answer = 1;  // to every question but the hardcopy's, always No
};

class PmField3dMacro : public calc::test::FieldPlotTest {
 protected:
  void SetUp() override {
    FieldPlotTest::SetUp();
    grf::gd_install(std::make_unique<PickingDevice>(calls, picks));
    auto sink = std::make_unique<Answers>();
    answers = sink.get();
    state().base.messages = std::move(sink);
    grf::g_window(-0.02f, 0.02f, -0.02f, 0.02f);
    std::string in, out = dir.path().string();
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
    state().io.model_file->model_name = "block";
    add_block();
  }
  std::vector<std::string> file_lines() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      if (e.path().extension() != ".3DR") continue;
      std::istringstream s(quelm::test::read_file(e.path().string()));
      for (std::string l; std::getline(s, l);) out.push_back(l);
    }
    return out;
  }

  quelm::test::ScratchDir dir;
  std::deque<std::array<float, 2>> picks;
  Answers* answers = nullptr;
};

TEST_F(PmField3dMacro, TheMaskCountsAreKeptWithinOneToAHundred) {
  struct Case {
    float given, kept;
  } cases[] = {{0.0f, 1.0f}, {1e-6f, 1.0f}, {150.0f, 100.0f}, {7.4f, 7.0f}, {100.0f, 100.0f}};
  for (const Case& c : cases) {
    model::TplPar par{};
    par[3] = 1.0f;
    par[9] = par[10] = c.given;
    pm3d_correct_params(par);
    EXPECT_EQ(par[9], c.kept) << c.given;
    EXPECT_EQ(par[10], c.kept) << c.given;
  }
  model::TplPar none{};
  pm3d_correct_params(none);
  EXPECT_EQ(none[3], 1.0f) << "no mode chosen: the grid";
}

TEST_F(PmField3dMacro, GridAxesAndTheEvaluationPointOffTheAxes) {
  EXPECT_EQ(pm3d_grid_axis(0.01f, 0.0105f, 5), std::vector<float>{0.01025f});  // x2 <= 1.1 x1
  EXPECT_EQ(pm3d_grid_axis(0.0f, 0.04f, 1), std::vector<float>{0.02f});
  const std::vector<float> three = pm3d_grid_axis(0.01f, 0.03f, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_FLOAT_EQ(three[2], 0.03f);
  float x = 0, y = 0;
  pm3d_eval_point(0.02f, 0.0f, x, y);  // on the x axis: at 0.01 rad
  EXPECT_NEAR(y, 0.02f * std::sin(0.01f), 1e-9f);
  EXPECT_NEAR(std::hypot(x, y), 0.02f, 1e-8f);
  pm3d_eval_point(0.0f, 0.02f, x, y);  // on the y axis: at 0.98 of its angle
  EXPECT_NEAR(std::atan2(y, x), 0.98f * 1.5707964f, 1e-5f);
  pm3d_eval_point(0.01f, 0.01f, x, y);
  EXPECT_EQ(x, 0.01f);
  EXPECT_EQ(y, 0.01f);
}

TEST_F(PmField3dMacro, TheFileLinesAreThoseOfTheFormattedWrites) {
  const std::string name = dir.file("lines.3DR");
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  write_pm3d_head(unit, 3, 2, 20.0f, 2.5f, false);
  write_pm3d_grid_point(unit, 0.2177f, -0.0543f, 1.25e-5f, 12.5f, -3.0f, 2.5f);
  write_pm3d_grid_point(unit, 1.2f, 0.0f, -0.3333f, 0.05f, 150.0f, 2.5f);
  io::write_fmt(unit, "(A1)", " ");
  write_pm3d_head(unit, 50, 1, 0.0f, -7.5f, true);
  Pm3dPath p;
  p.first = {0.5f, 0.45f, -0.125f};
  p.second = {-0.25f, 1.0e-3f, 0.75f};
  p.bz = {0.0f, -2.0e-2f, 3.5e-7f};
  p.coord = {0.0f, 22.5f, 1234.5f};
  write_pm3d_path(unit, p);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(name),
                                         quelm::test::read_file(quelm::test::fixture("pmmotor/pm3d_file.txt"))),
            "");
}

TEST_F(PmField3dMacro, TheGridOverAPickedRectangleIsWrittenWhenAsked) {
  answers->answer = kAnswerYes;
  picks = {{{-0.004f, 0.007f}}, {{0.004f, 0.011f}}};
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  par[0] = 20.0f;   // magnet length, mm
  par[1] = 0.0f;    // observer plane
  par[3] = 1.0f;    // grid
  par[9] = 3.0f;
  par[10] = 0.0f;   // becomes 1
  pm_3d_calc(par, gpar, ipar);
  EXPECT_EQ(par[10], 1.0f);
  ASSERT_GE(answers->questions.size(), 2u);
  EXPECT_EQ(answers->questions[0], " Save data to file? ( Yes/No )");
  EXPECT_EQ(answers->questions[1], " Hardcopy ( Yes/No ) ? ");
  const std::vector<std::string> lines = file_lines();
  ASSERT_GE(lines.size(), 9u);
  // The body after the header: counts, length, plane, then one column of one point each.
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find("Number of values") == std::string::npos) ++at;
  ASSERT_LT(at + 13, lines.size() + 1);
  EXPECT_EQ(lines[at + 1], "    3    1");
  EXPECT_EQ(lines[at + 5], "    0.0");
  // x = -4, 0, 4 mm at the middle y of 9 mm: on the axis By is the block's field and Bx 0.
  std::vector<std::string> points;
  for (std::size_t i = at + 7; i < lines.size(); ++i)
    if (lines[i] != " ") points.push_back(lines[i]);
  ASSERT_EQ(points.size(), 3u);
  float v[6];
  std::istringstream mid(points[1]);
  for (float& f : v) mid >> f;
  float ex = 0, ey = 0;
  pm3d_eval_point(0.0f, 0.009f, ex, ey);  // evaluated just off the y axis, written at x = 0
  const calc::Field3d b = calc::calc_pm_field_3d(ex, ey, 0.0, 0.01);
  EXPECT_NEAR(v[1], b.by, 6e-5);
  EXPECT_NEAR(v[3], 0.0f, 1e-6f);
  EXPECT_NEAR(v[4], 9.0f, 1e-3f);
  std::istringstream left(points[0]);
  for (float& f : v) left >> f;
  EXPECT_NEAR(v[3], -4.0f, 1e-3f);
  EXPECT_LT(v[0], 0.0f) << "the field spreads away from the axis";
}

TEST_F(PmField3dMacro, AnUnattendedRunWritesNothingAndAFullStopEndsAtOnce) {
  picks = {{{-0.004f, 0.007f}}, {{0.004f, 0.011f}}};
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  par[3] = 1.0f;
  par[9] = par[10] = 4.0f;
  pm_3d_calc(par, gpar, ipar);
  EXPECT_TRUE(file_lines().empty());
  answers->questions.clear();
  picks.clear();  // no pointer: the rectangle input ends with the full stop
  pm_3d_calc(par, gpar, ipar);
  EXPECT_TRUE(answers->questions.empty());
}

TEST_F(PmField3dMacro, APickedPointShowsItsFieldInTheTextBar) {
  picks = {{{0.002f, 0.008f}}};  // above the block; the pointer's end stops the point input
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  par[5] = 1.0f;
  pm_3d_calc(par, gpar, ipar);
  std::vector<std::string> texts;
  for (const std::string& c : calls)
    if (c.starts_with("text '")) texts.push_back(c.substr(6, c.size() - 7));
  const auto has = [&](std::string_view t) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& s) { return s.find(t) != std::string::npos; });
  };
  EXPECT_TRUE(has("B [T]:")) << "the field of the point is not shown";
  EXPECT_TRUE(has(";Bx:"));
  EXPECT_TRUE(has(";By:"));
  EXPECT_TRUE(has(";muer:"));
}

TEST_F(PmField3dMacro, AStraightPathIsSampledSegmentBySegment) {
  const std::vector<float> xs = {-0.01f, 0.0f, 0.0f}, ys = {0.008f, 0.008f, 0.018f};
  const Pm3dPath p = pm3d_path_values(xs, ys, 3, 11, 0.0, 0.01);
  EXPECT_FALSE(p.arc);
  ASSERT_EQ(p.coord.size(), 21u);  // 11 points a segment, the shared corner once
  EXPECT_FLOAT_EQ(p.coord[10], 10.0f);
  EXPECT_FLOAT_EQ(p.coord[20], 20.0f);
  float ex = 0, ey = 0;
  pm3d_eval_point(0.0f, 0.008f, ex, ey);  // the corner lies on the y axis
  const calc::Field3d corner = calc::calc_pm_field_3d(ex, ey, 0.0, 0.01);
  EXPECT_NEAR(p.second[10], corner.by, 1e-6);
  // A degenerate segment adds nothing; steps below a millimetre are sampled.
  const std::vector<float> xd = {0.0f, 0.0f, 0.0f}, yd = {0.008f, 0.008f, 0.009f};
  const Pm3dPath d = pm3d_path_values(xd, yd, 3, 11, 0.0, 0.01);
  EXPECT_EQ(d.coord.size(), 11u);
  EXPECT_NEAR(d.coord.back(), 1.0f, 1e-4f);
}

TEST_F(PmField3dMacro, APathOfMoreThanAThousandPointsStopsThere) {
  std::vector<float> xs, ys;
  for (int i = 0; i < 1200; ++i) {
    xs.push_back(-0.01f + 0.00001f * static_cast<float>(i));
    ys.push_back(0.008f + ((i % 2) != 0 ? 0.0001f : 0.0f));
  }
  const Pm3dPath p = pm3d_path_values(xs, ys, 1200, 100, 0.0, 0.01);
  EXPECT_FALSE(p.arc);
  EXPECT_TRUE(p.cut);
  EXPECT_EQ(p.coord.size(), 1000u);
  EXPECT_GT(p.coord.back(), p.coord[998]) << "the last slot is not overwritten";
}

TEST_F(PmField3dMacro, AnArcIsEvaluatedAtEveryThirdPointAndItsLast) {
  std::vector<float> xs, ys;
  for (int i = 0; i <= 10; ++i) {
    const float a = 0.5f + 0.05f * static_cast<float>(i);
    xs.push_back(0.01f * std::cos(a));
    ys.push_back(0.01f * std::sin(a));
  }
  const Pm3dPath p = pm3d_path_values(xs, ys, 2, 11, 0.0, 0.01);
  EXPECT_TRUE(p.arc);
  ASSERT_EQ(p.coord.size(), 5u);  // points 0, 3, 6, 9 and 10
  EXPECT_NEAR(p.coord[1], (0.5f + 0.15f) * 57.29578f, 1e-3f);
  EXPECT_NEAR(p.coord[4], 1.0f * 57.29578f, 1e-3f);
  EXPECT_NEAR(p.radius_mm, 10.0f, 1e-4f);
  const calc::Field3d b = calc::calc_pm_field_3d(xs[3], ys[3], 0.0, 0.01);
  const double phi = std::atan2(ys[3], xs[3]);
  EXPECT_NEAR(p.first[1], std::cos(phi) * b.bx + std::sin(phi) * b.by, 1e-5);
}

}  // namespace
}  // namespace pm_field_3d_macro_test
}  // namespace quelm::ui
