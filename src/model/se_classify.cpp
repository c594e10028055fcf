/*
 * Classifies superelements by the order of their node chains and by the shape of their outline,
 * and sets a model-wide flag for the chain order. Chain order is read from ncnodmid: zero counts
 * as first order, a positive value as second. The outline test looks for four corners with
 * opposite sides of equal division, then rotates the caller's arrays so that the chosen corner
 * comes first.
 */
#include "model/se_classify.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "calc/control_state.h"
#include "model/model_db.h"
#include "model/plane_geometry.h"

namespace quelm::model {

namespace {
constexpr float kReentrant = 3.927f;
constexpr float kCornerLow = 0.5f, kCornerHigh = 2.44f;
constexpr float kStraightLow = 2.88f, kStraightHigh = 3.15f;

enum VertexClass { kStraight = 0, kCorner = 1, kOther = 2 };
}  // namespace

int se_type_from_chains(std::span<const std::int32_t> chains) {
  if (chains.size() <= 2) return kChainsFirstOrder;
  const NdchnTable& t = db().ndchn_table;
  bool first = false, second = false;
  for (std::int32_t c : chains) {
    // A zero ends the chain list; the sign of an entry is dropped before the lookup.
    if (c == 0) break;
    const int k = std::abs(c);
    if (!t.in_use(k)) continue;
    const int mid = t.ncnodmid[static_cast<std::size_t>(k)];
    if (mid == 0) {
      first = true;
    } else if (mid > 0) {
      if (first) return kChainsMixed;
      second = true;
    }
  }
  // Catches a first-order chain that follows a second-order one; the opposite sequence has already
  // returned inside the loop.
  if (first && second) return kChainsMixed;
  return second ? kChainsSecondOrder : kChainsFirstOrder;
}

float vertex_angle(std::span<const float> x, std::span<const float> y, int prev, int cur,
                   int next) {
  const auto p = static_cast<std::size_t>(prev), c = static_cast<std::size_t>(cur),
             n = static_cast<std::size_t>(next);
  return angle_two_vectors(x[p], y[p], x[c], y[c], x[n], y[n]);
}

// On kSeFree both sides stay 0 and the arrays keep their order. Otherwise side_a and side_b count
// the segments of the first two sides after the rotation.
int se_type_from_corners(std::span<std::int32_t> keys, std::span<float> x, std::span<float> y,
                         int& side_a, int& side_b) {
  side_a = side_b = 0;
  const int n = static_cast<int>(std::min({keys.size(), x.size(), y.size()}));
  if (n <= 0) return kSeFree;
  // Angles between the corner and straight ranges, such as 2.6, stay kOther: they make no corner,
  // yet they keep a side from being straight.
  std::vector<int> cls(static_cast<std::size_t>(n), kOther);
  std::array<int, 4> c{};  // 1-based corner positions
  int corners = 0;
  for (int i = 1; i <= n; ++i) {
    const int prev = i == 1 ? n : i - 1, next = i == n ? 1 : i + 1;
    const float a = vertex_angle(x, y, prev - 1, i - 1, next - 1);
    if (a > kReentrant) return kSeFree;
    int& k = cls[static_cast<std::size_t>(i - 1)];
    if (a >= kCornerLow && a <= kCornerHigh) {
      k = kCorner;
      if (corners < 4) c[static_cast<std::size_t>(corners)] = i;
      // Counts on past four without storing, so that an outline with five or more corners is
      // rejected below.
      ++corners;
    } else if (a >= kStraightLow && a <= kStraightHigh) {
      k = kStraight;
    }
  }
  if (corners != 4) return kSeFree;
  auto positive = [n](int d) { return d > 0 ? d : d + n; };
  const int d1 = positive(c[1] - c[0]), d2 = positive(c[2] - c[1]), d3 = positive(c[3] - c[2]);
  // The fourth side runs through the end of the array back to the first corner. With n = 10 and
  // corners at 1, 4, 6 and 9 the sides are 3, 2, 3 and 2, which passes.
  const int d4 = n - d1 - d2 - d3;
  if (d4 != d2 || d1 != d3) return kSeFree;
  // A side is straight when every vertex strictly between its corners is straight.
  auto straight = [&](int from, int count) {
    // A side of one segment has no vertex in between and counts as straight; the modulo lets the
    // fourth side wrap.
    for (int j = 1; j < count; ++j) {
      const int v = (from - 1 + j) % n;
      if (cls[static_cast<std::size_t>(v)] != kStraight) return false;
    }
    return true;
  };
  const bool s1 = straight(c[0], d1), s2 = straight(c[1], d2), s3 = straight(c[2], d3),
             s4 = straight(c[3], d4);
  int type = kSeMapped, start = c[0];
  if (s1 && s2 && s3 && s4) {
    type = kSeMappedStraight;
    // With the sides 3, 2, 3, 2 above, the start is the second corner, side_a is 2 and side_b is
    // 3, so side_a is never the longer one.
    if (d1 < d2) {
      start = c[0], side_a = d1, side_b = d2;
    } else {
      start = c[1], side_a = d2, side_b = d3;
    }
  } else if (s1 && s3) {
    if (d1 < d2) {
      start = c[0], side_a = d1, side_b = d2;
    } else {
      start = c[2], side_a = d3, side_b = d4;
    }
  } else if (s2 && s4) {
    if (d3 > d2) {
      start = c[1], side_a = d2, side_b = d3;
    } else {
      start = c[3], side_a = d4, side_b = d1;
    }
  } else {
    start = c[0], side_a = d1, side_b = d2;
  }
  // Keys and coordinates rotate by the same amount, so each key stays with its point; elements
  // beyond n are not moved.
  if (start >= 2) {
    const auto shift = static_cast<std::ptrdiff_t>(start - 1);
    std::rotate(keys.begin(), keys.begin() + shift, keys.begin() + n);
    std::rotate(x.begin(), x.begin() + shift, x.begin() + n);
    std::rotate(y.begin(), y.begin() + shift, y.begin() + n);
  }
  return type;
}

// Leaves 1 when the chains are first order or there are none, 2 when they are second order and 3
// when both occur. The scan stops as soon as both have been seen.
void get_ndchn_order() {
  calc::ControlState& c = calc::control();
  c.ndchn_order_flag = 1.0f;
  const NdchnTable& t = db().ndchn_table;
  bool without = false, with = false;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    if (t.ncnodmid[u] == 0) {
      without = true;
    } else if (t.ncnodmid[u] > 0) {
      with = true;
    }
    if (without && with) {
      c.ndchn_order_flag = 3.0f;
      return;
    }
  }
  c.ndchn_order_flag = with ? 2.0f : 1.0f;
}

}  // namespace quelm::model
