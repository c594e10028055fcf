#include "model/transform/rotor_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "model/airgap/band_fixture.h"
#include "model/db/db_record_change.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "model/mesh/mesh_commands.h"
#include "model/mesh_model_helpers.h"
#include "model/ndchn_test_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/transform/message_log.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/move_reduction.h"

namespace quelm::model {
namespace rotor_move_test {

using Keys = std::vector<std::int32_t>;
constexpr float kPiF = std::numbers::pi_v<float>;

// ---- Reduction of the move to the period ----

TEST(RotorMoveReduction, TurnsAreBroughtWithinThePeriod) {
  const float p = kPiF / 4.0f;
  struct Case {
    const char* name;
    float angle, period;
    int kind, boundary_cuts;
    float moved, period_after;
    int polarity, pitches;
  };
  const Case cases[] = {
      {"antiperiodic, 1.5 periods", 1.5f * p, p, 3, 2, 0.5f * p, p, -1, 1},
      {"antiperiodic, 2.5 periods", 2.5f * p, p, 3, 2, 0.5f * p, p, 1, 1},
      {"periodic, 1.5 periods", 1.5f * p, p, 0, 2, 0.5f * p, p, 1, 1},
      {"0.98 period is reduced", 0.98f * p, p, 3, 2, 0.98f * p - p, p, -1, 1},
      {"0.97 period is not", 0.97f * p, p, 3, 2, 0.97f * p, p, 1, 0},
      {"backwards by a period counts, stays", -p, p, 0, 2, -p, p, 1, 1},
      {"full ring: period 2 pi", 5.0f, 0.0f, 0, 0, 5.0f, kTwoPi, 1, 0},
      {"below 0.001 degree", 1e-5f, p, 0, 2, 0.0f, p, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float period = c.period;
    int polarity = 7, pitches = 0;
    const float moved = reduce_rotation(c.angle, period, c.kind, c.boundary_cuts, polarity, pitches);
    EXPECT_NEAR(moved, c.moved, 1e-6f);
    EXPECT_EQ(period, c.period_after);
    EXPECT_EQ(polarity, c.polarity);
    EXPECT_EQ(pitches, c.pitches);
  }
}

TEST(RotorMoveReduction, ShiftsAreBroughtWithinThePeriod) {
  struct Case {
    const char* name;
    float dx, dy, angle;
    int kind;
    float rdx, rdy;
    int polarity;
  };
  const Case cases[] = {
      {"along x, antiperiodic", 0.025f, 0.0f, 0.0f, 3, 0.005f, 0.0f, -1},
      {"along y, two periods", 0.0f, 0.045f, 0.0f, 3, 0.0f, 0.005f, 1},
      {"both components kept", 0.025f, 0.001f, 0.0f, 0, 0.025f, 0.001f, 1},
      {"backwards", -0.025f, 0.0f, -1.0f, 0, -0.005f, 0.0f, 1},
      // A shift backwards without an angle, as every caller moves: before, it was not reduced.
      {"backwards along x, antiperiodic", -0.025f, 0.0f, 0.0f, 3, -0.005f, 0.0f, -1},
      {"backwards along y, within the tolerance", 0.0f, -0.0197f, 0.0f, 0, 0.0f, 0.0003f, 1},
      {"within the tolerance of a period", 0.0197f, 0.0f, 0.0f, 0, -0.0003f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float dx = c.dx, dy = c.dy;
    int polarity = 1;
    reduce_shift(dx, dy, c.angle, 0.02f, c.kind, 0.001f, polarity);
    EXPECT_NEAR(dx, c.rdx, 1e-7f);
    EXPECT_NEAR(dy, c.rdy, 1e-7f);
    EXPECT_EQ(polarity, c.polarity);
  }
}

// One magnet element inside and one outside the path, each with a current density in its
// superelement and a winding-free source.
TEST(RotorMoveSources, MovingMagnetsTurnAndStandingOnesReverseWithTheSign) {
  struct Case {
    const char* name;
    bool outer_moves;
    int polarity;
    std::array<float, 2> inside, outside;  // magnetisation after the move
    float inside_curd, outside_curd;
  };
  // Both start at (1, 0); the move turns by 90 degrees.
  const Case cases[] = {
      {"inner moves, sign -1", false, -1, {0.0f, -1.0f}, {-1.0f, 0.0f}, -5.0f, 5.0f},
      {"inner moves, sign +1", false, 1, {0.0f, 1.0f}, {1.0f, 0.0f}, 5.0f, 5.0f},
      {"outer moves, sign -1", true, -1, {-1.0f, 0.0f}, {0.0f, -1.0f}, -5.0f, -5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    auto element = [](float x) {
      const int se = test::add_se();
      change_se(se, [](SeFields& f) { f.curd_re = 5.0f; });
      const int a = test::add_node(x, 0.0f), b = test::add_node(x + 1.0f, 0.0f),
                d = test::add_node(x, 1.0f);
      return test::add_element(1, se, {a, b, d}, 1.0f, 1.0f, 0.0f);
    };
    const Keys in{element(0.0f)}, out{element(5.0f)};
    turn_move_sources({in, out, 1, 1, 1, 1}, c.outer_moves, kPiF / 2.0f, c.polarity);
    const EleTable& t = db().ele_table;
    const auto i = static_cast<std::size_t>(in[0]), o = static_cast<std::size_t>(out[0]);
    EXPECT_NEAR(t.mag_1[i], c.inside[0], 1e-6f);
    EXPECT_NEAR(t.mag_2[i], c.inside[1], 1e-6f);
    EXPECT_NEAR(t.mag_1[o], c.outside[0], 1e-6f);
    EXPECT_NEAR(t.mag_2[o], c.outside[1], 1e-6f);
    EXPECT_EQ(db().se_table.curd_re[static_cast<std::size_t>(t.sekey[i])], c.inside_curd);
    EXPECT_EQ(db().se_table.curd_re[static_cast<std::size_t>(t.sekey[o])], c.outside_curd);
  }
}

// ---- The whole move on a meshed sector ----

// The path through the middle of the band from 10 degrees before the first side to 10 degrees
// past the second, closed over the origin.
struct MovePath {
  std::vector<float> x, y;
  int count() const { return static_cast<int>(x.size()); }
};

MovePath band_path(const band_test::SectorSpec& spec) {
  MovePath p;
  const double r = 0.5 * (spec.r1 + spec.r2);
  p.x.push_back(0.0f);
  p.y.push_back(0.0f);
  for (double deg = spec.offset - 10.0; deg <= spec.offset + spec.deg + 10.0 + 1e-9; deg += 5.0) {
    p.x.push_back(static_cast<float>(r * std::cos(band_test::rad(deg))));
    p.y.push_back(static_cast<float>(r * std::sin(band_test::rad(deg))));
  }
  p.x.push_back(0.0f);
  p.y.push_back(0.0f);
  return p;
}

// The caller's side of one move: its selection, and what it keeps between positions.
struct Mover {
  MovePath path;
  float period = 0.0f, moved = 0.0f;
  int kind = 0, polarity = 1, boundary_count = 0, pitches = 0;

  int turn(float angle) {
    float cx = 0.0f, cy = 0.0f;
    int side = 0;
    set_move_outer_region(0);
    sel_moving_region(path.count(), path.x, path.y, 0, {}, {}, cx, cy, side);
    const MoveRegionSets& s = move_region_sets();
    int status = -1;
    connect_rotor_stator(path.count(), path.x, path.y, 0.0f, 0.0f, angle, 1, 0, status, s.inside,
                         s.outside, s.nodes, period, kind, polarity, kPiF / 180.0f, moved,
                         boundary_count, s.outside_magnets, s.inside_magnets,
                         s.inside_fewer_windings, s.outside_fewer_windings, pitches);
    return status;
  }
};

void expect_sound_mesh(double area) {
  EXPECT_GT(test::check_whole_mesh().elements, 0);
  test::expect_sound_mesh(area, 1e-7);
}

TEST(RotorMove, TurnsTheRotorOfAMeshedSectorAndClosesTheGap) {
  struct Case {
    const char* name;
    double deg;  // the turn
    double moved;
  };
  const Case cases[] = {
      {"a sixth of the sector", 15.0, 15.0},
      {"one and a half sectors", 135.0, 45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const band_test::SectorSpec spec;
    const band_test::Sector s = band_test::build_sector(spec);
    const double area = band_test::total_area();
    // The rotor nodes before the move.
    std::vector<std::array<double, 3>> rotor;
    const NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || std::hypot(t.x[u], t.y[u]) > spec.r1 * 0.999) continue;
      rotor.push_back({static_cast<double>(k), t.x[u], t.y[u]});
    }
    Mover m{band_path(spec)};
    const int status = m.turn(static_cast<float>(band_test::rad(c.deg)));
    EXPECT_TRUE(status == 0 || status == 5) << status;
    EXPECT_NEAR(m.moved, band_test::rad(c.moved), 1e-6);
    EXPECT_NEAR(m.period, std::numbers::pi / 2.0, 1e-6);
    // Four chains deleted for one air-gap superelement: the next position searches again.
    EXPECT_EQ(airgap_cut_state().paths[0].airgap_se_count, 0);
    expect_sound_mesh(area);
    // Each rotor node turned about the origin by the angle applied, to the last bit of its
    // single-precision coordinates.
    for (const auto& [key, x0, y0] : rotor) {
      const auto u = static_cast<std::size_t>(key);
      const double r = std::hypot(x0, y0), phi = std::atan2(y0, x0) + m.moved;
      EXPECT_NEAR(t.x[u], r * std::cos(phi), 2e-9) << "node " << key;
      EXPECT_NEAR(t.y[u], r * std::sin(phi), 2e-9) << "node " << key;
    }
    EXPECT_GT(band_test::check_periodic_pairs(spec.deg), 0);
    (void)s;
  }
}

TEST(RotorMove, AnAntiperiodicSectorTurnedOneAndAHalfPeriodsReversesTheMagnets) {
  const band_test::SectorSpec spec;
  band_test::build_sector(spec);
  // Antiperiodic sides, magnets everywhere: rotor (inside) and stator (outside) at (1, 0).
  NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k) && t.bc[static_cast<std::size_t>(k)] == 4) t.bc[static_cast<std::size_t>(k)] = 3;
  EleTable& e = db().ele_table;
  for (int k = 1; k <= e.hwm; ++k) {
    if (!e.in_use(k)) continue;
    e.mag_1[static_cast<std::size_t>(k)] = 1.0f;
    e.mag_2[static_cast<std::size_t>(k)] = 0.0f;
  }
  Mover m{band_path(spec)};
  m.pitches = 4;
  const int status = m.turn(1.5f * kPiF / 2.0f);
  EXPECT_TRUE(status == 0 || status == 5) << status;
  EXPECT_NEAR(m.moved, kPiF / 4.0f, 1e-6f);
  EXPECT_EQ(m.kind, 3);
  EXPECT_EQ(m.polarity, -1);
  EXPECT_EQ(m.pitches, 5);
  EXPECT_EQ(state().base.machine->move_period, 180.0f);  // 90 degrees, doubled
  const MoveRegionSets& sets = move_region_sets();
  const float c = std::cos(kPiF / 4.0f), s = std::sin(kPiF / 4.0f);
  int magnets = 0;
  for (const std::int32_t k : sets.inside) {
    if (!e.in_use(k)) continue;  // band elements are meshed anew
    const auto u = static_cast<std::size_t>(k);
    if (std::hypot(e.mag_1[u], e.mag_2[u]) < 0.5f) continue;
    ++magnets;
    EXPECT_NEAR(e.mag_1[u], -c, 1e-6f);
    EXPECT_NEAR(e.mag_2[u], -s, 1e-6f);
  }
  EXPECT_GT(magnets, 0);
  int standing = 0;
  for (const std::int32_t k : sets.outside) {
    const auto u = static_cast<std::size_t>(k);
    if (!e.in_use(k) || std::hypot(e.mag_1[u], e.mag_2[u]) < 0.5f) continue;  // band: new
    ++standing;
    EXPECT_EQ(e.mag_1[u], -1.0f);
    EXPECT_EQ(e.mag_2[u], 0.0f);
  }
  EXPECT_GT(standing, 0);
}

TEST(RotorMove, LaterPositionsReuseTheCutsOfTheFirst) {
  // Single chains across the gap: the cuts are kept while the deleted chains do not outnumber
  // the air-gap superelements by more than one.
  band_test::SectorSpec spec;
  spec.cut_segments = 1;
  const band_test::Sector s = band_test::build_sector(spec);
  const double area = band_test::total_area();
  const std::unique_ptr<ModelDb> unmoved = db().clone();
  Mover m{band_path(spec)};
  ASSERT_NE(m.turn(static_cast<float>(band_test::rad(15.0))), 31);
  const AirgapCutSet first = airgap_cut_state().paths[0];
  EXPECT_GE(first.airgap_se_count, 1);
  EXPECT_EQ(first.deleted_chains.size(), s.cut_chains.size());
  // The driver puts the unmoved model back; the next position passes a path that crosses
  // nothing, which a new search would refuse.
  state().model.db = unmoved->clone();
  mesh_index_stale();
  m.path = MovePath{{0.0f, 0.001f, 0.001f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.001f, 0.001f, 0.0f}};
  float cx = 0.0f, cy = 0.0f;
  int side = 0;
  sel_moving_region(band_path(spec).count(), band_path(spec).x, band_path(spec).y, 0, {}, {}, cx,
                    cy, side);
  const MoveRegionSets sets = move_region_sets();
  int status = -1;
  connect_rotor_stator(m.path.count(), m.path.x, m.path.y, 0.0f, 0.0f,
                       static_cast<float>(band_test::rad(30.0)), 1, 0, status, sets.inside,
                       sets.outside, sets.nodes, m.period, m.kind, m.polarity, kPiF / 180.0f,
                       m.moved, m.boundary_count, 0, 0, 0, 0, m.pitches);
  EXPECT_TRUE(status == 0 || status == 5) << status;
  EXPECT_EQ(airgap_cut_state().paths[0].deleted_chains, first.deleted_chains);
  expect_sound_mesh(area);
}

TEST(RotorMove, ReuseDeletesTheRecordedChainsAndRestoresTheEnds) {
  const int a = test::add_node(0.0f, 0.0f), b = test::add_node(1.0f, 0.0f),
            c = test::add_node(1.0f, 1.0f);
  const int kept = test::add_chain(a, b), gone = test::add_chain(b, c);
  AirgapCutSet& set = airgap_cut_state().paths[0];
  set.airgap_se_count = 1;
  set.deleted_chains = {gone};
  set.saved_boundary.first(1) = b;
  set.saved_boundary.second(1) = c;
  set.boundary.first(1) = 99;
  reuse_airgap_cuts();
  EXPECT_TRUE(db().ndchn_table.in_use(kept));
  EXPECT_FALSE(db().ndchn_table.in_use(gone));
  EXPECT_EQ(set.boundary, set.saved_boundary);
}

TEST(RotorMove, AFailedMoveLeavesTheModelAsItWas) {
  struct Case {
    const char* name;
    bool crossing_path;  // else a path that crosses no chain
    bool few_inside;     // fewer than 5 elements in the inside list
    const char* text;
  };
  const Case cases[] = {
      {"nothing crossed", false, false, " Rotor not connected to stator"},
      {"too few elements inside", true, true,
       "Transformation not successful, no elements in range !!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    std::vector<std::string> texts;
    state().base.messages = std::make_unique<test::MessageLineLog>(texts);
    const band_test::SectorSpec spec;
    band_test::build_sector(spec);
    const test::ModelPrint before = test::model_print();
    const AirgapCutState cuts_before = airgap_cut_state();
    MovePath path = band_path(spec);
    float cx = 0.0f, cy = 0.0f;
    int side = 0;
    sel_moving_region(path.count(), path.x, path.y, 0, {}, {}, cx, cy, side);
    const MoveRegionSets sets = move_region_sets();
    if (!c.crossing_path)
      path = MovePath{{0.0f, 0.001f, 0.001f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.001f, 0.001f, 0.0f}};
    const std::span<const std::int32_t> inside =
        c.few_inside ? std::span<const std::int32_t>(sets.inside).first(4) : sets.inside;
    float period = 0.5f, moved = 0.0f;
    int status = 0, kind = 1, polarity = 1, count = 0, pitches = 2;
    connect_rotor_stator(path.count(), path.x, path.y, 0.0f, 0.0f, 0.3f, 1, 0, status, inside,
                         sets.outside, sets.nodes, period, kind, polarity, kPiF / 180.0f, moved,
                         count, 0, 0, 0, 0, pitches);
    EXPECT_EQ(status, kRotorNotConnected);
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(airgap_cut_state(), cuts_before);
    EXPECT_EQ(period, 0.5f);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pitches, 2);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), c.text);
  }
}

