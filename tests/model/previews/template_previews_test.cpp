// The template previews as the screen device receives them: the dispatch of the names, the
// frame every sketch shares, the texts, the geometry of the telling pieces, the template
// words two previews set, and the road of the lines through the DXF capture.
#include "model/previews/template_previews.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/draw/dxf_capture.h"
#include "model/geometry/window_extent.h"
#include "model/templates/template_state.h"

namespace quelm::model::previews {
namespace template_previews_test {

// One drawing call as the device saw it: the calls from one colour setting to the next.
struct Call {
  int colour = 0, width = 0;
  std::vector<std::array<float, 2>> points;  // the move and draw points, in order
  int moves = 0, draws = 0, markers = 0;
  std::string text;
  std::array<float, 2> at{};  // where a text or marker stands
};

enum class Kind { kLine, kArcOrigin, kArcOther, kArrow, kDimArrow, kMarker, kText, kOther };

// Radii about the origin that step linearly with the angle: an arc of draw_arc_polar.
bool about_origin(const Call& c) {
  const auto& p = c.points;
  const auto r = [](const std::array<float, 2>& q) { return std::hypot(q[0], q[1]); };
  const auto a = [](const std::array<float, 2>& q) { return std::atan2(q[1], q[0]); };
  const double r0 = r(p.front()), r1 = r(p.back());
  double a0 = a(p.front()), a1 = a(p.back());
  if (a1 < a0 - 1e-6) a1 += 2.0 * M_PI;
  for (const auto& q : p) {
    double aq = a(q);
    if (aq < a0 - 1e-6) aq += 2.0 * M_PI;
    const double t = a1 > a0 ? (aq - a0) / (a1 - a0) : 0.0;
    if (std::fabs(r(q) - (r0 + t * (r1 - r0))) > 2e-6) return false;
  }
  return true;
}

Kind kind_of(const Call& c) {
  if (!c.text.empty()) return Kind::kText;
  if (c.markers > 0) return Kind::kMarker;
  if (c.draws == 1 && c.moves == 1) return Kind::kLine;
  if (c.draws == 3 && c.moves == 2) return Kind::kArrow;
  if (c.draws == 5 && c.moves == 4) return Kind::kDimArrow;
  if (c.draws >= 2 && c.moves == c.draws) return about_origin(c) ? Kind::kArcOrigin : Kind::kArcOther;
  return Kind::kOther;
}

std::vector<Call> split_calls(const std::vector<std::string>& log) {
  std::vector<Call> out;
  int colour = 0, width = 0;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name == "lwidth") {
      in >> width;
      if (!out.empty()) out.back().width = out.back().points.empty() ? width : out.back().width;
      continue;
    }
    if (name == "color") {
      in >> colour;
      out.push_back({colour, width, {}, 0, 0, 0, {}, {}});
      continue;
    }
    if (out.empty()) continue;
    Call& c = out.back();
    float x = 0.0f, y = 0.0f;
    if (name == "move" || name == "draw" || name == "marker") {
      in >> x >> y;
      c.points.push_back({x, y});
      if (name == "move") ++c.moves;
      if (name == "draw") ++c.draws;
      if (name == "marker") {
        ++c.markers;
        c.at = {x, y};
      }
    } else if (name == "text") {
      c.text = line.substr(6, line.size() - 7);
      if (c.points.empty()) continue;
      c.at = c.points.back();
    }
  }
  return out;
}

// The counts of 24.102's table: outline arcs about the origin / lines / arcs about another
// centre; thin arcs / lines; dimension arcs / lines / single / double arrows; markers; texts.
struct Counts {
  int out_arcs = 0, out_lines = 0, out_other = 0, thin_arcs = 0, thin_lines = 0, dim_arcs = 0,
      dim_lines = 0, arrows = 0, dim_arrows = 0, markers = 0, texts = 0;
  bool operator==(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << c.out_arcs << "/" << c.out_lines << "/" << c.out_other << " " << c.thin_arcs << "/"
           << c.thin_lines << " " << c.dim_arcs << "/" << c.dim_lines << "/" << c.arrows << "/"
           << c.dim_arrows << " " << c.markers << " " << c.texts;
}

Counts count(const std::vector<Call>& calls) {
  Counts n;
  for (const Call& c : calls) {
    const Kind k = kind_of(c);
    const bool thick = c.width == 16600;
    if (k == Kind::kText) ++n.texts;
    if (k == Kind::kMarker) ++n.markers;
    if (c.colour == 8 && thick) {
      n.out_arcs += k == Kind::kArcOrigin;
      n.out_lines += k == Kind::kLine;
      n.out_other += k == Kind::kArcOther;
    } else if (c.colour == 8) {
      n.thin_arcs += k == Kind::kArcOrigin || k == Kind::kArcOther;
      n.thin_lines += k == Kind::kLine;
    } else if (c.colour == 4) {
      n.dim_arcs += k == Kind::kArcOrigin || k == Kind::kArcOther;
      n.dim_lines += k == Kind::kLine;
      n.arrows += k == Kind::kArrow;
      n.dim_arrows += k == Kind::kDimArrow;
    }
  }
  return n;
}

class TemplatePreviews : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::view().graphics_on = 1;
    calls.clear();
  }
  std::vector<std::string> preview(std::string_view name) {
    calls.clear();
    draw_template_preview(name);
    return calls;
  }
};

