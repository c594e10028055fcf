/*
 * Runs the menu loop in which parts of the model are moved, turned, scaled, mirrored or deformed,
 * and holds the helpers that edit mask fields and collect the range polygon. One Visit lives for
 * the whole stay and carries the typed values, the undo mark and the state of each operation; a
 * method that returns false ends the loop. There are two ways back: the copy taken on entry serves
 * QUIT, the temporary copy serves UNDO and failed operations. Translate, Rotate and Scale share
 * one range polygon in the menu state but count its points separately, so each clears the counts
 * of the other two.
 */
#include "ui/stagemenus/transf_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "grf/grf_primitives.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_open_check.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_window.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/model_scans.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/locator.h"
#include "model/draw/message_boxes.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/templates/template_state.h"
#include "model/transform/range_scale.h"
#include "model/transform/range_transform.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "msk/menus.h"
#include "store/buffers/stage_entry_copy.h"
#include "store/buffers/work_buffer_tmp.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/param_file.h"
#include "ui/dialogs/graf_panels.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/transf_seams.h"
#include "ui/stagemenus/transf_visit.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui {

namespace transf {

// Ten labels of six characters each, padded with blanks. The order must match the Item values,
// which start at 1: SCALE with its blank is the fourth label and kScale is 4.
constexpr std::string_view kItems = "OPTIONTRANSLROTATESCALE MIRRORUNDO  MOVESTMOVERTQUIT  EXIT  ";
constexpr int kItemCount = 10;
enum Item {
  kEllipse = 1,
  kTranslate,
  kRotate,
  kScale,
  kMirror,
  kUndo,
  kMoveStator,
  kMoveRotor,
  kQuit,
  kSave
};
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
constexpr std::size_t kActionLength = 60;
constexpr float kArcTolerance = 3.0f;
constexpr int kYes = 2;
constexpr int kNo = 1;

constexpr const char* kFewPoints = "Range should have more than 3 points !!";
constexpr const char* kMoveError = " Error in movement ";
constexpr const char* kScaleOverlap = "Scaling not successful - overlapping mesh !!";
constexpr const char* kScaleNotPositive = " Scaling factors must be larger than 0 !!";
constexpr const char* kNewRange = "Define new range for move ? ( Yes/No )";

MachineParam& machine() { return *state().base.machine; }

void prompt(int row, int attr, std::string_view text) { write_mess_at(row, 1, attr, text); }
void clear_row(int row) { write_mess_at(row, 1, -80, " "); }


// The coordinate system can change during the visit, so the name is worked out at each call and
// not kept.
const char* menu_mask() { return control().coord_system == kCoordPolar ? "MFTRANS" : "MFTRAXY"; }

void refit_and_draw() {
  model::set_window_ndchn(1);
  model::redraw_pictures();
  model::draw_model();
}

// Shows the present value, lets the user edit it, and shows it once more unless the input returned
// status 1. The caller's variable is changed in place, so what it held before is the default
// offered.
void Visit::edit_real(const char* name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 1, term, status);
  msk::mskreal(name, msk::kEditInput, value, 4, term, status);
  if (status != 1) msk::mskreal(name, msk::kEditShow, value, 1, term, status);
}

void Visit::show_real(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 1, term, status);
}

void Visit::edit_int(const char* name, int& value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 1, term, status);
  msk::mskint(name, msk::kEditInput, value, 4, term, status);
  if (status != 1) msk::mskint(name, msk::kEditShow, value, 1, term, status);
}

void Visit::edit_action() {
  int term = 0, status = 0;
  msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 1, action, term, status);
  msk::mskchoice("ACTION", msk::kEditInput, kActions, kActionWidth, 5, action, term, status);
  if (status != 1)
    msk::mskchoice("ACTION", msk::kEditShow, kActions, kActionWidth, 1, action, term, status);
}

