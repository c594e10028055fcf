// The coil-side table around a separating radius, the narrowest coil of it, and the
// end-winding values of the windings from the results of the last leakage macro.
#include "model/windings/coil_centres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

// The winding key wb is passed by reference: the tests start it at 0 and afterwards compare it
// with the stored keys, so one variable has to be used for all coil sides of a winding.
void coil_side(float x, float y, int& wb, int dir) { test::add_coil_side(x, y, wb, dir); }

// Two windings, slot by slot A+ B+ A- B- ..., every layer of a slot in the slot's winding.
void wind(const Ring& r, int& wa, int& wb) {
  for (std::size_t s = 0; s < r.slot_label.size(); ++s) {
    for (const auto& label : r.slot_label[s]) {
      coil_side(label.first, label.second, s % 2 == 0 ? wa : wb, s % 4 < 2 ? 1 : -1);
    }
  }
}

// The result follows atan2 and lies between -180 and 180 degrees, so a slot in the lower half
// plane comes out negative until the caller adds 360.
float angle_deg(const CoilSideTab& cs, int i) {
  const auto k = static_cast<std::size_t>(i);
  return std::atan2(cs.cs_y[k], cs.cs_x[k]) * 180.0f / 3.1415927f;
}

// The counts 5 and 24 are planted beforehand; finding them again shows that the early return with
// status 1 writes neither the coil-side table nor the machine data.
TEST(CoilCentres, AModelWithoutWindingsLeavesTheTables) {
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
  // q is the slot count of the full machine, qm the slots meshed, so {24, 6, 2} is a quarter
  // sector with 6 * 2 = 12 coil sides. The radius differs from case to case, yet no coil side may
  // be dropped.
  struct Case {
    int q, qm, layers;
    float radius;
  } cases[] = {{36, 12, 1, 0.0f}, {24, 6, 2, 0.02f}, {36, 12, 1, 0.09f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.q) + "/" + std::to_string(c.qm) + " layers " +
                 std::to_string(c.layers));
    reset_state();
    const Ring r = ring(c.q, c.qm, c.layers);
    int wa = 0, wb = 0;
    wind(r, wa, wb);
    int status = 0;
    calc_coil_centres(c.radius, status);
    EXPECT_EQ(status, 0);
    const CoilSideTab& cs = windings().coil_sides;
    const MachineParam& m = *state().base.machine;
    ASSERT_EQ(cs.num_coil_sides, c.qm * c.layers);
    EXPECT_EQ(m.num_coil_sides, c.qm * c.layers);
    EXPECT_EQ(m.num_wdg_layers, c.layers);
    // The slot number expected is that of the whole machine, not of the sector: the 12 slots
    // meshed in the first case have to give 36.
    EXPECT_EQ(m.tot_num_slot, c.q);
    const float pitch = 360.0f / static_cast<float>(c.q);
    for (int i = 0; i < cs.num_coil_sides; ++i) {
      // The layers of a slot stand next to each other in the table: with two layers, entries 0 and
      // 1 belong to slot 0, entries 2 and 3 to slot 1.
      const int slot = i / c.layers;
      float a = angle_deg(cs, i);
      if (a < 0.0f) a += 360.0f;
      // Coil sides sit in the middle of their slot pitch, counted from the x axis. With q = 24 the
      // pitch is 15 degrees, and slot 5 is expected at 15 * 5.5 = 82.5 degrees.
      EXPECT_NEAR(a, pitch * (static_cast<float>(slot) + 0.5f), 1e-3f) << i;
      const int key = slot % 2 == 0 ? wa : wb;
      EXPECT_EQ(cs.cs_wkey[static_cast<std::size_t>(i)], key) << i;
      EXPECT_EQ(cs.cs_dir[static_cast<std::size_t>(i)], slot % 4 < 2 ? 1 : -1) << i;
    }
    // Both layers of a slot share one angle, so the radius decides their order: the inner one
    // comes first.
    if (c.layers == 2) {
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
  calc_coil_centres(-0.02f, status);
  EXPECT_EQ(status, 1);
  // An empty selection sets the count to 0, whereas a model without any winding leaves the old
  // table in place.
  EXPECT_EQ(windings().coil_sides.num_coil_sides, 0);
}

// Winds every slot of the ring as one coil side: windings wa and wb alternately, directions
// + + - - ...
void wind_slots(const Ring& r, int& wa, int& wb) {
  for (std::size_t s = 0; s < r.slot_label.size(); ++s) {
    // Only the first layer's label is used, so a slot gives one coil side however many layers it
    // has.
    const auto& label = r.slot_label[s].front();
    coil_side(label.first, label.second, s % 2 == 0 ? wa : wb, s % 4 < 2 ? 1 : -1);
  }
}

TEST(CoilCentres, TheLimitRuleTakesTheCoilSidesOfOneSide) {
  // A stator ring (label radius 55 mm) and a rotor ring (25 mm), or the stator alone.
  struct Case {
    const char* name;
    bool rotor, polar;
    float radius;
    int taken;            // 0: " No windings found in specified region"
    float r_min, r_max;  // radii of the coil sides taken, m
  } cases[] = {
      {"one radius, radius 0", false, true, 0.0f, 12, 0.054f, 0.056f},
      {"one radius, radius beyond it", false, true, 0.09f, 12, 0.054f, 0.056f},
      {"one radius, negative beyond it", false, true, -0.09f, 12, 0.054f, 0.056f},
      {"one radius, negative below it", false, true, -0.02f, 0, 0.0f, 0.0f},
      {"one radius, not polar", false, false, 0.0f, 0, 0.0f, 0.0f},
      {"stator and rotor, radius between", true, true, 0.04f, 12, 0.054f, 0.056f},
      {"stator and rotor, negative between", true, true, -0.04f, 12, 0.054f, 0.056f},
      {"stator and rotor, below both", true, true, 0.01f, 24, 0.024f, 0.056f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty model, otherwise the rings and windings of the case before would be
    // counted too.
    reset_state();
    int wa = 0, wb = 0, wc = 0, wd = 0;
    const Ring stator = ring(12, 12, 1);
    wind_slots(stator, wa, wb);
    if (c.rotor) {
      test::RingSpec spec;
      spec.r_in = 0.02f;
      spec.r_out = 0.03f;
      const Ring rotor = test::build_ring(spec);
      // The rotor is wound after the stator, so its keys follow wa and wb; the phase list expected
      // below relies on that order.
      wind_slots(rotor, wc, wd);
    }
    // Switched only after the rings are built, so the geometry equals that of the polar cases and
    // the coordinate system alone makes the selection empty.
    if (!c.polar) control().coord_system = kCoordCartesian;
    int status = 9;
    testing::internal::CaptureStderr();
    calc_coil_centres(c.radius, status);
    const std::string said = testing::internal::GetCapturedStderr();
    const CoilSideTab& cs = windings().coil_sides;
    const SavedWdgTab& phases = windings().saved;
    if (c.taken == 0) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(said, " No windings found in specified region\n");
      EXPECT_EQ(cs.num_coil_sides, 0);
      // The phase list is emptied together with the coil-side table, so the two stay consistent.
      EXPECT_EQ(phases.num_saved_wdgs, 0);
      continue;
    }
    EXPECT_EQ(status, 0);
    ASSERT_EQ(cs.num_coil_sides, c.taken);
    for (int i = 0; i < cs.num_coil_sides; ++i) {
      const auto k = static_cast<std::size_t>(i);
      const float r = std::hypot(cs.cs_x[k], cs.cs_y[k]);
      EXPECT_GE(r, c.r_min) << i;
      EXPECT_LE(r, c.r_max) << i;
      EXPECT_EQ(std::abs(cs.cs_dir[k]), 1) << i;
      EXPECT_GT(cs.cs_wkey[k], 0) << i;
    }
    // The phase list: the windings of the coil sides taken, in key order, with their currents.
    const std::vector<int> expect = c.taken == 24 ? std::vector<int>{wa, wb, wc, wd}
                                                  : std::vector<int>{wa, wb};
    // Twelve coil sides come from the stator's two windings, 24 from the four windings of both
    // rings.
    ASSERT_EQ(phases.num_saved_wdgs, static_cast<int>(expect.size()));
    for (std::size_t n = 0; n < expect.size(); ++n) {
      EXPECT_EQ(phases.sw_key[n], expect[n]);
      EXPECT_FLOAT_EQ(phases.sw_cur1[n], 3.0f);
      EXPECT_FLOAT_EQ(phases.sw_cur2[n], 0.5f);
    }
  }
}

TEST(CoilCentres, ACoilSideOnThePositiveXAxisComesFirstWithoutTheRadiusTieBreak) {
  // The polar setting is needed, since a model that is not polar yields no coil sides.
  control().coord_system = kCoordPolar;
  // Walked in this order: an outer and an inner side on phi 0, then one at 90 degrees.
  test::add_rect_se(0.07f, -0.005f, 0.08f, 0.005f);
  test::add_rect_se(0.05f, -0.005f, 0.06f, 0.005f);
  test::add_rect_se(-0.005f, 0.06f, 0.005f, 0.07f);
  int wb = 0;
  coil_side(0.075f, 0.0f, wb, 1);
  coil_side(0.055f, 0.0f, wb, -1);
  coil_side(0.0f, 0.065f, wb, 1);
  int status = 9;
  calc_coil_centres(0.01f, status);
  ASSERT_EQ(status, 0);
  const CoilSideTab& cs = windings().coil_sides;
  ASSERT_EQ(cs.num_coil_sides, 3);
  // The outer side stays ahead of the inner one because it was walked first; in a two-layer slot
  // away from the axis the inner one would lead.
  EXPECT_FLOAT_EQ(cs.cs_x[0], 0.075f);
  EXPECT_FLOAT_EQ(cs.cs_x[1], 0.055f);
  EXPECT_EQ(cs.cs_dir[0], 1);
  EXPECT_EQ(cs.cs_dir[1], -1);
  EXPECT_FLOAT_EQ(cs.cs_y[2], 0.065f);
  // Without iron between them the slot search counts no slot: one layer.
  EXPECT_EQ(windings().wdg_layers, 1);
}

TEST(CoilCentres, MoreThanAHundredCoilSidesAreRefusedAndTheTablesStay) {
  // 102 slots of one layer give 102 coil sides, just above the limit of 100.
  const Ring r = ring(102, 102, 1);
  int wa = 0, wb = 0;
  wind_slots(r, wa, wb);
  CoilSideTab& cs = windings().coil_sides;
  cs.num_coil_sides = 5;
  windings().saved.num_saved_wdgs = 2;
  state().base.machine->tot_num_slot = 24;
  // A copy taken after the count is planted; cs itself refers to the live table, so the comparison
  // below notices any entry the refused call changed.
  const CoilSideTab before = cs;
  int status = 0;
  control().batch_mode = 1;
  testing::internal::CaptureStderr();
  calc_coil_centres(0.0f, status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            " More than 100 coil sides in the specified region\n");
  EXPECT_EQ(status, kCoilSidesRefused);
  EXPECT_TRUE(cs == before);
  EXPECT_EQ(windings().saved.num_saved_wdgs, 2);
  EXPECT_EQ(state().base.machine->tot_num_slot, 24);
}

TEST(CoilSidePair, TheNarrowestCoilOfOneWindingWithOppositeDirections) {
  // A key's size is the winding, its sign the direction; first and last are 1-based places. In {1,
  // 1, 2, -2, -1} winding 1 spans at least places 2 to 5, winding 2 only 3 to 4, which wins. In
  // {1, 2, -1, -2} both span two places and the earlier pair is kept.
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
    // The table is not cleared between cases, so entries of a longer case remain behind the count;
    // the empty case passes only if the search respects num_coil_sides.
    cs.num_coil_sides = static_cast<int>(c.keys.size());
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      cs.cs_wkey[i] = std::abs(c.keys[i]);
      cs.cs_dir[i] = c.keys[i] < 0 ? -1 : 1;
    }
    // The 9s must survive when no pair exists, as in {1, 1, 2, 2}, where no winding has both
    // directions.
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
  // Values 13 to 18 counted from 1 are the indices 12 to 17.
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
  // Value k is paired with value k + 3, and only the first of them is multiplied by the 4 turns
  // once more: (4e-6 + 1e-7) * 8 = 3.28e-5.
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
  // The message is blank-padded to 60 characters: 17 of text and 43 blanks.
  EXPECT_EQ(message, std::string("no windings found") + std::string(43, ' '));
  EXPECT_EQ(r2, -1.0f);

  const Ring r = ring(36, 12, 1);
  int wa = 0, wb = 0;
  // Slots 0 to 3 give wa four coil sides of 4 turns, slots 4 and 5 give wb two of 5 turns, so the
  // windings do not match.
  for (int s : {0, 1, 2, 3, 4, 5}) {
    const auto& label = r.slot_label[static_cast<std::size_t>(s)][0];
    test::add_coil_side(label.first, label.second, s < 4 ? wa : wb, s % 2 == 0 ? 1 : -1,
                        s < 4 ? 4.0f : 5.0f);
  }
  calc_end_wind_leak(r1, r2, r3, status, message);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(message.substr(0, 26), "unequal number of windings");
  EXPECT_EQ(message.size(), 60u);
  // r2 still holds its starting value after both failed calls.
  EXPECT_EQ(r2, -1.0f);
}

}  // namespace coil_centres_test
}  // namespace quelm::model
