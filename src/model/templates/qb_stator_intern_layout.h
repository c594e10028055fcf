// Geometry of the inner stator "QB_ST_intern": key points, node counts, chains and mesh points
// of one half sector (a period of two tooth pitches: a secondary tooth on each edge, the main
// tooth with its notched head in the middle). Single precision; the first half lies at local
// angles 0..T, the second half is its mirror image at -T..0 with the notch on the same
// rotational side.
#pragma once

#include <array>
#include <vector>

namespace quelm::model {

struct QbPoint {
  float x = 0.0f, y = 0.0f;
};

struct QbDims {
  float ri = 0, ra = 0, rh = 0, hn = 0, hh = 0, rb = 0, wn = 0, wh = 0, sw = 0, bn = 0, ba = 0,
        ha = 0, ht = 0;
  float period = 0;  // T = 4 pi / Q
  float step = 0;    // air-gap node distance S, m
  int ng = 0;        // air-gap nodes over one period
  float unit = 0.1f; // weight unit U
};

enum class QbChainKind { arc, line, half_ends };

struct QbChain {
  QbChainKind kind = QbChainKind::line;
  QbPoint a, b;
  int nodes = 2;
};

struct QbHalf {
  std::array<QbPoint, 63> p{};  // p[1] .. p[62]; unused entries stay at the origin
  std::vector<QbChain> chains;
  std::array<QbPoint, 15> mesh{};  // C1..C15; C1..C7 iron
};

// The key points of the first half (local frame, x on the secondary tooth axis).
std::array<QbPoint, 63> qb_key_points(const QbDims& d);
// The node counts c[1..59] (with the weighted and the special counts folded in: c[12] closes
// the air-gap arcs to ng nodes); k holds k2..k5 in k[2..5].
void qb_node_counts(const QbDims& d, const std::array<QbPoint, 63>& p, std::array<int, 60>& c,
                    std::array<int, 6>& k);
// The first (second = false) or the second half: chains in laying order and mesh points.
QbHalf qb_half(const QbDims& d, bool second);

}  // namespace quelm::model
