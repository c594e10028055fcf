// The grid stage of the FE Ld-Lq identification: the engine run over the current and angle
// grid, the curves of a half-period run completed to a period, and per grid point the
// fundamental flux linkage and voltage, the d and q currents, the torque with its ripple and
// the one-point estimates of Ld and Lq with their gaps filled.
#include "calc/ident/dqgrid/calc_ldlq_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/ident/engine/ident_engine.h"
#include "calc/pmsim/calc_pmysn.h"
#include "grf/view_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

namespace {

// The evaluation works in 4-byte reals with these constants.
constexpr float kLdlqGridPi = 3.1415927f;
constexpr float kLdlqGridTwoPi = 6.2831855f;
constexpr float kLdlqGridHalfPi = 1.5707964f;
constexpr float kLdlqGridDegrees = 57.29578f;
constexpr float kLdlqGridNoAmp = 1e-10f;      // a winding amplitude below it carries nothing
constexpr float kLdlqGridShortRun = 0.8f;     // a run below this share of the period is a half
constexpr int kLdlqGridMaxOrders = 98;
constexpr float kLdlqGridNoQ = 1e-5f;         // |Iq| above it gives a q estimate
constexpr float kLdlqGridDShare = 0.08f;      // |Id| above this share of |Iq| gives a d estimate
constexpr float kLdlqGridNoD = 1e-6f;         // |Id| above it is a d current
constexpr float kLdlqGridNoBr = 0.1f;         // a remanence below it is no magnet
constexpr float kLdlqGridNoLq = 1e-8f;        // an Lq below it is a gap
constexpr float kLdlqGridNoPoint = 1e-5f;     // Id^2 + Iq^2 below it is the zero point
constexpr int kLdlqGridSineShape = 2;
constexpr int kLdlqGridShapeCurrents = 3;  // winding currents from the shapes at every position

std::size_t ldlq_grid_at(int i) { return static_cast<std::size_t>(i); }

int ldlq_grid_orders(int samples) {
  return std::min(static_cast<int>(std::lround(static_cast<double>(samples) / 2.0 - 1.0)),
                  kLdlqGridMaxOrders);
}

struct LdlqGridFourier {
  float mean = 0.0f;
  std::array<float, kFourCoeffOrders + 1> a{}, b{}, amp{};
  int orders = 0;
};

LdlqGridFourier ldlq_grid_analyse(std::span<const float> x, std::span<const float> y, int n) {
  LdlqGridFourier f;
  f.orders = ldlq_grid_orders(n);
  four_coeff(n, f.orders, kFourWholePeriod, x, y, f.mean, f.a, f.b, f.amp);
  return f;
}

}  // namespace

void calc_ldlq_grid(LdlqGridArgs& args) { calc_ldlq_grid(args, IdentEngineServices{}); }

