// The step and the number of positions of a multi-position run from the band elements along
// the move path, the slot-pole periodicity count, the start reluctivity of nonlinear iron and
// the crossing test of a path's first segment.
#include "calc/multirun/move_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::calc {
namespace move_steps_test {

using model::test::add_element;
using model::test::add_node;
using model::test::add_se;

constexpr double kDeg = kPiDouble / 180.0;

// One four-node band element of `width_deg` degrees between the radii 25 and 26 mm (polar), or
// of `width` x `height` metres (cartesian); returned twice, as the trace of a path through it.
std::vector<std::int32_t> band_element_polar(double width_deg) {
  control().coord_system = kCoordPolar;
  const int se = add_se();
  const auto at = [](double r, double deg) {
    return add_node(static_cast<float>(r * std::cos(deg * kDeg)),
                    static_cast<float>(r * std::sin(deg * kDeg)));
  };
  const int e = add_element(2, se, {at(0.025, 0.0), at(0.026, 0.0), at(0.026, width_deg),
                                    at(0.025, width_deg)});
  return {e, e};
}

std::vector<std::int32_t> band_element_plane(float width, float height) {
  control().coord_system = kCoordCartesian;
  const int se = add_se();
  const int e = add_element(2, se, {add_node(0.0f, 0.0f), add_node(width, 0.0f),
                                    add_node(width, height), add_node(0.0f, height)});
  return {e, e};
}

TEST(MoveSteps, LcmOfSlotsAndPolesUpTo400) {
  struct Case {
    int slots, pairs, result;
  };
  for (const Case& c : {Case{12, 2, 12}, Case{36, 4, 72}, Case{48, 7, 336}, Case{96, 7, 7},
                        Case{100, 7, 100}, Case{0, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << c.slots << " slots, " << c.pairs << " pole pairs");
    EXPECT_EQ(calc_lcm_steps(c.slots, c.pairs), c.result);
  }
}

TEST(MoveSteps, RotationStepsFromTheCountOrFromWholeElementWidths) {
  struct Case {
    const char* name;
    int requested, mesh_steps;
    float step_size_deg;  // st_size_move
    double step_deg;
    int positions;
  };
  const Case cases[] = {
      {"count mode, 1000 capped", 1000, 0, 0.0f, 90.0 / 799.0, 800},
      {"count mode, 10", 10, 0, 0.0f, 90.0 / 9.0, 10},
      {"mesh mode, step size 2.5 deg", 10, 1, 2.5f, 3.0, 32},
      {"mesh mode, step size 0.5 deg", 10, 1, 0.5f, 1.0, 92},
      {"mesh mode, no step size", 10, 1, 0.0f, 10.0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const std::vector<std::int32_t> trace = band_element_polar(1.0);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = 0;
    mc.move_start = 0.0f;
    mc.num_move_pos = c.requested;
    state().calc.fe_contr->st_size_move = c.step_size_deg;
    state().base.machine->move_period = 0.0f;
    MoveSteps m;
    m.range = static_cast<float>(90.0 * kDeg);
    calc_move_steps(trace, 2, 1, c.mesh_steps, m);
    EXPECT_EQ(m.status, 0);
    EXPECT_NEAR(m.step, c.step_deg * kDeg, 1e-6);
    EXPECT_EQ(mc.num_move_pos, c.positions);
    EXPECT_NEAR(m.size_phi, 1.0 * kDeg, 1e-5);
    EXPECT_NEAR(m.size_r, 0.001, 1e-6);
    EXPECT_EQ(mc.step_from_mesh, c.mesh_steps != 0 ? 1 : 0);
  }
}

// A translation backwards (X2 of -20 mm) steps its own travel backwards; before, a negative travel
// was taken as none and replaced by the movement period.
TEST(MoveSteps, TranslationCountModeStepsTheRangeAndCapsAt800) {
  struct Case {
    int requested, positions;
    float along_x;  // mm
  };
  for (const Case c : {Case{10, 12, 20.0f}, Case{799, 800, 20.0f}, Case{10, 12, -20.0f}}) {
    SCOPED_TRACE(std::to_string(c.requested) + " steps to " + std::to_string(c.along_x) + " mm");
    reset_state();
    const std::vector<std::int32_t> trace = band_element_plane(0.001f, 0.0005f);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    state().base.machine->move_period = 24.0f;
    mc.move_action = 1;
    mc.range_phi = c.along_x;
    mc.phi_start = 0.0f;
    mc.num_move_pos = c.requested;
    MoveSteps m;
    m.range = c.along_x / 1000.0f;
    calc_move_steps(trace, 2, 1, 0, m);
    EXPECT_NEAR(m.step, c.along_x / 1000.0 / c.requested, 1e-9);
    EXPECT_EQ(m.step2, 0.0f);
    EXPECT_EQ(mc.num_move_pos, c.positions);
  }
}

// A run without its own range steps the movement period, which is kept in degrees (rotation)
// or millimetres (translation) while the range is in radians or metres: before, the period was
// taken as it stands, 57.3 or 1000 times the travel.
TEST(MoveSteps, ARunWithoutRangeStepsThePeriodInTheRunsUnit) {
  struct Case {
    const char* name;
    int action, mesh_steps;
    float period;      // degrees or mm
    double range;      // rad or m, expected
    double step;       // expected (a translation without range has no direction: 0)
    int positions;
  };
  const Case cases[] = {
      {"rotation, count mode", 0, 0, 90.0f, 90.0 * kDeg, 90.0 * kDeg / 9.0, 10},
      {"rotation, mesh mode", 0, 1, 30.0f, 30.0 * kDeg, 4.0 * kDeg, 9},
      {"translation, count mode", 1, 0, 24.0f, 0.024, 0.0, 12},
      {"translation, mesh mode", 1, 1, 24.0f, 0.024, 0.0, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const std::vector<std::int32_t> trace =
        c.action == 0 ? band_element_polar(1.0) : band_element_plane(0.001f, 0.0005f);
    MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.move_action = c.action;
    mc.move_start = 0.0f;
    mc.range_phi = mc.phi_start = 0.0f;
    mc.num_move_pos = 10;
    state().base.machine->move_period = c.period;
    MoveSteps m;
    calc_move_steps(trace, 2, 1, c.mesh_steps, m);
    EXPECT_EQ(m.status, 0);
    EXPECT_NEAR(m.range, c.range, 1e-6);
    EXPECT_NEAR(m.step, c.step, 1e-6);
    EXPECT_EQ(mc.num_move_pos, c.positions);
  }
}

TEST(MoveSteps, ABandWithoutAngularWidthLeavesStepAndCount) {
  // Two corners on one radius: the element has no angular extent.
  control().coord_system = kCoordPolar;
  const int se = add_se();
  const int e = add_element(2, se, {add_node(0.025f, 0.0f), add_node(0.026f, 0.0f),
                                    add_node(0.027f, 0.0f), add_node(0.0255f, 0.0f)});
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.move_action = 0;
  mc.num_move_pos = 10;
  MoveSteps m;
  m.range = 1.0f;
  m.step = 0.25f;
  calc_move_steps(std::vector<std::int32_t>{e, e}, 2, 1, 1, m);
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.step, 0.25f);
  EXPECT_EQ(mc.num_move_pos, 10);
}

TEST(MoveSteps, NonlinearIronStartsFromRelativePermeability15) {
  const int iron = add_se();
  model::db().se_table.mcv_typ[static_cast<std::size_t>(iron)] = 1;
  const int a = add_node(0.0f, 0.0f), b = add_node(1.0f, 0.0f), c = add_node(0.0f, 1.0f);
  const int stiff = add_element(1, iron, {a, b, c}, 0.2f);
  const int soft = add_element(1, iron, {a, b, c});
  model::db().ele_table.reluc_1[static_cast<std::size_t>(soft)] = -0.01f;
  const int air = add_element(1, add_se(), {a, b, c}, 0.01f);
  set_iron_reluct_list(std::vector<std::int32_t>{stiff, soft, air});
  const model::EleTable& et = model::db().ele_table;
  EXPECT_EQ(et.reluc_1[static_cast<std::size_t>(stiff)], 0.2f);
  EXPECT_NEAR(et.reluc_1[static_cast<std::size_t>(soft)], -0.0666667f, 1e-7);
  EXPECT_NEAR(et.reluc_2[static_cast<std::size_t>(soft)], 0.0666667f, 1e-7);
  EXPECT_EQ(et.reluc_1[static_cast<std::size_t>(air)], 0.01f);  // no curve: left alone
}

TEST(MoveSteps, APathsFirstSegmentCrossingTheBand) {
  const std::vector<std::int32_t> trace = band_element_plane(0.001f, 0.0005f);
  const std::vector<float> across_x{-0.001f, 0.002f, 0.003f}, across_y{0.00025f, 0.00025f, 0.0f};
  const std::vector<float> beside_x{-0.002f, -0.001f, 0.003f}, beside_y{0.00025f, 0.00025f, 0.0f};
  EXPECT_EQ(check_path_cuts_elements(trace, across_x, across_y), 1);
  EXPECT_EQ(check_path_cuts_elements(trace, beside_x, beside_y), 0);
  // Two points are no path for the test.
  EXPECT_EQ(check_path_cuts_elements(trace, std::span(across_x).first(2),
                                     std::span(across_y).first(2)),
            0);
}

}  // namespace move_steps_test
}  // namespace quelm::calc
