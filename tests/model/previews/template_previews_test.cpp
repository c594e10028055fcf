// The template previews as the screen device receives them: the dispatch of the names, the
// frame every sketch shares, the texts, the geometry of the telling pieces, the template
// words two previews set, and the road of the lines through the DXF capture.
#include "model/previews/template_previews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_fixture.h"
#include "grf/grf_state.h"
#include "grf/view_state.h"
#include "grf/grf_zoom.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/db_node_chains.h"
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
  // Colour and width in force when the call was drawn. split_calls fills them from the log's
  // "color" and "lwidth" lines, and count sorts by them.
  int colour = 0, width = 0;
  // Marker positions are stored here too, so a marker call has a point without having a move or a
  // draw.
  std::vector<std::array<float, 2>> points;  // the move and draw points, in order
  // These tallies are the whole basis for telling a line from an arrow or an arc; see kind_of.
  int moves = 0, draws = 0, markers = 0;
  std::string text;
  std::array<float, 2> at{};  // where a text or marker stands
};

// A call's kind is inferred from its strokes and never logged as such. The two arc kinds differ in
// whether the radius runs linearly with the angle about the origin; kOther takes what matches no
// pattern.
enum class Kind { kLine, kArcOrigin, kArcOther, kArrow, kDimArrow, kMarker, kText, kOther };

// Radii about the origin that step linearly with the angle: an arc of draw_arc_polar.
bool about_origin(const Call& c) {
  // Reads front and back, so the call must hold at least one point; kind_of asks only for calls
  // with two or more draws.
  const auto& p = c.points;
  const auto r = [](const std::array<float, 2>& q) { return std::hypot(q[0], q[1]); };
  const auto a = [](const std::array<float, 2>& q) { return std::atan2(q[1], q[0]); };
  const double r0 = r(p.front()), r1 = r(p.back());
  double a0 = a(p.front()), a1 = a(p.back());
  // atan2 jumps from 180 to -180 degrees, so an end that seems to lie before the start is moved on
  // by one turn: an arc from 170 to -170 degrees is measured from 170 to 190. This takes the arc
  // as counter-clockwise.
  if (a1 < a0 - 1e-6) a1 += 2.0 * M_PI;
  for (const auto& q : p) {
    // Each inner point is unwrapped by the same rule as the end, otherwise its share of the sweep
    // would come out negative past the jump.
    double aq = a(q);
    if (aq < a0 - 1e-6) aq += 2.0 * M_PI;
    // Share of the sweep covered at this point. When both ends have the same angle it stays 0, and
    // every point must then have the starting radius.
    const double t = a1 > a0 ? (aq - a0) / (a1 - a0) : 0.0;
    // The radius may differ between the two ends as long as it changes evenly with the angle.
    // Halfway from r 22 to r 22.844 it must be 22.422, within 0.002 mm.
    if (std::fabs(r(q) - (r0 + t * (r1 - r0))) > 2e-6) return false;
  }
  return true;
}

// The order of the tests matters: a text also leaves a move behind and a marker a point, so both
// are recognised before the strokes are counted.
Kind kind_of(const Call& c) {
  if (!c.text.empty()) return Kind::kText;
  if (c.markers > 0) return Kind::kMarker;
  // One move and one draw make a straight line, so an arc of a single segment would be counted as
  // a line as well.
  if (c.draws == 1 && c.moves == 1) return Kind::kLine;
  if (c.draws == 3 && c.moves == 2) return Kind::kArrow;
  if (c.draws == 5 && c.moves == 4) return Kind::kDimArrow;
  // An arc is logged segment by segment, each with its own move and draw, which gives equal counts
  // of two or more. Arrows have fewer moves than draws and were taken out above.
  if (c.draws >= 2 && c.moves == c.draws) return about_origin(c) ? Kind::kArcOrigin : Kind::kArcOther;
  return Kind::kOther;
}

// Cuts the device log into calls. Each "color" line opens a new one, and the strokes, markers and
// text that follow are added to it until the next colour. Lines with other names, such as "window"
// or "clear", are passed over.
std::vector<Call> split_calls(const std::vector<std::string>& log) {
  std::vector<Call> out;
  // The width outlives the call it was set in: a new call starts with the last width seen, because
  // the log need not repeat it.
  int colour = 0, width = 0;
  for (const std::string& line : log) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name == "lwidth") {
      in >> width;
      // A width that arrives before the call's first point belongs to that call; a later one
      // counts from the next colour on. That keeps the closing "lwidth 0" from turning the last
      // drawn call into a thin one.
      if (!out.empty()) out.back().width = out.back().points.empty() ? width : out.back().width;
      continue;
    }
    if (name == "color") {
      in >> colour;
      // The values follow the order of the fields of Call; the width is the one carried over from
      // earlier lines.
      out.push_back({colour, width, {}, 0, 0, 0, {}, {}});
      continue;
    }
    // Strokes logged before the first colour have no call to belong to and are dropped.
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
      // Cut from the whole line, because a text may contain blanks that the stream would split at.
      // The prefix text ' takes 6 characters and the closing quote 1: for text 'D0' with 9
      // characters, 2 are kept from position 6.
      c.text = line.substr(6, line.size() - 7);
      // Without a preceding move there is no position to take, and back() on the empty list would
      // be undefined; the position then stays at zero.
      if (c.points.empty()) continue;
      c.at = c.points.back();
    }
  }
  return out;
}

// The counts of 24.102's table: outline arcs about the origin / lines / arcs about another
// centre; thin arcs / lines; dimension arcs / lines / single / double arrows; markers; texts.
struct Counts {
  // The fields stand in the order of the comment above, and the test tables fill them by position,
  // so a field added in the middle would shift every row.
  int out_arcs = 0, out_lines = 0, out_other = 0, thin_arcs = 0, thin_lines = 0, dim_arcs = 0,
      dim_lines = 0, arrows = 0, dim_arrows = 0, markers = 0, texts = 0;
  // Compares field by field, which lets a whole row of a table be checked with one EXPECT_EQ.
  bool operator==(const Counts&) const = default;
};

// Used by the test framework to print both sides of a failed comparison. The groups keep the order
// of the fields, so a printed row can be laid beside the table's row.
std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << c.out_arcs << "/" << c.out_lines << "/" << c.out_other << " " << c.thin_arcs << "/"
           << c.thin_lines << " " << c.dim_arcs << "/" << c.dim_lines << "/" << c.arrows << "/"
           << c.dim_arrows << " " << c.markers << " " << c.texts;
}

