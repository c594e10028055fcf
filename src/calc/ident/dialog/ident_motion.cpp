/*
 * Prepares the shared run control, winding table and machine parameters for the motion of an Ld-Lq
 * or Psid-Psiq identification. Each sequence first clears the range and start words, then fills
 * them from the movement period, and last derives position count, speed words and skew sections
 * from them. The order matters: the last stage takes a non-zero range or start word as the sign
 * that this direction moves, so clearing late would lose the movement. Results pass between the
 * stages through the program state, apart from the winding count, which the Ld-Lq stage for the
 * currents returns for use in the flux columns.
 */
#include "calc/ident/dialog/ident_motion.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/ident/dialog/ident_currents.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "model/materials/loss_data.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"

namespace quelm::calc {

namespace ident_motion_detail {
namespace {

constexpr int kExcitShapes = 3;
// Has to agree with the FixedText<53> in which ldlq_store_macro_values keeps each line.
constexpr int kLineLength = 53;
constexpr int kLabelLength = 40;

}  // namespace
}  // namespace ident_motion_detail

// In polar coordinates path_new is raised only when rotation was still off, so repeated calls do
// not raise it again; with coordinate system 0 it is raised at every call. Any other system only
// receives path type 1.
void ident_path_settings() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const int coord = control().coord_system;
  mc.path_type = 1;
  if (coord == kCoordPolar) {
    if (mc.rotation_flag == 0) {
      mc.rotation_flag = 1;
      mc.path_new = 1;
    }
  } else if (coord == 0) {
    mc.path_type = 0;
    mc.rotation_flag = 0;
    mc.path_new = 1;
  }
}

int ldlq_motion_currents(float current) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MultiWdgTab& wdg = *state().calc.multi_wdg;
  set_ident_ref_current(current);
  // The key count is limited to the table size, so neither this loop nor a caller using the
  // returned count runs past the winding arrays.
  const int m = std::clamp(wdg.key_count, 0, kMaxRunWindings);
  for (int w = 0; w < m; ++w) {
    const auto at = static_cast<std::size_t>(w);
    set_wdg_current(wdg.keys[at], current, 0.0f);
    wdg.amplitude[at] = current;
  }
  mc.ident_words[1] = 0;
  mc.ident_words[0] = 0;
  mc.range_phi = 0.0f;
  mc.nmove = mc.num_move_pos;
  mc.phi_start = 0.0f;
  return m;
}

void ldlq_motion_columns(int windings) {
  using namespace ident_motion_detail;  // NOLINT(google-build-using-namespace)
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MultiWdgTab& wdg = *state().calc.multi_wdg;
  const int columns = std::min(windings, kMaxRunColumns);
  for (int w = 0; w < columns; ++w) {
    const auto at = static_cast<std::size_t>(w);
    wdg.flux_kind[at] = wdg.kind[at];
    wdg.flux_key[at] = wdg.keys[at];
  }
  // Adds to the columns already counted, with the total held at the table's limit.
  mc.pos_wdg_count = std::min(mc.pos_wdg_count + columns, kMaxRunColumns);
  ident_path_settings();
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.current_source = kExcitShapes;
}

void ldlq_motion_range(bool replaying) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  mc.range_phi = mp.move_period;
  if (replaying) {
    if (mc.fc_radius_old == 0.0f) mp.fc_radius = 0.0f;
  } else if (control().coord_system == kCoordRz) {
    // In this coordinate system the movement goes into the start word and the range is cleared. A
    // replayed run skips this and keeps the period in the range.
    mc.phi_start = mp.move_period;
    mc.range_phi = 0.0f;
  }
}

