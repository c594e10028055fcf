// The work copies that the Fourier routines of sampled curves share: the samples in double
// precision, their angles, and the guards that keep every routine within the caller's arrays.
#pragma once

#include <span>
#include <vector>

namespace quelm::calc {

// nint: to the nearest integer, halves away from zero.
[[nodiscard]] int fourier_nint(float v);

// The count of samples a routine may read: n, at most what both arrays hold.
[[nodiscard]] int samples_given(int n, std::span<const float> x, std::span<const float> y);

// The orders the caller's arrays hold: a(1..N), b(1..N) and amp(0..N).
[[nodiscard]] int orders_held(std::span<const float> a, std::span<const float> b, std::span<const float> amp);

// Sets entry i when the array has it.
void set_if_held(std::span<float> v, std::size_t i, float value);

// Order 1 of a, b and amp set to 0 (where the arrays hold it): the result of no orders.
void zero_first_order(std::span<float> a, std::span<float> b, std::span<float> amp);

// Orders 1..count of a, b and amp set to 0.
void clear_orders(int count, std::span<float> a, std::span<float> b, std::span<float> amp);

// The first n samples in double precision.
struct SampleWork {
  std::vector<double> x, y;
};
SampleWork copy_samples(int n, std::span<const float> x, std::span<const float> y);

// Continues the samples over their second half, j = 1..n - 1: x(n + j) = x(1 + j) + x(n) and
// y(n + j) = value(y(1), y(n), y(1 + j)).
template <class Value>
void extend_samples(SampleWork& w, Value value) {
  const std::size_t last = w.x.size() - 1;
  const double xn = w.x[last], y1 = w.y[0], yn = w.y[last];
  for (std::size_t j = 1; j <= last; ++j) {
    w.x.push_back(w.x[j] + xn);
    w.y.push_back(value(y1, yn, w.y[j]));
  }
}

// The angles 2 pi x / period of the positions (2 pi the 4-byte value widened).
std::vector<double> sample_angles(const std::vector<double>& x, double period);

// The mean of the values without the last (equal weights).
double open_mean(const std::vector<double>& y);

}  // namespace quelm::calc
