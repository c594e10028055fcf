#include "model/mesh/mesh_chain_sizing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/geometry/angle_turns.h"
#include "model/geometry/coord_helpers.h"

namespace quelm::model {

namespace {

struct Seg {
  int key = 0, a = 0, b = 0;  // record, start and end node
  bool arc = false;           // stored as an arc about the origin
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, length = 0.0;
  int side = -1;
  bool border = false;  // on the outer border of its part of the network
};

struct Side {
  std::vector<int> segs;   // in travel order
  std::vector<int> nodes;  // in travel order, the segments' ends
  int end_a = 0, end_b = 0;
  bool corners = true;  // false for a closed loop without a corner
  double length = 0.0;
  double minx = 0.0, miny = 0.0, maxx = 0.0, maxy = 0.0;
};

// The distance from (px, py) to the segment.
double distance_to(const Seg& s, double px, double py) {
  const double ux = s.bx - s.ax, uy = s.by - s.ay;
  const double l2 = ux * ux + uy * uy;
  double t = l2 > 0.0 ? ((px - s.ax) * ux + (py - s.ay) * uy) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(s.ax + t * ux - px, s.ay + t * uy - py);
}

class ChainNetwork {
 public:
  // The network of the live records; `made_before` the records an earlier round made.
  explicit ChainNetwork(std::vector<std::int32_t> made_before);
  // The number of divisions of each segment of the side: 1 to leave it.
  int division(int side) const;
  // The cuts of the segments of the side divided into `parts` (shares of each from its start).
  std::vector<std::pair<int, std::vector<float>>> division_cuts(int side, int parts) const;
  // The end node of the side to grade its segments from (0 for none), and the cuts of the
  // segment there, as shares of it from that end.
  int graded_end(int side, std::vector<float>& cuts) const;
  // The segment of the side at its end node `end`.
  int end_segment(int side, int end) const;
  // Divides each listed segment at its cuts.
  void split_all(const std::vector<std::pair<int, std::vector<float>>>& splits);
  int side_count() const { return static_cast<int>(sides_.size()); }
  // The records made by the divisions.
  std::vector<std::int32_t> made;

 private:
  int other_end(int seg, int node) const {
    const Seg& s = segs_[static_cast<std::size_t>(seg)];
    return s.a == node ? s.b : s.a;
  }
  bool corner(int node) const;
  void walk(int seg, int from);
  bool editable(const Side& side) const;
  bool made_here(int key) const {
    return std::binary_search(made_before_.begin(), made_before_.end(), key);
  }
  double finest_met(const Side& side, int node) const;
  double feature_size(int side) const;
  // The distance from (px, py) to the nearest chain that does not meet the side.
  double clearance(int side, double px, double py) const;
  // Whether two of the segments at the node other than `seg` continue each other (a chain that
  // runs on through the node).
  bool runs_through(int node, int seg) const;
  // Divides the segment at the cuts (shares of it from its start node): the record keeps its
  // key as the first piece.
  void split(const Seg& s, const std::vector<float>& cuts);
  void mark_border();
  bool inside(const std::vector<std::size_t>& cycle, double x, double y) const;

