/*
 * Builds the chain in polar angles about the ellipse centre, counted from the direction of S. The
 * samples are made in the ellipse's own frame and rotated in the list until the smallest angle
 * leads. S and E are then fitted in by angle, and the entries between them go back to coordinates,
 * are turned about the origin and passed to ndchn_store.
 */
#include "model/chains/ndchn_ellipse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "base/messages.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"
#include "model/chains/ndchn_store.h"
#include "model/geometry/plane_geometry.h"
#include "base/numbers.h"

namespace quelm::model {

namespace {

struct Entry {
  double r, t;
};

}  // namespace

int ndchn_ellipse_arc(float xc, float yc, float a, float b, float xs, float ys, float xe, float ye,
                      float angle, float tilt, int n) {
  if (n > kMaxEllipseSamples) {
    write_mess(" Pole-shoe contour: at most 998 ellipse samples ");
    return 1;
  }
  n = std::max(n, 0);
  // Samples counter-clockwise round the ellipse in its own frame.
  std::vector<std::array<double, 2>> own;
  // x falls from a in steps of 4a / n along the upper half, then the points off the axis come back
  // mirrored. With a = 2 and n = 8 the upper x are 2, 1, 0, -1, -2 and the mirrored ones -1, 0, 1,
  // eight samples in all.
  if (n >= 1) {
    const double da = static_cast<double>(a), db = static_cast<double>(b);
    const int k = n / 2;
    const double step = 4.0 * da / n;
    for (int j = 0; j <= k; ++j) {
      const double x = da - j * step;
      const double q = x * x / (da * da);
      own.push_back({x, q >= 1.0 ? 0.0 : db * std::sqrt(1.0 - q)});
    }
    const int last_off_axis = (n % 2 == 0) ? k - 1 : k;  // 0-based index of sample k or k + 1
    for (int j = last_off_axis; j >= 1 && static_cast<int>(own.size()) < n; --j) {
      own.push_back({own[static_cast<std::size_t>(j)][0], -own[static_cast<std::size_t>(j)][1]});
    }
    own.resize(static_cast<std::size_t>(std::min<int>(n, static_cast<int>(own.size()))));
  }
  double rs, ts, re, te;
  cart_to_polar_dbl(static_cast<double>(xs) - xc, static_cast<double>(ys) - yc, rs, ts);
  cart_to_polar_dbl(static_cast<double>(xe) - xc, static_cast<double>(ye) - yc, re, te);
  std::vector<Entry> list;
  for (const auto& p : own) {
    double r, t;
    cart_to_polar_dbl(p[0], p[1], r, t);
    list.push_back({r, angle_in_turn(t + tilt - ts)});
  }
  double end_angle = te - ts;
  if (end_angle < 0.0) end_angle += kTwoPiD;
  if (end_angle == 0.0) end_angle = kTwoPiD;  // E in the direction of S: the whole turn
  if (!list.empty()) {
    auto lowest = std::min_element(list.begin(), list.end(),
                                   [](const Entry& u, const Entry& v) { return u.t < v.t; });
    // For a positive b the samples already follow each other counter-clockwise, so moving the
    // smallest angle to the front puts them in rising order without a sort.
    std::rotate(list.begin(), lowest, list.end());
  }
  // The start in front unless a sample lies exactly in its direction.
  std::size_t start = 0;
  if (list.empty() || list.front().t != 0.0) list.insert(list.begin(), {rs, 0.0});
  // The end before the first entry that reaches its direction, or appended.
  std::size_t end = list.size();
  for (std::size_t i = start + 1; i < list.size(); ++i) {
    if (list[i].t >= end_angle) {
      end = i;
      break;
    }
  }
  // For a = b = 2, n = 8, no tilt, S at 0 and E at 100 degrees, the angles begin 0, 60, 90, 120. E
  // goes in before 120, `end` points to it, and the chain gets 0, 60, 90, 100; later entries are
  // not laid.
  if (end == list.size() || list[end].t != end_angle)
    list.insert(list.begin() + static_cast<long>(end), {re, end_angle});

  std::vector<float> x, y;
  for (std::size_t i = start; i <= end; ++i) {
    double px, py;
    pol_to_cart_dbl(list[i].r, list[i].t + ts, px, py);
    px += xc;
    py += yc;
    double r, t;
    // Adding ts turned the point about the ellipse centre, while `angle` turns about the origin,
    // so polar coordinates are taken a second time after the centre is added.
    cart_to_polar_dbl(px, py, r, t);
    pol_to_cart_dbl(r, t + angle, px, py);
    x.push_back(static_cast<float>(px));
    y.push_back(static_cast<float>(py));
  }
  int status = 0;
  ndchn_store(static_cast<int>(x.size()), x, y, status, 1);
  return 0;
}

}  // namespace quelm::model
