// The field of a "Magnet Iron V" rotor in a smooth iron ring, solved linearly: the rotor laid by
// its template (two 1.2 T magnets per pole in a V of 120 degrees, magnetised across their bars
// into the V, air end triangles, a 2 mm band), the ring by hand on the band's nodes and joined to
// it. The radial flux density in the gap on each pole axis alternates from pole to pole with one
// magnitude, and a sector of two poles with periodic sides gives the whole rotor's value.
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
#include "model/chains/ndchn_state.h"
#include "model/db/model_scans.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/magnet_iron_v_template.h"
#include "model/templates/rotor_fc_fixture.h"

namespace quelm::magstat {
namespace magnet_iron_v_field_test {

using model::rotor_fc_fixture::FcModel;

constexpr double kPi = std::numbers::pi;
constexpr int kPoles = 8;
constexpr double kPitch = 2.0 * kPi / kPoles;
// The first pole sector starts at 30 degrees (gpar 3); its pole axis lies half a pitch on.
constexpr double kFirstSide = kPi / 6.0;
constexpr double kRotorRadius = 0.050, kGap = 0.002, kBore = kRotorRadius + kGap;
constexpr double kRingOut = 0.060;
// The middle of the band's lower layer.
constexpr double kGapPath = kRotorRadius + 0.25 * kGap;

class MagnetIronVField : public FcModel {
 protected:
  void solve(int generated) {
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
    //                RA     RI     HM    BM     ALPHA   HS    BR    DE    BS    HA
    model::TplPar par{50.0f, 20.0f, 4.0f, 15.0f, 120.0f, 2.0f, 1.0f, 0.5f, 1.0f, 0.0f,
                      // NM  Br    nd    RS    ag
                      2.0f, 1.2f, 1.0f, 0.0f, static_cast<float>(kGap * 1000.0)};
    model::TplGpar gpar{static_cast<float>(kPoles), static_cast<float>(generated), 30.0f};
    model::TplIpar ipar{kPoles, generated};
    int ierr = 0;
    model::nodechain_magnet_v(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (texts.empty() ? "" : texts.front());
    ASSERT_NO_FATAL_FAILURE(
        test::close_in_ring_and_solve({kFirstSide, kPitch, kPoles, kBore, kRingOut}, generated));
  }
  static double axis(int k) { return kFirstSide + (k + 0.5) * kPitch; }
};

// The magnets of neighbouring poles point the opposite ways, so the poles alternate north and
// south with one magnitude round the rotor; the first pole (+Br, magnets into the V) is north.
TEST_F(MagnetIronVField, PoleAxesOfTheWholeRotorAlternateWithOneMagnitude) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(test::radial_b_at(kGapPath, axis(k)));
  const double ref = std::fabs(b[0]);
  ASSERT_GT(ref, 0.01);
  EXPECT_GT(b[0], 0.0);
  test::expect_alternating_alike(b, 0.02);
}

// Two of the eight poles with periodic sides give the whole rotor's flux density on the second
// pole's axis. Both models are meshed alike pole by pole, so only a difference of the conditions
// (the sides, the zero outside) can part them: the match is asked to a tenth of a percent.
TEST_F(MagnetIronVField, TwoPoleSectorGivesTheWholeRotorsValue) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  const double whole = test::radial_b_at(kGapPath, axis(1));
  ASSERT_GT(std::fabs(whole), 0.01);
  fresh();
  ASSERT_NO_FATAL_FAILURE(solve(2));
  EXPECT_EQ(model::ndchn_state().tpl.side_period_kind, 4);
  EXPECT_NEAR(test::radial_b_at(kGapPath, axis(1)), whole, 1e-3 * std::fabs(whole));
}

}  // namespace magnet_iron_v_field_test
}  // namespace quelm::magstat
