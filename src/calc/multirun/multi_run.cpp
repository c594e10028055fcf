// `calc_field_multi`: the phases of a run from the call to the return, the position loop and
// the end of the run.
#include "calc/multirun/multi_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/eval/eval_state.h"
#include "calc/fe/element_state.h"
#include "calc/losses/demag_check.h"
#include "calc/losses/loss_state.h"
#include "calc/magstat/kept_model.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/status_line.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_chol.h"
#include "grf/gd_device.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/draw/picture_management.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/transform/move_reduction.h"
#include "model/transform/rotor_move.h"
#include "model/windings/phase_wdgs_multi.h"

namespace quelm::calc {

namespace {

constexpr std::size_t kRunProtocolLine = 80;

}  // namespace

MultiRun::MultiRun(MultiRunArgs& args, const MultiRunServices& services)
    : args_(args),
      services_(services),
      mc_(*state().calc.multi_ctrl),
      wdg_(*state().calc.multi_wdg),
      res_(state().calc.multi_pos->results),
      machine_(*state().base.machine) {}

MultiRun::~MultiRun() = default;

void calc_field_multi(MultiRunArgs& args, const MultiRunServices& services) {
  MultiRun run(args, services);
  run.run();
}

void MultiRun::run() {
  const long analyses = sparse_chol_analyses(), factorisations = sparse_chol_factorisations();
  // The elements that no position changes (the fixed part) keep their first-pass matrices
  // from one position to the next.
  std::unique_ptr<ElementMatrixCache>& cache = state().calc.element_state->matrix_cache;
  cache = std::make_unique<ElementMatrixCache>();
  // The run keeps the model at the call itself: the field solutions of its positions keep none.
  KeptModel kept("multi-position run", KeptModel::OwnCopy{});
  try {
    run_phases();
  } catch (const CloseRequest&) {
    // The workers end first: nothing they made is taken any more.
    farm_.reset();
    if (kept.outermost()) put_back_interrupted();
    kept.put_back();
    cache.reset();
    throw;
  }
  args_.stats.matrices_formed = cache->formed();
  args_.stats.matrices_reused = cache->reused();
  cache.reset();
  args_.stats.analyses = sparse_chol_analyses() - analyses;
  args_.stats.factorisations = sparse_chol_factorisations() - factorisations;
  args_.stats.positions = computed_;
}

double MultiRun::seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void MultiRun::run_phases() {
  if (!start()) return;
  if (set_up()) {
    set_up_skew_and_titles();
    prepare_loop();
    const auto t0 = std::chrono::steady_clock::now();
    loop();
    if (farm_) farm_->positions_through();
    args_.stats.loop_s += seconds_since(t0);
    if (farm_) args_.stats.wait_s += farm_->stats().waited_s;
  } else {
    refused_ = exit_ == LoopExit::None;
  }
  const auto t0 = std::chrono::steady_clock::now();
  if (exit_ == LoopExit::Direct) {
    end_direct();
  } else {
    end_of_run();
  }
  farm_.reset();
  args_.stats.end_s += seconds_since(t0);
}

void MultiRun::protocol(std::string_view text) const {
  if (services_.protocol) services_.protocol(blank_pad(text, kRunProtocolLine));
}

void MultiRun::refuse(int status, std::string_view text) {
  args_.status = status;
  args_.message = std::string(trimmed(text));
  write_mess(text);
}

// The settings the run changes for itself, as they were at the call.
void MultiRun::put_back_settings() {
  state().grf.plot->curve_colour = saved_colour_;
  state().calc.solver->relax_fact = saved_relax_;
  mc_.move_action = saved_move_kind_;
  control().coord_system = saved_coord_;
  machine_.move_period = saved_move_period_;
  machine_.skew_angle = saved_skew_;
  model::airgap_cut_state() = saved_cuts_;
  put_back_phases();
  // The phase-winding tables as at the call: a winding shift moves them on with the windings it
  // rebuilds, and the model goes back to the call after it. The run's entries name the phase
  // windings of the model put back, not the keys the rebuild took.
  if (tables_at_call_) put_back_phase_windings(*tables_at_call_);
}

void MultiRun::restore_model(Kept kept) {
  if (!snapshot_) return;
  const auto t0 = std::chrono::steady_clock::now();
  switch (kept) {
    case Kept::Nothing: model::db().assign(*snapshot_); break;
    case Kept::LossDensities: model::db().assign_keeping_loss_densities(*snapshot_); break;
    case Kept::Field: model::db().assign_keeping_field(*snapshot_); break;
  }
  args_.stats.restore_s += seconds_since(t0);
  model::mesh_index_stale();
  held_factor_ = mc_.currents[0];
}

// A close request ends the run at a safe point: the model goes back as the run's own end puts
// it back (the rotor at its start, the mesh, materials and currents of the call, the settings
// and the second force path), and the positions computed so far are not taken as a result.
void MultiRun::put_back_interrupted() {
  restore_model();
  put_back_settings();
  restore_path2();
  mc_.num_move_pos = std::max(computed_, 0);
  state().calc.multi_pos->load_pos_count = computed_;
  state().calc.multi_pos->results_valid = false;
  mc_.restart_word = 0;
}

void MultiRun::save_material_buffer() {
  const MaterialBufferService& b = loss_state().material_buffer;
  if (!b.save) return;
  int n = 0;
  // A failed save keeps the buffer of the save before.
  if (b.save(n) != 0) return;
  material_saved_ = true;
  material_count_ = n;
}

void MultiRun::restore_material_buffer() {
  const MaterialBufferService& b = loss_state().material_buffer;
  if (!material_saved_ || !b.restore) return;
  // The model at the call may hold fewer elements than the meshed model the buffer was saved
  // from; the elements beyond are those of the band meshed anew at the next move.
  b.restore(std::min(material_count_, model::db().ele_table.hwm));
}

void MultiRun::save_step_materials() {
  if (!material_saved_) return;
  model::EleTable& el = model::db().ele_table;
  const auto n = static_cast<std::size_t>(std::max(el.hwm, 0));
  // Every position starts from the model at the call, so the buffer holds the magnets in its
  // frame: the moving part's magnets turned back by the last move, then the model's own
  // values put back exactly.
  const std::vector<float> mag_1(el.mag_1.begin() + 1, el.mag_1.begin() + 1 + n),
      mag_2(el.mag_2.begin() + 1, el.mag_2.begin() + 1 + n);
  if (moved_) {
    const model::MoveRegionSets& sets = model::move_region_sets();
    if (rotation_) {
      model::turn_move_magnets({sets.inside, sets.outside, sets.inside_magnets,
                                sets.outside_magnets, 0, 0},
                               model::move_outer_region() == 1, -moved_angle_, move_polarity_);
    } else if (move_polarity_ < 0) {
      model::negate_magnets(sets.inside);
    }
  }
  save_material_buffer();
  std::copy(mag_1.begin(), mag_1.end(), el.mag_1.begin() + 1);
  std::copy(mag_2.begin(), mag_2.end(), el.mag_2.begin() + 1);
}

void MultiRun::put_back_material_buffer() {
  if (!material_saved_) return;
  save_material_buffer();
  material_saved_ = false;
}

bool MultiRun::start() {
  args_.status = kRunDone;
  args_.message.clear();
  // The run tables start empty.
  res_.pos_value.fill(0.0f);
  for (RunGrid* t : {&res_.pos_torque, &res_.force1_grid, &res_.force2_grid, &res_.flux_grid,
                     &res_.curr_grid, &res_.pos_wdg_current, &res_.pos_ind_b1, &res_.pos_ind_b2,
                     &res_.pos_mue_r})
    t->clear();
  res_.pos_per_solve.clear();
  res_.step_irms.fill(0.0f);
  if (!args_.page_run_set) {
    PmPageWords& pm = state().calc.results->pm;
    set_commutator_pages(pm, false);
    set_page_run(pm, *state().calc.multi_pos, state().calc.multi_wdg->shape.code, 0.0f);
  }
  protocol("begin CALC_FIELD_MULTI");

  // The model as it is at the call, in memory: every position starts from it and the run ends
  // with it. The undo copy and the temporary copy go to the work files as well.
  snapshot_ = model::db().clone();
  tables_at_call_ = std::make_unique<model::PhaseWindingTables>(model::PhaseWindingTables::take());
  if (services_.save_undo) services_.save_undo();
  if (services_.save_temp) services_.save_temp();
  // The demagnetisation check lowers the magnets' magnetisation: their state goes to the
  // material buffer, which carries it from one current step to the next.
  material_saved_ = false;
  material_count_ = 0;
  moved_ = false;
  if (state().calc.fe_contr->allow_demagn > 0.0f) save_material_buffer();
  saved_cuts_ = model::airgap_cut_state();
  saved_coord_ = control().coord_system;
  saved_move_period_ = machine_.move_period;
  saved_skew_ = machine_.skew_angle;
  saved_skew_steps_ = machine_.nskew;
  // The cuts of the run are searched afresh on its own path.
  model::AirgapCutState fresh;
  fresh.cut_question_mode = 2;
  model::airgap_cut_state() = fresh;

  windings_ = model::get_numwb();
  evals().path_def.mode = 0;
  grf::PlotState& plot = *state().grf.plot;
  saved_colour_ = plot.curve_colour;
  const int bg = state().grf.view->background_colour;
  plot.curve_colour = (bg == 7 || bg == 15 || bg == 16) ? 8 : 7;
  SolverControl& sc = *state().calc.solver;
  saved_relax_ = sc.relax_fact;
  sc.relax_fact = kRunRelaxFact;
  saved_move_kind_ = mc_.move_action;
  move_flag_ = control().ctrl_word_block.integer(kWordMoveFlag) != 0;
  if (mc_.move_action == kMoveLinear && !move_flag_) mc_.move_action = kMoveLinearFixed;

  if (model::get_numse() == 0) {
    refuse(kRunNoMesh, " Model has no superelements: nothing to calculate ");
    put_back_settings();
    return false;
  }
  return true;
}

void MultiRun::prepare_loop() {
  running_pos_ = mc_.move_start * kPiDouble / 180.0;
  if (!rotation_) running_pos_ = 0.0;
  protocol(loop_header(running_pos_, range_, step_));
  std::copy(wdg_.phases.begin(), wdg_.phases.end(), base_phases_.begin());
  phases_saved_ = true;
  const int steps = std::max(mc_.nsteps, 1);
  const int passes = std::max(mc_.n_beta, 1);
  for (RunGrid* t : {&res_.pos_torque, &res_.force1_grid, &res_.force2_grid})
    t->size_for(positions_, 1, steps, passes);
  res_.pos_wdg_current.size_for(positions_, std::max(wdg_.key_count, 1), steps, 1);
  axis_values_.assign(static_cast<std::size_t>(positions_), 0.0f);
  value_curve_.assign(static_cast<std::size_t>(positions_), 0.0f);
  unskewed_curve_.assign(static_cast<std::size_t>(positions_), 0.0f);
  res_.eval.size_for(positions_);
  const auto slices = static_cast<std::size_t>(std::max(skew_.slices, 1));
  for (std::vector<float>* v : {&magn_max_, &magn_min_, &slice_max_}) v->assign(slices, 0.0f);
  demag_count_ = 0;
  mc_.eval.positions_done = 0;
  slice_demag_.assign(slices, DemagPosition{});
  ar_ra_entmagn_.assign(slices, 0.0f);
  demag_total_ = 0.0;
  stop_ = PositionStop{};
  stop_.rotation = rotation_;
  stop_.linear = linear_;
  stop_.positions = positions_;
  stop_.step = step_;
  stop_.step2 = step2_;
  stop_.range = range_;
  loop_ends_ = false;
  // The demagnetisation results by position (one more), current step, pass and slice.
  if (demag(positions_ + 1, steps, passes, skew_.slices, kDemagClasses) != 0) {
    refuse(kDemagAllocFailed, " Not enough memory for the demagnetisation results");
    exit_ = LoopExit::ToEnd;
  }
  held_factor_ = mc_.currents[0];
  model::redraw_pictures();
}

bool MultiRun::farm_allowed() const {
  // With the demagnetisation check the magnets carry their state from one position to the
  // next, and only the first solve of a run refines the mesh: such a run goes position after
  // position.
  // The phase windings move on by one slot from one position to the next: position after
  // position as well.
  return state().calc.fe_contr->allow_demagn <= 0.0f && state().calc.solver->refine == 0 &&
         mc_.phase_wdg_mode == 0;
}

void MultiRun::loop() {
  // The loop ends at the planned count (the tables are sized for it) or earlier by the stop
  // test of a position. Its workers go through it in their form from here on.
  // With the permeability mode "restore" the first position of each chain of the farm (every
  // position of a short run) starts from the initial reluctivities and the others from the
  // reluctivities of the position before, each solve from the run's relaxation and pass
  // state; with "actual" each chain from the state of the loop's start on.
  const SolveStart start =
      state().calc.solver->permode == 1 ? SolveStart::ChainFromInitial : SolveStart::FromPrevious;
  solve_controls_ = SolveControls::now(start, kRunRelaxFact);
  farm_ = std::make_unique<PositionFarm>(positions_, start, farm_allowed());
  for (int col = 0; col < 2; ++col) {
    start_nu_rotor_[col] = saved_nu_rotor_[col];
    start_nu_stator_[col] = saved_nu_stator_[col];
  }
  // The move of a position (with its new mesh of the air gap) is the larger part of the run's
  // own work per position: the worker that solves a position moves it as well, and the run
  // takes the moved model over with the solution. Not with the skewed slices (each slice moves
  // anew) nor where the run's move shows its new mesh (the graphics on, on a device that draws).
  const grf::GdState& gd = grf::gd_state();
  const bool drawn = grf::view().graphics_on != 0 && gd.device != nullptr && !gd.switched_off;
  carry_moves_ = farm_->carries_steps() && !skew_.on && skew_.slices <= 1 &&
                 mc_.phase_wdg_mode == 0 && !drawn;
  const auto body = [this] {
    for (int p = 1; p <= positions_ && exit_ == LoopExit::None && !loop_ends_; ++p) position(p);
    // The worker of the position after the last solves the final field, which the run needs
    // after its evaluations (the field of the model put back; a model that stays at the last
    // position the run solves itself).
    if (in_worker() && exit_ == LoopExit::None && !stays_at_last_position() &&
        farm_->own(positions_ + 1)) {
      restore_model();
      (void)final_solve();
    }
  };
  farm_->start(body);
  body();
}

void MultiRun::place_slice(int s) {
  // The slice's position: the skewed slices from half the skew ahead, the last one at the
  // position itself.
  const float shift = slice_shift(skew_, s, skew_angle_, mc_.move_action);
  slice_pos_ = running_pos_ + (rotation_ ? shift : 0.0);
  offset1_ = run_offset1_ + (mc_.range_phi != 0.0f ? shift : 0.0f);
  offset2_ = run_offset2_ + (mc_.phi_start != 0.0f ? shift : 0.0f);
  if (control().coord_system == kCoordRz) offset1_ = 0.0;
}

void MultiRun::position(int p) {
  res_.pos_value[static_cast<std::size_t>(p - 1)] = static_cast<float>(running_pos_);
  if (p <= 2)
    first_places_[static_cast<std::size_t>(p - 1)] = {running_pos_, run_offset1_, run_offset2_};
  // A worker solves its own positions only.
  if (in_worker() && !farm_->own(p)) {
    advance_position();
    return;
  }
  if (in_worker() && carry_moves_ && p > 1) find_cuts_of_first_move(p);
  // The first position of a chain starts from the reluctivities of the loop's start, in the
  // run as in the worker that solves the chain.
  if (farm_ && farm_->from_loop_start(p)) {
    for (int col = 0; col < 2; ++col) {
      saved_nu_rotor_[col] = start_nu_rotor_[col];
      saved_nu_stator_[col] = start_nu_stator_[col];
    }
  }
  if (p > 1 && mc_.phase_wdg_mode != 0) {
    // The rotor stays; the current pattern moves on by one slot along the coil sides.
    const model::PhaseWdgRebuild rebuilt = model::def_phase_wdgs_multi2();
    publish_phase_windings();
    if (!rebuilt.complete) {
      refuse(kRunRefused, "Phase windings not rebuilt: a coil-side centre lies in no superelement");
      exit_ = LoopExit::ToEnd;
      return;
    }
  } else if (p > 1) {
    restore_model();
    restore_material_buffer();
  }
  move_slice_ = 1;
  const int steps = std::max(mc_.nsteps, 1);
  const int passes = std::max(mc_.n_beta, 1);
  for (int c = 1; c <= steps && exit_ == LoopExit::None; ++c) {
    for (int k = 1; k <= passes && exit_ == LoopExit::None; ++k) {
      pass_head(p, c, k);
      sum_fx_ = sum_fy_ = sum_t_ = 0.0;
      for (int s = 1; s <= skew_.slices && exit_ == LoopExit::None; ++s) {
        // A skewed slice starts from the model at the call, then gets its sources.
        if (skew_.on) {
          restore_model();
          restore_material_buffer();
          move_slice_ = 1;
        }
        slice_sources(p, c);
        if (exit_ != LoopExit::None) break;
        place_slice(s);
        try {
          if (carry_moves_now()) {
            if (!move_and_solve_slice(p, c, k, s)) break;
            draw_moved_force_path();
          } else {
            if (!move_slice(p)) break;
            draw_moved_force_path();
            put_back_side_reluctivities(p, c, k);
            const auto t1 = std::chrono::steady_clock::now();
            const bool traced = trace_force_paths();
            args_.stats.evaluate_s += seconds_since(t1);
            if (!traced) break;
            solve_slice(p, c, k, s);
          }
        } catch (const std::bad_alloc&) {
          // The process may not have the memory of the solution (an address-space limit): the
          // run ends here and says where.
          refuse(kRunOutOfMemory, "out of memory at position " + std::to_string(p) + " of the run");
          exit_ = LoopExit::ToEnd;
          break;
        }
        if (exit_ != LoopExit::None) break;
        // A worker evaluates nothing but what its carried move hands back with the solution
        // (the energy and the forces of the slice): the run evaluates, in its order.
        if (in_worker()) continue;
        const auto t0 = std::chrono::steady_clock::now();
        evaluate_slice(p, c, k, s);
        args_.stats.evaluate_s += seconds_since(t0);
        if (services_.after_solve) services_.after_solve(p, c, k, s);
      }
      if (exit_ == LoopExit::None && !in_worker()) {
        end_of_pass(p, c, k);
        demag_pass_summary(p, c, k);
      }
    }
    if (exit_ == LoopExit::None && !in_worker()) demag_step_summary(p, c);
  }
  if (exit_ != LoopExit::None) return;
  if (in_worker()) {
    advance_position();
    return;
  }
  computed_ = p;
  end_of_position(p);
}

}  // namespace quelm::calc
