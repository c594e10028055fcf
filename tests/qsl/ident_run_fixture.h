// The identification runs on the small PM machines of the air-gap fixtures: the machine built
// and solved by its script, the machine data of the four-pole sector, a linear solution, force
// integration path 1 on an arc through the inner gap ring (the move path), and the run's tables
// for the three windings A, C, B (keys 1, 2, 3) at the electrical angles 0, 240, 120 degrees,
// constant currents (amplitude times the cosine of the phase, the same at every position) and
// the windings' flux linkages observed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/multi/move_paths.h"
#include "calc/solver/solver_control.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"
#include "meshing_once.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {

class IdentRunFixture : public QslFixture {
 protected:
  // `machine`: the script text that builds the machine from airgap/airgap_machines.qsl;
  // `move_radius`: the radius of the move path (m).
  void build_ident_model(const std::string& machine, float move_radius) {
    const std::string fixture = quelm::test::fixture("airgap/airgap_machines.qsl");
    // The machine meshed once a process (meshing_once.h): the tests build the same one.
    ASSERT_EQ(meshing_once(L, [&] {
                return run("exit_on_error = true\ndofile(\"" + fixture + "\")\n" + machine +
                           "\nsolve()");
              }),
              "");
    MachineParam& mp = *state().base.machine;
    mp.num_par_wdgs = 1.0f;
    mp.num_pol_pair = 2;
    mp.npols_gen = 1;
    mp.arm_length = 100.0f;
    mp.skew_angle = 0.0f;
    mp.nskew = 0;
    mp.move_period = 180.0f;
    mp.fc_radius = move_radius;
    state().calc.solver->maxit = 1;
    control().nonlin_flag = 0;

    calc::PathSpec spec;
    spec.x1 = mp.fc_radius;
    std::vector<float> xs, ys;
    calc::def_move_path(spec, xs, ys);
    EXPECT_EQ(calc::set_path_slot(calc::kSlotForcePath1, xs, ys), 0);
    calc::path_slot(calc::kSlotMovePath).count = 0;
    calc::path_slot(calc::kSlotForcePath2).count = 0;

    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = 0;
    mc.move_action = 0;
    mc.range_phi = 0.0f;
    mc.phi_start = 0.0f;
    mc.nsteps = 1;
    mc.pos_wdg_count = 3;
    mc.num_windings = 3;
    mc.current_source = 3;
    mc.exc_kind = 1;
    mc.force_eval = 1;
    const float phases[3] = {0.0f, -240.0f, -120.0f};
    calc::MultiWdgTab& t = *state().calc.multi_wdg;
    t.key_count = t.count_pos = 3;
    t.shape.code = model::kShapeCon;
    for (std::size_t w = 0; w < 3; ++w) {
      t.keys[w] = static_cast<int>(w) + 1;
      t.kind[w] = calc::kSrcWinding;
      t.amplitude[w] = 0.0f;
      t.phases[w] = phases[w];
      t.flux_kind[w] = calc::kSrcWinding;
      t.flux_key[w] = static_cast<int>(w) + 1;
    }
  }
};

}  // namespace quelm::qsl::test
