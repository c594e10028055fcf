// The set-up of the movement of a multi-position run: machine factors, the number of
// positions, the movement kind with its range and step, the paths, the moving part and its
// element lists, the trace of the move path and the step from the band elements along it.
#include "calc/multirun/multi_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/path_trace.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/machine_length_factor.h"
#include "calc/multi/phase_wdg_entries.h"
#include "model/runs/position_eval_tables.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_run_state.h"
#include "calc/multirun/rotation_stroke.h"
#include "calc/solver/solver_control.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/transform/rotor_move.h"
#include "model/windings/phase_wdgs_multi.h"
#include "model/windings/poc_file.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr int kMostRequestedPositions = 799;
constexpr int kMinRunPositions = 13;
constexpr int kPeriodicMinRequest = 25;
constexpr int kPeriodicFewPositions = 21;
constexpr float kRunMinMaxcop = 1e-6f;
constexpr double kSamePathStart = 0.001;  // m
constexpr int kShortPhaseRequest = 12;  // requests up to this rebuild the windings per phase

int normalised_request(int request) {
  const int n = std::abs(request);
  if (n > kMaxRunPositions) return kMostRequestedPositions;
  return std::max(n, 1);
}

double path_start_radius(const PathSlot& s) { return std::hypot(s.x[0], s.y[0]); }

}  // namespace

int run_positions(const PositionRequest& r, int& request_word, PositionRule* rule) {
  int positions = normalised_request(r.request);
  PositionRule taken = std::abs(r.request) > kMaxRunPositions ? PositionRule::Capped
                                                                : PositionRule::Asked;
  if (r.slots != 0 && r.move_flag && (r.table_flag & 1) == 0 && r.request > kPeriodicMinRequest &&
      r.phases > 0 && r.periodicity != 0) {
    const int p = std::max(r.pole_pairs, 1);
    const int lcm = calc_lcm_steps(r.slots, p);
    const int n = static_cast<int>(std::lround(r.range / (kTwoPiDouble / lcm))) * 10 + 1;
    if (r.request > kMinRunPositions) positions = n;
    if (static_cast<double>(r.slots) / (2.0 * r.phases * p) < 1.1) positions = n;
    if (positions > kMaxRunPositions) positions = kMostRequestedPositions;
    if (positions <= kMinRunPositions) positions = kPeriodicFewPositions;
    positions = std::max(positions, normalised_request(r.request));
    if (positions != normalised_request(r.request)) taken = PositionRule::Periodic;
    request_word = positions;
  }
  if (r.keep_positions == 0 && positions >= 2 && positions <= 12) {
    positions = kMinRunPositions;
    taken = PositionRule::Minimum;
  }
  if (rule != nullptr) *rule = taken;
  return positions;
}

std::string position_count_note(int asked, int taken, PositionRule rule, double pitch) {
  // No request is the one position of a run that does not move.
  if (asked == taken || (asked == 0 && taken == 1)) return {};
  std::string why;
  switch (rule) {
    case PositionRule::Capped: why = "at most " + std::to_string(kMostRequestedPositions); break;
    case PositionRule::Periodic:
      why = io::fmt_string("(A,F7.3,A)", "10 a cogging period of", static_cast<float>(pitch),
                           " Degr");
      break;
    case PositionRule::Minimum: why = "at least " + std::to_string(kMinRunPositions); break;
    case PositionRule::WindingShift:
      why = io::fmt_string("(A,F7.3,A)", "windings shifted by slot pitches of",
                           static_cast<float>(pitch), " Degr");
      break;
    case PositionRule::Asked: break;
  }
  // One line of the message row (80 characters).
  return " " + std::to_string(taken) + " positions, not the " + std::to_string(asked) + " asked" +
         (why.empty() ? std::string() : ": " + why);
}

