#include "model/templates/stator_flux_swi_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/control_state.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/view_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/db_node_chains.h"
#include "model/db/model_db.h"
#include "model/materials/magnet_defaults.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/stator_flux_swi_layout.h"
#include "model/templates/subregion_elements.h"
#include "model/templates/template_fixture.h"
#include "model/windings/winding_tables.h"

namespace quelm::model {
namespace flux_swi_test {

// A 12-segment stator of 140/260 mm with the reference angle that puts the first magnet centre
// line on the positive y axis.
struct FlswiCall {
  TplPar par{70.0f, 130.0f, 6.0f, 1.0f, 4.0f, 3.0f, 45.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  TplGpar gpar{0.0f, 0.0f, 75.0f};
  TplIpar ipar{12, 1};
  int ierr = -5;

  void set(int k, float v) { par.at(static_cast<std::size_t>(k - 1)) = v; }
  float mm(int k) const { return par.at(static_cast<std::size_t>(k - 1)) * 0.001f; }
  // Turns the first unit's magnet centre line onto the y axis.
  void axis_up() { gpar[2] = 90.0f - 180.0f / static_cast<float>(ipar[0]); }
  void run() { nodechain_flux_swi(par, gpar, ipar, ierr); }
};

// Superelements, elements and area of the subregions of one name.
struct FlswiNamed {
  int elements = 0;
  double area = 0.0;
  std::map<int, int> per_subregion;  // subregion key -> superelements
};

FlswiNamed named(const std::string& name) {
  FlswiNamed out;
  const SeTable& se = db().se_table;
  std::map<int, bool> seen;
  for (const test::SubregionElement& e : test::subregion_elements()) {
    if (e.name != name) continue;
    ++out.elements;
    int type = 0;
    out.area += test::element_area(test::corners_of(e.k, type));
    const int key = db().ele_table.sekey[static_cast<std::size_t>(e.k)];
    if (!seen[key]) {
      seen[key] = true;
      ++out.per_subregion[se.srkey[static_cast<std::size_t>(key)]];
    }
  }
  return out;
}

// The smallest and largest distance of a node from the origin (rotating parts) or y (linear).
std::pair<double, double> node_extent(bool linear) {
  double lo = 1e30, hi = -1e30;
  const NodTable& t = db().nod_table;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    const auto u = static_cast<std::size_t>(k);
    const double v = linear ? t.y[u] : std::hypot(t.x[u], t.y[u]);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}

class FluxSwi : public test::TemplateFixture {
 protected:
  FluxSwi() : test::TemplateFixture("flswi.I7") {}
};

// Each construction (single-sided V and parallel, full-height winding, rotor side, two-sided on
// both sides, linear) builds a closed, conforming part that fills its ring (strip) between the
// air-gap band and the far radius; two pitches join the mirror seams and the copy seam.
TEST_F(FluxSwi, EachConstructionFillsItsRingWithAClosedMesh) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int state;
  };
  const Case cases[] = {
      {"stator, V winding", {}, 1},
      {"stator, parallel winding", {{8, 1.0f}}, 1},
      {"stator, coarse nodes", {{9, 2.5f}}, 1},
      {"stator, tooth filling the half pitch", {{5, 40.0f}}, 1},
      {"stator, tooth filling the half pitch, parallel", {{5, 40.0f}, {8, 1.0f}}, 1},
      {"stator, wide magnet", {{3, 30.0f}}, 1},
      {"stator, winding over the full height", {{7, 60.0f}}, 3},
      {"stator, full height, parallel", {{7, 60.0f}, {8, 1.0f}}, 3},
      {"stator, two-sided", {{7, 20.0f}, {11, 1.0f}}, 4},
      {"rotor side, V winding", {{1, 130.0f}, {2, 70.0f}}, 2},
      {"rotor side, parallel", {{1, 130.0f}, {2, 70.0f}, {8, 1.0f}}, 2},
      {"rotor side, two-sided", {{1, 130.0f}, {2, 70.0f}, {7, 20.0f}, {11, 1.0f}}, 4},
      {"rotor side, full height", {{1, 130.0f}, {2, 70.0f}, {7, 70.0f}}, 3},
      {"linear", {{1, 10.0f}, {2, 40.0f}, {7, 20.0f}, {12, 30.0f}}, 1},
      {"linear, rotor side", {{1, 40.0f}, {2, 10.0f}, {7, 20.0f}, {12, 30.0f}}, 2},
      {"linear, two-sided", {{1, 10.0f}, {2, 40.0f}, {7, 10.0f}, {11, 1.0f}, {12, 30.0f}}, 4},
  };
  for (const Case& c : cases) {
    const int n = 2;
    SCOPED_TRACE(c.name);
    fresh();
    FlswiCall call;
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar[1] = n;
    call.axis_up();
    const FlswiDims d = flswi_dims(call.par, call.gpar, call.ipar);
    const FlswiLayout lay = flswi_layout(d, 0.001f, true);
    EXPECT_EQ(lay.state, c.state);
    call.run();
    ASSERT_EQ(call.ierr, 0) << ::testing::PrintToString(messages);
    // The band lies on the side of r_in away from r_out, half the air gap deep.
    const double band = lay.r_in - lay.s * 0.0005;
    double area = 0.0, boundary = 2.0 * std::fabs(lay.r_out - band);
    if (d.linear) {
      area = n * lay.b * std::fabs(lay.r_out - band);
      boundary += 2.0 * n * lay.b;
    } else {
      const double a = 3.14159265358979 / 12.0;
      area = n * a * std::fabs(lay.r_out * lay.r_out - band * band);
      // The magnet's far side is straight: the circular segment it cuts off the far circle.
      const double ro = lay.r_out, half = d.bm / 2.0;
      area -=
          n * lay.s * (ro * ro * std::asin(half / ro) - half * std::sqrt(ro * ro - half * half));
      boundary += 2.0 * n * a * (lay.r_out + band);
    }
    const test::MeshCheck m = test::expect_closed_mesh();
    EXPECT_NEAR(m.area, area, 3e-3 * area);
    // The seams of the mirror and the copies are joined: the only open edges are the outline.
    EXPECT_NEAR(m.open_length, boundary, 3e-3 * boundary);
  }
}

// par(10) sets the band: its magnitude is the air gap (0: 2 mm) and the band reaches half of it
// below the bore; a negative value builds none.
TEST_F(FluxSwi, TheBandDepthFollowsTheAirGapParameter) {
  struct Case {
    float par10;
    double lowest;  // smallest node radius, m
    int built;
  };
  const double chord = std::sqrt(0.07 * 0.07 - 0.003 * 0.003);  // the magnet's bore side
  const Case cases[] = {{0.0f, 0.069, 1}, {1.5f, 0.06925, 1}, {-1.0f, chord, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.par10);
    fresh();
    FlswiCall call;
    call.set(10, c.par10);
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_NEAR(node_extent(false).first, c.lowest, 2e-6);
    EXPECT_EQ(ndchn_state().tpl.airgap_band_flags[0], c.built);
  }
}

// NS layers (at most 20) per magnet; each magnet is one "PMag" subregion of both halves and all
// its layers, with the area BM x magnet height.
TEST_F(FluxSwi, MagnetsAreCutIntoLayersAndFillTheirRectangle) {
  struct Case {
    float ns;
    int layers;
  };
  const Case cases[] = {{1.0f, 1}, {0.0f, 1}, {3.0f, 3}, {25.0f, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ns);
    fresh();
    FlswiCall call;
    call.set(4, c.ns);
    call.ipar[1] = 2;
    call.run();
    ASSERT_EQ(call.ierr, 0);
    const FlswiNamed magnets = named("PMag");
    ASSERT_EQ(magnets.per_subregion.size(), 2u);
    for (const auto& [sr, count] : magnets.per_subregion) EXPECT_EQ(count, 2 * c.layers);
    const double bm = 0.006;
    const double height =
        std::sqrt(0.13 * 0.13 - bm * bm / 4) - std::sqrt(0.07 * 0.07 - bm * bm / 4);
    EXPECT_NEAR(magnets.area, 2.0 * bm * height, 1e-4 * bm * height);
  }
}

// Neighbouring magnets are magnetised tangentially in opposite directions (code 2 for the odd
// pitches, 1 for the even ones), both halves of one magnet alike; the linear variant the same
// along x.
TEST_F(FluxSwi, NeighbouringMagnetsAreMagnetisedOppositely) {
  for (bool linear : {false, true}) {
    SCOPED_TRACE(linear ? "linear" : "rotating");
    fresh();
    state().model.magnet->remanence = 1.2f;
    FlswiCall call;
    if (linear) {
      call.set(1, 10.0f);
      call.set(2, 40.0f);
      call.set(7, 20.0f);
      call.set(12, 30.0f);
    }
    call.ipar[1] = 4;
    call.axis_up();
    call.run();
    ASSERT_EQ(call.ierr, 0);
    std::map<int, std::vector<double>> along;  // subregion -> direction along the tangent
    std::map<int, int> colour;
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name != "PMag") continue;
      const int sr =
          db().se_table
              .srkey[static_cast<std::size_t>(db().ele_table.sekey[static_cast<std::size_t>(e.k)])];
      const double tangent = linear ? 0.0 : std::atan2(e.cy, e.cx) + 3.14159265358979 / 2;
      along[sr].push_back(std::cos(e.magnet_angle - tangent));
      colour[sr] = e.colour;
    }
    ASSERT_EQ(along.size(), 4u);
    double previous = 0.0;
    int i = 0;
    for (const auto& [sr, dots] : along) {
      SCOPED_TRACE(sr);
      for (double dot : dots) EXPECT_NEAR(std::fabs(dot), 1.0, 1e-3);
      const double first = dots.front();
      for (double dot : dots) EXPECT_GT(dot * first, 0.0);  // one direction in the magnet
      if (i > 0) {
        EXPECT_LT(first * previous, 0.0);
      }
      EXPECT_EQ(colour[sr], i % 2 == 0 ? 2 : 1);
      previous = first;
      ++i;
    }
  }
}

