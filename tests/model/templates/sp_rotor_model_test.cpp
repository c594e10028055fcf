// The salient-pole run as a whole: the completed model (mesh, stator, windings, boundary), the
// reactance runs and characteristics on it, and the physics of a linear machine against the
// analytic no-load voltage and an independent linear solution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/flux_linkage.h"
#include "calc/ident/template/ident_wdg_data.h"
#include "calc/ident/template/wdg_axis_centre.h"
#include "calc/sprotor/sp_characteristics.h"
#include "calc/sprotor/sp_reactance_runs.h"
#include "calc/sprotor/sp_rotor_run.h"
#include "calc/sprotor/sp_winding_setup.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_nodes.h"
#include "model/db/db_room.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/db_test_helpers.h"
#include "model/materials/material_assignment.h"
#include "model/mesh/element_geometry.h"
#include "model/mesh_model_helpers.h"
#include "model/regions/boundary_conditions.h"
#include "model/templates/sp_rotor_fixture.h"
#include "model/templates/sp_rotor_model.h"
#include "model/windings/winding_tables.h"
#include "qsl/runtime/qsl_state.h"
#include "store/buffers/work_buffers.h"
#include "ui/templates/sp_run_hooks.h"

namespace quelm::ui {
namespace {

using model::test::SpRotorTest;

class SpRotorModel : public SpRotorTest {
 protected:
  void SetUp() override {
    SpRotorTest::SetUp();
    machine["COEFF_S"] = "3";
    machine["COEFF_R"] = "2.5";
    machine["COEFF_D"] = "1.3";
    for (const char* flag : {"XDS_g/XDSS_g", "XQSS_g", "XDS_ug/XDSS_ug", "XQSS_ug"})
      machine[flag] = "0";
    machine["LEER_Anz"] = "0";
    machine["KS_Anz"] = "0";
  }
  // The whole run; its status.
  int whole_run(std::string& message) {
    if (read_files(message) != 0) return -1;
    int status = 0;
    calc::sp_rotor_run(sp_run_services(), status, message);
    return status;
  }
  // The run up to the completed model (no reactance run), with the axis of the stator winding
  // given by `axis` (or computed).
  void build(std::function<float(int)> axis = {}) {
    std::string message;
    ASSERT_EQ(read_files(message), 0) << message;
    model::SpBuildResult built;
    int status = 0;
    model::sp_rotor_main(status, message, &built);
    ASSERT_EQ(status, 0) << message;
    model::SpBuildServices s;
    s.save_tmp = [this] {
      ++saves;
      store::save_wrkbuf_tmp_new();
    };
    s.restore_tmp = [this] {
      ++restores;
      store::rest_wrkbuf_tmp_new();
    };
    s.winding_axis = axis ? axis : [](int key) {
      float a = 0.0f;
      calc::calc_wdg_axis(key, a);
      return a;
    };
    model::sp_complete_model(sp(), built.points, built.shaft, s);
    points = built.points;
    shaft = built.shaft;
  }
  int windings() const {
    std::vector<std::int32_t> keys;
    return calc::all_wdg_keys(keys);
  }
  int elements_with_material() const {
    int n = 0;
    const model::SeTable& t = model::db().se_table;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k) && t.mcv_typ[static_cast<std::size_t>(k)] > 0) ++n;
    return n;
  }
  int saves = 0, restores = 0;
  model::SpPitchPoints points;
  bool shaft = false;
};

TEST_F(SpRotorModel, TheCompletedSectorHasItsWindingsAndPeriodicEdges) {
  build();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(restores, 0);
  EXPECT_EQ(sp().sp_poles_modelled, 1);          // the axis is 20 degrees
  EXPECT_NEAR(sp().sp_stator_axis, 0.349f, 0.01f);
  EXPECT_EQ(windings(), 3 + 1 + 3);              // phases, field, three bar pairs
  EXPECT_EQ(sp().sp_damper_pairs_even, 1);       // six bars a pole: (1, 6), (2, 5), (3, 4)
  EXPECT_EQ(model::sp_model_winding_count(sp()), 7);
  EXPECT_EQ(sp().sp_winding_keys[3], 4);
  EXPECT_FLOAT_EQ(sp().sp_field_current, 120.0f);  // no gap under the pole: IE0 itself
  EXPECT_EQ(sp().sp_bar_seeds.size(), 6u);
  EXPECT_GT(model::db().ele_table.hwm, 1000);
  EXPECT_GT(elements_with_material(), 10);
  EXPECT_EQ(model::sp_boundary_points(sp(), points, shaft).kind, 3);
  // The script's progress file only in script runs; the marks always.
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_Prog_01.txt"));
  const std::vector<std::string> marks = {"[  0%]", "[  5%]", "[ 10%]"};
  EXPECT_EQ(log().progress, marks);
}

