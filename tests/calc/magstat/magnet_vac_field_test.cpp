// The field of a whole 8-pole Magnet-VAC rotor in a smooth iron ring, solved linearly: the
// rotor laid by its template (curved surface magnets of 1.2 T, polar magnetisation, air pockets
// between them, a 1 mm band), the ring by hand on the band's nodes and joined to it. The radial
// flux density in the gap on each pole axis alternates from pole to pole with one magnitude.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/field_models.h"
#include "iron_ring_field.h"
#include "model/airgap/airgap_join.h"
#include "model/db/model_scans.h"
#include "model/templates/magnets/magnet_vac_template.h"
#include "model/templates/template_fixture.h"

namespace quelm::magstat {
namespace magnet_vac_field_test {

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 8;
constexpr double kPitch = 2.0 * kPi / kPoles;
// The first pole sector starts at 10 degrees (gpar 3); its pole axis lies half a pitch on.
constexpr double kFirstSide = kPi / 18.0;
constexpr double kRotorRadius = 0.040, kBand = 0.001, kBore = kRotorRadius + 1.5 * kBand;
constexpr double kRingOut = 0.050;
// The middle of the band's lower layer.
constexpr double kGapPath = kRotorRadius + 0.25 * kBand;

class MagnetVacField : public model::test::TemplateFixture {
 protected:
  void solve() {
    control().ndchn_with_nodes = 1;
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
    //                RA  RI  HM5 BM  HM Ra1 Ra2 Br    Lm   ori nd  Rsh HB BW delta
    model::TplPar par{40, 25, 5, 80, 4, 30, 0, 1.2f, 100, 2, 1, 30, 0, 0, 1};
    model::TplGpar gpar{static_cast<float>(kPoles), static_cast<float>(kPoles), 10.0f};
    model::TplIpar ipar{kPoles, kPoles};
    int ierr = 0;
    model::nodechain_magnet_vac(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (messages.empty() ? "" : messages.front());
    ASSERT_NO_FATAL_FAILURE(
        test::close_in_ring_and_solve({kFirstSide, kPitch, kPoles, kBore, kRingOut}, kPoles));
  }
  static double axis(int k) { return kFirstSide + (k + 0.5) * kPitch; }
};

// Neighbouring magnets are magnetised the opposite ways, so the poles alternate north and south
// with one magnitude round the rotor; the first pole (+Br, outwards) is north.
TEST_F(MagnetVacField, PoleAxesAlternateWithOneMagnitude) {
  ASSERT_NO_FATAL_FAILURE(solve());
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(test::radial_b_at(kGapPath, axis(k)));
  const double ref = std::fabs(b[0]);
  ASSERT_GT(ref, 0.1);
  EXPECT_GT(b[0], 0.0);
  test::expect_alternating_alike(b, 0.02);
}

}  // namespace magnet_vac_field_test
}  // namespace quelm::magstat
