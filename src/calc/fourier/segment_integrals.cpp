/*
 * Integrates a piecewise-linear curve exactly against cosines and sines of many orders and adds
 * the results to the caller's arrays. Cosine and sine are evaluated directly only for the first
 * order and the turning angle of each point; higher orders follow by recurrence. The integration
 * fills these rows in blocks of points and keeps the last row of one block as the first of the
 * next, since every segment needs the rows at both its ends. Nothing is shared between calls
 * except the coefficient arrays, which are added to and not cleared, so the caller sets their
 * starting values.
 */
#include "calc/fourier/segment_integrals.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/numbers.h"

namespace quelm::calc {

void harmonic_row(double theta, int step, std::span<double> c, std::span<double> s) {
  // The shorter span sets the number of orders; empty spans must return here because the first
  // pair is written unconditionally.
  const std::size_t count = std::min(c.size(), s.size());
  if (count == 0) return;
  c[0] = std::cos(theta);
  s[0] = std::sin(theta);
  const double turn = static_cast<double>(step) * theta;
  const double ct = std::cos(turn), st = std::sin(turn);
  for (std::size_t i = 1; i < count; ++i) {
    // Angle addition: cos(A + B) and sin(A + B) from the pair before. With step 2 the orders run
    // 1, 3, 5. Both lines read index i - 1, so the new cosine must not replace the old one before
    // the sine is formed.
    c[i] = c[i - 1] * ct - s[i - 1] * st;
    s[i] = s[i - 1] * ct + c[i - 1] * st;
  }
}

void harmonic_rows(std::span<const double> theta, int step, std::size_t count,
                   std::span<double> c, std::span<double> s) {
  // The divisor is held at 1 or more because this division runs before the test for a count of 0.
  // Integer division drops an incomplete last row.
  const std::size_t rows = std::min({theta.size(), c.size() / std::max<std::size_t>(count, 1),
                                     s.size() / std::max<std::size_t>(count, 1)});
  if (count == 0) return;
  std::size_t r = 0;
  // Four rows in lockstep: each walks through the very products of `harmonic_row`, and the four
  // recurrences overlap instead of each waiting on its own last pair.
  for (; r + 4 <= rows; r += 4) {
    double* c0 = c.data() + r * count;
    double* s0 = s.data() + r * count;
    double* c1 = c0 + count;
    double* s1 = s0 + count;
    double* c2 = c1 + count;
    double* s2 = s1 + count;
    double* c3 = c2 + count;
    double* s3 = s2 + count;
    double ct[4], st[4];
    for (std::size_t k = 0; k < 4; ++k) {
      const double turn = static_cast<double>(step) * theta[r + k];
      ct[k] = std::cos(turn);
      st[k] = std::sin(turn);
    }
    c0[0] = std::cos(theta[r]);
    s0[0] = std::sin(theta[r]);
    c1[0] = std::cos(theta[r + 1]);
    s1[0] = std::sin(theta[r + 1]);
    c2[0] = std::cos(theta[r + 2]);
    s2[0] = std::sin(theta[r + 2]);
    c3[0] = std::cos(theta[r + 3]);
    s3[0] = std::sin(theta[r + 3]);
    for (std::size_t i = 1; i < count; ++i) {
      c0[i] = c0[i - 1] * ct[0] - s0[i - 1] * st[0];
      s0[i] = s0[i - 1] * ct[0] + c0[i - 1] * st[0];
      c1[i] = c1[i - 1] * ct[1] - s1[i - 1] * st[1];
      s1[i] = s1[i - 1] * ct[1] + c1[i - 1] * st[1];
      c2[i] = c2[i - 1] * ct[2] - s2[i - 1] * st[2];
      s2[i] = s2[i - 1] * ct[2] + c2[i - 1] * st[2];
      c3[i] = c3[i - 1] * ct[3] - s3[i - 1] * st[3];
      s3[i] = s3[i - 1] * ct[3] + c3[i - 1] * st[3];
    }
  }
  // The zero to three rows left over after the groups of four.
  for (; r < rows; ++r)
    harmonic_row(theta[r], step, c.subspan(r * count, count), s.subspan(r * count, count));
}

void add_segment_integrals(std::span<const double> theta, std::span<const double> v, int last,
                           int step, double weight, double skip, std::span<double> a,
                           std::span<double> b) {
  const std::size_t points = std::min(theta.size(), v.size());
  // Orders are cut to what both arrays hold, so the index k - 1 stays inside them.
  last = std::min({last, static_cast<int>(a.size()), static_cast<int>(b.size())});
  if (points < 2 || last < 1 || step < 1) return;
  // Counts the orders 1, 1 + step, ... not above last: last 8 with step 2 gives 7 / 2 + 1 = 4, the
  // orders 1, 3, 5 and 7.
  const auto count = static_cast<std::size_t>((last - 1) / step + 1);

  // 1 / (pi k) and 1 / (pi k^2) of each order, with the weight.
  std::vector<double> inv1(count), inv2(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double k = static_cast<double>(1 + static_cast<int>(i) * step);
    inv1[i] = weight / (kPiD * k);
    inv2[i] = weight / (kPiD * k * k);
  }
  // The rows of the points, a block at a time; the first row of a block is the last of the
  // block before.
  constexpr std::size_t kBlock = 16;
  // Row 0 carries the previous point, rows 1 to 16 the new ones. For 40 points the blocks start at
  // points 1, 17 and 33 and hold 16, 16 and 7 rows.
  std::vector<double> c((kBlock + 1) * count), s((kBlock + 1) * count);
  harmonic_row(theta[0], step, std::span(c).first(count), std::span(s).first(count));
  for (std::size_t from = 1; from < points; from += kBlock) {
    const std::size_t rows = std::min(kBlock, points - from);
    harmonic_rows(theta.subspan(from, rows), step, count, std::span(c).subspan(count),
                  std::span(s).subspan(count));
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t j = from + r;
      const double* c1 = c.data() + r * count;
      const double* s1 = s.data() + r * count;
      const double* c2 = c1 + count;
      const double* s2 = s1 + count;
      const double dt = theta[j] - theta[j - 1];
      // With a skip of 0 or more, a segment of zero width never reaches the division by dt. Its
      // rows are still passed over, so the next segment starts from the right point.
      if (std::fabs(dt) > skip) {
        const double v1 = v[j - 1], v2 = v[j];
        const double slope = (v2 - v1) / dt;
        if (step == 1) {
          // Every order: the same sums over contiguous arrays, which the compiler vectorises.
          double* ak = a.data();
          double* bk = b.data();
          for (std::size_t i = 0; i < count; ++i) {
            // A constant value of 1 from angle 0 to pi with weight 1 has slope 0 and adds, at
            // order 1, nothing to a and -(-1 - 1) / pi, about 0.637, to b.
            ak[i] += slope * inv2[i] * (c2[i] - c1[i]) + (v2 * s2[i] - v1 * s1[i]) * inv1[i];
            bk[i] += slope * inv2[i] * (s2[i] - s1[i]) - (v2 * c2[i] - v1 * c1[i]) * inv1[i];
          }
        } else {
          for (std::size_t i = 0; i < count; ++i) {
            // The work rows are packed by i, while a and b are indexed by order: with step 2, i =
            // 3 is order 7 at index 6. The entries between are left untouched.
            const auto k = static_cast<std::size_t>(static_cast<int>(i) * step);
            a[k] += slope * inv2[i] * (c2[i] - c1[i]) + (v2 * s2[i] - v1 * s1[i]) * inv1[i];
            b[k] += slope * inv2[i] * (s2[i] - s1[i]) - (v2 * c2[i] - v1 * c1[i]) * inv1[i];
          }
        }
      }
    }
    // The block's last row starts the next block.
    std::copy_n(c.data() + rows * count, count, c.data());
    std::copy_n(s.data() + rows * count, count, s.data());
  }
}

}  // namespace quelm::calc
