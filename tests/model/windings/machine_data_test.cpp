// Machine data from the winding layout: armature and excitation windings, sectors, pole pairs,
// coil sides and slots of small ring models, the air-gap path and the per-winding scans.
#include "model/windings/machine_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/control_state.h"
#include "base/machine_param.h"
#include "model/geometry/coord_helpers.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/regions/se_label_points.h"
#include "model/windings/wdg_at_point.h"
#include "model/windings/winding_tables.h"
#include "ring_model.h"

namespace quelm::model {
namespace {

using test::add_rect_se;
using test::build_ring;
using test::Ring;
using test::RingSpec;

constexpr double kTau12 = 2.0 * 3.14159265358979323846 / 12.0;

// A winding over the listed slots of the ring, directions alternating from +1.
int wind(const Ring& ring, std::initializer_list<int> slots, float turns, float current) {
  int wb = 0, dir = 1, status = 0;
  std::string text;
  for (int s : slots) {
    const auto& label = ring.slot_label[static_cast<std::size_t>(s)][0];
    def_wdg_se_xy(label.first, label.second, wb, 3, "PH", turns, current, 0.0f, dir, status, text);
    EXPECT_EQ(status, 0) << text;
    dir = -dir;
  }
  return wb;
}

// A field winding of two coil sides inside the stator: at (+-0.02, 0), 10 x 10 mm.
int field_winding(float turns, float current) {
  add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
  add_rect_se(-0.025f, -0.005f, -0.015f, 0.005f);
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(0.02f, 0.0f, wb, 5, "FLD", turns, current, 0.0f, 1, status, text);
  def_wdg_se_xy(-0.02f, 0.0f, wb, 5, "FLD", turns, current, 0.0f, -1, status, text);
  return wb;
}

struct Result {
  std::array<std::int32_t, kMaxWindings> keys{};
  int num_wdgs = -1, num_wdgs_out = -1, exc_found = -1, nothing_found = -1, magnets_found = -1,
      current_regions_found = -1, status = -1;
  float exc_current = -1.0f;
  float airgap_radius = 0.0f;
};

Result run(float airgap_radius, int num_wdgs_out = -7) {
  Result r;
  r.num_wdgs_out = num_wdgs_out;
  r.airgap_radius = airgap_radius;
  winding_geometry(r.keys, r.num_wdgs, r.num_wdgs_out, r.exc_found, r.exc_current, r.nothing_found,
                   r.magnets_found, r.current_regions_found, r.airgap_radius, r.status);
  return r;
}

Ring stator(int slots_full = 12, int slots_model = 12, double offset = 0.0) {
  RingSpec spec;
  spec.slots_full = slots_full;
  spec.slots_model = slots_model;
  spec.angle_offset = offset;
  return build_ring(spec);
}

TEST(MachineDataTest, ThreeStatorPhasesAndAFieldWinding) {
  Ring ring = stator();
  const int a = wind(ring, {0, 3, 6, 9}, 10.0f, 1.0f);
  const int b = wind(ring, {1, 4, 7, 10}, 10.0f, 2.0f);
  const int c = wind(ring, {2, 5, 8, 11}, 10.0f, 3.0f);
  const int f = field_winding(100.0f, 7.5f);
  Result r = run(0.04f);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.num_wdgs, 4);
  EXPECT_EQ(r.num_wdgs_out, 3);
  EXPECT_EQ(r.exc_found, 1);
  EXPECT_FLOAT_EQ(r.exc_current, 7.5f);
  EXPECT_EQ(r.current_regions_found, 0);
  EXPECT_EQ(r.nothing_found, 0);
  EXPECT_FLOAT_EQ(r.airgap_radius, 0.04f);  // in air: kept

