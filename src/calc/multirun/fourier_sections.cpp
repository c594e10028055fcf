/*
 * Writes harmonic tables as tab-separated text through Fortran formats, and finds how many samples
 * of two curves make up one period. The two table writers lay their headings into blank lines by
 * column, take the largest amplitude as 100 % and drop the small orders. Both can scale the
 * caller's second amplitude array in place, so a second call on the same array scales it again.
 * The period search works apart from them: it takes the movement period and loss frequency from
 * the program state, may shorten the caller's tables, leaves the period count in the loss state
 * and reports its progress on stdout.
 */
#include "calc/multirun/fourier_sections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/fourier/flux_fourier.h"
#include "calc/fourier/sampled_fourier.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_ctrl.h"
#include "calc/multirun/curve_cut.h"
#include "calc/multirun/skew_slices.h"
#include "model/materials/loss_data.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace {

constexpr const char* kSectionTab = "\t";

// Puts `text` into `line` from column `column` (1-based).
void put_at(std::string& line, std::size_t column, std::string_view text) {
  // Column 0 would wrap to a huge index and so be ignored like any start beyond the line; text
  // running past the end is clipped, so the line keeps its length.
  const std::size_t at = column - 1;
  if (at >= line.size()) return;
  std::copy_n(text.begin(), std::min(text.size(), line.size() - at),
              line.begin() + static_cast<std::ptrdiff_t>(at));
}

// The signed index lets callers ask for i - 1 at order 0 and still get 0 instead of a read outside
// the array.
float entry(std::span<const float> v, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0.0f;
}

// The largest value, from 0; values that are not numbers are skipped.
float largest(std::span<const float> v, int n) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float x = entry(v, i);
    if (!std::isnan(x) && x > m) m = x;
  }
  return m;
}

// The order field by the printed order: I1,2X / I2,1X / I3 / I4.
const char* order_field(int order) {
  // Each variant up to 999 fills three characters, so the tab stays in one column: 7 gives "7  ",
  // 12 gives "12 ", 120 gives "120". Orders from 1000 take four.
  if (order <= 9) return "(I1, 2X, A1, ";
  if (order <= 99) return "(I2, 1X, A1, ";
  if (order <= 999) return "(I3,     A1, ";
  return "(I4,     A1, ";
}

}  // namespace

void file_multi_four_max2(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                          std::string_view title, float fac2, float arm_length,
                          std::string_view label, std::span<const float> cosc,
                          std::span<const float> sinc, int ostep) {
  // The head goes out before the data are checked, so a series without usable values still leaves
  // a section with its headings.
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", "Fourier Analysis: Values > 0.1 % Max-Value ");
  io::write_fmt(unit, "(A)", blank_pad(title, 80) + std::string(20, ' '));
  io::write_fmt(unit, "(A31, A1, I4)", "Total No. Harmonics evaluated: ", kSectionTab, n * ostep);
  std::string head(100, ' ');
  put_at(head, 1, "Harm.    ");
  put_at(head, 10, blank_pad(label, 21));
  put_at(head, 32, "%");
  std::string units(100, ' ');
  put_at(units, 1, "Order");
  if (fac2 > 0.0f) {
    put_at(head, 45, "Voltage Peak");
    put_at(head, 62, "%");
    put_at(head, 74, "cos %");
    put_at(head, 90, "sin %");
    if (arm_length < 1.01f) {
      put_at(units, 46, "[V/z]");
    } else {
      put_at(units, 48, "[V]");
    }
  } else {
    put_at(head, 43, "cos %");
    put_at(head, 59, "sin %");
  }
  io::write_fmt(unit, "(A)", head);
  io::write_fmt(unit, "(A)", units);
  n = std::min(n, static_cast<int>(amp1.size()));
  if (n < 1) return;
  // The scaling comes before the maximum is taken and before the return on a vanishing amp1, so
  // the caller's array is changed even when no row follows. A fac2 of 0 clears it.
  for (int k = 0; k < n && static_cast<std::size_t>(k) < amp2.size(); ++k)
    amp2[static_cast<std::size_t>(k)] *= fac2;
  const float m1 = largest(amp1, n);
  const float m2 = largest(amp2, n);
  if (m1 < 1e-20f) return;
  // Also keeps m2 from being a zero divisor in the percent columns below.
  const bool two = fac2 > 0.0f && m2 > 1e-16f;
  for (int i = 0; i < n; ++i) {
    const float a1 = entry(amp1, i);
    const float share = 100.0f * a1 / m1;
    // Written as a negated comparison so that an amplitude that is not a number is dropped too.
    // With m1 = 2, an amplitude of 0.002 (0.1 %) is printed and 0.0008 (0.04 %) is not.
    if (!(share > 0.05f)) continue;
    const int o = ostep * i;
    const std::string field = order_field(o);
    if (two) {
      const float a2 = entry(amp2, i);
      if (i == 0) {
        io::write_fmt(unit, "(I1, 2X, A1, G13.2, A1, F8.3, A1, F13.4, A1, F8.3)", o, kSectionTab,
                      a1, kSectionTab, share, kSectionTab, a2, kSectionTab, 100.0f * a2 / m2);
      } else {
        // With two quantities the cosine and sine shares refer to m2, the largest scaled second
        // amplitude; cosc and sinc themselves are not multiplied by fac2 here. Without the second
        // quantity they refer to m1.
        io::write_fmt(unit, field + "G13.2, A1, F8.3, A1, F13.4, A1, F8.3, A1, F8.3, A1, F8.3)", o,
                      kSectionTab, a1, kSectionTab, share, kSectionTab, a2, kSectionTab,
                      100.0f * a2 / m2, kSectionTab, 100.0f * entry(cosc, i - 1) / m2,
                      kSectionTab, 100.0f * entry(sinc, i - 1) / m2);
      }
    } else if (i == 0) {
      io::write_fmt(unit, "(I1, 2X, A1, G13.4, A1, F8.3)", o, kSectionTab, a1, kSectionTab, share);
    } else {
      io::write_fmt(unit, field + "G13.4, A1, F8.3, A1, F8.3, A1, F8.3)", o, kSectionTab, a1,
                    kSectionTab, share, kSectionTab, 100.0f * entry(cosc, i - 1) / m1,
                    kSectionTab, 100.0f * entry(sinc, i - 1) / m1);
    }
  }
}

