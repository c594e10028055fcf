#include "calc/pmdesign/pm_dimensions.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "model/draw/hardcopy.h"
#include "model/draw/winding_drawing.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "calc/pmdesign/pm_design_file.h"
#include "calc/pmdesign/pm_param_sets.h"
#include "calc/pmdesign/pm_program_files.h"
#include "calc/pmdesign/pm_sizing.h"

namespace quelm::calc {

namespace pm_dimensions_run {
namespace {

constexpr int kOwnGroup = 10, kOwnEntry = 7;
constexpr int kContrGroup = 6, kContrEntry = 7;
constexpr std::size_t kNameLength = 1023;

struct ContrRow {
  const char* text;
  float value;
};

// The FE control data the model is to be built and calculated with.
constexpr ContrRow kFeControl[] = {
    {"Limit demagnetisa > 0:[%]Hc,<0:[kA/m] m.hc_min", 95.0f},
    {"Hc-copy:Name:auto:0,intact:1, none:-1 m.con_hdcopy", 0.0f},
    {"Max Induction [T] in colorgradation   m.b_max", 2.4f},
    {"Min Induction [T] in colorgradation   m.b_min", 0.0f},
    {"Calcul. FE-Loss  > 0: yes, 0: no      m.calc_fe_loss", 1.0f},
    {"Evaluate force density > 0: yes, 0:no m.eval_force", 0.0f},
    {"Draw Graphics :> 0: yes, 0:  no       m.allow_draw", 1.0f},
    {"F-Lines: 1: small, 2: medium, 3:thick m.fline_dens", 1.0f},
    {"Number of Field-lines:      < 100 > 2 m.num_flines", 20.0f},
    {"Name bch-file in Logfile:> 0:yes,0:no m.name_bch_log", 0.0f},
    {"Step size move: r/ph:[degr], x/y:[mm] m.st_size_move", 0.0f},
    {"Number of nonlinear Iterations   < 99 m.num_nonl_it", 1.0f},
    {"Permeability mode:>0:restore,0:actual m.perm_mode", 0.0f},
    {"Rel. Permeability error < 0.1     [%] m.error_perm", 0.02f},
    {"Allow Demagnetisation:= 1:yes,= 0:no  m.allow_demagn", 0.0f},
    {"Use Nov 07 nl. method:= 1:yes,= 0:no  m.nov07", 0.0f},
    {"El. order in air gap: lin=1: quadr=2  m.el_order_ag", 1.0f},
    {"Export parameters in script: yes > 0  m.export_scrpt", 1.0f},
};

model::CadParamTable& tables() { return *state().model.cad_params; }
model::ScriptExportState& script() { return state().model.templates->script_export; }

void store_own_values(const model::TplPar& par) {
  const std::size_t cell = model::CadParamTable::cell(kOwnGroup, kOwnEntry);
  for (std::size_t k = 0; k < par.size(); ++k) tables().value[k][cell] = par[k];
}

// The FE control data stored in its data sheet and written as the first block of the model
// script.
void fe_control_block(std::string_view model_name, const PmDesignServices& services) {
  model::ScriptExportState& x = script();
  x.script_recording = 1;
  const std::size_t cell = model::CadParamTable::cell(kContrGroup, kContrEntry);
  for (std::size_t k = 0; k < 30; ++k) {
    const bool set = k < std::size(kFeControl);
    tables().value[k][cell] = set ? kFeControl[k].value : 0.0f;
    tables().param_line[k][cell] = set ? kFeControl[k].text : "";
  }
  x.fe_block_switch = 1;
  services.script_block(kContrGroup, kContrEntry, model_name, std::string(kNameLength, ' '));
  x.fe_block_switch = 0;
}

void reset_switches() {
  model::ScriptExportState& x = script();
  x.script_unit = 0;
  x.script_recording = 0;
  x.fe_block_switch = 0;
}

// A new file for the writer; a message naming it when it cannot be made.
int create(const std::string& name) {
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  if (unit <= 0) model::message_ok_unless_script(" File " + name + " cannot be created! ");
  return unit;
}

void close(int& unit) { io::file_close_keep(unit); }

// The files of one design, in their order; false when one could not be made (no further
// file is written then).
bool write_files(const PmDesign& d, std::string_view model_name,
                 const PmDesignServices& services) {
  int unit = create(kPmDesignFile);
  if (unit <= 0) return false;
  write_design_head(unit, d);
  PmSetResult sets;
  if (pm_write_param_sets(d, model_name, sets, services) != 0) {
    // The design file would hold the lines of a set that was not read: it is not kept.
    std::string name;
    io::file_close(unit, name, 0, io::kModeNew);
    return false;
  }
  write_design_sections(unit, d, sets.lamination, sets.magnet);
  write_design_report(unit, d);
  close(unit);

  unit = create(pm_program_file_name(model_name, ".ein"));
  if (unit <= 0) return false;
  write_tavex_data(unit, d);
  write_magnet_script_block(unit, d, services);
  close(unit);

  unit = create(pm_program_file_name(model_name, ".SDA"));
  if (unit <= 0) return false;
  write_veltor_data(unit, d);
  close(unit);
  write_winding_set(d, model_name, services);
  return true;
}

}  // namespace
}  // namespace pm_dimensions_run

std::string pm_program_file_name(std::string_view model_name, std::string_view extension) {
  const std::string name = blank_pad(model_name, 1023);
  return name.substr(0, static_cast<std::size_t>(std::max(trim_len(name), 1))) +
         std::string(extension);
}

bool pm_size_machine(const model::TplPar& par, PmDesign& d) {
  bool silent = false;
  return pm_check_inputs(par, d, silent) && pm_slot_checks(d) && pm_main_dimensions(d);
}

void pm_dimensions(model::TplPar& par, model::TplGpar& gpar, model::TplIpar& ipar, int& ierr,
                   const PmDesignServices& services) {
  namespace r = pm_dimensions_run;
  const model::TplPar kept = par;
  r::store_own_values(par);
  ierr = 1;
  PmDesign d;
  bool silent = false;
  if (!pm_check_inputs(par, d, silent)) return;
  // Nothing is written before the design passes its checks: the model script begins with the
  // FE control block of a machine that was sized.
  if (!pm_slot_checks(d) || !pm_main_dimensions(d)) return;
  const std::string model_name = model::get_model_name(1023);
  r::fe_control_block(model_name, services);
  const bool ok = r::write_files(d, model_name, services);
  par = kept;
  r::reset_switches();
  if (!ok) return;
  gpar[0] = 4.0f;
  gpar[1] = 1.0f;
  gpar[2] = 0.0f;
  ipar[0] = 0;
  ipar[1] = 0;
  ierr = 0;
}

}  // namespace quelm::calc
