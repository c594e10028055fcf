// The demagnetisation check of the magnets at one position: the limit field strength, the
// class results in the arrays of `demag`, the irreversible loss of remanence beyond the limit
// and the turning of the moved magnets back to the rotor's start position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/losses/demag_check.h"
#include "calc/solver/solver_control.h"
#include "loss_fixture.h"
#include "model/db/model_scans.h"
#include "model/materials/loss_data.h"
#include "model/regions/superel_state.h"

namespace quelm::calc::test {
namespace demag_check_test {

constexpr float kNuMagnet = 1.0f / 1.05f;

// The field strength along a magnetisation (1, 0) direction, kA/m.
float h_of(float b_par, float br) { return (b_par - br) * kNuMagnet * kNu0 / 1000.0f; }

class DemagCheck : public ::testing::Test {
 protected:
  void SetUp() override { control().coord_system = kCoordCartesian; }
  // A magnet square magnetised along x with the remanence br in the field (bx, by).
  Region magnet(float x0, float br, float bx, float by, float mx_dir = 1.0f, float my_dir = 0.0f) {
    RegionSpec s;
    s.x0 = x0;
    s.nu = kNuMagnet;
    s.mx = br * mx_dir;
    s.my = br * my_dir;
    return add_region(s, uniform_field(bx, by));
  }
  void limit(float hc_min) { state().model.fe_loss->basind[6] = hc_min; }
  void irreversible(bool on) { state().calc.fe_contr->allow_demagn = on ? 1.0f : 0.0f; }
  DemagPosition check(int& count, int apply = 1, int turn = 0, float angle = 0.0f,
                      int scale = 1, const std::vector<std::int32_t>& moved = {}) {
    DemagPosition out;
    calc_demag_elements(angle, scale, turn, out, count, apply, moved, 1, 1, 1, 1);
    return out;
  }
  const DemagArrays& arrays() const { return *state().calc.demag; }
  float mag_1(int e) const { return model::db().ele_table.mag_1[static_cast<std::size_t>(e)]; }
  float mag_2(int e) const { return model::db().ele_table.mag_2[static_cast<std::size_t>(e)]; }
};

TEST_F(DemagCheck, LimitIsAShareOfTheCoerciveFieldOrAFieldStrength) {
  struct Case {
    float hc_min, temp_factor, want;
  };
  const Case cases[] = {
      {50.0f, 1.0f, -454.7f},   // 1.2 T, mu_r 1.05: half of 909.4 kA/m
      {50.0f, 0.9f, -409.26f},   // the magnet's temperature lowers it
      {-300.0f, 1.0f, -300.0f},
      {300.0f, 1.0f, -2728.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hc_min);
    EXPECT_NEAR(demag_h_limit(c.hc_min, c.temp_factor, 1.2f, kNuMagnet), c.want, 0.05f);
  }
  // A limit of 0 counts every opposing field as beyond it.
  EXPECT_EQ(demag_h_limit(0.0f, 1.0f, 1.2f, kNuMagnet), 0.0f);
}

TEST_F(DemagCheck, DemagAllocatesZeroedArraysAndReportsWhatItCannotHave) {
  ASSERT_EQ(demag(3, 2, 1, 1, 4), 0);
  EXPECT_EQ(arrays().entmagn_h.extents(), (std::array<int, 5>{3, 2, 1, 1, 4}));
  state().calc.demag->entmagn_h.at(3, 2, 1, 1, 4) = 7.0f;
  ASSERT_EQ(demag(3, 2, 1, 1, 4), 0);
  EXPECT_EQ(arrays().entmagn_h.at(3, 2, 1, 1, 4), 0.0f);
  // Extents below 0 count as 0.
  ASSERT_EQ(demag(-2, 1, 1, 1, 4), 0);
  EXPECT_EQ(arrays().m95_entmag_h.extents()[0], 0);
  EXPECT_EQ(demag(100000, 100000, 100, 100, 4), kDemagAllocFailed);
  EXPECT_FALSE(arrays().av_entmag_h.allocated());
  EXPECT_FALSE(arrays().m95_entmag_h.allocated());
  EXPECT_FALSE(arrays().entmagn_h.allocated());
}

TEST_F(DemagCheck, AModelWithoutMagnetsChangesNothing) {
  add_region(RegionSpec{}, uniform_field(1.0f, 0.0f));
  model::calc_model_extents();
  ASSERT_EQ(demag(1, 1, 1, 1, 4), 0);
  state().calc.demag->entmagn_h.at(1, 1, 1, 1, 1) = 3.0f;
  irreversible(true);
  int count = 0;
  const DemagPosition out = check(count);
  EXPECT_EQ(out.br_max, 0.0f);
  EXPECT_EQ(out.br_min, 100.0f);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(arrays().entmagn_h.at(1, 1, 1, 1, 1), 3.0f);
}

TEST_F(DemagCheck, AnElementAtTwiceTheLimitKeepsHalfItsRemanence) {
  // hc_min 25 %: h_limit = -227.35 kA/m; 0.6 T along a 1.2 T magnet gives H = 2 h_limit.
  const Region a = magnet(0.0f, 1.2f, 0.6f, 0.0f);
  // A magnet 4 % weaker in its own field: beyond no limit, and above 95 % of the strongest.
  const Region b = magnet(10.0f, 1.152f, 1.152f, 0.0f);
  // One 6 % weaker, equally undisturbed: below 95 % of the strongest.
  const Region c = magnet(20.0f, 1.128f, 1.128f, 0.0f);
  model::calc_model_extents();
  limit(25.0f);
  ASSERT_EQ(demag(2, 1, 1, 1, 4), 0);
  irreversible(false);
  int count = 0;
  DemagPosition out = check(count);
  const float h = h_of(0.6f, 1.2f);
  EXPECT_NEAR(out.h_limit, -227.35f, 0.02f);
  EXPECT_NEAR(h, 2.0f * out.h_limit, 0.05f);
  EXPECT_NEAR(out.br_max, 0.95f * 1.2f, 1e-5f);
  EXPECT_NEAR(out.br_min, 1.128f, 1e-5f);
  // Class 1 is the strongest magnet, 2 and 3 the others in the order the model found them.
  EXPECT_NEAR(out.class_area[0], 4.0f, 1e-4f);
  EXPECT_NEAR(out.class_area[1], 4.0f, 1e-4f);
  EXPECT_NEAR(out.class_area[2], 4.0f, 1e-4f);
  EXPECT_NEAR(out.class_hmax[0], -h, 0.05f);
  EXPECT_NEAR(arrays().entmagn_h.at(1, 1, 1, 1, 1), -h, 0.05f);
  EXPECT_NEAR(arrays().av_entmag_h.at(1, 1, 1, 1, 1), -h, 0.05f);
  EXPECT_NEAR(arrays().m95_entmag_h.at(1, 1, 1, 1, 1), 100.0f, 1e-3f);
  EXPECT_EQ(arrays().m95_entmag_h.at(1, 1, 1, 1, 2), 0.0f);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(mag_1(a.elements[0]), 1.2f);  // reversible: nothing written back

  irreversible(true);
  out = check(count);
  EXPECT_EQ(count, static_cast<int>(a.elements.size()));
  for (int e : a.elements) {
    EXPECT_NEAR(mag_1(e), 0.6f, 1e-4f);
    EXPECT_NEAR(mag_2(e), 0.0f, 1e-6f);
  }
  EXPECT_NEAR(mag_1(b.elements[0]), 1.152f, 1e-6f);
  EXPECT_NEAR(mag_1(c.elements[0]), 1.128f, 1e-6f);
  // The second-pass share: remanence below 95 % of the first-pass maximum.
  EXPECT_NEAR(arrays().m95_entmag_h.at(1, 1, 1, 1, 1), 100.0f, 1e-3f);
  EXPECT_EQ(arrays().m95_entmag_h.at(1, 1, 1, 1, 2), 0.0f);
  EXPECT_NEAR(arrays().m95_entmag_h.at(1, 1, 1, 1, 3), 100.0f, 1e-3f);
  // Position 2 is not touched by a check of position 1.
  EXPECT_EQ(arrays().entmagn_h.at(2, 1, 1, 1, 1), 0.0f);
}

// One 1.2 T magnet in five squares: four of them are driven beyond the limit at position 1 and
// lose remanence down to 1.0, 0.9, 0.8 and 0.5 T. The next solve finds the model's magnitudes
// anew (1.2, 1.0, 0.9 and 0.8 T take the four classes; 0.5 T falls in none), and position 2,
// in the same field, damages nothing more: its shares must describe the same magnet.
TEST_F(DemagCheck, DamageCarriedToTheNextPositionKeepsEveryShareWithinItsArea) {
  limit(25.0f);
  irreversible(true);
  const float h_limit = demag_h_limit(25.0f, 1.0f, 1.2f, kNuMagnet);
  const float c = kNuMagnet * kNu0 / 1000.0f;
  // The field along the magnet that lowers 1.2 T to `left`: H = h_limit x 1.2 / left.
  auto lowering_to = [&](float left) { return 1.2f + h_limit * 1.2f / left / c; };
  magnet(0.0f, 1.2f, 1.2f, 0.0f);
  const float left[] = {1.0f, 0.9f, 0.8f, 0.5f};
  std::vector<Region> lowered;
  for (std::size_t i = 0; i < 4; ++i)
    lowered.push_back(magnet(10.0f * static_cast<float>(i + 1), 1.2f, lowering_to(left[i]), 0.0f));
  model::calc_model_extents();
  ASSERT_EQ(demag(2, 1, 1, 1, 4), 0);
  int count = 0;
  DemagPosition first;
  calc_demag_elements(0.0f, 1, 0, first, count, 1, {}, 1, 1, 1, 1);
  for (std::size_t i = 0; i < 4; ++i)
    for (int e : lowered[i].elements) ASSERT_NEAR(mag_1(e), left[i], 1e-4f) << i;
  EXPECT_NEAR(arrays().m95_entmag_h.at(1, 1, 1, 1, 1), 80.0f, 1e-3f);
  EXPECT_NEAR(demag_area_share(first), 80.0f, 1e-3f);

  model::calc_model_extents();
  const int lowered_before = count;
  DemagPosition second;
  calc_demag_elements(0.0f, 1, 0, second, count, 1, {}, 2, 1, 1, 1);
  ASSERT_EQ(count, lowered_before);  // nothing more is damaged
  // Class 1 holds the undamaged square and the 0.5 T one; each other class one lowered square.
  struct Case {
    int cls;
    float area, share;
  };
  const Case cases[] = {{1, 8.0f, 50.0f}, {2, 4.0f, 100.0f}, {3, 4.0f, 100.0f}, {4, 4.0f, 100.0f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.cls);
    const auto u = static_cast<std::size_t>(k.cls - 1);
    EXPECT_NEAR(second.class_area[u], k.area, 1e-4f);
    EXPECT_NEAR(arrays().m95_entmag_h.at(2, 1, 1, 1, k.cls), k.share, 1e-3f);
    EXPECT_NEAR(second.class_demag[u], k.area * k.share / 100.0f, 1e-4f);
  }
  // The magnet as a whole: the same 80 % as at position 1.
  EXPECT_NEAR(demag_area_share(second), 80.0f, 1e-3f);
}

TEST_F(DemagCheck, IndicesBeyondTheArraysWriteNothing) {
  magnet(0.0f, 1.2f, 0.6f, 0.0f);
  model::calc_model_extents();
  limit(25.0f);
  DemagPosition out;
  int count = 0;
  // Not allocated at all, then too small: the check still runs and reports its values.
  calc_demag_elements(0.0f, 1, 0, out, count, 0, {}, 1, 1, 1, 1);
  EXPECT_GT(out.class_hmax[0], 400.0f);
  ASSERT_EQ(demag(1, 1, 1, 1, 4), 0);
  calc_demag_elements(0.0f, 1, 0, out, count, 0, {}, 2, 1, 1, 1);
  calc_demag_elements(0.0f, 1, 0, out, count, 0, {}, 0, 1, 1, 1);
  EXPECT_EQ(arrays().entmagn_h.at(1, 1, 1, 1, 1), 0.0f);
}

TEST_F(DemagCheck, MovedMagnetsTurnBackToTheStartPosition) {
  // A magnet square about (1, 1), magnetised along x in its own field; the force path radius
  // 3 m: the square lies inside it.
  const Region r = magnet(0.0f, 1.0f, 1.0f, 0.0f);
  model::calc_model_extents();
  limit(50.0f);
  irreversible(true);
  state().base.machine->fc_radius = 3.0f;
  std::vector<std::int32_t> moved(static_cast<std::size_t>(model::kMaxElements) + 1, 0);
  for (int e : r.elements) moved[static_cast<std::size_t>(e)] = 1;
  const float angle = 30.0f * kPi / 180.0f;
  struct Case {
    const char* name;
    int turn_flag, outside, scale;
    bool moved;
    float want_angle;  // of the written-back magnetisation, degrees
    float want_scale;
  };
  const Case cases[] = {
      {"moved inside: turned back by the angle", 1, 0, 1, true, -30.0f, 1.0f},
      {"not drawn and turned", 0, 0, 1, true, 0.0f, 1.0f},
      {"not moved", 1, 0, 1, false, 0.0f, 1.0f},
      {"the moving part outside the path", 1, 1, 1, true, 0.0f, 1.0f},
      {"turn scale -1 reverses", 0, 0, -1, true, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int e : r.elements) {
      model::db().ele_table.mag_1[static_cast<std::size_t>(e)] = 1.0f;
      model::db().ele_table.mag_2[static_cast<std::size_t>(e)] = 0.0f;
    }
    state().model.superel->move_outside = c.outside;
    int count = 0;
    check(count, 1, c.turn_flag, angle, c.scale, c.moved ? moved : std::vector<std::int32_t>{});
    EXPECT_EQ(count, 0);
    for (int e : r.elements) {
      const float rad = c.want_angle * kPi / 180.0f;
      EXPECT_NEAR(mag_1(e), c.want_scale * std::cos(rad), 1e-5f);
      EXPECT_NEAR(mag_2(e), c.want_scale * std::sin(rad), 1e-5f);
    }
  }
  // The polar model keeps its coordinate system.
  control().coord_system = kCoordPolar;
  int count = 0;
  check(count);
  EXPECT_EQ(control().coord_system, kCoordPolar);
}

}  // namespace demag_check_test
}  // namespace quelm::calc::test
