// The move of a slice carried with its solution: the worker that solves a position moves the
// moving part there itself (with the new mesh of the air gap) and hands back, with the
// solution's record, what the move changed outside the database; the run takes the moved and
// solved model over in place of moving it. What a move changes besides the database: the cut
// lines of the air gap that it keeps between the positions, the control words (the element
// order), the movement period it sets at its first position and the run's own records of the
// join (period, its kind, the outer boundary's count, the polarity, the reduced angle, the
// pitches passed) and the copy of the force path of a linear movement. With them go the force
// paths the worker traced through its new mesh: the run takes that very mesh over and would
// trace the same elements and edges again (the element tree of the whole mesh built anew for
// it, each position).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>

#include "base/errors.h"
#include "base/program_state.h"
#include "calc/losses/field_helpers.h"
#include "calc/parallel/solve_record.h"
#include "calc/parallel/record_bytes.h"
#include "calc/multirun/multi_run_state.h"
#include "model/transform/rotor_move.h"

namespace quelm::calc {

namespace {

void put_cut_set(ByteWriter& w, const model::AirgapCutSet& c) {
  w.put(c.boundary).put(c.boundary_count).put(c.interior).put(c.interior_count);
  w.put(c.boundary_widths).put(c.interior_widths).put(c.boundary_chains).put(c.interior_chains);
  w.put(c.saved_boundary).put(c.saved_interior).put_vector(c.airgap_se).put(c.airgap_se_count);
  w.put_vector(c.deleted_chains);
}

void get_cut_set(ByteReader& r, model::AirgapCutSet& c) {
  r.raw(&c.boundary, sizeof c.boundary);
  c.boundary_count = r.get<int>();
  r.raw(&c.interior, sizeof c.interior);
  c.interior_count = r.get<int>();
  r.raw(&c.boundary_widths, sizeof c.boundary_widths);
  r.raw(&c.interior_widths, sizeof c.interior_widths);
  r.raw(&c.boundary_chains, sizeof c.boundary_chains);
  r.raw(&c.interior_chains, sizeof c.interior_chains);
  r.raw(&c.saved_boundary, sizeof c.saved_boundary);
  r.raw(&c.saved_interior, sizeof c.saved_interior);
  r.get_vector(c.airgap_se);
  c.airgap_se_count = r.get<int>();
  r.get_vector(c.deleted_chains);
}

void put_cut_state(ByteWriter& w, const model::AirgapCutState& cs) {
  for (const model::AirgapCutSet& c : cs.paths) put_cut_set(w, c);
  w.put_vector(cs.boundary_nodes).put(cs.corners).put(cs.path2_count);
  w.put_vector(cs.path2_x).put_vector(cs.path2_y).put(cs.cut_question_mode);
}

void get_cut_state(ByteReader& r, model::AirgapCutState& cs) {
  for (model::AirgapCutSet& c : cs.paths) get_cut_set(r, c);
  r.get_vector(cs.boundary_nodes);
  r.raw(&cs.corners, sizeof cs.corners);
  cs.path2_count = r.get<int>();
  r.get_vector(cs.path2_x);
  r.get_vector(cs.path2_y);
  cs.cut_question_mode = r.get<int>();
}

}  // namespace

bool MultiRun::carry_moves_now() const {
  return carry_moves_ && farm_ && move_slice_ != 0 && move_flag_;
}

std::uint64_t MultiRun::move_inputs(int p, int step, int pass) const {
  // What the move reads besides the database and the position: the cuts as a later move finds
  // them (it puts their end nodes back to those found at the first position before it joins),
  // the join's records and the movement period; and the reluctivities of the iron lists that
  // go into the moved model before the solve.
  model::AirgapCutState cuts = model::airgap_cut_state();
  if (cuts.paths[0].airgap_se_count >= 1) {
    for (model::AirgapCutSet& c : cuts.paths) {
      c.boundary = c.saved_boundary;
      c.interior = c.saved_interior;
    }
  }
  ByteWriter w;
  put_cut_state(w, cuts);
  w.put(period_).put(period_kind_).put(boundary_count_).put(machine_.move_period);
  w.put(slice_pos_).put(offset1_).put(offset2_);
  if (side_reluctivities_put_back(p)) {
    const std::size_t col = step == 1 && pass == 1 ? 0 : 1;
    w.put_vector(saved_nu_rotor_[col]).put_vector(saved_nu_stator_[col]);
  }
  return bytes_fingerprint(w.bytes());
}

std::vector<std::byte> MultiRun::save_move(int pitches) {
  ByteWriter w;
  put_cut_state(w, model::airgap_cut_state());
  w.put(period_).put(period_kind_).put(boundary_count_).put(pitches);
  w.put(sign_factor_).put(moved_).put(moved_angle_).put(moved_shift_).put(move_polarity_);
  w.put(move_slice_);
  w.put(machine_.move_period).put_vector(slice_x_).put_vector(slice_y_);
  w.put(traced_).put_vector(trace1_).put_vector(edges1_).put_vector(trace2_).put_vector(edges2_);
  save_evaluations(w);
  return std::move(w.bytes());
}

void MultiRun::load_move(std::span<const std::byte> bytes) {
  ByteReader r(bytes);
  model::AirgapCutState cuts;
  get_cut_state(r, cuts);
  const auto period = r.get<float>();
  const auto period_kind = r.get<int>(), boundary_count = r.get<int>();
  const auto pitches = r.get<int>();
  const auto sign = r.get<int>();
  const auto moved = r.get<bool>();
  const auto moved_angle = r.get<float>();
  const auto moved_shift = r.get<std::array<float, 2>>();
  const auto polarity = r.get<int>(), move_slice = r.get<int>();
  const auto move_period = r.get<float>();
  std::vector<float> sx, sy;
  r.get_vector(sx);
  r.get_vector(sy);
  const auto traced = r.get<bool>();
  std::vector<std::int32_t> trace1, trace2;
  std::vector<std::array<std::int32_t, 2>> edges1, edges2;
  r.get_vector(trace1);
  r.get_vector(edges1);
  r.get_vector(trace2);
  r.get_vector(edges2);
  load_evaluations(r);
  // The record came from a worker of this very run: bytes that do not read are a fault.
  if (!r.ok() || r.remaining() != 0)
    QUELM_THROW(DataStructureError,
                "multi-position run: the move carried with a solution does not read");
  model::airgap_cut_state() = std::move(cuts);
  period_ = period;
  period_kind_ = period_kind;
  boundary_count_ = boundary_count;
  // The worker's count of the pitches passed runs over its own positions only: the run adds
  // those this move passed.
  pitch_counter_ += pitches;
  sign_factor_ = sign;
  moved_ = moved;
  moved_angle_ = moved_angle;
  moved_shift_ = moved_shift;
  move_polarity_ = polarity;
  move_slice_ = move_slice;
  machine_.move_period = move_period;
  slice_x_ = std::move(sx);
  slice_y_ = std::move(sy);
  traced_ = traced;
  trace1_ = std::move(trace1);
  edges1_ = std::move(edges1);
  trace2_ = std::move(trace2);
  edges2_ = std::move(edges2);
}

void MultiRun::save_evaluations(ByteWriter& w) {
  // The worker saves the move once it has solved the slice: what the run's evaluation of the
  // slice needs of the model alone. The energy (the run takes it where it sums the energy)...
  w.put(magn_energy_all());
  // ... and the forces on the force paths as the run's evaluation finds them: path 1 placed,
  // the force steps of the worker's own paths (on the circles it found at the run's first
  // position, see find_cuts_of_first_move, sent along for the run to compare with its own).
  // Where the run draws the steps, or a path left the air, the run makes them itself.
  StepForce f1, f2;
  int error = 0, failed_slot = 0;
  const bool forces = mc_.force_eval >= 0 && args_.draw_flag == 0;
  if (forces) {
    place_path1();
    path_forces(f1, f2, error, failed_slot, 0);
  }
  w.put(forces && error == 0).put(f1).put(f2);
  for (const GapForcePath* gap : {&gap1_, &gap2_})
    w.put(gap->circles_found()).put_vector(gap->circles());
}

void MultiRun::load_evaluations(ByteReader& r) {
  carried_energy_ = r.get<float>();
  energy_carried_ = true;
  forces_carried_ = r.get<bool>();
  carried_f1_ = r.get<StepForce>();
  carried_f2_ = r.get<StepForce>();
  for (GapForcePath* gap : {&carried_gap1_, &carried_gap2_}) {
    const auto found = r.get<bool>();
    std::vector<double> radii;
    r.get_vector(radii);
    gap->set_circles(found, std::move(radii));
  }
}

void MultiRun::find_cuts_of_first_move(int p) {
  // The run's first move is that of its first position, or of its second where the first
  // stays at the start.
  const double pos = running_pos_, off1 = run_offset1_, off2 = run_offset2_;
  for (int q = 1; q < p && q <= 2 && boundary_count_ == 0 && exit_ == LoopExit::None; ++q) {
    const std::array<double, 3>& place = first_places_[static_cast<std::size_t>(q - 1)];
    running_pos_ = place[0];
    run_offset1_ = place[1];
    run_offset2_ = place[2];
    place_slice(1);
    move_slice_ = 1;
    // A move that fails here fails the run at that position as well: the worker ends.
    const bool moved = move_slice(q);
    // The run finds the circles of its force steps at its first position: the worker's steps
    // take the forces it hands back on the same ones.
    if (moved && q == 1 && mc_.force_eval >= 0 && trace_force_paths()) find_gap_circles();
    restore_model();
  }
  running_pos_ = pos;
  run_offset1_ = off1;
  run_offset2_ = off2;
  move_slice_ = 1;
}

bool MultiRun::move_and_solve_slice(int p, int c, int k, int s) {
  slice_moved_ = false;
  const int pitches_before = pitch_counter_;
  const auto trace = [this] {
    const auto t0 = std::chrono::steady_clock::now();
    slice_moved_ = trace_force_paths();
    args_.stats.evaluate_s += seconds_since(t0);
  };
  CarriedStep step;
  step.inputs = move_inputs(p, c, k);
  step.make = [&] {
    if (!move_slice(p)) return false;
    put_back_side_reluctivities(p, c, k);
    trace();
    return slice_moved_;
  };
  step.save = [&] { return save_move(pitch_counter_ - pitches_before); };
  // The run takes the force paths over with the mesh they were traced through (the
  // reluctivities it took over are the solution's).
  step.load = [&](std::span<const std::byte> bytes) {
    load_move(bytes);
    slice_moved_ = true;
  };
  solve_slice(p, c, k, s, &step);
  return slice_moved_;
}

}  // namespace quelm::calc
