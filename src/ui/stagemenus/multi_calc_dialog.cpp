#include "ui/stagemenus/multi_calc_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_input.h"
#include "calc/losses/list_curve_input.h"
#include "calc/magstat/curve_loading.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multi/move_paths.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multi/region_at_point.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_dialog_run.h"
#include "calc/multirun/multi_run.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/lun_pool.h"
#include "model/db/db_access.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_scans.h"
#include "model/db/point_search.h"
#include "model/draw/model_drawing.h"
#include "model/draw/locator.h"
#include "model/draw/logged_inputs.h"
#include "model/draw/message_boxes.h"
#include "model/draw/text_bar.h"
#include "model/chains/ndchn_state.h"
#include "model/windings/phase_windings.h"
#include "model/windings/wdg_axis_angles.h"
#include "model/windings/winding_factors.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "ui/arc_path_input.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/field_calc_menu.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace multi_dialog_detail {

constexpr int kRow22 = 22, kRow23 = 23, kRowWidth = 78;
// Runs of at most this many positions rebuild the phase windings first.
constexpr int kPhaseWindingPositions = 6;
constexpr int kReferenceColour = 4;
constexpr int kNo = 1, kYes = 2;
constexpr int kKeyEnd = model::kLocEnd;
// The second kind code of the flux definitions a '.' ended.
constexpr int kFluxGivenUp = 11;
constexpr float kSmall = 1.0e-6f;
constexpr const char* kResultTitle = "***** MULTIPLE CALCULATION OF FORCES AND FLUX ***";
// The name of the dialogue on the command line of the locator while it lasts.
constexpr const char* kActionTitle = "Multi Calc.";
constexpr std::size_t kActionTitleLength = 60;
constexpr const char* kDensityTitle = "*** CALC. OF NORMAL and TANGENT. FORCE DENSITY ***";
constexpr const char* kTooManySources = " Max. No. of source regions <= 50 (result columns)";
enum Variation { kRange = 1, kList, kPocFile, kSpeFile, kTxtFile };
// Moves proposed when no waveform file gave its own count.
constexpr int kDefaultMoves = 35;
// The current-input mode of a waveform file read: the windings' shape from the file, or
// every winding's curve from a list file of its own.
constexpr int kPocShapeMode = 3;
// The function modes of the source windings of a transient run from a file: the waveform
// repeated with its period, or run once over an endless period.
constexpr int kFunctionPeriodic = 0, kFunctionInfinite = 10;
constexpr float kInfinitePeriod = 100000.0f;
constexpr int kPeriodic = 1, kInfinite = 2;
// The template history slot of a current input from a file.
constexpr int kHistoryFileInput = 4;

std::string padded(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}
void row(int r, std::string_view text) {
  write_mess_at(r, 1, -kRowWidth, "");
  if (!text.empty()) write_mess_at(r, 1, 0, text);
}
void clear_rows() {
  row(kRow22, "");
  row(kRow23, "");
}
int ask(std::string_view question, int proposal) {
  int answer = proposal;
  choice_dialog(question, kChoiceNoYes, answer);
  return answer;
}

calc::MultiCtrl& mc() { return *state().calc.multi_ctrl; }
MachineParam& machine() { return *state().base.machine; }
calc::MultiWdgTab& wdg() { return *state().calc.multi_wdg; }
bool rz() { return control().coord_system == kCoordRz; }
bool polar() { return control().coord_system == kCoordPolar; }
bool transient() { return control().problem_type == kProblemTransient; }
bool has_windings() { return model::get_numwb() > 0; }

// The subregion types of the sources: currents 1 and 3, fluxes 2 and 5, voltages 4.
constexpr int kSubregionFlux = 2, kSubregionVoltage = 4, kSubregionFluxWire = 5;

// The type of a winding's first subregion; 1 (a current) for a winding without one.
int first_subregion_type(const model::WbFields& f) {
  if (f.first_srkey <= 0) return 1;
  int key = f.first_srkey;
  model::SrFields sr;
  model::read_sr(model::kByKey, key, sr);
  return sr.type >= 1 && sr.type <= kSubregionFluxWire ? sr.type : 1;
}
bool magnetised() { return control().ctrl_word_block.integer(model::kWordMagnets) > 0; }

