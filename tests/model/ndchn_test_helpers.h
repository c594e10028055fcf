// Reading back what the node-chain primitives stored: nodes and chains in key order.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"

namespace quelm::model::test {

struct Xy {
  float x, y;
};

// Coordinates of the nodes in use, ascending key.
inline std::vector<Xy> node_coords() {
  std::vector<Xy> out;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k))
      out.push_back({t.x[static_cast<std::size_t>(k)], t.y[static_cast<std::size_t>(k)]});
  }
  return out;
}

// Node x coordinates in ascending key order.
inline std::vector<float> node_xs() {
  std::vector<float> out;
  for (const Xy& p : node_coords()) out.push_back(p.x);
  return out;
}

// Signed start, end and middle of every chain in use, ascending key.
struct Chain {
  int key, start, end, mid;
};
inline std::vector<Chain> chains() {
  std::vector<Chain> out;
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    auto u = static_cast<std::size_t>(k);
    out.push_back({k, t.ncnod1[u], t.ncnod2[u], t.ncnodmid[u]});
  }
  return out;
}

// Whether a chain joins the two nodes (either way round).
inline bool joined(int a, int b) {
  for (const Chain& c : chains()) {
    int s = std::abs(c.start), e = std::abs(c.end);
    if ((s == a && e == b) || (s == b && e == a)) return true;
  }
  return false;
}

// Key of the node at (x, y) within 1e-6, 0 when none.
inline int node_at(float x, float y) {
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    auto u = static_cast<std::size_t>(k);
    if (std::abs(t.x[u] - x) < 1e-6f && std::abs(t.y[u] - y) < 1e-6f) return k;
  }
  return 0;
}

}  // namespace quelm::model::test
