// The sliding interface: the cut at the sliding radius of half models, rings and sectors over
// angle 0, the duplicated chain along the circle, the refusals, and the links of the turned
// rotor per skew slice.
#include "ts/slide_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/machine_param.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh_model_helpers.h"
#include "ts/slide_links.h"
#include "ts/ts_system.h"
#include "ts_ring_mesh.h"

namespace quelm::ts {
namespace slide_interface_test {
namespace {

// Rings at 20, 25, 30 mm; the sliding radius just outside the middle one.
test::RingSpec gap_spec() {
  test::RingSpec s;
  s.radii = {0.020f, 0.025f, 0.030f};
  s.slide = 0.0255f;
  return s;
}

int cut(float radius_mm, std::string& msg) {
  state().base.machine->sl_radius = radius_mm / 1000.0f;  // metres inside
  return def_slide_interface_ts(msg);
}

TEST(SlideInterface, HalfModelHasOneIntervalLessThanCopies) {
  test::RingSpec s = gap_spec();
  s.theta1 = kPiDouble;
  const test::RingMesh m = test::make_ring_mesh(s);
  std::string msg;
  ASSERT_EQ(cut(25.5f, msg), 0) << msg;
  const SlideInterface& si = ts_system().slide;
  ASSERT_EQ(si.copies, s.sectors + 1);
  EXPECT_EQ(si.positions, si.copies - 1);
  EXPECT_EQ(si.slaves, si.positions);
  for (int j = 0; j < si.copies; ++j) {
    EXPECT_EQ(si.rotor_node[static_cast<std::size_t>(j)], m.node[1][static_cast<std::size_t>(j)]);
    const int copy = si.stator_node[static_cast<std::size_t>(j)];
    EXPECT_EQ(si.node_position(copy), j + 1);
    EXPECT_EQ(si.node_position(m.node[1][static_cast<std::size_t>(j)]), -(j + 1));
    EXPECT_NEAR(si.angle[static_cast<std::size_t>(j)], kPiDouble * j / s.sectors, 1e-6);
  }
  // The copy of the periodic edge node is the partner of the copy of the first.
  const auto& nt = model::db().nod_table;
  EXPECT_EQ(nt.per_nd[static_cast<std::size_t>(si.stator_node.back())], si.stator_node.front());
  // The stator elements hold the copies now, the rotor elements the old nodes.
  for (int e : m.elements) {
    for (int n : model::test::element_nodes(e)) {
      const int se = std::abs(model::db().ele_table.sekey[static_cast<std::size_t>(e)]);
      if (se == m.stator_se) {
        EXPECT_GE(si.node_position(n), 0);
      } else {
        EXPECT_LE(si.node_position(n), 0);
      }
    }
  }
}

TEST(SlideInterface, FullRingRepeatsItsFirstPosition) {
  test::RingSpec s = gap_spec();
  s.full = true;
  s.sectors = 12;
  test::make_ring_mesh(s);
  std::string msg;
  ASSERT_EQ(cut(25.5f, msg), 0) << msg;
  const SlideInterface& si = ts_system().slide;
  ASSERT_EQ(si.copies, 12);
  EXPECT_EQ(si.positions, 12);
  ASSERT_EQ(si.stator_node.size(), 13u);
  EXPECT_EQ(si.stator_node[12], si.stator_node[0]);
  EXPECT_EQ(si.rotor_node[12], si.rotor_node[0]);
}

TEST(SlideInterface, SectorOverAngleZeroStartsAtItsFirstEdge) {
  test::RingSpec s = gap_spec();
  s.theta0 = -kPiDouble / 6.0;
  s.theta1 = kPiDouble / 6.0;
  const test::RingMesh m = test::make_ring_mesh(s);
  std::string msg;
  ASSERT_EQ(cut(25.5f, msg), 0) << msg;
  const SlideInterface& si = ts_system().slide;
  EXPECT_EQ(si.rotor_node.front(), m.node[1].front());
  EXPECT_EQ(si.rotor_node.back(), m.node[1].back());
  EXPECT_NEAR(si.angle.front(), 2.0 * kPiDouble - kPiDouble / 6.0, 1e-5);
  EXPECT_NEAR(si.angle.back(), 2.0 * kPiDouble + kPiDouble / 6.0, 1e-5);
  for (std::size_t j = 1; j < si.angle.size(); ++j) EXPECT_GT(si.angle[j], si.angle[j - 1]);
}

TEST(SlideInterface, ChainOnTheCircleIsKeptTwice) {
  test::RingSpec s = gap_spec();
  const test::RingMesh m = test::make_ring_mesh(s);
  const int chains = model::get_numnc();
  std::string msg;
  ASSERT_EQ(cut(25.5f, msg), 0) << msg;
  const SlideInterface& si = ts_system().slide;
  EXPECT_EQ(model::get_numnc(), chains + 1);
  std::vector<std::int32_t> rotor, stator;
  int key = m.rotor_se;
  model::read_se_ndchn(model::kByKey, key, rotor);
  key = m.stator_se;
  model::read_se_ndchn(model::kByKey, key, stator);
  const int old_arc = m.arcs[1];
  EXPECT_NE(std::find(rotor.begin(), rotor.end(), old_arc), rotor.end());
  EXPECT_EQ(std::find(stator.begin(), stator.end(), old_arc), stator.end());
  // The stator's arc runs between the copies of the old arc's ends.
  const auto& ct = model::db().ndchn_table;
  bool found = false;
  for (int c : stator)
    found = found || (std::abs(ct.ncnod1[static_cast<std::size_t>(std::abs(c))]) == si.stator_node.front() &&
                      std::abs(ct.ncnod2[static_cast<std::size_t>(std::abs(c))]) == si.stator_node.back());
  EXPECT_TRUE(found);
}

TEST(SlideInterface, RadiusInsideTheRotorCutsNothing) {
  test::make_ring_mesh(gap_spec());
  const int nodes = model::get_numnd();
  std::string msg;
  ASSERT_EQ(cut(10.0f, msg), 0);
  EXPECT_EQ(ts_system().slide.copies, 0);
  EXPECT_EQ(model::get_numnd(), nodes);
}

TEST(SlideInterface, UnequalSpacingIsRefusedBeforeTheModelChanges) {
  const test::RingMesh m = test::make_ring_mesh(gap_spec());
  // Move one gap node by a fifth of the pitch along the circle.
  auto& nt = model::db().nod_table;
  const auto k = static_cast<std::size_t>(m.node[1][3]);
  const double r = std::hypot(nt.x[k], nt.y[k]);
  const double t = std::atan2(nt.y[k], nt.x[k]) + 0.2 * (kPiDouble / 2.0 / 6.0);
  nt.x[k] = static_cast<float>(r * std::cos(t));
  nt.y[k] = static_cast<float>(r * std::sin(t));
  const int nodes = model::get_numnd();
  std::string msg;
  EXPECT_EQ(cut(25.5f, msg), kSlideRefused);
  EXPECT_NE(msg.find("25.500 mm"), std::string::npos) << msg;
  EXPECT_NE(msg.find(std::to_string(m.node[1][3])), std::string::npos) << msg;
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(ts_system().slide.copies, 0);
}

// Copies the node table has no room for: the interface is refused before the model changes,
// the table named. Before, the copies took node keys without asking until the integrity stop
// of NXT_NKEY ended the program.
TEST(SlideInterface, CopiesTheNodeTableHasNoRoomForAreRefusedBeforeTheModelChanges) {
  test::make_ring_mesh(gap_spec());
  model::test::fill_nodes(3, -0.5f, -0.9f);
  const model::test::ModelPrint before = model::test::model_print();
  std::string msg;
  EXPECT_EQ(cut(25.5f, msg), model::kStatusModelLimit);
  EXPECT_EQ(msg, "Sliding interface at r = 25.500 mm: Model limit reached: nodes (80000 at most, "
                 "79997 in use)");
  EXPECT_EQ(model::test::model_print(), before);
  EXPECT_EQ(ts_system().slide.copies, 0);
}

// The interface of a ring mesh, cut, for the link tests.
const SlideInterface& cut_interface(bool full, int edge_code, int sectors) {
  test::RingSpec s = gap_spec();
  s.full = full;
  s.edge_code = edge_code;
  s.sectors = sectors;
  test::make_ring_mesh(s);
  std::string msg;
  EXPECT_EQ(cut(25.5f, msg), 0) << msg;
  return ts_system().slide;
}

TEST(SlideLinks, WholePitchesGiveUnitWeights) {
  const SlideInterface& si = cut_interface(false, 4, 6);
  const double pitch = (si.angle.back() - si.angle.front()) / (si.copies - 1);
  struct Case {
    double angle;
    double w1;
    int shift;
  };
  const Case cases[] = {{0.0, 1.0, 0}, {2 * pitch, 1.0, 2}, {2 * pitch - 1e-5, 1.0 + 1e-5 / pitch, 2},
                        {2.5 * pitch, 0.5, 2}};
  for (const Case& c : cases) {
    slide_links_ts(c.angle, 1, 0.0);
    const SlideLinks& l = ts_system().links[0];
    EXPECT_NEAR(l.w1, c.w1, 1e-9) << c.angle;
    EXPECT_NEAR(l.w1 + l.w2, 1.0, 1e-12);
    // Copy j couples to the rotor node `shift` positions before it.
    EXPECT_EQ(l.partner[static_cast<std::size_t>(c.shift)], si.rotor_node[0]) << c.angle;
  }
  EXPECT_GT(ts_system().links[0].w1, 0.0);
}

TEST(SlideLinks, AntiperiodicSectorsTurnedOddlyFlipTheSign) {
  const SlideInterface& si = cut_interface(false, 3, 6);
  const double sector = si.angle.back() - si.angle.front();
  struct Case {
    double angle;
    int sign;
  };
  const Case cases[] = {{0.1 * sector, 1}, {1.1 * sector, -1}, {2.1 * sector, 1}};
  for (const Case& c : cases) {
    slide_links_ts(c.angle, 1, 0.0);
    const SlideLinks& l = ts_system().links[0];
    // Position 3 lies behind the shift of 0.6 pitches: no wrap, the period sign alone.
    EXPECT_EQ(l.shift_sign[3], c.sign) << c.angle;
  }
}

TEST(SlideLinks, RingNeverChangesSign) {
  const SlideInterface& si = cut_interface(true, 0, 8);
  ASSERT_EQ(si.positions, 8);
  for (double a : {0.3, 2.0, 5.9}) {
    slide_links_ts(a, 1, 0.0);
    const SlideLinks& l = ts_system().links[0];
    for (int j = 0; j <= si.copies; ++j) EXPECT_EQ(l.shift_sign[static_cast<std::size_t>(j)], 1);
  }
}

TEST(SlideLinks, SliceAnglesOfEvenSlicesLieAroundTheRotorAngle) {
  const double skew = 0.2, t = 1.0;
  EXPECT_NEAR(slide_slice_angle(t, 1, 1, skew), t, 1e-12);
  EXPECT_NEAR(slide_slice_angle(t, 1, 2, skew) + slide_slice_angle(t, 2, 2, skew), 2 * t, 1e-12);
  EXPECT_NEAR(slide_slice_angle(t, 1, 2, skew), t - skew / 4, 1e-12);
  EXPECT_NEAR(slide_slice_angle(t, 2, 3, skew), t + skew / 3, 1e-12);
  EXPECT_NEAR(slide_slice_angle(t, 3, 3, skew), t - skew / 3, 1e-12);
}

TEST(SlideLinks, WithoutInterfaceEveryWeightPairIsOneZero) {
  clear_slide_interface();
  slide_links_ts(0.7, 2, 0.1);
  ASSERT_EQ(ts_system().links.size(), 2u);
  for (const SlideLinks& l : ts_system().links) {
    EXPECT_EQ(l.w1, 1.0);
    EXPECT_EQ(l.w2, 0.0);
  }
}

}  // namespace
}  // namespace slide_interface_test
}  // namespace quelm::ts
