// The winding currents of a position of a multi-position run: the phase angles of a
// current-angle pass, the currents of the shapes at the position, the coil current of the
// step, and the sources set into the model for each slice.
#include "calc/multirun/position_currents.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/source_excitation.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_ctrl.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {

namespace {

constexpr float kCoilInvSqrt2 = 0.707107f;
constexpr float kCoilRecRms = 0.81649f;  // sqrt(2/3)
constexpr int kCoilRmsSamples = 50;
constexpr float kNoLoadCurrent = 0.001f;
constexpr float kNoSliceFactor = 1e-10f;

bool currents_from_shapes(int current_source) { return current_source == 3 || current_source == 5; }

float run_parallel_windings() { return state().base.machine->num_par_wdgs; }

}  // namespace

StepCoilCurrent step_coil_current(float factor, int windings_in_tables, int rotation) {
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const float amp = t.amplitude[0];
  StepCoilCurrent r;
  switch (t.shape.code) {
    case model::kShapeSin:
    case model::kShapeCos:
      if (windings_in_tables == 3) {
        const double i1 = t.currents[0], i2 = t.currents[1], i3 = t.currents[2];
        const double v = std::hypot(std::sqrt(3.0) / 2.0 * (i2 - i3), i1 - (i2 + i3) / 2.0);
        r.current = static_cast<float>(v * std::sqrt(2.0) * factor / 3.0);
      } else {
        r.current = factor * amp * kCoilInvSqrt2;
      }
      r.rms = kCoilInvSqrt2;
      break;
    case model::kShapeRec:
      r.current = factor * amp * kCoilRecRms;
      r.rms = kCoilRecRms;
      break;
    case model::kShapeHar:
    case model::kShapeFun:
    case model::kShapeSpe: {
      // The shape sampled over one period with the first winding's phase at 0.
      MultiWdgTab& tab = *state().calc.multi_wdg;
      const float phase = tab.phases[0];
      tab.phases[0] = 0.0f;
      const float period = state().base.machine->move_period;
      const double delta = rotation == 0 ? period / 49.0 / 1000.0 : period * kPiDouble / 180.0 / 49.0;
      double sum = 0.0;
      for (int i = 0; i < kCoilRmsSamples; ++i) {
        float v = 0.0f;
        int status = 0;
        calc_shape_val(status, static_cast<float>(i * delta), rotation, v, period);
        sum += static_cast<double>(v) * v * delta;
      }
      tab.phases[0] = phase;
      const auto rms = static_cast<float>(std::sqrt(sum / (kCoilRmsSamples * delta)));
      if (t.shape.code == model::kShapeSpe) {
        r.current = factor * rms;
        r.rms = amp != 0.0f ? rms / amp : 1.0f;
      } else {
        r.current = amp * factor * rms;
        r.rms = rms;
      }
      break;
    }
    case model::kShapeRe6:
      r.current = kCoilInvSqrt2 * factor * amp;
      r.rms = kCoilInvSqrt2;
      break;
    default:
      r.current = factor * t.currents[0];
      r.rms = 1.0f;
      break;
  }
  r.current *= run_parallel_windings();
  return r;
}

// The head of a current-angle pass: phase angles, running diagrams, the currents of the
// shapes at the position, the coil current of the step.
float MultiRun::pass_angle(int k) const {
  const IdentGrid& grid = *state().calc.ident_grid;
  const float angle = grid.angles[static_cast<std::size_t>(std::clamp(k, 1, kMaxGridAngles) - 1)];
  if (std::max(mc_.n_beta, 1) == 1 && angle == 0.0f) return mc_.shape_phase;
  return angle;
}

void MultiRun::pass_head(int p, int c, int k) {
  const IdentGrid& grid = *state().calc.ident_grid;
  mc_.snapshot_index = std::min(k + mc_.snapshot_offset, 3);
  // The pass in work; after the run its last, the one whose results the load page shows.
  mc_.beta_shown = k;
  // The current angle of the pass, under its loss index, whether the run computes losses or not.
  state().calc.results->snapshot_beta[static_cast<std::size_t>(mc_.snapshot_index - 1)] =
      pass_angle(k);
  const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
  const float angle = grid.angles[static_cast<std::size_t>(std::clamp(k, 1, kMaxGridAngles) - 1)];
  for (int w = 0; w < sources; ++w)
    wdg_.phases[static_cast<std::size_t>(w)] = base_phases_[static_cast<std::size_t>(w)] + angle;
  float shown = std::max(mc_.n_beta, 1) == 1 ? grid.angles[0] : grid.angles[1];
  if (std::max(mc_.n_beta, 1) == 1 && shown == 0.0f) shown = mc_.shape_phase;
  angle_text_ = io::fmt_string("( F7.2 )", shown);
  if (!in_worker()) running_diagrams(p, c, k);

  const float step_factor = mc_.currents[static_cast<std::size_t>(c - 1)];
  if (currents_from_shapes(mc_.current_source) ||
      (mc_.current_source == 4 && std::fabs(step_factor * wdg_.amplitude[0]) > 0.0f)) {
    int done = first_call_;
    calc_wdg_currents_pos(static_cast<float>(running_pos_), done, rotation_ ? 1 : 0,
                          wdg_.count_pos, machine_.move_period, mc_.shape_phase);
    first_call_ = done;
  }
  coil_current(c);
}