TEST_F(SpRotorModel, AnAxisAtZeroOrPiRebuildsWithTwoPoles) {
  for (float axis : {0.0f, 3.1415927f}) {
    SCOPED_TRACE(axis);
    SetUp();
    saves = restores = 0;
    build([axis](int) { return axis; });
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(sp().sp_poles_modelled, 2);
    EXPECT_FLOAT_EQ(sp().sp_poles_modelled_real, 2.0f);
    EXPECT_EQ(model::sp_boundary_points(sp(), points, shaft).kind, 4);
    EXPECT_EQ(windings(), 3 + 1 + 2 * 3);
    EXPECT_EQ(sp().sp_field_coil_subregions.size(), 4u);
  }
}

TEST_F(SpRotorModel, OddBarCountsPairAboutTheMiddleBarAndAGapUnderThePoleLowersTheCurrent) {
  machine["N3"] = "20";  // five bars a pole: (1, 5), (2, 4) and 3
  machine["DELTA"] = "0.005";
  machine["AUFH"] = "0";
  machine["BHNG"] = "0.05";
  machine["BDELTA"] = "0.08";
  machine["HSCHW"] = "0.03";
  build();
  EXPECT_EQ(sp().sp_damper_pairs_even, 0);
  EXPECT_EQ(windings(), 3 + 1 + 3);
  EXPECT_FLOAT_EQ(sp().sp_field_current, static_cast<float>(120.0 * 0.85));
}

TEST_F(SpRotorModel, ClosedSlotsMeshOnlyTheirBarsAndNoDamperGivesPoleFaceWindings) {
  machine["N3"] = "0";
  build();
  EXPECT_EQ(windings(), 3 + 1 + 10);
  EXPECT_EQ(model::sp_model_winding_count(sp()), 14);
  EXPECT_EQ(sp().sp_sector_seeds.size(), 20u);
  SetUp();
  machine["BS3"] = "0";
  build();
  EXPECT_EQ(windings(), 3 + 1 + 3);  // the bars of closed slots are meshed and wound
}

TEST_F(SpRotorModel, TheBoundaryOfTheWholeMachineIsPotentialZeroOnItsCircles) {
  build();
  model::SpRotorCommon& s = sp();
  s.sp_poles_modelled = 2 * s.v.P;
  model::SpBoundary b = model::sp_boundary_points(s, points, false);
  EXPECT_EQ(b.kind, 1);
  EXPECT_TRUE(b.inner_circle);
  EXPECT_NEAR(std::hypot(b.x[0], b.y[0]), s.RSA + s.v.R_AUS, 1e-5);
  EXPECT_FALSE(model::sp_boundary_points(s, points, true).inner_circle);
  s.sp_poles_modelled = 3;
  EXPECT_EQ(model::sp_boundary_points(s, points, shaft).kind, 3);
  s.sp_poles_modelled = 2;
  EXPECT_EQ(model::sp_boundary_points(s, points, shaft).kind, 4);
}

