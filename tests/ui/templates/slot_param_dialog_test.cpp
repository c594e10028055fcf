// The parameter set that the template dialog shows (mode 0 of the slot-parameter routine): the
// stored values of a recorded macro, a cleared set, or the set as it was. The cases use macros
// whose fetch leaves the values as they are, so that they do not depend on default sets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui::slot_param_dialog_test {
namespace {

using model::CadParamTable;

// Asks the state anew at each call, so that no reference is kept across a reset_state().
CadParamTable& tables() { return *state().model.cad_params; }

using macro_place::place_of;

// The line count of the catalogue, which every fetch leaves in count 10.
int catalogue_lines(int g, int e) {
  // Only the count n is wanted; the lines and the title are filled on the way and dropped. The
  // widths 53 and 40 are those of the labels and the heading in the dialog set.
  model::ParamLines lines;
  std::string title;
  int n = 0;
  model::input_text(g, e, lines, title, n, 53, 40);
  return n;
}

// A set as the dialog holds it before mode 0.
SlotParamSet shown_set() {
  // Every field gets a value that neither the store nor a clearing produces, such as 9 for the
  // counts and (4, 5) for the pair. A test can then tell a field that was left alone from one that
  // was written.
  SlotParamSet s;
  s.pair = {4, 5};
  for (std::size_t i = 0; i < 30; ++i) {
    s.dims[i] = 100.0f + static_cast<float>(i);
    s.dim_labels[i] = blank_pad("shown label " + std::to_string(i + 1), 53);
  }
  s.counts.fill(9);
  s.count_values.fill(9.5f);
  s.heading = blank_pad("shown heading", 40);
  s.title = blank_pad("shown title", 255);
  s.note = blank_pad("shown note", 40);
  return s;
}

// Stored values, counts and texts of the macro at (g, e).
void store(int g, int e) {
  // The values differ from row to row, so a shifted index shows: dimension i + 1 holds i + 1, the
  // real counts run from 0.5 to 5.0 and the whole counts from 11 to 110.
  const std::size_t cell = CadParamTable::cell(g, e);
  for (std::size_t i = 0; i < 30; ++i) {
    tables().value[i][cell] = 1.0f + static_cast<float>(i);
    tables().param_label[i][cell] = "stored label " + std::to_string(i + 1);
  }
  for (std::size_t k = 0; k < 10; ++k) {
    tables().gvalue[k][cell] = 0.5f * static_cast<float>(k + 1);
    tables().ivalue[k][cell] = static_cast<std::int32_t>(k + 1) * 11;
  }
  tables().further_lines[0][cell] = "stored count line 1";
}

// Enters the macro into a slot of the history; this entry, not the stored values, makes it count
// as recorded.
void record(int slot, int g, int e) {
  state().model.cad_history->slot(slot).group = g;
  state().model.cad_history->slot(slot).entry = e;
}

// Works on its own copy of the set. The default argument is built anew at each call, so cases
// cannot influence one another.
SlotParamSet assemble(int g, int e, SlotParamSet s = shown_set()) {
  assemble_dialog_set(g, e, s);
  return s;
}

class SlotParamDialog : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    // The dialog title is expected to be this name, padded to 255 columns as in model_title.
    state().io.model_file->model_name = "motor";
  }
  const std::string model_title = blank_pad("motor", 255);
  std::vector<std::string> said;
};

TEST_F(SlotParamDialog, ARecordedTemplateTakesItsStoredValuesAndTexts) {
  const auto [g, e] = place_of("ROTOR_1");
  store(g, e);
  record(2, g, e);
  const SlotParamSet s = assemble(g, e);
  EXPECT_EQ(s.dims[0], 1.0f);
  EXPECT_EQ(s.dims[28], 29.0f);
  EXPECT_EQ(s.dims[29], 0.0f) << "dimension 30 is cleared";
  EXPECT_EQ(s.dim_labels[3], blank_pad("stored label 4", 53));
  EXPECT_EQ(s.count_values[9], 5.0f);
  // A fetch would put the number of catalogue lines into the tenth count, so the stored 10 * 11 =
  // 110 shows that none took place.
  EXPECT_EQ(s.counts[9], 110) << "not fetched: the stored count stays";
  // Only the first count line was stored; the fourth is expected as blanks of full width, not as
  // the label shown before.
  EXPECT_EQ(s.count_labels[0], blank_pad("stored count line 1", 53));
  EXPECT_EQ(s.count_labels[3], blank_pad("", 53));
  EXPECT_EQ(s.heading, blank_pad("CAD by slot parameters: ", 40));
  EXPECT_EQ(s.title, model_title);
  EXPECT_EQ(s.pair, (std::array<std::int32_t, 2>{1, 1}));
  EXPECT_EQ(s.note, blank_pad("shown note", 40));
}

