// The drawing of windings and current-direction marks, seen through the logging screen device:
// which subregions get a mark, which way the mark points, the labels and where they stand, the
// mean winding radius, and the marks of single superelements.
#include "model/draw/winding_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "grf/view_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db_test_helpers.h"
#include "model/draw/direction_symbol.h"
#include "model/draw/draw_primitives.h"
#include "model/drawing_fixture.h"

namespace quelm::model::winding_drawing_test {

using test::add_chain;
using test::add_element;
using test::add_node;
using test::add_se;

constexpr float kView = test::kDrawingView;
// Radius of the direction symbol in the test window: 0.0033 x (0.8 x 0.2 + 0.2).
constexpr float kSymbolRadius = 0.0033f * (0.8f * 2 * kView + 2 * kView);

// A meshed square superelement of half-width h about (cx, cy); its label point is (cx, cy).
int add_square_se(float cx, float cy, float h = 0.004f) {
  const int a = add_node(cx - h, cy - h), b = add_node(cx + h, cy - h);
  const int c = add_node(cx + h, cy + h), d = add_node(cx - h, cy + h);
  const int se = add_se(7);
  add_element(2, se, {a, b, c, d});
  const std::vector<std::int32_t> chains{add_chain(a, b), add_chain(b, c), add_chain(c, d),
                                         add_chain(d, a)};
  writ_se_ndchn(se, chains);
  return se;
}

int add_subregion(int se, int curdir, int kind = 1, int colour = 0) {
  int sr = 0;
  nxt_srkey(sr);
  SrFields f;
  f.type = kind;
  f.col = colour;
  f.curdir = curdir;
  writ_sr(sr, f);
  add_se_to_sr(sr, se);
  return sr;
}

// A winding whose subregions each hold one square superelement at the points given.
int add_winding(const std::vector<std::pair<float, float>>& points, int curdir = 1,
                WbFields fields = {}, int kind = 1) {
  int wb = 0;
  nxt_wbkey(wb);
  writ_wb(wb, fields);
  for (const auto& [x, y] : points) add_sr_to_wb(wb, add_subregion(add_square_se(x, y), curdir, kind));
  return wb;
}

struct Label {
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
};

class WindingDrawing : public test::DrawingTest {
 protected:
  // The centres of the direction symbols: the circle starts at (x + R, y) after the thick pen.
  std::vector<std::pair<float, float>> symbol_centres() const {
    std::vector<std::pair<float, float>> out;
    bool thick = false;
    for (const std::string& c : calls) {
      float a = 0, b = 0;
      if (c == "lwidth 18000") thick = true;
      if (thick && std::sscanf(c.c_str(), "move %f %f", &a, &b) == 2) {
        out.emplace_back(a - kSymbolRadius, b);
        thick = false;
      }
    }
    return out;
  }
  std::vector<Label> labels() const {
    std::vector<Label> out;
    float x = 0, y = 0;
    for (const std::string& c : calls) {
      std::sscanf(c.c_str(), "move %f %f", &x, &y);
      if (c.starts_with("text '")) out.push_back({c.substr(6, c.size() - 7), x, y});
    }
    return out;
  }
  // The shape of each direction symbol: 'x' the cross, 'o' the dot, ' ' the circle alone.
  std::string symbol_shapes() const {
    std::string out;
    int moves = -1;  // -1: outside a symbol
    bool fill = false;
    for (const std::string& c : calls) {
      if (c == "lwidth 18000") {
        moves = 0;
        fill = false;
      } else if (moves >= 0 && c.starts_with("move")) {
        ++moves;
      } else if (moves >= 0 && c.starts_with("fill")) {
        fill = true;
      } else if (moves >= 0 && c == "lwidth 0") {
        out += fill ? 'o' : (moves == 3 ? 'x' : ' ');
        moves = -1;
      }
    }
    return out;
  }
  // Where draw_text_at puts a winding label at (x, y).
  Label label_at(float x, float y, const std::string& text) {
    std::vector<std::string> saved;
    saved.swap(calls);
    draw_text_at(x, y, text, 1.2f, 8);
    const std::vector<Label> got = labels();
    calls.swap(saved);
    return got.empty() ? Label{} : got.front();
  }
  void expect_label(const Label& got, const Label& want) {
    EXPECT_EQ(got.text, want.text);
    EXPECT_NEAR(got.x, want.x, 1e-6) << want.text;
    EXPECT_NEAR(got.y, want.y, 1e-6) << want.text;
  }
};

TEST_F(WindingDrawing, OneWindingKeepsTheMeanRadiusZeroAndItsLabelsInPlace) {
  grf::view().wdg_mean_radius = 0.3;
  add_winding({{0.05f, 0.0f}, {0.0f, 0.08f}});

  draw_windings(1);

  EXPECT_EQ(grf::view().wdg_mean_radius, 0.0);
  const std::vector<Label> got = labels();
  ASSERT_EQ(got.size(), 2u);
  expect_label(got[0], label_at(0.05f, 0.0f, "1"));
  expect_label(got[1], label_at(0.0f, 0.08f, "1"));
}

TEST_F(WindingDrawing, LabelsMoveOutwardsAgainstTheMeanRadiusOfTheInnerWindings) {
  // The first winding lies on radius 0.05: the mean radius; the last winding does not count.
  add_winding({{0.05f, 0.0f}, {0.0f, 0.05f}});
  add_winding({{0.08f, 0.0f}});

  draw_windings(1);

  EXPECT_NEAR(grf::view().wdg_mean_radius, 0.05, 1e-6);
  const float shift = 0.032f * 0.8f * 2 * kView;
  const std::vector<Label> got = labels();
  ASSERT_EQ(got.size(), 3u);
  expect_label(got[0], label_at(0.05f, 0.0f, "1"));
  expect_label(got[1], label_at(0.0f, 0.05f, "1"));
  expect_label(got[2], label_at(0.08f + shift, 0.0f, "2"));
}

TEST_F(WindingDrawing, BoundariesOffMarksOnlyTheLastSubregionOfAWinding) {
  struct Case {
    int boundaries_off;
    std::size_t marks;
    bool boundaries;
  };
  const Case cases[] = {{0, 3, true}, {1, 1, false}};
  WbFields f;
  f.col = 5;
  add_winding({{0.05f, 0.0f}, {0.0f, 0.05f}, {-0.05f, 0.0f}}, 1, f);
  for (const Case& c : cases) {
    calls.clear();
    grf::view().wdg_mark_once = c.boundaries_off;

    draw_windings(1);

    const auto centres = symbol_centres();
    ASSERT_EQ(centres.size(), c.marks) << c.boundaries_off;
    EXPECT_NEAR(centres.back().first, -0.05f, 1e-6);
    EXPECT_NEAR(centres.back().second, 0.0f, 1e-6);
    // The boundaries: the superelements filled in the winding's colour and outlined.
    EXPECT_EQ(count("polygattr 1 1 5") > 0, c.boundaries) << c.boundaries_off;
    // Every subregion keeps its asterisk in colour 1 at its label point.
    EXPECT_EQ(count("symbol 3"), 3) << c.boundaries_off;
  }
}

TEST_F(WindingDrawing, LabelIsTheWindingNumberUpTo999) {
  struct Case {
    int number;
    const char* label;  // nullptr: no label drawn
    bool mark;
  };
  const Case cases[] = {{7, "7", true}, {99, "99", true}, {1000, nullptr, true}, {0, nullptr, false}};
  const int sr = add_subregion(add_square_se(0.03f, 0.02f), 1);
  for (const Case& c : cases) {
    calls.clear();
    draw_sr_polarization(sr, 1, c.number);
    const std::vector<Label> got = labels();
    if (c.label != nullptr) {
      ASSERT_EQ(got.size(), 1u) << c.number;
      EXPECT_EQ(got[0].text, c.label);
    } else {
      EXPECT_TRUE(got.empty()) << c.number;
    }
    EXPECT_EQ(symbol_centres().size(), c.mark ? 1u : 0u) << c.number;
  }
}

TEST_F(WindingDrawing, MarkDirectionFollowsTheCoSystemAndTheExcitation) {
  struct Case {
    int coord;
    int curdir;
    bool by_excitation;  // draw_wdg_direction, else draw_wdg_polarization
    int kind;            // of the subregion
    float cur_re;        // the winding's current pair (kinds 1, 3, 5, 6)
    float volt_re;       // and its voltage pair (the other kinds)
    char shape;
  };
  const Case cases[] = {
      {kCoordCartesian, 1, false, 1, 0.0f, 0.0f, 'o'},
      {kCoordRz, 1, false, 1, 0.0f, 0.0f, 'x'},
      {kCoordCartesian, -1, false, 1, 0.0f, 0.0f, 'x'},
      {kCoordRz, 1, true, 1, -2.0f, 3.0f, 'o'},  // a negative current turns the mark
      {kCoordRz, 1, true, 2, -2.0f, 3.0f, 'x'},  // kind 2 takes the second pair
      {kCoordRz, 1, true, 5, 2.0f, -3.0f, 'x'},
      {kCoordRz, 1, true, 1, 0.0f, 0.0f, ' '},   // no excitation: the circle alone
  };
  for (const Case& c : cases) {
    control().coord_system = c.coord;
    WbFields f;
    f.cur_re = c.cur_re;
    f.volt_re = c.volt_re;
    const int wb = add_winding({{0.03f, 0.02f}}, c.curdir, f, c.kind);
    calls.clear();

    if (c.by_excitation) {
      draw_wdg_direction(wb);
    } else {
      draw_wdg_polarization(wb);
    }

    EXPECT_EQ(symbol_shapes(), std::string(1, c.shape))
        << c.coord << " " << c.curdir << " " << c.by_excitation << " " << c.kind;
  }
}

// The list marks every subregion it is given, whatever the winding drawing's mark-once
// switch, and only the first sign counts.
TEST_F(WindingDrawing, AListOfSubregionsIsMarkedWholeByTheFirstSign) {
  struct Case {
    int sign_re, sign_im;
    const char* shapes;
  };
  const Case cases[] = {{1, 0, "ooo"}, {-1, 1, "xxx"}, {0, 1, "   "}, {0, 0, "   "}};
  std::vector<std::int32_t> list;
  for (float x : {0.05f, 0.0f, -0.05f}) list.push_back(add_subregion(add_square_se(x, 0.02f), 1));
  grf::view().wdg_mark_once = 1;
  for (const Case& c : cases) {
    calls.clear();
    draw_sr_list_polar(list, c.sign_re, c.sign_im, 3);
    EXPECT_EQ(symbol_shapes(), c.shapes) << c.sign_re << " " << c.sign_im;
    const std::vector<Label> got = labels();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].text, "3");
  }
}

