// `calc_field_multi_3`: the set-up of an identification run, its position, grid and section
// loop, and its completion (skew averaging, result file, model put back, losses per grid
// point).
#include "calc/ident/engine/ident_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/path_out_of_air.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "base/work_control.h"
#include "calc/magstat/kept_model.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/path_trace.h"
#include "calc/eval/point_flux.h"
#include "calc/ident/engine/ident_movement.h"
#include "calc/ident/engine/ident_progress.h"
#include "calc/ident/engine/ident_results.h"
#include "calc/ident/engine/ident_winding_shift.h"
#include "calc/ident/engine/pos_nonlin_solve.h"
#include "calc/parallel/position_farm.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/loss_arrays.h"
#include "calc/multi/phase_wdg_entries.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "calc/losses/loss_run.h"
#include "calc/multiloss/loss_engine.h"
#include "calc/multiloss/side_losses.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/force_step.h"
#include "calc/multirun/gap_force_circles.h"
#include "calc/multirun/move_steps.h"
#include "calc/multirun/multi_result_file.h"
#include "calc/multirun/source_excitation.h"
#include "calc/multirun/status_line.h"
#include "calc/solver/field_status.h"
#include "calc/magstat/static_field_state.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_elements.h"
#include "model/db/db_room.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/element_selection.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db/model_scans.h"
#include "model/diagram/curve_plot.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/sketch_lines.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/polygon_tests.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_key_curves.h"
#include "model/regions/velocity_nodes.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/move_rotor_nodes.h"
#include "model/transform/rotor_move.h"
#include "model/windings/coil_centres.h"
#include "model/windings/phase_wdgs_multi.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace ident_engine_detail {

constexpr float kMaxcopFloor = 1e-6f;
constexpr float kMaxcopStart = 2e-4f;
constexpr float kStateTolerance = 1e-6f;
constexpr int kShortRequest = 12;     // requests up to this define the phase windings
constexpr int kQuadTri = 2, kQuadEight = 4;  // quadrilateral element types
constexpr int kPointFixed = 11;       // an entity point that does not follow the moving part
constexpr int kNoSecondPoint = 20;
constexpr int kInductionCode = 30;
constexpr double kEndHarmonics = 0.99;     // air-gap harmonics beyond this share of the range
constexpr double kExtendBelow = 0.8;       // curves shorter than this share of the period mirror
constexpr std::size_t kProtocolLine = 90;
constexpr std::size_t kDiagramTitle = 40;
constexpr double kDegPerRad = 57.29578;
constexpr float kLeastDrawnCurrent = 0.001f;  // A: smaller currents are not drawn
constexpr int kPathColour = 4;
constexpr int kRed = 1;
constexpr int kPointSymbol = 1;

std::span<const float> first_n(std::span<const float> v, int n) {
  return std::span<const float>(v).first(static_cast<std::size_t>(std::clamp<int>(
      n, 0, static_cast<int>(v.size()))));
}

// How the loop is left: on, to the completion, or out at once (nothing put back).
enum class Exit { None, ToEnd, Direct };

class IdentEngine {
 public:
  IdentEngine(IdentEngineArgs& args, const IdentEngineServices& services)
      : args_(args),
        sv_(services),
        mc_(*state().calc.multi_ctrl),
        wdg_(*state().calc.multi_wdg),
        res_(state().calc.multi_pos->results),
        grid_(*state().calc.ident_grid),
        machine_(*state().base.machine) {}

  void run() {
    // The engine keeps the model at the call itself. A close request that ends it puts the
    // model and the settings back as the run's end does.
    KeptModel kept("flux-linkage identification", KeptModel::OwnCopy{});
    try {
      run_points();
    } catch (const CloseRequest&) {
      if (kept.outermost()) put_back_settings();
      kept.put_back();
      throw;
    }
  }

 private:
  void run_points() {
    args_.status = kIdentDone;
    args_.message.clear();
    args_.solves = 0;
    args_.windings_shifted = 0;
    if (model::get_numse() == 0) return;
    if (!set_up()) {
      if (exit_ == Exit::Direct) return;
    } else {
      loop();
      if (exit_ == Exit::Direct) {
        // Nothing else is put back on this way out, but the graphics are the caller's.
        grf::view().graphics_on = graphics_word_;
        return;
      }
      if (exit_ == Exit::None) completion();
    }
    end_of_run();
  }

  void protocol(std::string_view text) const {
    if (sv_.protocol) sv_.protocol(text);
  }
  void fail(int status, std::string_view text) {
    args_.status = status;
    args_.message = std::string(text);
    write_mess(text);
    exit_ = Exit::ToEnd;
  }
  void restore_model() {
    model::db().assign(*snapshot_);
    model::mesh_index_stale();
  }
  bool nonlinear() const { return control().nonlin_flag != 0; }
  PathSlot& move_path() const { return path_slot(kSlotMovePath); }
  PathSlot& force_path() const { return path_slot(kSlotForcePath1); }
  PathSlot& force_path2() const { return path_slot(kSlotForcePath2); }
  static std::span<const float> pts(const PathSlot& p, std::span<const float> v) {
    return std::span<const float>(v).first(static_cast<std::size_t>(std::max(p.count, 0)));
  }

