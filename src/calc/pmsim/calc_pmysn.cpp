#include "calc/pmsim/calc_pmysn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/eval/run_report.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/machine_param_block.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/current_shape_file.h"
#include "calc/losses/loss_state.h"
#include "calc/losses/move_loss_report.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_results.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multi/phase_wdg_entries.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/calc_motor_sim_multi.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmchar/fem_syn_torq_draw.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/db/db_subregions_windings.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/loss_data.h"
#include "model/materials/magnet_defaults.h"
#include "model/materials/mc_reluct.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_selection.h"
#include "model/windings/winding_tables.h"
#include "msk/mask_library.h"

namespace quelm::calc {

namespace {

constexpr int kPmsynListKeys = 200;        // windings the winding geometry may list
constexpr int kPmsynMaxHarmonics = 49;
constexpr float kPmsynShortRun = 0.8f;     // below this share of the period: continued curves
constexpr float kPmsynWholePeriod = 0.98f;  // a no-load run over this share of the period or more
constexpr float kPmsynHalfPeriodTolerance = 0.02f;  // of the period, about its half
constexpr float kPmsynDegrees = 57.2957763671875f;  // degrees per radian, as the tables hold it
constexpr float kPmsynBetaLimit = 150.0f;  // given angles beyond it start from 180 degrees
constexpr float kPmsynAngleZero = 1e-6f;   // an optimal angle below it is no second step
constexpr int kPmsynIronReluct = 0;        // reluctivity refresh without drawing
constexpr float kPmsynIronNu = 0.0005f;    // start reluctivity of the iron (mu_r 2000)
constexpr int kPmsynSineShape = 2;
constexpr int kPmsynCurrentMode = 3;       // winding currents from the shape at every position
constexpr int kPmsynSelectLinear = 21, kPmsynSelectRotating = 1;
constexpr int kPmsynMaxIterations = 100;   // passes of the reluctance scan
constexpr float kPmsynNoLoadRelax = 0.3f;
constexpr const char* kPmsynFrame = "[********************************************************   ";
constexpr const char* kPmsynAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kPmsynAngleFormat =
    "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

int pmsyn_nint(double v) { return static_cast<int>(std::lround(v)); }

std::size_t pmsyn_at(int i) { return static_cast<std::size_t>(i); }

// The settings of the call put back on every way out: the graphics switch and the hardcopy
// drawing flag.
struct PmsynGraphics {
  int graphics_on = grf::view().graphics_on;
  std::int32_t hardcopy_flag = control().ctrl_word_block.integer(kWordFastPmFlag);
};

// The windings of the current table (1..m) with the amplitude I and the given phase angles.
void pmsyn_set_amplitudes(int m, float current, std::span<const float> phases) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  for (int i = 0; i < std::min(m, kMaxRunWindings); ++i) {
    t.amplitude[pmsyn_at(i)] = current;
    if (!phases.empty()) t.phases[pmsyn_at(i)] = phases[pmsyn_at(i)];
  }
}

// The error exit: the run-error word, the magnet temperature factors back to 1, no force radius.
void pmsyn_error_exit(PmSimRun& run) {
  state().calc.multi_ctrl->result_flag = 1;
  state().model.magnet->temp_factor = 1.0f;
  state().model.magnet->temp_factor_2 = 1.0f;
  state().base.machine->fc_radius = 0.0f;
  if (run.status == 0) run.status = 1;
}

}  // namespace

PmSimNoLoadSpan pm_sim_noload_span(float covered, float tau) {
  if (!(tau > 0.0f)) return PmSimNoLoadSpan::Neither;
  if (covered >= kPmsynWholePeriod * tau) return PmSimNoLoadSpan::Whole;
  if (std::fabs(covered - 0.5f * tau) <= kPmsynHalfPeriodTolerance * tau)
    return PmSimNoLoadSpan::Half;
  return PmSimNoLoadSpan::Neither;
}

