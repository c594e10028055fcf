// The parameter fetch: the frame shared by every macro's block. The blocks are tables, one per
// family of macros (cad_defaults/); the data sheets and the end-winding tail follow them.
#include "ui/templates/cad_param_fetch.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "base/control_state.h"
#include "base/fixed_text.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/data_sheet_step.h"

namespace quelm::ui {

namespace {

using cad_defaults::FetchCall;

constexpr std::array<std::string_view, 7> kFetchDataSheets = {
    "FE-Losses-1", "FE-Losses-2", "CU-Losses-1", "CU-Losses-2",
    "Magnet-data", "conduct-data", "FE-contr-data"};
constexpr std::array<std::string_view, 4> kEndWindingTail = {"PM-Syn1S", "PM-Syn2S",
                                                             "PM-Syn3S", "cal_i_beta"};

// The place of FE-contr-data in the macro tables.
constexpr int kFeContrGroup = 6, kFeContrEntry = 7;

// The program runs unattended for the life of the scope, and as before on every way out.
class Unattended {
 public:
  Unattended() : saved_(state().base.control->batch_mode) { state().base.control->batch_mode = 1; }
  ~Unattended() { state().base.control->batch_mode = saved_; }
  Unattended(const Unattended&) = delete;
  Unattended& operator=(const Unattended&) = delete;

 private:
  int saved_;
};

bool one_of(std::string_view name, std::span<const std::string_view> names) {
  for (std::string_view n : names) {
    if (n == name) return true;
  }
  return false;
}

// A data sheet always hands out the model's current values and keeps them as its stored set,
// with the catalogue lines fetched at the start.
void data_sheet_step(FetchCall& call, const model::ParamLines& lines) {
  makro_data_sheet(call.group, call.entry, call.par, call.gpar, call.ipar, 0);
  model::CadParamTable& t = *state().model.cad_params;
  for (std::size_t k = 0; k < call.par.size(); ++k) {
    t.param_line[k][call.cell] = lines[k];
    t.param_label[k][call.cell] = first_chars(lines[k], 40);
    t.value[k][call.cell] = call.par[k];
  }
}

// The end-winding inductance of the PM synchronous-machine sets: stored (not 0), or from the
// windings.
void end_winding_tail(FetchCall& call) {
  const float stored = call.value(8);
  call.p(8) = stored != 0.0f ? stored : cad_defaults::end_winding_inductance();
}

}  // namespace

void get_cad_param(int& group, int& entry, model::TplPar& par, model::TplGpar& gpar,
                   model::TplIpar& ipar, CadLabels& labels, int labels_len, std::string& title,
                   int title_len) {
  if (title_len > 0) title = blank_pad("", static_cast<std::size_t>(title_len));
  // A place outside the catalogue's 20 x 20 is not fetched.
  if (group < 1 || entry < 1) return;
  if (group > 20) {
    group = 20;
    return;
  }
  if (entry > 20) {
    entry = 20;
    return;
  }
  model::ParamLines lines;
  std::string heading;
  int nlines = 0;
  model::input_text(group, entry, lines, heading, nlines, 53, 40);
  ipar[9] = nlines;

  const std::string name(state().model.cad_params->name(group, entry).text());
  FetchCall call{.group = group,
                 .entry = entry,
                 .cell = model::CadParamTable::cell(group, entry),
                 .name = name,
                 .par = par,
                 .gpar = gpar,
                 .ipar = ipar,
                 .labels = labels,
                 .labels_len = labels_len,
                 .title = title,
                 .title_len = title_len};
  if (name.empty()) return;
  for (auto table : {cad_defaults::rotor_blocks(), cad_defaults::stator_blocks(),
                     cad_defaults::magnet_blocks(), cad_defaults::calc_blocks(),
                     cad_defaults::machine_blocks()}) {
    for (const cad_defaults::FetchBlock& block : table) {
      if (block.matches(name)) cad_defaults::run_block(block, call);
    }
  }
  if (one_of(name, kFetchDataSheets)) data_sheet_step(call, lines);
  if (one_of(name, kEndWindingTail)) end_winding_tail(call);
}

void establish_fe_contr_data() {
  if (state().base.control->fe_contr_flag != 0) return;
  const Unattended unattended;
  int group = kFeContrGroup, entry = kFeContrEntry;
  model::TplPar par{};
  model::TplGpar gpar{};
  model::TplIpar ipar{};
  CadLabels labels;
  std::string title;
  get_cad_param(group, entry, par, gpar, ipar, labels, 0, title, 0);
}

}  // namespace quelm::ui
