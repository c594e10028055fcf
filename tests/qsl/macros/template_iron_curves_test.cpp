// The iron of the parts built by name: a curve name "dummy", or one whose file is not found,
// gives linear iron; the name of a curve file that is there gives that curve. A stator of linear
// iron has no field sources, and a magnet machine of linear iron solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_curves.h"
#include "model/db/model_db.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_iron_curves_test {

using model::db;

// Every curve variable of the readers under test, named alike, and what the readers need
// beyond the default sets (the shaft conductivity, the induction-machine values, the band
// order).
std::string curves(const std::string& name) {
  const std::string q = " = '" + name + "' ";
  return " m.mcvkey_yoke" + q + "m.mcvkey_mshaft" + q + "m.mcvkey_wedge" + q + "m.mcvNameYoke" +
         q + "m.mcvNameTeeth" + q +
         "m.cond_shaft = 0 m.muerCase = 1 m.muerKeil = 1 m.lfedivliS = 1 "
         "m.el_order_ag = m.el_order_ag or 1 ";
}

// ROTOR_SR_ASYN has no default set.
constexpr const char* kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.lfedivliR = 0.95 m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 82.5 ";

std::set<int> superelements() {
  std::set<int> keys;
  const auto& se = db().se_table;
  for (int k = 1; k < static_cast<int>(se.mcv_typ.size()); ++k)
    if (se.in_use(k)) keys.insert(k);
  return keys;
}

// The curve keys of the superelements that are not among `before`: key -> count.
std::map<int, int> added_curve_keys(const std::set<int>& before) {
  std::map<int, int> keys;
  for (int k : superelements())
    if (!before.contains(k)) ++keys[db().se_table.mcv_typ[static_cast<std::size_t>(k)]];
  return keys;
}

// The key of the curve attached from the file of that stem (0: none).
int curve_key_of(const std::string& stem) {
  std::vector<std::int32_t> keys;
  model::get_mc_keys(keys);
  for (std::int32_t k : keys) {
    int key = k;
    std::string name, name2, text;
    model::read_mc(model::kByKey, key, name, name2, text);
    if (name.find(stem) != std::string::npos) return key;
  }
  return 0;
}

// A part built by name, from its default set or its own variables.
struct Part {
  const char* name;
  std::string set;
  bool missing = false;          // also a curve name whose file is not there
  const char* before = nullptr;  // a part the template needs, built first with the same curve
};

Part by_default(const char* name, bool missing = false) {
  return {name, default_set(name), missing};
}

