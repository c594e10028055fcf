// The search for the value a failed build can hold, from a template's dialog set with one field
// just past a failure: the value it names, given back to the template, is one the call takes
// and builds, or the refusal says that no value tried builds it.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "model/db/db_elements.h"
#include "model/mesh_model_helpers.h"
#include "model/templates/template_bounds.h"
#include "model/templates/template_fixture.h"
#include "model/templates/template_records.h"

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
TEST_F(BoundSearch, TheValueAFailedBuildIsToldIsOneTheTemplateBuilds) {
  const struct Case {
    const char* name;
    const char* field;
    double value;
  } cases[] = {
      {"STATOR_ASYN", "m.inside_diam", 98.0},
      {"STATOR_ASYN", "m.inside_diam", 101.0},
      {"STATOR_ASYN", "m.inside_diam", 104.0},
      {"STATOR_ASYN", "m.slot_hzw", 0.011},
  };
  // "m.slot_bns = 24 mm, at most 15.04 mm" in the refusal's last words.
  const std::regex advice(
      R"((m\.\w+) = [-0-9.e]+(?: mm| degr)?, (at least|at most|below|above) ([-0-9.e]+)(?: mm| degr)?:)");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.field + " = " + std::to_string(c.value));
    const TemplateRecord* record = find_template_record(c.name);
    ASSERT_NE(record, nullptr);
    fresh();
    ASSERT_EQ(build(*record, {{c.field, c.value}}), 1);
    ASSERT_FALSE(messages.empty());
    const std::string refusal = messages.back();
    EXPECT_EQ(get_numel(), 0);
    std::smatch m;
    if (!std::regex_search(refusal, m, advice)) {
      EXPECT_NE(refusal.find("tried builds it"), std::string::npos) << refusal;
      continue;
    }
    // The bound told, given back: on the bound for "at least" and "at most", a thousandth
    // past it for a strict one.
    double bound = std::stod(m[3]);
    const std::string relation = m[2];
    const double step = 1e-3 * std::max(1.0, std::fabs(bound));
    if (relation == "below") bound -= step;
    if (relation == "above") bound += step;
    std::vector<Value> values{{m[1], bound}};
    if (m[1] != c.field) values.insert(values.begin(), {c.field, c.value});
    fresh();
    EXPECT_EQ(build(*record, values), 0)
        << refusal << " -> " << m[1] << " = " << bound << ": "
        << ::testing::PrintToString(messages);
    EXPECT_GT(test::expect_closed_mesh().elements, 0);
  }
}

}  // namespace template_bound_search_test
}  // namespace quelm::model
