/*
 * Runs the calculation menu of a thermal problem and shows how a run went. fem_field_therm loops
 * over the mask items, the steady run, the time-step run and the isotherm drawing, until QUIT or
 * SAVE. Start mode, time step, end time and number of isotherms sit in the shared thermal records,
 * so they are proposed again later. Both runs refuse r/z models first, then pass the same
 * iteration and residual limits to the solver.
 */
#include "ui/stagemenus/therm_field_menu.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/fieldplot/flux_line_plot.h"
#include "calc/thermal/therm_records.h"
#include "calc/thermal/therm_solution.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_elements.h"
#include "model/draw/hardcopy.h"
#include "model/draw/model_contour.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/se_symbols_drawing.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace therm_field_detail {

constexpr const char* kMask = "MFFIELTH";
constexpr std::string_view kItems = "OPTIONCALONECALMULCALMAGFLINESDRWMULQUIT  SAVE  ";
constexpr int kItemCount = 8;
enum Item { kOption = 1, kCalone, kCalmul, kCalmag, kFlines, kDrwmul, kQuit, kSave };
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
constexpr int kIterations = 300;
// A fraction; the mask shows it in percent, 1.0e-6 as 1.0e-4.
constexpr float kResidual = 1.0e-6f;
constexpr int kChoiceWidth = 12;
// Entries of 12 characters, numbered start_mode + 1: mode 0 is zero, 1 the regions' temperatures,
// 2 the file.
constexpr std::string_view kStarts = " zero        regions     file       ";

// A reference into the shared records, so what is typed through it is stored at once.
calc::ThermRecords::MenuSettings& settings() { return calc::therm_records().menu; }

void show_int(const char* name, int value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}

// True means the model is r/z and the message is out; the callers then return before they ask or
// compute anything.
bool refused_rz() {
  if (control().coord_system != kCoordRz) return false;
  write_mess(calc::kThermRzText);
  return true;
}

// The limits and the element count before a run.
void show_parameters() {
  show_int("MAXSIT", kIterations);
  show_real_field("RESMAX", kResidual * 100.0f);
  show_int("NUMEL", model::get_numel());
  show_int("NUMELM", calc::kThermElementCapacity);
  const calc::ThermRecords::MenuSettings& s = settings();
  int term = 0, status = 0, start = s.start_mode + 1;
  msk::mskchoice("TSMODE", msk::kEditShow, kStarts, kChoiceWidth, 0, start, term, status);
  show_real_field("TSTEP", s.dt);
  show_real_field("TEND", s.end_time);
  show_int("NUMLIN", s.isotherms);
}

void show_report(const calc::ThermReport& r, double seconds) {
  show_int("NUMEL", r.elements);
  show_int("NUMELM", r.capacity);
  show_int("MAXSIT", kIterations);
  show_int("CURSIT", r.iterations);
  show_real_field("RESMAX", kResidual * 100.0f);
  show_real_field("RESCUR", r.residual * 100.0f);
  show_real_field("CALTIM", static_cast<float>(seconds));
}

// Processor time used by the program, not time on the clock, so CALTIM can differ from the time
// waited.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void hardcopy_question() {
  if (grf::view().graphics_on == 0) return;
  int answer = kAnswerNo;
  choice_dialog(" Hardcopy of picture ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::hardcopy_menu();
}

// FLINES: the number of isotherms asked, the model and, above two, the isotherms drawn.
void draw_isotherms() {
  int term = 0, status = 0;
  int& n = settings().isotherms;
  msk::mskint("NUMLIN", msk::kEditInput, n, 0, term, status);
  msk::mskint("NUMLIN", msk::kEditShow, n, 0, term, status);
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_contour(0);
  model::draw_all_se(4);
  // With 2 or fewer just the model is drawn; 3 is the smallest number that gives isotherms.
  if (n > 2) calc::draw_flux_lines(n);
  hardcopy_question();
}

}  // namespace therm_field_detail

void therm_run_menu() {
  using namespace therm_field_detail;
  if (refused_rz()) return;
  calc::ThermReport report;
  std::string message;
  const double t0 = processor_seconds();
  const int status = calc::lua_calc_therm_field(kIterations, kResidual, report, message);
  const double seconds = processor_seconds() - t0;
  // Shown before the status is looked at, so a failed run also displays what the report holds,
  // with the reason on the message line.
  show_report(report, seconds);
  if (status != 0) write_mess(trimmed(message));
}

void therm_tstep_menu() {
  using namespace therm_field_detail;
  if (refused_rz()) return;
  calc::ThermRecords::MenuSettings& s = settings();
  int term = 0, status = 0, start = s.start_mode + 1;
  msk::mskchoice("TSMODE", msk::kEditInput, kStarts, kChoiceWidth, 0, start, term, status);
  s.start_mode = start - 1;
  for (;;) {
    edit_real_field("TSTEP", s.dt);
    // Zero, negative and NaN steps all fail this test and are asked for again, so the solver and
    // the step count below get a positive step.
    if (s.dt > 0.0f) break;
    write_mess(" The time step must be greater than zero!");
  }
  edit_real_field("TEND", s.end_time);
  calc::ThermReport report;
  std::string message;
  const double t0 = processor_seconds();
  const int run = calc::lua_calc_therm_field_tstep(s.start_mode, s.dt, s.end_time, kIterations,
                                                   kResidual, report, message);
  const double seconds = processor_seconds() - t0;
  // Unlike the steady run, a failed run returns before the report fields are written.
  if (run != 0) {
    write_mess(trimmed(message));
    return;
  }
  show_report(report, seconds);
  // The time shown is whole steps times the step: should 4 steps of 0.3 be counted for an end time
  // of 1.0, TSCHNG shows 1.2.
  const int steps = calc::therm_step_count(s.dt, s.end_time);
  show_real_field("TSCHNG", static_cast<float>(steps * static_cast<double>(s.dt)));
}

void fem_field_therm() {
  using namespace therm_field_detail;
  if (unattended_run()) return;
  const GraphicsOnScope graphics;
  MenuUndo undo;
  undo.take();
  int item = kCalone;
  msk::open_mask(kMask, 0);
  show_parameters();
  for (;;) {
    msk::open_mask(kMask, 0);
    std::vector<int> table;
    msk::mskmenu_display(kItemCount, kItems, table);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    switch (item) {
      case kCalone:
        therm_run_menu();
        // item is both the answer and the entry highlighted next, so after a run the menu proposes
        // the isotherms.
        item = kFlines;
        break;
      case kCalmul:
        therm_tstep_menu();
        item = kFlines;
        break;
      case kFlines: draw_isotherms(); break;
      case kQuit:
        undo.restore();
        store::rest_par();
        // Drawn anew so that the picture shows the restored model instead of the last isotherms.
        model::redraw_pictures();
        model::draw_model();
        return;
      case kSave:
        store::save_wrkbuf();
        store::save_par();
        return;
      default:
        // The options and the other items have nothing to set for a thermal problem.
        item = kCalone;
        break;
    }
  }
}

}  // namespace quelm::ui