bool MultiRun::set_up() {
  machine_factors();
  SolverControl& sc = *state().calc.solver;
  ControlState& c = control();
  if (sc.maxit == 1) c.nonlin_flag = 0;
  // Curves attached but not loaded: a linear run would pass for the nonlinear one asked for.
  if (c.nonlin_flag != 0 && sc.maxit > 1 && model::mc_loaded_flag() == 0) {
    refuse(kRunNoMesh, " Go to materials, attach magnetic curves !!");
    exit_ = LoopExit::Direct;
    return false;
  }
  res_.pos_value[0] = 0.0f;
  if (!movement_kind()) return false;
  protocol("TEST_INSIDE");
  const int inside = entities_inside_path1();
  PositionRequest r;
  r.request = mc_.nmove;
  r.slots = machine_.tot_num_slot;
  r.pole_pairs = machine_.num_pol_pair;
  r.phases = machine_.num_phases;
  r.range = static_cast<float>(range_);
  r.move_flag = move_flag_;
  r.periodicity = args_.periodicity;
  r.table_flag = args_.table_flag;
  r.keep_positions = mc_.keep_positions;
  const int asked = std::abs(mc_.nmove);
  PositionRule rule = PositionRule::Asked;
  positions_ = run_positions(r, mc_.nmove, &rule);
  mc_.num_move_pos = positions_;
  protocol("TEST_INSIDE aus");
  mc_.phase_wdg_mode = 0;
  set_steps();
  if (!phase_windings(inside)) return false;
  if (!planned_range_accepted()) return false;
  if (mc_.phase_wdg_mode != 0) rule = PositionRule::WindingShift;

  if (!arrange_paths()) return false;
  if (!first_move()) return false;
  loss_setup();
  if (!trace_move_path()) return false;
  position_count_message(asked, rule);

  // The flux densities stored from here on are this run's: none yet, whatever an earlier run
  // left in the arrays (the loss evaluations read its count).
  state().calc.loss_lists->loss_pos_count = 0;
  // Windings shifted per phase keep the rotor standing: the run computes no iron losses and
  // stores no flux densities for them. A single position stores its own at its last current
  // step, under each pass.
  if ((positions_ > 2 || positions_ <= 1) && losses_ != 0 && mc_.phase_wdg_mode == 0) {
    // The magnets of the machine, numbered for the storage of their flux densities.
    list_magnet_ses(model::move_region_sets().magnet_se);
    const bool one_step = mc_.nsteps <= 1;
    // The run goes on without the arrays (nothing is stored into arrays not held).
    if (positions_ <= 1)
      (void)alloc_loss_arrays(2, std::max(mc_.nsteps, 1), std::max(mc_.n_beta, 3));
    else
      (void)alloc_loss_arrays(positions_ + 1, one_step ? 1 : mc_.nsteps, one_step ? 3 : mc_.n_beta);
  }
  mc_.pos_counter = 0;
  args_.status = kRunDone;
  const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
  std::copy_n(wdg_.amplitude.begin(), sources, wdg_.currents.begin());
  const model::ModelDb& d = model::db();
  for (int i = 0; i < sources; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const int key = std::abs(wdg_.keys[at]);
    wdg_.type_words[at] = wdg_.kind[at] == kSrcWinding && d.wb_table.in_use(key)
                              ? d.wb_table.word[static_cast<std::size_t>(key)]
                              : 1;
  }
  return true;
}

bool MultiRun::planned_range_accepted() {
  if (!args_.range_check || positions_ < 2) return true;
  // The first position and the steps of the loop (prepare_loop, advance_position).
  const double first = rotation_ ? mc_.move_start * kPiDouble / 180.0 : 0.0;
  const double step = linear_ && step_ == 0.0 ? step2_ : step_;
  const std::string refusal = args_.range_check(first, first + (positions_ - 1) * step);
  if (refusal.empty()) return true;
  refuse(kRunRefused, refusal);
  return false;
}

int MultiRun::entities_inside_path1() {
  const PathSlot& path1 = path_slot(kSlotForcePath1);
  const std::span<const float> xs = std::span<const float>(path1.x).first(count_of(path1.count));
  const std::span<const float> ys = std::span<const float>(path1.y).first(count_of(path1.count));
  int inside = 0;
  for (int e = 0; e < std::clamp(mc_.pos_wdg_count, 0, kMaxRunColumns); ++e) {
    const auto at = static_cast<std::size_t>(e);
    int kind = wdg_.flux_kind[at];
    inside = 0;
    ent_in_polygon(kind, wdg_.flux_key[at], xs, ys, inside);
  }
  return inside;
}

namespace {

// Phase tables that the preparation left for this model: every phase winding still there.
bool prepared_phase_windings() {
  const model::WindingState& ws = model::windings();
  const int phases = ws.phase_tabs.num_phases;
  if (phases < 1 || phases > model::kMaxPhaseWdgs) return false;
  for (int e = 0; e < phases; ++e) {
    if (!model::db().wb_table.in_use(std::abs(ws.saved.sw_key[static_cast<std::size_t>(e)])))
      return false;
  }
  return true;
}

}  // namespace

