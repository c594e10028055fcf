#include "calc/turbo/sm_syn_reactance.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/messages.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::calc {

using model::sm;

namespace sm_syn_reactance {
namespace {

using model::sm;

constexpr float kHalfPi = static_cast<float>(model::kSmPi / 2.0);

// The evaluation after a solution, with both angles free.
void evaluate() {
  sm().hold_current_phase = 0;
  sm().hold_voltage_angle = 0;
  sm_eval_terminal(0);
}

// One solution with every strand current-driven; false when the solution failed.
bool solve_currents(int maxit, float maxcop, int permode) {
  model::sm_set_wdg_currents(2, sm_drive_all(model::kSmDriveCurrent), 0, 0);
  if (sm_calc_field(maxit, maxcop, permode) != 0) return false;
  evaluate();
  return true;
}

// The flux drive of method 1 in the axis of `angle`, solved and evaluated.
bool flux_case(float angle, int maxit, float maxcop, int permode) {
  model::SmModelCommon& r = sm();
  r.field_current = 0.0f;
  r.voltage_angle = angle;
  sm_set_flux_drive(0);
  if (sm_calc_field(maxit, maxcop, permode) != 0) return false;
  evaluate();
  return true;
}

}  // namespace
}  // namespace sm_syn_reactance

void sm_synrea_flux(int option, int axis) {
  using namespace sm_syn_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  r.xd_frozen = r.xqd_frozen = r.xq_frozen = r.xdq_frozen = 0.0f;
  r.xd_nonlin = r.xq_nonlin = 0.0f;
  const bool frozen = option == 1 || option == 3, nonlinear = option == 2 || option == 3;
  const bool d = axis == 1 || axis == 3, q = axis == 2 || axis == 3;
  struct Case {
    bool wanted;
    float angle;
    bool nonlinear;
  };
  const Case cases[] = {{frozen && d, kHalfPi, false}, {frozen && q, 0.0f, false},
                        {nonlinear && d, kHalfPi, true}, {nonlinear && q, 0.0f, true}};
  for (int k = 0; k < 4; ++k) {
    const Case& c = cases[k];
    if (!c.wanted) continue;
    const bool ok = c.nonlinear ? flux_case(c.angle, r.syn_maxit, r.syn_error, 1)
                                : flux_case(c.angle, 1, r.syn_error, 0);
    if (!ok) return;
    const double E = r.emf_rms, I = r.current_rms, f = r.current_phase - r.voltage_angle;
    if (std::fabs(I) <= 0.0) continue;
    switch (k) {
      case 0:
        r.xd_frozen = static_cast<float>(std::fabs(std::cos(f) * E / I));
        r.xqd_frozen = static_cast<float>(std::sin(f) * E / I);
        if (std::fabs(r.xqd_frozen) < 0.01f * r.xd_frozen) r.xqd_frozen = 0.0f;
        break;
      case 1:
        r.xq_frozen = static_cast<float>(std::fabs(std::cos(f) * E / I));
        r.xdq_frozen = static_cast<float>(-std::sin(f) * E / I);
        if (std::fabs(r.xdq_frozen) < 0.01f * r.xq_frozen) r.xdq_frozen = 0.0f;
        break;
      case 2: r.xd_nonlin = static_cast<float>(std::fabs(E / I)); break;
      default: r.xq_nonlin = static_cast<float>(std::fabs(E / I)); break;
    }
  }
}

float sm_synrea_point_current(int j, int n) {
  const model::SmModelCommon& r = sm();
  if (n == 1) return r.syn_setting * r.IFN;
  if (j == 0) return r.IFN / 1000.0f;
  return static_cast<float>(j) / static_cast<float>(n - 1) * r.syn_setting * r.IFN;
}

