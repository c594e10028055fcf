// Winding and machine data of the identification taken from the model.
#include "calc/ident/template/ident_wdg_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/ident/ldlqide_models.h"
#include "model/db/db_relations.h"
#include "model/db/model_db.h"

namespace quelm::calc {
namespace ident_wdg_data_test {

using namespace ldlqide_test;

// The current densities of the superelements of a winding's coil sides.
std::vector<float> densities(int wb) {
  std::vector<float> out;
  std::vector<std::int32_t> subregions;
  model::get_wb_sr(wb, subregions);
  // Values come out coil side by coil side and superelement by superelement, so two calls on a
  // model whose geometry is unchanged can be compared index by index.
  for (std::int32_t sr : subregions) {
    std::vector<std::int32_t> ses;
    int key = sr;
    model::get_sr_se(model::kByKey, key, ses);
    for (std::int32_t se : ses) out.push_back(model::read_se_fields(se).curd_re);
  }
  return out;
}

TEST(WindingCurrents, OneWindingsCurrentAndItsDensitiesThenAllZero) {
  model::test::three_phase_ring();
  std::vector<std::int32_t> keys;
  ASSERT_EQ(all_wdg_keys(keys), 3);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 2, 3}));
  // A nonzero second component is set first; if it were 0, the check further down could not tell a
  // kept value from a cleared one.
  model::change_wb(2, [](model::WbFields& w) { w.cur_im = 1.5f; });
  const std::vector<float> before = densities(2);
  set_wdg_curr_rec(15.0f, 2);  // three times the ring's 5 A
  EXPECT_EQ(model::read_wb_fields(2).cur_re, 15.0f);
  EXPECT_EQ(model::read_wb_fields(2).cur_im, 1.5f);  // the second component is kept
  const std::vector<float> after = densities(2);
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // With a density of 0 before and after, the proportional check would pass without showing any
    // scaling.
    ASSERT_NE(before[i], 0.0f);
    EXPECT_NEAR(after[i], 3.0f * before[i], 1e-3f * std::fabs(after[i]));
  }
  // The result counts the windings handled, here the three keys of the list.
  EXPECT_EQ(zero_wdg_currents(keys), 3);
  for (int wb : {1, 2, 3}) {
    EXPECT_EQ(model::read_wb_fields(wb).cur_re, 0.0f);
    for (float j : densities(wb)) EXPECT_EQ(j, 0.0f);
  }
}

