// The identification run with the winding shift on the linear four-pole PM sector with a slotted
// stator (three slots of one coil side each, one per phase; 12 slots on the full circle): the current pattern moves on by one slot
// per position instead of the rotor, the positions follow from the slot pitch, and the flux
// linkages of every shift step are those of the rotor turned by as many slot pitches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/engine/ident_engine.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/solver/solver_control.h"
#include "grf/grf_fixture.h"
#include "grf/view_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/windings/phase_windings.h"
#include "model/windings/poc_file.h"
#include "ident_run_fixture.h"
#include "qsl_fixture.h"
#include "support/test_support.h"

namespace quelm::qsl::test {
namespace ident_winding_shift_test {

constexpr double kPi = 3.141592653589793;
constexpr int kSlots = 12;

class IdentWindingShift : public IdentRunFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    // Slots of 10 degrees around the belt centres, steel teeth between them.
    build("poles_slot_width = 10\npm_poles(0, true)", 0.02625f);
  }

  // The machine the script builds, its move path the arc of `move_radius` (m) in the inner
  // gap ring, and a grid of no load and 20 A along the q axis.
  void build(const std::string& machine, float move_radius) {
    build_ident_model(machine, move_radius);
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    // No-load and 20 A along the q axis.
    mc.id_cur_index = 2;
    mc.num_id_steps = 1;
    calc::IdentGrid& g = *state().calc.ident_grid;
    g.grid_amp[0][0] = 0.0f;
    g.grid_amp[0][1] = 20.0f;
  }

  bool rotor_windings_ = false;  // the windings inside the force path

  // A run over `degrees` in `nmove` moves.
  calc::IdentEngineArgs identify(int nmove, float degrees,
                                 const calc::IdentEngineServices& services = {},
                                 calc::IdentEngineArgs args = {}) {
    calc::MultiCtrl& mc = *state().calc.multi_ctrl;
    mc.nmove = nmove;
    mc.range_phi = degrees;
    EXPECT_EQ(call([&] { calc::calc_field_multi_3(args, services); }), "");
    return args;
  }

  const calc::PosResultTables& res() const { return state().calc.multi_pos->results; }

  // Flux linkages (entity, current step) and torque (current step) of every position.
  struct Curves {
    std::vector<double> degrees;
    std::vector<std::vector<double>> flux;  // [position][3 x current step + entity]
    std::vector<std::vector<double>> torque;
  };
  Curves curves() const {
    Curves c;
    for (int k = 1; k <= state().calc.multi_ctrl->num_move_pos; ++k) {
      c.degrees.push_back(res().pos_value[static_cast<std::size_t>(k - 1)] * 180.0 / kPi);
      std::vector<double> f, t;
      for (int cur = 1; cur <= 2; ++cur) {
        for (int e = 1; e <= 3; ++e) f.push_back(res().flux_grid.at(k, e, cur, 1));
        t.push_back(res().pos_torque.at(k, 1, cur, 1));
      }
      c.flux.push_back(f);
      c.torque.push_back(t);
    }
    return c;
  }

  // The shift run over 90 degrees: four positions in slot pitches, the slots of the machine
  // counted, the phase-winding mode put back.
  void shift_run(Curves& shift) {
    const calc::IdentEngineArgs shifted = identify(4, 90.0f);
    ASSERT_EQ(shifted.status, 0) << shifted.message;
    EXPECT_EQ(state().base.machine->tot_num_slot, kSlots);
    shift = curves();
    ASSERT_EQ(shift.degrees.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(shift.degrees[k], 30.0 * k, 1e-3);
    EXPECT_EQ(state().calc.multi_ctrl->phase_wdg_mode, 0);
  }

  // The run that turns the rotor over the same 90 degrees (7.5 degrees a step, taken at every
  // fourth position) gives the flux linkages and torques of the shift run `shift` (positions
  // 0, 30, 60, 90 degrees); `psi` its largest flux linkage.
  void expect_turned_rotor_gives(const Curves& shift, double& psi) {
    // A long request runs on the phase windings its caller defined, as the drivers define them
    // (the shift run put back the tables of its call with the model).
    const float r = state().base.machine->fc_radius;
    ASSERT_EQ(model::def_phase_wdgs(rotor_windings_ ? -r : r), model::kPhaseDone);
    const calc::IdentEngineArgs turned = identify(13, 90.0f);
    ASSERT_EQ(turned.status, 0) << turned.message;
    const Curves all = curves();
    ASSERT_EQ(all.degrees.size(), 13u);
    Curves turn;
    for (std::size_t k = 0; k < 13; k += 4) {
      turn.degrees.push_back(all.degrees[k]);
      turn.flux.push_back(all.flux[k]);
      turn.torque.push_back(all.torque[k]);
    }
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(turn.degrees[k], shift.degrees[k], 1e-3);

    psi = 0.0;
    double torque = 0.0;
    for (const auto& f : turn.flux)
      for (double v : f) psi = std::max(psi, std::fabs(v));
    for (const auto& t : turn.torque) torque = std::max(torque, std::fabs(t[1]));
    ASSERT_GT(psi, 1e-4);
    ASSERT_GT(torque, 1e-2);
    // The mesh of the turned rotor puts the two runs some 2e-4 of the largest flux linkage and
    // 5e-4 of the largest torque apart (the small no-load torque is mesh noise in either run and
    // lies within the same bound); a shift one slot the wrong way, or a wrapped coil side
    // left unreversed, moves a linkage by a third of its peak or more.
    for (std::size_t k = 0; k < 4; ++k) {
      for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(shift.flux[k][i], turn.flux[k][i], 1e-3 * psi) << "position " << k << " " << i;
      for (std::size_t c = 0; c < 2; ++c)
        EXPECT_NEAR(shift.torque[k][c], turn.torque[k][c], 1e-2 * torque) << "position " << k;
    }
  }
};

// The four-pole machine inside out: the windings on the rotor.
class IdentRotorWindingShift : public IdentWindingShift {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    build("pm_inside_out()", 0.02125f);
    rotor_windings_ = true;
  }
};