bool MultiRun::phase_windings(int inside) {
  slice_weight_ = 1;
  const int phases = machine_.num_phases;
  if (phases < 1) return true;
  const double slots = machine_.tot_num_slot;
  const double q = machine_.num_pol_pair < 1 ? slots / phases
                                             : slots / (2.0 * phases * machine_.num_pol_pair);
  // Sound behaviour: the windings are rebuilt only where the run can use them (a polar model
  // turning, more than one winding, phase tables prepared for the windings of the model); the
  // rebuild would otherwise be undone by the minimum-position rule after it had already
  // changed the model, or work on the tables of another model.
  const bool wanted = std::abs(mc_.nmove) <= kShortPhaseRequest && q > 1.1 &&
                      mc_.keep_positions == 0 && rotation_ &&
                      control().coord_system == kCoordPolar && windings_ > 1 &&
                      prepared_phase_windings();
  if (!wanted) return true;
  mc_.phase_wdg_mode = 1;
  slice_weight_ = inside != 0 ? -1 : 1;
  const model::PhaseWdgRebuild rebuilt = model::def_phase_wdgs_multi();
  publish_phase_windings();
  if (!rebuilt.complete) {
    refuse(kRunRefused, "Phase windings not rebuilt: a coil-side centre lies in no superelement");
    return false;
  }
  const double step = machine_.phase_wdg_step;
  if (step > 0.0) {
    positions_ = std::clamp(static_cast<int>(std::lround(range_ / step)) + 1, 1, kMaxRunPositions);
    step_ = step;
  }
  mc_.num_move_pos = positions_;
  return true;
}

void MultiRun::machine_factors() {
  if (machine_.num_par_wdgs < 1.0f) machine_.num_par_wdgs = 1.0f;
  const model::MagnetDefaults& mag = *state().model.magnet;
  const float temp = control().ctrl_word_block.real(kWordMagnTemp);
  temp_factor_1_ = 1.0f + mag.temcoefbr * (temp - 20.0f) / 100.0f;
  temp_factor_2_ = 1.0f + mag.temcoefhc * (temp - 20.0f) / 100.0f;
  SolverControl& sc = *state().calc.solver;
  sc.maxcop = std::max(state().calc.fe_contr->error_perm / 100.0f, kRunMinMaxcop);

  // A rotation counts at least one pole pair (the movement takes its period from them): its
  // machine factor and frequency as well, not 0 from pole pairs never set.
  if (mc_.move_action == kMoveRotation && machine_.num_pol_pair < 1) machine_.num_pol_pair = 1;
  // The poles of a turning machine when the model moves; the model multiplier otherwise.
  const bool axisymmetric = control().coord_system == kCoordRz;
  mc_.machine_factor =
      machine_length_factor(machine_, mc_.move_action != kMoveLinear && move_flag_, axisymmetric)
          .length_factor;

  // Angular frequency of the induced voltages and the factor from positions to time.
  const int kind = mc_.move_action;
  if (kind == kMoveRotation) {
    const double w = mc_.calc_speed * kTwoPiDouble * machine_.num_pol_pair / 60.0;
    mc_.omega = w != 0.0 ? static_cast<float>(w) : -static_cast<float>(machine_.num_pol_pair);
    time_factor_ = kTwoPiDouble * machine_.speed / 60.0;
  } else if (kind == kMoveLinear || move_flag_) {
    if (machine_.move_period < 1e-6f) machine_.move_period = 1.0f;
    const double w = mc_.calc_speed * kTwoPiDouble * 1000.0 / machine_.move_period;
    mc_.omega = w != 0.0 ? static_cast<float>(w) : -1.0f;
    time_factor_ = mc_.calc_speed;
  } else {
    mc_.omega = static_cast<float>(kTwoPiDouble * machine_.speed);
    time_factor_ = 1.0;
  }
  // The loss frequency `frq` of the run follows its angular frequency (p n / 60 for a
  // rotation); a run without speed keeps the one set before.
  if (mc_.omega > 0.0f) {
    mc_.loss_freq = static_cast<float>(mc_.omega / kTwoPiDouble);
    state().model.fe_loss->loss_frequency = mc_.loss_freq;
  }

  // A function table sets the period of the movement.
  if (wdg_.shape.code == model::kShapeFun && wdg_.tab_n[0] > 0) {
    const float end = wdg_.tab_x_at(1, wdg_.tab_n[0]);
    const float period = machine_.move_period;
    if (end <= 0.99f * period || end >= 1.01f * period)
      write_mess(" x-coordinates of function wrong, adjusted ");
    machine_.move_period = end;
  }
  losses_ = args_.losses;
  if (axisymmetric || mc_.move_start != 0.0f) losses_ = 0;
}

