// The move of the moving part to the position of a slice, the preparation of the solve and the
// field solution of the slice.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_trace.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/magstat/field_refine.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "model/db/db_room.h"
#include "model/draw/sketch_lines.h"
#include "model/geometry/polygon_tests.h"
#include "model/mesh/mesh_settings.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

constexpr int kMovedPathColour = 2;

// Field-solution statuses after which the run cannot go on: every failure of the solution but
// a magnet without its curve, whose passes went on, and the limit stops, which leave a
// solution. A distorted element or a zero diagonal leaves the position unsolved.
bool solve_ends_run(int status) {
  return status != 0 && status != kStatusMagnetCurve && status != kStatusPassLimit &&
         status != kStatusRefineLimit;
}

}  // namespace

bool MultiRun::currents_fed() const {
  const auto windings = static_cast<std::ptrdiff_t>(std::clamp(wdg_.key_count, 0, kMaxRunWindings));
  const auto steps = static_cast<std::ptrdiff_t>(std::clamp(mc_.nsteps, 1, kMaxGridCurrents));
  const auto non_zero = [](float v) { return v != 0.0f; };
  return std::any_of(wdg_.amplitude.begin(), wdg_.amplitude.begin() + windings, non_zero) &&
         std::any_of(mc_.currents.begin(), mc_.currents.begin() + steps, non_zero);
}

bool MultiRun::move_slice(int p) {
  // With the windings rebuilt per phase the moving part stays where the first position put it.
  const bool stays = mc_.phase_wdg_mode != 0 && p > 1;
  if (move_slice_ != 0 && move_flag_ && !stays) {
    const PathSlot& path1 = path_slot(kSlotForcePath1);
    const model::MoveRegionSets& sets = model::move_region_sets();
    int status = 0, polarity = 1;
    float moved = 0.0f;
    const auto angle = static_cast<float>(rotation_ ? slice_pos_ : 0.0);
    const auto dx = static_cast<float>(linear_ ? offset1_ : 0.0);
    const auto dy = static_cast<float>(linear_ ? offset2_ : 0.0);
    const auto step = static_cast<float>(std::max(std::fabs(step_), std::fabs(step2_)));
    model::airgap_cut_state().cut_question_mode = 2;
    const auto t0 = std::chrono::steady_clock::now();
    // Meshing the air-gap band would switch the graphics on to show its progress; the run
    // keeps the caller's switch, so that a run with graphics off draws no element and no
    // diagram.
    const int graphics = grf::view().graphics_on;
    const model::KeptGraphicsSwitch kept_switch;
    std::string refusal;
    std::array<float, 2> shift{};
    model::connect_rotor_stator(
        path1.count, std::span<const float>(path1.x).first(count_of(path1.count)),
        std::span<const float>(path1.y).first(count_of(path1.count)), dx, dy, angle,
        rotation_ ? 1 : 0, linear_ ? 1 : 0, status, sets.inside, sets.outside, sets.nodes,
        period_, period_kind_, polarity, step, moved, boundary_count_, sets.outside_magnets,
        sets.inside_magnets, sets.inside_fewer_windings, sets.outside_fewer_windings,
        pitch_counter_, &refusal, &shift);
    grf::view().graphics_on = graphics;
    args_.stats.move_s += seconds_since(t0);
    if (status != 0 && status != model::kJoinedWithNewMesh) {
      // The move put the model back as it was; the run ends with the positions done.
      args_.status = status;
      args_.message = "The moving part could not be joined to the fixed part at position " +
                      std::to_string(p);
      if (status == model::kStatusModelLimit) args_.message += ": " + refusal;
      exit_ = status == 100 ? LoopExit::ToEnd : LoopExit::Direct;
      return false;
    }
    sign_factor_ = polarity;
    moved_ = true;
    moved_angle_ = moved;
    moved_shift_ = shift;
    move_polarity_ = polarity;
  }
  move_slice_ = skew_.steps > 1 ? 1 : 0;

  // A linear movement: the force path follows the moving part (as far as the move shifted it)
  // when it lies inside the move path; the copy keeps the point count of force integration
  // path 1. Nothing follows in a run in time, whose steps are instants.
  if (linear_ && move_flag_) {
    const PathSlot& move = path_slot(kSlotMovePath);
    const PathSlot& path1 = path_slot(kSlotForcePath1);
    const std::span<const float> mx = std::span<const float>(move.x).first(count_of(move.count));
    const std::span<const float> my = std::span<const float>(move.y).first(count_of(move.count));
    if (move.count >= 3 && model::pnt_in_poly(mx, my, moving_.ref_x, moving_.ref_y) == 0) {
      slice_x_.assign(path1.x.begin(), path1.x.begin() + path1.count);
      slice_y_.assign(path1.y.begin(), path1.y.begin() + path1.count);
      const std::array<double, 2> shift = standing_shift();
      for (float& x : slice_x_) x = static_cast<float>(x + shift[0]);
      for (float& y : slice_y_) y = static_cast<float>(y + shift[1]);
    }
  }
  return true;
}