// Sorts each call by colour, width and kind. Texts and markers are counted in whatever colour they
// come; straight lines and arcs in a colour other than 8 or 4 are counted nowhere.
Counts count(const std::vector<Call>& calls) {
  Counts n;
  for (const Call& c : calls) {
    const Kind k = kind_of(c);
    // This exact width separates the outline from the thin pieces of the same colour 8.
    const bool thick = c.width == 16600;
    if (k == Kind::kText) ++n.texts;
    if (k == Kind::kMarker) ++n.markers;
    if (c.colour == 8 && thick) {
      // A comparison adds 1 when true and 0 when false. The outline keeps its two arc kinds apart,
      // while the thin and dimension arcs below are pooled.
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

// Common ground of the tests: a kernel with a logging device, and a helper that returns what one
// preview wrote to it.
class TemplatePreviews : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // Needed for anything to reach the device; the test with graphics off shows that the sketches
    // then log nothing.
    grf::view().graphics_on = 1;
    calls.clear();
  }
  // Returns a copy of the log, since the shared one is emptied at the next call. Two previews can
  // therefore be compared with each other in one statement.
  std::vector<std::string> preview(std::string_view name) {
    calls.clear();
    draw_template_preview(name);
    return calls;
  }
};

TEST_F(TemplatePreviews, DispatchFollowsTheTableByTheWholeNameIgnoringTrailingBlanks) {
  // Kept as the reference: the stator name must give the identical log, down to the title "Stator
  // 7", which is drawn last.
  const std::vector<std::string> rotor7 = preview("ROTOR_7");
  EXPECT_EQ(preview("STATOR_7"), rotor7);
  const auto titles = grf::test::logged_texts(rotor7);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.back().text, "Stator 7");
  EXPECT_EQ(preview("ROTOR_2       "), preview("ROTOR_2"));
  EXPECT_FALSE(preview("ROTOR_2").empty());
  // Near misses that must find no row: lower case, an empty name, one letter too many, and a
  // leading blank, which unlike trailing ones is not ignored.
  for (const char* none : {"rotor_2", "ROTOR_SR_ASYN", "", "ROTOR_2x", " ROTOR_2"})
    EXPECT_TRUE(preview(none).empty()) << none;

  // The table: 54 distinct names in the order of the comparison; its picture rows.
  const auto table = preview_table();
  ASSERT_EQ(table.size(), 54u);
  EXPECT_EQ(table.front().name, "Magnet Iron 2");
  EXPECT_EQ(table[27].name, "ROTOR_2");
  EXPECT_EQ(table.back().name, "Magnet_ebm1");
  // Doubles as the check for duplicates: a name already in the map when its row comes up has
  // occurred before.
  std::map<std::string_view, std::string_view> pictures;
  for (const PreviewRow& row : table) {
    EXPECT_EQ(pictures.count(row.name), 0u) << row.name;
    pictures[row.name] = row.picture;
    // A row has a sketch or a picture but not both; that it has at least one of them is checked in
    // EveryRowOfTheTableHasItsPreview.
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
  // Each window is a square: ROTOR_2 spans -12 to 10 across and 3 to 25 upward, 22 mm both ways.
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
    // The box as the sketch asked for it. The zoom window read by other tests is the one in force
    // on the screen.
    const grf::Window& w = grf::view().draw_param.prev_window;
    // The state holds metres and the table millimetres, so the tolerance of 1e-3 is one
    // micrometre.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i] * 1000.0f, c.window[i], 1e-3f) << i;
  }
}

// A fixed list of twenty names for the general tests below; the longer list taken from the table
// itself comes from all_sketches.
const std::vector<std::string> kSketches = {
    "Magnet Iron 3", "Magnet in Iron", "Magnet Iron 5", "Magnet-Sector", "STATOR_2",
    "ROTOR_7",       "Magnet-VAC",     "STATOR3_Linear", "ROTOR_ASYN",   "pm_motor_d",
    "ROTOR_KS2",     "ROTOR_KS3",      "ROTOR_2",        "ROTOR_3",      "STATOR_5",
    "STATOR_KW",     "ROTOR_5",        "ROTOR_1",        "STATOR_1",     "HOLE_TEETH"};

// Holds each sketch to the common frame: window, then clear, then the drawing, and a final width
// of 0 so that whatever is drawn next starts thin.
TEST_F(TemplatePreviews, EverySketchOpensWithWindowAndClearEndsThinAndLabelsInsideTheWindow) {
  for (const std::string& name : kSketches) {
    SCOPED_TRACE(name);
    const std::vector<std::string> log = preview(name);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "lwidth 0");
    // The window comes before anything is drawn, then the clear.
    std::size_t first_draw = 0;
    // Stops at the first line that draws. "textattr" also begins with "text", so setting the text
    // attributes already counts as drawing here.
    while (first_draw < log.size() && !log[first_draw].starts_with("draw") &&
           !log[first_draw].starts_with("text") && !log[first_draw].starts_with("marker"))
      ++first_draw;
    bool window = false, clear = false;
    for (std::size_t i = 0; i < first_draw; ++i) {
      window = window || log[i].starts_with("window");
      // The clear counts only once a window has been seen, so a clear that precedes the window
      // does not satisfy the test.
      clear = clear || (window && log[i] == "clear");
    }
    EXPECT_TRUE(window && clear);
    // Read after the preview, when it holds the window the sketch has set. The texts are checked
    // at their logged positions, strictly inside all four edges.
    const grf::Window& w = grf::grf_state().zoom_window;
    for (const auto& t : grf::test::logged_texts(log)) {
      EXPECT_TRUE(t.x > w[0] && t.x < w[1] && t.y > w[2] && t.y < w[3])
          << "\"" << t.text << "\" at " << t.x << " " << t.y;
    }
  }
}

TEST_F(TemplatePreviews, RotorSketchesHaveTheirCountsOfCallsByKind) {
  // Reading a row: ROTOR_2 has 3 outline arcs about the origin, 11 outline lines and no other
  // arcs, then 3 thin arcs and 2 thin lines, then 3 arcs, 9 lines, 3 single and 6 double arrows as
  // dimensions, no markers and 10 texts.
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
  // Keeps the order and any repeated text, so the last entry is the last text drawn; several tests
  // take the title from there.
  std::vector<std::string> out;
  for (const auto& t : grf::test::logged_texts(log)) out.push_back(t.text);
  return out;
}

bool contains(const std::vector<std::string>& v, const std::string& text) {
  // Compares whole texts, so leading blanks and letter case count and a part of a longer text does
  // not match.
  return std::find(v.begin(), v.end(), text) != v.end();
}

TEST_F(TemplatePreviews, TextsAreSpelledAsTheTemplatesShowThem) {
  // Each row names texts that must occur, in any order; further texts in the sketch do not disturb
  // the check.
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
    // Taken once per sketch, so that its texts are all looked up in the same drawing.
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
  // With no draw lines and the single closing width, the page is shown to be made of texts alone.
  EXPECT_TRUE(grf::test::logged_calls(log, "draw").empty());
  EXPECT_TRUE(grf::test::logged_calls(log, "lwidth").size() == 1u);  // the closing width 0
  EXPECT_EQ(texts[0].text, "Help for PM-Machine Dimensioning:");
  // The two escaped bytes are the UTF-8 form of the superscript two. The blank after them is
  // needed too: a hex escape runs on as long as hex digits follow.
  EXPECT_EQ(texts[2].text, "fsav = 12 - 300 kN/m\xC2\xB2 in a range of PN = 0.01 - 300 MVA");
  EXPECT_EQ(texts[14].text, "centerline: vertic:1 horiz: 2");
  const std::vector<Call> calls_by_colour = split_calls(log);
  // Colours of the calls that carry a text. The colours set while clearing the screen open calls
  // too, but without a text, and are left out.
  std::vector<int> colours;
  for (const Call& c : calls_by_colour)
    if (!c.text.empty()) colours.push_back(c.colour);
  EXPECT_EQ(colours, (std::vector<int>{1, 4, 5, 4, 5, 5, 4, 5, 4, 5, 5, 4, 5, 4, 5}));
  // Every line 2 mm below the one before it, the first at 134 mm (less half its height), all
  // of them inside the window.
  const grf::Window& w = grf::grf_state().zoom_window;
  // The positions compared are those after lowering by half the text height, so a slack of 0.1 mm
  // is allowed between neighbours.
  for (std::size_t i = 1; i < texts.size(); ++i) {
    EXPECT_LT(texts[i].y, texts[i - 1].y + 1e-4f);
    EXPECT_GT(texts[i].y, w[2]);
  }
  EXPECT_LT(texts[0].y, w[3]);
  // Measured between the second and third lines: 2 mm apart, with 0.2 mm of slack.
  EXPECT_NEAR(texts[1].y - texts[2].y, 0.002f, 2e-4f);
}

// The drawing calls of one kind and colour.
std::vector<Call> of_kind(const std::vector<Call>& calls, Kind k, int colour) {
  // Keeps the drawing order, which several tests index into. The calls are copied, so the result
  // stays valid when the list passed in was a temporary.
  std::vector<Call> out;
  for (const Call& c : calls)
    if (kind_of(c) == k && c.colour == colour) out.push_back(c);
  return out;
}

