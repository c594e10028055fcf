// The FE Ld-Lq identification over the move path: preparation, the no-load run and its report,
// the grid lists, the grid run, the flux-linkage maps and inductance tables, the result
// sections and the common end.
#include "calc/ldlq/calc_ldlq.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_state.h"
#include "calc/eval/induction_range.h"
#include "calc/eval/machine_data_block.h"
#include "calc/eval/run_report.h"
#include "calc/ldlq/calc_ldlq_from_psi_beta.h"
#include "calc/ldlq/calc_ldlq_grid.h"
#include "calc/ldlq/file_airgap_four_i_beta.h"
#include "calc/ldlq/ldlq_result_tables.h"
#include "calc/losses/current_shape_file.h"
#include "calc/magstat/calc_timer.h"
#include "calc/multi/current_steps.h"
#include "calc/multi/multi_ctrl.h"
#include "calc/multi/multi_wdg_tab.h"
#include "calc/multirun/curve_utilities.h"
#include "calc/multirun/entity_tests.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/fem_syn_noload_draw.h"
#include "calc/pmsim/calc_pmysn.h"
#include "calc/pmsim/draw_mot_ident.h"
#include "calc/pmsim/optimize_be.h"
#include "calc/pmsim/wdg_current_polygon.h"
#include "calc/pmsim/write_machine_excitation.h"
#include "calc/solver/solver_control.h"
#include "grf/view_state.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/materials/magnet_defaults.h"
#include "model/windings/machine_data.h"
#include "model/windings/phase_windings.h"
#include "model/windings/winding_tables.h"