// The mask of the pages by coordinate system and moment, with the magnet page over it for
// magnet sources.
enum class Moment { kEntry, kAfterWaveform, kAfterRegion };
void load_page(Moment moment, int source_type) {
  if (rz()) {
    msk::open_mask("MFMULT_Z", 0);
    return;
  }
  const char* page = "MFMULTI";
  if (transient()) page = moment == Moment::kAfterRegion ? "MFMULTI" : "MFMULTS";
  else if (polar() && moment != Moment::kEntry) page = "MFMULTIS";
  msk::open_mask(page, 0);
  if (source_type != 2) return;
  const bool own_row = moment == Moment::kAfterWaveform && std::string_view(page) != "MFMULTIS";
  msk::open_mask(own_row ? "MFMULTMA" : "MFMULTMAS", 0);
}

// One located point; false on the end key or when the locator gave nothing.
bool point(float& x, float& y, int& key) {
  float r = 0.0f, phi = 0.0f;
  int status = 0;
  model::locate_rph(3, x, y, key, r, phi, status);
  return status != 0 && key != kKeyEnd;
}

// A polyline by pointer until '.'; a path of exactly two points gets its midpoint.
void polyline(std::vector<float>& xs, std::vector<float>& ys, std::string_view message) {
  model::show_message_gr(1, 1, 0, message);
  std::vector<float> bx(kPolylineCapacity), by(kPolylineCapacity);
  int n = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 0;
    model::locate_rph(3, x, y, key, r, phi, status);
    add_polyline_pnt(n, x, y, bx, by, 1, key, 1, 0, 0.0f);
    if (key == kKeyEnd || status == 0) break;
  }
  xs.assign(bx.begin(), bx.begin() + n);
  ys.assign(by.begin(), by.begin() + n);
  if (xs.size() == 2) {
    xs.insert(xs.begin() + 1, 0.5f * (xs[0] + xs[1]));
    ys.insert(ys.begin() + 1, 0.5f * (ys[0] + ys[1]));
  }
}

// A circle or an arc by pointer or keyboard; false when the input was cancelled.
bool arc(std::vector<float>& xs, std::vector<float>& ys, int mode, std::string_view message) {
  calc::PathSpec spec;
  spec.mode = mode;
  int cancel = 0;
  if (mc().circle_input == 2) input_arc_path_keys(spec, cancel);
  else input_arc_path(spec, cancel, message);
  if (cancel != 0) return false;
  calc::def_move_path(spec, xs, ys);
  machine().fc_radius = spec.radius;
  return !xs.empty();
}

struct Dialog {
  MultiCalcOutcome out;
  int saved_graphics = 0;
  int saved_orientation = 0;
  int source_type = 1;
  // The result listing: the run writes its tables into the program's result unit, which holds
  // the listing while the dialogue runs and what it held before afterwards.
  int result_unit = 0;
  int saved_result_unit = 0;
  std::array<int, 17> path1_units{};
  std::array<int, 16> path2_units{};
  std::array<int, 51> line_units{};
  int step_size_flag = 1;
  std::vector<float> force_x, force_y, gap2_x, gap2_y, move_x, move_y;
  std::array<std::vector<float>, kMaxForceDensityPaths> extra_x, extra_y;
  int extra_paths = 0;
  int flux_count = 0;
  bool with_force = true;
  bool density = false;
  // A waveform file: whether it was read (L_POC-File), its period and its number of values.
  bool waveform = false;
  float wave_period = 0.0f;
  int wave_values = 0;
  // Set once the first winding's list was taken in electrical degrees: the lists of the
  // windings picked after it are then converted to mechanical degrees as well.
  int list_convert = 0;
  int select_regions = kYes;

  bool started = false;

  void end() {
    if (!started) return;
    started = false;
    for (int& u : path1_units) if (u > 0) io::file_close_keep(u);
    for (int& u : path2_units) if (u > 0) io::file_close_keep(u);
    for (int& u : line_units) if (u > 0) io::file_close_keep(u);
    if (result_unit > 0) io::file_close_keep(result_unit);
    state().io.file_units->result_unit = saved_result_unit;
    state().grf.hardcopy->orientation = saved_orientation;
    extra_paths = 0;
    mc().extra_line_count = 0;
    grf::view().graphics_on = saved_graphics;
    model::windings().action_title = std::string(kActionTitleLength, ' ');
    msk::open_mask("MFFIELDD", 0);
    clear_rows();
  }
  MultiCalcOutcome refuse(std::string_view message) {
    write_mess(message);
    out.end = MultiCalcEnd::kRefused;
    out.message = std::string(message);
    return out;
  }

  bool read_waveform();
  bool pick_sources();
  bool list_curve(int kind);
  void function_mode();
  bool flux_regions();
  void force_path();
  bool move_path();
  void movie();
  void density_paths();
  bool density_files();
  void windings();
  void reference_element();
  void run();
};

