// What a transient run is given beside the model: the winding groups with their refusals, the
// start currents by averaging with every status, and the curves the display draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/db/db_groups.h"
#include "model/db/model_db.h"
#include "model/windings/wdg_circuit_data.h"
#include "ts/ts_curves.h"
#include "ts/ts_start_currents.h"
#include "ts/ts_state.h"
#include "ts/ts_system.h"
#include "ts/wdg_groups.h"
#include "ts_wdg_model.h"

namespace quelm::ts {
namespace ts_run_settings_test {
namespace {

TEST(TsGroupCommands, TheEleventhGroupFailsAndADeletedKeyIsTakenFirst) {
  int key = 0, status = 0;
  std::string msg;
  for (int g = 1; g <= 10; ++g) {
    status = lua_def_new_grp("G", kGroupOpen, 0, key, msg).code;
    ASSERT_EQ(status, 0);
    EXPECT_EQ(key, g);
  }
  status = lua_def_new_grp("G", kGroupStar, 0, key, msg).code;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(msg.substr(0, 21), "Group creation failed");
  model::lua_del_grp(7, status, msg);
  model::lua_del_grp(3, status, msg);
  status = lua_def_new_grp("G", kGroupCage, 8, key, msg).code;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, 3);
  // Both keys wrong: the winding is named first.
  status = lua_add_wdg_to_grp(12, 40, msg).code;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(msg.substr(0, 19), "Winding key invalid");
  const int wb = test::add_wire(1);
  status = lua_add_wdg_to_grp(7, wb, msg).code;
  EXPECT_EQ(status, 2);
  EXPECT_EQ(msg.substr(0, 17), "Group key invalid");
  status = lua_add_wdg_to_grp(3, wb, msg).code;
  EXPECT_EQ(status, 0);
  EXPECT_EQ(model::get_wb_group(wb), 3);
}

// Steps at 0, 1 ms, ... of the currents given for winding 1.
void history(const std::vector<float>& amps) {
  TsState& s = ts_state();
  s.step = static_cast<int>(amps.size());
  s.capacity = s.step;
  int status = 0;
  std::string msg;
  status = alloc_arrays_ts(0, s.capacity, msg, 60).code;
  ASSERT_EQ(status, 0);
  for (int k = 0; k < s.step; ++k) {
    s.t_hist[static_cast<std::size_t>(k)] = 1e-3f * static_cast<float>(k);
    if (s.hist_rows > 0) s.cur_hist[static_cast<std::size_t>(k * s.hist_rows)] = amps[static_cast<std::size_t>(k)];
  }
}

int start_currents(float from, float to, int method, std::string* text = nullptr) {
  int status = -1;
  std::string msg;
  status = lua_calc_start_currents(from, to, method, msg).code;
  if (text) *text = msg.substr(0, msg.find_last_not_of(' ') + 1);
  return status;
}

TEST(TsStartCurrents, WindowsAreCheckedInOrder) {
  const int wb = test::add_wire(1, 0.0f, 5.0f);
  history(std::vector<float>(21, 2.0f));  // 0 .. 20 ms
  struct Case {
    float from, to;
    int method, status;
    const char* text;
  };
  const Case cases[] = {
      {0.005f, 0.005f, 0, 1, kTsWindowOrderMsg},
      {-0.0002f, 0.01f, 0, 2, kTsWindowEarlyMsg},  // 2 % of the window early
      {0.01f, 0.0203f, 0, 3, kTsWindowLateMsg},    // 3 % late
      {0.0f, 0.01f, 4, 5, kTsMethodMsg},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(start_currents(c.from, c.to, c.method, &text), c.status) << c.from << " " << c.to;
    EXPECT_EQ(text, c.text);
  }
  EXPECT_FLOAT_EQ(model::db().wb_table.cur_re[static_cast<std::size_t>(wb)], 5.0f);
  // 0.5 % early and 0.5 % late pass: the constant current is taken off.
  ts_state().not_init = 0;
  EXPECT_EQ(start_currents(-0.00005f, 0.02005f, 0), 0);
  EXPECT_EQ(ts_state().not_init, 1);
}

TEST(TsStartCurrents, MeansOfStoredCurrents) {
  const int wb = test::add_wire(1);
  // One period of a sine over 20 steps of 1 ms, and a constant.
  std::vector<float> sine;
  for (int k = 0; k <= 40; ++k) sine.push_back(10.0f * std::sin(2.0f * 3.1415927f * 50.0f * 1e-3f * k));
  history(sine);
  float mean = 1.0f;
  EXPECT_NEAR(avg_wdg_current(wb, 0.003f, 0.023f, 4, 24, mean), 0.0f, 1e-4f);
  std::vector<float> flat(11, 3.0f);
  history(flat);
  EXPECT_FLOAT_EQ(avg_wdg_current(wb, 0.0025f, 0.0075f, 3, 8, mean), 3.0f);
  // Windows the steps do not cover take the first or last stored value.
  std::vector<float> ramp;
  for (int k = 0; k <= 10; ++k) ramp.push_back(static_cast<float>(k));
  history(ramp);
  EXPECT_NEAR(avg_wdg_current(wb, -0.00001f, 0.001f, 0, 2, mean), 0.5f, 0.01f);
  EXPECT_NEAR(avg_wdg_current(wb, 0.0042f, 0.0048f, 5, 0, mean), 4.5f, 1e-4f);
}

TEST(TsCurves, TimeAxisGroupsAndTitles) {
  TsState& s = ts_state();
  history({0.0f, 1.0f, 2.0f});
  set_ts_rotor_moves(1);
  std::vector<float> times;
  std::vector<TsCurve> plan = ts_curve_plan(0.5f, times);
  ASSERT_GE(plan.size(), 3u);
  EXPECT_EQ(plan[0].x_label, "Time [ms]");
  EXPECT_FLOAT_EQ(plan[0].xmax, 500.0f);
  EXPECT_FLOAT_EQ(times[2], 2.0f);
  EXPECT_EQ(plan[0].slot, -101);
  EXPECT_EQ(plan[2].y_label, "Torque [Nm]");
  // Five groups of one winding each: three are shown; a key of 10 is written "*".
  for (int g = 0; g < 5; ++g) test::add_group(0);
  TsGroups& gr = ts_system().groups;
  for (int p = 1; p <= 5; ++p) {
    gr.list[static_cast<std::size_t>(p - 1)] = p == 1 ? 10 : p;
    gr.nwdg[static_cast<std::size_t>(p - 1)] = 1;
    gr.at(p, 1) = 1;
  }
  set_ts_rotor_moves(0);
  plan = ts_curve_plan(2.0f, times);
  ASSERT_EQ(plan.size(), 6u);
  EXPECT_EQ(plan[0].x_label, "Time [s]");
  EXPECT_EQ(plan[0].title, "Group number: *");
  EXPECT_EQ(plan[0].slot, 111);
  EXPECT_EQ(plan[2].slot, 113);
  EXPECT_EQ(plan[3].y_label, "Voltage [V]");
  EXPECT_EQ(plan[5].slot, 123);
  EXPECT_EQ(s.step, 3);
}

// Every curve of the display, whatever its slot, sits in the frame of the small diagrams of
// the window's grid: x from -0.6 to 0.65, y from -0.45 to 0.8 of its slot, leaving room for
// the axis texts beside and below it.
TEST(TsCurves, EveryCurveTakesTheFrameOfTheSmallDiagrams) {
  history({0.0f, 1.0f, 2.0f});
  set_ts_rotor_moves(1);
  test::add_group(0);
  TsGroups& gr = ts_system().groups;
  gr.list[0] = 1;
  gr.nwdg[0] = 1;
  gr.at(1, 1) = 1;
  std::vector<float> times;
  const std::vector<TsCurve> plan = ts_curve_plan(0.5f, times);
  ASSERT_EQ(plan.size(), 5u);
  for (const TsCurve& c : plan) {
    SCOPED_TRACE(c.y_label);
    EXPECT_FLOAT_EQ(c.frame_left, -0.6f);
    EXPECT_FLOAT_EQ(c.frame_right, 0.65f);
    EXPECT_FLOAT_EQ(c.frame_bottom, -0.45f);
    EXPECT_FLOAT_EQ(c.frame_top, 0.8f);
  }
}

}  // namespace
}  // namespace ts_run_settings_test
}  // namespace quelm::ts