// Shown in mm, held in metres.
void Visit::edit_mm(const char* name, float& metres) {
  // A held 0.0025 is offered as 2.5 and comes back as 0.0025.
  float mm = metres * 1000.0f;
  edit_real(name, mm);
  metres = mm * 0.001f;
}

void Visit::remember_mask() {
  int window = 0;
  msk::mskget_name(mask, window);
  // The name is stored without surrounding blanks and without anything from the first dot on, so
  // that it can be passed to open_mask again.
  mask = std::string(trimmed(mask));
  if (const std::size_t dot = mask.find('.'); dot != std::string::npos) mask.resize(dot);
}

// Without a remembered name the menu's own mask is opened.
void Visit::show_remembered_mask() { msk::open_mask(mask.empty() ? menu_mask() : mask, 0); }

void Visit::undo_copy() { store::save_wrkbuf_tmp(); }

void Visit::note_seam_candidates() {
  // Adds up over all copies of the visit, each key once, because nodes_now_inside is asked about
  // them only on SAVE / RETURN.
  for (std::int32_t k : boundary_nodes_with_conditions())
    if (std::find(seam_candidates.begin(), seam_candidates.end(), k) == seam_candidates.end())
      seam_candidates.push_back(k);
}

// Draws the range of the operation in hand with the pointer into the range polygon.
int draw_range() {
  TransfMenuState& s = transf_menu_state();
  // The old polygon is lost from here on. The arrays keep their full capacity with zeros behind
  // the last point, so callers must go by the returned count and not by the size.
  s.range_x.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
  s.range_y.assign(static_cast<std::size_t>(kPolylineCapacity), 0.0f);
  int n = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    int key = 0, status = 1;
    model::locate_rph(kLocRange, x, y, key, r, phi, status);
    add_polyline_pnt(n, x, y, s.range_x, s.range_y, 1, key, 0, kMarkColour, kArcTolerance);
    if (key == model::kLocEnd) break;
  }
  return n;
}

// Puts the coordinate system back when the locator's command line changed it meanwhile.
void keep_coord_system(int before) {
  // Without a change the view parameters are left alone, so the user's view survives an ordinary
  // input.
  if (control().coord_system == before) return;
  reset_view_par();
  control().coord_system = before;
}

// Provides the polygon for an operation and returns its point count. The first use draws it; a
// repeated move or rotation may reuse it, and the answer also decides whether the temporary copy
// is restored or renewed. Scaling draws a new range each time.
int Visit::range_input(RangeOf op) {
  const bool scale = op == RangeOf::Scale, transl = op == RangeOf::Translate;
  // A reference, so clearing or setting `count` changes the member of the operation in hand.
  int& count = transl ? range_transl : scale ? range_scale : range_rotate;
  prompt(kRowArea, 5, scale ? " Select area to be scaled:" : " Select area to be transformed:");
  const int cosys = control().coord_system;
  bool redo_old = false;
  // For a translation, Yes takes the earlier move back and draws a new range, while No keeps the
  // move and applies the next one to the old range. For a rotation, Yes keeps the earlier turn and
  // draws a new range, while No takes it back and turns the old range afresh.
  if (!scale && count >= 1) {
    int answer = kYes;
    model::message_n(kNewRange, 1, answer);
    (transl ? answer_transl : answer_rotate) = answer;
    if (transl) {
      if (answer == kYes) {
        count = 0;
        store::rest_wrkbuf_tmp();
        refit_and_draw();
      } else {
        undo_copy();
        redo_old = true;
      }
    } else if (answer == kYes) {
      count = 0;
      undo_copy();
    } else if (answer == kNo) {
      store::rest_wrkbuf_tmp();
      refit_and_draw();
      redo_old = true;
    } else {
      undo_copy();
      redo_old = true;
    }
  } else {
    count = 0;
    // A range drawn anew counts as the answer Yes for the next operation of the same kind.
    if (!scale) (transl ? answer_transl : answer_rotate) = kYes;
  }
  // With `redo_old` the polygon and its count stay as they are: five points from the last rotation
  // are five points again.
  if (!redo_old) count = draw_range();
  if (transl) {
    refit_and_draw();
    clear_row(kRowArea);
    clear_row(kRowPick);
  } else if (!scale) {
    clear_row(kRowArea);
  }
  // Uses the system read at the start of the method, since the pointer input in between may have
  // switched it.
  if (transl || scale) keep_coord_system(cosys);
  return count;
}

