#include "qsl/backends/lua_field_values.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "model/mesh/element_geometry.h"
#include "calc/fe/element_flux.h"
#include "calc/eval/eval_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "calc/eval/force_polyline.h"
#include "calc/eval/maxwell_force.h"
#include "calc/eval/path_in_model.h"
#include "calc/eval/point_flux.h"
#include "calc/multi/move_paths.h"
#include "model/db/point_search.h"
#include "qsl/runtime/qsl_conventions.h"
#include "ui/polyline_input.h"
#include "store/buffers/ts_work_buffer.h"

namespace quelm::qsl {

namespace {

// Radius tolerance (percent) within which two points of a straight path in a polar model are
// joined along the arc between them.
constexpr float kFieldArcTolerancePct = 1.0f;
// The largest angle of one chord of an arc of a force path, as the circular force paths have
// it (rad): a chord of a coarser arc cuts through the rows of a thin air gap.
constexpr double kArcChordStep = kPiDouble / 360.0;
// A mean unit vector of the crossed elements shorter than this share marks a whole ring.
constexpr double kWholeRingShare = 1e-3;

// The chords of the arcs of a polar path laid again at most kArcChordStep apart: a piece whose
// radius changes little (within the tolerance of the arc) follows its arc, the radius
// changing in proportion to the angle; the path's points all stay.
void refine_arcs(std::vector<float>& xs, std::vector<float>& ys) {
  if (xs.size() < 2) return;
  std::vector<float> x{xs[0]}, y{ys[0]};
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double r1 = std::hypot(static_cast<double>(xs[i - 1]), static_cast<double>(ys[i - 1]));
    const double r2 = std::hypot(static_cast<double>(xs[i]), static_cast<double>(ys[i]));
    const double a1 = std::atan2(static_cast<double>(ys[i - 1]), static_cast<double>(xs[i - 1]));
    double da = std::atan2(static_cast<double>(ys[i]), static_cast<double>(xs[i])) - a1;
    if (da > kPiDouble) da -= 2.0 * kPiDouble;
    if (da < -kPiDouble) da += 2.0 * kPiDouble;
    const int pieces = static_cast<int>(std::ceil(std::fabs(da) / kArcChordStep));
    if (pieces > 1 && std::fabs(r2 - r1) < (r1 + r2) * kFieldArcTolerancePct * 0.01) {
      for (int k = 1; k < pieces; ++k) {
        const double t = static_cast<double>(k) / pieces;
        const double r = r1 + t * (r2 - r1), a = a1 + t * da;
        x.push_back(static_cast<float>(r * std::cos(a)));
        y.push_back(static_cast<float>(r * std::sin(a)));
      }
    }
    x.push_back(xs[i]);
    y.push_back(ys[i]);
  }
  xs = std::move(x);
  ys = std::move(y);
}

// The middle direction of the elements a path crossed (the mean of the unit vectors to their
// centres): the middle of a sector model, whose part of a full circle it is. A path round a
// whole ring has none: the direction of the force (fx, fy) itself.
double crossed_middle_angle(const std::vector<std::int32_t>& elements, double fx, double fy) {
  double sx = 0.0, sy = 0.0;
  for (const std::int32_t e : elements) {
    float cx = 0.0f, cy = 0.0f;
    model::ele_center(e, cx, cy);
    const double r = std::hypot(static_cast<double>(cx), static_cast<double>(cy));
    if (r <= 0.0) continue;
    sx += cx / r;
    sy += cy / r;
  }
  const double n = static_cast<double>(elements.size());
  if (n == 0.0 || std::hypot(sx, sy) < kWholeRingShare * n) return std::atan2(fy, fx);
  return std::atan2(sy, sx);
}

// The mean distance of the path's points from the origin (m): the radius of a circle or arc.
double mean_radius(const std::vector<float>& xs, const std::vector<float>& ys) {
  double sum = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i)
    sum += std::hypot(static_cast<double>(xs[i]), static_cast<double>(ys[i]));
  return xs.empty() ? 0.0 : sum / static_cast<double>(xs.size());
}

}  // namespace

void lua_induc_xy(float x, float y, float& bx, float& by, int& status, std::string& message) {
  const store::TsBufferView transient;
  status = 0;
  message.clear();
  int element = 0;
  model::find_ele_at_xy(x, y, element, status);
  if (element != 0 && status <= 0) {
    if (!calc::field_solution_held()) return qsl_fail(1, calc::kNoFieldSolution, status, message);
    // The field at the point, as the point evaluation of the menus gives it.
    calc::ele_induc_at_xy(element, x, y, bx, by);
    return;
  }
  status = 1;
  message = "Element not found, coordinate outside model";
}

