// The template previews as the screen device receives them: the dispatch of the names, the
// frame every sketch shares, the texts, the geometry of the telling pieces, the template
// words two previews set, and the road of the lines through the DXF capture.
#include "model/previews/template_previews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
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


// The texts of a sketch in the order drawn.
std::vector<std::string> texts_of(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& t : grf::test::logged_texts(log)) out.push_back(t.text);
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& text) {
  return std::find(v.begin(), v.end(), text) != v.end();
}

TEST_F(TemplatePreviews, TextsAreSpelledAsTheTemplatesShowThem) {
  struct Case {
    const char* name;
    std::vector<std::string> texts;
  } cases[] = {
      {"ROTOR_KS2", {"D0", "2/3 AIRGAP", "DI", "ALPHA", "Rotor KS 2"}},
      {"ROTOR_KS3", {"D0", "DI", "Rotor KS 3"}},
      {"Magnet Iron 3", {"Magnet in Iron 3", "Number of Magnets = 2", "1/2 BFE"}},
      {"Magnet Iron 5", {"Magnet in Iron 5", "B_air", "DE_M"}},
      {"Magnet in Iron", {"RA-2*HA (1/cos2x)", "BW>0,BH>0", "Magnet in Iron"}},
      {"Magnet-Sector",
       {"Generate as  Rotor magnet: RI < RA", "Generate as Stator magnet: RI > RA",
        "Magnet types: Arc:1, Rectangle:3, Rectangle with curve: 4", "Magnet Sector"}},
      {"Magnet-VAC", {"Generate as  Rotor magnet: RI < RA", "Ra1", "Ra2", "Magnet VAC"}},
      {"ROTOR_ASYN", {"ASYN Rotor", "DELTA", "B62"}},
      {"STATOR_1", {"RA1 (=RA2)", "1/2 TW", "Stator 1"}},
      {"HOLE_TEETH", {"Hole in Teeth", "R1 - R2 centers", "0.0 - R1-center"}},
      {"STATOR3_Linear", {"XO,YO", "groove with diameter SW", "if SW < 0", "Stator 3 Linear"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = texts_of(preview(c.name));
    for (const std::string& t : c.texts) EXPECT_TRUE(contains(got, t)) << c.name << ": " << t;
  }
  // "D0" with the digit zero, never the letter.
  EXPECT_FALSE(contains(texts_of(preview("ROTOR_KS2")), "DO"));
}

TEST_F(TemplatePreviews, TheHelpPageWritesFifteenLinesAtTheirPlacesAndDrawsNoLine) {
  const std::vector<std::string> log = preview("pm_motor_d");
  const auto texts = grf::test::logged_texts(log);
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_TRUE(grf::test::logged_calls(log, "draw").empty());
  EXPECT_TRUE(grf::test::logged_calls(log, "lwidth").size() == 1u);  // the closing width 0
  EXPECT_EQ(texts[0].text, "Help for PM-Machine Dimensioning:");
  EXPECT_EQ(texts[2].text, "fsav = 12 - 300 kN/m\xC2\xB2 in a range of PN = 0.01 - 300 MVA");
  EXPECT_EQ(texts[14].text, "centerline: vertic:1 horiz: 2");
  const std::vector<Call> calls_by_colour = split_calls(log);
  std::vector<int> colours;
  for (const Call& c : calls_by_colour)
    if (!c.text.empty()) colours.push_back(c.colour);
  EXPECT_EQ(colours, (std::vector<int>{1, 4, 5, 4, 5, 5, 4, 5, 4, 5, 5, 4, 5, 4, 5}));
  // Every line 2 mm below the one before it, the first at 134 mm (less half its height), all
  // of them inside the window.
  const grf::Window& w = grf::grf_state().zoom_window;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    EXPECT_LT(texts[i].y, texts[i - 1].y + 1e-4f);
    EXPECT_GT(texts[i].y, w[2]);
  }
  EXPECT_LT(texts[0].y, w[3]);
  EXPECT_NEAR(texts[1].y - texts[2].y, 0.002f, 2e-4f);
}

// The drawing calls of one kind and colour.
std::vector<Call> of_kind(const std::vector<Call>& calls, Kind k, int colour) {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (kind_of(c) == k && c.colour == colour) out.push_back(c);
  return out;
}

// The centre and sweep (degrees) of an arc polyline about another centre, from three points.
struct Circle {
  double x = 0, y = 0, r = 0;
};
Circle circle_of(const Call& c) {
  // The points alternate move, draw: the vertices are the moves and the last draw.
  std::vector<std::array<float, 2>> p;
  for (std::size_t i = 0; i < c.points.size(); i += 2) p.push_back(c.points[i]);
  p.push_back(c.points.back());
  const auto& a = p.front();
  const auto& b = p[p.size() / 3];
  const auto& q = p[2 * p.size() / 3];
  const double ax = a[0], ay = a[1], bx = b[0], by = b[1], cx = q[0], cy = q[1];
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                     (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                     (cx * cx + cy * cy) * (bx - ax)) / d;
  return {ux, uy, std::hypot(bx - ux, by - uy)};
}
double sweep_deg(const Call& c, double cx, double cy) {
  double total = 0.0;
  for (std::size_t i = 2; i <= c.points.size(); i += 2) {
    const auto& a = c.points[i - 2];
    const auto& b = c.points[i - 1];
    double d = std::atan2(b[1] - cy, b[0] - cx) - std::atan2(a[1] - cy, a[0] - cx);
    while (d < -M_PI) d += 2.0 * M_PI;
    while (d > M_PI) d -= 2.0 * M_PI;
    total += d;
  }
  return total * 180.0 / M_PI;
}

TEST_F(TemplatePreviews, ArcsAboutOtherCentresSweepTheWayTheirEndsAndPicturesGive) {
  // The ROTOR_5 holes: full circles of 8 and 6 mm about their marked centres.
  const std::vector<Call> r5 = split_calls(preview("ROTOR_5"));
  const std::vector<Call> holes = of_kind(r5, Kind::kArcOther, 8);
  ASSERT_EQ(holes.size(), 2u);
  const std::vector<Call> centres = of_kind(r5, Kind::kMarker, 8);
  ASSERT_EQ(centres.size(), 2u);
  const double radii[] = {0.008, 0.006};
  for (std::size_t k = 0; k < 2; ++k) {
    const Circle c = circle_of(holes[k]);
    EXPECT_NEAR(c.r, radii[k], 1e-6);
    EXPECT_NEAR(c.x, centres[k].at[0], 1e-6);
    EXPECT_NEAR(c.y, centres[k].at[1], 1e-6);
    EXPECT_NEAR(sweep_deg(holes[k], c.x, c.y), 360.0, 0.1);
  }
  // Corner roundings under 180 degrees, counter-clockwise; the round bar sides and floor of
  // ROTOR_ASYN 180 degrees.
  for (const char* name : {"ROTOR_KS2", "ROTOR_KS3", "ROTOR_3", "STATOR_7", "HOLE_TEETH"}) {
    for (const Call& arc : of_kind(split_calls(preview(name)), Kind::kArcOther, 8)) {
      if (arc.width != 16600) continue;
      const Circle c = circle_of(arc);
      const double sweep = sweep_deg(arc, c.x, c.y);
      EXPECT_GT(sweep, 0.0) << name;
      EXPECT_LT(sweep, 180.0) << name;
    }
  }
  const std::vector<Call> asyn = of_kind(split_calls(preview("ROTOR_ASYN")), Kind::kArcOther, 8);
  ASSERT_EQ(asyn.size(), 5u);
  for (std::size_t k : {0u, 1u, 4u}) {
    const Circle c = circle_of(asyn[k]);
    EXPECT_NEAR(sweep_deg(asyn[k], c.x, c.y), 180.0, 1.0) << k;
  }
}

TEST_F(TemplatePreviews, OutlinePiecesLieWhereTheTemplatesDimensionThem) {
  // ROTOR_2: the slot's opening corners on the outer circle r 20 at y 19.975.
  const std::vector<Call> r2 = split_calls(preview("ROTOR_2"));
  int corners = 0;
  for (const Call& c : of_kind(r2, Kind::kLine, 8)) {
    for (const auto& p : c.points) {
      if (std::fabs(std::fabs(p[0]) - 0.001f) < 1e-6f && std::fabs(p[1] - 0.019975f) < 1e-6f) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), 0.020, 1e-6);
        ++corners;
      }
    }
  }
  EXPECT_EQ(corners, 2);
  // Magnet in Iron: the pole contour 100 mm on its axis (30 degrees), 96 mm at both edges.
  const std::vector<Call> mi = split_calls(preview("Magnet in Iron"));
  double on_axis = 0.0, at_x = 0.0, at_edge = 0.0;
  for (const Call& c : of_kind(mi, Kind::kLine, 8)) {
    if (c.width != 16600) continue;
    for (const auto& p : c.points) {
      const double r = std::hypot(p[0], p[1]), a = std::atan2(p[1], p[0]) * 180.0 / M_PI;
      if (r < 0.095) continue;
      if (std::fabs(a - 30.0) < 1e-3) on_axis = r;
      if (std::fabs(a) < 1e-3) at_x = std::fmax(at_x, r);
      if (std::fabs(a - 60.0) < 1e-3) at_edge = std::fmax(at_edge, r);
    }
  }
  EXPECT_NEAR(on_axis, 0.100, 1e-6);
  EXPECT_NEAR(at_x, 0.096, 1e-6);
  EXPECT_NEAR(at_edge, 0.096, 1e-6);
}