  const MachineData& md = machine_data();
  std::vector<int> arm(md.arm_wdg_keys.begin(), md.arm_wdg_keys.begin() + 3);
  std::sort(arm.begin(), arm.end());
  EXPECT_EQ(arm, (std::vector<int>{a, b, c}));
  EXPECT_EQ(md.arm_conductors, 3 * 4 * 10);
  EXPECT_EQ(md.num_exc_wdgs, 1);
  EXPECT_EQ(md.exc_wdg_keys[0], f);
  EXPECT_FLOAT_EQ(md.exc_wdg_current[0], 7.5f);
  EXPECT_EQ(md.exc_conductors, 2 * 100);
  EXPECT_FLOAT_EQ(md.wdg_current_re[static_cast<std::size_t>(b)], 2.0f);
  EXPECT_FLOAT_EQ(md.airgap_radius_in, 0.04f);
  // Two field coil sides of opposite direction: two poles.
  EXPECT_EQ(md.exc_model_poles, 2);
  const MachineParam& mp = *state().base.machine;
  EXPECT_EQ(mp.npols_gen, 2);
  EXPECT_EQ(mp.num_pol_pair, 1);
  // Coil sides and slots of the full model.
  EXPECT_EQ(mp.num_coil_sides, 12);
  EXPECT_EQ(md.num_slots_model, 12);
  EXPECT_EQ(mp.tot_num_slot, 12);
  // The first armature winding's first coil side: the label point of its slot.
  std::vector<std::int32_t> srs;
  get_wb_sr(md.arm_wdg_keys[0], srs);
  float x = 0.0f, y = 0.0f;
  sum_se_areas(srs[0], x, y);
  EXPECT_FLOAT_EQ(windings().coil_sides.cs_x[0], x);
  EXPECT_FLOAT_EQ(windings().coil_sides.cs_y[0], y);
}

TEST(MachineDataTest, TwoOuterWindingsAreArmatureAndExcitation) {
  Ring ring = stator();
  const int a = wind(ring, {0, 6}, 20.0f, 4.0f);
  const int b = wind(ring, {3, 9}, 20.0f, 5.0f);
  field_winding(100.0f, 7.5f);
  Result r = run(0.04f);
  EXPECT_EQ(r.num_wdgs, 3);
  EXPECT_EQ(r.num_wdgs_out, 2);
  EXPECT_EQ(r.exc_found, 1);
  const MachineData& md = machine_data();
  EXPECT_EQ(md.num_exc_wdgs, 2);
  EXPECT_EQ(md.exc_wdg_keys[0], a);
  EXPECT_EQ(md.exc_wdg_keys[1], b);
  EXPECT_FLOAT_EQ(r.exc_current, 5.0f);  // the last excitation winding's
  EXPECT_EQ(md.arm_conductors, 2 * 2 * 20);
  EXPECT_EQ(md.exc_conductors, 2 * 2 * 20);
}

TEST(MachineDataTest, OnlyInnerWindingsAreTheArmature) {
  Ring ring = stator();
  const int a = wind(ring, {0, 6}, 10.0f, 1.0f);
  const int b = wind(ring, {3, 9}, 10.0f, 2.0f);
  Result r = run(0.07f);  // outside the stator: every coil side lies inside
  EXPECT_EQ(r.num_wdgs_out, 2);
  const MachineData& md = machine_data();
  EXPECT_EQ(md.arm_wdg_keys[0], a);
  EXPECT_EQ(md.arm_wdg_keys[1], b);
  EXPECT_EQ(r.exc_found, 1);
  EXPECT_EQ(md.num_exc_wdgs, 2);
  EXPECT_EQ(state().base.machine->num_coil_sides, 0);  // n_in <= 2: the (empty) outer count
}

TEST(MachineDataTest, AirGapRadiusInIronIsIgnored) {
  Ring ring = stator();
  wind(ring, {0, 6}, 10.0f, 1.0f);
  wind(ring, {3, 9}, 10.0f, 2.0f);
  field_winding(50.0f, 1.0f);
  // The full circle's mid angle is pi: the point (-0.055, 0) is the middle of a tooth.
  Result r = run(0.055f);
  EXPECT_EQ(r.airgap_radius, 0.0f);
  // The threshold falls back to the winding radii: the field winding is still inside.
  EXPECT_EQ(r.num_wdgs_out, 2);
  EXPECT_EQ(machine_data().num_exc_wdgs, 2);
}

TEST(MachineDataTest, OneWindingIdentifiesNoArmature) {
  Ring ring = stator();
  wind(ring, {0, 6}, 10.0f, 1.0f);
  machine_data().arm_conductors = 77;
  Result r = run(0.0f, 5);
  EXPECT_EQ(r.num_wdgs, 1);
  EXPECT_EQ(r.num_wdgs_out, 5);  // left alone
  EXPECT_EQ(r.exc_found, 0);
  EXPECT_EQ(machine_data().arm_conductors, 77);
  EXPECT_EQ(machine_data().num_exc_wdgs, 0);
  EXPECT_EQ(state().base.machine->num_coil_sides, 0);
  EXPECT_EQ(r.nothing_found, 1);
}

// A superelement of one quadrilateral element between the radii r0, r1 and the angles a0, a1
// (radians): straight sides in r and phi, the polar model's own element shape.
int add_polar_cell_se(double r0, double r1, double a0, double a1) {
  auto at = [](double r, double a) {
    return test::add_node(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  };
  const int a = at(r0, a0), b = at(r1, a0), c = at(r1, a1), d = at(r0, a1);
  const int se = test::add_se(7);
  test::add_element(2, se, {a, b, c, d}, 1.0f);
  const std::vector<std::int32_t> chains{test::add_chain(a, b), test::add_chain(b, c),
                                         test::add_chain(c, d), test::add_chain(d, a)};
  writ_se_ndchn(se, chains);
  return se;
}

TEST(MachineDataTest, CurrentRegionsOutsideWindingsExcite) {
  stator();  // the full circle: 1 sector
  // The polar model takes its elements in r and phi: a cell of 15 to 25 mm over 0.4 rad holds
  // (0.025^2 - 0.015^2) / 2 x 0.4 = 8e-5 m^2.
  const int se1 = add_polar_cell_se(0.015, 0.025, -0.2, 0.2);
  add_polar_cell_se(0.015, 0.025, kPi - 0.2, kPi + 0.2);
  SeFields f;
  int k = se1;
  read_se(2, k, f);
  f.curd_re = 1.25e6f;  // 1.25e6 A/m^2 on 8e-5 m^2: 100 A
  rewr_se(se1, f);
  Result r = run(0.0f);
  EXPECT_EQ(r.current_regions_found, 1);
  EXPECT_NEAR(r.exc_current, 100.0f, 1e-2f);
  EXPECT_EQ(r.nothing_found, 0);
  EXPECT_EQ(state().base.machine->npols_gen, 2);
  EXPECT_EQ(state().base.machine->num_pol_pair, 1);
  EXPECT_EQ(machine_data().exc_model_poles, 0);
}

// A superelement of two elements carries its current once: 1.25e6 A/m^2 on the two halves of
// 8e-5 m^2 is 100 A, not 200.
TEST(MachineDataTest, ASuperelementOfManyElementsCarriesItsCurrentOnce) {
  stator();
  auto at = [](double r, double a) {
    return test::add_node(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a)));
  };
  const int a = at(0.015, -0.2), b = at(0.025, -0.2), c = at(0.025, 0.0), d = at(0.015, 0.0);
  const int e = at(0.025, 0.2), g = at(0.015, 0.2);
  const int se = test::add_se(7);
  test::add_element(2, se, {a, b, c, d}, 1.0f);
  test::add_element(2, se, {d, c, e, g}, 1.0f);
  const std::vector<std::int32_t> chains{test::add_chain(a, b), test::add_chain(b, e),
                                         test::add_chain(e, g), test::add_chain(g, a)};
  writ_se_ndchn(se, chains);
  add_polar_cell_se(0.015, 0.025, kPi - 0.2, kPi + 0.2);
  SeFields f;
  int k = se;
  read_se(2, k, f);
  f.curd_re = 1.25e6f;
  rewr_se(se, f);
  ASSERT_NEAR(calc_se_area(se), 8e-5f, 1e-7f);
  Result r = run(0.0f);
  EXPECT_EQ(r.current_regions_found, 1);
  EXPECT_NEAR(r.exc_current, 100.0f, 1e-2f);
}

