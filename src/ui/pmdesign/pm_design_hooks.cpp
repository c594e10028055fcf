#include "ui/pmdesign/pm_design_hooks.h"

#include <cstddef>
#include <string>

#include "base/text_helpers.h"
#include "calc/pmdesign/pm_dimensions.h"
#include "qsl/runtime/qsl_output.h"
#include "ui/files/param_file_export.h"
#include "ui/templates/script_export.h"
#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui {

namespace pm_design_hooks {
namespace {

constexpr std::size_t kLabelLength = 100;

void script_block(int group, int entry, std::string_view model_name, std::string_view file_text) {
  int g = group, e = entry;
  write_cad_param_data_script(g, e, model_name, file_text);
}

}  // namespace
}  // namespace pm_design_hooks

calc::PmDesignServices pm_design_services() {
  calc::PmDesignServices io;
  io.save_set = pm_save_set;
  io.script_block = pm_design_hooks::script_block;
  io.trace = qsl::qsl_output;
  return io;
}

void pm_dimensions(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr) {
  calc::pm_dimensions(par, gpar, ipar, ierr, pm_design_services());
}

void pm_save_set(const calc::PmParamSet& s, std::string& path, std::string_view heading) {
  namespace h = pm_design_hooks;
  SlotParamSet set;
  set.pair = {s.group, s.entry};
  set.counts[0] = s.count1;
  set.counts[1] = s.count2;
  set.counts[2] = s.count2;
  set.dim_label_len = static_cast<int>(h::kLabelLength);
  for (std::size_t k = 0; k < 15; ++k) {
    set.dims[k] = s.values[k];
    set.dim_labels[k] = blank_pad(s.labels[k], h::kLabelLength);
  }
  for (std::size_t k = 15; k < set.dim_labels.size(); ++k)
    set.dim_labels[k] = std::string(h::kLabelLength, ' ');
  set.heading = blank_pad(heading, static_cast<std::size_t>(set.heading_len));
  set.note = blank_pad(s.title, static_cast<std::size_t>(set.note_len));
  set.title = std::string(static_cast<std::size_t>(set.title_len), ' ');
  int status = 0;
  read_coord_file(path, s.group, s.entry, set, status);
}

}  // namespace quelm::ui