  // The reluctivities of the elements as far as the element table reaches (0 above).
  void save_reluct(std::vector<float>& to) const {
    const model::EleTable& et = model::db().ele_table;
    const auto n = std::min(et.reluc_1.size(), static_cast<std::size_t>(model::reach_of(et)) + 2);
    to.assign(et.reluc_1.begin(), et.reluc_1.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void load_reluct(const std::vector<float>& from) const {
    model::EleTable& et = model::db().ele_table;
    const std::size_t size = std::min(et.reluc_1.size(), et.reluc_2.size());
    const std::size_t n = std::min(from.size(), size);
    const std::size_t used = std::min(size, static_cast<std::size_t>(model::reach_of(et)) + 2);
    for (auto* c : {&et.reluc_1, &et.reluc_2}) {
      std::copy_n(from.begin(), n, c->begin());
      if (used > n) std::fill(c->begin() + static_cast<std::ptrdiff_t>(n), c->begin() + static_cast<std::ptrdiff_t>(used), 0.0f);
    }
    if (n > 0) model::reach_to(et, static_cast<std::int32_t>(n - 1));
  }

  // ---- Set-up -----------------------------------------------------------------------------

  bool set_up() {
    ControlState& ctl = control();
    SolverControl& sc = *state().calc.solver;
    NonlinState& ns = *state().calc.nonlin;
    if (machine_.num_par_wdgs < 1.0f) machine_.num_par_wdgs = 1.0f;
    magnet_temp_ = ctl.ctrl_word_block.real(kWordMagnTemp);
    start_maxcop_ = state().calc.fe_contr->error_perm / 100.0f;
    if (start_maxcop_ < kMaxcopFloor) start_maxcop_ = kMaxcopStart;
    sc.maxcop = start_maxcop_;
    ns.norm = 1.0f;
    ns.curve_change = 1.0f;
    ns.max_nlit = 0;
    state().model.magnet->temp_factor =
        (magnet_temp_ - 20.0f) * state().model.magnet->temcoefbr / 100.0f + 1.0f;

    // The model as it is at the call: every position starts from it and the run ends with it.
    snapshot_ = model::db().clone();
    tables_at_call_ = model::PhaseWindingTables::take();
    if (sv_.save_temp) sv_.save_temp();
    if (sv_.save_temp_new) sv_.save_temp_new();
    saved_cuts_ = model::airgap_cut_state();
    model::AirgapCutState fresh;
    fresh.cut_question_mode = 2;
    model::airgap_cut_state() = fresh;
    state().calc.loss_lists->pos_count = 0;

    args_.done_flag = 1;
    saved_skew_ = machine_.skew_angle;
    saved_nskew_ = machine_.nskew;
    saved_nsteps_ = mc_.nsteps;
    std::copy(wdg_.phases.begin(), wdg_.phases.end(), base_phases_.begin());
    saved_phase_mode_ = mc_.phase_wdg_mode;

    if (sv_.draw_attr && sv_.draw_attr() != 0) args_.status = kIdentDrawAttr;

    const int maxit_at_call = sc.maxit;
    if (sc.maxit == 1) {
      ctl.nonlin_flag = 0;
    } else if (sc.maxit >= 2 && (ctl.nonlin_flag % 2) != 0 && model::mc_loaded_flag() == 0) {
      write_mess(" Go to materials, attach magnetic curves !!");
      sc.maxit = 1;
      ctl.nonlin_flag = 0;  // the run goes on linear
    }
    if (maxit_at_call != 1 && nonlinear()) {
      save_reluct(nu_position_);
      nu_second_ = nu_section_ = nu_position_;
    }

    IdentMoveRequest rq;
    rq.nmove = mc_.nmove;
    rq.move_mode = mc_.move_action == kMoveRotation ? 0 : 1;
    rq.move_range = mc_.range_phi;
    rq.move_len_y = mc_.phi_start;
    rq.coord_system = ctl.coord_system;
    rq.entities = mc_.pos_wdg_count;
    rq.skew_angle = machine_.skew_angle;
    rq.nskew = machine_.nskew;
    mv_ = ident_movement(rq);
    if (mv_.status != 0) {
      fail(kIdentFailed, mv_.message);
      return false;
    }
    mc_.num_move_pos = mv_.positions;
    entities_ = std::clamp(mc_.pos_wdg_count, 0, kIdentMaxEntities);
    n_cur_ = std::clamp(mc_.id_cur_index, 0, kMaxGridCurrents);
    n_ang_ = std::clamp(mc_.num_id_steps, 0, kMaxGridAngles);

    for (RunGrid* t : {&res_.flux_grid, &res_.curr_grid}) {
      t->clear();
      t->size_for(mv_.positions + 2, std::max(entities_, 1), std::max(n_cur_, 1),
                  std::max(n_ang_, 1));
    }
    for (RunGrid* t : {&res_.pos_torque, &res_.force1_grid, &res_.force2_grid}) {
      t->clear();
      t->size_for(mv_.positions + 2, 1, std::max(n_cur_, 1), std::max(n_ang_, 1));
    }
    res_.pos_wdg_current.clear();
    res_.pos_wdg_current.size_for(mv_.positions + 2, std::max(wdg_.key_count, 1),
                                  std::max(n_cur_, 1), 1);
    res_.pos_value.fill(0.0f);

    if (!set_up_paths()) return false;
    if (!define_windings()) return false;
    if (!trace_move_path()) return false;

    args_.status = kIdentDone;
    for (int w = 0; w < std::clamp(wdg_.key_count, 0, kMaxRunWindings); ++w)
      wdg_.currents[static_cast<std::size_t>(w)] = wdg_.amplitude[static_cast<std::size_t>(w)];
    machine_.skew_angle = mv_.skew_angle;
    machine_.nskew = mv_.nskew;
    mc_.skew_fit_flag = 0;
    if (mv_.use_sections && mv_.step_max > 0.0) {
      const double t = mv_.skew_angle / ((mv_.nskew - 1) * 180.0 * mv_.step_max / kPiDouble);
      if (std::lround(t) * 100 != std::lround(100.0 * t)) mc_.skew_fit_flag = 1;
    }
    lf_ = side_length_factor().length_factor;

    if (mv_.positions > 2 && args_.loss_flag != 0 && !shift_) {
      list_magnet_ses(model::move_region_sets().magnet_se);
      // The run goes on without the arrays (nothing is stored into arrays not held).
      (void)alloc_loss_arrays(mv_.positions + 1, std::max(n_cur_, 1), std::max(n_ang_, 1));
    }
    protocol(io_header());
    // The graphics are off for the run (the air-gap mesher of the rotor move switches them on
    // again outside batch runs); the caller's word comes back at its end.
    graphics_word_ = grf::view().graphics_on;
    graphics_saved_ = true;
    grf::view().graphics_on = 0;
    diagram_labels();
    return true;
  }

  // The texts of the run's diagrams: the position axis (the current or magnetisation axis of a
  // single position over several current steps) and the torque and current ordinates.
  void diagram_labels() {
    if (mv_.positions < 2 && mc_.nsteps > 1) {
      x_title_ = mc_.exc_kind == 2 ? "Magnetization [T]" : "Wdg. RMS-Current [A]";
    } else {
      x_title_ = mv_.rotation ? "position [Dgr]" : "position [mm]";
    }
    x_title_ = blank_pad(x_title_, kDiagramTitle);
    diagram_x_.assign(static_cast<std::size_t>(kIdentMaxPositions + 1), 0.0f);
    diagram_y_ = diagram_x_;
  }

  std::string io_header() const {
    std::string line = loop_header(0.0, mv_.range, mv_.step_x);
    line.resize(kProtocolLine, ' ');
    return line;
  }

  // The local copy of force integration path 1, the force path taken from the move path, the
  // moving part.
  bool set_up_paths() {
    PathSlot& mp = move_path();
    PathSlot& fp = force_path();
    if (mp.count > 0) {
      path_x_.assign(mp.x.begin(), mp.x.begin() + mp.count);
      path_y_.assign(mp.y.begin(), mp.y.begin() + mp.count);
    }
    if (fp.count > 0) {
      path_x_.assign(fp.x.begin(), fp.x.begin() + fp.count);
      path_y_.assign(fp.y.begin(), fp.y.begin() + fp.count);
    } else if (mp.count > 0) {
      fp = mp;
    }
    if (mp.count == 0 && fp.count == 0 && mc_.pos_wdg_count == 0) {
      fail(kIdentFailed, "No force or move path defined");
      return false;
    }
    // The rotor is cut off along the force path when no move path is given.
    const PathSlot& cut = mp.count > 0 ? mp : fp;
    move_x_.assign(cut.x.begin(), cut.x.begin() + std::max(cut.count, 0));
    move_y_.assign(cut.y.begin(), cut.y.begin() + std::max(cut.count, 0));
    const PathSlot& p2 = force_path2();
    model::move_rotor_nodes(static_cast<int>(move_x_.size()), move_x_, move_y_, p2.count, p2.x,
                            p2.y, moving_);
    LossLists& lists = *state().calc.loss_lists;
    lists.rot_ele_list.assign(moving_.rotor_iron.begin(), moving_.rotor_iron.end());
    lists.rot_ele_count = static_cast<std::int32_t>(moving_.rotor_iron.size());
    lists.sta_ele_list.assign(moving_.stator_iron.begin(), moving_.stator_iron.end());
    lists.sta_ele_count = static_cast<std::int32_t>(moving_.stator_iron.size());
    if (model::move_region_sets().inside.empty() && moving_.rotor_iron.empty()) {
      fail(kIdentNoRotorIron, "Rotor has no iron");
      mc_.num_move_pos = 0;
      return false;
    }
    // A translated mover made of superelements carries force integration path 1 with it.
    std::vector<std::int32_t> moving_ses;
    model::se_of_elements(moving_.rotor_iron, moving_ses);
    part_mode_ = mv_.translation && !moving_ses.empty() ? 2 : 1;
    inside_ = 0;
    for (int e = 1; e <= entities_; ++e) {
      const auto at = static_cast<std::size_t>(e - 1);
      int kind = wdg_.flux_kind[at];
      inside_ = 0;
      ent_in_polygon(kind, wdg_.flux_key[at], pts(fp, fp.x), pts(fp, fp.y), inside_);
    }
    return true;
  }

  // The phase windings of the stator side; without any the run cannot start. A short request
  // prepares them itself: a refused preparation ends the run as no phase winding does (the
  // tables it leaves are those of an earlier preparation, not of the side asked for).
  bool define_windings() {
    int prepared = model::kPhaseDone;
    if (std::abs(mc_.nmove) <= kShortRequest) {
      if (sv_.save_model_file) sv_.save_model_file();
      const float r = machine_.fc_radius;
      model::windings().phase_tabs.balanced = 0;  // set by the preparation only
      prepared = model::def_phase_wdgs(inside_ != 0 ? -r : r);
      // The slots of the machine as the coil-side table counts them: the winding shift and
      // its step go by them.
      int model_slots = 0;
      machine_.tot_num_slot = model::machine_slot_count(model_slots);
    }
    if (prepared != model::kPhaseDone || model::windings().phase_tabs.num_phases < 1) {
      // The preparation has put the reason for a full table or a centre in no superelement on
      // the message line; no coil side, or no phase, is said here.
      std::string text = "No winding defined! ";
      if (prepared == model::kPhaseTablesFull) text = model::kPhaseTablesFullText;
      else if (prepared == model::kPhaseNoRegion) text = model::kPhaseNoRegionText;
      else write_mess(text);
      args_.status = kIdentFailed;
      args_.message = text;
      // Sound behaviour: the model is put back as it was at the call.
      restore_model();
      put_back_phase_windings(tables_at_call_);
      model::airgap_cut_state() = saved_cuts_;
      exit_ = Exit::Direct;
      return false;
    }
    mc_.phase_wdg_mode = 0;
    section_sign_ = 1.0;
    return shift_windings();
  }

  // The winding shift instead of the movement: the phase windings rebuilt from the tables, the
  // step one slot pitch and the positions those of the range in that step. With the windings
  // inside the force path (on the moving part) the pattern moves the other way along them:
  // the rotor turned on carries its windings forward against the magnets of the stator.
  bool shift_windings() {
    IdentShiftRequest rq;
    rq.nmove = mc_.nmove;
    rq.slots = machine_.tot_num_slot;
    rq.phases = model::windings().phase_tabs.num_phases;
    rq.pole_pairs = machine_.num_pol_pair;
    rq.coord_system = control().coord_system;
    rq.windings = model::get_numwb();
    if (!mv_.rotation || !ident_winding_shift_wanted(rq)) return true;
    shift_ = true;
    args_.windings_shifted = 1;
    mc_.phase_wdg_mode = 1;
    // Sound behaviour: the torque and forces keep the sign of the run that turns the rotor
    // (a sign -1 for rotor windings would reverse them already at the first position, whose
    // field is that of the model as it stands).
    section_sign_ = 1.0;
    shift_backward_ = inside_ != 0;
    if (!rebuilt(model::def_phase_wdgs_multi())) return false;
    const double step = machine_.phase_wdg_step;
    mv_.step_x = step;
    mv_.step_y = 0.0;
    mv_.step_max = std::fabs(step);
    mv_.positions = std::clamp(ident_shift_positions(mv_.range, step), 1, kIdentMaxPositions);
    mc_.num_move_pos = mv_.positions;
    return true;
  }

  // The rebuilt phase windings into the run's lists; a coil side left without its region ends
  // the run (its fluxes would be those of a winding that lost coil sides).
  bool rebuilt(const model::PhaseWdgRebuild& r) {
    ident_publish_phase_windings(r);
    if (r.complete) return true;
    fail(kIdentFailed, "Phase windings not rebuilt: a coil-side centre lies in no superelement");
    return false;
  }

  // The elements along the force path and, when it runs through quadrilaterals, the step
  // derived from their size.
  bool trace_move_path() {
    const PathSlot& fp = force_path();
    if (mv_.positions < 1 || fp.count <= 2) return true;
    int air = 0;
    std::vector<std::array<std::int32_t, 2>> edges;
    std::vector<std::int32_t> trace;
    trace_polyline_mesh(air, pts(fp, fp.x), pts(fp, fp.y), edges, trace);
    if (trace.empty()) {
      fail(kIdentFailed, "No elements along force/move path");
      return false;
    }
    const model::EleTable& et = model::db().ele_table;
    bool quad = false;
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
      const int type = et.type[static_cast<std::size_t>(trace[i])];
      if (type == kQuadTri || type == kQuadEight) quad = true;
    }
    // The shift moves by whole slots: the step stays the slot pitch.
    if (trace.size() >= 2 && quad && !shift_) {
      MoveSteps m;
      m.range = static_cast<float>(mv_.range);
      m.step = static_cast<float>(mv_.step_x);
      m.step2 = static_cast<float>(mv_.step_y);
      const double asked = mv_.step_x;
      const int asked_positions = mv_.positions;
      calc_move_steps(trace, static_cast<int>(trace.size()), 1, args_.step_flag, m);
      if (m.status == 0) {
        mv_.range = m.range;
        mv_.step_x = m.step;
        mv_.step_y = m.step2;
        mv_.positions = std::clamp(mc_.num_move_pos, 1, kIdentMaxPositions - 1);
        if (args_.step_flag != 0) step_note(asked, asked_positions, m.size_phi);
      }
    }
    mv_.step_max = std::max(std::fabs(mv_.step_x), std::fabs(mv_.step_y));
    return true;
  }

  // A step taken in whole widths of the air-gap elements instead of the one of the positions
  // asked for: the run says so (its last position is then interpolated onto the range end).
  void step_note(double asked, int asked_positions, float width) {
    if (!mv_.rotation || std::fabs(mv_.step_x - asked) <= 1e-6 * std::fabs(asked)) return;
    const std::string text = io::fmt_string(
        "(A,F8.3,A,I4,A,F7.4,A,F8.3,A,I4,A)", " Move step", mv_.step_x * kDegPerRad, " Degr (",
        static_cast<int>(std::lround(mv_.step_x / width)), " air-gap element widths of",
        width * kDegPerRad, ") instead of", asked * kDegPerRad, " Degr of", asked_positions,
        " positions");
    protocol(text);
    write_mess(text);
  }

  // ---- Position, grid and section loop ----------------------------------------------------

  // The positions solved by workers: not while the windings are shifted (each position shifts
  // them on from the one before), nor with the demagnetisation check.
  bool farm_allowed() const {
    return !shift_ && state().calc.fe_contr->allow_demagn <= 0.0f;
  }
  bool in_worker() const { return farm_ && farm_->in_worker(); }

  // The positions, current steps and angle steps. Its workers go through it in their form: the
  // positions of the others passed over, no evaluation. A nonlinear position starts from the
  // solution of the position before, the first of each chain of positions from the loop's
  // start: the workers take whole chains.
  void loop() {
    const SolveStart start = nonlinear() ? SolveStart::FromPrevious : SolveStart::Initial;
    controls_ = SolveControls::now(start, state().calc.solver->relax_fact);
    // The plan covers the positions the loop reaches, not P: a short request keeps its step
    // and ends after a few of P's positions, and blocks planned over P would leave them all to
    // the first worker.
    farm_ = std::make_unique<PositionFarm>(ident_loop_positions(mv_), start, farm_allowed());
    start_nu_ = {nu_position_, nu_second_, nu_section_, nu_last_};
    // Grid points of windings fed by currents: the flux evaluation leaves its values in the
    // windings' records (a coupled winding's come from its solution).
    bool coupled = false;
    for (int e = 0; e < std::clamp(mc_.num_windings, 0, entities_); ++e)
      coupled = coupled || wdg_.keys[static_cast<std::size_t>(e)] < 0;
    if (!coupled) farm_->evaluations_write_windings();
    struct FarmEnd {
      std::unique_ptr<PositionFarm>& farm;
      ~FarmEnd() { farm.reset(); }
    } farm_end{farm_};
    farm_->start([this] { positions(); });
    positions();
  }

  void positions() {
    IdentPosition pos;
    int done = 0;
    bool advance = false;
    while (exit_ == Exit::None) {
      const int k = pos.k;
      if (in_worker() && !farm_->own(k)) {
        if (k == 1) advance = true;
        std::string message;
        if (!ident_advance(mv_, pos, done, message)) break;
        continue;
      }
      x_ = mv_.translation ? (control().coord_system == kCoordRz ? 0.0 : pos.x) : 0.0;
      y_ = mv_.translation ? pos.y : 0.0;
      double value = pos.value;
      if (mv_.translation) {
        if (mc_.phi_start != 0.0f) value = y_;
        if (mc_.range_phi != 0.0f) value = x_;
      }
      pos_value_ = value;
      res_.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(value);
      if (k == 1) {
        advance = true;
        if (mv_.positions > 2 && !in_worker()) model::redraw_pictures();
      } else if (shift_) {
        // The windings one slot on; the rotor stays.
        if (mv_.positions > 2) model::redraw_pictures();
        if (!rebuilt(model::def_phase_wdgs_multi2(shift_backward_))) break;
        model::redraw_pictures();
        model::draw_windings(2);
      } else {
        restore_model();
        if (mv_.positions >= 3 && !in_worker()) model::redraw_pictures();
      }
      // The first position of a chain starts from the reluctivities, the relaxation and the
      // pass state of the loop's start, in the run as in the worker that solves the chain.
      if (farm_->from_loop_start(k)) {
        nu_position_ = start_nu_[0];
        nu_second_ = start_nu_[1];
        nu_section_ = start_nu_[2];
        nu_last_ = start_nu_[3];
        start_relax_ = true;
      }
      if (nonlinear() && !nu_position_.empty()) load_reluct(nu_position_);
      std::copy(base_phases_.begin(), base_phases_.end(), wdg_.phases.begin());
      move_flag_ = !shift_;
      // The position past the range end: every grid point is interpolated onto the end with
      // the ratio of this position, which then stands at the end.
      interpolate_ = k > 2 && pos.end_flag;
      if (interpolate_) end_ratio_ = ident_end_ratio(res_, mv_.range, k);
      for (int c = 1; c <= n_cur_ && exit_ == Exit::None; ++c) {
        last_c_ = c;
        for (int r = 1; r <= n_ang_ && exit_ == Exit::None; ++r) {
          last_r_ = r;
          grid_point(k, c, r);
        }
      }
      if (interpolate_)
        res_.pos_value[static_cast<std::size_t>(k - 1)] = static_cast<float>(mv_.range);
      if (exit_ != Exit::None) break;
      if (!advance) break;
      std::string message;
      if (!ident_advance(mv_, pos, done, message)) {
        if (!message.empty()) write_mess(message);
        break;
      }
    }
    solved_ = std::max(done, 1);
  }

  void grid_point(int k, int c, int r) {
    const auto ri = static_cast<std::size_t>(r - 1), ci = static_cast<std::size_t>(c - 1);
    const float amp = grid_.grid_amp[ri][ci];
    const float beta = grid_.grid_angle[ri][ci];
    // A zero-current point left unsolved has the field of the magnets alone; at the position of
    // the air-gap harmonics the first of its current step is solved for them (the others of
    // the step take its harmonics), so that the harmonics table has that field too.
    const bool unsolved = amp == 0.0f && args_.skip_zero != 0;
    if (unsolved && !(r == 1 && harmonics_position(k))) {
      ident_clear_point(res_, r, c, k, entities_);
      if (harmonics_position(k) && !in_worker()) copy_airgap_harmonics(c, 1, c, r);
      return;
    }
    const int nsrc = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    for (int w = 0; w < nsrc; ++w) {
      wdg_.amplitude[static_cast<std::size_t>(w)] = amp;
      wdg_.phases[static_cast<std::size_t>(w)] = base_phases_[static_cast<std::size_t>(w)] + beta;
    }
    const int mode = mc_.current_source;
    if (mode == 3 || mode == 5 || (mode == 4 && std::fabs(amp * wdg_.amplitude[0]) > 0.0f)) {
      int done = 0;
      float period = machine_.move_period;
      calc_wdg_currents_pos(static_cast<float>(pos_value_), done, mv_.rotation ? 1 : 0,
                            wdg_.count_pos, period, mc_.angle);
    }
    // Warm start of the reluctivities: the second-row state, the skew-section state, or the
    // last solution; put back after every restore of the model within the grid point.
    std::vector<float> warm;
    if (nonlinear()) {
      if (r == 2 && c == 1 && !nu_second_.empty()) {
        warm = nu_second_;
      } else if (mv_.sections >= 2 && mv_.use_sections && !nu_section_.empty()) {
        warm = nu_section_;
      } else {
        save_reluct(warm);
      }
      load_reluct(warm);
    }
    const int passes = mv_.use_sections ? mv_.sections + 1 : mv_.sections;
    IdentPointSums sums;
    double dx = 0.0, dy = 0.0, sec_pos = pos_value_;
    auto unskewed = [&] {
      dx = mc_.range_phi != 0.0f ? x_ : 0.0;
      dy = mc_.phi_start != 0.0f ? y_ : 0.0;
      if (control().coord_system == kCoordRz) dx = 0.0;
      sec_pos = pos_value_;
    };
    unskewed();
    for (int s = 1; s <= passes && exit_ == Exit::None; ++s) {
      if (mv_.use_sections) {
        if (!shift_) restore_model();
        if (s == 1) {
          const double offset = mv_.rotation ? mv_.skew_angle * kPiDouble / 360.0
                                             : mv_.skew_angle / 2000.0;
          sec_pos = pos_value_ + offset;
          dx = mc_.range_phi != 0.0f ? offset + x_ : 0.0;
          dy = mc_.phi_start != 0.0f ? offset + y_ : 0.0;
          if (control().coord_system == kCoordRz) dx = 0.0;
        } else if (s == passes) {
          unskewed();
        }
        if (!warm.empty()) load_reluct(s == 1 ? warm : nu_last_);
      } else if (s > 1 && move_flag_) {
        // Several solutions in place move the rotor again: from the unmoved model, so that it
        // does not turn twice.
        restore_model();
        if (!warm.empty()) load_reluct(nu_last_);
      }
      if (!set_currents(k, c, r)) return;
      if (shift_) grf::view().graphics_on = 1;
      if (move_flag_ && !move_rotor(dx, dy, sec_pos)) return;
      if (!solve(k, c, r, s)) return;
      // A worker evaluates nothing: the run does, in its order.
      if (in_worker()) continue;
      std::array<float, kIdentMaxEntities> flux{};
      if (!evaluate_fluxes(c, flux)) return;
      StepForce f;
      if (mc_.force_eval >= 1 && !forces(f)) return;
      last_force_ = f;
      if (s <= mv_.sections) {
        const double g = section_sign_ * lf_;
        ident_add_pass(sums, g, f.torque, f.fx, f.fy,
                       std::span<const float>(flux).first(static_cast<std::size_t>(entities_)));
        // The next section one step back along the travel: only on the axes the run moves
        // along, as the first section's offset (a mover shifted across them would leave its
        // air gap).
        if (mc_.range_phi != 0.0f && control().coord_system != kCoordRz) dx -= mv_.section_step;
        if (mc_.phi_start != 0.0f) dy -= mv_.section_step;
        sec_pos -= mv_.section_step;
      }
      if (s == passes && harmonics_position(k)) airgap_harmonics(c, r);
      progress_line(c, r, flux[0], f);
      if (sv_.after_solve) sv_.after_solve(k, c, r, s);
    }
    if (exit_ != Exit::None || in_worker()) return;
    if (unsolved) {
      ident_clear_point(res_, r, c, k, entities_);
      return;
    }
    ident_store_point(res_, sums, mv_.sections, r, c, k, entities_);
    if (r == n_ang_ && c == n_cur_) diagram_value(k, last_force_);
    if (interpolate_ && !end_ratio_.near_end)
      ident_interpolate_point(res_, end_ratio_, r, c, k, entities_);
    if (r == 1 && c == n_cur_) running_diagrams(k, c);
    if (args_.loss_flag != 0 && mv_.positions > 2 && !shift_) loss_data(k, c, r);
  }

  // The value of position k in the torque diagram: the torque of a rotation, the force along
  // the travel of a translation, for the whole machine.
  void diagram_value(int k, const StepForce& f) {
    const double v = mv_.rotation ? f.torque : (mv_.step_x != 0.0 ? f.fx : f.fy);
    diagram_x_[static_cast<std::size_t>(k - 1)] = static_cast<float>(
        std::fabs(pos_value_ * (mv_.rotation ? kDegPerRad : 1000.0)));
    diagram_y_[static_cast<std::size_t>(k - 1)] = static_cast<float>(v * lf_);
    diagram_count_ = k;
  }

  // The model picture and the diagrams of the positions so far: the torque (or force) and the
  // currents of the windings at the current step c.
  void running_diagrams(int k, int c) {
    if (!shift_) model::show_model(4);
    const std::string legend =
        "Angle I vs Up: " + io::fmt_string("( F8.1 )", grid_.grid_angle[0][0]);
    draw_run_curve(diagram_x_, diagram_y_, diagram_count_,
                   blank_pad("Torque [Nm]", kDiagramTitle), x_title_, legend);
    const int sources = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    std::vector<float> currents;
    for (int w = 1; w <= sources; ++w)
      for (int p = 1; p <= k; ++p) currents.push_back(res_.pos_wdg_current.at(p, w, c, 1));
    RunCurrentDiagram d;
    d.x = diagram_x_;
    d.last = k;
    d.sources = sources;
    d.least = kLeastDrawnCurrent;
    const std::string y_title = blank_pad("Winding Currents [A]", kDiagramTitle);
    d.y_title = y_title;
    d.x_title = x_title_;
    d.legend = legend;
    draw_run_currents(d, currents);
  }

  bool set_currents(int k, int c, int r) {
    control().ctrl_word_block.set_real(kWordMagnTemp, magnet_temp_);
    const auto ci = static_cast<std::size_t>(c - 1);
    const float npar = machine_.num_par_wdgs;
    res_.step_irms[ci] = wdg_.amplitude[0] * npar;
    const int nsrc = std::clamp(wdg_.key_count, 0, kMaxRunWindings);
    const int mode = mc_.current_source;
    auto store_currents = [&] {
      for (int w = 1; w <= nsrc; ++w)
        res_.pos_wdg_current.ref(k, w, c, 1) =
            wdg_.currents[static_cast<std::size_t>(w - 1)] * npar;
    };
    const std::span<const float> cur(wdg_.currents.data(), static_cast<std::size_t>(nsrc));
    if (mode == 3 || mode == 5 || (mode == 4 && nsrc > 0)) {
      if (mc_.exc_kind == 1) {
        int n = nsrc;
        if (n > 0) set_wdg_currents(n, cur, 1.0f);
        store_currents();
      } else if (mc_.exc_kind == 3) {
        int n = nsrc;
        if (r == 1 && n > 0) set_wdg_currents(n, cur, 1.0f);
      } else if (mc_.exc_kind == 2) {
        exit_ = Exit::ToEnd;  // magnetisation grids are not identified: the run ends here
        return false;
      }
    } else if (nsrc > 0 && r == 1) {
      if (mc_.exc_kind == 1 || mc_.exc_kind == 3) {
        int n = nsrc;
        set_wdg_currents(n, cur, 1.0f);
      } else if (mc_.exc_kind == 2) {
        scale_wdg_ele_sources(nsrc, 0.0f, 1.0f);
      }
      store_currents();
    }
    return true;
  }

  bool move_rotor(double dx, double dy, double sec_pos) {
    const model::MoveRegionSets& sets = model::move_region_sets();
    int status = 0, polarity = 1;
    float moved = 0.0f;
    model::airgap_cut_state().cut_question_mode = 2;
    model::redraw_pictures();
    std::string refusal;
    model::connect_rotor_stator(
        static_cast<int>(move_x_.size()), move_x_, move_y_,
        static_cast<float>(mv_.translation ? dx : 0.0),
        static_cast<float>(mv_.translation ? dy : 0.0),
        static_cast<float>(mv_.rotation ? sec_pos : 0.0), mv_.rotation ? 1 : 0,
        mv_.translation ? 1 : 0, status, sets.inside, sets.outside, sets.nodes, period_,
        period_kind_, polarity, static_cast<float>(mv_.step_max), moved, boundary_count_,
        sets.outside_magnets, sets.inside_magnets, sets.inside_fewer_windings,
        sets.outside_fewer_windings, pitch_counter_, &refusal);
    if (status == 31) {
      args_.status = status;
      args_.message = "The moving part could not be joined to the fixed part";
      exit_ = Exit::Direct;
      return false;
    }
    if (status != 0 && status != model::kJoinedWithNewMesh) {
      args_.status = status;
      args_.message = "The moving part could not be joined to the fixed part";
      if (status == model::kStatusModelLimit) args_.message += ": " + refusal;
      exit_ = Exit::ToEnd;
      return false;
    }
    rotor_sign_ = polarity;
    move_angle_ = moved;
    move_flag_ = mv_.sections > 1;
    // A translated mover carries force integration path 1 with it.
    const PathSlot& fp = force_path();
    if (mv_.translation && part_mode_ == 2 && fp.count >= 3 &&
        model::pnt_in_poly(pts(fp, fp.x), pts(fp, fp.y), moving_.ref_x, moving_.ref_y) == 0) {
      path_x_ = move_x_;
      path_y_ = move_y_;
      for (float& x : path_x_) x += static_cast<float>(dx);
      for (float& y : path_y_) y += static_cast<float>(dy);
    }
    if (mv_.translation)
      for (std::size_t i = 0; i + 1 < std::min(path_x_.size(), path_y_.size()); ++i)
        model::draw_line_dxf(path_x_[i], path_y_[i], path_x_[i + 1], path_y_[i + 1],
                             kPathColour);
    return true;
  }

  bool solve(int k, int c, int r, int s) {
    NonlinState& ns = *state().calc.nonlin;
    SolverControl& sc = *state().calc.solver;
    ns.pass_tol = kStateTolerance;
    trace1_.clear();
    trace2_.clear();
    // The nodes of moving superelements are marked in the solution itself, unless the
    // superelements away from the force paths are given: then only those are marked here.
    int slim_flag = 1;
    int slim_status = 0;  // 1 when the superelements away from the paths had slim elements
    if (mc_.force_eval >= 1) {
      int air = 0;
      trace_polyline_mesh(air, path_x_, path_y_, edges1_, trace1_);
      if (trace1_.empty() && !path_x_.empty()) return no_mesh();
      off_path1_.clear();
      off_path2_.clear();
      model::se_without_elements(trace1_, off_path1_);
      const PathSlot& p2 = force_path2();
      if (p2.count > 0) {
        air = 0;
        trace_polyline_mesh(air, pts(p2, p2.x), pts(p2, p2.y), edges2_, trace2_);
        if (trace2_.empty()) return no_mesh();
        model::se_without_elements(trace2_, off_path2_);
      }
      if (off_path1_.size() >= 2 && off_path2_.size() >= 2)
        off_path1_.insert(off_path1_.end(), off_path2_.begin(), off_path2_.end());
      if (off_path1_.size() >= 2) {
        int count = 0;
        model::se_velocity_nodes(slim_status, count, off_path1_);
        slim_flag = 0;
      }
    }
    // The mesh of the air gap is new at every move: the equations are numbered afresh.
    StaticFieldState& sf = static_field();
    controls_.put_back(start_relax_);
    start_relax_ = false;
    const auto solution = [&] {
      sf.node_prep_flag = 1;
      ns.extra_terms = 1;
      neqns() = 0;
      model::calc_model_extents();
      // The solution shows the notice of simplified slim elements for a status that comes in
      // positive.
      int st = slim_status;
      const PosNonlinResult pr = calc_field_pos_nonlin(st, slim_flag, 1);
      sf.field_calc_done = 1;
      ns.max_nlit = std::max(ns.max_nlit, pr.passes);
      return st;
    };
    const int status = farm_ ? farm_->solve({k, c, r, s}, solution) : solution();
    ++args_.solves;
    if (k > 1 || c > 2) sc.maxcop = start_maxcop_;
    if (nonlinear()) {
      save_reluct(nu_last_);
      if (r == 1 && c == 1) save_reluct(nu_position_);
      if (r == 2 && c == 1) save_reluct(nu_second_);
      if (s == 1 && mv_.sections >= 2) save_reluct(nu_section_);
    }
    if (status == kStatusNoSources) {
      for (int e = 1; e <= kIdentMaxEntities; ++e) res_.flux_grid.ref(k, e, c, r) = 0.0f;
      args_.status = kIdentFailed;
      args_.message = " Model has no field sources: currents or magnetization ";
      exit_ = Exit::ToEnd;
      return false;
    }
    if ((status >= 302 && status <= 307) || status > 308) {
      args_.status = status;
      args_.message = " Field calculation failed, status " + std::to_string(status);
      exit_ = Exit::ToEnd;
      return false;
    }
    return true;
  }

  bool no_mesh() {
    evals().path_def.fc_radius = 0.0f;
    fail(kIdentFailed, "No mesh along force integration path 1");
    return false;
  }

  // The flux linkage of every observed entity into `flux`.
  bool evaluate_fluxes(int c, std::array<float, kIdentMaxEntities>& flux) {
    const model::ModelDb& d = model::db();
    const float npar = machine_.num_par_wdgs;
    const bool axisym = control().coord_system == kCoordRz;
    const int windings = std::clamp(mc_.num_windings, 0, entities_);
    for (int e = 1; e <= entities_; ++e) {
      const auto at = static_cast<std::size_t>(e - 1);
      float value = 0.0f;
      bool point = true;
      const int wkey = e <= windings ? wdg_.keys[at] : 0;
      if (e <= windings && wkey != 0 && wdg_.kind[at] == kSrcWinding) {
        wdg_.flux_kind[at] = kSrcWinding;
        wdg_.flux_key[at] = std::abs(wkey);
        float f = 0.0f;
        if (wkey < 0 && d.wb_table.in_use(-wkey)) {
          const auto wk = static_cast<std::size_t>(-wkey);
          f = d.wb_table.volt_re[wk] * (axisym ? 1.0f : 0.001f);
          if (e == 1)
            res_.step_irms[static_cast<std::size_t>(c - 1)] = d.wb_table.cur_re[wk] * npar;
          wdg_.flux_key[at] = wkey;
        } else {
          int kind = kSrcWinding;
          float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 1.0f;
          calc_flux_wdg(kind, std::abs(wkey), fr, fi, cr, ci, turns);
          f = fr * 0.001f;
        }
        value = static_cast<float>(f * lf_ / npar);
        point = wkey < 0 || f == 0.0f;
      }
      if (point && !point_flux(e, value)) return false;
      flux[at] = value;
    }
    return true;
  }

  // The flux of an entity given by its points, picked where the moving part stands.
  bool point_flux(int e, float& value) {
    const auto at = static_cast<std::size_t>(e - 1);
    if (wdg_.flux_kind2[at] >= kInductionCode) return true;
    if (wdg_.flux_kind[at] == kPointFixed) return true;
    const PathSlot& fp = force_path();
    auto pick = [&](float x, float y, int kind, int& key) {
      if (fp.count >= 3 && model::pnt_in_poly(pts(fp, fp.x), pts(fp, fp.y), x, y) == 0) {
        if (mv_.rotation) {
          const double rr = std::hypot(x, y), a = std::atan2(y, x) + move_angle_;
          x = static_cast<float>(rr * std::cos(a));
          y = static_cast<float>(rr * std::sin(a));
        } else {
          x += static_cast<float>(x_);
          y += static_cast<float>(y_);
        }
      }
      const RegionPick p = pick_region_at_point(x, y, 0, kind);
      if (p.error != 0) {
        write_mess("No evaluation element at red point ");
        model::draw_symbol(x, y, kRed, kPointSymbol);
        evals().path_def.fc_radius = 0.0f;
        args_.status = kIdentFailed;
        args_.message = "No evaluation element at red point ";
        exit_ = Exit::ToEnd;
        return false;
      }
      key = std::abs(p.key);
      return true;
    };
    if (wdg_.pt_x[at] == 0.0f && wdg_.pt_y[at] == 0.0f) return true;
    int key1 = 0, key2 = wdg_.flux_key2[at];
    const int kind1 = wdg_.flux_kind[at], kind2 = wdg_.flux_kind2[at];
    if (!pick(wdg_.pt_x[at], wdg_.pt_y[at], kind1, key1)) return false;
    wdg_.flux_key[at] = key1;
    if (kind2 != kPointFixed && kind2 != kNoSecondPoint) {
      if (!pick(wdg_.pt_x0[at], wdg_.pt_y0[at], kind2, key2)) return false;
      wdg_.flux_key2[at] = key2;
    }
    if (key1 > 0) {
      MutualInductance m;
      calc_flux_inductance(kind1, kind2, key1, key2, m);
      float v = static_cast<float>(lf_ * m.flux_re / machine_.num_par_wdgs);
      // The flux seen from a moved outer part is negated.
      if (model::move_outer_region() == 1 && moving_.stator_magnets != 0) v = -v;
      value = v;
    }
    return true;
  }

  bool forces(StepForce& out) {
    const int method = mc_.eval.force_method == 2 ? 0 : 1;
    StepForce f1, f2;
    int error = 0;
    // The torque of a turning machine: the mean of the circles across its air gap.
    const bool circles = mv_.rotation && method == 1;
    gap1_.step(circles, method, path_x_, path_y_, trace1_, edges1_, f1, error, args_.force_out);
    const PathSlot& p2 = force_path2();
    int error2 = 0;
    if (error == 0 && p2.count > 0) {
      gap2_.step(circles, method, pts(p2, p2.x), pts(p2, p2.y), trace2_, edges2_, f2, error2,
                 args_.force_out);
    }
    if (error != 0 || error2 != 0) {
      say_run_path_out_of_air(23);
      evals().path_def.fc_radius = 0.0f;
      if (error2 != 0) force_path2().count = 0;
      args_.status = kIdentFailed;
      args_.message = std::string(kPathOutOfAir);
      exit_ = Exit::ToEnd;
      return false;
    }
    out.fx = f1.fx - f2.fx;
    out.fy = f1.fy - f2.fy;
    out.torque = f1.torque - f2.torque;
    return true;
  }

  // The air-gap harmonics are taken near the range end. The position past the end that the
  // run solves to close the range is not one of them when the position before it already was:
  // its field stands a step beyond the end (and is dropped when that position lay on the end).
  bool harmonics_position(int k) const {
    if (!(mv_.range > 0.0) || !(pos_value_ > kEndHarmonics * mv_.range)) return false;
    if (!interpolate_ || k < 2) return true;
    const double before = res_.pos_value[static_cast<std::size_t>(k - 2)];
    return !(before > kEndHarmonics * mv_.range);
  }

  // The air-gap harmonics of grid point (c, r) as those of point (c0, r0).
  void copy_airgap_harmonics(int c0, int r0, int c, int r) {
    PositionEvalTables& t = res_.eval;
    for (int slot = 1; slot <= kAirgapHarmSlots; ++slot) {
      t.ag_harm_an[PositionEvalTables::ag_cell(slot, c, r)] =
          t.ag_harm_an[PositionEvalTables::ag_cell(slot, c0, r0)];
      t.ag_harm_bn[PositionEvalTables::ag_cell(slot, c, r)] =
          t.ag_harm_bn[PositionEvalTables::ag_cell(slot, c0, r0)];
    }
  }

  void airgap_harmonics(int c, int r) {
    if (trace1_.empty()) return;
    int count = static_cast<int>(trace1_.size());
    std::vector<float> angles;
    calc_airgap_harm(trace1_, count, angles, c, r, machine_.move_period);
  }

  void progress_line(int c, int r, float flux1, const StepForce& f) {
    IdentProgressInput in;
    in.exc_kind = mc_.exc_kind;
    in.step_irms = res_.step_irms[static_cast<std::size_t>(c - 1)];
    in.beta = grid_.grid_angle[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    in.rotation = mv_.rotation;
    in.position = pos_value_;
    in.forces = mc_.force_eval > 0;
    in.per_mm = machine_.arm_length <= 1.0f;
    in.step_x = mv_.step_x != 0.0;
    in.step_y = mv_.step_y != 0.0;
    in.axisymmetric = control().coord_system == kCoordRz;
    in.flux1 = flux1;
    in.force1 = f.fx;
    in.force2 = f.fy;
    in.torque = f.torque;
    in.value_factor = static_cast<float>(lf_);
    const std::string line = ident_progress_line(in);
    write_mess_at(24, 1, -80, " ");
    write_mess_at(24, 1, 5, line);
    protocol(line);
  }

  // The element values of grid point (c, r) at position k for its losses.
  void loss_data(int k, int c, int r) {
    LossLists& lists = *state().calc.loss_lists;
    lists.pos_count = k;
    // The loss routines take the positions of the stored series from the loss position table:
    // this position, and the range end after it until the next position is stored.
    if (k >= 1 && k < static_cast<int>(lists.loss_pos_table.size())) {
      lists.loss_pos_table[static_cast<std::size_t>(k - 1)] = static_cast<float>(pos_value_);
      lists.loss_pos_table[static_cast<std::size_t>(k)] = static_cast<float>(mv_.range);
    }
    store_side_fields(moving_, 1, rotor_sign_, c, r);
  }

  // ---- Completion -------------------------------------------------------------------------

  void completion() {
    const int n = ident_reported_positions(solved_, end_ratio_);
    mc_.num_move_pos = n;
    mc_.nsteps = saved_nsteps_;
    // The loss series and the element data commands read loss_pos_count + 1 samples: the
    // positions the run reports, as after a multi-position run (a position solved beyond the
    // range end and dropped stays out; a run whose last position passed the range has stored
    // nothing after it).
    state().calc.loss_lists->loss_pos_count = std::max(n - 1, 0);
    const bool averaging = !mv_.use_sections && machine_.move_period != 0.0f &&
                           mv_.nskew == 0 && saved_skew_ != 0.0f && n > 2;
    if (averaging) {
      machine_.skew_angle = 0.0f;
      if (args_.file_flag != 0 && args_.status == 0) result_file(true);
      machine_.skew_angle = std::fabs(saved_skew_);
      skew_average(n);
      machine_.nskew = 0;
    }
    if (args_.file_flag != 0 && args_.status == 0) result_file(false);
  }

  // The machine data block and the result file on the result unit (three zeros: no force
  // Fourier tables, no magnet section, no angle layout).
  void result_file(bool unskewed) {
    if (sv_.result_file) {
      sv_.result_file(unskewed);
      return;
    }
    const int unit = state().io.file_units->result_unit;
    if (unit < 1) return;
    report_calculation();
    machine_data(unit);
    ResultFileRun run;
    run.coord_system = control().coord_system;
    run.move_mode = mv_.rotation ? 0 : 1;
    run.speed = mc_.calc_speed != 0.0f ? mc_.calc_speed : machine_.speed;
    run.pole_pairs = std::max(machine_.num_pol_pair, 1);
    run.period = mv_.rotation ? 360.0f / static_cast<float>(run.pole_pairs) : machine_.move_period;
    run.arm_length = machine_.arm_length;
    run.num_par_wdgs = machine_.num_par_wdgs;
    run.exc_kind = mc_.exc_kind;
    run.num_id_steps = n_ang_;
    for (int r = 0; r < n_ang_; ++r)
      run.id_amp[static_cast<std::size_t>(r)] =
          grid_.grid_amp[static_cast<std::size_t>(r)][static_cast<std::size_t>(
              std::max(n_cur_ - 1, 0))];
    run.shape_code = wdg_.shape.code;
    run.force_calc_flag = mc_.force_eval >= 1 ? 1 : 0;
    run.skew_angle = machine_.skew_angle;
    file_multi(unit, 0, run);
  }

  // The skew-averaged curve of the first table at the first angle step.
  void skew_diagram(const std::vector<float>& x, const RunGrid& t, int n, int c) const {
    std::vector<float> y(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) y[static_cast<std::size_t>(k - 1)] = t.at(k, 1, c, 1);
    const std::string title =
        "skew-angle:" + io::fmt_string("( G5.2 )", std::fabs(saved_skew_)) + " inf-Steps:";
    draw_run_curve(x, y, n, blank_pad("Torque [Nm]", kDiagramTitle), x_title_, title);
  }

  void skew_average(int n) {
    const double skew = std::fabs(saved_skew_);
    double h = 0.0, scale = 0.0;
    if (mv_.rotation) {
      h = machine_.num_pol_pair * kPiDouble * skew / 180.0 * 0.5;
      scale = 57.295776;
    } else {
      h = skew * kTwoPiDouble / machine_.move_period * 0.5;
      scale = 1000.0;
    }
    const double f = h > 0.0 ? std::sin(h) / h : 1.0;
    std::vector<float> x(static_cast<std::size_t>(2 * n)), y(x.size()), out(x.size());
    for (int k = 1; k <= n; ++k)
      x[static_cast<std::size_t>(k - 1)] =
          static_cast<float>(res_.pos_value[static_cast<std::size_t>(k - 1)] * scale);
    const bool extend = x[static_cast<std::size_t>(n - 1)] < kExtendBelow * machine_.move_period;
    const int m = extend ? 2 * n - 1 : n;
    if (extend)
      for (int j = 1; j < n; ++j)
        x[static_cast<std::size_t>(n - 1 + j)] =
            x[static_cast<std::size_t>(n - 1)] + x[static_cast<std::size_t>(j)];
    const int orders0 = static_cast<int>(std::lround(0.5 * m - 1));
    const float periodicity =
        series_periodicity(std::span<const float>(x.data(), static_cast<std::size_t>(m)));
    for (int r = 1; r <= n_ang_; ++r) {
      for (int c = 1; c <= n_cur_; ++c) {
        for (RunGrid* t : {&res_.pos_torque, &res_.force1_grid, &res_.force2_grid}) {
          double mean = 0.0;
          for (int k = 1; k <= n; ++k) mean += t->at(k, 1, c, r);
          mean /= n;
          for (int k = 1; k <= n; ++k)
            y[static_cast<std::size_t>(k - 1)] = static_cast<float>(t->at(k, 1, c, r) - mean);
          if (extend)
            for (int j = 1; j < n; ++j)
              y[static_cast<std::size_t>(n - 1 + j)] = y[static_cast<std::size_t>(n - 1 - j)];
          int orders = orders0;
          float a0 = 0.0f;
          std::array<float, kFourCoeffOrders> a{}, b{};
          std::array<float, kFourCoeffOrders + 1> amp{};
          four_coeff(m, orders, 0, x, y, a0, a, b, amp);
          // Order k of the series is harmonic k 360 / span of a revolution (a wavelength of
          // 360 mm), whatever part of the period the positions cover.
          skew_curve_fourier(y, x, m, out, static_cast<float>(skew), a0, a, b, orders,
                             periodicity);
          for (int k = 1; k <= n; ++k)
            t->ref(k, 1, c, r) =
                static_cast<float>(out[static_cast<std::size_t>(k - 1)] + mean * f);
          if (r == 1 && t == &res_.pos_torque) skew_diagram(x, *t, n, c);
        }
        for (int e = 1; e <= entities_; ++e) {
          for (int k = 1; k <= n; ++k)
            y[static_cast<std::size_t>(k - 1)] = res_.flux_grid.at(k, e, c, r);
          if (extend)
            for (int j = 1; j < n; ++j)
              y[static_cast<std::size_t>(n - 1 + j)] = -y[static_cast<std::size_t>(j)];
          int count = 0;
          calc_skew_average(y, x, m, out, static_cast<float>(skew), count);
          for (int k = 1; k <= n; ++k)
            res_.flux_grid.ref(k, e, c, r) = out[static_cast<std::size_t>(k - 1)];
        }
      }
    }
  }

  // Every way out but the early returns: the settings and the model as at the call, the
  // losses of the grid points reached.
  void end_of_run() {
    if (args_.status > 0) {
      mc_.ident_word = 1;
      move_path().count = 0;
    }
    const bool skew_applied = exit_ == Exit::None && !mv_.use_sections && saved_skew_ != 0.0f &&
                              mv_.nskew == 0 && mc_.num_move_pos > 2;
    put_back_settings();
    if (skew_applied) machine_.nskew = 0;
    model::redraw_pictures();
    model::draw_model();
    if (args_.loss_flag != 0 && mv_.positions > 2 && last_c_ > 0 && !shift_) grid_losses();
  }

  // The model and the settings of the call.
  void put_back_settings() {
    machine_.skew_angle = saved_skew_;
    machine_.nskew = saved_nskew_;
    mc_.nsteps = saved_nsteps_;
    if (snapshot_) {
      restore_model();
      // The phase windings the run defined or shifted for itself go with the model: the tables
      // beside it, and the entries of the run's lists, name the windings of the call again.
      put_back_phase_windings(tables_at_call_);
    }
    model::airgap_cut_state() = saved_cuts_;
    if (graphics_saved_) grf::view().graphics_on = graphics_word_;
    std::copy(base_phases_.begin(), base_phases_.end(), wdg_.phases.begin());
    mc_.phase_wdg_mode = saved_phase_mode_;
    state().model.magnet->temp_factor = 1.0f;
  }

  void grid_losses() {
    const int ni = exit_ == Exit::None ? n_cur_ : last_c_ - 1;
    const int nj = exit_ == Exit::None ? n_ang_ : last_r_ - 1;
    // Without the tables nothing is summed: the result file then finds no losses over the grid
    // and says so instead of writing rows of tables that are not there.
    if (alloc_stator_rotor_loss(ni, nj) != 0) return;
    LossLists& lists = *state().calc.loss_lists;
    lists.pos_count = std::max(lists.pos_count - 1, 0);
    auto span_of = [](std::span<const std::int32_t> v, int n) {
      return std::span<const std::int32_t>(v).first(
          std::min(v.size(), static_cast<std::size_t>(std::max(n, 0))));
    };
    // The magnets are evaluated, each side its own: the magnet grid tables hold their losses.
    const SideMagnets magnets = listed_side_magnets(moving_);
    for (int i = 1; i <= ni; ++i) {
      for (int j = 1; j <= nj; ++j) {
        SideLossArgs sa;
        sa.cur_fact = 1.0f;
        sa.magn_flag = 1;
        sa.magnet_ses = magnets.rotor;
        sa.ind_i = i;
        sa.ind_j = j;
        sa.slot = j;
        sa.elements = span_of(lists.rot_ele_list, lists.rot_ele_count);
        sum_rotor_loss_pos(i, j, sa);
        sa.magnet_ses = magnets.stator;
        sa.elements = span_of(lists.sta_ele_list, lists.sta_ele_count);
        sum_stator_loss_pos(i, j, sa);
      }
    }
  }

  IdentEngineArgs& args_;
  const IdentEngineServices& sv_;
  MultiCtrl& mc_;
  MultiWdgTab& wdg_;
  PosResultTables& res_;
  IdentGrid& grid_;
  MachineParam& machine_;
  Exit exit_ = Exit::None;
  std::unique_ptr<model::ModelDb> snapshot_;
  model::PhaseWindingTables tables_at_call_;
  model::AirgapCutState saved_cuts_;
  model::MovingPartLists moving_;
  IdentMovement mv_;
  std::array<float, kMaxRunWindings> base_phases_{};
  std::vector<float> nu_position_, nu_second_, nu_section_, nu_last_;
  // Those four at the loop's start, and whether the next solution is the first of a chain.
  std::array<std::vector<float>, 4> start_nu_;
  bool start_relax_ = false;
  // The workers of the position loop (none: the run alone) and the controls each solve
  // starts from.
  std::unique_ptr<PositionFarm> farm_;
  SolveControls controls_;
  std::vector<float> path_x_, path_y_, move_x_, move_y_;  // force path 1, the cut line
  std::vector<std::array<std::int32_t, 2>> edges1_, edges2_;
  std::vector<std::int32_t> trace1_, trace2_;
  GapForcePath gap1_, gap2_;  // the force steps of paths 1 and 2
  std::vector<std::int32_t> off_path1_, off_path2_;  // superelements away from each path
  IdentEndRatio end_ratio_;
  float magnet_temp_ = 0.0f, start_maxcop_ = 0.0f, saved_skew_ = 0.0f;
  float move_angle_ = 0.0f, period_ = 0.0f;
  int saved_nskew_ = 0, saved_nsteps_ = 0, saved_phase_mode_ = 0;
  int entities_ = 0, n_cur_ = 0, n_ang_ = 0, inside_ = 0, part_mode_ = 1;
  int period_kind_ = 0, boundary_count_ = 0, pitch_counter_ = 0, rotor_sign_ = 1;
  int last_c_ = 0, last_r_ = 0, solved_ = 0;
  double section_sign_ = 1.0, lf_ = 1.0, x_ = 0.0, y_ = 0.0, pos_value_ = 0.0;
  bool move_flag_ = true, interpolate_ = false;
  bool shift_ = false;  // the windings are shifted instead of the rotor moved
  bool shift_backward_ = false;  // rotor windings: the pattern moves the other way
  // The diagrams: the axis text, the positions and values drawn, the last force, and the
  // graphics word of the caller.
  std::string x_title_;
  std::vector<float> diagram_x_, diagram_y_;
  int diagram_count_ = 0;
  StepForce last_force_;
  int graphics_word_ = 0;
  bool graphics_saved_ = false;
};

}  // namespace ident_engine_detail

void calc_field_multi_3(IdentEngineArgs& args, const IdentEngineServices& services) {
  ident_engine_detail::IdentEngine engine(args, services);
  engine.run();
}

}  // namespace quelm::calc
