/*
 * Inverts small dense systems and splits a rational function into poles and residues, holding
 * matrices by columns and polynomials as ascending coefficients. The two halves are independent: a
 * caller inverts a matrix and multiplies the result by its right-hand side, while
 * `partial_fractions` drives the polynomial routines itself. For each pole it differentiates the
 * working denominator, runs Newton on it and deflates it, so each root search depends on the
 * accuracy of the roots before it.
 */
#include "calc/ident/rotor/rational_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/messages.h"

namespace quelm::calc {

// Gauss-Jordan elimination with implicit row scaling and partial pivoting: the pivot of a
// column is the row with the largest entry relative to the largest entry of its row, so that
// rows of very different size (the powers of the frequency) are compared fairly; only a zero
// row or a zero pivot is a singular matrix.
int invert_matrix(std::span<const double> a, int n, std::vector<double>& inverse) {
  const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
  inverse.assign(size * size, 0.0);
  if (n <= 0) return 0;
  std::vector<double> m(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(size * size));
  std::vector<double> w(size * size, 0.0);
  const auto at = [size](std::size_t i, std::size_t j) { return i + size * j; };
  // Rows are never moved in m or w; row[k] names the stored row that serves as pivot row of column
  // k.
  std::vector<std::size_t> row(size);
  std::vector<double> scale(size, 0.0);
  for (std::size_t i = 0; i < size; ++i) {
    row[i] = i;
    w[at(i, i)] = 1.0;
    for (std::size_t j = 0; j < size; ++j) scale[i] = std::max(scale[i], std::abs(m[at(i, j)]));
  }
  const auto singular = [&inverse] {
    std::fill(inverse.begin(), inverse.end(), 0.0);
    write_mess(" Error in Matrix ");
    return 1;
  };
  // Must come before the pivot search, which divides by these scales.
  if (std::find(scale.begin(), scale.end(), 0.0) != scale.end()) return singular();
  // Subtracts the multiple of pivot row p that clears column k of row r, in the matrix (from
  // column k on) and in the work matrix.
  const auto eliminate = [&](std::size_t r, std::size_t p, std::size_t k) {
    // Starting at column k is enough in both passes, since the pivot row is already zero to the
    // left of k.
    const double f = m[at(r, k)] / m[at(p, k)];
    if (f == 0.0) return;
    for (std::size_t j = k; j < size; ++j) m[at(r, j)] -= f * m[at(p, j)];
    for (std::size_t j = 0; j < size; ++j) w[at(r, j)] -= f * w[at(p, j)];
  };
  for (std::size_t k = 0; k + 1 < size; ++k) {
    std::size_t best = k;
    // Below any ratio, so the first candidate is taken even when its entry is zero. With rows (1,
    // 1000) and (1, 1) the ratios are 0.001 and 1, and the second row becomes the pivot.
    double largest = -1.0;
    for (std::size_t q = k; q < size; ++q) {
      const double v = std::abs(m[at(row[q], k)]) / scale[row[q]];
      if (v > largest) {
        largest = v;
        best = q;
      }
    }
    std::swap(row[k], row[best]);
    if (m[at(row[k], k)] == 0.0) return singular();
    for (std::size_t q = k + 1; q < size; ++q) eliminate(row[q], row[k], k);
  }
  // The loop above stops one column early, so the last pivot is tested here.
  if (m[at(row[size - 1], size - 1)] == 0.0) return singular();
  // Clears the entries above the diagonal; what row k adds to the right of column k is removed by
  // the later, larger k.
  for (std::size_t k = 1; k < size; ++k)
    for (std::size_t q = 0; q < k; ++q) eliminate(row[q], row[k], k);
  for (std::size_t q = 0; q < size; ++q) {
    const double pivot = m[at(row[q], q)];
    // Reading through row[q] undoes the pivot permutation, and the division makes the diagonal 1.
    for (std::size_t j = 0; j < size; ++j) inverse[at(q, j)] = w[at(row[q], j)] / pivot;
  }
  return 0;
}

void matrix_times_vector(std::span<const double> inverse, std::span<const double> rhs, int n,
                         std::vector<double>& result) {
  const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
  result.assign(size, 0.0);
  for (std::size_t j = 0; j < size; ++j) {
    const double x = rhs[j];
    if (x == 0.0) continue;
    for (std::size_t i = 0; i < size; ++i) result[i] += inverse[i + size * j] * x;
  }
}

void poly_derivative(std::span<const double> c, int degree, std::vector<double>& derivative) {
  derivative.assign(static_cast<std::size_t>(degree > 0 ? degree : 0), 0.0);
  for (int k = 1; k <= degree; ++k)
    derivative[static_cast<std::size_t>(k - 1)] = k * c[static_cast<std::size_t>(k)];
}

namespace rational_fit_detail {

// Horner's value of the polynomial c (ascending) of `degree` at x.
double poly_value(std::span<const double> c, int degree, double x) {
  double v = 0.0;
  // For c = {6, -5, 1} at x = 3, v runs 1, -2, 0.
  for (int k = degree; k >= 0; --k) v = v * x + c[static_cast<std::size_t>(k)];
  return v;
}

}  // namespace rational_fit_detail

using namespace rational_fit_detail;

int newton_real_root(std::span<const double> c, std::span<const double> derivative, int degree,
                     double start, double& root) {
  double x = start;
  for (int step = 0; step < kNewtonSteps; ++step) {
    const double f = poly_value(c, degree, x);
    const double df = degree > 0 ? poly_value(derivative, degree - 1, x) : 0.0;
    // The fallback step of 0.01 exceeds the tolerance below, so a flat spot is never taken for
    // convergence.
    const double next = df != 0.0 ? x - f / df : x - 0.01;
    if (std::abs(x - next) < 1e-8) {
      root = next;
      return 0;
    }
    x = next;
  }
  root = x;
  return 1;
}

void deflate_poly(std::vector<double>& c, double root, int degree) {
  if (degree <= 0) return;
  std::vector<double> q(static_cast<std::size_t>(degree), 0.0);
  // For c = {6, -5, 1} and root 2, q becomes {-3, 1}, that is x - 3.
  q[static_cast<std::size_t>(degree - 1)] = c[static_cast<std::size_t>(degree)];
  for (int k = degree - 1; k >= 1; --k)
    q[static_cast<std::size_t>(k - 1)] =
        c[static_cast<std::size_t>(k)] + root * q[static_cast<std::size_t>(k)];
  for (int k = 0; k < degree; ++k) c[static_cast<std::size_t>(k)] = q[static_cast<std::size_t>(k)];
  c[static_cast<std::size_t>(degree)] = 0.0;
}

int partial_fractions(int n, std::span<const double> a, std::span<const double> d, double start,
                      std::vector<double>& poles, std::vector<double>& residues) {
  const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
  poles.assign(size, 0.0);
  residues.assign(size, 0.0);
  // Deflation overwrites this copy; d keeps its leading coefficient for the residues.
  std::vector<double> c(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(size + 1));
  std::vector<double> dc;
  for (int j = 0; j < n; ++j) {
    const int degree = n - j;
    poly_derivative(c, degree, dc);
    double root = 0.0;
    if (newton_real_root(c, dc, degree, start, root) != 0) {
      // The last iterate is kept for the caller, and the residues are still all zero.
      poles[static_cast<std::size_t>(j)] = root;
      return 1;
    }
    poles[static_cast<std::size_t>(j)] = root;
    deflate_poly(c, root, degree);
  }
  const double lead = d[size];
  for (std::size_t k = 0; k < size; ++k) {
    const double p = poles[k];
    // The product is D'(p) written through the poles, which must be distinct for it to be
    // non-zero. With A = 1 and D = {2, 3, 1}, the poles -1 and -2 give residues 1 and -1.
    double product = lead;
    for (std::size_t j = 0; j < size; ++j)
      if (j != k) product *= p - poles[j];
    residues[k] = poly_value(a, n - 1, p) / product;
  }
  return 0;
}

}  // namespace quelm::calc
