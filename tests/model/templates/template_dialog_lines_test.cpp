// A template's dialog lines are its fields': each field's line names the field and labels its
// place in par, the catalogue shows that very line under every name of the template, and every
// catalogue entry is one template's or none's.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "base/text_helpers.h"
#include "model/templates/param_text_catalogue.h"
#include "model/templates/template_records.h"

namespace quelm::model::template_dialog_lines_test {
namespace {

// The script variable a line ends in ("m.yoke_diam"); empty when it ends in none.
std::string_view variable_of(std::string_view line) {
  line = trimmed(line);
  const std::size_t blank = line.rfind(' ');
  const std::string_view last = blank == std::string_view::npos ? line : line.substr(blank + 1);
  return last.starts_with("m.") ? last : std::string_view{};
}

// The unit in the last brackets of a line ("mm" of "… [mm] m.slot_h1"); empty when none.
std::string_view unit_of(std::string_view line) {
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return {};
  const std::size_t open = line.rfind('[', close);
  return open == std::string_view::npos ? std::string_view{}
                                        : trimmed(line.substr(open + 1, close - open - 1));
}

const CatalogueEntry* entry_named(std::string_view name) {
  for (const CatalogueEntry& e : param_text_catalogue())
    for (const char* n : e.names)
      if (n != nullptr && name == n) return &e;
  return nullptr;
}

const CatalogueLine* line_numbered(const CatalogueEntry& e, int number) {
  for (const CatalogueLine& l : e.lines)
    if (l.number == number) return &l;
  return nullptr;
}

TEST(TemplateDialogLines, EveryFieldLineNamesItsFieldAtItsPlaceUnderEveryName) {
  int lines = 0;
  for (const TemplateRecord& r : template_records()) {
    for (const TemplateField& f : r.fields) {
      if (f.line == nullptr) continue;
      ++lines;
      SCOPED_TRACE(std::string(r.name()) + " " + std::string(f.name));
      // A line labels par(k): the field it names is read into par(k).
      EXPECT_EQ(f.place, FieldPlace::Par);
      const std::string_view named = variable_of(f.line);
      EXPECT_TRUE(named == f.name || (!f.alias.empty() && named == f.alias)) << f.line;
      for (const TemplatePlace& p : r.places) {
        const CatalogueEntry* e = entry_named(p.name);
        ASSERT_NE(e, nullptr) << p.name;
        const CatalogueLine* l = line_numbered(*e, f.index);
        ASSERT_NE(l, nullptr) << p.name << " line " << f.index;
        EXPECT_EQ(l->text, f.line) << p.name << ": the line is not the field's own";
      }
    }
  }
  EXPECT_GT(lines, 600);
}

// A line of a template's entry that names a field at the field's place is that field's line,
// not a second copy of it among the template's other lines.
TEST(TemplateDialogLines, NoTemplateLineRepeatsAFieldsLine) {
  for (const CatalogueEntry& e : param_text_catalogue()) {
    const TemplateRecord* r = find_template_record(e.names[0]);
    if (r == nullptr) continue;
    for (const CatalogueLine& l : e.lines) {
      const TemplateField* f = find_field(r->fields, variable_of(l.text));
      if (f == nullptr || f->place != FieldPlace::Par || f->index != l.number) continue;
      EXPECT_EQ(l.text, f->line) << e.names[0] << " line " << l.number;
    }
  }
}

// The names of an entry are one template's (the record's, in the record's order) or no
// template's: the data sheets, calculations, machines, windings and the parts no record
// describes.
TEST(TemplateDialogLines, EveryCatalogueEntryIsOneTemplatesOrNone) {
  std::set<const TemplateRecord*> templates;
  for (const CatalogueEntry& e : param_text_catalogue()) {
    SCOPED_TRACE(e.names[0]);
    const TemplateRecord* r = find_template_record(e.names[0]);
    if (r != nullptr) templates.insert(r);
    for (const char* n : e.names) {
      if (n == nullptr) continue;
      EXPECT_EQ(find_template_record(n), r) << n;
    }
  }
  // Every template has its entry.
  for (const TemplateRecord& r : template_records()) {
    EXPECT_TRUE(templates.contains(&r)) << r.name();
  }
}

// A field in millimetres has a line in [mm], and a line in [mm] labels a field in millimetres,
// but for the lines whose unit the fields note as other than theirs.
TEST(TemplateDialogLines, FieldAndLineAgreeOnMillimetres) {
  struct Case {
    std::string_view template_name, field;
  } kOthers[] = {
      {"STATOR_SR", "m.tooth_bes"},  // [Deg]
      {"ROTOR_SR", "m.rotpolarc"},   // [%]
      {"ROTOR_5", "m.slot_b_ang"},   // [mm/Grad]
      {"Linmot 4", "m.magn_width"},  // [%] or [mm] by its sign
  };
  auto noted = [&](std::string_view t, std::string_view f) {
    for (const Case& c : kOthers)
      if (c.template_name == t && c.field == f) return true;
    return false;
  };
  for (const TemplateRecord& r : template_records())
    for (const TemplateField& f : r.fields) {
      if (f.line == nullptr) continue;
      const bool mm_field = f.unit == TplUnit::mm;
      const bool mm_line = unit_of(f.line) == "mm";
      EXPECT_EQ(mm_field != mm_line, noted(r.name(), f.name)) << r.name() << " " << f.line;
    }
}

}  // namespace
}  // namespace quelm::model::template_dialog_lines_test