// The whole machine (27 slots, two pole pairs: all four poles): potential zero on the
// outer circle of radius RSA + R_AUS, the ring absent when R_AUS is 0, and without a shaft also
// on the yoke's inner circle.
TEST_F(SpRotorModel, TheWholeMachineHoldsPotentialZeroOnItsOuterAndInnerCircles) {
  struct Case {
    const char* r_aus;
    bool shaft;
  } cases[] = {{"0.02", true}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r_aus);
    SetUp();
    machine["N1"] = "27";
    machine["R_AUS"] = c.r_aus;
    if (!c.shaft) machine["MAG_WELLE"] = "0";
    build();
    ASSERT_EQ(sp().sp_poles_modelled, 4);
    ASSERT_EQ(shaft, c.shaft);
    const model::NodTable& t = model::db().nod_table;
    const double outer = sp().RSA + sp().v.R_AUS;
    double r_max = 0.0, r_min = 1e9;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k)) {
        const double r = std::hypot(t.x[static_cast<std::size_t>(k)], t.y[static_cast<std::size_t>(k)]);
        r_max = std::max(r_max, r);
        r_min = std::min(r_min, r);
      }
    EXPECT_NEAR(r_max, outer, 1e-5);  // no ring beyond RSA when R_AUS is 0
    int on_outer = 0, on_inner = 0, zero_outer = 0, zero_inner = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      const double r = std::hypot(t.x[u], t.y[u]);
      const bool zero = t.bc[u] == model::kBcZero;
      if (std::fabs(r - outer) < 1e-5) {
        ++on_outer;
        zero_outer += zero ? 1 : 0;
      } else if (!c.shaft && std::fabs(r - r_min) < 1e-5) {
        ++on_inner;
        zero_inner += zero ? 1 : 0;
      }
    }
    EXPECT_GT(on_outer, 27);
    EXPECT_EQ(zero_outer, on_outer);
    EXPECT_EQ(zero_inner, on_inner);
    if (!c.shaft) {
      EXPECT_GT(on_inner, 8);
      EXPECT_NEAR(r_min, points.kp[13].r, 1e-5);  // the yoke's inner circle
    }
    // Stator and rotor joined: the air gap under the bore is meshed all round.
    const float r_gap = static_cast<float>(sp().RSI - 0.25 * sp().v.DELTAG);
    for (const float phi : {0.1f, 1.7f, 3.3f, 4.9f}) {
      SCOPED_TRACE(phi);
      int element = 0, found = 0;
      model::find_ele_at_xy(r_gap * std::cos(phi), r_gap * std::sin(phi), element, found);
      EXPECT_GT(element, 0);
    }
  }
}

// Stator and rotor joined across the gap between the rotor's air-gap line (RSI - DELTAG / 3)
// and the bore (RSI): one pole, two poles (a winding axis at 0), the whole machine (27 slots,
// all four poles) and the whole machine built turned by ALPHAX. The join takes the two ends of
// the rotor's air-gap line as the pitch gives them, key point 11 of pole 1 and key point 24 of
// the last pole, as the rotor's corners; the chains across the gap run from the bore there to
// the rotor node facing it (both sides of a sector, one cut through the full ring); the band
// is meshed over the modelled pitches and no node is left without an element.
TEST_F(SpRotorModel, TheJoinCrossesTheGapAtTheEndsOfTheRotorsAirgapLine) {
  struct Case {
    const char* name;
    const char* n1;
    const char* alphax;
    bool axis_zero;
    int poles;
    int across;  // chains across the gap
  } cases[] = {
      {"one pole", "36", "0", false, 1, 2},
      {"two poles", "36", "0", true, 2, 2},
      {"the whole machine", "27", "0", false, 4, 1},
      {"the whole machine turned", "27", "10", false, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    machine["N1"] = c.n1;
    machine["ALPHAX"] = c.alphax;
    if (c.axis_zero) build([](int) { return 0.0f; });
    else build();
    ASSERT_EQ(sp().sp_poles_modelled, c.poles);
    // The deflection in radians, converted from its degrees in double precision.
    EXPECT_EQ(sp().v.ALPHAX, std::stod(c.alphax) * (std::numbers::pi / 180.0));
    const double rsi = sp().RSI, line = rsi - sp().v.DELTAG / 3.0, taup = sp().TAUP;
    const double start = -taup / 2.0, end = start + c.poles * taup;
    const model::AirgapCorners& ag = model::ndchn_state().tpl.airgap_corners;
    EXPECT_NEAR(ag.px(2), line * std::cos(end), 1e-5);
    EXPECT_NEAR(ag.py(2), line * std::sin(end), 1e-5);
    EXPECT_NEAR(ag.px(3), line * std::cos(start), 1e-5);
    EXPECT_NEAR(ag.py(3), line * std::sin(start), 1e-5);
    // The chains across the gap, at the ends of the modelled pitches.
    const model::NdchnTable& t = model::db().ndchn_table;
    int across = 0;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
      model::node_xy(std::abs(t.ncnod1[u]), x1, y1);
      model::node_xy(std::abs(t.ncnod2[u]), x2, y2);
      const double r1 = std::hypot(x1, y1), r2 = std::hypot(x2, y2);
      if (std::min(r1, r2) > line + 1e-6 || std::max(r1, r2) < rsi - 1e-6) continue;
      if (std::min(r1, r2) < line - 1e-6 || std::max(r1, r2) > rsi + 1e-6) continue;
      ++across;
      // The stator's end at a side of the modelled pitches, the rotor's within a node step.
      const bool first_on_bore = r1 > r2;
      const double bore = first_on_bore ? std::atan2(y1, x1) : std::atan2(y2, x2);
      const double rotor = first_on_bore ? std::atan2(y2, x2) : std::atan2(y1, x1);
      const bool at_end = std::fabs(std::remainder(bore - start, 2.0 * std::numbers::pi)) < 1e-4 ||
                          std::fabs(std::remainder(bore - end, 2.0 * std::numbers::pi)) < 1e-4;
      EXPECT_TRUE(at_end) << "chain " << k << " at " << bore;
      EXPECT_NEAR(rotor, bore, 0.005) << "chain " << k;
    }
    EXPECT_EQ(across, c.across);
    // The band: the elements between the rotor's air-gap line and the bore.
    const model::EleTable& e = model::db().ele_table;
    double band = 0.0;
    std::set<int> held;
    for (int k = 1; k <= e.hwm; ++k) {
      if (e.flag[static_cast<std::size_t>(k)] != 1) continue;
      int type = 0;
      const std::vector<int> corners = model::test::corners_of(k, type);
      held.insert(corners.begin(), corners.end());
      float cx = 0.0f, cy = 0.0f;
      model::ele_center(k, cx, cy);
      const double r = std::hypot(cx, cy);
      if (r > line && r < rsi) band += model::test::element_area(corners);
    }
    // The arcs' chords: the thin band's area is known to a few tenths of a percent.
    const double meant = 0.5 * (end - start) * (rsi * rsi - line * line);
    EXPECT_NEAR(band, meant, 1e-2 * meant);
    const model::NodTable& n = model::db().nod_table;
    int left = 0;
    for (int k = 1; k <= n.hwm; ++k) left += n.in_use(k) && !held.contains(k) ? 1 : 0;
    EXPECT_EQ(left, 0);
  }
}