void MultiRun::draw_moved_force_path() const {
  if (!linear_ || !move_flag_ || in_worker()) return;
  // The points of force integration path 1 (the copy may hold those of the move path).
  const std::size_t n = std::min({count_of(path_slot(kSlotForcePath1).count), slice_x_.size(),
                                  slice_y_.size()});
  for (std::size_t i = 1; i < n; ++i)
    model::draw_line_dxf(slice_x_[i - 1], slice_y_[i - 1], slice_x_[i], slice_y_[i],
                         kMovedPathColour);
}

bool MultiRun::from_initial_reluctivities(int p) const {
  return state().calc.solver->permode == 1 && (!farm_ || farm_->from_loop_start(p));
}

bool MultiRun::side_reluctivities_put_back(int p) const {
  return currents_set_ != 0 && control().nonlin_flag != 0 && !from_initial_reluctivities(p);
}

void MultiRun::put_back_side_reluctivities(int p, int c, int k) {
  // The reluctivities of the side lists as the set-up or the solves before left them (a solve
  // from the initial reluctivities sets them anew).
  if (!side_reluctivities_put_back(p)) return;
  const int col = c == 1 && k == 1 ? 0 : 1;
  model::EleTable& et = model::db().ele_table;
  auto put_back = [&](const std::vector<std::int32_t>& list, const std::vector<float>& saved) {
    for (std::size_t i = 0; i < list.size() && 2 * i + 1 < saved.size(); ++i) {
      const auto e = static_cast<std::size_t>(list[i]);
      et.reluc_1[e] = saved[2 * i];
      et.reluc_2[e] = saved[2 * i + 1];
    }
  };
  put_back(moving_.rotor_iron, saved_nu_rotor_[col]);
  put_back(moving_.stator_iron, saved_nu_stator_[col]);
}

bool MultiRun::trace_force_paths() {
  traced_ = false;
  if (mc_.force_eval <= 0) return true;
  auto no_mesh = [&](std::string_view text) {
    write_mess(text);
    args_.status = kRunNoMesh;
    args_.message = std::string(text);
    mc_.redraw_word = 1;
    evals().path_def.fc_radius = 0.0f;
    exit_ = LoopExit::ToEnd;
    return false;
  };
  int air = 0;
  trace_polyline_mesh(air, slice_x_, slice_y_, edges1_, trace1_);
  if (trace1_.empty() && !slice_x_.empty())
    return no_mesh("No mesh along force integration path 1");
  const PathSlot& path2 = path_slot(kSlotForcePath2);
  trace2_.clear();
  if (path2.count > 2) {
    air = 0;
    trace_polyline_mesh(air, std::span<const float>(path2.x).first(count_of(path2.count)),
                        std::span<const float>(path2.y).first(count_of(path2.count)), edges2_,
                        trace2_);
    if (trace2_.empty()) return no_mesh("No mesh along force integration path 2");
  }
  traced_ = true;
  return true;
}

