// The iron-loss data sheets: their sixteen values between the parameter list and the model,
// with the repairs of implausible model values on loading.
#include "model/templates/fe_loss_sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"
#include "model/materials/mech_therm_data.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace fe_loss_sheets_test {

FeLossCoeffs& fe() { return *state().model.fe_loss; }

void load(int sheet, TplPar& par) {
  TplGpar gpar{};
  TplIpar ipar{};
  (sheet == 1 ? fe_loss_sheet_1 : fe_loss_sheet_2)(par, gpar, ipar, 0);
}

void apply(int sheet, TplPar& par) {
  TplGpar gpar{};
  TplIpar ipar{};
  (sheet == 1 ? fe_loss_sheet_1 : fe_loss_sheet_2)(par, gpar, ipar, 1);
}

// A model value outside its bounds is replaced, in the model as well as in the list; a value
// on a bound or not a number stays.
TEST(FeLossSheets, LoadingRepairsImplausibleModelValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Word {
    int position;
    float value, shown;
  } cases[] = {
      {1, 0.0f, 50000.0f},  {1, 60.0f, 60.0f},    {1, 60000.0f, 50000.0f}, {1, 0.05f, 50000.0f},
      {2, 6.0f, 1.5f},      {2, 0.1f, 0.1f},      {5, 7.0f, 1.0f},         {5, 5.0f, 5.0f},
      {6, 0.0f, 2.0f},      {7, 5.5f, 2.0f},      {9, 0.05f, 7.6f},        {9, 100.0f, 100.0f},
      {3, -4.0f, -4.0f},    {1, nan, nan},
  };
  for (int sheet : {1, 2}) {
    for (const Word& c : cases) {
      SCOPED_TRACE(std::to_string(sheet) + ": " + std::to_string(c.position) + " " +
                   std::to_string(c.value));
      reset_state();
      float* words[10] = {&fe().basfreq[sheet], &fe().basind[sheet],  &fe().ch[sheet],
                          &fe().cw[sheet],      &fe().hyscoef[sheet], &fe().edycoef[sheet],
                          &fe().indcoef[sheet], nullptr,              &fe().spweight[sheet],
                          &fe().fillfact[sheet]};
      float* word = words[c.position - 1];
      *word = c.value;
      TplPar par{};
      load(sheet, par);
      if (std::isnan(c.shown)) {
        EXPECT_TRUE(std::isnan(par[static_cast<std::size_t>(c.position - 1)]));
        EXPECT_TRUE(std::isnan(*word));
      } else {
        EXPECT_EQ(par[static_cast<std::size_t>(c.position - 1)], c.shown);
        EXPECT_EQ(*word, c.shown);
      }
    }
  }
}

TEST(FeLossSheets, TheRelativeLengthIsKeptAsAFraction) {
  TplPar par{};
  load(2, par);
  par[15] = 80.0f;
  apply(2, par);
  EXPECT_FLOAT_EQ(state().model.templates->rel_length_rotor, 0.8f);
  EXPECT_EQ(state().model.templates->rel_length_stator, 1.0f);
  TplPar back{};
  load(2, back);
  EXPECT_FLOAT_EQ(back[15], 80.0f);
}

TEST(FeLossSheets, ApplyingAndLoadingReturnsTheSixteenValues) {
  for (int sheet : {1, 2}) {
    SCOPED_TRACE(sheet);
    reset_state();
    const std::vector<float> values = {400, 1.2f, 3.1f, 0.9f, 1.1f, 1.9f, 2.2f, 1.3f,
                                       7.7f, 0.95f, 206, 0.28f, 0.02f, 25, 0.46f, 97};
    TplPar par{};
    for (std::size_t k = 0; k < values.size(); ++k) par[k] = values[k];
    par[16] = 5.0f;  // not a line of the sheet
    apply(sheet, par);
    TplPar back{};
    load(sheet, back);
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(back[k], values[k]) << k + 1;
    EXPECT_NEAR(back[15], 97.0f, 1e-4f);
    EXPECT_EQ(back[16], 0.0f);
    // The set and the material entry of the sheet, and no other.
    const int other = 3 - sheet;
    EXPECT_EQ(fe().basfreq[sheet], 400.0f);
    EXPECT_EQ(fe().basfreq[other], 50.0f);
    EXPECT_EQ(state().model.mc_key_curves->mck_fillf[static_cast<std::size_t>(sheet)], 1.3f);
    const MechMaterialSets& mech = *state().model.mech_materials;
    EXPECT_FLOAT_EQ(mech.emodul[static_cast<std::size_t>(sheet + 1)], 2.06e11f);  // N/m2
    EXPECT_EQ(mech.dampfact[static_cast<std::size_t>(sheet + 1)], 0.02f);
    EXPECT_EQ(mech.emodul[static_cast<std::size_t>(other + 1)], 2.1e11f);
  }
}

}  // namespace fe_loss_sheets_test
}  // namespace quelm::model