std::string pm_sim_noload_span_message(float covered, float tau, bool rotation) {
  const std::string unit = rotation ? " [Degr]" : " [mm]";
  return " No-load range " + number_text(covered) + unit + ": period " + number_text(tau) +
         " or half of it";
}

int pm_sim_harmonic_count(int n) {
  return std::min(pmsyn_nint(0.5 * static_cast<double>(n) - 1.0), kPmsynMaxHarmonics);
}

PmSimBetaSteps pm_sim_beta_steps(float beta_g, int motor, int reluctance) {
  PmSimBetaSteps s;
  if (reluctance != 0) {
    s.count = 1;
    s.beta1 = s.beta2 = beta_g;
  } else if (beta_g != 0.0f) {
    s.count = 2;
    s.beta1 = motor == 0 || std::fabs(beta_g) > kPmsynBetaLimit ? 180.0f : 0.0f;
    s.beta2 = beta_g;
  }
  return s;
}

void pm_sim_continue_curve(std::span<float> x, std::span<float> y, int n) {
  if (n < 1 || pmsyn_at(2 * n - 1) > x.size() || pmsyn_at(2 * n - 1) > y.size()) return;
  for (int k = 1; k <= n - 1; ++k) {
    x[pmsyn_at(n + k - 1)] = x[pmsyn_at(n - 1)] + x[pmsyn_at(k)];
    y[pmsyn_at(n + k - 1)] = -y[pmsyn_at(k)];
  }
}

PmSimNoLoadFourier pm_sim_noload_fourier(std::span<float> x, int n, int m, float tau,
                                         float omega, float length) {
  PmSimNoLoadFourier r;
  const PosResultTables& res = state().calc.multi_pos->results;
  int orders = pm_sim_harmonic_count(n);
  const float omega_a = std::fabs(omega);
  const bool short_run = kPmsynShortRun * tau > x[pmsyn_at(n - 1)];
  std::vector<float> xs(pmsyn_at(2 * n + 1)), ys(pmsyn_at(2 * n + 1));
  std::vector<float> a(kPmsynMaxHarmonics + 2), b(kPmsynMaxHarmonics + 2),
      amp(kPmsynMaxHarmonics + 2);
  double sum = 0.0;
  float a1 = 0.0f, b1 = 0.0f;
  for (int w = m; w >= 1; --w) {
    for (int j = 1; j <= n; ++j) ys[pmsyn_at(j - 1)] = res.q3[PosResultTables::wdg_index(j, w)];
    int count = n;
    if (short_run && n > 1) {
      pm_sim_continue_curve(x, ys, n);
      count = 2 * n - 1;
    }
    std::copy_n(x.begin(), count, xs.begin());
    int cut = count;
    calc_multi_search(xs, ys, count, cut, tau);
    float mean = 0.0f;
    std::fill(a.begin(), a.end(), 0.0f);
    std::fill(b.begin(), b.end(), 0.0f);
    std::fill(amp.begin(), amp.end(), 0.0f);
    four_coeff(cut, orders, kFourWholePeriod, xs, ys, mean, a, b, amp);
    // The flux coefficients as voltage coefficients (order k at index k - 1): A'_k = k w B_k,
    // B'_k = -k w A_k.
    const float a1v = b[0] * omega_a;
    const float b1v = -a[0] * omega_a;
    sum += std::hypot(a1v, b1v);
    if (w == 1) {
      a1 = a1v;
      b1 = b1v;
      r.mean = mean;
      r.c2 = std::hypot(b[1] * 2.0f * omega_a, -a[1] * 2.0f * omega_a);
    }
  }
  r.harmonics = orders;
  if (m > 0) {
    r.c1 = static_cast<float>(sum / m);
    const double denominator = static_cast<double>(omega_a) * length;
    r.psi0 = denominator != 0.0 ? static_cast<float>(sum / m / denominator) : 0.0f;
    r.phi0 = static_cast<float>(std::atan2(-static_cast<double>(b1), a1));
  }
  return r;
}