void MultiRun::solve_slice(int p, int c, int k, int s, const CarriedStep* step) {
  mc_.restart_word = 0;
  // A carried step taken over with the solution brings the slice's energy (see load_move).
  energy_carried_ = false;
  forces_carried_ = false;
  const auto t0 = std::chrono::steady_clock::now();
  // The solve of `calc_field_single`: MAXIT from the FE control data, the reluctivities reset
  // or kept by the permeability mode, from the controls of the loop's start (the relaxation and
  // the pass state as well at the first solve of a chain of positions). Where the currents the run feeds pass through zero in
  // a model without magnets, the field is zero.
  // A run of the permeability mode "restore" puts the pass state back at every position, also
  // inside a chain, where only the reluctivities come from the position before: there the
  // solve keeps the reluctivities it finds (the mode "actual"), those of the side lists put
  // back.
  const bool restore_mode = state().calc.solver->permode == 1;
  const bool first_solve = c == 1 && k == 1 && s == 1;
  solve_controls_.put_back(first_solve && farm_ && (restore_mode || farm_->from_loop_start(p)));
  const NoSources no_sources = currents_fed() ? NoSources::ZeroField : NoSources::Fail;
  const bool kept_reluctivities = restore_mode && side_reluctivities_put_back(p);
  const auto solve = [no_sources, kept_reluctivities] {
    // The run's mode comes back however the solve ends.
    struct RunMode {
      std::int32_t& mode;
      const std::int32_t run;
      ~RunMode() { mode = run; }
    } run_mode{state().calc.solver->permode, state().calc.solver->permode};
    if (kept_reluctivities) run_mode.mode = 0;
    return calc_field_mag(no_sources).code;
  };
  const int status = farm_ ? farm_->solve({p, c, k, s}, solve, step) : solve();
  args_.stats.solve_s += seconds_since(t0);
  // A carried step that failed ended the slice before its solve.
  if (step != nullptr && !slice_moved_) return;
  ++args_.stats.solves;
  args_.stats.passes += state().calc.nonlin->pass;
  mc_.max_passes = std::max(mc_.max_passes, state().calc.nonlin->pass);
  ++mc_.pos_counter;
  res_.pos_per_solve.push_back(static_cast<float>(running_pos_));
  if (status == kStatusNoSources) {
    // Nothing drives the field: the run ends as one without sources, not as a failed solver.
    protocol("Model has no field sources: currents or magnetization");
    refuse(kRunNoSources, " Model has no field sources: currents or magnetization");
    exit_ = LoopExit::ToEnd;
    return;
  }
  if (status != 0) {
    args_.status = status;
    if (solve_ends_run(status)) {
      args_.message = " Field calculation failed, status " + std::to_string(status);
      if (status == kStatusNotFinite) {
        args_.message += ": the field solution is not finite (a source or material value is "
                         "beyond what it holds)";
      } else if (const std::string_view text = trimmed(pass_status_text(status)); !text.empty()) {
        args_.message += ": " + std::string(text);
      }
      protocol("error in CALC_VP_NEW");
      exit_ = LoopExit::ToEnd;
      return;
    }
  }
  // The reluctivities of the side lists for the solves after this one.
  if (control().nonlin_flag != 0) {
    const int col = c == 1 && k == 1 ? 0 : 1;
    const model::EleTable& et = model::db().ele_table;
    auto keep = [&](const std::vector<std::int32_t>& list, std::vector<float>& saved) {
      saved.resize(2 * list.size());
      for (std::size_t i = 0; i < list.size(); ++i) {
        const auto e = static_cast<std::size_t>(list[i]);
        saved[2 * i] = et.reluc_1[e];
        saved[2 * i + 1] = et.reluc_2[e];
      }
    };
    keep(moving_.rotor_iron, saved_nu_rotor_[col]);
    keep(moving_.stator_iron, saved_nu_stator_[col]);
  }
}

}  // namespace quelm::calc
