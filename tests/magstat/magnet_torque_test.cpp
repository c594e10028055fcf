// A four-pole surface-magnet machine with twelve open slots, on a mesh symmetric to every node
// line. At the positions where a magnet axis meets a tooth or a slot axis the machine is
// symmetric and its torque zero; in between it has a cogging torque, on which the Maxwell
// stress in the air gap and the virtual work of the rotor agree.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/magstat/field_calc_entry.h"
#include "magnet_machine.h"
#include "model/db/model_db.h"

namespace quelm::magstat {
namespace {

// The layer of air-gap elements between the rings at 34.5 mm and 35 mm, and a circle through it.
constexpr double kGapPath = 0.03475;

struct Torques {
  double maxwell = 0.0;
  double virtual_work = 0.0;
};

Torques solve_at(double degrees) {
  reset_state();
  test::MagnetMachine mm;
  mm.rotor_angle = degrees * M_PI / 180.0;
  const test::Model m = test::magnet_machine(mm);
  test::set_linear_magnetostatic(kCoordCartesian);
  int status = -1;
  calc::calc_field_mag(status);
  EXPECT_EQ(status, 0) << degrees;

  std::vector<float> x, y;
  for (int k = 0; k <= 720; ++k) {
    const double a = 2.0 * M_PI * (k % 720) / 720.0 + 0.001;
    x.push_back(static_cast<float>(kGapPath * std::cos(a)));
    y.push_back(static_cast<float>(kGapPath * std::sin(a)));
  }
  Torques t;
  calc::PathForce f;
  std::vector<std::int32_t> elements;
  std::vector<std::array<std::int32_t, 2>> edges;
  int error = 0;
  calc::calc_force_torque_path(0.0f, 0.0f, x, y, f, elements, edges, error);
  EXPECT_EQ(error, 0);
  t.maxwell = f.torque;

  // The rotor (every node inside the circle) turned as a whole: only the gap layer deforms.
  std::vector<std::int32_t> layer;
  const auto& nt = model::db().nod_table;
  for (int key : m.elements) {
    model::EleNodes nodes{};
    int k = key;
    const int n = model::read_ele_nd(2, k, nodes);
    double inner = 1.0, outer = 0.0;
    for (int i = 0; i < n; ++i) {
      const auto node = static_cast<std::size_t>(nodes[static_cast<std::size_t>(i)]);
      const double r = std::hypot(nt.x[node], nt.y[node]);
      inner = std::min(inner, r);
      outer = std::max(outer, r);
    }
    if (inner < kGapPath && outer > kGapPath) layer.push_back(key);
  }
  calc::VwForce vw;
  const float centre[2] = {0.0f, 0.0f};
  calc::calc_force_path_vw(vw, centre, 1, x, y, layer, error, 0);
  EXPECT_EQ(error, 0);
  t.virtual_work = vw.torque;
  return t;
}

TEST(MagnetMachineTorque, SymmetricPositionsHaveNoTorqueAndBothMethodsAgreeOnCogging) {
  const Torques cogging = solve_at(7.5);  // between a symmetric position and the next
  ASSERT_GT(std::fabs(cogging.maxwell), 1e-3);
  EXPECT_NEAR(cogging.virtual_work, cogging.maxwell, 0.01 * std::fabs(cogging.maxwell));
  // magnet axis on a tooth axis (0 degrees) and on a slot axis (15 degrees)
  for (double degrees : {0.0, 15.0}) {
    const Torques t = solve_at(degrees);
    EXPECT_LT(std::fabs(t.maxwell), 1e-3 * std::fabs(cogging.maxwell)) << degrees;
    EXPECT_LT(std::fabs(t.virtual_work), 1e-3 * std::fabs(cogging.maxwell)) << degrees;
  }
}

}  // namespace
}  // namespace quelm::magstat