TEST_F(WindingDrawing, SingleSuperelementMarkByValueColourAndBackground) {
  struct Case {
    float value;
    int colour;
    int background;
    int plot26;
    int drawn;  // 0: nothing drawn
    bool cross;
  };
  const Case cases[] = {
      {1e-11f, 3, 7, 0, 0, false},  // too small a value draws nothing
      {1.0f, 8, 16, 0, 7, false},   // black asked: white; a positive value is the dot outside r-z
      {-1.0f, 3, 7, 0, 8, true},
      {1.0f, 8, 8, 0, 7, false},
      {1.0f, 2, 7, 1, 3, false},    // the 26-level colour plot wins
  };
  const int se = add_square_se(0.03f, 0.02f);
  for (const Case& c : cases) {
    calls.clear();
    grf::view().background_colour = c.background;
    grf::view().colour_plot_26 = c.plot26;

    draw_se_current_mark(se, c.value, c.colour);

    const std::string what = std::to_string(c.value) + " " + std::to_string(c.colour);
    if (c.drawn == 0) {
      EXPECT_TRUE(calls.empty()) << what;
      continue;
    }
    ASSERT_FALSE(calls.empty()) << what;
    EXPECT_EQ(calls.front(), "color " + std::to_string(c.drawn)) << what;
    const auto centres = symbol_centres();
    ASSERT_EQ(centres.size(), 1u) << what;
    EXPECT_NEAR(centres[0].first, 0.03f, 1e-6) << what;
    EXPECT_NEAR(centres[0].second, 0.02f, 1e-6) << what;
    EXPECT_EQ(symbol_shapes(), c.cross ? "x" : "o") << what;
  }
}

