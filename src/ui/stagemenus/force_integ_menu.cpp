/*
 * Integrates the force or torque along a contour in the model, driven by a mask menu. The stage
 * copies the model at entry, then loops over options, undo and calculations; a calculation settles
 * the contour first and then runs a plain integration or one with mesh refinement. Path options
 * live in the program state and outlast a visit, while limits and undo flags belong to a session
 * object made at entry. The temporary work buffer has to be saved before each integration, since a
 * contour without elements, a discarded mesh and the undo item restore from it.
 */
#include "ui/stagemenus/force_integ_menu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/force_integ_support.h"
#include "calc/eval/force_refine.h"
#include "calc/eval/force_refine_mask.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/virtual_work_force.h"
#include "calc/multi/move_paths.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "ui/arc_path_input.h"
#include "ui/force_path_dialog.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/mask_field_io.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace force_integ_detail {

// One table serves most choice fields: option value plus a fixed offset gives the entry, counted
// from 1. Offsets are 1 centre, 3 method, 5 refinement, 7 mesh saving, 9 open, 11 new contour, 16
// input. Path type is centred on 14, so -1 is arc, 0 polyline and 1 circle. A text inserted in
// between shifts the offsets after it.
constexpr std::string_view kTexts =
    " Default  "
    " Define   "
    " Maxwell  "
    " V. work  "
    " No refine"
    " Refine   "
    " no       "
    " yes      "
    " closed   "
    " open     "
    " old      "
    " new      "
    " arc      "
    " polyline "
    " circle   "
    " pointer  "
    " keyboard ";
// Same order as kTexts, because one entry number indexes both; these texts show while a field is
// being edited.
constexpr std::string_view kEditTexts =
    " default  "
    " define   "
    " Maxwell  "
    " V. work  "
    " no refine"
    " refine   "
    " no       "
    " yes      "
    " closed   "
    " open     "
    " old      "
    " new      "
    " arc      "
    " polyline "
    " circle   "
    " pointer  "
    " keyboard ";
constexpr int kW = kForceChoiceWidth;
constexpr std::string_view kDrawTexts = " nodraw   " " draw     ";
constexpr std::string_view kCurveTexts = " linear   " " nonlinear";
constexpr std::string_view kRedrawTexts = " Redraw    " " No Redraw ";
// The redraw texts are eleven characters long, against ten in the other tables, and so need their
// own width.
constexpr int kRedrawWidth = 11;

constexpr int kHighlightWidth = 17;
constexpr int kHighlightAttr = 5;
constexpr int kMarkerMode = -6;
constexpr int kEraseCommandLine = 4;
constexpr int kPromptRow = 22;
constexpr int kRestoredRow = 24;
constexpr int kMessageWidth = 78;
constexpr int kElementCapacity = 70000;
constexpr float kPercent = 100.0f;
constexpr int kContourColour = 1;
constexpr float kArcTolerancePct = 1.0f;
constexpr int kStatusIntegrationFailed = 310;
constexpr int kStatusFewElements = 307;  // the refinement run: the path crosses too few elements
constexpr int kStatusNoSources = 308;

constexpr const char* kEnclose = " Enclose region in the air (counter-clockwise) : ";
constexpr const char* kRestored = "The original mesh has now been restored!";
constexpr const char* kRzTorque = "Cylindrical co-system. Torque=0 (Rot.symmetry)";
constexpr const char* kCentrePrompt = " Pick the centre of the torque : ";

void clear_row(int row) { write_mess_at(row, 1, -kMessageWidth, ""); }

void show(std::string_view name, int entry) { show_choice_field(name, entry, kTexts, kW); }
// Returns the table entry, not the option value; callers subtract the offset again.
int edit(std::string_view name, int entry) {
  show_choice_field(name, entry, kEditTexts, kW);
  return edit_choice_field(name, entry, kEditTexts, kW);
}

// Only these shapes offer the choice between pointer and keyboard; a polyline is entered point by
// point.
bool arc_or_circle(const ForceIntegOpts& o) { return o.path_type != kForcePolyline; }