// A built model run again with a new R_AUS: the outer ring goes, comes or changes its radius in
// place, and the model is then the one a new build with that radius gives (nodes by boundary
// code, elements, superelements, outer radius), the windings untouched.
class SpRotorRing : public SpRotorModel {
 protected:
  struct Shape {
    double r_max = 0.0;
    std::map<int, int> codes;  // nodes by boundary-condition code
    int elements = 0, superelements = 0, windings = 0;
  };
  Shape shape() const {
    Shape s;
    const model::NodTable& t = model::db().nod_table;
    for (int k = 1; k <= t.hwm; ++k) {
      if (!t.in_use(k)) continue;
      const auto u = static_cast<std::size_t>(k);
      s.r_max = std::max(s.r_max, std::hypot(static_cast<double>(t.x[u]), static_cast<double>(t.y[u])));
      ++s.codes[t.bc[u]];
    }
    const model::EleTable& e = model::db().ele_table;
    for (int k = 1; k <= e.hwm; ++k) s.elements += e.in_use(k) ? 1 : 0;
    s.superelements = model::get_numse();
    s.windings = windings();
    return s;
  }
  // N1 36: one pole modelled; 27: the whole machine, the ring a full annulus.
  void change(const char* from, const char* to, const char* n1) {
    SCOPED_TRACE(std::string(from) + " -> " + to + ", N1 " + n1);
    SetUp();
    machine["N1"] = n1;
    machine["R_AUS"] = to;
    build();
    const Shape fresh = shape();
    const int poles = sp().sp_poles_modelled;
    SetUp();
    machine["N1"] = n1;
    machine["R_AUS"] = from;
    build();
    const Shape before = shape();
    sp().sp_model_built = 1;
    machine["R_AUS"] = to;
    std::string message;
    ASSERT_EQ(read_files(message), 0) << message;
    int status = 0;
    model::sp_rotor_main(status, message);
    ASSERT_EQ(status, 0) << message;
    EXPECT_TRUE(log().asked.empty());
    const Shape after = shape();
    EXPECT_NEAR(after.r_max, sp().RSA + std::atof(to), 1e-5);
    EXPECT_NE(after.r_max, before.r_max);
    EXPECT_EQ(after.codes, fresh.codes);
    EXPECT_EQ(after.elements, fresh.elements);
    EXPECT_EQ(after.superelements, fresh.superelements);
    EXPECT_EQ(after.windings, before.windings);
    EXPECT_EQ(sp().v.R_AUS, std::atof(to));
    EXPECT_EQ(sp().sp_extra_values[16], std::atof(to));
    EXPECT_EQ(sp().sp_poles_modelled, poles);
  }
};

TEST_F(SpRotorRing, ANewOuterRadiusAddsMovesOrRemovesTheRingOfTheBuiltSector) {
  change("0", "0.03", "36");
  change("0.03", "0.06", "36");
  change("0.03", "0", "36");
}