TEST_F(TemplatePreviews, DispatchFollowsTheTableByTheWholeNameIgnoringTrailingBlanks) {
  const std::vector<std::string> rotor7 = preview("ROTOR_7");
  EXPECT_EQ(preview("STATOR_7"), rotor7);
  const auto titles = grf::test::logged_texts(rotor7);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.back().text, "Stator 7");
  EXPECT_EQ(preview("ROTOR_2       "), preview("ROTOR_2"));
  EXPECT_FALSE(preview("ROTOR_2").empty());
  for (const char* none : {"rotor_2", "ROTOR_SR_ASYN", "", "ROTOR_2x", " ROTOR_2"})
    EXPECT_TRUE(preview(none).empty()) << none;

  // The table: 54 distinct names in the order of the comparison; its picture rows.
  const auto table = preview_table();
  ASSERT_EQ(table.size(), 54u);
  EXPECT_EQ(table.front().name, "Magnet Iron 2");
  EXPECT_EQ(table[27].name, "ROTOR_2");
  EXPECT_EQ(table.back().name, "Magnet_ebm1");
  std::map<std::string_view, std::string_view> pictures;
  for (const PreviewRow& row : table) {
    EXPECT_EQ(pictures.count(row.name), 0u) << row.name;
    pictures[row.name] = row.picture;
    EXPECT_FALSE(row.sketch != nullptr && !row.picture.empty()) << row.name;
  }
  EXPECT_EQ(pictures["STAT/ROT_7"], "img_rotor7");
  EXPECT_EQ(pictures["Rotor_FC"], "img_magrotorfc");
  EXPECT_EQ(pictures["Rotor_FC2"], "img_magrotorfc2");
  EXPECT_EQ(pictures["MAGNET"], "img_magnet");
  // A picture row draws no sketch on the screen device.
  EXPECT_TRUE(preview("STAT/ROT_7").empty());
}

// The window each sketch asks for, computed by hand from set_window_extent's rules: margin
// max(10 % width, 5 % height), bounds rounded outward, squared to the right.
TEST_F(TemplatePreviews, EachSketchAsksForTheSquareWindowOverItsBox) {
  struct Case {
    const char* name;
    std::array<float, 4> window;  // x0, x1, y0, y1 in mm
  } cases[] = {
      {"ROTOR_2", {-12, 10, 3, 25}},
      {"ROTOR_5", {22, 128, -21, 85}},
      {"ROTOR_3", {-6, 6, 4, 16}},
      {"ROTOR_ASYN", {-71, 78, 81, 230}},
      {"Magnet Iron 5", {450, 811, -41, 320}},
      // The help page asks up to 136 mm, so that its first line at 134 mm shows.
      {"pm_motor_d", {-14, 26, 100, 140}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preview(c.name);
    const grf::Window& w = grf::view().draw_param.prev_window;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i] * 1000.0f, c.window[i], 1e-3f) << i;
  }
}

const std::vector<std::string> kSketches = {
    "Magnet Iron 3", "Magnet in Iron", "Magnet Iron 5", "Magnet-Sector", "STATOR_2",
    "ROTOR_7",       "Magnet-VAC",     "STATOR3_Linear", "ROTOR_ASYN",   "pm_motor_d",
    "ROTOR_KS2",     "ROTOR_KS3",      "ROTOR_2",        "ROTOR_3",      "STATOR_5",
    "STATOR_KW",     "ROTOR_5",        "ROTOR_1",        "STATOR_1",     "HOLE_TEETH"};

TEST_F(TemplatePreviews, EverySketchOpensWithWindowAndClearEndsThinAndLabelsInsideTheWindow) {
  for (const std::string& name : kSketches) {
    SCOPED_TRACE(name);
    const std::vector<std::string> log = preview(name);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "lwidth 0");
    // The window comes before anything is drawn, then the clear.
    std::size_t first_draw = 0;
    while (first_draw < log.size() && !log[first_draw].starts_with("draw") &&
           !log[first_draw].starts_with("text") && !log[first_draw].starts_with("marker"))
      ++first_draw;
    bool window = false, clear = false;
    for (std::size_t i = 0; i < first_draw; ++i) {
      window = window || log[i].starts_with("window");
      clear = clear || (window && log[i] == "clear");
    }
    EXPECT_TRUE(window && clear);
    const grf::Window& w = grf::grf_state().zoom_window;
    for (const auto& t : grf::test::logged_texts(log)) {
      EXPECT_TRUE(t.x > w[0] && t.x < w[1] && t.y > w[2] && t.y < w[3])
          << "\"" << t.text << "\" at " << t.x << " " << t.y;
    }
  }
}

TEST_F(TemplatePreviews, RotorSketchesHaveTheirCountsOfCallsByKind) {
  struct Case {
    const char* name;
    Counts n;
  } cases[] = {
      {"ROTOR_2", {3, 11, 0, 3, 2, 3, 9, 3, 6, 0, 10}},
      {"ROTOR_5", {10, 11, 2, 0, 0, 9, 9, 16, 0, 2, 13}},
      {"ROTOR_KS3", {3, 8, 3, 3, 2, 4, 9, 9, 4, 5, 11}},
      {"ROTOR_KS2", {4, 8, 4, 3, 2, 4, 12, 9, 5, 6, 12}},
      {"ROTOR_ASYN", {4, 8, 5, 12, 2, 3, 15, 6, 10, 4, 15}},
      {"ROTOR_3", {2, 11, 4, 2, 3, 2, 16, 16, 1, 8, 13}},
      {"ROTOR_1", {2, 18, 0, 3, 2, 6, 8, 10, 1, 0, 11}},
      {"STATOR_7", {4, 8, 4, 3, 2, 3, 22, 10, 7, 12, 16}},
      {"pm_motor_d", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15}},
  };
  for (const Case& c : cases) EXPECT_EQ(count(split_calls(preview(c.name))), c.n) << c.name;
}

}  // namespace template_previews_test
}  // namespace quelm::model::previews
