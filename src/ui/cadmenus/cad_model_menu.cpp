#include "ui/stagemenus/field_stage_menu.h"
#include "ui/cadmenus/cad_model_menu.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/solver/solver_control.h"
#include "calc/multirun/move_steps.h"
#include "model/airgap/airgap_join.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/db/model_scans.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/text_bar.h"
#include "model/regions/magnet_scan.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/script_export_state.h"
#include "model/templates/template_state.h"
#include "model/windings/machine_data.h"
#include "model/windings/winding_tables.h"
#include "model/windings/poc_file.h"
#include "grf/view_state.h"
#include "io/files/model_file_state.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "ui/cadmenus/cad_submenus.h"
#include "ui/cadmenus/fast_calc_menu.h"
#include "ui/cadmenus/output_data_menu.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/data_sheet_step.h"
#include "ui/templates/dispatch_table.h"
#include "ui/templates/fem_slot_param.h"
#include "ui/templates/script_export.h"
#include "ui/templates/sp_rotor_entry.h"
#include "ui/wdleak_menu.h"
#include "ui/windings/cmm_file.h"
#include "ui/windings/winding_exchange.h"

namespace quelm::ui {

namespace cad_model_menu_detail {

constexpr const char* kMask = "MFCADPA1";
constexpr int kItems = 20;
constexpr int kItemWidth = 24;
constexpr int kItemAttr = 5;
constexpr int kRowWidth = 79;
constexpr const char* kWriting = " Writing Script file...";
constexpr const char* kWriteQuestion = " Write Script file ? ( Yes ) ";
constexpr double kMaxSkew = 60.0;

constexpr std::array<const char*, 8> kLabels = {
    "Number of Stator slots",   "Number of Poles",          "Simulate Number of Poles",
    "Simulate Number of Slots", "Number of Cogging periods", "Number of Skew-steps",
    "Skew-angle [Degr]",        "Skew-angle [Degr]"};

// The block of the basic model parameters, (20, 8) "basic_modpar".
constexpr std::array<const char*, 6> kBasicLines = {
    "Number of slots               (>= 1)  m.tot_num_slot",
    "Number of poles 2p            (>= 2)  m.num_poles",
    "Number of poles simulated     (>= 1)  m.npols_gen",
    "Number of slots in model              m.num_slots",
    "Effect. armature length          [mm] m.arm_length",
    "Radius air-gap center            [mm] m.fc_radius"};
constexpr int kBasicGroup = 20, kBasicEntry = 8;
constexpr int kConnectGroup = 16, kConnectEntry = 8;

MachineParam& machine() { return *state().base.machine; }
model::ScriptExportState& script() { return state().model.templates->script_export; }
model::TplGeomState& tpl() { return model::ndchn_state().tpl; }

std::string field(const char* stem, int k) { return std::string(stem) + std::to_string(k); }

void show_label(int k) {
  std::string text = kLabels[static_cast<std::size_t>(k - 1)];
  int term = 0, status = 0;
  msk::mskchar(field("TEXT", k), msk::kEditShow, text, 0, term, status);
}

void write_basic_block() {
  const MachineParam& m = machine();
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(kBasicGroup, kBasicEntry);
  const std::array<float, 6> values = {
      static_cast<float>(m.tot_num_slot), static_cast<float>(2 * m.num_pol_pair),
      static_cast<float>(m.npols_gen),    static_cast<float>(m.num_slots_gen),
      m.arm_length,                       m.fc_radius * 1000.0f};  // the stack in mm, the radius in m
  for (std::size_t k = 0; k < kBasicLines.size(); ++k) {
    t.param_line[k][cell] = kBasicLines[k];
    t.value[k][cell] = values[k];
  }
}

bool both_present() {
  const auto& present = tpl().stator_rotor_present;
  return present[0] != 0 && present[1] != 0;
}

void redraw_model() {
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
}

// The air-gap join; true when it succeeded (the join-pending flag is cleared by it).
bool join_models() {
  std::string message;
  int status = 0;
  model::join_airgap_models(message, status, 80, state().calc.fe_contr->el_order_ag);
  if (status != 0 && !trimmed(message).empty()) write_mess(message);
  return status == 0;
}

// The block of "connect_models" (16, 8), written once: a second join in the script would find
// the models joined already.
void connect_block(bool& written) {
  if (written || !cad_script_recording()) return;
  cad_script_block(kConnectGroup, kConnectEntry, 1);
  written = true;
}

// After the stator, rotor, magnet and user model items.
void join_after_part(int& joined_flag, bool& connect_written) {
  if (!both_present() || joined_flag != 0) return;
  redraw_model();
  if (!join_models()) return;
  joined_flag = 1;
  connect_block(connect_written);
}

bool macro_has_values(int group, int entry) {
  const model::CadParamTable& t = *state().model.cad_params;
  return !t.param_line[0][model::CadParamTable::cell(group, entry)].is_blank();
}

int new_model_word() { return model::get_numel() < 1 ? 1 : 0; }

// The first two coil reference points as the current pair of the winding input: those the
// templates left, else the first two of the stator's (or the rotor's) last slot part.
void current_coil_pair() {
  model::CoilRefPoints& refs = model::windings().coil_ref_points;
  if (refs.x[0] != 0.0f || refs.y[0] != 0.0f) return;
  const auto given = [](const model::CoilRefPoints::Block& b) { return b.x[0] != 0.0f || b.y[0] != 0.0f; };
  const model::CoilRefPoints::Block& b = given(refs.stator_block) ? refs.stator_block : refs.rotor_block;
  for (std::size_t k = 0; k < 2; ++k) refs.x[k] = b.x[k], refs.y[k] = b.y[k];
}

// The FE control data of the run in the table of "FE-contr-data" (6, 7), which the script
// header writes as its first block.
void load_fe_contr_block() {
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  CadLabels labels;
  std::string title;
  int g = 6, e = 7;
  get_cad_param(g, e, par, gpar, ipar, labels, 0, title, 0);
  makro_data_sheet(6, 7, par, gpar, ipar, 0);
}

void run_dialog(int group, int entry, int& mode, model::TplPar& par, model::TplGpar& gpar,
                model::TplIpar& ipar, int& status) {
  int g = group, e = entry;
  fem_slot_param(g, e, status, mode, par, gpar, ipar);
}

// The leakage macros of the WDLEAK choices 1 to 3: round coil heads (tooth coils), diamond
// coil heads (distributed windings), concentric coils (involute ends).
constexpr std::array<int, 3> kLeakEntries = {12, 11, 10};
constexpr int kWindingGroup = 13, kEvolLeakEntry = 10;

void not_available(const char* name) {
  int ierr = 0;
  routine_not_available(name, ierr);
}

}  // namespace cad_model_menu_detail

int winding_leakage_step(int& mode, model::TplPar& par, model::TplGpar& gpar,
                         model::TplIpar& ipar) {
  using namespace cad_model_menu_detail;
  int answer = kAnswerYes;
  choice_dialog(" Calculate End-Winding leakage inductance  ?", kChoiceNoYes, answer);
  if (answer != kAnswerYes) return 0;
  int choice = kWdleakNone;
  wdleak_menu(choice);
  int entry = 0;
  if (choice >= 1 && choice <= static_cast<int>(kLeakEntries.size())) {
    entry = kLeakEntries[static_cast<std::size_t>(choice - 1)];
    mode = kSlotParamPrepare;
    int status = 0;
    run_dialog(kWindingGroup, entry, mode, par, gpar, ipar, status);
  }
  msk::open_mask(kMask, 0);
  return entry;
}

MachineSection machine_section(int slots, int poles, int stored_poles) {
  MachineSection s;
  const int p = poles / 2;
  if (p < 1) return s;
  // The slots in the model follow from the poles simulated (n Q / 2p).
  int n = stored_poles;
  if (n > 1 && (slots * n) % (2 * p) == 0) {
    // the stored section holds whole slot periods
  } else if (slots % p == 0) {
    const int q = slots / p;
    n = q % 2 == 0 && q != 0 ? 1 : 2;
  } else if (slots % 2 == 1) {
    if (n == 0) n = 1;
  } else {
    int q = slots;
    n = 2 * p;
    while (q > 2 && q % 2 == 0 && n % 2 == 0) q /= 2, n /= 2;
    if (q == 2)
      while (n % 2 == 0) n /= 2;
  }
  s.poles = n;
  s.slots = n * slots / 2 / p;
  s.cogging_periods = calc::calc_lcm_steps(slots, p);
  return s;
}

double skew_angle_of(int cogging_periods, int steps) {
  if (cogging_periods == 0) return 0.0;
  double angle = 360.0 / cogging_periods;
  if (steps > 1) angle *= static_cast<double>(steps - 1) / steps;
  return angle > cad_model_menu_detail::kMaxSkew ? 0.0 : angle;
}

// The machine data panel as the machine data hold it: its labels and every value. Each pass of
// the menu shows it again on the mask it loads, so that it stands beside the menu after any
// dialog that put a mask of its own over it.
void show_machine_data() {
  using namespace cad_model_menu_detail;
  const MachineParam& m = machine();
  for (int k = 1; k <= 8; ++k) show_label(k);
  show_int_field("VAL_1", m.tot_num_slot);
  show_int_field("VAL_2", 2 * m.num_pol_pair);
  show_int_field("VAL_3", m.npols_gen);
  show_int_field("VAL_4", m.num_slots_gen);
  show_int_field("VAL_5", calc::calc_lcm_steps(m.tot_num_slot, m.num_pol_pair));
  show_int_field("VAL_6", m.nskew);
  show_real_field("VAL_7", m.skew_angle);
  show_real_field("VAL_8", m.skew_angle);
}

void machine_data_panel() {
  using namespace cad_model_menu_detail;
  MachineParam& m = machine();
  show_machine_data();
  int slots = m.tot_num_slot;
  edit_int_field("VAL_1", slots);
  m.tot_num_slot = slots;
  int poles = 2 * m.num_pol_pair;
  edit_int_field("VAL_2", poles);
  m.num_pol_pair = poles / 2;
  if (m.num_pol_pair < 1) return;
  MachineSection s = machine_section(slots, poles, m.npols_gen);
  int n = s.poles;
  edit_int_field("VAL_3", n);
  m.npols_gen = n;
  int in_model = n * slots / 2 / m.num_pol_pair;
  show_int_field("VAL_4", in_model);
  if (model::get_numel() <= 1) edit_int_field("VAL_4", in_model);
  m.num_slots_gen = in_model;
  s.cogging_periods = calc::calc_lcm_steps(slots, m.num_pol_pair);
  show_int_field("VAL_5", s.cogging_periods);
  int steps = 0;
  edit_int_field("VAL_6", steps);
  m.nskew = steps;
  float angle = static_cast<float>(skew_angle_of(s.cogging_periods, steps));
  show_real_field("VAL_7", angle);
  angle = 0.0f;
  edit_real_field("VAL_8", angle);
  show_real_field("VAL_7", angle);
  // The skew once more, as entered (not computed again).
  show_int_field("VAL_2", 2 * m.num_pol_pair);
  edit_int_field("VAL_6", steps);
  m.nskew = steps;
  edit_real_field("VAL_8", angle);
  show_real_field("VAL_7", angle);
  m.skew_angle = angle;
  write_basic_block();
}

namespace cad_model_menu_detail {

// One visit of the menu: the caller's selection words and the state its items share.
struct CadMenuRun {
  int& group;
  int& entry;
  int& previous_group;
  int& menu_item;
  int& previous_entry;
  int& winding_flag;
  int& joined_flag;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  int mode = kSlotParamPrepare;
  int status = 0;
  // The basic block is written before the first item recorded after "Write Script file".
  bool basic_written = true;
  bool connect_written = false;
  // No fast calculation and no simulation started: the join block ends the script.
  int no_fast_calc = 1;
};

// Entry: the basic block loaded, a model without stator and rotor starts from empty template
// values, the machine data cleared, the windings scanned and the machine data panel edited.
void enter_menu(CadMenuRun& r) {
  r.group = 1, r.entry = 1, r.menu_item = 1;
  r.winding_flag = 0, r.joined_flag = 0;
  model::calc_model_extents();
  script().script_recording = 0;
  script().script_fe_contr_pending = 1;
  makro_data_sheet(kBasicGroup, kBasicEntry, r.par, r.gpar, r.ipar, 0);
  MachineParam& m = machine();
  if (tpl().stator_rotor_present[0] == 0 && tpl().stator_rotor_present[1] == 0) {
    r.par.fill(0.0f);
    r.gpar.fill(0.0f);
    tpl().airgap_corners.clear();
    tpl().coil_ref_count = 0;
  }
  m.tot_num_slot = 0, m.num_pol_pair = 0, m.npols_gen = 0;
  if (m.fc_radius > 0.0f) control().coord_system = 2;
  tpl().airgap_join_pending = 1;
  {
    std::vector<std::int32_t> keys(200, 0);
    int num = 0, num_out = 0, exc = 0, nothing = 0, magnets = 0, regions = 0, status = 0;
    float current = 0.0f, radius = m.fc_radius;
    model::winding_geometry(keys, num, num_out, exc, current, nothing, magnets, regions, radius,
                            status);
  }
  msk::open_mask(kMask, 0);
  machine_data_panel();
}

// One pass of the menu up to the choice: the work buffer kept (the radius as it stands), the
// mask and its panel shown, and the item chosen (an item outside the menu is "Return").
int choose_item(CadMenuRun& r, const std::string& names) {
  MachineParam& m = machine();
  write_mess_at(23, 1, -kRowWidth, "");
  write_mess_at(24, 1, -kRowWidth, "");
  if (both_present()) r.winding_flag = 0, r.joined_flag = 0;
  r.menu_item = 1;
  if (m.num_pol_pair < 1 && control().batch_mode != 0) {
    int found = 0, status = 0;
    model::scan_se_magnets(found, status);
  }
  const float radius = m.fc_radius;
  store::save_wrkbuf_tmp();
  m.fc_radius = radius;
  msk::open_mask(kMask, 0);
  show_machine_data();
  tpl().tpl_lcm = calc::calc_lcm_steps(m.tot_num_slot, m.num_pol_pair);
  std::vector<int> table;
  msk::mskmenu_display(kItems, names, table);
  int term = 0;
  msk::mskmenu(kItems, names, table, kItemWidth, kItemAttr, r.menu_item, term);
  if (r.menu_item < 1 || r.menu_item > kItems) r.menu_item = kItems;
  return r.menu_item;
}

// "Write Script file": recording starts after Yes, with the FE control block loaded.
void item_script(CadMenuRun& r) {
  script().script_recording = 0;
  int answer = kAnswerYes;
  choice_dialog(kWriteQuestion, kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    script().script_recording = 1;
    write_mess_at(24, 1, 0, kWriting);
    r.basic_written = false;
    load_fe_contr_block();
  } else {
    write_mess_at(24, 1, -kRowWidth, "");
  }
}

// "Make Stator Slots", "Make Rotor  Slots", "Make Magnets" (items 2 to 4): the templates; the block of the template made last.
void item_template(CadMenuRun& r, int item) {
  r.group = item - 1, r.entry = 1;
  store::save_wrkbuf_tmp_new();
  const int kept = model::graphics_on();
  CadTemplateMenuCall c{r.entry, r.group, r.previous_group, r.previous_entry, r.mode,
                        r.par,   r.gpar,  r.ipar};
  int made = 0;
  if (item == 2) made = cad_stator_menu(c);
  if (item == 3) made = cad_rotor_menu(c);
  if (item == 4) made = cad_magnet_menu(c);
  redraw_model();
  model::draw_all_se(0);
  const auto& present = tpl().stator_rotor_present;
  const bool write = item == 2 ? (present[0] != 0 || present[1] != 0)
                               : item == 3 ? present[1] != 0 : true;
  // A visit that made none records nothing.
  if (write && made > 0) cad_script_block(r.group, r.entry, 1);
  join_after_part(r.joined_flag, r.connect_written);
  grf::view().graphics_on = kept;
}

// "Make Holes etc.".
void item_holes(CadMenuRun& r) {
  r.group = 4;
  store::save_wrkbuf_tmp_new();
  const int kept = model::graphics_on();
  int error = 0;
  holes_menu({r.menu_item, r.group, r.previous_group, r.previous_entry, r.mode, r.par, r.gpar,
              r.ipar, error});
  redraw_model();
  grf::view().graphics_on = kept;
}

// "Input Windings": the winding input from the coil reference points, its blocks and the end-winding
// leakage step.
void item_windings(CadMenuRun& r) {
  MachineParam& m = machine();
  r.group = 13, r.entry = 1, r.mode = kSlotParamPrepare;
  const int kept = model::graphics_on();
  current_coil_pair();
  const model::CoilRefPoints used = model::windings().coil_ref_points;
  r.par[11] = static_cast<float>(std::abs(m.wdg_gen_word));
  if (!cad_script_recording()) script().script_new_model = 0;
  std::string message;
  eximp_windings(kWidGenerate, 0, r.par, r.status, message);
  // The inputs accepted: a refused one (its dialog left without windings) is not recorded,
  // nor is what only follows windings made, so that the script replays what was done.
  int accepted = r.status == 0 ? 1 : 0;
  const auto& refs = model::windings().coil_ref_points;
  const bool second = refs.x[2] != 0.0f || refs.y[2] != 0.0f;
  if (r.status == 0 && second) {
    eximp_windings(kWidGenerate, 0, r.par, r.status, message);
    if (r.status == 0) ++accepted;
  }
  state().model.cad_params->value[11][model::CadParamTable::cell(13, 1)] = r.par[11];
  if (r.status == 0) {
    int count = 0;
    model::create_poc_file(count);
    r.winding_flag = 1;
  }
  msk::open_mask(kMask, 0);
  {
    // The winding input takes the pair up; its block names the coil sides it started
    // from, so that the script finds them again.
    model::CoilRefPoints& now = model::windings().coil_ref_points;
    const model::CoilRefPoints refs_kept = now;
    now.x = used.x, now.y = used.y;
    for (int k = 0; k < accepted; ++k) cad_script_block(13, 1, 0);
    now = refs_kept;
  }
  if (r.status != 0) {
    grf::view().graphics_on = kept;
    return;
  }
  // The end-winding leakage step: offered after a winding input that made the windings
  // (their coil sides are what the leakage models measure). The block of the leakage
  // model chosen takes the place of the involute one's; a block is written only once
  // its values are set (one without values would stop the script).
  const int leak_entry = winding_leakage_step(r.mode, r.par, r.gpar, r.ipar);
  const int leak_block = leak_entry != 0 ? leak_entry : kEvolLeakEntry;
  if (macro_has_values(kWindingGroup, leak_block)) cad_script_block(kWindingGroup, leak_block, 0);
  cad_script_block(13, 2, 0);
  grf::view().graphics_on = kept;
}

// "Material Parameter": the material macros, until the menu's return.
void item_materials(CadMenuRun& r) {
  r.group = 6;
  int picked = 1, ret = kMaterialMenuReturn;
  for (;;) {
    cad_material_menu(picked, ret);
    if (picked == ret) break;
    r.entry = picked, r.mode = kSlotParamPrepare;
    run_dialog(6, picked, r.mode, r.par, r.gpar, r.ipar, r.status);
    cad_script_block(6, picked, new_model_word());
    msk::open_mask(kMask, 0);
  }
}

// "FE-Contr Parameter": the FE control data.
void item_fe_control(CadMenuRun& r) {
  r.group = 6, r.entry = 7, r.mode = kSlotParamPrepare;
  run_dialog(6, 7, r.mode, r.par, r.gpar, r.ipar, r.status);
  msk::open_mask(kMask, 0);
  cad_script_block(6, 7, new_model_word());
}

// "Input B(H)-Curves": magnetisation curves picked on the model, a block per picked point.
void item_pick_curves(CadMenuRun& r) {
  if (model::get_numel() < 1) return;
  int key = 0;
  for (int pass = 0; pass < 100 && key != '.'; ++pass) {
    std::vector<float> xs, ys;
    std::string curve;
    int count = 0, pick_status = 0;
    pick_fe_material(xs, ys, curve, pick_status, key, count);
    if (pick_status != 1) break;
    if (cad_script_recording()) {
      model::CadParamTable& t = *state().model.cad_params;
      const std::size_t cell = model::CadParamTable::cell(20, 20);
      for (std::size_t k = 0; k < xs.size(); ++k) {
        t.value[0][cell] = xs[k] * 1000.0f;
        t.value[1][cell] = ys[k] * 1000.0f;
        r.group = 20, r.entry = 20;
        cad_script_block(20, 20, 0, curve);
      }
    }
    if (key == 0) break;  // nobody to pick further
  }
  msk::open_mask(kMask, 0);
}

// "User Model  1": the user models, until the menu's return.
void item_user_models(CadMenuRun& r) {
  r.group = 8;
  store::save_wrkbuf_tmp_new();
  int picked = 1, ret = kUserModelMenuReturn;
  for (;;) {
    cad_user_model_menu(picked, ret);
    if (picked == ret) break;
    r.entry = picked, r.mode = kSlotParamPrepare;
    run_dialog(8, picked, r.mode, r.par, r.gpar, r.ipar, r.status);
    store::save_wrkbuf_tmp_new();
    msk::open_mask(kMask, 0);
  }
}

// "User Model  2": the second user-model menu (its entry 8 the salient-pole rotor), then the join.
void item_user_models_2(CadMenuRun& r) {
  const int kept = model::graphics_on();
  r.group = 10;
  store::save_wrkbuf_tmp_new();
  int picked = 1, count = kUserModelMenuReturn;
  for (;;) {
    user_model2_menu(picked, count);
    if (picked == count) break;
    r.entry = picked;
    if (picked == 8) {
      std::string message;
      sp_rotor(r.status, message);
    } else {
      r.mode = kSlotParamPrepare;
      run_dialog(10, picked, r.mode, r.par, r.gpar, r.ipar, r.status);
      store::save_wrkbuf_tmp_new();
    }
    msk::open_mask(kMask, 0);
  }
  join_after_part(r.joined_flag, r.connect_written);
  grf::view().graphics_on = kept;
}

// "Fast Calculations 2": the motor simulations, the flux plot (19) and the region evaluation (18).
void item_motor_sim(CadMenuRun& r) {
  r.group = 15, r.mode = kSlotParamPrepare;
  int picked = 0, ret = kMotorSimMenuReturn;
  cad_motor_sim_menu(r.group, picked, ret);
  r.no_fast_calc = 0;
  if (picked != ret && picked >= 1 && picked <= 17) {
    run_dialog(r.group, picked, r.mode, r.par, r.gpar, r.ipar, r.status);
    cad_script_block(r.group, picked, 0);
  } else if (picked == 19) {
    cad_draw_field_lines();
    script().script_fe_contr_pending = 0;
    cad_script_block(20, 19, 0);
  } else if (picked == 18) {
    cad_colour_gradation();
    script().script_fe_contr_pending = 0;
    cad_script_block(20, 18, 0);
    msk::open_mask("MFCADPAU3", 0);
  }
  msk::open_mask(kMask, 0);
  r.menu_item = 1, r.group = 15, r.entry = 0;
}

// "Loss Calculation": the loss data sheet.
void item_losses(CadMenuRun& r) {
  r.group = 20, r.entry = 16, r.mode = kSlotParamPrepare;
  run_dialog(20, 16, r.mode, r.par, r.gpar, r.ipar, r.status);
  cad_script_block(20, 16, new_model_word());
  // The dialog's loss pick has shown the losses of the picked region on the loss page
  // (a pick ended without a point shows none); the message row of the picture is cleared.
  model::show_message_gr(22, 1, -1, "");
}

// "Fast Calculations 1".
void item_fast_calc(CadMenuRun& r) {
  r.group = 11, r.entry = 1;
  state().calc.multi_ctrl->num_move_pos = 0;
  fast_calc_menu(r.entry, r.group, r.mode, r.par, r.gpar, r.ipar);
  r.no_fast_calc = 0;
  redraw_model();
}

// "Field Calculations": the field stage.
void item_field(CadMenuRun& r) {
  r.previous_group = 0;
  {
    FieldStageWords words;
    int calc_flag = 0;
    fem_field(words, calc_flag);
  }
  if (cad_script_recording()) cad_script_block(20, 17, script().script_new_model);
  msk::open_mask(kMask, 0);
}

// "Input CM-Winding": the winding input of a coil-side (cmm) file and its blocks.
void item_cmm_windings(CadMenuRun& r) {
  const int kept = model::graphics_on();
  std::string message;
  eximp_windings(kWidGenerateCmm, 0, r.par, r.status, message);
  const auto& refs = model::windings().coil_ref_points;
  const bool second = refs.x[2] != 0.0f || refs.y[2] != 0.0f;
  if (r.status == 0 && second) eximp_windings(kWidGenerateCmm, 0, r.par, r.status, message);
  msk::open_mask(kMask, 0);
  if (r.status == 0) {
    int count = 0;
    create_cmm_file(count);
    r.winding_flag = 1;
  }
  // A refused input (its dialog left without windings) is not recorded: the script replays
  // what was done.
  if (cad_script_recording() && r.status == 0) {
    if (script().script_fe_contr_pending == 1) {
      cad_script_block(6, 7, 0);
      script().script_fe_contr_pending = 0;
    }
    cad_script_block(13, 3, 0);
    cad_script_block(13, 4, 0);
    cad_script_block(13, 6, 0);
  }
  grf::view().graphics_on = kept;
}

// "Output data".
void item_output(CadMenuRun& r) {
  r.group = kOutputGroup, r.entry = 0;
  cad_output_menu(r.entry, r.group);
  msk::open_mask(kMask, 0);
  r.menu_item = 1;
}

// "Output ascii file": the macro (11, 12).
void item_ascii_output(CadMenuRun& r) {
  r.group = 11, r.entry = 12, r.mode = kSlotParamPrepare;
  run_dialog(11, 12, r.mode, r.par, r.gpar, r.ipar, r.status);
  msk::open_mask(kMask, 0);
}

void run_item(CadMenuRun& r, int item) {
  switch (item) {
    case 1: item_script(r); break;
    case 2:
    case 3:
    case 4: item_template(r, item); break;
    case 5: item_holes(r); break;
    case 6: item_windings(r); break;
    case 7: item_materials(r); break;
    case 8: item_fe_control(r); break;
    case 9: item_pick_curves(r); break;
    case 10: item_user_models(r); break;
    case 11: item_user_models_2(r); break;
    case 12: item_motor_sim(r); break;
    case 13: item_losses(r); break;
    case 14: item_fast_calc(r); break;
    case 15: item_field(r); break;
    case 16: item_cmm_windings(r); break;
    case 17: item_output(r); break;
    case 18: item_ascii_output(r); break;
    default: break;
  }
}

// "UNDO" (item 19: the work buffer as the pass began) and "RETURN" (20): the model redrawn, a
// pending join made, the join block and the script's end written.
void leave_menu(CadMenuRun& r, int item) {
  if (item == 19) {
    const int kept = model::graphics_on();
    store::rest_wrkbuf_tmp();
    tpl().airgap_corners.clear();
    grf::view().graphics_on = kept;
  }
  redraw_model();
  if (tpl().airgap_join_pending == 1) join_models();
  if (both_present() && cad_script_recording() && r.no_fast_calc == 1) {
    connect_block(r.connect_written);
    script().script_fe_contr_pending = 0;
  }
  if (cad_script_recording()) write_cad_script_end(state().io.model_file->model_name);
}

}  // namespace cad_model_menu_detail

void cad_model_menu(int& group, int& entry, int& previous_group, int& menu_item,
                    int& previous_entry, int& winding_flag, int& joined_flag) {
  using namespace cad_model_menu_detail;
  CadMenuRun r{group, entry, previous_group, menu_item, previous_entry, winding_flag, joined_flag};
  enter_menu(r);
  const std::string names = [] {
    std::string n;
    for (int k = 1; k <= kItems; ++k) n += blank_pad("MG" + std::to_string(k), 6);
    return n;
  }();
  for (;;) {
    const int item = choose_item(r, names);
    if (cad_script_recording()) {
      write_mess_at(24, 1, 0, kWriting);
      if (!r.basic_written) {
        cad_script_block(kBasicGroup, kBasicEntry, 1);
        r.basic_written = true;
      }
    }
    if (item >= 12 && item <= 15 && tpl().airgap_join_pending == 1) join_models();
    r.status = 0;
    run_item(r, item);
    if (item == 19 || item == 20) {
      leave_menu(r, item);
      return;
    }
  }
}

}  // namespace quelm::ui
