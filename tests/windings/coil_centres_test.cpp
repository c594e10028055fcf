// The coil-side table around a separating radius, the narrowest coil of it, and the
// end-winding values of the windings from the results of the last leakage macro.
#include "model/windings/coil_centres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/coil_side_pair.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/end_wind_leak.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace coil_centres_test {

using test::Ring;

Ring ring(int q, int qm, int layers) { return test::ring_of(q, qm, layers); }

// The caller starts wb at 0 and passes the same variable for every coil side of one winding;
// afterwards it holds the key that the table entries are compared with.
void coil_side(float x, float y, int& wb, int dir) { test::add_coil_side(x, y, wb, dir); }

// Two windings, slot by slot A+ B+ A- B- ..., every layer of a slot in the slot's winding.
void wind(const Ring& r, int& wa, int& wb) {
  // Parity of s picks the winding and s % 4 the direction, so the pattern repeats every four
  // slots. Twelve single-layer slots give each winding six coil sides, three in each direction.
  for (std::size_t s = 0; s < r.slot_label.size(); ++s) {
    for (const auto& label : r.slot_label[s]) {
      coil_side(label.first, label.second, s % 2 == 0 ? wa : wb, s % 4 < 2 ? 1 : -1);
    }
  }
}

// The index i counts from 0, and the result lies between -180 and 180 degrees, so callers that
// compare with slot angles must wrap negative values.
float angle_deg(const CoilSideTab& cs, int i) {
  const auto k = static_cast<std::size_t>(i);
  return std::atan2(cs.cs_y[k], cs.cs_x[k]) * 180.0f / 3.1415927f;
}

TEST(CoilCentres, AModelWithoutWindingsLeavesTheTables) {
  // The 5 and 24 are markers that an empty model cannot produce; finding them again below proves
  // that the tables were not touched.
  windings().coil_sides.num_coil_sides = 5;
  state().base.machine->tot_num_slot = 24;
  int status = 0;
  testing::internal::CaptureStderr();
  calc_coil_centres(0.05f, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This model has no windings\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 5);
  EXPECT_EQ(state().base.machine->tot_num_slot, 24);
}

TEST(CoilCentres, CoilSidesOnOneRadiusAreTakenInOrderWithTheirSlotsAndLayers) {
  struct Case {
    int q, qm, layers;
    float radius;
  } cases[] = {{36, 12, 1, 0.0f}, {24, 6, 2, 0.02f}, {36, 12, 1, 0.09f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.q) + "/" + std::to_string(c.qm) + " layers " +
                 std::to_string(c.layers));
    // The cases share the global program state, so the windings of the previous case have to go
    // before the next ring is built.
    reset_state();
    const Ring r = ring(c.q, c.qm, c.layers);
    int wa = 0, wb = 0;
    wind(r, wa, wb);
    int status = 0;
    calc_coil_centres(c.radius, status);
    EXPECT_EQ(status, 0);
    const CoilSideTab& cs = windings().coil_sides;
    const MachineParam& m = *state().base.machine;
    // This has to stop the test on a mismatch, because the loop below indexes the table by this
    // count.
    ASSERT_EQ(cs.num_coil_sides, c.qm * c.layers);
    EXPECT_EQ(m.num_coil_sides, c.qm * c.layers);
    EXPECT_EQ(m.num_wdg_layers, c.layers);
    // The slot count is that of the whole circumference: 36 here although only 12 slots are
    // modelled.
    EXPECT_EQ(m.tot_num_slot, c.q);
    const float pitch = 360.0f / static_cast<float>(c.q);
    for (int i = 0; i < cs.num_coil_sides; ++i) {
      // The layers of a slot stand next to each other in the table: with two layers, entries 0 and
      // 1 belong to slot 0, entries 2 and 3 to slot 1.
      const int slot = i / c.layers;
      float a = angle_deg(cs, i);
      if (a < 0.0f) a += 360.0f;
      // Slot centres lie half a pitch off the x axis: with 36 slots the pitch is 10 degrees, slot
      // 0 is at 5 and slot 11 at 115.
      EXPECT_NEAR(a, pitch * (static_cast<float>(slot) + 0.5f), 1e-3f) << i;
      const int key = slot % 2 == 0 ? wa : wb;
      // The sign of the stored key carries the direction, so slot 2 holds -wa.
      EXPECT_EQ(cs.cs_wkey[static_cast<std::size_t>(i)], slot % 4 < 2 ? key : -key) << i;
    }
    if (c.layers == 2) {
      // Within a slot the layer nearer the axis comes first.
      EXPECT_LT(std::hypot(cs.cs_x[0], cs.cs_y[0]), std::hypot(cs.cs_x[1], cs.cs_y[1]));
    }
  }
}