void blank_refinement() {
  blank_choice_field("MCV");
  blank_choice_field("SAVMOD");
  blank_int_field("REFMAX");
  blank_int_field("REFLIM");
  blank_int_field("NUMEL");
  blank_int_field("NUMELM");
  blank_field("GLBTOL");
  blank_field("GLBLIM");
}

// The path-type field of the contour: POLTCI for a closed one, POLTAR for an open one.
std::string_view path_field(const ForceIntegOpts& o) { return o.open != 0 ? "POLTAR" : "POLTCI"; }

// One locator pick (marker mode); false for the full stop.
bool pick(float& x, float& y) {
  // The key starts as the end key, so a locator call that leaves it alone counts as a stop.
  int key = model::kLocEnd, status = 1;
  float r = 0.0f, phi = 0.0f;
  model::locate_rph(kMarkerMode, x, y, key, r, phi, status);
  return key != model::kLocEnd;
}

void erase_command_line() {
  float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
  int key = 0, status = 1;
  model::locate_rph(kEraseCommandLine, x, y, key, r, phi, status);
}

// The mask put back after a dialogue that covered it, with the options.
void show_again(const ForceIntegOpts& o, const ForceMenuSession& s) {
  calc::show_force_mask();
  force_options_show(o, s, control().nonlin_flag);
}

// A new contour: a polygon picked point by point, or a circle or an arc picked or typed.
void new_contour(ForceIntegOpts& o, ForceMenuSession& s, ForceContour& c) {
  if (o.path_type == kForcePolyline) {
    write_mess_at(kPromptRow, 1, 0, kEnclose);
    // The input gets buffers of full capacity, which are then cut to the n points entered. With n
    // of 0 the contour is empty and the caller skips the integration.
    std::vector<float> xs(kPolylineCapacity), ys(kPolylineCapacity);
    const int n = input_polyline(xs, ys, 0, kContourColour, kArcTolerancePct);
    xs.resize(static_cast<std::size_t>(n));
    ys.resize(static_cast<std::size_t>(n));
    c.x = std::move(xs);
    c.y = std::move(ys);
    clear_row(kPromptRow);
    show_again(o, s);
    return;
  }
  calc::PathSpec spec;
  spec.mode = o.open != 0 ? 1 : 0;
  spec.colour = kContourColour;
  // The old contour supplies the starting radius, the distance of its first point from the origin:
  // (3, 4) gives 5. This has to be read before the points are cleared below.
  spec.radius = c.x.empty() ? 0.0f : std::hypot(c.x.front(), c.y.front());
  // Preset to cancelled, so a path is defined only if the input clears the flag.
  int cancel = 1;
  if (o.circle_input == 1) {
    input_arc_path_keys(spec, cancel);
  } else {
    // The path input's own prompts: the line of the mask screen and one per picked point.
    input_arc_path(spec, cancel, "");
  }
  // The old points go even when the input was cancelled; the contour is then empty and nothing is
  // integrated.
  c.x.clear();
  c.y.clear();
  if (cancel == 0) calc::def_move_path(spec, c.x, c.y);
  show_again(o, s);
}

