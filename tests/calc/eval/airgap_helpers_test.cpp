#include "calc/eval/airgap_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/airgap_elements.h"
#include "base/machine_param.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace {

constexpr float kTwoPi = 6.2831855f;

TEST(DiscreteFourier, CosineSampledAtEightPoints) {
  std::vector<float> y(8);
  for (int s = 0; s < 8; ++s)
    y[static_cast<std::size_t>(s)] = std::cos(kTwoPi * static_cast<float>(s) / 8.0f);
  float a0;
  std::vector<float> a, b;
  calc_dft_coeffs(8, 3, y, a0, a, b);
  EXPECT_NEAR(a0, 0.0f, 1e-6f);
  EXPECT_NEAR(a[0], 1.0f, 1e-6f);
  EXPECT_NEAR(b[0], 0.0f, 1e-6f);
  EXPECT_NEAR(a[1], 0.0f, 1e-6f);
  EXPECT_NEAR(a[2], 0.0f, 1e-6f);
  calc_dft_coeffs(0, 3, y, a0, a, b);  // no samples: zeros, no division by zero
  EXPECT_EQ(a0, 0.0f);
  EXPECT_EQ(a[0], 0.0f);
}

int node(float r, float phi, float vp = 0.0f) {
  int k;
  model::nxt_nkey(k);
  model::writ_nod(k, 0, 0, 0, 0, r * std::cos(phi), r * std::sin(phi), vp, 0.0f);
  return k;
}

int element(int se, std::vector<std::int32_t> nodes) {
  int k;
  model::nxt_ekey(k);
  model::writ_ele(k, 1, se, 1, 1, 0, 0);
  model::writ_ele_nd(k, nodes);
  model::add_el_to_se(se, k);
  return k;
}

int superelement() {
  int se;
  model::nxt_sekey(se);
  model::writ_se(se, model::SeFields{});
  return se;
}

// A ring of triangles across the circle of radius 1 from the mechanical angle 0 to `span` in
// `steps` steps, the inner nodes (radius 0.9) carrying the potential f(angle).
template <class F>
void ring(float span, int steps, F f) {
  const int se = superelement();
  const bool full = std::fabs(span - kTwoPi) < 1e-6f;
  std::vector<int> inner, outer;
  const int count = full ? steps : steps + 1;
  for (int i = 0; i < count; ++i) {
    const float phi = span * static_cast<float>(i) / static_cast<float>(steps);
    inner.push_back(node(0.9f, phi, f(phi)));
    outer.push_back(node(1.1f, phi));
  }
  for (int i = 0; i < steps; ++i) {
    const auto a = static_cast<std::size_t>(i), b = static_cast<std::size_t>((i + 1) % count);
    element(se, {inner[a], outer[a], inner[b]});
  }
}

TEST(AirgapElements, ClassesAgainstTheCircle) {
  const int se = superelement();
  const int in = element(se, {node(0.5f, 0), node(0.6f, 0), node(0.5f, 0.1f)});
  const int across = element(se, {node(0.9f, 0), node(1.0f, 0), node(0.9f, 0.1f)});  // one on it
  const int out = element(se, {node(2, 2), node(2.1f, 2), node(2, 2.1f)});
  std::vector<std::int32_t> keys{99};
  EXPECT_EQ(find_ele_at_radius(kEleInside, 1.0f, keys), 1);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{in}));
  EXPECT_EQ(find_ele_at_radius(kEleAcross, 1.0f, keys), 1);
  EXPECT_EQ(keys[0], across);
  EXPECT_EQ(find_ele_at_radius(kEleOutside, 1.0f, keys), 1);
  EXPECT_EQ(keys[0], out);
  keys = {99};
  EXPECT_EQ(find_ele_at_radius(kEleAcross, 5.0f, keys), 0);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{99}));  // untouched
}

TEST(MeanRadius, OverTheNodesOfTheElementsOrAHugeValue) {
  const int se = superelement();
  float r, cx = 7, cy = 7;
  mean_radius_se(se, r, cx, cy);
  EXPECT_EQ(r, 5e15f);
  EXPECT_EQ(cx, 7.0f);
  element(se, {node(0.5f, 0), node(1.5f, 0), node(1.0f, 0.5f)});
  mean_radius_se(se, r, cx, cy);
  EXPECT_FLOAT_EQ(r, 1.0f);
  EXPECT_NE(cx, 7.0f);
}

TEST(AirgapHarmonics, FundamentalOfAFullMachine) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 4;
  ring(kTwoPi, 16, [](float phi) { return std::cos(2.0f * phi); });
  int n = 0, m = -5;
  std::vector<std::int32_t> keys;
  std::vector<float> amp, phase, angles, pots;
  float mean, offset;
  EXPECT_EQ(calc_airgap_harmonics(1.0f, n, keys, m, mean, amp, phase, angles, pots, offset), 0);
  EXPECT_EQ(n, 17);  // the closing point added
  EXPECT_EQ(m, 3);   // min(5, (16 / 2 - 2) / 2)
  EXPECT_NEAR(amp[0], 2.0f / 0.9f, 1e-4f);
  EXPECT_NEAR(phase[0], 4.712389f, 1e-4f);
  EXPECT_NEAR(amp[1], 0.0f, 1e-4f);
  EXPECT_NEAR(mean, 0.0f, 1e-5f);
  // The mechanical analysis sees the same wave as order 2, with the same flux density:
  // B = 2 |A| / r for A = cos(2 phi) at r = 0.9.
  n = 0;
  m = 3;
  EXPECT_EQ(calc_airgap_harmonics_mech(1.0f, n, keys, m, mean, amp, phase, angles, pots, offset),
            0);
  EXPECT_NEAR(amp[1], 2.0f / 0.9f, 1e-4f);
  EXPECT_NEAR(amp[0], 0.0f, 1e-4f);
  // A given list is kept and its angles recomputed.
  int given = 16;
  std::vector<std::int32_t> kept = keys;
  m = 1;
  std::vector<float> amp2, phase2;
  EXPECT_EQ(get_airgap_harmonics(1.0f, given, kept, m, mean, amp2, phase2), 0);
  EXPECT_NEAR(amp2[0], 2.0f / 0.9f, 1e-4f);
}

