// The loss-model exponents of a curve fitted to its loss table.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "base/program_state.h"
#include "model/materials/fe_loss_table.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::model {
namespace fe_loss_table_fit_test {
namespace {

// A loss table of curve `key` with p = 6 (f/50)^alpha (b/1.5)^beta W/kg at the given
// frequencies and inductions.
void table(int key, std::initializer_list<float> fs, std::initializer_list<float> bs,
           float alpha, float beta) {
  McKeyCurves& t = mc_key_curves();
  const auto k = static_cast<std::size_t>(key);
  t.mck_base_freq[k] = 50.0f;
  t.mck_base_ind[k] = 1.5f;
  t.mck_nfreq[k] = static_cast<int>(fs.size());
  t.mck_nind[k] = static_cast<int>(bs.size());
  std::size_t j = 0;
  for (float f : fs) {
    t.mck_loss_freq[k][j] = f;
    std::size_t i = 0;
    for (float b : bs) {
      t.mck_loss_ind[k][i] = b;
      // The induction index comes before the frequency index. With alpha 1.6, the point at 100 Hz
      // and 1.5 T gets 6 * 2^1.6, about 18.19 W/kg.
      t.mck_loss[k][i][j] = 6.0f * std::pow(f / 50.0f, alpha) * std::pow(b / 1.5f, beta);
      ++i;
    }
    ++j;
  }
  t.mck_loss_ok[k] = true;
}

TEST(FeLossTableFit, ExponentsOfAPowerLawTable) {
  // In logarithms the power law is a plane over frequency and induction, so a fit can recover both
  // exponents up to float rounding. The one frequency exponent goes to both the hysteresis and the
  // eddy field, while mck_ch must keep its value.
  table(4, {50.0f, 100.0f, 400.0f}, {0.5f, 1.0f, 1.5f, 1.8f}, 1.6f, 1.9f);
  McKeyCurves& t = mc_key_curves();
  t.mck_ch[4] = 3.0f;
  ASSERT_TRUE(mc_loss_table_coeffs(4));
  EXPECT_NEAR(t.mck_hyst_fcoef[4], 1.6f, 1e-4f);
  EXPECT_NEAR(t.mck_eddy_fcoef[4], 1.6f, 1e-4f);
  EXPECT_NEAR(t.mck_ind_coef[4], 1.9f, 1e-4f);
  EXPECT_EQ(t.mck_ch[4], 3.0f);
}

TEST(FeLossTableFit, ATableThatFixesNoPlaneLeavesTheCurve) {
  struct Case {
    const char* what;
    std::initializer_list<float> fs, bs;
  };
  // With a single frequency or induction, that logarithm is the same at each point, so its
  // exponent cannot be told from the constant factor.
  const Case cases[] = {
      {"one frequency", {50.0f}, {0.5f, 1.0f, 1.5f}},
      {"one induction", {50.0f, 100.0f, 200.0f}, {1.0f}},
      {"two points", {50.0f, 100.0f}, {1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table(5, c.fs, c.bs, 1.5f, 2.5f);
    McKeyCurves& t = mc_key_curves();
    // These values differ from the exponents 2.5 and 1.5 behind the table, so a fit written in
    // spite of the refusal would show.
    t.mck_ind_coef[5] = 2.0f;
    t.mck_hyst_fcoef[5] = 1.0f;
    EXPECT_FALSE(mc_loss_table_coeffs(5));
    EXPECT_EQ(t.mck_ind_coef[5], 2.0f);
    EXPECT_EQ(t.mck_hyst_fcoef[5], 1.0f);
  }
  EXPECT_FALSE(mc_loss_table_coeffs(0));
  EXPECT_FALSE(mc_loss_table_coeffs(21));
}

}  // namespace
}  // namespace fe_loss_table_fit_test
}  // namespace quelm::model
