// The exact Fourier integrals of piecewise-linear curves that Octave computed by quadrature
// (tests/fixtures/fourier/exact_integrals.m): per curve its samples, period and the integrals
// (1/pi) of f cos k theta and f sin k theta, order k at index k - 1.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quelm::calc::fourier_test {

struct ExactCurve {
  std::string name;
  int orders = 0;
  float period = 0.0f;
  std::vector<float> x, y;
  std::vector<double> a, b;
  int n() const { return static_cast<int>(x.size()); }
};

inline ExactCurve exact_curve(const std::string& name) {
  std::ifstream in(quelm::test::fixture("fourier/exact_integrals.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word, found;
    int n = 0;
    ExactCurve c;
    double period = 0.0;
    if (!(head >> word >> found >> n >> c.orders >> period) || word != "curve" || found != name)
      continue;
    c.name = found;
    c.period = static_cast<float>(period);
    auto row = [&](auto& values) {
      std::getline(in, line);
      std::istringstream r(line);
      r >> word;
      for (double v = 0; r >> v;) values.push_back(static_cast<typename std::decay_t<decltype(values)>::value_type>(v));
    };
    row(c.x);
    row(c.y);
    row(c.a);
    row(c.b);
    return c;
  }
  ADD_FAILURE() << "no curve " << name << " in the fixture";
  return {};
}

}  // namespace quelm::calc::fourier_test
