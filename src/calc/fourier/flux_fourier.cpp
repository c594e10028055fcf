/*
 * Computes the spectrum of one sampled quantity in two ways: as discrete sums over the samples, or
 * as segment integrals of the mean-free samples followed by a removal of minor orders. Both limit
 * the order count to what the caller's arrays hold, extend a work copy when asked, and narrow the
 * double results to float only on output. The size check has to precede the extension, and the
 * samples are logged before the coefficients exist. The caller's samples are never changed.
 */
#include "calc/fourier/flux_fourier.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/text_helpers.h"
#include "calc/fourier/sample_work.h"
#include "calc/fourier/segment_integrals.h"
#include "io/units/fortran_io.h"

namespace quelm::calc {

namespace flux_fourier {
namespace {

constexpr int kProtocolOn = 0;
constexpr std::size_t kProtocolLine = 80;
constexpr int kNoRefusedAbove = 10000;  // four_trans_bas_no returns at once above this count
constexpr int kNoOrders = 99;
constexpr int kS1Orders = 100;

// Inside the two transforms the parameter `protocol` hides this function, so they reach it only
// through the block helpers.
void protocol(const std::string& line) { write_protocol_line(blank_pad(line, kProtocolLine)); }

// The samples block: number, position and value of every sample after extension.
void sample_block(std::string_view name, const std::vector<double>& x,
                  const std::vector<double>& y) {
  protocol("# y(x) - " + std::string(name));
  for (std::size_t i = 0; i < x.size(); ++i)
    protocol(io::fmt_string("(I4,F10.2,F10.4,F10.4)", static_cast<int>(i + 1), x[i], y[i]));
  protocol("# End");
}

// The spectrum block: orders 0 .. count - 1 with their amplitudes.
void spectrum_block(std::string_view name, int count, std::span<const float> amp) {
  // The line number runs one ahead of the order, so the block ends at order count - 1 and the
  // highest computed order is not listed.
  protocol("# A(ny) - " + std::string(name));
  for (int i = 1; i <= count; ++i)
    protocol(io::fmt_string("(I4,I4,F10.4)", i, i - 1, amp[static_cast<std::size_t>(i - 1)]));
  protocol("# End");
}

// The work copy extended by the mode of the transforms.
SampleWork extended_copy(int n, int extension, std::span<const float> x,
                         std::span<const float> y, double& period) {
  // The closing sample is shared by both halves, so n samples become 2 n - 1. Values 0, 3, 4 at
  // positions 0, 1, 2 become 0, 3, 4, 1, 0 in the antiperiodic mode and 0, 3, 4, 7, 8 in the
  // raised one, with positions up to 4 and the period doubled from 2 to 4.
  SampleWork w = copy_samples(n, x, y);
  if (extension == kTransAntiperiodic) {
    extend_samples(w, [](double y1, double yn, double yj) { return y1 + yn - yj; });
    period *= 2.0;
  } else if (extension == kTransRaisedRepeat) {
    extend_samples(w, [](double y1, double yn, double yj) { return yj + yn - y1; });
    period *= 2.0;
  }
  return w;
}

// Must name the same modes as extended_copy, because it predicts that copy's size: 2000 samples
// extend to 3999 and pass the limit, 2001 would give 4001.
int extended_count(int n, int extension) {
  return extension == kTransAntiperiodic || extension == kTransRaisedRepeat ? 2 * n - 1 : n;
}

}  // namespace
}  // namespace flux_fourier

using namespace flux_fourier;

void four_trans_bas_no(int n, int requested, int extension, std::span<const float> x,
                       std::span<const float> y, float& abs_mean, std::span<float> a,
                       std::span<float> b, std::span<float> amp, float& largest, int protocol) {
  n = samples_given(n, x, y);
  // Halves round away from zero, so 9 samples allow 4 orders, as 10 do. Empty arrays or a negative
  // request can make the count negative, which the code below treats as no orders.
  const int count = std::min({fourier_nint(static_cast<float>(n) / 2.0f - 1.0f),
                              std::min(requested, kNoOrders), orders_held(a, b, amp)});
  if (n > kNoRefusedAbove) return;
  abs_mean = 0.0f;
  // From here to the zero-span return only the mean has been written; a, b, amp and the largest
  // amplitude still hold the caller's values.
  if (n < 3) return;
  const float span = x[static_cast<std::size_t>(n - 1)] - x[0];
  if (span == 0.0f) return;
  if (extended_count(n, extension) > kFourTransSamples) {
    clear_orders(count, a, b, amp);
    set_if_held(amp, 0, 0.0f);
    largest = 0.0f;
    return;
  }
  double period = span;
  const SampleWork w = extended_copy(n, extension, x, y, period);
  const std::size_t m = w.y.size();

  // Each inner value enters twice and each end value once, which gives the trapezoidal mean for
  // equal spacing; the positions play no part. Values 1, 3, 5 give 0.5 * (4 + 8) / 2 = 3.
  double sum = 0.0;
  for (std::size_t i = 0; i + 1 < m; ++i) sum += w.y[i] + w.y[i + 1];
  const double mean = 0.5 * sum / static_cast<double>(static_cast<float>(m - 1));

  if (protocol == kProtocolOn) {
    std::vector<double> degrees(m);
    for (std::size_t i = 0; i < m; ++i) degrees[i] = w.x[i] * 180.0 / kPiD;
    sample_block("FOUR_TRANS_BAS_NO", degrees, w.y);
  }

  const auto orders = static_cast<std::size_t>(std::max(count, 0));
  std::vector<double> ak(orders), bk(orders), c(orders), s(orders);
  // The closing sample stands at the start of the next period; counting it would weigh that angle
  // twice.
  for (std::size_t j = 0; j + 1 < m; ++j) {
    harmonic_row(kTwoPiD * w.x[j] / period, 1, c, s);
    for (std::size_t i = 0; i < orders; ++i) {
      ak[i] += w.y[j] * c[i];
      bk[i] += w.y[j] * s[i];
    }
  }
  // The division is done in float and then widened; doing it in double would alter the last
  // digits. Five samples give a weight of 0.5.
  const double weight = static_cast<double>(2.0f / static_cast<float>(m - 1));
  abs_mean = static_cast<float>(std::fabs(mean));
  set_if_held(amp, 0, abs_mean);
  largest = 0.0f;
  for (std::size_t i = 0; i < orders; ++i) {
    ak[i] *= weight;
    bk[i] *= weight;
    a[i] = static_cast<float>(ak[i]);
    b[i] = static_cast<float>(bk[i]);
    // The index i + 1 stays in range because orders_held keeps one entry of amp back for order 0.
    amp[i + 1] = static_cast<float>(std::sqrt(ak[i] * ak[i] + bk[i] * bk[i]));
    largest = std::max(largest, amp[i + 1]);
  }
  if (protocol == kProtocolOn) spectrum_block("FOUR_TRANS_BAS_NO", count, amp);
}

void four_trans_bas_s1(int n, int& orders, int extension, std::span<const float> x,
                       std::span<const float> y, float& mean, std::span<float> a,
                       std::span<float> b, std::span<float> amp, int protocol) {
  n = samples_given(n, x, y);
  const int count = std::min({orders, kS1Orders, fourier_nint(static_cast<float>(n) / 2.0f - 1.0f),
                              orders_held(a, b, amp)});
  // The count goes back before any return, so the caller gets it even when nothing else is
  // written.
  orders = count;
  if (n >= 1 && std::fabs(x[static_cast<std::size_t>(n - 1)]) < 1e-10f) return;
  if (count > 0) clear_orders(count, a, b, amp);
  mean = 0.0f;
  if (n < 3) return;
  const float span = x[static_cast<std::size_t>(n - 1)] - x[0];
  if (span == 0.0f) return;
  // The coefficients were cleared above for the full count, so only the order count has to be
  // withdrawn.
  if (extended_count(n, extension) > kFourTransSamples) {
    orders = 0;
    return;
  }
  double period = span;
  SampleWork w = extended_copy(n, extension, x, y, period);
  const double m0 = open_mean(w.y);
  for (double& v : w.y) v -= m0;
  if (protocol == kProtocolOn) sample_block("FOUR_TRANS_BAS_S1", w.x, w.y);

  const auto held = static_cast<std::size_t>(std::max(count, 0));
  std::vector<double> ak(held), bk(held);
  add_segment_integrals(sample_angles(w.x, period), w.y, count, 1, 1.0, 0.0, ak, bk);
  for (std::size_t i = 0; i < held; ++i) {
    a[i] = static_cast<float>(ak[i]);
    b[i] = static_cast<float>(bk[i]);
    amp[i + 1] = static_cast<float>(std::sqrt(ak[i] * ak[i] + bk[i] * bk[i]));
  }
  mean = static_cast<float>(m0);
  set_if_held(amp, 0, std::fabs(mean));
  if (count <= 0) {
    set_if_held(amp, 1, 0.0f);
    set_if_held(a, 0, 0.0f);
    set_if_held(b, 0, 0.0f);
  }

  if (count >= 2) {
    // Minor orders: below 2 % of the reference, below 0.001, or of the other parity than the
    // leading order and below 20 % of the reference (scaled by g / k above the leading order).
    int lead = 1;
    // The strict comparison makes the lowest of equally large orders the leading one.
    float top = 0.0f;
    for (int k = 1; k <= count; ++k) {
      if (amp[static_cast<std::size_t>(k)] > top) {
        top = amp[static_cast<std::size_t>(k)];
        lead = k;
      }
    }
    // A strong mean raises the bar: with a mean of 5 and a top amplitude of 0.2 the reference is
    // 0.5, so the limits are 0.01 and 0.1.
    const float reference = std::max(top, 0.1f * amp[0]);
    const float t2 = 0.02f * reference;
    const float t20 = 0.2f * reference;
    for (int k = 1; k < count; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const float value = amp[i];
      bool minor = value < t2 || value < 0.001f;
      // The leading order is exempt from this parity test only, not from the two limits above.
      // With leading order 1 and reference 1, order 4 is held to 0.2 / 4 = 0.05: an amplitude of
      // 0.04 goes and 0.06 stays.
      if (!minor && k != lead && (k - lead) % 2 != 0) {
        minor = k < lead ? value < t20
                         : static_cast<double>(value) <
                               static_cast<double>(lead) / static_cast<double>(k) *
                                   static_cast<double>(t20);
      }
      if (minor) a[i - 1] = b[i - 1] = amp[i] = 0.0f;
    }
  }
  if (protocol == kProtocolOn) spectrum_block("FOUR_TRANS_BAS_S1", count, amp);
}

}  // namespace quelm::calc
