/*
 * Settles which points the force or torque calculation uses and keeps them in two path slots,
 * where a count of 0 stands for no path. The choice hangs on three values of the shared state:
 * path_new, fc_radius and fc_radius_old. ident_path_options has to run first, because it decides
 * whether path_new is cleared, and the later steps act on that. Circles are turned into points by
 * calc::def_move_path, while polylines are collected point by point from the locator.
 */
#include "ui/identdialog/ident_force_path.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "calc/eval/eval_state.h"
#include "calc/ident/dialog/ident_dialog_values.h"
#include "calc/multi/move_paths.h"
#include "model/draw/locator.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/text_bar.h"
#include "model/runs/multi_ctrl.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "ui/arc_path_input.h"
#include "ui/polyline_input.h"
#include "ui/stagemenus/multi_calc_pages.h"

namespace quelm::ui {

namespace ident_force_path_detail {
namespace {

constexpr int kMessageRow = 23;
constexpr int kBold = 4;
constexpr int kPolylineLocate = -6;
constexpr float kArcTolerancePct = 1.0f;
constexpr float kLeastRadius = 1e-6f;

calc::PathSlot& force_path() { return calc::path_slot(calc::kSlotForcePath1); }
calc::PathSlot& second_path() { return calc::path_slot(calc::kSlotForcePath2); }

// A path the slot refuses leaves a count of 0, so callers can test the count alone.
void store_path(int slot, const std::vector<float>& xs, const std::vector<float>& ys) {
  if (calc::set_path_slot(slot, xs, ys) != 0) calc::path_slot(slot).count = 0;
}

// A circle or arc picked in the air gap into `slot`; false when the input was ended.
bool picked_circle(int slot, const char* prompt) {
  // Ending the input leaves the slot as it was, so the caller has to clear it. Only a circle for
  // the first slot becomes the machine's radius.
  calc::PathSpec spec;
  spec.mode = 0;
  int cancel = 0;
  input_arc_path(spec, cancel, prompt);
  model::show_message_gr(kMessageRow, 1, -kBold, "");
  if (cancel != 0) return false;
  spec.colour = 1;
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  store_path(slot, xs, ys);
  if (slot == calc::kSlotForcePath1) state().base.machine->fc_radius = spec.radius;
  return true;
}

}  // namespace
}  // namespace ident_force_path_detail

// def_move_path is called for its drawing; the points land in local vectors and are dropped.
void ident_mask_circle(float radius, int colour) {
  calc::PathSpec spec;
  spec.mode = 0;
  spec.colour = colour;
  spec.x1 = radius;
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
}

IdentLogState ident_path_options() {
  using namespace ident_force_path_detail;  // NOLINT(google-build-using-namespace)
  const MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // A path marked new goes back to kept only when points and both radii are there; with
  // fc_radius_old at 0, for instance, it stays new.
  if (mc.path_new == 1 && force_path().count > 0 && mp.fc_radius != 0.0f &&
      mc.fc_radius_old != 0.0f)
    mc.path_new = 0;
  int path_mode = 1;
  int writing = 0, replaying = 0, log_unit = 0, log_count = 0;
  msk::msklog_state(0, writing, replaying, log_unit, log_count);
  if (replaying != 0) {
    if (mc.fc_radius_old == 0.0f) mc.path_new = 1;
    if (mp.fc_radius != 0.0f) path_mode = -1;
  }
  // The path options mark a new path when none is on record.
  input_path_mode(path_mode, force_path().count);
  return {writing != 0, replaying != 0};
}

void ident_show_model() {
  model::redraw_pictures();
  model::draw_model();
}

void ident_mark_kept_paths() {
  using namespace ident_force_path_detail;  // NOLINT(google-build-using-namespace)
  // Each point is drawn as a line of no length. The last point is left out, so 5 points give 4
  // marks and a slot with fewer than 2 gives none.
  for (calc::PathSlot* p : {&force_path(), &second_path()})
    for (int k = 0; p->count > 1 && k < p->count - 1; ++k) {
      const auto at = static_cast<std::size_t>(k);
      model::draw_line_col(p->x[at], p->y[at], p->x[at], p->y[at], 1);
    }
}

void ident_polyline_path(const char* prompt) {
  using namespace ident_force_path_detail;  // NOLINT(google-build-using-namespace)
  model::show_message_gr(kMessageRow, 1, kBold, prompt);
  std::vector<float> xs(kPolylineCapacity, 0.0f), ys(kPolylineCapacity, 0.0f);
  int n = 0;
  while (true) {
    float x = 0.0f, y = 0.0f, r = 0.0f, phi = 0.0f;
    // The key starts as the end key on every pass, so a locator that returns without setting it
    // ends the loop instead of adding a point.
    int key = kKeyEnd, status = 1;
    model::locate_rph(kPolylineLocate, x, y, key, r, phi, status);
    if (key == kKeyEnd) break;
    add_polyline_pnt(n, x, y, xs, ys, 1, key, 1, 1, kArcTolerancePct);
  }
  model::show_message_gr(kMessageRow, 1, -kBold, "");
  // The vectors were made at full capacity; the unused zeros behind the n points must not reach
  // the slot.
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
  store_path(calc::kSlotForcePath1, xs, ys);
}

bool ident_rotating_path(const IdentLogState& log, const IdentPathTexts& texts) {
  using namespace ident_force_path_detail;  // NOLINT(google-build-using-namespace)
  MachineParam& mp = *state().base.machine;
  calc::MultiCtrl& mc = *state().calc.multi_ctrl;
  // With a radius of 0.05 and path_new at 0 the path on record is used unchanged; a radius below
  // 1e-6 or a path marked new discards it.
  if (mp.fc_radius >= kLeastRadius && mc.path_new != 1) return true;
  force_path().count = 0;
  mc.path_new = 0;
  mc.ident_words[0] = 0;
  if (control().coord_system != kCoordPolar || mc.rotation_flag == 0) {
    // A second path of an earlier run does not belong to the new polyline.
    second_path().count = 0;
    // The result is true even when no point was picked; the caller judges the path by its number
    // of points.
    ident_polyline_path(kIdentPolylinePrompt);
    return true;
  }
  if (mp.fc_radius == 0.0f) {
    if (!picked_circle(calc::kSlotForcePath1, kIdentCirclePrompt)) {
      force_path().count = 0;
      second_path().count = 0;
    }
    msk::open_mask("MFMULTI", 0);
  } else {
    calc::PathSpec spec;
    spec.mode = 0;
    spec.colour = 1;
    spec.x1 = mp.fc_radius;
    mc.path_type = 1;
    std::vector<float> xs, ys;
    calc::def_move_path(spec, xs, ys);
    store_path(calc::kSlotForcePath1, xs, ys);
  }
  // A replayed or recorded dialogue defines the path again the next time: its radius is kept
  // aside and cleared once the run is over (the run itself needs it).
  mc.fc_radius_old = mp.fc_radius;
  if (log.replaying) {
    if (log.writing) mc.fc_radius_old = 0.0f;
    mc.path_new = 1;
  }
  if (force_path().count == 0) return false;
  mc.path_type = 1;
  int answer = kAnswerNo;
  choice_dialog(texts.second_question, kChoiceNoYes, answer);
  if (answer != kAnswerYes) return true;
  if (texts.reload_mask) msk::open_mask("MFMULTI", 0);
  // The radius stays that of the first circle, whatever the second pick does to it.
  const float kept = mp.fc_radius;
  if (!picked_circle(calc::kSlotForcePath2, texts.second_prompt)) second_path().count = 0;
  mp.fc_radius = kept;
  calc::PathSlot& one = force_path();
  calc::PathSlot& two = second_path();
  if (two.count > 0 && one.count == 0) return false;
  // One point of each circle is enough for the comparison, since all points of a circle about the
  // origin are equally far out. The swap exchanges the whole slots.
  if (two.count > 0 && one.count > 0 &&
      calc::ident_exchange_paths(one.x[0], one.y[0], two.x[0], two.y[0]))
    std::swap(one, two);
  return true;
}

}  // namespace quelm::ui
