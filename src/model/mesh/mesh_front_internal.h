// Working state and steps of the front mesh generator, shared by its entry (mesh_front.cpp)
// and its front operations (mesh_front_ops.cpp); the tests reach the steps through it.
//
// The front is a circular singly linked list of front indices 1..kFrontCapacity through
// `next`; the region lies to the right of the direction of travel (the boundary runs
// clockwise). Indices taken off the front are chained into a free list through the same
// `next` array. Angles are interior angles of the front in degrees.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <set>
#include <tuple>
#include <vector>

#include "base/zeroed_column.h"
#include "model/db/model_db.h"
#include "model/mesh/mesh_size_field.h"

namespace quelm::model::front {

inline constexpr int kFrontCapacity = kMaxNodes;

// FLAG marks.
inline constexpr int kMarkInit = 1;
inline constexpr int kMarkCleared = 0;
inline constexpr int kMarkTried = -1;     // edge tried by apex insertion, or a fresh apex
inline constexpr int kMarkRejected = -2;  // ear or merge rejected in the current pass

struct Pt {
  double x = 0.0;
  double y = 0.0;
};

// The edges of the front (by their start index) in a uniform grid of cells, so that the tests
// around one point look at the edges near it only. Built over the front when first asked for,
// then kept up to date edge by edge as the front changes (the front's links and moves call
// `update`), until the front is set up anew.
class EdgeGrid {
 public:
  EdgeGrid();
  bool built() const { return built_; }
  // The next use builds the grid anew.
  void reset() { built_ = false; }
  void build(const struct Front& f);
  // Enters the edge that starts at front index i anew: removed, and entered with its current
  // ends when i is on the front.
  void update(const struct Front& f, int i);
  // Calls fn(i) once for every edge whose bounding box meets the box [x0, x1] x [y0, y1]; an fn
  // that returns a bool stops the visit by returning false.
  template <class Fn>
  void visit(double x0, double y0, double x1, double y1, Fn&& fn);
  // Calls fn(i) once for every edge in the cells of the row of y from one column before the
  // column of x to the nearer end of the row. Returns 1 when the cells visited lie right of x
  // (every edge that crosses the row's horizontal right of x is met), -1 when they lie left.
  template <class Fn>
  int visit_row(double x, double y, Fn&& fn);

 private:
  void cell_range(double x0, double y0, double x1, double y1, int& i0, int& j0, int& i1,
                  int& j1) const;
  void remove(int i);
  void enter(const struct Front& f, int i);
  std::uint32_t next_query();

  double ox_ = 0.0, oy_ = 0.0, inv_ = 1.0;
  int nx_ = 1, ny_ = 1;
  bool built_ = false;
  std::vector<std::vector<std::int32_t>> cells_;
  // Per front index: the cell range its edge was entered into (i0 < 0: not entered).
  std::vector<std::array<std::int32_t, 4>> range_;
  std::size_t top_ = 0;  // one past the highest front index entered since the last build
  std::vector<std::uint32_t> seen_;  // per front index: the query that met it last
  std::uint32_t query_ = 0;
};

struct EdgeStats {
  float shortest = 0.0f;
  float longest = 0.0f;
  float mean = 0.0f;
};

// Ordered views of the front for the choices that the steps make over the whole front: the
// apex edge, the best ear of each of the two ear tests, the sharpest corner and the edge
// statistics. Each choice is the one of a walk round the front (with its rule for ties: the
// first or the last on the walk from a given index), found in ordered sets keyed by the value
// and the index's place on the front instead. The views follow the front through its log of
// touched indices; a touched index refreshes the entries of the few indices whose choice data
// (links, points, angles and marks of the next three indices) it is part of.
class FrontOrder {
 public:
  // The ear tests with views: (lower, upper) angle limits.
  static constexpr int kEarKinds = 2;
  static constexpr float kEarLimits[kEarKinds][2] = {{30.0f, 100.0f}, {5.0f, 95.0f}};

  FrontOrder() = default;
  // The entries point into the object's own sets.
  FrontOrder(const FrontOrder&) = delete;
  FrontOrder& operator=(const FrontOrder&) = delete;