// The centre and sweep (degrees) of an arc polyline about another centre, from three points.
struct Circle {
  double x = 0, y = 0, r = 0;
};
// Finds the centre as the circumcentre of three vertices: the first and those one third and two
// thirds along. The last is not used, because on a full circle it coincides with the first and the
// three would no longer fix a circle.
Circle circle_of(const Call& c) {
  // The points alternate move, draw: the vertices are the moves and the last draw.
  std::vector<std::array<float, 2>> p;
  // Each segment begins where the one before it ended, so taking the moves and the final draw
  // lists every vertex once.
  for (std::size_t i = 0; i < c.points.size(); i += 2) p.push_back(c.points[i]);
  p.push_back(c.points.back());
  const auto& a = p.front();
  // For 36 segments there are 37 vertices, and 37 / 3 = 12 and 74 / 3 = 24 pick the ones at 120
  // and 240 degrees of a full circle. At least three vertices are needed, which the arc kinds have
  // by definition.
  const auto& b = p[p.size() / 3];
  const auto& q = p[2 * p.size() / 3];
  const double ax = a[0], ay = a[1], bx = b[0], by = b[1], cx = q[0], cy = q[1];
  // Four times the signed area of the triangle. It becomes zero for points on one line, which have
  // no circumcentre, so this must be called on real arcs.
  const double d = 2.0 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                     (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                     (cx * cx + cy * cy) * (bx - ax)) / d;
  // The radius is that of the three points used; on an arc whose radius changes along the way,
  // centre and radius are just a fit.
  return {ux, uy, std::hypot(bx - ux, by - uy)};
}
// Adds up the signed angle of each segment seen from the given centre, counter-clockwise positive.
// The difference between the two ends alone would give 0 for a full circle instead of 360.
double sweep_deg(const Call& c, double cx, double cy) {
  double total = 0.0;
  for (std::size_t i = 2; i <= c.points.size(); i += 2) {
    const auto& a = c.points[i - 2];
    const auto& b = c.points[i - 1];
    // Brought into the range of half a turn either way, so crossing the jump of atan2 costs
    // nothing: from 179 to -179 degrees reads -358 and becomes 2. Each segment must stay below 180
    // degrees for this.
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
  // The colour is filtered here but not the width, so this takes thick and thin arcs alike.
  const std::vector<Call> holes = of_kind(r5, Kind::kArcOther, 8);
  ASSERT_EQ(holes.size(), 2u);
  const std::vector<Call> centres = of_kind(r5, Kind::kMarker, 8);
  ASSERT_EQ(centres.size(), 2u);
  // In drawing order: the first circle has 8 mm and the second 6 mm, each paired with the marker
  // at the same index.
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
      // Thin arcs in the same colour are not part of the outline and are passed over.
      if (arc.width != 16600) continue;
      const Circle c = circle_of(arc);
      const double sweep = sweep_deg(arc, c.x, c.y);
      EXPECT_GT(sweep, 0.0) << name;
      EXPECT_LT(sweep, 180.0) << name;
    }
  }
  const std::vector<Call> asyn = of_kind(split_calls(preview("ROTOR_ASYN")), Kind::kArcOther, 8);
  ASSERT_EQ(asyn.size(), 5u);
  // Picked by drawing order among the five arcs, so a change in the order of the pieces would need
  // new indices here. The other two are not held to half a turn.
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
      // The absolute value of x catches the left and the right corner. At (1, 19.975) the distance
      // from the origin is the root of 1 + 399.0006, which is 20 mm within the tolerance.
      if (std::fabs(std::fabs(p[0]) - 0.001f) < 1e-6f && std::fabs(p[1] - 0.019975f) < 1e-6f) {
        EXPECT_NEAR(std::hypot(p[0], p[1]), 0.020, 1e-6);
        ++corners;
      }
    }
  }
  // Points are counted, not lines: one outline line ends at each corner, while the arcs meeting
  // there are not among the calls searched.
  EXPECT_EQ(corners, 2);
  // Magnet in Iron: the pole contour 100 mm on its axis (30 degrees), 96 mm at both edges.
  const std::vector<Call> mi = split_calls(preview("Magnet in Iron"));
  // Starting at zero makes the checks at the end fail when no point is found at the angle in
  // question.
  double on_axis = 0.0, at_x = 0.0, at_edge = 0.0;
  for (const Call& c : of_kind(mi, Kind::kLine, 8)) {
    if (c.width != 16600) continue;
    for (const auto& p : c.points) {
      const double r = std::hypot(p[0], p[1]), a = std::atan2(p[1], p[0]) * 180.0 / M_PI;
      // Leaves out the inner parts of the sketch, so that just the pole contour near 96 to 100 mm
      // remains.
      if (r < 0.095) continue;
      if (std::fabs(a - 30.0) < 1e-3) on_axis = r;
      // Other points may lie on the same edge line, so the outermost one is kept.
      if (std::fabs(a) < 1e-3) at_x = std::fmax(at_x, r);
      if (std::fabs(a - 60.0) < 1e-3) at_edge = std::fmax(at_edge, r);
    }
  }
  EXPECT_NEAR(on_axis, 0.100, 1e-6);
  EXPECT_NEAR(at_x, 0.096, 1e-6);
  EXPECT_NEAR(at_edge, 0.096, 1e-6);
}