// The periodic boundary the part asks for: negative periodic for an odd number of pitches,
// positive for an even one; more pitches than segments build the full circle.
TEST_F(FluxSwi, ThePeriodKindFollowsTheGeneratedCount) {
  const std::pair<int, int> cases[] = {{1, 3}, {2, 4}, {3, 3}, {4, 4}};
  for (const auto& [n, kind] : cases) {
    SCOPED_TRACE(n);
    fresh();
    FlswiCall call;
    call.ipar[1] = n;
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_EQ(ndchn_state().tpl.period_bcond_kind, kind);
    EXPECT_EQ(ndchn_state().tpl.tpl_counts[1], n);
    EXPECT_EQ(state().base.machine->num_slots_gen, n);
    EXPECT_EQ(state().base.machine->tot_num_slot, 12);
  }
}

// The full model is the sector copied round: twelve times the elements of one pitch, one closed
// ring whose only open edges are the two circles.
TEST_F(FluxSwi, TheFullModelIsTheSectorTimesTheSegments) {
  FlswiCall one;
  one.run();
  ASSERT_EQ(one.ierr, 0);
  const int sector = get_numel();
  fresh();
  FlswiCall full;
  full.ipar[1] = 14;  // more than the circle holds: the circle
  full.run();
  ASSERT_EQ(full.ierr, 0);
  EXPECT_EQ(full.ipar[1], 12);
  EXPECT_EQ(get_numel(), 12 * sector);
  const double pi = 3.14159265358979, band = 0.0695, ro = 0.13;
  const test::MeshCheck m = test::expect_closed_mesh();
  EXPECT_NEAR(m.area, pi * (ro * ro - band * band), 3e-3 * pi * (ro * ro - band * band));
  EXPECT_NEAR(m.open_length, 2 * pi * (ro + band), 3e-3 * 2 * pi * (ro + band));
  EXPECT_EQ(named("PMag").per_subregion.size(), 12u);
}

