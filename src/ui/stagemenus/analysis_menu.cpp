/*
 * Runs the evaluation stage of a field model: a menu loop in `fem_analys` hands the chosen item to
 * a step for forces, flux, voltage, induction, losses, energy, area or pictures. Mechanical and
 * thermal problems go to their own menus before anything is opened. One `Session` carries the list
 * file, the last item and the settings through a visit; the settings come from the lasting
 * `EvalMenuState` and are stored back there. Paths and polygons pointed at share the point buffer
 * of that state. Speed, loss frequency and graphics switch are put back on leaving.
 */
#include "ui/stagemenus/analysis_menu.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/file_names.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/energy_area.h"
#include "calc/eval/journal_file.h"
#include "calc/eval/mag_voltage.h"
#include "calc/multi/calc_results.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/dir_file_names.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_open_check.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/draw/coord_axes.h"
#include "model/draw/hardcopy.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/result_bars.h"
#include "model/draw/se_symbols_drawing.h"
#include "model/draw/text_bar.h"
#include "model/materials/loss_data.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "ui/dialogs/text_line_dialog.h"
#include "ui/fe_losses_menu.h"
#include "ui/mech_result_menu.h"
#include "ui/pick_entity.h"
#include "ui/plot3d_menu.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/flux_inductance_menu.h"
#include "ui/stagemenus/force_integ_menu.h"
#include "ui/stagemenus/plot2d_menu.h"
#include "ui/stagemenus/point_flux_density.h"
#include "ui/stagemenus/region_selection.h"
#include "ui/therm_plot_menu.h"

namespace quelm::ui {

namespace analysis_detail {

constexpr const char* kMask = "MFEVAL";
// Both lists are cut into entries of `kEvalChoiceWidth` characters, and a region type is the
// position of its text, counted from 1. The path list keeps the first five entries so that closed
// and open stand at 6 and 7; a line added in front would shift them.
constexpr std::string_view kRegionTexts =
    "Winding        "
    " Subregion     "
    " Superelement  "
    " Range         "
    " Element       "
    " Total         "
    " Total         ";
constexpr std::string_view kPathTexts =
    "Winding        "
    " Subregion     "
    " Superelement  "
    " Range         "
    " Element       "
    " closed        "
    " open          ";
constexpr int kLoadCaseWidth = 19;
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
// The character code of the full stop, the key that ends a path or a round of picks. Code that
// gives up a selection sets it as well.
constexpr int kKeyStop = 46;
constexpr int kTitleLength = 60;
constexpr int kCommentLength = 60;
constexpr int kPlot3dMode = 2;
constexpr int kLocateMarked = -6;
constexpr float kArcPercent = 3.0f;
constexpr float kSmall = 1.0e-6f;

void set_title(std::string_view text) {
  state().model.windings->action_title = blank_pad(text, kTitleLength);
}

void show_real(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 4, term, status);
}

int edit_choice(const char* name, int entry, std::string_view texts, int width) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, width, 5, entry, term, status);
  msk::mskchoice(name, msk::kEditInput, texts, width, 5, entry, term, status);
  msk::mskchoice(name, msk::kEditShow, texts, width, 1, entry, term, status);
  return entry;
}

void menu_show(std::vector<int>& table) {
  msk::open_mask(kMask, 0);
  msk::mskmenu_display(kEvalMenuCount, kEvalMenuItems, table);
}

void menu_choose(int& choice, const std::vector<int>& table) {
  int term = 0;
  msk::mskmenu(kEvalMenuCount, kEvalMenuItems, table, kHighlightWidth, kHighlightAttr, choice,
               term);
}

void redraw_command_line() { state().grf.locator->draw_flag = 1; }