TEST_F(WindingDrawing, DirectionSymbolShapesAndColourTable) {
  struct Case {
    int direction;
    char shape;
  };
  const Case cases[] = {{1, 'x'}, {-1, 'o'}, {0, ' '}, {5, ' '}};
  grf::view().colour_table[2] = 12;
  for (const Case& c : cases) {
    calls.clear();
    draw_dir_symbol(0.01f, 0.02f, c.direction, 3);
    EXPECT_EQ(calls.front(), "color 12") << c.direction;
    EXPECT_EQ(symbol_shapes(), std::string(1, c.shape)) << c.direction;
    const auto centres = symbol_centres();
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR(centres[0].first, 0.01f, 1e-6);
    EXPECT_NEAR(centres[0].second, 0.02f, 1e-6);
    EXPECT_EQ(calls.back(), "lwidth 0") << c.direction;
  }
}

TEST_F(WindingDrawing, DirectionSymbolIsDrawnInBlackWhateverItsColour) {
  for (const int direction : {1, -1, 0}) {
    calls.clear();
    draw_dir_symbol(0.01f, 0.02f, direction, 3);
    const auto first_move = std::find_if(calls.begin(), calls.end(),
                                         [](const std::string& c) { return c.starts_with("move"); });
    ASSERT_NE(first_move, calls.end()) << direction;
    const auto colour = std::find_if(std::make_reverse_iterator(first_move), calls.rend(),
                                     [](const std::string& c) { return c.starts_with("color "); });
    ASSERT_NE(colour, calls.rend()) << direction;
    EXPECT_EQ(*colour, "color 8") << direction;
  }
}

TEST_F(WindingDrawing, NothingIsDrawnWhileGraphicsAreOff) {
  const int wb = add_winding({{0.05f, 0.0f}});
  add_winding({{0.0f, 0.05f}});
  grf::view().graphics_on = 0;
  grf::view().wdg_mean_radius = 0.2;
  draw_windings(1);
  draw_windings(2);
  draw_wdg_polar_all(1);
  draw_se_current_mark(1, 1.0f, 3);
  draw_dir_symbol(0.0f, 0.0f, 1, 3);
  draw_sr_polarization(1, 1, wb);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(grf::view().wdg_mean_radius, 0.2);
}

}  // namespace quelm::model::winding_drawing_test