// The iron of every pitch is one "YOKE" subregion of permeability 1000; the coil sides of the
// winding generator lie in the meshed winding areas (in no subregion), mirror images of each
// other; two-sided builds give four.
TEST_F(FluxSwi, IronAndCoilSides) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, float>> changes;
    int coil_sides;
  };
  const Case cases[] = {
      {"single-sided", {}, 2},
      {"parallel", {{8, 1.0f}}, 2},
      {"rotor side", {{1, 130.0f}, {2, 70.0f}}, 2},
      {"two-sided", {{7, 20.0f}, {11, 1.0f}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double one_pitch = 0.0;
    for (int n : {1, 3}) {
      fresh();
      FlswiCall call;
      for (const auto& [k, v] : c.changes) call.set(k, v);
      call.ipar[1] = n;
      call.axis_up();
      call.run();
      ASSERT_EQ(call.ierr, 0);
      if (n == 1) one_pitch = named("YOKE").area;
    }
    // The mirror and the copies join the subregion: one, with the iron of every pitch.
    const FlswiNamed iron = named("YOKE");
    EXPECT_EQ(iron.per_subregion.size(), 1u);
    EXPECT_NEAR(iron.area, 3.0 * one_pitch, 1e-3 * iron.area);
    for (const test::SubregionElement& e : test::subregion_elements()) {
      if (e.name == "YOKE") {
        EXPECT_NEAR(e.reluc, 1e-3, 1e-6);
      }
    }
    EXPECT_EQ(ndchn_state().tpl.coil_ref_count, c.coil_sides);
    const CoilRefPoints& refs = windings().coil_ref_points;
    for (int i = 0; i < c.coil_sides; i += 2) {
      const auto u = static_cast<std::size_t>(i);
      EXPECT_NEAR(refs.x[u + 1], -refs.x[u], 1e-6);
      EXPECT_NEAR(refs.y[u + 1], refs.y[u], 1e-6);
      for (std::size_t k : {u, u + 1}) {
        const test::MeshRegion r = test::mesh_region_at(refs.x[k], refs.y[k]);
        EXPECT_GT(r.se, 0);
        EXPECT_EQ(r.sr, 0);
      }
    }
  }
}

// Dimensions that give no sound part are refused: the message, ierr 1, the model, its history,
// the template words and the pick distance as they were.
TEST_F(FluxSwi, RefusalsLeaveTheModelAsItWas) {
  struct Case {
    const char* message;
    std::vector<std::pair<int, float>> changes;
    TplIpar ipar;
  };
  const Case cases[] = {
      {kFlswiCountsZero, {}, {0, 1}},
      {kFlswiCountsZero, {}, {12, 0}},
      {kFlswiOddTotal, {}, {11, 1}},
      {kFlswiRadii, {{2, 70.0f}}, {12, 1}},
      {kFlswiRadii, {{1, 0.0f}}, {12, 1}},
      {kFlswiNodeDist, {{9, 0.0f}}, {12, 1}},
      {kFlswiNoMagnet, {{3, 0.0f}}, {12, 1}},
      {kFlswiMagnetTooWide, {{3, 40.0f}}, {12, 1}},
      {kFlswiMagnetTooWide, {{3, 30.0f}, {12, 20.0f}}, {12, 1}},
      {kFlswiNoTooth, {{5, 0.0f}}, {12, 1}},
      {kFlswiNoTooth, {{7, -1.0f}}, {12, 1}},
      // A part of 200 m: no drawing window takes it (refused after the record was written).
      {kFluxSwiWindowFailed, {{1, 200000.0f}, {2, 260000.0f}}, {12, 1}},
  };
  // A first part the refused call must not touch.
  FlswiCall first;
  first.run();
  ASSERT_EQ(first.ierr, 0);
  const test::ModelPrint before = test::model_print();
  const CadParamHistory history = *state().model.cad_history;
  const TplGeomState words = ndchn_state().tpl;
  const float pick = grf::view().max_dist;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    messages.clear();
    FlswiCall call;
    for (const auto& [k, v] : c.changes) call.set(k, v);
    call.ipar = c.ipar;
    call.gpar[2] += 1.0f;  // a record of its own
    call.run();
    EXPECT_EQ(call.ierr, 1);
    EXPECT_TRUE(said(c.message)) << ::testing::PrintToString(messages);
    EXPECT_EQ(test::model_print(), before);
    EXPECT_EQ(*state().model.cad_history, history);
    EXPECT_EQ(ndchn_state().tpl, words);
    EXPECT_EQ(grf::view().max_dist, pick);
  }
}

