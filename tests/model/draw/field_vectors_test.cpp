// Magnetisation arrows: magnets of two strengths share one scale, a uniform superelement gets
// one thick arrow at its centre, an arrow shorter than its head is all head, a point arrow
// keeps a fixed head beyond unit length; and the material picture's mark and groups.
#include "model/draw/field_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/work_control.h"
#include "base/control_state.h"
#include "model/draw/material_picture.h"
#include "model/grid_mesh.h"
#include "model/model_drawing_fixture.h"

namespace quelm::model::field_vectors_test {
namespace {

using drawing_test::Call;
using drawing_test::ModelDrawingTest;
using test::make_grid;

// The arrows drawn: each a move and five draws; its length from its base to its tip (point 4).
std::vector<float> arrow_lengths(const std::vector<Call>& calls) {
  std::vector<float> out;
  for (std::size_t i = 0; i + 5 < calls.size(); ++i) {
    if (calls[i].name != "move") continue;
    const float dx = calls[i + 3].v.at(0) - calls[i].v.at(0);
    const float dy = calls[i + 3].v.at(1) - calls[i].v.at(1);
    out.push_back(std::hypot(dx, dy));
  }
  return out;
}

using FieldVectors = ModelDrawingTest;

TEST_F(FieldVectors, MagnetsOfOneAndOnePointTwoTeslaShareOneScale) {
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2);
  drawing_test::change_se_elements(g.se[0], [](EleFields& f) { f.mag_1 = 1.0f; });
  drawing_test::change_se_elements(g.se[1], [](EleFields& f) { f.mag_1 = 1.2f; });
  control().ctrl_word_block = {};
  calls.clear();
  draw_ele_vectors(g.se[0]);
  draw_ele_vectors(g.se[1]);
  const std::vector<float> lengths = arrow_lengths(logged());
  ASSERT_EQ(lengths.size(), 2u);  // one arrow per uniform superelement
  EXPECT_NEAR(lengths[0] / lengths[1], 1.0f / 1.2f, 1e-4f);
  const float s = 0.25f * 0.03333333f;  // a thirtieth of the window
  EXPECT_NEAR(lengths[1], s, 1e-6f);
  EXPECT_TRUE(std::find(calls.begin(), calls.end(), "lwidth 17600") != calls.end());
  EXPECT_EQ(calls.back(), "lwidth 0");
}

TEST_F(FieldVectors, DifferingVectorsGetOneArrowPerElement) {
  const test::GridMesh g = make_grid(3, 3, 0.02f, 0.02f);
  int i = 0;
  drawing_test::change_se_elements(g.se[0], [&](EleFields& f) { f.mag_1 = 0.5f + 0.1f * static_cast<float>(i++); });
  calls.clear();
  draw_ele_vectors(g.se[0]);
  EXPECT_EQ(arrow_lengths(logged()).size(), g.elements.size());
}

TEST_F(FieldVectors, ArrowsOfASuperelementTakeTheTextColour) {
  struct Case {
    bool uniform;
  };
  const Case cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    const test::GridMesh g = make_grid(3, 3, 0.02f, 0.02f);
    int i = 0;
    drawing_test::change_se_elements(g.se[0], [&](EleFields& f) {
      f.mag_1 = c.uniform ? 1.0f : 0.5f + 0.1f * static_cast<float>(i++);
    });
    grf::colour_var(grf::kColourPictureText) = 5;
    grf::colour_var(grf::kColourVectors) = 6;
    calls.clear();
    draw_ele_vectors(g.se[0]);
    ASSERT_FALSE(arrow_lengths(logged()).empty()) << c.uniform;
    EXPECT_EQ(colour_before("move"), 5) << c.uniform;
  }
}

TEST_F(FieldVectors, CtrlCStopsTheArrowsAfterTheOneInHand) {
  const test::GridMesh g = make_grid(3, 3, 0.02f, 0.02f);
  int i = 0;
  drawing_test::change_se_elements(g.se[0], [&](EleFields& f) { f.mag_1 = 0.5f + 0.1f * static_cast<float>(i++); });
  set_break_flag(1);  // an old Ctrl-C is cleared first
  grf::gd_install(std::make_unique<grf::test::BreakingDevice>(
      calls, grf::test::BreakingDevice::Stroke::Move));
  calls.clear();
  draw_ele_vectors(g.se[0]);
  EXPECT_EQ(arrow_lengths(logged()).size(), 1u);
  EXPECT_EQ(calls.back(), "lwidth 0");
  set_break_flag(0);
}

