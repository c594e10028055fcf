// The frame of the template mask front end: the stores into the macro tables before and after
// the routine, the template state of a new model, the temporary model of a repeated template
// run, the data-sheet step and the history record.
#include "ui/templates/template_dispatch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_node_chains.h"
#include "model/draw/picture_management.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "store/buffers/work_buffers.h"
#include "ui/templates/data_sheet_step.h"
#include "ui/templates/dispatch_table.h"

namespace quelm::ui {

namespace {

using model::CadParamHistory;
using model::CadParamTable;

constexpr std::size_t kTableLineLength = 53;
constexpr std::size_t kLabelLength = 38;  // the rest of the 40-character label stays blank
constexpr int kCountPlanes = 10;
constexpr int kCountLines = 3;  // count text lines kept per macro

CadParamTable& tables() { return *state().model.cad_params; }
model::TemplateState& front() { return *state().model.templates; }

// The names whose run must not bring back the model of the temporary buffer: data sheets and
// winding generators change data, not the geometry.
constexpr std::string_view kModelKeepers[] = {
    "FE-contr-data", "Gen_winding", "GEN_CMM_WDG",  "FE-Losses-1", "FE-Losses-2",
    "CU-Losses-1",   "CU-Losses-2", "Magnet-data", "conduct-data"};

bool keeps_model(const FixedText<15>& name) {
  for (std::string_view n : kModelKeepers)
    if (name == n) return true;
  return false;
}

// The mask's values into the tables of the macro: value planes, labels (38 characters of the
// line) and text lines 1..30, real and integer planes 1..counts, count text lines 1..3.
void store_mask_values(int group, int entry, const DispatchCall& c, int counts) {
  if (!is_macro_place(group, entry)) return;
  CadParamTable& t = tables();
  const std::size_t cell = CadParamTable::cell(group, entry);
  for (std::size_t p = 0; p < c.par.size(); ++p) {
    const std::string line = blank_pad(c.texts.lines[p], kTableLineLength);
    t.value[p][cell] = c.par[p];
    t.param_label[p][cell] = first_chars(line, kLabelLength);
    t.param_line[p][cell] = line;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(counts); ++i) {
    t.gvalue[i][cell] = c.gpar[i];
    t.ivalue[i][cell] = c.ipar[i];
    if (i < kCountLines) t.further_lines[i][cell] = c.texts.count_lines[i];
  }
}

// The template state of a new model: markers, region table, air-gap step, results and the
// whole history ("--" texts, zero numbers). The key of the last template goes too, unless
// `keep_key`.
void reset_template_state(bool keep_key) {
  if (!keep_key) front().last_tpl_key = {0, 0};
  model::TplGeomState& tpl = model::ndchn_state().tpl;
  tpl.stator_rotor_present = {0, 0};
  tpl.airgap_angle_step = 0.0f;
  front().tpl_result_flag = 0;
  state().base.machine->fc_radius = 0.0f;
  model::TplEntryList& list = *state().model.tpl_entries;
  list.n_high = 0;
  for (model::TplEntryList::Entry& e : list.entries) {
    e.x = 0.0f;
    e.y = 0.0f;
    e.codes = {0, 1, 0, 0, 0};  // kind, flag, three words
    e.name.blank();
  }
  for (CadParamHistory::Slot& s : state().model.cad_history->slots) {
    s.name = "--";
    s.group = 0;
    s.entry = 0;
    s.text = "--";
    s.text_1 = "--";
    s.text_2 = "--";
    for (std::size_t i = 0; i < kCountLines; ++i) {
      s.count_labels[i] = "--";
      s.reals[i] = 0.0f;
      s.ints[i] = 0;
    }
    for (std::size_t p = 0; p < s.labels.size(); ++p) {
      s.labels[p] = "--";
      s.values[p] = 0.0f;
    }
  }
}

// What names the run in its slot: place, macro name, run name, heading, history text, and the
// values with their labels (40 characters of each line).
void record_run_texts(CadParamHistory::Slot& s, const DispatchCall& c) {
  s.group = c.group;
  s.entry = c.entry;
  s.name = c.name.view();
  s.text = c.texts.script_name;
  s.text_2 = c.texts.history_text;
  s.text_1 = c.texts.heading;
  for (std::size_t p = 0; p < s.values.size(); ++p) {
    s.values[p] = c.par[p];
    s.labels[p] = c.texts.lines[p];
  }
}

// The slot that the run left open, for a slot of the history and a place of the tables.
bool open_slot(int& k, const DispatchCall& c) {
  if (k < 1) return false;
  if (k > model::kHistorySlots || !is_macro_place(c.group, c.entry) || !c.place_kept()) {
    k = 0;  // nothing to record under
    return false;
  }
  return true;
}

// The history record of slot `model_part_idx`, which is closed afterwards.
void record_history(const DispatchCall& c) {
  int& k = control().model_part_idx;
  if (!open_slot(k, c)) return;
  front().tpl_recorded_flag = -1;
  CadParamHistory::Slot& s = state().model.cad_history->slot(k);
  record_run_texts(s, c);
  CadParamTable& t = tables();
  const std::size_t cell = CadParamTable::cell(c.group, c.entry);
  for (std::size_t i = 0; i < kCountLines; ++i) {
    s.reals[i] = c.gpar[i];
    s.ints[i] = c.ipar[i];
    s.count_labels[i] = c.texts.count_lines[i];
    t.further_lines[i][cell] = c.texts.count_lines[i];
    t.gvalue[i][cell] = c.gpar[i];
    t.ivalue[i][cell] = c.ipar[i];
  }
  k = 0;
}

// After a calculation name: the second store with all count planes, and the record. The
// winding generator keeps no counts in its tables.
void epilogue_calculation(const DispatchCall& c) {
  if (c.place_kept()) store_mask_values(c.group, c.entry, c, kCountPlanes);
  if (c.name == "Gen_winding" && is_macro_place(c.group, c.entry) && c.place_kept()) {
    CadParamTable& t = tables();
    const std::size_t cell = CadParamTable::cell(c.group, c.entry);
    for (std::size_t i = 0; i < kCountPlanes; ++i) {
      t.gvalue[i][cell] = 0.0f;
      t.ivalue[i][cell] = 0;
    }
    for (std::size_t i = 0; i < kCountLines; ++i) t.further_lines[i][cell].blank();
  }
  record_history(c);
}

// After a template: the second store, the coil reference points and the force path radius kept
// for the winding, and the record. colourgrd only keeps its first store.
void epilogue_template(const DispatchCall& c) {
  if (c.name == "colourgrd") return;
  if (c.place_kept()) store_mask_values(c.group, c.entry, c, kCountLines);
  const model::CoilRefPoints& ref = model::windings().coil_ref_points;
  front().coil_ref_copy_x = ref.x;
  front().coil_ref_copy_y = ref.y;
  front().wdg_shift_radius = state().base.machine->fc_radius;
  record_history(c);
}

// Before a template with node chains: a second run of the same template starts again from the
// temporary model buffer; an (almost) empty model starts a new template state.
void prepare_template_model(const DispatchCall& c, int chains_before) {
  if (!(c.group <= 9 || c.group == 17) || control().ndchn_with_nodes == 0) return;
  if (!keeps_model(c.name)) {
    const std::array<std::int32_t, 2> key{c.group, c.entry};
    if (front().last_tpl_key == key) store::rest_wrkbuf_tmp_new();
    model::redraw_pictures();
    front().last_tpl_key = key;
  }
  if (model::get_numnc() <= 1 || chains_before <= 1) reset_template_state(true);
}

}  // namespace

void pre_record_history(DispatchCall& call) {
  int& k = control().model_part_idx;
  if (!open_slot(k, call)) return;
  record_run_texts(state().model.cad_history->slot(k), call);
}

void makro_dispatch(int& group, int& entry, TplPar& par, TplGpar& gpar, TplIpar& ipar,
                    int& ierr, MaskTexts& texts) {
  model::int_param_text(group, entry, texts.count_lines, par, texts.line_len);
  front().mc_attach_count = 1;
  FixedText<15> name;
  if (is_macro_place(group, entry)) name = tables().name(group, entry);
  DispatchCall call{group, entry, par, gpar, ipar, ierr, texts, name};
  call.group_at_call = group;
  call.entry_at_call = entry;

  if (model::get_numnc() <= 1) reset_template_state(false);
  refresh_file_name(texts);
  store_mask_values(group, entry, call, kCountLines);
  control().model_part_idx = 0;

  if (const DispatchRow* row = find_dispatch_row(DispatchStep::Calculation, name, group)) {
    run_dispatch_row(*row, call);
    if (row->calc_set) {
      epilogue_calculation(call);
      return;
    }
  }

  const int chains_before = model::get_numnc();
  if (name == "Magnet_BG" && front().magnet_bg_state == 0) {
    store::rest_wrkbuf_tmp_new();
    model::redraw_pictures();
  }
  prepare_template_model(call, chains_before);

  // The data-sheet step: a data sheet takes the mask's values into the program's data.
  ierr = 1;
  control().model_part_idx = 0;
  makro_data_sheet(group, entry, par, gpar, ipar, ierr);
  ierr = 0;

  if (const DispatchRow* row = find_dispatch_row(DispatchStep::Template, name, group)) {
    if (!run_dispatch_row(*row, call)) return;
  }
  epilogue_template(call);
}

}  // namespace quelm::ui