void clear_move_paths() {
  // Only the counts go to 0; the coordinates remain in their arrays but no longer count as a path.
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  mc.n_path1 = 0;
  mc.n_path2 = 0;
}

bool Visit::translate() {
  // A repeated translation finds an answer other than 0 and leaves the copy alone, because
  // range_input may still need the state before the last move. Any saving is then decided there.
  if (answer_transl == 0) undo_copy();
  // Forgetting the rotation's answer and count makes the next rotation start with its own undo
  // copy and a new range, which it needs because this operation may overwrite the shared polygon.
  answer_rotate = 0;
  range_scale = 0;
  range_rotate = 0;
  undo_mark = 1;
  edit_action();
  if (action == kActionCopy) return copies(false);
  TransfMenuState& s = transf_menu_state();
  s.rotang = 0.0f;
  show_real("ROTANG", s.rotang);
  if (control().coord_system == kCoordPolar) {
    prompt(kRowInput, 5, " Input moving radius vector of polar coordinates:");
    // A note, not a fault: shown on the message row without waiting for a key.
    write_mess_row("Polarization of permanent magnet will be not transformed!!");
    // In polar coordinates the shift is a single length in dx, so values left in dy and angle by
    // an earlier operation must not take part.
    dy = 0.0f;
    angle = 0.0f;
    edit_mm("TRANSX", dx);
    if (std::fabs(dx) < kZeroShift) return true;
  } else {
    prompt(kRowInput, 5, " Input moving vectors:");
    edit_mm("TRANSX", dx);
    edit_mm("TRANSY", dy);
    if (std::fabs(dx) < kZeroShift && std::fabs(dy) < kZeroShift) return true;
  }
  clear_row(kRowInput);
  set_action("Move area");
  const int n = range_input(RangeOf::Translate);
  // Checked before the model is touched, so a range that is too small needs no restore.
  if (n < 3) {
    write_mess(kFewPoints);
    return true;
  }
  clear_move_paths();
  model::TransfRangeLists lists;
  model::TransfResult result;
  int status = 0;
  // The call works on locals, so dx and dy keep the typed values as defaults for the next move.
  float mx = dx, my = dy;
  // The two flags after the angle choose rotation and translation: 0, 1 here and 1, 0 in rotate().
  model::transf_ndchn_mesh(n, s.range_x, s.range_y, mx, my, angle, 0, 1, status, 0, undo_mark,
                           lists, result);
  if (status > 0) {
    store::rest_wrkbuf_tmp();
    // A move the tables had no room for has said so.
    if (status != model::kStatusModelLimit) write_mess(kMoveError);
  }
  model::redraw_pictures();
  model::set_window_ndchn(1);
  model::draw_model();
  return true;
}