// ---- A moving ring between two air gaps ----

// Five rings of a 90-degree sector about the origin: inner stator, air gap 2, the moving ring,
// air gap 1, outer stator. Every ring is split from the next by an arc chain; the sector sides
// are radial lines of two chains per ring, their nodes paired as periodic partners.
struct TwoGapSector {
  std::array<double, 6> r{0.015, 0.02, 0.021, 0.03, 0.031, 0.04};
  band_test::Sector s;
  std::array<Keys, 6> arcs;  // arc nodes per radius, first side to second

  TwoGapSector() {
    s.spec.r0 = r[0];
    s.spec.r3 = r[5];
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
    set_window_extent(static_cast<float>(-r[5]), static_cast<float>(-r[5]),
                      static_cast<float>(r[5]), static_cast<float>(r[5]), 0);
    for (std::size_t i = 0; i < r.size(); ++i) arcs[i] = band_test::arc(s, r[i]);
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
      const Keys first = band_test::radial(s, arcs[i].front(), arcs[i + 1].front(), r[i],
                                           r[i + 1], 0.0, 2);
      const Keys second = band_test::radial(s, arcs[i].back(), arcs[i + 1].back(), r[i],
                                            r[i + 1], s.spec.deg, 2);
      band_test::pair_sides(first, second);
    }
    for (std::size_t i = 0; i + 1 < r.size(); ++i)
      band_test::mesh_at(0.5 * (r[i] + r[i + 1]), 0.5 * s.spec.deg);
    // The machine is polar; the rings were laid out in the plane.
    control().coord_system = kCoordPolar;
  }

  // The path through the middle of air gap g (1 the outer, 2 the inner), closed over the origin.
  MovePath path(int g) const {
    const std::size_t i = g == 1 ? 3 : 1;
    band_test::SectorSpec spec = s.spec;
    spec.r1 = r[i];
    spec.r2 = r[i + 1];
    return band_path(spec);
  }
};