TEST_F(TemplatePreviews, TheLinearStatorPreviewSetsItsTemplateWordsAndKeepsTheModel) {
  // Set to known values beforehand, so that the checks at the end show whether the preview left
  // the coordinate system and the machine's pole numbers as they were.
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
  // The origin of the sketch in metres, 10 mm across and 15 mm up.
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
  // The rows separate the two conditions: without elements both the height and the markers are
  // reset; with elements the height is replaced only where it was 0, and the markers stay.
  struct Case {
    int elements;
    float height_before, height_after;
    int marker_after;
  } cases[] = {{0, 0.002f, 0.006f, 0}, {5, 0.002f, 0.002f, 1}, {5, 0.0f, 0.006f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    // The counter alone is changed and no elements are stored, which is enough to make the model
    // look filled to the preview.
    db().db_counters[NUMEL] = c.elements;
    // Set again in each pass, because the pass with an empty model clears both.
    tpl.stator_rotor_present = {1, 1};
    tpl.airgap_height_ref = c.height_before;
    preview("Magnet Iron 5");
    EXPECT_EQ(tpl.stator_rotor_present[0], c.marker_after);
    EXPECT_EQ(tpl.stator_rotor_present[1], c.marker_after);
    EXPECT_FLOAT_EQ(tpl.airgap_height_ref, c.height_after);
    // These two counts are written whether or not the model is empty.
    EXPECT_EQ(tpl.tpl_counts[2], 20);
    EXPECT_EQ(tpl.tpl_counts[3], 1);
  }
  // Put back to zero, since no elements stand behind the count.
  db().db_counters[NUMEL] = 0;
  EXPECT_EQ(control().coord_system, kCoordPolar);
  EXPECT_EQ(machine.num_pol_pair, 2);
  EXPECT_EQ(machine.npols_gen, 4);
}

TEST_F(TemplatePreviews, WithTheCaptureOnTheStraightLinesGoIntoItAndTheRestToTheScreen) {
  // The reference is taken while the capture is still off, so it shows every line on the screen.
  const Counts screen = count(split_calls(preview("ROTOR_2")));
  DxfCaptureState& capture = dxf_capture();
  capture.dxf_capture_on = 1;
  capture.capacity = kMaxDxfEntities;
  const Counts captured_screen = count(split_calls(preview("ROTOR_2")));
  // The outline, thin and dimension lines of ROTOR_2, as its row in the table of counts gives
  // them: 22 in all.
  EXPECT_EQ(capture.entities.size(), 11u + 2u + 9u);
  for (const DxfEntity& e : capture.entities) EXPECT_EQ(e.kind, 'L');
  Counts expected = screen;
  // The lines must vanish from the screen, while arcs, arrows, markers and texts stay with
  // unchanged counts.
  expected.out_lines = expected.thin_lines = expected.dim_lines = 0;
  EXPECT_EQ(captured_screen, expected);
  // The capture is shared state; left on, it would swallow the lines of whatever test runs next.
  capture.dxf_capture_on = 0;
  capture.entities.clear();
  capture.nodes.clear();
  capture.capacity = 0;
}

TEST_F(TemplatePreviews, WithGraphicsOffASketchDrawsNothing) {
  grf::view().graphics_on = 0;
  DxfCaptureState& capture = dxf_capture();
  // Switched on although the screen is off, to show that the lines are not diverted into the
  // capture either.
  capture.dxf_capture_on = 1;
  capture.capacity = kMaxDxfEntities;
  for (const std::string& name : kSketches) EXPECT_TRUE(preview(name).empty()) << name;
  EXPECT_TRUE(capture.entities.empty());
  capture.dxf_capture_on = 0;
  capture.capacity = 0;
}

// Guards against state carried from one preview to the next, such as the zoom window or the
// template words that some previews set.
TEST_F(TemplatePreviews, TwoCallsInARowGiveTheSamePicture) {
  for (const std::string& name : kSketches) EXPECT_EQ(preview(name), preview(name)) << name;
}

TEST_F(TemplatePreviews, MarkersComeFirstInRotorKs2AndLastInRotor3) {
  // The calls that draw something (the clear sets colours too).
  std::vector<Call> ks2;
  // Calls without points are dropped first, otherwise the colours set by the clear would occupy
  // the leading places.
  for (const Call& c : split_calls(preview("ROTOR_KS2")))
    if (!c.points.empty()) ks2.push_back(c);
  ASSERT_GT(ks2.size(), 6u);
  // Six is the number of markers this sketch has in the table of counts, so none is left to come
  // later.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(kind_of(ks2[i]), Kind::kMarker) << i;
  EXPECT_NE(kind_of(ks2[6]), Kind::kMarker);
  const std::vector<Call> r3 = split_calls(preview("ROTOR_3"));
  // The title, then the eight markers before it, after every line and label.
  ASSERT_GT(r3.size(), 10u);
  EXPECT_EQ(r3.back().text, "Rotor 3");
  const std::size_t n = r3.size();
  // Counted from the end: the title is at n - 1, the eight markers at n - 9 to n - 2, and the call
  // before them must be something else. The size check above keeps n - 10 in range.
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
    // Both arc kinds are added together, since this table asks how many arcs the outline has and
    // not about which centre they run.
    EXPECT_EQ(n.out_arcs + n.out_other, c.arcs) << c.name;
    EXPECT_EQ(n.out_lines, c.lines) << c.name;
  }
}

}  // namespace template_previews_test
}  // namespace quelm::model::previews
namespace quelm::model::previews::template_previews_test {

// Every sketch of the table, the nineteen of the stator slots, rotor slots, holes and magnets
// among them.
std::vector<std::string> all_sketches() {
  // Follows the order of the table and includes names that share one drawing, such as ROTOR_7 and
  // STATOR_7. Two names are left out explicitly.
  std::vector<std::string> out;
  for (const PreviewRow& row : preview_table())
    if (row.sketch != nullptr && row.name != "Magnet+Reluct" && row.name != "Magnet_BG")
      out.emplace_back(row.name);
  return out;
}

// The logged texts with the point each was anchored at: the kernel gets the point lowered by
// half the text's height.
std::vector<grf::test::LoggedText> anchored_texts(const std::vector<std::string>& log) {
  std::vector<grf::test::LoggedText> out;
  float height = 0.0f;
  // Starts at 1 because each text takes its position from the line before it, which has to be the
  // move.
  for (std::size_t i = 1; i < log.size(); ++i) {
    // The second number of the line is the text height, and it holds until the next such line.
    if (log[i].starts_with("textattr")) height = grf::test::logged_numbers(log[i]).at(1);
    // The quote in the prefix keeps "textattr" lines from being read as texts.
    if (!log[i].starts_with("text '")) continue;
    const std::vector<float> at = grf::test::logged_numbers(log[i - 1]);
    // Undoes the lowering: a text logged at y 0.133 with a height of 0.002 was anchored at 0.134.
    out.push_back({at.at(0), at.at(1) + 0.5f * height, log[i].substr(6, log[i].size() - 7)});
  }
  return out;
}

TEST_F(TemplatePreviews, EveryRowOfTheTableHasItsPreview) {
  for (const PreviewRow& row : preview_table())
    EXPECT_TRUE(row.sketch != nullptr || !row.picture.empty()) << row.name;
  // Pins the size of the list, so that the tests looping over it cannot quietly cover fewer
  // sketches.
  EXPECT_EQ(all_sketches().size(), 42u);
}

// The outline of each sketch as its template's drawing lists it: thick black arcs and
// straight pieces (mirror pairs counted twice, pieces split where the drawing splits them).
TEST_F(TemplatePreviews, EveryOutlineHasTheArcsAndLinesOfItsDrawing) {
  struct Case {
    const char* name;
    int arcs, lines;
  } cases[] = {
      {"STATOR3_Linear", 6, 24},  {"Magnet Iron 3", 113, 25}, {"Magnet Iron 5", 2, 47},
      {"Magnet in Iron", 3, 77},  {"Magnet-Sector", 7, 8},    {"Magnet-VAC", 14, 10},
      {"STATOR_1", 5, 8},         {"STATOR_2", 3, 11},        {"HOLE_TEETH", 8, 8},
      {"STATOR_5", 7, 4},         {"STATOR_KW", 6, 20},       {"ROTOR_1", 2, 18},
      {"ROTOR_2", 3, 11},         {"ROTOR_3", 6, 11},         {"ROTOR_5", 12, 11},
      {"ROTOR_KS2", 8, 8},        {"ROTOR_KS3", 6, 8},        {"ROTOR_ASYN", 9, 8},
      {"STATOR_7", 8, 8},         {"pm_motor_d", 0, 0},
      {"STATOR_KS1", 10, 14},     {"STATOR_KS2", 10, 14},     {"STATOR_KS3", 10, 12},
      {"STATOR_BG", 8, 8},        {"STATOR_3", 10, 14},       {"STATOR_4", 6, 18},
      {"Stator_S41", 5, 12},      {"STATOR_ASYN", 6, 9},      {"ROTOR_4", 5, 13},
      {"ROTOR_8", 7, 9},          {"ROT_HSM", 17, 28},        {"HOLE_GENERAL", 7, 7},
      {"HOLE_MULTI", 14, 12},     {"M-Sector-Lin", 0, 49},    {"MAGNET_N", 4, 22},
      {"Magnet Iron 2", 113, 14}, {"Magnet Iron 4", 2, 39},   {"Magnet Iron V", 7, 32},
      {"MAGNET_SHELL", 8, 6},
  };
  // Records which sketches the table above covers, so that a new sketch without a row makes the
  // last loop fail. A name listed twice fails as well.
  std::map<std::string, int> seen;
  for (const Case& c : cases) {
    const Counts n = count(split_calls(preview(c.name)));
    EXPECT_EQ(n.out_arcs + n.out_other, c.arcs) << c.name;
    EXPECT_EQ(n.out_lines, c.lines) << c.name;
    ++seen[c.name];
  }
  // The three exceptions draw the same picture as STATOR_7, STATOR_3 and STATOR_4, which have
  // rows. With them the 39 rows account for all 42 sketches.
  for (const std::string& name : all_sketches())
    EXPECT_TRUE(seen.count(name) == 1 || name == "ROTOR_7" || name == "STA/ROT_3" ||
                name == "STA/ROT_4")
        << name;
}

TEST_F(TemplatePreviews, SlotRotorHoleAndMagnetSketchesHaveTheirWindowTitleAndTexts) {
  struct Case {
    const char* name;
    std::array<float, 4> window;  // x0, x1, y0, y1 in mm, computed by hand
    const char* title;            // the last text
    std::size_t texts;
  } cases[] = {
      {"STATOR_KS1", {-30, 34, 23, 87}, "Stator KS 1", 13},
      {"STATOR_KS2", {-30, 35, 22, 87}, "Stator KS 2", 12},
      {"STATOR_KS3", {-30, 34, 23, 87}, "Stator KS 3", 11},
      {"STATOR_BG", {-22, 13, 15, 50}, "Stator BG", 10},
      {"STATOR_3", {-20, 29, 19, 68}, "Input: B1, B2 or Tooth-width TW", 18},
      {"STATOR_4", {-20, 27, 21, 68}, "Generate as  Rotor slot: DO < DI", 16},
      {"Stator_S41", {-39, 35, 36, 110}, "Stator 41", 12},
      {"STATOR_ASYN", {-62, 62, 86, 210}, "ASYN Stator", 14},
      {"ROTOR_4", {-7, 4, 5, 16}, "Rotor 4", 14},
      {"ROTOR_8", {-8, 6.3597f, 0.6403f, 15}, "Rotor 8", 10},
      {"ROT_HSM", {-70, 51, 9, 130}, "Rotor HSM", 15},
      {"HOLE_GENERAL", {-23, 27, 90, 140}, "Hole General", 9},
      {"HOLE_MULTI", {-64, 7, 180, 251}, "Hole Multi", 11},
      {"MAGNET_N", {-0.6875f, 14, -0.6875f, 14}, "Magnets_New rotor", 7},
      {"Magnet Iron 2", {-8, 30, -3, 35}, "Magnet in Iron 2", 13},
      {"Magnet Iron 4", {470, 806, -16, 320}, "Magnet in Iron 4", 12},
      {"Magnet Iron V", {22, 128, -6, 100}, "Magnet in Iron V", 14},
      {"MAGNET_SHELL", {-54, 20, -7, 67}, "D", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> texts = texts_of(preview(c.name));
    const grf::Window& w = grf::view().draw_param.prev_window;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[i] * 1000.0f, c.window[i], 2e-3f) << i;
    // Also ensures that the list is not empty before its last entry is read.
    ASSERT_EQ(texts.size(), c.texts);
    // Only as many characters as the title has are compared, so the last text may go on after it.
    // MAGNET_SHELL has no title; its last text is the label "D".
    EXPECT_EQ(std::string(texts.back()).substr(0, std::string(c.title).size()), c.title);
  }
}

TEST_F(TemplatePreviews, TheLinearMagnetSketchKeepsTheWindowBeforeOnTheZoomHistory) {
  grf::GrfState& g = grf::grf_state();
  // Starts from an empty history, so a depth of 1 afterwards means that exactly one window was
  // pushed.
  g.zoom_stack_depth = 0;
  g.zoom_window = {0.1f, 0.5f, 0.2f, 0.5f};
  // A copy, because the preview replaces the window in place.
  const grf::Window before = g.zoom_window;
  const std::vector<std::string> log = preview("M-Sector-Lin");
  // The pictures are not drawn again: the window the kernel sets is the only one.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.starts_with("window"); }),
            2);
  // Must hold before the entry below is read.
  ASSERT_EQ(g.zoom_stack_depth, 1);
  EXPECT_EQ(g.zoom_stack[0], before);
  // The box asked for is square, 114 mm each way, and then goes through the same aspect fitting as
  // any window of the kernel.
  const grf::Window square = grf::frame_aspect({-0.004f, 0.110f, -0.020f, 0.094f});
  EXPECT_EQ(g.zoom_window, square);
  EXPECT_NEAR(g.zoom_window[2], -0.020f, 1e-6f);
  EXPECT_NEAR(g.zoom_window[3], 0.094f, 1e-6f);
  EXPECT_NEAR(g.zoom_window[0], -0.004f, 1e-6f);
  int status = 0;
  // Going back one step must bring back the earlier window, which shows that the entry on the
  // history is usable and not merely stored.
  grf::zoom_back(status);
  EXPECT_EQ(g.zoom_window, before);
  // The curved magnet top: symmetric about x = 30, meeting the magnet's sides at y 8.482.
  std::vector<std::array<float, 2>> ends;
  for (const Call& c : of_kind(split_calls(log), Kind::kLine, 8))
    for (const auto& p : c.points)
      if (std::fabs(std::fabs(p[0] - 0.030f) - 0.015f) < 1e-6f && p[1] > 0.008f && p[1] < 0.009f)
        ends.push_back(p);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(ends.empty());
  for (const auto& p : ends) EXPECT_NEAR(p[1], 0.008482f, 2e-6f);
  std::vector<std::array<float, 2>> top;
  for (const Call& c : of_kind(split_calls(log), Kind::kLine, 8))
    for (const auto& p : c.points)
      if (p[0] > 0.0149f && p[0] < 0.0451f && p[1] > 0.0084f && p[1] < 0.0121f) top.push_back(p);
  EXPECT_GT(top.size(), 30u);
  // For each point a partner at 60 - x with the same height is searched, as x = 30 is the axis:
  // the point at x 20 needs one at x 40.
  for (const auto& p : top) {
    bool mirrored = false;
    for (const auto& q : top)
      mirrored = mirrored || (std::fabs(q[0] - (0.060f - p[0])) < 2e-6f && std::fabs(q[1] - p[1]) < 2e-6f);
    EXPECT_TRUE(mirrored) << p[0] << " " << p[1];
  }
}

