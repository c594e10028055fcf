/*
 * Sorts the edges of a polygon into equal horizontal bands, then answers a point test from the
 * edges of a single band. build fills offsets_ and edges_ in two passes, counting first and
 * placing second, and locate only reads them. Both map heights through strip_of, and the answers
 * depend on that shared mapping. Until build has run with 3 or more vertices, locate returns -2.
 */
#include "model/geometry/polygon_strips.h"

#include <algorithm>
#include <cmath>

#include "model/geometry/polygon_tests.h"

namespace quelm::model {

int PolygonStrips::strip_of(double y) const {
  const double s = (y - y0_) * inv_;
  if (!(s > 0.0)) return 0;  // also NaN
  // Comparing before the cast keeps a huge or infinite s from overflowing int.
  if (s >= static_cast<double>(strips_ - 1)) return strips_ - 1;
  return static_cast<int>(s);
}

void PolygonStrips::build(std::span<const float> xs, std::span<const float> ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  xs_.assign(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
  ys_.assign(ys.begin(), ys.begin() + static_cast<std::ptrdiff_t>(n));
  offsets_.clear();
  edges_.clear();
  strips_ = 0;
  if (n < 3) return;
  double lo = 1e300, hi = -1e300;
  for (float y : ys_) {
    if (!std::isfinite(y)) continue;
    lo = std::min(lo, static_cast<double>(y));
    hi = std::max(hi, static_cast<double>(y));
  }
  if (lo > hi) lo = hi = 0.0;
  // Half as many strips as vertices, within 1 to 65536: 100 vertices give 50 strips.
  strips_ = static_cast<int>(std::clamp<std::size_t>(n / 2, 1, 65536));
  y0_ = lo;
  // A flat polygon gets scale 0, which puts every height in strip 0.
  inv_ = hi > lo ? static_cast<double>(strips_) / (hi - lo) : 0.0;
  // An edge with a height that is not a number never counts; the others go into every strip
  // their height range meets.
  auto range = [&](std::size_t i, int& s0, int& s1) {
    const std::size_t j = (i + 1) % n;
    const double a = ys_[i], b = ys_[j];
    if (std::isnan(a) || std::isnan(b)) return false;
    s0 = strip_of(std::min(a, b));
    s1 = strip_of(std::max(a, b));
    return true;
  };
  offsets_.assign(static_cast<std::size_t>(strips_) + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    int s0, s1;
    if (!range(i, s0, s1)) continue;
    // Counts go one place up so that the running sum yields start positions: counts 2, 1, 3 become
    // offsets 0, 2, 3, 6.
    for (int s = s0; s <= s1; ++s) ++offsets_[static_cast<std::size_t>(s) + 1];
  }
  for (std::size_t s = 1; s < offsets_.size(); ++s) offsets_[s] += offsets_[s - 1];
  edges_.resize(static_cast<std::size_t>(offsets_.back()));
  // A write position for each strip, kept apart because offsets_ must still hold the starts when
  // locate reads it.
  std::vector<std::int32_t> fill(offsets_.begin(), offsets_.end() - 1);
  for (std::size_t i = 0; i < n; ++i) {
    int s0, s1;
    if (!range(i, s0, s1)) continue;
    for (int s = s0; s <= s1; ++s) {
      edges_[static_cast<std::size_t>(fill[static_cast<std::size_t>(s)]++)] =
          static_cast<std::int32_t>(i);
    }
  }
}

int PolygonStrips::locate(float px_f, float py_f) const {
  const std::size_t n = xs_.size();
  if (n < 3) return -2;
  const double px = px_f, py = py_f;
  // strip_of never decreases with height, so an edge that spans py is sure to be listed in this
  // strip.
  const auto s = static_cast<std::size_t>(strip_of(py));
  int left = 0, right = 0;
  for (std::int32_t k = offsets_[s]; k < offsets_[s + 1]; ++k) {
    const auto i = static_cast<std::size_t>(edges_[static_cast<std::size_t>(k)]);
    const std::size_t j = (i + 1) % n;
    const int side = edge_crossing_side(xs_[i], ys_[i], xs_[j], ys_[j], px, py);
    if (side == 0) return 1;
    if (side == -1) ++left;
    if (side == 1) ++right;
  }
  return (left % 2 == 1 && right % 2 == 1) ? 0 : 2;
}

}  // namespace quelm::model