TEST(CoilCentres, TheInnerRuleBelowEveryCoilSideFindsNone) {
  const Ring r = ring(36, 12, 1);
  int wa = 0, wb = 0;
  wind(r, wa, wb);
  int status = 0;
  control().batch_mode = 1;  // no message
  // A negative radius keeps the coil sides inside its magnitude. Unlike a model without windings,
  // an empty selection does reset the count to 0.
  calc_coil_centres(-0.02f, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 0);
}

TEST(CoilSidePair, TheNarrowestCoilOfOneWindingWithOppositeDirections) {
  // Positions count from 1 and the smallest distance wins, the earlier pair on a tie. In the first
  // case 1 to 3 and 2 to 4 are equally wide, so 1 and 3 are expected; in the third, 3 to 5 beats 2
  // to 5. Without a pair, first becomes 0 and last keeps its 9.
  struct Case {
    std::vector<int> keys;
    int status, first, last;
  } cases[] = {
      {{1, 2, -1, -2}, 0, 1, 3},
      {{1, 1, 2, -2, -1}, 0, 3, 4},
      {{2, 1, 1, -2, -1}, 0, 3, 5},
      {{1, 1, 2, 2}, 1, 0, 9},
      {{}, 1, 0, 9},
  };
  for (const Case& c : cases) {
    CoilSideTab& cs = windings().coil_sides;
    cs.num_coil_sides = static_cast<int>(c.keys.size());
    // Entries beyond the count stay from the case before: the fourth case still has -1 in fifth
    // place, which would pair with its 1s if the search ran past num_coil_sides.
    for (std::size_t i = 0; i < c.keys.size(); ++i) cs.cs_wkey[i] = c.keys[i];
    int first = 9, last = 9, status = 0;
    calc::find_coil_side_pair(first, last, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

// The last leakage macro's inductances of one coil end, values 13 to 18 of history slot 31.
void leakage_results(const std::vector<float>& six) {
  auto& v = state().model.cad_history->slot(31).values;
  for (std::size_t k = 0; k < 6; ++k) v[12 + k] = six[k];
}

TEST(EndWindingValues, GrowWithTheSquareOfTheTurnsAndOnlyLinearlyInside) {
  const Ring r = ring(36, 12, 1);
  int wa = 0, wb = 0;
  wind(r, wa, wb);  // six coil sides of four turns per winding
  leakage_results({1e-6f, 2e-6f, 3e-6f, 1e-7f, 2e-7f, 3e-7f});
  float r1 = -1.0f, r2 = -1.0f, r3 = -1.0f;
  int status = 9;
  std::string message;
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 0);
  // Values 13 and 16 combine into the first result, 14 and 17 into the second, 15 and 18 into the
  // third. The first of each pair carries one more factor of the four turns: (4e-6 + 1e-7) * 8 =
  // 3.28e-5.
  EXPECT_FLOAT_EQ(r1, (1e-6f * 4 + 1e-7f) * 8);
  EXPECT_FLOAT_EQ(r2, (2e-6f * 4 + 2e-7f) * 8);
  EXPECT_FLOAT_EQ(r3, (3e-6f * 4 + 3e-7f) * 8);
}

TEST(EndWindingValues, FailuresNameThemselvesAndWriteNoResult) {
  control().batch_mode = 1;
  float r1 = -1.0f, r2 = -1.0f, r3 = -1.0f;
  int status = 0;
  std::string message;
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 1);
  // The message is padded with blanks to 60 characters, 17 of text and 43 of padding.
  EXPECT_EQ(message, std::string("no windings found") + std::string(43, ' '));
  EXPECT_EQ(r2, -1.0f);

  const Ring r = ring(36, 12, 1);
  int wa = 0, wb = 0;
  // Winding wa gets four coil sides of four turns, wb only two of five, so the windings do not
  // match and the second failure is reached.
  for (int s : {0, 1, 2, 3, 4, 5}) {
    const auto& label = r.slot_label[static_cast<std::size_t>(s)][0];
    test::add_coil_side(label.first, label.second, s < 4 ? wa : wb, s % 2 == 0 ? 1 : -1,
                        s < 4 ? 4.0f : 5.0f);
  }
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(message.substr(0, 26), "unequal number of windings");
  EXPECT_EQ(message.size(), 60u);
  EXPECT_EQ(r2, -1.0f);
}

}  // namespace coil_centres_test
}  // namespace quelm::model