bool Visit::rotate() {
  // A shift left over from a translation must not appear in the mask or remain in the visit beside
  // the rotation.
  dx = 0.0f;
  dy = 0.0f;
  msk::open_mask("MFTRANS", 0);
  show_real("TRANSX", 0.0f);
  show_real("TRANSY", 0.0f);
  // Same rule as in translate(): a repeated rotation leaves the copy to range_input, which may
  // have to restore the state before the last turn.
  if (answer_rotate == 0) undo_copy();
  answer_transl = 0;
  range_transl = 0;
  range_scale = 0;
  undo_mark = 1;
  edit_action();
  if (action == kActionCopy) return copies(true);
  TransfMenuState& s = transf_menu_state();
  prompt(kRowInput, 5, " Input rotation angle:");
  edit_real("ROTANG", s.rotang);
  clear_row(kRowInput);
  // The typed angle is in degrees and the call needs radians: 90 becomes about 1.571.
  angle = s.rotang * kDegToRad;
  set_action("Rotate area");
  const int n = range_input(RangeOf::Rotate);
  if (n < 3) {
    write_mess(kFewPoints);
    return true;
  }
  clear_move_paths();
  model::TransfRangeLists lists;
  model::TransfResult result;
  int status = 0;
  float mx = 0.0f, my = 0.0f;
  model::transf_ndchn_mesh(n, s.range_x, s.range_y, mx, my, angle, 1, 0, status, 0, undo_mark,
                           lists, result);
  // The temporary copy is put back first; the result false then ends the menu loop in fem_transf.
  if (status > 0) {
    store::rest_wrkbuf_tmp();
    if (status != model::kStatusModelLimit) write_mess(kMoveError);
    return false;
  }
  refit_and_draw();
  return true;
}

void Visit::scale() {
  answer_transl = 0;
  answer_rotate = 0;
  range_transl = 0;
  range_rotate = 0;
  // Saved on every call, unlike for a move or a rotation, because scaling never offers the old
  // range.
  undo_copy();
  undo_mark = 1;
  const int cosys = control().coord_system;
  prompt(kRowInput, 5,
         cosys == kCoordPolar ? " Input scaling factors for polar coordinates system:"
                              : " Input scaling factors :");
  show_real("SX", sx);
  show_real("SY", sy);
  edit_real("SX", sx);
  edit_real("SY", sy);
  // A factor of 0 would fold the range onto the origin or an axis, a negative one turn it over.
  if (sx <= 0.0f || sy <= 0.0f) {
    clear_row(kRowInput);
    write_mess(kScaleNotPositive);
    return;
  }
  // Both factors at exactly 1 would change nothing, so no range is asked for.
  if (sx == 1.0f && sy == 1.0f) return;
  clear_row(kRowInput);
  set_action("Scale area");
  remember_mask();
  const int n = range_input(RangeOf::Scale);
  // Opened again before the point count is tested, so the mask also returns when the range is too
  // small.
  show_remembered_mask();
  clear_row(kRowArea);
  if (n < 2) return;
  TransfMenuState& s = transf_menu_state();
  float result = 0.0f;
  int status = 0;
  model::scale_ndchn_mesh(n, s.range_x, s.range_y, sx, sy, result, status);
  if (status == model::kScaleRefused) {
    model::message_ok(kScaleOverlap);
    // After a refusal there is nothing to take back, so UNDO does nothing until another operation
    // sets the mark.
    undo_mark = 0;
  }
  // Cartesian models, and polar ones with sx of 1 or more, get a newly fitted window, as the
  // result may outgrow the old one. A polar sx of 0.8 keeps the present window.
  if (cosys == kCoordCartesian || (cosys == kCoordPolar && sx >= 1.0f)) {
    refit_and_draw();
  } else if (cosys == kCoordPolar) {
    model::redraw_pictures();
    model::draw_model();
  }
}

void Visit::undo() {
  // One step only: the mark is cleared below, so a second UNDO in a row has no effect.
  if (undo_mark != 1) return;
  store::rest_wrkbuf_tmp();
  undo_mark = 0;
  // The next move or rotation then draws a new range instead of offering one that belonged to the
  // operation taken back.
  range_transl = 0;
  range_rotate = 0;
  refit_and_draw();
}

}  // namespace transf

TransfMenuState& transf_menu_state() { return *state().ui.transf_menu; }

