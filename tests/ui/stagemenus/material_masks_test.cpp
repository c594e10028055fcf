// The material masks on a fake terminal with typed keys: the conductivity a ferromagnetic
// material loses, the magnet's calculation mode "nl-B(H,Br)", the pole pairs of Brsin/Bphcos
// asked on MFMAT1 and the d-axis angle of the other orientations, and the display of a region.
#include "ui/stagemenus/material_masks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/materials/material_state.h"
#include "msk/mask_front.h"
#include "support/fake_terminal.h"

namespace quelm::ui {
namespace material_masks_test {
namespace {

class MaterialMasks : public testing::Test {
 protected:
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    control().coord_system = kCoordCartesian;
    control().problem_type = kProblemMagnetostatic;
    control().ctrl_word_block.set_real(kWordMagnCond, 0.0f);
    model::material_state() = model::MaterialState{};
    msk::open_mask("MFMAT2", 0);
  }
  void TearDown() override { control().problem_type = kProblemMagnetostatic; }
  bool shown(const std::string& text) const { return term->output.find(text) != std::string::npos; }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
};

// A linear material of relative permeability above 1 always leaves with conductivity 0; one of
// at most 1 keeps its conductivity (time-harmonic: CONDUC is asked, Enter keeps it).
TEST_F(MaterialMasks, AFerromagneticMaterialLosesItsConductivity) {
  struct Case {
    const char* mu_r;
    float conductivity;
    const char* velocity_keys;  // VECOSY, VELO_1, VELO_2 when it conducts
  } cases[] = {{"1000", 0.0f, ""}, {"1", 5.8e7f, "\r\r\r"}, {"0.5", 5.8e7f, "\r\r\r"}};
  control().problem_type = kProblemMagnetodynamic;
  for (const Case& c : cases) {
    model::MatRecord rec;
    rec.conductivity = 5.8e7f;
    int mode = 1;
    std::string curve;
    // CALMOD linear, FEPERM, CONDUC kept, velocity, LENGHT kept, colour kept.
    term->type(std::string("\r") + c.mu_r + "\r" + "\r" + c.velocity_keys + "\r\r");
    EXPECT_EQ(mat_input_general(model::kMatTypeIron, rec, mode, curve), 0);
    EXPECT_TRUE(term->input.empty()) << c.mu_r;
    EXPECT_FLOAT_EQ(rec.conductivity, c.conductivity) << c.mu_r;
    EXPECT_EQ(rec.curve_key, 0);
    EXPECT_FLOAT_EQ(model::material_state().last_conductivity, c.conductivity) << c.mu_r;
    term->input.clear();
  }
}

TEST_F(MaterialMasks, AZeroPermeabilityBecomesAThousandthAndTheLengthIsStoredAsAFraction) {
  model::MatRecord rec;
  rec.mu_r = 0.0f;  // as a stored description may hold it
  int mode = 1;
  std::string curve;
  term->type(std::string("\r") + "\r" + "80\r" + "\r");
  EXPECT_EQ(mat_input_general(model::kMatTypeIron, rec, mode, curve), 0);
  EXPECT_FLOAT_EQ(rec.mu_r, 0.001f);
  EXPECT_FLOAT_EQ(rec.length, 0.8f);
  EXPECT_TRUE(shown("The air-gap lenght is the reference one"));
}

// Brsin/Bphcos asks for the pole pairs on MFMAT1, from the machine's; the other orientations
// 3 to 6 for the d-axis angle on MFMAT2.
TEST_F(MaterialMasks, TheOrientationDecidesBetweenPolePairsAndTheDAxisAngle) {
  struct Case {
    const char* mecosy_keys;  // steps from parall-iso (5)
    const char* magn2_keys;
    int kind;
    float angle;
    int mark;
    const char* hint;
  } cases[] = {
      {"  \r", "\r", 7, 3.0f, 1, "Input no of pol pairs: > 0: ext. field, < 0: int.field"},
      {"      \r", "30\r", 3, 30.0f, 0, "Input angle of d-axis magnetization [degree]"},
      {"\r", "-45\r", 5, -45.0f, 0, "Input angle of d-axis magnetization [degree]"},
  };
  state().base.machine->num_pol_pair = 3;
  for (const Case& c : cases) {
    term->output.clear();
    model::MatRecord rec;
    rec.mag_kind = model::kMagParallelIso;
    int mode = 2, mark = 0;
    std::string curve;
    // CALMOD back to linear (wraps), MAGN1, MECOSY, MAGN2, MGPERM, CONDUC, LENGHT, colour.
    term->type(std::string("  \r") + "1.2\r" + c.mecosy_keys + c.magn2_keys + "\r\r\r\r");
    EXPECT_EQ(mat_input_pm(rec, mode, curve, mark, 0), 0);
    EXPECT_TRUE(term->input.empty()) << c.kind;
    EXPECT_EQ(rec.mag_kind, c.kind);
    EXPECT_EQ(mode, 1);
    EXPECT_FLOAT_EQ(rec.br, 1.2f);
    EXPECT_FLOAT_EQ(rec.angle, c.angle);
    EXPECT_EQ(mark, c.mark);
    EXPECT_TRUE(shown(c.hint)) << c.kind;
    std::string mask;
    int placement = 0;
    msk::get_mask_on_screen(mask, placement);
    EXPECT_EQ(mask.substr(0, 6), c.mark == 1 ? "MFMAT1" : "MFMAT2") << c.kind;
    msk::open_mask("MFMAT2", 0);
    term->input.clear();
  }
}

TEST_F(MaterialMasks, TheMagnetConductivityBecomesTheProgramWideOne) {
  model::MatRecord rec;
  int mode = 1, mark = 0;
  std::string curve;
  control().ctrl_word_block.set_real(kWordMagnCond, 6.0e5f);
  term->type(std::string("7e5\r") + "\r\r");  // CONDUC, LENGHT, colour
  EXPECT_EQ(mat_input_pm(rec, mode, curve, mark, 1), 0);
  EXPECT_TRUE(term->input.empty());
  EXPECT_FLOAT_EQ(rec.conductivity, 7.0e5f);
  EXPECT_FLOAT_EQ(control().ctrl_word_block.real(kWordMagnCond), 7.0e5f);
}

// A magnet of mode 4 shows "nl-B(H,Br)"; the curve key loses its sign.
TEST_F(MaterialMasks, TheDisplayOfARegionShowsTheStoredModeText) {
  struct Case {
    int kind, mode;
    const char* text;
  } cases[] = {{model::kMatMagnet, kCalcMagnetBHBr, "nl-B(H,Br)"},
               {model::kMatIron, 3, "nl-oriented"},
               {model::kMatMagnet, 2, "nonlinear"}};
  for (const Case& c : cases) {
    term->output.clear();
    model::SeMatCodes codes{-2, 5, 1};
    model::SeMatValues values{};
    values[2] = 1.1f;
    values[4] = 1.05f;
    values[13] = 2e-4f;
    mat_show_attributes(c.kind, c.mode, "/curves/N35.MC", codes, values);
    EXPECT_EQ(codes[0], 2);
    EXPECT_TRUE(shown(c.text)) << c.text;
  }
}

}  // namespace
}  // namespace material_masks_test
}  // namespace quelm::ui