void lua_force_torque(const std::array<float, 2>& x, const std::array<float, 2>& y, int mode,
                      std::array<float, 5>& values, int& count, int& status,
                      std::string& message) {
  // After a run in time the field is that of the state the run left.
  const store::TsStateRead last_run;
  status = 0;
  message.clear();
  count = 0;
  const MachineParam& machine = *state().base.machine;
  const int coord = control().coord_system;
  if (machine.arm_length <= 0.0f)
    return qsl_fail(1, "Armature length is less or equal zero.", status, message);
  double length = machine.arm_length / 1000.0;

  calc::PathDef& def = calc::evals().path_def;
  std::vector<float> xs, ys;
  if (mode == kForcePathRadius || mode == kForcePathCircle) {
    if (coord != kCoordPolar)
      return qsl_fail(1, "Coordinate system have to be r/phi (polar).", status, message);
    if (machine.num_pol_pair != 0 && machine.npols_gen != 0)
      length *= 2.0 * machine.num_pol_pair / machine.npols_gen;
    calc::PathSpec spec;
    spec.mode = 0;
    spec.kind = 0;
    spec.colour = 1;
    if (mode == kForcePathCircle) {
      spec.x1 = x[0];
      spec.y1 = y[0];
    } else {
      if (machine.fc_radius <= 0.0f)
        return qsl_fail(1, "Force calculation radius is less or equal zero.", status, message);
      spec.x1 = machine.fc_radius;
      spec.y1 = 0.0f;
    }
    def.mode = 0;
    def.kind = 0;
    def.xc = def.yc = 0.0f;
    calc::def_move_path(spec, xs, ys);
  } else if (mode == kForcePathLine) {
    def.mode = 1;
    def.kind = 1;
    def.xc = def.yc = 0.0f;
    xs.assign(ui::kPolylineCapacity, 0.0f);
    ys.assign(ui::kPolylineCapacity, 0.0f);
    int n = 0;
    // The two points as given: the pick distance of the picture is no measure of a script's
    // path, and a path shorter than it would keep one point and cross no element.
    for (std::size_t i = 0; i < 2; ++i) {
      ui::add_polyline_pnt_given(n, x[i], y[i], xs, ys, 1, kFieldArcTolerancePct);
    }
    xs.resize(static_cast<std::size_t>(n));
    ys.resize(static_cast<std::size_t>(n));
    if (coord == kCoordPolar && xs.size() > 2) refine_arcs(xs, ys);
  } else {
    return qsl_fail(1, "Error in path definition.", status, message);
  }
  if (xs.empty())
    return qsl_fail(1, "No elements are crossed along the calculation path.", status, message);
  // The stress is integrated where there is mesh: a line beyond the model would give the force
  // of its part inside as that of the whole. (The air-gap circle of a sector model runs on
  // beyond the sector: its part in the sector is the sector's path.)
  if (mode == kForcePathLine && !calc::path_in_model(xs, ys))
    return qsl_fail(1, calc::kPathLeavesModel, status, message);
  if (!calc::field_solution_held()) return qsl_fail(1, calc::kNoFieldSolution, status, message);

  calc::PathForce force;
  calc::PathTraceRecord& trace = calc::evals().path_trace;
  int error = 0;
  if (mode == kForcePathLine && xs.size() == 2) {
    // A straight line counts its own length: the stress is taken between its own points. Two
    // points of a polar model on one radius are joined along their arc, which the trace of the
    // elements follows with its end points.
    trace.edges.clear();
    calc::sum_force_path_pieces(0.0f, 0.0f, xs, ys, force, trace.elements, error);
  } else {
    calc::calc_force_torque_path(0.0f, 0.0f, xs, ys, force, trace.elements, trace.edges, error);
  }
  if (trace.elements.empty())
    return qsl_fail(1, "No elements are crossed along the calculation path.", status, message);
  if (error != 0) {
    status = error;
    message = "Calculation path not in air.";
    return;
  }
  const double fx = force.force[0], fy = force.force[1], t = force.torque;
  if (coord != kCoordPolar) {
    const double a = std::atan2(y[1] - y[0], x[1] - x[0]);
    values = {static_cast<float>(length * fx), static_cast<float>(length * fy),
              static_cast<float>(length * t),
              static_cast<float>(length * (std::cos(a) * fy - std::sin(a) * fx)),
              static_cast<float>(length * (std::sin(a) * fy + std::cos(a) * fx))};
  } else {
    // The radial force along the middle of the model's sector; the tangential force that the
    // torque gives on the path's radius (tangential force times radius is the torque).
    const double a = crossed_middle_angle(trace.elements, fx, fy);
    const double r = mean_radius(xs, ys);
    values = {static_cast<float>(length * (std::cos(a) * fx + std::sin(a) * fy)),
              static_cast<float>(r > 0.0 ? length * t / r : 0.0),
              static_cast<float>(length * t), static_cast<float>(length * fx),
              static_cast<float>(length * fy)};
  }
  count = 5;
}

}  // namespace quelm::qsl