// The waveform file of L_POC-File (the windings' currents by their shape) or L_SPE-File (every
// winding's curve from a list file of its own): its windings become the source regions. The
// skew of the machine stays as it was. False when the dialogue ends.
bool Dialog::read_waveform() {
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  const float skew = mp.skew_angle;
  const std::int32_t nskew = mp.nskew;
  std::string file_name;  // blank: the file selection
  std::string text;
  calc::PocInputResult diagram;
  const int input_mode =
      m.variation_mode == kPocFile ? kPocShapeMode : calc::kInputModeListFiles;
  const int status =
      calc::input_poc_file(diagram, 0.0f, input_mode, m.base_value, file_name, text);
  mp.skew_angle = skew;
  mp.nskew = nskew;
  control().model_part_idx = kHistoryFileInput;
  if (m.variation_mode == kPocFile) waveform = true;
  if (status != 0) {
    out.end = MultiCalcEnd::kNoRun;
    out.status = status;
    out.message = text.empty() ? std::string(" No files or error in read poc file") : text;
    return false;
  }
  // Every winding of the file is a source and a result column of the run.
  if (wdg().key_count > kMaxResultColumns) {
    write_mess(kTooManySources);
    out.end = MultiCalcEnd::kRefused;
    out.message = kTooManySources;
    return false;
  }
  wave_period = mp.move_period;
  wave_values = diagram.steps;
  m.source_count = std::max(wdg().key_count, 0);
  load_page(Moment::kAfterWaveform, source_type);
  multi_show_variation();
  source_type = 1;
  select_regions = ask("Select more current regions ??  ( No/Yes )", kNo);
  return true;
}

// The list of values of the region just picked (L_TXT-File): a winding's curve from its list
// file, scaled to the region's base value. False when the dialogue ends.
bool Dialog::list_curve(int kind) {
  calc::MultiCtrl& m = mc();
  calc::MultiWdgTab& w = wdg();
  if (m.source_count < 1 || kind != calc::kSrcWinding) {
    out.end = MultiCalcEnd::kNoRun;
    out.message = " Area selected is no winding";
    write_mess(out.message);
    return false;
  }
  const int column = m.source_count;
  w.key_count = column;
  m.list_base_value = w.amplitude[static_cast<std::size_t>(column - 1)];
  calc::ListCurveInput io;
  io.convert = list_convert;
  const int status = calc::input_txt_file(column, io);
  list_convert = io.convert;
  if (status > 0) {
    out.end = MultiCalcEnd::kNoRun;
    out.status = status;
    out.message = status == 1 ? " No input file, Use editor to make file with name xxx  and extension .txt"
                              : "Error in File-data";
    return false;
  }
  const int n = w.tab_n[static_cast<std::size_t>(column - 1)];
  if (n > 0) wave_period = w.tab_x_at(column, n);
  return true;
}

