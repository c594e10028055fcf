// The iron losses of one element from the flux densities stored at every position of a run:
// the Steinmetz terms per harmonic, the factor of rotating and biased fields, the curve's own
// coefficients, the script's loss function and the elements and runs that give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/iron_loss_element.h"
#include "calc/losses/loss_state.h"
#include "loss_fixture.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_key_curves.h"
#include "run_fixture.h"

namespace quelm::calc::test {
namespace iron_loss_element_test {

constexpr float kRho = 7650.0f;  // default specific weight 7.65 g/cm^3, kg/m^3

// The Steinmetz terms of the default coefficients (4 and 2 W/kg at 50 Hz and 1.5 T).
float hyst(float f, float b, float khy = 1.0f) {
  return 4.0f * khy * (f / 50.0f) * std::pow(b / 1.5f, 2.0f) * kRho;
}
float eddy(float f, float b) { return 2.0f * std::pow(f / 50.0f, 2.0f) * std::pow(b / 1.5f, 2.0f) * kRho; }

class IronLossElement : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  // One iron element (relative reluctivity nu) whose field over the run is `field`.
  int element(const FieldOfAngle& field, float nu = 0.5f, int curve = 0) {
    RegionSpec spec;
    spec.nu = nu;
    spec.se.mcv_typ = curve;
    return stored_element(run, spec, field, uniform_field(0.0f, 0.0f));
  }
  ElementIronLoss losses(int e, int set = 1) {
    ElementIronLoss out;
    calc_fe_loss_el_pos_l_com(e, set, 1, 1, out);
    return out;
  }
  void frequency(float f) { state().model.fe_loss->loss_frequency = f; }
  RotationRun run;
};

TEST_F(IronLossElement, SteinmetzTermsOfTheFundamental) {
  struct Case {
    const char* what;
    float frq;
    float want;
  };
  const Case cases[] = {
      {"1.5 T at 50 Hz", 50.0f, 7650.0f * (4.0f + 2.0f)},   // 45 900 W/m^3
      {"1.5 T at 100 Hz", 100.0f, 7650.0f * (8.0f + 8.0f)},  // 122 400 W/m^3
      // A machine turning backwards: the frequency of a negative speed.
      {"1.5 T at -50 Hz", -50.0f, 7650.0f * (4.0f + 2.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frequency(c.frq);
    const ElementIronLoss out = losses(element(alternating(1.5f)));
    EXPECT_NEAR(out.p, c.want, 2e-3f * c.want);
    EXPECT_NEAR(out.ph[0] + out.pw[0], c.want, 2e-3f * c.want);
    EXPECT_EQ(out.khy, 1.0f);
    EXPECT_NEAR(out.fr, 1.0f, 1e-5f);
  }
}

TEST_F(IronLossElement, RotatingAndBiasedFieldsRaiseTheFundamentalsHysteresis) {
  struct Case {
    const char* what;
    FieldOfAngle field;
    float b1;  // amplitude of the fundamental, T
    float want_khy;
  };
  const float biased = 1.0f + 0.65f * std::pow(0.5f, 2.1f);
  const Case cases[] = {
      {"rotating, equal amplitudes", rotating(1.0f), std::sqrt(2.0f), 1.55f},
      {"rotating with a 0.5 T mean", rotating(1.0f, 0.5f), std::sqrt(2.0f), biased},
      {"alternating with a 0.5 T mean", alternating(1.0f, 0.5f), 1.0f, biased},
      {"rotating above 1.85 T", rotating(1.4f), 1.4f * std::sqrt(2.0f), 1.55f * 1.1f},
      {"alternating above 1.85 T", alternating(1.9f), 1.9f, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ElementIronLoss out = losses(element(c.field));
    EXPECT_NEAR(out.khy, c.want_khy, 1e-5f);
    EXPECT_NEAR(out.ph[0], hyst(50.0f, c.b1, c.want_khy), 3e-3f * out.ph[0]);
    EXPECT_NEAR(out.pw[0], eddy(50.0f, c.b1), 3e-3f * out.pw[0]);
  }
}

// The hysteresis loss of a field never falls as its flux density rises: across 1.85 T the
// factor of saturation comes on top of that of the field's shape, in a rotating field as in an
// alternating one.
TEST_F(IronLossElement, HysteresisLossRisesWithTheFluxDensityAcross1p85Tesla) {
  struct Case {
    const char* what;
    FieldOfAngle (*field)(float);
    float per_amplitude;  // fundamental per amplitude of the components
  };
  const Case cases[] = {
      {"rotating", [](float b) { return rotating(b); }, std::sqrt(2.0f)},
      {"alternating", [](float b) { return alternating(b); }, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float before = 0.0f;
    for (const float b1 : {1.70f, 1.80f, 1.84f, 1.86f, 1.90f, 2.00f}) {
      SCOPED_TRACE(b1);
      const ElementIronLoss out = losses(element(c.field(b1 / c.per_amplitude)));
      EXPECT_GT(out.ph[0], before);
      // Beyond 1.85 T: 10 % more than the loss formula with the shape's factor.
      const float shape = c.per_amplitude > 1.0f ? 1.55f : 1.0f;
      const float khy = b1 > 1.85f ? 1.1f * shape : shape;
      EXPECT_NEAR(out.ph[0], hyst(50.0f, b1, khy), 3e-3f * out.ph[0]);
      before = out.ph[0];
    }
  }
}

TEST_F(IronLossElement, AThirdHarmonicAddsItsOwnTermsAtThreeTimesTheFrequency) {
  const int e = element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.5 * std::cos(t) + 0.3 * std::cos(3.0 * t));
    b2 = 0.0f;
  });
  const ElementIronLoss out = losses(e);
  EXPECT_NEAR(out.ph[2], hyst(150.0f, 0.3f), 5e-3f * out.ph[2]);
  EXPECT_NEAR(out.pw[2], eddy(150.0f, 0.3f), 5e-3f * out.pw[2]);
  EXPECT_EQ(out.ph[1], 0.0f);  // no second harmonic
  const float want = hyst(50.0f, 1.5f) + eddy(50.0f, 1.5f) + hyst(150.0f, 0.3f) + eddy(150.0f, 0.3f);
  EXPECT_NEAR(out.p, want, 3e-3f * want);
}

TEST_F(IronLossElement, TwoPolePairsOverOneElectricalPeriodGiveTheSameLoss) {
  run.pole_pairs = 2;
  const ElementIronLoss out = losses(element(alternating(1.5f)));
  EXPECT_NEAR(out.p, 45900.0f, 100.0f);
}

// The field of half an electrical period that turns its sign (as in the stator while the rotor
// turns by a pole pitch) gives the losses of the whole period; a field that repeats itself over
// the half period has its fundamental at twice the frequency.
TEST_F(IronLossElement, HalfAPeriodGivesTheLossOfTheWholePeriod) {
  struct Case {
    const char* what;
    FieldOfAngle field;
  };
  const Case cases[] = {
      {"alternating", alternating(1.5f)},
      {"rotating", rotating(1.0f)},
      {"with a third harmonic", [](double t, float& b1, float& b2) {
         b1 = static_cast<float>(1.2 * std::sin(t) + 0.3 * std::sin(3.0 * t));
         b2 = static_cast<float>(0.2 * std::cos(t));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.periods = 1.0;
    run.steps = 180;
    const ElementIronLoss whole = losses(element(c.field));
    run.periods = 0.5;
    run.steps = 90;
    const ElementIronLoss half = losses(element(c.field));
    EXPECT_NEAR(half.p, whole.p, 1e-4f * whole.p);
    EXPECT_NEAR(half.fr, 1.0f, 1e-5f);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_NEAR(half.ph[k], whole.ph[k], 1e-4f * whole.p) << k;
      EXPECT_NEAR(half.pw[k], whole.pw[k], 1e-4f * whole.p) << k;
    }
  }
  // Repeating over the half period: the field of twice the frequency.
  run.periods = 0.5;
  run.steps = 90;
  const ElementIronLoss twice = losses(element([](double t, float& b1, float& b2) {
    b1 = 1.5f + static_cast<float>(0.5 * std::cos(2.0 * t));
    b2 = 0.0f;
  }));
  EXPECT_NEAR(twice.fr, 2.0f, 1e-5f);
}

// The series of an element made ahead (on other threads, after a run) give its losses to the
// bit, and series made of other samples are not taken.
TEST_F(IronLossElement, SpectraMadeAheadGiveTheSameLossesAndOnlyOfTheirOwnSamples) {
  const auto same = [](const ElementIronLoss& a, const ElementIronLoss& b) {
    return a.p == b.p && a.ph == b.ph && a.pw == b.pw && a.fr == b.fr && a.khy == b.khy;
  };
  struct Case {
    const char* what;
    double periods;
    int steps;
    FieldOfAngle field;
  };
  const Case cases[] = {
      {"rotating with a third harmonic over a period", 1.0, 180,
       [](double t, float& b1, float& b2) {
         b1 = static_cast<float>(1.2 * std::sin(t) + 0.3 * std::sin(3.0 * t));
         b2 = static_cast<float>(0.8 * std::cos(t));
       }},
      {"alternating over half a period", 0.5, 90, alternating(1.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.periods = c.periods;
    run.steps = c.steps;
    const int e = element(c.field);
    const int other = element(rotating(1.0f));
    run.store(e, c.field);  // the stores were made anew for the second element
    const ElementIronLoss alone = losses(e);
    ElementSpectra own, others;
    ASSERT_TRUE(element_spectra(e, 1, 1, own));
    ASSERT_TRUE(element_spectra(other, 1, 1, others));
    int set = 1;
    ElementIronLoss taken, refused;
    calc_fe_loss_el_pos_l_com(e, set, 1, 1, taken, &own);
    calc_fe_loss_el_pos_l_com(e, set, 1, 1, refused, &others);
    EXPECT_GT(alone.p, 0.0f);
    EXPECT_TRUE(same(taken, alone));
    EXPECT_TRUE(same(refused, alone));
    EXPECT_FALSE(same(losses(other), alone));
  }
}

// The losses of an element evaluated ahead (on other threads, after a run) are those of the
// element's own evaluation to the bit, and they leave the state untouched until their effects
// are applied, which then leave it as the evaluation does; an element whose evaluation would
// first change what it reads is not evaluated ahead.
TEST_F(IronLossElement, LossesEvaluatedAheadAreTheElementsOwnAndLeaveItsState) {
  const auto same = [](const ElementIronLoss& a, const ElementIronLoss& b) {
    return a.p == b.p && a.ph == b.ph && a.pw == b.pw && a.fr == b.fr && a.khy == b.khy;
  };
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  struct Counts {
    int periods, harmonics, table_flag;
    bool operator==(const Counts&) const = default;
  };
  const auto counts = [&] {
    return Counts{loss_state().period_count, loss_state().harmonic_count, fe.loss_table_flag};
  };
  const auto reset = [&] {
    loss_state().period_count = 99;
    loss_state().harmonic_count = 99;
    fe.loss_table_flag = 1;  // cleared by an element without a curve's coefficients
  };
  struct Case {
    const char* what;
    double periods;
    int steps;
    FieldOfAngle field;
    float nu;
  };
  const Case cases[] = {
      {"rotating with a third harmonic over two periods", 2.0, 180,
       [](double t, float& b1, float& b2) {
         b1 = static_cast<float>(1.2 * std::sin(t) + 0.3 * std::sin(3.0 * t));
         b2 = static_cast<float>(0.8 * std::cos(t));
       },
       0.5f},
      {"alternating over half a period", 0.5, 90, alternating(1.5f), 0.5f},
      {"nearly air: no loss density", 1.0, 90, alternating(1.5f), 0.82f},
      {"over 0.4 of a period: nothing", 0.4, 90, alternating(1.5f), 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.periods = c.periods;
    run.steps = c.steps;
    const int e = element(c.field, c.nu);
    reset();
    ElementIronLoss ahead;
    ElementLossEffects effects;
    ASSERT_TRUE(element_iron_loss_ahead(e, 1, 1, 1, ahead, effects));
    EXPECT_EQ(counts(), (Counts{99, 99, 1}));
    apply_element_loss_effects(effects);
    const Counts after_ahead = counts();
    reset();
    const ElementIronLoss own = losses(e);
    EXPECT_TRUE(same(ahead, own));
    EXPECT_EQ(after_ahead, counts());
    EXPECT_NE(after_ahead, (Counts{99, 99, 1}));  // the evaluation leaves something
  }
  // Exponents out of range (the evaluation brings them back first), or the script's loss
  // function: nothing ahead.
  const int e = element(alternating(1.5f));
  ElementIronLoss out;
  ElementLossEffects effects;
  fe.hyscoef[1] = 2.5f;
  EXPECT_FALSE(element_iron_loss_ahead(e, 1, 1, 1, out, effects));
  EXPECT_EQ(fe.hyscoef[1], 2.5f);
  fe.hyscoef[1] = 1.0f;
  EXPECT_TRUE(element_iron_loss_ahead(e, 1, 1, 1, out, effects));
  fe.loss_funct = model::kLossPfe7;
  EXPECT_FALSE(element_iron_loss_ahead(e, 1, 1, 1, out, effects));
}

// A curve's measured loss table (here P = 3 (f/50)^1.5 (B/1.5)^2 W/kg at 50, 100 and 400 Hz and
// 0.5, 1.0 and 1.5 T) gives every harmonic the loss that the curve menu's lookup of the table
// gives (the key's table copied as for the curve store, every measured row with the top one),
// split into its hysteresis and eddy-current parts as the curve's loss formula divides them
// there; below the table's lowest induction the loss at it goes on with the formula's
// induction exponent.
TEST_F(IronLossElement, AMeasuredLossTableSplitsAsTheLossFormula) {
  model::McKeyCurves& mc = *state().model.mc_key_curves;
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 1);
  const float ch = 1.2f, cw = 2.3f, fh = 1.0f, fw = 1.45f, beta = 1.85f;
  mc.set_loss_model(2, {50.0f, 1.5f, ch, cw, fh, fw, beta, 7.65f, 2.15f});
  mc.mck_nfreq[2] = 3;
  mc.mck_nind[2] = 3;
  const auto table = [](float f, float b) {
    return 3.0f * std::pow(f / 50.0f, 1.5f) * std::pow(b / 1.5f, 2.0f);
  };
  const float fs[] = {50.0f, 100.0f, 400.0f}, bs[] = {0.5f, 1.0f, 1.5f};
  for (std::size_t j = 0; j < 3; ++j) {
    mc.mck_loss_freq[2][j] = fs[j];
    for (std::size_t i = 0; i < 3; ++i) {
      mc.mck_loss_ind[2][i] = bs[i];
      mc.mck_loss[2][i][j] = table(fs[j], bs[i]);
    }
  }
  mc.mck_loss_ok[2] = true;
  state().model.fe_loss->loss_table_flag = 1;
  const auto share = [&](float f) {
    const float h = ch * std::pow(f / 50.0f, fh), e = cw * std::pow(f / 50.0f, fw);
    return h / (h + e);
  };
  // The curve being edited in the curve menu keeps its own table.
  model::McCurveData& edited = model::mc_curve_data();
  edited.mc_nfreq = 1;
  edited.mc_loss[0][0] = 42.0f;
  const ElementIronLoss out = losses(element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.2 * std::cos(t) + 0.3 * std::cos(3.0 * t));
    b2 = 0.0f;
  }, 0.5f, 2));
  // The fundamental at 50 Hz and 1.2 T: the 50 Hz column between its points at 1.0 and 1.5 T,
  // 1.92 W/kg as the table's law gives it there. The third harmonic at 150 Hz and 0.3 T,
  // below the table: the 400 Hz column (100 < 150 <= 400) at 0.5 T, 7.542 W/kg, scaled to 150 Hz
  // with the curve's frequency exponent fw, 1.819 W/kg, then down to 0.3 T.
  const float p1 = table(50.0f, 1.2f) * kRho;
  const float p3 =
      table(400.0f, 0.5f) * std::pow(150.0f / 400.0f, fw) * std::pow(0.3f / 0.5f, beta) * kRho;
  EXPECT_NEAR(out.ph[0] + out.pw[0], p1, 5e-3f * p1);
  EXPECT_NEAR(out.ph[0], p1 * share(50.0f), 5e-3f * p1);
  EXPECT_NEAR(out.ph[2] + out.pw[2], p3, 1e-2f * p3);
  EXPECT_NEAR(out.ph[2], p3 * share(150.0f), 1e-2f * p3);
  EXPECT_NEAR(out.p, p1 + p3, 5e-3f * (p1 + p3));
  EXPECT_EQ(edited.mc_nfreq, 1);
  EXPECT_EQ(edited.mc_loss[0][0], 42.0f);
  // At twice the frequency the shares move as the formula's frequency exponents say.
  frequency(100.0f);
  const ElementIronLoss fast = losses(element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.2 * std::cos(t));
    b2 = 0.0f;
  }, 0.5f, 2));
  EXPECT_NEAR((fast.ph[0] / fast.pw[0]) / (out.ph[0] / out.pw[0]), std::pow(2.0f, fh - fw), 1e-3f);
}

