// The stator winding layout of the turbogenerator model on a fixture of one small superelement
// under each conductor marker: the phase belts of the example machine, the half-slot case, the
// strand lists against the winding factors (the phasor sum of a strand's conductors), the
// shift by a pole pair, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "model/db_test_helpers.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_stator_winding.h"

namespace quelm::model {
namespace sm_stator_winding_test {
namespace {

using test::add_element;
using test::add_node;
using test::add_se;

class Quiet : public MessageSink {
 public:
  void write_mess(std::string_view) override {}
};

struct Conductor {
  int slot, layer;
};

// One square superelement per conductor half of the slots 1..slots of both layers, with its
// marker in list 1 or 2; `half_first` gives slot 1 one half only.
std::map<int, Conductor> make_slots(int slots, bool half_first) {
  std::map<int, Conductor> by_se;
  SmModelCommon& r = sm();
  for (int layer = 1; layer <= 2; ++layer) {
    int j = 0;
    for (int slot = 1; slot <= slots; ++slot) {
      const int halves = half_first && (slot == 1 || slot == slots) ? 1 : 2;
      for (int half = 1; half <= halves; ++half) {
        const float x0 = 0.01f * static_cast<float>(slot) + 0.004f * static_cast<float>(half - 1);
        const float y0 = 0.1f * static_cast<float>(layer);
        const int a = add_node(x0, y0), b = add_node(x0 + 0.002f, y0),
                  c = add_node(x0 + 0.002f, y0 + 0.002f), d = add_node(x0, y0 + 0.002f);
        const int se = add_se(14);
        add_element(2, se, {a, b, c, d});
        by_se[se] = {slot, layer};
        r.STRANG_X[static_cast<std::size_t>(layer - 1)][static_cast<std::size_t>(j)] = x0 + 0.001f;
        r.STRANG_Y[static_cast<std::size_t>(layer - 1)][static_cast<std::size_t>(j)] = y0 + 0.001f;
        ++j;
      }
    }
    r.strand_point_count[static_cast<std::size_t>(layer - 1)] = j + 1;
  }
  return by_se;
}

class SmStatorWinding : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_state();
    state().base.messages = std::make_unique<Quiet>();
    SmModelCommon& r = sm();
    r.NNS = 48;
    r.PPZ = 1;
    r.ANZS = 3;
    r.ANZP = 2;
    r.WISCH = 20;
  }
  void TearDown() override { reset_state(); }
};

TEST_F(SmStatorWinding, BeltsOfTheExampleMachineAndTheirWindingFactors) {
  const std::map<int, Conductor> by_se = make_slots(24, false);
  int status = -1;
  sm_stator_winding(0, status);
  ASSERT_EQ(status, 0);
  const SmModelCommon& r = sm();
  EXPECT_EQ(r.slots_per_pole_strand, 8);
  EXPECT_EQ(r.chording, 4);
  EXPECT_EQ(r.half_slot_flag, 0);
  EXPECT_FLOAT_EQ(r.turns_factor, 8.0f);
  EXPECT_EQ(r.strand_count, 8);
  // The belts start at -1, 15, 31, 23, 39, 55: strand 1 holds, of its positive belt (-1..6
  // wrapped into 1..48), the layer-1 conductors of slots 1..6 and the layer-2 ones of 1, 2,
  // and of its negative belt (23..30) slots 23, 24 in layer 1 and 19..24 in layer 2.
  std::vector<int> l1_plus, l2_plus, l1_minus, l2_minus;
  const auto& keys = r.strand_se_keys[0];
  for (int i = 0; i < r.strand_sub_count[0]; i += 2) {
    const int key = keys[static_cast<std::size_t>(i)];
    const Conductor c = by_se.at(std::abs(key));
    auto& list = key > 0 ? (c.layer == 1 ? l1_plus : l2_plus) : (c.layer == 1 ? l1_minus : l2_minus);
    list.push_back(c.slot);
  }
  EXPECT_EQ(l1_plus, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(l2_plus, (std::vector<int>{1, 2}));
  EXPECT_EQ(l1_minus, (std::vector<int>{23, 24}));
  EXPECT_EQ(l2_minus, (std::vector<int>{19, 20, 21, 22, 23, 24}));
  // Each strand's conductors, as phasors at their electrical slot angle, sum to the winding
  // factor of every odd order.
  const double gamma = 2.0 * M_PI * r.PPZ / r.NNS;
  for (int strand = 0; strand < 3; ++strand) {
    for (int nu = 1; nu <= 21; nu += 2) {
      std::complex<double> sum = 0.0;
      const int n = r.strand_sub_count[static_cast<std::size_t>(strand)];
      ASSERT_EQ(n, 32) << strand;
      for (int i = 0; i < n; ++i) {
        const int key = r.strand_se_keys[static_cast<std::size_t>(strand)][static_cast<std::size_t>(i)];
        const Conductor c = by_se.at(std::abs(key));
        sum += (key > 0 ? 1.0 : -1.0) * std::polar(1.0, nu * c.slot * gamma);
      }
      EXPECT_NEAR(std::abs(sum) / n, std::fabs(r.winding_factors[static_cast<std::size_t>(nu - 1)]), 1e-5)
          << "strand " << strand + 1 << " order " << nu;
    }
  }
  EXPECT_NEAR(r.winding_factors[0], std::sin(M_PI / 2 * 20.0 / 24.0) *
                                        std::sin(8 * M_PI / 48) / (8 * std::sin(M_PI / 48)),
              1e-6);
  // The axis of strand 1: (t + 0) g - chording g / 2 with t = 2.
  EXPECT_NEAR(r.WICKLUNGS_MITTELWINKEL[0], (2 - 2) * gamma, 1e-6);
  EXPECT_NEAR(r.WICKLUNGS_MITTELWINKEL[1], (2 + 16 - 2) * gamma, 1e-5);
}

TEST_F(SmStatorWinding, AShiftByAPolePairGivesTheSameLists) {
  make_slots(24, false);
  int status = -1;
  sm_stator_winding(0, status);
  const auto lists = sm().strand_se_keys;
  const auto counts = sm().strand_sub_count;
  sm_stator_winding(48, status);
  EXPECT_EQ(sm().strand_sub_count, counts);
  EXPECT_EQ(sm().strand_se_keys, lists);
  sm_stator_winding(-48, status);
  EXPECT_EQ(sm().strand_se_keys, lists);
  sm_stator_winding(1, status);
  EXPECT_NE(sm().strand_se_keys, lists);
}

TEST_F(SmStatorWinding, APitchOf21GivesHalfSlotsAtTheBoundaries) {
  sm().WISCH = 21;
  const std::map<int, Conductor> by_se = make_slots(25, true);
  int status = -1;
  sm_stator_winding(0, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(sm().chording, 3);
  EXPECT_EQ(sm().half_slot_flag, 1);
  // Slots 1 and 25 give one conductor half each to a strand list.
  for (int strand = 0; strand < 3; ++strand) {
    std::map<int, int> halves;
    for (int i = 0; i < sm().strand_sub_count[static_cast<std::size_t>(strand)]; ++i) {
      const int key = sm().strand_se_keys[static_cast<std::size_t>(strand)][static_cast<std::size_t>(i)];
      const Conductor c = by_se.at(std::abs(key));
      ++halves[c.slot * 10 + c.layer];
    }
    for (const auto& [where, n] : halves) {
      const int slot = where / 10;
      EXPECT_EQ(n, slot == 1 || slot == 25 ? 1 : 2) << "strand " << strand + 1 << " slot " << slot;
    }
  }
}

TEST_F(SmStatorWinding, MarkersOutsideOrTwiceAndDataBeyondTheTables) {
  make_slots(24, false);
  SmModelCommon& r = sm();
  int status = -1;
  r.STRANG_X[0][3] = 5.0f;  // in no element
  sm_stator_winding(0, status);
  EXPECT_EQ(status, kSmWindingMarkerOutside);
  r.STRANG_X[0][3] = r.STRANG_X[0][2];  // the same conductor twice
  r.STRANG_Y[0][3] = r.STRANG_Y[0][2];
  sm_stator_winding(0, status);
  EXPECT_EQ(status, kSmWindingMarkerTwice);
  struct Case {
    int nns, ppz, wisch;
  };
  for (const Case& c : {Case{50, 1, 20}, Case{126, 1, 50}, Case{246, 1, 100}}) {
    r.NNS = c.nns;
    r.PPZ = c.ppz;
    r.WISCH = c.wisch;
    sm_stator_winding(0, status);
    EXPECT_EQ(status, kSmWindingRefused) << c.nns;
  }
  r.NNS = 48;
  r.WISCH = 20;
  r.strand_point_count[7] = 502;
  sm_stator_winding(0, status);
  EXPECT_EQ(status, kSmWindingRefused);
}

}  // namespace
}  // namespace sm_stator_winding_test
}  // namespace quelm::model
