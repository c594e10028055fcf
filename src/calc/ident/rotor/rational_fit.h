// The numerics under the ladder-network fit of the rotor identification: the inverse of the
// dense system of the rational interpolation, its product with the right-hand side, and a
// rational function A(s)/D(s) split into real poles and residues (real roots of D by Newton's
// method with deflation). Double precision; no state between calls.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

// Start value of the root search for the poles of the ladder fit.
inline constexpr double kPoleSearchStart = 0.01;
// Newton steps of one root search.
inline constexpr int kNewtonSteps = 101;

// `invert_matrix`: the inverse of the n x n matrix `a` (by columns, element (i, j) at
// i + n j) by Gauss-Jordan elimination with implicit row scaling and partial pivoting.
// Returns 1 for a singular matrix (a zero row or a zero pivot), with " Error in Matrix " on
// the message line and the inverse cleared; 0 otherwise.
[[nodiscard]] int invert_matrix(std::span<const double> a, int n, std::vector<double>& inverse);

// `matrix_times_vector`: result = inverse x rhs for the n x n matrix by columns.
void matrix_times_vector(std::span<const double> inverse, std::span<const double> rhs, int n,
                         std::vector<double>& result);

// `poly_derivative`: the coefficients k c_k (k = 1..degree) of the derivative, ascending.
void poly_derivative(std::span<const double> c, int degree, std::vector<double>& derivative);

// `newton_real_root`: one real root of the polynomial c (ascending, `degree`) from `start`.
// A zero derivative (or degree 0) moves the iterate by -0.01; converged when a step is below
// 1e-8. Returns 1 when 101 steps do not converge (`root` holds the last iterate), else 0.
[[nodiscard]] int newton_real_root(std::span<const double> c, std::span<const double> derivative, int degree,
                                   double start, double& root);

// `deflate_poly`: c divided by (x - root) by synthetic division from the top; the first
// `degree` entries of c become the quotient's coefficients (the remainder is dropped).
void deflate_poly(std::vector<double>& c, double root, int degree);

// `partial_fractions`: A(s)/D(s) = sum r_k / (s - p_k) with numerator a (n values, constant
// first) and denominator d (n + 1 values, constant first), all poles real, found one after
// the other from the same start value on the deflated polynomial; r_k = A(p_k) / (d_n
// prod_{j != k} (p_k - p_j)). Returns 1 when a root search fails (poles and residues then
// hold what was found), else 0.
[[nodiscard]] int partial_fractions(int n, std::span<const double> a, std::span<const double> d, double start,
                                    std::vector<double>& poles, std::vector<double>& residues);

}  // namespace quelm::calc
