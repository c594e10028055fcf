// A template's exported script read back by its script reader: the dialog's set stored in the
// macro tables as the dialog stores it, the script exported, its assignments run and the
// template's reader called on them. Every par, gpar and ipar place the reader fills from a
// field must hold the value the dialog stored there, so that the script builds the machine the
// dialog shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_records.h"
#include "model/templates/template_state.h"
#include "model/templates/tpl_param_rec.h"
#include "qsl/macros/pre_models.h"
#include "qsl/macros/pre_models_fixture.h"
#include "support/test_support.h"
#include "ui/templates/cad_defaults/cad_fetch_blocks.h"
#include "ui/templates/cad_param_fetch.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/script_export.h"

namespace quelm::ui::script_export_readback_test {
namespace {

using model::FieldPlace;

// The reader that pre_models runs for the name; null for a name built from its mask only.
qsl::MacroRun reader_of(std::string_view name) {
  for (const qsl::PreModelsEntry& p : qsl::pre_models_table())
    if (trimmed(p.name) == name) return p.run;
  return nullptr;
}

// The templates whose dialog has a default set built from the template's fields and that a
// script builds through pre_models, the yoke with shaft, whose dialog starts from no set, and
// the cage rotor, which has no dialog (for these two the stored values are their own).
std::vector<std::string> templates_checked() {
  std::vector<std::string> names;
  for (auto blocks : {cad_defaults::rotor_blocks(), cad_defaults::stator_blocks(),
                      cad_defaults::magnet_blocks(), cad_defaults::calc_blocks(),
                      cad_defaults::machine_blocks()})
    for (const cad_defaults::FetchBlock& b : blocks) {
      if (b.fields().empty()) continue;
      // The template's names whose dialog takes the block's set.
      for (const model::TemplatePlace& p : model::find_template_record(b.template_name)->places)
        if (b.matches(p.name) && reader_of(p.name) != nullptr) names.emplace_back(p.name);
    }
  names.emplace_back("JOCH_WELLE");
  names.emplace_back("ROTOR_KL_ASYN");
  return names;
}

// The templates whose exported script does not read back yet, and why.
struct Left {
  const char* name;
  const char* why;
};
constexpr Left kLeft[] = {
    {"Stator_OFRUN",
     "its own place is in group 8, whose macros the export writes as a heading only: no "
     "parameter line and no pre_models call (its group 1 name Stator_S41 reads back)"},
};

// The templates whose dialog lines do not label the places their reader fills: the induction
// rotor slot (the stator's mask: m.yoke_diam for the outer diameter, the layers, node distance
// and air gap at 13 to 15), the yoke with shaft (line k labels par(k-1), line 13 names a
// variable cut at 53 characters) and the universal rotor (its variables begin at column 33).
constexpr std::string_view kInReaderTerms[] = {"ROTOR_SR_ASYN", "JOCH_WELLE", "ROTOR_1"};

model::CadParamTable& tables() { return *state().model.cad_params; }

class ExportedScriptReadBack : public qsl::test::PreModelsFixture,
                               public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    PreModelsFixture::SetUp();
    folder = std::filesystem::current_path().string() + "/";
    std::string in = folder, out = folder;
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out);
  }

  // The dialog's set of the template stored in its cell, lines and values, as the dialog
  // stores them when confirmed.
  void store_dialog_set(const std::string& name, int g, int e) {
    const std::size_t cell = model::CadParamTable::cell(g, e);
    model::ParamLines lines;
    std::string title;
    int n = 0;
    model::input_text(g, e, lines, title, n, 53, 40);
    for (std::size_t p = 0; p < lines.size(); ++p) tables().param_line[p][cell] = lines[p];
    model::TplPar par{};
    model::TplGpar gpar{};
    model::TplIpar ipar{};
    if (name == "JOCH_WELLE") {
      // No default set: the values a designer entered, each place its own, with digits that
      // three significant ones would round.
      for (std::size_t k = 0; k < 15; ++k) par[k] = 20.37f + static_cast<float>(k);
      ipar = {8, 2, 1};
      gpar[2] = 7.5f;
    } else if (name == "ROTOR_KL_ASYN") {
      // The values a script gave, each place its own: 28 dimensions, beyond the 15 of most
      // templates, with digits that three significant ones would round.
      for (std::size_t k = 0; k < 28; ++k) par[k] = 40.37f + static_cast<float>(k);
      ipar = {28, 7, 0};
      gpar[2] = 2.5f;
    } else {
      if (name == "ROTOR_SR_ASYN") {
        // Its set takes the dimensions the last script call left: give each its own value.
        model::TplParamRec& r = *state().model.tpl_params;
        float v = 40.0f;
        for (float* w : {&r.outside_diam, &r.inside_diam, &r.slot_hs, &r.wedge_width1,
                         &r.wedge_height, &r.wedge_width2, &r.slot_bns, &r.slot_hkr, &r.slot_ho,
                         &r.slot_hcuo, &r.slot_hzw, &r.slot_hcuu, &r.nodedist})
          *w = v++;
      }
      CadLabels labels;
      int gg = g, ee = e;
      get_cad_param(gg, ee, par, gpar, ipar, labels, 0, title, 0);
    }
    for (std::size_t k = 0; k < par.size() && k < tables().value.size(); ++k)
      tables().value[k][cell] = par[k];
    for (std::size_t k = 0; k < gpar.size(); ++k) {
      tables().gvalue[k][cell] = gpar[k];
      tables().ivalue[k][cell] = ipar[k];
    }
  }

  // The assignments of the exported script (its lines that set a field of m).
  std::string exported_assignments() const {
    std::istringstream in(quelm::test::read_file(folder + "motorn.qsl"));
    std::string line, out;
    while (std::getline(in, line)) {
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos && line.compare(start, 2, "m.") == 0) out += line + "\n";
    }
    return out;
  }

  std::string folder;
};