void file_multi_four(int unit, std::span<const float> amp1, std::span<float> amp2, int n,
                     std::string_view title, float speed, float arm_length,
                     std::string_view label) {
  io::write_fmt(unit, "(A)", "[" + std::string(56, '*'));
  io::write_fmt(unit, "(A)", "Fourier Analysis: > 0.025 % Max_value");
  io::write_fmt(unit, "(A)", blank_pad(title.substr(0, std::min<std::size_t>(title.size(), 57)), 57) +
                                 std::string(23, ' '));
  std::string head(80, ' ');
  put_at(head, 1, "Harm. ");
  put_at(head, 7, blank_pad(label.substr(0, std::min<std::size_t>(label.size(), 16)), 16));
  put_at(head, 26, "%");
  if (speed > 0.0f) {
    put_at(head, 35, "Voltage Peak");
    put_at(head, 54, "%");
  }
  io::write_fmt(unit, "(A)", head);
  if (speed > 0.0f) {
    std::string units(80, ' ');
    put_at(units, 1, "Order");
    if (arm_length < 1.01f) put_at(units, 33, "[V/z]");
    else put_at(units, 35, "[V]");
    io::write_fmt(unit, "(A)", units);
  }
  io::write_fmt(unit, "(A)", "   ");
  if (n <= 0) return;
  // Order 99 takes an I3 field here.
  const auto field = [](int order) -> const char* {
    // Unlike order_field, which prints 99 left-aligned, this gives " 99"; using one function for
    // both tables would change the output.
    return order <= 9 ? "(I1, 2X, A1, " : order <= 98 ? "(I2, 1X, A1, " : "(I3,     A1, ";
  };
  const float m1 = largest(amp1, n);
  if (speed > 0.0f) {
    // Speed in 1/min becomes turns per second: 3000 multiplies amp2 by 50. n is not limited to the
    // arrays; orders beyond them read as 0 and fail the threshold.
    for (int k = 0; k < n && static_cast<std::size_t>(k) < amp2.size(); ++k)
      amp2[static_cast<std::size_t>(k)] *= speed / 60.0f;
    const float m2 = largest(amp2, n);
    if (m1 < 1e-10f || m2 < 1e-10f) return;
    // The voltage alone selects the rows here: with m2 = 400 the limit is 0.1, and an order below
    // it is left out however large its amp1 is.
    const float threshold = 0.00025f * m2;
    for (int k = 0; k < n; ++k) {
      const float a1 = entry(amp1, k), a2 = entry(amp2, k);
      if (!(a2 > threshold)) continue;
      io::write_fmt(unit, std::string(field(k)) + "F13.4, A1, F8.3, A1, F13.4, A1, F8.3)", k,
                    kSectionTab, a1, kSectionTab, 100.0f * a1 / m1, kSectionTab, a2, kSectionTab,
                    100.0f * a2 / m2);
    }
    return;
  }
  if (m1 < 1e-10f) return;
  const float threshold = 0.00025f * m1;
  for (int k = 0; k < n; ++k) {
    const float a1 = entry(amp1, k);
    if (!(a1 > threshold)) continue;
    io::write_fmt(unit, std::string(field(k)) + "F13.4, A1, F8.3)", k, kSectionTab, a1, kSectionTab,
                  100.0f * a1 / m1);
  }
}