TEST_F(IronLossElement, ACurvesOwnCoefficientsReplaceTheSets) {
  model::McKeyCurves& mc = *state().model.mc_key_curves;
  mc.mck_base_freq[1] = 50.0f;
  mc.mck_base_ind[1] = 1.5f;
  mc.mck_ch[1] = 3.0f;
  mc.mck_cw[1] = 1.0f;
  mc.mck_hyst_fcoef[1] = 1.0f;
  mc.mck_eddy_fcoef[1] = 2.0f;
  mc.mck_ind_coef[1] = 2.0f;
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 1);
  const int e = element(alternating(1.5f), 0.5f, 1);
  EXPECT_NEAR(losses(e).p, 7650.0f * (3.0f + 1.0f), 50.0f);
  const IronLossCoeffs c = iron_loss_coeffs(1, -1);  // the sign of the curve word is ignored
  EXPECT_EQ(c.curve, 1);
  EXPECT_EQ(c.ch, 3.0f);
  // Without loaded curves, or a curve without coefficients, the set's count.
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 0);
  EXPECT_NEAR(losses(e).p, 45900.0f, 100.0f);
  control().ctrl_word_block.set_integer(model::kWordCurvesLoaded, 1);
  mc.mck_ch[1] = mc.mck_cw[1] = 1e-7f;
  EXPECT_NEAR(losses(e).p, 45900.0f, 100.0f);
  // The override replaces both.
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.override_on = 1;
  fe.override_coeffs.ch = 1.0f;
  fe.override_coeffs.cw = 1.0f;
  EXPECT_NEAR(losses(e).p, 7650.0f * 2.0f, 30.0f);
}