void calc_ldlq_grid(LdlqGridArgs& args, const IdentEngineServices& services) {
  ProgramState& s = state();
  ControlState& c = control();
  MachineParam& mp = *s.base.machine;
  MultiCtrl& mc = *s.calc.multi_ctrl;
  MultiWdgTab& wdg = *s.calc.multi_wdg;
  IdentGrid& g = *s.calc.ident_grid;
  args.status = 0;
  args.message.clear();

  // 1. Movement, angular frequency, currents from the shapes at every position, forces.
  const bool linear = mc.move_action != 0;
  const float period = mp.move_period;
  float omega = 0.0f, substitute = 0.0f;
  if (linear) {
    if (c.coord_system != kCoordRz) c.coord_system = kCoordCartesian;
    omega = period != 0.0f ? kLdlqGridTwoPi * args.speed * 1000.0f / period : 0.0f;
    substitute = -1.0f;
  } else {
    c.coord_system = kCoordPolar;
    omega = kLdlqGridTwoPi * args.speed * static_cast<float>(mp.num_pol_pair) / 60.0f;
    substitute = -static_cast<float>(mp.num_pol_pair);
  }
  mc.omega = mp.omega = omega != 0.0f ? omega : substitute;
  mc.current_source = kLdlqGridShapeCurrents;
  mc.force_eval = 1;

  // 2. Every winding must carry current; the phase angles kept normalised to 0..360 degrees.
  const int m = std::clamp(mc.num_windings, 0, kMaxRunWindings);
  std::vector<float> phases(ldlq_grid_at(std::max(m, 1)), 0.0f);
  std::vector<float> amplitudes(ldlq_grid_at(std::max(m, 1)), 0.0f);
  for (int k = 0; k < m; ++k) {
    if (std::fabs(wdg.amplitude[ldlq_grid_at(k)]) < kLdlqGridNoAmp) {
      args.status = 1;
      args.message = kLdlqGridNoAmplitude;
      return;
    }
    float& phase = wdg.phases[ldlq_grid_at(k)];
    if (phase < 0.0f) phase += 360.0f;
    phases[ldlq_grid_at(k)] = phase;
    amplitudes[ldlq_grid_at(k)] = wdg.amplitude[ldlq_grid_at(k)];
  }
  if (m < 1) {
    args.status = 1;
    args.message = kLdlqGridNoAmplitude;
    return;
  }

  // 3. The engine over the grid: current steps of the factor table times the first winding's
  // amplitude, angle steps of the angle list.
  const int n_c = std::clamp(mc.n_cur, 0, kMaxGridCurrents);
  const int n_b = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  const float amp1 = wdg.amplitude[0];
  for (int j = 0; j < n_b; ++j)
    for (int i = 0; i < n_c; ++i) {
      g.grid_amp[ldlq_grid_at(j)][ldlq_grid_at(i)] = amp1 * mc.currents[ldlq_grid_at(i)];
      g.grid_angle[ldlq_grid_at(j)][ldlq_grid_at(i)] = g.angles[ldlq_grid_at(j)];
    }
  mc.id_cur_index = n_c;
  mc.num_id_steps = n_b;
  mc.ident_words = {args.ident_step, args.ident_step};
  grf::view().graphics_on = 1;
  args.fourier_option = 0;
  args.file_flag = 1;
  args.skip_zero = 1;
  args.force_out = 0;
  const std::int32_t nsteps_kept = mc.nsteps;
  mc.nsteps = n_c;
  IdentEngineArgs run;
  // The grid runs over the positions of the no-load run, whose phase angles and d axis it
  // takes: the step comes from the number of positions, not from the widths of the air-gap
  // elements (a step of whole widths would sample the period unevenly, its last position
  // interpolated onto the end, and the slot ripple of the torque with it).
  run.step_flag = 0;
  run.loss_flag = args.loss_flag;
  run.force_out = args.force_out;
  run.file_flag = args.file_flag;
  run.skip_zero = args.skip_zero;
  run.status = 1;
  calc_field_multi_3(run, services);
  args.windings_shifted = run.windings_shifted;
  mc.nsteps = nsteps_kept;
  for (int k = 0; k < m; ++k) wdg.amplitude[ldlq_grid_at(k)] = amplitudes[ldlq_grid_at(k)];
  if (run.status >= 1 && run.status != kIdentDrawAttr) {
    args.status = 1;
    args.message = run.message;
    return;
  }

  // 4. to 11. The curves of the run.
  args.status = ldlq_grid_reduce(mc.num_move_pos, args);
  if (args.status != 0) args.message = kLdlqGridFewPositions;
  for (int k = 0; k < m; ++k) wdg.phases[ldlq_grid_at(k)] = phases[ldlq_grid_at(k)];
}