// The source regions picked one by one, each with its base value; false when the dialogue ends.
bool Dialog::pick_sources() {
  calc::MultiCtrl& m = mc();
  calc::MultiWdgTab& w = wdg();
  row(kRow23, "  - Select type of region for source input:");
  if (m.variation_mode != kPocFile && m.variation_mode != kSpeFile) multi_show_param();
  int next = kYes;
  while (next == kYes) {
    if (m.source_count == 0 && !transient()) {
      int answer = source_type > 2 ? 1 : source_type;
      model::input_num4(" Type of source:", 2, "Winding P-Magnet", 8, answer);
      source_type = answer;
    }
    model::show_message_gr(1, 1, 0, " Select area, exit with <.>");
    if (source_type == 2) return true;
    bool picked = false;
    // A region without current or flux was taken back: the round starts again.
    bool taken_back = false;
    float x = 0.0f, y = 0.0f;
    int key = 0;
    bool have_point = point(x, y, key);
    while (have_point) {
      int kind = calc::kSrcWinding, region = 0, status = 0;
      std::string name;
      float turns = 0.0f;
      calc::pick_region_at_point(x, y, kind, region, name, turns, status);
      std::string box;
      if (status != 0 || kind != calc::kSrcWinding) {
        box = " No winding found at pointer location";
      } else {
        for (int i = 0; i < m.source_count; ++i)
          if (w.keys[static_cast<std::size_t>(i)] == std::abs(region) &&
              w.kind[static_cast<std::size_t>(i)] == kind)
            box = " Area already selected";
      }
      if (box.empty()) {
        if (m.source_count >= kMaxResultColumns) {
          write_mess(kTooManySources);
          return true;
        }
        model::WbFields f;
        int k = std::abs(region);
        model::read_wb(model::kByKey, k, f);
        // The kind of excitation is that of the winding's first subregion: currents (1, 3),
        // a flux (2, 5), a voltage (4). A flux of a plane model is shown per millimetre and
        // kept per metre.
        const int type = first_subregion_type(f);
        const bool per_mm = (type == kSubregionFlux || type == kSubregionFluxWire) && !rz();
        m.base_value = type == kSubregionVoltage ? f.volt_re : f.cur_re;
        if (per_mm) m.base_value /= 1000.0f;
        const int i = m.source_count;
        ++m.source_count;
        row(kRow23, "Input base-current or flux for the region ");
        multi_base_value(type);
        if (std::abs(m.base_value) < 1e-20f) {
          model::message_ok("Area selected has no current or flux");
          --m.source_count;
          taken_back = true;
          break;
        }
        if (per_mm) m.base_value *= 1000.0f;
        const auto at = static_cast<std::size_t>(i);
        w.keys[at] = std::abs(region);
        w.kind[at] = kind;
        w.amplitude[at] = m.base_value;
        w.phases[at] = 0.0f;
        w.flux_kind[at] = kind;
        w.flux_key[at] = std::abs(region);
        w.flux_kind2[at] = 0;
        ++flux_count;
        picked = true;
        if (m.variation_mode == kTxtFile && !list_curve(kind)) return false;
        break;
      }
      // OK picks again, Cancel ends the round without a region.
      int answer = kAnswerOk;
      choice_dialog(box, kChoiceOkCancel, answer);
      if (answer == kAnswerCancel) break;
      have_point = point(x, y, key);
    }
    if (!have_point && !picked) {
      // A list run needs a winding among its sources.
      if (m.variation_mode == kTxtFile &&
          (m.source_count < 1 ||
           w.kind[static_cast<std::size_t>(m.source_count - 1)] != calc::kSrcWinding)) {
        out.end = MultiCalcEnd::kNoRun;
        out.message = " Area selected is no winding";
        write_mess(out.message);
        return false;
      }
      break;
    }
    load_page(Moment::kAfterRegion, source_type);
    multi_show_variation();
    if (taken_back) continue;
    next = has_windings() ? ask("Next region ? ( No/Yes )", kYes) : kNo;
  }
  return true;
}

// The time function of the source windings of a transient run from a waveform or list file:
// periodic with the waveform's period (edited; the time values of the sources' tables follow a
// changed period) or once over an endless period.
void Dialog::function_mode() {
  calc::MultiCtrl& m = mc();
  if (!transient() || (m.variation_mode != kPocFile && m.variation_mode != kTxtFile) ||
      source_type != 1 || m.source_count < 1)
    return;
  MachineParam& mp = machine();
  calc::MultiWdgTab& w = wdg();
  int answer = kInfinite;
  choice_dialog(" Function infinite  OR  periodic ? PERIOD", -1, answer);
  int mode = kFunctionInfinite;
  if (answer == kPeriodic) {
    mode = kFunctionPeriodic;
    mp.move_period = wave_period;
    m.phi_start = wave_period;
    edit_real_field("PERIOD", mp.move_period);
    // The time values scale by new / old: a period of 0 is asked again.
    while (mp.move_period <= 0.0f && !unattended_run()) {
      write_mess(" PERIOD must be > 0 ");
      edit_real_field("PERIOD", mp.move_period);
    }
    if (mp.move_period <= 0.0f) mp.move_period = wave_period;
    if (wave_period > 0.0f && mp.move_period > 0.0f && mp.move_period != wave_period) {
      const float factor = mp.move_period / wave_period;
      const int sources = std::min(m.source_count, calc::kMaxShapeTables);
      for (int i = 1; i <= sources; ++i)
        for (int k = 1; k <= w.tab_n[static_cast<std::size_t>(i - 1)]; ++k) {
          const std::size_t cell = calc::MultiWdgTab::shape_cell(i, k);
          if (cell < w.tab_x.size()) w.tab_x[cell] *= factor;
        }
    }
  } else {
    mp.move_period = kInfinitePeriod;
    m.phi_start = 0.0f;
  }
  for (int i = 0; i < m.source_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    int key = std::abs(w.keys[at]);
    if (w.kind[at] != calc::kSrcWinding || key < 1) continue;
    model::WbFields f;
    model::read_wb(model::kByKey, key, f);
    if (key < 1) continue;
    f.word = mode;
    model::rewr_wb(key, f);
  }
}