// The construction state by the winding height: the full height (also exactly), half the height
// with two sides (exactly half stays single-sided), below half two-sided; a rotor-side part of
// full-height winding keeps its radii exchanged, the larger one outside.
TEST_F(FluxSwi, TheWindingHeightSelectsTheConstruction) {
  struct Case {
    float ri, ra, hw, two;
    int state;
    float r_in, r_out;
  };
  const Case cases[] = {
      {70, 130, 60, 0, 3, 0.07f, 0.13f}, {70, 130, 59, 0, 1, 0.07f, 0.13f},
      {70, 130, 30, 1, 1, 0.07f, 0.13f}, {70, 130, 29, 1, 4, 0.07f, 0.13f},
      {70, 130, 29, 0, 1, 0.07f, 0.13f}, {130, 70, 60, 0, 3, 0.07f, 0.13f},
      {130, 70, 30, 1, 2, 0.13f, 0.07f}, {130, 70, 20, 1, 4, 0.07f, 0.13f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ri << "/" << c.ra << " HW " << c.hw << " SI " << c.two);
    fresh();
    FlswiCall call;
    call.set(1, c.ri);
    call.set(2, c.ra);
    call.set(7, c.hw);
    call.set(11, c.two);
    EXPECT_EQ(flswi_layout(flswi_dims(call.par, call.gpar, call.ipar), 0.001f, true).state,
              c.state);
    call.run();
    ASSERT_EQ(call.ierr, 0);
    EXPECT_FLOAT_EQ(ndchn_state().tpl.tpl_radii[0], c.r_in);
    EXPECT_FLOAT_EQ(ndchn_state().tpl.tpl_radii[1], c.r_out);
    const auto& present = ndchn_state().tpl.stator_rotor_present;
    EXPECT_EQ(present[0], 1);
    EXPECT_EQ(present[1], c.ri > c.ra ? 1 : 0);
    EXPECT_EQ(control().model_part_idx, c.ri > c.ra ? 2 : 1);
  }
}

