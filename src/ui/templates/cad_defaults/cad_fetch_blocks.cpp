// The mechanism every block of the parameter fetch shares.
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"

#include <cmath>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/materials/magnet_defaults.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_records.h"
#include "model/windings/coil_centres.h"
#include "model/windings/end_wind_leak.h"

namespace quelm::ui::cad_defaults {

namespace {

model::CadParamTable& tables() { return *state().model.cad_params; }

// Planes count from 1 as the parameter lines do, the arrays from 0. A k of 0 wraps to the largest
// size_t, so the at() in the accessors below rejects it instead of reading a neighbour.
std::size_t plane(int k) { return static_cast<std::size_t>(k - 1); }

}  // namespace

// Just the plane number is range-checked in these accessors. `cell` indexes the plane directly, so
// it has to be set to a valid cell before a block runs.
float FetchCall::value(int k) const { return tables().value.at(plane(k))[cell]; }
float FetchCall::gvalue(int k) const { return tables().gvalue.at(plane(k))[cell]; }
std::int32_t FetchCall::ivalue(int k) const { return tables().ivalue.at(plane(k))[cell]; }

void FetchCall::set_title(std::string_view word) {
  if (title_len > 0) title = blank_pad(word, static_cast<std::size_t>(title_len));
}

void FetchCall::copy_par() {
  for (int k = 1; k <= static_cast<int>(par.size()); ++k) p(k) = value(k);
}

void FetchCall::copy_stored() {
  copy_par();
  // The size of gpar bounds this loop for ipar too, so ipar needs at least as many places.
  for (int k = 1; k <= static_cast<int>(gpar.size()); ++k) {
    g(k) = gvalue(k);
    i(k) = ivalue(k);
  }
}

void FetchCall::clear() {
  par.fill(0.0f);
  gpar.fill(0.0f);
  ipar.fill(0);
}

void FetchCall::blank_labels() {
  if (labels_len <= 0) return;
  for (std::string& label : labels) label = blank_pad("", static_cast<std::size_t>(labels_len));
}

// A template's block takes its own name without a record lookup. A further name is accepted only
// when template_name is the record's first name and that further name takes the template's dialog
// set.
bool FetchBlock::matches(std::string_view macro) const {
  if (template_name != nullptr) {
    if (macro == template_name) return true;
    const model::TemplateRecord* r = model::find_template_record(template_name);
    if (r == nullptr || r->name() != template_name) return false;
    const model::TemplatePlace* p = r->place(macro);
    return p != nullptr && p->dialog_set == model::DialogSet::Template;
  }
  // Names compare on their first 15 characters, trimmed, so a longer name in a block table still
  // matches a macro name cut to 15.
  for (const char* n : names) {
    if (n != nullptr && trimmed(std::string_view(n).substr(0, 15)) == macro) return true;
  }
  return false;
}

std::span<const model::TemplateField> FetchBlock::fields() const {
  if (template_name == nullptr) return {};
  const model::TemplateRecord* r = model::find_template_record(template_name);
  if (r == nullptr || r->place(template_name)->dialog_set != model::DialogSet::Template) return {};
  return r->fields;
}

bool leakage_segments(FetchCall& call) {
  const MachineParam& m = *state().base.machine;
  // The negated test sends a radius that is not a number down the same path as 0.
  if (!(std::fabs(m.fc_radius) > 0.0f)) {
    call.p(1) = 1.0f;
    call.p(2) = 2.0f;
    return false;
  }
  int status = 0;
  model::calc_coil_centres(m.fc_radius, status);
  // A model without coil sides has no segment count to divide out: one segment.
  call.p(1) = m.num_coil_sides > 0
                  ? static_cast<float>(m.tot_num_slot * m.num_wdg_layers / m.num_coil_sides)
                  : 1.0f;
  call.p(2) = static_cast<float>(m.npols_gen);
  return true;
}

// The result is the second of the three outputs. It starts at 0, which is returned when the
// calculation leaves it unwritten.
float end_winding_inductance() {
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f;
  int status = 0;
  std::string message;
  // The request makes slot 31 the current macro slot; a fetch only reads the value.
  const int slot = control().model_part_idx;
  model::calc_end_wind_leak(r1, r2, r3, status, message);
  control().model_part_idx = slot;
  return r2;
}

void own_name_title(FetchCall& call, bool) { call.set_title(call.name); }

// Later writes win: zeroing, field starts, par list, single par values, remanence, counts, gpar
// values, then `derive`. If `par` gives par(2) = 5 and `par_at` holds {2, 7}, par(2) ends as 7.
// Kind None returns at once, so `derive` does not run either.
void write_default_set(const FetchBlock& block, FetchCall& call) {
  if (block.kind == SetKind::None) return;
  if (block.kind == SetKind::Cleared) call.clear();
  for (const model::TemplateField& f : block.fields()) {
    if (!f.has_start()) continue;
    if (f.place == model::FieldPlace::Par) call.p(f.index) = f.start;
    if (f.place == model::FieldPlace::Gpar) call.g(f.index) = f.start;
    if (f.place == model::FieldPlace::Ipar) call.i(f.index) = static_cast<std::int32_t>(f.start);
  }
  for (std::size_t k = 0; k < block.par.size(); ++k) call.par.at(k) = block.par[k];
  for (const IndexValue& v : block.par_at) call.p(v.index) = v.value;
  if (block.remanence_at > 0) call.p(block.remanence_at) = state().model.magnet->remanence;
  // The INT32_MIN marker, unlike 0, lets a set write a count of 0 on purpose.
  for (int k = 1; k <= 2; ++k) {
    const std::int32_t count = block.counts[static_cast<std::size_t>(k - 1)];
    if (count != kNotWritten) call.i(k) = count;
  }
  for (const IndexValue& v : block.gpar_at) call.g(v.index) = v.value;
  if (block.derive != nullptr) block.derive(call);
}

void run_block(const FetchBlock& block, FetchCall& call) {
  if (const char* title = block.title != nullptr ? block.title : block.template_name)
    call.set_title(title);
  bool stored = false;
  // `decide` takes precedence over `test`. With neither, `stored` stays false and the default set
  // is written.
  if (block.decide != nullptr) {
    stored = block.decide(call);
  } else if (block.test > 0) {
    stored = call.value(block.test) > 0.0f;  // not a number is not above 0
  }
  if (!stored) {
    write_default_set(block, call);
  } else if (block.copy == Copy::Par) {
    call.copy_par();
  } else if (block.copy == Copy::ParCounts) {
    call.copy_par();
    for (int k = 1; k <= 3; ++k) {
      call.g(k) = call.gvalue(k);
      call.i(k) = call.ivalue(k);
    }
  } else if (block.copy == Copy::All) {
    call.copy_stored();
  }
  // Copy::Nothing has written no values by this point, so on the stored branch such a block
  // depends on this step. The step can also replace the title set above.
  if (block.then != nullptr) block.then(call, stored);
}

}  // namespace quelm::ui::cad_defaults
