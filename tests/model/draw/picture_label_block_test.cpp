// The label block of the model picture: program label by problem type, version, the status
// lines of the operating point and their units, and the symbol-only colour.
#include "model/draw/picture_label_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_fixture.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "base/numbers.h"
#include "model/db/model_db.h"
#include "model/draw/coord_axes.h"
#include "model/draw/number_format.h"

namespace quelm::model {
namespace picture_label_block_test {

class FixedPoint : public PictureLabelSource {
 public:
  explicit FixedPoint(PictureOperatingPoint p) : p_(p) {}
  PictureOperatingPoint operating_point() override { return p_; }

 private:
  PictureOperatingPoint p_;
};

void use(PictureOperatingPoint p) { state().model.picture_labels = std::make_unique<FixedPoint>(p); }

std::vector<std::string> texts() {
  std::vector<std::string> t;
  for (const LabelLine& l : picture_label_lines()) t.push_back(l.text);
  return t;
}

// The number as a status line shows it: the table text without its padding.
std::string number(float value) { return std::string(trimmed(print_zahl(value))); }

bool has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(PictureLabelBlock, ProgramLabelFollowsTheProblemType) {
  struct Case {
    int type;
    float freq;
    bool harmonic;
    std::string label;
  };
  // A time-harmonic solution of a magnetostatic problem (a frequency given to the single field
  // calculation) is an AC picture; the frequency alone, which the parameter file and the runs
  // over positions set for the losses, is not (an unsolved magnetostatic model is DC).
  const Case cases[] = {{kProblemMagnetostatic, 0, false, "QUELM - DC"},  {kProblemMagnetostatic, 314, false, "QUELM - DC"},
                        {kProblemMagnetostatic, 314, true, "QUELM - AC"},   {kProblemElectrostatic, 0, false, "QUELM - DC"},
                        {kProblemElectrostatic, 314, false, "QUELM - DC"},  {kProblemMagnetodynamic, 0, false, "QUELM - DC"},
                        {kProblemMagnetodynamic, 314, false, "QUELM - AC"}, {kProblemTransient, 0, false, "QUELM - TS"},
                        {kProblemMechanical, 0, false, "QUELM - ME"},       {kProblemThermal, 0, false, "QUELM - TH"}};
  for (const Case& c : cases) {
    control().problem_type = c.type;
    control().field_freq = c.freq;
    control().harmonic_solution = c.harmonic;
    const auto lines = picture_label_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, c.label) << c.type;
    EXPECT_EQ(lines[1].text, "Version 8.4.0");
    EXPECT_FLOAT_EQ(lines[0].size, 1.5f);
  }
  control().problem_type = kProblemMechanical;
  EXPECT_EQ(picture_label_lines().size(), 3u) << "no status lines for a mechanical problem";
}

TEST(PictureLabelBlock, LargeValuesAreShownInThousands) {
  PictureOperatingPoint p;
  p.current = 1500.0f;
  p.current_angle = 30.0f;
  use(p);
  state().base.machine->speed = 12000.0f;
  state().base.machine->move_period = 0.5f;  // a machine: the model has movement data
  control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  auto lines = texts();
  EXPECT_TRUE(has(lines, "Current  :" + number(1.5f) + " [kA]"));
  EXPECT_TRUE(has(lines, "Current  : 1.50 [kA]")) << "the unit fits the 40-character field";
  // One blank between label and number also where the number's text brings none.
  EXPECT_TRUE(has(lines, "Angle I-Up: 30 [Dgr]"));
  EXPECT_TRUE(has(lines, "Speed    " + number(12.0f) + " [k/min]"));
  EXPECT_TRUE(has(lines, "Move intern Linear"));
  // Without motion the same value is a frequency; 1000 A stays in amperes.
  p.current = 1000.0f;
  use(p);
  control().ctrl_word_block.set_logical(kWordMoveFlag, false);
  lines = texts();
  EXPECT_TRUE(has(lines, "Current  : 1000 [A]"));
  EXPECT_TRUE(has(lines, "Frequency 12 [kHz]"));
  EXPECT_TRUE(has(lines, "Linear"));
}

// A model without movement data (an electromagnet) shows the current its windings carry,
// no current angle, no speed and no motion, whatever the machine parameters hold; a frequency
// only for a time-harmonic solution.
TEST(PictureLabelBlock, AStaticModelShowsTheCurrentOfItsWindingsAndNoSpeed) {
  control().problem_type = kProblemMagnetostatic;
  control().ctrl_word_block.set_logical(kWordMoveFlag, true);
  state().base.machine->speed = 3000.0f;
  state().base.machine->move_period = 0.0f;
  use(PictureOperatingPoint{});
  WbTable& t = db().wb_table;
  t.flag[3] = 1;
  t.cur_re[3] = 12.0f;
  t.flag[5] = 1;
  t.cur_re[5] = -3.0f;
  const auto lines = texts();
  EXPECT_TRUE(has(lines, "Current  : 12 [A]"));
  for (const std::string& line : lines) {
    EXPECT_FALSE(line.starts_with("Speed")) << line;
    EXPECT_FALSE(line.starts_with("Angle I-Up")) << line;
    EXPECT_FALSE(line.starts_with("Frequency")) << line;
    EXPECT_FALSE(line.starts_with("Move")) << line;
  }
  EXPECT_TRUE(has(lines, "Linear"));
  control().harmonic_solution = true;
  control().field_freq = 2.0f * kPi * 50.0f;
  EXPECT_TRUE(has(texts(), "Frequency 50 [Hz]"));
}

TEST(PictureLabelBlock, TransientLeavesTheFirstPlacesEmpty) {
  control().problem_type = kProblemTransient;
  state().base.machine->num_pol_pair = 2;
  state().base.machine->npols_gen = 1;
  const auto lines = picture_label_lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].text, "Scale factor 4");
  EXPECT_FLOAT_EQ(lines[3].yn, -0.64f);
  EXPECT_FLOAT_EQ(lines[4].yn, -0.60f);
}