// The movement kind and its range (for a rotation the end angle of its stroke); the steps
// follow from the number of positions. A stroke backwards is refused.
bool MultiRun::movement_kind() {
  const double x2 = mc_.range_phi, x1 = mc_.phi_start;
  ControlState& c = control();
  rotation_ = linear_ = false;
  switch (mc_.move_action) {
    case kMoveRotation: {
      rotation_ = true;
      c.coord_system = kCoordPolar;
      if (machine_.num_pol_pair < 1) machine_.num_pol_pair = 1;
      const RotationStroke stroke =
          rotation_stroke(x1, x2, 360.0 / machine_.num_pol_pair, false);
      if (stroke.backwards && move_flag_) {
        refuse(kRunRefused, backwards_stroke_text(stroke, "start", "end"));
        positions_ = 0;
        exit_ = LoopExit::Direct;
        return false;
      }
      range_word_ = static_cast<float>(stroke.end);
      range_ = stroke.end * kPiDouble / 180.0;
      if (!move_flag_) {
        range_ = kTwoPiDouble;
        machine_.move_period = 360.0f;
      }
      break;
    }
    case kMoveLinear:
    case kMoveLinearFixed: {
      linear_ = true;
      if (c.coord_system == kCoordPolar && mc_.move_action == kMoveLinear)
        c.coord_system = kCoordCartesian;
      if (x1 != 0.0) range_ = x1 / 1000.0;
      if (x2 != 0.0 && c.coord_system != kCoordRz) range_ = x2 / 1000.0;
      range_word_ = static_cast<float>(range_);
      break;
    }
    default: break;
  }
  return true;
}

// The steps of the movement for the number of positions of the run.
void MultiRun::set_steps() {
  const double x2 = mc_.range_phi, x1 = mc_.phi_start;
  const int n = positions_;
  const bool axisymmetric = control().coord_system == kCoordRz;
  step_ = step2_ = 0.0;
  if (rotation_) {
    step_ = n < 2 ? range_ : (range_ - x1 * kPiDouble / 180.0) / (n - 1);
  } else if (linear_) {
    if (x1 != 0.0) step2_ = n < 2 ? x1 / 1000.0 : x1 / 1000.0 / (n - 1);
    if (x2 != 0.0 && !axisymmetric) step_ = n < 2 ? x2 / 1000.0 : x2 / 1000.0 / (n - 1);
  }
  if ((mc_.move_action == kMoveShift || mc_.move_action == kMoveLinearFixed) && n > 1 &&
      !axisymmetric) {
    range_ = x2;
    range_word_ = static_cast<float>(x2);
    step_ = x2 / (n - 1);
    step2_ = 0.0;
  }
}

bool MultiRun::arrange_paths() {
  PathSlot& move = path_slot(kSlotMovePath);
  PathSlot& path2 = path_slot(kSlotForcePath2);
  PathSlot& path1 = path_slot(kSlotForcePath1);
  if (path2.count > 0 && path1.count > 0 && rotation_ && control().coord_system == kCoordPolar &&
      path_start_radius(path2) > path_start_radius(path1))
    std::swap(path1, path2);
  if (path1.count > 0) {
    if (move.count == 0) move = path1;
    slice_x_.assign(move.x.begin(), move.x.begin() + move.count);
    slice_y_.assign(move.y.begin(), move.y.begin() + move.count);
  }
  if (path2.count > 0) path_slot(kSlotForce2Copy) = path2;
  if (path1.count == 0) {
    slice_x_.clear();
    slice_y_.clear();
    if (mc_.pos_wdg_count == 0) {
      refuse(kRunRefused, "No force or move path defined");
      positions_ = 0;
      if (control().coord_system == kCoordRz) exit_ = LoopExit::Direct;
      return false;
    }
  }
  if (path2.count > 0 && path2.count == path1.count &&
      std::hypot(path2.x[0] - path1.x[0], path2.y[0] - path1.y[0]) < kSamePathStart)
    path2.count = 0;
  return true;
}

