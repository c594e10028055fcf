// Every template builds a sound, solvable model from its default set, as a designer builds it:
// the set (the fixture of tests/fixtures/default_sets) with the variables its reader needs
// beyond the catalogue's lines runs through `pre_models`, after the part it works on where it
// works on one; a template that lays node chains only is then meshed by create_mesh, and where
// the template leaves the boundary condition to the designer, the script sets value zero on the
// part's boundary away from the air gap. The whole mesh is then conforming, every element has
// an area of its own, no angle of an element is below one degree (mirrors and copies included)
// and the boundary conditions define the potential, as the checks before a solution ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/boundary_chains.h"
#include "model/mesh_model_helpers.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_default_sets_test {

struct Case {
  const char* name;
  const char* before = nullptr;  // a part the template works on, built from its own set first
  bool chains_only = false;      // the template lays node chains: create_mesh meshes them
  // The boundary condition that the template leaves to the designer: value zero on the part's
  // boundary away from the air gap, as zero_arc(radius in mm, from, to in degrees) with the
  // mesh on the left of the way from `from` to `to`. None where the template sets its own.
  const char* zero = nullptr;
  // Values beside the default set: where the template works on the part before, the set as it
  // fits that part.
  const char* changes = nullptr;
};

// The holes of HOLE_TEETH in the teeth of the default STATOR_3 (bore 35 mm, slots 20 mm deep),
// on its twelve slot pitches: the default set's circle of 100 mm lies beyond that stator.
constexpr const char* kHolesInTheTeeth =
    "m.hole_circle = 44 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_b1 = 0 m.hole_b2 = 0 "
    "m.hole_r_dist = 4 m.tot_num_sl = 12 m.num_sl_gen = 3";

// The holes of HOLE_GENERAL and HOLE_MULTI in the yoke of that STATOR_3 (r 55 to 65 mm), on the
// 12 slot pitches from the middle of the first: the default sets' circles of 100 and 200 mm lie
// beyond it (refused as holes outside the part).
constexpr const char* kHolesInTheYoke =
    "m.hole_circle = 57 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 m.hole_b1 = 0 m.hole_b2 = 0 "
    "m.hole_r_dist = 4 m.tot_num_holes = 12 m.num_holes_gen = 3 m.zeroangl = 15";

// The templates with a default set of their own, and the two induction-machine parts without
// one.
const Case kCases[] = {
    {"STATOR_1"},
    {"STATOR_2"},
    {"STATOR_3"},
    {"STA/ROT_3"},
    {"STATOR_4"},
    {"STATOR_5"},
    {"STATOR_7", nullptr, false, "zero_arc(225, 0, 90)"},
    {"STAT/ROT_7", nullptr, false, "zero_arc(15, 180, 60)"},
    {"STATOR_BG"},
    {"STATOR_KS1"},
    {"STATOR_KS2"},
    {"STATOR_KS3"},
    {"STATOR_KW"},
    {"STATOR_ASYN", nullptr, false, "zero_arc(185, 0, 15)"},
    {"STATOR_flswi", nullptr, false, "zero_arc(130, 0, 30)"},
    {"STATOR3_Linear"},
    {"Stator_OFRUN"},
    {"Stator_S41"},
    {"STATOR_SR", nullptr, true, "zero_arc(12, 0, 60)"},
    {"STATOR_6_MAGN", nullptr, true, "zero_arc(87.5, 0, 180)"},
    {"ROTOR_1", nullptr, true, "zero_arc(5.8, 90, 0)"},
    {"ROTOR_2"},
    {"ROTOR_3"},
    {"ROTOR_4"},
    {"ROTOR_5", nullptr, true, "zero_arc(50, 36, 0)"},
    {"ROTOR_8"},
    {"ROTOR_ASYN"},
    {"ROTOR_KS2"},
    {"ROTOR_KS3"},
    {"ROTOR_SR", nullptr, false, "zero_arc(12, 60, 0)"},
    {"ROTOR_SR_ASYN", nullptr, false, "zero_arc(15, 97.5, 82.5)"},
    {"JOCH_WELLE", nullptr, false, "zero_arc(16, 90, 0)"},
    {"ROT_HSM"},
    {"Rotor_FC"},
    {"Rotor_FC2"},
    {"HOLE_TEETH", "STATOR_3", true, nullptr, kHolesInTheTeeth},
    {"HOLE_GENERAL", "STATOR_3", true, nullptr, kHolesInTheYoke},
    {"HOLE_MULTI", "STATOR_3", true, nullptr, kHolesInTheYoke},
    {"MAGNET", nullptr, false, "zero_arc(76.5, 0, 60) zero_arc(40, 60, 0)"},
    {"MAGNET_N"},
    {"MAGNET_SHELL"},
    {"Magnets_EMB", nullptr, true, "zero_arc(10, 45, 0)"},
    {"Magnet-Sector"},
    {"Magnet-VAC"},
    {"Magnet_BG"},
    {"M-Sector-Lin", "STATOR3_Linear"},
    {"Magnet in Iron", nullptr, false, "zero_arc(5, 90, 0)"},
    {"Magnet Iron 2"},
    {"Magnet Iron 3"},
    {"Magnet Iron 4", nullptr, false, "zero_arc(510, 18, 0)"},
    {"Magnet Iron 5"},
    {"Magnet Iron V", nullptr, false, "zero_arc(10, 90, 0)"},
    {"Magnet+Reluct"},
};