TEST_F(SlotParamDialog, ARecordedMacroWithoutAFirstValueIsFetched) {
  const auto [g, e] = place_of("JOCH_WELLE");
  store(g, e);
  // A first dimension of 0 marks the stored set as not yet filled, so the macro is fetched
  // although it is recorded.
  tables().value[0][CadParamTable::cell(g, e)] = 0.0f;
  record(5, g, e);
  const SlotParamSet s = assemble(g, e);
  EXPECT_EQ(s.counts[9], catalogue_lines(g, e));
  // The fetch leaves the other stored values in place: dimension 2 is still 2.
  EXPECT_EQ(s.dims[1], 2.0f);
  EXPECT_EQ(s.heading, blank_pad("CAD by slot parameters: ", 40));
}

TEST_F(SlotParamDialog, AMacroNotRecordedIsClearedAndFetched) {
  const auto [g, e] = place_of("JOCH_WELLE");
  store(g, e);
  record(6, g, e);  // beyond the five slots that count
  // The values are stored, but without a counting history slot they are not used: dimension 1
  // comes out as 0, not as the stored 1.
  const SlotParamSet s = assemble(g, e);
  EXPECT_EQ(s.dims[0], 0.0f);
  EXPECT_EQ(s.dims[29], 0.0f);
  EXPECT_EQ(s.dim_labels[0], blank_pad("", 53));
  // A cleared set is not all zeros: the first two counts start at 1.
  EXPECT_EQ(s.counts[0], 1);
  EXPECT_EQ(s.counts[1], 1);
  EXPECT_EQ(s.counts[2], 0);
  EXPECT_EQ(s.counts[9], catalogue_lines(g, e));
  EXPECT_EQ(s.count_values[0], 0.0f);
  EXPECT_EQ(s.title, model_title);
  EXPECT_EQ(s.heading, blank_pad("", 40)) << "what the fetch leaves, not the dialog's heading";
  EXPECT_EQ(s.pair, (std::array<std::int32_t, 2>{1, 1}));
}

TEST_F(SlotParamDialog, TheCalculationSwitchDecidesBetweenStoredAndClearedSets) {
  struct Case {
    std::string_view name;
    int calc_switch;
    bool cleared, fetched;
  };
  // The columns are the macro, the switch, whether the set is cleared and whether it is fetched.
  // With the switch at 1 the set shown before is kept; the simulation macros are fetched even
  // then, the rotor is not.
  const Case cases[] = {
      {"multi_calc", 1, false, true},  {"multi_calc", 0, true, true},
      {"time_step", 1, false, true},   {"time_step", 0, true, true},
      {"id_iq_iden", 0, true, true},   {"ROTOR_1", 1, false, false},
  };
  for (const Case& c : cases) {
    // The reset also removes the message log and the model name, so SetUp() has to run again
    // before a title can be compared.
    reset_state();
    SetUp();
    // The name must be in the tables before place_of() looks for it.
    tables().name(12, 7) = "multi_calc";  // a free place of the tables
    const auto [g, e] = place_of(c.name);
    state().model.templates->calc_param_switch = c.calc_switch;
    const SlotParamSet s = assemble(g, e);
    EXPECT_EQ(s.title == model_title, c.cleared) << c.name << " " << c.calc_switch;
    EXPECT_EQ(s.dim_labels[0] == blank_pad("", 53), c.cleared) << c.name;
    EXPECT_EQ(s.pair == (std::array<std::int32_t, 2>{4, 5}), !c.cleared) << c.name;
    // The shown set has 9 in the tenth count, and a fetch replaces it with the number of catalogue
    // lines.
    EXPECT_EQ(s.counts[9] != 9, c.fetched) << c.name;
    if (!c.fetched) {
      EXPECT_EQ(s.dims, shown_set().dims) << c.name;
      EXPECT_EQ(s.heading, shown_set().heading) << c.name;
    }
    // The count labels are the catalogue's in every case.
    model::CountLines lines;
    // The assembled first dimension is passed on, so that the expected labels are made from the
    // same value as the dialog's.
    const float first[] = {s.dims[0]};
    model::int_param_text(g, e, lines, first, 53);
    EXPECT_EQ(s.count_labels[0], lines[0]) << c.name;
  }
}

TEST_F(SlotParamDialog, ExportAndDialogSwitchesStartFromTheirDefaults) {
  const model::TemplateState& t = *state().model.templates;
  EXPECT_EQ(t.script_export.script_export_on, 0);
  EXPECT_EQ(t.script_export.script_unit, 0);
  EXPECT_EQ(t.script_export.script_header_done, 0);
  EXPECT_EQ(t.script_export.script_new_model, 0);
  // The one switch that starts at 1; all the others here start at 0, and for script_unit that
  // means no script has been begun.
  EXPECT_EQ(t.script_export.script_fe_contr_pending, 1);
  EXPECT_EQ(t.calc_param_switch, 0);
  EXPECT_EQ(t.real_count_switch, 0);
}

}  // namespace
}  // namespace quelm::ui::slot_param_dialog_test