// The widest angle (degrees) that one element of the model spans about the origin.
double widest_element_span() {
  const EleTable& e = db().ele_table;
  const NodTable& t = db().nod_table;
  double widest = 0.0;
  for (int k = 1; k <= e.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (e.flag[u] != 1 || e.sekey[u] <= 0) continue;
    int type = 0;
    double lo = 1e9, hi = -1e9;
    for (const int n : test::corners_of(k, type)) {
      const auto v = static_cast<std::size_t>(n);
      const double phi = std::atan2(t.y[v], t.x[v]) * 180.0 / std::numbers::pi;
      lo = std::min(lo, phi);
      hi = std::max(hi, phi);
    }
    widest = std::max(widest, hi - lo);
  }
  return widest;
}

TEST(RotorMove, ARingBetweenTwoAirGapsIsCutOffAndJoinedAtBoth) {
  struct Case {
    const char* name;
    double deg;  // the turn
    double moved;
  };
  const Case cases[] = {
      {"a sixth of the sector", 15.0, 15.0},
      {"one and a half sectors", 135.0, 45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const TwoGapSector m;
    const double area = band_test::total_area();
    const std::unique_ptr<ModelDb> unmoved = db().clone();
    const MovePath p1 = m.path(1), p2 = m.path(2);
    float cx = 0.0f, cy = 0.0f;
    int side = 0;
    set_move_outer_region(0);
    sel_moving_region(p1.count(), p1.x, p1.y, p2.count(), p2.x, p2.y, cx, cy, side);
    const MoveRegionSets sets = move_region_sets();
    float period = 0.0f, moved = 0.0f;
    int status = -1, kind = 0, polarity = 1, count = 0, pitches = 0;
    connect_rotor_stator(p1.count(), p1.x, p1.y, 0.0f, 0.0f,
                         static_cast<float>(band_test::rad(c.deg)), 1, 0, status, sets.inside,
                         sets.outside, sets.nodes, period, kind, polarity, kPiF / 180.0f, moved,
                         count, 0, 0, 0, 0, pitches);
    EXPECT_TRUE(status == 0 || status == 5) << status;
    EXPECT_NEAR(moved, band_test::rad(c.moved), 1e-6);
    // Both gaps were opened at the two sector sides and closed again with new mesh.
    EXPECT_EQ(airgap_cut_state().paths[0].boundary_count, 2);
    EXPECT_EQ(airgap_cut_state().paths[1].boundary_count, 2);
    expect_sound_mesh(area);
    EXPECT_GT(band_test::check_periodic_pairs(90.0), 0);
    // As in the model built at the angle, no element of either gap is drawn out along it: the
    // arcs are split every 7.5 degrees.
    EXPECT_LT(widest_element_span(), 7.5 + 1e-3);
    // The ring's nodes turned by the angle applied; both stators stand.
    const NodTable& before = unmoved->nod_table;
    const NodTable& t = db().nod_table;
    int turned = 0, standing = 0;
    for (int k = 1; k <= before.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!before.in_use(k) || !t.in_use(k)) continue;
      const double x0 = before.x[u], y0 = before.y[u], r = std::hypot(x0, y0);
      const bool ring = r > m.r[2] * 0.999 && r < m.r[3] * 1.001;
      const bool stator = r < m.r[1] * 1.001 || r > m.r[4] * 0.999;
      if (!ring && !stator) continue;
      const double phi = std::atan2(y0, x0) + (ring ? moved : 0.0);
      EXPECT_NEAR(t.x[u], r * std::cos(phi), 2e-9) << "node " << k;
      EXPECT_NEAR(t.y[u], r * std::sin(phi), 2e-9) << "node " << k;
      ++(ring ? turned : standing);
    }
    EXPECT_GT(turned, 0);
    EXPECT_GT(standing, 0);
  }
}