// The further flux calculations; false when the dialogue ends.
bool Dialog::flux_regions() {
  calc::MultiCtrl& m = mc();
  calc::MultiWdgTab& w = wdg();
  row(kRow23, m.source_count > 0
                  ? " Define number of ADDITIONAL flux calc. per one step of current variation:"
                  : " Define number of flux calc. per one step of current variation:");
  if (m.source_count == 0 && m.nsteps > 0 && source_type != 2) {
    model::message_ok(" No regions selected with current");
    if (!magnetised()) return false;
  }
  if (source_type != 2) flux_count = m.source_count;
  int extra = 0;
  multi_flux_count(extra);
  const int before = flux_count;
  for (int j = 0; j < extra; ++j) {
    row(kRow22, " - Select type of region:");
    int first = calc::kSrcWinding, second = 0;
    multi_flux_region_type(first, second, extra, m.nsteps);
    // The entity of the kind chosen: a node or an element itself, not the winding whose slot
    // holds it; a pair of nodes or elements takes a second point. A miss offers Ok or Cancel.
    FluxRegionPick picked;
    const bool got = pick_flux_region(first, second, point, [] {
      int answer = kAnswerOk;
      choice_dialog(" No mesh found at pointer location", kChoiceOkCancel, answer);
      return answer != kAnswerCancel;
    }, picked);
    if (!got) {
      flux_count = before;
      w.flux_kind2[static_cast<std::size_t>(before)] = kFluxGivenUp;
      break;
    }
    store_flux_region(w, static_cast<std::size_t>(flux_count), picked, true);
    ++flux_count;
  }
  m.pos_wdg_count = flux_count;
  clear_rows();
  return true;
}

void Dialog::force_path() {
  calc::MultiCtrl& m = mc();
  clear_rows();
  const bool yes = flux_count == 0 || !force_x.empty() || with_force;
  with_force = ask("Calculate force/torque ? ( no/yes )", yes ? kYes : kNo) == kYes;
  if (polar()) {
    m.path_type = 1;
    m.circle_input = 1;
    if (m.num_move_pos == 0) m.move_action = kMoveRotate;
  } else {
    m.path_type = 0;
    if (m.move_action == kMoveRotate) m.move_action = kMoveTranslate;
  }
  row(kRow23, "Define path for force/torque calc. with pointer in air gap");
  input_path_mode(1, 0);
  force_x.clear();
  force_y.clear();
  gap2_x.clear();
  gap2_y.clear();
  move_x.clear();
  move_y.clear();
  if (m.move_action == kMoveTranslate && m.movement_flag)
    polyline(force_x, force_y, "Define path for force  calc. with x in airgap, min 3 points");
  else if (m.path_type != 1)
    polyline(force_x, force_y, "Define path for force/torque calc. with pointer in air gap");
  else
    arc(force_x, force_y, 0, "Define path for torque calc. with x in airgap");
  if (polar() && !force_x.empty() && m.path_type != 0 &&
      (m.move_action == kMoveRotate || !m.movement_flag) &&
      ask(" Define F-path in second air gap ( No/Yes )", kNo) == kYes) {
    m.circle_input = 1;
    const float radius = machine().fc_radius;
    arc(gap2_x, gap2_y, 0, "Define other circle for torq. calc. => Put pointer in other");
    machine().fc_radius2 = machine().fc_radius;
    machine().fc_radius = radius;
  }
}

// The path of the moving part; false when neither path is left.
bool Dialog::move_path() {
  calc::MultiCtrl& m = mc();
  write_mess_at(24, 1, -80, "");
  if (m.num_move_pos > 0 && m.path_open == 1 && m.movement_flag) {
    m.path_new = 1;
    m.path_type = polar() ? 1 : 0;
    input_path_mode(0, 0);
    if (m.path_new == 1) {
      if (m.move_action == kMoveTranslate)
        polyline(move_x, move_y, "Define closed polygon around the moving area");
      else
        arc(move_x, move_y, 1, "Define arc of the movement");
    }
  }
  if (force_x.size() < 2 && move_x.size() < 2) {
    m.num_move_pos = 0;
    m.nmove = 0;
    return false;
  }
  // The paths of the run: the force path, the second air gap and the moving part.
  // A path its slot refuses (said on the message line) would leave the run an earlier one.
  if (calc::set_path_slot(calc::kSlotForcePath1, force_x, force_y) != 0 ||
      calc::set_path_slot(calc::kSlotForcePath2, gap2_x, gap2_y) != 0 ||
      calc::set_path_slot(calc::kSlotMovePath, move_x, move_y) != 0) {
    m.num_move_pos = 0;
    m.nmove = 0;
    return false;
  }
  return true;
}

