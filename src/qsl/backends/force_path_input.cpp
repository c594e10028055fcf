#include "qsl/backends/force_path_input.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/force_path_tab.h"
#include "calc/multi/move_paths.h"
#include "calc/multi/multi_results.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "model/runs/multi_ctrl.h"
#include "qsl/runtime/qsl_output.h"
#include "ui/arc_path_input.h"
#include "ui/force_path_dialog.h"
#include "ui/polyline_input.h"

namespace quelm::qsl {

namespace force_path_input {

// Radius tolerance (percent) of the arcs the polyline builder lays between two points of a
// polar model.
constexpr float kArcTolerancePct = 1.0f;
constexpr int kEndKey = 46;  // "."
constexpr int kMarkColour = 1, kMarkSymbol = 1;
constexpr int kPointerMode = -6;
constexpr int kMessageRow = 23, kMessageAttribute = 4;
// An interactive polyline takes at least this many points before "." ends it, and ends by
// itself at the last point the definition holds.
constexpr int kLeastPolylinePoints = 4;
constexpr std::string_view kInputError = "Error in move or force path input";
constexpr std::string_view kNotInAir = "Position fc-radius not in air";

void show(std::string_view text) {
  model::show_message_gr(kMessageRow, 1, kMessageAttribute, text);
}

void fail(int& status, std::string& message, int message_len, std::string_view text) {
  status = 1;
  if (message_len <= 0) return;
  const auto n = static_cast<std::size_t>(message_len);
  message = blank_pad(first_chars(text, n), n);
}

// The polyline through the definition points, closed on its first point when asked. The points
// are taken as they are stored: the pointer's snap distance, tens of millimetres in a script
// run, would drop the points of a short path.
void polyline(const calc::ForcePath& p, std::vector<float>& xs, std::vector<float>& ys) {
  xs.assign(ui::kPolylineCapacity, 0.0f);
  ys.assign(ui::kPolylineCapacity, 0.0f);
  int n = 0;
  const int count = std::clamp(p.def_count, 0, calc::kMaxPathDefPoints);
  for (int k = 0; k < count; ++k) {
    const auto u = static_cast<std::size_t>(k);
    ui::add_polyline_pnt_given(n, p.def_x[u], p.def_y[u], xs, ys, 1, kArcTolerancePct);
  }
  if (p.open_flag == 0 && n > 1) ui::add_polyline_pnt_given(n, xs[0], ys[0], xs, ys, 1, kArcTolerancePct);
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
}

// A circle (or the arc to point 2) from the definition points of `p`.
void circle_points(const calc::ForcePath& p, bool arc, std::vector<float>& xs,
                   std::vector<float>& ys) {
  calc::PathSpec spec;
  spec.mode = arc ? 1 : 0;
  spec.colour = 1;
  spec.x1 = p.def_x[0];
  spec.y1 = p.def_y[0];
  spec.x2 = p.def_x[1];
  spec.y2 = p.def_y[1];
  calc::def_move_path(spec, xs, ys);
}

// Step outcome of an interactive path: go on with the next path, or end the call.
enum class Next { Path, End };

// The polyline picked with the pointer: "." ends it once four points are taken (a "." before
// is not handed to the builder, which would close the polygon on it); the eighth point ends it
// by itself, the definition holding no more.
Next pick_polyline(int i, int& status, std::string& message, int message_len) {
  // The definition is gathered here and stored with the points once the input is complete.
  calc::ForcePath def = state().calc.force_paths->paths[static_cast<std::size_t>(i)];
  show("Define polyline(<= 6 pts) with pointer in airgap, or <.> or ");
  std::vector<float> xs(ui::kPolylineCapacity, 0.0f), ys(ui::kPolylineCapacity, 0.0f);
  int n = 0, taken = 0;
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = kEndKey;
    float pick_r = 0.0f, pick_phi = 0.0f;
    int pick_status = 1;
    model::locate_rph(kPointerMode, x, y, key, pick_r, pick_phi, pick_status);
    const bool end = key == kEndKey;
    if (end && n == 0) {
      calc::store_force_path_points(i, {}, {});
      fail(status, message, message_len, kInputError);
      write_mess_at(kMessageRow, 1, kMessageAttribute, kInputError);
      return Next::End;
    }
    if (end && taken < kLeastPolylinePoints) continue;
    if (end) {
      ui::add_polyline_pnt(n, x, y, xs, ys, 1, kEndKey, def.polyline_kind, -1, kArcTolerancePct);
      break;
    }
    ui::add_polyline_pnt(n, x, y, xs, ys, 1, key, def.polyline_kind, -1, kArcTolerancePct);
    if (key == ui::kKeyUndo) continue;
    const auto k = static_cast<std::size_t>(taken);
    def.def_x[k] = x;
    def.def_y[k] = y;
    if (++taken == calc::kMaxPathDefPoints) {
      float ex = x, ey = y;
      ui::add_polyline_pnt(n, ex, ey, xs, ys, 1, kEndKey, def.polyline_kind, -1, kArcTolerancePct);
      break;
    }
  }
  if (n <= 0) {
    fail(status, message, message_len, kInputError);
    write_mess_at(kMessageRow, 1, kMessageAttribute, kInputError);
    calc::clear_force_path(i);
    state().base.machine->fc_radius = 0.0f;
    state().calc.multi_ctrl->eval_force = 0;
    state().calc.move_paths->count = 0;
    return Next::End;
  }
  def.type = calc::kPathPolyline;
  def.open_flag = def.polyline_kind;
  def.def_count = taken;
  def.defined = n;
  xs.resize(static_cast<std::size_t>(n));
  ys.resize(static_cast<std::size_t>(n));
  calc::set_force_path(i, def, xs, ys);
  state().calc.multi_ctrl->eval_force = 1;
  return Next::Path;
}

// A circle through one picked point, or an arc between two; its first point must lie in air.
Next pick_circle(int i, int& status, std::string& message, int message_len) {
  const calc::ForcePath& p = state().calc.force_paths->paths[static_cast<std::size_t>(i)];
  const bool arc = p.input_type == ui::kForceArc;
  calc::PathSpec spec;
  spec.mode = arc ? 1 : 0;
  int cancel = 0;
  ui::input_arc_path(spec, cancel, "Define circle or arc with pointer in airgap, or <.> or exit ");
  if (cancel != 0) {
    calc::store_force_path_points(i, {}, {});
    return Next::Path;
  }
  int key = 0, found = 0;
  model::find_ele_at_xy(spec.x1, spec.y1, key, found);
  const model::EleTable& et = model::db().ele_table;
  // Air: the integer part of the relative reluctivity is 1 or more.
  if (found != 0 || key < 1 || static_cast<int>(std::fabs(et.reluc_1[static_cast<std::size_t>(key)])) < 1) {
    fail(status, message, message_len, kNotInAir);
    calc::clear_force_path(i);
    return Next::End;
  }
  calc::ForcePath def = p;
  def.type = 1;
  def.open_flag = arc ? 1 : 0;
  def.def_x[0] = spec.x1;
  def.def_y[0] = spec.y1;
  if (arc) {
    def.def_x[1] = spec.x2;
    def.def_y[1] = spec.y2;
  }
  def.def_count = arc ? 2 : 1;
  def.defined = 0;  // defined with its count
  std::vector<float> xs, ys;
  circle_points(def, arc, xs, ys);
  calc::set_force_path(i, def, xs, ys);
  return Next::Path;
}

// The dialog and the pointer input of path i.
Next ask_path(int i, int& status, std::string& message, int message_len) {
  calc::ForcePath& p = state().calc.force_paths->paths[static_cast<std::size_t>(i)];
  const bool linear = state().calc.multi_ctrl->linear_flag != 0;
  p.input_type = 0;
  for (int k = 0; k < 3; ++k) p.def_x[static_cast<std::size_t>(k)] = p.def_y[static_cast<std::size_t>(k)] = 0.0f;
  p.defined = 0;
  p.type = calc::kPathPolyline;
  p.def_count = 0;
  ui::ForcePathChoice choice;
  choice.type = p.input_type;
  choice.polyline_kind = p.polyline_kind;
  ui::force_path_dialog(choice, linear);
  p.input_type = linear ? ui::kForcePolyline : choice.type;
  p.polyline_kind = choice.polyline_kind;
  if (p.input_type == ui::kForcePolyline) return pick_polyline(i, status, message, message_len);
  return pick_circle(i, status, message, message_len);
}

}  // namespace force_path_input

