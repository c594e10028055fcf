/*
 * Closes small gaps between node chains by linking loose ends to the nearest chain end within a
 * tolerance, then deletes duplicate and collapsed chains. It works on a local copy of the chain
 * table, with a use count per end node to tell loose ends from shared ones. The joining pass
 * rewrites end nodes in the table alone, so the copy is read again before the clean-up pass.
 */
#include "model/cad/ndchn_gap_healing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/chains/ndchn_delete.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/point_search.h"
#include "model/draw/draw_primitives.h"

namespace quelm::model {

namespace ndchn_gap_healing {

struct Chain {
  int key = 0, start = 0, end = 0;
};

struct Xy {
  float x = 0, y = 0;
};

// The first read passes mode 0 and the rest mode 1; no index is given, so the loop relies on
// read_ndchn keeping its place from call to call.
std::vector<Chain> read_chains() {
  std::vector<Chain> chains;
  const int n = get_numnc();
  chains.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    Chain c;
    int middle = 0;
    read_ndchn(i == 0 ? 0 : 1, c.key, c.start, c.end, middle);
    chains.push_back(c);
  }
  return chains;
}

Xy node_xy(int key) {
  int bc = 0, per = 0, sv = 0;
  float vr = 0, vi = 0;
  Xy p;
  read_nod_raw(2, key, bc, per, sv, p.x, p.y, vr, vi);
  return p;
}

float distance(const Xy& a, const Xy& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Rewrites one end of the chain (start when `at_start`) to the node, keeping the key's sign.
void relink(int chain, bool at_start, int node) {
  int start = 0, end = 0, middle = 0;
  // Reads the signed nodes and writes all three back, so the other end and the middle stay as they
  // were. A start of -12 relinked to node 7 becomes -7.
  read_ndchn_sign(2, chain, start, end, middle);
  if (at_start) start = start < 0 ? -node : node;
  else end = end < 0 ? -node : node;
  rewr_ndchn(chain, start, end, middle);
}

// Reads a node's coordinates once, on first use; this holds because healing relinks chains but
// moves no node. Growing the vectors invalidates references handed out earlier, so copy a point
// that must outlast another call.
class Coordinates {
 public:
  const Xy& at(int node) {
    if (static_cast<std::size_t>(node) >= xy_.size()) {
      xy_.resize(static_cast<std::size_t>(node) + 1);
      known_.resize(static_cast<std::size_t>(node) + 1, false);
    }
    const auto k = static_cast<std::size_t>(node);
    if (!known_[k]) {
      xy_[k] = node_xy(node);
      known_[k] = true;
    }
    return xy_[k];
  }

 private:
  std::vector<Xy> xy_;
  std::vector<bool> known_;
};

}  // namespace ndchn_gap_healing

void close_ndchn_gaps(int which) {
  using namespace ndchn_gap_healing;  // NOLINT(google-build-using-namespace)
  (void)which;
  std::vector<Chain> chains = read_chains();
  const std::size_t n = chains.size();
  if (n < 2) return;
  // Survey: the use counts of the end nodes and the extent of the start nodes.
  int largest = 0;
  for (const Chain& c : chains) largest = std::max({largest, c.start, c.end});
  std::vector<int> uses(static_cast<std::size_t>(largest) + 1, 0);
  Coordinates nodes;
  float xmin = 1e20f, xmax = -1e20f, ymin = 1e20f, ymax = -1e20f;
  for (const Chain& c : chains) {
    for (int k : {c.start, c.end}) {
      int& u = uses[static_cast<std::size_t>(k)];
      // Stops at 2, since it matters just whether a node is used once or more often. A closed
      // chain counts its node twice and so has no loose end.
      u = u == 0 ? 1 : 2;
    }
    const Xy& s = nodes.at(c.start);
    xmin = std::min(xmin, s.x);
    xmax = std::max(xmax, s.x);
    ymin = std::min(ymin, s.y);
    ymax = std::max(ymax, s.y);
  }
  if (std::find(uses.begin() + 1, uses.end(), 1) == uses.end()) return;
  float p = 0, w = 0, h = 0;
  get_pick_tolerance(p, w, h);
  // With w and h 10, p 0.01 and start nodes spanning 2 by 1, wx is 2.4 and wy 1.2, giving a
  // tolerance of 0.024.
  const float wx = std::min(w, 1.2f * (xmax - xmin));
  const float wy = std::min(h, 1.2f * (ymax - ymin));
  const float tolerance = std::fabs(std::max(wx, wy) * p);
  auto use = [&](int node) -> int& { return uses[static_cast<std::size_t>(node)]; };

  // Joining the open ends.
  for (std::size_t k = 0; k < n; ++k) {
    if (chains[k].key == 0) continue;
    bool free_end = false, joined = false;
    // One attempt per end: marking the first loose end as used makes the second attempt turn to
    // the other.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int s = chains[k].start, e = chains[k].end;
      int f = 0, o = 0;
      if (use(s) <= 1) {
        f = s;
        o = e;
      } else if (use(e) <= 1) {
        f = e;
        o = s;
      } else {
        continue;
      }
      free_end = true;
      use(f) = 2;
      const Xy pf = nodes.at(f);
      // Long chains may bridge wider gaps, up to a tenth of their end-to-end distance. The radius
      // shrinks with each hit, so the nearest node wins.
      float radius = std::max(tolerance, 0.1f * distance(pf, nodes.at(o)));
      int candidate = 0;
      for (std::size_t l = 0; l < n; ++l) {
        if (l == k || chains[l].key == 0 || chains[l].key == chains[k].key) continue;
        for (int end_node : {chains[l].start, chains[l].end}) {
          // Taking the chain's own other end would close it on itself.
          if (end_node == o || end_node == f) continue;
          const float d = distance(pf, nodes.at(end_node));
          if (d < radius) {
            candidate = end_node;
            radius = d;
          }
        }
      }
      if (candidate == 0) continue;
      const Xy pc = nodes.at(candidate);
      draw_symbol(pc.x, pc.y, 2, 3);
      use(candidate) = 2;
      for (std::size_t j = 0; j < n; ++j) {
        if (j == k || chains[j].key <= 0) continue;
        if (chains[j].start == candidate) relink(chains[j].key, true, f);
        if (chains[j].end == candidate) relink(chains[j].key, false, f);
      }
      joined = true;
    }
    // A loose chain that found no partner and is shorter than the tolerance is dropped; key 0
    // makes later searches skip it.
    if (free_end && !joined &&
        distance(nodes.at(chains[k].start), nodes.at(chains[k].end)) < tolerance) {
      del_ndchn_record(chains[k].key);
      chains[k].key = 0;
    }
  }

