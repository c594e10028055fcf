// Clamped spline of one inductance line, evaluated at zero current.
#include "calc/ident/dqgrid/ldlq_zero_spline.h"

#include "model/materials/mc_spline.h"

namespace quelm::calc {

void LdlqZeroSpline::add(double x, double y) {
  // A point not strictly right of the last one would make the spline divide by zero: it is
  // not taken (the lists of the tables are ascending by construction).
  if (n_ >= kMaxPoints || (n_ > 0 && !(x > x_[static_cast<std::size_t>(n_ - 1)]))) return;
  x_[static_cast<std::size_t>(n_)] = x;
  y_[static_cast<std::size_t>(n_)] = y;
  ++n_;
}

double LdlqZeroSpline::slope(int k) const {
  if (k < 0 || k + 1 >= n_) return 0.0;
  const double dx = x(k + 1) - x(k);
  return dx != 0.0 ? (y(k + 1) - y(k)) / dx : 0.0;
}

double LdlqZeroSpline::at_zero(double s1, double sn) const {
  if (n_ == 0) return 0.0;
  if (n_ == 1) return y_[0];
  std::array<double, kMaxPoints> y2{};
  // A spline without work room keeps the second derivatives at 0: the broken line.
  (void)model::mc_spline_coeffs(x_.data(), y_.data(), n_, s1, sn, y2.data());
  return model::mc_spline_eval(n_, x_.data(), y_.data(), y2.data(), 0.0);
}

}  // namespace quelm::calc
