// The flux observation regions, the movement, the frequency, the steps and the torque paths of
// the PM motor simulation, on mask MFMULTI.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_side_files.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "calc/solver/solver_control.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "qsl/backends/fast_script_services.h"
#include "ui/arc_path_input.h"
#include "ui/pmmotor/pm_motor_sim.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace pm_sim_paths_detail {
namespace {

// Fills the flux table and the movement and path settings from the accepted motor data. The
// windings take the first rows of the table, and the picked regions are appended behind them
// through the shared count pos_wdg_count. The period, the speed and the pole pairs then give the
// frequency, and the step count decides on skew sections, the field file and the step size
// question. The torque paths come last. A step that fails or is cancelled sets f.error and ends
// the sequence, while stopping after the second path sets f.returned instead.
constexpr int kEndKey = 46;
constexpr int kGivenUpKind = 11;

// The file is opened through the list held in the flags, so it belongs to the run and not to this
// function.
int open_side_file(PmSimFlags& f, const char* name) {
  calc::FastSideFiles side{f.side_files, 0};
  return side.open(name, calc::kForceDensityTitle);
}

}  // namespace
}  // namespace pm_sim_paths_detail

bool pm_sim_flux_regions(int numflx) {
  using namespace pm_sim_paths_detail;  // NOLINT(google-build-using-namespace)
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& t = *state().calc.multi_wdg;
  const int before = mc.pos_wdg_count;
  // The whole request is tested before the first pick, so each row written below lies inside the
  // table. Filling it exactly is allowed.
  if (before + numflx > calc::kMaxPosWindings) {
    write_mess(blank_pad(" Windings and flux regions exceed the " +
                             std::to_string(calc::kMaxPosWindings) + " rows of the flux table",
                         80));
    return false;
  }
  for (int k = 0; k < numflx; ++k) {
    write_mess_at(22, 1, 0, " - Select type of region:");
    int first = 0, second = 0;
    multi_flux_region_type(first, second, numflx, mc.nsteps);
    const auto at = static_cast<std::size_t>(mc.pos_wdg_count);
    // The entity of the kind asked for: a node or an element itself, not the winding whose
    // slot holds it. A miss is told and picked again; the end key gives the regions up.
    FluxRegionPick picked;
    // The result tells the picker whether to go on: false only for the end key, since a miss is
    // found later from the point.
    const auto point = [](float& x, float& y, int& key) {
      float r = 0, phi = 0;
      int status = 0;
      model::locate_rph(0, x, y, key, r, phi, status);
      return key != kEndKey;
    };
    // Returning true after the message makes the picker ask again, so only the end key gives up.
    const auto again = [] {
      int answer = 0;
      model::message_n(" No mesh found at pointer location", 0, answer);
      return true;
    };
    if (!pick_flux_region(first, second, point, again, picked)) {
      // Giving up drops all regions of this call, also those already stored: with 3 windings and 2
      // finished regions the count goes from 5 back to 3. The row behind the windings is marked,
      // and the result is still true because the run can continue without regions.
      mc.pos_wdg_count = before;
      t.flux_kind[static_cast<std::size_t>(before)] = kGivenUpKind;
      return true;
    }
    store_flux_region(t, at, picked, false);
    // The row counts only once it is filled, so an interrupted pick leaves no half-written region
    // in the table.
    ++mc.pos_wdg_count;
  }
  return true;
}

