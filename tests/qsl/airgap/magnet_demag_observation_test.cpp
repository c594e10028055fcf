// The demagnetisation observation of the magnets: which elements are listed (once, over all
// positions), the areas and the share of the observation file, the observation switched off by
// the limit, the field strength along the magnetisation, and the warnings.
#include "qsl/airgap/magnet_demag_observation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/program_state.h"
#include "calc/grid_model.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "grf/plot_settings.h"
#include "model/draw/grx_file.h"
#include "model/materials/magnet_defaults.h"
#include "qsl/qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl {
namespace magnet_demag_observation_test {

constexpr double kInvMu0 = 795774.7154594767;
constexpr float kNu = 1.0f / 1.05f;

// Three cells of 10 mm x 10 mm: magnets of 1.2 T and of 0.6 T along x, then air. A = B·y gives
// the flux density (B, 0) in all of them.
class DemagObservationTest : public test::QslFixture {
 protected:
  void SetUp() override {
    test::QslFixture::SetUp();
    control().coord_system = kCoordCartesian;
    evals::test::Grid g;
    g.nx = 3;
    g.ny = 1;
    g.x0 = 0.01;
    g.x1 = 0.04;
    g.y0 = 0.0;
    g.y1 = 0.01;
    g.cell_se = [](int i, int) { return i; };
    grid = evals::test::make_grid(g);
    evals::test::set_material(grid.se_keys[0], kNu, 1.2f);
    evals::test::set_material(grid.se_keys[1], kNu, 0.6f);
    control().ctrl_word_block.set_real(kWordMagnTemp, 20.0f);
    state().model.magnet->temcoefbr = -0.12f;  // no effect at 20 °C
    state().io.file_units->model_file_name = "motor.mod";
    grf::view().model_title = "Testmotor";
    qsl_state().build_date = "Dec 19 2026, 12:00:00";
  }
  static void field(double b) {
    evals::test::set_potential([b](double, double y) { return b * y; });
  }
  // One observation over the flux densities; the share it reports.
  static float observe(std::initializer_list<double> fields) {
    EXPECT_EQ(demag_init(2, -250.0f), 1);
    for (double b : fields) {
      field(b);
      EXPECT_EQ(demag_step(), 1);
    }
    float share = -1.0f;
    EXPECT_EQ(demag_close(share), 1);
    return share;
  }
  evals::test::GridModel grid;
};

TEST_F(DemagObservationTest, ElementsBelowTheLimitAreListedOnceOverAllPositions) {
  // At 0.8 T the 1.2 T magnet lies at -303 kA/m, the 0.6 T one at +152: half the magnet area,
  // however often that position comes.
  EXPECT_FLOAT_EQ(observe({0.8, 0.8}), 50.0f);
  EXPECT_EQ(quelm::test::read_file("motor_1.dem"),
            "# Erstellt von QUELM-DEV Version Dec 19 2026, 12:00:00\n"
            "#\n"
            "# Modell:  motor\n"
            "#          Testmotor\n"
            "#\n"
            "# ENTMAGNETISIERUNGSBETRACHTUNG\n"
            "# Berechnungsmethode 2\n"
            "#\n"
            "# Magnettemperatur:          Tpm  = 20 °C\n"
            "# Temperaturkoeffizient Br:  TKpm = -0.12 %/K\n"
            "#\n"
            "# Feldstärkegrenzwert:       Hdm  = -250 kA/m\n"
            "# Magnetfläche:              Apm  = 200 mm²\n"
            "# Fläche mit H<Hdm:          AHdm = 100 mm²\n"
            "# Relative Fläche mit H<Hdm: aHdm = 50 %\n"
            "#\n"
            "# Postscript: motor_dem_1.PS\n");
  // At 0.2 T the weaker magnet joins (-303 kA/m); a later stronger field takes nobody back.
  EXPECT_FLOAT_EQ(observe({0.8, 0.2, 0.8}), 100.0f);
  EXPECT_NE(quelm::test::read_file("motor_2.dem").find("AHdm = 200 mm²"), std::string::npos);
}

TEST_F(DemagObservationTest, ALimitAboveTheThresholdLeavesTheObservationOff) {
  for (float hdm : {0.0f, -0.5e-4f, 10.0f}) {
    EXPECT_EQ(demag_init(1, hdm), 0) << hdm;
    EXPECT_EQ(demag_observe(), 0);
    float share = -1.0f;
    EXPECT_EQ(demag_finish(share), 0);
    EXPECT_EQ(share, -1.0f);
  }
  EXPECT_FALSE(std::filesystem::exists("motor_1.dem"));
  EXPECT_FALSE(qsl_state().demag_obs_file.is_open());
}

TEST_F(DemagObservationTest, AModelWithoutMagnetsHasNoShare) {
  evals::test::set_material(grid.se_keys[0], 1.0f);
  evals::test::set_material(grid.se_keys[1], 1.0f);
  EXPECT_EQ(observe({0.2}), 0.0f);
  EXPECT_NE(quelm::test::read_file("motor_1.dem").find("Apm  = 0 mm²"), std::string::npos);
}

TEST_F(DemagObservationTest, FieldStrengthAlongTheMagnetisation) {
  struct Case {
    float bx, by, m1, m2, k;
    double h;  // kA/m
  };
  const double s = kNu * kInvMu0 / 1000.0;
  const Case cases[] = {
      {0.8f, 0.0f, 1.2f, 0.0f, 1.0f, s * (0.8 - 1.2)},
      {0.8f, 0.0f, -1.2f, 0.0f, 1.0f, s * (-0.8 - 1.2)},  // along -x: orientation π
      {0.3f, 0.5f, 0.0f, 1.0f, 1.0f, s * (0.5 - 1.0)},
      {0.6f, 0.8f, 0.6f, 0.8f, 0.9f, s * (1.0 - 0.9)},     // temperature factor on |M|
      {0.8f, 0.0f, 0.0f, 0.0f, 1.0f, s * 0.8},             // no remanence: orientation 0
  };
  for (const Case& c : cases)
    EXPECT_NEAR(demag_field_strength(c.bx, c.by, kNu, c.m1, c.m2, c.k), c.h, 1e-4 * std::fabs(c.h) + 1e-3)
        << c.bx << " " << c.m1 << " " << c.m2;
}

TEST_F(DemagObservationTest, AnInfeasibleTemperatureFactorIsReported) {
  state().model.magnet->temcoefbr = -0.12f;
  control().ctrl_word_block.set_real(kWordMagnTemp, 250.0f);  // k = 0.724
  ASSERT_EQ(demag_init(1, -250.0f), 1);
  field(0.8);
  testing::internal::CaptureStdout();
  EXPECT_THROW(demag_step(), ProgramExit);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Br temperature factor not feasible"),
            std::string::npos);
}