  std::vector<Seg> segs_;
  std::unordered_map<int, std::vector<int>> at_node_;  // node key to its segments
  std::vector<Side> sides_;
  std::vector<std::int32_t> made_before_;  // sorted: the records of earlier rounds
};

ChainNetwork::ChainNetwork(std::vector<std::int32_t> made_before)
    : made_before_(std::move(made_before)) {
  std::sort(made_before_.begin(), made_before_.end());
  const NdchnTable& t = db().ndchn_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (t.flag[u] != 1) continue;
    Seg s;
    s.key = k;
    s.a = std::abs(t.ncnod1[u]);
    s.b = std::abs(t.ncnod2[u]);
    s.arc = t.ncnod1[u] < 0 && t.ncnod2[u] < 0;
    float x = 0.0f, y = 0.0f;
    if (s.a == s.b || !node_xy(s.a, x, y)) continue;
    s.ax = x;
    s.ay = y;
    if (!node_xy(s.b, x, y)) continue;
    s.bx = x;
    s.by = y;
    s.length = std::hypot(s.bx - s.ax, s.by - s.ay);
    if (t.ncnodmid[u] != 0) s.length = -1.0;  // second order: marks the side as not editable
    const int i = static_cast<int>(segs_.size());
    segs_.push_back(s);
    at_node_[s.a].push_back(i);
    at_node_[s.b].push_back(i);
  }
  for (int i = 0; i < static_cast<int>(segs_.size()); ++i) {
    const Seg& s = segs_[static_cast<std::size_t>(i)];
    if (s.side >= 0) continue;
    if (corner(s.a)) {
      walk(i, s.a);
    } else if (corner(s.b)) {
      walk(i, s.b);
    }
  }
  mark_border();
  // What is left are closed loops without a corner.
  for (int i = 0; i < static_cast<int>(segs_.size()); ++i) {
    if (segs_[static_cast<std::size_t>(i)].side >= 0) continue;
    walk(i, segs_[static_cast<std::size_t>(i)].a);
    sides_.back().corners = false;
  }
}

// Whether (x, y) lies inside the polygon of the half-edges (even-odd rule).
bool ChainNetwork::inside(const std::vector<std::size_t>& cycle, double x, double y) const {
  bool in = false;
  for (std::size_t h : cycle) {
    const Seg& s = segs_[h / 2];
    if ((s.ay > y) != (s.by > y) && x < s.ax + (y - s.ay) * (s.bx - s.ax) / (s.by - s.ay)) in = !in;
  }
  return in;
}

// The faces of the plane network, each walked with the face on the left. The one of negative
// area of each connected part is its outside: the model's outer border unless the part lies
// inside another one (a rotor in the bore, the bore and the slots inside the yoke's circle).
void ChainNetwork::mark_border() {
  // The segments at each node by the direction they leave it.
  std::unordered_map<int, std::vector<std::pair<double, int>>> fan;
  for (const auto& [node, list] : at_node_) {
    std::vector<std::pair<double, int>>& f = fan[node];
    for (int i : list) {
      const Seg& s = segs_[static_cast<std::size_t>(i)];
      const bool out = s.a == node;
      const double dx = out ? s.bx - s.ax : s.ax - s.bx, dy = out ? s.by - s.ay : s.ay - s.by;
      f.emplace_back(std::atan2(dy, dx), i);
    }
    std::sort(f.begin(), f.end());
  }
  // Half-edge 2 i runs a -> b, 2 i + 1 runs b -> a.
  std::vector<std::uint8_t> seen(segs_.size() * 2, 0);
  std::vector<std::vector<std::size_t>> outsides;
  for (std::size_t start = 0; start < seen.size(); ++start) {
    if (seen[start] != 0) continue;
    std::vector<std::size_t> face;
    double area = 0.0;
    std::size_t h = start;
    for (std::size_t guard = 0; guard <= seen.size() && seen[h] == 0; ++guard) {
      seen[h] = 1;
      face.push_back(h);
      const Seg& s = segs_[h / 2];
      const bool forward = h % 2 == 0;
      const double x1 = forward ? s.ax : s.bx, y1 = forward ? s.ay : s.by;
      const double x2 = forward ? s.bx : s.ax, y2 = forward ? s.by : s.ay;
      area += x1 * y2 - x2 * y1;
      // At the end node the next segment clockwise from the way back.
      const int node = forward ? s.b : s.a;
      const std::vector<std::pair<double, int>>& f = fan.at(node);
      std::size_t back = 0;
      while (back < f.size() && f[back].second != static_cast<int>(h / 2)) ++back;
      const int next = f[(back + f.size() - 1) % f.size()].second;
      const Seg& n = segs_[static_cast<std::size_t>(next)];
      h = static_cast<std::size_t>(next) * 2 + (n.a == node ? 0 : 1);
    }
    if (area < 0.0) outsides.push_back(std::move(face));
  }
  for (std::size_t c = 0; c < outsides.size(); ++c) {
    const Seg& first = segs_[outsides[c].front() / 2];
    bool enclosed = false;
    for (std::size_t o = 0; o < outsides.size() && !enclosed; ++o) {
      enclosed = o != c && inside(outsides[o], first.ax, first.ay);
    }
    if (enclosed) continue;
    for (std::size_t e : outsides[c]) segs_[e / 2].border = true;
  }
}

bool ChainNetwork::corner(int node) const {
  const auto it = at_node_.find(node);
  if (it == at_node_.end() || it->second.size() != 2) return true;
  const int i = it->second[0], j = it->second[1];
  float nx = 0.0f, ny = 0.0f, px = 0.0f, py = 0.0f, qx = 0.0f, qy = 0.0f;
  node_xy(node, nx, ny);
  node_xy(other_end(i, node), px, py);
  node_xy(other_end(j, node), qx, qy);
  // Coming in from p, going on to q.
  const double ix = nx - px, iy = ny - py, ox = qx - nx, oy = qy - ny;
  const double norm = std::hypot(ix, iy) * std::hypot(ox, oy);
  if (!(norm > 0.0)) return true;
  return (ix * ox + iy * oy) / norm < std::cos(kSideCornerTurn * std::numbers::pi / 180.0);
}

void ChainNetwork::walk(int seg, int from) {
  const int index = static_cast<int>(sides_.size());
  sides_.emplace_back();
  Side& side = sides_.back();
  side.end_a = from;
  side.nodes.push_back(from);
  int node = from;
  double minx = std::numeric_limits<double>::max(), miny = minx;
  double maxx = std::numeric_limits<double>::lowest(), maxy = maxx;
  while (seg >= 0) {
    Seg& s = segs_[static_cast<std::size_t>(seg)];
    s.side = index;
    side.segs.push_back(seg);
    side.length += s.length < 0.0 ? std::hypot(s.bx - s.ax, s.by - s.ay) : s.length;
    minx = std::min({minx, s.ax, s.bx});
    miny = std::min({miny, s.ay, s.by});
    maxx = std::max({maxx, s.ax, s.bx});
    maxy = std::max({maxy, s.ay, s.by});
    node = other_end(seg, node);
    side.nodes.push_back(node);
    if (corner(node)) break;
    const std::vector<int>& two = at_node_.at(node);
    const int next = two[0] == seg ? two[1] : two[0];
    if (segs_[static_cast<std::size_t>(next)].side >= 0) break;  // round a loop
    seg = next;
  }
  side.end_b = node;
  side.minx = minx;
  side.miny = miny;
  side.maxx = maxx;
  side.maxy = maxy;
}

bool ChainNetwork::editable(const Side& side) const {
  if (!side.corners) return false;
  for (int i : side.segs) {
    const Seg& s = segs_[static_cast<std::size_t>(i)];
    // Divided once is enough; the outer border stays as drawn (a periodic boundary set after
    // meshing needs its two sides alike).
    if (s.length < 0.0 || s.border || made_here(s.key)) return false;
  }
  const NodTable& nt = db().nod_table;
  for (int n : side.nodes) {
    const auto u = static_cast<std::size_t>(n);
    if (nt.bc[u] != 0 || nt.per_nd[u] != 0 || nt.el_pntr[u] != 0) return false;
  }
  return true;
}

// The length of the shortest segment of another side at the node.
double ChainNetwork::finest_met(const Side& side, int node) const {
  double finest = std::numeric_limits<double>::infinity();
  const int self = segs_[static_cast<std::size_t>(side.segs.front())].side;
  for (int j : at_node_.at(node)) {
    const Seg& s = segs_[static_cast<std::size_t>(j)];
    if (s.side != self && s.length > 0.0) finest = std::min(finest, s.length);
  }
  return finest;
}

// The distance from the side to the nearest chain that does not meet it (infinite when
// there is none).
double ChainNetwork::feature_size(int index) const {
  const Side& side = sides_[static_cast<std::size_t>(index)];
  auto meets = [&](const Side& other) {
    return other.end_a == side.end_a || other.end_a == side.end_b || other.end_b == side.end_a ||
           other.end_b == side.end_b;
  };
  double nearest = std::numeric_limits<double>::infinity();
  for (const Seg& s : segs_) {
    if (s.side == index) continue;
    if (std::max(s.ax, s.bx) < side.minx - nearest || std::min(s.ax, s.bx) > side.maxx + nearest ||
        std::max(s.ay, s.by) < side.miny - nearest || std::min(s.ay, s.by) > side.maxy + nearest)
      continue;
    if (meets(sides_[static_cast<std::size_t>(s.side)])) continue;
    for (int i : side.segs) {
      const Seg& own = segs_[static_cast<std::size_t>(i)];
      nearest = std::min({nearest, distance_to(s, own.ax, own.ay), distance_to(s, own.bx, own.by),
                          distance_to(s, (own.ax + own.bx) / 2.0, (own.ay + own.by) / 2.0)});
    }
  }
  return nearest;
}

double ChainNetwork::clearance(int index, double px, double py) const {
  const Side& side = sides_[static_cast<std::size_t>(index)];
  double nearest = std::numeric_limits<double>::infinity();
  for (const Seg& s : segs_) {
    if (s.side == index) continue;
    const Side& other = sides_[static_cast<std::size_t>(s.side)];
    if (other.end_a == side.end_a || other.end_a == side.end_b || other.end_b == side.end_a ||
        other.end_b == side.end_b) {
      continue;
    }
    nearest = std::min(nearest, distance_to(s, px, py));
  }
  return nearest;
}

int ChainNetwork::division(int index) const {
  const Side& side = sides_[static_cast<std::size_t>(index)];
  if (!editable(side) || side.segs.empty()) return 1;
  const double spacing = side.length / static_cast<double>(side.segs.size());
  const double finest = std::min(finest_met(side, side.end_a), finest_met(side, side.end_b));
  if (!(spacing > kFeatureCoarseRatio * finest)) return 1;
  const double size = feature_size(index);
  if (side.length > kFeatureSideRatio * size || spacing <= size / kFeatureLeastParts) return 1;
  const long parts = std::lround(spacing / finest);
  return static_cast<int>(std::clamp(parts, 2L, static_cast<long>(kFeatureMaxDivision)));
}

std::vector<std::pair<int, std::vector<float>>> ChainNetwork::division_cuts(
    int index, int side_parts) const {
  const Side& side = sides_[static_cast<std::size_t>(index)];
  // The length the pieces come near: a segment much shorter than the side's mean (where the
  // side was split at another chain) is divided less, or not at all.
  const double piece = side.length / static_cast<double>(side.segs.size() * side_parts);
  std::vector<std::pair<int, std::vector<float>>> splits;
  for (int i : side.segs) {
    const Seg& s = segs_[static_cast<std::size_t>(i)];
    const int parts = static_cast<int>(std::clamp(std::lround(s.length / piece), 1L,
                                                  static_cast<long>(side_parts)));
    if (parts < 2) continue;
    std::vector<float> cuts;
    for (int p = 1; p < parts; ++p) {
      cuts.push_back(static_cast<float>(p) / static_cast<float>(parts));
    }
    splits.emplace_back(i, std::move(cuts));
  }
  return splits;
}

void ChainNetwork::split_all(const std::vector<std::pair<int, std::vector<float>>>& splits) {
  for (const auto& [seg, cuts] : splits) split(segs_[static_cast<std::size_t>(seg)], cuts);
}

bool ChainNetwork::runs_through(int node, int seg) const {
  float nx = 0.0f, ny = 0.0f;
  node_xy(node, nx, ny);
  std::vector<std::array<double, 2>> away;
  for (int j : at_node_.at(node)) {
    if (j == seg) continue;
    float ox = 0.0f, oy = 0.0f;
    node_xy(other_end(j, node), ox, oy);
    const double dx = ox - nx, dy = oy - ny, norm = std::hypot(dx, dy);
    if (norm > 0.0) away.push_back({dx / norm, dy / norm});
  }
  // Two segments leaving the node in nearly opposite directions continue each other.
  const double straight = -std::cos(kSideCornerTurn * std::numbers::pi / 180.0);
  for (std::size_t i = 0; i < away.size(); ++i) {
    for (std::size_t k = i + 1; k < away.size(); ++k) {
      if (away[i][0] * away[k][0] + away[i][1] * away[k][1] < straight) return true;
    }
  }
  return false;
}

int ChainNetwork::graded_end(int index, std::vector<float>& cuts) const {
  cuts.clear();
  const Side& side = sides_[static_cast<std::size_t>(index)];
  if (!editable(side) || side.segs.empty()) return 0;
  const double spacing = side.length / static_cast<double>(side.segs.size());
  const double at_a = finest_met(side, side.end_a), at_b = finest_met(side, side.end_b);
  const bool from_a = at_a <= at_b;
  const double finest = from_a ? at_a : at_b, other = from_a ? at_b : at_a;
  // A side between two finer chains is a bridge between them (a feature side's affair); a
  // graded side leaves a fine chain for a coarse one.
  if (!(other * kFeatureCoarseRatio >= spacing)) return 0;
  // A side of one or two segments has no run at its own spacing for the pieces to lead to.
  if (side.segs.size() < kGradeLeastSegments) return 0;
  const int end_seg = from_a ? side.segs.front() : side.segs.back();
  const Seg& s = segs_[static_cast<std::size_t>(end_seg)];
  // Only where the fine chain runs on through the corner (a gap's circle past a magnet's
  // edge); a side turning out of the chain's end (a slot's side under a tooth tip) is left.
  if (!runs_through(from_a ? side.end_a : side.end_b, end_seg)) return 0;
  // As many pieces growing by kGradeGrowth as keep the first no shorter than the finest
  // segment met (at most kFeatureMaxDivision): none for a segment less than 1 + kGradeGrowth
  // times as long.
  int parts = 1;
  double weights = 1.0, piece = 1.0;
  while (parts < kFeatureMaxDivision) {
    piece *= kGradeGrowth;
    if (s.length / (weights + piece) < finest) break;
    weights += piece;
    ++parts;
  }
  if (parts < 2) return 0;
  // Only where the corner is close to another chain (an air gap's far side, a bore): the
  // segment spans more than 1/kGradeLeastParts of the space there.
  const int end = from_a ? side.end_a : side.end_b;
  const bool from_start = s.a == end;
  if (!(s.length * kGradeLeastParts > clearance(index, from_start ? s.ax : s.bx,
                                                from_start ? s.ay : s.by))) {
    return 0;
  }
  double sum = 0.0;
  piece = 1.0;
  std::vector<double> shares;
  for (int p = 0; p < parts; ++p, piece *= kGradeGrowth) {
    sum += piece;
    shares.push_back(sum);
  }
  // The cuts as shares of the segment from its start node.
  for (int p = 0; p + 1 < parts; ++p) {
    const auto t = static_cast<float>(shares[static_cast<std::size_t>(p)] / sum);
    cuts.push_back(from_start ? t : 1.0f - t);
  }
  if (!from_start) std::reverse(cuts.begin(), cuts.end());
  return end;
}

int ChainNetwork::end_segment(int index, int end) const {
  const Side& side = sides_[static_cast<std::size_t>(index)];
  return side.end_a == end ? side.segs.front() : side.segs.back();
}

void ChainNetwork::split(const Seg& s, const std::vector<float>& cuts) {
  int key = s.key, start = 0, end = 0, middle = 0;
  read_ndchn_sign(kByKey, key, start, end, middle);
  const int sign = s.arc ? -1 : 1;
  float ra = 0.0f, fa = 0.0f, rb = 0.0f, fb = 0.0f;
  std::array<float, 2> angles{};
  if (s.arc) {
    cart_to_pol(static_cast<float>(s.ax), static_cast<float>(s.ay), ra, fa);
    cart_to_pol(static_cast<float>(s.bx), static_cast<float>(s.by), rb, fb);
    angles = {fa, fb};
    unwrap_angles(angles);
  }
  std::vector<int> nodes{std::abs(start)};
  for (const float t : cuts) {
    float x = 0.0f, y = 0.0f;
    if (s.arc) {
      pol_to_cart((1.0f - t) * ra + t * rb, (1.0f - t) * angles[0] + t * angles[1], x, y);
    } else {
      x = static_cast<float>((1.0 - t) * s.ax + t * s.bx);
      y = static_cast<float>((1.0 - t) * s.ay + t * s.by);
    }
    int node = 0;
    nxt_nkey(node);
    writ_nod(node, kCoordCartesian, 0, 0, 0, x, y, 0.0f, 0.0f);
    nodes.push_back(node);
  }
  nodes.push_back(std::abs(end));
  // The record keeps its key as the first piece (the regions are found in the order of the
  // records, and so keep their numbers); the others follow it in every boundary list.
  key = s.key;
  read_ndchn_sign(kByKey, key, start, end, middle);
  rewr_ndchn(s.key, sign * nodes[0], sign * nodes[1], 0);
  made.push_back(s.key);
  int before = s.key;
  for (std::size_t p = 1; p + 1 < nodes.size(); ++p) {
    int record = 0;
    nxt_nckey(record);
    writ_ndchn(record, sign * nodes[p], sign * nodes[p + 1], 0);
    split_ndchn_in_se(before, before, record);
    made.push_back(record);
    before = record;
  }
}

// Whether the tables have room for the splits: each cut is a new node and a new chain record,
// and a cell in each boundary list that holds the chain (at most two, split_ndchn_in_se).
bool room_for(const std::vector<std::pair<int, std::vector<float>>>& splits) {
  long cuts = 0;
  for (const auto& split : splits) cuts += static_cast<long>(split.second.size());
  long cells = 0;
  if (!splits.empty()) {
    const DbPool& pool = db().se_nc_pool;
    std::vector<int> lists(static_cast<std::size_t>(kMaxNodeChains) + 1, 0);
    for (int cell = 1; cell <= pool.hwm; ++cell) {
      const int chain = std::abs(pool.value[static_cast<std::size_t>(cell)]);
      if (chain > 0 && chain <= kMaxNodeChains) ++lists[static_cast<std::size_t>(chain)];
    }
    for (const auto& [chain, at] : splits) {
      const int key = std::abs(chain);
      if (key > 0 && key <= kMaxNodeChains)
        cells += std::min(lists[static_cast<std::size_t>(key)], 2) * static_cast<long>(at.size());
    }
  }
  const int wanted = static_cast<int>(std::min<long>(cuts, kMaxNodes + 1L));
  const int wanted_cells = static_cast<int>(std::min<long>(cells, kMaxSeNcCells + 1L));
  std::string unused;
  return db_room(NUMND, wanted, unused) == 0 && db_room(NUMNC, wanted, unused) == 0 &&
         db_room(NUMSND, wanted_cells, unused) == 0;
}

}  // namespace

