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
#include "model/templates/template_bounds.h"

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

// The fields of a template are its one description: each name once, each place of the argument
// record taken by one field, within the record's length; and every bound and correction of the
// template names one of its fields, at that field's place and in its unit (or in the other
// unit the field declares its routine reads it in).
TEST(TemplateRecords, FieldsAreOnePlaceEachAndTheBoundsNameThem) {
  for (const quelm::model::TemplateRecord& r : quelm::model::template_records()) {
    if (r.fields.empty()) continue;
    SCOPED_TRACE(std::string(r.name()));
    std::set<std::string_view> names;
    std::set<std::pair<int, int>> places;
    for (const quelm::model::TemplateField& f : r.fields) {
      EXPECT_TRUE(names.insert(f.name).second) << f.name;
      using quelm::model::FieldPlace;
      const int limit = f.place == FieldPlace::Par ? 30 : 10;
      if (f.place == FieldPlace::Par || f.place == FieldPlace::Gpar ||
          f.place == FieldPlace::Ipar) {
        EXPECT_TRUE(f.index >= 1 && f.index <= limit) << f.name;
        EXPECT_TRUE(places.insert({static_cast<int>(f.place), f.index}).second) << f.name;
      }
      // A real count rounded into ipar takes that place too.
      if (f.counted != 0) {
        EXPECT_TRUE(f.counted >= 1 && f.counted <= 10) << f.name;
        EXPECT_TRUE(places.insert({static_cast<int>(FieldPlace::Ipar), f.counted}).second)
            << f.name;
      }
    }
    const quelm::model::TemplateBounds* bounds = quelm::model::template_bounds(r.routine);
    if (bounds == nullptr) continue;
    auto expect_field = [&](const quelm::model::TplField& b) {
      const quelm::model::TemplateField* f = quelm::model::find_field(r.fields, b.name);
      ASSERT_NE(f, nullptr) << b.name;
      // A field its routine reads in another unit too is bound in either.
      if (f->read_also_as != quelm::model::TplUnit::none && b.unit == f->read_also_as)
        EXPECT_EQ(b, quelm::model::tpl_field_read_as(r.fields, b.name, f->read_also_as))
            << b.name;
      else
        EXPECT_EQ(b, quelm::model::tpl_field(r.fields, b.name)) << b.name;
    };
    for (const quelm::model::TplBound& b : bounds->bounds) expect_field(b.field);
    for (const quelm::model::TplCorrection& c : bounds->corrections) expect_field(c.field);
    if (!bounds->node_distance.name.empty()) expect_field(bounds->node_distance);
  }
}