// The working state of one visit of the stage.
struct Session {
  // 0 stands for no list file: rewinding, closing and the journal are skipped then, while the
  // calculations are still called with the 0.
  int list_unit = 0;
  std::string list_name;
  int region_type = kRegionWinding;
  int path_kind = 0;
  float constant = 1.0f;
  int loadcase = 0;
  // The evaluation remembered last: the menu proposes it again after `kEvalPrint`, and EXIT hands
  // it back to the caller.
  int last_item = kEvalForce;
  int area_counter = 0;
  int key_code = 0;
  int loss_area_type = 1;
  std::vector<std::int32_t> loss_elements;
};

// `eval_region_choice` of the energy (REGIOE), area (REGTYP and CONST) and path (CONTUR) items;
// the 15-character label of the chosen region type in `label`.
void region_choice(int item, Session& s, std::string& label) {
  if (item == kEvalEnergy) {
    // An element or the whole model is a one-off choice: the proposal goes back to the winding.
    if (s.region_type > kRegionRange) s.region_type = kRegionWinding;
    s.region_type = edit_choice("REGIOE", s.region_type, kRegionTexts, kEvalChoiceWidth);
  } else if (item == kEvalArea) {
    s.region_type = edit_choice("REGTYP", s.region_type, kRegionTexts, kEvalChoiceWidth);
    int term = 0, status = 0;
    msk::mskreal("CONST", msk::kEditShow, s.constant, 5, term, status);
    msk::mskreal("CONST", msk::kEditInput, s.constant, 0, term, status);
    msk::mskreal("CONST", msk::kEditShow, s.constant, 1, term, status);
  } else {
    // `path_kind` is 0 for closed and 1 for open, entries 6 and 7 of the list. Choosing one of the
    // first five gives a negative number, for example entry 2 gives -4, and that falls back to
    // closed.
    s.path_kind = edit_choice("CONTUR", s.path_kind + 6, kPathTexts, kEvalChoiceWidth) - 6;
    if (s.path_kind < 0 || s.path_kind > 1) s.path_kind = 0;
  }
  // With 15 characters per entry, type 3 starts at character 30. The lower bound keeps a type of 0
  // on the first label; the upper one keeps `substr` from throwing when the type lies beyond the
  // list, and the label is then empty.
  const std::size_t at = static_cast<std::size_t>(std::max(s.region_type - 1, 0)) * kEvalChoiceWidth;
  label = std::string(kRegionTexts.substr(std::min(at, kRegionTexts.size()), kEvalChoiceWidth));
}

// Called by the voltage and area items; a region type chosen for the energy stays in the session
// until one of them or EXIT stores it.
void store_settings(const Session& s) {
  EvalMenuState& e = eval_menu_state();
  e.path_kind = s.path_kind;
  e.region_type = s.region_type;
  e.constant = s.constant;
}

// `eval_select_region`: one region of the type pointed at (its key in `key`), a polygon for the
// range (its points in the polyline buffer, `count` 0 below three), or the whole model.
// `key_code` becomes 46 after a failed pick or a one-off selection, which ends the caller's loop.
void select_region_of_type(int type, int& key, int& count, Session& s, int& status) {
  EvalMenuState& e = eval_menu_state();
  struct Pick {
    int kind;
    const char* message;
  };
  auto pick = [&](const Pick& p) {
    int found = 1, term = 0;
    ui::pick_entity(p.kind, key, kLocateMarked, 0, found, term);
    s.key_code = term;
    // A failed pick ends the round, but only a true miss gives a message; ending with the stop key
    // is silent. `status` is not set by a pick, so callers go by `key_code` and `count`.
    if (found != 0) {
      if (term != kKeyStop) write_mess(p.message);
      s.key_code = kKeyStop;
      count = 0;
    }
  };
  switch (type) {
    case kRegionWinding: pick({kPickWinding, " Windings-coil not found !!"}); break;
    case kRegionSubregion: pick({kPickSubregion, " Subregion not found !!"}); break;
    case kRegionSuperelement: pick({kPickSuperelement, " Superelement not found !!"}); break;
    case kRegionElement: pick({kPickElement, " Element not found !!"}); break;
    case kRegionRange: {
      status = 0;
      int n = 0;
      std::span<float> xs(e.xs), ys(e.ys);
      for (;;) {
        float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
        int k = 0, st = 0;
        model::locate_rph(kLocateMarked, x, y, k, r, phi, st);
        add_polyline_pnt(n, x, y, xs, ys, 1, k, 0, -1, kArcPercent);
        if (k == kKeyStop) break;
      }
      // A polygon needs three corners, and a repeated first point does not count as one. Four
      // points with the last equal to the first are a triangle and give `count` 4, closing point
      // included; three such points are only a line there and back and give 0.
      const bool closed = n > 1 && xs[static_cast<std::size_t>(n - 1)] == xs[0] &&
                          ys[static_cast<std::size_t>(n - 1)] == ys[0];
      count = (closed ? n - 1 : n) >= 3 ? n : 0;
      s.key_code = kKeyStop;
      break;
    }
    case kRegionTotal:
      count = model::get_numel();
      key = kRegionTotal;
      s.key_code = kKeyStop;
      if (count == 0) {
        write_mess(" Elements not found !!");
        status = 1;
      }
      break;
    default:
      if (status != 0) s.key_code = kKeyStop;
      break;
  }
}