TEST(SlotCount, FromTheLargestStepBetweenCoilSideAngles) {
  struct Case {
    const char* what;
    int slots_model;
    std::vector<int> filled;  // slots holding a coil side
    // Expected count for the whole circumference, not for the modelled part: neighbouring slots of
    // the 12-slot ring lie 30 degrees apart, giving 360 / 30 = 12 on the half ring too, while
    // every other slot gives 360 / 60 = 6.
    int q;
  } cases[] = {
      {"every slot of the full ring", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12},
      {"every slot of a half ring (no step round the end)", 6, {0, 1, 2, 3, 4, 5}, 12},
      {"every other slot", 12, {0, 2, 4, 6, 8, 10}, 6},
      {"one coil side: no step", 12, {5}, 0},
      {"no windings", 12, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    const model::test::Ring ring = model::test::ring_of(12, c.slots_model, 1);
    // Declared outside the loop so that all coil sides of a case are given the same variable. With
    // an empty list the loop adds nothing and the count runs on a model without coil sides.
    int wb = 0;
    for (int s : c.filled) {
      const auto& l = ring.slot_label[static_cast<std::size_t>(s)][0];
      model::test::add_coil_side(l.first, l.second, wb, 1);
    }
    EXPECT_EQ(calc_num_slots(), c.q);
  }
}

TEST(FieldWinding, TheWindingAloneOnItsSideOfTheAirGap) {
  struct Case {
    const char* what;
    std::vector<float> radii;  // of the windings' coil sides, m
    float airgap;
    // Expected keys are positions in radii counted from 1, as one winding is added per radius; 0
    // stands for no field winding.
    int status, key;
  } cases[] = {
      {"an inner winding alone inside the gap", {0.02f, 0.05f, 0.051f, 0.052f}, 0.03f,
       kFieldWdgFound, 1},
      {"an outer winding alone outside the gap", {0.02f, 0.021f, 0.022f, 0.05f}, 0.03f,
       kFieldWdgFound, 4},
      {"three windings on one side", {0.05f, 0.051f, 0.052f}, 0.03f, kFieldWdgNone, 0},
      {"two windings", {0.02f, 0.05f}, 0.03f, kFieldWdgTooFew, 0},
      {"radius 0, evenly spaced", {0.02f, 0.03f, 0.04f, 0.05f}, 0.0f, kFieldWdgNone, 0},
      {"radius 0, the innermost far from the rest", {0.02f, 0.05f, 0.05f, 0.05f}, 0.0f,
       kFieldWdgFound, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    // Each winding starts 0.3 rad after the one before, and its second side lies 1 rad further on.
    // Four windings thus take 0.1, 0.4, 0.7, 1.0 and 1.1, 1.4, 1.7, 2.0, so sides do not coincide
    // even where radii are equal.
    float phi = 0.1f;
    for (float r : c.radii) {
      const int wb = add_winding();
      add_coil_side(wb, r, phi, kDirCode8);
      add_coil_side(wb, r, phi + 1.0f, kDirCode6);
      phi += 0.3f;
    }
    // The key starts at a value no case expects, so the cases expecting 0 also show that it is
    // written when no winding is found.
    int status = 99, key = 99;
    find_field_winding(status, key, c.airgap);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(key, c.key);
  }
}

TEST(AirgapDivisions, DivisionsOnTheCircleAndTheSuggestedCoggingOrder) {
  struct Case {
    const char* what;
    int p, q;
    float span;  // mechanical, of the air-gap ring from angle 0
    int steps;
    // The expected division count is for the full circle: 12 steps over a sector of kPi count as
    // 12 * 2 = 24.
    int n_el, order;
  } cases[] = {
      {"6 per pole pitch, p 2, Q 24, full ring", 2, 24, 2 * kPi, 24, 24, 24},
      {"the same on a sector of one pole pair", 2, 24, kPi, 12, 24, 24},
      {"4 per pole pitch, p 2, Q 12", 2, 12, 2 * kPi, 16, 16, 4},
      {"no slot count: no order", 2, 0, 2 * kPi, 24, 24, 0},
      {"one step across a pole pitch", 1, 12, kPi, 1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    // Fetched after the reset in each pass, so that the values go into the state the calculation
    // reads.
    MachineParam& mp = *state().base.machine;
    mp.num_pol_pair = c.p;
    mp.tot_num_slot = c.q;
    // Same radius as the ring below, in metres; the circle has to run through the ring's elements
    // for them to be counted.
    mp.fc_radius = 0.05f;
    gap_ring(0.05f, 0.0f, c.span, c.steps);
    int order = -1, n_el = -1;
    calc_airgap_divisions(order, n_el);
    EXPECT_EQ(n_el, c.n_el);
    EXPECT_EQ(order, c.order);
  }
}

TEST(AirgapDivisions, NoElementsAcrossTheCircleGiveZeros) {
  MachineParam& mp = *state().base.machine;
  // Pole pairs and slots are those of the first case above, which gives 24 and 24, so the zeros
  // here come from the radius alone.
  mp.num_pol_pair = 2;
  mp.tot_num_slot = 24;
  mp.fc_radius = 0.2f;  // beyond the ring
  gap_ring(0.05f, 0.0f, 2 * kPi, 24);
  int order = -1, n_el = -1;
  calc_airgap_divisions(order, n_el);
  EXPECT_EQ(n_el, 0);
  EXPECT_EQ(order, 0);
}

}  // namespace ident_wdg_data_test
}  // namespace quelm::calc