// Value zero on the stretch of the boundary between the points of radius r (mm) at two angles
// (degrees); a whole turn in two halves.
constexpr const char* kZeroArc =
    "function zero_arc(r, from, to) "
    "  if math.abs(to - from) > 359 then "
    "    zero_arc(r, from, (from + to) / 2) zero_arc(r, (from + to) / 2, to) return end "
    "  global_unit('mm') "
    "  def_bcond_vpo(r * math.cos(math.rad(from)), r * math.sin(math.rad(from)), "
    "                r * math.cos(math.rad(to)), r * math.sin(math.rad(to))) "
    "end";

// What the readers need beyond the default sets: curve names ("dummy": linear iron), the shaft
// conductivity, the values of the induction-machine readers and the hole counts under the
// names the hole readers read.
constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0 "
    "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerCase = 1 m.muerKeil = 1 "
    "m.lfedivliS = 1 m.tot_num_holes = m.tot_num_sl m.num_holes_gen = m.num_sl_gen "
    "m.el_order_ag = m.el_order_ag or 1";

// ROTOR_SR_ASYN and JOCH_WELLE have no default set: a set within their checks.
constexpr const char* kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.lfedivliR = 0.95 m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 82.5\n";
constexpr const char* kJochWelleSet =
    "m.JW_typeV2 = 1 m.JW_raJ2 = 100 m.JW_riJ2 = 40 m.JW_raVo2 = 85 m.JW_raVu2 = 60 "
    "m.JW_bVo2 = 8 m.JW_bVi2 = 12 m.JW_bVu2 = 6 m.JW_hVo2 = 10 m.JW_hVu2 = 8 m.JW_bSWo2 = 10 "
    "m.JW_bSWu2 = 14 m.JW_hSW2 = 10 m.JW_nodedistJW2 = 1 m.JW_tnSlotsJW2 = 8 "
    "m.JW_nSlotsgJW2 = 2 m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500 "
    "m.lfedivliR = 1\n";

std::string variables(const std::string& name) {
  if (name == "ROTOR_SR_ASYN") return std::string(kRotorSrAsynSet) + kBeyondTheSets + "\n";
  if (name == "JOCH_WELLE") return std::string(kJochWelleSet) + kBeyondTheSets + "\n";
  return default_set(name) + "\n" + kBeyondTheSets + "\n";
}

// The smallest angle of an element at its corners, in degrees.
double least_angle(int element) {
  int type = 0;
  const std::vector<int> c = model::test::corners_of(element, type);
  double least = 180.0;
  const std::size_t n = c.size();
  for (std::size_t i = 0; i < n; ++i) {
    float x0, y0, x1, y1, x2, y2;
    model::node_xy(c[(i + n - 1) % n], x0, y0);
    model::node_xy(c[i], x1, y1);
    model::node_xy(c[(i + 1) % n], x2, y2);
    const double ax = x0 - x1, ay = y0 - y1, bx = x2 - x1, by = y2 - y1;
    const double angle = std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by);
    least = std::min(least, angle * 180.0 / std::numbers::pi);
  }
  return least;
}

// The model in hand is sound: a conforming mesh, every element with an area of its own and no
// angle below one degree, and boundary conditions that define the potential.
void expect_sound_model() {
  const model::test::MeshCheck m = model::test::expect_closed_mesh();
  EXPECT_GT(m.elements, 0);
  const model::EleTable& t = model::db().ele_table;
  int without_area = 0, needles = 0;
  double least = 180.0;
  for (int k = 1; k <= t.hwm; ++k) {
    if (!t.in_use(k)) continue;
    if (!model::ele_area_sound(k, t.type[static_cast<std::size_t>(k)])) ++without_area;
    const double a = least_angle(k);
    least = std::min(least, a);
    if (a < 1.0) ++needles;
  }
  EXPECT_EQ(without_area, 0);
  EXPECT_EQ(needles, 0) << "smallest angle " << least << " degrees";
  int bc_status = 0;
  model::chk_bcond_nodes(bc_status);
  EXPECT_EQ(bc_status, 0) << "the boundary conditions do not define the potential";
}