void fem_transf() {
  using namespace transf;  // NOLINT(google-build-using-namespace)
  // Has to be made before any operation runs, since QUIT returns to exactly this state.
  const store::StageEntryCopy entry;
  store::save_wrkbuf_tmp();
  Visit visit;
  // Read before the loop because displace() overwrites the radius; QUIT writes it back separately
  // from the model.
  visit.fc_radius_at_entry = machine().fc_radius;
  transf_menu_state().rotang = 0.0f;
  const int graphics = model::graphics_on();

  model::TeethFootNodes& feet = *state().model.teeth_feet;
  if (feet.count > 0) {
    // The smallest squared radius among the nodes still in the model; a key whose node is
    // gone has no place and decides nothing.
    bool any = false;
    float smallest = 0.0f;
    // Bounded by the size of the key list as well as by the count, so a count that is too high
    // cannot read past the end.
    for (int i = 0; i < feet.count && i < static_cast<int>(feet.keys.size()); ++i) {
      float x = 0.0f, y = 0.0f;
      if (!model::node_xy(feet.keys[static_cast<std::size_t>(i)], x, y)) continue;
      model::draw_symbol(x, y, kMarkColour, kMarkSymbol);
      const float r2 = x * x + y * y;
      if (!any || r2 < smallest) smallest = r2;
      any = true;
    }
    // The limit applies to the squared radius, so it corresponds to 0.001, which is 1 mm. A node
    // at (0.0006, 0.0005) gives 0.00000061, and the stored feet are then dropped.
    if (any && smallest < 1e-6f) feet.count = 0;
  }
  const int dialog_mode = model::transf_dialog_mode();
  model::set_transf_dialog_mode(1);
  // Puts back the graphics flag and the dialog mode that the visit changed. It runs once after the
  // loop, so a new way out must leave through `stay` and not by a return.
  auto leave = [&] {
    set_action("");
    grf::view().graphics_on = graphics;
    model::set_transf_dialog_mode(dialog_mode);
  };

  // Declared outside the loop, so the menu comes back with the last chosen item preset.
  int item = kTranslate;
  std::vector<int> table;
  for (;;) {
    {
      float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
      int key = 0, status = 1;
      model::locate_rph(kLocReset, x, y, key, r, phi, status);
    }
    grf::g_nop();
    msk::open_mask(menu_mask(), 0);
    msk::mskmenu_display(kItemCount, kItems, table);
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
    // A number outside the table counts as translation, which is also the default branch of the
    // switch.
    if (item < 1 || item > kItemCount) item = kTranslate;
    bool stay = true;
    switch (item) {
      case kEllipse: visit.ellipse(); break;
      case kRotate: stay = visit.rotate(); break;
      case kScale: visit.scale(); break;
      case kMirror: stay = visit.mirror(); break;
      case kUndo: visit.undo(); break;
      case kMoveStator: visit.displace(true); break;
      case kMoveRotor: visit.displace(false); break;
      case kQuit:
        // This visit's changes go; what earlier stages left unsaved stays.
        entry.restore();
        // The restored model may have another extent, so the window is fitted again before
        // drawing.
        refit_and_draw();
        machine().fc_radius = visit.fc_radius_at_entry;
        stay = false;
        break;
      case kSave: {
        // Clearing conditions and resetting the flags come before both saves, because changes made
        // afterwards would be missing from what is written.
        if (!visit.seam_candidates.empty()) {
          const std::vector<std::int32_t> inside = nodes_now_inside(visit.seam_candidates);
          clear_node_conditions(inside);
          if (!inside.empty())
            write_mess(" Boundary conditions cleared on nodes inside the mesh: " +
                       std::to_string(inside.size()));
        }
        std::string text(kActionLength, ' ');
        // Open ends the user keeps leave a mesh whose outline no longer closes: it counts as
        // not complete and the chains as not checked, so the next stage that needs closed
        // regions looks at them again.
        if (model::check_open_ndchn(1, text) > 0) {
          control().ctrl_word_block.set_integer(model::kWordMeshComplete, 0);
          model::ndchn_state().ndchn_check_flag = 0;
        }
        // Parameters and model are saved one after the other, and the menu closes even if open
        // chains were found.
        store::save_par();
        store::save_wrkbuf();
        stay = false;
        break;
      }
      default: stay = visit.translate(); break;
    }
    if (!stay) break;
  }
  leave();
}

}  // namespace quelm::ui
