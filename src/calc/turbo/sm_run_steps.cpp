/*
 * Makes one field solution of a run and turns its region fluxes and currents into machine
 * quantities, kept in the shared record model::sm(). A run sets the windings, calls sm_calc_field
 * and, when that returns 0, sm_eval_terminal, which reads the solution back through calc_flux_wdg.
 * Fourier analyses there give the fundamentals of voltage, stator current and rotor MMF, and
 * sm_phasor_diagram closes with terminal voltage, angles and powers. In the opposite direction
 * sm_set_flux_drive turns a voltage into prescribed strand fluxes and rebuilds the windings, so a
 * solution has to follow it.
 */
#include "calc/turbo/sm_run_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/eval/run_report.h"
#include "calc/magstat/bh_curves_ready.h"
#include "calc/magstat/field_calc_entry.h"
#include "calc/motorsim/voltage_turbo.h"
#include "calc/multirun/entity_tests.h"
#include "calc/solver/solver_control.h"
#include "io/files/file_units.h"
#include "model/db/db_access.h"
#include "model/db/db_relations.h"
#include "model/templates/template_state.h"
#include "model/turbo/sm_model_common.h"
#include "model/turbo/sm_strand_windings.h"

namespace quelm::calc {

namespace sm_run_steps_detail {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The phase of a Fourier term plus pi/2, brought below 2 pi.
double shifted(double phase) {
  // Turns the sine-form phase of sm_fourier into the angle of the crest: a pure sine has phase 0
  // and gives pi/2, a pure cosine has 3 pi/2 and gives 2 pi, not 0.
  double p = phase + kPi / 2.0;
  if (p > 2.0 * kPi) p -= 2.0 * kPi;
  return p;
}

// The flux per metre (and the current) of a region of `kind`.
void region_flux(int kind, int key, double& flux, double& current) {
  float fr = 0.0f, fi = 0.0f, cr = 0.0f, ci = 0.0f, turns = 0.0f;
  int k = kind;
  calc_flux_wdg(k, key, fr, fi, cr, ci, turns);
  flux = fr;
  current = cr;
}

// The winding of superelement |e|, 0 when none.
int winding_of(int e) {
  // Keys may carry a sign, so lookup and result use magnitudes; key 0 returns without a database
  // lookup.
  int se = std::abs(e), sr = 0, wb = 0;
  if (se == 0) return 0;
  model::get_upkeys_se(model::kByKey, se, sr, wb);
  return std::abs(wb);
}

// The slim-element factor of the mesh routines while a field solution of a run is made: the
// turbogenerator's flat air-gap and slot elements take a looser one than the model's (0.12);
// the model's comes back when the solution ends, also by an exception.
class RunSlimTolerance {
 public:
  RunSlimTolerance() : kept_(tolerance()) { tolerance() = kRunSlimTolerance; }
  ~RunSlimTolerance() { tolerance() = kept_; }
  RunSlimTolerance(const RunSlimTolerance&) = delete;
  RunSlimTolerance& operator=(const RunSlimTolerance&) = delete;

 private:
  static constexpr float kRunSlimTolerance = 0.2f;
  static float& tolerance() { return state().model.cad_exchange->slim_tolerance; }
  float kept_;
};

}  // namespace
}  // namespace sm_run_steps_detail

SmFourier sm_fourier(int n, const double* y, int mode) {
  using namespace sm_run_steps_detail;
  // All zeros, which is also the answer for n outside 1..kSmFourierTerms; callers may pass n = 0
  // untested.
  SmFourier f;
  if (n <= 0 || n > kSmFourierTerms) return f;
  std::vector<double> x;
  if (mode == 1) {
    // The sum below puts sample k = 1..N at the angle 2 pi k / N, so y[0], at angle 0, goes to the
    // last place and its negative to place n, half a period on. With n = 3 the series is y1, y2,
    // -y0, -y1, -y2, y0. The even orders cancel.
    x.assign(static_cast<std::size_t>(2 * n), 0.0);
    for (int k = 1; k <= n - 1; ++k) {
      x[static_cast<std::size_t>(k - 1)] = y[k];
      x[static_cast<std::size_t>(n + k - 1)] = -y[k];
    }
    x[static_cast<std::size_t>(n - 1)] = -y[0];
    x[static_cast<std::size_t>(2 * n - 1)] = y[0];
  } else {
    x.assign(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= n - 1; ++k) x[static_cast<std::size_t>(k - 1)] = y[k];
    x[static_cast<std::size_t>(n - 1)] = y[0];
  }
  const int N = static_cast<int>(x.size());
  // Orders above N / 2 repeat lower ones: with n = 6 in mode 2, order 5 has the magnitude of order
  // 1.
  for (int i = 0; i <= std::min(N, kSmFourierTerms); ++i) {
    double A = 0.0, B = 0.0;
    for (int k = 1; k <= N; ++k) {
      const double arg = 2.0 * kPi * i * k / N;
      A += x[static_cast<std::size_t>(k - 1)] * std::cos(arg);
      B += x[static_cast<std::size_t>(k - 1)] * std::sin(arg);
    }
    A *= 2.0 / N;
    B *= 2.0 / N;
    if (i == 0) {
      f.mean = A;
      continue;
    }
    const auto I = static_cast<std::size_t>(i - 1);
    f.a[I] = A;
    f.b[I] = B;
    f.c[I] = std::hypot(A, B);
    double ph = 0.0;
    if (A != 0.0 || B != 0.0) {
      // The phase belongs to the form c sin(i x - phase), hence the pi/2, and is brought into [0,
      // 2 pi). A zero term keeps phase 0.
      ph = std::atan2(B, A) - kPi / 2.0;
      if (ph < 0.0) ph += 2.0 * kPi;
    }
    f.phase[I] = ph;
  }
  return f;
}