int size_feature_chains(bool* kept_for_room) {
  if (kept_for_room != nullptr) *kept_for_room = false;
  int divided = 0;
  std::vector<std::int32_t> made;
  // A round whose new nodes and chains the tables have no room for is not made, nor any after
  // it: the chains stay as the rounds before left them (as drawn when it is the first).
  bool no_room = false;
  // A side divided makes the sides it meets finer neighbours: the next round sees them.
  for (int round = 0; round < kFeatureRounds; ++round) {
    ChainNetwork network(made);
    // Every decision of a round on the chains as they were at its start, then the divisions.
    std::vector<std::pair<int, std::vector<float>>> splits;
    int now = 0;
    for (int s = 0; s < network.side_count(); ++s) {
      const int parts = network.division(s);
      if (parts < 2) continue;
      auto cuts = network.division_cuts(s, parts);
      splits.insert(splits.end(), cuts.begin(), cuts.end());
      ++now;
    }
    if (now == 0) break;
    if (!room_for(splits)) {
      no_room = true;
      break;
    }
    network.split_all(splits);
    divided += now;
    made.insert(made.end(), network.made.begin(), network.made.end());
  }
  // Then the sides left as drawn that leave a fine chain at a corner for coarser ones: their
  // segment at that corner is graded, so that the elements there grow from the fine chain's
  // size rather than jump to the side's (a magnet's side at the air gap).
  if (!no_room) {
    ChainNetwork network(made);
    std::vector<std::pair<int, std::vector<float>>> splits;
    for (int s = 0; s < network.side_count(); ++s) {
      std::vector<float> cuts;
      const int end = network.graded_end(s, cuts);
      if (end == 0) continue;
      splits.emplace_back(network.end_segment(s, end), std::move(cuts));
    }
    if (room_for(splits)) {
      network.split_all(splits);
      divided += static_cast<int>(splits.size());
    } else {
      no_room = true;
    }
  }
  if (divided > 0) mesh_index_stale();
  if (kept_for_room != nullptr) *kept_for_room = no_room;
  return divided;
}

}  // namespace quelm::model
