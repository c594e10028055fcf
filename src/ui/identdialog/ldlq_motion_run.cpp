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
#include "qsl/backends/fast_frame_services.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "store/modelfile/model_file.h"
#include "ui/arc_path_input.h"
#include "ui/cadmenus/ldlq_menu_values.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace ldlq_motion_run_detail {
namespace {

constexpr int kMessageRow = 23;
constexpr int kBold = 4;
constexpr int kPolylineLocate = -6;
constexpr float kArcTolerancePct = 1.0f;
constexpr float kLeastRadius = 1e-6f;
constexpr int kExcitShapes = 3;
constexpr int kLineLength = 53;

calc::PathSlot& force_path() { return calc::path_slot(calc::kSlotForcePath1); }
calc::PathSlot& second_path() { return calc::path_slot(calc::kSlotForcePath2); }

void store_path(int slot, const std::vector<float>& xs, const std::vector<float>& ys) {
  if (calc::set_path_slot(slot, xs, ys) != 0) calc::path_slot(slot).count = 0;
}

// The polyline of the force path by pointer, until the full stop.
void polyline_path(const char* prompt) {
  model::show_message_gr(kMessageRow, 1, kBold, prompt);
  std::vector<float> xs(kPolylineCapacity, 0.0f), ys(kPolylineCapacity, 0.0f);
  int n = 0;
  while (true) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = kKeyEnd, status = 1;
    model::locate_rph(kPolylineLocate, x, y, key, r, phi, status);
    if (key == kKeyEnd) break;
    add_polyline_pnt(n, x, y, xs, ys, 1, key, 1, 1, kArcTolerancePct);
  }
  model::show_message_gr(kMessageRow, 1, -kBold, "");
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
  store_path(calc::kSlotForcePath1, xs, ys);
}

// A circle or arc picked in the air gap into `slot`; false when the input was ended.
bool picked_circle(int slot, const char* prompt) {
  calc::PathSpec spec;
  spec.mode = 0;
  int cancel = 0;
  input_arc_path(spec, cancel, prompt);
  model::show_message_gr(kMessageRow, 1, -kBold, "");
  if (cancel != 0) return false;
  spec.colour = 1;
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  store_path(slot, xs, ys);
  if (slot == calc::kSlotForcePath1) state().base.machine->fc_radius = spec.radius;
  return true;
}