// The scale factor stands only where the model has pole pairs, one blank after its label.
TEST(PictureLabelBlock, TheScaleFactorNeedsPolePairs) {
  control().problem_type = kProblemMagnetostatic;
  MachineParam& m = *state().base.machine;
  struct Case {
    int pole_pairs, poles_simulated;
    const char* line;  // nullptr: no scale factor line
  };
  const Case cases[] = {{0, 1, nullptr}, {0, 0, nullptr}, {2, 0, nullptr}, {2, 1, "Scale factor 4"},
                        {3, 2, "Scale factor 3"}};
  for (const Case& c : cases) {
    m.num_pol_pair = c.pole_pairs;
    m.npols_gen = c.poles_simulated;
    const auto lines = texts();
    const auto scale = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& t) { return t.starts_with("Scale factor"); });
    if (c.line == nullptr) {
      EXPECT_TRUE(scale == lines.end()) << c.pole_pairs << " " << c.poles_simulated;
    } else {
      ASSERT_NE(scale, lines.end()) << c.pole_pairs << " " << c.poles_simulated;
      EXPECT_EQ(*scale, c.line);
    }
  }
}

class LabelBlockDrawn : public grf::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    grf::g_create_picture("QUELM-DC");
    grf::g_window(0.0f, 10.0f, 0.0f, 10.0f);
    grf::view().graphics_on = 1;
    grf::view().axis_flag = 1;
    calls.clear();
  }
  bool drawn(std::string_view start) const {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.starts_with("text '" + std::string(start));
    });
  }
};

TEST_F(LabelBlockDrawn, ANegativeColourDrawsTheSymbolAlone) {
  draw_coord_axes(-3, 1, 1);
  EXPECT_FALSE(drawn("QUELM"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "color 3"), calls.end());
  calls.clear();
  draw_coord_axes(3, 1, 1);
  EXPECT_TRUE(drawn("QUELM - DC"));
  EXPECT_TRUE(drawn("Version 8.4.0"));
}

}  // namespace picture_label_block_test
}  // namespace quelm::model
