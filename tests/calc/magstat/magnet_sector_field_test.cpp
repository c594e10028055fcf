// The field of a Magnet-Sector rotor (ring-sector magnets over the whole pole on an iron yoke)
// inside a smooth iron ring, solved linearly: the rotor laid by its template with its band over
// two thirds of the air gap, the ring by hand with the corners a stator template would save,
// both joined across the rest of the gap. Over the pole centres the radial flux density
// alternates from pole to pole with the magnitude of the magnetic circuit
// Br hm / (hm + mu_r g), and a sector of two poles with periodic sides gives the whole
// machine's value.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/magnets/magnet_sector_template.h"
#include "model/templates/template_airgap.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace magnet_sector_field_test {

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 8;
constexpr double kPitch = 2.0 * kPi / kPoles;
// The first pole boundary lies on the x axis, the first pole axis half a pitch above it.
// Magnets 3 mm high up to 60 mm, remanence 1.2 T and recoil permeability 1.05, an air gap of
// 1.5 mm to the ring's bore (the template's band of 1 mm is two thirds of it), the ring 8.5 mm
// deep.
constexpr double kFirstAxis = kPitch / 2.0;
constexpr double kRotorRadius = 0.060, kMagnet = 0.003, kGap = 0.0015;
constexpr double kBore = kRotorRadius + kGap, kRingOut = 0.070;
constexpr double kGapMiddle = kRotorRadius + 0.5 * kGap;
constexpr float kBr = 1.2f, kMuMagnet = 1.05f;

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

// The iron ring over the generated poles, meshed as linear iron, its bore nodes at the air-gap
// step, its corners saved as a stator part's.
void iron_ring(int generated) {
  const double a = 0.0, b = generated * kPitch;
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
  ASSERT_EQ(status, 0) << model::get_numel();
  model::lua_def_mat_fm(px(rm, pm), py(rm, pm), 4, 0, 1000.0f, 1.0f);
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

class MagnetSectorField : public model::test::TemplateFixture {
 protected:
  // The rotor (radially magnetised, RI 50 mm, no shaft) for `generated` of the 8 poles, the
  // ring and the join, solved.
  void solve(int generated) {
    control().ndchn_with_nodes = 1;
    state().model.magnet->remanence = kBr;
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, kMuMagnet);
    model::TplPar par{60, 50, 3, 100, 1, 1, 50, 1, 0, 100, 2, 1, 0, 0, 0, 0};
    model::TplGpar gpar{};
    model::TplIpar ipar{kPoles, generated};
    int ierr = 0;
    model::nodechain_magnet_sector(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (messages.empty() ? "" : messages.front());
    ASSERT_NO_FATAL_FAILURE(iron_ring(generated));
    std::string msg;
    int status = -1;
    model::join_airgap_models(msg, status, 60);
    ASSERT_EQ(status, 0) << msg;
    ASSERT_EQ(test::solve_linear(kCoordPolar), 0);
  }
};

TEST_F(MagnetSectorField, PoleCentresAlternateWithTheMagneticCircuitsValue) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  const double circuit = kBr * kMagnet / (kMagnet + kMuMagnet * kGap);
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(radial_b(kFirstAxis + k * kPitch));
  for (std::size_t k = 0; k < b.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(b[k] * b[(k + 1) % b.size()], 0.0);
    EXPECT_NEAR(std::fabs(b[k]), circuit, 0.05 * circuit);
  }
}

TEST_F(MagnetSectorField, TwoPoleSectorGivesTheWholeRotorsPoleCentreValue) {
  const double centre = kFirstAxis + kPitch;
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  const double whole = radial_b(centre);
  ASSERT_GT(std::fabs(whole), 0.1);
  fresh();
  ASSERT_NO_FATAL_FAILURE(solve(2));
  EXPECT_EQ(model::ndchn_state().tpl.side_period_kind, 4);
  EXPECT_NEAR(radial_b(centre), whole, 0.01 * std::fabs(whole));
}

}  // namespace magnet_sector_field_test
}  // namespace quelm::magstat