class TemplateIronCurves : public PreModelsFixture {
 protected:
  void SetUp() override {
    PreModelsFixture::SetUp();
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  // A part by name from its variables; "" when it was built, else the log of the failure.
  std::string build(const std::string& name, const std::string& variables) {
    const std::string e = logged(variables);
    return e.empty() ? pre_models(name) : e;
  }
  // Each part in a new model with every curve name "dummy", then "M330" (a file that is there)
  // and, where asked, "NOSUCH": the superelements it adds are linear, then of that curve.
  void check_parts(const std::vector<Part>& parts) {
    for (const Part& p : parts) {
      std::vector<std::string> names = {"dummy", "M330"};
      if (p.missing) names.push_back("NOSUCH");
      for (const std::string& curve : names) {
        SCOPED_TRACE(std::string(p.name) + " with " + curve);
        ASSERT_EQ(run("close_model() new_model_force('t', 'iron')"), "");
        if (p.before != nullptr) {
          ASSERT_EQ(build(p.before, default_set(p.before) + curves(curve)), "");
        }
        const std::set<int> before = superelements();
        ASSERT_EQ(build(p.name, p.set + curves(curve)), "");
        const std::map<int, int> keys = added_curve_keys(before);
        ASSERT_FALSE(keys.empty()) << "no superelement built";
        if (curve != "M330") {
          EXPECT_EQ(keys.size(), 1u);
          EXPECT_TRUE(keys.contains(0));
          continue;
        }
        const int m330 = curve_key_of("M330");
        ASSERT_GT(m330, 0);
        EXPECT_TRUE(keys.contains(m330));
        for (const auto& [key, count] : keys) {
          EXPECT_TRUE(key == 0 || key == m330) << "curve key " << key << " on " << count;
        }
      }
    }
  }
};

// The general slot generator and the templates that convert their dimensions for it; the
// two-layer slot generator with its wedge.
TEST_F(TemplateIronCurves, TheSlotTemplatesGiveTheIronTheCurveNamed) {
  check_parts({by_default("STATOR_3", true), by_default("STATOR_1"), by_default("STATOR_KS1"),
               by_default("ROTOR_3"), by_default("ROTOR_KS2"), by_default("STATOR_4")});
}

// The templates that take the iron curve of the control words.
TEST_F(TemplateIronCurves, TheControlWordTemplatesGiveTheIronTheCurveNamed) {
  check_parts({by_default("STATOR3_Linear"), by_default("Rotor_FC", true),
               by_default("Rotor_FC2"), by_default("ROTOR_ASYN"), by_default("MAGNET_N"),
               {"M-Sector-Lin", default_set("M-Sector-Lin"), false, "STATOR3_Linear"}});
}

// The induction-machine parts with their own curve names; the magnet sector with its shaft.
TEST_F(TemplateIronCurves, TheInductionPartsAndTheMagnetSectorGiveTheIronTheCurveNamed) {
  check_parts({by_default("STATOR_ASYN", true), {"ROTOR_SR_ASYN", kRotorSrAsynSet, true},
               by_default("Magnet-Sector", true)});
}

// The two readers that read no curve name give their part the iron curve an earlier part's
// reader looked up: in a model without one, linear iron.
TEST_F(TemplateIronCurves, APartWithoutACurveNameInANewModelIsLinear) {
  for (const char* name : {"ROTOR_SR", "STATOR_flswi"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run("close_model() new_model_force('t', 'iron')"), "");
    ASSERT_EQ(build(name, default_set(name)), "");
    const std::map<int, int> keys = added_curve_keys({});
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_TRUE(keys.contains(0));
  }
}

// A rotor named "dummy" inside a stator of B(H) iron is linear, its shaft and its wedges too:
// no key the stator's reader left is taken over.
TEST_F(TemplateIronCurves, ADummyRotorInAStatorOfCurveIronIsLinear) {
  struct Case {
    const char* stator;
    const char* rotor;
  };
  for (const Case& c : {Case{"STATOR_3", "Magnet-Sector"}, Case{"STATOR_3", "ROTOR_3"},
                        Case{"STATOR_4", "ROTOR_2"}}) {
    SCOPED_TRACE(std::string(c.stator) + " and " + c.rotor);
    ASSERT_EQ(run("close_model() new_model_force('t', 'iron')"), "");
    ASSERT_EQ(build(c.stator, default_set(c.stator) + curves("M330")), "");
    const int m330 = curve_key_of("M330");
    ASSERT_GT(m330, 0);
    ASSERT_TRUE(added_curve_keys({}).contains(m330));
    const std::set<int> before = superelements();
    ASSERT_EQ(build(c.rotor, default_set(c.rotor) + curves("dummy") + "m.mcvkey_mshaft = 'M330'"),
              "");
    const std::map<int, int> rotor = added_curve_keys(before);
    ASSERT_FALSE(rotor.empty());
    EXPECT_EQ(rotor.size(), 1u);
    EXPECT_TRUE(rotor.contains(0));
    EXPECT_EQ(state().model.tpl_params->mcvkey_mshaft, 0);
  }
}

// A stator of linear iron alone: nothing drives a field.
TEST_F(TemplateIronCurves, AStatorOfLinearIronHasNoFieldSources) {
  for (const std::string curve : {"dummy", "NOSUCH"}) {
    SCOPED_TRACE(curve);
    ASSERT_EQ(run("close_model() new_model_force('t', 'iron')"), "");
    ASSERT_EQ(build("STATOR_3", default_set("STATOR_3") + " m.mcvkey_yoke = '" + curve + "'"), "");
    const std::string solved = logged("calc_field_single()");
    EXPECT_NE(solved.find("Model has no field sources"), std::string::npos) << solved;
  }
}

// The magnet machine from templates with linear iron: stator, magnet rotor, winding, joined;
// the single solution runs, the iron at a relative permeability of 1000, and the magnets drive
// a field.
TEST_F(TemplateIronCurves, AMagnetMachineOfLinearIronSolves) {
  ASSERT_EQ(build("STATOR_3", default_set("STATOR_3") + curves("dummy")), "");
  ASSERT_EQ(build("Magnet-Sector", default_set("Magnet-Sector") + curves("dummy")), "");
  ASSERT_EQ(build("Gen_winding",
                  "m.tot_num_slot = 12 m.num_poles = 4 m.num_phases = 3 m.num_layers = 1 "
                  "m.num_wires = 10 m.current = 0 m.coil_span = 3 m.num_slots = 3 "
                  "m.mat_type = 1 m.wind_type = 1 m.win_asym = 1 m.wdg_location = 1 "
                  "m.curr_inp = 0 m.dq_offset = 0"),
            "");
  ASSERT_EQ(pre_models("connect_models"), "");
  ASSERT_EQ(logged("calc_field_single()"), "");

  const auto& ele = db().ele_table;
  std::set<float> reluctivities;
  double vp_max = 0.0;
  for (int e = 1; e < static_cast<int>(ele.reluc_1.size()); ++e)
    if (ele.in_use(e)) reluctivities.insert(ele.reluc_1[static_cast<std::size_t>(e)]);
  for (float vp : db().nod_table.vp_re) vp_max = std::max(vp_max, std::abs(double{vp}));
  EXPECT_TRUE(reluctivities.contains(1.0f / 1000.0f));
  for (float nu : reluctivities) {
    EXPECT_TRUE(nu == 1.0f / 1000.0f || nu == 1.0f || std::abs(nu * 1.05f - 1.0f) < 1e-5f) << nu;
  }
  EXPECT_GT(vp_max, 1e-4);
}

}  // namespace template_iron_curves_test
}  // namespace quelm::qsl::test