// The force and the torque along the contour, shown and written to the journal. False when the
// contour crosses no element (the model is then put back).
bool integrate(const ForceIntegOpts& o, ForceMenuSession& s, const ForceContour& c, int unit,
               bool torque) {
  const int torque_flag = torque ? 1 : 0;
  calc::PathForce f;
  if (o.refine != 0) {
    float change = 0.0f;
    int level = 0, status = 0;
    int draw = state().calc.solver->drwmod;
    calc::calc_force_refine(o.centre_x, o.centre_y, c.x, c.y, f, change, level, s.change_limit,
                            s.loop_limit, torque_flag, draw, status);
    // Neither code leaves a result to journal, and returning false keeps the caller from offering
    // an undo.
    if (status == kStatusFewElements || status == kStatusNoSources) return false;
    // A mesh to be kept is copied into the temporary buffer; otherwise the state saved before the
    // run comes back and the row says so.
    if (o.save_mesh != 0) {
      store::save_wrkbuf_tmp();
    } else {
      store::rest_wrkbuf_tmp();
      write_mess_at(kRestoredRow, 1, 0, kRestored);
    }
    // A run that failed (its message is out) leaves nothing for the journal.
    if (status > 1) return true;
  } else {
    // Both methods fill the element list, and an empty list is their common sign below that the
    // contour misses the mesh.
    std::vector<std::int32_t> elements;
    std::vector<std::array<std::int32_t, 2>> edges;
    int error = 0;
    if (o.method == 0) {
      calc::calc_force_torque_path(o.centre_x, o.centre_y, c.x, c.y, f, elements, edges, error);
    } else {
      int air_flag = 0;
      // Virtual work takes the crossed elements as input, so the trace comes first and the
      // calculation is skipped when it finds none.
      calc::trace_polyline_mesh(air_flag, c.x, c.y, edges, elements);
      if (!elements.empty()) {
        // Polar models turn about the centre given in (r, phi).
        std::array<float, 2> centre{o.centre_x, o.centre_y};
        // The point (3, 4) becomes radius 5 and an angle of about 0.927 rad. The Maxwell call
        // above takes the centre as x and y instead.
        if (control().coord_system == kCoordPolar)
          centre = {std::hypot(o.centre_x, o.centre_y), std::atan2(o.centre_y, o.centre_x)};
        calc::VwForce vw;
        calc::calc_force_path_vw(vw, centre.data(), 1, c.x, c.y, elements, error, 0);
        // This method yields force and torque only; the smallest and largest magnitude handed to
        // the journal keep their initial values.
        f.force = vw.force;
        f.magnitude = std::hypot(vw.force[0], vw.force[1]);
        f.torque = vw.torque;
      }
    }
    if (elements.empty()) {
      write_mess(calc::kNoPathElements);
      store::rest_wrkbuf_tmp();
      return false;
    }
    // A failed integration gives its message and skips mask and journal, yet returns true because
    // the contour did cross elements.
    if (error == kStatusIntegrationFailed) {
      calc::force_integ_message(error);
      return true;
    }
    calc::refine_limits_mask(0, 0, 0.0f, 0.0f, f, torque_flag);
    // Without refinement the loop and change fields stay blank.
    blank_int_field("REFMAX");
    blank_field("GLBTOL");
  }
  // A unit of 0 or less means no journal. The centre is passed for a force too, where it is
  // whatever the last torque calculation left.
  if (unit > 0) {
    calc::ForceJournalLine line;
    line.force = f.force;
    line.total = f.magnitude;
    line.f_min = f.magnitude_min;
    line.f_max = f.magnitude_max;
    line.torque = f.torque;
    line.centre_x = o.centre_x;
    line.centre_y = o.centre_y;
    calc::journ_force(unit, line, torque_flag);
  }
  return true;
}

}  // namespace force_integ_detail

// Hands out the stored options themselves, not a copy, so edits in the menu are still there at the
// next visit.
ForceIntegOpts& force_integ_opts() { return *state().ui.force_integ; }

// Mode 1 draws the mask and fills the menu table; other modes read a choice using that table, so a
// call with mode 1 has to come first. The item is the proposal on entry and the choice on return.
void force_menu(int mode, int& item, std::vector<int>& menu) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  if (mode == 1) {
    calc::show_force_mask();
    msk::mskmenu_display(kForceMenuCount, kForceMenuItems, menu);
    return;
  }
  int term = 0;
  msk::mskmenu(kForceMenuCount, kForceMenuItems, menu, kHighlightWidth, kHighlightAttr, item,
               term);
}

