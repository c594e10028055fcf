// The progress line of an identification pass: its columns for a rotation with torque and for a
// translation under magnetisation with the flux per millimetre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/ident/engine/ident_progress.h"

namespace quelm::calc {
namespace ident_progress_test {
namespace {

TEST(IdentProgress, RotationWithTorque) {
  IdentProgressInput in;
  in.step_irms = 100.0f;
  in.beta = 30.0f;
  in.position = 30.0 * M_PI / 180.0;
  in.forces = true;
  in.step_x = true;
  in.force1 = 7.0f;
  in.torque = 1.5f;
  in.value_factor = 2.0f;
  const std::string want = std::string("Id :    ") + "    50.0 " + " " + "[A]" + "Iq :    " +
                           "    86" /* Iq 86.6 cut to 6 */ + "  M-Pos:" + "    30.0" + "[Dgr]" +
                           " " + "Torque:" + "   3.0    " + "[Nm]   " + std::string(9, ' ');
  const std::string line = ident_progress_line(in);
  EXPECT_EQ(line, want);
  EXPECT_EQ(line.size(), 90u);
}

TEST(IdentProgress, TranslationFluxPerMillimetre) {
  IdentProgressInput in;
  in.exc_kind = 2;
  in.step_irms = 1.2f;
  in.rotation = false;
  in.position = 0.002;
  in.per_mm = true;
  in.flux1 = 0.0123f;
  const std::string want = std::string("Magneti:") + "     0.0 " + " " + "[T]" + "Iq :    " +
                           "     1" + "  M-Pos:" + "   2.00 " + "[mm] " + " " + "Flux:  " +
                           "  0.1E-01 " + "[Vs/mm]" + std::string(9, ' ');
  EXPECT_EQ(ident_progress_line(in), want);
}

// The force of a translation in the value column, times the length factor.
TEST(IdentProgress, TranslationForceTakesTheLengthFactor) {
  IdentProgressInput in;
  in.rotation = false;
  in.forces = true;
  in.step_x = true;
  in.force1 = 2.0f;
  in.torque = 99.0f;
  in.value_factor = 3.0f;
  const std::string line = ident_progress_line(in);
  EXPECT_EQ(line.substr(57, 7), "Force: ");
  EXPECT_EQ(line.substr(64, 10), "   6.0    ");
}

}  // namespace
}  // namespace ident_progress_test
}  // namespace quelm::calc
