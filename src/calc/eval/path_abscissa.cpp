#include "calc/eval/path_abscissa.h"

#include <algorithm>
#include <cmath>

#include "base/control_state.h"
#include "base/numbers.h"
#include "calc/eval/eval_plot_store.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::calc {

namespace path_abscissa {

void polar_of(const std::array<float, 2>& p, float& r, float& phi) {
  model::cart_to_pol(p[0], p[1], r, phi);
}

// L snapped to a whole number within 0.01 of it; never to 0, so that a short path in metres
// keeps its length.
float snapped(float length) {
  const float up = std::ceil(length), down = std::floor(length);
  if (up - length < 0.01f && up > 0.0f) return up;
  if (length - down < 0.01f && down > 0.0f) return down;
  return length;
}

}  // namespace path_abscissa

void calc_path_abscissa(float& rmax, int& unit) {
  using namespace path_abscissa;
  EvalPlotStore& s = eval_plots().store;
  const auto slot = static_cast<std::size_t>(std::clamp(s.current_slot, 1, kPlotSlots));
  const int start = std::max(s.current_start, 0);
  const int n = std::min(s.count[slot][0], kPlotPoints - start);
  const bool polar = control().coord_system == kCoordPolar;
  rmax = 0.0f;
  unit = 0;
  auto P = [&](int i) -> const std::array<float, 2>& {
    return s.path[static_cast<std::size_t>(start + i)];
  };
  auto at = [&](int i) { return static_cast<std::size_t>(start + i); };
  if (n < 1) return;
  s.x[at(1)] = {0.0f, 0.0f};
  if (n < 2) return;
  float r1 = 0, phi1 = 0, rn = 0, phin = 0;
  polar_of(P(1), r1, phi1);
  polar_of(P(n), rn, phin);
  if (phi1 < 0.0f) phi1 += kTwoPi;
  if (phin < 0.0f) phin += kTwoPi;
  float dphi = phin - phi1;
  const float rmean = (r1 + rn) / 2.0f;
  if (std::fabs(dphi) < 1e-4f && std::fabs(r1 - rn) < 0.03f * rmean) dphi = kTwoPi;
  if (polar) {
    unit = 1;
    if (std::fabs(r1 - rmean) > 0.05f * rmean && std::fabs(dphi) < 0.31415927f) unit = 0;
  }
  s.radius[at(1)] = polar ? std::array<float, 2>{r1, r1} : std::array<float, 2>{0.0f, 0.0f};
  float along = 0.0f;
  for (int i = 2; i <= n; ++i) {
    float step = std::hypot(P(i)[0] - P(i - 1)[0], P(i)[1] - P(i - 1)[1]);
    if (polar) {
      float ra = 0, pa = 0, rb = 0, pb = 0;
      polar_of(P(i - 1), ra, pa);
      polar_of(P(i), rb, pb);
      rmax = std::max(rmax, ra);
      std::array<float, 2> angles{pa, pb};
      model::unwrap_angles(angles);
      if (unit == 1) step = std::fabs(angles[1] - angles[0]) * kRadToDegF;
      s.radius[at(i)] = {ra, rb};
    } else {
      s.radius[at(i)] = {0.0f, 0.0f};
    }
    along += step;
    s.x[at(i)] = {along, along};
  }
  if (polar && dphi >= kTwoPi) s.radius[at(n)] = s.radius[at(1)];
  if (!polar) rmax = 0.0f;
}

void resample_equidist(std::span<float> x_work, std::span<float> v_work,
                       std::span<float> r_work, int& n_out) {
  using namespace path_abscissa;
  EvalPlotStore& s = eval_plots().store;
  const auto slot = static_cast<std::size_t>(std::clamp(s.current_slot, 1, kPlotSlots));
  const int start = std::max(s.current_start, 0);
  const int capacity =
      static_cast<int>(std::min({x_work.size(), v_work.size(), r_work.size()}));
  const bool polar = control().coord_system == kCoordPolar;
  for (std::size_t c = 0; c < 2; ++c) {
    if (s.code[slot][c] == kQtyNotDrawn || s.smoothing[slot][c] != 1) continue;
    const int n = std::min(s.count[slot][c], kPlotPoints - start);
    if (n < 3) return;
    auto X = [&](int i) -> float& { return s.x[static_cast<std::size_t>(start + i)][c]; };
    auto V = [&](int i) -> float& { return s.y[static_cast<std::size_t>(start + i)][c]; };
    auto R = [&](int i) -> float& { return s.radius[static_cast<std::size_t>(start + i)][c]; };
    const float v_first = V(1), v_last = V(n), r_first = R(1), r_last = R(n);
    for (int i = 1; i < n; ++i)
      if (X(i) == X(i + 1)) V(i) = V(i + 1) = (V(i) + V(i + 1)) / 2.0f;
    const float x1 = X(1), xn = X(n);
    const float threshold = (xn - x1) / static_cast<float>(n) / 1000.0f;
    float length = 0.0f;
    int steps = 0;
    for (int i = 1; i < n; ++i) {
      const float d = X(i + 1) - X(i);
      if (d > threshold) {
        length += d;
        ++steps;
      }
    }
    length = snapped(length);
    const float h = steps > 0 ? 2.0f * length / static_cast<float>(steps) : 0.0f;
    if (h < 1e-6f || capacity < 3) {
      n_out = 0;
      return;
    }
    int m = 0;
    auto put = [&](float x, float v, float r) {
      x_work[static_cast<std::size_t>(m)] = x;
      v_work[static_cast<std::size_t>(m)] = v;
      r_work[static_cast<std::size_t>(m)] = r;
      ++m;
    };
    put(x1, v_first, r_first);
    int i = 2;
    const int room = std::min(capacity, kSlotPoints) - 2;
    for (float xp = x1 + h; xp < xn - h / 2.0f && m < room; xp += h) {
      while (i < n && !(X(i - 1) <= xp && xp < X(i) && X(i - 1) != X(i))) ++i;
      const float t = X(i) != X(i - 1) ? (xp - X(i - 1)) / (X(i) - X(i - 1)) : 0.0f;
      put(xp, V(i - 1) + t * (V(i) - V(i - 1)), R(i - 1) + t * (R(i) - R(i - 1)));
    }
    put(xn, v_last, r_last);
    if (polar && x_work[static_cast<std::size_t>(m - 1)] > 359.0f &&
        x_work[static_cast<std::size_t>(m - 1)] < 361.0f) {
      const float mean = (v_first + v_last) / 2.0f;
      x_work[static_cast<std::size_t>(m - 1)] = 360.0f;
      v_work[0] = v_work[static_cast<std::size_t>(m - 1)] = mean;
      r_work[static_cast<std::size_t>(m - 1)] = r_work[0];
    }
    for (int j = 1; j <= m; ++j) {
      const auto u = static_cast<std::size_t>(j - 1);
      X(j) = x_work[u];
      V(j) = v_work[u];
      R(j) = r_work[u];
    }
    s.count[slot][c] = m;
    n_out = m;
  }
}

}  // namespace quelm::calc