int sm_calc_field(int maxit, float maxcop, int permode) {
  const sm_run_steps_detail::RunSlimTolerance slim;
  int error = 0;
  // A field calculation is set up in the model, as the field menu sets it up before a solution.
  run_report().calc_flag = 1;
  init_field_flags();
  SolverControl& sc = *state().calc.solver;
  sc.maxit = maxit;
  sc.maxcop = maxcop;
  sc.permode = permode;
  // The interactive menus show the solution's options and its passes on the field mask.
  if (const SmRunDisplay& display = *state().calc.sm_display; display.field_options)
    display.field_options();
  std::string message, names;
  error = load_bh_curves(message, 80, names).code;
  // Checked only when the curves loaded, so the code returned is that of the first failure.
  if (error == 0) check_bcond(error);
  if (error != 0) return error;
  // Loading the curves sets `MAXIT` to the model's count; the run's own limit holds.
  if (control().nonlin_flag != 0) sc.maxit = maxit;
  sc.reflim = 1;
  sc.watch_element = 0;
  error = calc_field_mag().code;
  return error;
}

void sm_phase_fluxes() {
  using namespace sm_run_steps_detail;
  model::SmModelCommon& r = model::sm();
  for (int li = 0; li < r.strand_count && li < model::kSmStrandListSize; ++li) {
    const int s = r.strand_list[static_cast<std::size_t>(li)];
    if (s < 1 || s > model::kSmStrands) continue;
    const auto S = static_cast<std::size_t>(s - 1);
    // Strands 1 to 7 have one winding each, later ones as many as strand_sub_count gives. An
    // element without a winding gets flux 0, so no earlier value survives there.
    const int n = s <= 7 ? 1 : r.strand_sub_count[S];
    for (int i = 1; i <= n && i <= model::kSmMarkersPerList; ++i) {
      const int wb = winding_of(r.strand_se_keys[S][static_cast<std::size_t>(i - 1)]);
      double flux = 0.0, current = 0.0;
      if (wb > 0) region_flux(kRegionWinding, wb, flux, current);
      r.strand_flux[S][static_cast<std::size_t>(i - 1)] = static_cast<float>(flux);
    }
  }
}