bool MultiRun::first_move() {
  const PathSlot& path1 = path_slot(kSlotForcePath1);
  const PathSlot& path2 = path_slot(kSlotForcePath2);
  // A run that moves nothing (the currents shift in time) and has no path sees the model as
  // one part: its losses and weights are those of the whole model.
  const bool one_part = !move_flag_ && path1.count < 1;
  if (one_part)
    model::whole_model_part(moving_);
  else
    model::move_rotor_nodes(path1.count, path1.x, path1.y, path2.count, path2.x, path2.y, moving_);
  run_report().single_part_flag = one_part ? 1 : 0;
  LossLists& lists = *state().calc.loss_lists;
  lists.rot_ele_list.assign(moving_.rotor_iron.begin(), moving_.rotor_iron.end());
  lists.rot_ele_count = static_cast<std::int32_t>(moving_.rotor_iron.size());
  lists.sta_ele_list.assign(moving_.stator_iron.begin(), moving_.stator_iron.end());
  lists.sta_ele_count = static_cast<std::int32_t>(moving_.stator_iron.size());
  if (moving_.rotor_iron.empty() && !one_part) {
    refuse(kRunRefused, "Rotor has no iron");
    positions_ = 0;
    return false;
  }
  protocol("RANGE_ELE_NEW_FE_LOSSES_SP");
  return true;
}

void MultiRun::loss_setup() {
  const SolverControl& sc = *state().calc.solver;
  if (control().nonlin_flag != 0 && sc.maxit > 3 && positions_ > 2) {
    set_iron_reluct_list(moving_.rotor_iron);
    set_iron_reluct_list(moving_.stator_iron);
  }
  const model::EleTable& et = model::db().ele_table;
  auto save = [&](const std::vector<std::int32_t>& list, std::vector<float>* columns) {
    for (int col = 0; col < 2; ++col) {
      columns[col].clear();
      for (const std::int32_t e : list) {
        columns[col].push_back(et.reluc_1[static_cast<std::size_t>(e)]);
        columns[col].push_back(et.reluc_2[static_cast<std::size_t>(e)]);
      }
    }
  };
  save(moving_.rotor_iron, saved_nu_rotor_);
  save(moving_.stator_iron, saved_nu_stator_);
  mc_.extra_line_count = std::clamp(mc_.extra_line_count, 0, 3);
  mc_.run_type = linear_ && !moving_.rotor_iron.empty() ? 2 : 1;
}

// The run says which number of positions it takes where that is not the one asked for.
void MultiRun::position_count_message(int asked, PositionRule rule) {
  // A traced move path takes the request word (or its cap) as the count.
  if (rule == PositionRule::Minimum && positions_ != kMinRunPositions) rule = PositionRule::Asked;
  if (rule == PositionRule::Asked && asked > kMaxRunPositions) rule = PositionRule::Capped;
  double pitch = 0.0;
  if (rule == PositionRule::Periodic) {
    pitch = 360.0 / calc_lcm_steps(machine_.tot_num_slot, std::max(machine_.num_pol_pair, 1));
  } else if (rule == PositionRule::WindingShift) {
    pitch = machine_.phase_wdg_step * 180.0 / kPiDouble;
  }
  const std::string text = position_count_note(asked, positions_, rule, pitch);
  if (text.empty()) return;
  protocol(text);
  write_mess(text);
}