TEST_F(TemplatePreviews, TheLinearStatorPreviewSetsItsTemplateWordsAndKeepsTheModel) {
  control().coord_system = kCoordPolar;
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = 2;
  machine.npols_gen = 4;
  preview("STATOR3_Linear");
  const TplGeomState& tpl = ndchn_state().tpl;
  EXPECT_EQ(tpl.tpl_counts[0], 1);
  EXPECT_EQ(tpl.tpl_counts[1], 1);
  EXPECT_FLOAT_EQ(tpl.airgap_mesh_width, 0.001f);
  const LinmotGeom& lin = state().model.templates->linmot_geom;
  EXPECT_FLOAT_EQ(lin.x0, 0.010f);
  EXPECT_FLOAT_EQ(lin.y0, 0.015f);
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(machine.num_pol_pair, 2);
  EXPECT_EQ(machine.npols_gen, 4);
}

TEST_F(TemplatePreviews, TheMagnetIron5PreviewResetsTheBandOnAnEmptyModelOnly) {
  MachineParam& machine = *state().base.machine;
  machine.num_pol_pair = 2;
  machine.npols_gen = 4;
  control().coord_system = kCoordPolar;
  TplGeomState& tpl = ndchn_state().tpl;
  struct Case {
    int elements;
    float height_before, height_after;
    int marker_after;
  } cases[] = {{0, 0.002f, 0.006f, 0}, {5, 0.002f, 0.002f, 1}, {5, 0.0f, 0.006f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    db().db_counters[NUMEL] = c.elements;
    tpl.stator_rotor_present = {1, 1};
    tpl.airgap_height_ref = c.height_before;
    preview("Magnet Iron 5");
    EXPECT_EQ(tpl.stator_rotor_present[0], c.marker_after);
    EXPECT_EQ(tpl.stator_rotor_present[1], c.marker_after);
    EXPECT_FLOAT_EQ(tpl.airgap_height_ref, c.height_after);
    EXPECT_EQ(tpl.tpl_counts[2], 20);
    EXPECT_EQ(tpl.tpl_counts[3], 1);
  }
  db().db_counters[NUMEL] = 0;
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(machine.num_pol_pair, 2);
  EXPECT_EQ(machine.npols_gen, 4);
}

TEST_F(TemplatePreviews, WithTheCaptureOnTheStraightLinesGoIntoItAndTheRestToTheScreen) {
  const Counts screen = count(split_calls(preview("ROTOR_2")));
  DxfCaptureState& capture = dxf_capture();
  capture.dxf_capture_on = 1;
  capture.capacity = kMaxDxfEntities;
  const Counts captured_screen = count(split_calls(preview("ROTOR_2")));
  EXPECT_EQ(capture.entities.size(), 11u + 2u + 9u);
  for (const DxfEntity& e : capture.entities) EXPECT_EQ(e.kind, 'L');
  Counts expected = screen;
  expected.out_lines = expected.thin_lines = expected.dim_lines = 0;
  EXPECT_EQ(captured_screen, expected);
  capture.dxf_capture_on = 0;
  capture.entities.clear();
  capture.nodes.clear();
  capture.capacity = 0;
}

TEST_F(TemplatePreviews, WithGraphicsOffASketchDrawsNothing) {
  grf::view().graphics_on = 0;
  DxfCaptureState& capture = dxf_capture();
  capture.dxf_capture_on = 1;
  capture.capacity = kMaxDxfEntities;
  for (const std::string& name : kSketches) EXPECT_TRUE(preview(name).empty()) << name;
  EXPECT_TRUE(capture.entities.empty());
  capture.dxf_capture_on = 0;
  capture.capacity = 0;
}

TEST_F(TemplatePreviews, TwoCallsInARowGiveTheSamePicture) {
  for (const std::string& name : kSketches) EXPECT_EQ(preview(name), preview(name)) << name;
}

TEST_F(TemplatePreviews, MarkersComeFirstInRotorKs2AndLastInRotor3) {
  // The calls that draw something (the clear sets colours too).
  std::vector<Call> ks2;
  for (const Call& c : split_calls(preview("ROTOR_KS2")))
    if (!c.points.empty()) ks2.push_back(c);
  ASSERT_GT(ks2.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(kind_of(ks2[i]), Kind::kMarker) << i;
  EXPECT_NE(kind_of(ks2[6]), Kind::kMarker);
  const std::vector<Call> r3 = split_calls(preview("ROTOR_3"));
  // The title, then the eight markers before it, after every line and label.
  ASSERT_GT(r3.size(), 10u);
  EXPECT_EQ(r3.back().text, "Rotor 3");
  const std::size_t n = r3.size();
  for (std::size_t i = n - 9; i < n - 1; ++i) EXPECT_EQ(kind_of(r3[i]), Kind::kMarker) << i;
  EXPECT_NE(kind_of(r3[n - 10]), Kind::kMarker);
}

TEST_F(TemplatePreviews, StatorHoleAndMagnetOutlinesHaveTheirArcsAndLines) {
  struct Case {
    const char* name;
    int arcs, lines;  // thick, colour 8
  } cases[] = {
      {"STATOR_1", 5, 8},        {"STATOR_2", 3, 11},      {"HOLE_TEETH", 8, 8},
      {"STATOR_5", 7, 4},        {"STATOR_KW", 6, 20},     {"Magnet in Iron", 3, 77},
      {"Magnet-Sector", 7, 8},   {"Magnet-VAC", 14, 10},
  };
  for (const Case& c : cases) {
    const Counts n = count(split_calls(preview(c.name)));
    EXPECT_EQ(n.out_arcs + n.out_other, c.arcs) << c.name;
    EXPECT_EQ(n.out_lines, c.lines) << c.name;
  }
}

}  // namespace template_previews_test
}  // namespace quelm::model::previews
