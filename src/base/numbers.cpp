/*
 * Rounds numbers through their printed decimal text, folds angles into one turn and finds common
 * divisors, in routines that share no state.
 */
#include "base/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quelm {

double decimal_double(float value) {
  if (!std::isfinite(value) || value == 0.0f) return static_cast<double>(value);
  const float below = std::nextafter(value, -INFINITY), above = std::nextafter(value, INFINITY);
  char text[40];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    const double decimal = std::strtod(text, nullptr);
    const auto single = static_cast<float>(decimal);
    if (single == value || single == below || single == above) return decimal;
  }
  // Nine significant digits bring any finite 4-byte real back exactly, so this needs no test.
  std::snprintf(text, sizeof text, "%.8e", static_cast<double>(value));
  return std::strtod(text, nullptr);
}

double decimal_scaled(double value, int power_of_ten) {
  if (!std::isfinite(value) || value == 0.0) return value;
  char text[48];
  std::snprintf(text, sizeof text, "%.14e", value);
  // The digits as they are, the exponent moved.
  char* mark = std::strchr(text, 'e');
  if (mark == nullptr) return value;
  const long exponent = std::strtol(mark + 1, nullptr, 10) + power_of_ten;
  // Moving the exponent leaves strtod the only further rounding: 3.60964200000000e-02 with power 3
  // becomes 3.60964200000000e1.
  std::snprintf(mark, sizeof text - static_cast<std::size_t>(mark - text), "e%ld", exponent);
  return std::strtod(text, nullptr);
}

double degrees_in_turn(double deg) {
  double r = std::fmod(deg, 360.0);
  if (r < 0.0) r += 360.0;
  // Adding 360 to a tiny negative remainder such as -1e-20 rounds to exactly 360, outside the
  // range.
  return r >= 360.0 ? 0.0 : r;
}

int calc_gcd(int a, int b) {
  a = std::abs(a);
  b = std::abs(b);
  // 12 and 18 go through (18, 12), (12, 6) and (6, 0).
  while (b != 0) {
    int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace quelm