// The comment step: a comment asked, then the comment and the list file appended to the
// journal of evaluations.
void comment_step(const Session& s) {
  std::string comment = "---";
  input_text_line(comment, kCommentLength);
  if (s.list_unit > 0) calc::journal_append(s.list_unit, comment);
}

// MAGVOL: the magnetic voltage along a path pointed at.
void magnetic_voltage(Session& s) {
  std::string label;
  region_choice(kEvalMagVoltage, s, label);
  store_settings(s);
  EvalMenuState& e = eval_menu_state();
  int n = 0;
  model::show_message_gr(23, 1, 5, " Define path with pointer, terminate with < . >, correct wit");
  std::span<float> xs(e.xs), ys(e.ys);
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int k = 0, st = 0;
    model::locate_rph(kLocateMarked, x, y, k, r, phi, st);
    add_polyline_pnt(n, x, y, xs, ys, 1, k, s.path_kind, -1, kArcPercent);
    if (k == kKeyStop) break;
  }
  // The length is stored with the points in the shared state, from where the losses item hands
  // both to `fe_losses`.
  e.poly_count = n;
  model::show_message_gr(23, 1, -80, "");
  std::vector<std::int32_t> elements;
  const float v = calc::mag_voltage(s.list_unit, xs.first(static_cast<std::size_t>(n)),
                                    ys.first(static_cast<std::size_t>(n)), elements);
  msk::open_mask(kMask, 0);
  show_real("MAGV_R", v);
}

// INDUC: the load case chosen, its potentials restored, then the points.
void induction(Session& s) {
  calc::CalcResultValues& r = *state().calc.result_values;
  const int n = r.load_case_index;
  EvalMenuState& e = eval_menu_state();
  e.loadcase_choice = n;
  const calc::CalcResults& res = *state().calc.results;
  std::string texts;
  for (int i = 1; i <= std::min(n, 3); ++i)
    texts += load_case_text(res.snapshot_current[static_cast<std::size_t>(i - 1)],
                            res.snapshot_beta[static_cast<std::size_t>(i - 1)]);
  // A choice outside 1 .. n falls back to the last case. With n = 0 it becomes 0 and nothing is
  // restored; with a single case there is nothing to choose, so its text is only shown.
  if (s.loadcase < 1 || s.loadcase > n) s.loadcase = n;
  int term = 0, status = 0;
  if (n == 1) {
    msk::mskchoice("SIMULA", msk::kEditShow, texts, kLoadCaseWidth, 1, s.loadcase, term, status);
  } else if (n == 2 || n == 3) {
    const char* field = n == 2 ? "SIMUL1" : "SIMULA";
    s.loadcase = edit_choice(field, s.loadcase, texts, kLoadCaseWidth);
  }
  // The chosen case's potentials are written into the node records before the points are
  // evaluated, and this function does not put the former ones back.
  if (s.loadcase > 0) restore_nod_vp_column(s.loadcase);
  r.load_case_index = s.loadcase;
  float x = 0.0f, y = 0.0f;
  calc::PointInduction last;
  eval_induction_points(x, y, last, s.list_unit);
  // Without this, choosing case 1 out of 3 would leave 1 here, and the next visit would offer a
  // single load case.
  r.load_case_index = n;
}