// Display only, with the offsets of kTexts: method 1 plus 3 gives entry 4, V. work.
void force_options_show(const ForceIntegOpts& o, const ForceMenuSession& s, int nonlin_flag) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  show("FMETH", o.method + 3);
  show("CNTNEW", o.new_contour + 11);
  show("CNTOPT", o.open + 9);
  if (arc_or_circle(o)) {
    show(path_field(o), o.path_type + 14);
    show("CIRINP", o.circle_input + 16);
  } else {
    show(path_field(o), o.path_type + 14);
    blank_choice_field("CIRINP");
  }
  // The rotationally symmetric system has no torque about a chosen centre, so the field is left
  // out there.
  if (control().coord_system != kCoordRz) show("DEFCNT", o.centre_choice + 1);
  show("CMOD", o.refine + 5);
  if (o.refine == 0) {
    blank_refinement();
    return;
  }
  if (nonlin_flag != 0) show_choice_field("MCV", nonlin_flag + 1, kCurveTexts, kW);
  show("SAVMOD", o.save_mesh + 7);
  blank_int_field("REFMAX");
  show_int_field("REFLIM", s.loop_limit);
  blank_field("GLBTOL");
  // The limit is held as a fraction and shown in percent: 0.05 appears as 5.
  show_real_field("GLBLIM", kPercent * s.change_limit);
  show_int_field("NUMEL", model::get_numel());
  show_int_field("NUMELM", kElementCapacity);
}

// The fields are asked in order of dependence: old or new decides whether open or closed is asked,
// that decides the path types, and the type decides whether CIRINP is asked. Choosing no
// refinement ends the dialogue early.
void force_options(ForceIntegOpts& o, ForceMenuSession& s, int nonlin_flag) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  o.method = edit("FMETH", o.method + 3) - 3;
  // Without a stored contour the answer can only be new, so entry 12 is shown and not asked.
  if (s.contour_exists) {
    o.new_contour = edit("CNTNEW", o.new_contour + 11) - 11;
  } else {
    o.new_contour = 1;
    show_choice_field("CNTNEW", 12, kEditTexts, kW);
  }
  if (o.new_contour != 0) o.open = edit("CNTOPT", o.open + 9) - 9;
  // An open contour is an arc or a polyline, a closed one a polyline or a circle.
  if (o.open != 0 && o.path_type == kForceCircle) o.path_type = kForceArc;
  if (o.open == 0 && o.path_type == kForceArc) o.path_type = kForceCircle;
  // The type was adjusted first so that the proposal fits the field: a circle switched to open has
  // become an arc, -1, and entry 13 is proposed in POLTAR.
  o.path_type = edit(path_field(o), o.path_type + 14) - 14;
  if (arc_or_circle(o)) {
    o.circle_input = edit("CIRINP", o.circle_input + 16) - 16;
  } else {
    blank_choice_field("CIRINP");
  }
  o.refine = edit("CMOD", o.refine + 5) - 5;
  if (o.refine == 0) {
    blank_refinement();
    return;
  }
  // A reference into the solver control, so the choice made here is the one integrate later passes
  // to the refinement run.
  int& draw = state().calc.solver->drwmod;
  show_choice_field("DRWMOD", draw + 1, kDrawTexts, kW);
  draw = edit_choice_field("DRWMOD", draw + 1, kDrawTexts, kW) - 1;
  show_choice_field("CMOD", o.refine + 5, kEditTexts, kW);
  if (nonlin_flag != 0) show_choice_field("MCV", nonlin_flag + 1, kCurveTexts, kW);
  o.save_mesh = edit("SAVMOD", o.save_mesh + 7) - 7;
  blank_int_field("REFMAX");
  edit_int_field("REFLIM", s.loop_limit);
  blank_field("GLBTOL");
  // The user edits a percentage in a copy, which is divided back afterwards: 2 becomes 0.02.
  float percent = kPercent * s.change_limit;
  edit_real_field("GLBLIM", percent);
  s.change_limit = percent / kPercent;
  show_int_field("NUMEL", model::get_numel());
  show_int_field("NUMELM", kElementCapacity);
}

// Choice 0 keeps the origin as centre and 1 asks for a point. The rz system forces 0, so the
// caller does not go on to a pick.
void force_centre_choice(int coord_system, int& choice) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  if (coord_system == kCoordRz) {
    blank_choice_field("DEFCNT");
    write_mess(kRzTorque);
    choice = 0;
    return;
  }
  choice = edit("DEFCNT", choice + 1) - 1;
}

void force_contour_choice(int& new_contour) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  new_contour = edit("CNTNEW", new_contour + 11) - 11;
}