TEST(MachineDataTest, MagnetsAreFound) {
  control().coord_system = kCoordPolar;
  const int se = add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
  add_rect_se(-0.025f, -0.005f, -0.015f, 0.005f);
  std::vector<std::int32_t> elements;
  int k = se;
  get_se_ele(2, k, elements);
  db().ele_table.mag_1[static_cast<std::size_t>(elements[0])] = 1.1f;
  Result r = run(0.0f);
  EXPECT_EQ(r.magnets_found, 1);
  EXPECT_EQ(r.nothing_found, 0);
}

TEST(MachineDataTest, FewerThanTwoElementsChangeNothing) {
  control().coord_system = kCoordPolar;
  add_rect_se(0.015f, -0.005f, 0.025f, 0.005f);
  machine_data().model_phi_min = 0.25f;
  Result r = run(0.03f, 9);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.num_wdgs, 0);
  EXPECT_EQ(r.num_wdgs_out, 9);
  EXPECT_EQ(r.exc_found, 0);
  EXPECT_FLOAT_EQ(machine_data().airgap_radius_in, 0.03f);
  EXPECT_FLOAT_EQ(machine_data().model_phi_min, 0.25f);
}

TEST(MachineDataTest, SectorModelsGiveTheirSectorCount) {
  struct Case {
    int slots_full, slots_model;
    double offset;
    int sectors;
  };
  const Case cases[] = {
      {12, 3, 0.3, 4},   // 90 degrees from 0.3 rad
      {18, 10, 0.0, 2},  // 200 degrees counts as 160: 2 sectors
      {48, 48, 0.0, 1},  // node angles closer than 7.2 degrees: the full circle
  };
  for (const Case& c : cases) {
    reset_state();
    stator(c.slots_full, c.slots_model, c.offset);
    db().nod_table.bc[1] = 4;  // positive periodic: a sourceless model gets `sectors` pole pairs
    Result r = run(0.0f);
    ASSERT_EQ(r.status, 0);
    const MachineData& md = machine_data();
    if (c.sectors >= 2) {
      EXPECT_NEAR(md.model_sector_start, static_cast<float>(c.offset), 1e-4f) << c.slots_model;
    } else {
      EXPECT_EQ(md.model_sector_start, 0.0f);
    }
    EXPECT_NEAR(md.model_phi_min, static_cast<float>(c.offset), 1e-4f) << c.slots_model;
    EXPECT_EQ(state().base.machine->num_pol_pair, c.sectors > 1 ? c.sectors : 0) << c.slots_model;
    int sectors = 0;
    model_sector_count(sectors);
    EXPECT_EQ(sectors, c.sectors) << c.slots_model;
  }
}