TEST_F(FieldVectors, AShortArrowIsAllHeadAndALongOneHasAQuarterScaleHead) {
  const test::GridMesh g = make_grid(2, 2, 0.02f, 0.02f);
  const int key = g.elements[0];
  struct Case {
    float v;
    float shaft, head_width;  // in units of the scale
  };
  const float s = 0.01f;  // the scale: a vector of the reference is drawn 1 cm long
  const Case cases[] = {{0.1f, 0.0f, 0.15f * 0.1f}, {1.0f, 0.75f, 0.0375f}};
  for (const Case& c : cases) {
    calls.clear();
    float reference = 1.0f;
    int colour = 3;
    draw_ele_arrow(key, 1, c.v, 0.0f, reference, s, colour, 0, 0);
    const std::vector<Call> all = logged("draw");
    ASSERT_EQ(all.size(), 5u);
    const std::vector<Call> moves = logged("move");
    const float x0 = moves.at(0).v[0], y0 = moves.at(0).v[1];
    EXPECT_NEAR(all[0].v[0] - x0, c.shaft * s, 1e-7f) << c.v;
    EXPECT_NEAR(all[1].v[1] - y0, c.head_width * s, 1e-7f) << c.v;
    EXPECT_NEAR(all[2].v[0] - x0, c.v * s, 1e-7f) << c.v;
  }
  // A zero reference takes the arrow's own length.
  float reference = 0.0f;
  int colour = 3;
  draw_ele_arrow(key, 1, 0.3f, 0.4f, reference, s, colour, 0, 0);
  EXPECT_FLOAT_EQ(reference, 0.5f);
}

TEST_F(FieldVectors, PointArrowHeadIsFixedBeyondUnitLength) {
  grf::g_window(-3.0f, 3.0f, -3.0f, 3.0f);
  draw_point_arrow(0.0f, 0.0f, 2.0f, 0.0f, 1.0f, 4);
  const std::vector<Call> draws = logged("draw");
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_NEAR(draws[1].v[0], 2.0f - 0.15f, 1e-6f);
  EXPECT_NEAR(draws[1].v[1], 0.06f, 1e-6f);
  EXPECT_EQ(colour_before("move"), 4);
}

TEST_F(FieldVectors, SeMarkRefusesKeyZeroAndPutsOutlineAndWidthBack) {
  const test::GridMesh g = make_grid(2, 2, 0.02f, 0.02f);
  int status = 0;
  draw_se_mark(0, 2, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(logged("fill").empty());
  draw_se_mark(g.se[0], 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(logged("fill").empty());
  EXPECT_EQ(grf::se_outline_colour(), drawing_test::kSeOutline);
  EXPECT_EQ(calls.back(), "lwidth 0");
}

TEST_F(FieldVectors, MaterialPictureOutlinesEqualIronAsOneRegionAndMagnetsOfTwoColoursApart) {
  // Two iron superelements of one curve and two colours: the border between them is not
  // outlined. Magnetised, they differ only in colour: then it is.
  const test::GridMesh g = make_grid(5, 3, 0.04f, 0.02f, 2, 0.0f, 0.0f, 0.01f);
  for (int k = 0; k < 2; ++k) {
    drawing_test::change_se_fields(g.se[static_cast<std::size_t>(k)], [&](SeFields& f) {
      f.mcv_typ = 3;
      f.col = 2 + k;
    });
  }
  calls.clear();
  draw_materials();
  const std::size_t iron = logged("draw").size();
  EXPECT_FALSE(logged("fill").empty());
  for (int k = 0; k < 2; ++k)
    drawing_test::change_se_elements(g.se[static_cast<std::size_t>(k)], [](EleFields& f) { f.mag_1 = 1.0f; });
  calls.clear();
  draw_materials();
  EXPECT_EQ(logged("draw").size(), iron + 2);  // the two chains up the split column
}

}  // namespace
}  // namespace quelm::model::field_vectors_test