class TemplateDefaultSet : public PreModelsFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TemplateDefaultSet, BuildsASoundMeshFromItsDefaultSet) {
  const Case& c = GetParam();
  if (c.before != nullptr) {
    ASSERT_EQ(run(variables(c.before)), "");
    ASSERT_EQ(pre_models(c.before), "");
  }
  ASSERT_EQ(run(variables(c.name)), "");
  if (c.changes != nullptr) {
    ASSERT_EQ(run(c.changes), "");
  }
  ASSERT_EQ(pre_models(c.name), "");
  if (c.chains_only) {
    ASSERT_EQ(logged("create_mesh()"), "");
  }
  if (c.zero != nullptr) {
    ASSERT_EQ(run(kZeroArc), "");
    ASSERT_EQ(logged(c.zero), "");
  }

  expect_sound_model();
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateDefaultSet, ::testing::ValuesIn(kCases), case_name);


// STATOR_6_MAGN over pole widths B1 about the default set's 60 mm (R1 18, A4 45 degrees, RP 35:
// the back meets the housing at x = 24.7 mm). A pole end beyond that builds a sound stator; a
// narrower pole, whose end lies inside the angle A4, would lay an outline that crosses itself
// and a housing twice over one arc, and a pole wider than the face circle whose flank corner
// lies beyond the pole end has no face to end on: both are refused with their own message,
// the model left as it was.
struct PoleWidth {
  float b1;                         // mm
  const char* refusal = nullptr;    // the message, or none: the stator is built
};

class Stator6MagnPoleWidth : public PreModelsFixture,
                             public ::testing::WithParamInterface<PoleWidth> {};

TEST_P(Stator6MagnPoleWidth, BuildsASoundStatorOrRefusesWithItsReason) {
  const PoleWidth& c = GetParam();
  const std::string set = variables("STATOR_6_MAGN");
  if (c.refusal == nullptr) {
    ASSERT_EQ(run(set + "m.magn_b1 = " + std::to_string(c.b1)), "");
    ASSERT_EQ(pre_models("STATOR_6_MAGN"), "");
    ASSERT_EQ(logged("create_mesh()"), "");
    ASSERT_EQ(run(kZeroArc), "");
    ASSERT_EQ(logged("zero_arc(87.5, 0, 180)"), "");
    expect_sound_model();
    return;
  }
  // The default stator first: the refused call leaves it as it was.
  ASSERT_EQ(run(set), "");
  ASSERT_EQ(pre_models("STATOR_6_MAGN"), "");
  const int nodes = model::get_numnd(), chains = model::get_numnc();
  ASSERT_GT(chains, 0);
  ASSERT_EQ(run("m.magn_b1 = " + std::to_string(c.b1)), "");
  const std::string error = pre_models("STATOR_6_MAGN");
  EXPECT_NE(error.find(std::string("ERROR: pre_models(), ") + c.refusal), std::string::npos)
      << error;
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::get_numnc(), chains);
}

std::string pole_width_name(const ::testing::TestParamInfo<PoleWidth>& info) {
  return "B1_" + std::to_string(static_cast<int>(info.param.b1 * 10.0f));
}

constexpr const char* kPoleEndInsideA4 = " Pole end inside the angle A4: B1 too narrow";
constexpr const char* kPoleTooWide = " B1/2 > R1";

INSTANTIATE_TEST_SUITE_P(
    Templates, Stator6MagnPoleWidth,
    ::testing::Values(PoleWidth{10.0f, kPoleEndInsideA4}, PoleWidth{24.0f, kPoleEndInsideA4},
                      PoleWidth{30.0f, kPoleEndInsideA4}, PoleWidth{36.0f, kPoleEndInsideA4},
                      PoleWidth{40.0f, kPoleTooWide}, PoleWidth{44.0f, kPoleEndInsideA4},
                      PoleWidth{48.0f, kPoleEndInsideA4}, PoleWidth{49.0f, kPoleEndInsideA4},
                      PoleWidth{50.0f}, PoleWidth{56.0f}, PoleWidth{60.0f}, PoleWidth{66.0f}),
    pole_width_name);

}  // namespace template_default_sets_test
}  // namespace quelm::qsl::test
