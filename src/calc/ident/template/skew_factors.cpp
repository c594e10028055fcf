/*
 * Applies skew to a harmonic series, by a factor on the amplitudes for continuous skew or by
 * averaging one phasor per section, and can list the result on a unit. The shorter overload takes
 * the skew from the shared machine data, turns its degrees into radians and hands over to the full
 * one. Harmonic k stands at index k - 1.
 */
#include "calc/ident/template/skew_factors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "io/units/fortran_io.h"
#include "model/geometry/angle_turns.h"

namespace quelm::calc {

namespace skew_factors_detail {

void list_skew_series(int unit, const char* title, const std::vector<float>& v) {
  io::write_fmt(unit, "(A)", std::string(" ") + title);
  std::string line;
  for (const float x : v) line += io::fmt_string("(E16.9, A)", x, " ");
  io::write_fmt(unit, "(A)", line);
}

}  // namespace skew_factors_detail

void calc_skew_vals(int nh, std::span<const float> cn, std::span<const float> phin,
                    float skew_angle, int sections, std::vector<float>& cns,
                    std::vector<float>& phins, int unit) {
  const int n = std::clamp(nh, 0, static_cast<int>(std::min(cn.size(), phin.size())));
  // The inputs must not view these two vectors, which are reset here before cn and phin are read.
  cns.assign(static_cast<std::size_t>(n), 0.0f);
  phins.assign(static_cast<std::size_t>(n), 0.0f);
  const double a = skew_angle;
  for (int k = 1; k <= n; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (sections <= 0) {
      if (a > kNoSkewAngle) {
        const double ka = k * a;
        // The limit above keeps ka away from zero; k = 1 and a = pi/3 give the factor 2 sin(pi/6)
        // / (pi/3), about 0.955.
        cns[i] = static_cast<float>(2.0 * std::sin(ka / 2.0) * cn[i] / ka);
      } else {
        cns[i] = cn[i];
      }
      phins[i] = phin[i];
      continue;
    }
    // The section phasors added as polar vectors, starting with that of section 0.
    float radius = 0.0f, angle = 0.0f;
    for (int s = 0; s < sections; ++s) {
      // A single section is its own case because sections - 1 would be a zero divisor; three
      // sections over a = 0.2 sit at -0.1, 0 and 0.1.
      const double offset = sections == 1 ? -a / 2.0 : s * a / (sections - 1) - a / 2.0;
      const float phase = static_cast<float>(phin[i] - k * offset);
      if (s == 0) {
        radius = cn[i];
        angle = phase;
      } else {
        model::add_polar(radius, angle, radius, angle, cn[i], phase);
      }
    }
    cns[i] = radius / static_cast<float>(sections);
    phins[i] = angle;
  }
  if (unit > 0) {
    skew_factors_detail::list_skew_series(unit, "CN_SKEW:", cns);
    skew_factors_detail::list_skew_series(unit, "PHIN_SKEW:", phins);
  }
}

void calc_skew_vals(int nh, std::span<const float> cn, std::span<const float> phin,
                    std::vector<float>& cns, std::vector<float>& phins, int unit) {
  const MachineParam& m = *state().base.machine;
  calc_skew_vals(nh, cn, phin, deg_to_rad_f(m.skew_angle), m.nskew, cns, phins, unit);
}

}  // namespace quelm::calc
