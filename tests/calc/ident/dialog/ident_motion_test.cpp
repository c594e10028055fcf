// The motion words of the interactive identifications: the path settings by co-ordinate system,
// the range the Ld-Lq motion mask starts from, the words after it (positions, angular and loss
// frequency in every place the run reads them, skew sections), those of the Psid-Psiq run and
// the Ld-Lq macro's parameter record.
#include "calc/ident/dialog/ident_motion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"

namespace quelm::calc {
namespace ident_motion_test {
namespace {

class IdentMotion : public testing::Test {
 protected:
  void SetUp() override { reset_state(); }
  static MultiCtrl& mc() { return *state().calc.multi_ctrl; }
  static MachineParam& mp() { return *state().base.machine; }
};

TEST_F(IdentMotion, PathSettingsFollowTheCoordinateSystem) {
  struct Case {
    const char* name;
    int coord, rotation_before, path_new_before;
    int path_type, rotation, path_new;
  };
  const Case cases[] = {
      {"polar, not turned yet", kCoordPolar, 0, 0, 1, 1, 1},
      {"polar, turned: the path kept", kCoordPolar, 1, 0, 1, 1, 0},
      {"cartesian: a new polyline", kCoordCartesian, 1, 0, 0, 0, 1},
      {"r-z: words as they were", kCoordRz, 1, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.coord;
    mc().path_type = 7;
    mc().rotation_flag = c.rotation_before;
    mc().path_new = c.path_new_before;
    ident_path_settings();
    EXPECT_EQ(mc().path_type, c.path_type);
    EXPECT_EQ(mc().rotation_flag, c.rotation);
    EXPECT_EQ(mc().path_new, c.path_new);
  }
}

TEST_F(IdentMotion, TheMaskStartsFromOnePeriod) {
  struct Case {
    const char* name;
    int coord;
    bool replaying;
    float radius_old;
    float range, start, radius;
  };
  const Case cases[] = {
      {"polar", kCoordPolar, false, 0.0f, 90.0f, 0.0f, 0.03f},
      {"r-z: at the period, no range", kCoordRz, false, 0.0f, 0.0f, 90.0f, 0.03f},
      {"replayed, no kept radius", kCoordPolar, true, 0.0f, 90.0f, 0.0f, 0.0f},
      {"replayed, a kept radius", kCoordRz, true, 0.03f, 90.0f, 0.0f, 0.03f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.coord;
    mp().move_period = 90.0f;
    mp().fc_radius = 0.03f;
    mc().fc_radius_old = c.radius_old;
    mc().phi_start = 0.0f;
    ldlq_motion_range(c.replaying);
    EXPECT_FLOAT_EQ(mc().range_phi, c.range);
    EXPECT_FLOAT_EQ(mc().phi_start, c.start);
    EXPECT_FLOAT_EQ(mp().fc_radius, c.radius);
  }
}

// The angular frequency goes to the machine and the run, the field frequency to the run and the
// loss data: a run whose loss frequency stayed at the default would compute its iron losses at
// 50 Hz whatever the speed.
TEST_F(IdentMotion, TheWordsAfterTheMaskReachEveryReader) {
  struct Case {
    const char* name;
    int linear, coord;
    float speed, period, phi_start, skew;
    int positions, sections;
    double omega;
    int nmove, nskew, coord_after;
    float phi_after;
  };
  const double two_pi = 2.0 * M_PI;
  const Case cases[] = {
      {"rotating, 4 poles", 0, kCoordCartesian, 1500.0f, 90.0f, 0.0f, 0.0f, 30, 0,
       1500.0 * two_pi * 2.0 / 60.0, 30, 0, kCoordPolar, 0.0f},
      {"rotating, too many positions, skewed", 0, kCoordPolar, 600.0f, 90.0f, 0.0f, 5.0f, 250,
       900, 600.0 * two_pi * 2.0 / 60.0, 200, 600, kCoordPolar, 0.0f},
      {"linear, started off the origin", 1, kCoordCartesian, 2.0f, 30.0f, 5.0f, 0.0f, 20, 0,
       2.0 * two_pi * 1000.0 / 30.0, 20, 0, kCoordCartesian, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.coord;
    mc().linear_flag = c.linear;
    mc().nmove = c.positions;
    mc().phi_start = c.phi_start;
    mp().speed = c.speed;
    mp().move_period = c.period;
    mp().num_pol_pair = 2;
    mp().skew_angle = c.skew;
    mp().nskew = c.sections;
    EXPECT_EQ(ldlq_motion_words(), c.linear == 1);
    EXPECT_EQ(mc().nmove, c.nmove);
    EXPECT_EQ(mc().num_move_pos, c.nmove);
    EXPECT_EQ(mp().nskew, c.nskew);
    EXPECT_EQ(control().coord_system, c.coord_after);
    EXPECT_FLOAT_EQ(mc().phi_start, c.phi_after);
    EXPECT_NEAR(mc().omega, c.omega, 1e-3);
    EXPECT_FLOAT_EQ(mp().omega, mc().omega);
    EXPECT_NEAR(mc().loss_freq, c.omega / two_pi, 1e-4);
    EXPECT_FLOAT_EQ(state().model.fe_loss->loss_frequency, mc().loss_freq);
  }
}

// The Psid-Psiq run: a rotation covers one period after the mask; a translation moves one
// period along each direction the mask left non-zero (x the range, y the start word) and stays
// still along one it cleared; only a skewed machine has its sections capped.
TEST_F(IdentMotion, ThePsidPsiqWordsAfterTheMask) {
  struct Case {
    const char* name;
    bool linear;
    float speed, period, range, phi_start, skew;
    int positions, sections;
    double omega;
    int nmove, nskew;
    float range_after, phi_after;
  };
  const double two_pi = 2.0 * M_PI;
  const Case cases[] = {
      {"rotating, unskewed sections kept", false, 1500.0f, 90.0f, 0.0f, 0.0f, 0.0f, 30, 900,
       1500.0 * two_pi * 2.0 / 60.0, 30, 900, 90.0f, 0.0f},
      {"rotating, skewed", false, 600.0f, 90.0f, 45.0f, 0.0f, 5.0f, 250, 900,
       600.0 * two_pi * 2.0 / 60.0, 200, 600, 90.0f, 0.0f},
      {"linear along x", true, 2.0f, 30.0f, 12.0f, 0.0f, 0.0f, 20, 0,
       2.0 * two_pi * 1000.0 / 30.0, 20, 0, 30.0f, 0.0f},
      {"linear along y, the range cleared", true, 2.0f, 30.0f, 0.0f, 5.0f, 0.0f, 20, 0,
       2.0 * two_pi * 1000.0 / 30.0, 20, 0, 0.0f, 30.0f},
      {"linear along both", true, 2.0f, 30.0f, 12.0f, 5.0f, 0.0f, 20, 0,
       2.0 * two_pi * 1000.0 / 30.0, 20, 0, 30.0f, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    control().coord_system = c.linear ? kCoordCartesian : kCoordRz;
    mc().nmove = c.positions;
    mc().phi_start = c.phi_start;
    mc().range_phi = c.range;
    mp().speed = c.speed;
    mp().move_period = c.period;
    mp().num_pol_pair = 2;
    mp().skew_angle = c.skew;
    mp().nskew = c.sections;
    mp().omega = -7.0f;
    psid_motion_words(c.linear);
    EXPECT_EQ(mc().nmove, c.nmove);
    EXPECT_EQ(mc().num_move_pos, c.nmove);
    EXPECT_FLOAT_EQ(mc().range_phi, c.range_after);
    EXPECT_FLOAT_EQ(mc().phi_start, c.phi_after);
    EXPECT_EQ(mp().nskew, c.nskew);
    EXPECT_EQ(control().coord_system, c.linear ? kCoordCartesian : kCoordPolar);
    EXPECT_NEAR(mc().omega, c.omega, 1e-3);
    EXPECT_FLOAT_EQ(mp().omega, -7.0f);
    EXPECT_NEAR(state().model.fe_loss->loss_frequency, c.omega / two_pi, 1e-4);
  }
}

TEST_F(IdentMotion, TheMaskValuesAndTheSpeedGoToTheMacroRecord) {
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(16, 3);
  t.gvalue[1][cell] = 4.0f;
  t.gvalue[2][cell] = 5.0f;
  std::array<float, 15> values{};
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = 1.5f * static_cast<float>(k + 1);
  ldlq_store_macro_values(16, 3, values, 1200.0f);
  for (std::size_t k = 0; k < values.size(); ++k) EXPECT_FLOAT_EQ(t.value[k][cell], values[k]) << k;
  EXPECT_FLOAT_EQ(t.gvalue[0][cell], 1200.0f);
  EXPECT_FLOAT_EQ(t.gvalue[1][cell], 0.0f);
  EXPECT_FLOAT_EQ(t.gvalue[2][cell], 0.0f);
  // The label lines of the catalogue: the first names the current.
  EXPECT_NE(std::string(t.param_line[0][cell].view()).find_first_not_of(' '), std::string::npos);
}

TEST_F(IdentMotion, OnlyARotatingRunFromALogForgetsItsRadius) {
  for (const bool linear : {false, true}) {
    for (const bool from_log : {false, true}) {
      mp().fc_radius = 0.03f;
      ldlq_motion_end(linear, from_log);
      EXPECT_FLOAT_EQ(mp().fc_radius, !linear && from_log ? 0.0f : 0.03f) << linear << from_log;
    }
  }
}

}  // namespace
}  // namespace ident_motion_test
}  // namespace quelm::calc
