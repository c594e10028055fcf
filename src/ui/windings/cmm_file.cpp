/*
 * Writes the cmm-file in two layouts that end in the same three tail values. The interactive
 * writer has the windings selected, asks the values one after another, stores them in the shared
 * machine parameters and the history slot, and lists the saved winding keys. The script writer
 * asks no values: it takes pole pairs and skew as it finds them in the same shared parameters, and
 * adds an angle per winding. Both propose a name that holds the pole count, pass it through the
 * output dialog and write once the file has opened.
 */
#include "ui/windings/cmm_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_table.h"
#include "model/windings/cadfe_mask.h"
#include "model/windings/phase_axes.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"

namespace quelm::ui {

namespace cmm_file_detail {

constexpr const char* kNoWindings = " This model has no windings ";
constexpr int kHistorySlot = 18;

const std::array<std::string, 10> kLegend = {
    " Number of Poles 2p", " Rot-Motor:  0.0", " Skew angle [Deg]",
    " No of skew steps:> 0:finite, 0:infinite", " Current shape: trapezoid,sinus, cosinus",
    " ( trapezoid = 0", "   sinus   = 2", "    cosinus = 3", "    rect3   = 1",
    "    rect6   = 4 )"};

std::string proposed_name() {
  return std::string(kCurrentDir) + io::output_stem() +
         ".cmm";
}

// Reads the shared pole pairs, so the interactive writer must store the number entered before it
// builds the file name: 2 pole pairs give 4.
int poles() { return 2 * state().base.machine->num_pol_pair; }

// The unit starts at -1, and both callers take a negative unit as a failed open and write nothing.
int open_new(const std::string& name) {
  int unit = -1;
  io::file_open(name, io::kFormText, io::kModeNew, unit);
  return unit;
}


// The period is an argument, but skew and skew steps come from the shared machine parameters,
// which must be set before the call. The order of the three values is part of the file layout.
void write_tail(int unit, float period) {
  const MachineParam& mp = *state().base.machine;
  io::write_list(unit, period);
  io::write_list(unit, mp.skew_angle);
  io::write_list(unit, mp.nskew);
}

void record_history(const std::array<float, 5>& v) {
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kHistorySlot);
  control().model_part_idx = kHistorySlot;
  h.name = "GEN_CMM";
  h.group = 13;
  h.entry = 4;
  h.labels[0].blank();
  for (std::size_t i = 0; i < kLegend.size(); ++i) h.labels[i + 1] = kLegend[i];
  h.values.fill(0.0f);
  // Label 0 and value 0 stay empty, so the entries shift by one: the pole number v[0] goes to
  // values[1] and the current shape v[4] to values[5].
  for (std::size_t i = 0; i < v.size(); ++i) h.values[i + 1] = v[i];
}

}  // namespace cmm_file_detail

using namespace cmm_file_detail;  // NOLINT(google-build-using-namespace)

void create_cmm_file(int& num_windings) {
  model::KeepModelName keep;
  num_windings = model::get_numwb();
  if (num_windings == 0) {
    write_mess_at(23, 1, 0, kNoWindings);
    return;
  }
  int machine_type = 0;
  model::select_windings(machine_type, 1, 1);

  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // The skew is cleared before the questions, so a call that ends at the pole number leaves zero
  // skew in the shared parameters.
  mp.skew_angle = 0.0f;
  mp.nskew = 0;
  // VAL_2 .. VAL_6: poles, two pole pitches of a linear machine (mm), skew, skew steps, shape.
  std::array<float, 5> v = {static_cast<float>(model::windings().cmm.wdg_poles), 0.0f, 0.0f,
                            0.0f, 2.0f};
  const bool ask = model::cadfe_attended();
  if (ask) {
    model::cadfe_open("   Generation OF CMM-file", kLegend);
    for (std::size_t i = 0; i < v.size(); ++i) model::cadfe_show(static_cast<int>(i) + 2, v[i]);
  }
  // Entry i belongs to mask field i + 2. When the mask is not attended, v[i] keeps its default and
  // the code below runs the same way.
  auto read = [&](std::size_t i) {
    if (ask) model::cadfe_read(static_cast<int>(i) + 2, v[i]);
  };
  read(0);
  if (v[0] < 1.0f) return;
  mp.num_pol_pair = static_cast<int>(std::lround(v[0] / 2.0f));
  mc.linear_flag = 0;
  // Two pole pitches in degrees are 2 x 360 / poles: 4 poles give 180. The check above keeps the
  // divisor at 1 or more.
  float period = 720.0f / v[0];
  read(1);
  // A length above 0 makes the machine linear and replaces the degrees by mm; 0 or a negative
  // value keeps it rotating.
  if (v[1] > 0.0f) {
    mc.linear_flag = 1;
    period = v[1];
  }
  read(2);
  // The sign is dropped for the file only; the history below keeps the value as entered, so -10 is
  // written as 10 but recorded as -10.
  mp.skew_angle = std::fabs(v[2]);
  read(3);
  mp.nskew = static_cast<int>(std::lround(v[3]));
  read(4);
  mp.move_period = period;
  // The call is recorded before the winding check and the file dialog, so it stays in the history
  // even when no file is written.
  record_history(v);

  const model::SavedWdgTab& sw = model::windings().saved;
  if (sw.num_saved_wdgs < 1) {
    // A file of no windings is refused by every reader: none is written.
    write_mess(" No windings selected: no cmm-file written ");
    return;
  }
  // The name proposed is the one written (with the pole count), so that the dialog asks about
  // the file it would overwrite.
  std::string name = model::excitation_file_name(proposed_name(), poles(), "cmm");
  int status = 0;
  ask_output_file(name, "cmm", status);
  if (status != 0) return;
  name = std::string(trimmed(name));
  int unit = open_new(name);
  if (unit < 0) return;
  io::write_list(unit, sw.num_saved_wdgs);
  for (int i = 0; i < sw.num_saved_wdgs; ++i) io::write_list(unit, sw.sw_key[static_cast<std::size_t>(i)]);
  write_tail(unit, period);
  io::file_close_keep(unit);
}

void lua_cmm_generation(int& status, std::string& message) {
  model::KeepModelName keep;
  status = 0;
  if (model::get_numwb() == 0) {
    message = kNoWindings;
    status = 1;
    return;
  }
  MachineParam& mp = *state().base.machine;
  if (mp.num_pol_pair < 1) {
    // A period of 360 / 0 degrees would be written otherwise.
    message = " Number of poles 2p = 0: no cmm-file written ";
    status = 1;
    return;
  }
  // Equal to 720 / poles of the interactive writer: 2 pole pairs give 180 degrees. This writer has
  // no linear case.
  const float period = 360.0f / static_cast<float>(mp.num_pol_pair);
  mp.move_period = period;
  std::string name = model::excitation_file_name(proposed_name(), poles(), "cmm");
  ask_output_file(name, "cmm", status);
  if (status != 0) return;
  name = std::string(trimmed(name));
  int unit = open_new(name);
  if (unit < 0) {
    message = " cmm-file cannot be opened ";
    status = 1;
    return;
  }
  std::vector<int> keys;
  std::vector<float> angles;
  model::calc_phase_axes(0, 0, keys, angles);
  io::write_list(unit, model::windings().saved.num_saved_wdgs);
  for (int key : keys) io::write_list(unit, key);
  // The angle is turned round: 120 is written as 240, and 0 becomes 360, not 0.
  for (float phi : angles) io::write_list(unit, 360.0f - phi);
  write_tail(unit, period);
  io::file_close_keep(unit);
}

}  // namespace quelm::ui