TEST_F(SpRotorRing, ANewOuterRadiusMovesTheRingOfTheBuiltWholeMachine) {
  change("0.02", "0.04", "27");
}

// Coil sides of a winding: its subregions.
int coil_sides_of(int key) {
  const model::SrTable& t = model::db().sr_table;
  int n = 0;
  for (int k = 1; k <= t.hwm; ++k)
    if (t.in_use(k) && t.wbkey[static_cast<std::size_t>(k)] == key) ++n;
  return n;
}

TEST_F(SpRotorModel, TheSeriesWindingTakesEveryListUpToItsEndMark) {
  build();
  std::vector<std::int32_t> keys;
  const int full = coil_sides_of(calc::def_series_wdg_sp_rotor(sp(), keys));
  ASSERT_GT(full, 6);
  SetUp();
  build();
  model::PhaseCsPoints& cs = model::windings().phase_cs_points;
  const int count = cs.lists[2][0].count;
  ASSERT_GE(count, 3);
  cs.lists[2][0].x[1] = 0.0f;  // the end mark after the first point of phase 3's first list
  EXPECT_EQ(coil_sides_of(calc::def_series_wdg_sp_rotor(sp(), keys)), full - (count - 1));
  // Empty lists: no series winding.
  for (auto& phase : cs.lists)
    for (auto& list : phase) list.count = 0;
  EXPECT_EQ(calc::def_series_wdg_sp_rotor(sp(), keys), 0);
}

TEST_F(SpRotorModel, DamperWindingsAreSlotMajorAndPoleFaceWindingsTwentyAPole) {
  struct Case {
    const char* n3;
    std::size_t per_pole;
  } cases[] = {{"24", 6}, {"0", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n3);
    SetUp();
    machine["N3"] = c.n3;
    build([](int) { return 0.0f; });  // two poles
    const int m = sp().sp_poles_modelled;
    ASSERT_EQ(m, 2);
    std::vector<std::int32_t> keys, fresh;
    calc::def_series_wdg_sp_rotor(sp(), keys);
    calc::def_damper_wdg_sp_rotor(sp(), model::sp_model_winding_count(sp()) - 2, keys, fresh,
                                  0.0f);
    ASSERT_GE(keys.size(), 2u);
    ASSERT_EQ(fresh.size(), c.per_pole * static_cast<std::size_t>(m));
    std::vector<std::int32_t> sorted = fresh;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (std::int32_t k : fresh) EXPECT_EQ(coil_sides_of(k), 1);
    if (c.per_pole == 6) {
      // Slot-major: entries 1 and 2 are the first bar of poles 1 and 2, one pole pitch apart;
      // entry 3 is the second bar of pole 1.
      const std::vector<model::SpPoint>& b = sp().sp_bar_seeds;
      EXPECT_NEAR(b[0].r, b[1].r, 1e-5f);
      EXPECT_NEAR(std::fabs(b[1].phi - b[0].phi), sp().TAUP, 1e-4f);
      EXPECT_GT(std::fabs(b[2].phi - b[0].phi), 1e-3f);
      EXPECT_LT(std::fabs(b[2].phi - b[0].phi), sp().TAUP / 2.0f);
    }
    // The series and the field winding stay, the model's damper or pole-face windings go.
    std::vector<std::int32_t> now;
    calc::all_wdg_keys(now);
    ASSERT_EQ(now.size(), 2u + fresh.size());
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NE(std::find(now.begin(), now.end(), keys[i]), now.end()) << keys[i];
  }
}

TEST_F(SpRotorModel, AShoeOfLengthZeroHasTheFullLength) {
  machine["LSCH"] = "0";
  machine["LPK"] = "0.25";
  build();
  const model::SeTable& t = model::db().se_table;
  int shoe = 0, body = 0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k) || t.mcv_typ[static_cast<std::size_t>(k)] <= 0) continue;
    const int col = t.col[static_cast<std::size_t>(k)];
    const float l = t.rlength[static_cast<std::size_t>(k)];
    if (col == 4) {
      ++shoe;
      EXPECT_FLOAT_EQ(l, 1.0f);
    }
    if (col == 6) {
      ++body;
      EXPECT_FLOAT_EQ(l, 0.5f);
    }
  }
  EXPECT_GT(shoe, 0);
  EXPECT_GT(body, 0);
}

TEST_F(SpRotorModel, OnlyAScriptRunWritesTheProgressFile) {
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    SetUp();
    std::filesystem::remove("machine1_Prog_01.txt");
    qsl::qsl_state().script_model_flag = flag;
    std::string message;
    ASSERT_EQ(whole_run(message), 0) << message;
    qsl::qsl_state().script_model_flag = 0;
    EXPECT_EQ(std::filesystem::exists(sp().sp_model_name + "_Prog_01.txt"), flag == 1);
  }
}

