// The default sets that look at the windings of the model: the end-winding leakage macros
// (segments and radii from the coil sides) and the end-winding inductance of the machine sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/windings/end_wind_leak.h"
#include "model/windings/winding_tables.h"
#include "ui/templates/cad_fetch_support.h"
#include "model/windings/ring_model.h"

namespace quelm::ui::cad_fetch_test {
namespace windings_test {

// A 12-slot sector of a 36-slot ring wound A+ B+ A- B- ..., six coil sides per winding.
void wound_sector() {
  const model::test::Ring r = model::test::ring_of(36, 12, 1);
  int wa = 0, wb = 0;
  for (std::size_t s = 0; s < r.slot_label.size(); ++s) {
    const auto& label = r.slot_label[s][0];
    model::test::add_coil_side(label.first, label.second, s % 2 == 0 ? wa : wb,
                               s % 4 < 2 ? 1 : -1);
  }
  control().batch_mode = 1;
}

float first_side_radius() {
  const model::CoilSideTab& cs = model::windings().coil_sides;
  return std::hypot(cs.cs_x[0], cs.cs_y[0]);
}

TEST(WindingDefaults, LeakageSegmentsComeFromTheCoilSides) {
  wound_sector();
  MachineParam& m = *state().base.machine;
  m.fc_radius = 0.04f;
  m.npols_gen = 4;
  for (const char* name : {"leak_tooth_wind", "leak_dist_wind", "leak_evol_wind"}) {
    SCOPED_TRACE(name);
    const Fetched f = fetch(name);
    // 36 slots x 1 layer / 12 coil sides in the model.
    EXPECT_EQ(f.p(1), 3.0f);
    EXPECT_EQ(f.p(2), 4.0f);
    EXPECT_EQ(m.tot_num_slot, 36);
  }
  const Fetched d = fetch("leak_dist_wind");
  EXPECT_FLOAT_EQ(d.p(3), 40.0f);
  EXPECT_NEAR(d.p(4), 1000.0f * first_side_radius() + 20.0f, 1e-3f);
}

// The involute macro compares the force-path radius with the radius of the narrowest coil's
// first side: equal gives 20 and 30 mm above it, unequal 1.2 and 1.44 times the radius.
TEST(WindingDefaults, InvoluteRadiiFollowTheNarrowestCoil) {
  wound_sector();
  MachineParam& m = *state().base.machine;
  m.fc_radius = 0.03f;
  fetch("leak_evol_wind");  // finds the coil sides
  const float side = first_side_radius();
  m.fc_radius = 0.9995f * side;  // within 0.1 % of the coil side, inside it
  Fetched f = fetch("leak_evol_wind");
  EXPECT_FLOAT_EQ(f.p(3), 1000.0f * m.fc_radius);
  EXPECT_FLOAT_EQ(f.p(4), f.p(3) + 20.0f);
  EXPECT_FLOAT_EQ(f.p(5), f.p(3) + 30.0f);
  m.fc_radius = 1.25f * side;
  f = fetch("leak_evol_wind");
  EXPECT_FLOAT_EQ(f.p(4), 1.2f * f.p(3));
  EXPECT_FLOAT_EQ(f.p(5), 1.2f * (1.2f * f.p(3)));
}

// Without a coil of two opposite sides the involute macro takes the radius of the second
// coil side as the fetch has just found it; a table left by an earlier model must not decide.
TEST(WindingDefaults, InvoluteRadiiWithoutACoilTakeTheSidesJustFound) {
  const model::test::Ring r = model::test::ring_of(36, 12, 1);
  int wa = 0;
  for (std::size_t s = 0; s < r.slot_label.size(); ++s) {
    const auto& label = r.slot_label[s][0];
    model::test::add_coil_side(label.first, label.second, wa, 1);  // one direction only
  }
  control().batch_mode = 1;
  model::CoilSideTab& cs = model::windings().coil_sides;
  struct Case {
    float stale_side;  // the radius of the second side the table held before, m
  };
  for (const Case& c : std::vector<Case>{{0.09f}, {0.2f}}) {
    SCOPED_TRACE(c.stale_side);
    cs.num_coil_sides = 2;
    cs.cs_x[0] = cs.cs_x[1] = c.stale_side;
    cs.cs_y[0] = cs.cs_y[1] = 0.0f;
    state().base.machine->fc_radius = 0.04f;
    // The caller's reference radius equals the stale side: only the stale table makes them
    // "equal".
    const Fetched f = fetch("leak_evol_wind", 1000.0f * c.stale_side);
    ASSERT_GE(cs.num_coil_sides, 2);
    const float side = 1000.0f * std::hypot(cs.cs_x[1], cs.cs_y[1]);
    ASSERT_GT(std::fabs(side - 1000.0f * c.stale_side), 1.0f);
    EXPECT_FLOAT_EQ(f.p(3), 1000.0f * c.stale_side);  // not written without a coil
    EXPECT_FLOAT_EQ(f.p(4), 1.2f * f.p(3));
    EXPECT_FLOAT_EQ(f.p(5), 1.2f * (1.2f * f.p(3)));
  }
}

TEST(WindingDefaults, MachineSetsTakeTheEndWindingInductanceOfTheWindings) {
  wound_sector();
  auto& v = state().model.cad_history->slot(31).values;
  v[13] = 2e-6f;  // the second external and internal inductances of one coil end
  v[16] = 2e-7f;
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  int status = 0;
  std::string message;
  model::calc_end_wind_leak(r1, r2, r3, status, message);
  ASSERT_EQ(status, 0);
  ASSERT_GT(r2, 0.0f);
  EXPECT_EQ(fetch("PM-Syn1S").p(8), r2);
  EXPECT_EQ(fetch("shortcircuit").p(4), r2);
  control().field_freq = 314.15927f;
  EXPECT_FLOAT_EQ(fetch("asyn_motor").p(5), 314.15927f * r2);
}

}  // namespace windings_test
}  // namespace quelm::ui::cad_fetch_test