void input_move_path(int& status, std::string& message, int message_len) {
  using namespace force_path_input;  // NOLINT(google-build-using-namespace)
  status = 0;
  calc::MovePathTab& out = *state().calc.move_paths;
  calc::ForcePathTab& tab = *state().calc.force_paths;
  if (out.count <= 0) return;
  out.count = std::min(out.count, calc::kMaxPaths);
  if (tab.paths[0].defined == 0) {
    for (calc::ForcePath& p : tab.paths) {
      p.defined = 0;
      p.input_type = 0;
    }
  }
  show("Define path for force calc. with pointer in airgap");
  for (int i = 0; i < out.count; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const calc::ForcePath& p = tab.paths[u];
    if (p.defined == 0 && control().batch_mode == 0) {
      if (ask_path(i, status, message, message_len) == Next::End) return;
      continue;
    }
    // A path without a definition keeps the points it has: those of a model loaded, whose
    // file holds no definitions.
    if (p.def_count <= 0 && out.points[u] > 0) {
      qsl_print("Force path " + std::to_string(i + 1) + " has no definition: the " +
                std::to_string(out.points[u]) + " points of the model are taken\n");
      continue;
    }
    std::vector<float> xs, ys;
    if (p.type != calc::kPathPolyline) {
      if (p.def_x[0] == 0.0f && p.def_y[0] == 0.0f) {
        calc::store_force_path_points(i, {}, {});
        return;
      }
      const bool circle = p.open_flag <= 0 || (p.def_x[1] == 0.0f && p.def_y[1] == 0.0f);
      circle_points(p, !circle, xs, ys);
    } else {
      polyline(p, xs, ys);
      for (std::size_t k = 0; k < xs.size(); ++k)
        model::draw_symbol(xs[k], ys[k], kMarkColour, kMarkSymbol);
    }
    calc::store_force_path_points(i, xs, ys);
  }
}

}  // namespace quelm::qsl
