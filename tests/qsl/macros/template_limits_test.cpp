// Runaway template values: a length beyond the model's extent, a count beyond what the model
// holds, the nodes of a chain beyond one chain, and a value that is no finite number are
// refused at once with the variable's name, before anything of the part is laid (such values
// grew the model's tables to gigabytes in seconds).
#include <gtest/gtest.h>

#include <string>

#include "model/db/model_db.h"
#include "qsl/macros/pre_models_fixture.h"

namespace quelm::qsl::test {
namespace template_limits_test {
namespace {

// The variables the readers need beyond a macro's default set: no curve file, the hole counts
// under the names the hole readers read.
constexpr const char* kExtras =
    "m.mcvkey_yoke = 'dummy'\n"
    "m.tot_num_holes = m.tot_num_sl\nm.num_holes_gen = m.num_sl_gen\n"
    "m.el_order_ag = m.el_order_ag or 1\n";

struct Counts {
  int nodes = 0, elements = 0, chains = 0;
  bool operator==(const Counts&) const = default;
};

Counts counts() {
  const model::ModelDb& d = model::db();
  return {d.db_counters[model::NUMND], d.db_counters[model::NUMEL], d.db_counters[model::NUMNC]};
}

using TemplateLimits = PreModelsFixture;

TEST_F(TemplateLimits, RunawayValuesAreRefusedWithTheVariablesName) {
  struct Case {
    const char* macro;
    const char* before;  // a part the macro works on
    const char* setting;
    const char* error;
  };
  const Case cases[] = {
      // Lengths beyond the model's extent (100 m).
      {"STATOR_2", nullptr, "m.airgap = 1e30",
       "pre_models(), m.airgap = 1e+30 mm lies beyond the model's extent (100000 mm)"},
      {"STATOR_3", nullptr, "m.yoke_diam = 1e30",
       "pre_models(), m.yoke_diam = 1e+30 mm lies beyond the model's extent (100000 mm)"},
      {"ROTOR_4", nullptr, "m.slot_h1 = -1e30",
       "pre_models(), m.slot_h1 = -1e+30 mm lies beyond the model's extent (100000 mm)"},
      {"Rotor_FC", nullptr, "m.iron_b = 2e5",
       "pre_models(), m.iron_b = 200000 mm lies beyond the model's extent (100000 mm)"},
      {"STATOR_SR", nullptr, "m.slot_bottom_r = 1e30",
       "pre_models(), m.slot_bottom_r = 1e+30 mm lies beyond the model's extent (100000 mm)"},
      {"HOLE_GENERAL", "STATOR_3", "m.hole_circle = 1e30",
       "pre_models(), m.hole_circle = 1e+30 mm lies beyond the model's extent (100000 mm)"},
      {"M-Sector-Lin", "STATOR3_Linear", "m.magn_height = 1e30",
       "pre_models(), m.magn_height = 1e+30 mm lies beyond the model's extent (100000 mm)"},
      // Counts beyond the nodes the model holds, nodes beyond one chain.
      {"STATOR_3", nullptr, "m.num_sl_gen = 1e9",
       "pre_models(), m.num_sl_gen = 1e+09 is more than the model holds (80000 nodes)"},
      {"STATOR_2", nullptr, "m.tot_num_sl = 1e30",
       "pre_models(), m.tot_num_sl = 1e+30 is more than the model holds (80000 nodes)"},
      {"STATOR_2", nullptr, "m.num_layer = -1e6",
       "pre_models(), m.num_layer = -1e+06 is more than the model holds (80000 nodes)"},
      {"HOLE_GENERAL", "STATOR_3", "m.num_nodes = 1000",
       "pre_models(), m.num_nodes = 1000 is more than one node chain holds (499 nodes)"},
      // Relative node distances beyond any mesh of the part (the template's own is 1).
      {"STATOR_3", nullptr, "m.nodedist = 1e30",
       "pre_models(), m.nodedist = 1e+30 is no relative node distance (its magnitude is at most "
       "100, 1 the template's own)"},
      {"STATOR_3", nullptr, "m.nodedist = -101",
       "pre_models(), m.nodedist = -101 is no relative node distance (its magnitude is at most "
       "100, 1 the template's own)"},
      {"Magnet-Sector", nullptr, "m.nodedist = 1e30",
       "pre_models(), m.nodedist = 1e+30 is no relative node distance (its magnitude is at most "
       "100, 1 the template's own)"},
      {"ROTOR_4", nullptr, "m.nodedist = 500",
       "pre_models(), m.nodedist = 500 is no relative node distance (its magnitude is at most "
       "100, 1 the template's own)"},
      // Values that are no finite number, or none a 4-byte real holds.
      {"STATOR_2", nullptr, "m.airgap = 0/0", "Parameter \"m.airgap\" = nan is not a finite number"},
      {"STATOR_3", nullptr, "m.inside_diam = 1/0",
       "Parameter \"m.inside_diam\" = inf is not a finite number"},
      {"STATOR_3", nullptr, "m.tot_num_sl = -1/0",
       "Parameter \"m.tot_num_sl\" = -inf is not a finite number"},
      {"STATOR_4", nullptr, "m.slot_height = 1e39",
       "Parameter \"m.slot_height\" = 1e+39 lies beyond the range of a 4-byte real"},
      {"Magnet-Sector", nullptr, "m.magn_perm = 0/0",
       "Parameter \"m.magn_perm\" = nan is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + ": " + c.setting);
    ASSERT_EQ(run("close_model() new_model_force('t', 'limits')"), "") << log();
    if (c.before != nullptr) {
      ASSERT_EQ(run(default_set(c.before) + kExtras), "");
      ASSERT_EQ(pre_models(c.before), "");
    }
    ASSERT_EQ(run(default_set(c.macro) + kExtras + c.setting), "");
    const Counts model = counts();
    const std::string error = pre_models(c.macro);
    EXPECT_NE(error.find(std::string("ERROR: ") + c.error), std::string::npos) << error;
    EXPECT_EQ(counts(), model);
  }
}

TEST_F(TemplateLimits, ValuesWithinTheLimitsBuildThePart) {
  // The largest chain of a hole and a length given in the unit the template reads; the
  // coarsest relative node distance, its sign starting the slot generator's sector at a slot.
  // The holes lie in the stator's yoke (r 55 to 65 mm; the default circle of 100 mm is outside
  // the part), between the sector's edges.
  ASSERT_EQ(run(default_set("STATOR_3") + kExtras + "m.nodedist = -100"), "");
  ASSERT_EQ(pre_models("STATOR_3"), "");
  ASSERT_EQ(run(default_set("HOLE_GENERAL") + kExtras +
                "m.num_nodes = 499 m.hole_circle = 57 m.hole_rad1 = 1.5 m.hole_rad2 = 1.5 "
                "m.hole_b1 = 0 m.hole_b2 = 0 m.hole_r_dist = 4 m.tot_num_holes = 12 "
                "m.num_holes_gen = 3 m.zeroangl = 15"),
            "");
  EXPECT_EQ(pre_models("HOLE_GENERAL"), "");
  EXPECT_GT(counts().elements, 0);
}

}  // namespace
}  // namespace template_limits_test
}  // namespace quelm::qsl::test