TEST_F(SpRotorModel, ATurnedSectorIsRefusedBeforeAnyChain) {
  machine["ALPHAX"] = "10";
  std::string message;
  EXPECT_EQ(whole_run(message), 1);
  EXPECT_EQ(message, calc::kSpAlphaxSector);
  EXPECT_EQ(model::db().ndchn_table.hwm, 0);
}

// A run whose stator chains the node table has no room for (here the rotor's mesh has left it
// nearly full) is refused before any reactance run: the model as the run found it, the table
// named. Before, the stator was laid in part and the run went on to its reactances.
TEST_F(SpRotorModel, AStatorTheNodeTableHasNoRoomForEndsTheRunWithTheModelAsItWas) {
  std::string message;
  ASSERT_EQ(read_files(message), 0) << message;
  model::test::add_chain(model::test::add_node(-0.9f, -0.9f), model::test::add_node(-0.9f, -0.8f));
  const model::test::ModelPrint before = model::test::model_print();
  calc::SpRunServices io = sp_run_services();
  const auto save = io.save_tmp;
  bool filled = false;
  // The first save of the run comes after the rotor's mesh, before the stator is laid.
  io.save_tmp = [&] {
    save();
    if (!filled) model::test::fill_nodes(30, 0.9f, 0.9f);
    filled = true;
  };
  int status = 0;
  calc::sp_rotor_run(io, status, message);
  ASSERT_TRUE(filled);
  EXPECT_EQ(status, model::kStatusModelLimit);
  EXPECT_TRUE(message.starts_with("Model limit reached: nodes (80000 at most, ")) << message;
  EXPECT_EQ(model::test::model_print(), before);
  EXPECT_EQ(sp().sp_model_built, 0);
}

TEST_F(SpRotorModel, NoFlagsNoCurvesLeaveResultsAtZeroAndNoResultFile) {
  std::string message;
  ASSERT_EQ(whole_run(message), 0) << message;
  EXPECT_EQ(sp().res.XDSS_g, 0.0f);
  EXPECT_EQ(sp().res.IE0_corr, 0.0f);
  EXPECT_NEAR(sp().res.mag_angle_u, 0.349f, 0.01f);
  EXPECT_EQ(sp().sp_winding_count, 7);
  EXPECT_EQ(sp().sp_winding_keys[0], 1);
  EXPECT_EQ(sp().sp_winding_keys[3], 4);
  EXPECT_EQ(sp().sp_model_built, 1);
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_X.erg"));
  EXPECT_FALSE(std::filesystem::exists(sp().sp_model_name + "_KL.erg"));
  EXPECT_EQ(log().progress.back(), "[100%]");
  EXPECT_EQ(windings(), 7);  // the model of the temporary buffer, not rewired
}

TEST_F(SpRotorModel, TheLinearQAxisAfterTheSaturatedOneSkipsItsFirstRun) {
  machine["XQSS_g"] = "1";
  machine["XQSS_ug"] = "1";
  machine["LIN_MODE"] = "0";
  std::string message;
  ASSERT_EQ(whole_run(message), 0) << message;
  const std::vector<std::string>& p = log().progress;
  auto shown = [&](const char* mark) { return std::find(p.begin(), p.end(), mark) != p.end(); };
  EXPECT_TRUE(shown("[ 35%]"));
  EXPECT_TRUE(shown("[ 45%]"));
  EXPECT_FALSE(shown("[ 65%]"));  // no run 1/3 of the unsaturated q axis
  EXPECT_TRUE(shown("[ 75%]"));
  EXPECT_FALSE(shown("[ 20%]"));  // no d-axis block
  EXPECT_EQ(sp().v.UN, 6300.0);
  EXPECT_GT(sp().res.XQSS_g, 0.0f);
  EXPECT_GT(sp().res.XQSS_ug, sp().res.XQSS_g);  // unsaturated above saturated
}

