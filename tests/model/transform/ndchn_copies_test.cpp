#include "model/transform/ndchn_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "copy_fixture.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_relations.h"
#include "model/draw/dxf_entities.h"

namespace quelm::model {
namespace {

using copy_test::CopyFixture;
using copy_test::kQuarterPi;
using copy_test::Point;
using copy_test::polar;
using copy_test::ring_sector;
using copy_test::snapshot;

constexpr float kR0 = 0.02f, kR1 = 0.03f;

// Element edges (node pairs, smaller key first) with the number of elements that hold them.
std::map<std::pair<int, int>, int> edge_uses() {
  std::map<std::pair<int, int>, int> uses;
  const EleTable& t = db().ele_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    EleNodes n{};
    const int count = read_ele_nd(2, key, n);
    for (int i = 0; i < count; ++i) {
      int a = n[static_cast<std::size_t>(i)], b = n[static_cast<std::size_t>((i + 1) % count)];
      ++uses[{std::min(a, b), std::max(a, b)}];
    }
  }
  return uses;
}

float radius_of(int node) {
  float x, y;
  node_xy(node, x, y);
  return std::hypot(x, y);
}

// Area of the polygon of the nodes on one circle, in the order of their angles.
double circle_polygon_area(float r) {
  std::vector<std::pair<double, Point>> pts;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto i = static_cast<std::size_t>(k);
    if (std::abs(std::hypot(t.x[i], t.y[i]) - r) > 1e-6f) continue;
    pts.push_back({std::atan2(t.y[i], t.x[i]), Point{t.x[i], t.y[i]}});
  }
  std::sort(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.first < b.first; });
  double a = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Point& p = pts[i].second;
    const Point& q = pts[(i + 1) % pts.size()].second;
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return a / 2.0;
}

class RingSectorCopies : public CopyFixture {
 protected:
  void SetUp() override {
    CopyFixture::SetUp();
    ring_sector(kR0, kR1, kQuarterPi, 5, 4);
    nodes0 = get_numnd();
    chains0 = get_numnc();
    elements0 = get_numel();
    prepare();
  }
  // P1, P2 on the side at angle 0 (inner, outer), P3, P4 on the side at 45 degrees (outer,
  // inner).
  int rotate(int n) {
    Point p1 = polar(kR0, 0.0f), p2 = polar(kR1, 0.0f), p3 = polar(kR1, kQuarterPi),
          p4 = polar(kR0, kQuarterPi);
    int status = -1;
    rotate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, n, status);
    return status;
  }
  int nodes0 = 0, chains0 = 0, elements0 = 0;
};

TEST_F(RingSectorCopies, SevenCopiesOfAnEighthCloseTheRingWithoutDoubledNodesOrChains) {
  ASSERT_EQ(rotate(7), 0);
  EXPECT_EQ(get_numse(), 8);
  EXPECT_EQ(get_numel(), 8 * elements0);
  // Each copy shares its first side with the piece before; the last also shares its second.
  EXPECT_EQ(get_numnd(), 8 * (nodes0 - 5));
  EXPECT_EQ(get_numnc(), 8 * (chains0 - 4));

  const NodTable& t = db().nod_table;
  std::set<std::pair<long, long>> places;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto i = static_cast<std::size_t>(k);
    places.insert({std::lround(t.x[i] * 1e6), std::lround(t.y[i] * 1e6)});
  }
  EXPECT_EQ(static_cast<int>(places.size()), get_numnd()) << "two nodes at one place";
  std::set<std::pair<int, int>> ends;
  const NdchnTable& c = db().ndchn_table;
  for (int k = 1; k <= c.hwm; ++k) {
    if (!c.in_use(k)) continue;
    const auto i = static_cast<std::size_t>(k);
    const int a = std::abs(c.ncnod1[i]), b = std::abs(c.ncnod2[i]);
    ends.insert({std::min(a, b), std::max(a, b)});
  }
  EXPECT_EQ(static_cast<int>(ends.size()), get_numnc()) << "two chains between two nodes";

  // Edges held by one element lie on the two circles; every other edge has two elements.
  for (const auto& [edge, n] : edge_uses()) {
    const float ra = radius_of(edge.first), rb = radius_of(edge.second);
    const bool on_circle = (std::abs(ra - kR0) < 1e-6f && std::abs(rb - kR0) < 1e-6f) ||
                           (std::abs(ra - kR1) < 1e-6f && std::abs(rb - kR1) < 1e-6f);
    EXPECT_EQ(n, on_circle ? 1 : 2) << edge.first << "-" << edge.second;
  }
  double smallest = 0.0;
  const double area = copy_test::element_area_sum(smallest);
  EXPECT_GT(smallest, 0.0);
  EXPECT_NEAR(area, circle_polygon_area(kR1) - circle_polygon_area(kR0), 1e-10);

  // The outer boundary loop runs round the outer circle only: no seam is left open.
  std::vector<std::int32_t> loop;
  float x = kR1, y = 0.0f;
  int node = 0, status = 0;
  find_ndchn_of_nod(x, y, node, status);
  ASSERT_EQ(boundary_node_list(node, loop), 0);
  for (std::int32_t n : loop) EXPECT_NEAR(radius_of(n), kR1, 1e-6f);
}

