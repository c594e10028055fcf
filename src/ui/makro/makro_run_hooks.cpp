/*
 * Connects the design macro builds of calc/makro to the user interface. A build asks for buffer
 * copies, template choices, template runs and a current density through a record of callbacks, and
 * that record is filled here. The entries without a path select a design file first, the others
 * hand their path straight to the build. The interactive choice menus leave their values in the
 * shared macro state and the template run reads them from there, so a choice has to come before
 * the run that uses it.
 */
#include "ui/makro/makro_run_hooks.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/makro/makro_asyn.h"
#include "calc/makro/makro_auto.h"
#include "calc/makro/makro_auto_state.h"
#include "io/files/file_units.h"
#include "qsl/backends/lua_excitation.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/buffers/work_buffers.h"
#include "ui/files/file_select_menus.h"
#include "ui/files/param_file_export.h"
#include "ui/makro/makro_auto_menus.h"
#include "ui/templates/slot_param_dialog.h"
#include "ui/templates/template_dispatch.h"

namespace quelm::ui {

namespace makro_run_hooks_detail {
namespace {

constexpr int kLabelLength = 40;

// The menus take the call record by value, so an item or status they change does not come back
// through `c`; the chosen values travel in the shared choice record.
void choose(const calc::MakroChoice& choice, calc::MakroMenuCall& c) {
  using calc::MakroPart;
  switch (choice.part) {
    case MakroPart::RotorMagnet: makro_auto_magnet_menu(c, choice.rotor, choice.layer_switch); break;
    case MakroPart::RotorSlots: makro_auto_rotor_menu(c, choice.rotor, choice.layer_switch); break;
    case MakroPart::RotorWinding: makro_auto_rotor_wdg_menu(c, choice.rotor); break;
    case MakroPart::StatorMagnet: makro_auto_stator_magnet_menu(c, choice.stator); break;
    case MakroPart::Stator: makro_auto_stator_menu(c, choice.stator); break;
  }
}

// The block file read back as the template dialog's parameter set, the chosen values and the
// proposal's counts forced onto it and written again; with `build` the template runs through
// the template front end with the set's labels.
int run_template(const calc::MakroTemplateRun& job) {
  int group = job.group, entry = job.entry;
  SlotParamSet set;
  set.dim_label_len = set.count_label_len = kLabelLength;
  int unit = 0;
  io::file_open(job.file, io::kFormText, io::kModeOld, unit);
  // A failed open ends the run before anything is written, so the block file stays as it was.
  if (unit <= 0) return calc::kMakroTemplateUnreadable;
  store::slot_param_data(store::kSlotRead, group, entry, unit, set);
  std::string closed;
  io::file_close(unit, closed, 1, io::kModeOld);

  const auto& choice = calc::makro_auto_state().choice.p;
  // Only the first 15 dimensions can be forced, and only by a positive choice: a choice of 0
  // against 12.5 in the file keeps 12.5, a choice of 14 replaces it.
  for (std::size_t i = 0; i < 15; ++i)
    if (choice[i] > 0.0f && choice[i] != set.dims[i]) set.dims[i] = choice[i];
  if (set.counts[0] != job.count) set.counts[0] = job.count;
  if (set.counts[1] != job.generate) set.counts[1] = job.generate;

  // The set goes back to the same path before `build` is looked at, so a run that does not build
  // still leaves the chosen values in the file.
  io::file_open(job.file, io::kFormText, io::kModeNew, unit);
  if (unit > 0) {
    store::slot_param_data(store::kSlotWrite, group, entry, unit, set);
    io::file_close(unit, closed, 1, io::kModeNew);
  }
  if (!job.build) return calc::kMakroTemplateBuilt;

  MaskTexts texts;
  texts.line_len = kLabelLength;
  // Labels the set does not have become blank lines of the full 40 characters, matching
  // `line_len`.
  for (std::size_t k = 0; k < texts.lines.size(); ++k)
    texts.lines[k] = blank_pad(k < set.dim_labels.size() ? set.dim_labels[k] : "", kLabelLength);
  for (std::size_t k = 0; k < texts.count_lines.size(); ++k)
    texts.count_lines[k] =
        blank_pad(k < set.count_labels.size() ? set.count_labels[k] : "", kLabelLength);
  texts.history_text = std::string(40, ' ');
  texts.script_name = std::string(255, ' ');
  texts.heading = blank_pad(set.heading, 40);
  // Working copies: whatever the dispatch does to its arguments, the job and the set stay as they
  // were written.
  int g = group, e = entry, ierr = 0;
  model::TplPar par = set.dims;
  model::TplGpar gp = set.count_values;
  model::TplIpar ip = set.counts;
  makro_dispatch(g, e, par, gp, ip, ierr, texts);
  return ierr;
}

void write_gw_auto_set(const model::TplPar& par, const model::TplIpar& ipar) {
  SlotParamSet set;
  set.dims = par;
  set.counts = ipar;
  set.title = blank_pad(" Eingabe fuer GWStator_auto", 255);
  // The path is relative, so the file's place depends on the working directory of the run.
  std::string path = "./GW_STATOR_AUTO.GWA";
  int status = 0;
  read_coord_file(path, 10, 5, set, status);
}

// The design file of a macro row: ".dat", existing files; blank when none was chosen.
std::string chosen_design_file() {
  std::string path;
  int open_mode = kMenuExistingOnly, status = 1;
  file_select_menu1(path, "dat", "dat", 3, 2, open_mode, 0, status);
  // Any status but 0 counts as no choice, whatever `path` holds; callers take the empty string as
  // the sign to stop.
  if (status != 0) return {};
  return std::string(trimmed(path));
}

}  // namespace
}  // namespace makro_run_hooks_detail

calc::MakroRunServices makro_run_services() {
  using namespace makro_run_hooks_detail;  // NOLINT(google-build-using-namespace)
  // The callbacks capture nothing, so a fresh record for each build costs no shared state.
  calc::MakroRunServices io;
  io.save_tmp = [] { store::save_wrkbuf_tmp(); };
  io.save_tmp_new = [] { store::save_wrkbuf_tmp_new(); };
  io.choose = choose;
  io.run_template = run_template;
  io.write_gw_auto_set = write_gw_auto_set;
  io.se_density = qsl::lua_def_currdens_se;
  return io;
}

MakroOutcome makro_auto_run(const std::string& path) {
  return calc::build_makro_auto(path, makro_run_services());
}

MakroOutcome makro_auto() {
  const std::string path = makro_run_hooks_detail::chosen_design_file();
  if (path.empty()) return {};
  return makro_auto_run(path);
}

MakroOutcome makro_asyn_build(const std::string& path) {
  return calc::build_makro_asyn(path, makro_run_services());
}

MakroOutcome makro_asyn() {
  const std::string path = makro_run_hooks_detail::chosen_design_file();
  if (path.empty()) return {};
  return makro_asyn_build(path);
}

}  // namespace quelm::ui