  // The next sync builds every view anew.
  void reset() { built_ = false; }
  // Brings the views up to the front's current state.
  void sync(struct Front& f);
  // The apex edge (its pointer Q), 0 when none; see front_advance.
  int apex_edge(const struct Front& f) const;
  // The best ear of the kind (its pointer), 0 when none, with its twice-area.
  int best_ear(const struct Front& f, int kind, double& area) const;
  // The index whose successor has the smallest angle, the first such successor on the walk from
  // NEXT(start) round the whole front.
  int sharpest(const struct Front& f, int start) const;
  // The edge statistics; false when the sum of the lengths could not be formed exactly (the
  // walk in the front's order then gives it).
  bool stats(const struct Front& f, EdgeStats& s) const;

 private:
  using Key = std::tuple<double, std::uint64_t, std::int32_t>;  // value, place, index
  struct Entry {
    bool in = false;
    double value = 0.0;
    std::uint64_t place = 0;
    std::set<Key>::iterator at;  // the entry in its set while `in`
  };
  void refresh(const struct Front& f, int i);
  void refresh_edge(const struct Front& f, int i);
  void refresh_angle(const struct Front& f, int i);
  void refresh_apex(const struct Front& f, int q);
  void refresh_ears(const struct Front& f, int q);
  void put(std::set<Key>& set, std::vector<Entry>& entries, int i, bool in, double value,
           std::uint64_t place);
  static std::size_t at(int i) { return static_cast<std::size_t>(i); }
  // The first entry at the smallest value, by place counted from `origin` (or the last).
  static const Key* smallest(const std::set<Key>& set, std::uint64_t origin, bool last);

  bool built_ = false;
  std::uint64_t relabels_ = 0;
  std::size_t read_ = 0;  // entries of the touch log taken in
  std::vector<std::uint32_t> seen_;          // per index: the pass that refreshed its choices
  std::vector<std::uint32_t> touched_seen_;  // per index: the pass that took in its touch
  std::uint32_t pass_ = 0;
  // One past the highest front index given an entry or a length since the last full build: a
  // rebuild clears only that far (a small front must not pay for the whole capacity).
  std::size_t top_ = 0;
  // Edge lengths: every length, and their sum in units of 2^-90 (exact for lengths of 2^-67
  // and more; `inexact` counts the others).
  __extension__ typedef __int128 Wide;
  std::multiset<float> lengths_;
  std::vector<float> length_of_;
  std::vector<std::uint8_t> has_length_;
  // Per index with a length in the set: its entry there (so that a changed length is taken out
  // without a search).
  std::vector<std::multiset<float>::iterator> length_at_;
  Wide sum_ = 0;
  int inexact_ = 0;
  std::set<Key> angles_, first_, both_, ears_[kEarKinds];
  std::vector<Entry> angle_entry_, first_entry_, both_entry_, ear_entry_[kEarKinds];
};

struct Front {
  Front();

  // Front arrays by front index (slot 0 unused). Those that start as zeros take pages of zeros
  // that a mesh writes only as far as its fronts reach.
  ZeroedColumn<float> x, y;
  ZeroedColumn<std::int32_t> keys;
  std::vector<std::int32_t> next;
  ZeroedColumn<float> angle;
  std::vector<std::int32_t> flag;

  int p = 0;         // start pointer
  int length = 0;    // indices on the front
  int head = 0;      // free-list head
  int top = 0;       // highest index taken since front_init (the arrays above it are untouched)
  int selected = 0;  // 1 when the last step found a candidate or a valid move
  float h = 0.0f;    // target size
  // The node distance the region's border asks for at a point (built over the initial front).
  BorderSizeField sizes;
  float area_tol = 0.0f;
  int apex_flag = 0;
  float relax = 0.0f;  // relaxation c of the apex size rules
  int se = 0;
  int sign_flag = 1;

  // Scratch copy of the front polygon for inside tests.
  std::vector<float> scratch_x, scratch_y;

  // Counts every change of the front's links or points; the edge statistics are kept for
  // the version they were taken at.
  std::uint64_t version = 1;
  std::uint64_t stats_version = 0;
  float stats_shortest = 0.0f, stats_longest = 0.0f, stats_mean = 0.0f;
  EdgeGrid grid;  // kept up to date by link, move, take, join and release
  // Per front index: 1 while it is on the front (its edge counts), and the index whose edge
  // ends at it (valid for indices on the front).
  ZeroedColumn<std::uint8_t> on_front;
  ZeroedColumn<std::int32_t> in_edge;
  // Place of each front index on the front: the places grow along the front (modulo 2^64), so
  // that the order of two indices on a walk from a third is the order of their places counted
  // from its place. `relabels` counts the times every place was given anew.
  ZeroedColumn<std::uint64_t> place;
  std::uint64_t relabels = 0;
  // The indices whose links, point, angle or mark changed, in order (read by `order`).
  std::vector<std::int32_t> touched;
  FrontOrder order;