void synrea_bere2() {
  using namespace sm_syn_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  const int n = std::min(r.syn_count, kSmSynMaxPoints);
  std::vector<float> ik(static_cast<std::size_t>(std::max(n, 0)), 0.0f), u0 = ik;
  int done = n;
  for (int j = 0; j < n && done == n; ++j) {
    r.field_current = sm_synrea_point_current(j, n);
    r.hold_current_phase = r.hold_voltage_angle = 0;
    r.stator_voltage_run = 0.0f;
    r.voltage_angle = kHalfPi;
    sm_set_flux_drive(0);
    if (sm_calc_field(r.syn_maxit, r.syn_error, 1) != 0) {
      done = j;
      break;
    }
    sm_eval_terminal(0);
    ik[static_cast<std::size_t>(j)] = r.current_rms;
  }
  for (int j = 0; j < done; ++j) {
    r.field_current = sm_synrea_point_current(j, n);
    r.stator_current = 0.0f;
    r.voltage_angle = kHalfPi;
    if (!solve_currents(r.syn_maxit, r.syn_error, j == 0 ? 0 : 1)) {
      done = j;
      break;
    }
    u0[static_cast<std::size_t>(j)] = r.emf_rms;
  }
  model::sm_prot_entry("Synchrone reactances, Method 2");
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record("Excit. current[A]  synchrone reactance[pu]");
  for (int j = 0; j < done; ++j) {
    const auto J = static_cast<std::size_t>(j);
    if (!(std::fabs(ik[J]) > model::kSmEps && r.ref_valid && r.ref_impedance != 0.0f)) continue;
    r.xd_curve[J] = u0[J] / ik[J] / r.ref_impedance;
    sm_prot_record(sm_synrea_point_current(j, n), r.xd_curve[J]);
  }
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
}

int sm_synrea_phasor() {
  using namespace sm_syn_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  if (!r.load_values_set) {
    write_mess(" Method 3 needs a load point: run the load calculation first");
    return 1;
  }
  const float kept_v = r.terminal_voltage, kept_i = r.current_rms, kept_angle = r.load_angle_calc,
              kept_phi = r.phase_angle_calc;
  const double th = r.load_angle_calc, phi = r.phase_angle_calc, I = r.current_rms, E = r.emf_rms;
  const double a = model::kSmPi / 2.0 - th, f = I * std::cos(phi - a), g = -I * std::sin(phi - a);
  double h = 0.0;
  r.xq_phasor = 0.0f;
  if (std::fabs(g) > model::kSmEps) {
    r.xq_phasor = static_cast<float>(-std::cos(a) * E / g);
    h = E * std::sin(a) + std::cos(a) * E * f / g;
  }
  r.stator_current = 0.0f;
  r.field_current = r.winding_field_current;
  r.voltage_angle = kHalfPi;
  r.xd_phasor = 0.0f;
  if (solve_currents(1, r.syn_error, 0) && std::fabs(f) > model::kSmEps)
    r.xd_phasor = static_cast<float>((std::cos(th) * r.emf_rms - h) / (-f) + r.xq_phasor);
  r.terminal_voltage = kept_v;
  r.current_rms = kept_i;
  r.load_angle_calc = kept_angle;
  r.phase_angle_calc = kept_phi;
  return 0;
}

void sm_synrea_park(int part) {
  using namespace sm_syn_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  if (part == 0 || part == 1) {  // a stepwise run keeps the parts before
    r.x_dd = r.x_qd = r.x_fd = r.x_df = r.x_qf = r.x_ff = r.x_qq = r.x_dq = r.x_fq = 0.0f;
  }
  auto unit_case = [&](float is, float ifield, float angle) {
    r.stator_current = is;
    r.field_current = ifield;
    r.current_angle = angle;
    return solve_currents(1, r.syn_error, 0);
  };
  auto small = [](float x, float ref) { return 0.01f * std::fabs(ref) > std::fabs(x); };
  if ((part == 0 || part == 1) && unit_case(1.0f, 0.0f, kHalfPi)) {
    r.x_dd = static_cast<float>(std::sin(r.voltage_angle) * r.emf_rms);
    r.x_qd = static_cast<float>(std::cos(r.voltage_angle) * r.emf_rms);
    if (small(r.x_qd, r.x_dd)) r.x_qd = 0.0f;
    r.x_fd = 2.0f / 3.0f * r.field_flux_voltage;
  }
  if ((part == 0 || part == 2) && unit_case(0.0f, 1.0f, 0.0f)) {
    r.x_df = static_cast<float>(std::sin(r.voltage_angle) * r.emf_rms);
    r.x_qf = static_cast<float>(std::cos(r.voltage_angle) * r.emf_rms);
    if (small(r.x_qf, r.x_df)) r.x_qf = 0.0f;
    r.x_ff = r.field_flux_voltage;
  }
  if ((part == 0 || part == 3) && unit_case(1.0f, 0.0f, 0.0f)) {
    r.x_dq = static_cast<float>(std::sin(r.voltage_angle) * r.emf_rms);
    r.x_qq = static_cast<float>(-std::cos(r.voltage_angle) * r.emf_rms);
    if (small(r.x_dq, r.x_qq)) r.x_dq = 0.0f;
    const float x_fq = 2.0f / 3.0f * r.field_flux_voltage;
    r.x_fq = small(x_fq, r.x_qq) ? 0.0f : x_fq;
  }
}

}  // namespace quelm::calc