TEST_F(TemplatePreviews, PairedNamesShowOnePictureWhateverTheWindowBefore) {
  grf::GrfState& g = grf::grf_state();
  for (const auto& [a, b] : {std::pair{"STATOR_3", "STA/ROT_3"}, std::pair{"STATOR_4", "STA/ROT_4"}}) {
    // The two windows set here differ in size and position, so any part of a sketch that depended
    // on the window before would show up as a difference in the log.
    g.zoom_window = {-1.0f, 1.0f, -1.0f, 1.0f};
    const std::vector<std::string> first = preview(a);
    g.zoom_window = {0.3f, 0.4f, 0.0f, 0.1f};
    EXPECT_EQ(preview(b), first) << b;
    EXPECT_EQ(preview(a), first) << a;
  }
}

TEST_F(TemplatePreviews, SlotAndMagnetTextsAreSpelledAsTheTemplatesShowThem) {
  // Spelling is compared to the letter: "if SW < 0" has a leading blank in STATOR_3, and "Centers"
  // is capitalised in HOLE_MULTI but not in HOLE_GENERAL.
  struct Case {
    const char* name;
    std::vector<std::string> texts;
  } cases[] = {
      {"STATOR_3", {"Generate as  Rotor slot: DA < DI", "Generate as Stator slot: DA > DI",
                    "groove with Diameter SW", " if SW < 0", "1/2 TW", "2/3 AIRGAP"}},
      {"STATOR_4", {"Generate as  Rotor slot: DO < DI", "B3", "H4"}},
      {"M-Sector-Lin", {"Air gap heigth, input 2/3", "Air gap below magnet", "Surface magnet = 1",
                        "Flux concentration = 2", "D-Airgap/cos(pi*x/TP) - D-Airgap", "Br"}},
      {"ROTOR_8", {"1/2 BZ", "2/3 AIRGAP", "DRA", "DS", "HZ", "RZ"}},
      {"ROT_HSM", {"1/3 DELO", "BDNS", "TAUD", "HDNS"}},
      {"HOLE_GENERAL", {"R1 - R2 centers", "0.0 - R1-center"}},
      {"HOLE_MULTI", {"R1 - R2 Centers", "0.0 - R1-Center", "Distance Center of Holes", "Section"}},
      {"Magnet Iron 2", {"AIRGAP 1/cos(Richter)", "BS>0", "DE_FEM"}},
      {"Magnet Iron V", {"RI < RA", "ALPHA", "NM"}},
      {"STATOR_ASYN", {"HCUO1", "HZW1", "HCUU1", "HKR1", "BN1S"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = texts_of(preview(c.name));
    for (const std::string& t : c.texts) EXPECT_TRUE(contains(got, t)) << c.name << ": " << t;
  }
  // The caption of the surface magnets fills the sketch's 17-character text.
  const std::vector<std::string> n = texts_of(preview("MAGNET_N"));
  EXPECT_EQ(n.back(), "Magnets_New rotor");
  EXPECT_EQ(n.back().size(), 17u);
  // The shell magnet's labels after all its marks, in their order; no title.
  const std::vector<std::string> shell_log = preview("MAGNET_SHELL");
  // Compared as a complete list, so a missing, additional or reordered label fails here, unlike in
  // the loop above.
  EXPECT_EQ(texts_of(shell_log), (std::vector<std::string>{"H1", "H2", "E1", "B1", "Angle A4",
                                                            "R3", "R4", "R2", "RP", "R1", "D"}));
  // The first line beginning with "text", attributes included; from there to the end no line may
  // draw.
  const auto first_text = std::find_if(shell_log.begin(), shell_log.end(),
                                       [](const std::string& l) { return l.starts_with("text"); });
  EXPECT_TRUE(std::none_of(first_text, shell_log.end(),
                           [](const std::string& l) { return l.starts_with("draw"); }));
  // KS 3 marks no "H2"; KS 1 alone marks "BK".
  EXPECT_FALSE(contains(texts_of(preview("STATOR_KS3")), "H2"));
  EXPECT_TRUE(contains(texts_of(preview("STATOR_KS1")), "BK"));
  EXPECT_FALSE(contains(texts_of(preview("STATOR_KS2")), "BK"));
}

TEST_F(TemplatePreviews, EveryTextIsAnchoredInsideItsWindow) {
  for (const std::string& name : all_sketches()) {
    SCOPED_TRACE(name);
    const std::vector<std::string> log = preview(name);
    const grf::Window& w = grf::grf_state().zoom_window;
    // Checks the anchor points, before the lowering by half a height, and does so for every sketch
    // of the table's list.
    for (const auto& t : anchored_texts(log))
      EXPECT_TRUE(t.x > w[0] && t.x < w[1] && t.y > w[2] && t.y < w[3])
          << "\"" << t.text << "\" at " << t.x << " " << t.y;
  }
}

// The height labels of the induction rotor's slot stand just right of their dimensions (the
// double arrows at x = 43, the extension lines out to 46), each half-way up its own height.
TEST_F(TemplatePreviews, AsynRotorHeightLabelsStandBesideTheirDimensions) {
  // The spans join without a gap: each height begins where the one above it ends, from 204.99 down
  // to 112.
  struct Case {
    const char* label;
    double low, high;  // the levels the height spans, mm
  } cases[] = {{"HS2", 201.0, 204.99}, {"H32", 189.0, 201.0}, {"H42", 177.0, 189.0},
               {"H52", 162.0, 177.0},  {"H62", 122.0, 162.0}, {"H72", 112.0, 122.0}};
  const std::vector<grf::test::LoggedText> texts = anchored_texts(preview("ROTOR_ASYN"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto t = std::find_if(texts.begin(), texts.end(),
                                [&](const grf::test::LoggedText& l) { return l.text == c.label; });
    // Protects the two reads below from the end iterator when the label is missing.
    ASSERT_NE(t, texts.end());
    EXPECT_NEAR(t->x, 0.047, 1e-6);
    // Half the sum of the levels, turned from millimetres to metres in one factor: for HS2, 0.0005
    // * (201 + 204.99) = 0.202995.
    EXPECT_NEAR(t->y, 0.0005 * (c.low + c.high), 1e-5);
  }
}

TEST_F(TemplatePreviews, EveryNewSketchOpensWithItsWindowAndClearAndEndsThin) {
  for (const std::string& name : all_sketches()) {
    SCOPED_TRACE(name);
    const std::vector<std::string> log = preview(name);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "lwidth 0");
    // A second run must repeat the log line by line.
    EXPECT_EQ(preview(name), log);
    // This sketch works through the zoom history, which has its own test; it is held to the
    // closing width and the repeatability above but not to the order of the clear.
    if (name == "M-Sector-Lin") continue;
    const auto clear = std::find(log.begin(), log.end(), std::string("clear"));
    ASSERT_NE(clear, log.end());
    EXPECT_TRUE(std::none_of(log.begin(), clear, [](const std::string& l) {
      return l.starts_with("draw") || l.starts_with("text") || l.starts_with("marker");
    }));
  }
  // Done last, because from here on nothing is drawn; the setup switches the graphics on again for
  // the next test.
  grf::view().graphics_on = 0;
  for (const std::string& name : all_sketches()) EXPECT_TRUE(preview(name).empty()) << name;
}

// The centre of an arc polyline and its sweep, with its radius at both ends.
struct Sweep {
  // The fitted centre together with the fitted radius; the angle beside it is signed,
  // counter-clockwise positive.
  Circle c;
  double deg;
};
// Measures the sweep about the centre fitted from the arc itself, so no expected centre has to be
// given.
Sweep sweep_of(const Call& arc) {
  const Circle c = circle_of(arc);
  return {c, sweep_deg(arc, c.x, c.y)};
}

// Looks for an end point near the given place, in metres and with the tolerance applied to x and y
// separately.
bool has_point(const std::vector<Call>& calls, double x, double y, double tol = 2e-6) {
  for (const Call& c : calls)
    for (const auto& p : c.points)
      if (std::fabs(p[0] - x) < tol && std::fabs(p[1] - y) < tol) return true;
  return false;
}

TEST_F(TemplatePreviews, SlotGeometryFollowsTheTemplatesNumbers) {
  // KS: the R2 centres 55.6 - R2 from the axis; H spans 25.6 from the bore y 30.
  const std::array<std::pair<const char*, double>, 3> ks{
      {{"STATOR_KS1", 52.6}, {"STATOR_KS2", 53.0}, {"STATOR_KS3", 51.6}}};
  // With the slot bottom at 55.6 the three centres follow from R2 of 3.0, 2.6 and 4.0: 55.6 - 3.0
  // = 52.6, and so on.
  for (const auto& [name, centre] : ks) {
    SCOPED_TRACE(name);
    const std::vector<Call> calls = split_calls(preview(name));
    bool found = false;
    // One matching marker on the right half is enough; its distance from the origin is what is
    // checked, not its angle.
    for (const Call& c : of_kind(calls, Kind::kMarker, 8))
      found = found || (c.at[0] > 0.0f && std::fabs(std::hypot(c.at[0], c.at[1]) - centre * 1e-3) < 2e-6);
    EXPECT_TRUE(found);
    int spans = 0;
    for (const Call& c : of_kind(calls, Kind::kDimArrow, 4)) {
      // Start values beyond any coordinate of these sketches, so the first point replaces both.
      float lo = 1.0f, hi = -1.0f;
      for (const auto& p : c.points) {
        lo = std::fmin(lo, p[1]);
        hi = std::fmax(hi, p[1]);
      }
      // A double arrow counts when its lowest point is at 30 and its highest at 55.6; exactly one
      // dimension of the sketch may span that height.
      spans += std::fabs(lo - 0.030f) < 2e-6f && std::fabs(hi - 0.0556f) < 2e-6f;
    }
    EXPECT_EQ(spans, 1);
  }
  // BG: the tooth face from r 22 at the sector edge to 22.844 at the opening, on both sides.
  int faces = 0;
  for (const Call& c : of_kind(split_calls(preview("STATOR_BG")), Kind::kArcOrigin, 8)) {
    if (c.width != 16600) continue;
    const double r0 = std::hypot(c.points.front()[0], c.points.front()[1]);
    const double r1 = std::hypot(c.points.back()[0], c.points.back()[1]);
    // The smaller and the larger end radius are compared, because the two faces may be drawn in
    // opposite directions.
    faces += std::fabs(std::fmin(r0, r1) - 0.022) < 1e-6 && std::fabs(std::fmax(r0, r1) - 0.022844) < 1e-6;
  }
  EXPECT_EQ(faces, 2);
  // Both fillets of each side marked: four centres, eight arc ends.
  EXPECT_EQ(of_kind(split_calls(preview("STATOR_BG")), Kind::kMarker, 8).size(), 4u);
  // Colour tells the markers apart: centres are in colour 8, arc ends in colour 1, two for each of
  // the four fillets.
  EXPECT_EQ(of_kind(split_calls(preview("STATOR_BG")), Kind::kMarker, 1).size(), 8u);
  // Stator 41: the slot end sweeps 186.75 degrees about (0, 76); the left wedge corner is
  // sharp, the right one rounded about (4.467, 54.5).
  const std::vector<Call> s41 = split_calls(preview("Stator_S41"));
  std::vector<Sweep> s41_arcs;
  for (const Call& c : of_kind(s41, Kind::kArcOther, 8)) s41_arcs.push_back(sweep_of(c));
  // The arcs are read by index below, the slot end first and the wedge rounding second.
  ASSERT_EQ(s41_arcs.size(), 2u);
  EXPECT_NEAR(s41_arcs[0].c.x, 0.0, 1e-5);
  EXPECT_NEAR(s41_arcs[0].c.y, 0.076, 1e-5);
  EXPECT_NEAR(s41_arcs[0].deg, 186.75, 0.05);
  EXPECT_NEAR(s41_arcs[1].c.x, 0.004467, 1e-5);
  EXPECT_NEAR(s41_arcs[1].deg, 90.0, 0.5);
  // The rounded corner would be at (2.967, 56), 1.5 mm to the left of and above its centre (4.467,
  // 54.5). A line end is found at the mirrored place on the left but none there.
  EXPECT_TRUE(has_point(of_kind(s41, Kind::kLine, 8), -0.002967, 0.056));
  EXPECT_FALSE(has_point(of_kind(s41, Kind::kLine, 8), 0.002967, 0.056));
  // KS 3: the R1 arc passes from 4.12 to 4.58 from its centre on the axis.
  for (const Call& c : of_kind(split_calls(preview("STATOR_KS3")), Kind::kArcOther, 8)) {
    const auto& a = c.points.front();
    const auto& b = c.points.back();
    // Picks the arc by the distance of its first point from the centre (0, 35.039). A fitted
    // circle would not serve, since the radius grows along the arc.
    if (std::fabs(std::hypot(a[0], a[1] - 0.035039f) - 0.00412f) > 2e-5f) continue;
    EXPECT_NEAR(std::hypot(b[0], b[1] - 0.035039f), 0.00458, 2e-5);
  }
}

TEST_F(TemplatePreviews, RotorAndHoleGeometryFollowsTheTemplatesNumbers) {
  // ROT_HSM: a single marker, the cross at (0, 53); seven bar arcs of 300 degrees.
  const std::vector<Call> hsm = split_calls(preview("ROT_HSM"));
  const std::vector<Call> hsm_markers = of_kind(hsm, Kind::kMarker, 8);
  ASSERT_EQ(hsm_markers.size(), 1u);
  EXPECT_TRUE(of_kind(hsm, Kind::kMarker, 1).empty());
  EXPECT_NEAR(hsm_markers[0].at[0], 0.0f, 1e-7f);
  EXPECT_NEAR(hsm_markers[0].at[1], 0.053f, 1e-7f);
  int bars = 0;
  for (const Call& c : of_kind(hsm, Kind::kArcOther, 8)) {
    if (c.width != 16600) continue;
    const Sweep s = sweep_of(c);
    // The bars are recognised by their radius of 2 mm; other thick arcs of the outline are left
    // aside.
    if (std::fabs(s.c.r - 0.002) < 1e-5) {
      EXPECT_NEAR(s.deg, 300.0, 0.5);
      ++bars;
    }
  }
  EXPECT_EQ(bars, 7);
  // ROTOR_4: one arrow at 78 degrees onto the rotor surface serves "DR" and "2/3 AIRGAP";
  // the height "H1" has no line between its arrows.
  const std::vector<Call> r4 = split_calls(preview("ROTOR_4"));
  int on_surface = 0;
  for (const Call& c : of_kind(r4, Kind::kArrow, 4)) {
    // The second point is the end of the arrow's first stroke, its tip. It must be on r 13 at 78
    // degrees.
    const auto& tip = c.points[1];
    on_surface += std::fabs(std::hypot(tip[0], tip[1]) - 0.013f) < 2e-6f &&
                  std::fabs(std::atan2(tip[1], tip[0]) * 180.0 / M_PI - 78.0) < 1e-3;
  }
  // Exactly one, since two labels share this arrow and a second one would be drawn on top of it.
  EXPECT_EQ(on_surface, 1);
  // No dimension line may have both ends at x -2.507, where the arrows of this height stand.
  for (const Call& c : of_kind(r4, Kind::kLine, 4))
    EXPECT_FALSE(std::fabs(c.points[0][0] + 0.002507f) < 1e-6f && std::fabs(c.points[1][0] + 0.002507f) < 1e-6f);
  // ROTOR_8: the R2 arc's distance from its centre shrinks from 0.5 to 0.43 along it.
  bool r2 = false;
  for (const Call& c : of_kind(split_calls(preview("ROTOR_8")), Kind::kArcOther, 8)) {
    const auto d = [](const std::array<float, 2>& p) { return std::hypot(p[0] - 0.000981f, p[1] - 0.006223f); };
    // In drawing order the arc begins at the small distance, 0.43, and ends at 0.5, both measured
    // from the centre (0.981, 6.223).
    if (std::fabs(d(c.points.back()) - 0.0005f) < 1e-5f && std::fabs(d(c.points.front()) - 0.00043f) < 1e-5f) r2 = true;
  }
  EXPECT_TRUE(r2);
  // HOLE_MULTI: three holes of four lines and four arcs, joined by two arcs at r 200.090.
  const std::vector<Call> hm = split_calls(preview("HOLE_MULTI"));
  const std::vector<Call> joins = of_kind(hm, Kind::kArcOrigin, 8);
  ASSERT_EQ(joins.size(), 2u);
  for (const Call& c : joins)
    for (const auto& p : c.points) EXPECT_NEAR(std::hypot(p[0], p[1]), 0.200090, 2e-6);
  // Three holes with four corner arcs each; with the two joining arcs they make up the 14 arcs of
  // the outline table.
  EXPECT_EQ(of_kind(hm, Kind::kArcOther, 8).size(), 12u);
  // Its section frame in colour 1.
  EXPECT_EQ(of_kind(hm, Kind::kLine, 1).size(), 4u);
}

TEST_F(TemplatePreviews, MagnetGeometryFollowsTheTemplatesNumbers) {
  // Magnet Iron 2: the pole surface r 30 on its axis, r 26.14 at both ends, 56 steps a side.
  const std::vector<Call> m2 = split_calls(preview("Magnet Iron 2"));
  // The start values lie far from the expected radii, so an end that is never met makes its check
  // fail.
  double on_axis = 0.0, lo_end = 1.0, hi_end = 0.0;
  int steps = 0;
  for (const Call& c : of_kind(m2, Kind::kArcOrigin, 8)) {
    // A surface step has 29 segments and therefore 58 points, which separates it from the other
    // arcs about the origin.
    if (c.width != 16600 || c.points.size() != 58u) continue;
    ++steps;
    for (const auto& p : c.points) {
      const double a = std::atan2(p[1], p[0]) * 180.0 / M_PI, r = std::hypot(p[0], p[1]);
      if (std::fabs(a - 45.0) < 1e-4) on_axis = r;
      // One side covers 56 * 0.6585 = 36.876 degrees, so the ends are at 8.124 and 81.876 degrees
      // around the axis at 45.
      if (std::fabs(a - (45.0 - 56 * 0.6585)) < 1e-3) lo_end = r;
      if (std::fabs(a - (45.0 + 56 * 0.6585)) < 1e-3) hi_end = r;
    }
  }
  EXPECT_EQ(steps, 112);
  EXPECT_NEAR(on_axis, 0.030, 1e-6);
  EXPECT_NEAR(lo_end, 0.02614, 1e-5);
  EXPECT_NEAR(hi_end, 0.02614, 1e-5);
  // Magnet Iron 4: the magnet's three pieces equally long, 60.9 along each side.
  const std::vector<Call> m4 = split_calls(preview("Magnet Iron 4"));
  int pieces = 0;
  for (const Call& c : of_kind(m4, Kind::kLine, 8)) {
    const double len = std::hypot(c.points[1][0] - c.points[0][0], c.points[1][1] - c.points[0][1]);
    // Counted by length alone, within 0.05 mm: three pieces on each of three sides give the nine
    // expected.
    pieces += std::fabs(len - 0.0609) < 5e-5;
  }
  EXPECT_EQ(pieces, 9);  // both sides of the magnet and the layer
  // Magnet Iron V: the outline mirror-symmetric about 30 degrees.
  const std::vector<Call> mv = split_calls(preview("Magnet Iron V"));
  std::vector<std::array<float, 2>> pts;
  // Rounded corners about other centres are left out; lines and arcs about the origin are enough
  // to carry the symmetry.
  for (const Call& c : mv)
    if (c.colour == 8 && c.width == 16600 && (kind_of(c) == Kind::kLine || kind_of(c) == Kind::kArcOrigin))
      for (const auto& p : c.points) pts.push_back(p);
  ASSERT_GT(pts.size(), 60u);
  for (const auto& p : pts) {
    const double r = std::hypot(p[0], p[1]), a = std::atan2(p[1], p[0]);
    // Mirroring about 30 degrees turns an angle a into 60 - a at the same radius, so a point at 10
    // degrees needs a partner at 50.
    const double mx = r * std::cos(M_PI / 3.0 - a), my = r * std::sin(M_PI / 3.0 - a);
    bool found = false;
    for (const auto& q : pts) found = found || (std::fabs(q[0] - mx) < 3e-6 && std::fabs(q[1] - my) < 3e-6);
    EXPECT_TRUE(found) << p[0] << " " << p[1];
  }
  // MAGNET_SHELL: the outer surface about (0, -3.892) touches r 35 at 45.90 and 134.10
  // degrees and passes (0, 34).
  bool surface = false;
  for (const Call& c : of_kind(split_calls(preview("MAGNET_SHELL")), Kind::kArcOther, 8)) {
    const Circle k = circle_of(c);
    // The surface is found by the height of its centre; the flag set next makes the test fail if
    // no arc has it.
    if (std::fabs(k.y + 0.003892) > 1e-5) continue;
    surface = true;
    const auto& a = c.points.front();
    const auto& b = c.points.back();
    EXPECT_NEAR(std::hypot(a[0], a[1]), 0.035, 2e-6);
    EXPECT_NEAR(std::atan2(a[1], a[0]) * 180.0 / M_PI, 45.90, 1e-3);
    EXPECT_NEAR(std::atan2(b[1], b[0]) * 180.0 / M_PI, 134.10, 1e-3);
    // The radius and the top agree: 37.892 from a centre at -3.892 reaches y = 34.
    EXPECT_NEAR(k.r, 0.037892, 1e-5);
    double top = 0.0;
    for (const auto& p : c.points) top = std::fmax(top, p[1]);
    EXPECT_NEAR(top, 0.034, 2e-6);
  }
  EXPECT_TRUE(surface);
}

TEST_F(TemplatePreviews, SurfaceMagnetsDrawTheModelFirstOnlyWhenItHasNodeChains) {
  // The reference log from an empty model. It opens directly with the window, so nothing is drawn
  // ahead of the sketch.
  const std::vector<std::string> empty = preview("MAGNET_N");
  EXPECT_EQ(empty.front().rfind("window", 0), 0u) << empty.front();
  // A node chain in the model, taken out again afterwards.
  const std::unique_ptr<ModelDb> saved = db().clone();
  const int with_nodes = control().ndchn_with_nodes;
  control().ndchn_with_nodes = 1;
  // One straight chain from (0.3, 0.2) to (0.3, 0.25), far larger than the sketch.
  std::array<float, 2> x{0.3f, 0.3f}, y{0.2f, 0.25f};
  int status = 0;
  store_ndchn_geom(x, y, 2, 0, 8, status);
  // Without a stored chain the comparison below would say nothing.
  ASSERT_EQ(get_numnc(), 1);
  const std::vector<std::string> with_model = preview("MAGNET_N");
  // The model first, then the sketch from its window and clear on, the same as without it.
  const auto after_clear = [](const std::vector<std::string>& log) {
    // Searches from the end, as the model's own drawing may contain a clear as well. The base of
    // the reverse iterator is one past the match, so two steps back give the line before the
    // clear, the window. The log must contain both.
    const auto clear = std::find(log.rbegin(), log.rend(), std::string("clear"));
    return std::vector<std::string>(clear.base() - 2, log.end());
  };
  const std::vector<std::string> sketch = after_clear(with_model);
  // The model's drawing comes before the sketch's window.
  ASSERT_GT(with_model.size(), empty.size());
  EXPECT_NE(with_model.front(), empty.front());
  EXPECT_EQ(sketch, after_clear(empty));
  // For the empty model the part from the window on is the entire log.
  EXPECT_EQ(sketch.size(), empty.size());
  // Model and flag are both put back, as they are shared with the tests that follow.
  db().assign(*saved);
  control().ndchn_with_nodes = with_nodes;
}

TEST_F(TemplatePreviews, WithTheCaptureOnOnlyTheStraightLinesOfTheLineRoutineAreCaptured) {
  DxfCaptureState& capture = dxf_capture();
  // The two numbers split the outline by route: STATOR_KS1 sends its 14 outline lines into the
  // capture and leaves none on the screen, while MAGNET_N keeps its 22 on the screen and captures
  // nothing.
  struct Case {
    const char* name;
    int outline_on_screen;  // thick black straight pieces still on the screen
    std::size_t captured;   // outline, thin, dimension and frame lines through draw_line_dxf
  } cases[] = {{"MAGNET_N", 22, 0},
               {"Magnet Iron 4", 39, 2 + 2},
               {"STATOR_KS1", 0, 14 + 2 + 14},
               {"HOLE_MULTI", 0, 12 + 10 + 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture.dxf_capture_on = 1;
    capture.capacity = kMaxDxfEntities;
    // Each sketch starts with an empty list, so the count is its own and not a running total.
    capture.entities.clear();
    const Counts captured = count(split_calls(preview(c.name)));
    EXPECT_EQ(captured.out_lines, c.outline_on_screen);
    EXPECT_EQ(capture.entities.size(), c.captured);
    // Switched off within the loop, so every pass begins from the same state and the last leaves
    // the capture as it was found.
    capture.dxf_capture_on = 0;
    capture.entities.clear();
    capture.nodes.clear();
    capture.capacity = 0;
  }
}

}  // namespace quelm::model::previews::template_previews_test
