/*
 * Lays a straight chain with growing steps in two stages: graded_step_ratio searches a growth
 * ratio whose steps fill the length, and ndchn_line_graded places the nodes by growth_fraction,
 * which scales the steps to the exact length. Small first steps go to ndchn_line, and without
 * nodes the contour is drawn instead of stored.
 */
#include "model/chains/ndchn_graded.h"

#include <array>
#include <cmath>
#include <span>

#include "base/control_state.h"
#include "model/chains/ndchn_line.h"
#include "model/chains/ndchn_store.h"
#include "model/draw/sketch_lines.h"

namespace quelm::model {

namespace {
// (q^a - 1) / (q^b - 1) with a = (i - 1) ln q, b = (m - 1) ln q, also where q^b overflows.
double growth_fraction(double lnq, int i, int m) {
  // expm1 keeps the digits when q is close to 1. From b = 700 on e^a and e^b are divided out
  // beforehand, because e^b leaves the range of a double at about 709.
  const double a = (i - 1) * lnq, b = (m - 1) * lnq;
  if (b < 700.0) return std::expm1(a) / std::expm1(b);
  return std::exp(a - b) * (-std::expm1(-a)) / (-std::expm1(-b));
}
}  // namespace

float graded_step_ratio(int n, float first, float length) {
  float q = 1.001f;
  auto span = [&](float r) {
    // This is the sum of the n - 1 steps first, first q, first q^2 and so on: n = 4, first = 1, r
    // = 2 gives (16 - 2) / 2 = 7 = 1 + 2 + 4.
    return first * (std::pow(r, static_cast<float>(n)) - r) / ((r - 1.0f) * r);
  };
  for (int raises = 0; raises < 1000000 && q < 1e15f && length > span(q); ++raises) {
    // Each raise makes ln q ten percent larger, so the search usually stops past the exact ratio.
    // The first step laid then comes out somewhat shorter than `first`, as the fractions are
    // scaled to the length.
    q = std::pow(q, 1.1f);
  }
  return q;
}

void ndchn_line_graded(float x1, float y1, float& x2, float& y2, float first, int n, float angle) {
  if (first <= 1e-6f) {
    ndchn_line(x1, y1, x2, y2, n, angle);
    return;
  }
  const float length = std::hypot(x2 - x1, y2 - y1);
  const float q = graded_step_ratio(n, first, length);
  if (n < 1) return;
  const bool with_nodes = control().ndchn_with_nodes != 0;
  int m = n >= 500 ? kMaxLineNodes : (n == 1 ? 2 : n);
  if (!with_nodes) m = 2;
  if (length < 1e-7f) {
    x2 = x1;
    y2 = y1;
    return;
  }
  std::array<float, kMaxLineNodes + 1> xs{}, ys{};
  const double lnq = std::log(static_cast<double>(q));
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  for (int i = 1; i <= m; ++i) {
    double px, py;
    if (i == 1) {
      px = x1;
      py = y1;
    } else if (i == m) {
      px = x2;
      py = y2;
    } else {
      // For q = 2 and m = 4 the inner fractions are 1/7 and 3/7, so a line of length 7 has nodes
      // at 0, 1, 3 and 7.
      const double f = growth_fraction(lnq, i, m);
      px = x1 + dx * f;
      py = y1 + dy * f;
    }
    if (std::fabs(angle) > 1e-6f) {
      const double r = std::hypot(px, py), phi = std::atan2(py, px) + angle;
      px = r * std::cos(phi);
      py = r * std::sin(phi);
    }
    xs[static_cast<std::size_t>(i - 1)] = static_cast<float>(px);
    ys[static_cast<std::size_t>(i - 1)] = static_cast<float>(py);
  }
  if (with_nodes) {
    int status = 0;
    const auto um = static_cast<std::size_t>(m);
    ndchn_store(m, std::span<float>(xs.data(), um), std::span<float>(ys.data(), um), status, 1);
  } else {
    model::draw_line_dxf(xs[0], ys[0], xs[1], ys[1], 9);
  }
}

}  // namespace quelm::model
