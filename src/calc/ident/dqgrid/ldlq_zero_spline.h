// The value at zero current of a clamped cubic spline through one line of an inductance table,
// the step shared by the inductance tables over id/iq and over current and angle: points in
// ascending abscissa (at most 17: 16 currents and one mirror point), the end slopes given.
#pragma once

#include <array>

namespace quelm::calc {

class LdlqZeroSpline {
 public:
  static constexpr int kMaxPoints = 17;
  // Appends a point; one that is not right of the last point is left out.
  void add(double x, double y);
  [[nodiscard]] int size() const { return n_; }
  // Abscissa and ordinate of point k (0-based).
  double x(int k) const { return x_[static_cast<std::size_t>(k)]; }
  double y(int k) const { return y_[static_cast<std::size_t>(k)]; }
  // Slope of the segment between points k and k + 1.
  double slope(int k) const;
  // The spline through the points, clamped with the end slopes s1 and sn, at abscissa 0: the
  // single point's value for one point, 0 without points.
  double at_zero(double s1, double sn) const;

 private:
  std::array<double, kMaxPoints> x_{}, y_{};
  int n_ = 0;
};

}  // namespace quelm::calc