void sm_phasor_diagram() {
  model::SmModelCommon& r = model::sm();
  using sm_run_steps_detail::kPi;
  // The angle of the solution lies in [0, 2 pi): it is brought into [-pi, pi] by whole turns
  // (cutting it off at pi would turn every voltage of the lower half plane onto the axis).
  double delta = r.voltage_angle;
  while (delta > kPi) delta -= 2.0 * kPi;
  while (delta < -kPi) delta += 2.0 * kPi;
  r.voltage_angle = static_cast<float>(delta);
  r.load_angle_set = static_cast<float>(delta - kPi / 2.0);
  const double th = r.current_angle, I = r.current_rms, E = r.emf_rms;
  r.reactance_drop = static_cast<float>(std::hypot(I * std::cos(th) * r.X1S, r.X1S * I * std::sin(th)));
  r.resistance_drop = static_cast<float>(std::hypot(r.R1 * I * std::sin(th), r.R1 * I * std::cos(th)));
  const double re = r.R1 * I * std::sin(th) - E * std::cos(delta) - r.X1S * I * std::cos(th);
  const double im = E * std::sin(delta) + r.R1 * I * std::cos(th) + r.X1S * I * std::sin(th);
  const double V = std::hypot(re, im);
  r.terminal_voltage = static_cast<float>(V);
  double beta = 0.0, tau = 0.0;
  // pi - atan2 undoes the reversed sign, so beta is the angle of V in [0, 2 pi), and tau counts
  // from pi/2 like load_angle_set. With I = 0, E = 1 and delta = 2 pi/3, re is 0.5 and im 0.866;
  // beta is 2 pi/3 and tau pi/6. Near the imaginary axis the angle is set directly; re = im = 0
  // gives tau = pi.
  if (std::fabs(re) > 1e-7) {
    beta = kPi - std::atan2(im, re);
    tau = beta - kPi / 2.0;
  } else if (im > 0.0) {
    beta = kPi / 2.0;
    tau = 0.0;
  } else {
    beta = 3.0 * kPi / 2.0;
    tau = kPi;
  }
  r.load_angle_calc = static_cast<float>(tau);
  r.phase_angle_calc = static_cast<float>(th - beta + kPi / 2.0);
  const double Is = r.stator_current;
  // The sums equal 3 V Is cos(th - tau) and, below, 3 V Is sin(th - tau). They take
  // stator_current, while the voltage drops above use current_rms.
  r.active_power_calc = static_cast<float>(3.0 * (std::sin(th) * Is * V * std::sin(tau) + std::cos(th) * Is * V * std::cos(tau)));
  r.reactive_power_calc = static_cast<float>(3.0 * (std::sin(th) * Is * V * std::cos(tau) - V * std::sin(tau) * std::cos(th) * Is));
}

