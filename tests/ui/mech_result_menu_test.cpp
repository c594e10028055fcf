// The result menu of the mechanical problem on solved steel blocks: the question after a plot,
// which must let the user ask for a hardcopy, and the colour range a stress plot takes by
// default.
#include "ui/mech_result_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../qsl/qsl_fixture.h"
#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/fieldplot/field_plot_state.h"
#include "calc/mech/stress_hypotheses.h"
#include "grf/view_state.h"
#include "model/draw/hardcopy.h"
#include "model/materials/mech_model_data.h"
#include "qsl/backends/lua_mech_stress.h"
#include "support/fake_terminal.h"
#include "support/mech_scripts.h"

namespace quelm::ui {
namespace mech_result_menu_test {
namespace {

// A steel block of 40 mm fixed along its lower edge and pressed down at a corner, solved.
constexpr const char* kSolvedBlock =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "create_mesh()\n"
    "def_mat_mech(20, 20, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
    "def_temp_mech(20, 20, 2, 20)\n"
    "def_bcond_do(0, 0, 40, 0)\n"
    "set_speed(0)\n"
    "set_node_force(40, 40, 0, -1e6)\n"
    "calc_mech_displ()\n";

// The questions as the screen asks them: Yes can only be chosen when the question offers the
// No/Yes buttons; a question without buttons keeps the proposed answer.
class ScreenAnswersYes : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int set, int& answer) override {
    questions.emplace_back(question);
    if (set == kChoiceNoYes) answer = kAnswerYes;
  }
  std::vector<std::string> questions;
};

class CountingDialog : public model::HardcopyDialog {
 public:
  explicit CountingDialog(int& runs) : runs_(runs) {}
  bool run() override {
    ++runs_;
    return true;
  }

 private:
  int& runs_;
};

class MechResultMenu : public qsl::test::QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    ASSERT_EQ(run(kSolvedBlock), "") << log();
    ASSERT_EQ(model::mech_state().results_valid, 1);
    auto sink = std::make_unique<ScreenAnswersYes>();
    answers = sink.get();
    state().base.messages = std::move(sink);
    state().model.hardcopy_dialog = std::make_unique<CountingDialog>(hardcopies);
    control().batch_mode = 0;
  }
  ScreenAnswersYes* answers = nullptr;
  int hardcopies = 0;
};

TEST_F(MechResultMenu, APlotAsksForAHardcopyWithNoAndYesWhileGraphicsAreOn) {
  grf::view().graphics_on = 1;
  draw_displacement_mech(-1.0f);
  ASSERT_EQ(answers->questions, std::vector<std::string>{" Hardcopy of picture ? ( No/Yes )"});
  EXPECT_EQ(hardcopies, 1);
}

TEST_F(MechResultMenu, WithGraphicsOffNothingIsAsked) {
  grf::view().graphics_on = 0;
  draw_displacement_mech(-1.0f);
  EXPECT_TRUE(answers->questions.empty());
  EXPECT_EQ(hardcopies, 0);
}

// A steel block heated by 100 K between its fixed lower, left and right edges, under a block of
// air (outside the mechanical model): stresses of the same order all over the steel.
constexpr const char* kHeatedBlockUnderAir =
    "global_unit('mm')\n"
    "cosys('cart')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(0, 40, 40, 80, '----', 0)\n"
    "create_mesh()\n"
    "def_mat_mech(20, 20, 2, 7850, 2.1e11, 0.3, 0, 0, 1.2e-5)\n"
    "def_temp_mech(20, 20, 2, 120)\n"
    "def_bcond_do(0, 0, 40, 0)\n"
    "def_bcond_do(0, 0, 0, 40)\n"
    "def_bcond_do(40, 0, 40, 40)\n"
    "set_speed(0)\n"
    "calc_mech_displ()\n";

class MechStressPlot : public qsl::test::QslFixture {};

// The questions as the screen asks them: a question with an OK button waits until it is
// confirmed; one without buttons is only shown.
class ScreenConfirms : public MessageSink {
 public:
  void choice_dialog(std::string_view question, int set, int& answer) override {
    const bool ok_button = set == kChoiceOkOnly || set == kChoiceOkCancel;
    (ok_button ? confirmed : shown).emplace_back(question);
    if (ok_button) answer = kAnswerOk;
  }
  std::vector<std::string> confirmed, shown;
};

TEST_F(MechStressPlot, TheDefaultRangeRunsFromTheSmallestToTheLargestStressOfTheSteel) {
  ASSERT_EQ(run(kHeatedBlockUnderAir), "") << log();
  ASSERT_EQ(model::mech_state().results_valid, 1);
  constexpr int kVonMises = 27;
  qsl::StressValues v;
  ASSERT_EQ(qsl::eval_stress_mech(kVonMises, v), qsl::kStressOk);
  std::size_t lowest = 0, highest = 0, air = 0;
  for (std::size_t k = 1; k < v.mechanical.size(); ++k) {
    if (!v.mechanical[k]) continue;
    if (lowest == 0 || v.value[k] < v.value[lowest]) lowest = k;
    if (highest == 0 || v.value[k] > v.value[highest]) highest = k;
  }
  for (const std::int32_t e : v.elements)
    if (!v.mechanical[static_cast<std::size_t>(e)]) air = static_cast<std::size_t>(e);
  ASSERT_NE(air, 0u);
  ASSERT_GT(v.value[lowest], 0.2f * v.value[highest]);  // the steel holds no stress near 0

  control().batch_mode = 1;  // the colour-gradation mask takes its Default range
  draw_tension_mech(kVonMises);
  control().batch_mode = 0;
  // The smallest stress in the first of the 24 levels of the gradation, the largest in the
  // last: the steel spans the whole scale; the air is not drawn.
  const auto& colour = calc::field_plots().colour_plot.colour;
  EXPECT_EQ(colour[lowest] - colour[highest], 23);
  EXPECT_EQ(colour[air], 0);
}

TEST_F(MechStressPlot, TheStressOfASingleElementIsShownUntilTheUserConfirmsIt) {
  ASSERT_EQ(run(quelm::test::kHeatedSteelTriangle), "") << log();
  constexpr int kVonMises = 27;
  qsl::StressValues v;
  ASSERT_EQ(qsl::eval_stress_mech(kVonMises, v), qsl::kStressOk);
  ASSERT_EQ(v.elements.size(), 1u);
  const float value = v.value[static_cast<std::size_t>(v.elements.front())];
  ASSERT_GT(value, 0.0f);
  // The colour-gradation mask at a terminal: Enter keeps the region Total and the range Default.
  const auto term = quelm::test::install_fake_terminal();
  term->type("\r\r");
  auto sink = std::make_unique<ScreenConfirms>();
  ScreenConfirms& screen = *sink;
  state().base.messages = std::move(sink);
  control().batch_mode = 0;
  draw_tension_mech(kVonMises);
  const std::string text = calc::stress_value_text(kVonMises, value / 1.0e6);
  ASSERT_EQ(screen.confirmed.size(), 1u);
  EXPECT_NE(screen.confirmed.front().find(text.substr(0, 49)), std::string::npos)
      << screen.confirmed.front();
}

}  // namespace
}  // namespace mech_result_menu_test
}  // namespace quelm::ui