void pm_sim_paths(PmSimFlags& f, const std::string& title) {
  using namespace pm_sim_paths_detail;  // NOLINT(google-build-using-namespace)
  (void)title;
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& t = *s.calc.multi_wdg;
  // 1. The mask.
  msk::open_mask("MFMULTI", 0);
  // After an earlier error the mask is opened but no setting is touched.
  if (f.error != 0) return;
  // 2. The windings first.
  const int n = std::clamp(mc.num_windings, 0, calc::kMaxPosWindings);
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The second kind and key are cleared because a winding is a single entity, and a pair from an
    // earlier run may still be in the row.
    t.flux_kind[at] = t.kind[at];
    t.flux_key[at] = t.keys[at];
    t.flux_kind2[at] = 0;
    t.flux_key2[at] = 0;
  }
  mc.pos_wdg_count = n;
  // 3. Movement defaults.
  const bool polar = c.coord_system == kCoordPolar;
  mc.move_action = polar ? kMoveRotate : kMoveTranslate;
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  bool path_needed = !(polar && mp.fc_radius > 0.0f);
  // 4, 5. The flux observation regions.
  write_mess_at(23, 1, -80, "");
  write_mess_at(24, 1, -80, "");
  write_mess_at(24, 1, 0, "Input more flux observation points ");
  int numflx = 0;
  multi_flux_count(numflx);
  // With no regions requested the call is skipped. False comes only from a full table and ends the
  // run here.
  if (numflx > 0 && !pm_sim_flux_regions(numflx)) {
    f.error = 1;
    return;
  }
  write_mess_at(23, 1, -80, "");
  write_mess_at(24, 1, -80, "");
  // 7. Path options and the motion.
  msk::open_mask("MFMULTI", 0);
  input_path_mode(mp.fc_radius == 0.0f ? 1 : -1, mc.n_path1);
  if (c.coord_system == kCoordRz) {
    // The period goes into the start value with a range of 0 in the axisymmetric case, and into
    // the range otherwise.
    mc.phi_start = f.period;
    mc.range_phi = 0.0f;
  } else {
    mc.range_phi = f.period;
  }
  const int steps_before = mc.nmove;
  if (f.noload != 0) motion_param();
  else motion_param_1000();
  // A stored step size belongs to the old number of steps, so it is dropped when the motion dialog
  // changes that number.
  if (mc.nmove != steps_before) s.calc.fe_contr->st_size_move = 0.0f;
  // Set a second time because the motion dialog comes in between; the period of the motor data has
  // to prevail.
  if (c.coord_system == kCoordRz) mc.phi_start = f.period;
  else mc.range_phi = f.period;
  // 8. The frequency.
  const calc::RunOmega w = calc::run_omega(f.linear == 0, mp.speed, mp.num_pol_pair, f.period);
  if (f.linear == 0) c.coord_system = kCoordPolar;
  // The period field of the motor data: 0 for a rotating machine, the period for a linear one.
  f.values[14] = f.linear == 0 ? 0.0f : f.period;
  mc.omega = static_cast<float>(w.omega);
  mp.omega = static_cast<float>(w.omega);
  s.model.fe_loss->loss_frequency = static_cast<float>(w.frequency);
  // 9. Steps and skew.
  const int steps = std::abs(mc.nmove);
  mc.num_move_pos = steps;
  mp.nskew = calc::pm_sim_skew_limit(mp.skew_angle, mp.nskew, steps);
  if (calc::pm_sim_opens_field_file(steps, c.coord_system == kCoordRz)) {
    calc::FastSideFiles side{f.side_files, 0};
    f.field_unit = side.open("hxy", calc::kFieldStrengthTitle);
  }
  // The flag is 1 unless the question is asked and answered with Yes, which sets it to 0.
  f.step_size = 1;
  if (calc::pm_sim_asks_step_size(steps)) {
    int answer = kAnswerNo;
    model::choice_box(kPmSimAskStepSize, kChoiceNoYes, answer);
    if (answer == kAnswerYes) f.step_size = 0;
  }
  // 10. The torque paths: the circle of the air-gap radius, or one picked.
  if (polar && (mp.fc_radius < 1e-6f || path_needed)) {
    calc::PathSpec spec;
    int cancel = 0;
    input_arc_path(spec, cancel, " Define Force-path in first air gap with pointer");
    if (cancel != 0) {
      mc.n_path1 = 0;
      f.error = 1;
      return;
    }
    mp.fc_radius = spec.radius;
    mc.fc_radius_old = spec.radius;
  }
  mp.fc_radius2 = 0.0f;
  int st = 0;
  std::string text(80, ' ');
  qsl::input_fast_path(1, st, text);
  mc.n_path1 = calc::path_slot(calc::kSlotForcePath1).count;
  // A good status with an empty path also ends the run, because the first point of this path is
  // read below.
  if (st != 0 || mc.n_path1 < 1) {
    f.error = 1;
    return;
  }
  if (polar) {
    int answer = kAnswerNo;
    model::choice_box(kPmSimAskSecondPath, kChoiceNoYes, answer);
    if (answer == kAnswerYes) {
      calc::PathSpec spec;
      int cancel = 0;
      input_arc_path(spec, cancel, "Define Force/Move-path in second air gap with pointer");
      // Cancelling the second circle is no error. Its radius stays 0 and the run goes on.
      if (cancel == 0) {
        mp.fc_radius2 = spec.radius;
        qsl::input_fast_path(2, st, text);
        answer = kAnswerYes;
        choice_dialog(kPmSimAskContinueSim, kChoiceNoYes, answer);
        if (answer != kAnswerYes) {
          // The user stopped the run, so this is kept apart from f.error. The exchange, the
          // drawing and the path counts below are skipped.
          f.returned = true;
          return;
        }
      }
    }
    calc::PathSlot& p1 = calc::path_slot(calc::kSlotForcePath1);
    calc::PathSlot& p2 = calc::path_slot(calc::kSlotForcePath2);
    if (p2.count > 0) {
      // This relies on the force density question having been answered before this step.
      if (f.force_density != 0) {
        if (f.noload != 0) f.path_noload_unit = open_side_file(f, "PLT20");
        if (f.load != 0) f.path_load_unit = open_side_file(f, "PLT1");
      }
      if (calc::ident_exchange_paths(p1.x[0], p1.y[0], p2.x[0], p2.y[0])) {
        // Both names refer to the shared slots, so the contents change places. The radii have to
        // be exchanged with them, or each path would carry the other's radius.
        std::swap(p1, p2);
        std::swap(mp.fc_radius, mp.fc_radius2);
      }
      // Starting at 1 joins each point to the one before it: 5 points give 4 lines, and a single
      // point gives none.
      for (int k = 1; k < p1.count; ++k)
        model::draw_line_dxf(p1.x[k - 1], p1.y[k - 1], p1.x[k], p1.y[k], 1);
      for (int k = 1; k < p2.count; ++k)
        model::draw_line_dxf(p2.x[k - 1], p2.y[k - 1], p2.x[k], p2.y[k], 4);
    }
    // Read again after a possible exchange. Paths of 40 and 60 points that were exchanged give 60
    // for the first and 40 for the second.
    mc.n_path1 = p1.count;
    mc.n_path2 = p2.count;
  }
}

}  // namespace quelm::ui