TEST_F(DemagObservationTest, AnInfeasibleReluctivityWarnsOncePerObservation) {
  evals::test::set_material(grid.se_keys[0], 1.0f / 1.2f, 1.2f);
  evals::test::set_material(grid.se_keys[1], 1.0f / 1.2f, 0.6f);
  observe({0.8, 0.2});
  std::string text = log();
  const std::string warning = "PM reluctivity is not feasible.";
  const std::size_t first = text.find(warning);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find(warning, first + 1), std::string::npos);
  EXPECT_EQ(text.find("Anisotropic"), std::string::npos);  // isotropic magnets
}

TEST_F(DemagObservationTest, ThePictureIsAPostScriptFileGhostscriptAccepts) {
  // The picture file of the model is open, as after opening a model; the hardcopy device is
  // the SVG one, yet the picture named .PS is PostScript, and the device is kept.
  model::open_grx_file("motor.mod");
  state().grf.hardcopy->device = grf::kHardcopySvg;
  observe({0.8});
  EXPECT_EQ(state().grf.hardcopy->device, grf::kHardcopySvg);
  const std::string picture = quelm::test::read_file("motor_dem_1.PS");
  EXPECT_EQ(picture.rfind("%!PS", 0), 0u) << picture.substr(0, 40);
  model::close_graphics();
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
  EXPECT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage motor_dem_1.PS "
                        ">gs.out 2>&1"),
            0)
      << quelm::test::read_file("gs.out");
}

}  // namespace magnet_demag_observation_test
}  // namespace quelm::qsl
