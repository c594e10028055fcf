// The parameter set that the template dialog shows for a macro: the stored values of a macro
// recorded in the first history slots, the stored set of `get_cad_param`, or a cleared set.
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "base/fixed_text.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui {

namespace slot_param_dialog {
namespace {

using Name = FixedText<15>;

constexpr std::string_view kSlotHeading = "CAD by slot parameters: ";
constexpr int kRecordedSlots = 5;
// The macro tables keep this many count lines; from_tables gives the later counts a blank label.
constexpr std::size_t kStoredCountLines = 3;

bool one_of(const Name& name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (name == n) return true;
  return false;
}

// The calculation macros handled first.
bool in_first_list(const Name& n) {
  // These names never take the recorded values: with the switch off they start from a cleared set
  // even when a history slot holds them. Each one also stands in loaded_at_end, so with the switch
  // on the final load still reaches them.
  return one_of(n, {"pm_syn_mot", "pm_syn_linmot", "torq_calc", "torq_calc_cur", "cogg_calc",
                    "cogg_calc_cur", "time_step", "ld_lq_fast", "ld_lq_f_cur", "psd_psq_fast",
                    "mult_cal_fast", "mult_cal_f_cur", "cal_i_beta", "id_iq_iden"});
}

// The macros loaded from the tables at the end.
bool loaded_at_end(const Name& n) {
  return one_of(n, {"pm_syn_mot", "pm_syn_linmot", "torq_calc_cur", "torq_calc", "cogg_calc",
                    "cogg_calc_cur", "time_step", "DEMCRV_BR", "DEMCRV", "MAGCRV", "ld_lq_fast",
                    "ld_lq_f_cur", "psd_psq_fast", "mult_cal_fast", "mult_cal_f_cur",
                    "pm_sym_loss", "gen_out_file", "cal_i_beta", "id_iq_iden"});
}

bool in_tables(int group, int entry) {
  return group >= 1 && group <= model::kCadGroups && entry >= 1 && entry <= model::kCadEntries;
}

// A macro counts as recorded when one of the first history slots holds its place.
bool recorded(int group, int entry) {
  // Slots count from 1, and a place held only by slot 6 or later is not recorded. A reset slot has
  // group 0 and entry 0, which cannot match a place that passed in_tables.
  model::CadParamHistory& h = *state().model.cad_history;
  for (int k = 1; k <= kRecordedSlots; ++k)
    if (h.slot(k).group == group && h.slot(k).entry == entry) return true;
  return false;
}

std::string padded(std::string_view text, int length) {
  // A negative length would become a huge size_t in the cast, so it is taken as 0.
  return blank_pad(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

// The stored set of `get_cad_param`, with the first three count labels.
void load(int& group, int& entry, SlotParamSet& set) {
  // The labels travel through a CadLabels copy and are written back after the call, so count
  // labels beyond its size stay as they were.
  CadLabels labels;
  for (std::size_t k = 0; k < labels.size(); ++k) labels[k] = set.count_labels[k];
  get_cad_param(group, entry, set.dims, set.count_values, set.counts, labels, set.count_label_len,
                set.heading, set.heading_len);
  for (std::size_t k = 0; k < labels.size(); ++k) set.count_labels[k] = labels[k];
}

void name_the_set(SlotParamSet& set) {
  set.title = padded(state().io.model_file->model_name, set.title_len);
  set.heading = padded(kSlotHeading, set.heading_len);
  set.pair = {1, 1};
}

void clear(SlotParamSet& set) {
  set.dims.fill(0.0f);
  // With a label length of 0 or less the dimension labels are left untouched.
  if (set.dim_label_len > 0)
    for (std::string& l : set.dim_labels) l = padded("", set.dim_label_len);
  set.count_values.fill(0.0f);
  set.counts.fill(0);
  set.counts[0] = set.counts[1] = 1;
  name_the_set(set);
}

// The values and labels kept in the macro tables.
void from_tables(int group, int entry, SlotParamSet& set) {
  const model::CadParamTable& t = *state().model.cad_params;
  const std::size_t cell = model::CadParamTable::cell(group, entry);
  for (std::size_t k = 0; k < set.counts.size(); ++k) {
    set.count_values[k] = t.gvalue[k][cell];
    set.counts[k] = t.ivalue[k][cell];
    const std::string_view line = k < kStoredCountLines ? t.further_lines[k][cell].view() : "";
    set.count_labels[k] = padded(line, set.count_label_len);
  }
  for (std::size_t i = 0; i < set.dims.size(); ++i) {
    set.dims[i] = t.value[i][cell];
    set.dim_labels[i] = padded(t.param_label[i][cell].view(), set.dim_label_len);
  }
}

}  // namespace
}  // namespace slot_param_dialog

void assemble_dialog_set(int& group, int& entry, SlotParamSet& set) {
  namespace d = slot_param_dialog;
  store::slot_param_labels(group, entry, set);
  if (!d::in_tables(group, entry)) return;
  // Read before any load, which may change group and entry; the choices below keep following the
  // macro that was asked for.
  const d::Name name = state().model.cad_params->name(group, entry);
  const bool switch_on = state().model.templates->calc_param_switch == 1;
  const bool multi_calc = name == "multi_calc";

  enum class Path { Clear, Table, Final };
  // Final means neither clearing nor reading the tables: with the switch on, a macro outside both
  // name lists keeps the values the caller passed in, and only its count labels are refreshed.
  Path path = Path::Final;
  if (multi_calc) {
    if (switch_on) {
      d::load(group, entry, set);
      return;
    }
    path = Path::Clear;
  } else if (d::in_first_list(name)) {
    path = switch_on ? Path::Final : Path::Clear;
  } else if (!switch_on) {
    path = d::recorded(group, entry) ? Path::Table : Path::Clear;
  }

  if (path == Path::Clear) {
    d::clear(set);
    // The order matters: clearing after the load would wipe what it fetched.
    d::load(group, entry, set);
  } else if (path == Path::Table) {
    d::from_tables(group, entry, set);
    // A first dimension of exactly 0 is read as an empty table entry, and the stored set is
    // fetched instead. Title, heading and pair are set after this load, so they replace what it
    // left there.
    if (set.dims[0] == 0.0f) d::load(group, entry, set);
    d::name_the_set(set);
    set.dims[29] = 0.0f;
  }
  // multi_calc and pm_syn_mot get one more load and leave here; without the return pm_syn_mot,
  // which is also in loaded_at_end, would be loaded a third time.
  if (path != Path::Final && (multi_calc || name == "pm_syn_mot")) {
    d::load(group, entry, set);
    return;
  }
  if (d::loaded_at_end(name)) d::load(group, entry, set);
}

}  // namespace quelm::ui
