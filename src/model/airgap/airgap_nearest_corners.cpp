/*
 * Picks the corner nodes out of two boundary loops and lays two straight chains between them. Each
 * loop is first reduced to a corner list, and only those lists enter the distance search. Both
 * pairs are chosen before the first chain is laid, and the second search depends on the result of
 * the first.
 */
#include "model/airgap/airgap_nearest_corners.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"
#include "model/chains/ndchn_services.h"
#include "model/db/db_nodes.h"
#include "model/geometry/plane_geometry.h"

namespace quelm::model {

namespace {

// Turn limits in degrees: below the first or above the second is a corner.
constexpr float kCornerBelow = 110.0f;
constexpr float kCornerAbove = 330.0f;

struct CornerPair {
  std::size_t i = 0, j = 0;
  bool found = false;
};

float dist2(int a, int b) {
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  node_xy(a, ax, ay);
  node_xy(b, bx, by);
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The nearest pair of corners, leaving out the row `skip_i` and the column `skip_j`.
CornerPair nearest_pair(const std::vector<std::int32_t>& c1, const std::vector<std::int32_t>& c2,
                  std::size_t skip_i, std::size_t skip_j) {
  CornerPair best;
  // The limit applies to squared distances, so a pair 1e10 or more apart is never taken.
  float d_best = 1e20f;
  for (std::size_t i = 0; i < c1.size(); ++i) {
    if (i == skip_i) continue;
    for (std::size_t j = 0; j < c2.size(); ++j) {
      if (j == skip_j) continue;
      const float d = dist2(c1[i], c2[j]);
      if (d < d_best) {
        d_best = d;
        best = {i, j, true};
      }
    }
  }
  return best;
}

void join_pair(int a, int b) {
  float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
  node_xy(a, ax, ay);
  node_xy(b, bx, by);
  int mode = 2;
  add_short_ndchn(ax, ay, bx, by, a, b, 0.0f, mode);
}

}  // namespace

std::vector<std::int32_t> loop_turn_corners(std::span<const std::int32_t> loop, int n,
                                            std::size_t max) {
  std::vector<std::int32_t> corners;
  n = std::min(n, static_cast<int>(loop.size()));
  if (n <= 0) return corners;
  // Adding n before the remainder keeps the index non-negative: with n = 8, at(-1) gives entry 7
  // and at(8) gives entry 0.
  const auto at = [&](int i) { return loop[static_cast<std::size_t>((i + n) % n)]; };
  for (int v = 1; v <= n; ++v) {
    const int i = v % n;  // 1, 2, ..., n - 1, then 0
    float px = 0.0f, py = 0.0f, cx = 0.0f, cy = 0.0f, nx = 0.0f, ny = 0.0f;
    node_xy(at(i - 1), px, py);
    node_xy(at(i), cx, cy);
    node_xy(at(i + 1), nx, ny);
    // An angle of 270 degrees gives t = 90, a corner; 180 gives 180, a straight run; 20 gives 340,
    // a corner again.
    const float a = angle_two_vectors(px, py, cx, cy, nx, ny);
    // Single precision with the 4-byte 2 pi and pi, as the turn has always been judged.
    const float t = std::fabs(6.2831855f - a) * 180.0f / 3.1415927f;
    if (t < kCornerBelow || t > kCornerAbove) {
      // Once the list is full, later corners are dropped silently, so which ones survive depends
      // on where the loop starts.
      if (corners.size() < max) corners.push_back(at(i));
    }
  }
  return corners;
}

void join_nearest_corners(std::span<const std::int32_t> loop1, int n1,
                          std::span<const std::int32_t> loop2, int n2, std::string& msg,
                          int& error, int len) {
  const auto say = [&](std::string_view text) {
    if (len > 0) msg = blank_pad(text, static_cast<std::size_t>(len));
  };
  error = 0;
  say("NODECHAINS FOUND");
  const std::vector<std::int32_t> c1 = loop_turn_corners(loop1, n1, kNearestCornersMax1);
  const std::vector<std::int32_t> c2 =
      c1.size() < 4 ? std::vector<std::int32_t>{} : loop_turn_corners(loop2, n2, kNearestCornersMax2);
  if (c1.size() < 4 || c2.size() < 4) {
    error = 1;
    say(" not 4 corners ");
    return;
  }
  // The list sizes match no index, so this search leaves out nothing.
  const CornerPair first = nearest_pair(c1, c2, c1.size(), c2.size());
  // Four corners per list leave at least 3 x 3 pairs here, and neither list entry of the first
  // pair is used twice.
  const CornerPair second = nearest_pair(c1, c2, first.i, first.j);
  join_pair(c1[first.i], c2[first.j]);
  join_pair(c1[second.i], c2[second.j]);
}

}  // namespace quelm::model
