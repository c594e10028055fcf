// Irreversible demagnetisation by the script's models: the weighted step to the knee, full
// demagnetisation, the cone of opposing fields, the script's own function, and the relative
// remanence before and after.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "base/control_state.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/demag_model.h"
#include "calc/solver/solver_control.h"
#include "loss_fixture.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"

namespace quelm::calc::test {
namespace demag_model_test {

constexpr float kNuMagnet = 1.0f / 1.05f;
constexpr float kW = kNuMagnet * 795774.6875f / 1000.0f;  // kA/m per T in the magnet

class DemagModel : public ::testing::Test {
 protected:
  void SetUp() override {
    control().coord_system = kCoordCartesian;
    state().model.magnet->temp_factor = 1.0f;
    control().ctrl_word_block.set_real(model::kWordMaxMag, 1.2f);
    state().calc.fe_contr->allow_demagn = 1.0f;
  }
  // A magnet square magnetised along x with 1.2 T in the field (bx, by).
  Region magnet(float x0, float bx, float by, int mcv = 0) {
    RegionSpec s;
    s.x0 = x0;
    s.nu = kNuMagnet;
    s.mx = 1.2f;
    s.se.mcv_typ = mcv;
    return add_region(s, uniform_field(bx, by));
  }
  float mag_1(const Region& r) const {
    return model::db().ele_table.mag_1[static_cast<std::size_t>(r.elements.front())];
  }
  float mag_2(const Region& r) const {
    return model::db().ele_table.mag_2[static_cast<std::size_t>(r.elements.front())];
  }
  float value1 = 0.0f, value2 = 0.0f;
};

// A magnet with Hd = -758 kA/m beside one with Hd = -152 kA/m.
TEST_F(DemagModel, TheKneeStepLowersOnlyTheMagnetBeyondTheLimit) {
  const Region a = magnet(0.0f, 0.2f, 0.0f), b = magnet(3.0f, 1.0f, 0.0f);
  calc_demag_model(-400.0f, kDemagKneeModel, 1.0f, 0.0f, value1, value2);
  const float lowered = 0.2f + 400.0f / kW;  // Bd - Hkrit / w
  for (int e : a.elements)
    EXPECT_NEAR(model::db().ele_table.mag_1[static_cast<std::size_t>(e)], lowered, 1e-4f);
  EXPECT_EQ(mag_1(b), 1.2f);
  const float after = (lowered + 1.2f) / 2.0f / 1.2f;
  EXPECT_NEAR(value1, after, 1e-4f);
  EXPECT_NEAR(value2, after - 1.0f, 1e-4f);
}

TEST_F(DemagModel, ModelsThatChangeNothing) {
  struct Case {
    const char* what;
    int model;
    float weight;
  };
  const Case cases[] = {{"knee step of weight 0", kDemagKneeModel, 0.0f},
                        {"neutral code 0", 0, 0.0f},
                        {"negative code", -3, 0.0f}};
  float x0 = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Region a = magnet(x0, 0.2f, 0.0f);
    x0 += 3.0f;
    calc_demag_model(-400.0f, c.model, c.weight, 0.0f, value1, value2);
    EXPECT_EQ(mag_1(a), 1.2f);
    EXPECT_NEAR(value1, 1.0f, 1e-5f);
    EXPECT_NEAR(value2, 0.0f, 1e-5f);
  }
}

TEST_F(DemagModel, FullDemagnetisationBelowACriticalFieldAboveEveryOne) {
  const Region a = magnet(0.0f, 0.2f, 0.0f), b = magnet(3.0f, 1.0f, 0.0f);
  state().model.magnet->temp_factor = 0.8f;
  calc_demag_model(1000.0f, kDemagFullModel, 0.0f, 0.0f, value1, value2);
  for (const Region* r : {&a, &b}) {
    EXPECT_NEAR(mag_1(*r), 1.1e-5f / 0.8f, 1e-9f);
    EXPECT_NEAR(mag_2(*r), 1.1e-5f / 0.8f, 1e-9f);
  }
  EXPECT_NEAR(value1, 0.0f, 1e-4f);
}

// Model 4 with cone 0 takes the knee step without comparing: a reversed field far beyond a
// very low limit raises the remanence (the clamp at -Mref), which model 2 refuses.
TEST_F(DemagModel, TheConeModelDoesNotCompareWithTheOldRemanence) {
  const Region a = magnet(0.0f, -1.5f, 0.0f);
  calc_demag_model(-2000.0f, kDemagKneeModel, 1.0f, 0.0f, value1, value2);
  EXPECT_EQ(mag_1(a), 1.2f);
  calc_demag_model(-2000.0f, kDemagConeModel, 1.0f, 0.0f, value1, value2);
  EXPECT_NEAR(mag_1(a), -1.2f + 2000.0f / kW, 1e-4f);
}

// A field across the magnet (Bq 1 T): Hd -909 kA/m, the whole field -1184 kA/m at 140 degrees.
TEST_F(DemagModel, TheConeDecidesWhetherTheWholeFieldOpposes) {
  struct Case {
    float cone;
    bool lowered;
  };
  float x0 = 0.0f;
  for (const Case& c : {Case{45.0f, true}, Case{30.0f, false}}) {
    SCOPED_TRACE(c.cone);
    const Region a = magnet(x0, 0.0f, 1.0f);
    x0 += 3.0f;
    calc_demag_model(-1000.0f, kDemagConeModel, 1.0f, c.cone, value1, value2);
    EXPECT_EQ(mag_1(a) < 1.2f, c.lowered);
    EXPECT_EQ(mag_2(a), 0.0f);  // the direction is kept
  }
}

TEST_F(DemagModel, TheScriptFunctionGetsTheElementAndSetsItsRemanence) {
  const Region a = magnet(0.0f, 0.2f, 0.0f);
  DmgArgs seen;
  int calls = 0;
  calc_demag_model(-400.0f, kDemagUserModel, 0.0f, 0.0f, value1, value2,
                   [&](const DmgArgs& args, float& magn, float& alpha) {
                     if (calls++ == 0) seen = args;
                     magn = 0.6f;
                     alpha = kHalfPi;
                   });
  EXPECT_EQ(calls, static_cast<int>(a.elements.size()));
  EXPECT_EQ(seen.elkey, static_cast<float>(a.elements.front()));
  EXPECT_NEAR(seen.magn, 1.2f, 1e-6f);
  EXPECT_NEAR(seen.murpm, 1.05f, 1e-5f);
  EXPECT_NEAR(seen.bd, 0.2f, 1e-5f);
  EXPECT_NEAR(seen.hd, -1.0f * kW, 1e-2f);
  EXPECT_NEAR(seen.alpha_h, kPi, 1e-5f);
  EXPECT_EQ(seen.hclim, -400.0f);
  EXPECT_NEAR(mag_1(a), 0.0f, 1e-6f);
  EXPECT_NEAR(mag_2(a), 0.6f, 1e-6f);
  EXPECT_NEAR(value1, 0.5f, 1e-5f);
}

TEST_F(DemagModel, AFailingScriptFunctionPutsTheCoordinateSystemBack) {
  magnet(0.0f, 0.2f, 0.0f);
  control().coord_system = kCoordPolar;
  EXPECT_THROW(calc_demag_model(-400.0f, kDemagUserModel, 0.0f, 0.0f, value1, value2,
                                [](const DmgArgs&, float&, float&) {
                                  throw std::runtime_error("dmg failed");
                                }),
               std::runtime_error);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

// A magnet of a superelement with a negative curve type keeps its magnetisation but counts
// only before; one without field counts nowhere and stays.
TEST_F(DemagModel, SkippedAndFieldlessMagnets) {
  const Region skipped = magnet(0.0f, 0.2f, 0.0f, -1), b = magnet(3.0f, 1.0f, 0.0f);
  const Region still = magnet(6.0f, 0.0f, 0.0f);
  calc_demag_model(1000.0f, kDemagFullModel, 0.0f, 0.0f, value1, value2);
  EXPECT_EQ(mag_1(skipped), 1.2f);
  EXPECT_EQ(mag_1(still), 1.2f);
  EXPECT_NEAR(mag_1(b), 1.1e-5f, 1e-9f);
  EXPECT_NEAR(value1, 1.1e-5f / 1.2f / 2.0f, 1e-6f);
  EXPECT_NEAR(value2, value1 - 1.0f, 1e-5f);
}

TEST_F(DemagModel, NoMagnetsGiveZeros) {
  RegionSpec s;
  add_region(s, uniform_field(1.0f, 0.0f));
  value1 = value2 = 7.0f;
  calc_demag_model(-400.0f, kDemagKneeModel, 1.0f, 0.0f, value1, value2);
  EXPECT_EQ(value1, 0.0f);
  EXPECT_EQ(value2, 0.0f);
}

}  // namespace demag_model_test
}  // namespace quelm::calc::test