// ---- A bar shifted between two straight air gaps ----

// A strip 20 mm wide in the plane, in layers from y = 0 (mm): lower stator (0 to 5), air gap 2
// (5 to 6), the moving bar (6 to 10), air gap 1 (10 to 11), upper stator (11 to 16). Every layer
// is split from the next by a straight chain with a node every 2 mm; the sides (x = 0 and 20)
// are paired periodically, code 4 on the left, the four outer corners at zero potential.
struct TwoGapStrip {
  static constexpr float kMm = 0.001f;
  static constexpr float kWidth = 20.0f;
  std::array<float, 6> y{0.0f, 5.0f, 6.0f, 10.0f, 11.0f, 16.0f};

  TwoGapStrip() {
    control().coord_system = kCoordCartesian;
    control().ndchn_with_nodes = 1;
    control().mesh_order_setting = 1;
    set_window_extent(0.0f, 0.0f, kWidth * kMm, y.back() * kMm, 0);
    auto line = [](float x1, float y1, float x2, float y2, int nodes) {
      float ex = x2 * kMm, ey = y2 * kMm;
      ndchn_line(x1 * kMm, y1 * kMm, ex, ey, nodes, 0.0f);
    };
    for (const float level : y) line(0.0f, level, kWidth, level, 11);
    for (const float x : {0.0f, kWidth})
      for (std::size_t i = 0; i + 1 < y.size(); ++i)
        line(x, y[i], x, y[i + 1], y[i + 1] - y[i] > 1.5f ? 3 : 2);
    int order = 1;
    EXPECT_EQ(mesh_all_se(order, 0, 1), 0);
    NodTable& t = db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || t.x[u] != 0.0f) continue;
      const int image = test::node_at(kWidth * kMm, t.y[u]);
      EXPECT_NE(image, 0);
      if (image == 0) continue;
      const bool corner = t.y[u] == 0.0f || t.y[u] == y.back() * kMm;
      const auto v = static_cast<std::size_t>(image);
      t.bc[u] = static_cast<std::int16_t>(corner ? kBcZero : kBcPeriodicPos);
      t.per_nd[u] = corner ? 0 : image;
      t.bc[v] = static_cast<std::int16_t>(corner ? kBcZero : kBcNone);
      t.per_nd[v] = corner ? 0 : k;
    }
  }

  // The path along the middle of air gap g (1 the upper, 2 the lower), from beyond the left
  // side to beyond the right one, closed below the strip.
  MovePath path(int g) const {
    const float at = 0.5f * (g == 1 ? y[3] + y[4] : y[1] + y[2]);
    MovePath p;
    const float xs[] = {-1.0f, kWidth + 1.0f, kWidth + 1.0f, -1.0f, -1.0f};
    const float ys[] = {at, at, -5.0f, -5.0f, at};
    for (int i = 0; i < 5; ++i) {
      p.x.push_back(xs[i] * kMm);
      p.y.push_back(ys[i] * kMm);
    }
    return p;
  }
};

