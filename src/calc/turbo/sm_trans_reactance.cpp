#include "calc/turbo/sm_trans_reactance.h"

#include <cmath>
#include <string>

#include "base/text_helpers.h"
#include "calc/turbo/sm_run_records.h"
#include "calc/turbo/sm_run_steps.h"
#include "model/turbo/sm_model_common.h"

namespace quelm::calc {

using model::sm;

namespace sm_trans_reactance {
namespace {

using model::sm;

constexpr float kHalfPi = static_cast<float>(model::kSmPi / 2.0);
// sin and cos of 0, 120 and 240 degrees as the 4-byte arithmetic gives them.
constexpr std::array<float, 3> kSine = {0.0f, 0.8660254f, -0.86602545f};
constexpr std::array<float, 3> kCosine = {1.0f, -0.50000006f, -0.4999999f};

std::string text(const std::array<std::string, 5>& texts, int v) {
  return v >= 1 && v <= 4 ? blank_pad(texts[static_cast<std::size_t>(v)], 55) : std::string(55, ' ');
}

// The working values of one value.
struct Run {
  int maxit = 1;
  float maxcop = 0.001f;
  bool failed = false;
  // One solution with the drive kinds; false (and `failed`) when it fails.
  bool solve(const SmDrive& drive) {
    model::sm_set_wdg_currents(2, drive, 0, 0);
    failed = failed || sm_calc_field(maxit, maxcop, 1) != 0;
    return !failed;
  }
  bool solve_flux_drive() {
    sm_set_flux_drive(0);
    failed = failed || sm_calc_field(maxit, maxcop, 1) != 0;
    return !failed;
  }
};

SmDrive stator_flux(int strands) {
  SmDrive d = sm_drive_all(model::kSmDriveCurrent);
  for (int s = 0; s < strands; ++s) d[static_cast<std::size_t>(s)] = model::kSmDriveFlux;
  return d;
}

SmDrive subtransient_drive() {
  const model::SmModelCommon& r = sm();
  SmDrive d = stator_flux(7);
  d[7] = r.SI_K < 0.1f ? model::kSmDriveCurrent : model::kSmDriveFlux;
  d[8] = r.SI_D < 0.1f ? model::kSmDriveCurrent : model::kSmDriveFlux;
  d[9] = model::kSmDriveFlux;
  return d;
}

// The flux linkages of strand m (1-based): reversed, or cleared.
void reverse(int m, bool clear = false) {
  model::SmModelCommon& r = sm();
  auto& f = r.strand_flux[static_cast<std::size_t>(m - 1)];
  const int n = r.strand_sub_count[static_cast<std::size_t>(m - 1)];
  for (int i = 0; i < n && i < model::kSmMarkersPerList; ++i) f[static_cast<std::size_t>(i)] = clear ? 0.0f : -f[static_cast<std::size_t>(i)];
}

void set_stator(float amplitude, const std::array<float, 3>& pattern) {
  for (int k = 0; k < 3; ++k)
    sm().strand_flux[static_cast<std::size_t>(k)][0] = amplitude * pattern[static_cast<std::size_t>(k)];
}

// The d-axis preparatory solution of both kinds.
bool prepare_d(Run& run, float u, double c) {
  model::SmModelCommon& r = sm();
  r.stator_current = 0.0f;
  r.field_current = r.IFO * u;
  set_stator(static_cast<float>(c / r.PPZ * 1000.0 / r.LAE * r.UN * u), kSine);
  r.voltage_angle = kHalfPi;
  r.hold_voltage_angle = 1;
  if (!run.solve(stator_flux(3))) return false;
  sm_phase_fluxes();
  return true;
}

// The q-axis preparatory solution at the voltage angle `angle`.
bool prepare_q(Run& run, float u, float angle) {
  model::SmModelCommon& r = sm();
  r.stator_voltage_run = u * r.UN;
  r.field_current = 0.0f;
  r.voltage_angle = angle;
  if (!run.solve_flux_drive()) return false;
  r.hold_voltage_angle = r.hold_current_phase = 0;
  sm_phase_fluxes();
  sm_eval_terminal(0);
  return true;
}

}  // namespace
}  // namespace sm_trans_reactance

SmTrarValues sm_get_transdaten() {
  const model::SmModelCommon& r = sm();
  SmTrarValues v;
  v.kind = r.trar_kind;
  v.saturation = r.trar_saturation;
  v.axis = r.trar_axis;
  v.no_load_current = r.IFO;
  v.reals[0] = r.trar_voltage;
  v.reals[2] = 100.0f * r.prep_error;
  v.reals[4] = 100.0f * r.react_error;
  v.ints[1] = r.prep_maxit;
  v.ints[3] = r.react_maxit;
  return v;
}

void put_transdaten(const SmTrarValues& v) {
  using namespace sm_trans_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  r.trar_kind = v.kind;
  r.trar_saturation = v.saturation;
  r.trar_axis = v.axis;
  r.trar_voltage = v.reals[0];
  r.prep_maxit = v.ints[1];
  r.prep_error = v.reals[2] / 100.0f;
  r.react_maxit = v.ints[3];
  r.react_error = v.reals[4] / 100.0f;
  model::sm_prot_begin(model::sm_prot_unit());
  sm_prot_record(" ");
  sm_prot_record("Einstellungen zur Rechnung der transienten Reaktanzen:");
  sm_prot_record(" ");
  sm_prot_record(text(r.trar_kind_texts, v.kind));
  sm_prot_record(text(r.trar_saturation_texts, v.saturation));
  sm_prot_record(text(r.trar_axis_texts, v.axis));
  sm_prot_record("Leerlauferregung [A]:", v.no_load_current);
  sm_prot_record(blank_pad("Vorgabe innere Statorspannung", 30), r.trar_voltage);
  sm_prot_record("Vorbereitende Rechnungen:");
  const std::string iterations = blank_pad("  Maximale Anzahl Iterationen der Feldrechnungen", 48);
  const std::string limit = blank_pad("  Obere rel. Genauigkeitsgrenze der Feldrechnungen in %", 55);
  sm_prot_record(iterations, static_cast<std::int32_t>(r.prep_maxit));
  sm_prot_record(limit, v.reals[2]);
  sm_prot_record("Eigentliche Rechnung der Reaktanzen:");
  sm_prot_record(iterations, static_cast<std::int32_t>(r.react_maxit));
  sm_prot_record(limit, v.reals[4]);
  model::sm_prot_end(model::sm_prot_unit(), std::string(60, ' '));
}

void sm_trar_calculate() {
  model::SmModelCommon& r = sm();
  auto saturations = [&r] {
    if (r.trar_saturation == 3) {
      r.trar_saturation = 1;
      sm_trans_axes();
      r.trar_saturation = 2;
      sm_trans_axes();
      r.trar_saturation = 3;
    } else {
      sm_trans_axes();
    }
  };
  if (r.trar_kind == 3) {
    r.trar_kind = 1;
    saturations();
    r.trar_kind = 2;
    saturations();
    r.trar_kind = 3;
  } else {
    saturations();
  }
}

void sm_trans_axes() {
  model::SmModelCommon& r = sm();
  if (r.trar_axis == 3) {
    r.trar_axis = 1;
    sm_trans_reaktanz();
    r.trar_axis = 2;
    sm_trans_reaktanz();
    r.trar_axis = 3;
  } else {
    sm_trans_reaktanz();
  }
}

void sm_trans_reaktanz() {
  using namespace sm_trans_reactance;  // NOLINT(google-build-using-namespace)
  model::SmModelCommon& r = sm();
  sm_phase_fluxes();
  r.field_current = 0.0f;
  const int denominator = 2 * r.PPZ * r.ANZS;
  const int nq = denominator != 0 ? 4 * r.NNS / denominator : 1;
  const double c = std::sqrt(2.0) / (4.0 * model::kSmPi * r.FN) * nq / r.turns_factor;
  const bool transient = r.trar_kind == 1, subtransient = r.trar_kind == 2;
  const bool d = r.trar_axis == 1, q = r.trar_axis == 2;
  if (!(transient || subtransient) || !(d || q)) return;
  const bool unsaturated = r.trar_saturation == 1;
  const float kept_voltage = r.trar_voltage;
  if (unsaturated) r.trar_voltage = 0.001f;
  const float u = r.trar_voltage;
  const int prep_maxit = unsaturated ? 1 : r.prep_maxit;
  const int react_maxit = unsaturated ? 1 : r.react_maxit;
  const double q_scale = (2.0 * r.turns_factor / nq) * (r.LAE / 1000.0);
  Run run;
  bool ok = false;
  auto proper = [&] {
    run.maxit = react_maxit;
    run.maxcop = r.react_error;
    r.stator_current = 0.0f;
    r.field_current = 0.0f;
  };
  if (d) {
    run.maxit = prep_maxit;
    run.maxcop = r.prep_error;
    if (prepare_d(run, u, c)) {
      proper();
      if (transient) {
        r.hold_voltage_angle = 0;
        reverse(7);
        ok = run.solve(stator_flux(7));
      } else {
        for (int m = 7; m <= 10; ++m) reverse(m);
        r.voltage_angle = r.current_angle;
        ok = run.solve(subtransient_drive());
      }
    }
  } else if (transient) {
    run.maxit = r.prep_maxit;
    run.maxcop = r.prep_error;
    if (prepare_q(run, u, 0.0f)) {
      proper();
      r.hold_voltage_angle = 0;
      reverse(7);
      set_stator(static_cast<float>(r.psi_amplitude / q_scale), kCosine);
      ok = run.solve(stator_flux(7));
    }
  } else {
    run.maxit = prep_maxit;
    run.maxcop = r.prep_error;
    if (prepare_q(run, u, 0.0f)) {
      const float psi1 = r.psi_amplitude;
      if (prepare_q(run, u, kHalfPi)) {
        proper();
        r.hold_voltage_angle = 0;
        reverse(7, true);
        for (int m = 8; m <= 10; ++m) reverse(m);
        set_stator(static_cast<float>(psi1 / q_scale), kSine);
        ok = run.solve(subtransient_drive());
      }
    }
  }
  if (ok) {
    sm_eval_terminal(0);
    const float x = r.current_peak > model::kSmEps
                        ? static_cast<float>(std::sqrt(2.0) * r.emf_rms / r.current_peak) : 0.0f;
    const float value = transient && q ? static_cast<float>(std::fabs(std::cos(r.current_phase)) * x)
                                       : 2.0f * x;
    float* target = nullptr;
    if (r.trar_saturation == 1 || r.trar_saturation == 2) {
      const bool sat = r.trar_saturation == 2;
      if (transient) target = d ? (sat ? &r.x_trans_d_sat : &r.x_trans_d_unsat) : (sat ? &r.x_trans_q_sat : &r.x_trans_q_unsat);
      else target = d ? (sat ? &r.x_subtr_d_sat : &r.x_subtr_d_unsat) : (sat ? &r.x_subtr_q_sat : &r.x_subtr_q_unsat);
    }
    if (target != nullptr) *target = value;
  }
  if (unsaturated) r.trar_voltage = kept_voltage;
}

}  // namespace quelm::calc