bool ldlq_motion_words() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  // The cap comes before everything that uses the count: an entry of 250 becomes 200 in both
  // words, and a skewed run then keeps at most 600 sections.
  mc.nmove = ident_move_positions(mc.nmove);
  mc.num_move_pos = mc.nmove;
  const bool linear = mc.linear_flag == 1;
  if (linear) {
    // A start word of 0 means no movement along that direction and stays 0; any other value is
    // only a marker and is replaced by the full period.
    if (mc.phi_start != 0.0f) mc.phi_start = mp.move_period;
  } else {
    control().coord_system = kCoordPolar;
  }
  const RunOmega w = run_omega(!linear, mp.speed, mp.num_pol_pair, mp.move_period);
  mp.omega = static_cast<float>(w.omega);
  mc.omega = static_cast<float>(w.omega);
  mc.loss_freq = static_cast<float>(w.frequency);
  // The loss data receive the same frequency as the run control, so both describe the same speed.
  state().model.fe_loss->loss_frequency = mc.loss_freq;
  mp.nskew = ident_skew_sections(mp.skew_angle, mp.nskew, mc.num_move_pos);
  mc.nmove = mc.num_move_pos;
  return linear;
}

void ldlq_store_macro_values(int group, int entry, std::span<const float> values, float speed) {
  using namespace ident_motion_detail;  // NOLINT(google-build-using-namespace)
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(group, entry, lines, title, nlines, kLineLength, kLabelLength);
  // Only as many lines as have both a text and a value are stored; later lines of the cell keep
  // their contents.
  const std::size_t n = std::min(values.size(), lines.size());
  for (std::size_t k = 0; k < n; ++k) {
    t.param_line[k][cell] = FixedText<53>(lines[k]);
    t.value[k][cell] = values[k];
  }
  t.gvalue[0][cell] = speed;
  t.gvalue[1][cell] = 0.0f;
  t.gvalue[2][cell] = 0.0f;
}

void ldlq_motion_end(bool linear, bool from_log) {
  if (!linear && from_log) state().base.machine->fc_radius = 0.0f;
}

// Must run before psid_motion_range, whose range word this would otherwise clear again.
void psid_motion_start() {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.range_phi = mc.phi_start = 0.0f;
  mc.nmove = mc.num_move_pos;
}

void psid_motion_sources() {
  using namespace ident_motion_detail;  // NOLINT(google-build-using-namespace)
  ident_path_settings();
  state().calc.multi_ctrl->current_source = kExcitShapes;
}

// Unlike ldlq_motion_range, this has no special case for a coordinate system: the period always
// goes into the range.
void psid_motion_range(bool replaying) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  mc.range_phi = mp.move_period;
  if (replaying && mc.fc_radius_old == 0.0f) mp.fc_radius = 0.0f;
}

// The caller states whether the motion is linear; linear_flag is not read here. A linear run with
// period 0 keeps the range and start words it has.
void psid_motion_words(bool linear) {
  MultiCtrl& mc = *state().calc.multi_ctrl;
  MachineParam& mp = *state().base.machine;
  mc.nmove = ident_move_positions(mc.nmove);
  mc.num_move_pos = mc.nmove;
  // A rotation turns through one period; a translation moves one period along each direction
  // the mask left non-zero (x: the range, y: the start word), and not along one it cleared.
  if (!linear) {
    mc.range_phi = mp.move_period;
  } else if (mp.move_period != 0.0f) {
    if (mc.range_phi != 0.0f) mc.range_phi = mp.move_period;
    if (mc.phi_start != 0.0f) mc.phi_start = mp.move_period;
  }
  const RunOmega w = run_omega(!linear, mp.speed, mp.num_pol_pair, mp.move_period);
  if (!linear) control().coord_system = kCoordPolar;
  mc.omega = static_cast<float>(w.omega);
  state().model.fe_loss->loss_frequency = static_cast<float>(w.frequency);
  // Without skew the section count is left alone, whereas ldlq_motion_words passes it through the
  // upper limit in either case.
  if (mp.skew_angle > 0.0f) mp.nskew = ident_skew_sections(mp.skew_angle, mp.nskew, mc.nmove);
}

}  // namespace quelm::calc