  Pt pt(int i) const { return {x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]}; }
  int nx(int i) const { return next[static_cast<std::size_t>(i)]; }
  bool on(int i) const { return on_front[static_cast<std::size_t>(i)] != 0; }
  void touch(int i) { touched.push_back(i); }
  void link(int i, int j) {
    next[static_cast<std::size_t>(i)] = j;
    ++version;
    touch(i);
    if (!on(i)) return;
    in_edge[static_cast<std::size_t>(j)] = i;
    // A front index linked to keeps its own edge: the index after it is still its successor's.
    if (on(j)) in_edge[static_cast<std::size_t>(nx(j))] = j;
    if (grid.built()) grid.update(*this, i);
  }
  void move(int i, float px, float py) {
    x[static_cast<std::size_t>(i)] = px;
    y[static_cast<std::size_t>(i)] = py;
    ++version;
    touch(i);
    if (!on(i) || !grid.built()) return;
    grid.update(*this, i);
    const int before = in_edge[static_cast<std::size_t>(i)];
    if (before > 0 && on(before) && nx(before) == i) grid.update(*this, before);
  }
  // Takes an index off the free list (not yet on the front).
  int take() {
    const int slot = head;
    head = nx(slot);
    top = std::max(top, slot);
    return slot;
  }
  // The taken index, linked into the front, joins it.
  void join(int i) {
    on_front[static_cast<std::size_t>(i)] = 1;
    in_edge[static_cast<std::size_t>(nx(i))] = i;
    give_place(i);
    touch(i);
    if (grid.built()) grid.update(*this, i);
  }
  // The index leaves the front for the free list.
  void release(int i) {
    touch(i);
    on_front[static_cast<std::size_t>(i)] = 0;
    next[static_cast<std::size_t>(i)] = head;
    head = i;
    ++version;
    if (grid.built()) grid.update(*this, i);
  }
  float ang(int i) const { return angle[static_cast<std::size_t>(i)]; }
  void set_angle(int i, float a) {
    if (angle[static_cast<std::size_t>(i)] == a) return;
    angle[static_cast<std::size_t>(i)] = a;
    touch(i);
  }
  int mark(int i) const { return flag[static_cast<std::size_t>(i)]; }
  void set_mark(int i, int m) {
    if (flag[static_cast<std::size_t>(i)] == m) return;
    flag[static_cast<std::size_t>(i)] = m;
    touch(i);
  }
  // A place between those of the joined index's neighbours; every index gets a new place when
  // there is no room.
  void give_place(int i);
  // Places evenly spread round the front from index i.
  void spread_places(int i);
};

// ---- Primitives (mesh_front.cpp) -------------------------------------------------------------

// Direction of the vector in degrees, [0, 360).
float dir_angle(double dy, double dx);
float front_edge_dir(const Front& f, int i);
float front_edge_len(const Front& f, int i);
// Recomputes the angles of `count` nodes after `start`; `start` becomes the index whose
// successor has the smallest angle.
void front_angles(Front& f, int& start, int count);
// The index, among `count` after `start`, whose successor has the smallest stored angle (the
// first of equal ones).
int front_sharpest(Front& f, int start, int count);
// Shortest, longest and mean edge of the front (kept until the front changes).
EdgeStats front_edge_stats(Front& f);
void front_new_node(Front& f, int i, float x, float y);
// Triangle of the node keys, counter-clockwise.
void front_new_tria(Front& f, int a, int b, int c);
// Closes the triangle of P and the two indices after it; returns a limit status.
[[nodiscard]] int front_close_tria(Front& f);
// Sets up the front over the first n indices (boundary already in x, y, keys): marks, links,
// free list, start pointer, tolerances.
void front_init(Front& f, int n);
// The front loop: shrinks the front to one triangle; status 0, 1 not closed, 2 or 3 limits.
[[nodiscard]] int front_mesh_loop(Front& f, int& last_key);