void write_noload_phase_angles(int unit, float current) {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const int m = std::clamp(state().calc.multi_ctrl->num_windings, 0, kMaxRunWindings);
  if (unit <= 0) {
    for (int i = 0; i < m; ++i) t.amplitude[pmsyn_at(i)] = current;
    return;
  }
  io::write_fmt(unit, "(A)", kPmsynFrame);
  io::write_fmt(unit, "(A)", kPmsynAnglesTitle);
  const std::string tab(1, '\t');
  for (int i = 0; i < m; ++i) {
    t.amplitude[pmsyn_at(i)] = current;
    const std::string key = io::fmt_string("( I6 )", t.keys[pmsyn_at(i)]);
    io::write_fmt(unit, kPmsynAngleFormat, "Area i:", "Winding      ", "Key:", tab, key, tab,
                  t.amplitude[pmsyn_at(i)], tab, "[A]  ", tab, t.phases[pmsyn_at(i)], tab,
                  "Degr");
  }
}

void calc_pmysn(PmSimRun& run, const PmSimServices& services) {
  ProgramState& s = state();
  ControlState* c = &control();
  MachineParam* mp = s.base.machine.get();
  MultiCtrl* mc = s.calc.multi_ctrl.get();
  MultiWdgTab* wdg = s.calc.multi_wdg.get();
  MultiPosTab* pos = s.calc.multi_pos.get();
  SolverControl* sc = s.calc.solver.get();
  CalcResults* results = s.calc.results.get();
  CalcResultValues* summary = s.calc.result_values.get();
  IdentGrid* grid = s.calc.ident_grid.get();
  // A restore of the model reads its records anew, in place of the ones held here: after a
  // service that may restore, the run takes them again (else the load run would set its
  // currents on records nothing reads any more).
  const auto take_records_again = [&] {
    c = &control();
    mp = s.base.machine.get();
    mc = s.calc.multi_ctrl.get();
    wdg = s.calc.multi_wdg.get();
    pos = s.calc.multi_pos.get();
    sc = s.calc.solver.get();
    results = s.calc.results.get();
    summary = s.calc.result_values.get();
    grid = s.calc.ident_grid.get();
  };
  const int unit = s.io.file_units->result_unit;
  auto call = [](const std::function<int()>& f) {
    if (f) f();
  };

  // 1. Set-up: the curve names, the windings of the model and their selection.
  run.name1 = blank_pad(" No-Load PM-Syn_motor airgap 1", kPmSimNameLength);
  run.name2 = blank_pad(" No-Load PM-Syn_motor airgap 2", kPmSimNameLength);
  run.name3 = blank_pad(" No-Load PM-Syn_motor additional path", kPmSimNameLength);
  {
    int writing = 0, replaying = 0, log_unit = 0, count = 0;
    msk::msklog_state(0, writing, replaying, log_unit, count);
  }
  const PmsynGraphics at_call;
  results->loss_result = 0.0f;
  run.status = 0;
  std::vector<std::int32_t> list(kPmsynListKeys, 0);
  int list_count = 0, exc_winding = 0, reluctance = 0, magnets = 0, se_current_flag = 0;
  float exc_current = 0.0f;
  {
    int m_out = mc->num_windings;
    model::winding_geometry(list, list_count, m_out, exc_winding, exc_current, reluctance,
                            magnets, se_current_flag, mp->fc_radius, run.status);
    mc->num_windings = m_out;
  }
  model::airgap_radius_nodes(mp->fc_radius);
  const auto select = [&]() {
    int type = c->coord_system == kCoordCartesian ? kPmsynSelectLinear : kPmsynSelectRotating;
    model::select_windings(type, 0, 0);
  };
  select();
  (void)model::get_numwb();
  summary->load_case_index = 0;
  mc->pos_counter = 0;
  int m = std::clamp(mc->num_windings, 0, kMaxRunWindings);
  const int rotation = mc->move_action == 0 ? 1 : 0;
  const PathSlot& path = path_slot(kSlotForcePath1);
  const std::span<const float> px(path.x.data(), pmsyn_at(std::max(path.count, 0)));
  const std::span<const float> py(path.y.data(), pmsyn_at(std::max(path.count, 0)));

  // 2. The side of the current windings: inside the force path (the rotor side) or outside.
  int rotor_side = 0;
  if (m > 0) {
    int n_in = 0;
    for (int i = 0; i < m; ++i) {
      int kind = wdg->kind[pmsyn_at(i)], inside = 0;
      const int outside = ent_in_polygon(kind, wdg->keys[pmsyn_at(i)], px, py, inside);
      if (outside == 0) ++n_in;
    }
    int found = 0, counted = 0, last_key = 0;
    if (n_in > 0) rotor_side = 1;
    if (m < list_count) {
      for (int k = 0; k < list_count; ++k) {
        if (n_in > 0)
          wdg_out_polygon(list[pmsyn_at(k)], px, py, found, counted, last_key);
        else
          wdg_in_polygon(list[pmsyn_at(k)], px, py, found, counted, last_key);
      }
    }
  }

  // 3. Short runs: the phase windings on the side of the currents.
  const int n_at_call = mc->num_move_pos;
  std::vector<model::PhaseWdgBuilt> phase_copy;
  const auto rebuild_phases = [&]() {
    if (model::def_phase_wdgs(rotor_side != 0 ? -mp->fc_radius : mp->fc_radius) ==
        model::kPhaseDone)
      phase_copy = model::windings().phase_tabs.built;
  };
  if (n_at_call <= kPmSimFewPositions) {
    call(services.save_model);
    rebuild_phases();
  }

  // 4. Status line; the model kept.
  write_mess_at(23, 1, 4, kPmSimWorking);
  call(services.save_model);

  // 5. Excitation and machine data.
  write_machine_excitation(unit, services.magnet_count, services.remanence, exc_winding,
                           reluctance, se_current_flag, exc_current, 0.0f);
  const model::MachineData& md = model::machine_data();
  auto feed_excitation = [&](float current) {
    if (md.num_exc_wdgs > 0)
      set_wdg_current(md.exc_wdg_keys[pmsyn_at(md.num_exc_wdgs - 1)], current, 0.0f);
  };
  if (exc_winding != 0) feed_excitation(mc->nloa_ex_cur);
  grf::view().graphics_on = 0;
  mc->current_source = kPmsynCurrentMode;
  report_calculation(run.beta_g, mc->range_phi, wdg->shape.code);
  machine_data(unit);
  grf::view().graphics_on = at_call.graphics_on;
  const int loss_flag = s.model.fe_loss->loss_flag;

  // 6. The winding list as the current table.
  if (exc_winding == 0 && list_count > 0) {
    for (int k = 0; k < std::min(list_count, kMaxRunWindings); ++k) {
      const int key = list[pmsyn_at(k)];
      if (key < 1 || key > kMaxRunWindings) continue;
      const std::size_t at = pmsyn_at(key - 1);
      wdg->keys[at] = key;
      wdg->kind[at] = kSrcWinding;
      if (at < pmsyn_at(kMaxRunColumns)) {
        wdg->flux_kind[at] = kSrcWinding;
        wdg->flux_key[at] = key;
        wdg->flux_kind2[at] = 20;
      }
    }
    m = std::min(list_count, kMaxRunWindings);
    mc->num_windings = m;
  }

  // 7. No current yet; the shape and the fast state kept.
  for (int i = 0; i < m; ++i) wdg->amplitude[pmsyn_at(i)] = 0.0f;
  const std::int32_t shape_at_call = wdg->shape.code;
  call(services.save_fast);
  std::vector<float> phases(pmsyn_at(std::max(m, 1)), 0.0f);
  const auto save_phases = [&]() {
    for (int i = 0; i < m; ++i) phases[pmsyn_at(i)] = wdg->phases[pmsyn_at(i)];
  };
  save_phases();
  int maxit_saved = sc->maxit;
  // The current-angle optimisation over [start, end] degrees with the saved phase angles.
  const auto optimise_angle = [&](float start, float end) {
    if (services.optimize)
      services.optimize(unit, start, end, rotation, reluctance, run.motor, phases);
    else
      optimize_be(unit, start, end, rotation, reluctance, run.motor, phases);
    take_records_again();
  };
  // The arguments of a multi-position run of the core: the caller's units, the curve names.
  const auto run_args = [&](std::string_view t1, std::string_view t2, std::string_view t3,
                            int losses) {
    MultiRunArgs args;
    args.periodicity = run.step_from_mesh;
    args.path1_units = run.path1_units;
    args.path2_units = run.path2_units;
    args.line_units = run.line_units;
    args.field_unit = run.field_unit;
    args.path1_title = blank_pad(t1, kPmSimNameLength);
    args.path2_title = blank_pad(t2, kPmSimNameLength);
    args.line_title = blank_pad(t3, kPmSimNameLength);
    args.write_file = 1;
    args.losses = args.cu_losses = args.loss_data = losses != 0 ? 1 : 0;
    return args;
  };

  // 8. A reluctance rotor: a scan of the current angle with the test current stands for the
  // no-load run.
  if (reluctance != 0 && run.load != 0 && run.noload != 0) {
    call(services.save_fast);
    model::upd_ele_reluct_fast(kPmsynIronReluct, kPmsynIronNu);
    pmsyn_set_amplitudes(m, run.current, {});
    wdg->shape.code = kPmsynSineShape;
    {
      int done = 0;
      float period = mp->move_period;
      calc_wdg_currents_pos(0.0f, done, rotation, m, period, 0.0f);
      int count = m;
      set_wdg_currents(count, wdg->currents, 1.0f);
    }
    maxit_saved = sc->maxit;
    sc->maxit = kPmsynMaxIterations;
    save_phases();
    if (c->nonlin_flag == 0) sc->maxit = 1;
    optimise_angle(kPmSimRelStart, kPmSimRelEnd);
    {
      std::string text;
      corect_poc_file(text);
    }
    run.optimise = 0;
    run.noload = 0;
    wdg->shape.code = shape_at_call;
    sc->maxit = maxit_saved;
    call(services.restore_fast);
    take_records_again();
    summary->load_case_index = 0;
  }

  // 9. Model-to-machine factor and force radius.
  const float length = mp->arm_length;
  if (c->coord_system == kCoordRz) {
    mc->machine_factor = mp->model_factor;
  } else if (rotation != 0) {
    mc->machine_factor = static_cast<float>(mp->num_pol_pair) * 2.0f * length /
                        static_cast<float>(std::max(mp->npols_gen, 1));
  } else {
    mc->machine_factor = length * mp->model_factor;
  }
  mc->fc_radius_old = mp->fc_radius;
  if (mp->fc_radius == 0.0f && rotation != 0) {
    write_mess(kPmSimRadiusZero);
    return pmsyn_error_exit(run);
  }

  // 10. Timer and the angular frequency of the machine's speed; a speed of 0 leaves the
  // standstill mark -p (-1 for a linear machine). Flux linkages and torque do not depend on it,
  // the induced voltages of the load run do.
  std::int32_t timer = 0, hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  const float tau = mp->move_period;
  float omega = 0.0f;
  if (rotation != 0) {
    omega = mp->speed * kTwoPi * static_cast<float>(mp->num_pol_pair) / 60.0f;
  } else if (tau != 0.0f) {
    omega = mp->speed * kTwoPi * 1000.0f / tau;
  }
  if (rotation != 0) c->coord_system = kCoordPolar;
  if (omega == 0.0f) omega = rotation != 0 ? -static_cast<float>(mp->num_pol_pair) : -1.0f;
  mp->omega = omega;
  mc->omega = omega;
  model::redraw_pictures();
  model::draw_model();

  // 11. Before the no-load run.
  float psi0 = length != 0.0f ? summary->flux_load * std::sqrt(2.0f) / length : 0.0f;
  float phi0 = 0.0f;
  const float phase1 = m > 0 ? wdg->phases[0] : 0.0f;
  bool noload_run = false;
  if (reluctance != 0) {
    run.noload = 0;
    summary->fe_losses_stator_noload = summary->fe_losses_rotor_noload = 0.0f;
    summary->losses_magnet_noload = 0.0f;
    phi0 = -(kPi * phase1 / 180.0f);
    for (int k = 0; k < std::min(mc->n_cur, kMaxGridAngles); ++k) grid->angles[pmsyn_at(k)] = 0.0f;
    mc->first_beta = mc->last_beta = 0.0f;
    mc->n_beta = 1;
    save_phases();
  } else {
    phi0 = -(phase1 * kPi / 180.0f) - kPi / 2.0f;
    noload_run = run.noload != 0;
  }

  if (noload_run) {
    // 12. The no-load run.
    summary->cogg_torque = 0.0f;
    summary->fe_losses_stator_noload = summary->fe_losses_rotor_noload = 0.0f;
    summary->losses_magnet_noload = summary->flux_noload = summary->noload_voltage = 0.0f;
    mc->nsteps = 1;
    mc->n_beta = 1;
    sc->relax_fact = kPmsynNoLoadRelax;
    mc->reset_to_start = 1;
    summary->load_case_index = 0;
    grf::view().graphics_on = at_call.graphics_on;
    const float skew = mp->skew_angle;
    const std::int32_t nskew = mp->nskew;
    const std::int32_t nmove = mc->nmove;
    if (run.load != 0) call(services.save_model);
    for (int i = 0; i < m; ++i) wdg->amplitude[pmsyn_at(i)] = 0.0f;
    // Before a load run the no-load run is a run in table form: the engine keeps the
    // positions asked for instead of widening a request above 25 to whole tenths of the
    // slot-pole period. A no-load run alone may be widened.
    MultiRunArgs args = run_args(run.name1, run.name2, run.name3, loss_flag);
    args.result_rows = 0;
    args.density_files = 1;
    args.table_flag = run.load != 0 ? 1 : 0;
    mc->force_eval = 1;
    if (services.noload_run)
      services.noload_run(args);
    else
      calc_field_multi(args, services.multi);
    run.status = args.status;
    mp->skew_angle = skew;
    mp->nskew = nskew;
    if (rotation != 0) {
      mc->range_phi = mc->phi_start + tau;
    } else if (c->coord_system == kCoordRz) {
      mc->phi_start = tau;
      mc->range_phi = 0.0f;
    } else if (mc->range_phi != 0.0f) {
      mc->range_phi = tau;
      mc->phi_start = 0.0f;
    } else if (mc->phi_start != 0.0f) {
      mc->phi_start = tau;
      mc->range_phi = 0.0f;
    }
    mc->nmove = nmove;
    // The no-load flux linkages (the additional paths' values at their induction points) and
    // the positions kept for the load run and the drawings.
    PosResultTables& res = pos->results;
    const int n = std::clamp(mc->num_move_pos, 0, kMaxPositions);
    keep_noload_results();
    if (loss_flag != 0 && unit > 0) {
      print_machine_parameters(unit);
      print_losses_calc_movement(unit);
    }

    // 13. Checks; the phase angles from the no-load curves.
    if (run.status > 0 && run.status != kPmSimAcceptedStatus) {
      write_mess(kPmSimRunError);
      mc->fc_radius_old = 0.0f;
      return pmsyn_error_exit(run);
    }
    if (mc->num_move_pos <= 1) {
      write_mess(kPmSimNoLoadOnly);
      return;
    }
    // The range the run covered decides what its curves give.
    std::vector<float> x(pmsyn_at(2 * std::max(n, 1) + 1), 0.0f);
    const float unit_factor = rotation != 0 ? kPmsynDegrees : 1000.0f;
    for (int j = 1; j <= n; ++j) x[pmsyn_at(j - 1)] = res.pos_value[pmsyn_at(j - 1)] * unit_factor;
    const float covered = n >= 1 ? x[pmsyn_at(n - 1)] - x[0] : 0.0f;
    const PmSimNoLoadSpan span = pm_sim_noload_span(covered, tau);
    if (span == PmSimNoLoadSpan::Neither) {
      run.message = pm_sim_noload_span_message(covered, tau, rotation != 0);
      write_mess(run.message);
      return pmsyn_error_exit(run);
    }
    wdg->shape.code = kPmsynSineShape;
    if (!loss_state().shape_setup.phases_fixed) {
      int done = 0;
      calc_wdg_phase_angles(done, 0, span == PmSimNoLoadSpan::Half);
      std::string text;
      corect_poc_file(text);
    }
    wdg->shape.code = shape_at_call;
    select();

    // 14. Fourier analysis of the no-load flux linkages.
    pos->noload_pos_count = n;
    const PmSimNoLoadFourier f = pm_sim_noload_fourier(x, n, m, tau, omega, length);
    results->motor_sim.harm_count = f.harmonics;
    psi0 = f.psi0;
    phi0 = f.phi0;
    results->motor_sim.noload_volt_mean = f.mean;
    results->motor_sim.noload_volt_h2 = f.c2;
    save_phases();
  } else if (reluctance == 0 && run.noload == 0) {
    save_phases();
  }

  // 15. The phase-angle block.
  results->motor_sim.psi_noload = psi0;
  grid->magnet_flux[0] = psi0;
  if (mc->nsteps >= 1 && mc->nsteps <= kMaxGridCurrents)
    grid->magnet_flux[pmsyn_at(mc->nsteps - 1)] = psi0;
  if (phi0 < 0.0f) phi0 += kTwoPi;
  results->motor_sim.noload_phase = phi0;
  write_noload_phase_angles(unit, run.current);

  // 16. End of the no-load part.
  pos->load_pos_count = 0;
  if (run.load == 0 || run.current == 0.0f) {
    time_calc(timer, hour, minute);
    return;
  }

  // 17. The load situation.
  if (exc_winding != 0) feed_excitation(mc->load_ex_cur);
  for (int i = 0; i < m; ++i) set_wdg_current(std::abs(wdg->keys[pmsyn_at(i)]), run.current, 0.0f);
  const int curves = mc->pos_wdg_count;
  if (run.noload != 0 && m == curves) {
    if (rotation == 0) {
      if (mc->phi_start != 0.0f) mc->phi_start = tau;
      if (mc->range_phi != 0.0f) mc->range_phi = tau;
    } else if (mc->range_phi != 0.0f) {
      mc->range_phi = mc->phi_start + tau;
    }
  } else if (m < curves) {
    if (rotation == 0) {
      if (mc->phi_start != 0.0f) {
        mc->phi_start = tau;
        mc->range_phi = 0.0f;
      } else if (mc->range_phi != 0.0f) {
        mc->range_phi = tau;
        mc->phi_start = 0.0f;
      }
    } else if (mc->range_phi != 0.0f) {
      mc->range_phi = mc->phi_start + tau;
    }
  }
  const float beta_kept = mc->beta_angle;
  if (n_at_call <= kPmSimFewPositions) {
    call(services.restore_model);
    take_records_again();
    rebuild_phases();
  }
  mc->beta_angle = beta_kept;
  pmsyn_set_amplitudes(m, run.current, phases);

  mc->n_beta = 1;
  grid->angles[0] = 0.0f;
  if (reluctance != 0) {
    const PmSimBetaSteps b = pm_sim_beta_steps(run.beta_g, run.motor, 1);
    mc->n_beta = b.count;
    grid->angles[0] = grid->angles[1] = b.beta1;
    mc->beta_angle = run.beta_g;
    sc->maxit = maxit_saved;
  } else if (run.optimise != 0) {
    optimise_angle(kPmSimOptStart, kPmSimOptEnd);
    mc->n_beta = 2;
    grid->angles[0] = run.motor == 0 ? 180.0f : 0.0f;
    grid->angles[1] = mc->beta_angle;
    if (std::fabs(mc->beta_angle) < kPmsynAngleZero) mc->n_beta = 1;
    pmsyn_set_amplitudes(m, run.current, phases);
    const std::int32_t shape = wdg->shape.code;
    if (shape == kPmsynSineShape) {
      std::string text;
      corect_poc_file(text);
    }
    pmsyn_set_amplitudes(m, run.current, phases);
    wdg->shape.code = shape;
  } else {
    const PmSimBetaSteps b = pm_sim_beta_steps(run.beta_g, run.motor, 0);
    mc->n_beta = b.count;
    grid->angles[0] = b.beta1;
    grid->angles[1] = b.beta2;
  }
  // The current angle of the load run: the last of its angle steps.
  run_report().angle_i_vp = grid->angles[static_cast<std::size_t>(std::clamp(mc->n_beta, 1, kMaxGridAngles) - 1)];
  // The currents of the load cases (I, 1.5 I, 2.5 I) by current step: the first is the current
  // of the run, the divisor of its torque constant.
  results->motor_sim.step_currents.fill(0.0f);
  results->motor_sim.step_currents[0] = run.current;
  results->motor_sim.step_currents[1] = 1.5f * run.current;
  results->motor_sim.step_currents[2] = 2.5f * run.current;
  summary->current = mp->num_par_wdgs * run.current / std::sqrt(2.0f);
  if (n_at_call <= kPmSimFewPositions && !phase_copy.empty()) publish_phase_windings(phase_copy);
  pmsyn_set_amplitudes(m, run.current, phases);

  // The load run.
  mc->currents[0] = 1.0f;
  mc->num_move_pos = mc->nmove;
  s.model.fe_loss->loss_flag = 0;
  // The induced voltages of the load run at the speed of the machine, as its result file
  // states it (the phase angles and the inductances do not depend on it).
  s.calc.results->motor_sim.run_speed = mp->speed;
  if (services.load_run) {
    services.load_run(run.status);
    take_records_again();
  } else {
    MultiRunArgs args = run_args(" Load PM-Syn_motor airgap 1", " Load PM-Syn_motor airgap 2",
                                 " Load PM-Syn_motor additional path", 0);
    MotorSimStep step;
    calc_motor_sim_multi(args, step, services.multi);
    run.status = step.error;
  }
  s.model.fe_loss->loss_flag = loss_flag;
  mc->pos_counter = 0;
  if (c->batch_mode != 0) {
    const bool hardcopy = !s.grf.hardcopy->hardcopy_type.text().empty();
    grf::view().graphics_on = hardcopy ? 1 : 0;
    c->ctrl_word_block.set_integer(kWordFastPmFlag, hardcopy ? 1 : 0);
  }
  if (services.load_draw) services.load_draw();
  else fem_syn_torq_draw(1);
  if (loss_flag != 0 && unit > 0) {
    print_machine_parameters(unit);
    print_losses_calc_movement(unit);
  }
  if (run.status > 0) mc->result_flag = 1;
  grf::view().graphics_on = at_call.graphics_on;
  c->ctrl_word_block.set_integer(kWordFastPmFlag, at_call.hardcopy_flag);
}

}  // namespace quelm::calc
