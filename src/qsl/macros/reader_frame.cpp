// The steps of the template reader frame.
#include "qsl/macros/reader_frame.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/solver/solver_control.h"
#include "model/chains/chain_limits.h"
#include "model/chains/ndchn_line.h"
#include "model/templates/param_text_catalogue.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/tpl_param_cells.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/runtime/qsl_var_api.h"
#include "qsl/runtime/script_file_finders.h"
#include "store/buffers/work_buffers.h"

namespace quelm::qsl {

namespace {

model::TplParamRec& cells() { return *state().model.tpl_params; }

std::size_t at(int index) { return static_cast<std::size_t>(index - 1); }

// The value of a read into its place of the argument record or a curve buffer.
void place_value(const VarRead& r, float value, const std::string& text, ReaderCall& call,
                 ReadValues& v) {
  switch (r.place) {
    case Place::None:
      break;
    case Place::Par:
      call.par.at(at(r.index)) = value;
      break;
    case Place::Gpar:
      call.gpar.at(at(r.index)) = value;
      break;
    case Place::Ipar:
      call.ipar.at(at(r.index)) = qsl_trunc(value);
      break;
    case Place::Curve1:
      v.curve_1 = text;
      break;
    case Place::Curve2:
      v.curve_2 = text;
      break;
  }
}

// The lengths that no parameter line labels in millimetres: the star-shaft height of JOCH_WELLE.
constexpr std::string_view kUnlabelledLengths[] = {"m.JW_hSW2"};
// The counts of what the templates lay round the machine or in a slot: slots, poles, holes,
// winding layers, magnets and the slots of JOCH_WELLE.
constexpr std::string_view kPartCounts[] = {
    "m.tot_num_sl",    "m.num_sl_gen", "m.num_poles", "m.npols_gen",     "m.tot_num_holes",
    "m.num_holes_gen", "m.num_holes",  "m.num_layer", "m.magn_num",      "m.circle_num",
    "m.st_ma_num",     "m.ro_ma_num",  "m.slot_num",  "m.JW_tnSlotsJW2",
};
// The counts of the nodes of one chain.
constexpr std::string_view kChainNodeCounts[] = {"m.num_nodes"};
// The relative node distances of the templates.
constexpr std::string_view kRelativeNodeDistances[] = {"m.nodedist"};

bool listed(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A length in millimetres: the parameter lines give the variable (or the name it is kept or
// described under) the unit "mm" ("Deg; mm" for the angle or length of a rotating or a linear
// machine), or it is one of the few they do not label.
bool is_length(const VarRead& r) {
  for (std::string_view name : {r.name, r.alias, r.cell}) {
    if (name.empty()) continue;
    const std::string unit = model::catalogue_unit(name);
    if (unit == "mm" || unit == "Deg; mm" || unit == "Deg;mm") return true;
  }
  return listed(kUnlabelledLengths, r.name);
}

// The value of a variable the script gave, checked against what the model can hold before any
// of the part is laid: a length within the model's extent, a count of slots, poles or layers
// within the nodes the model holds, the nodes of a chain within one chain, a relative node
// distance within its bound. A value beyond them ends the script with the variable's name.
void check_model_limits(const VarRead& r, double value) {
  std::string message;
  int status = 0;
  if (listed(kChainNodeCounts, r.name)) {
    status = model::check_chain_nodes(r.name, value, message);
  } else if (listed(kRelativeNodeDistances, r.name)) {
    status = model::check_relative_node_distance(r.name, value, message);
  } else if (listed(kPartCounts, r.name)) {
    status = model::check_part_count(r.name, value, message);
  } else if (is_length(r)) {
    status = model::check_part_length(r.name, value / 1000.0, value, "mm", message);
  }
  if (status != 0) qsl_error_f("pre_models(), " + message);
}

const model::TplCell* cell_of(const VarRead& r) {
  if (r.local || r.kind == ReadKind::Text) return nullptr;
  const model::TplCell* c = model::find_tpl_cell(r.cell.empty() ? r.name : r.cell);
  // Every variable a reader keeps has its cell: a table row without one is a fault of the table.
  if (c == nullptr) throw std::logic_error("no cell of the template parameter record for " +
                                           std::string(r.name));
  return c;
}

}  // namespace

BatchModeScope::BatchModeScope() : saved_(control().batch_mode) { control().batch_mode = 1; }
BatchModeScope::~BatchModeScope() { control().batch_mode = saved_; }

void ReaderCall::say(std::string_view text) const {
  if (message_len > 0) message = blank_pad(text, static_cast<std::size_t>(message_len));
}

void ReaderCall::fail(std::string_view text) const {
  status = 1;
  say(text);
}

float ReadValues::of(std::string_view name) const {
  for (std::size_t i = 0; i < reads.size() && i < kMax; ++i)
    if (reads[i].name == name) return value[i];
  return 0.0f;
}

bool ReadValues::has(std::string_view name) const {
  for (std::size_t i = 0; i < reads.size() && i < kMax; ++i)
    if (reads[i].name == name) return found[i];
  return false;
}

ReadValues read_variables(std::span<const VarRead> reads, ReaderCall& call) {
  ReadValues v;
  v.reads = reads;
  if (reads.size() > ReadValues::kMax) throw std::logic_error("reader list too long");
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const VarRead& r = reads[i];
    const model::TplCell* cell = cell_of(r);
    std::string text;
    float value = r.preset;
    int status = 0;
    switch (r.kind) {
      case ReadKind::Real:
        if (r.soft) {
          if (cell != nullptr) model::set_tpl_cell(*cell, r.preset);
          qsl_getfloat_soft(r.name, value, status);
        } else if (!r.alias.empty()) {
          qsl_getfloat_soft(r.name, value, status);
          if (status != 0) qsl_getfloat_soft(r.alias, value, status);
          if (status != 0) qsl_getfloat(r.name, value, status);
        } else {
          qsl_getfloat(r.name, value, status);
        }
        if (status == 0) check_model_limits(r, value);
        break;
      case ReadKind::Integer: {
        // Read as a real and truncated as the integer reads truncate, so that a count beyond
        // the model is refused with the value the script gave.
        float given = r.preset;
        if (r.soft) {
          if (cell != nullptr) model::set_tpl_cell(*cell, r.preset);
          qsl_getfloat_soft(r.name, given, status);
        } else if (!r.alias.empty()) {
          qsl_getfloat_soft(r.name, given, status);
          if (status != 0) qsl_getfloat_soft(r.alias, given, status);
          if (status != 0) qsl_getfloat(r.name, given, status);
        } else {
          qsl_getfloat(r.name, given, status);
        }
        if (status == 0) check_model_limits(r, given);
        value = static_cast<float>(qsl_trunc(given));
        break;
      }
      case ReadKind::Text:
        text = blank_pad(r.soft ? "dummy" : "", kCurveNameLength);
        if (r.soft) {
          qsl_getstring_soft(r.name, text, status, kCurveNameLength);
        } else {
          qsl_getstring(r.name, text, status, kCurveNameLength);
        }
        break;
    }
    v.found[i] = status == 0;
    v.value[i] = value;
    if (cell != nullptr) model::set_tpl_cell(*cell, value);
    place_value(r, value, text, call, v);
  }
  return v;
}

float read_real(std::string_view name) {
  float v = 0.0f;
  int status = 0;
  qsl_getfloat(name, v, status);
  return v;
}

float read_real_soft(std::string_view name, float preset, bool* found) {
  int status = 0;
  qsl_getfloat_soft(name, preset, status);
  if (found != nullptr) *found = status == 0;
  return preset;
}

void pole_counts_from_gpar(const ReadValues&, ReaderCall& call) {
  call.ipar[0] = model::nint(call.gpar[0]);
  call.ipar[1] = model::nint(call.gpar[1]);
}

bool is_dummy(std::string_view name) { return FixedText<kCurveNameLength>(name) == "dummy"; }

bool lookup_curve_file(std::string_view buffer, std::int32_t& key, ReaderCall& call,
                       std::string_view missing_text) {
  key = 0;
  if (is_dummy(buffer)) return false;
  std::string found, finder_message;
  int status = 0;
  std::int32_t curve = 0;
  find_mc_file(trimmed(buffer), found, curve, status, finder_message, 80);
  if (status == 0) {
    key = curve;
    control().nonlin_flag = 1;
    state().calc.solver->maxit = model::nint(state().calc.fe_contr->num_nonl_it);
    return true;
  }
  // A curve file that is not there is no error: the part is built of linear iron. The
  // warning goes to the script log too, so that a batch run shows it.
  const std::string shown(missing_text.empty() ? trimmed(finder_message) : missing_text);
  call.say(shown);
  write_mess(shown);
  qsl_warning_f((missing_text.empty() ? std::string("mc-file not found") : shown) + ": " +
                std::string(trimmed(buffer)) + " (" + std::string(trimmed(finder_message)) + ")");
  call.status = 0;
  if (control().nonlin_flag == 0) state().calc.solver->maxit = 1;
  return false;
}

void record_reader(std::string_view history_name, int slot, int planes, const ReaderCall& call) {
  if (slot < 1 || slot > model::kHistorySlots) return;
  model::CadParamHistory::Slot& s = state().model.cad_history->slot(slot);
  s.name = history_name;
  s.group = call.group;
  s.entry = call.entry;
  if (call.group < 1 || call.group > model::kCadGroups || call.entry < 1 ||
      call.entry > model::kCadEntries)
    return;
  model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(call.group, call.entry);
  for (int p = 0; p < planes && p < 30; ++p) t.value.at(static_cast<std::size_t>(p))[cell] = call.par.at(static_cast<std::size_t>(p));
  for (std::size_t i = 0; i < 3; ++i) {
    t.gvalue[i][cell] = call.gpar[i];
    t.ivalue[i][cell] = call.ipar[i];
  }
}

namespace {

// Whether the detail of a bound ("m.slot_height = 0 mm, above 0 mm") is of one of the fields
// the refusal is about; any detail is when it names none.
bool detail_of(const ReaderRefusal& refusal, std::string_view detail) {
  bool named = false;
  for (std::string_view field : refusal.fields) {
    if (field.empty()) continue;
    named = true;
    if (detail.starts_with(field) && detail.substr(field.size()).starts_with(" = ")) return true;
  }
  return !named;
}

// A refusal of the reader in the template's own words, with the field, its value and the bound
// of the template's record after them: a bound of a field the refusal is about, not another
// value's that happens to be wrong as well.
std::string refused_by_field(model::TemplateRoutine routine, const ReaderRefusal& refusal,
                             const ReaderCall& call) {
  const std::string own(refusal.text);
  const model::TemplateBounds* record = model::template_bounds(routine);
  if (record == nullptr) return own;
  const model::TplModelSides sides = model::tpl_model_sides();
  const std::string detail =
      model::tpl_bounds_detail(*record, model::TplCall{call.par, call.gpar, call.ipar, sides, routine});
  if (detail.empty() || !detail_of(refusal, detail)) return own;
  return model::tpl_own_text_with(own, detail);
}

// A reader that names its record takes the record's name, first place, fields and routine.
TemplateReader with_record(const TemplateReader& reader) {
  if (reader.record.empty()) return reader;
  const model::TemplateRecord* rec = model::find_template_record(reader.record);
  if (rec == nullptr)
    throw std::logic_error("no template record named " + std::string(reader.record));
  TemplateReader r = reader;
  r.history_name = rec->name();
  r.group = rec->places.front().group;
  r.entry = rec->places.front().entry;
  r.reads = rec->fields;
  r.routine = rec->routine;
  return r;
}

}  // namespace

void run_template_reader(const TemplateReader& table_reader, ReaderCall& call) {
  const TemplateReader reader = with_record(table_reader);
  call.status = 0;
  call.say("");
  call.group = reader.group;
  call.entry = reader.entry;
  if (!reader.slot_after_curves) control().model_part_idx = reader.slot;

  const ReadValues v = read_variables(reader.reads, call);
  model::TplParamRec& rec = cells();
  if (reader.clear_keys) {
    rec.mcvkey_yoke = 0;
    rec.mcvkey_word = 0;
    // A part whose reader names no wedge curve has linear wedges, whatever an earlier one had.
    rec.mcvkey_wedge = 0;
  }
  call.ipar[2] = 0;  // ierr
  call.status = 0;   // a soft read that found nothing is no failure

  if (reader.prepare != nullptr) reader.prepare(v, call);
  if (reader.check != nullptr) {
    const ReaderRefusal refusal = reader.check(v);
    if (!refusal.empty()) {
      call.fail(refused_by_field(reader.routine, refusal, call));
      return;
    }
  }

  if (reader.curves == CurveLookup::Iron || reader.curves == CurveLookup::IronAndWedge) {
    std::int32_t key = 0;
    const bool found = lookup_curve_file(v.curve_1, key, call);
    rec.mcvkey_yoke = key;
    rec.mcvkey_word = key;
    if (found && reader.save_after_curve) store::save_wrkbuf_tmp_new();
  }
  if (reader.curves == CurveLookup::IronOnly) lookup_curve_file(v.curve_1, rec.mcvkey_yoke, call);
  if (reader.curves == CurveLookup::IronThenShaft) {
    // "dummy" is linear iron: no key an earlier part left stays behind for this one.
    rec.mcvkey_yoke = 0;
    rec.mcvkey_mshaft = 0;
    if (!is_dummy(v.curve_1)) {
      lookup_curve_file(v.curve_1, rec.mcvkey_yoke, call);
      if (!is_dummy(v.curve_2)) lookup_curve_file(v.curve_2, rec.mcvkey_mshaft, call, {});
    }
  }
  // The templates that take the iron curve of the control words take this reader's.
  if (reader.curves != CurveLookup::None)
    control().ctrl_word_block.set_integer(kWordCurveKey, rec.mcvkey_yoke);
  if (reader.slot_after_curves) control().model_part_idx = reader.slot;
  if (reader.curves == CurveLookup::IronAndWedge && !is_dummy(v.curve_2)) {
    std::int32_t key = 0;
    const bool found = lookup_curve_file(v.curve_2, key, call);
    rec.mcvkey_wedge = key;
    if (found && reader.save_after_curve) store::save_wrkbuf_tmp_new();
  }

  record_reader(reader.history_name, reader.slot, reader.value_planes, call);
  if (reader.before_template != nullptr) reader.before_template(v, call);
  // The band a template lays is meshed in the air-gap order of the FE control data.
  state().model.templates->airgap_order = state().calc.fe_contr->el_order_ag;
  if (reader.routine != nullptr)
    model::run_template(reader.routine, call.par, call.gpar, call.ipar, call.status);
  if (reader.after_template != nullptr) reader.after_template(v, call);
}

ReaderRefusal airgap_not_negative(const ReadValues& v) {
  if (v.of("m.airgap") < 0.0f) return {"m.airgap must not be negative", "m.airgap"};
  return {};
}

}  // namespace quelm::qsl
