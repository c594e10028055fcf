#include "ui/identdialog/ldlq_motion_run.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/fixed_text.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/identdialog/ident_currents.h"
#include "calc/identdialog/ident_dialog_values.h"
#include "calc/identdialog/ldlq_dialog_run.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "grf/grf_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "calc/fastrun/fast_frame_services.h"
#include "qsl/backends/fast_script_services.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "ui/arc_path_input.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/identdialog/ident_force_path.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace ldlq_motion_run_detail {
namespace {

constexpr int kExcitShapes = 3;
constexpr int kLineLength = 53;

calc::PathSlot& force_path() { return calc::path_slot(calc::kSlotForcePath1); }

// The fifteen label lines, the values and the speed back into the macro's parameter table.
void store_macro_values(const LdlqMaskValues& v) {
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kLdlqGroup, v.entry);
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kLdlqGroup, v.entry, lines, title, nlines, kLineLength, 40);
  for (std::size_t k = 0; k < kLdlqMaskValues; ++k) {
    t.param_line[k][cell] = FixedText<53>(lines[k]);
    t.value[k][cell] = v.val[k];
  }
  t.gvalue[0][cell] = v.gennut;
  t.gvalue[1][cell] = 0.0f;
  t.gvalue[2][cell] = 0.0f;
}

void protocol(std::string_view text) { qsl::fast_protocol_line(text); }

// After the run of a rotating machine whose dialogue is replayed or recorded, the radius is
// cleared so that the next dialogue defines the path again from the log.
bool linear_kept_radius_clear(bool linear, bool replaying, bool writing) {
  return !linear && (replaying || writing);
}

}  // namespace
}  // namespace ldlq_motion_run_detail

void ldlq_hand_over(const LdlqDialogHooks& hooks) {
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  const int steps = mc.nsteps;
  mc.n_cur = steps + 1;
  if (hooks.hand_over) {
    hooks.hand_over();
  } else {
    set_ldlq_menu_values(kLdLqTables);
  }
  mc.nsteps = steps;
}

bool ldlq_motion_run(const LdlqMaskValues& v, const IdentPreview& preview, int loss_flag,
                     std::string& message, const LdlqDialogHooks& hooks) {
  using namespace ldlq_motion_run_detail;
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *state().calc.multi_wdg;
  ControlState& c = control();

  // Every winding of the run carries the identification current.
  calc::set_ident_ref_current(v.current);
  const int m = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  for (int w = 0; w < m; ++w) {
    const auto at = static_cast<std::size_t>(w);
    calc::set_wdg_current(wdg.keys[at], v.current, 0.0f);
    wdg.amplitude[at] = v.current;
  }

  // The motion mask.
  mc.ident_words[1] = 0;
  mc.ident_words[0] = 0;
  mc.range_phi = 0.0f;
  mc.nmove = mc.num_move_pos;
  mc.phi_start = 0.0f;
  msk::open_mask("MFMULTI", 0);
  grf::g_nop();
  const int columns = std::min(m, calc::kMaxRunColumns);
  for (int w = 0; w < columns; ++w) {
    const auto at = static_cast<std::size_t>(w);
    wdg.flux_kind[at] = wdg.kind[at];
    wdg.flux_key[at] = wdg.keys[at];
  }
  mc.pos_wdg_count = std::min(mc.pos_wdg_count + columns, calc::kMaxRunColumns);
  ident_path_settings();
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.current_source = kExcitShapes;
  write_mess_at(23, 1, 0, std::string(75, ' '));
  write_mess_at(24, 1, 0, std::string(75, ' '));

  const IdentLogState log = ident_path_options();
  if (!log.replaying) {
    mc.range_phi = mp.move_period;
    if (c.coord_system == kCoordRz) {
      mc.phi_start = mp.move_period;
      mc.range_phi = 0.0f;
    }
    motion_param_1000();
  } else {
    mc.range_phi = mp.move_period;
    if (mc.fc_radius_old == 0.0f) mp.fc_radius = 0.0f;
  }
  mc.nmove = calc::ident_move_positions(mc.nmove);
  mc.num_move_pos = mc.nmove;

  const bool linear = mc.linear_flag == 1;
  calc::IdentOmega w{};
  if (linear) {
    if (mc.phi_start != 0.0f) mc.phi_start = mp.move_period;
    w = calc::ident_omega_linear(mp.speed, mp.move_period);
  } else {
    c.coord_system = kCoordPolar;
    w = calc::ident_omega_rotating(mp.speed, mp.num_pol_pair);
  }
  mp.omega = static_cast<float>(w.omega);
  mc.omega = static_cast<float>(w.omega);
  mc.loss_freq = static_cast<float>(w.frequency);
  state().model.fe_loss->loss_frequency = mc.loss_freq;

  mp.nskew = calc::ident_skew_sections(mp.skew_angle, mp.nskew, mc.num_move_pos);
  mc.nmove = mc.num_move_pos;
  ident_show_model();
  if (mc.path_new == 0) ident_mark_kept_paths();
  {
    float skew = mp.skew_angle;
    int term = 0, status = 0;
    msk::mskreal("SKEW", 2, skew, 0, term, status);
    msk::mskreal("SKEW", msk::kEditShow, skew, 0, term, status);
  }

  if (!linear) {
    if (!ident_rotating_path(log, kLdlqPathTexts)) return false;
  } else if (mc.path_new == 1) {
    ident_polyline_path(kIdentLinearPathPrompt);
  }
  if (force_path().count <= 2) return false;

  store_macro_values(v);
  calc::LdlqServices services;
  services.save_model = [] { return store::save_wrkbuf(); };
  services.multi.save_undo = store::save_wrkbuf_tmp;
  services.multi.save_temp = store::save_wrkbuf_tmp_new;
  services.multi.protocol = protocol;
  services.ident.save_temp = store::save_wrkbuf_tmp;
  services.ident.save_temp_new = store::save_wrkbuf_tmp_new;
  services.ident.save_model_file = [] { return store::save_wrkbuf(); };
  services.ident.protocol = protocol;
  const calc::LdlqIdentInput in{v.current, v.d_offset, preview.geometry_count, loss_flag};
  calc::ldlq_dialog_identify(in, services, hooks.identify, message);
  if (linear_kept_radius_clear(linear, log.replaying, log.writing)) mp.fc_radius = 0.0f;
  ldlq_hand_over(hooks);
  return true;
}

}  // namespace quelm::ui