void Dialog::movie() {
  calc::MultiCtrl& m = mc();
  m.eval.plot_mode = 0;
  if (ask(" Make movie files (Max. 999) ? ( Yes/No )", kNo) == kYes) {
    int style = 1;
    choice_dialog(" ( 1 ):Cont+F-lines, ( 2 ):|B|+F-lines, ( 3 ):De-Magn-H", -2, style);
    m.eval.plot_mode = std::clamp(style, 1, 3);
    int orientation = 1;
    choice_dialog(" Style of picture: portrait or landscape ", 7, orientation);
    state().grf.hardcopy->orientation = orientation;
    state().calc.multi_pos->results.pos_value.fill(0.0f);
  }
  extra_paths = 0;
}

void Dialog::density_paths() {
  if (force_x.empty() && move_x.empty()) return;
  if (ask("Evaluate radial and tangential force density in move- or force path ? ( Yes/No )",
          kNo) != kYes)
    return;
  density = true;
  int more = ask("Use additional path to calculate force density? ( no/yes )", kNo);
  msk::open_mask("MFMULTIS", 0);
  while (more == kYes && extra_paths < kMaxForceDensityPaths) {
    input_path_mode(0, 0);
    auto& xs = extra_x[static_cast<std::size_t>(extra_paths)];
    auto& ys = extra_y[static_cast<std::size_t>(extra_paths)];
    if (mc().move_action == kMoveTranslate || mc().path_type == 0)
      polyline(xs, ys, "Define additional path with pointer");
    else if (!arc(xs, ys, 1, "Define additional path with pointer"))
      xs.clear();
    if (!xs.empty()) ++extra_paths;
    if (extra_paths < kMaxForceDensityPaths)
      more = ask("Use additional path to calculate force density? ( no/yes )", kNo);
  }
}

// The force-density files, counted first: false when the file units would not hold them.
bool Dialog::density_files() {
  if (!density) return true;
  calc::MultiCtrl& m = mc();
  int from = 0;
  const int count = density_file_indices(m.nsteps, m.first_cur, m.last_cur,
                                         wdg().amplitude[0], from);
  const int per_index = 1 + (gap2_x.size() > 1 ? 1 : 0) + extra_paths;
  const int needed = count * per_index;
  if (needed > io::free_lun_count()) {
    out.message = " Too many force-density files (" + std::to_string(needed) +
                  ") for the free file units (" + std::to_string(io::free_lun_count()) + ")";
    return false;
  }
  for (int k = from; k < from + count; ++k) {
    const auto open = [&](int& unit, const std::string& kind) {
      int flag = 1;
      std::string text;
      calc::open_file_data_di(unit, flag, text, 0, kind, kDensityTitle);
      if (flag != 0) unit = 0;
    };
    open(path1_units[static_cast<std::size_t>(k)], "PLT" + std::to_string(k));
    // The files of the second path go by current step (the run writes step c into place
    // c - 1): index k is step k + 1 - from.
    if (gap2_x.size() > 1)
      open(path2_units[static_cast<std::size_t>(k - from)], "PLT2" + std::to_string(k));
    for (int j = 0; j < extra_paths; ++j)
      open(line_units[static_cast<std::size_t>(17 * j + k)],
           "PLT3" + std::to_string(j + 1) + std::to_string(k));
  }
  return true;
}

// The windings of the run: their factors in the result listing; for a run of few positions
// the phase windings on the side of the force path where the source windings lie (the inside
// when one of them lies inside the path), published as the run's windings.
void Dialog::windings() {
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  // The length the results are given for: the armature length in the model's scale, the whole
  // machine of a rotation (its poles from the simulated ones); an r-z model is whole already.
  if (rz()) mp.arm_length = 1.0f;
  m.machine_factor =
      calc::machine_length_factor(mp, m.move_action == kMoveRotate, rz()).length_factor;
  model::ndchn_state().tpl.tpl_lcm = 0;
  if (!has_windings()) return;
  model::calc_windings_factors(result_unit);
  // The slot-pole periodicity of the machine.
  model::ndchn_state().tpl.tpl_lcm = calc::calc_lcm_steps(mp.tot_num_slot, mp.num_pol_pair);
  if (m.num_move_pos > kPhaseWindingPositions || m.move_action != kMoveRotate ||
      force_x.size() < 3)
    return;
  const calc::MultiWdgTab& w = wdg();
  bool inside = false;
  for (int i = 0; i < m.source_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (w.kind[at] != calc::kSrcWinding) continue;
    int kind = calc::kSrcWinding, in_polygon = 0;
    calc::ent_in_polygon(kind, w.keys[at], force_x, force_y, in_polygon);
    inside = inside || in_polygon != 0;
  }
  const float radius = machine().fc_radius;
  if (model::def_phase_wdgs(inside ? -radius : radius) == 0) calc::publish_phase_windings();
}