// VOLTGE: the magnetic energy of the regions pointed at, or of the whole model.
void energy(Session& s) {
  std::string label;
  region_choice(kEvalEnergy, s, label);
  if (s.list_unit > 0) io::file_rewind(s.list_unit);
  s.key_code = 0;
  EvalMenuState& e = eval_menu_state();
  // `count` starts at 1 because a successful single pick leaves it alone, and the loop below runs
  // only while it is not 0.
  int count = 1, key = 0, status = 0, saturated = 0;
  float w = 0.0f, mu = 0.0f;
  const int type = s.region_type;
  auto evaluate = [&](int kind) {
    const std::size_t n = type == kRegionRange ? static_cast<std::size_t>(count) : 0u;
    int sat = 0;
    calc::magn_energy_sel(s.list_unit, w, mu, kind, key, std::span<const float>(e.xs).first(n),
                          std::span<const float>(e.ys).first(n), sat);
    saturated = std::max(saturated, sat);
    show_real("W_MAGN", w);
    model::show_energy_result(w, mu);
  };
  select_region_of_type(type, key, count, s, status);
  // A single region is evaluated and shown, then the next one is asked for, until a miss or the
  // stop key ends the loop.
  while (s.key_code != kKeyStop && count != 0) {
    evaluate(type);
    select_region_of_type(type, key, count, s, status);
  }
  // The one-off selections: a range and the whole model end the loop at once.
  if (type == kRegionRange && count != 0) evaluate(calc::kSelPolygon);
  if (type == kRegionTotal && status == 0) evaluate(calc::kSelAll);
  if (s.list_unit > 0) io::file_endfile(s.list_unit);
  model::show_energy_result(-1.0f, -1.0f);
  if (saturated != 0)
    write_mess_row("Mag. energy calculation true only for nonsaturated field problem!!!");
}

