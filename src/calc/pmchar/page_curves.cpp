// Curve work of the PM machine result pages.
#include "calc/pmchar/page_curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/text_helpers.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/curve_utilities.h"
#include "io/units/fortran_io.h"
#include "model/runs/multi_wdg_tab.h"

namespace quelm::calc {

// The halfway case rounds up before the clamp: m = 5 gives 1.5 and so 2 orders, m = 101 gives
// 49.5, rounds to 50 and is held at 49. An m of 0 or 1 ends at 0 orders.
int page_orders(int m) {
  return std::clamp(static_cast<int>(std::lround(m / 2.0 - 1.0)), 0, kPageMaxOrders);
}

// Values from -0.001 up to 0 pass with their sign, so the result can be very slightly negative.
float rectified_abs(float v) { return v < -0.001f ? -v : v; }

void slope_curve(std::span<const float> pos, std::span<const float> y, int n, float c,
                 std::span<float> u) {
  // Without this return an n of 0 would make the end writes below index before the span; u is then
  // left as it was.
  if (n < 1) return;
  const auto at = [](std::span<const float> v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
  // The end points lack a neighbour on one side, so the loop skips them; with n = 1 or 2 it does
  // not run and u holds only zeros.
  for (int i = 2; i <= n - 1; ++i)
    u[static_cast<std::size_t>(i - 1)] = static_cast<float>(
        c * calc_curr_slope(at(pos, i - 1), at(pos, i), at(pos, i + 1), at(y, i - 1), at(y, i),
                            at(y, i + 1), at(pos, i)));
  u[0] = 0.0f;
  u[static_cast<std::size_t>(n - 1)] = 0.0f;
}

int analyse_period(std::span<const float> x, std::span<const float> y, int n, float period,
                   int orders, float& mean, std::span<float> a, std::span<float> b,
                   std::span<float> amp) {
  // Both spans must hold at least n values. The search works on these copies and on `count`, and
  // the Fourier step takes `count` as the search leaves it, not n.
  std::vector<float> xc(x.begin(), x.begin() + n), yc(y.begin(), y.begin() + n);
  int count = n, cut = n;
  calc_multi_search(xc, yc, count, cut, period);
  four_coeff(count, orders, kFourWholePeriod, xc, yc, mean, a, b, amp);
  return orders;
}

void differentiate_harmonics(std::span<float> a, std::span<float> b, std::span<float> amp,
                             int orders, float h) {
  for (int k = 1; k <= orders; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    // Both new coefficients are formed before either is stored, because each needs the other's old
    // value. For k = 2, h = 1, a = 3, b = 4 they become 8 and -6, amplitude 10. The mean's cell
    // amp[0] is not touched, so amp needs orders + 1 cells.
    const float ak = static_cast<float>(k) * h * b[i];
    const float bk = -static_cast<float>(k) * h * a[i];
    a[i] = ak;
    b[i] = bk;
    amp[static_cast<std::size_t>(k)] = std::sqrt(ak * ak + bk * bk);
  }
}

void synthesize(std::span<float> out, std::span<const float> x, int n, float period, float mean,
                std::span<const float> a, std::span<const float> b, int orders) {
  std::vector<float> xc(x.begin(), x.begin() + n);
  four_synth(out, xc, period, n, mean, a, b, orders);
}

std::string parallel_text(float parallel, std::string_view many, std::string_view none) {
  // The rounded value decides: 1.4 counts as one circuit and gives `none`, 1.6 gives " 2" followed
  // by `many`.
  const int a = static_cast<int>(std::lround(parallel));
  if (a > 1) return io::fmt_string("(I2)", a) + std::string(many);
  return std::string(none);
}

std::string noload_subtitle(float skew_angle, int skew_count, float length, bool translation,
                            bool axisymmetric) {
  std::string s = "Skew-angle:" + io::fmt_string("( F5.2 )", skew_angle);
  if (!translation)
    s += skew_count > 99 ? " [Dgr]; Skew-steps:    " : " [Dgr]; Skew-sections:  ";
  else
    s += skew_count > 99 ? " [mm] ;Sk-steps:        " : " [mm] ;Sk-sects:        ";
  // The text so far is 39 or 40 characters long depending on the wording; the padding makes the
  // count start on column 41 in each case.
  s = blank_pad(s, 40) + io::fmt_string("( I3 )", skew_count);
  if (!axisymmetric)
    s += " ;Length:" + io::fmt_string("( I4 )", static_cast<int>(std::lround(length))) + "  [mm]";
  return blank_pad(s, 80);
}

std::string load_subtitle(float angle, float skew_angle, int skew_count, float length,
                          bool translation, bool axisymmetric) {
  std::string s(80, ' ');
  // Columns count from 1. The text overwrites as many characters as it has, so the line stays 80
  // long as long as each piece ends within it.
  const auto put = [&s](int column, const std::string& text) {
    s.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  };
  put(1, "Angle I-Up:");
  put(12, io::fmt_string("( F7.2)", angle));
  if (translation) put(18, " [mm] ;Sk-angle:");
  else put(19, "[Dgr];Sk-angle:");
  put(34, io::fmt_string("( F5.2)", skew_angle));
  put(39, translation ? "[mm] ;Sk-sects: " : "[Dgr]; Sk-sects:");
  put(55, io::fmt_string("( I3 )", skew_count));
  if (!axisymmetric) {
    put(60, ";Length:");
    put(68, io::fmt_string("( I4 )", static_cast<int>(std::lround(length))));
    put(72, "[mm]");
  }
  return s;
}

float block_commutation(float v, float phi) {
  // One turn at most is added or taken off, so phi must lie within -360 to 720: -100 becomes 260
  // and the voltage is negated.
  if (phi < 0.0f) phi += 360.0f;
  else if (phi > 360.0f) phi -= 360.0f;
  const float w = kBlockCommutationWidth;
  // The bounds are open: exactly 15 or 165 degrees keeps v, exactly 195 or 345 gives -v.
  if ((phi > -w && phi < w) || (phi > 180.0f - w && phi < 180.0f + w) ||
      (phi > 360.0f - w && phi < 360.0f + w))
    return 0.0f;
  if (phi >= 180.0f + w && phi <= 360.0f - w) return -v;
  return v;
}

float commutated_sum_divisor(int parallel_flag, float parallel) {
  // The result is never below 1, so the caller can divide by it even when `parallel` is 0.
  return parallel_flag != 0 && parallel > 1.0f ? parallel : 1.0f;
}

float current_offset_factor(int cur_control, int j) {
  if (cur_control != kShapeCommutation) return 1.0f;
  // Windings count from 1: j = 1, 4, 7 are raised by 0.8 %, j = 2, 5, 8 lowered by as much, j = 3,
  // 6, 9 unchanged.
  return j % 3 == 1 ? 1.008f : (j % 3 == 2 ? 0.992f : 1.0f);
}

std::string page_title(std::string_view text) { return blank_pad(text, 40); }

}  // namespace quelm::calc
