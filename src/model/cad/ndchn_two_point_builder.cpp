#include "model/cad/ndchn_two_point_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/control_state.h"
#include "base/dialogs.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "grf/view_state.h"
#include "model/cad/geometry_edit_state.h"
#include "model/chains/chain_room_undo.h"
#include "model/chains/ndchn_state.h"
#include "model/chains/ndchn_store.h"
#include "model/db/point_search.h"
#include "model/draw/winding_drawing.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace ndchn_two_point_detail {

constexpr float kGrowth = 1.6f;
constexpr float kGrowthExp = 0.7f;
constexpr float kType3First = 0.63099635f;
constexpr float kArcManyNodes = 0.48332196f;  // pi / 6.5
constexpr float kNearlyFullTurn = 2.8274333f;  // 0.9 pi

struct Pt {
  float a, b;  // x, y; or r, phi while an arc is built
};

// The walk from `from` towards `to` at the fraction u.
Pt lerp(Pt from, Pt to, float u) { return {from.a + u * (to.a - from.a), from.b + u * (to.b - from.b)}; }

// Elements growing by 1.6^0.7 from `from` towards `to` over the length L: the nodes placed,
// `from` first; one-sided walks stop before the remainder falls below half an element, the
// walk to the middle before the middle.
std::vector<Pt> walk_growing(Pt from, Pt to, float L, float e1, bool to_middle, int limit) {
  std::vector<Pt> out{from};
  float s = 0.0f;
  for (int k = 1; static_cast<int>(out.size()) < limit; ++k) {
    const float e = e1 * std::pow(kGrowth, kGrowthExp * static_cast<float>(k - 1));
    s += e;
    const float stop = to_middle ? 0.5f * L - 0.5f * e : L - 0.5f * e;
    if (s > stop || e <= 0.0f) break;
    out.push_back(lerp(from, to, s / L));
  }
  return out;
}

// Elements growing by increasing factors: the nodes placed from `from`, while the covered
// length stays below `end` minus the look-ahead share of the next element. Each element
// advances by e/L of the whole step. On an arc (the points in r and phi) an element's angle
// step is halved while it is half a turn or more, its length is that of its radius and angle
// steps at the middle radius, and with `ahead_by_length` the look-ahead is taken of the next
// element's length at the current angle step.
std::vector<Pt> walk_factors(Pt from, Pt to, float L, float e1, float end, float look_ahead,
                             int limit, bool arc, bool ahead_by_length) {
  std::vector<Pt> out{from};
  if (e1 <= 0.0f || L <= 0.0f) return out;
  const float per_r = (to.a - from.a) / L, per_phi = (to.b - from.b) / L;
  const float r_mid = 0.5f * (from.a + to.a);
  auto arc_length = [&](float dr, float dphi) { return std::hypot(dr, dphi * r_mid); };
  float covered = 0.0f, e = e1, factor = 1.0f;
  Pt at = from;
  while (static_cast<int>(out.size()) < limit) {
    const float next_factor = factor * 1.05f;
    const float next = e * next_factor;
    float length = e, ahead = look_ahead * next, dr = 0.0f, dphi = 0.0f;
    if (arc) {
      dr = e * per_r;
      dphi = e * per_phi;
      while (std::fabs(dphi) >= kPi) dphi *= 0.5f;
      length = arc_length(dr, dphi);
      if (ahead_by_length) ahead = look_ahead * arc_length(next * per_r, dphi);
    }
    if (covered + length >= end - ahead) break;
    covered += length;
    at = arc ? Pt{at.a + dr, at.b + dphi} : lerp(from, to, covered / L);
    out.push_back(at);
    factor = next_factor;
    e = next;
  }
  return out;
}

// The first half mirrored through the middle of P1 and P2 (the middle node given or not).
std::vector<Pt> mirror_half(std::vector<Pt> half, Pt p1, Pt p2, bool with_middle) {
  const std::size_t m = half.size();
  if (with_middle) half.push_back({0.5f * (p1.a + p2.a), 0.5f * (p1.b + p2.b)});
  for (std::size_t k = m; k-- > 0;) half.push_back({p1.a + p2.a - half[k].a, p1.b + p2.b - half[k].b});
  return half;
}

}  // namespace ndchn_two_point_detail