TEST(AirgapHarmonics, OnePolePitchIsContinuedToAWholePeriod) {
  MachineParam& mp = *state().base.machine;
  mp.num_pol_pair = 2;
  mp.npols_gen = 1;
  ring(kTwoPi / 4.0f, 4, [](float phi) { return std::sin(2.0f * phi); });
  int n = 0, m = 1;
  std::vector<std::int32_t> keys;
  std::vector<float> amp, phase, angles, pots;
  float mean, offset;
  EXPECT_EQ(calc_airgap_harmonics(1.0f, n, keys, m, mean, amp, phase, angles, pots, offset), 0);
  EXPECT_EQ(n, 9);  // 2 x 5 - 1
  EXPECT_NEAR(angles.back(), kTwoPi, 1e-5f);
}

// A sector repeated round the circle: a one-pole sector is antiperiodic, so every other copy
// is reversed and the main field keeps its order p = 2 (copied unchanged, it read as order 4);
// a two-pole sector is periodic and is copied as it is.
TEST(AirgapHarmonics, MechanicalOrdersOfASectorKeepTheMainFieldAtOrderP) {
  struct Case {
    int poles;
    float span;
  };
  for (const Case c : {Case{1, kTwoPi / 4.0f}, Case{2, kTwoPi / 2.0f}}) {
    SCOPED_TRACE(c.poles);
    reset_state();
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = 2;
    mp.npols_gen = c.poles;
    ring(c.span, 8 * c.poles, [](float phi) { return 0.01f * std::cos(2.0f * phi - 0.3f); });
    int n = 0, m = 6;
    std::vector<std::int32_t> keys;
    std::vector<float> amp, phase, angles, pots;
    float mean, offset;
    ASSERT_EQ(calc_airgap_harmonics_mech(1.0f, n, keys, m, mean, amp, phase, angles, pots, offset),
              0);
    ASSERT_EQ(amp.size(), 6u);
    // B(2) = 2 |A| / r: the radial flux density of A cos(2 phi) at r = 0.9.
    EXPECT_NEAR(amp[1], 2.0f * 0.01f / 0.9f, 1e-5f);
    EXPECT_NEAR(phase[1], 0.3f - 1.5707964f + kTwoPi, 1e-4f);
    for (int k : {1, 3, 4, 6}) EXPECT_NEAR(amp[static_cast<std::size_t>(k - 1)], 0.0f, 1e-5f) << k;
    EXPECT_NEAR(mean, 0.0f, 1e-6f);
  }
}

TEST(AirgapHarmonics, CircleThroughNoElementGivesNoOrders) {
  state().base.machine->num_pol_pair = 2;
  int n = 0, m = 5;
  std::vector<std::int32_t> keys;
  std::vector<float> amp, phase;
  float mean;
  EXPECT_EQ(get_airgap_harmonics(1.0f, n, keys, m, mean, amp, phase), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(m, 0);
  EXPECT_TRUE(amp.empty());
}


// The phase of the fundamental is the electrical angle of its largest radial flux density,
// wherever the sector of the model begins: A = cos(4 phi - 0.3) of an eight-pole machine gives
// B_r = (1/r) dA/dphi, largest at 4 phi = 0.3 - pi/2, for sectors of one to four poles (the
// longer ones spanning two and three electrical periods) from 0 and from 10 degrees on.
TEST(AirgapHarmonics, ThePhaseOfASectorDoesNotDependOnWhereTheSectorBegins) {
  constexpr float kPi = 3.1415927f;
  for (const float start_deg : {0.0f, 10.0f}) {
    for (const int poles : {1, 2, 3, 4}) {
      SCOPED_TRACE(std::to_string(poles) + " poles from " + std::to_string(start_deg));
      reset_state();
      MachineParam& mp = *state().base.machine;
      mp.num_pol_pair = 4;
      mp.npols_gen = poles;
      const float a0 = start_deg * kPi / 180.0f, span = static_cast<float>(poles) * kPi / 4.0f;
      const int se = superelement(), steps = 24 * poles;
      std::vector<int> inner, outer;
      for (int i = 0; i <= steps; ++i) {
        const float phi = a0 + span * static_cast<float>(i) / static_cast<float>(steps);
        inner.push_back(node(0.9f, phi, std::cos(4.0f * phi - 0.3f)));
        outer.push_back(node(1.1f, phi));
      }
      for (std::size_t i = 0; i + 1 < inner.size(); ++i)
        element(se, {inner[i], outer[i], inner[i + 1]});
      int n = 0, m = 1;
      std::vector<std::int32_t> keys;
      std::vector<float> amp, phase, angles, pots;
      float mean, offset;
      ASSERT_EQ(calc_airgap_harmonics(1.0f, n, keys, m, mean, amp, phase, angles, pots, offset), 0);
      ASSERT_EQ(phase.size(), 1u);
      EXPECT_NEAR(amp[0], 4.0f / 0.9f, 1e-3f);
      EXPECT_NEAR(phase[0], 0.3f + 1.5f * kPi, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace quelm::calc