void MultiRun::coil_current(int c) {
  const float step_factor = mc_.currents[static_cast<std::size_t>(c - 1)];
  const bool recompute =
      (mc_.exc_kind == 1 || mc_.exc_kind == 3) &&
      (currents_from_shapes(mc_.current_source) || (mc_.current_source == 4 && mc_.num_windings > 0));
  // The current step's factor before the coil current it scales: the status line shows the
  // largest coil current of the positions solved so far, this one's included (taken with the
  // factor of the step before, the first position of a run showed 0 and a run in time never
  // its peak).
  if (recompute) present_factor_ = step_factor;
  float coil = wdg_.currents[0] * present_factor_;
  if (mc_.parallel_flag == 0) coil *= run_parallel_windings();
  largest_coil_current_ = std::max(largest_coil_current_, std::fabs(coil));
  if (recompute) {
    const StepCoilCurrent r = step_coil_current(step_factor, mc_.num_windings, rotation_ ? 1 : 0);
    coil = r.current;
    rms_factor_ = r.rms;
  }
  res_.step_irms[static_cast<std::size_t>(c - 1)] = coil;
  if (mc_.num_windings > 0) {
    const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    for (int i = 0; i < sources; ++i) {
      const int key = std::abs(wdg_.keys[static_cast<std::size_t>(i)]);
      if (wdg_.kind[static_cast<std::size_t>(i)] == kSrcWinding && key >= 1 &&
          key <= kMaxRunWindings)
        wdg_.rms_by_key[static_cast<std::size_t>(key - 1)] = rms_factor_;
    }
  }
}

// The sources of a slice, by the kinds of current source and excitation.
void MultiRun::slice_sources(int p, int c) {
  const auto factor_of = [&](int step) { return mc_.currents[static_cast<std::size_t>(step - 1)]; };
  if (c == 1) {
    present_factor_ = previous_factor_ = factor_of(1);
  } else {
    present_factor_ = factor_of(c);
    previous_factor_ = factor_of(c - 1);
  }
  const int sources = std::clamp(wdg_.count_pos, 0, kMaxRunWindings);
  const float tables = mc_.parallel_flag == 0 ? run_parallel_windings() : 1.0f;
  auto set_currents = [&]() {
    int n = sources;
    if (n > 0) set_wdg_currents(n, wdg_.currents, present_factor_);
    if (mc_.exc_kind == 1)
      for (int w = 1; w <= sources; ++w)
        res_.pos_wdg_current.ref(p, w, c, 1) =
            wdg_.currents[static_cast<std::size_t>(w - 1)] * present_factor_ * tables;
    currents_set_ = 1;
  };
  const bool from_shapes = currents_from_shapes(mc_.current_source) ||
                           (mc_.current_source == 4 && mc_.num_windings > 0);
  if (from_shapes) {
    if (mc_.exc_kind == 1 || mc_.exc_kind == 3) {
      set_currents();
    } else if (mc_.exc_kind == 2) {
      // Source scaling with currents from the shapes is no valid combination.
      refuse(kRunRefused, " Excitation by source scaling cannot follow the current shapes ");
      exit_ = LoopExit::ToEnd;
      return;
    }
  } else if (mc_.num_windings > 0 && mc_.exc_kind != 2) {
    if (mc_.exc_kind == 1 || mc_.exc_kind == 3) {
      set_currents();
      res_.step_irms[static_cast<std::size_t>(c - 1)] = wdg_.currents[0] * present_factor_;
    }
  } else if (mc_.exc_kind == 2) {
    // The magnetisation of solid sources from the factor the model holds to the step's one.
    scale_wdg_ele_sources(sources, present_factor_, held_factor_);
    if (std::fabs(present_factor_) >= kNoSliceFactor) held_factor_ = present_factor_;
    currents_set_ = present_factor_ >= kNoSliceFactor ? 1 : 0;
    res_.step_irms[static_cast<std::size_t>(c - 1)] = present_factor_ * wdg_.amplitude[0];
    res_.pos_wdg_current.ref(p, 1, c, 1) = present_factor_ * wdg_.amplitude[0];
  } else {
    currents_set_ = 1;
  }
  args_.status = kRunDone;
  if (p <= 2) {
    for (int w = 0; w < sources; ++w)
      largest_winding_current_ = std::max(
          largest_winding_current_, std::fabs(wdg_.currents[static_cast<std::size_t>(w)] * present_factor_));
    noload_ = largest_winding_current_ < kNoLoadCurrent ? 1 : 0;
  }
}

}  // namespace quelm::calc
