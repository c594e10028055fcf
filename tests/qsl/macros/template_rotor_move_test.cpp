// The rotor of a surface-magnet motor built from templates turned through its air gap: one
// pole pitch of STATOR_3 (12 slots), Magnet-Sector (4 poles) and Gen_winding, joined, about 2400
// nodes. The gap holds three bands (33.5 to 34 mm beside the magnets, 34 to 34.5 and 34.5 to 35
// mm); the move path may cut either of the first two. Next to the magnets the rotor surface
// carries the magnets' nodes and the wider ones of the gaps beside them, so that the stretch of
// the surface that slides out of the sector is copied to the other side with its own spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/multi/calc_results.h"
#include "calc/multi/move_paths.h"
#include "model/airgap/band_fixture.h"
#include "model/db/mesh_index.h"
#include "model/db/model_db.h"
#include "model/mesh_model_helpers.h"
#include "model/runs/multi_ctrl.h"
#include "model/transform/airgap_cut_state.h"
#include "model/transform/rotor_move.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_rotor_move_test {

constexpr const char* kFeContr =
    "m.hc_min = 0 m.con_hdcopy = 1 m.b_max = 2.5 m.b_min = 0 m.calc_fe_loss = 0 "
    "m.eval_force = 0 m.allow_draw = 0 m.fline_dens = 2 m.num_flines = 20 m.name_bch_log = 0 "
    "m.st_size_move = 1 m.num_nonl_it = 30 m.perm_mode = 0 m.error_perm = 0.1 "
    "m.allow_demagn = 0 m.maenergy = 0 m.el_order_ag = 1 m.export_scrpt = 0 m.intern_bndc = 0";
constexpr const char* kCurves =
    " m.mcvkey_yoke = 'M330' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0";
constexpr const char* kWinding =
    "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 m.num_wires = 10 "
    "m.current = 0 m.coil_span = 3 m.num_slots = 3 m.mat_type = 1 m.wind_type = 1 "
    "m.win_asym = 1 m.wdg_location = 1 m.curr_inp = 0 m.dq_offset = 0";
constexpr const char* kPoc = "3\n1\n2\n3\n30\n150\n270\n180\nsin  \n0\n0\n";

constexpr double kSectorDeg = 90.0;

// The parameter: the radius (mm) of the move path, in the band beside the magnets or in the
// middle of the gap.
class TemplateRotorMove : public PreModelsFixture, public ::testing::WithParamInterface<double> {
 protected:
  void build_motor() {
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
    ASSERT_EQ(run(kFeContr), "");
    ASSERT_EQ(pre_models("FE-contr-data"), "");
    ASSERT_EQ(run(default_set("STATOR_3") + kCurves), "");
    ASSERT_EQ(pre_models("STATOR_3"), "");
    ASSERT_EQ(run(default_set("Magnet-Sector") + kCurves), "");
    ASSERT_EQ(pre_models("Magnet-Sector"), "");
    ASSERT_EQ(run(kWinding), "");
    ASSERT_EQ(pre_models("Gen_winding"), "");
    ASSERT_EQ(pre_models("connect_models"), "");
    quelm::test::write_file(file("10p.poc"), kPoc);
  }
};

// One turn of the rotor as a multi-position run makes it: the selection along the circle of the
// given radius, then the move from the model as built.
int turn_rotor(double radius_mm, double deg) {
  calc::PathSpec spec;
  spec.x1 = static_cast<float>(radius_mm / 1000.0);
  std::vector<float> xs, ys;
  calc::def_move_path(spec, xs, ys);
  const int n = static_cast<int>(xs.size());
  float cx = 0.0f, cy = 0.0f;
  int side = 0;
  model::set_move_outer_region(0);
  model::sel_moving_region(n, xs, ys, 0, {}, {}, cx, cy, side);
  const model::MoveRegionSets& s = model::move_region_sets();
  model::airgap_cut_state().paths[0].airgap_se_count = 0;
  float period = 0.0f, moved = 0.0f;
  int kind = 0, polarity = 1, boundary = 0, pitches = 0, status = -1;
  model::connect_rotor_stator(
      n, xs, ys, 0.0f, 0.0f, static_cast<float>(deg * std::numbers::pi / 180.0), 1, 0, status,
      s.inside, s.outside, s.nodes, period, kind, polarity, std::numbers::pi_v<float> / 180.0f,
      moved, boundary, s.outside_magnets, s.inside_magnets, s.inside_fewer_windings,
      s.outside_fewer_windings, pitches);
  EXPECT_NEAR(period * 180.0 / std::numbers::pi, kSectorDeg, 1e-3);
  return status;
}