void sm_eval_terminal(int position) {
  using namespace sm_run_steps_detail;
  model::SmModelCommon& r = model::sm();
  // NNS = 48 and PPZ = 1 give S = 24, and with ANZS = 6 a is 192 / 12 = 16. Without a positive
  // PPZ, S is 0, the loops over it are empty and the voltage results zero.
  const int S = r.PPZ > 0 ? std::min(r.NNS / (2 * r.PPZ), model::kSmMaxSlotPositions) : 0;
  const int q = r.slots_per_pole_strand, c = r.chording;
  const double t = r.turns_factor;
  const double w = 2.0 * kPi * r.FN;
  const int den = 2 * r.PPZ * r.ANZS;
  const int a = den == 0 ? 1 : std::max(4 * r.NNS / den, 1);
  // Pass 1: the belt fluxes of the stator slots.
  std::array<std::vector<double>, 2> phi;
  for (int L = 0; L < 2; ++L) {
    phi[static_cast<std::size_t>(L)].assign(static_cast<std::size_t>(S) + 1, 0.0);
    for (int k = 1; k <= S; ++k) {
      double sum = 0.0;
      for (int p = 0; p < 2; ++p) {
        int se = r.slot_conductor_se[static_cast<std::size_t>(L)][static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(p)];
        // With half_slot_flag set, position 1 takes its second part from the entry after the last
        // position; the test on S keeps that index inside the table.
        if (r.half_slot_flag != 0 && k == 1 && p == 1 && S < model::kSmMaxSlotPositions)
          se = r.slot_conductor_se[static_cast<std::size_t>(L)][static_cast<std::size_t>(S)][0];
        double flux = 0.0, current = 0.0;
        if (se > 0) region_flux(kRegionSuperelement, se, flux, current);
        sum += flux;
      }
      phi[static_cast<std::size_t>(L)][static_cast<std::size_t>(k)] = sum;
    }
  }
  // Positions beyond one end are read from the other with reversed sign, the antiperiodic
  // continuation over a pole pitch: for S = 24, x = -13 gives -phi[11]. Only one shift by S is
  // made; what still lies outside counts as 0.
  const auto wrapped = [&](int L, int x) {
    double sign = 1.0;
    if (x < 1) {
      x += S;
      sign = -1.0;
    } else if (x > S) {
      x -= S;
      sign = -1.0;
    }
    if (x < 1 || x > S) return 0.0;
    return sign * phi[static_cast<std::size_t>(L)][static_cast<std::size_t>(x)];
  };
  std::vector<double> psi(static_cast<std::size_t>(std::max(S, 1)), 0.0);
  // First slot of the belt for m = 1: q = 8 and c = 20 give 21 - 4 - 10 = 7 in integer division,
  // so layer 0 reads slots 7 to 14 and layer 1, c slots back, -13 to -6. Each further m moves the
  // belt one slot on.
  const int l0 = c + 1 - q / 2 - (c + 1) / 2;
  for (int m = 1; m <= S; ++m) {
    const int l = l0 + m - 1;
    double sum = 0.0;
    for (int j = 0; j < q; ++j) sum += wrapped(0, l + j) + wrapped(1, l + j - c);
    psi[static_cast<std::size_t>(m - 1)] = 2.0 * (r.LAE / 1000.0) * sum;
  }
  SmFourier f1 = sm_fourier(S, psi.data(), 1);
  r.psi_amplitude = static_cast<float>(f1.c[0] * t / a * r.PPZ);
  // With hold_voltage_angle set, the prescribed angle stays and only the magnitude follows the
  // solution.
  if (r.hold_voltage_angle == 0) r.voltage_angle = static_cast<float>(shifted(f1.phase[0]));
  r.emf_rms = static_cast<float>(r.psi_amplitude * w / std::sqrt(2.0));
  if (f1.c[0] > 0.0 && S > 0) {
    std::vector<float> e(static_cast<std::size_t>(S));
    for (int p = 1; p <= S; ++p)
      e[static_cast<std::size_t>(p - 1)] = static_cast<float>(w * r.psi_amplitude * std::cos(2.0 * kPi * p / S));
    voltage_turbo(state().io.file_units->result_unit, e, r.field_current, S);
  }
  for (int k = 1; k <= S; ++k) {
    r.harm_voltage[static_cast<std::size_t>(k - 1)] = static_cast<float>(w * t / a * f1.c[static_cast<std::size_t>(k - 1)] * r.PPZ);
    r.harm_voltage_phase[static_cast<std::size_t>(k - 1)] = static_cast<float>(shifted(f1.phase[static_cast<std::size_t>(k - 1)]));
  }
  // Pass 2: the strand currents (windings 1..ANZS, then the excitation winding).
  const int ns = std::clamp(r.ANZS, 0, model::kSmMaxStrands);
  std::vector<double> cur(static_cast<std::size_t>(ns) + 1, 0.0);
  for (int wb = 1; wb <= ns + 1; ++wb) {
    double flux = 0.0, current = 0.0;
    region_flux(kRegionWinding, wb, flux, current);
    cur[static_cast<std::size_t>(wb - 1)] = current;
    r.strand_currents[static_cast<std::size_t>(wb - 1)] = static_cast<float>(current);
  }
  SmFourier f2 = sm_fourier(ns, cur.data(), 2);
  // a / t inverts the t / a used for psi_amplitude.
  r.current_peak = t != 0.0 ? static_cast<float>(a * f2.c[0] / t) : 0.0f;
  r.current_rms = static_cast<float>(r.current_peak / std::sqrt(2.0));
  if (r.hold_current_phase == 0) {
    // Each slot step adds 2 pi / NNS, 7.5 degrees for NNS = 48.
    const double g = r.NNS != 0 ? 2.0 * kPi / r.NNS : 1.0;
    r.current_phase = static_cast<float>(g * position + shifted(f2.phase[0]));
  }
  {
    const int wb = winding_of(r.strand_se_keys[6][0]);
    double flux = 0.0, current = 0.0;
    if (wb > 0) region_flux(kRegionWinding, wb, flux, current);
    r.field_flux_voltage = static_cast<float>(r.PPZ * (w * 2.0 * flux) * r.LAE / 1000.0);
  }
  r.winding_field_current = r.strand_currents[static_cast<std::size_t>(ns)];
  // Pass 3: the rotor MMF staircase.
  std::vector<double> P(122, 0.0), M(122, 0.0);
  // K counts the entered kinds and the loop then takes the first K, so they have to stand at the
  // front of the table without gaps.
  int K = r.rotor_slot_entered[0] ? 1 : 0;
  for (int j = 1; j < model::kSmSlotKinds; ++j) K += r.rotor_slot_entered[static_cast<std::size_t>(j)] ? 1 : 0;
  double g = 0.0;
  int fcount = 0;
  for (int j = 0; j < K; ++j) {
    // Added even for a kind without slots. After a kind's last slot g already stands one
    // rotor_slot_step_same further, and the next kind counts from there.
    g += r.rotor_slot_step_prev[static_cast<std::size_t>(j)];
    if (r.rotor_slot_count_same[static_cast<std::size_t>(j)] <= 0) continue;
    double v = 0.0;
    for (int p = 0; p < model::kSmSlotParts; ++p) v += r.rotor_slot_conductors[static_cast<std::size_t>(j)][static_cast<std::size_t>(p)];
    // At most 60 slots, because mirroring doubles them to 120 and P and M end at index 121.
    for (int s = 0; s < r.rotor_slot_count_same[static_cast<std::size_t>(j)] && fcount < 60; ++s) {
      ++fcount;
      P[static_cast<std::size_t>(fcount)] = g;
      M[static_cast<std::size_t>(fcount)] = M[static_cast<std::size_t>(fcount - 1)] + v;
      g += r.rotor_slot_step_same[static_cast<std::size_t>(j)];
    }
  }
  const int F = fcount;
  const double Z = r.PPZ > 0 ? r.RNZID / (2.0 * r.PPZ) : 0.0;
  for (int k = 1; k <= F; ++k) {
    // The second half mirrors the slots within Z and climbs by their conductors in reverse order.
    // Slots at 3 and 4 with 8 and 10 conductors and Z = 16 give P = 3, 4, 12, 13 and M = 8, 18,
    // 28, 36.
    P[static_cast<std::size_t>(F + k)] = Z - P[static_cast<std::size_t>(F + 1 - k)];
    M[static_cast<std::size_t>(F + k)] = M[static_cast<std::size_t>(F + k - 1)] +
                                         M[static_cast<std::size_t>(F + 1 - k)] - M[static_cast<std::size_t>(F - k)];
  }
  for (int k = 2 * F + 1; k <= 120; ++k) M[static_cast<std::size_t>(k)] = M[static_cast<std::size_t>(2 * F)];
  r.rotor_slot_number = static_cast<std::int32_t>(std::lround(r.RNZID));
  const int H = r.PPZ > 0 ? std::min(r.rotor_slot_number / (2 * r.PPZ), kSmFourierTerms) : 0;
  std::vector<double> y(static_cast<std::size_t>(std::max(H, 1)), 0.0);
  for (int i = 1; i <= H; ++i) {
    double v = 0.0;
    // Position i takes the level left by the slots before it; a slot exactly at i does not count
    // yet. In the example y is 0 up to i = 3, 8 at 4, 18 from 5 to 12, 28 at 13 and 36 after that.
    if (i > P[1]) {
      v = M[119];
      for (int k = 1; k < 2 * F && k < 119; ++k)
        if (P[static_cast<std::size_t>(k)] < i && i <= P[static_cast<std::size_t>(k + 1)]) {
          v = M[static_cast<std::size_t>(k)];
          break;
        }
      if (2 * F >= 1 && i > P[static_cast<std::size_t>(2 * F)]) v = M[static_cast<std::size_t>(2 * F)];
    }
    y[static_cast<std::size_t>(i - 1)] = v;
  }
  if (H > 0) {
    // Taking off half the end level centres the staircase, here to -18..18, so that the
    // antiperiodic continuation carries on from the last value without a jump.
    const double half = y[static_cast<std::size_t>(H - 1)] / 2.0;
    for (double& v : y) v -= half;
  }
  SmFourier f3 = sm_fourier(H, y.data(), 1);
  const double kw1 = r.winding_factors[0];
  r.field_current_referred = kw1 != 0.0 && t != 0.0
                                 ? static_cast<float>(r.winding_field_current * f3.c[0] / std::sqrt(2.0) / kw1 / t)
                                 : 0.0f;
  // Has to come last: it works on the voltage_angle, emf_rms and current_rms written above.
  sm_phasor_diagram();
}

