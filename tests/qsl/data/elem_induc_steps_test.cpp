// The stored flux density of the multi-position run read back per element: availability,
// units, the turn of polar pairs and the room the list reader needs.
#include "qsl/data/elem_induc_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/losses/loss_fixture.h"
#include "calc/losses/loss_run.h"
#include "calc/multi/loss_arrays.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::qsl {
namespace elem_induc_steps_test {
namespace {

// Two move steps (three positions 0, pi/2, pi) of a rotating run in a cartesian model, one
// element on the negative y axis, load step 2 holding 1234 and 500 thousandths of a tesla at
// the second position.
class StoredInduction : public ::testing::Test {
 protected:
  void SetUp() override {
    const int se = model::test::add_se();
    key = model::test::add_element(1, se,
                                   {model::test::add_node(-0.01f, -0.05f),
                                    model::test::add_node(0.01f, -0.05f),
                                    model::test::add_node(0.0f, -0.07f)});
    calc::LossLists& lists = *state().calc.loss_lists;
    lists.loss_pos_count = 2;
    lists.loss_pos_table[0] = 0.0f;
    lists.loss_pos_table[1] = 1.5707964f;
    lists.loss_pos_table[2] = 3.1415927f;
    ASSERT_EQ(calc::alloc_loss_arrays(3, 1, 3), calc::kAllocDone);
    calc::LossArrays& a = *state().calc.loss_arrays;
    a.el_fe_induction_1.at(key, 2, 1, 2) = 1234;
    a.el_fe_induction_2.at(key, 2, 1, 2) = 500;
    // Stored over the three positions, as a run records them.
    const calc::StoredPositions positions{3, 0.0f, 1.5707964f, 3.1415927f};
    a.el_fe_induction_1.record_positions(1, 2, positions);
    a.el_fe_induction_2.record_positions(1, 2, positions);
    control().coord_system = kCoordCartesian;
    state().calc.multi_ctrl->linear_flag = 0;
  }
  int key = 0;
};

TEST_F(StoredInduction, OneStepInTeslaAtItsPosition) {
  struct Case {
    const char* what;
    int linear, coord, step, load;
    int status;
    float position, b1, b2;
  };
  const Case cases[] = {
      {"a rotating run gives degrees", 0, kCoordCartesian, 2, 2, 0, 90.0f, 1.234f, 0.5f},
      {"a linear run gives the stored position", 1, kCoordCartesian, 2, 2, 0, 1.5707964f, 1.234f,
       0.5f},
      // (b_r, b_t) turned by 3 pi / 2, the angle of the mean point.
      {"a polar pair is turned to x and y", 0, kCoordPolar, 2, 2, 0, 90.0f, 0.5f, -1.234f},
      {"the last position", 0, kCoordCartesian, 3, 2, 0, 180.0f, 0.0f, 0.0f},
      {"a step beyond the positions", 0, kCoordCartesian, 4, 2, kInducStepOutOfRange, 0.0f,
       0.0f, 0.0f},
      {"step 0", 0, kCoordCartesian, 0, 2, kInducStepOutOfRange, 0.0f, 0.0f, 0.0f},
      {"load step 4", 0, kCoordCartesian, 2, 4, kInducLoadOutOfRange, 0.0f, 0.0f, 0.0f},
      {"load step 0", 0, kCoordCartesian, 2, 0, kInducLoadOutOfRange, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state().calc.multi_ctrl->linear_flag = c.linear;
    control().coord_system = c.coord;
    float position = -1.0f, b1 = -1.0f, b2 = -1.0f;
    int status = -1;
    elem_induc_at_step(key, c.step, c.load, position, b1, b2, status);
    EXPECT_EQ(status, c.status);
    EXPECT_NEAR(position, c.position, 1e-5f);
    EXPECT_NEAR(b1, c.b1, 1e-6f);
    EXPECT_NEAR(b2, c.b2, 1e-6f);
  }
}

TEST_F(StoredInduction, NothingBeforeAnyRun) {
  state().calc.loss_lists->loss_pos_count = 0;
  float position = -1.0f, b1 = -1.0f, b2 = -1.0f;
  int status = -1;
  elem_induc_at_step(key, 1, 1, position, b1, b2, status);
  EXPECT_EQ(status, kInducNoRun);
  EXPECT_EQ(position, 0.0f);
  EXPECT_EQ(b1, 0.0f);
  std::vector<float> p, x, y;
  int capacity = 10;
  elem_induc_all_steps(key, 1, p, x, y, capacity, status);
  EXPECT_EQ(status, kInducNoRun);
  EXPECT_EQ(capacity, 0);
  EXPECT_TRUE(p.empty());
}

TEST_F(StoredInduction, AllStepsNeedRoomForOneMoreThanTheMoveSteps) {
  struct Case {
    int capacity;
    int status, delivered;
  };
  const Case cases[] = {
      {2, kInducTooManySteps, 0}, {1, kInducTooManySteps, 0}, {3, 0, 3}, {800, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    std::vector<float> p, x, y;
    int capacity = c.capacity, status = -1;
    elem_induc_all_steps(key, 2, p, x, y, capacity, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(capacity, c.delivered);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(c.delivered));
    if (c.delivered == 0) continue;
    EXPECT_NEAR(p[1], 90.0f, 1e-5f);
    EXPECT_NEAR(x[1], 1.234f, 1e-6f);
    EXPECT_EQ(y[2], 0.0f);
  }
}

// A run that stored its positions but no flux density per element, and an element made after
// the run, are told apart from a move step out of range; each status has its own reason.
TEST_F(StoredInduction, EachRefusalHasItsOwnStatusAndReason) {
  const int later = key + 50;  // beyond the elements the run stored
  float position, b1, b2;
  int status = -1;
  elem_induc_at_step(later, 2, 2, position, b1, b2, status);
  EXPECT_EQ(status, kInducElementNotStored);
  state().calc.loss_arrays->el_fe_induction_2.release();
  elem_induc_at_step(key, 2, 2, position, b1, b2, status);
  EXPECT_EQ(status, kInducNotStored);
  const int statuses[] = {kInducStepOutOfRange, kInducNoRun,           kInducLoadOutOfRange,
                          kInducNotStored,      kInducElementNotStored, kInducTooManySteps};
  std::vector<std::string_view> reasons;
  for (const int st : statuses) {
    const std::string_view r = elem_induc_reason(st);
    EXPECT_FALSE(r.empty()) << st;
    for (const std::string_view other : reasons) EXPECT_NE(r, other) << st;
    reasons.push_back(r);
  }
  EXPECT_EQ(elem_induc_reason(kInducStepOutOfRange), "move step or time step out of range");
}

// The stores keep the load steps of an earlier run that a later one did not compute. A load
// step is read as the losses read it: stored over the positions of the run the move steps count
// (a no-load run of 31 positions of 3 degrees is not the 7 of 15 degrees of the run under load
// that followed), and stored at all; the refusal names the load step and what is stored. Stores
// whose positions are not known (read from a model file) are read as before.
TEST(ElemInducSteps, ALoadStepIsReadOnlyOverThePositionsItWasStoredOver) {
  control().coord_system = kCoordCartesian;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  state().calc.multi_ctrl->move_action = calc::kMoveRotation;
  state().calc.multi_ctrl->linear_flag = 0;
  const calc::test::Region iron =
      calc::test::add_region({}, calc::test::uniform_field(1.2f, 0.0f));
  const std::vector<std::int32_t> elements(iron.elements.begin(), iron.elements.end());
  calc::LossLists& l = *state().calc.loss_lists;
  // The loss position table of `samples` positions of `step` degrees from 0.
  const auto set_positions = [&](int samples, float step) {
    l.loss_pos_count = samples - 1;
    for (int p = 0; p < samples; ++p)
      l.loss_pos_table[static_cast<std::size_t>(p)] = static_cast<float>(p) * step * 0.017453293f;
  };
  ASSERT_EQ(calc::alloc_loss_arrays(32, 1, 3), calc::kAllocDone);
  struct Case {
    const char* name;
    int stored_samples;
    float stored_step;  // degrees; the no-load run stores load step 1
    bool known;         // the positions of the store recorded
    int load_step;      // read after a run of 7 positions of 15 degrees
    int status;
    const char* refusal;
  };
  const Case cases[] = {
      {"same positions", 7, 15.0f, true, 1, kInducFound, ""},
      {"other positions", 31, 3.0f, true, 1, kInducOtherPositions,
       "load step 1 of 31 pos. 0..90 deg, run of 7 pos. 0..90 deg"},
      {"a load step never stored", 7, 15.0f, true, 2, kInducLoadNotStored,
       "no flux densities stored at load step 2 (stored: 1)"},
      {"positions not known", 31, 3.0f, false, 1, kInducFound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_positions(c.stored_samples, c.stored_step);
    for (int p = 1; p <= c.stored_samples; ++p) {
      l.pos_count = p;
      calc::set_el_fe_induction(elements, static_cast<int>(elements.size()), {}, 0, 1, 1, 1, 1);
    }
    if (!c.known) calc::forget_stored_positions(*state().calc.loss_arrays);
    set_positions(7, 15.0f);
    float position = -1.0f, b1 = -1.0f, b2 = -1.0f;
    int status = -1;
    elem_induc_at_step(elements[0], 2, c.load_step, position, b1, b2, status);
    EXPECT_EQ(status, c.status) << b1 << " T at " << position << " degrees";
    std::vector<float> p, x, y;
    int capacity = 360, all_status = -1;
    elem_induc_all_steps(elements[0], c.load_step, p, x, y, capacity, all_status);
    EXPECT_EQ(all_status, c.status);
    if (c.status == kInducFound) {
      EXPECT_NEAR(b1, 1.2f, 1e-3f);
      EXPECT_NEAR(position, 15.0f, 1e-4f);  // move step 2 of the run
      EXPECT_EQ(capacity, 7);
    } else {
      EXPECT_EQ(b1, 0.0f);
      EXPECT_EQ(capacity, 0);
      EXPECT_EQ(elem_induc_refusal(status, c.load_step), c.refusal);
    }
  }
}

}  // namespace
}  // namespace elem_induc_steps_test
}  // namespace quelm::qsl
