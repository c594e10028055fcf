// The run frame of the fast drivers: the speed word by the one rule of the frame, and the end
// of a run (the status of a failure, the message, the order of the driver's own end, and what
// comes back: the switches, the loss switch and the model as the call found them).
#include "calc/fastrun/fast_run_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "support/stepping_clock.h"

namespace quelm::calc {
namespace fast_run_frame_test {
namespace {

struct Call {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int group = 0, entry = 0, status = 0;
  std::string message = "left by the last run";
  FastRunRecords records(int message_len) {
    return {par, gpar, ipar, group, entry, status, message, message_len};
  }
};

TEST(FastRunFrame, TheSpeedOfARotationThatGivesNoneIs3000) {
  struct Case {
    float asked;
    bool rotation;
    float speed;
  };
  const Case cases[] = {{0.0f, true, 3000.0f}, {0.0f, false, 0.0f}, {1000.0f, true, 1000.0f},
                        {2.5f, false, 2.5f}};
  for (const Case& c : cases) {
    const FastRunServices services;
    Call call;
    FastRun run(services, call.records(80));
    EXPECT_EQ(run.set_speed(c.asked, c.rotation), c.speed) << c.asked << " " << c.rotation;
    EXPECT_EQ(state().base.machine->speed, c.speed);
    EXPECT_EQ(state().calc.multi_ctrl->calc_speed, c.speed);
    run.end(false);
  }
}

// The drivers start the clock in their first step and may read it again in later ones: the
// run's time is that since the first call, whichever number of steps called it (a clock that
// took every call for a start or an end gave the reading itself after an odd number, and the
// result file no time block). The stepping clock moves on by 2 s at every reading.
TEST(FastRunFrame, TheRunsTimeCountsFromTheFirstCallOfItsClock) {
  std::unique_ptr<CalcClock> kept = std::move(state().calc.clock);
  state().calc.clock = std::make_unique<quelm::test::SteppingClock>();
  for (int calls : {1, 2, 3}) {
    const FastRunServices services;
    Call call;
    FastRun run(services, call.records(80));
    EXPECT_EQ(run.timer(), 0) << "before the clock started";
    for (int k = 0; k < calls; ++k) run.clock();
    EXPECT_EQ(run.timer(), 2) << calls << " calls";
    EXPECT_EQ(run.timer(), 4) << calls << " calls, read again";
    run.end(false);
  }
  state().calc.clock = std::move(kept);
}

TEST(FastRunFrame, AFailureEndsTheRunAndPutsBackWhatTheCallFound) {
  model::NodFields node;
  node.x = 0.01f;
  model::writ_nod(1, node);
  grf::view().graphics_on = 0;
  state().calc.fe_contr->name_bch_log = 0.0f;
  state().model.fe_loss->loss_flag = 1;

  std::vector<std::string> order;
  FastRunServices services;
  services.save_par = [&] { order.push_back("save_par"); };
  Call call;
  FastRun run(services, call.records(12));
  EXPECT_EQ(call.message, std::string(12, ' '));
  grf::view().graphics_on = 1;
  state().calc.fe_contr->name_bch_log = 1.0f;
  run.set_loss_switch(false);
  EXPECT_FALSE(run.loss_switch());
  model::db().nod_table.x[1] = 0.02f;
  model::writ_nod(2, node);

  run.fail(0, " a reason longer than the message", true, [&] {
    // The driver's own end comes after the parameter file, before the switches come back.
    order.push_back("own end");
    EXPECT_EQ(grf::view().graphics_on, 1);
  });
  EXPECT_EQ(call.status, 1);  // no failure reads as success
  EXPECT_EQ(call.message, " a reason lo");
  EXPECT_EQ(order, (std::vector<std::string>{"save_par", "own end"}));
  EXPECT_EQ(grf::view().graphics_on, 0);
  EXPECT_EQ(state().calc.fe_contr->name_bch_log, 0.0f);
  EXPECT_EQ(state().model.fe_loss->loss_flag, 1);
  EXPECT_EQ(model::db().nod_table.x[1], 0.01f);
  EXPECT_FALSE(model::db().nod_table.in_use(2));
}

}  // namespace
}  // namespace fast_run_frame_test
}  // namespace quelm::calc