namespace quelm::calc {

namespace {

constexpr float kLdlqPi = 3.1415927f;
constexpr float kLdlqTwoPi = 6.2831855f;
constexpr float kLdlqHalfPi = 1.5707964f;
constexpr float kLdlqRoot2 = 1.4142135f;
constexpr float kLdlqDegrees = 57.29578f;
constexpr float kLdlqShortRun = 0.8f;
constexpr int kLdlqListKeys = 200;
constexpr int kLdlqSineShape = 2;
constexpr int kLdlqShapeCurrents = 3;
constexpr int kLdlqNameLength = 40, kLdlqTextLength = 53;
constexpr float kLdlqMaxcopFloor = 1e-6f, kLdlqMaxcopDefault = 0.0002f;
constexpr float kLdlqRelStart = -100.0f, kLdlqRelEnd = 140.0f;
constexpr float kLdlqRelFirst = 0.001f;  // the first current step of a reluctance rotor
constexpr const char* kLdlqFrame = "[********************************************************";
constexpr const char* kLdlqAnglesTitle = "Current Angles defined from no-load test :";
constexpr const char* kLdlqAngleFormat =
    "( A7,1X,A13,1X,A4,A1,A6,A1,G10.3,A1,A5,A1,F11.2,A1,A4 )";

std::size_t ldlq_at(int i) { return static_cast<std::size_t>(i); }

// The message of a failure, padded or cut to the caller's length.
void ldlq_fail(LdlqRun& run, std::string_view text, int status = 1) {
  run.status = status;
  run.message = run.message_len > 0 ? blank_pad(text.substr(0, ldlq_at(run.message_len)),
                                                ldlq_at(run.message_len))
                                    : std::string(text);
}

// The failure state of the force radius and of the no-load run: the path asked again.
void ldlq_path_reset() {
  state().model.magnet->temp_factor = 1.0f;
  state().base.machine->fc_radius = 0.0f;
  state().calc.multi_ctrl->fc_radius_old = 0.0f;
}

}  // namespace

float ldlq_beta_step(float raw) {
  struct Threshold {
    float above, step;
  };
  static constexpr Threshold kSteps[] = {{85.0f, 90.0f}, {75.0f, 80.0f}, {65.0f, 70.0f},
                                         {55.0f, 60.0f}, {47.5f, 50.0f}, {42.5f, 45.0f},
                                         {35.0f, 40.0f}, {27.5f, 30.0f}, {22.5f, 25.0f},
                                         {17.5f, 20.0f}, {12.5f, 15.0f}, {7.5f, 10.0f},
                                         {3.5f, 5.0f},   {1.5f, 2.0f}};
  for (const Threshold& t : kSteps)
    if (raw > t.above) return t.step;
  return 1.0f;
}

int ldlq_beta_list(int n_b0, float first, float last, float beta0, std::span<float> beta) {
  if (n_b0 < 2 || first == last) return n_b0;
  const int n_b = std::min(n_b0, kLdlqMaxAngles);
  const bool inside = beta0 >= first && beta0 <= last;
  const int count = inside ? n_b : n_b + 1;
  if (count > kLdlqMaxAngles || ldlq_at(count) > beta.size()) return -1;
  const float step = ldlq_beta_step((last - first) / static_cast<float>(n_b - 1));
  int j = 0;
  if (!inside) beta[ldlq_at(j++)] = beta0;
  beta[ldlq_at(j++)] = last;
  for (; j < count; ++j) beta[ldlq_at(j)] = beta[ldlq_at(j - 1)] - step;
  return count;
}

int ldlq_current_list(int n, float current, float parallel, bool reluctance,
                      std::span<float> rms, std::span<float> factors) {
  if (n < 1 || n > kLdlqMaxCurrentSteps || rms.size() < ldlq_at(n + 1) ||
      factors.size() < ldlq_at(n + 1))
    return -1;
  rms[0] = factors[0] = 0.0f;
  if (reluctance) {
    factors[0] = kLdlqRelFirst;
    rms[0] = current * kLdlqRelFirst * parallel / kLdlqRoot2;
  }
  const float d = 100.0f / static_cast<float>(n);
  for (int k = 1; k <= n; ++k) {
    factors[ldlq_at(k)] = static_cast<float>(k) * d / 100.0f;
    rms[ldlq_at(k)] = factors[ldlq_at(k)] * current * parallel / kLdlqRoot2;
  }
  return n + 1;
}

void ldlq_flux_maps(int n_c, int n_b, bool reluctance, std::span<float> psi_d,
                    std::span<float> psi_q) {
  const IdentGrid& g = *state().calc.ident_grid;
  n_c = std::clamp(n_c, 0, kMaxGridCurrents);
  n_b = std::clamp(n_b, 0, kMaxGridAngles);
  if (psi_d.size() < ldlq_at(n_c * n_b) || psi_q.size() < ldlq_at(n_c * n_b)) return;
  for (int j = 0; j < n_b; ++j) {
    const std::size_t col = ldlq_at(j * n_c);
    psi_d[col] = g.psi_noload;
    psi_q[col] = 0.0f;
    for (int i = 1; i < n_c; ++i) {
      float delta = g.grid_psi_phase[ldlq_at(j)][ldlq_at(i)] - g.phase_noload;
      if (reluctance) delta += kLdlqHalfPi;
      const float psi = g.grid_psi[ldlq_at(j)][ldlq_at(i)];
      psi_d[col + ldlq_at(i)] = psi * std::cos(delta) / kLdlqRoot2;
      psi_q[col + ldlq_at(i)] = psi * std::sin(delta) / kLdlqRoot2;
    }
  }
}

void calc_ldlq(LdlqRun& run, const LdlqServices& services) {
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  MultiPosTab& pos = *s.calc.multi_pos;
  SolverControl& sc = *s.calc.solver;
  IdentGrid& g = *s.calc.ident_grid;
  io::FileUnits& units = *s.io.file_units;

  // 1. The current steps of the call (also the engine's count at the call); the timer.
  const int n = mc.nsteps;
  const std::int32_t n_cur_at_call = mc.n_cur;
  bool grid_laid_out = false;
  std::int32_t timer = 0, hour = 0, minute = 0;
  time_calc(timer, hour, minute);
  run.status = 0;
  run.error = 0;
  run.message.clear();
  run.name1 = blank_pad("", kLdlqNameLength);
  run.name2 = blank_pad("", kLdlqNameLength);
  run.name3 = blank_pad("", kLdlqTextLength);

  // The common end: the calculation time, the result file closed, the current steps back
  // (the grid count stays that of a grid laid out).
  const auto finish = [&]() {
    if (units.result_unit > 0) {
      time_calc(timer, hour, minute);
      write_time_calc(units.result_unit, timer);
      std::string name;
      io::file_close(units.result_unit, name, 1, 2);
    }
    mc.nsteps = n;
    if (!grid_laid_out) mc.n_cur = n_cur_at_call;
  };

  // 2. The windings of the model and the excitation of the machine.
  std::vector<std::int32_t> list(kLdlqListKeys, 0);
  int list_count = 0, exc_winding = 0, reluctance = 0, magnets_found = 0, se_current = 0;
  float exc_current = 0.0f;
  {
    int m_out = mc.num_windings;
    int status = 0;
    model::winding_geometry(list, list_count, m_out, exc_winding, exc_current, reluctance,
                            magnets_found, se_current, mp.fc_radius, status);
    mc.num_windings = m_out;
  }
  run.winding_count = list_count;
  const int magnet_count = services.magnet_count >= 0 ? services.magnet_count : magnets_found;
  const float remanence =
      services.magnet_count >= 0 ? services.remanence : state().model.magnet->remanence;
  const int m = std::clamp(mc.num_windings, 0, kMaxRunWindings);
  const bool rel = reluctance != 0;
  const bool linear = mc.move_action != 0;
  const int rotation = linear ? 0 : 1;

  // 3. The move path.
  const PathSlot& path = path_slot(kSlotForcePath1);
  if (path.count <= 2) {
    run.error = 1;
    ldlq_fail(run, kLdlqNoMovePath);
    return finish();
  }
  // The grid holds the zero current and 15 steps, and 16 angles: larger requests are refused
  // before anything runs.
  if (n < 1 || n > kLdlqMaxCurrentSteps) {
    ldlq_fail(run, kLdlqTooManyCurrents);
    write_mess(kLdlqTooManyCurrents);
    return finish();
  }
  const int n_b0 = mc.n_beta;
  {
    std::array<float, kMaxGridAngles> probe{};
    if (ldlq_beta_list(n_b0, mc.first_beta, mc.last_beta, run.beta0, probe) < 0) {
      ldlq_fail(run, kLdlqTooManyAngles);
      write_mess(kLdlqTooManyAngles);
      return finish();
    }
  }

  // 4. The side of the current-carrying windings: inside the move path or outside it.
  const std::span<const float> px(path.x.data(), ldlq_at(path.count));
  const std::span<const float> py(path.y.data(), ldlq_at(path.count));
  int side = 0;
  for (int k = 0; k < m; ++k) {
    int kind = wdg.kind[ldlq_at(k)], inside = 0;
    if (ent_in_polygon(kind, wdg.keys[ldlq_at(k)], px, py, inside) == 0) side = 1;
  }
  if (list_count > m) {
    int found = 0, counted = 0, key = 0;
    for (int k = 0; k < list_count; ++k) {
      if (side != 0)
        wdg_out_polygon(list[ldlq_at(k)], px, py, found, counted, key);
      else
        wdg_in_polygon(list[ldlq_at(k)], px, py, found, counted, key);
    }
  }

  // 5. A short run works on the phase windings of the current side.
  if (mc.num_move_pos <= kLdlqFewPositions) {
    if (services.save_model) services.save_model();
    model::def_phase_wdgs(side != 0 ? -mp.fc_radius : mp.fc_radius);
  }

  // 6. The excitation winding carries its current.
  const model::MachineData& md = model::machine_data();
  if (exc_winding != 0) {
    mc.load_ex_cur = exc_current;
    if (md.num_exc_wdgs > 0) {
      const int key = md.exc_wdg_keys[ldlq_at(std::min(md.num_exc_wdgs, 2) - 1)];
      set_wdg_current(key, exc_current, 0.0f);
      model::draw_wdg_fill(key, 1);
    }
    se_current = 0;
  }

  // 7. Machine data and excitation in the result file; currents from the shapes.
  const int unit = units.result_unit;
  report_calculation();
  machine_data(unit);
  write_machine_excitation(unit, magnet_count, remanence, exc_winding,
                           reluctance, se_current, 0.0f, exc_current);
  mc.current_source = kLdlqShapeCurrents;

  // 8. The winding amplitudes before the no-load run; a reluctance rotor finds its angles by
  // the current-angle search.
  const float period = mp.move_period;
  std::vector<float> phases(ldlq_at(std::max(m, 1)), 0.0f);
  const auto keep_phases = [&]() {
    for (int k = 0; k < m; ++k) phases[ldlq_at(k)] = wdg.phases[ldlq_at(k)];
  };
  const auto check_poc = [&]() {
    const std::int32_t shape = wdg.shape.code;
    wdg.shape.code = kLdlqSineShape;
    std::string text;
    corect_poc_file(text);
    wdg.shape.code = shape;
  };
  if (rel) {
    for (int k = 0; k < m; ++k) wdg.amplitude[ldlq_at(k)] = run.current / 2.0f;
    wdg.shape.code = kLdlqSineShape;
    int done = 0, count = m;
    float tau = period;
    calc_wdg_currents_pos(0.0f, done, rotation, m, tau, 0.0f);
    set_wdg_currents(count, wdg.currents, 1.0f);
    keep_phases();
    optimize_be(unit, kLdlqRelStart, kLdlqRelEnd, rotation, reluctance, 1, phases);
    check_poc();
  } else {
    for (int k = 0; k < m; ++k) wdg.amplitude[ldlq_at(k)] = 0.0f;
  }

  // 9. The run over one period; the length of the machine results.
  mc.range_phi = period;
  mc.ident_words = {1, 1};
  if (c.coord_system == kCoordRz)
    mc.machine_factor = mp.model_factor;
  else if (!linear)
    mc.machine_factor = mp.arm_length * 2.0f * static_cast<float>(mp.num_pol_pair) /
                        static_cast<float>(std::max(mp.npols_gen, 1));
  else
    mc.machine_factor = mp.arm_length * mp.model_factor;
  pos.results.pos_value.fill(0.0f);

  // 10. A rotating machine needs the force radius.
  mc.fc_radius_old = mp.fc_radius;
  if (!linear && mp.fc_radius == 0.0f) {
    write_mess(kPmSimRadiusZero);
    ldlq_fail(run, kPmSimRadiusZero);
    ldlq_path_reset();
    return finish();
  }

  // 11. The electrical angular frequency.
  float omega = 0.0f;
  if (linear) {
    omega = period != 0.0f ? kLdlqTwoPi * mp.speed * 1000.0f / period : 0.0f;
    if (omega == 0.0f) omega = -1.0f;
  } else {
    c.coord_system = kCoordPolar;
    omega = kLdlqTwoPi * mp.speed * static_cast<float>(mp.num_pol_pair) / 60.0f;
    if (omega == 0.0f) omega = -static_cast<float>(mp.num_pol_pair);
  }
  mc.omega = mp.omega = omega;

  // 12. to 14. The no-load run: no current, no skew, one step.
  float maxcop = s.calc.fe_contr->error_perm / 100.0f;
  if (maxcop < kLdlqMaxcopFloor) maxcop = kLdlqMaxcopDefault;
  sc.maxcop = maxcop;
  run.name1 = blank_pad(kLdlqNoLoadTitle, kLdlqNameLength);
  mc.n_cur = 1;
  s.calc.fe_contr->allow_demagn = 0.0f;
  const std::int32_t nskew = mp.nskew, nsteps = n;
  const float skew = mp.skew_angle;
  mp.skew_angle = 0.0f;
  mp.nskew = 0;
  mc.n_beta = 1;
  grf::view().graphics_on = 1;
  mc.nsteps = 1;
  int status = 0;
  if (!rel) {
    // The table form of the run: the requested positions are kept (no widening to the
    // slot-pole period), so that the grid run after it solves as many positions as asked for.
    MultiRunArgs args;
    args.periodicity = run.option;
    args.result_rows = 0;
    args.density_files = 1;
    args.table_flag = 1;
    args.path1_units = run.path1_units;
    args.path2_units = run.path2_units;
    args.line_units = run.line_units;
    args.field_unit = run.field_unit;
    args.path1_title = run.name1;
    args.path2_title = run.name2;
    args.line_title = run.name3;
    args.write_file = 1;
    mc.force_eval = 1;
    if (services.noload_run)
      services.noload_run(args);
    else
      calc_field_multi(args, services.multi);
    status = args.status;
    if (status > 0 && !args.message.empty()) run.message = args.message;
  }
  sc.maxcop = maxcop;
  mp.nskew = nskew;
  mp.skew_angle = skew;
  mc.nsteps = nsteps;
  pos.noload_pos_count = mc.num_move_pos;

  // 15. A failed no-load run.
  if (status > 0 && status != kPmSimAcceptedStatus) {
    write_mess(kPmSimRunError);
    if (status == kRunRefused)
      ldlq_fail(run, kLdlqPathSystem, status);
    else
      run.status = status;
    if (!run.message.empty()) write_mess(run.message);
    ldlq_path_reset();
    return finish();
  }

  // 16., 17. The no-load curves kept.
  if (!rel) keep_noload_results();
  if (mc.num_move_pos < 2) {
    // Nothing to identify: the caller learns it.
    write_mess(kPmSimNoLoadOnly);
    ldlq_fail(run, kPmSimNoLoadOnly);
    return finish();
  }

  // 18. to 20. Phase angles, magnet flux and d axis from the no-load curves.
  const float scale = linear ? 1000.0f : kLdlqDegrees;
  const int np = std::min(mc.num_move_pos, kMaxPositions);
  if (!rel) {
    int done = 0;
    calc_wdg_phase_angles(done, 0);
    check_poc();
  }
  float u0 = 0.0f;
  if (!rel) {
    std::vector<float> x(ldlq_at(2 * np + 1), 0.0f);
    for (int k = 0; k < np; ++k) x[ldlq_at(k)] = pos.results.pos_value[ldlq_at(k)] * scale;
    const PmSimNoLoadFourier f = pm_sim_noload_fourier(x, np, m, period, omega, mp.arm_length);
    u0 = f.c1;
    g.psi_noload = f.psi0;
    g.phase_noload = f.phi0;
  } else {
    g.psi_noload = 0.0f;
    g.phase_noload = m > 0 ? -kLdlqPi * wdg.phases[0] / 180.0f : 0.0f;
    keep_phases();
    g.angles[0] = 0.0f;
  }
  set_current_steps();
  if (g.phase_noload < 0.0f) g.phase_noload += kLdlqTwoPi;
  g.magnet_flux[0] = g.psi_noload;

  // 21. The phase angles in the result file.
  if (unit > 0) {
    io::write_fmt(unit, "(1X)");
    io::write_fmt(unit, "(A)", kLdlqFrame);
    io::write_fmt(unit, "(A)", kLdlqAnglesTitle);
    io::write_fmt(unit, "(A)");
  }
  const std::string tab(1, '\t');
  for (int k = 0; k < m; ++k) {
    wdg.amplitude[ldlq_at(k)] = run.current;
    if (unit <= 0) continue;
    const std::string key = io::fmt_string("( I6 )", wdg.keys[ldlq_at(k)]);
    io::write_fmt(unit, kLdlqAngleFormat, "Area i:", "Winding      ", "Key:", tab, key, tab,
                  run.current, tab, "[A]  ", tab, wdg.phases[ldlq_at(k)], tab, "Degr");
  }
  if (unit > 0) {
    io::write_fmt(unit, "(1X)");
    write_induction_range(unit, mc.max_passes);
  }

  // 22., 23. Without current the run ends with the no-load results.
  if (!rel) check_poc();
  model::redraw_pictures();
  mp.nskew = nskew;
  mp.skew_angle = skew;
  if (run.current == 0.0f) return finish();

  // 24. to 26. The grid: every winding at the peak current, sine currents, the angle and
  // current lists.
  mc.range_phi = period;
  mc.n_beta = n_b0;
  for (int k = 0; k < m; ++k) wdg.amplitude[ldlq_at(k)] = run.current;
  mc.ident_words[0] = 1;
  wdg.shape.code = kLdlqSineShape;
  mc.n_beta = ldlq_beta_list(n_b0, mc.first_beta, mc.last_beta, run.beta0, g.angles);
  const int n_c = ldlq_current_list(n, run.current, mp.num_par_wdgs, rel, g.currents, mc.currents);
  mc.n_cur = n_c;
  grid_laid_out = true;

  // 27. The grid run. The identification engine needs the phase windings: a model without them
  // gets them from its windings as a short run does.
  if (model::windings().phase_tabs.num_phases < 1)
    model::def_phase_wdgs(side != 0 ? -mp.fc_radius : mp.fc_radius);
  mc.nsteps = n_c;
  mc.num_move_pos = std::abs(mc.nmove);
  keep_phases();
  LdlqGridArgs grid;
  grid.option = run.option;
  grid.ident_step = 1;
  grid.loss_flag = run.loss_flag;
  grid.speed = mp.speed;
  grid.rotor_reluctance = reluctance;
  grid.excitation.magnets = magnet_count > 0 ? 1 : 0;
  grid.excitation.remanence = remanence;
  grid.excitation.exc_winding = exc_winding;
  grid.excitation.se_current = se_current;
  if (services.grid_run)
    services.grid_run(grid);
  else
    calc_ldlq_grid(grid, services.ident);
  mc.nsteps = nsteps;
  if (grid.status != 0) {
    // No tables from the grid of an earlier run: the failure goes to the caller.
    ldlq_fail(run, grid.message.empty() ? std::string_view(kLdlqGridFewPositions)
                                        : std::string_view(grid.message));
    write_mess(run.message);
    return finish();
  }

  // 28. The flux-linkage maps and the inductance tables.
  const int n_b = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  {
    const std::size_t cells = ldlq_at(std::max(n_c * n_b, 1));
    std::vector<float> psi_d(cells, 0.0f), psi_q(cells, 0.0f), l_d(cells, 0.0f), l_q(cells, 0.0f);
    ldlq_flux_maps(n_c, n_b, rel, psi_d, psi_q);
    if (n_c > 2 && n_b > 2) {
      calc_ldlq_from_psi_beta(n_c, g.currents, n_b, g.angles, psi_d, psi_q, l_d, l_q);
      for (int i = 0; i < n_c; ++i)
        for (int j = 0; j < n_b; ++j) {
          g.ld[ldlq_at(i)][ldlq_at(j)] = l_d[ldlq_at(i + j * n_c)];
          g.lq[ldlq_at(i)][ldlq_at(j)] = l_q[ldlq_at(i + j * n_c)];
        }
    }
  }

  // 29. The result sections and the pictures.
  LdlqTableInputs tables;
  tables.n_c = n_c;
  tables.n_b = n_b;
  tables.lh_rows = n_c;  // every current of the grid, the zero point with them
  tables.iterations = mc.max_passes;
  tables.noload_voltage = u0;
  tables.loss_speed = run_report().run_speed;
  tables.loss_flag = run.loss_flag;
  tables.exc_winding = exc_winding;
  tables.windings = m;
  write_ldlq_result_tables(units.result_unit, tables);
  const int e = std::clamp(nsteps, 1, kMaxGridCurrents);
  if (n_b > 0) {
    g.ldlq_ld_last = g.ld[ldlq_at(e - 1)][ldlq_at(n_b - 1)] * mp.arm_length;
    g.ldlq_lq_last = g.lq[ldlq_at(e - 1)][ldlq_at(n_b - 1)] * mp.arm_length;
  }
  file_airgap_four_i_beta(units.result_unit, n_c, n_b, g.currents, g.angles);
  g.identified = true;
  grf::view().graphics_on = 1;
  if (c.batch_mode == 0) draw_mot_ident();
  finish();
}

}  // namespace quelm::calc
