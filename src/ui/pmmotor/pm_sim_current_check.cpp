// The current file of the PM motor simulation: read, its format shown when there is none, the
// currents of all windings drawn over one period, and the question whether the field
// calculation goes on.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/eval/run_report.h"
#include "calc/losses/current_shape_file.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmsim/pm_sim_dialog_rules.h"
#include "io/files/file_units.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/templates/template_state.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "ui/pmmotor/pm_motor_sim.h"

namespace quelm::ui {

namespace pm_sim_current_check_detail {
namespace {

constexpr int kPlotPositions = 30;
constexpr int kFileNameLength = 1023;
// Words of the data sheet's record (from 0): connection, rated current (RMS), the length the
// sheet distributes as the iron length, parallel windings.
constexpr std::size_t kSheetConnection = 1, kSheetRatedCurrent = 2, kSheetLength = 6,
                      kSheetParallel = 7;

struct FormatLine {
  int row, col, attr;
  const char* text;
};
constexpr FormatLine kFormat[] = {
    {2, 4, 5, "PM-Syn-Motor: Format of File  xxx.poc "},
    {3, 6, 0, " !! Only one value per line,  for function  fun: also 2 values x, y  !!"},
    {4, 6, 0, "!! 2xpole-pitch, xi, skew : Rot. machine: (Degree),  Lin. machine: (mm) !!"},
    {6, 4, 0, " Number of armature windings : n "},
    {7, 4, 0, " Key of armature winding 1   "},
    {8, 4, 0, " Key of armature winding  ..."},
    {9, 4, 0, " Key of armature winding n   "},
    {10, 4, 0, " Angle phi of current in winding 1   (Degree)"},
    {11, 4, 0, " Angle phi of current in winding ... (Degree)"},
    {12, 4, 0, " Angle phi of current in winding n   (Degree)"},
    {13, 4, 0, " 2 x pole-pitch (degree) or (mm)"},
    {14, 4, 0, " Shape of current: sin, cos, rec, re6, fun, har, spe      !! select only one  "},
    {15, 4, 0, " number of function values: angle xi, current yi       !! fun"},
    {16, 4, 0, " number of harmonics current yi                        !! har"},
    {17, 4, 0, " xi, yi  etc.   !! fun: IF(phi2<>phi1 etc.): for wdg.1 only ELSE for all"},
    {18, 4, 0, " yi etc.                                               !! har"},
    {19, 4, 0, " [ Skew angle (degree) or (mm) ]                       !! optional "},
    {20, 4, 0, " [ Number of skew steps: 0: infinite skew]             !! optional "},
};

PmSimCurrentPlot& last_plot() {
  static PmSimCurrentPlot plot;  // NOLINT: the drawing of the last check, read by its tests
  return plot;
}

// The rated current of the machine data sheet ("RZV-Daten") on a model built by a stator and a
// rotor template: the sheet's parallel windings, iron length and winding connection, and the
// peak amplitude of every winding. The record holds a rated current only once the sheet has
// been applied (the defaults leave it 0), so a rated current not 0 is the sheet loaded.
void take_sheet_current(int windings) {
  ProgramState& s = state();
  const std::array<std::int32_t, 2>& built = model::ndchn_state().tpl.stator_rotor_present;
  if (built[0] == 0 || built[1] == 0) return;
  const std::array<float, 32>& sheet = s.model.templates->rzv_data;
  const float rated = sheet[kSheetRatedCurrent];
  if (rated == 0.0f) return;
  MachineParam& mp = *s.base.machine;
  // A sheet without parallel windings or length leaves the run its one winding and the
  // model's length.
  const float parallel = sheet[kSheetParallel];
  mp.num_par_wdgs = std::max(parallel, 1.0f);
  if (sheet[kSheetLength] > 0.0f) mp.arm_length = sheet[kSheetLength];
  const int connection = static_cast<int>(std::lround(sheet[kSheetConnection]));
  s.calc.run_report->wdg_connection = connection;
  const float amplitude = calc::pm_sim_sheet_amplitude(rated, parallel, connection);
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  for (int i = 0; i < windings; ++i) wdg.amplitude[static_cast<std::size_t>(i)] = amplitude;
}

void show_format() {
  msk::open_mask("MFBLANK", 0);
  for (const FormatLine& l : kFormat) write_mess_at(l.row, l.col, l.attr, l.text);
  write_mess(kPmSimNoPoc);
}

}  // namespace
}  // namespace pm_sim_current_check_detail

const PmSimCurrentPlot& pm_sim_last_current_plot() {
  return pm_sim_current_check_detail::last_plot();
}

void pm_sim_current_check(PmSimFlags& f, const std::string& title) {
  using namespace pm_sim_current_check_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  MachineParam& mp = *s.base.machine;
  // 1. Reset.
  mc.num_windings = 0;
  mc.nsteps = 1;
  mc.further_words[0] = 0;
  const int in_model = std::min(model::get_numwb(), calc::kMaxRunWindings);
  for (int i = 0; i < in_model; ++i) wdg.phases[static_cast<std::size_t>(i)] = 0.0f;
  s.model.windings->action_title = blank_pad("PM-Syn-Mot", 60);
  // 2. Read.
  std::string name(kFileNameLength, ' '), text;
  model::PocFileData table;
  f.error = calc::open_list_vc_file(0, 0, 1, name, text, table);
  if (wdg.shape.code == model::kShapeCos) wdg.shape.code = model::kShapeSin;
  // 3. No file, or one the reader refused.
  if (f.error != 0) {
    show_format();
    return;
  }
  // 4. Accepted.
  mc.num_windings = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  write_protocol_line(blank_pad("PM-Motor calculation", 80));
  const int shape = wdg.shape.code;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  // 5. The rated current of the data sheet.
  take_sheet_current(mc.num_windings);
  // 6. Labels and the step over one period.
  const bool linear = mc.linear_flag != 0;
  const float step = linear ? mp.move_period / 1000.0f / 29.0f
                            : mp.move_period * 3.1415927f / 180.0f / 29.0f;
  // 7. One common amplitude for the drawing.
  const int n = mc.num_windings;
  f.saved_amplitudes.assign(wdg.amplitude.begin(), wdg.amplitude.begin() + n);
  float largest = 1e-20f;
  for (int i = 0; i < n; ++i) largest = std::max(largest, std::fabs(wdg.amplitude[static_cast<std::size_t>(i)]));
  const bool per_unit = largest < 1e-6f;
  if (per_unit) largest = 1.0f;
  for (int i = 0; i < n; ++i) {
    wdg.amplitude[static_cast<std::size_t>(i)] = largest;
    wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  }
  // 8. The currents over one period and their sum.
  PmSimCurrentPlot& plot = last_plot();
  plot = {};
  plot.largest = largest;
  plot.x.resize(kPlotPositions);
  plot.curves.assign(static_cast<std::size_t>(n), std::vector<float>(kPlotPositions, 0.0f));
  float pos = 0.0f;
  for (int k = 0; k < kPlotPositions; ++k) {
    plot.x[static_cast<std::size_t>(k)] = linear ? pos * 1000.0f : pos * 180.0f / 3.1415927f;
    int done = 0;
    // The shapes take the period in degrees or millimetres, the position in the model's unit.
    float period = mp.move_period;
    calc::calc_wdg_currents_pos(pos, done, linear ? 0 : 1, n, period, mc.shape_phase);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
      const float v = wdg.currents[static_cast<std::size_t>(i)];
      plot.curves[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = v;
      sum += v;
    }
    plot.largest_sum = std::max(plot.largest_sum, std::fabs(sum));
    pos += step;
  }
  // 9, 10. The symmetry note and the drawing.
  plot.y_title = calc::pm_sim_current_title(per_unit, plot.largest_sum, largest);
  const model::WbTable& wb = model::db().wb_table;
  for (int i = 0; i < n; ++i) {
    std::vector<float>& y = plot.curves[static_cast<std::size_t>(i)];
    const float factor = calc::pm_sim_curve_factor(i, shape);
    for (float& v : y) v *= factor;
    model::CurvePlot c;
    c.x = plot.x;
    c.y = y;
    c.last = kPlotPositions;
    const int key = std::abs(wdg.keys[static_cast<std::size_t>(i)]);
    int colour = wb.in_use(key) ? std::abs(static_cast<int>(wb.col[static_cast<std::size_t>(key)])) : 1;
    if (colour == 7) colour = 8;
    c.colour = std::max(colour, 1);
    c.x_title = linear ? "Rotor position [mm]:" : "Rotor position [Dgr]:";
    c.plot_title = plot.y_title;
    c.frame_left = -0.6f;
    c.frame_right = 0.65f;
    c.frame_bottom = -0.45f;
    c.frame_top = 0.8f;
    c.xmin = 0.0f;
    c.xmax = std::max(plot.x.back(), 1e-6f);
    c.ymin = -largest;
    c.ymax = largest;
    c.range_mode = i == 0 ? model::kRangesGivenY : model::kRangesOverlay;
    model::plot_curves(c);
  }
  for (int i = 0; i < n; ++i) wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  // 11. The result file when none is open yet.
  io::FileUnits& units = *s.io.file_units;
  if (units.result_unit < 1) {
    int unit = 0, flag = 1;
    std::string comment;
    const char* header = f.excited != 0 ? kPmSimExcitedHeader : kPmSimMagnetHeader;
    calc::open_file_data(unit, flag, comment, 0, "BCH", blank_pad(header, 80));
    if (flag != 0 || unit < 1) {
      f.error = 1;
      return;
    }
    units.result_unit = unit;
  }
  (void)title;
  // 12. Go on?
  int answer = kAnswerYes;
  choice_dialog(kPmSimAskContinueFe, kChoiceNoYes, answer);
  if (answer != kAnswerYes) {
    mc.nsteps = 0;
    mc.num_move_pos = 0;
    f.error = 1;
  }
}

}  // namespace quelm::ui