// The element whose values a transient calculation shows after each pass, picked until one is
// found or '.' is typed; filled in colour.
void Dialog::reference_element() {
  if (!transient()) return;
  calc::SolverControl& sc = *state().calc.solver;
  row(kRow23, " Select reference element: ");
  float x = 0.0f, y = 0.0f;
  int key = 0;
  while (point(x, y, key)) {
    int element = 0, status = 0;
    model::find_ele_at_xy(x, y, element, status);
    if (status != 0 || element <= 0) {
      write_mess(" Element has not been selected! Try again:");
      sc.watch_element = 0;
      sc.watch_flag = 0;
      continue;
    }
    model::draw_ele_fill(model::kByKey, element, kReferenceColour, 0);
    sc.watch_element = element;
    sc.watch_flag = 1;
    break;
  }
  row(kRow23, "");
}

void Dialog::run() {
  calc::MultiDialogRun r;
  r.result_unit = result_unit;
  r.path1_units = path1_units;
  r.path2_units = path2_units;
  r.line_units = line_units;
  r.step_size_flag = step_size_flag;
  r.extra_x = extra_x;
  r.extra_y = extra_y;
  r.extra_paths = extra_paths;
  r.with_force = with_force;
  r.density = density;
  r.waveform = waveform;
  calc::multi_dialog_start(r);
  std::vector<int> menu;
  msk::open_mask("MFFIELDD", 0);
  field_calc_option(menu);
  calc::multi_dialog_run(r);
  if (!r.magnetostatic) {
    out.end = MultiCalcEnd::kNotMagnetostatic;
  } else {
    out.status = r.status;
    out.message = r.message;
    out.end = r.status == 0 ? MultiCalcEnd::kRun : MultiCalcEnd::kRefused;
  }
}

}  // namespace multi_dialog_detail

int density_file_indices(int nsteps, float first, float last, float base, int& from) {
  using multi_dialog_detail::kSmall;
  from = 1;
  if (nsteps <= 0) return 0;
  const int steps = std::min(nsteps, kMaxCurrentSteps);
  if (steps > 1) {
    if (first < kSmall && last > kSmall) from = 0;
    return steps;
  }
  if (std::abs(base) < kSmall || (first < kSmall && last < kSmall)) from = 0;
  return 1;
}

