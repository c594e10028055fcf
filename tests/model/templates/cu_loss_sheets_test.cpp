// The conductor-loss and conductor data sheets: their values between the parameter list and
// the model, with the repairs of implausible model values on loading.
#include "model/templates/cu_loss_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mech_model_data.h"
#include "model/materials/mech_therm_data.h"

namespace quelm::model {
namespace cu_loss_sheets_test {

CuLossParams& cu() { return *state().model.cu_loss; }

void exchange(int sheet, TplPar& par, int direction) {
  TplGpar gpar{};
  TplIpar ipar{};
  (sheet == 1 ? set_cu_losses_1 : set_cu_losses_2)(par, gpar, ipar, direction);
}

TEST(CuLossSheets, LoadingRepairsImplausibleModelValues) {
  struct Case {
    int sheet, line;
    float value, shown;
  } cases[] = {
      {1, 1, 1.0f, 1.0f},     {1, 1, 0.0f, 0.5f},       {1, 1, 1.2f, 0.5f},
      {2, 1, -0.1f, 0.5f},    {1, 2, 20.0f, 100.0f},    {1, 2, 21.0f, 21.0f},
      {1, 3, 0.0f, 5.6e7f},   {2, 3, 0.0f, 4.54e7f},    {2, 3, 3.0e7f, 3.0e7f},
      {1, 4, 0.5f, 1.0f},     {2, 4, 120.0f, 90.0f},    {1, 4, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sheet) + ": line " + std::to_string(c.line) + " " +
                 std::to_string(c.value));
    reset_state();
    const int s = c.sheet;
    float* words[4] = {&cu().cufilfact[s], &cu().culength[s], &cu().cuconduct[s],
                       &cu().numlayers[s]};
    *words[c.line - 1] = c.value;
    TplPar par{};
    exchange(s, par, 0);
    EXPECT_FLOAT_EQ(par[static_cast<std::size_t>(c.line - 1)], c.shown);
    EXPECT_FLOAT_EQ(*words[c.line - 1], c.shown);  // the model is repaired too
  }
}

TEST(CuLossSheets, StoringTakesTheValuesAsTheyAreAndTruncatesTheWireCount) {
  TplPar par{};
  for (std::size_t k = 0; k < 14; ++k) par[k] = 10.0f + static_cast<float>(k);
  par[0] = 1.5f;     // an implausible fill factor is stored as it is
  par[13] = 2.9f;    // wires
  exchange(2, par, 1);
  EXPECT_FLOAT_EQ(cu().cufilfact[2], 1.5f);
  EXPECT_FLOAT_EQ(cu().contemp[2], 15.0f);
  // Material entry 2; the sheet's 20 Ws/(g K) kept in J/(kg K).
  EXPECT_FLOAT_EQ(state().model.mech_materials->thcap[1], 20000.0f);
  EXPECT_FLOAT_EQ(cu().dia_wire[2], 22.0f);
  EXPECT_EQ(cu().conductor_words[1], 2);
  TplPar shown{};
  exchange(2, shown, 0);
  EXPECT_FLOAT_EQ(shown[13], 2.0f);
  EXPECT_FLOAT_EQ(shown[0], 0.5f);  // repaired on the next load
}

// The sheets show and take the modulus of elasticity in kN/mm2 and the heat capacity in
// Ws/(g K); the material sets, and so the mechanical input of set 1 that the regions take, keep
// N/m2 and J/(kg K).
TEST(CuLossSheets, TheModulusIsShownInKiloNewtonPerSquareMillimetreAndKeptInPascal) {
  struct Case {
    int sheet;
    float entered;  // kN/mm2
  } cases[] = {{1, 100.0f}, {2, 117.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    reset_state();
    TplPar par{};
    exchange(c.sheet, par, 0);
    EXPECT_FLOAT_EQ(par[6], 210.0f);   // the default steel
    EXPECT_FLOAT_EQ(par[10], 0.48f);   // its heat capacity, Ws/(g K)
    par[6] = c.entered;
    par[10] = c.entered / 300.0f;
    exchange(c.sheet, par, 1);
    const MechMaterialSets& mech = *state().model.mech_materials;
    EXPECT_FLOAT_EQ(mech.emodul[static_cast<std::size_t>(c.sheet - 1)], c.entered * 1e9f);
    EXPECT_FLOAT_EQ(mech.thcap[static_cast<std::size_t>(c.sheet - 1)], c.entered / 0.3f);
    TplPar back{};
    exchange(c.sheet, back, 0);
    EXPECT_FLOAT_EQ(back[6], c.entered);
    EXPECT_FLOAT_EQ(back[10], c.entered / 300.0f);
    if (c.sheet == 1) {
      EXPECT_FLOAT_EQ(mech_material_input().e_modul, c.entered * 1e9f);
    }
  }
}

TEST(CuLossSheets, TheSlotInsulationCopyHoldsTheLastStoredSheet) {
  TplPar one{}, two{};
  one[11] = 0.3f;
  two[11] = 0.45f;
  exchange(1, one, 1);
  exchange(2, two, 1);
  const SetFloats& insul = state().model.therm_materials->slot_insul;
  EXPECT_FLOAT_EQ(insul[0], 0.3f);
  EXPECT_FLOAT_EQ(insul[1], 0.45f);
  EXPECT_FLOAT_EQ(insul[kSlotInsulLastStored], 0.45f);
}

TEST(ConductDataSheet, AnImplausibleSpecificWeightIsRepairedOnLoading) {
  for (const auto& [value, shown] : {std::pair{0.5f, 7.6f}, {12.0f, 7.6f}, {8.9f, 8.9f}}) {
    state().model.magnet->spconweight = value;
    TplPar par{};
    TplGpar gpar{};
    TplIpar ipar{};
    set_conduct_data(par, gpar, ipar, 0);
    EXPECT_FLOAT_EQ(par[4], shown) << value;
  }
  TplPar par{};
  par = {5.8e7f, 1.0f, 75.0f, 0.39f, 8.9f, 120.0f};
  TplGpar gpar{};
  TplIpar ipar{};
  set_conduct_data(par, gpar, ipar, 1);
  EXPECT_FLOAT_EQ(state().model.magnet->conduct, 5.8e7f);
  EXPECT_FLOAT_EQ(state().model.magnet->relconlength, 120.0f);
}

}  // namespace cu_loss_sheets_test
}  // namespace quelm::model