namespace {

constexpr int kPeriodSamples = 800;
constexpr int kPeriodHarmonics = 100;
constexpr int kNoFourierProtocol = 1;

int nearest(float v) { return static_cast<int>(std::lround(v)); }

// Both curves cut at `cut`: the interval x(j - 1) <= cut < x(j) searched downward from m.
void cut_both(std::span<float> x, std::span<float> y1, std::span<float> y2, int& m, float cut) {
  // The search takes its axis writable, so y2 is cut along a copy made before x is touched; both
  // curves are thus cut from the same axis and the same length. Only the second call gets the
  // caller's m.
  std::vector<float> x2(x.begin(), x.end());
  int n2 = m, m2 = m;
  calc_multi_search(x2, y2, n2, m2, cut);
  int n1 = m;
  calc_multi_search(x, y1, n1, m, cut);
}

void console_line(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
}

}  // namespace

int ident_periodicity_y2(std::span<float> x, std::span<float> y1, std::span<float> y2, int n,
                         int mode) {
  // Limiting n to the shortest table keeps the 1-based accessors below in range; samples beyond
  // the first 800 are not looked at.
  n = std::min({n, static_cast<int>(x.size()), static_cast<int>(y1.size()),
                static_cast<int>(y2.size()), kPeriodSamples});
  if (n < 1) return std::max(n, 0);
  ProgramState& s = state();
  // Changes the shared run control, and the change outlasts this call.
  if (control().ctrl_word_block.integer(kWordMoveFlag) == 0)
    s.calc.multi_ctrl->move_action = kMoveShift;
  float period = s.base.machine->move_period;
  const float f = s.model.fe_loss->loss_frequency;
  // Brings a short period to the axis unit: at a frequency of 50 the limit is 0.04, so 0.02
  // becomes 20 while 20 stays. The machine's own value is not altered.
  if (f > 0.0f && period <= 2.0f / f) period *= 1000.0f;
  int m = n;
  const auto X = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  int periods = 1;
  if (period > 0.0f) {
    if (X(m) > 5.0f * period) cut_both(x, y1, y2, m, 5.0f * period);
    // X(m) is read anew after the cut above. With a period of 20, an end at 20.6 is cut to 20 and
    // counts as one period; an end at 50 rounds to 3. Without a positive period nothing is cut and
    // the count is 1.
    if (X(m) > period) {
      if (X(m) < 1.05f * period) cut_both(x, y1, y2, m, period);
      else periods = std::max(nearest(X(m) / period), 1);
    }
  }
  loss_state().period_count = periods;

  float h = 1e9f, j = -1e9f, i_lo = 1e9f, k_hi = -1e9f;
  for (int k = 0; k < m; ++k) {
    h = std::min(h, y1[static_cast<std::size_t>(k)]);
    j = std::max(j, y1[static_cast<std::size_t>(k)]);
    i_lo = std::min(i_lo, y2[static_cast<std::size_t>(k)]);
    k_hi = std::max(k_hi, y2[static_cast<std::size_t>(k)]);
  }
  // A curve from -3 to 2 has the tolerance 0.06. For a curve that is 0 throughout it is 0, which
  // the <= below still accepts.
  const float t1 = 0.02f * std::max(j, std::fabs(h));
  const float t2 = 0.02f * std::max(k_hi, std::fabs(i_lo));
  const float y1s = y1[0], y2s = y2[0];
  int result = m;
  const auto Y1 = [&](int i) { return y1[static_cast<std::size_t>(i - 1)]; };
  const auto Y2 = [&](int i) { return y2[static_cast<std::size_t>(i - 1)]; };
  if (!(std::fabs(Y1(m) - y1s) <= t1 && std::fabs(Y2(m) - y2s) <= t2)) {
    // For m = 100 the ends 100 down to 50 are tried.
    const int u = nearest(0.5f * static_cast<float>(m));
    const int last = std::max(m - u, 1);
    // Distance from the starting point in the plane of the two curves, each in its own unit.
    const auto dist = [&](int i) { return std::hypot(Y1(i) - y1s, Y2(i) - y2s); };
    float dmin = 1e30f, dmax = 0.0f;
    int at = m;
    for (int i = m; i >= last; --i) {
      const float d = dist(i);
      if (d < dmin) {
        dmin = d;
        at = i;
      }
      dmax = std::max(dmax, d);
    }
    char line[96];
    std::snprintf(line, sizeof line, " >>>> DELTA_MIN =  %.9g @ I =  %d", dmin, at);
    console_line(line);
    float best = 1e9f;
    std::array<float, kPeriodHarmonics + 1> a1{}, b1{}, amp1{}, a2{}, b2{}, amp2{};
    std::vector<float> s1(static_cast<std::size_t>(m)), s2(static_cast<std::size_t>(m));
    std::vector<float> xs(static_cast<std::size_t>(m));
    for (int i = m; i >= last; --i) {
      // Only ends near the closest approach go through the costly Fourier fit: with dmin = 0.1 and
      // dmax = 4, those below 0.5.
      if (!(dist(i) < dmin + 0.1f * dmax)) continue;
      std::snprintf(line, sizeof line, " >>>> DELTA_LOW @ I =  %d", i);
      console_line(line);
      // 60 samples give 24 orders, which stays below half the sample count; long candidates stop
      // at 100, the highest order the coefficient arrays hold.
      int orders = std::min(nearest(0.4f * static_cast<float>(i)), kPeriodHarmonics);
      float mean1 = 0.0f, mean2 = 0.0f;
      if (mode == 1) {
        int o1 = orders, o2 = orders;
        four_trans_bas_s1(i, o1, 0, x, y1, mean1, a1, b1, amp1, kNoFourierProtocol);
        four_trans_bas_s1(i, o2, 0, x, y2, mean2, a2, b2, amp2, kNoFourierProtocol);
        orders = std::min(o1, o2);
      } else {
        a1.fill(0.0f), b1.fill(0.0f), a2.fill(0.0f), b2.fill(0.0f);
      }
      const std::size_t ni = static_cast<std::size_t>(i);
      // four_synth takes the axis writable, so each call gets a fresh copy and x stays intact for
      // the next candidate.
      std::copy_n(x.begin(), ni, xs.begin());
      four_synth(std::span<float>(s1.data(), ni), std::span<float>(xs.data(), ni), X(i), i, 0.0f,
                 a1, b1, orders);
      std::copy_n(x.begin(), ni, xs.begin());
      four_synth(std::span<float>(s2.data(), ni), std::span<float>(xs.data(), ni), X(i), i, 0.0f,
                 a2, b2, orders);
      // The ranges are divisors below. If either curve is constant no candidate is scored and the
      // result stays m.
      if (!(j - h > 0.0f && k_hi - i_lo > 0.0f)) continue;
      double sum = 0.0;
      for (int k = 1; k <= i; ++k) {
        const auto K = static_cast<std::size_t>(k - 1);
        // Dividing by the range makes the two curves count alike whatever their units: a deviation
        // of 0.1 in a range of 2 enters as 0.05.
        const double e1 = (Y1(k) - mean1 - s1[K]) / (j - h);
        const double e2 = (Y2(k) - mean2 - s2[K]) / (k_hi - i_lo);
        sum += e1 * e1 + e2 * e2;
      }
      // The mean over i samples makes candidates of different length comparable.
      const auto e = static_cast<float>(std::sqrt(sum / i));
      // As i falls from m, the strict comparison leaves a tie with the longer candidate.
      if (e < best) {
        best = e;
        result = i;
        std::snprintf(line, sizeof line, " >>>> I =  %d below min error", i);
        console_line(line);
      }
    }
  }
  char line[48];
  std::snprintf(line, sizeof line, " >>> NHI_OPT =  %d", result);
  console_line(line);
  return result;
}

}  // namespace quelm::calc
