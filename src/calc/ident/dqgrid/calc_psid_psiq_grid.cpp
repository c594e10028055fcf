// The psi-d/psi-q identification loop: the engine run over the grid, the curves of a
// half-period run completed to a period, and every grid point reduced to its currents, the
// fundamental of the first winding's flux linkage and voltage, psi_d, psi_q and the torque.
#include "calc/ident/dqgrid/calc_psid_psiq_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/loss_run.h"
#include "calc/multirun/source_excitation.h"
#include "grf/view_state.h"
#include "model/runs/multi_ctrl.h"
#include "model/runs/multi_wdg_tab.h"
#include "model/windings/poc_file.h"

namespace quelm::calc {

namespace {

constexpr double kPsiGridHalfShare = 0.8;    // a run below this share of the period is a half
constexpr float kPsiGridNoAmp = 1e-10f;      // a winding amplitude below this is no current
constexpr float kPsiGridNoCurrent = 1e-6f;   // an effective current up to this is no load
constexpr int kPsiGridShapeSamples = 100;

// Shapes that are not a pure sine or cosine: the fundamental of the shape scales the current.
bool psi_grid_shaped(int code) {
  return code == model::kShapeRec || code == model::kShapeRe6 || code == model::kShapeHar ||
         code == model::kShapeFun || code == model::kShapeSpe;
}

// Harmonics requested of a curve of n samples: nint(n/2 - 1), halves away from zero.
int psi_grid_orders(int n) { return static_cast<int>(std::lround(n / 2.0 - 1.0)); }

struct PsiGridFourier {
  float mean = 0.0f;
  std::array<float, kFourCoeffOrders + 1> a{}, b{}, amp{};
  int orders = 0;
};

PsiGridFourier psi_grid_analyse(int n, std::span<const float> x, std::span<const float> y,
                                int extension, int wanted) {
  PsiGridFourier f;
  f.orders = std::clamp(wanted, 0, kFourCoeffOrders);
  four_coeff(n, f.orders, extension, x, y, f.mean, f.a, f.b, f.amp);
  return f;
}

// The fundamental of the first source's current shape (amplitude 1) over one movement period.
double psi_grid_shape_fundamental(MultiWdgTab& wdg, bool linear, float period) {
  const double step = linear ? period / 49.0 / 1000.0 : period * kPiDouble / 99.0 / 180.0;
  const float kept = wdg.phases[0];
  wdg.phases[0] = 0.0f;
  std::array<float, kPsiGridShapeSamples> x{}, y{};
  for (int k = 0; k < kPsiGridShapeSamples; ++k) {
    const auto ks = static_cast<std::size_t>(k);
    x[ks] = static_cast<float>(k * step);
    int status = 0;
    float value = 0.0f;
    calc_shape_val(status, x[ks], linear ? 0 : 1, value, period);
    y[ks] = value;
  }
  wdg.phases[0] = kept;
  const PsiGridFourier f = psi_grid_analyse(kPsiGridShapeSamples, x, y, kFourWholePeriod, 3);
  return f.amp[1];
}

}  // namespace

void calc_psid_psiq_grid(PsidPsiqGridArgs& args) {
  ProgramState& st = state();
  MultiCtrl& mc = *st.calc.multi_ctrl;
  IdentGrid& grid = *st.calc.ident_grid;
  MultiWdgTab& wdg = *st.calc.multi_wdg;
  MultiPosTab& tab = *st.calc.multi_pos;
  PosResultTables& res = tab.results;
  MachineParam& machine = *st.base.machine;
  ControlState& ctl = control();
  args.status = 0;
  args.message.clear();
  args.samples = 0;

  const int n_id = std::clamp(mc.num_id_steps, 0, kMaxGridAngles);
  const int n_iq = std::clamp(mc.id_cur_index, 0, kMaxGridCurrents);
  const bool linear = mc.linear_flag != 0;
  const float period = machine.move_period;

  // 1. Movement, excitation by shapes at every position, coordinates and the electrical
  // angular frequency (-p or -1 at standstill, so that |omega| stays finite).
  if (linear) {
    mc.move_action = 1;
    if (ctl.coord_system != kCoordRz) ctl.coord_system = kCoordCartesian;
    args.elec_omega = period != 0.0f ? 2.0 * kPiDouble * args.speed * 1000.0 / period : 0.0;
    if (args.elec_omega == 0.0) args.elec_omega = -1.0;
  } else {
    mc.move_action = kMoveRotation;
    ctl.coord_system = kCoordPolar;
    args.elec_omega = 2.0 * kPiDouble * args.speed * machine.num_pol_pair / 60.0;
    if (args.elec_omega == 0.0) args.elec_omega = -static_cast<double>(machine.num_pol_pair);
  }
  mc.current_source = 3;
  mc.omega = static_cast<float>(args.elec_omega);

  // 3. Forces on; every winding at amplitude 1, its phase kept normalised to 0..360 degrees.
  // A winding without amplitude would carry no current in any grid point: refused by name
  // before anything is changed.
  mc.force_eval = 1;
  const int n_w = std::clamp(wdg.key_count, 0, kMaxRunWindings);
  for (int w = 0; w < n_w; ++w) {
    const auto ws = static_cast<std::size_t>(w);
    if (std::fabs(wdg.amplitude[ws]) < kPsiGridNoAmp) {
      args.status = kPsiGridNoAmplitude;
      args.message = " Winding " + std::to_string(w + 1) + " (key " +
                     std::to_string(wdg.keys[ws]) + ") has no current amplitude ";
      return;
    }
  }
  std::vector<float> phases(static_cast<std::size_t>(n_w));
  for (int w = 0; w < n_w; ++w) {
    const auto ws = static_cast<std::size_t>(w);
    phases[ws] = wdg.phases[ws] < 0.0f ? wdg.phases[ws] + 360.0f : wdg.phases[ws];
    wdg.amplitude[ws] = 1.0f;
  }

  // 4. Each position from the model of the call, graphics on, the identification step, the
  // q steps as the engine's current steps.
  mc.reset_to_start = 1;
  grf::view().graphics_on = 1;
  mc.ident_words = {args.ident_step, args.ident_step};
  const int saved_nsteps = mc.nsteps;
  mc.nsteps = n_iq;

  // 5. The run.
  IdentEngineArgs run;
  run.step_flag = args.step_flag;
  run.loss_flag = args.loss_flag;
  run.file_flag = args.file_flag;
  run.skip_zero = 0;
  if (args.engine)
    args.engine(run);
  else
    calc_field_multi_3(run);
  args.status = run.status;
  args.message = run.message;

  // 6. Without rotor iron the caller reports it; other failures end after the steps count.
  if (run.status == kIdentNoRotorIron) return;
  mc.nsteps = saved_nsteps;
  if (run.status > 0) return;
  const int n = std::clamp(mc.num_move_pos, 0, kMaxPositions);
  if (n <= 2) return;

  // 7, 8. Positions in degrees or millimetres; a run over less than 80 % of the period is a
  // half period, completed by antisymmetry (flux linkages) to 2n - 1 samples.
  const double out_factor = linear ? 1000.0 : kRadToDeg;
  std::vector<float> xo(static_cast<std::size_t>(2 * n));
  for (int k = 0; k < n; ++k)
    xo[static_cast<std::size_t>(k)] =
        static_cast<float>(res.pos_value[static_cast<std::size_t>(k)] * out_factor);
  const bool half = kPsiGridHalfShare * period > xo[static_cast<std::size_t>(n - 1)];
  if (half && n > kPsiGridMaxHalfPositions) {
    args.status = kPsiGridTooManyHalf;
    args.message = " Half-period run of more than 400 positions: " + std::to_string(n) + " ";
    return;
  }
  int np = n;
  if (half) {
    const int n_obs = std::max(mc.pos_wdg_count, 1);
    for (int i = 1; i <= n_id; ++i)
      for (int j = 1; j <= n_iq; ++j)
        for (int w = 1; w <= n_obs; ++w)
          for (int m = 1; m <= n; ++m)
            res.flux_grid.ref(n - 1 + m, w, j, i) = -res.flux_grid.at(m, w, j, i);
    for (int m = 2; m <= n; ++m) {
      const auto to = static_cast<std::size_t>(n - 2 + m), from = static_cast<std::size_t>(m - 1);
      xo[to] = xo[static_cast<std::size_t>(n - 1)] + xo[from];
      if (to < res.pos_value.size())
        res.pos_value[to] = res.pos_value[static_cast<std::size_t>(n - 1)] + res.pos_value[from];
    }
    np = 2 * n - 1;
  }
  // 9. The last output position is the period.
  xo[static_cast<std::size_t>(np - 1)] = period;
  args.samples = np;
  std::copy_n(xo.begin(), std::min<std::size_t>(static_cast<std::size_t>(np), kMaxPositions),
              tab.x_values.begin());
  const std::span<const float> xs(xo.data(), static_cast<std::size_t>(np));

  // 11 .. 16. Currents and the fundamental of the first winding's flux linkage per grid point.
  const double w_abs = std::fabs(args.elec_omega);
  const double npar = machine.num_par_wdgs;
  const double shape_c1 =
      psi_grid_shaped(wdg.shape.code) ? psi_grid_shape_fundamental(wdg, linear, period) : 1.0;
  std::array<std::array<double, kMaxGridCurrents>, kMaxGridAngles> ieff{};
  std::vector<float> curve(static_cast<std::size_t>(np));
  for (int i = 1; i <= n_id; ++i)
    for (int j = 1; j <= n_iq; ++j) {
      const auto is = static_cast<std::size_t>(i - 1), js = static_cast<std::size_t>(j - 1);
      const double beta = grid.grid_angle[is][js];
      const double amp = grid.grid_amp[is][js];
      double eff = amp * npar;
      grid.grid_iq[is][js] = static_cast<float>(eff * std::cos(beta * kDegToRad));
      grid.grid_id[is][js] = static_cast<float>(eff * std::sin(beta * kDegToRad));
      if (psi_grid_shaped(wdg.shape.code)) eff = shape_c1 * amp * npar;
      ieff[is][js] = eff;
      for (int k = 1; k <= np; ++k)
        curve[static_cast<std::size_t>(k - 1)] = res.flux_grid.at(k, 1, j, i);
      const PsiGridFourier f =
          psi_grid_analyse(np, xs, curve, kFourWholePeriod, psi_grid_orders(np));
      // The induced voltage of order 1: a' = w b, b' = -w a.
      const double va = w_abs * f.b[0], vb = -w_abs * f.a[0];
      const double c1 = std::sqrt(va * va + vb * vb);
      if (beta == 0.0 || beta == 180.0 || beta == -180.0) grid.grid_id[is][js] = 0.0f;
      if (beta == 90.0 || beta == -90.0) grid.grid_iq[is][js] = 0.0f;
      grid.grid_voltage[is][js] = static_cast<float>(c1);
      grid.grid_psi[is][js] =
          w_abs > 0.0 && machine.arm_length != 0.0f
              ? static_cast<float>(c1 / w_abs / machine.arm_length)
              : 0.0f;
      grid.grid_psi_phase[is][js] = static_cast<float>(std::atan2(-vb, va));
    }

  // 17 .. 21. Torque, ripple and the flux-linkage phasor on the d and q axes.
  const bool use_force1 = linear && mc.range_phi == 0.0f && mc.phi_start != 0.0f;
  const bool use_force2 = linear && mc.range_phi != 0.0f;
  for (int i = 1; i <= n_id; ++i)
    for (int j = 1; j <= n_iq; ++j) {
      const auto is = static_cast<std::size_t>(i - 1), js = static_cast<std::size_t>(j - 1);
      if (ieff[is][js] <= kPsiGridNoCurrent) {
        grid.grid_psi_q[is][js] = 0.0f;
        grid.grid_ripple[is][js] = 0.0f;
        grid.grid_psi_d[is][js] = grid.psi_noload;
        grid.grid_torque[is][js] = 0.0f;
        grid.grid_iq[is][js] = 0.0f;
        grid.grid_id[is][js] = 0.0f;
        continue;
      }
      // A linear run of neither path direction has no force curve: torque and ripple 0.
      const RunGrid* table = !linear ? &res.pos_torque
                             : use_force2 ? &res.force2_grid
                             : use_force1 ? &res.force1_grid
                                          : nullptr;
      for (int k = 1; k <= n; ++k)
        curve[static_cast<std::size_t>(k - 1)] = table ? table->at(k, 1, j, i) : 0.0f;
      if (half)
        for (int m = 1; m <= n - 1; ++m)
          curve[static_cast<std::size_t>(n - 1 + m)] = curve[static_cast<std::size_t>(n - 1 - m)];
      const PsiGridFourier f =
          psi_grid_analyse(np, xs, curve, kFourWholePeriod, psi_grid_orders(np));
      grid.grid_torque[is][js] = f.mean;
      grid.grid_ripple[is][js] = 0.0f;
      for (int k = 1; k <= f.orders - 1; ++k)
        if (f.amp[static_cast<std::size_t>(k)] > grid.grid_ripple[is][js]) {
          grid.grid_ripple[is][js] = f.amp[static_cast<std::size_t>(k)];
          grid.grid_ripple_order[is][js] = k;
        }
      double phi = static_cast<double>(grid.grid_psi_phase[is][js]) - grid.phase_noload;
      if (args.rotor_reluctance != 0) phi += kPiDouble / 2.0;
      grid.grid_psi_d[is][js] = static_cast<float>(grid.grid_psi[is][js] * std::cos(phi));
      grid.grid_psi_q[is][js] = static_cast<float>(grid.grid_psi[is][js] * std::sin(phi));
      if (std::fabs(grid.grid_iq[is][js]) < kPsiGridNoCurrent) grid.grid_psi_q[is][js] = 0.0f;
    }

  // 22. The kept phase angles back, the positions of the run.
  for (int w = 0; w < n_w; ++w)
    wdg.phases[static_cast<std::size_t>(w)] = phases[static_cast<std::size_t>(w)];
  tab.load_pos_count = n;
}

}  // namespace quelm::calc