// The force path of a rotating machine: kept, the circle of the mask's radius, or one or two
// circles picked in the air gaps (the outer one becomes the force path). False when the
// dialogue ends without a path.
bool rotating_path(bool replaying, bool writing) {
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  if (mp.fc_radius >= kLeastRadius && mc.path_new != 1) return true;
  force_path().count = 0;
  mc.path_new = 0;
  mc.ident_words[0] = 0;
  if (control().coord_system != kCoordPolar || mc.rotation_flag == 0) {
    polyline_path(kLdlqPolylinePrompt);
    return true;
  }
  if (mp.fc_radius == 0.0f) {
    if (!picked_circle(calc::kSlotForcePath1, kLdlqCirclePrompt)) {
      force_path().count = 0;
      second_path().count = 0;
    }
    msk::open_mask("MFMULTI", 0);
  } else {
    calc::PathSpec spec;
    spec.mode = 0;
    spec.colour = 1;
    spec.x1 = mp.fc_radius;
    mc.path_type = 1;
    std::vector<float> xs, ys;
    calc::def_move_path(spec, xs, ys);
    store_path(calc::kSlotForcePath1, xs, ys);
  }
  // A replayed or recorded dialogue defines the path again the next time: its radius is kept
  // aside and cleared once the run is over (the run itself needs it).
  mc.fc_radius_old = mp.fc_radius;
  if (replaying) {
    if (writing) mc.fc_radius_old = 0.0f;
    mc.path_new = 1;
  }
  if (force_path().count == 0) return false;
  mc.path_type = 1;
  int answer = kAnswerNo;
  choice_dialog(kLdlqSecondPathQuestion, kChoiceNoYes, answer);
  if (answer != kAnswerYes) return true;
  const float kept = mp.fc_radius;
  if (!picked_circle(calc::kSlotForcePath2, kLdlqSecondCirclePrompt)) second_path().count = 0;
  mp.fc_radius = kept;
  calc::PathSlot& one = force_path();
  calc::PathSlot& two = second_path();
  if (two.count > 0 && one.count == 0) return false;
  if (two.count > 0 && one.count > 0 &&
      calc::ident_exchange_paths(one.x[0], one.y[0], two.x[0], two.y[0]))
    std::swap(one, two);
  return true;
}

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
  if (c.coord_system == kCoordPolar) {
    if (mc.rotation_flag == 0) {
      mc.rotation_flag = 1;
      mc.path_new = 1;
    }
    mc.path_type = 1;
  } else {
    mc.path_type = 1;
    if (c.coord_system == 0) {
      mc.path_type = 0;
      mc.rotation_flag = 0;
      mc.path_new = 1;
    }
  }
  mc.first_cur = 0.0f;
  mc.last_cur = 1.0f;
  mc.current_source = kExcitShapes;
  write_mess_at(23, 1, 0, std::string(75, ' '));
  write_mess_at(24, 1, 0, std::string(75, ' '));

  if (mc.path_new == 1 && force_path().count > 0 && mp.fc_radius != 0.0f &&
      mc.fc_radius_old != 0.0f)
    mc.path_new = 0;
  int path_mode = 1;
  int writing = 0, replaying = 0, log_unit = 0, log_count = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_count);
  if (replaying != 0) {
    if (mc.fc_radius_old == 0.0f) mc.path_new = 1;
    if (mp.fc_radius != 0.0f) path_mode = -1;
  }
  // The path options mark a new path when none is on record.
  input_path_mode(path_mode, force_path().count);
  if (replaying == 0) {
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
  if (mc.path_new == 0) {
    for (calc::PathSlot* p : {&force_path(), &second_path()})
      for (int k = 0; p->count > 1 && k < p->count - 1; ++k) {
        const auto at = static_cast<std::size_t>(k);
        model::draw_line_col(p->x[at], p->y[at], p->x[at], p->y[at], 1);
      }
  }
  {
    float skew = mp.skew_angle;
    int term = 0, status = 0;
    msk::mskreal("SKEW", 2, skew, 0, term, status);
    msk::mskreal("SKEW", msk::kEditShow, skew, 0, term, status);
  }

  if (!linear) {
    if (!rotating_path(replaying != 0, writing != 0)) return false;
  } else if (mc.path_new == 1) {
    polyline_path(kLdlqLinearPathPrompt);
  }
  if (force_path().count <= 2) return false;

  store_macro_values(v);
  calc::LdlqRun run;
  run.current = v.current;
  run.option = 1;
  run.beta0 = v.d_offset;
  run.winding_count = preview.geometry_count;
  run.loss_flag = loss_flag;
  run.name1 = std::string(40, ' ');
  run.name2 = std::string(40, ' ');
  run.name3 = std::string(53, ' ');
  run.message_len = static_cast<int>(message.size() > 0 ? message.size() : 80);
  run.message = message;
  calc::LdlqServices services;
  services.save_model = [] { return store::save_wrkbuf(); };
  services.multi.save_undo = store::save_wrkbuf_tmp;
  services.multi.save_temp = store::save_wrkbuf_tmp_new;
  services.multi.protocol = protocol;
  services.ident.save_temp = store::save_wrkbuf_tmp;
  services.ident.save_temp_new = store::save_wrkbuf_tmp_new;
  services.ident.save_model_file = [] { return store::save_wrkbuf(); };
  services.ident.protocol = protocol;
  qsl::model_magnets(services.magnet_count, services.remanence);
  if (hooks.identify) {
    hooks.identify(run, services);
  } else {
    calc::calc_ldlq(run, services);
  }
  message = run.message;
  if (linear_kept_radius_clear(linear, replaying != 0, writing != 0)) mp.fc_radius = 0.0f;
  if (!trimmed(run.message).empty() && (run.error != 0 || (run.status > 0 && run.status != 119)))
    write_mess(trimmed(run.message));
  ldlq_hand_over(hooks);
  return true;
}

}  // namespace quelm::ui
