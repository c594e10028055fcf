#include "calc/ident/rotor/rational_fit.h"

#include <Eigen/Dense>
#include <cmath>
#include <cstddef>

#include "base/messages.h"

namespace quelm::calc {

int invert_matrix(std::span<const double> a, int n, std::vector<double>& inverse) {
  const auto size = static_cast<std::size_t>(n > 0 ? n : 0);
  inverse.assign(size * size, 0.0);
  if (n <= 0) return 0;
  const Eigen::Map<const Eigen::MatrixXd> m(a.data(), n, n);
  // A zero row is singular before any elimination.
  bool zero_row = false;
  for (int i = 0; i < n && !zero_row; ++i) zero_row = m.row(i).cwiseAbs().maxCoeff() == 0.0;
  if (!zero_row) {
    const Eigen::FullPivLU<Eigen::MatrixXd> lu(m);
    if (lu.isInvertible()) {
      Eigen::Map<Eigen::MatrixXd>(inverse.data(), n, n) = lu.inverse();
      return 0;
    }
  }
  write_mess(" Error in Matrix ");
  return 1;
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
  std::vector<double> c(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(size + 1));
  std::vector<double> dc;
  for (int j = 0; j < n; ++j) {
    const int degree = n - j;
    poly_derivative(c, degree, dc);
    double root = 0.0;
    if (newton_real_root(c, dc, degree, start, root) != 0) {
      poles[static_cast<std::size_t>(j)] = root;
      return 1;
    }
    poles[static_cast<std::size_t>(j)] = root;
    deflate_poly(c, root, degree);
  }
  const double lead = d[size];
  for (std::size_t k = 0; k < size; ++k) {
    const double p = poles[k];
    double product = lead;
    for (std::size_t j = 0; j < size; ++j)
      if (j != k) product *= p - poles[j];
    residues[k] = poly_value(a, n - 1, p) / product;
  }
  return 0;
}

}  // namespace quelm::calc
