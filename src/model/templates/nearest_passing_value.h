// The search of the value of a template field nearest to the one given at which a cheap test
// passes (a template's own check, the layout it makes, its outline), the test asked alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelm::model {

// How the search steps: from the value given outwards by offsets that start at a micrometre
// (0.001 mm) and double, each doubling walked in eight equal steps, so that no step is longer
// than an eighth of its distance from the value given. A check may pass again only far away
// (a layout that closes up and opens again further on): a stretch that passes nearer is found
// as long as it is wider than an eighth of its distance, where plain doubling or a few even
// steps over the whole reach jump over it and tell the far one.
inline constexpr double kNearestFirstStep = 1e-3;
inline constexpr int kNearestStepsPerDoubling = 8;
// The edge between the last value that failed and the first that passed is halved down to a
// millionth of the value (of 1 for values below 1).
inline constexpr double kNearestRelativeEdge = 1e-6;
inline constexpr int kNearestHalvings = 60;

// The value nearest to `given` on the side `up` (larger values, else smaller), no farther than
// `limit` (tried last), at which `passes(v)` holds: the edge of the nearest passing stretch,
// found as `kNearestFirstStep` above describes. NaN where `given` passes already or no value
// tried up to `limit` does.
template <class Passes>
double tpl_nearest_passing(double given, bool up, double limit, Passes passes) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  const double reach = up ? limit - given : given - limit;
  if (!(reach > 0.0) || passes(given)) return none;
  const double sign = up ? 1.0 : -1.0;
  double bad = given, good = none;
  const auto tried = [&](double offset) {
    const double v = offset >= reach ? limit : given + sign * offset;
    if (passes(v)) {
      good = v;
      return true;
    }
    bad = v;
    return false;
  };
  bool found = tried(std::min(kNearestFirstStep, reach));
  for (double from = kNearestFirstStep; !found && from < reach; from *= 2.0) {
    for (int i = 1; i <= kNearestStepsPerDoubling && !found; ++i) {
      const double offset = from * (1.0 + static_cast<double>(i) / kNearestStepsPerDoubling);
      found = tried(std::min(offset, reach));
      if (offset >= reach) break;
    }
  }
  if (!found) return none;
  for (int i = 0; i < kNearestHalvings &&
                  std::fabs(good - bad) > kNearestRelativeEdge * std::max(std::fabs(good), 1.0);
       ++i) {
    const double mid = 0.5 * (good + bad);
    (passes(mid) ? good : bad) = mid;
  }
  return good;
}

}  // namespace quelm::model