// Each shift step moves the current pattern one slot (30 degrees) back, which seen from the
// magnets is the rotor turned one slot pitch on: the stored curves equal those of the run that
// turns the rotor (a longer run, 7.5 degrees a step, taken at every fourth position). They
// differ by the mesh only: the turned rotor is joined to the stator by a new air-gap mesh at
// every position, the shifted windings are solved on the mesh as it is. Three shifts over the
// pole pitch of the antiperiodic sector reverse every coil side: on the same mesh the magnets'
// flux linkages change sign exactly.
TEST_F(IdentWindingShift, ShiftStepsEqualTheRotorTurnedBySlotPitches) {
  const int subregions = model::get_numsr();
  const int nodes = model::get_numnd();
  Curves shift;
  shift_run(shift);
  ASSERT_FALSE(HasFatalFailure());
  // The model and the run's words as they were.
  EXPECT_EQ(model::get_numsr(), subregions);
  EXPECT_EQ(model::get_numnd(), nodes);
  for (int e = 1; e <= 3; ++e) EXPECT_EQ(state().calc.multi_wdg->keys[e - 1], e);

  double psi = 0.0;
  expect_turned_rotor_gives(shift, psi);
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t e = 0; e < 3; ++e)
    EXPECT_NEAR(shift.flux[3][e], -shift.flux[0][e], 1e-5 * psi) << e;
}

// The windings on the rotor, inside the force path (the machine inside out, its magnet on the
// stator): the shift run moves the current pattern along the rotor's coil sides, and its flux
// linkages and torques are those of the run that turns the rotor with its windings.
TEST_F(IdentRotorWindingShift, ShiftStepsEqualTheRotorTurnedBySlotPitches) {
  Curves shift;
  shift_run(shift);
  ASSERT_FALSE(HasFatalFailure());
  double psi = 0.0;
  expect_turned_rotor_gives(shift, psi);
}

// The positions come from the slot pitch, not from the request; the graphics are on for every
// solution of a shift run and the caller's word comes back at its end. The element values of
// the losses are not collected: the rotor does not move, so there are no loss arrays.
TEST_F(IdentWindingShift, PositionsFromTheSlotPitchAndGraphicsOn) {
  std::vector<std::string> calls;
  grf::gd_install(std::make_unique<grf::test::RecordingDevice>(calls));
  grf::view().graphics_on = 0;
  std::vector<int> graphics;
  calc::IdentEngineServices sv;
  sv.after_solve = [&](int, int, int, int) { graphics.push_back(grf::view().graphics_on); };
  calc::IdentEngineArgs in;
  in.loss_flag = 1;
  const calc::IdentEngineArgs args = identify(5, 60.0f, sv, in);
  ASSERT_EQ(args.status, 0) << args.message;
  EXPECT_EQ(state().calc.multi_ctrl->num_move_pos, 3);
  EXPECT_NEAR(res().pos_value[2], 60.0 * kPi / 180.0, 1e-5);
  // Three positions (and the one past the range end, when the step lands beyond it) of two
  // grid points.
  EXPECT_GE(args.solves, 3 * 2);
  EXPECT_LE(args.solves, 4 * 2);
  EXPECT_EQ(graphics, std::vector<int>(static_cast<std::size_t>(args.solves), 1));
  EXPECT_EQ(grf::view().graphics_on, 0);
  EXPECT_FALSE(calc::loss_state().grid.fe_loss_sy_ch.held());
}

}  // namespace ident_winding_shift_test
}  // namespace quelm::qsl::test
