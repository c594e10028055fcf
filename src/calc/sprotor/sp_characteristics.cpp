#include "calc/sprotor/sp_characteristics.h"

#include <cmath>
#include <string>
#include <vector>

#include "calc/ident/template/ident_wdg_data.h"
#include "calc/sprotor/sp_reactance_runs.h"
#include "calc/sprotor/sp_winding_setup.h"

namespace quelm::calc {

float sp_next_field_current(std::span<const float> x, std::span<const float> y, int k, float d) {
  if (k <= 2) return static_cast<float>(k) * d;
  auto at = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
  auto slope = [&](int i, int j) -> double {
    const double dx = static_cast<double>(at(x, i)) - at(x, j);
    if (dx == 0.0) return std::nan("");
    return (static_cast<double>(at(y, i)) - at(y, j)) / dx;
  };
  double r = 0.0;
  if (k == 3) {
    const double secant = at(x, 1) != 0.0f ? static_cast<double>(at(y, 1)) / at(x, 1) : 0.0;
    r = secant != 0.0 ? slope(2, 1) / secant : std::nan("");
  } else {
    const double before = slope(k - 2, k - 3);
    r = before != 0.0 ? slope(k - 1, k - 2) / before : std::nan("");
  }
  const float last = at(x, k - 1);
  if (!std::isfinite(r) || r <= 0.0) return last + d;
  const float rf = static_cast<float>(r);
  return rf <= 1.0f ? last + rf * d : last + d / rf;
}

std::string sp_curve_step_text(int k, bool no_load) {
  const int shown = k > 31 ? 31 : k;
  return std::to_string(shown) +
         (no_load ? ". calculation for no-load curve" : ". calculation for short circuit curve");
}

namespace sp_characteristics {

// The model for a curve: the rotor turned to the d position (the d axis on the axis of phase
// U, where the no-load voltage and the short-circuit current of the d axis are taken), then
// rewired: the key list refilled from the model in table order. A turn the model refuses
// leaves the rotor where it was: the curve would be that of another axis, so it is not solved
// (false, with its message).
bool rewire(model::SpRotorCommon& sp, std::vector<std::int32_t>& keys, bool no_load) {
  if (turn_rotor_sp_rotor(sp, sp_turn_radius(sp), sp_d_axis_turn(sp)) != 0) {
    sp_run_message(no_load ? "No-load curve: rotor turn refused"
                           : "Short circuit curve: rotor turn refused");
    return false;
  }
  std::vector<std::int32_t> before;
  def_series_wdg_sp_rotor(sp, before);
  calc::all_wdg_keys(keys);
  return true;
}

// One curve: the field current of each point, one solution, the value of the point.
template <class Value>
void curve(model::SpRotorCommon& sp, const SpRunServices& io,
           const std::vector<std::int32_t>& keys, int count, float d, std::span<float> x,
           std::span<float> y, bool no_load, int step1, Value value) {
  const int first_mark = static_cast<int>(0.5f * static_cast<float>(count));
  for (int k = 1; k <= count; ++k) {
    const float ie = sp_next_field_current(x, y, k, d);
    x[static_cast<std::size_t>(k - 1)] = ie;
    if (keys.size() > 1) sp_redefine_winding(keys[1], 1, ie);
    sp_run_message(sp_curve_step_text(k, no_load));
    sp_solve(true);
    float psi = 0.0f, c = 0.0f;
    if (!keys.empty()) sp_winding_flux(keys[0], psi, c);
    y[static_cast<std::size_t>(k - 1)] = value(psi, c);
    if (k == first_mark) sp_progress_step(sp, io, step1);
    if (k == count) sp_progress_step(sp, io, step1 + 1);
  }
  sp_restore_model(io);
}

}  // namespace sp_characteristics

void curves_sp_rotor(model::SpRotorCommon& sp, const SpRunServices& io) {
  namespace spc = sp_characteristics;
  const std::vector<std::int32_t> saved = sp.sp_winding_keys;
  const int saved_count = sp.sp_winding_count;
  const model::SpWorkValues& v = sp.v;
  auto& r = sp.res;
  const int n_noload = std::min(v.LEER_Anz, 40), n_short = std::min(v.KS_Anz, 20);
  if (n_noload > 0) {
    const float d = 4.0f * sp.IE0_start / static_cast<float>(n_noload);
    std::vector<std::int32_t> keys;
    if (spc::rewire(sp, keys, true)) {
      spc::curve(sp, io, keys, n_noload, d, r.ie_noload, r.urd_noload, true, 16,
                 [&](float psi, float) {
                   const float a = static_cast<float>(static_cast<double>(psi) * v.LI /
                                                      1.4142135381698608);
                   const float b = (2.0f * static_cast<float>(v.P)) * a / sp.sp_poles_modelled_real *
                                   0.5f;
                   return static_cast<float>(
                       static_cast<double>(static_cast<float>((b + b) * 3.1415927f)) * v.F1 *
                       1.7320508f);
                 });
    } else {
      r.ie_noload.fill(0.0f);
      r.urd_noload.fill(0.0f);
    }
  }
  if (n_short > 0) {
    const float d = static_cast<float>(v.IE_KS / n_short);
    std::vector<std::int32_t> keys;
    if (spc::rewire(sp, keys, false)) {
      if (!keys.empty()) sp_redefine_winding(keys[0], 2, 0.0f);
      spc::curve(sp, io, keys, n_short, d, r.ie_shortcircuit, r.i1k_shortcircuit, false, 18,
                 [](float, float c) { return std::fabs(c * 4.0f / 4.2426405f); });
    } else {
      r.ie_shortcircuit.fill(0.0f);
      r.i1k_shortcircuit.fill(0.0f);
    }
  }
  sp.sp_winding_keys = saved;
  sp.sp_winding_count = saved_count;
}

}  // namespace quelm::calc