TEST_F(IronLossElement, TheScriptsLossFunctionGetsTheHarmonicsArguments) {
  struct Call {
    float bx, by, khy, frq, kfs, z, d;
  };
  std::vector<Call> calls;
  loss_state().pfe.call7 = [&](float bx, float by, float khy, float frq, float kfs, float z,
                               float d) {
    calls.push_back({bx, by, khy, frq, kfs, z, d});
    return PfeValues{10.0f, 1.0f};
  };
  state().model.fe_loss->loss_funct = model::kLossPfe7;
  state().model.mc_key_curves->mck_fillf[1] = 1.8f;
  const int e = element([](double t, float& b1, float& b2) {
    b1 = static_cast<float>(1.2 * std::cos(t) + 0.005 * std::cos(2.0 * t));
    b2 = static_cast<float>(0.4 * std::sin(t));
  });
  const ElementIronLoss out = losses(e);
  ASSERT_EQ(calls.size(), 1u);  // the 5 mT second harmonic is not passed
  EXPECT_NEAR(calls[0].bx, 1.2f, 2e-3f);
  EXPECT_NEAR(calls[0].by, 0.4f, 2e-3f);
  EXPECT_EQ(calls[0].khy, out.khy);
  EXPECT_NEAR(calls[0].frq, 50.0f, 1e-3f);
  EXPECT_EQ(calls[0].kfs, 1.8f);
  EXPECT_EQ(out.ph[0], 10.0f);
  EXPECT_EQ(out.pw[0], 1.0f);
  EXPECT_EQ(out.p, 11.0f);
  // Every order goes to the function with model 2.
  calls.clear();
  state().model.fe_loss->loss_funct = model::kLossPfe7All;
  losses(e);
  EXPECT_GT(calls.size(), 1u);
  // Without a script the call fails as a script call.
  loss_state().pfe.call7 = nullptr;
  EXPECT_ANY_THROW(losses(e));
}

TEST_F(IronLossElement, ElementsAndRunsThatGiveNoLoss) {
  // Not iron.
  EXPECT_EQ(losses(element(alternating(1.5f), 0.9f)).p, 0.0f);
  // Nearly air: the whole analysis, but no loss density.
  const ElementIronLoss weak = losses(element(alternating(1.5f), 0.82f));
  EXPECT_EQ(weak.p, 0.0f);
  EXPECT_GT(weak.ph[0], 0.0f);
  // A run over 0.4 of a period.
  run.periods = 0.4;
  EXPECT_EQ(losses(element(alternating(1.5f))).p, 0.0f);
  // A set outside 1..2 becomes 1 in the caller's variable, and exponents out of range are
  // brought back in the record.
  model::FeLossCoeffs& fe = *state().model.fe_loss;
  fe.hyscoef[1] = 2.5f;
  fe.indcoef[1] = 0.5f;
  int set = 7;
  ElementIronLoss out;
  calc_fe_loss_el_pos_l_com(1, set, 1, 1, out);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(fe.hyscoef[1], 1.0f);
  EXPECT_EQ(fe.indcoef[1], 2.0f);
}

}  // namespace iron_loss_element_test
}  // namespace quelm::calc::test