int ldlq_grid_reduce(int positions, const LdlqGridArgs& args) {
  ProgramState& s = state();
  const MachineParam& mp = *s.base.machine;
  const MultiCtrl& mc = *s.calc.multi_ctrl;
  const MultiWdgTab& wdg = *s.calc.multi_wdg;
  const PosResultTables& res = s.calc.multi_pos->results;
  IdentGrid& g = *s.calc.ident_grid;
  const LdlqExcitation& exc = args.excitation;

  // 4. Positions in degrees or millimetres.
  const int n = std::min(positions, kMaxPositions);
  if (n <= 2) return 1;
  const bool linear = mc.move_action != 0;
  const bool reluctance = args.rotor_reluctance != 0;
  const float period = mp.move_period;
  const float scale = linear ? 1000.0f : kLdlqGridDegrees;
  const int m = std::clamp(mc.num_windings, 1, kMaxRunWindings);
  const int n_c = std::clamp(mc.n_cur, 0, kMaxGridCurrents);
  const int n_b = std::clamp(mc.n_beta, 0, kMaxGridAngles);
  std::vector<float> x(ldlq_grid_at(2 * n), 0.0f), y(ldlq_grid_at(2 * n), 0.0f);
  for (int k = 0; k < n; ++k) x[ldlq_grid_at(k)] = res.pos_value[ldlq_grid_at(k)] * scale;

  // 5. A half-period run is continued to the period (flux linkages antiperiodic, the torque
  // mirrored); the last abscissa is the period.
  const bool half = x[ldlq_grid_at(n - 1)] < kLdlqGridShortRun * period;
  const int np = half ? 2 * n - 1 : n;
  if (half) {
    std::vector<float> dummy(ldlq_grid_at(2 * n), 0.0f);
    pm_sim_continue_curve(x, dummy, n);
  }
  x[ldlq_grid_at(np - 1)] = period;
  const std::span<const float> xs(x.data(), ldlq_grid_at(np));
  const auto flux_curve = [&](int w, int i, int j) {
    for (int k = 1; k <= n; ++k) y[ldlq_grid_at(k - 1)] = res.flux_grid.at(k, w, i, j);
    if (half) {
      y[ldlq_grid_at(n - 1)] = -y[0];
      for (int k = 1; k <= n - 1; ++k) y[ldlq_grid_at(n + k - 1)] = -y[ldlq_grid_at(k)];
    }
    return std::span<const float>(y.data(), ldlq_grid_at(np));
  };

  // 6. Fundamentals of the flux linkages and the d/q currents of every point carrying current.
  const float w_abs = std::fabs(mc.omega);
  const float a_par = mp.num_par_wdgs;
  const float amp1 = wdg.amplitude[0];
  for (int j = 0; j < n_b; ++j) {
    const std::size_t bj = ldlq_grid_at(j);
    const float beta = g.angles[bj];
    for (int i = 0; i < n_c; ++i) {
      const std::size_t ci = ldlq_grid_at(i);
      const float peak = amp1 * mc.currents[ci] * a_par;
      float sum = 0.0f, a1 = 0.0f, b1 = 0.0f;
      for (int w = m; w >= 1; --w) {
        const LdlqGridFourier f = ldlq_grid_analyse(xs, flux_curve(w, i + 1, j + 1), np);
        const float av = w_abs * f.b[0], bv = -w_abs * f.a[0];
        sum += std::sqrt(av * av + bv * bv);
        if (w == 1) {
          a1 = av;
          b1 = bv;
        }
      }
      if (peak == 0.0f) continue;
      const float b = kLdlqGridPi * beta / 180.0f;
      g.iq[ci][bj] = beta == 90.0f || beta == -90.0f ? 0.0f : peak * std::cos(b);
      g.id[ci][bj] = beta == 0.0f || beta == 180.0f || beta == -180.0f ? 0.0f : peak * std::sin(b);
      const float u = sum / static_cast<float>(m);
      g.grid_voltage[bj][ci] = u;
      g.grid_psi[bj][ci] =
          w_abs > 0.0f && mp.arm_length != 0.0f ? u / w_abs / mp.arm_length : 0.0f;
      float phi = std::atan2(-b1, a1);
      if (phi < 0.0f) phi += kLdlqGridTwoPi;
      g.grid_psi_phase[bj][ci] = phi;
    }
  }

  // 7. The estimates start from 0; without sine currents there are none.
  for (int i = 0; i < n_c; ++i)
    for (int j = 0; j < n_b; ++j) g.ld[ldlq_grid_at(i)][ldlq_grid_at(j)] =
        g.lq[ldlq_grid_at(i)][ldlq_grid_at(j)] = 0.0f;

  const bool magnets = exc.magnets != 0;
  const bool no_br = exc.remanence < kLdlqGridNoBr;
  const float psi0 = g.psi_noload, phi0 = g.phase_noload;
  if (wdg.shape.code == kLdlqGridSineShape) {
    // 8. Torque, ripple and the one-point estimates.
    const RunGrid* torque = !linear                 ? &res.pos_torque
                            : mc.range_phi != 0.0f ? &res.force2_grid
                            : mc.phi_start != 0.0f ? &res.force1_grid
                                                   : nullptr;
    for (int j = 0; j < n_b; ++j) {
      const std::size_t bj = ldlq_grid_at(j);
      for (int i = 0; i < n_c; ++i) {
        const std::size_t ci = ldlq_grid_at(i);
        // The torque with its sign: its mean is the mean torque of the point, which is 0 on
        // the d axis and negative where the machine brakes.
        for (int k = 1; k <= n; ++k)
          y[ldlq_grid_at(k - 1)] = torque != nullptr ? torque->at(k, 1, i + 1, j + 1) : 0.0f;
        if (half)
          for (int k = 1; k <= n - 1; ++k) y[ldlq_grid_at(n + k - 1)] = y[ldlq_grid_at(n - k - 1)];
        const LdlqGridFourier f =
            ldlq_grid_analyse(xs, std::span<const float>(y.data(), ldlq_grid_at(np)), np);
        g.ldlq_torque[bj][ci] = f.mean;
        g.grid_ripple[bj][ci] = 0.0f;
        for (int o = 1; o <= f.orders - 1; ++o)
          if (f.amp[ldlq_grid_at(o)] > g.grid_ripple[bj][ci]) {
            g.grid_ripple[bj][ci] = f.amp[ldlq_grid_at(o)];
            g.grid_ripple_order[bj][ci] = o;
          }

        const float a = g.grid_psi[bj][ci];
        const float delta = g.grid_psi_phase[bj][ci] - phi0;
        const float iq = g.iq[ci][bj], id = g.id[ci][bj];
        float& ld = g.ld[ci][bj];
        float& lq = g.lq[ci][bj];
        float& psi_i = g.magnet_flux[ci];
        if (!magnets) {
          const float d = reluctance ? delta + kLdlqGridHalfPi : delta;
          ld = lq = 0.0f;
          float l1 = 0.0f;
          if (std::fabs(iq) > kLdlqGridNoQ) {
            l1 = std::fabs(std::sin(d) * a / iq);
            lq = ld = l1;
          }
          if (std::fabs(id) > kLdlqGridDShare * std::fabs(iq)) {
            const float l2 = std::fabs(std::cos(d) * a / id);
            if (l1 > l2 && reluctance)
              lq = l2;
            else
              ld = l2;
          }
          if (psi0 == 0.0f) continue;
        }
        if (!linear) {
          if (iq != 0.0f && std::fabs(id) <= kLdlqGridNoD) {
            psi_i = no_br ? 0.0f : std::fabs(std::cos(delta) * a);
            lq = ld = std::fabs(std::sin(delta) * a / iq);
          } else if (iq == 0.0f && std::fabs(id) > kLdlqGridNoD) {
            float psi = psi_i != 0.0f ? psi_i : psi0;
            if (no_br && exc.exc_winding == 0) psi = 0.0f;
            psi_i = psi;
            ld = std::fabs((std::cos(delta) * a - psi) / id);
            if (j > 0) lq = g.lq[ci][bj - 1];
          } else if (iq != 0.0f) {
            if (psi_i == 0.0f) psi_i = psi0;
            const float psi =
                no_br && exc.exc_winding == 0 && exc.se_current == 0 ? 0.0f : psi_i;
            lq = std::fabs(std::sin(delta) * a / iq);
            ld = std::fabs((std::cos(delta) * a - psi) / id);
          }
        } else if (iq != 0.0f) {
          if (id != 0.0f) {
            if (psi_i == 0.0f) psi_i = psi0;
            const float psi = no_br && exc.exc_winding == 0 ? 0.0f : psi_i;
            lq = std::fabs(std::sin(delta) * a / iq);
            ld = std::fabs((psi - a * std::cos(delta)) / id);
          } else {
            // The magnet flux from the thrust of the point itself.
            const float den = static_cast<float>(m) * 0.5f * iq * mp.arm_length * kLdlqGridPi *
                              1000.0f / period;
            psi_i = no_br && exc.exc_winding == 0 ? 0.0f
                    : den != 0.0f                 ? g.ldlq_torque[bj][ci] / den
                                                  : psi_i;
            lq = ld = std::fabs(std::sin(delta) * a / iq);
          }
        }
      }
    }

    // 9. Ld with the final magnet flux of its current.
    if (magnets)
      for (int j = 0; j < n_b; ++j)
        for (int i = 0; i < n_c; ++i) {
          const std::size_t ci = ldlq_grid_at(i), bj = ldlq_grid_at(j);
          const float id = g.id[ci][bj];
          if (std::fabs(id) <= kLdlqGridNoD) continue;
          const float delta = g.grid_psi_phase[bj][ci] - phi0;
          g.ld[ci][bj] = std::fabs((std::cos(delta) * g.grid_psi[bj][ci] - g.magnet_flux[ci]) / id);
        }
  }

  // 10. Gaps: Lq from the next current, Ld at beta 0 from its neighbours, the zero point from
  // the next current.
  if (n_b > 1 && n_c > 1)
    for (int j = 0; j < n_b; ++j) {
      for (int i = 0; i < n_c - 1; ++i)
        if (g.lq[ldlq_grid_at(i)][ldlq_grid_at(j)] < kLdlqGridNoLq)
          g.lq[ldlq_grid_at(i)][ldlq_grid_at(j)] = g.lq[ldlq_grid_at(i + 1)][ldlq_grid_at(j)];
      // The last current has no next one: a gap there (no q current) takes the Lq of the
      // angle before, and the currents below it follow.
      auto& last = g.lq[ldlq_grid_at(n_c - 1)];
      if (j > 0 && last[ldlq_grid_at(j)] < kLdlqGridNoLq) {
        last[ldlq_grid_at(j)] = last[ldlq_grid_at(j - 1)];
        for (int i = n_c - 2; i >= 0; --i)
          if (g.lq[ldlq_grid_at(i)][ldlq_grid_at(j)] < kLdlqGridNoLq)
            g.lq[ldlq_grid_at(i)][ldlq_grid_at(j)] = g.lq[ldlq_grid_at(i + 1)][ldlq_grid_at(j)];
      }
    }
  for (int i = 0; i < n_c; ++i) {
    auto& ld = g.ld[ldlq_grid_at(i)];
    for (int j = 0; j < n_b; ++j) {
      if (g.angles[ldlq_grid_at(j)] != 0.0f) continue;
      if (n_b == 2) {
        ld[ldlq_grid_at(j)] = ld[ldlq_grid_at(1 - j)];  // the other angle of the two
      } else if (n_b > 2 && j == 0) {
        const float b1 = g.angles[0], b2 = g.angles[1], b3 = g.angles[2];
        if (b3 != b2) ld[0] = ld[1] + (ld[2] - ld[1]) * (b1 - b2) / (b3 - b2);
      } else if (n_b > 2 && j < n_b - 1) {
        ld[ldlq_grid_at(j)] = 0.5f * (ld[ldlq_grid_at(j - 1)] + ld[ldlq_grid_at(j + 1)]);
      }
    }
  }
  if (n_c > 1)
    for (int i = 0; i < n_c - 1; ++i)
      for (int j = 0; j < n_b; ++j) {
        const float id = g.id[ldlq_grid_at(i)][ldlq_grid_at(j)];
        const float iq = g.iq[ldlq_grid_at(i)][ldlq_grid_at(j)];
        if (id * id + iq * iq < kLdlqGridNoPoint)
          g.ld[ldlq_grid_at(i)][ldlq_grid_at(j)] = g.ld[ldlq_grid_at(i + 1)][ldlq_grid_at(j)];
      }

  // 11. Ld of the zero point at the first angle; the positions of the run.
  if (n_c > 1 && n_b > 0) g.ld[0][0] = g.ld[1][0];
  s.calc.multi_pos->load_pos_count = n;
  return 0;
}

}  // namespace quelm::calc
