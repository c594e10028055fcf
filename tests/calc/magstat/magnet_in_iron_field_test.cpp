// The field of a "Magnet in Iron" rotor in a smooth iron ring, solved linearly: the rotor laid
// by its template (flat magnets of 1.2 T magnetised along their pole axes, air triangles at the
// magnet ends, a shaft down to the centre, a 2 mm band), the ring by hand on the band's nodes
// and joined to it. The radial flux density in the gap on each pole axis alternates from pole
// to pole with one magnitude, and a sector of two poles with periodic sides gives the whole
// rotor's value. The same holds inside a slotted stator laid by its template, whichever of the
// two parts is built first.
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
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/regions/boundary_conditions.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/magnets/magnet_in_iron_template.h"
#include "model/templates/rotor_fc_fixture.h"
#include "model/templates/slot_generators.h"

namespace quelm::magstat {
namespace magnet_in_iron_field_test {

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

class MagnetInIronField : public FcModel {
 protected:
  void solve(int generated) {
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
    //              RA     RI     HM    BM     DE    BS    HS    Br    RS    kind
    model::TplPar par{50.0f, 20.0f, 4.0f, 24.0f, 0.0f, 1.0f, 2.0f, 1.2f, 0.0f, 1.0f,
               //   HA  BH    BW    nd    ag
               0.0f, 0.0f, 0.0f, 1.0f, static_cast<float>(kGap * 1000.0)};
    model::TplGpar gpar{static_cast<float>(kPoles), static_cast<float>(generated), 30.0f};
    model::TplIpar ipar{kPoles, generated};
    int ierr = 0;
    model::nodechain_magnet_eb1(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (texts.empty() ? "" : texts.front());
    ASSERT_NO_FATAL_FAILURE(
        test::close_in_ring_and_solve({kFirstSide, kPitch, kPoles, kBore, kRingOut}, generated));
  }
  static double axis(int k) { return kFirstSide + (k + 0.5) * kPitch; }
};

// The magnets of neighbouring poles point the opposite ways along their axes, so the poles
// alternate north and south with one magnitude round the rotor. (The linear iron bridges round
// the pockets carry most of the magnet flux: the gap field is a few hundredths of a tesla.)
TEST_F(MagnetInIronField, PoleAxesOfTheWholeRotorAlternateWithOneMagnitude) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  std::vector<double> b;
  for (int k = 0; k < kPoles; ++k) b.push_back(test::radial_b_at(kGapPath, axis(k)));
  const double ref = std::fabs(b[0]);
  ASSERT_GT(ref, 0.01);
  test::expect_alternating_alike(b, 0.02);
}

// Two of the eight poles with periodic sides give the whole rotor's flux density on the second
// pole's axis. Both models are meshed alike pole by pole, so only a difference of the conditions
// (the sides, the zero outside) can part them: the match is asked to a tenth of a percent.
TEST_F(MagnetInIronField, TwoPoleSectorGivesTheWholeRotorsValue) {
  ASSERT_NO_FATAL_FAILURE(solve(kPoles));
  const double whole = test::radial_b_at(kGapPath, axis(1));
  ASSERT_GT(std::fabs(whole), 0.01);
  fresh();
  ASSERT_NO_FATAL_FAILURE(solve(2));
  EXPECT_EQ(model::ndchn_state().tpl.side_period_kind, 4);
  EXPECT_NEAR(test::radial_b_at(kGapPath, axis(1)), whole, 1e-3 * std::fabs(whole));
}

// The rotor of four poles inside a stator of 12 straight slots (bore 108 mm, a 2 mm band on
// the side built first), the two parts built by their templates and joined across the rest of
// the gap. Three slots per pole keep the poles alike, so the pole axes alternate with one
// magnitude whichever part comes first, and two poles with periodic sides give the whole
// machine's value.
class MagnetInIronStatorField : public FcModel {
 protected:
  static constexpr int kMachinePoles = 4;
  static constexpr double kMachinePitch = 2.0 * kPi / kMachinePoles;
  void rotor(int generated) {
    control().ctrl_word_block.set_real(model::kWordMagnetPerm, 1.05f);
    //              RA     RI     HM    BM     DE    BS    HS    Br    RS    kind
    model::TplPar par{50.0f, 20.0f, 4.0f, 24.0f, 0.0f, 1.0f, 2.0f, 1.2f, 0.0f, 1.0f,
                      //  HA  BH    BW    nd    ag
                      0.0f, 0.0f, 0.0f, 2.0f, 2.0f};
    model::TplGpar gpar{static_cast<float>(kMachinePoles), static_cast<float>(generated), 0.0f};
    model::TplIpar ipar{kMachinePoles, generated};
    int ierr = 0;
    model::nodechain_magnet_eb1(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (texts.empty() ? "" : texts.back());
  }
  void stator(int generated) {
    // Yoke 160, bore 108, slots 15 deep and 3 wide (h1 1, h2 3), wedges 6, node distance 2,
    // a 2 mm band.
    model::TplPar par{160, 108, 15, 1, 3, 3, 0, 0, 6, 6, 2, 0, 0, 1, 2, 0, 0};
    model::TplGpar gpar{};
    model::TplIpar ipar{3 * kMachinePoles, 3 * generated};
    int ierr = 0;
    model::nodechain_s3(par, gpar, ipar, ierr);
    ASSERT_EQ(ierr, 0) << (texts.empty() ? "" : texts.back());
  }
  // The machine of `generated` poles; the radial flux density in the middle of the gap on each
  // pole axis.
  std::vector<double> solve(bool rotor_first, int generated) {
    fresh();
    if (rotor_first) {
      rotor(generated);
      stator(generated);
    } else {
      stator(generated);
      rotor(generated);
    }
    std::string msg;
    int status = -1;
    model::join_airgap_models(msg, status, 60);
    EXPECT_EQ(status, 0) << msg;
    EXPECT_EQ(test::solve_linear(kCoordPolar), 0);
    std::vector<double> b;
    for (int k = 0; k < generated; ++k) {
      b.push_back(test::radial_b_at(0.0505, (k + 0.5) * kMachinePitch));
    }
    return b;
  }
};

TEST_F(MagnetInIronStatorField, PoleAxesAlternateAndTwoPolesGiveTheWholeMachine) {
  double whole = 0.0;
  for (const bool rotor_first : {true, false}) {
    SCOPED_TRACE(rotor_first ? "rotor first" : "stator first");
    const std::vector<double> b = solve(rotor_first, kMachinePoles);
    ASSERT_FALSE(HasFailure());
    const double ref = std::fabs(b[0]);
    ASSERT_GT(ref, 0.01);
    test::expect_alternating_alike(b, 0.02);
    if (rotor_first) whole = b[1];
  }
  const double sector = solve(true, 2)[1];
  // The sides are paired periodically: two poles are one period.
  const model::NodTable& nodes = model::db().nod_table;
  int periodic = 0;
  for (int k = 1; k <= nodes.hwm; ++k) {
    if (nodes.in_use(k) && nodes.bc[static_cast<std::size_t>(k)] == model::kBcPeriodicPos) {
      ++periodic;
    }
  }
  EXPECT_GT(periodic, 10);
  EXPECT_NEAR(sector, whole, 0.01 * std::fabs(whole));
}

}  // namespace magnet_in_iron_field_test
}  // namespace quelm::magstat
