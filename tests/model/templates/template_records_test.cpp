// The records of the geometry templates: every name and place once, each routine one template's,
// and the macro catalogue holding each template's names, masks and codes at the places of its
// record.
#include "model/templates/template_records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "base/program_state.h"
#include "model/templates/cad_param_table.h"

namespace quelm::model {
namespace template_records_test {

TEST(TemplateRecords, NamesPlacesAndRoutinesAreEachOneTemplates) {
  std::set<std::string_view> names;
  std::set<std::pair<int, int>> places;
  std::set<TemplateRoutine> routines;
  for (const TemplateRecord& r : template_records()) {
    ASSERT_FALSE(r.places.empty());
    for (const TemplatePlace& p : r.places) {
      EXPECT_TRUE(names.insert(p.name).second) << p.name << " named twice";
      EXPECT_TRUE(places.insert({p.group, p.entry}).second)
          << p.name << " at a place taken (" << p.group << ", " << p.entry << ")";
      EXPECT_EQ(find_template_record(p.name), &r) << p.name;
    }
    if (r.routine != nullptr) {
      EXPECT_TRUE(routines.insert(r.routine).second) << r.name() << ": a routine of two templates";
      EXPECT_EQ(template_record(r.routine), &r) << r.name();
    }
  }
  EXPECT_EQ(find_template_record("Make_Ellipse"), nullptr) << "an edit macro is no template";
  EXPECT_EQ(template_record(nullptr), nullptr);
}

TEST(TemplateRecords, TheMacroCatalogueHoldsEveryTemplateAtItsPlaces) {
  reset_state();
  init_cad_param();
  CadParamTable& t = *state().model.cad_params;
  for (const TemplateRecord& r : template_records())
    for (const TemplatePlace& p : r.places) {
      SCOPED_TRACE(std::string(p.name));
      EXPECT_EQ(t.name(p.group, p.entry).text(), p.name);
      EXPECT_EQ(t.mask(p.group, p.entry).text(), p.mask);
      EXPECT_EQ(t.code(p.group, p.entry).text(), p.code);
      EXPECT_TRUE(is_cad_mask(p.group, p.entry)) << "the dialog of a template offers EXPORT";
    }
}

}  // namespace template_records_test
}  // namespace quelm::model