// The choice is the table entry itself here, without an offset: 1 redraws, 2 does not.
void force_undo_redraw(int& choice) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  show_choice_field("UMODE", choice, kRedrawTexts, kRedrawWidth);
  choice = edit_choice_field("UMODE", choice, kRedrawTexts, kRedrawWidth);
  blank_choice_field("UMODE");
}

// The contour works both ways: the caller's points are offered as the old contour, and points
// entered here replace them.
void fem_force_integ(int journal_unit, ForceContour& contour) {
  using namespace force_integ_detail;  // NOLINT(google-build-using-namespace)
  if (unattended_run()) return;
  // Has to be taken before anything changes, as QUIT returns to it; the temporary buffer holds a
  // later state, renewed at each calculation.
  const store::StageEntryCopy entry;
  if (journal_unit > 0) io::file_rewind(journal_unit);
  const GraphicsOnScope graphics;
  ForceIntegOpts& o = force_integ_opts();
  ForceMenuSession s;
  s.contour_exists = contour.x.size() > 2;
  if (!s.contour_exists) o.new_contour = 1;
  // A polar model starts with a circle at each visit, whatever path type the last one left.
  if (control().coord_system == kCoordPolar) o.path_type = kForceCircle;
  std::vector<int> menu;
  int item = kForceForce;
  force_menu(1, item, menu);
  force_options_show(o, s, control().nonlin_flag);
  std::string& title = model::windings().action_title;
  for (;;) {
    force_menu(0, item, menu);
    clear_row(kPromptRow);
    if (item == kForceQuit || item == kForceExit) {
      if (item == kForceQuit) {
        // This visit's changes go (a refined mesh kept); what earlier stages left unsaved
        // stays.
        entry.restore();
      } else {
        store::save_wrkbuf();
      }
      title.clear();
      if (journal_unit > 0) io::file_endfile(journal_unit);
      return;
    }
    if (item == kForceUndo) {
      // There is a single undo step: the flag is cleared after use, so choosing the item again
      // does nothing until another calculation allows it.
      if (s.undo_possible) {
        store::rest_wrkbuf_tmp();
        force_undo_redraw(s.undo_redraw);
        if (s.undo_redraw == 1) {
          model::redraw_pictures();
          model::draw_model();
        }
        s.undo_possible = false;
      }
      continue;
    }
    // The remaining items open the option dialogue, after which FORCE is proposed.
    if (item != kForceForce && item != kForceTorq) {
      force_options(o, s, control().nonlin_flag);
      item = kForceForce;
      continue;
    }
    const bool torque = item == kForceTorq;
    if (torque) {
      force_centre_choice(control().coord_system, o.centre_choice);
      // The origin is the default centre and stays so for choice 0 or when the pick ends with the
      // stop key.
      o.centre_x = 0.0f;
      o.centre_y = 0.0f;
      if (o.centre_choice == 1) {
        write_mess_at(kPromptRow, 1, 0, kCentrePrompt);
        float x = 0.0f, y = 0.0f;
        if (pick(x, y)) {
          o.centre_x = x;
          o.centre_y = y;
        }
        clear_row(kPromptRow);
        show_again(o, s);
      }
      title = "Calc. torque";
    } else {
      title = "Calc. force";
    }
    // Saved before integrate can alter the mesh; this is the state that integrate and the undo
    // item go back to.
    store::save_wrkbuf_tmp();
    // A stored path of at most two points is no contour: a new one is entered without asking.
    s.contour_exists = contour.x.size() > 2;
    if (s.contour_exists) force_contour_choice(o.new_contour);
    if (o.new_contour != 0 || !s.contour_exists) new_contour(o, s, contour);
    s.contour_exists = contour.x.size() > 2;
    // The save above has overwritten the copy an earlier undo relied on, so undo is withdrawn
    // until this run succeeds.
    s.undo_possible = false;
    // Two points are enough to integrate, though such a path is not offered as the old contour
    // next time. A refined mesh that was discarded leaves nothing to undo, hence the condition on
    // refinement and saving.
    if (contour.x.size() > 1 && integrate(o, s, contour, journal_unit, torque))
      s.undo_possible = o.refine == 0 || o.save_mesh != 0;
    erase_command_line();
  }
}

}  // namespace quelm::ui