// Without nodes the template draws the contour only: nothing is stored, the window is left on
// the generated sector (strip) and the pick distance is given back.
TEST_F(FluxSwi, ContourModeStoresNothing) {
  const double deg = 3.14159265358979 / 180.0;
  struct Case {
    float linear;
    std::vector<std::pair<double, double>> inside;  // points the window must hold, m
  };
  const Case cases[] = {
      {0.0f,
       {{0.07 * std::cos(75 * deg), 0.07 * std::sin(75 * deg)},
        {0.13 * std::cos(165 * deg), 0.13 * std::sin(165 * deg)},
        {0.0, 0.13}}},
      // Three cells of 30 mm copied towards negative x from the first one about x = 0.
      {30.0f, {{0.015, 0.07}, {-0.075, 0.13}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linear);
    fresh();
    control().ndchn_with_nodes = 0;
    const float pick = grf::view().max_dist;
    FlswiCall call;
    call.set(12, c.linear);
    call.ipar[1] = 3;
    call.axis_up();
    call.run();
    EXPECT_EQ(call.ierr, 0);
    EXPECT_EQ(get_numel(), 0);
    EXPECT_EQ(get_numnc(), 0);
    EXPECT_EQ(grf::view().max_dist, pick);
    const grf::Window& w = grf::view().draw_param.prev_window;
    for (const auto& [x, y] : c.inside) {
      EXPECT_GE(x, w[0] - 1e-6);
      EXPECT_LE(x, w[1] + 1e-6);
      EXPECT_GE(y, w[2] - 1e-6);
      EXPECT_LE(y, w[3] + 1e-6);
    }
  }
}

// The history entry and the summary line of a build.
TEST_F(FluxSwi, TheRunIsRecordedAndSummarised) {
  const float pick = grf::view().max_dist;
  FlswiCall call;
  call.ipar[1] = 2;
  call.run();
  ASSERT_EQ(call.ierr, 0);
  EXPECT_EQ(grf::view().max_dist, pick);
  const CadParamHistory::Slot& slot = state().model.cad_history->slot(1);
  EXPECT_EQ(slot.values[1], 130.0f);
  EXPECT_EQ(slot.ints[1], 2);
  const std::string& line = log->summary;
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(0, 20), " Airgap mesh width: ");
  const std::string count = std::to_string(get_numel());
  EXPECT_EQ(line.substr(line.size() - 1 - count.size(), count.size()), count);
}

}  // namespace flux_swi_test
}  // namespace quelm::model
