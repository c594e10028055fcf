#include "calc/losses/period_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_run.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_ctrl.h"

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

// The movement period in the unit of the samples: times `t` when the movement is in time.
float window_period(float t) {
  const float period = state().base.machine->move_period;
  return control().ctrl_word_block.integer(kWordMoveFlag) == 0 ? period * t : period;
}

// The two ends of the half period as a repeat and as a turn of the sign, over both components:
// the squared mismatch of the end value with the start value (or its negative) and of the
// slope at the end with the slope at the start (or its negative), the slopes as changes over
// the first step; all in units of `scale`.
struct EndMismatch {
  double repeat = 0.0, turn = 0.0;
};
void add_end_mismatch(std::span<const float> x, std::span<const float> c, int m, float end_x,
                      float end_c, double scale, EndMismatch& e) {
  const auto before = static_cast<std::size_t>(m - 2);
  const double step = x[1] - x[0];
  const double s0 = (c[1] - c[0]) / scale;
  const double gap = end_x - x[before];
  const double s1 = gap > 0.0 ? (end_c - c[before]) * step / gap / scale : s0;
  const double v0 = c[0] / scale, v1 = end_c / scale;
  e.repeat += (v1 - v0) * (v1 - v0) + (s1 - s0) * (s1 - s0);
  e.turn += (v1 + v0) * (v1 + v0) + (s1 + s0) * (s1 + s0);
}

// The largest magnitude of the first m samples of both components and of their end values.
double end_scale(std::span<const float> c1, std::span<const float> c2, int m, float end_1,
                 float end_2) {
  double top = std::max(std::fabs(end_1), std::fabs(end_2));
  for (int i = 0; i < m; ++i) {
    const auto k = static_cast<std::size_t>(i);
    top = std::max({top, static_cast<double>(std::fabs(c1[k])),
                    static_cast<double>(std::fabs(c2[k]))});
  }
  return top;
}

}  // namespace

int extend_half_period(std::span<float> x, std::span<float> c1, std::span<float> c2, int n,
                       float t) {
  const int room = std::min({static_cast<int>(x.size()), static_cast<int>(c1.size()),
                             static_cast<int>(c2.size())});
  n = std::min(n, room);
  if (n < 3) return std::max(n, 0);
  const float period = window_period(t);
  const float length = x[static_cast<std::size_t>(n - 1)] - x[0];
  if (!(period > 0.0f) || length < 0.45f * period || length >= 0.95f * period) return n;
  if (!(x[1] > x[0])) return n;
  // The end of the half period: the last sample, or the value interpolated at the half.
  const float half = x[0] + 0.5f * period;
  int m = n;
  float end_x = x[static_cast<std::size_t>(n - 1)];
  float end_1 = c1[static_cast<std::size_t>(n - 1)], end_2 = c2[static_cast<std::size_t>(n - 1)];
  if (end_x > half) {
    m = 2;
    while (m < n && x[static_cast<std::size_t>(m - 1)] <= half) ++m;
    const auto a = static_cast<std::size_t>(m - 2), b = static_cast<std::size_t>(m - 1);
    const float f = (half - x[a]) / (x[b] - x[a]);
    end_1 = c1[a] + (c1[b] - c1[a]) * f;
    end_2 = c2[a] + (c2[b] - c2[a]) * f;
    end_x = half;
    if (x[a] >= half) {  // a sample stands at the half itself
      --m;
      end_1 = c1[a];
      end_2 = c2[a];
    }
  }
  if (m < 3 || 2 * m - 1 > room) return n;
  const double scale = end_scale(c1, c2, m, end_1, end_2);
  if (!(scale > 0.0)) return n;
  EndMismatch e;
  add_end_mismatch(x, c1, m, end_x, end_1, scale, e);
  add_end_mismatch(x, c2, m, end_x, end_2, scale, e);
  if (!(e.turn < e.repeat)) return n;

  const auto last = static_cast<std::size_t>(m - 1);
  x[last] = end_x;
  c1[last] = end_1;
  c2[last] = end_2;
  for (std::size_t j = 1; j <= last; ++j) {
    x[last + j] = x[last] + (x[j] - x[0]);
    c1[last + j] = c1[0] + c1[last] - c1[j];
    c2[last + j] = c2[0] + c2[last] - c2[j];
  }
  return 2 * m - 1;
}

PeriodWindow calc_period_window(std::span<float> x, std::span<float> c1, std::span<float> c2,
                                int n, float t, int* periods) {
  PeriodWindow w;
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(c1.size()),
                static_cast<int>(c2.size())});
  int& period_count = periods != nullptr ? *periods : loss_state().period_count;
  period_count = 1;
  w.m = std::max(n, 0);
  if (n < 1) return w;
  const MultiCtrl& mc = *state().calc.multi_ctrl;
  const MachineParam& mp = *state().base.machine;
  const float period = window_period(t);
  if (control().ctrl_word_block.integer(kWordMoveFlag) == 0 && periods == nullptr)
    state().calc.multi_ctrl->move_action = kMoveTime;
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
  period_count = count;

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