// Turned by more than the magnets' distance from the sector sides, or by nearly a whole sector
// (where a rotor corner lies nearer to both stator corners than any other surface node), either
// way, the rotor is joined to the stator by a sound mesh, and every node the sides pair has its
// partner at the same radius one sector further: the stretch of the rotor surface that slid out
// of the sector is copied node by node to the other side.
TEST_P(TemplateRotorMove, TheTurnedSectorIsJoinedWithThePeriodicImageOfWhatSlidOut) {
  build_motor();
  const std::unique_ptr<model::ModelDb> built = model::db().clone();
  const double area = model::test::check_whole_mesh().area;
  for (const double deg : {25.0, -25.0, 88.0, -88.0}) {
    SCOPED_TRACE(deg);
    state().model.db = built->clone();
    model::mesh_index_stale();
    const int status = turn_rotor(GetParam(), deg);
    EXPECT_TRUE(status == 0 || status == 5) << status;
    // No element folded or of zero area, every edge inside held by two elements (each node of
    // the cut joined once), the area of the model kept.
    model::test::expect_sound_mesh(area, 1e-6);
    EXPECT_GT(model::band_test::check_periodic_pairs(kSectorDeg), 0);
  }
}

struct Position {
  double deg, torque;
  double psi[3];
};

// The same relative position of the rotor and the slotted stator reached one slot pitch further
// gives the same torque and the flux linkages of the windings in turn (-B, -C, -A); a position and
// its mirror image within the slot pitch (tau - theta) give opposite torques and the flux linkage
// of A again, B and C exchanged. Whichever band the move path cuts.
TEST_P(TemplateRotorMove, PositionsASlotPitchApartAndMirrorPositionsAgree) {
  const double radius = GetParam();
  build_motor();
  const std::string script =
      "multi = {peakcurrent = 0, movepos0 = 5, movepos1 = 55, movesteps = 6, speed = 1000}\n"
      "model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0, "
      "airgapdiameter = " +
      std::to_string(2.0 * radius) + "}\nassert(calc_field_multi(30, 1, 0.1) == 0)";
  ASSERT_EQ(run(script), "") << log();
  const calc::PosResultTables& r = state().calc.multi_pos->results;
  const int n = state().calc.multi_ctrl->num_move_pos;
  ASSERT_EQ(n, 6);
  std::vector<Position> p;
  double torque_peak = 0.0, flux_peak = 0.0;
  for (int k = 1; k <= n; ++k) {
    Position q{
        r.pos_value[static_cast<std::size_t>(k - 1)] * 180.0 / std::numbers::pi,
        r.pos_torque.at(k, 1, 1, 1),
        {r.flux_grid.at(k, 1, 1, 1), r.flux_grid.at(k, 2, 1, 1), r.flux_grid.at(k, 3, 1, 1)}};
    EXPECT_NEAR(q.deg, 5.0 + 10.0 * (k - 1), 1e-3);
    torque_peak = std::max(torque_peak, std::fabs(q.torque));
    for (const double v : q.psi) flux_peak = std::max(flux_peak, std::fabs(v));
    p.push_back(q);
  }
  ASSERT_GT(torque_peak, 0.1);  // N m: the cogging torque near its peak at 5 degrees
  ASSERT_GT(flux_peak, 0.01);
  const double dt = 0.02 * torque_peak, dpsi = 0.005 * flux_peak;
  // One slot pitch (three positions) further.
  for (std::size_t k = 0; k + 3 < p.size(); ++k) {
    SCOPED_TRACE(p[k].deg);
    const Position& a = p[k];
    const Position& b = p[k + 3];
    EXPECT_NEAR(b.torque, a.torque, dt);
    EXPECT_NEAR(b.psi[0], -a.psi[1], dpsi);
    EXPECT_NEAR(b.psi[1], -a.psi[2], dpsi);
    EXPECT_NEAR(b.psi[2], -a.psi[0], dpsi);
  }
  // Mirror positions within the first slot pitch, 5 and 25 degrees. The free meshes of the
  // rotor and the stator are not mirror images of themselves: their handedness leaves about
  // 3 % of the peak between the two torques.
  const Position& a = p[0];
  const Position& b = p[2];
  EXPECT_NEAR(b.torque, -a.torque, 0.05 * torque_peak);
  EXPECT_NEAR(b.psi[0], a.psi[0], dpsi);
  EXPECT_NEAR(b.psi[1], a.psi[2], dpsi);
  EXPECT_NEAR(b.psi[2], a.psi[1], dpsi);
}

INSTANTIATE_TEST_SUITE_P(CutRadii, TemplateRotorMove, ::testing::Values(33.75, 34.25),
                         [](const ::testing::TestParamInfo<double>& param_info) {
                           return param_info.param < 34.0 ? std::string("BesideTheMagnets")
                                                          : std::string("MiddleOfTheGap");
                         });

}  // namespace template_rotor_move_test
}  // namespace quelm::qsl::test
