// Decade axes and the annotations of result pictures: labels, places and the axis record.
#include "model/diagram/log_axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "model/diagram_test_helpers.h"
#include "io/files/file_units.h"
#include "model/diagram/diagram_annotations.h"

namespace quelm::model {
namespace {

using namespace diagram_test;

using LogAxes = DiagramTest;

TEST_F(LogAxes, XDecadesSpreadEvenlyOverTheFrame) {
  print_xaxis_log(-2, 1, 2);
  EXPECT_EQ(texts_only(calls),
            (Strings{"-2", "10", "-1", "10", " 0", "10", " 1", "10"}));
  const std::vector<DrawnText> t = drawn_texts(calls);
  const float cw = char_width(2), ch = char_height(2);
  for (int i = 0; i < 4; ++i) {
    const float x = kLeft + i * kWidth / 3;
    EXPECT_NEAR(t[2 * i].x, x + 0.46f * cw, 1e-5f);                    // the exponent
    EXPECT_NEAR(t[2 * i].y, kBottom + 0.345f * ch - ch, 1e-5f);
    EXPECT_NEAR(t[2 * i + 1].x, x, 1e-5f);                             // its base 10
    EXPECT_NEAR(t[2 * i + 1].y, kBottom - 0.23f * ch - ch, 1e-5f);
  }
  EXPECT_EQ(calls_starting(calls, "draw "), 4);
  EXPECT_FLOAT_EQ(plot_state().x_low, -2.0f);
  EXPECT_FLOAT_EQ(plot_state().x_high, 1.0f);
}

TEST_F(LogAxes, PlainNumbersWhereTheDecadesAreShort) {
  struct Case {
    int lowest, highest;
    Strings labels;
  };
  const std::vector<Case> cases = {
      {-1, 1, {" 0.1", " 1.0", "10.0"}},
      {-1, 2, {" 0.1", " 1.0", "10.0", "****"}},  // 100 does not fit F4.1
      {0, 3, {"    1", "   10", "  100", " 1000"}},
      {-3, 0, {"   -3", "10", "   -2", "10", "   -1", "10", "    0", "10"}},
  };
  for (const Case& c : cases) {
    calls.clear();
    print_xaxis_log2(c.lowest, c.highest, 2);
    EXPECT_EQ(texts_only(calls), c.labels) << c.lowest << " " << c.highest;
    EXPECT_EQ(calls_starting(calls, "draw "), c.highest - c.lowest + 1);
  }
}

TEST_F(LogAxes, YExponentsMoveLeftWhenTheyHaveTwoDigits) {
  print_yaxis_log(-12, -8, 2);
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 10u);
  const float cw = char_width(2), ch = char_height(2);
  const struct {
    const char* exponent;
    float shift;  // character widths left of the frame
  } expected[] = {{"-12", 2.0f}, {"-11", 2.0f}, {"-10", 2.0f}, {" -9", 2.5f}, {" -8", 2.5f}};
  for (int i = 0; i < 5; ++i) {
    const float y = kBottom + i * kHeight / 4 + 0.3f * ch;
    EXPECT_EQ(t[2 * i].text, "10");
    EXPECT_NEAR(t[2 * i].x, kLeft - 3.6f * cw, 1e-5f);
    EXPECT_NEAR(t[2 * i].y, y, 1e-5f);
    EXPECT_EQ(t[2 * i + 1].text, expected[i].exponent);
    EXPECT_NEAR(t[2 * i + 1].x, kLeft - expected[i].shift * cw, 1e-5f);
    EXPECT_NEAR(t[2 * i + 1].y, y + 0.6f * ch, 1e-5f);
  }
  EXPECT_EQ(calls_starting(calls, "draw "), 0);
  EXPECT_FLOAT_EQ(plot_state().y_low, -12.0f);
  EXPECT_FLOAT_EQ(plot_state().y_high, -8.0f);
  calls.clear();
  print_yaxis_log(0, 2, 2);
  EXPECT_EQ(texts_only(calls), (Strings{"10", " 0", "10", " 1", "10", " 2"}));
  EXPECT_NEAR(drawn_texts(calls)[1].x, kLeft - 2.0f * cw, 1e-5f);
}

TEST_F(LogAxes, NoDecadesNothingDrawn) {
  print_xaxis_log(1, 1, 2);
  print_xaxis_log2(2, 1, 2);
  print_yaxis_log(0, -1, 2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FLOAT_EQ(plot_state().x_high, 0.0f);
}

using Annotations = DiagramTest;

TEST_F(Annotations, PlotNumberOnlyFrom0To99) {
  print_plotnumber(100, 1);
  print_plotnumber(-1, 1);
  EXPECT_TRUE(calls.empty());
  print_plotnumber(7, 1);
  const std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, " 7");
  const float cw = kWidth * 0.21f, ch = kHeight * 0.21f;
  EXPECT_NEAR(t[0].x, kRight - 1.5f * 0.4f * cw, 1e-5f);
  EXPECT_NEAR(t[0].y, kTop - 0.4f * ch, 1e-5f);
}

TEST_F(Annotations, HarmonicCaption) {
  struct Case {
    int first, last;
    Strings texts;
  };
  const std::vector<Case> cases = {
      {5, 5, {"Harm. No:", "  5"}},
      {1, 25, {"Harm.", "  1", "-", " 25"}},
      {0, 0, {}},
      {-1, 0, {}},
  };
  for (const Case& c : cases) {
    calls.clear();
    print_harm_number(c.first, c.last);
    EXPECT_EQ(texts_only(calls), c.texts) << c.first << " " << c.last;
  }
}

TEST_F(Annotations, ProgramStampNamesTheProblemKind) {
  struct Case {
    int problem;
    float freq;
    const char* stamp;
  };
  const Case cases[] = {
      {kProblemMagnetostatic, 0.0f, "QUELM - DC"}, {kProblemElectrostatic, 0.0f, "QUELM - DC"},
      {kProblemMagnetodynamic, 314.0f, "QUELM - AC"}, {kProblemMagnetodynamic, 0.0f, "QUELM - DC"},
      {kProblemTransient, 0.0f, "QUELM - TS"},       {kProblemMechanical, 0.0f, "QUELM - ME"},
      {kProblemThermal, 0.0f, "QUELM - TH"},
  };
  for (const Case& c : cases) {
    calls.clear();
    control().problem_type = c.problem;
    control().field_freq = c.freq;
    draw_program_stamp(0.5f, -0.9f);
    const std::vector<DrawnText> t = drawn_texts(calls);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, c.stamp);
    EXPECT_NEAR(t[0].x, 0.5f, 1e-5f);  // the window is -1..1
    EXPECT_NEAR(t[0].y, -0.9f, 1e-5f);
    EXPECT_TRUE(diagram_test::has_call(calls, "color 1"));
  }
  grf::view().background_colour = 1;
  calls.clear();
  draw_program_stamp(0.0f, 0.0f);
  EXPECT_TRUE(diagram_test::has_call(calls, "color 8"));
}