void ndchn_between_points(float x1, float y1, float x2, float y2, float ox, float oy,
                          int dist_type, int side, int& n, float ref_len, float& r1, float& r2,
                          float& phi1, float& phi2, int pick_mode, int& status,
                          float& node_dist, float arc_factor, int ccw_only, int arc_mode) {
  using namespace ndchn_two_point_detail;  // NOLINT(google-build-using-namespace)
  status = 0;
  if (n > kChainMaxNodes) {
    status = kChainTooManyNodes;
    write_mess("Too many node-chains: > lnmax");
    return;
  }
  float pick = 0, width = 0, height = 0;
  get_pick_tolerance(pick, width, height);
  const float g = 0.2f * pick * std::min(width, height);
  const float w = pick_mode <= 0 ? 0.003f * pick : 0.35f * pick;
  GeometryEditState& remembered = geometry_edit();

  float L = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const float lw = std::sqrt(((x2 - x1) / width) * ((x2 - x1) / width) +
                             ((y2 - y1) / height) * ((y2 - y1) / height));
  const bool polar = control().coord_system == kCoordPolar;
  bool arc = false;
  float alpha = 0.0f;
  Pt p1{x1, y1}, p2{x2, y2};
  if (!polar) {
    if (lw <= w) {
      status = kChainTooShort;
      return;
    }
  } else {
    cart_to_pol(x1, y1, r1, phi1);
    cart_to_pol(x2, y2, r2, phi2);
    while (phi1 < 0.0f) phi1 += kTwoPi;
    while (phi2 < 0.0f) phi2 += kTwoPi;
    float dphi = phi2 - phi1;
    const float tol = grf::view().draw_param.arc_tolerance;
    const bool close = std::fabs(r2 - r1) <= std::max(2.0f * g, 3.5f * (r1 + r2) * tol);
    arc = (close && L > (r1 + r2) * arc_factor * kPi / 20.0f && std::fabs(dphi) > 0.06f) ||
          arc_mode == 2;
    if (arc) {
      if (std::fabs(dphi) > 1e-5f) {
        while (dphi < 0.0f) dphi += kTwoPi;
        if (ccw_only == 0 && dphi > kPi) dphi -= kTwoPi;
        alpha = dphi;
      }
      if (r1 < g) phi1 = phi2;
      if (r2 < g) phi2 = phi1;
      L = std::fabs(0.5f * (r1 + r2) * alpha);
      if (std::fabs(alpha) > kArcManyNodes) n = std::max(n, 4);
    }
    if (lw <= w) {
      if (r1 > g || r2 > g) {
        arc = true;
        r1 = r2;
        alpha = kTwoPi;
        L = kTwoPi * r2;
        phi2 = phi1 + kTwoPi;
      } else {
        status = kChainTooShort;
        return;
      }
    }
    if (arc) {
      p1 = {r1, phi1};
      p2 = {r2, phi1 + alpha};
    }
  }

  std::vector<Pt> nodes;
  if (dist_type == kChainEquidistant) {
    int count = 2;
    if (node_dist < 1e-29f) {
      if (n > 2 && L > 0.1f * g) {
        count = 3;
        while (count < n && L / static_cast<float>(count - 1) > 0.1f * g) ++count;
      }
      if (arc && std::fabs(alpha) > kPi && count <= 3) count = 4;
      remembered.chain_length = L;
      remembered.chain_count = count;
      node_dist = L / static_cast<float>(count - 1);
    } else {
      const float q = L / node_dist;
      const int m = static_cast<int>(std::lround(q));
      count = m + 1;
      float covered = static_cast<float>(m) * node_dist;
      if (count <= 3 && arc && std::fabs(alpha) > kPi) {
        count = 8;
        covered = 7.0f * node_dist;
      } else if (count < 2 || count > kChainMaxNodes - 2) {
        count = 2;
        covered = node_dist;
      }
      if ((L - covered) / node_dist > 0.5f) ++count;
      const float rl = remembered.chain_length;
      if (std::fabs(L - rl) <= 0.1f * rl && remembered.chain_count >= 2) count = remembered.chain_count;
      if (arc && count > 20 && remembered.chain_count >= 2) {
        const int diff = std::abs(remembered.chain_count - count);
        if (diff == 1 || diff == 2) count = remembered.chain_count;
      }
      count = std::clamp(count, 2, kChainMaxNodes);
    }
    for (int k = 0; k < count; ++k) nodes.push_back(lerp(p1, p2, static_cast<float>(k) / static_cast<float>(count - 1)));
    nodes.back() = p2;
  } else if (dist_type == kChainGrowing) {
    int answer = kAnswerNo;
    choice_dialog("Define length of first nodechain with pointer (N/Y)", kChoiceNoYes, answer);
    float e1 = 0.0f;
    bool picked = false;
    if (answer == kAnswerYes) {
      float ax = 0, ay = 0, bx = 0, by = 0;
      int key = 0;
      float pick_r = 0.0f, pick_phi = 0.0f;
      int pick_status = pick_mode;
      locate_rph(-3, ax, ay, key, pick_r, pick_phi, pick_status);
      if (key != kKeyEndPicking) {
        pick_status = pick_mode;
        locate_rph(-3, bx, by, key, pick_r, pick_phi, pick_status);
        if (key != kKeyEndPicking) {
          e1 = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
          picked = e1 > 0.0f;
        }
      }
    }
    auto E = [&](float exponent) { return 0.6f * L / (std::pow(kGrowth, exponent) - 1.0f); };
    if (side == kDenseBoth) {
      const float t = 2.5f * g;
      float exponent = kGrowthExp * static_cast<float>(n / 2);
      if (n <= 4 && arc && std::fabs(alpha) > kNearlyFullTurn) {
        n = 5;
        exponent = 1.4f;
      }
      if (!picked) {
        e1 = E(exponent);
        while (t > e1 && n > 5) {
          --n;
          e1 = E(kGrowthExp * static_cast<float>(n / 2));
        }
      } else if (e1 < t) {
        n = std::min(n, 5);
      }
      const std::vector<Pt> half = walk_growing(p1, p2, L, e1, true, n + 5);
      nodes = mirror_half(half, p1, p2, true);
      node_dist = 0.0f;
    } else {
      const float t = 2.0f * g;
      bool reduce = true;
      if (arc && n <= 5) {
        if (std::fabs(alpha) > kNearlyFullTurn) n = 10;
        else reduce = false;
      }
      if (!picked) {
        e1 = E(kGrowthExp * static_cast<float>(n));
        if (reduce && e1 < t && n > 5) {
          do {
            e1 = E(kGrowthExp * static_cast<float>(n));
            --n;
          } while (e1 < t && n > 5);
        }
      } else if (e1 < t && reduce) {
        n = std::min(n, 5);
      }
      const Pt from = side == kDenseAtEnd ? p2 : p1, to = side == kDenseAtEnd ? p1 : p2;
      nodes = walk_growing(from, to, L, e1, false, n + 5);
      nodes.push_back(to);
      node_dist = e1 * std::pow(kGrowth, static_cast<float>(nodes.size() - 1));
    }
  } else if (dist_type == kChainGrowingFactors) {
    const float e1 = n > 1 ? kType3First * ref_len / static_cast<float>(n - 1) : 0.0f;
    if (side == kDenseBoth) {
      std::vector<Pt> half =
          walk_factors(p1, p2, L, e1, 0.5f * L, arc ? 0.1f : 0.4f, 9999, arc, false);
      if (half.size() < 2) {
        nodes = {p1, p2};
      } else {
        if (half.size() >= 3) half.pop_back();
        nodes = mirror_half(half, p1, p2, false);
      }
    } else {
      const Pt from = side == kDenseAtEnd ? p2 : p1, to = side == kDenseAtEnd ? p1 : p2;
      nodes = walk_factors(from, to, L, e1, L, arc ? 0.4f : 0.8f, kChainMaxNodes - 1, arc, true);
      if (nodes.size() >= 3) {
        const std::size_t c = nodes.size();
        nodes[c - 2] = {0.5f * (nodes[c - 3].a + to.a), 0.5f * (nodes[c - 3].b + to.b)};
        nodes[c - 1] = to;
      } else {
        nodes = {from, to};
      }
    }
  } else {
    n = 0;
    return;
  }

  std::vector<float> xs, ys;
  xs.reserve(nodes.size());
  ys.reserve(nodes.size());
  // Every distribution is shifted back by the offset (the centre of an arc through three
  // picks), not only the equidistant one.
  for (const Pt& p : nodes) {
    float x = p.a, y = p.b;
    if (arc) pol_to_cart(p.a, p.b, x, y);
    xs.push_back(x + ox);
    ys.push_back(y + oy);
  }
  // The ends exactly where they were given.
  if (!arc) {
    const bool from_p2 = dist_type != kChainEquidistant && side == kDenseAtEnd;
    xs.front() = (from_p2 ? x2 : x1) + ox;
    ys.front() = (from_p2 ? y2 : y1) + oy;
    xs.back() = (from_p2 ? x1 : x2) + ox;
    ys.back() = (from_p2 ? y1 : y2) + oy;
  }
  const int count = static_cast<int>(xs.size());
  ndchn_state().store_mode = 1;
  // Only an arc about the origin is stored as one; about another centre its pieces are straight.
  // The store's status is the caller's: 1 when it laid nothing (a full work list, a chain beyond
  // the model's extent).
  const bool origin_arc = arc && ox == 0.0f && oy == 0.0f;
  store_ndchn_geom_whole(xs, ys, count, origin_arc ? 1 : 0, pick_mode, status);
  n = count;
}

}  // namespace quelm::model
