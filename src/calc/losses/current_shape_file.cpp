/*
 * Turns a current-shape file into the windings of a run and later carries the run's phase angles
 * back into that file. Reading goes from the path through read_poc_file into the machine data and
 * then, winding by winding, through the model database into two tables with matching row order,
 * multi_wdg_tab and shape_setup. The path of the last good read stays in loss_state, and the
 * write-back depends on it: it reads the file again, replaces keys and angles from multi_wdg_tab
 * and renames a new copy over the old. Reading must therefore come first.
 */
#include "calc/losses/current_shape_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "base/control_state.h"
#include "base/file_names.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/mesh/element_geometry.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multi/poc_sources.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_data.h"
#include "msk/mask_screens.h"
#include "io/files/file_questions.h"

namespace quelm::calc {

namespace current_shape_file_detail {
namespace {

constexpr const char* kSelectText = " Select file xxx.poc with windings data y=F(x) ";
constexpr const char* kNoWindings = " No windings defined ";
constexpr const char* kAdjusted = " Phase angles in poc-file adjusted !!!";
constexpr float kTiny = 1e-10f;
constexpr std::size_t kShortName = 6;
constexpr int kHistorySlot = 4;
constexpr int kMacroGroup = 13, kMacroEntry = 2;
constexpr int kBlackColour = 8;
constexpr int kWireSubregion = 1;

// The file selection may change the model-file form words; they are put back on every return.
class KeepFileForms {
 public:
  // Both words are taken on entry, so the object has to exist before the file selection is called
  // and before the first return.
  KeepFileForms()
      : input_(state().io.file_dir_table->model_input_form),
        output_(state().io.file_dir_table->model_file_form) {}
  ~KeepFileForms() {
    state().io.file_dir_table->model_input_form = input_;
    state().io.file_dir_table->model_file_form = output_;
  }
  KeepFileForms(const KeepFileForms&) = delete;
  KeepFileForms& operator=(const KeepFileForms&) = delete;

