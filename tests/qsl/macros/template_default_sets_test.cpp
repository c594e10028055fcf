// Every template builds a sound mesh from its default set: the set (the fixture of
// tests/fixtures/default_sets) with the variables its reader needs beyond the catalogue's lines
// runs through `pre_models`, a template that lays node chains only is then meshed by
// create_mesh, and the whole mesh is conforming, every element has an area of its own and no
// angle of an element is below one degree (mirrors and copies included).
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
#include "model/mesh_model_helpers.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_default_sets_test {

struct Case {
  const char* name;
  const char* before = nullptr;  // a part the template works on, built from its own set first
  bool chains_only = false;      // the template lays node chains: create_mesh meshes them
};

// The templates with a default set of their own.
const Case kCases[] = {
    {"STATOR_1"},          {"STATOR_2"},          {"STATOR_3"},
    {"STA/ROT_3"},         {"STATOR_4"},          {"STATOR_5"},
    {"STATOR_7"},          {"STAT/ROT_7"},        {"STATOR_BG"},
    {"STATOR_KS1"},        {"STATOR_KS2"},        {"STATOR_KS3"},
    {"STATOR_KW"},         {"STATOR_ASYN"},       {"STATOR_flswi"},
    {"STATOR3_Linear"},    {"Stator_OFRUN"},      {"Stator_S41"},
    {"STATOR_SR", nullptr, true},                 {"STATOR_6_MAGN", nullptr, true},
    {"ROTOR_1", nullptr, true},                   {"ROTOR_2"},
    {"ROTOR_3"},           {"ROTOR_4"},           {"ROTOR_5", nullptr, true},
    {"ROTOR_8"},           {"ROTOR_ASYN"},        {"ROTOR_KS2"},
    {"ROTOR_KS3"},         {"ROTOR_SR"},          {"ROT_HSM"},
    {"Rotor_FC"},          {"Rotor_FC2"},         {"HOLE_TEETH", "STATOR_3"},
    {"HOLE_GENERAL", "STATOR_3"},                 {"HOLE_MULTI", "STATOR_3"},
    {"MAGNET"},            {"MAGNET_N"},          {"MAGNET_SHELL"},
    {"Magnets_EMB", nullptr, true},               {"Magnet-Sector"},
    {"Magnet-VAC"},        {"Magnet_BG"},         {"M-Sector-Lin", "STATOR3_Linear"},
    {"Magnet in Iron"},    {"Magnet Iron 2"},     {"Magnet Iron 3"},
    {"Magnet Iron 4"},     {"Magnet Iron 5"},     {"Magnet Iron V"},
    {"Magnet+Reluct"},
};

// What the readers need beyond the default sets: curve names ("dummy": linear iron), the shaft
// conductivity, the values of the induction-machine readers and the hole counts under the
// names the hole readers read.
constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy' m.mcvkey_mshaft = 'dummy' m.cond_shaft = 0 "
    "m.mcvNameYoke = 'dummy' m.mcvNameTeeth = 'dummy' m.muerCase = 1 m.muerKeil = 1 "
    "m.lfedivliS = 1 m.tot_num_holes = m.tot_num_sl m.num_holes_gen = m.num_sl_gen "
    "m.el_order_ag = m.el_order_ag or 1";

std::string variables(const std::string& name) {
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

class TemplateDefaultSet : public PreModelsFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TemplateDefaultSet, BuildsASoundMeshFromItsDefaultSet) {
  const Case& c = GetParam();
  if (c.before != nullptr) {
    ASSERT_EQ(run(variables(c.before)), "");
    ASSERT_EQ(pre_models(c.before), "");
  }
  ASSERT_EQ(run(variables(c.name)), "");
  ASSERT_EQ(pre_models(c.name), "");
  if (c.chains_only) {
    ASSERT_EQ(logged("create_mesh()"), "");
  }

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
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string s = info.param.name;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateDefaultSet, ::testing::ValuesIn(kCases), case_name);

}  // namespace template_default_sets_test
}  // namespace quelm::qsl::test