void sm_set_flux_drive(int position) {
  model::SmModelCommon& r = model::sm();
  using sm_run_steps_detail::kPi;
  const int den = 2 * r.PPZ * r.ANZS;
  const int d = den == 0 ? 1 : 4 * r.NNS / den;
  const double t = r.turns_factor;
  double h = 0.0;
  // h inverts the way from flux to emf_rms in sm_eval_terminal; 4 pi joins the 2 pi of w with the
  // 2 in psi. If a divisor is zero, h stays 0 and zero flux is prescribed.
  if (t != 0.0 && r.LAE != 0.0f && r.FN != 0.0f && r.PPZ != 0)
    h = std::sqrt(2.0) / (4.0 * kPi * r.FN) * d / t * (1000.0 / r.LAE) / r.PPZ;
  const double Vs = r.stator_voltage_run, delta = r.voltage_angle;
  // The sine equals cos(delta - 2 pi s / 3): for delta = 0 the strands get 1, -0.5 and -0.5 times
  // h * Vs, which sum to zero.
  for (int s = 0; s < 3; ++s)
    r.strand_flux[static_cast<std::size_t>(s)][0] =
        static_cast<float>(std::sin(kPi / 2.0 - delta + s * 2.0 * kPi / 3.0) * h * Vs);
  std::array<int, model::kSmStrands> drive;
  drive.fill(model::kSmDriveCurrent);
  drive[0] = drive[1] = drive[2] = model::kSmDriveFlux;
  model::sm_set_wdg_currents(2, drive, position, 0);
}

}  // namespace quelm::calc