// The sector count from the widest gap between the node angles: a full ring of 12 slots has its
// last node 7.5 degrees short of the first; a quarter from -45 to 45 degrees lies across the
// angle 0.
TEST(MachineDataTest, CoarseFullRingsAndSectorsAcrossZeroGiveTheirSectorCount) {
  struct Case {
    int slots_full, slots_model;
    double offset;
    int sectors;
  };
  const Case cases[] = {
      {12, 12, 0.0, 1},
      {12, 12, 0.1, 1},
      {12, 3, -0.25 * kPi, 4},
      {8, 4, -0.5 * kPi, 2},
  };
  for (const Case& c : cases) {
    reset_state();
    stator(c.slots_full, c.slots_model, c.offset);
    int sectors = 0;
    model_sector_count(sectors);
    EXPECT_EQ(sectors, c.sectors) << c.slots_full << " " << c.slots_model << " " << c.offset;
  }
}

// The poles of a run against the sector of the model: the sector holds a whole number of pole
// pitches, and so many poles are the model's. The count was rounded, so that a quarter of a
// two-pole machine (half a pitch) passed as one pole and a quarter of six poles was refused as
// "hold 2 of 6".
TEST(MachineDataTest, ASectorHoldsAWholeNumberOfPolePitchesNamedExactly) {
  struct Case {
    int slots_full, slots_model;  // the ring: 12 slots, the sector of `slots_model`
    int poles, poles_model;
    const char* refusal;  // "" taken
  };
  const Case cases[] = {
      {12, 3, 4, 1, ""},  // 90 deg, one pitch of four poles
      {12, 3, 2, 1, "m.npols_gen 1 (m.num_pol_pair 1): 90 deg hold 0.5 of 2 poles"},
      {12, 3, 6, 1, "m.npols_gen 1 (m.num_pol_pair 3): 90 deg hold 1.5 of 6 poles"},
      {12, 3, 8, 2, ""},
      {12, 3, 8, 1, "m.npols_gen 1 (m.num_pol_pair 4): 90 deg hold 2 of 8 poles"},
      {12, 6, 4, 2, ""},  // 180 deg
      {12, 4, 4, 1, "m.npols_gen 1 (m.num_pol_pair 2): 120 deg hold 1.333 of 4 poles"},
      {12, 12, 4, 4, ""},  // the coarse full ring (its last node 30 deg short of its first)
      {12, 12, 2, 2, ""},
      {12, 12, 4, 2, "m.npols_gen 2 (m.num_pol_pair 2): 360 deg hold 4 of 4 poles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.slots_model) + " slots, " + std::to_string(c.poles) + " poles");
    reset_state();
    stator(c.slots_full, c.slots_model);
    EXPECT_EQ(model_poles_refusal(c.poles, c.poles_model, "m.num_pol_pair"), c.refusal);
  }
}

TEST(MachineDataTest, PeriodicBoundaryGivesPolePairsOfASourcelessModel) {
  for (auto [code, pole_pairs] : {std::pair{3, 2}, std::pair{4, 4}}) {
    reset_state();
    stator(12, 3);  // 90 degrees: 4 sectors
    db().nod_table.bc[1] = static_cast<std::int16_t>(code);
    state().base.machine->num_pol_pair = 0;
    Result r = run(0.0f);
    EXPECT_EQ(r.nothing_found, 1);
    EXPECT_EQ(state().base.machine->num_pol_pair, pole_pairs) << code;
  }
}

TEST(MachineDataTest, CartesianModelTakesTheLongerAxis) {
  control().coord_system = kCoordCartesian;
  add_rect_se(0.0f, 0.0f, 0.01f, 0.01f);
  add_rect_se(0.01f, 0.0f, 0.05f, 0.01f);
  Result r = run(0.0f);
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(machine_data().model_phi_min, 0.0f);
  EXPECT_FLOAT_EQ(machine_data().model_phi_max, 0.05f);
  int sectors = 0;
  model_sector_count(sectors);
  EXPECT_EQ(sectors, 1);
}

TEST(MachineDataTest, AirGapPathOfTheFullRingAndOfASector) {
  stator(12, 3);  // 90 degrees from 0
  Result r = run(0.0f);
  ASSERT_EQ(r.status, 0);
  MachineData& md = machine_data();

  md.model_period_factor = 1.0f;
  airgap_radius_nodes(0.045f);
  ASSERT_EQ(md.airgap_path_count, 364);
  EXPECT_EQ(md.airgap_path_x[363], md.airgap_path_x[0]);
  EXPECT_EQ(md.airgap_path_y[363], md.airgap_path_y[0]);
  EXPECT_NEAR(std::hypot(md.airgap_path_x[100], md.airgap_path_y[100]), 0.045f, 1e-6f);

  md.model_period_factor = 4.0f;
  airgap_radius_nodes(0.045f);
  ASSERT_EQ(md.airgap_path_count, 93);
  const float first = md.model_phi_min - 0.017453292f, last = md.model_phi_max + 0.017453292f;
  EXPECT_NEAR(std::atan2(md.airgap_path_y[0], md.airgap_path_x[0]), first, 1e-5f);
  EXPECT_NEAR(std::atan2(md.airgap_path_y[92], md.airgap_path_x[92]), last, 1e-5f);

  airgap_radius_nodes(0.0f);  // no radius: no path
  EXPECT_EQ(md.airgap_path_count, 0);
  control().coord_system = kCoordCartesian;
  airgap_radius_nodes(0.045f);
  EXPECT_EQ(md.airgap_path_count, 0);
}

TEST(MachineDataTest, WindingCurrentDensityAndCoilSideMarks) {
  control().coord_system = kCoordCartesian;
  add_rect_se(0.10f, 0.0f, 0.11f, 0.01f);
  add_rect_se(0.20f, 0.0f, 0.21f, 0.01f);
  int wb = 0, status = 0;
  std::string text;
  def_wdg_se_xy(0.105f, 0.005f, wb, 3, "PH1", 10.0f, 5.0f, 2.0f, 1, status, text);
  def_wdg_se_xy(0.205f, 0.005f, wb, 3, "PH1", 10.0f, 5.0f, 2.0f, -1, status, text);
  float j_re = 0.0f, j_im = 0.0f;
  winding_element_scan(wb, j_re, j_im);
  EXPECT_NEAR(j_re, -10.0f * 5.0f / 1e-4f, 5.0f);  // the last coil side, direction -1
  EXPECT_NEAR(j_im, -10.0f * 2.0f / 1e-4f, 5.0f);
  winding_element_scan(0, j_re, j_im);
  EXPECT_EQ(j_re, 0.0f);
  EXPECT_EQ(j_im, 0.0f);

  mark_wdg_subregions();
  std::vector<std::int32_t> srs;
  get_wb_sr(wb, srs);
  ASSERT_EQ(srs.size(), 2u);
  for (std::int32_t sr : srs) EXPECT_EQ(db().sr_table.type[static_cast<std::size_t>(sr)], 2);
}

}  // namespace
}  // namespace quelm::model
