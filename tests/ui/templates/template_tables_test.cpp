// The tables that run a geometry template (the script's readers, the mask front end's rows),
// show it (the previews) and describe it (docs/templates.md) serve every name of its record,
// save the names each table leaves out for a reason; and every template name they take is a
// record's. A template added without its rows, or a row of a template without its record, is
// caught here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "base/program_state.h"
#include "model/previews/template_previews.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_records.h"
#include "qsl/macros/pre_models.h"
#include "support/test_support.h"
#include "ui/templates/dispatch_table.h"

namespace quelm::ui {
namespace template_tables_test {

bool has_reader(std::string_view name) {
  const auto table = qsl::pre_models_table();
  return std::any_of(table.begin(), table.end(),
                     [&](const qsl::PreModelsEntry& e) { return e.name == name; });
}

bool has_preview(std::string_view name) {
  const auto table = model::previews::preview_table();
  return std::any_of(table.begin(), table.end(),
                     [&](const model::previews::PreviewRow& r) { return r.name == name; });
}

bool has_row(std::string_view name, int group) {
  return find_dispatch_row(DispatchStep::Template, FixedText<15>(name), group) != nullptr;
}

TEST(TemplateTables, EveryNameOfEveryTemplateIsServedByEachTable) {
  const std::string page = quelm::test::read_file(std::string(QUELM_SOURCE_DIR) + "/docs/templates.md");
  ASSERT_FALSE(page.empty());
  // The names the script does not reach: built from their mask only.
  const std::set<std::string_view> mask_only = {"Linmot 4",     "Magnet_ebm1", "STA/ROT_4",
                                                "Stator_OFREN", "Stator_HAOFN", "ROTOR_1PM",
                                                "ROTOR_3PM",    "ROTOR_11PM",  "ROTOR_31PM"};
  struct Case {
    const char* table;
    bool (*serves)(const model::TemplatePlace& p, const std::string& page);
    std::set<std::string_view> without;
  } cases[] = {
      {"script reader", [](const model::TemplatePlace& p, const std::string&) { return has_reader(p.name); },
       mask_only},
      {"manual entry",
       [](const model::TemplatePlace& p, const std::string& text) {
         return text.find("### `" + std::string(p.name) + "`\n") != std::string::npos;
       },
       mask_only},
      // ROTOR_KL_ASYN is built by the script only.
      {"mask row", [](const model::TemplatePlace& p, const std::string&) { return has_row(p.name, p.group); },
       {"ROTOR_KL_ASYN"}},
      // The names of the data sheet's menu (group 8) show their mask without a preview.
      {"preview", [](const model::TemplatePlace& p, const std::string&) { return has_preview(p.name); },
       {"Linmot 4", "ROTOR_SR_ASYN", "JOCH_WELLE", "ROTOR_KL_ASYN", "Stator_OFRUN", "Stator_OFREN",
        "Stator_HAOFN", "ROTOR_1PM", "ROTOR_3PM", "ROTOR_11PM", "ROTOR_31PM"}},
  };
  for (const Case& c : cases) {
    for (const std::string_view name : c.without)
      EXPECT_NE(model::find_template_record(name), nullptr) << c.table << ": " << name << " is no template's";
    for (const model::TemplateRecord& r : model::template_records())
      for (const model::TemplatePlace& p : r.places)
        EXPECT_EQ(c.serves(p, page), c.without.count(p.name) == 0) << c.table << ": " << p.name;
  }
}

TEST(TemplateTables, EveryTemplateNameTheTablesTakeHasItsRecord) {
  reset_state();
  model::init_cad_param();
  model::CadParamTable& t = *state().model.cad_params;
  // Beside the templates, the template groups hold the edit macros and the data sheet.
  const std::set<std::string_view> not_templates = {"Make_Ellipse", "Displ_Stat/Rot", "rotate_angle",
                                                    "reset_angle", "undo_disp", "RZV-Daten"};
  for (const int group : {1, 2, 3, 4, 8})
    for (int entry = 1; entry <= model::kCadEntries; ++entry) {
      const std::string_view name = t.name(group, entry).text();
      if (name.empty() || not_templates.count(name) != 0) continue;
      EXPECT_TRUE(has_reader(name) || has_row(name, group) || has_preview(name)) << name << " is run by nothing";
      EXPECT_NE(model::find_template_record(name), nullptr) << name << " (" << group << ", " << entry << ")";
    }
  // A preview shows a template, save the help page of the machine dimensioning and ROTOR_7,
  // which shows the sketch of STATOR_7.
  for (const model::previews::PreviewRow& row : model::previews::preview_table()) {
    if (row.name == "pm_motor_d" || row.name == "ROTOR_7") continue;
    EXPECT_NE(model::find_template_record(row.name), nullptr) << "preview of " << row.name;
  }
}

}  // namespace template_tables_test
}  // namespace quelm::ui