// ---- Front operations (mesh_front_ops.cpp) -------------------------------------------------

// The ear test of the ear cutting passes with the angle limits: the angle at B within
// [lower, upper], the angles the ear leaves at A and C at least `lower` and at most 0.7 of the
// front's angles there.
bool ear_acceptable(const Front& f, int q, float lower, float upper);
// The ear test for `kinds` pairs of (lower, upper) limits at once: ok[k] for limits[k] (the
// angles the ear leaves are taken once).
void ears_acceptable(const Front& f, int q, const float (*limits)[2], int kinds, bool* ok);
// Twice the area of the ear at B after q.
double ear_twice_area(const Front& f, int q);

// Whether the point lies inside the front polygon (not on it): the point-in-polygon test of the
// whole front, counted on the edges that cross the horizontal through the point on one side.
bool inside_front(Front& f, const Pt& p);

// Twice the signed area of (a, b, c): positive counter-clockwise.
double cross3(const Pt& a, const Pt& b, const Pt& c);
// Whether segments p1-p2 and q1-q2 have a point in common (bounds included).
bool segments_meet(const Pt& p1, const Pt& p2, const Pt& q1, const Pt& q2);

int front_cut_ear(Front& f, int& q);
bool ear_cut_valid(Front& f, int q);
bool front_segment_valid(const Front& f, int k, int s, double r, const Pt& p1, const Pt& p3,
                         const Pt& p2);
// Corner point at NEXT(v) in the direction of the diagonal of the two edges there: at the
// distance sqrt(a b) (mode 2), 0.75 sqrt(a b) (mode 3), or sqrt(a^2 + b^2) (rect).
Pt corner_point_scaled(const Front& f, int v, int mode);
Pt corner_point_rect(const Front& f, int v);

int front_cut_uneven(Front& f);
int front_corner_quads(Front& f, int& new_key);
int front_merge_pair(Front& f, int& new_key);
int front_cut_ears(Front& f);
int front_cut_ears_near(Front& f, int count, float upper, float lower);
int front_cut_fallback(Front& f);
// Closes what the cycles left of the front by ear cuts at the sharpest convex corner whose ear
// is valid; status 1 when no corner can be cut.
[[nodiscard]] int front_close_ears(Front& f);
[[nodiscard]] int front_advance(Front& f, int capacity, int& new_key);
[[nodiscard]] int front_add_apex(Front& f, int q, float size_factor, int& new_key);
// The two tests look at every front edge except the three at A and B (P-A, A-B, B-C).
bool apex_clearance_ok(Front& f, double p, int a, const Pt& apex, const Pt& ref);
bool apex_edges_free(Front& f, int a, int b, const Pt& apex);

template <class Fn>
void EdgeGrid::visit(double x0, double y0, double x1, double y1, Fn&& fn) {
  int i0, j0, i1, j1;
  cell_range(x0, y0, x1, y1, i0, j0, i1, j1);
  const std::uint32_t query = next_query();
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      for (const std::int32_t e : cells_[static_cast<std::size_t>(j * nx_ + i)]) {
        if (seen_[static_cast<std::size_t>(e)] == query) continue;
        seen_[static_cast<std::size_t>(e)] = query;
        if constexpr (std::is_same_v<std::invoke_result_t<Fn&, int>, bool>) {
          if (!fn(static_cast<int>(e))) return;
        } else {
          fn(static_cast<int>(e));
        }
      }
    }
  }
}

template <class Fn>
int EdgeGrid::visit_row(double x, double y, Fn&& fn) {
  int c, r, c1, r1;
  cell_range(x, y, x, y, c, r, c1, r1);
  const bool right = nx_ - c <= c + 1;
  const int from = right ? std::max(c - 1, 0) : 0;
  const int to = right ? nx_ - 1 : std::min(c + 1, nx_ - 1);
  const std::uint32_t query = next_query();
  for (int i = from; i <= to; ++i) {
    for (const std::int32_t e : cells_[static_cast<std::size_t>(r * nx_ + i)]) {
      if (seen_[static_cast<std::size_t>(e)] == query) continue;
      seen_[static_cast<std::size_t>(e)] = query;
      fn(static_cast<int>(e));
    }
  }
  return right ? 1 : -1;
}

}  // namespace quelm::model::front
