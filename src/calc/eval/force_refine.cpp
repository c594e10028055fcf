/*
 * Repeats solve, integrate, judge and refine until the force along the polyline settles. Each
 * level solves the field on the present mesh, and calc_force_torque_path returns both the force
 * and the crossed elements, which are the candidates for the next refinement. The loop keeps the
 * last accepted result and change, so that it can fall back on them when the change grows.
 */
#include "calc/eval/force_refine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/work_control.h"
#include "base/messages.h"
#include "base/control_state.h"
#include "calc/magstat/ac_solvers.h"
#include "calc/fe/coord_scope.h"
#include "calc/magstat/field_refine.h"
#include "calc/solver/field_status.h"
#include "calc/eval/force_refine_mask.h"
#include "calc/magstat/local_error.h"
#include "calc/magstat/node_numbering.h"
#include "calc/magstat/static_field_state.h"
#include "calc/magstat/vp_pass.h"
#include "model/db/db_snapshots.h"
#include "model/mesh/ele_refine.h"
#include "model/draw/model_drawing.h"
#include "grf/view_state.h"

namespace quelm::calc {

namespace {

constexpr float kFrequencyFloor = 0.001f;
constexpr float kPassTol = 5.0e-6f;
constexpr float kNoPrevious = 1.0e25f;
constexpr float kDivergence = 1.5f;
// With a limit of 0.005 the loop ends once the change is at most 0.006.
constexpr float kConverged = 1.2f;
constexpr int kMarkColour = 5;

}  // namespace

void calc_force_refine(float xc, float yc, std::span<const float> x, std::span<const float> y,
                       PathForce& result, float& change, int& level, float glblim, int reflim,
                       int torque_display, int& draw_marked, int& status) {
  ControlState& c = control();
  result.magnitude = 1.0f;
  change = 1.0f;
  level = 0;
  // This clears the caller's own variable, not a local copy.
  if (grf::view().graphics_on == 0) draw_marked = 0;
  static_field().node_prep_flag = 1;
  c.problem_type = c.field_freq > kFrequencyFloor ? kProblemMagnetodynamic
                                                  : kProblemMagnetostatic;
  // The scope puts the entry system back on each return below, so the switch from polar to
  // cartesian needs no undoing by hand.
  const CoordSystemScope coord;
  if (c.coord_system == kCoordPolar) c.coord_system = kCoordCartesian;
  // Cleared before the first solve, so that an earlier Ctrl-C does not end this run.
  set_break_flag(0);
  if (c.coord_system == kCoordRz && check_node_rco(0) != 0) return;

  float previous_change = kNoPrevious;
  PathForce previous;
  std::vector<std::int32_t> crossed;
  std::vector<std::array<std::int32_t, 2>> edges;
  std::vector<float> errors;
  std::vector<std::int32_t> marked, marks;
  while (true) {
    // A time-harmonic problem is solved at its frequency, a static one by a first pass.
    status = c.problem_type == kProblemMagnetodynamic
                 ? c_calc_vp()
                 : solve_first_pass(level > 0 ? kPassTol / static_cast<float>(level) : kPassTol);
    if (status == kStatusNoSources) {
      write_mess(kNoFieldSources);
      return;
    }
    // An interrupt does not discard the level: its force is still integrated and shown, and only
    // further refinement is dropped.
    bool interrupted = get_break_flag() != 0;
    if (status > 0) return;

    const float old = result.magnitude;
    calc_force_torque_path(xc, yc, x, y, result, crossed, edges, status);
    const int count = static_cast<int>(crossed.size());
    // Ending on a zero force also keeps `old` from being zero when the next level divides by it.
    if (count <= 2 || result.magnitude == 0.0f) {
      status = kStatusNoElements;
      write_mess(kNoPathElements);
      model::db_snapshots().rest_tmp();
      return;
    }
    float u = change;
    // A force going from 100 to 104 gives 0.04. A change above 1 is entered as 0.5, so 10 to 35
    // counts as 0.5 and not 2.5.
    if (level > 0) u = std::fabs((result.magnitude - old) / old);
    if (u > 1.0f) u = 0.5f;
    change = u;

    bool may_refine = true;
    // Tested from level 2 on, because level 0 has only the starting value 1 and no measured
    // change. After a change of 0.02, one of 0.035 exceeds 0.03 and ends the run; `level` and the
    // mesh stay as refined.
    if (level >= 2 && u > kDivergence * previous_change) {
      // The change grows again: the previous level's results stand.
      result = previous;
      change = previous_change;
      may_refine = false;
    } else {
      previous = result;
      may_refine = !interrupted;
    }
    if (level > 0) refine_limits_mask(level, reflim, change, glblim, result, torque_display);
    // In the normal case `change` equals u, so the point is left out only when u is 0.
    if (kDivergence * u > change) plot_refine_conv(level, change, reflim, glblim);
    interrupted = get_break_flag() != 0;
    if (!may_refine || change <= kConverged * glblim || level >= reflim || interrupted) return;

    // Refine the crossed elements whose error is above their mean.
    errors.assign(crossed.size(), 0.0f);
    // Sized for the case that all crossed elements are marked, then cut to the number mark_refine
    // reports.
    marked.assign(crossed.size(), 0);
    marks.assign(crossed.size(), 0);
    float mean = 0.0f, deviation = 0.0f;
    int marked_count = 0;
    calc_local_error(crossed, count, 0, errors, mean, deviation);
    mark_refine(crossed, count, errors, mean, marked, marks, marked_count);
    marked.resize(static_cast<std::size_t>(marked_count));
    marks.resize(static_cast<std::size_t>(marked_count));
    if (draw_marked == 1) {
      for (const std::int32_t key : marked)
        model::draw_ele_fill(model::kByKey, key, kMarkColour, 0);
    }
    int err = 0;
    err = model::refine_ele_list(marked, marks, marked_count, 0, draw_marked, 1).code;
    if (err != 0) {
      model::db_snapshots().rest_tmp();
      status = kStatusRefineStep;
      return;
    }
    // Counted only after a successful refinement, so a failed step is not included in `level`.
    ++level;
    previous_change = u;
  }
}

}  // namespace quelm::calc
