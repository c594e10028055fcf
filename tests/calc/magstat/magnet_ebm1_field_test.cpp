// The field of the single-phase machine section Magnet_ebm1 without coil current, solved
// linearly: the radial flux density in the middle of the air gap on each pole axis alternates
// from pole to pole with one magnitude, and a part of two poles (periodic sides) gives the whole
// machine's value.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "base/control_state.h"
#include "calc/fe/element_flux.h"
#include "calc/field_models.h"
#include "model/db/point_search.h"
#include "model/templates/magnets/magnet_ebm1_template.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace magnet_ebm1_field_test {

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 4;
constexpr double kPitch = 2.0 * kPi / kPoles;
// The first pole axis lies half a pitch from the reference angle 0; RA 20 mm, a 2 mm air gap.
constexpr double kFirstPole = kPitch / 2.0;
constexpr double kGapMiddle = 0.021;

// The radial flux density (T) of the element in the middle of the gap at the angle phi.
double radial_b(double phi) {
  int key = 0, status = 0;
  model::find_ele_at_xy(static_cast<float>(kGapMiddle * std::cos(phi)),
                        static_cast<float>(kGapMiddle * std::sin(phi)), key, status);
  EXPECT_GT(key, 0) << phi;
  if (key <= 0) return 0.0;
  float br = 0.0f, bphi = 0.0f;
  calc::ele_induc(key, br, bphi);
  return br;
}

class MagnetEbm1Field : public model::test::TemplateFixture {
 protected:
  // The machine of the template tests with four poles, magnets of 1.1 T, no coil current.
  void solve(int generated) {
    fresh();
    control().ndchn_with_nodes = 1;
    model::TplPar par{5, 4, 1, 1, 0.5f, 0.5f, 4, 5, 2, 1.5f, 2, 20, 0.3f, 1.0f, 0.5f,
                      60, 0.5f, 22, 2, 50, 100, 1.05f, 1.1f, 2, 2, 100, 30, 1, 100, 0};
    model::TplGpar gpar{0, 0, 0};
    model::TplIpar ipar{kPoles, generated};
    int ierr = 0;
    model::nodechain_single_magnet(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(test::solve_linear(kCoordPolar), 0);
  }
};

TEST_F(MagnetEbm1Field, PoleAxesAlternateWithOneMagnitudeAndAPartMatchesTheWhole) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(radial_b(kFirstPole + k * kPitch));
  EXPECT_GT(b[0], 0.1);  // the first pole is a north pole
  for (int k = 1; k < kPoles; ++k) {
    SCOPED_TRACE(k);
    EXPECT_LT(b[static_cast<std::size_t>(k)] * b[static_cast<std::size_t>(k - 1)], 0.0);
    EXPECT_NEAR(std::fabs(b[static_cast<std::size_t>(k)]), b[0], 0.02 * b[0]);
  }
  ASSERT_NO_FATAL_FAILURE(solve(2));
  EXPECT_NEAR(radial_b(kFirstPole), b[0], 0.01 * b[0]);
  EXPECT_NEAR(radial_b(kFirstPole + kPitch), b[1], 0.01 * b[0]);
}

}  // namespace magnet_ebm1_field_test
}  // namespace quelm::magstat
