#include "calc/losses/loss_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/program_state.h"
#include "model/materials/loss_data.h"
#include "model/materials/mc_key_curves.h"

namespace quelm::calc {

RunSamples run_samples() {
  const LossLists& l = *state().calc.loss_lists;
  RunSamples r;
  r.steps = std::clamp(l.loss_pos_count, 0, kMaxPositions);
  r.positions = std::span<const float>(l.loss_pos_table.data(), static_cast<std::size_t>(r.steps) + 1);
  return r;
}

float position_scale(float time_scale) {
  if (control().ctrl_word_block.integer(kWordMoveFlag) == 0)
    state().calc.multi_ctrl->move_action = kMoveTime;
  return position_scale_of_run(time_scale);
}

float position_scale_of_run(float time_scale) {
  if (control().ctrl_word_block.integer(kWordMoveFlag) == 0) return time_scale;
  const int action = state().calc.multi_ctrl->move_action;
  if (action == kMoveRotation) return 57.2958f;
  if (action == kMoveLinear) return 1000.0f;
  return time_scale;
}

bool run_flux_densities(const Array4<std::int16_t>& b1, const Array4<std::int16_t>& b2,
                        int index, int i, int j, int m, float t, SampleRow& x, SampleRow& c1,
                        SampleRow& c2) {
  const RunSamples run = run_samples();
  m = std::min(m, run.steps + 1);
  // Flux densities stored over other positions than the run's, or not stored, are not its
  // samples.
  if (!run_positions_held(b1.positions_at(i, j)) || !run_positions_held(b2.positions_at(i, j)))
    return false;
  for (const Array4<std::int16_t>* a : {&b1, &b2}) {
    const auto& e = a->extents();
    if (!a->allocated() || index < 1 || index > e[0] || m > e[1] || i < 1 || i > e[2] || j < 1 ||
        j > e[3])
      return false;
  }
  const auto k = static_cast<std::size_t>(index - 1);
  for (int l = 1; l <= m; ++l) {
    const auto u = static_cast<std::size_t>(l - 1);
    x[u] = t * run.positions[u];
    c1[u] = static_cast<float>(b1.column(l, i, j)[k]) / 1000.0f;
    c2[u] = static_cast<float>(b2.column(l, i, j)[k]) / 1000.0f;
  }
  return true;
}

namespace {

// The positions of the run, as a point records them.
StoredPositions run_positions() {
  const RunSamples run = run_samples();
  StoredPositions r;
  r.samples = run.steps + 1;
  r.first = run.positions.empty() ? 0.0f : run.positions[0];
  r.step = run.steps >= 1 ? run.positions[1] - run.positions[0] : 0.0f;
  r.last = run.last_position();
  return r;
}

// Whether the stored samples 1..run.samples lie at the run's positions: from the same first
// position by the same step, as many or more of them (a run may store a position beyond those
// it reports), ending where the run ends when as many.
bool holds_run_positions(const StoredPositions& stored, const StoredPositions& run) {
  const float span =
      std::max({std::fabs(stored.last - stored.first), std::fabs(run.last - run.first), 1e-30f});
  const float tol = 1e-4f * span;
  return stored.samples >= run.samples && std::fabs(stored.first - run.first) <= tol &&
         std::fabs(stored.step - run.step) <= tol &&
         (stored.samples > run.samples || std::fabs(stored.last - run.last) <= tol);
}

std::string positions_text(const StoredPositions& p) {
  const int action = state().calc.multi_ctrl->move_action;
  const bool in_time = control().ctrl_word_block.integer(kWordMoveFlag) == 0 || action == kMoveTime;
  const float scale = in_time ? 1.0f : position_scale_of_run(1.0f);
  const char* unit = in_time ? "s" : action == kMoveRotation ? "deg" : "mm";
  const auto g = [&](float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4g", static_cast<double>(v * scale));
    return std::string(b);
  };
  return std::to_string(p.samples) + " pos. " + g(p.first) + ".." + g(p.last) + " " + unit;
}

}  // namespace

bool run_positions_held(const std::optional<StoredPositions>& stored) {
  return !stored || (stored->samples > 0 && holds_run_positions(*stored, run_positions()));
}

namespace {

// Whether the two arrays of a store hold the run's positions at (i, j) (`run_positions_held`).
bool point_positions_held(const Array4<std::int16_t>& b1, const Array4<std::int16_t>& b2, int i,
                          int j) {
  return run_positions_held(b1.positions_at(i, j)) && run_positions_held(b2.positions_at(i, j));
}

// What the array `b` holds at (i, j) against the run; empty when it holds the run's positions
// or nothing at all.
std::string stored_positions_text(const Array4<std::int16_t>& b, int i, int j) {
  const std::optional<StoredPositions> p = b.positions_at(i, j);
  if (!p || p->samples == 0 || holds_run_positions(*p, run_positions())) return "";
  return positions_text(*p) + ", run of " + positions_text(run_positions());
}

// Whether the two arrays of a store hold flux densities of the run's positions at (i, j): the
// one check of the element and the magnet stores.
bool stored_point(const Array4<std::int16_t>& b1, const Array4<std::int16_t>& b2, int i, int j) {
  if (!point_positions_held(b1, b2, i, j)) return false;
  const int m = run_samples().steps + 1;
  for (const Array4<std::int16_t>* b : {&b1, &b2}) {
    const auto& e = b->extents();
    if (!b->allocated() || m > e[1] || i < 1 || i > e[2] || j < 1 || j > e[3]) return false;
  }
  const auto nonzero = [](std::int16_t v) { return v != 0; };
  for (int l = 1; l <= m; ++l)
    for (const Array4<std::int16_t>* b : {&b1, &b2}) {
      const std::span<const std::int16_t> c = b->column(l, i, j);
      if (std::any_of(c.begin(), c.end(), nonzero)) return true;
    }
  return false;
}

}  // namespace

bool run_point_positions(int i, int j) {
  const LossArrays& a = *state().calc.loss_arrays;
  return point_positions_held(a.el_fe_induction_1, a.el_fe_induction_2, i, j);
}

std::string point_positions_text(int i, int j) {
  return stored_positions_text(state().calc.loss_arrays->el_fe_induction_1, i, j);
}

bool run_stored_point(int i, int j) {
  const LossArrays& a = *state().calc.loss_arrays;
  return stored_point(a.el_fe_induction_1, a.el_fe_induction_2, i, j);
}

bool run_stored_magnet_point(int i, int j) {
  const LossArrays& a = *state().calc.loss_arrays;
  return stored_point(a.el_magn_induction_1, a.el_magn_induction_2, i, j);
}

std::string magnet_point_positions_text(int i, int j) {
  return stored_positions_text(state().calc.loss_arrays->el_magn_induction_1, i, j);
}

// A machine turning backwards (a negative speed gives a negative frequency) loses as much as
// one turning forwards: the losses take the frequency's magnitude.
float loss_frequency() { return std::fabs(state().model.fe_loss->loss_frequency); }

float loss_ffactor(int set) {
  return state().model.mc_key_curves->mck_fillf[static_cast<std::size_t>(std::clamp(set, 1, 2))];
}

PfeValues call_pfe7(float bx, float by, float khy, float frq, float kfs, float z, float d) {
  const PfeSink& sink = loss_state().pfe;
  if (!sink.call7) QUELM_THROW(RuntimeException, std::string(kPfe7CallError) + "no script runs");
  return sink.call7(bx, by, khy, frq, kfs, z, d);
}

PfeValues call_pfe9(float bx, float by, float bmin, float bmax, float frq, float nu, float elkey,
                    float z, float d) {
  const PfeSink& sink = loss_state().pfe;
  if (!sink.call9) QUELM_THROW(RuntimeException, std::string(kPfe9CallError) + "no script runs");
  return sink.call9(bx, by, bmin, bmax, frq, nu, elkey, z, d);
}

}  // namespace quelm::calc