// PAINT: the colour gradation of regions, with the vectors and a hardcopy asked.
bool paint() {
  model::calc_model_extents();
  msk::open_mask(kMask, 0);
  int cancel = 0, count = 0, range = 0, quantity = 0;
  select_region(cancel, count, range, quantity);
  // The false result keeps a cancelled or empty selection from being remembered as the last
  // evaluation.
  if (cancel > 0 || count == 0) return false;
  if (control().ctrl_word_block.integer(6) != 0) {
    int answer = kAnswerNo;
    choice_dialog(" Draw Magnetization Vectors ? ( No/Yes )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) model::draw_all_se(2);
  }
  int answer = kAnswerNo;
  choice_dialog(" Draw Current Vectors ? ( No/Yes )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) model::draw_all_se(1);
  // The marks over the gradation are drawn as its levels want them (colour 3 over 26 levels);
  // the marks drawn after the item are in their own colours again.
  grf::view().colour_plot_26 = 0;
  answer = kAnswerNo;
  choice_dialog(" Hardcopy ? ( Yes/No )", kChoiceNoYes, answer);
  if (answer == kAnswerYes) {
    model::draw_coord_axes(1, 1, 1);
    model::save_rest_views(0);
    model::hardcopy_menu();
    model::save_rest_views(1);
  }
  write_mess_at(23, 1, -79, "");
  write_mess_at(24, 1, -79, "");
  return true;
}

// CAREA: the area of the regions pointed at times the constant.
void area(Session& s) {
  std::string label;
  region_choice(kEvalArea, s, label);
  store_settings(s);
  EvalMenuState& e = eval_menu_state();
  s.key_code = 0;
  s.area_counter = 0;
  while (s.key_code != kKeyStop) {
    int key = 0, count = 0, status = 0;
    select_region_of_type(s.region_type, key, count, s, status);
    // The selections end differently: a finished polygon also sets the stop key, so for a range
    // only `count` tells whether there is something to compute. For the other types the stop key
    // ends the item.
    if (s.region_type == kRegionRange && count == 0) break;
    if (s.region_type != kRegionRange && s.key_code == kKeyStop) break;
    float result = 0.0f;
    // The end key that closed a range's polygon ends the polygon, not the dialog: the range's
    // area is computed, and the area routine ends the dialog after it.
    int terminator = s.region_type == kRegionRange ? 0 : s.key_code;
    const std::size_t n = s.region_type == kRegionRange ? static_cast<std::size_t>(count) : 0u;
    calc::calc_area(s.area_counter, s.list_unit, label, s.region_type, s.constant, key,
                    std::span<const float>(e.xs).first(n), std::span<const float>(e.ys).first(n),
                    result, terminator, 0);
    msk::open_mask(kMask, 0);
    // The field shows the result times one million: 2.5e-4 appears as 250.
    show_real("CXAREA", result * 1.0e6f);
    if (s.region_type == kRegionRange) break;
  }
}

}  // namespace analysis_detail

EvalMenuState& eval_menu_state() { return *state().ui.eval_menu; }

// Each text is exactly `kLoadCaseWidth` (19) characters long, because `induction` joins them into
// one list that is cut by that width. A current below 1e-6 counts as no load, whatever beta is.
std::string_view load_case_text(float current, float beta) {
  using namespace analysis_detail;
  if (current < kSmall) return " No load situation ";
  if (std::fabs(beta) < kSmall) return " CURRENT BETA = 0  ";
  return " CURRENT BETA > 0  ";
}

void restore_nod_vp_column(int column) {
  if (column < 1 || column > 3) return;
  model::ModelDb& d = model::db();
  const std::size_t c = static_cast<std::size_t>(column - 1);
  const int n = d.nod_vp_columns.count[c];
  if (n <= 0) return;
  // In key order, each node's first potential; the rest of its record stays.
  int key = 0;
  for (int i = 0; i < n; ++i) {
    model::NodFields f;
    // The first read starts at the first record and the later ones move on from it. At most `n`
    // nodes are rewritten, fewer when a read fails.
    if (!model::read_nod_raw(i == 0 ? model::kFirstRecord : model::kNextRecord, key, f)) break;
    const std::size_t k = static_cast<std::size_t>(key);
    // The column is indexed by node key, not by position: node 12 takes `vp[c][12]` even if it is
    // the fifth record read. A node whose key lies beyond the stored column keeps the potential it
    // has.
    if (k < d.nod_vp_columns.vp[c].size()) f.vp_re = d.nod_vp_columns.vp[c][k];
    model::rewr_nod(key, f);
  }
}

void fem_analys(int& choice) {
  using namespace analysis_detail;
  ControlState& c = control();
  if (choice == 0) choice = 1;
  if (c.problem_type == kProblemMechanical) {
    mech_result_menu();
    return;
  }
  if (c.problem_type == kProblemThermal) {
    therm_plot_menu();
    return;
  }
  // Speed, loss frequency and graphics switch are remembered before any item runs, so that EXIT
  // can hand back the values the caller came with, whatever the items did to them.
  const int kept_graphics = model::graphics_on();
  const float kept_speed = state().base.machine->speed;
  model::FeLossCoeffs& loss = *state().model.fe_loss;
  const float kept_frequency = loss.loss_frequency;
  PolylineInput& poly = polyline_input();
  if (poly.arc_step == 0.0f) poly.arc_step = arc_spacing_of_model();
  int stop = 0;
  // A stop from the chain check leaves the stage before the list file is opened, so only the
  // graphics switch is put back on this way out.
  model::check_nc_closed(stop);
  if (stop != 0) {
    grf::view().graphics_on = kept_graphics;
    return;
  }
  EvalMenuState& e = eval_menu_state();
  Session s;
  s.region_type = e.region_type;
  s.path_kind = e.path_kind;
  s.constant = e.constant;
  s.loadcase = e.loadcase_choice;
  s.last_item = choice;
  {
    std::string in_dir, out_dir;
    io::file_dirs(io::kDirsFetch, io::kKindModel, in_dir, out_dir);
    s.list_name = file_make_name(out_dir, io::output_stem(), "LTP", 0);
    io::file_open(s.list_name, io::kFormText, io::kModeNew, s.list_unit);
    // A negative unit is turned into 0, and the stage runs on without a list file.
    if (s.list_unit < 0) s.list_unit = 0;
  }
  int item = choice;
  for (;;) {
    // `item` is also the proposal for the next menu, so a case can steer the menu by assigning to
    // it. Anything outside the menu's range becomes the force item.
    if (item < 1 || item > kEvalMenuCount) item = kEvalForce;
    std::vector<int> table;
    menu_show(table);
    s.key_code = 0;
    set_title("");
    redraw_command_line();
    menu_choose(item, table);
    write_mess_at(24, 1, -75, "");
    redraw_command_line();
    switch (item) {
      case kEvalFlux:
        set_title("Flux/Inductance");
        fem_flux_menu(s.list_unit);
        s.last_item = item;
        comment_step(s);
        break;
      case kEvalMagVoltage:
        set_title("Magnet. Voltage");
        magnetic_voltage(s);
        s.last_item = item;
        break;
      case kEvalInduction:
        set_title("Induction");
        // `last_item` is left alone here, so after an induction `kEvalPrint` and EXIT still refer
        // to the evaluation before it.
        induction(s);
        break;
      case kEvalLosses:
        set_title("Losses");
        fe_losses(e.poly_count, e.xs, e.ys, s.list_unit, s.loss_area_type, s.loss_elements);
        // The losses are an evaluation of their own: RETURN and WRITE to file come back to
        // them.
        s.last_item = item;
        comment_step(s);
        break;
      case kEvalEnergy:
        set_title("Magn. Energy");
        energy(s);
        s.last_item = item;
        break;
      case kEvalPlot2d:
        set_title("PLOT_2D");
        fem_eval(e.plot_x, e.plot_y, e.plot_count, e.plot_work);
        s.last_item = item;
        // After a plot the menu proposes EXIT, while `last_item` keeps the plot for the caller.
        item = kEvalExit;
        break;
      case kEvalPlot3d: {
        set_title("PLOT_3D");
        int quantity = kPlot3dMode;
        fem_plot3d(quantity);
        e.plot3d_quantity = quantity;
        s.last_item = item;
        item = kEvalExit;
        break;
      }
      case kEvalPaint:
        set_title("Color Gradation");
        if (paint()) s.last_item = item;
        break;
      case kEvalArea:
        set_title("Calc. Area");
        area(s);
        s.last_item = item;
        break;
      case kEvalCut: break;
      case kEvalPrint:
        comment_step(s);
        item = s.last_item;
        break;
      case kEvalExit: {
        // The list file is closed only here, so a new way out of the loop would have to close it
        // too.
        if (s.list_unit > 0) io::file_close(s.list_unit, s.list_name, 0, io::kModeNew);
        choice = s.last_item;
        state().base.machine->speed = kept_speed;
        loss.loss_frequency = kept_frequency;
        grf::view().graphics_on = kept_graphics;
        e.region_type = s.region_type;
        set_title("");
        return;
      }
      default:
        // `kEvalForce` has no case of its own and arrives here, as does any other item not listed
        // above; both variables are then set to the force item.
        set_title("Force/Torque");
        fem_force_integ(s.list_unit, e.contour);
        s.last_item = kEvalForce;
        item = kEvalForce;
        break;
    }
  }
}

}  // namespace quelm::ui
