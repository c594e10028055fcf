// The current file of the PM motor simulation: read, its format shown when there is none, the
// currents of all windings drawn over one period, and the question whether the field
// calculation goes on.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/result_file_header.h"
#include "calc/losses/current_shape_file.h"
#include "calc/pmsim/pm_sim_current_curves.h"
#include "io/files/file_units.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/diagram/curve_plot.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_front.h"
#include "msk/mask_screens.h"
#include "ui/pmmotor/pm_motor_sim.h"

namespace quelm::ui {

namespace pm_sim_current_check_detail {
namespace {

// Checks the winding currents before any field calculation. The check clears the shared run
// records, has the current file read into the winding table, turns that table into curves over one
// period and draws them in one common frame. The plot is kept in the program state, so it can
// still be read after the check has returned. A failed read, a result file that does not open and
// an answer other than Yes each leave f.error non-zero, which pm_sim_paths tests before it asks
// anything.
constexpr int kFileNameLength = 1023;
struct FormatLine {
  int row, col, attr;
  const char* text;
};
// Each entry gives the row, the column, the attribute argument of write_mess_at and the text. The
// rows address the blank mask that show_format opens first.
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

PmSimCurrentPlot& last_plot() { return *state().ui.pm_sim_current_plot; }

void show_format() {
  msk::open_mask("MFBLANK", 0);
  for (const FormatLine& l : kFormat) write_mess_at(l.row, l.col, l.attr, l.text);
  write_mess(kPmSimNoPoc);
}

}  // namespace
}  // namespace pm_sim_current_check_detail

// The reference is to the stored plot itself, which the next accepted current file overwrites.
// Copy it to compare two checks.
const PmSimCurrentPlot& pm_sim_last_current_plot() {
  return pm_sim_current_check_detail::last_plot();
}

void pm_sim_current_check(PmSimFlags& f, const std::string& title) {
  using namespace pm_sim_current_check_detail;  // NOLINT(google-build-using-namespace)
  ProgramState& s = state();
  calc::MultiCtrl& mc = *s.calc.multi_ctrl;
  calc::MultiWdgTab& wdg = *s.calc.multi_wdg;
  // 1. Reset.
  mc.num_windings = 0;
  mc.nsteps = 1;
  mc.further_words[0] = 0;
  // The model may hold more windings than the run table, so the smaller count bounds the loop.
  // Phases behind it keep their values.
  const int in_model = std::min(model::get_numwb(), calc::kMaxRunWindings);
  for (int i = 0; i < in_model; ++i) wdg.phases[static_cast<std::size_t>(i)] = 0.0f;
  s.model.windings->action_title = blank_pad("PM-Syn-Mot", 60);
  // 2. Read.
  std::string name(kFileNameLength, ' '), text;
  // The steps below do not use this table or the text. They take the shape, the keys and the count
  // from the shared winding record.
  model::PocFileData table;
  f.error = calc::open_list_vc_file(0, 0, 1, name, text, table);
  // A cosine is treated as a sine from here on, so the curves below and the motor data step see
  // the sine code.
  if (wdg.shape.code == model::kShapeCos) wdg.shape.code = model::kShapeSin;
  // 3. No file, or one the reader refused.
  if (f.error != 0) {
    // The reader's own code stays in f.error, and the winding count stays at the 0 set in the
    // reset.
    show_format();
    return;
  }
  // 4. Accepted.
  mc.num_windings = std::clamp(wdg.key_count, 0, calc::kMaxRunWindings);
  const int shape = wdg.shape.code;
  control().ctrl_word_block.set_integer(kWordMoveFlag, 1);
  // 5 .. 9. The rated current of the data sheet, one common amplitude and the currents over
  // one period with their sum, the symmetry note and the curve factors.
  PmSimCurrentPlot& plot = last_plot();
  plot = calc::pm_sim_current_curves(f, mc.num_windings, shape);
  const int n = mc.num_windings;
  const bool linear = mc.linear_flag != 0;
  const float largest = plot.largest;
  // 10. The drawing.
  const model::WbTable& wb = model::db().wb_table;
  for (int i = 0; i < n; ++i) {
    const std::vector<float>& y = plot.curves[static_cast<std::size_t>(i)];
    model::CurvePlot c;
    c.x = plot.x;
    c.y = y;
    c.last = calc::kPmSimPlotPositions;
    // Winding keys can carry a sign, but the colour table is indexed by the plain key: -3 and 3
    // both take the colour of winding 3.
    const int key = std::abs(wdg.keys[static_cast<std::size_t>(i)]);
    // A key not in use gets colour 1. Otherwise the sign is dropped, 7 is replaced by 8 and 0 is
    // raised to 1, so a stored -4 draws with 4.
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
    // The small lower limit keeps the axis from having zero width when the last position is 0.
    c.xmax = std::max(plot.x.back(), 1e-6f);
    c.ymin = -largest;
    c.ymax = largest;
    // The first winding sets up the frame and the others are laid over it. This works because all
    // share the range from -largest to +largest, for example -50 to 50.
    c.range_mode = i == 0 ? model::kRangesGivenY : model::kRangesOverlay;
    model::plot_curves(c);
  }
  for (int i = 0; i < n; ++i) wdg.currents[static_cast<std::size_t>(i)] = 0.0f;
  // 11. The result file when none is open yet.
  io::FileUnits& units = *s.io.file_units;
  // A result file that is already open is kept, so the title line is chosen only when this check
  // opens one.
  if (units.result_unit < 1) {
    int unit = 0, flag = 1;
    std::string comment;
    const char* header = f.excited != 0 ? kPmSimExcitedHeader : kPmSimMagnetHeader;
    calc::open_file_data(unit, flag, comment, 0, "BCH", blank_pad(header, 80));
    // Either sign of failure ends the check. The unit is stored only after this test, so a later
    // run tries to open the file again.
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
    // Declining clears the steps and positions as well as setting the error. The result file stays
    // open for the next check.
    mc.nsteps = 0;
    mc.num_move_pos = 0;
    f.error = 1;
  }
}

}  // namespace quelm::ui
