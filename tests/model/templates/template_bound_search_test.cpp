// The search for the value a failed build can hold, from a template's dialog set with one field
// just past a failure: the value it names, given back to the template, is one the call takes
// and builds, or the refusal says that no value tried builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"

namespace quelm::model {
namespace template_bound_search_test {

class BoundSearch : public test::TemplateFixture {
 protected:
  struct Value {
    std::string field;
    double value;
  };
  // The template's dialog set (its fields' starting values) with the values given set.
  int build(const TemplateRecord& record, const std::vector<Value>& values) {
    auto [par, gpar, ipar] = test::tpl_dialog_set(record);
    for (const Value& v : values) {
      const TemplateField* f = record.field(v.field);
      if (f == nullptr) {
        ADD_FAILURE() << "no field " << v.field;
        return -1;
      }
      const auto k = static_cast<std::size_t>(f->index - 1);
      if (f->place == FieldPlace::Par) par.at(k) = static_cast<float>(v.value);
      if (f->place == FieldPlace::Gpar) gpar.at(k) = static_cast<float>(v.value);
      if (f->place == FieldPlace::Ipar) ipar.at(k) = static_cast<std::int32_t>(std::lround(v.value));
    }
    int ierr = -5;
    run_template(record.routine, par, gpar, ipar, ierr);
    return ierr;
  }
};

// STATOR_ASYN from its dialog set (24 slots, bore 220 mm) with a bore of 98 to 104 mm fails its
// mesh: the teeth are too thin. Before, the search named more slots ("m.tot_num_sl = 24, at
// least 28" for 98 mm), which narrow the pitch further, and which the call refuses before it
// builds anything (" STATOR_ASYN: The slots and teeth do not fit the bore's circumference:
// m.inside_diam = 98 mm, at least 117.13 mm "); with an intermediate layer of 0.011 mm it named
// 59 slots, refused at the bore of 220 mm ("at least 265.44 mm").
// The templates whose failed build is told a bound of their outline (where the slot's key points
// can be laid) with a field driven past it: the outline's edge is no value the part builds at
// (a yoke of hundredths behind the slot, walls of no length fail their mesh). Before, STATOR_7
// with a slot height of 100 mm was told "at most 99.99 mm" (its bound 100 mm, the yoke's), and
// 99.99 failed again, told 99.95; at 56 mm on a yoke of 360 mm "at most 54.99 mm"; at 40 mm "at
// least 44.55 mm", which failed again naming m.tot_num_sl; ROTOR_3 with a slot height of 8 mm
// "at most 7.5 mm" (then 7.48), at m.rotor_rad 20.8 mm "at most 4.88 mm" (then "m.tot_num_sl =
// 18, at least 23"), at 18 mm "at most 2.66 mm" (then 22 slots), where no slot height of 18
// slots builds; STATOR_1 with teeth of 7 mm on a bore of 10.78 mm "at most 4.39 mm" (then
// 4.36). STATOR_3 and the yoke of STATOR_1 keep values they built already.
// A part whose build leaves its mesh short of its outline named no field: STATOR_7 with an
// air-gap diameter of 50 mm was refused " STATOR_7: 38446.1 mm2 meshed of the 39269.9 mm2 of its
// outline (97 %); part not built "; its teeth do not fit the pitch on that circle.
// A bound checked before the build was told at a value whose build failed again on another
// field: STATOR_3 with 24 slots and teeth of 12 mm "m.inside_diam = 70 mm, at least 83.15 mm"
// (then "m.tooth_width = 12 mm, at most 10.93 mm"; no bore up to the one the slot height leaves
// holds those teeth), STATOR_1 with teeth of 7 mm "m.inside_rad = 10 mm, at least 10.78 mm"
// (then "m.tooth_width = 7 mm, at most 4.36 mm"): both fields are told now, and built together.
TEST_F(BoundSearch, TheValueAFailedBuildIsToldIsOneTheTemplateBuilds) {
  const struct Case {
    const char* name;
    std::vector<Value> given;
    // The builds the search of the refusal makes at most: each set of values once. Before, the
    // given values were built again for every bound looked at after the failure, and the value
    // a bisection found again when it was told (STATOR_ASYN at 98 mm 25, ROTOR_3 at 18 mm 31,
    // STATOR_3 at 12 slots 15, at 24 slots 32), and a bisection went on past the shown digits.
    std::int64_t most_builds = 48;
  } cases[] = {
      {"STATOR_ASYN", {{"m.inside_diam", 98.0}}, 24},
      {"STATOR_ASYN", {{"m.inside_diam", 101.0}}},
      {"STATOR_ASYN", {{"m.inside_diam", 104.0}}},
      {"STATOR_ASYN", {{"m.slot_hzw", 0.011}}},
      {"STATOR_7", {{"m.slot_height", 100.0}}},
      {"STATOR_7", {{"m.yoke_diam", 360.0}, {"m.slot_height", 56.0}}},
      {"STATOR_7", {{"m.slot_height", 40.0}}},
      {"ROTOR_3", {{"m.slot_height", 8.0}}},
      {"ROTOR_3", {{"m.rotor_rad", 20.8}}},
      {"ROTOR_3", {{"m.rotor_rad", 18.0}}, 29},
      {"STATOR_1", {{"m.slot_rf1", 19.9}}},
      {"STATOR_1", {{"m.tooth_width", 7.0}, {"m.inside_rad", 10.78}}},
      {"STATOR_3", {{"m.tot_num_sl", 12.0}, {"m.num_sl_gen", 12.0}, {"m.tooth_width", 20.0}}, 13},
      {"STATOR_7", {{"m.gap_diam", 50.0}}},
      {"STATOR_3", {{"m.tot_num_sl", 24.0}, {"m.num_sl_gen", 24.0}, {"m.tooth_width", 12.0}}, 30},
      {"STATOR_1", {{"m.tooth_width", 7.0}}},
      // Teeth of 12 mm, 36 slots, a yoke of 150 mm: no bore that holds the teeth leaves the
      // slot its height. The pair told at the two bounds' edges ("m.inside_diam = 70 mm, at
      // least 129.17 mm with m.slot_height = 20 mm, below 10.41 mm") left no opening and no
      // yoke; no pair inside them holds the teeth either: the tooth width is told with them.
      {"STATOR_3",
       {{"m.yoke_diam", 150.0}, {"m.tot_num_sl", 36.0}, {"m.num_sl_gen", 3.0}, {"m.tooth_width", 12.0}}},
  };
  // "m.slot_bns = 24 mm, at most 15.04 mm" in the refusal's last words (before the words of
  // its rule, or at its end after the template's own words), or each of two told together
  // ("m.inside_rad = 10 mm, at least 10.78 mm with m.tooth_width = 7 mm, at most 4.36 mm"),
  // or each of three ("... with m.slot_height = 20 mm, at most 6.57 mm and m.tooth_width = ...").
  const std::regex advice(
      R"((m\.\w+) = [-0-9.e]+(?: mm| degr)?, (at least|at most|below|above) ([-0-9.e]+)(?: mm| degr)?(?::| *$| with | and ))");
  for (const Case& c : cases) {
    std::string given = c.name;
    for (const Value& v : c.given) given += " " + v.field + " = " + std::to_string(v.value);
    SCOPED_TRACE(given);
    const TemplateRecord* record = find_template_record(c.name);
    ASSERT_NE(record, nullptr);
    fresh();
    const std::int64_t builds_before = state().model.templates->trial_builds_made;
    ASSERT_EQ(build(*record, c.given), 1);
    EXPECT_LE(state().model.templates->trial_builds_made - builds_before, c.most_builds);
    ASSERT_FALSE(messages.empty());
    const std::string refusal = messages.back();
    EXPECT_EQ(get_numel(), 0);
    std::vector<Value> values = c.given;
    std::string told;
    for (auto it = std::sregex_iterator(refusal.begin(), refusal.end(), advice);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      // The bound told, given back: on the bound for "at least" and "at most", a thousandth
      // past it for a strict one.
      double bound = std::stod(m[3]);
      const std::string relation = m[2];
      const double step = 1e-3 * std::max(1.0, std::fabs(bound));
      if (relation == "below") bound -= step;
      if (relation == "above") bound += step;
      values.push_back({m[1], bound});
      told += " " + std::string(m[1]) + " = " + std::to_string(bound);
    }
    if (told.empty()) {
      EXPECT_NE(refusal.find("tried builds it"), std::string::npos) << refusal;
      continue;
    }
    fresh();
    EXPECT_EQ(build(*record, values), 0)
        << refusal << " ->" << told << ": " << ::testing::PrintToString(messages);
    EXPECT_GT(test::expect_closed_mesh().elements, 0);
  }
}

}  // namespace template_bound_search_test
}  // namespace quelm::model