TEST_F(Annotations, DocumentationBlockHasTheDateLineAndTheCallersText) {
  state().base.startup->run_date_text = "24:05:2024";
  state().io.file_units->model_file_name = "/models/motor_a.FEM";
  draw_fem_docu(0.6f, "   ", -0.82f);
  std::vector<DrawnText> t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 1u);  // a blank text: the date line only
  EXPECT_TRUE(t[0].text.starts_with("24:05:2024/")) << t[0].text;
  EXPECT_EQ(t[0].text.size(), 10u + 1 + 2 + 1 + 2 + 3 + 15);
  EXPECT_EQ(t[0].text.substr(13, 1), ":");
  EXPECT_TRUE(t[0].text.ends_with("   /models/motor_a")) << t[0].text;
  EXPECT_NEAR(t[0].x, -0.9f, 1e-5f);
  // Half a text height (size 1.2 sixtieths of the window) below y - 0.1.
  EXPECT_NEAR(t[0].y, -0.82f - 0.1f - 1.2f / 60.0f, 1e-5f);

  calls.clear();
  state().io.file_units->model_file_name = "motor_b";  // no extension: the whole name
  draw_fem_docu(0.6f, "Loss curves", -0.82f);
  t = drawn_texts(calls);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(t[0].text.ends_with("   motor_b")) << t[0].text;
  EXPECT_EQ(t[1].text, "Loss curves");
  EXPECT_NEAR(t[1].y, -0.82f - 0.04f - 1.2f / 60.0f, 1e-5f);

  calls.clear();
  grf::view().graphics_on = 0;
  draw_fem_docu(0.6f, "Loss curves", -0.82f);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace quelm::model