// The widest extent along x (m) of one element of the model.
double widest_element_extent_x() {
  const EleTable& e = db().ele_table;
  const NodTable& t = db().nod_table;
  double widest = 0.0;
  for (int k = 1; k <= e.hwm; ++k) {
    const auto u = static_cast<std::size_t>(k);
    if (e.flag[u] != 1 || e.sekey[u] <= 0) continue;
    int type = 0;
    double lo = 1e9, hi = -1e9;
    for (const int n : test::corners_of(k, type)) {
      lo = std::min(lo, static_cast<double>(t.x[static_cast<std::size_t>(n)]));
      hi = std::max(hi, static_cast<double>(t.x[static_cast<std::size_t>(n)]));
    }
    widest = std::max(widest, hi - lo);
  }
  return widest;
}

TEST(RotorMove, ABarShiftedBetweenTwoStraightAirGapsIsCutOffAndJoinedAtBoth) {
  struct Case {
    const char* name;
    float dx;      // mm
    float widest;  // mm: the widest element of the model along the gaps
  };
  // A shift by half a node spacing more than whole ones leaves the bar's surface nodes midway
  // between the stator's: the gap sides then run to the surface node half a spacing beyond,
  // and the element beside each reaches 3 mm.
  const Case cases[] = {
      {"three and a half elements to the right", 7.0f, 3.0f},
      {"five elements to the left", -10.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_state();
    const TwoGapStrip m;
    const double area = band_test::total_area();
    const std::unique_ptr<ModelDb> unmoved = db().clone();
    const MovePath p1 = m.path(1), p2 = m.path(2);
    float cx = 0.0f, cy = 0.0f;
    int side = 0;
    set_move_outer_region(0);
    sel_moving_region(p1.count(), p1.x, p1.y, p2.count(), p2.x, p2.y, cx, cy, side);
    const MoveRegionSets sets = move_region_sets();
    float period = 0.0f, moved = 0.0f;
    int status = -1, kind = 0, polarity = 1, count = 0, pitches = 0;
    std::array<float, 2> shift{};
    connect_rotor_stator(p1.count(), p1.x, p1.y, c.dx * TwoGapStrip::kMm, 0.0f, 0.0f, 0, 1,
                         status, sets.inside, sets.outside, sets.nodes, period, kind, polarity,
                         TwoGapStrip::kMm, moved, count, 0, 0, 0, 0, pitches, nullptr, &shift);
    EXPECT_TRUE(status == 0 || status == 5) << status;
    EXPECT_NEAR(shift[0], c.dx * TwoGapStrip::kMm, 1e-9);
    // Both gaps were opened at the two sides and closed again with new mesh.
    EXPECT_EQ(airgap_cut_state().paths[0].boundary_count, 2);
    EXPECT_EQ(airgap_cut_state().paths[1].boundary_count, 2);
    expect_sound_mesh(area);
    // As in the strip built with the bar there, no element of either gap is drawn out along
    // it: the chains along the gaps have a node every 2 mm.
    EXPECT_LE(widest_element_extent_x(), c.widest * TwoGapStrip::kMm + 1e-7);
    // Every periodic node of the left side has its image one width on.
    const NodTable& t = db().nod_table;
    int paired = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!t.in_use(k) || t.bc[u] < 3) continue;
      const int p = std::abs(t.per_nd[u]);
      ASSERT_TRUE(p > 0 && t.in_use(p)) << "node " << k;
      const auto v = static_cast<std::size_t>(p);
      EXPECT_EQ(std::abs(t.per_nd[v]), k) << "node " << k;
      EXPECT_NEAR(t.x[v] - t.x[u], TwoGapStrip::kWidth * TwoGapStrip::kMm, 1e-7) << "node " << k;
      EXPECT_NEAR(t.y[v], t.y[u], 1e-7) << "node " << k;
      ++paired;
    }
    EXPECT_GT(paired, 0);
    // The bar's nodes moved by the shift; both stators stand.
    const NodTable& before = unmoved->nod_table;
    int shifted = 0, standing = 0;
    for (int k = 1; k <= before.hwm; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!before.in_use(k) || !t.in_use(k)) continue;
      const double yb = before.y[u] / TwoGapStrip::kMm;
      const bool bar = yb > m.y[2] - 1e-3 && yb < m.y[3] + 1e-3;
      const bool stator = yb < m.y[1] + 1e-3 || yb > m.y[4] - 1e-3;
      if (!bar && !stator) continue;
      EXPECT_NEAR(t.x[u], before.x[u] + (bar ? c.dx * TwoGapStrip::kMm : 0.0f), 1e-7)
          << "node " << k;
      EXPECT_EQ(t.y[u], before.y[u]) << "node " << k;
      ++(bar ? shifted : standing);
    }
    EXPECT_GT(shifted, 0);
    EXPECT_GT(standing, 0);
  }
}

}  // namespace rotor_move_test
}  // namespace quelm::model
