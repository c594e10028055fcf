// What the loss engines read of a run: the flux densities of an operating point only when it
// was stored over the run's positions.
#include "calc/losses/loss_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "model/runs/multi_ctrl.h"
#include "loss_fixture.h"

namespace quelm::calc {
namespace {

constexpr float kDegree = 0.017453293f;

// The loss position table of a rotation of `samples` positions of `step` degrees from 0.
void set_positions(int samples, float step) {
  LossLists& l = *state().calc.loss_lists;
  l.loss_pos_count = samples - 1;
  for (int p = 0; p < samples; ++p)
    l.loss_pos_table[static_cast<std::size_t>(p)] = static_cast<float>(p) * step * kDegree;
}

// A run of `samples` positions of `step` degrees stores the stator elements `elements` at the
// operating point (1, 1), position by position as the runs do.
void store_run(const std::vector<std::int32_t>& elements, int samples, float step) {
  set_positions(samples, step);
  LossLists& l = *state().calc.loss_lists;
  for (int p = 1; p <= samples; ++p) {
    l.pos_count = p;
    set_el_fe_induction(elements, static_cast<int>(elements.size()), {}, 0, 1, 1, 1, 1);
  }
}

// A no-load run stored over some positions, read with a later run over others: the samples
// read are the run's positions when the stored ones start alike and go by the same step as far
// as the run's (a longer run of the same step included); over another step or fewer positions
// they are not read, and the refusal names both. Stores whose positions are not known (read
// from a model file) are read as before.
TEST(LossRun, AnOperatingPointIsReadOverThePositionsItWasStoredOver) {
  control().coord_system = kCoordCartesian;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  state().calc.multi_ctrl->move_action = kMoveRotation;
  const test::Region iron = test::add_region({}, test::uniform_field(1.2f, 0.0f));
  const std::vector<std::int32_t> elements(iron.elements.begin(), iron.elements.end());
  ASSERT_EQ(alloc_loss_arrays(32, 1, 3), kAllocDone);
  struct Case {
    const char* name;
    int stored_samples;
    float stored_step;  // degrees
    int run_samples;
    float run_step;
    bool known;         // the positions of the store recorded
    const char* refusal;  // empty: read
  };
  const Case cases[] = {
      {"same positions", 31, 3.0f, 31, 3.0f, true, ""},
      {"a shorter run of the same step", 31, 3.0f, 7, 3.0f, true, ""},
      {"another step", 31, 3.0f, 7, 15.0f, true, "31 pos. 0..90 deg, run of 7 pos. 0..90 deg"},
      {"fewer positions", 7, 15.0f, 31, 3.0f, true, "7 pos. 0..90 deg, run of 31 pos. 0..90 deg"},
      {"not known", 31, 3.0f, 7, 15.0f, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_run(elements, c.stored_samples, c.stored_step);
    if (!c.known) forget_stored_positions(*state().calc.loss_arrays);
    set_positions(c.run_samples, c.run_step);
    const bool read = *c.refusal == '\0';
    EXPECT_EQ(run_point_positions(1, 1), read);
    EXPECT_EQ(run_stored_point(1, 1), read);
    EXPECT_EQ(point_positions_text(1, 1), c.refusal);
    const LossArrays& a = *state().calc.loss_arrays;
    SampleRow x{}, b1{}, b2{};
    EXPECT_EQ(run_flux_densities(a.el_fe_induction_1, a.el_fe_induction_2, elements[0], 1, 1,
                                 c.run_samples, 1.0f, x, b1, b2),
              read);
    if (read) {
      EXPECT_NEAR(b1[static_cast<std::size_t>(c.run_samples - 1)], 1.2f, 1e-3f);
    }
  }
}

// A later run that lists more magnet elements than an earlier one reallocates the magnet arrays
// alone: they lose what the earlier run stored in them, the element arrays keep it. The magnet
// flux densities of the earlier run's operating point are then not read as samples of the
// positions both runs ran over (the cleared arrays would give zeros); those the later run
// stored are read, and so are the kept element flux densities.
TEST(LossRun, MagnetArraysReallocatedAloneHoldOnlyWhatWasStoredInThem) {
  control().coord_system = kCoordCartesian;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  state().calc.multi_ctrl->move_action = kMoveRotation;
  const test::Region iron = test::add_region({}, test::uniform_field(1.2f, 0.0f));
  const test::Region magnet = test::add_region({}, test::uniform_field(0.8f, 0.0f));
  const test::Region other_magnet = test::add_region({}, test::uniform_field(0.5f, 0.0f));
  const std::vector<std::int32_t> elements(iron.elements.begin(), iron.elements.end());
  LossLists& l = *state().calc.loss_lists;
  LossArrays& a = *state().calc.loss_arrays;
  // Each run of 7 positions of 15 degrees stores its elements and magnets at (1, j).
  const auto store = [&](int j) {
    set_positions(7, 15.0f);
    for (int p = 1; p <= 7; ++p) {
      l.pos_count = p;
      set_el_fe_induction(elements, static_cast<int>(elements.size()), {}, 0, 1, 1, 1, j);
      set_el_magn_induction(1, 1, j);
    }
  };
  l.magnet_se_count = 1;
  l.magnet_se_keys[0] = magnet.se;
  set_magnet_ele_lists();
  ASSERT_EQ(alloc_loss_arrays(8, 1, 3), kAllocDone);
  store(1);  // no load
  l.magnet_se_count = 2;
  l.magnet_se_keys[1] = other_magnet.se;
  set_magnet_ele_lists();
  ASSERT_EQ(alloc_loss_arrays(8, 1, 3), kAllocDone);
  ASSERT_GT(a.el_magn_induction_1.extents()[0], static_cast<int>(magnet.elements.size()));
  ASSERT_EQ(a.el_fe_induction_1.at(elements[0], 7, 1, 1), 1200);  // kept
  store(2);  // under load
  struct Read {
    const char* name;
    bool magnets;
    int j;
    bool read;
    float b1;
  };
  const Read reads[] = {
      {"kept element flux densities of the first run", false, 1, true, 1.2f},
      {"magnet flux densities of the first run, reallocated", true, 1, false, 0.0f},
      {"magnet flux densities of the second run", true, 2, true, 0.8f},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.name);
    SampleRow x{}, b1{}, b2{};
    const bool read =
        r.magnets ? run_flux_densities(a.el_magn_induction_1, a.el_magn_induction_2, 1, 1, r.j,
                                       7, 1.0f, x, b1, b2)
                  : run_flux_densities(a.el_fe_induction_1, a.el_fe_induction_2, elements[0], 1,
                                       r.j, 7, 1.0f, x, b1, b2);
    EXPECT_EQ(read, r.read) << b1[6] << " T read";
    if (r.read) {
      EXPECT_NEAR(b1[6], r.b1, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace quelm::calc
