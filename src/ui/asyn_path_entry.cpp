/*
 * Collects the points of a force path from pointer input and hands them over as two parallel
 * coordinate lists. The coordinate system picks the route: polar models go through input_arc_path
 * and def_move_path, others through a pick loop feeding add_polyline_pnt. Either route ends in the
 * same place, where an unusable path is emptied before false is returned.
 */
#include "ui/asyn_path_entry.h"

#include "base/control_state.h"
#include "calc/multi/move_paths.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "ui/arc_path_input.h"
#include "ui/polyline_input.h"

namespace quelm::ui {

namespace asyn_path_entry_detail {
namespace {

constexpr int kPointerMode = -6;
constexpr float kArcTolerancePct = 1.0f;
constexpr int kMessageRow = 23, kMessageAttribute = 9;

bool circle(std::vector<float>& x, std::vector<float>& y, float& radius) {
  calc::PathSpec spec;
  spec.mode = 0;  // the closed circle through the picked point
  int cancel = 0;
  input_arc_path(spec, cancel, "Define path for the force or torque calculation");
  if (cancel != 0) return false;
  // The radius is valid only after input_arc_path succeeded, which derives it from the picked
  // point and the centre held in spec.
  calc::def_move_path(spec, x, y);
  radius = spec.radius;
  return true;
}

void polyline(std::vector<float>& x, std::vector<float>& y) {
  std::vector<float> xs(kPolylineCapacity, 0.0f), ys(kPolylineCapacity, 0.0f);
  int n = 0;
  for (;;) {
    float px = 0.0f, py = 0.0f;
    // Preset to the end key before each pick, so a locator call that leaves key untouched ends the
    // loop instead of adding (0, 0).
    int key = kKeyEnd;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(kPointerMode, px, py, key, pick_r, pick_phi, pick_status);
    if (key == kKeyEnd) break;
    add_polyline_pnt(n, px, py, xs, ys, 1, key, 1, -1, kArcTolerancePct);
  }
  // The buffers have full capacity; only the first n entries are picked points.
  x.assign(xs.begin(), xs.begin() + n);
  y.assign(ys.begin(), ys.begin() + n);
}

}  // namespace
}  // namespace asyn_path_entry_detail

bool enter_asyn_force_path(std::vector<float>& x, std::vector<float>& y, float& radius) {
  using namespace asyn_path_entry_detail;
  x.clear();
  y.clear();
  radius = 0.0f;
  model::show_message_gr(kMessageRow, 1, kMessageAttribute,
                         "Define path for the force or torque calculation");
  bool done = false;
  if (control().coord_system == kCoordPolar) {
    done = circle(x, y, radius);
  } else {
    polyline(x, y);
  }
  model::show_message_gr(kMessageRow, 1, -kMessageAttribute, "");
  // done stays false for a polyline, so its point count decides: one point spans no segment and is
  // refused, two are enough.
  if (done || (control().coord_system != kCoordPolar && x.size() > 1)) return true;
  x.clear();
  y.clear();
  radius = 0.0f;
  return false;
}

std::unique_ptr<calc::AsynState> make_asyn_state() {
  auto a = std::make_unique<calc::AsynState>();
  a->enter_path = &enter_asyn_force_path;
  return a;
}

}  // namespace quelm::ui