namespace multi_dialog_detail {

MultiCalcOutcome dialogue(Dialog& d, float& period) {
  calc::MultiCtrl& m = mc();
  MachineParam& mp = machine();
  period = 0.0f;
  d.saved_orientation = state().grf.hardcopy->orientation;
  d.saved_graphics = model::graphics_on();
  d.saved_result_unit = state().io.file_units->result_unit;
  d.started = true;
  const int graphics_after_entry = grf::view().graphics_on;
  {
    // The curves of a nonlinear model read for the run (a model just loaded has them named
    // only); the iteration limit stays the one the calculation menu set. Curves that cannot be
    // read are named here, and the run refuses.
    calc::SolverControl& sc = *state().calc.solver;
    const int maxit = sc.maxit;
    std::string curves, check;
    if (calc::load_mc_for_calc(curves, check).code == calc::kCurvesNotLoaded &&
        !trimmed(curves).empty())
      write_mess(trimmed(curves));
    sc.maxit = maxit;
  }
  model::calc_model_extents();
  // A Ctrl-C typed before the dialogue does not end it: only one during its path input does.
  set_break_flag(0);

  // Defaults.
  model::windings().action_title = padded(kActionTitle, kActionTitleLength);
  // The diagrams of the run on the screen's background, whatever a diagram before left.
  state().grf.plot->plot_bg = grf::view().background_colour;
  m.source_count = 0;
  m.pos_wdg_count = 0;
  m.nsteps = 1;
  m.angle = 0.0f;
  d.source_type = magnetised() ? 2 : 1;
  m.move_action = polar() ? kMoveRotate : kMoveTranslate;
  m.nmove = 35;
  if (m.base_value < 0.1f) m.base_value = 0.0f;
  m.currents.fill(1.0f);
  calc::init_wdg_tab_defaults();
  load_page(Moment::kEntry, d.source_type);
  // The base value at entry: the mean winding current, 0 without windings.
  model::calc_mean_wdg_excitation();
  m.base_value = model::windings().mean_wdg_excitation;
  if (!magnetised()) m.nsteps = 0;

  int flag = 0;
  std::string comment;
  calc::open_file_data11(d.result_unit, flag, comment, 0, "BCH", padded(kResultTitle, 80));
  if (flag != 0) d.result_unit = 0;
  state().io.file_units->result_unit = d.result_unit;
  // The name of the listing was asked over row 22 of the page: the page is shown again whole.
  load_page(Moment::kEntry, d.source_type);

  const auto finish = [&]() {
    d.end();
    return d.out;
  };

  // Nobody could fill the pages of a quiet run: its first button ends the dialogue at the
  // continue question.
  if (unattended_run()) {
    m.nsteps = 0;
    m.source_count = 0;
    m.num_move_pos = 0;
    return finish();
  }
  if (!multi_variation_param(1)) return finish();

  // Frequency and period.
  m.num_move_pos = m.nmove;
  if (!m.movement_flag) {
    m.move_action = kMoveNone;
    m.loss_freq = mp.speed;
    if (mp.speed > 0.0f) mp.move_period = 1.0f / mp.speed;
  } else if (m.move_action == kMoveTranslate) {
    if (std::abs(mp.move_period) > 0.0f) m.loss_freq = 1000.0f * mp.speed / mp.move_period;
  } else if (m.move_action == kMoveRotate) {
    mp.move_period = 360.0f / static_cast<float>(mp.num_pol_pair);
    if (polar()) m.loss_freq = static_cast<float>(mp.num_pol_pair) * mp.speed / 60.0f;
  }
  calc::set_run_speed(mp.speed, false);  // as given, also at rest

  // Steps from the variation mode; the waveform file now, its windings the first sources.
  if (m.variation_mode != kList) calc::set_current_steps();
  if (m.variation_mode == kPocFile || m.variation_mode == kSpeFile) {
    if (!d.read_waveform()) return finish();
    d.flux_count = m.source_count;
  }
  multi_show_variation();

  if (d.select_regions == kYes && m.nsteps > 0 && has_windings())
    if (!d.pick_sources()) return finish();
  d.function_mode();

  if (ask(" Continue FE-calculation ? ( No/Yes )", kYes) != kYes) {
    m.nsteps = 0;
    m.source_count = 0;
    m.num_move_pos = 0;
    return finish();
  }
  clear_rows();
  model::show_message_gr(1, 1, -1, " ");
  if (!d.flux_regions()) return finish();

  // Movement page: the moves the waveform file proposes, else the default.
  int proposed = d.wave_values > 0 ? d.wave_values : kDefaultMoves;
  if (d.wave_values == 0 && (m.variation_mode == kPocFile || m.variation_mode == kSpeFile) &&
      m.movement_flag && m.move_action == kMoveRotate)
    m.phi_start = mp.move_period;
  if (rz()) msk::open_mask("MFMULT_Z", 0);
  m.nmove = m.num_move_pos = proposed;
  if (!m.movement_flag) m.move_action = kMoveNone;
  if (!transient()) {
    const int before = m.nmove;
    multi_move_param();
    if (m.nmove != before) state().calc.fe_contr->st_size_move = 0.0f;
    m.num_move_pos = m.nmove;
  }
  if (magnetised() && m.nsteps == 0) m.nsteps = 1;
  if (m.num_move_pos > 0 && m.move_action != kMoveNone &&
      ask("Use step size given by \"Number of steps\" and move range ?( Yes/No )", kNo) == kYes)
    d.step_size_flag = 0;

  d.force_path();
  // Ctrl-C while the force paths were entered: no run.
  if (get_break_flag() != 0) return finish();
  if (!d.move_path()) return finish();
  msk::open_mask("MFFIELDD", 0);
  {
    std::vector<int> menu;
    field_calc_option(menu);
  }
  d.movie();
  d.density_paths();
  if (!d.density_files()) {
    write_mess(d.out.message);
    d.out.end = MultiCalcEnd::kRefused;
    return finish();
  }
  d.windings();
  d.reference_element();
  m.reset_to_start = 1;
  if (m.num_move_pos > 0 && m.movement_flag &&
      ask(" Reset to initial position ( Yes/No )", kYes) != kYes)
    m.reset_to_start = 0;
  if (m.num_move_pos <= 1 && m.nsteps > 1) m.reset_to_start = 0;
  grf::view().graphics_on = graphics_after_entry;
  d.run();
  if (d.out.end == MultiCalcEnd::kRun) period = mp.move_period;
  return finish();
}

}  // namespace multi_dialog_detail

MultiCalcOutcome fem_multi_calc(float& period) {
  using namespace multi_dialog_detail;
  Dialog d;
  // What the dialogue changed is put back also when an integrity error ends it.
  try {
    return dialogue(d, period);
  } catch (...) {
    d.end();
    throw;
  }
}

}  // namespace quelm::ui
