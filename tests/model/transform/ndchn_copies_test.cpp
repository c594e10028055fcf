#include "model/transform/ndchn_copies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "copy_fixture.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_relations.h"
#include "model/draw/dxf_entities.h"
#include "model/geometry/window_extent.h"
#include "model/mesh/element_geometry.h"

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
  for (const auto& n : copy_test::element_node_lists()) {
    for (std::size_t i = 0; i < n.size(); ++i) {
      const int a = n[i], b = n[(i + 1) % n.size()];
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

// A ring (or a disc for r0 = 0) closed by copies: no two nodes at one place, no two chains
// between two nodes, edges held by one element only on the circles, the element area that of
// the polygon of the circles' nodes, and an outer boundary loop that runs round the circle.
void expect_closed_ring(float r0, float r1) {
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
    const bool on_circle = (std::abs(ra - r0) < 1e-6f && std::abs(rb - r0) < 1e-6f) ||
                           (std::abs(ra - r1) < 1e-6f && std::abs(rb - r1) < 1e-6f);
    EXPECT_EQ(n, on_circle ? 1 : 2) << edge.first << "-" << edge.second;
  }
  double smallest = 0.0;
  const double area = copy_test::element_area_sum(smallest);
  EXPECT_GT(smallest, 0.0);
  EXPECT_NEAR(area, circle_polygon_area(r1) - circle_polygon_area(r0), 1e-10);

  // The outer boundary loop runs round the outer circle only: no seam is left open.
  std::vector<std::int32_t> loop;
  float x = r1, y = 0.0f;
  int node = 0, status = 0;
  find_ndchn_of_nod(x, y, node, status);
  ASSERT_EQ(boundary_node_list(node, loop), 0);
  for (std::int32_t n : loop) EXPECT_NEAR(radius_of(n), r1, 1e-6f);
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

  expect_closed_ring(kR0, kR1);
}

// The last copy closes the turn on the first piece's seam nodes whatever the view (the view on
// the model, a window of ten metres about a ring of 60 mm, a detail of it), for an eighth turned
// 7 times and a 36th turned 35 times: no doubled node, no element without area or with a
// repeated node, one element on each edge of the circles and two on every other.
TEST(RingSectorSeam, TheClosingSeamJoinsTheFirstPiecesSeamNodesWhateverTheView) {
  struct Case {
    const char* view;
    float half_width;  // of the window about the origin, m; 0: the window on the model
    int sectors;
    int arc_nodes;
  } cases[] = {{"the model", 0.0f, 8, 17},      {"ten metres", 5.0f, 8, 17},
               {"a detail", 0.0005f, 8, 17},    {"36 slots, the model", 0.0f, 36, 5},
               {"36 slots, ten metres", 5.0f, 36, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    reset_state();
    quelm::test::ScratchDir dir;
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
    int unit = 0;
    io::file_open(dir.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
    state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
    // One millimetre between the nodes: the free mesh has nodes less than a millimetre from the
    // seam.
    const float pitch = 2.0f * std::numbers::pi_v<float> / static_cast<float>(c.sectors);
    ring_sector(kR0, kR1, pitch, 11, c.arc_nodes);
    const int nodes0 = get_numnd(), elements0 = get_numel();
    set_window_ndchn(1);
    ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
    if (c.half_width > 0.0f)
      set_window_extent(-c.half_width, -c.half_width, c.half_width, c.half_width, 0);
    Point p1 = polar(kR0, 0.0f), p2 = polar(kR1, 0.0f), p3 = polar(kR1, pitch),
          p4 = polar(kR0, pitch);
    int status = -1;
    rotate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, c.sectors - 1, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(get_numel(), c.sectors * elements0);
    EXPECT_EQ(get_numnd(), c.sectors * (nodes0 - 11));
    expect_closed_ring(kR0, kR1);
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.in_use(k)) {
        EXPECT_TRUE(ele_area_sound(k, t.type[static_cast<std::size_t>(k)])) << k;
      }
    }
  }
}

// A sector of a disc has its seams meet at the origin, which every turn leaves in place: copies
// that do not close the turn join nothing but their shared seams, those that close it join the
// last seam onto the first.
TEST(RingSectorSeam, SectorsOfADiscJoinTheLastSeamOnlyWhenTheyCloseTheTurn) {
  for (const int copies : {2, 7}) {
    SCOPED_TRACE(copies);
    reset_state();
    quelm::test::ScratchDir dir;
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
    int unit = 0;
    io::file_open(dir.file("model.TMP"), io::kFormBinary, io::kModeNew, unit);
    state().io.file_units->work_unit(io::WorkFile::Tmp) = unit;
    ring_sector(0.0f, kR1, kQuarterPi, 6, 9);
    const int nodes0 = get_numnd(), elements0 = get_numel();
    set_window_ndchn(1);
    ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
    Point p1 = polar(0.0f, 0.0f), p2 = polar(kR1, 0.0f), p3 = polar(kR1, kQuarterPi);
    int status = -1;
    rotate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p1.x, p1.y, copies, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(get_numel(), (copies + 1) * elements0);
    // Each copy shares its first side (six nodes, the origin among them) with the piece before;
    // the closing one shares its second side with the first piece as well, but for the origin.
    const int shared = copies * 6 + (copies == 7 ? 5 : 0);
    EXPECT_EQ(get_numnd(), (copies + 1) * nodes0 - shared);
    if (copies == 7) expect_closed_ring(0.0f, kR1);
    const EleTable& t = db().ele_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (t.in_use(k)) {
        EXPECT_TRUE(ele_area_sound(k, t.type[static_cast<std::size_t>(k)])) << k;
      }
    }
  }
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
    copy_test::magnetise_all(1.2f, 0.0f);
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
  // The axis points outer corner first, or inner corner first.
  int mirror(bool inner_first = false) {
    Point a = polar(kR1, kHalf), b = polar(kR0, kHalf);
    if (inner_first) std::swap(a, b);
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
  int mirrored = 0;
  for (const EleFields& f : copy_test::element_fields()) {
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

// The walk round the loop starts at the first axis point; the inner corner is the last axis
// node in loop order, and the mirror must find the same axis nodes from it.
TEST_F(HalfPoleMirror, TheOrderOfTheTwoAxisPointsDoesNotChangeTheMirror) {
  ASSERT_EQ(mirror(true), 0);
  EXPECT_EQ(get_numel(), 2 * elements0);
  EXPECT_EQ(get_numnd(), 2 * nodes0 - 4);
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

// The failures of the entries: a status, its message, and the model as before.
TEST_F(RingSectorCopies, RefusedCopiesReportTheirStatusAndChangeNothing) {
  const float r_mid = 0.5f * (kR0 + kR1), a30 = 2.0f * kQuarterPi / 3.0f;
  struct Case {
    const char* what;
    bool mirror;
    bool loose_chain;  // a chain far off the piece, on no meshed loop
    Point p[4];
    int n;
    int status;
    const char* message;
  };
  const Point far_a{0.1f, 0.1f}, far_b{0.11f, 0.1f};
  const Case cases[] = {
      {"same axis node twice", true, false, {polar(kR1, 0.0f), polar(kR1, 0.0f)}, 1,
       kTransfAxisNodes, "Error in definition of mirror axis !!"},
      {"axis point off the loop", true, true, {polar(kR1, 0.0f), far_a}, 1, kTransfNotOnLoop,
       "Error in definition of mirror axis !!"},
      {"first point on no loop", false, true,
       {far_a, far_b, polar(kR1, kQuarterPi), polar(kR0, kQuarterPi)}, 1, kTransfNotOnLoop,
       " Error in nodechains"},
      {"fourth point off the loop", false, true,
       {polar(kR0, 0.0f), polar(kR1, 0.0f), polar(kR1, kQuarterPi), far_b}, 1,
       kTransfNotOnLoop, " Error in nodechains"},
      {"five against six nodes", false, false,
       {polar(kR0, 0.0f), polar(kR1, 0.0f), polar(kR1, kQuarterPi), polar(kR0, a30)},
       1, kTransfCountsDiffer,
       " Different numbers of nodes in both segments or illegal sequence of nodes!"},
      {"overlapping stretches", false, false,
       {polar(kR0, 0.0f), polar(kR1, 0.0f), polar(r_mid, 0.0f), polar(kR1, a30)}, 1,
       kTransfOverlap, nullptr},
      {"beyond a full turn", false, false,
       {polar(kR0, 0.0f), polar(kR1, 0.0f), polar(kR1, kQuarterPi), polar(kR0, kQuarterPi)}, 8,
       kTransfBeyondTurn, nullptr},
  };
  for (const Case& c : cases) {
    if (c.loose_chain && get_numnc() == chains0) {
      float x = far_b.x, y = far_b.y;
      ndchn_line(far_a.x, far_a.y, x, y, 2, 0.0f);
    }
    Point p[4] = {c.p[0], c.p[1], c.p[2], c.p[3]};
    const auto before = snapshot();
    testing::internal::CaptureStderr();
    int status = -1;
    if (c.mirror) {
      mirror_ndchn(p[0].x, p[0].y, p[1].x, p[1].y, status);
    } else {
      rotate_copy_ndchn(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y, c.n,
                        status);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << c.what;
    if (c.message != nullptr) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.what << ": " << out;
    }
    EXPECT_TRUE(snapshot() == before) << c.what;
  }
}

TEST_F(RingSectorCopies, ACopyThatFailsHalfWayBringsBackTheSavedModel) {
  // The last element of the piece turned inside out: the copy stops at it, after the other
  // elements were copied.
  const std::vector<std::int32_t> list = se_element_keys(1);
  int last = list.back();
  EleNodes n{};
  const int count = read_ele_nd(2, last, n);
  std::reverse(n.begin(), n.begin() + count);
  writ_ele_nd(last, std::span<const std::int32_t>(n.data(), static_cast<std::size_t>(count)));
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  const auto before = snapshot();
  EXPECT_EQ(rotate(2), kTransfBadElement);
  EXPECT_TRUE(snapshot() == before);
}

// Dummy elements written straight into the table, so that the element count nears the limit.
void add_dummy_elements(int count) {
  EleTable& t = db().ele_table;
  for (int k = t.hwm + 1; k <= t.hwm + count; ++k) t.flag[static_cast<std::size_t>(k)] = 1;
  t.hwm += count;
  db().db_counters[NUMEL] += count;
}

TEST_F(RingSectorCopies, TheElementLimitAllowsSixtyNineThousandNineHundredNinetyNine) {
  add_dummy_elements(69'999 - 2 * elements0);
  ASSERT_EQ(rotate(1), 0);
  EXPECT_EQ(get_numel(), 69'999);
}

// The seam pairs and map of a copy between stretches as the entries build them, for calls of
// the core itself.
struct CoreCall {
  CoreCall(std::array<Point, 4> p, int rot_flag) : rot(rot_flag) {
    int status = 0;
    find_ndchn_of_nod(p[0].x, p[0].y, keys[0], status);
    boundary_node_list(keys[0], loop);
    for (std::size_t i = 0; i < 4; ++i) {
      find_ndchn_of_nod(p[i].x, p[i].y, keys[i], status);
      index_in_list(loop, keys[i], pos[i]);
    }
    n_bnd = static_cast<int>(loop.size());
    int ready = 0, closed = 0;
    seam_pairs_matrix(pos[0], pos[1], pos[2], pos[3], keys[0], keys[1], keys[2], keys[3], 1,
                      n_bnd, rot == 0 ? 1 : 0, rot, loop, pairs, ready, closed, t, steps, n_pairs,
                      status);
    EXPECT_EQ(status, 0);
  }
  int run(int copies, int polarity, int& kept) {
    int status = 0, closed = 0;
    transf_ndchn_core(copies, n_bnd, rot == 0 ? 1 : 0, rot, 0, kept, loop, pairs, closed, t,
                      steps, n_pairs, polarity, status, required, limit);
    return status;
  }
  int rot = 0, n_bnd = 0, steps = 0, n_pairs = 0, required = 0, limit = 0;
  std::array<int, 4> keys{}, pos{};
  std::vector<std::int32_t> loop;
  std::vector<SeamPair> pairs;
  TransfMatrix t{};
};

TEST_F(RingSectorCopies, OneElementMoreIsRefusedWithItsMessageBeforeAnyChange) {
  add_dummy_elements(70'000 - 2 * elements0);
  const auto before = snapshot();
  testing::internal::CaptureStderr();
  CoreCall call({polar(kR0, 0.0f), polar(kR1, 0.0f), polar(kR1, kQuarterPi),
                 polar(kR0, kQuarterPi)},
                1);
  int kept = 1;
  const int status = call.run(1, 1, kept);
  const int required = call.required, limit = call.limit;
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, kTransfElementLimit);
  EXPECT_EQ(required, 70'000);
  EXPECT_EQ(limit, 70'000);
  EXPECT_EQ(kept, 1);
  // The message line drops the text's trailing blank.
  EXPECT_EQ(kTransfElementLimitMessage.size(), 60u);
  EXPECT_NE(out.find(kTransfElementLimitMessage.substr(0, 59)), std::string::npos);
  EXPECT_TRUE(snapshot() == before);
  EXPECT_EQ(transf_status_text(status, required, limit),
            "No transformation: Elements required:70000, larger than limit:70000");
}

TEST(TransfStatusText, LimitCodesWriteTheirCountsInFiveColumns) {
  EXPECT_EQ(transf_status_text(kTransfNodeLimit, 812, 10000),
            "No transformation: Nodes required:  812, larger than limit:10000");
  EXPECT_EQ(transf_status_text(kTransfChainLimit, 80001, 80000),
            "No transformation: Node-chains required:80001, larger than limit:80000");
  // A count beyond five columns is written whole (it showed as "*****").
  EXPECT_EQ(transf_status_text(kTransfElementLimit, 111702, 70000),
            "No transformation: Elements required:111702, larger than limit:70000");
  EXPECT_EQ(transf_status_text(0, 0, 0), "");
  EXPECT_EQ(transf_status_text(kTransfCrossing, 0, 0),
            "Error, Check red boundary for wrong node-chain connections");
}

TEST_F(RingSectorCopies, ContourOnlyModeTransformsTheDrawingAndWritesNothing) {
  control().ndchn_with_nodes = 0;
  const auto before = snapshot();
  EXPECT_EQ(rotate(3), 0);
  Point p1 = polar(kR0, 0.0f), p2 = polar(kR1, 0.0f), p3 = polar(kR1, kQuarterPi),
        p4 = polar(kR0, kQuarterPi);
  int status = -1;
  translate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, 2, status);
  EXPECT_EQ(status, 0);
  status = -1;
  mirror_ndchn(p1.x, p1.y, p2.x, p2.y, status);
  EXPECT_EQ(status, 0);
  dxf_capture().dxf_capture_on = 1;
  dxf_capture().capacity = model::kMaxDxfEntities;
  EXPECT_EQ(rotate(3), 0);
  mirror_ndchn(p1.x, p1.y, p2.x, p2.y, status);
  EXPECT_TRUE(dxf_capture().entities.empty());
  EXPECT_TRUE(snapshot() == before);
}

// A square piece 10 mm wide, magnetised obliquely, copied twice to the right.
class SquareTranslation : public CopyFixture {
 protected:
  void SetUp() override {
    CopyFixture::SetUp();
    const Point c[4] = {{0.0f, 0.0f}, {kW, 0.0f}, {kW, kW}, {0.0f, kW}};
    for (int i = 0; i < 4; ++i) {
      float x = c[(i + 1) % 4].x, y = c[(i + 1) % 4].y;
      ndchn_line(c[i].x, c[i].y, x, y, 3, 0.0f);
    }
    int status = 0;
    status = mesh_se_at_point(0.4f * kW, 0.3f * kW).code;
    ASSERT_EQ(status, 0);
    copy_test::magnetise_all(0.5f, 0.7f);
    nodes0 = get_numnd();
    elements0 = get_numel();
    prepare();
  }
  static constexpr float kW = 0.01f;
  int nodes0 = 0, elements0 = 0;
};

TEST_F(SquareTranslation, CopiesAlongALineShareTheirSidesAndKeepTheMagnetisation) {
  // The left side in loop order (down), the right side in loop order (up): P1 falls on P4.
  Point p1{0.0f, kW}, p2{0.0f, 0.0f}, p3{kW, 0.0f}, p4{kW, kW};
  int status = -1;
  translate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, 2, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(get_numel(), 3 * elements0);
  EXPECT_EQ(get_numnd(), 3 * nodes0 - 2 * 3);
  float xe = 3.0f * kW, ye = kW;
  int corner = 0;
  find_ndchn_of_nod(xe, ye, corner, status);
  EXPECT_FLOAT_EQ(xe, 3.0f * kW);
  EXPECT_FLOAT_EQ(ye, kW);
  for (const EleFields& f : copy_test::element_fields()) {
    EXPECT_FLOAT_EQ(f.mag_1, 0.5f);
    EXPECT_FLOAT_EQ(f.mag_2, 0.7f);
  }
  double smallest = 0.0;
  EXPECT_NEAR(copy_test::element_area_sum(smallest), 3.0 * kW * kW, 1e-10);
  EXPECT_GT(smallest, 0.0);
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

TEST_F(RingSectorCopies, RotatedCopiesTurnTheMagnetisationAndTheInvertingPairNegatesIt) {
  struct Case {
    int polarity;  // 0: rotate_copy_ndchn
    float sign;
  };
  const float c = std::cos(kQuarterPi);
  for (const Case& k : {Case{0, 1.0f}, Case{2, -1.0f}, Case{1, 1.0f}}) {
    reset_state();
    CopyFixture::SetUp();
    ring_sector(kR0, kR1, kQuarterPi, 3, 3);
    copy_test::magnetise_all(1.0f, 0.0f);
    prepare();
    int status = -1;
    if (k.polarity == 0) {
      status = rotate(1);
    } else {
      Point p1 = polar(kR0, 0.0f), p2 = polar(kR1, 0.0f), p3 = polar(kR1, kQuarterPi),
            p4 = polar(kR0, kQuarterPi);
      copy_ndchn_pair(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, 1, status, k.polarity);
    }
    ASSERT_EQ(status, 0);
    for (const EleFields& f : copy_test::element_fields()) {
      if (f.sekey != 2) continue;
      EXPECT_NEAR(f.mag_1, k.sign * c, 1e-6f) << k.polarity;
      EXPECT_NEAR(f.mag_2, k.sign * c, 1e-6f) << k.polarity;
    }
  }
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

TEST_F(SquareTranslation, AChainWhoseCopyWouldJoinUnjoinedSeamNodesRestoresTheModel) {
  // A chord straight from corner to corner of the left side, beside the side's two chains: its
  // copy would run between the right side's corners, which no chain joins.
  // The loop is walked before the chord is laid (the walk refuses overlapping chains).
  CoreCall call({Point{0.0f, kW}, Point{0.0f, 0.0f}, Point{kW, 0.0f}, Point{kW, kW}}, 0);
  int chain = 0;
  nxt_nckey(chain);
  writ_ndchn(chain, call.keys[1], call.keys[0], 0);
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  const auto before = snapshot();
  int kept = 1;
  EXPECT_EQ(call.run(1, 1, kept), kTransfCrossing);
  EXPECT_EQ(kept, 0);
  EXPECT_TRUE(snapshot() == before);
}

}  // namespace
}  // namespace quelm::model

namespace quelm::model {
namespace {

TEST_F(CopyFixture, SectorsMeetingAtTheOriginCloseADiscAroundTheSharedCentre) {
  ring_sector(0.0f, kR1, kQuarterPi, 5, 4);
  const int nodes0 = get_numnd(), elements0 = get_numel();
  prepare();
  // P1 = P4 at the origin: the turn is taken from P2 and P3, and the stretches share it.
  Point p1{0.0f, 0.0f}, p2 = polar(kR1, 0.0f), p3 = polar(kR1, kQuarterPi), p4{0.0f, 0.0f};
  int status = -1;
  rotate_copy_ndchn(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, 7, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(get_numel(), 8 * elements0);
  EXPECT_EQ(get_numnd(), 8 * (nodes0 - 5) + 1);
  expect_closed_ring(0.0f, kR1);
}

TEST_F(RingSectorCopies, NodesOfCopiedElementsLosePeriodicPartnersAndCodes) {
  // Periodic pairs across the two sides, as a boundary condition of one pitch sets them.
  std::vector<std::int32_t> side0, side45;
  for (int i = 0; i < 5; ++i) {
    const float r = kR0 + 0.0025f * static_cast<float>(i);
    Point a = polar(r, 0.0f), b = polar(r, kQuarterPi);
    int ka = 0, kb = 0, st = 0;
    find_ndchn_of_nod(a.x, a.y, ka, st);
    find_ndchn_of_nod(b.x, b.y, kb, st);
    side0.push_back(ka);
    side45.push_back(kb);
  }
  for (std::size_t i = 0; i < side0.size(); ++i) {
    for (const auto& [node, partner, code] :
         {std::tuple{side0[i], side45[i], kBcPeriodicNeg}, std::tuple{side45[i], side0[i], 0}}) {
      int key = node;
      NodFields f;
      read_nod_raw(2, key, f);
      f.bc = code;
      f.per_nd = partner;
      rewr_nod(node, f);
    }
  }
  ASSERT_EQ(store::save_wrkbuf_tmp(), 0);
  ASSERT_EQ(rotate(1), 0);
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    int key = k;
    NodFields f;
    if (!t.in_use(k) || !read_nod_raw(2, key, f)) continue;
    EXPECT_EQ(f.per_nd, 0) << k;
    EXPECT_NE(f.bc, kBcPeriodicNeg) << k;
  }
}

}  // namespace
}  // namespace quelm::model