// A linear machine (iron of relative permeability 10 000) without damper slots, where the gap
// under the pole is twice DELTAG (the pole-face layer has no iron).
class SpRotorLinear : public SpRotorModel {
 protected:
  void linear_build() {
    machine["N3"] = "0";
    build();
    model::SeTable& t = model::db().se_table;
    for (int k = 1; k <= t.hwm; ++k)
      if (t.in_use(k) && t.mcv_typ[static_cast<std::size_t>(k)] > 0)
        model::def_mat_se(k, t.col[static_cast<std::size_t>(k)], 0, 10000.0f,
                          t.rlength[static_cast<std::size_t>(k)]);
    store::save_wrkbuf_tmp_new();
    sp().IE0_start = static_cast<float>(sp().v.IE0);
  }
  // Line voltage per field ampere: sqrt 3 omega N kw1 Phi1 / sqrt 2 with Phi1 = (2 / pi) B1
  // tau_p LI and B1 = (4 / pi) sin(alpha pi / 2) mu0 WE2P / (kC 2 DELTAG).
  static double analytic_volts_per_ampere() {
    const double pi = 3.14159265358979;
    const double mu0 = 4e-7 * pi, delta = 2 * 0.004, alpha = 0.7, we2p = 50;
    const double slot_pitch = pi * 0.7 / 36, opening = 0.01;
    const double g = std::pow(opening / delta, 2) / (5 + opening / delta);
    const double kc = slot_pitch / (slot_pitch - g * delta);
    const double b1 = 4 / pi * std::sin(alpha * pi / 2) * mu0 * we2p / (kc * delta);
    const double taup = pi * 0.7 / 4, li = 0.5;
    const double phi1 = 2 / pi * b1 * taup * li;
    const double turns = 36 * 10 / 3.0 / 2.0;  // per phase, one branch
    const double q = 3, a = pi / 9;             // slots per pole and phase, slot angle
    const double kw1 = std::sin(q * a / 2) / (q * std::sin(a / 2)) * std::sin(8.0 / 9.0 * pi / 2);
    return std::sqrt(3.0) * 2 * pi * 50 * turns * kw1 * phi1 / std::sqrt(2.0);
  }
};

TEST_F(SpRotorLinear, TheNoLoadFieldCurrentMeetsTheAnalyticVoltage) {
  linear_build();
  sp().v.XDS_g = 1;
  calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
  const double u1 = analytic_volts_per_ampere();  // 32.9 V/A
  EXPECT_NEAR(sp().res.IE0_corr, 6300.0 / u1, 0.05 * 6300.0 / u1);
  RecordProperty("IE0_corr", std::to_string(sp().res.IE0_corr) + " analytic " + std::to_string(6300.0 / u1));
  EXPECT_GT(sp().res.XDSS_g, 0.0f);
  EXPECT_GT(sp().res.XDS_g, sp().res.XDSS_g);
  EXPECT_EQ(windings(), 14);  // back to the model of the buffer
}

TEST_F(SpRotorLinear, TheNoLoadPointsOfALinearMachineAreEquidistantAndProportional) {
  linear_build();
  sp().v.LEER_Anz = 4;
  calc::curves_sp_rotor(sp(), sp_run_services());
  const auto& r = sp().res;
  const float d = 4.0f * 120.0f / 4.0f;
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(r.ie_noload[static_cast<std::size_t>(k)], (k + 1) * d, 1e-3 * d);
    EXPECT_NEAR(r.urd_noload[static_cast<std::size_t>(k)] / r.ie_noload[static_cast<std::size_t>(k)],
                r.urd_noload[0] / r.ie_noload[0], 1e-4 * r.urd_noload[0] / r.ie_noload[0]);
  }
}

TEST_F(SpRotorLinear, AFirstVoltageWithinTwoPercentKeepsTheStartCurrentAndOneAboveIsScaled) {
  linear_build();
  sp().v.XDS_g = 1;
  calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
  const double volts_per_ampere = sp().res.U_check / sp().res.IE0_corr;
  struct Case {
    double over;  // first voltage / UN
    double corr;  // IE0_corr / IE0_start
  } cases[] = {{1.01, 1.0}, {0.985, 1.0}, {1.03, 1.0 / 1.03}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    sp().IE0_start = static_cast<float>(c.over * 6300.0 / volts_per_ampere);
    calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
    if (c.corr == 1.0)
      EXPECT_EQ(sp().res.IE0_corr, sp().IE0_start);
    else
      EXPECT_NEAR(sp().res.IE0_corr / sp().IE0_start, c.corr, 2e-4);
  }
}

TEST_F(SpRotorLinear, TheUnsaturatedNonlinearBlockRestoresTheVoltageExactly) {
  linear_build();
  sp().v.UN = 6300.1;
  sp().v.XDS_ug = 1;
  sp().v.LIN_MODE = 1;
  calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
  EXPECT_EQ(sp().v.UN, 6300.1);
  EXPECT_GT(sp().res.XDSS_ug, 0.0f);
}