TEST_F(RingSectorCopies, EachCopyBetweenFiveNodeSeamsMakesFourChainsFewerThanSelected) {
  ASSERT_EQ(rotate(3), 0);
  EXPECT_EQ(get_numnc(), chains0 + 3 * (chains0 - 4));
  EXPECT_EQ(get_numnd(), nodes0 + 3 * (nodes0 - 5));
  EXPECT_EQ(get_numse(), 4);
}

TEST_F(RingSectorCopies, EightCopiesTurnBeyondAFullTurnAndChangeNothing) {
  const auto before = snapshot();
  EXPECT_EQ(rotate(8), kTransfBeyondTurn);
  EXPECT_TRUE(snapshot() == before);
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

// A magnet half pole: the ring sector from 0 to 22.5 degrees, magnetised along x, in a
// subregion of a winding; mirrored about its side at 22.5 degrees.
class HalfPoleMirror : public CopyFixture {
 protected:
  static constexpr float kHalf = kQuarterPi / 2.0f;
  void SetUp() override {
    CopyFixture::SetUp();
    ring_sector(kR0, kR1, kHalf, 4, 3);
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      int key = k;
      EleFields f;
      read_ele_sign(2, key, f);
      f.mag_1 = 1.2f;
      f.mag_2 = 0.0f;
      rewr_ele(k, f);
    }
    nxt_wbkey(wb);
    writ_wb(wb, WbFields{});
    nxt_srkey(sr);
    SrFields rf;
    rf.name = "mag";
    rf.curdir = 1;
    rf.wbkey = wb;
    writ_sr(sr, rf);
    add_sr_to_wb(wb, sr);
    int se = 1;
    SeFields sf;
    read_se(2, se, sf);
    sf.srkey = sr;
    sf.curd_re = 5.0f;
    rewr_se(se, sf);
    add_se_to_sr(sr, se);
    nodes0 = get_numnd();
    elements0 = get_numel();
    prepare();
  }
  int mirror() {
    Point a = polar(kR1, kHalf), b = polar(kR0, kHalf);
    int status = -1;
    mirror_ndchn(a.x, a.y, b.x, b.y, status);
    return status;
  }
  int wb = 0, sr = 0, nodes0 = 0, elements0 = 0;
};

TEST_F(HalfPoleMirror, MirroredHalfSharesTheAxisNodesKeepsPositiveAreasAndInvertsPolarity) {
  ASSERT_EQ(mirror(), 0);
  EXPECT_EQ(get_numse(), 2);
  EXPECT_EQ(get_numel(), 2 * elements0);
  EXPECT_EQ(get_numnd(), 2 * nodes0 - 4);  // the four nodes on the axis are shared
  double smallest = 0.0;
  copy_test::element_area_sum(smallest);
  EXPECT_GT(smallest, 0.0);

  // The reflection about the line at 22.5 degrees takes x onto the direction at 45 degrees;
  // the mirrored magnet is negated.
  const float c = std::cos(kQuarterPi) * 1.2f;
  const EleTable& t = db().ele_table;
  int mirrored = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    int key = k;
    EleFields f;
    read_ele_sign(2, key, f);
    if (f.sekey != 2) continue;
    ++mirrored;
    EXPECT_NEAR(f.mag_1, -c, 1e-6f);
    EXPECT_NEAR(f.mag_2, -c, 1e-6f);
  }
  EXPECT_EQ(mirrored, elements0);

  // The copy has a subregion of its own in the same winding, with the direction negated, and
  // the negated current density.
  int se = 2;
  SeFields sf;
  read_se(2, se, sf);
  ASSERT_NE(sf.srkey, sr);
  EXPECT_FLOAT_EQ(sf.curd_re, -5.0f);
  int key = sf.srkey;
  SrFields rf;
  read_sr(2, key, rf);
  EXPECT_EQ(rf.curdir, -1);
  EXPECT_EQ(rf.wbkey, wb);
  std::vector<std::int32_t> members;
  EXPECT_EQ(get_wb_sr(wb, members), 2);
}

}  // namespace
}  // namespace quelm::model