TEST_P(ExportedScriptReadBack, TheReaderFillsEveryPlaceWithTheDialogsValue) {
  const std::string& name = GetParam();
  for (const Left& l : kLeft)
    if (name == l.name) GTEST_SKIP() << l.why;
  const auto [g, e] = macro_place::place_of(name);
  store_dialog_set(name, g, e);
  const std::size_t cell = model::CadParamTable::cell(g, e);
  int gg = g, ee = e;
  write_cad_param_data_script(gg, ee, "motor", "");
  const std::string assignments = exported_assignments();
  // Only the templates whose dialog lines follow another mask add the reader's names: the
  // scripts of the others stay as they were.
  const bool reader_terms =
      quelm::test::read_file(folder + "motorn.qsl").find("\n--  the values under the names the reader takes") !=
      std::string::npos;
  EXPECT_EQ(reader_terms, std::ranges::find(kInReaderTerms, name) != std::end(kInReaderTerms));
  ASSERT_EQ(run(assignments), "") << assignments;

  qsl::test::ReaderArgs f;
  f.group = g;
  f.entry = e;
  const std::string error = call([&] { reader_of(name)(f.call); });
  ASSERT_FALSE(command_error(error)) << error << "\n" << assignments;

  const model::TemplateRecord& record = *model::find_template_record(name);
  for (const model::TemplateField& field : record.fields) {
    // The reader raises a relative permeability below 1.01 to 1: a dialog's 0 reads back as 1.
    if (field.name == "m.muerKeil") continue;
    // The bread-loaf magnets write back in gpar(3) the angle of the last pole's upper ray, the
    // reference angle of the next call: it is not the angle read.
    if (field.name == "m.zeroangl" && name == "Magnet_BG") continue;
    const auto k = static_cast<std::size_t>(field.index - 1);
    float read = 0.0f, shown = 0.0f;
    if (field.place == FieldPlace::Par) {
      read = f.par[k];
      shown = tables().value[k][cell];
    } else if (field.place == FieldPlace::Gpar && field.index <= 3) {
      read = f.gpar[k];
      shown = tables().gvalue[k][cell];
    } else if (field.place == FieldPlace::Ipar && field.index <= 3) {
      read = static_cast<float>(f.ipar[k]);
      shown = static_cast<float>(tables().ivalue[k][cell]);
    } else {
      continue;
    }
    // The layered slot of radii gives back at least one winding layer: a dialog's 0 reads
    // back as 1.
    if (field.name == "m.num_layer" && (name == "STATOR_2" || name == "ROTOR_2") && shown <= 0.0f)
      shown = 1.0f;
    // A dimension reads back as stored; the counts and the reference angle carry three
    // decimals.
    if (field.place == FieldPlace::Par)
      EXPECT_EQ(read, shown) << field.name << " at its place " << field.index << "\n"
                             << assignments;
    else
      EXPECT_NEAR(read, shown, 5e-4f * std::max(1.0f, std::fabs(shown)))
          << field.name << " at its place " << field.index << "\n" << assignments;
  }
}

// The test name of a template: other signs than letters and digits as "_".
std::string case_name(const ::testing::TestParamInfo<std::string>& param) {
  std::string s = param.param;
  for (char& ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, ExportedScriptReadBack,
                         ::testing::ValuesIn(templates_checked()), case_name);

}  // namespace
}  // namespace quelm::ui::script_export_readback_test