TEST_F(SpRotorLinear, OneNoLoadPointIsThePlainStepWithoutTheHalfwayMark) {
  linear_build();
  sp().v.LEER_Anz = 1;
  log().progress.clear();
  calc::curves_sp_rotor(sp(), sp_run_services());
  EXPECT_FLOAT_EQ(sp().res.ie_noload[0], 4.0f * 120.0f);
  EXPECT_GT(sp().res.urd_noload[0], 0.0f);
  EXPECT_EQ(sp().res.ie_noload[1], 0.0f);
  EXPECT_EQ(log().progress, std::vector<std::string>{"[ 85%]"});  // no "[ 80%]"
}

// A rotor turn the model refuses (here: a turn circle inside the shaft, with no elements
// inside it) leaves the rotor where it was; the block's reactance would be that of the wrong
// axis (some 690 kOhm for Xd'', where the turned rotor gives a few ohms), so the block ends
// without one and the model is back as it was. The q-axis blocks of this machine without
// dampers give no reactance when they run.
TEST_F(SpRotorLinear, ARefusedRotorTurnEndsItsBlockWithoutAReactance) {
  struct Case {
    const char* block;
    std::int32_t model::SpWorkValues::*flag;
    float model::SpReactanceResults::*x;
    bool gives_one;  // a reactance with the rotor turned
  } cases[] = {
      {"Xd saturated", &model::SpWorkValues::XDS_g, &model::SpReactanceResults::XDSS_g, true},
      {"Xq saturated", &model::SpWorkValues::XQSS_g, &model::SpReactanceResults::XQSS_g, false},
      {"Xd unsaturated", &model::SpWorkValues::XDS_ug, &model::SpReactanceResults::XDSS_ug, true},
      {"Xq unsaturated", &model::SpWorkValues::XQSS_ug, &model::SpReactanceResults::XQSS_ug,
       false},
  };
  linear_build();
  const float rsi = sp().RSI;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    sp().v.XDS_g = sp().v.XQSS_g = sp().v.XDS_ug = sp().v.XQSS_ug = 0;
    sp().v.LIN_MODE = 0;
    sp().v.*c.flag = 1;
    sp().RSI = rsi;
    calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
    if (c.gives_one) {
      EXPECT_GT(sp().res.*c.x, 0.0f);
    }
    sp().RSI = static_cast<float>(sp().v.DELTAG) / 2.0f + 0.0005f;
    calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
    EXPECT_EQ(sp().res.*c.x, 0.0f);
    EXPECT_EQ(windings(), 14);
  }
  sp().RSI = rsi;
}

TEST_F(SpRotorLinear, TheUnsaturatedSubtransientReactanceMeetsAnIndependentLinearSolution) {
  linear_build();
  // The independent solution: at the d position, the series winding fed alone with 100 A, the
  // field and pole-face windings flux-fed at 0.
  const float d_angle = [&] {
    float a = 0.0f;
    calc::calc_wdg_axis(1, a);
    if (a >= 3.14159f) a -= 3.14159f;
    return a / static_cast<float>(sp().v.P);
  }();
  EXPECT_EQ(calc::turn_rotor_sp_rotor(sp(), sp().RSI - 0.002f, d_angle), 0);
  std::vector<std::int32_t> keys;
  const int series = calc::def_series_wdg_sp_rotor(sp(), keys);
  ASSERT_GT(series, 0);
  std::vector<std::int32_t> all;
  calc::all_wdg_keys(all);
  for (std::int32_t k : all)
    if (k != series) calc::sp_redefine_winding(k, 2, 0.0f);
  calc::sp_redefine_winding(series, 1, 100.0f);
  ASSERT_TRUE(calc::sp_solve(false));
  float psi = 0.0f, i = 0.0f;
  calc::sp_winding_flux(series, psi, i);
  const double expected = 2 * 3.14159265358979 * 50 * (3 * std::sqrt(2.0) / 8) * 0.5 * 4 * psi / i;
  calc::sp_restore_model(sp_run_services());
  sp().v.XDS_ug = 1;
  sp().v.LIN_MODE = 0;
  calc::calc_xd_xq(sp(), sp_run_services(), 0.0f, 0.0f);
  EXPECT_NEAR(sp().res.XDSS_ug, expected, 0.01 * expected);
  RecordProperty("XDSS_ug", std::to_string(sp().res.XDSS_ug) + " independent " + std::to_string(expected));
}

}  // namespace
}  // namespace quelm::ui