 private:
  std::int32_t input_, output_;
};

struct Found {
  int wb = 0;
  model::WbFields fields;
  std::vector<std::int32_t> subregions;
  float turns = 0.0f;
};

// Scans the model's windings in table order up to the one of `key`. Returns 0 found, 1 a
// winding without subregions on the way, 2 no winding of that key.
int find_winding(int key, int shape, Found& f, std::string& text) {
  // The flag is raised by an excited winding the scan passes on its way too, not only by the one
  // of key. A winding without subregions ends the scan with status 1 even where it is not the one
  // sought.
  ShapeSetup& su = loss_state().shape_setup;
  const int count = model::get_numwb();
  for (int i = 0; i < count; ++i) {
    int wb = 0;
    model::WbFields w;
    model::read_wb(i == 0 ? model::kFirstRecord : model::kNextRecord, wb, w);
    std::vector<std::int32_t> subregions;
    if (model::get_wb_sr(wb, subregions) == 0) {
      text = "Subregion not defined";
      return 1;
    }
    const float turns = model::winding_turns_per_side(w.nturns, subregions);
    if (winding_excited(w)) su.excitation_flag = 1;
    if (wb == key) {
      // The shape code goes into the winding's own record in the model, so it stays there even if
      // a later winding of the file fails.
      w.word = shape;
      model::rewr_wb(wb, w);
      f = Found{wb, w, std::move(subregions), turns};
      return 0;
    }
  }
  text = io::fmt_string("(A,I5,A)", "Winding-Key: ", key, "  does not exist");
  return 2;
}

// The row of a found winding (its peak and amplitude are the caller's).
ShapeSetupRow winding_row(const Found& f, int shape, float fill, float& total_turns) {
  ShapeSetupRow row;
  row.key = f.wb;
  row.colour = f.fields.col;
  row.shape = shape;
  model::SrFields first;
  int sr = f.subregions.front();
  model::read_sr(model::kByKey, sr, first);
  row.sr_type = first.type;
  std::vector<std::int32_t> ses;
  model::get_sr_se(model::kByKey, sr, ses);
  if (!ses.empty()) {
    std::vector<std::int32_t> elements;
    int se = ses.front();
    model::get_se_ele(model::kByKey, se, elements);
    if (!elements.empty()) model::ele_center(elements.front(), row.cx, row.cy);
  }
  row.cx2 = row.cx;
  row.cy2 = row.cy;
  row.turns = f.turns;
  row.current_im = f.fields.cur_im;
  float winding_total = 0.0f;
  // Area and turns add up over all coil sides, each of which carries f.turns; total_turns runs on
  // over the windings and is zeroed by the caller.
  for (std::int32_t s : f.subregions) {
    int key = s;
    std::vector<std::int32_t> list;
    model::get_sr_se(model::kByKey, key, list);
    for (std::int32_t e : list) row.area += model::calc_se_area(e);
    winding_total += f.turns;
    total_turns += f.turns;
  }
  // Turns over filled area, with 1e-6 for the step from square metres to square millimetres: two
  // coil sides of 10 turns and 1e-4 each at a fill of 0.45 give 20e-6 / 9e-5 = 0.222 per ampere. A
  // zero area or fill gives 0 instead of a division by zero.
  const float room = row.area * fill;
  row.density_per_ampere = room > 0.0f ? winding_total * 1e-6f / room : 0.0f;
  return row;
}

// Slot 4 of the template history: the script export regenerates the file from it.
void record_history(const model::PocFileData& d) {
  control().model_part_idx = kHistorySlot;
  model::ParamLines lines;
  std::string title;
  int nlines = 0;
  model::input_text(kMacroGroup, kMacroEntry, lines, title, nlines, 53, 40);
  model::CadParamHistory::Slot& h = state().model.cad_history->slot(kHistorySlot);
  h.name = "gen_pocfile";
  h.group = kMacroGroup;
  h.entry = kMacroEntry;
  const MachineParam& mp = *state().base.machine;
  // At least nine entries are covered, and no more than the slot holds. With 12 text lines,
  // entries 5 to 11 are cleared here, and the loop below then fills 0 to 8 anew.
  const int last = std::min(std::max(nlines, 9), static_cast<int>(h.values.size()));
  for (int k = 5; k < last; ++k) {
    h.values[static_cast<std::size_t>(k)] = 0.0f;
    h.labels[static_cast<std::size_t>(k)].blank();
  }
  // Pole count, 1 for co-ordinate system 0, skew angle, skew steps and shape code, in this order;
  // entries 5 to 8 get 0. Two pole pairs give 4 in the first.
  const float values[] = {2.0f * static_cast<float>(mp.num_pol_pair),
                          control().coord_system == 0 ? 1.0f : 0.0f, d.skew_angle,
                          static_cast<float>(d.nskew), static_cast<float>(d.shape)};
  for (std::size_t k = 0; k < 9; ++k) {
    h.values[k] = k < std::size(values) ? values[k] : 0.0f;
    h.labels[k] = std::string_view(lines[k]).substr(0, std::min<std::size_t>(40, lines[k].size()));
  }
  for (std::size_t k = 0; k < 3; ++k) {
    h.count_labels[k] = "--";
    h.ints[k] = 0;
  }
}

// Part two of the reading: the rows of the file's windings. Returns the status.
int set_up_windings(const model::PocFileData& d, int mode, int common_amplitude,
                    std::string& text) {
  ShapeSetup& su = loss_state().shape_setup;
  MultiWdgTab& t = *state().calc.multi_wdg;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const int n = mode > 0 ? std::min(d.num_windings, 1) : d.num_windings;
  const float fill = state().model.cu_loss->cufilfact[1];
  // The lowest float lets a first negative current become the peak. The peak is a running maximum
  // in file order: currents 5, 8 and 3 give the rows 5, 8 and 8, and max_word 8.
  float peak = -std::numeric_limits<float>::max();
  su.total_turns = 0.0f;
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    Found f;
    const int found = find_winding(d.keys[at], d.shape, f, text);
    if (found != 0) {
      write_mess(text);
      // For an unknown key the counts go back to 0, so that the rows already set up no longer
      // count as run windings.
      if (found == 2) {
        mc.num_windings = 0;
        t.key_count = t.count_pos = 0;
      }
      return found;
    }
    ShapeSetupRow row = winding_row(f, d.shape, fill, su.total_turns);
    peak = std::max(peak, f.fields.cur_re);
    row.peak = peak;
    // A first subregion of type 1 takes the real current as the amplitude, any other type the real
    // voltage.
    row.amplitude = row.sr_type != kWireSubregion ? f.fields.volt_re : f.fields.cur_re;
    su.rows.push_back(row);
    t.keys[at] = row.key;
    t.kind[at] = kSrcWinding;
    t.amplitude[at] = row.amplitude;
    t.phases[at] = d.angles[at];
    t.turns[at] = row.turns;
    t.wire_flag[at] = row.sr_type;
    t.key_count = t.count_pos = mc.num_windings = i + 1;
    // A winding without excitation keeps its row; it is only painted and reported.
    if (!winding_excited(f.fields)) {
      model::draw_wdg_fill(f.wb, kBlackColour);
      write_mess(io::fmt_string("(A,I5,A)", "Black winding with key: ", row.key, " has no current"));
    }
  }
  su.max_word = su.rows.empty() ? 0.0f : peak;
  // Both tables must hold the same amplitude, so both are written. The largest magnitude counts
  // and the sign is lost: -10 and 8 become 10 and 10. The peaks of the rows stay as they were.
  if (common_amplitude > 0 && !su.rows.empty()) {
    float largest = 0.0f;
    for (const ShapeSetupRow& r : su.rows) largest = std::max(largest, std::fabs(r.amplitude));
    for (std::size_t k = 0; k < su.rows.size(); ++k) {
      su.rows[k].amplitude = largest;
      t.amplitude[k] = largest;
    }
    su.max_word = largest;
  }
  record_history(d);
  return 0;
}

}  // namespace
}  // namespace current_shape_file_detail

