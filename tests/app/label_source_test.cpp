// The program's label-block source: the current and current angle of the load case that the
// multi-position run left current (its snapshot index), not always those of the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "model/draw/picture_label_block.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::app {
namespace label_source_test {
namespace {

bool shown(const std::string& text) {
  const auto lines = model::picture_label_lines();
  return std::any_of(lines.begin(), lines.end(),
                     [&](const model::LabelLine& l) { return l.text.starts_with(text); });
}

TEST(LabelSource, TheCurrentLoadCaseOfTheRunIsShown) {
  install_app_view_hooks();
  control().problem_type = kProblemMagnetostatic;
  state().base.machine->move_period = 0.5f;  // a machine: the block shows its runs' load cases
  calc::CalcResults& r = *state().calc.results;
  // A no-load case first, then two loaded ones at 30 and 60 degrees.
  r.snapshot_current = {0.0f, 7.0f, 12.0f};
  r.snapshot_beta = {0.0f, 30.0f, 60.0f};
  struct Case {
    int index;
    const char* current;
    const char* angle;
  };
  const Case cases[] = {{1, "Current  : 0 ", "Angle I-Up: 0 "},
                        {2, "Current  : 7 ", "Angle I-Up: 30 "},
                        {3, "Current  : 12 ", "Angle I-Up: 60 "},
                        {0, "Current  : 0 ", "Angle I-Up: 0 "}};  // outside 1..3: the first
  for (const Case& c : cases) {
    state().calc.multi_ctrl->snapshot_index = c.index;
    EXPECT_TRUE(shown(c.current)) << c.index;
    EXPECT_TRUE(shown(c.angle)) << c.index;
  }
}

}  // namespace
}  // namespace label_source_test
}  // namespace quelm::app