bool MultiRun::trace_move_path() {
  const PathSlot& move = path_slot(kSlotMovePath);
  // A run in time moves nothing, but its path still parts the machine (the sides of its
  // losses, the torque on the rotor): it must run through air as a turning rotor's does.
  if (move.count > 0 && !move_flag_) {
    // A path beyond the mesh is left to the force integration, which names it.
    std::vector<std::int32_t> trace;
    if (!path_in_air(move, trace, false)) return false;
    diagram_step_ = positions_ >= 3 ? range_ / (positions_ - 1) : 0.0;
    return true;
  }
  if (move.count > 0 && move_flag_) {
    const PathSlot& path2 = path_slot(kSlotForcePath2);
    const PathSlot& traced = path2.count > move.count ? path2 : move;
    std::vector<std::int32_t> trace;
    if (!path_in_air(traced, trace)) return false;
    mark_lines_crossing(trace);
    // Windings rebuilt per phase move on by whole slots: their positions and step stand.
    if (trace.size() > 1 && mc_.phase_wdg_mode == 0 && mc_.nmove > 0 &&
        mc_.keep_positions == 0) {
      positions_ = normalised_request(mc_.nmove);
      mc_.num_move_pos = positions_;
      set_steps();
      MoveSteps m;
      m.range = static_cast<float>(range_);
      m.step = static_cast<float>(step_);
      m.step2 = static_cast<float>(step2_);
      // The run takes its step from the number of positions; the band elements along the path
      // check the aspect ratio.
      calc_move_steps(trace, static_cast<int>(trace.size()), 1, 0, m);
      if (m.status == 0) {
        range_ = m.range;
        step_ = m.step;
        step2_ = m.step2;
        positions_ = std::clamp(mc_.num_move_pos, 1, kMaxRunPositions);
      }
      protocol("FORCE_PATH_STEP");
    }
    diagram_step_ = std::max(std::fabs(step2_), std::fabs(step_));
  } else {
    diagram_step_ = positions_ >= 3 ? range_ / (positions_ - 1) : 0.0;
  }
  return true;
}

// Whether the first segment of each extra evaluation line crosses an element of the traced
// move path.
void MultiRun::mark_lines_crossing(const std::vector<std::int32_t>& trace) {
  const int lines = std::clamp(mc_.extra_line_count, 0, kMaxExtraLines);
  for (int j = 0; j < lines; ++j) {
    const auto l = static_cast<std::size_t>(j);
    const std::vector<float>& x = mc_.eval.line_x[l];
    const std::vector<float>& y = mc_.eval.line_y[l];
    int& crossing = mc_.extra_line_crossing[l];
    crossing = 0;
    if (mc_.extra_line_points[l] < 2 || x.size() < 2 || y.size() < 2) continue;
    const double segment[4] = {x[0], y[0], x[1], y[1]};
    crossing = seg_crosses_elements(trace, static_cast<int>(trace.size()) + 1, segment);
  }
}

bool MultiRun::path_in_air(const PathSlot& path, std::vector<std::int32_t>& trace,
                           bool need_elements) {
  int air = 0;
  std::vector<std::array<std::int32_t, 2>> edges;
  trace_polyline_mesh(air, std::span<const float>(path.x).first(count_of(path.count)),
                      std::span<const float>(path.y).first(count_of(path.count)), edges, trace);
  if (trace.empty()) {
    if (!need_elements) return true;
    fail_on_path("No elements along force/move path");
    return false;
  }
  if (air == 2) {
    fail_on_path("elements along force/move path not in air ");
    return false;
  }
  return true;
}

// A move path that cannot carry the run: the run ends at once.
void MultiRun::fail_on_path(std::string_view text) {
  refuse(kRunRefused, text);
  evals().path_def.fc_radius = 0.0f;
  mc_.extra_line_count = 0;
  mc_.extra_line_crossing.fill(1);
  positions_ = 0;
  exit_ = LoopExit::Direct;
}

void MultiRun::set_up_skew_and_titles() {
  skew_ = skew_slices(machine_.skew_angle, machine_.nskew, mc_.phase_wdg_mode != 0,
                      mc_.move_action, static_cast<float>(diagram_step_), positions_);
  skew_angle_ = std::fabs(machine_.skew_angle);
  machine_.skew_angle = skew_angle_;
  machine_.nskew = std::abs(machine_.nskew);
  if (skew_angle_ < 1e-6f) machine_.nskew = 0;
  mc_.skew_fit_flag = skew_.misfit ? 1 : 0;
  if (skew_.misfit) write_mess_at(23, 1, 9, skew_.message);
  axis_ = position_axis(mc_.move_action, move_flag_, mc_.phi_start, mc_.range_phi, machine_.speed);
  if (positions_ < 2 && mc_.nsteps > 1) {
    const auto last = static_cast<std::size_t>(std::min(mc_.nsteps, kMaxGridCurrents) - 1);
    axis_ = current_step_axis(mc_.exc_kind, mc_.currents[last] * wdg_.amplitude[0]);
  }
  compose_titles();
}

}  // namespace quelm::calc