bool winding_excited(const model::WbFields& w) {
  using namespace current_shape_file_detail;
  return std::fabs(w.cur_re) > kTiny || std::fabs(w.cur_im) > kTiny ||
         std::fabs(w.volt_re) > kTiny || std::fabs(w.volt_im) > kTiny;
}

int open_list_vc_file(int mode, int kind, int common_amplitude, std::string& file_name,
                      std::string& text, model::PocFileData& table) {
  using namespace current_shape_file_detail;
  KeepFileForms keep;
  ShapeSetup& su = loss_state().shape_setup;
  // The old setup is dropped before the first check, so a failed call leaves no rows of an earlier
  // file behind.
  su = ShapeSetup{};
  state().calc.multi_ctrl->num_windings = 0;
  table = model::PocFileData{};
  msk::mskput_text(24, 2, 5, kSelectText);
  if (model::get_numwb() == 0) {
    text = kNoWindings;
    return 2;
  }
  std::string path(trimmed(file_name));
  // The name "ab.poc" has 6 characters and opens the selection; "abc.poc" has 7 and is read
  // directly.
  if (path.size() <= kShortName) {
    path.clear();
    int open_mode = io::kMenuExistingOnly, status = 0;
    io::file_questions().select_input_file(path, "poc", "poc", io::kKindText, 2, open_mode, 0,
                                           status);
    if (status > 0) return status;
    path = std::string(trimmed(path));
  }
  file_name = path;
  int status = 0;
  std::string msg;
  model::read_poc_file(path, kind, mode, table, status, msg);
  // In this function 2 means no windings or an unknown key, so the reader's 2 must not reach the
  // caller unchanged.
  if (status == 2) status = 1;  // a file that cannot be opened is no usable file
  if (status != 0) {
    text = msg;
    return status;
  }
  // Set only after a good read, since corect_poc_file overwrites the file of this path. It stays
  // set if a winding then fails.
  loss_state().input_files.poc_file = path;
  // The name of the file read, which the machine data of the result file state, on every road
  // that reads one (a script's file finder, a file dialog, a given path).
  const FileNameParts parts = file_split_name(path);
  state().model.templates->result_file =
      parts.extension.empty() ? parts.name : parts.name + "." + parts.extension;
  su.phases_fixed = table.phases_fixed;
  store_poc_shape(table);
  MachineParam& mp = *state().base.machine;
  // The period of the machine data is replaced here before the windings are checked;
  // input_poc_file saves it beforehand and puts it back where the file's period is not wanted.
  mp.move_period = table.period;
  mp.skew_angle = table.skew_angle;
  mp.nskew = table.nskew;
  return set_up_windings(table, mode, common_amplitude, text);
}

bool poc_phases_fixed() { return loss_state().shape_setup.phases_fixed; }

void corect_poc_file(std::string& text) {
  using namespace current_shape_file_detail;
  const std::string path = loss_state().input_files.poc_file;
  if (path.empty()) return;
  model::PocFileData d;
  int status = 0;
  // The file is read afresh, so that period, shape lines and skew go back as they are on disk and
  // only the parts replaced below differ.
  model::read_poc_file(path, 0, 0, d, status, text);
  if (status != 0) return;  // the file stays as it is; the reader said why
  if (d.phases_fixed) return;  // the file's angles stand as they are
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const int n = std::min(d.num_windings, kMaxRunWindings);
  // Row i of the table belongs to the i-th winding of the file, as set_up_windings fills the rows
  // in that order.
  for (int i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    d.keys[at] = t.keys[at];
    d.angles[at] = t.phases[at];
  }
  // The angles are those of the shape the run found them for: a cosine file that the run took
  // as a sine (the Ld/Lq and motor-simulation drivers do) is written as the sine, which the
  // angles place; as a cosine its currents would stand 90 degrees ahead of them.
  if (d.shape == model::kShapeCos && t.shape.code == model::kShapeSin) {
    d.shape = model::kShapeSin;
    d.shape_word = model::poc_shape_name(model::kShapeSin);
  }
  const std::string temp = path + ".new";
  int unit = -1;
  io::file_open(temp, io::kFormText, io::kModeNew, unit);
  if (unit < 0) {
    text = " poc-file cannot be written ";
    write_mess(text);
    return;
  }
  model::write_poc_records(unit, d);
  io::file_close_keep(unit);
  int moved = 0;
  io::file_rename_c(temp, path, moved);
  if (moved != 0) {
    int gone = 0;
    io::remove_file_c(temp, gone);
    text = " poc-file cannot be written ";
    write_mess(text);
    return;
  }
  text = kAdjusted;
  model::show_message_gr(23, 1, 4, trimmed(text));
  const int result = state().io.file_units->result_unit;
  if (result > 0) {
    io::write_fmt(result, "(A)", "");
    io::write_fmt(result, "(A)", text);
    io::write_fmt(result, "(A)", "");
  }
}

}  // namespace quelm::calc
