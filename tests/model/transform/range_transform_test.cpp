// The transformation of a meshed range on the sector of the band fixture: the rotor turned by
// a part of the period or reduced by whole periods, the magnets and current densities that
// follow the antiperiodic sides, and the refused moves that leave the model as it was; the
// mover of a periodic linear section shifted either way and reduced by whole periods.
#include "model/transform/range_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/db_room.h"
#include "model/db/mesh_index.h"
#include "model/db_test_helpers.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh/mesh_shape.h"
#include "model/mesh_model_helpers.h"
#include "model/ndchn_test_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/message_log.h"
#include "model/transform/turned_rotor_check.h"

namespace quelm::model {
namespace range_transform_test {

using Keys = std::vector<std::int32_t>;

// The range: from the origin out to the middle of the band, 10 degrees before the first side
// to 10 degrees past the second, and back to the origin.
struct Range {
  std::vector<float> x, y;
  int count() const { return static_cast<int>(x.size()); }
};

Range band_range(const band_test::SectorSpec& spec) {
  Range p;
  const double r = 0.5 * (spec.r1 + spec.r2);
  p.x.push_back(0.0f);
  p.y.push_back(0.0f);
  for (double deg = spec.offset - 10.0; deg <= spec.offset + spec.deg + 10.0 + 1e-9; deg += 5.0) {
    p.x.push_back(static_cast<float>(r * std::cos(band_test::rad(deg))));
    p.y.push_back(static_cast<float>(r * std::sin(band_test::rad(deg))));
  }
  return p;
}

struct Turn {
  int status = -1;
  TransfRangeLists lists;
  TransfResult result;
};

Turn turn(const Range& range, double angle, int periodic_mode = 1) {
  Turn t;
  float dx = 0.0f, dy = 0.0f;
  transf_ndchn_mesh(range.count(), range.x, range.y, dx, dy, static_cast<float>(angle), 1, 0,
                    t.status, 0, periodic_mode, t.lists, t.result);
  return t;
}

// Every element of the rotor magnetised along x, and the rotor's superelements (one or more
// elements each) carrying a current density.
void magnetise_rotor(const band_test::SectorSpec& spec) {
  ModelDb& d = db();
  EleTable& e = d.ele_table;
  for (int k = 1; k <= e.hwm; ++k) {
    if (!e.in_use(k)) continue;
    int type = 0;
    float r = 0.0f, phi = 0.0f;
    get_ele_centre_pol(k, type, r, phi);
    if (r > spec.r1) continue;
    e.mag_1[static_cast<std::size_t>(k)] = 1.0f;
    e.mag_2[static_cast<std::size_t>(k)] = 0.0f;
    d.se_table.curd_re[static_cast<std::size_t>(std::abs(e.sekey[static_cast<std::size_t>(k)]))] =
        5.0f;
  }
}

void make_antiperiodic() {
  NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (t.in_use(k) && t.bc[static_cast<std::size_t>(k)] == 4)
      t.bc[static_cast<std::size_t>(k)] = 3;
  }
}

TEST(RangeTransform, ATurnWithinThePeriodStaysAndOneOfAtLeast98PercentIsReduced) {
  const double p = std::numbers::pi / 2.0;  // the sector of 90 degrees
  struct Case {
    const char* name;
    double turn;  // in periods
    bool antiperiodic;
    double applied;  // in periods
    int sign, wraps;
    double magnet_angle;  // of the rotor magnets after the move (rad), |m| = 1
  };
  const Case cases[] = {
      {"0.97 of the period is turned as it is", 0.97, true, 0.97, 1, 0, 0.97 * p},
      {"0.99 periodic: back by 0.01", 0.99, false, -0.01, 1, 1, -0.01 * p},
      {"0.99 antiperiodic: back by 0.01, reversed", 0.99, true, -0.01, -1, 1,
       -0.01 * p + std::numbers::pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const band_test::SectorSpec spec;
    band_test::build_sector(spec);
    if (c.antiperiodic) make_antiperiodic();
    magnetise_rotor(spec);
    const test::TurnedRotorCheck rotor(spec.r1);
    const Turn t = turn(band_range(spec), c.turn * p);
    ASSERT_EQ(t.status, 0);
    EXPECT_NEAR(t.result.work_angle, c.applied * p, 1e-6);
    EXPECT_NEAR(t.result.period, p, 1e-6);
    EXPECT_EQ(t.result.boundary_kind, c.antiperiodic ? 3 : 4);
    EXPECT_EQ(t.result.sign, c.sign);
    EXPECT_EQ(t.result.wraps, c.wraps);
    rotor.expect_turned_by(c.applied * 90.0);
    EXPECT_GT(band_test::check_periodic_pairs(spec.deg), 0);
    const EleTable& e = db().ele_table;
    int magnets = 0;
    for (const std::int32_t k : t.lists.elements) {
      const auto u = static_cast<std::size_t>(k);
      if (!e.in_use(k) || std::hypot(e.mag_1[u], e.mag_2[u]) < 0.5f) continue;
      ++magnets;
      EXPECT_NEAR(e.mag_1[u], std::cos(c.magnet_angle), 1e-5);
      EXPECT_NEAR(e.mag_2[u], std::sin(c.magnet_angle), 1e-5);
    }
    EXPECT_GT(magnets, 10);
  }
}

TEST(RangeTransform, OnePeriodOfAnAntiperiodicModelReversesEachMagnetAndCurrentDensityOnce) {
  struct Case {
    const char* name;
    int periodic_mode;
    float curd;  // of the rotor superelements afterwards
  };
  const Case cases[] = {
      {"with the current densities", 1, -5.0f},
      {"magnets only", 2, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const band_test::SectorSpec spec;
    band_test::build_sector(spec);
    make_antiperiodic();
    magnetise_rotor(spec);
    const test::TurnedRotorCheck rotor(spec.r1);
    const Turn t = turn(band_range(spec), std::numbers::pi / 2.0, c.periodic_mode);
    ASSERT_EQ(t.status, 0);
    EXPECT_EQ(t.result.work_angle, 0.0f);
    EXPECT_EQ(t.result.sign, -1);
    EXPECT_EQ(state().base.machine->move_period, 180.0f);  // 90 degrees, doubled
    rotor.expect_turned_by(0.0);
    const ModelDb& d = db();
    int magnets = 0;
    for (const std::int32_t k : t.lists.elements) {
      const auto u = static_cast<std::size_t>(k);
      if (!d.ele_table.in_use(k)) continue;
      ++magnets;
      EXPECT_EQ(d.ele_table.mag_1[u], -1.0f);
      EXPECT_EQ(d.ele_table.mag_2[u], 0.0f);
      const auto se = static_cast<std::size_t>(std::abs(d.ele_table.sekey[u]));
      EXPECT_EQ(d.se_table.curd_re[se], c.curd);
    }
    EXPECT_GT(magnets, 10);
    // The stator outside the range keeps its (missing) sources.
    for (int k = 1; k <= d.ele_table.hwm; ++k) {
      if (!d.ele_table.in_use(k)) continue;
      int type = 0;
      float r = 0.0f, phi = 0.0f;
      get_ele_centre_pol(k, type, r, phi);
      if (r > spec.r2) {
        EXPECT_EQ(d.ele_table.mag_1[static_cast<std::size_t>(k)], 0.0f);
      }
    }
  }
}

TEST(RangeTransform, ARefusedMoveLeavesTheModelAsAtTheCall) {
  struct Case {
    const char* name;
    int given_elements;   // the caller's element count (0: collected)
    bool crossing_range;  // else a range that crosses no chain
    const char* text;
  };
  const Case cases[] = {
      {"four elements given", 4, true, "Transformation not successful, no elements in range !!"},
      {"no cut while the caller gives elements", 6, false,
       "Transformation not successful, nodechain on m-path not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    std::vector<std::string> texts;
    state().base.messages = std::make_unique<test::MessageLineLog>(texts);
    const band_test::SectorSpec spec;
    band_test::build_sector(spec);
    const test::ModelPrint before = test::model_print();
    Range range = band_range(spec);
    if (!c.crossing_range) {
      range = Range{{0.001f, 0.002f, 0.002f, 0.001f}, {0.001f, 0.001f, 0.002f, 0.002f}};
    }
    Turn t;
    t.lists.n_elem = c.given_elements;
    for (int k = 1; k <= c.given_elements; ++k) t.lists.elements.push_back(k);
    float dx = 0.0f, dy = 0.0f;
    transf_ndchn_mesh(range.count(), range.x, range.y, dx, dy, 0.3f, 1, 0, t.status, 0, 1, t.lists,
                      t.result);
    EXPECT_EQ(t.status, kTransfRefused);
    EXPECT_EQ(test::model_print(), before);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.text);
  }
}

// A turn whose closing of the band the node table has no room for (single chains across the
// band: the cut frees no node, the turn by two node spacings lays two new arc nodes) is refused
// with the table named and the model as at the call. Before, the arc took node keys without
// asking until the integrity stop of NXT_NKEY ended the program.
TEST(RangeTransform, ATurnTheNodeTableHasNoRoomForLeavesTheModelAsAtTheCall) {
  std::vector<std::string> texts;
  state().base.messages = std::make_unique<test::MessageLineLog>(texts);
  band_test::SectorSpec spec;
  spec.cut_segments = 1;
  band_test::build_sector(spec);
  test::fill_nodes(1, -0.5f, -0.9f);
  const test::ModelPrint before = test::model_print();
  const Turn t = turn(band_range(spec), band_test::rad(15.0));
  EXPECT_EQ(t.status, kStatusModelLimit);
  EXPECT_EQ(test::model_print(), before);
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts.back().starts_with("Model limit reached: nodes (80000 at most, "))
      << texts.back();
}

TEST(RangeTransform, NothingIsDoneForAShortRangeOrNoMovement) {
  const band_test::SectorSpec spec;
  band_test::build_sector(spec);
  const test::ModelPrint before = test::model_print();
  const Range range = band_range(spec);
  const Range short_range{{0.0f, 0.03f, 0.0f}, {0.0f, 0.0f, 0.03f}};
  EXPECT_EQ(turn(short_range, 0.3).status, 0);
  EXPECT_EQ(turn(range, 0.0).status, 0);
  EXPECT_EQ(test::model_print(), before);
}

TEST(RangeTransform, LaterPositionsFromTheSavedModelReuseTheListsOfTheFirst) {
  const band_test::SectorSpec spec;
  band_test::build_sector(spec);
  const std::unique_ptr<ModelDb> saved = db().clone();
  const test::TurnedRotorCheck rotor(spec.r1);
  const Range range = band_range(spec);
  Turn t = turn(range, band_test::rad(20.0));
  ASSERT_EQ(t.status, 0);
  rotor.expect_turned_by(20.0);
  const TransfRangeLists first = t.lists;
  ASSERT_GT(first.n_outer, 0);
  // The driver puts the saved model back and turns again to the next absolute angle.
  state().model.db = saved->clone();
  mesh_index_stale();
  float dx = 0.0f, dy = 0.0f;
  transf_ndchn_mesh(range.count(), range.x, range.y, dx, dy,
                    static_cast<float>(band_test::rad(35.0)), 1, 0, t.status, 0, 1, t.lists,
                    t.result);
  ASSERT_EQ(t.status, 0);
  EXPECT_EQ(t.lists.elements, first.elements);
  EXPECT_EQ(t.lists.nodes, first.nodes);
  rotor.expect_turned_by(35.0);
}

// A linear section in mm, cartesian: the stator from y = 0 to 5, the air gap from 5 to 6, the
// mover from 6 to 10, 20 wide, with a node every 2 mm along x; the two sides paired
// periodically (code 4 on the left, the corners value zero).
void build_linear_section() {
  constexpr float mm = 0.001f;
  control().coord_system = kCoordCartesian;
  control().ndchn_with_nodes = 1;
  set_window_extent(0.0f, 0.0f, 20 * mm, 10 * mm, 0);
  auto line = [&](float x1, float y1, float x2, float y2, int nodes) {
    float ex = x2 * mm, ey = y2 * mm;
    ndchn_line(x1 * mm, y1 * mm, ex, ey, nodes, 0.0f);
  };
  const float levels[] = {0.0f, 5.0f, 6.0f, 10.0f};
  for (const float y : levels) line(0, y, 20, y, 11);
  for (const float x : {0.0f, 20.0f}) {
    line(x, 0, x, 5, 3);
    line(x, 5, x, 6, 2);
    line(x, 6, x, 10, 3);
  }
  control().mesh_order_setting = 1;
  int order = 1;
  ASSERT_EQ(mesh_all_se(order, 0, 1), 0);
  NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (!t.in_use(k) || t.x[u] != 0.0f) continue;
    const int image = test::node_at(20 * mm, t.y[u]);
    ASSERT_NE(image, 0);
    const bool corner = t.y[u] == 0.0f || t.y[u] == 10 * mm;
    t.bc[u] = static_cast<std::int16_t>(corner ? kBcZero : kBcPeriodicPos);
    t.per_nd[u] = corner ? 0 : image;
    t.bc[static_cast<std::size_t>(image)] = static_cast<std::int16_t>(corner ? kBcZero : kBcNone);
    t.per_nd[static_cast<std::size_t>(image)] = corner ? 0 : k;
  }
}

// The linear section built anew and its mover (the range round it, through the middle of the
// gap) shifted by dx (m) along x, periodic: the mover's corner node, the shift the run applied,
// its status and its result.
struct ShiftedMover {
  int corner = 0;
  float dx = 0.0f;
  int status = -1;
  TransfResult result;
};
ShiftedMover shift_linear_mover(float dx) {
  reset_state();
  build_linear_section();
  ShiftedMover m;
  m.corner = test::node_at(0.0f, 0.010f);
  const std::vector<float> rx{-0.001f, 0.021f, 0.021f, -0.001f},
      ry{0.0055f, 0.0055f, 0.011f, 0.011f};
  TransfRangeLists lists;
  m.dx = dx;
  float dy = 0.0f;
  transf_ndchn_mesh(4, rx, ry, m.dx, dy, 0.0f, 0, 1, m.status, 0, 1, lists, m.result);
  return m;
}

TEST(RangeTransform, AShiftAlongOneAxisMovesByThatComponentWhicheverItsSign) {
  struct Case {
    const char* name;
    float dx;       // mm
    float applied;  // mm, after the reduction by the period of 20 mm
  };
  const Case cases[] = {
      {"3 mm right", 3.0f, 3.0f},
      {"3 mm left", -3.0f, -3.0f},
      {"23 mm right: one period less", 23.0f, 3.0f},
      {"23 mm left: one period more", -23.0f, -3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShiftedMover m = shift_linear_mover(c.dx * 0.001f);
    ASSERT_NE(m.corner, 0);
    ASSERT_EQ(m.status, 0);
    EXPECT_NEAR(m.result.period, 0.020f, 1e-6f);
    EXPECT_NEAR(m.dx, c.applied * 0.001f, 1e-7f);
    EXPECT_NEAR(db().nod_table.x[static_cast<std::size_t>(m.corner)], c.applied * 0.001f, 1e-6f);
    EXPECT_EQ(check_mesh_shapes(), 1);
  }
}

// A shift typed far out (2^31 periods) loses its whole periods at once: one period at a time
// never ended, the period being below the rounding of the shift. The mover ends within a period
// of where it was, moved by the shift that is left.
TEST(RangeTransform, AShiftFarBeyondThePeriodEndsWithinAPeriod) {
  for (const float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    const ShiftedMover m = shift_linear_mover(sign * 0.020f * 2147483648.0f);
    ASSERT_NE(m.corner, 0);
    ASSERT_EQ(m.status, 0);
    EXPECT_LT(std::fabs(m.dx), m.result.period);
    EXPECT_NEAR(db().nod_table.x[static_cast<std::size_t>(m.corner)], m.dx, 1e-6f);
    EXPECT_EQ(check_mesh_shapes(), 1);
  }
}


// After a shift the sides are paired again as in a model built with the mover there: every
// node of a periodic side has its image one period (20 mm) along x as partner, the partner
// points back, and only the four outer corners (the stator's lower ones, the mover's upper
// ones) hold the zero condition. Before, the corners were taken from the model after the
// nodes had moved, when the loop nearest the window's corner is the mover's own: its lower
// corners on the sides, (3, 6) and (23, 6) mm at a shift of 3 mm, were held at zero, and the
// images laid at the other side, (1, 6) mm, kept the periodic code without a partner.
TEST(RangeTransform, AShiftPairsTheSidesAsInTheModelBuiltThere) {
  for (const float shift : {3.0f, 7.0f, -3.0f}) {
    SCOPED_TRACE(shift);
    const ShiftedMover m = shift_linear_mover(shift * 0.001f);
    ASSERT_EQ(m.status, 0);
    const NodTable& t = db().nod_table;
    const auto at = [](int k) { return static_cast<std::size_t>(k); };
    std::vector<std::int32_t> zero;
    int periodic = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      if (t.bc[at(k)] == kBcZero) zero.push_back(k);
      if (t.bc[at(k)] != kBcPeriodicPos) continue;
      ++periodic;
      SCOPED_TRACE(testing::Message() << "node at (" << t.x[at(k)] * 1e3f << ", " << t.y[at(k)] * 1e3f
                                      << ") mm");
      const int p = t.per_nd[at(k)];
      ASSERT_GT(p, 0);
      EXPECT_NEAR(t.x[at(p)] - t.x[at(k)], 0.020f, 1e-6f);
      EXPECT_NEAR(t.y[at(p)], t.y[at(k)], 1e-6f);
      EXPECT_EQ(t.per_nd[at(p)], k);
    }
    // The sides of the stator and the gap (0 to 5 mm), of the mover and of its images.
    EXPECT_GE(periodic, 4);
    const std::int32_t top_right = test::node_at(0.020f + m.dx, 0.010f);
    const std::vector<std::int32_t> corners{test::node_at(0.0f, 0.0f), test::node_at(0.020f, 0.0f),
                                            m.corner, top_right};
    std::vector<std::int32_t> want = corners;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(zero, want);
  }
}

}  // namespace range_transform_test
}  // namespace quelm::model
