// The field of a 4-pole shell-magnet stator around an iron disc, solved linearly: the stator
// laid whole by its template (polar magnets filling the housing), the disc and the air between
// it and the magnets by hand. Over the pole axes the radial flux density in the air gap
// alternates from pole to pole with one magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "iron_ring_field.h"
#include "model/chains/ndchn_arc.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/mesh_at_point.h"
#include "model/templates/magnets/magnet_shell_template.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace magnet_shell_field_test {

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 4;
constexpr double kPitch = 2.0 * kPi / kPoles;
// Magnets from 30 mm to the housing at 40 mm, the disc 1 mm below them; a 3 mm air-gap width
// for the angular node step keeps the mesh coarse.
constexpr double kMagnetRadius = 0.030, kDiscRadius = 0.029;
constexpr double kGapMiddle = 0.5 * (kMagnetRadius + kDiscRadius);

float px(double r, double phi) { return static_cast<float>(r * std::cos(phi)); }
float py(double r, double phi) { return static_cast<float>(r * std::sin(phi)); }

// The disc in one arc per pole, a ray from it to the stator's bore on every pole boundary, the
// air between them and the disc meshed, the disc linear iron.
void iron_disc() {
  const double step = model::ndchn_state().tpl.airgap_angle_step;
  ASSERT_GT(step, 0.0);
  const int nodes = static_cast<int>(std::lround(kPitch / step)) + 1;
  for (int k = 0; k < kPoles; ++k) {
    float r1 = static_cast<float>(kDiscRadius), r2 = r1;
    float p1 = static_cast<float>(k * kPitch), p2 = static_cast<float>((k + 1) * kPitch);
    model::ndchn_arc_center(r1, p1, r2, p2, nodes, 0.0f);
    float x2 = px(kMagnetRadius, k * kPitch), y2 = py(kMagnetRadius, k * kPitch);
    model::ndchn_line(px(kDiscRadius, k * kPitch), py(kDiscRadius, k * kPitch), x2, y2, 3, 0.0f);
  }
  int status = 0;
  for (int k = 0; k < kPoles; ++k) {
    const double phi = (k + 0.5) * kPitch;
    status = model::mesh_se_at_point(px(kGapMiddle, phi), py(kGapMiddle, phi)).code;
    ASSERT_EQ(status, 0) << k;
  }
  status = model::mesh_se_at_point(0.001f, 0.002f).code;
  ASSERT_EQ(status, 0);
  model::lua_def_mat_fm(0.001f, 0.002f, 4, 0, 1000.0f, 1.0f);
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

class MagnetShellField : public model::test::TemplateFixture {};

TEST_F(MagnetShellField, PoleAxesAlternateWithEqualMagnitudes) {
  control().ndchn_with_nodes = 1;
  control().batch_mode = 1;
  state().model.magnet->remanence = 1.1f;
  control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
  //                  R1  R2 R4 E1 R3 len  B1  H1 H2  Rp A4 Br D  ori g
  model::TplPar par{30, 0, 0, 0, 2, 100, 30, 12, 0, 40, 0, 0, 5, 2, 3};
  model::TplGpar gpar{};
  model::TplIpar ipar{kPoles, kPoles};
  int ierr = 0;
  model::nodechain_magnet_shell(par, gpar, ipar, ierr);
  ASSERT_EQ(ierr, 0) << (messages.empty() ? "" : messages.front());
  ASSERT_NO_FATAL_FAILURE(iron_disc());
  ASSERT_EQ(test::solve_linear(kCoordPolar), 0);
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(radial_b((k + 0.5) * kPitch));
  ASSERT_GT(std::fabs(b[0]), 0.2);
  test::expect_alternating_alike(b, 0.02);
}

}  // namespace magnet_shell_field_test
}  // namespace quelm::magstat
