// The field of the pole-piece rotor Rotor_FC in a smooth iron ring, solved linearly: the rotor
// laid by its template, the ring by hand (node chains and one meshed area of permeability
// 1000, with the corners a stator template would save), the two joined across the air gap as
// the join of stator and rotor does it (which also sets the ring's conditions: value zero
// outside, periodic sides on a sector). The radial flux density in the middle of the gap on
// each pole centre line alternates from pole to pole with one magnitude, and a sector of two
// poles gives the whole machine's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/rotor_fc_fixture.h"
#include "model/templates/template_airgap.h"

namespace quelm::magstat {
namespace rotor_fc_field_test {

using model::rotor_fc_fixture::FcModel;
using model::rotor_fc_fixture::FcRotor;

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 8;
constexpr double kPitch = 2.0 * kPi / kPoles;
// The rotor's first pole centre lies at 90 degrees (gpar 3), its poles follow counter-clockwise.
// Rotor radius 50 mm (RA), an air gap of 2 mm (the template's mesh band, par 15, which makes
// the air-gap node step 1 degree), the ring 8 mm deep.
constexpr double kFirstPole = kPi / 2.0;
constexpr double kRotorRadius = 0.050, kGap = 0.002, kBore = kRotorRadius + kGap;
constexpr double kRingOut = 0.060;
constexpr double kGapMiddle = kRotorRadius + 0.5 * kGap;

float px(double r, double phi) { return static_cast<float>(r * std::cos(phi)); }
float py(double r, double phi) { return static_cast<float>(r * std::sin(phi)); }

int nodes_for(double length, double dist) {
  return std::max(2, static_cast<int>(std::lround(length / dist)) + 1);
}

// An arc about the origin at radius r from angle a to b (a whole circle is laid in halves).
void ring_arc(double r, double a, double b, int nodes) {
  const int parts = b - a > kPi + 1e-9 ? 2 : 1;
  for (int k = 0; k < parts; ++k) {
    float r1 = static_cast<float>(r), r2 = r1;
    float p1 = static_cast<float>(a + (b - a) * k / parts);
    float p2 = static_cast<float>(a + (b - a) * (k + 1) / parts);
    model::ndchn_arc_center(r1, p1, r2, p2, nodes / parts + 1, 0.0f);
  }
}

// The iron ring from the bore to kRingOut over the poles the rotor covers, meshed as one area
// of linear iron, the bore nodes at the air-gap step; its corners saved as a stator part's.
void iron_ring(int generated) {
  const double a = kFirstPole, b = kFirstPole + generated * kPitch;
  const double step = model::ndchn_state().tpl.airgap_angle_step;
  ASSERT_GT(step, 0.0);
  ring_arc(kBore, a, b, nodes_for(b - a, step));
  ring_arc(kRingOut, a, b, nodes_for(b - a, 2.0 * step));
  if (generated < kPoles) {
    for (double side : {a, b}) {
      float x2 = px(kRingOut, side), y2 = py(kRingOut, side);
      model::ndchn_line(px(kBore, side), py(kBore, side), x2, y2,
                        nodes_for(kRingOut - kBore, 2.0 * step * kBore), 0.0f);
    }
  }
  const double rm = 0.5 * (kBore + kRingOut), pm = a + 0.5 * kPitch;
  int status = 0;
  status = model::mesh_se_at_point(px(rm, pm), py(rm, pm)).code;
  ASSERT_EQ(status, 0);
  model::lua_def_mat_fm(px(rm, pm), py(rm, pm), 4, 0, 1000.0f, 1.0f);
  // First side bore and yoke corner, second side yoke and bore corner, of the first pitch.
  const double c = a + kPitch;
  const std::array<float, 4> cx{px(kBore, a), px(kRingOut, a), px(kRingOut, c), px(kBore, c)};
  const std::array<float, 4> cy{py(kBore, a), py(kRingOut, a), py(kRingOut, c), py(kBore, c)};
  model::save_airgap_corners(cx, cy, static_cast<float>(kPitch), static_cast<float>(kRingOut),
                             static_cast<float>(kBore), generated);
}

// The radial flux density (T) of the element in the middle of the gap at the angle phi.
double radial_b(double phi) {
  int key = 0, status = 0;
  model::find_ele_at_xy(px(kGapMiddle, phi), py(kGapMiddle, phi), key, status);
  EXPECT_GT(key, 0) << phi;
  if (key <= 0) return 0.0;
  float br = 0.0f, bphi = 0.0f;
  calc::ele_induc(key, br, bphi);
  return br;
}

class RotorFcField : public FcModel {
 protected:
  // Rotor (magnets of 1.2 T, recoil permeability 1.05), ring and gap for `generated` of the
  // 8 poles, solved.
  void solve(int generated) {
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
    FcRotor r;
    r.set(15, static_cast<float>(kGap * 1000.0));
    r.poles(kPoles, generated);
    r.run();
    ASSERT_EQ(r.ierr, 0) << (texts.empty() ? "" : texts.front());
    ASSERT_NO_FATAL_FAILURE(iron_ring(generated));
    std::string msg;
    int status = -1;
    model::join_airgap_models(msg, status, 60);
    ASSERT_EQ(status, 0) << msg;
    ASSERT_EQ(test::solve_linear(kCoordPolar), 0);
  }
};

// Each pole piece lies between two magnets pointing towards it or away from it, so the poles
// alternate north and south; the machine repeats pitch by pitch with the sign turned, so every
// pole centre sees one magnitude.
TEST_F(RotorFcField, PoleCentresOfTheWholeRotorAlternateWithOneMagnitude) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(radial_b(kFirstPole + k * kPitch));
  const double ref = std::fabs(b[0]);
  ASSERT_GT(ref, 0.1);
  for (std::size_t k = 0; k < b.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(b[k] * b[(k + 1) % b.size()], 0.0);
    EXPECT_NEAR(std::fabs(b[k]), ref, 0.02 * ref);
  }
}

// Two of the eight poles, whose sides the join makes periodic (an even number of poles), give
// the whole rotor's flux density at the pole centre inside the sector.
TEST_F(RotorFcField, TwoPoleSectorGivesTheWholeRotorsPoleCentreValue) {
  const double centre = kFirstPole + kPitch;
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  const double whole = radial_b(centre);
  ASSERT_GT(std::fabs(whole), 0.1);
  fresh();
  ASSERT_NO_FATAL_FAILURE(solve(2));
  EXPECT_EQ(model::ndchn_state().tpl.side_period_kind, 4);
  EXPECT_NEAR(radial_b(centre), whole, 0.01 * std::fabs(whole));
}

}  // namespace rotor_fc_field_test
}  // namespace quelm::magstat
