#include "calc/magstat/field_calc_entry.h"

#include <algorithm>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "calc/magstat/kept_model.h"
#include "calc/magstat/ac_solvers.h"
#include "base/control_state.h"
#include "calc/magstat/field_refine.h"
#include "calc/magstat/finite_field.h"
#include "calc/solver/field_status.h"
#include "calc/solver/solver_control.h"
#include "calc/solver/sparse_state.h"
#include "calc/magstat/static_field_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/regions/magnet_scan.h"
#include "model/materials/mc_key_curves.h"
#include "model/db/model_scans.h"
#include "model/windings/induced_voltages.h"

namespace quelm::calc {

namespace {

constexpr float kFreqLimit = 0.001f;  // rad/s

// The zero field of a solution without sources: every node potential 0, a static field.
void zero_field() {
  model::leave_harmonic_field();
  model::NodTable& nt = model::db().nod_table;
  std::fill(nt.vp_re.begin(), nt.vp_re.end(), 0.0f);
  std::fill(nt.vp_im.begin(), nt.vp_im.end(), 0.0f);
}

// The calculation of `calc_field_mag`.
Status solve_field(NoSources no_sources) {
  Status status;
  ControlState& c = control();
  SolverControl& sc = *state().calc.solver;
  NonlinState& ns = *state().calc.nonlin;
  StaticFieldState& sf = static_field();
  sf.node_prep_flag = 1;
  ns.extra_terms = 1;
  neqns() = 0;
  model::check_ele_key(sc.watch_element);

  if (sc.maxit == 1) {
    c.nonlin_flag = 0;
  } else if (c.nonlin_flag == 1 && sc.maxit > 1 && model::mc_loaded_flag() == 0) {
    write_mess_at(24, 1, 5, " Check keys of attached magnetic curves !!");
    sc.maxit = 1;
    c.nonlin_flag = 0;
  }

  if (c.problem_type == kProblemMagnetostatic) {
    c.field_freq = 0.0f;
    ns.pass = 0;
    ns.pass_tol = 1e-6f;
    ns.subst_flag = 0;
    ns.subst_forced = 0;
    ns.norm = 1.0f;
    ns.curve_change = 1.0f;
    model::calc_model_extents();
    model::MagnetDefaults& mag = *state().model.magnet;
    if (c.ctrl_word_block.integer(model::kWordMagnets) > 0) {
      const float temp = c.ctrl_word_block.real(kWordMagnTemp);
      mag.temp_factor = 1.0f + (temp - 20.0f) * mag.temcoefbr / 100.0f;
    }
    status = calc_field_refine();
    if (status.code == kStatusNoSources && no_sources == NoSources::ZeroField) {
      zero_field();
      status = {};
    } else if (status.code == kStatusNoSources) {
      status.message = " Model has no field sources: v-potential, currents or magnetization ";
      write_mess(status.message);
      return status;
    }
    sf.field_calc_done = 1;
    sc.refine = 0;
    return status;
  }
  if (c.problem_type != kProblemMagnetodynamic) {
    // Nothing is solved: the caller is told so, and does not take the old field for this one.
    status = {kStatusWrongProblem,
              " Wrong problem type for this kind of calculation (mag_static or mag_dynamic only) "};
    write_mess(status.message);
    return status;
  }
  model::scan_se_velocity();
  model::calc_model_extents();
  const bool magnets = c.ctrl_word_block.integer(model::kWordMagnets) > 0;
  if (magnets && c.field_freq > kFreqLimit) {
    status = {kStatusAcMagnet,
              " Model has magnetization and frequency, calculation is not possible"};
    write_mess(status.message);
    return status;
  }
  if (c.field_freq <= kFreqLimit) {
    // Without a frequency only motion is left to solve; with neither nothing is solved, and
    // the caller is told so that a script does not take the old field for a solution.
    status = model::motion_scan().moving_se_flag == 1 ? c_calc_vp_vel() : kStatusNothingSolved;
  } else if (model::motion_scan().moving_se_flag == 1) {
    if (sc.maxit > 1) write_mess_at(22, 1, 9, " NOTICE: Ac-magnetic curves? Frequency and velocity. ");
    status = c_calc_vp_com_vel();
  } else {
    if (sc.maxit > 1) write_mess_at(22, 1, 9, " NOTICE: AC-magnetic curves? Frequency only. ");
    status = c_calc_vp();
  }
  write_mess_at(22, 1, -75, "");
  sc.refine = 0;
  return status;
}

}  // namespace

Status calc_field_mag() { return calc_field_mag(NoSources::Fail); }

Status calc_field_mag(NoSources no_sources) {
  Status status;
  // The kind of the field held is recorded by the solution that replaces it (a static pass, the
  // time-harmonic solution); a calculation that solves nothing leaves the field and its kind.
  KeptModel kept("field solution");
  try {
    status = solve_field(no_sources);
  } catch (const CloseRequest&) {
    kept.put_back();
    throw;
  }
  // Every road of the field calculation (static, time-harmonic, moving) ends in the node
  // potentials: one that is not finite fails the solution, whatever its solver said.
  if (const int node = non_finite_node(); node != 0 || status.code == kStatusNotFinite) {
    std::string text = non_finite_field_text(node);
    write_mess(text);
    clear_non_finite_field();
    return {kStatusNotFinite, std::move(text)};
  }
  return status;
}

}  // namespace quelm::calc