  // Duplicates and collapsed chains, on the table as it is now.
  chains = read_chains();
  // The square of a hundredth of the tolerance, compared with squared lengths below.
  const float collapsed2 = 1e-4f * tolerance * tolerance;
  for (std::size_t i = 0; i < chains.size(); ++i) {
    Chain& c = chains[i];
    for (std::size_t j = i + 1; j < chains.size() && c.key > 0; ++j) {
      const Chain& d = chains[j];
      // Direction does not matter. The earlier chain goes, so of three equal ones the last
      // survives.
      if ((d.start == c.start && d.end == c.end) || (d.start == c.end && d.end == c.start)) {
        del_ndchn_record(c.key);
        c.key = -c.key;
      }
    }
    if (c.key <= 0) continue;
    const Xy ps = nodes.at(c.start), pe = nodes.at(c.end);
    const float dx = ps.x - pe.x, dy = ps.y - pe.y;
    if (dx * dx + dy * dy >= collapsed2) continue;
    // Neighbours move to the surviving start node before the chain is deleted. The copy is updated
    // along with the table because later rounds compare its end nodes.
    for (std::size_t j = 0; j < chains.size(); ++j) {
      Chain& d = chains[j];
      if (j == i || d.key <= 0) continue;
      if (d.start == c.end) {
        d.start = c.start;
        relink(d.key, true, c.start);
      }
      if (d.end == c.end) {
        d.end = c.start;
        relink(d.key, false, c.start);
      }
    }
    del_ndchn_record(c.key);
    c.key = -c.key;
  }
}

}  // namespace quelm::model
