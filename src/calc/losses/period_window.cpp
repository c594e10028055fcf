#include "calc/losses/period_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "calc/multi/multi_ctrl.h"

namespace quelm::calc {

namespace {

int window_nint(double v) { return static_cast<int>(std::lround(v)); }

// Cuts the samples at the position `cut` (x[0] <= cut < x[n - 1] expected): the first sample
// u beyond it, searched from the end, takes the values interpolated at the cut and ends the
// samples. Nothing happens when the first sample already lies beyond the cut.
void window_cut_at(std::span<float> x, std::span<float> c1, std::span<float> c2, int& n, float cut) {
  for (int u = n - 1; u >= 1; --u) {
    const auto a = static_cast<std::size_t>(u - 1), b = static_cast<std::size_t>(u);
    if (x[a] <= cut && cut < x[b]) {
      const float f = (cut - x[a]) / (x[b] - x[a]);
      c1[b] = c1[a] + (c1[b] - c1[a]) * f;
      c2[b] = c2[a] + (c2[b] - c2[a]) * f;
      x[b] = cut;
      n = u + 1;
      return;
    }
  }
}

}  // namespace

PeriodWindow calc_period_window(std::span<float> x, std::span<float> c1, std::span<float> c2,
                                int n, float t) {
  PeriodWindow w;
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(c1.size()),
                static_cast<int>(c2.size())});
  LossState& ls = loss_state();
  ls.period_count = 1;
  w.m = std::max(n, 0);
  if (n < 1) return w;
  MultiCtrl& mc = *state().calc.multi_ctrl;
  const MachineParam& mp = *state().base.machine;
  float period = mp.move_period;
  if (control().ctrl_word_block.integer(kWordMoveFlag) == 0) {
    period *= t;
    mc.move_action = kMoveTime;
  }
  const auto at = [](int i) { return static_cast<std::size_t>(i - 1); };  // sample i from 1

  // At most five periods; a little more than one becomes one.
  if (x[at(n)] > 5.0f * period) window_cut_at(x, c1, c2, n, 5.0f * period);
  float end = x[at(n)];
  int count = 1;
  if (end >= 1.05f * period) {
    count = std::max(window_nint(end / period), 1);
  } else if (end > period) {
    window_cut_at(x, c1, c2, n, period);
    end = x[at(n)];
  }

  // Is the curve closed within 2 % of its largest value?
  float min1 = c1[0], max1 = c1[0], min2 = c2[0], max2 = c2[0];
  for (int i = 1; i <= n; ++i) {
    min1 = std::min(min1, c1[at(i)]);
    max1 = std::max(max1, c1[at(i)]);
    min2 = std::min(min2, c2[at(i)]);
    max2 = std::max(max2, c2[at(i)]);
  }
  const float tol1 = 0.02f * std::max(std::fabs(min1), max1);
  const float tol2 = 0.02f * std::max(std::fabs(min2), max2);
  const bool closed =
      std::fabs(c1[at(n)] - c1[0]) <= tol1 && std::fabs(c2[at(n)] - c2[0]) <= tol2;
  if (!closed) {
    // The end in the last half of the samples where the start of the curve repeats best.
    const int h = window_nint(n * 0.5);
    const int low = std::max(n - h, 1);
    std::vector<float> d(static_cast<std::size_t>(n) + 1, 0.0f);
    float dmin = 0.0f, dmax = 0.0f;
    for (int k = n; k >= low; --k) {
      const float v = std::hypot(c1[at(k)] - c1[0], c2[at(k)] - c2[0]);
      d[static_cast<std::size_t>(k)] = v;
      if (k == n) {
        dmin = dmax = v;
      } else {
        dmin = std::min(dmin, v);
        dmax = std::max(dmax, v);
      }
    }
    if (h >= 1) {
      const float threshold = dmin + 0.2f * dmax;
      double best = 1e9;
      int best_end = n;
      for (int j = 1; j <= h; ++j) {
        const int e = n - j;
        if (e < 1) break;
        if (!(d[static_cast<std::size_t>(e)] < threshold && max1 > min1 && max2 > min2)) continue;
        double s = 0.0;
        for (int i = 0; i <= j; ++i) {
          const double u1 = (c1[at(1 + i)] - c1[at(e + i)]) / (max1 - min1);
          const double u2 = (c2[at(1 + i)] - c2[at(e + i)]) / (max2 - min2);
          s += u1 * u1 + u2 * u2;
        }
        const double r = std::sqrt(s / (j + 1));
        if (r < best) {
          best = r;
          best_end = e;
        }
      }
      n = best_end;
      end = x[at(n)];
    }
  }
  if (end > period) count = std::max(window_nint(end / period), 1);
  ls.period_count = count;

  const float length = end - x[0];
  if (!(length > 0.0f)) {
    w.ratio = 1.0f;
  } else if (mc.move_action == kMoveRotation && mp.num_pol_pair > 0) {
    w.ratio = 360.0f / (length * static_cast<float>(mp.num_pol_pair)) * static_cast<float>(count);
  } else {
    w.ratio = period / length * static_cast<float>(count);
  }
  w.m = n;
  return w;
}

}  // namespace quelm::calc
