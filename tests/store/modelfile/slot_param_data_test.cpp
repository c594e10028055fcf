// The slot-parameter data files: the layout written for each kind of macro, the reading of both
// label widths, the read failures, the count rules and the file pick of the template dialog.
#include "store/modelfile/slot_param_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/calc_results.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "model/runs/multi_ctrl.h"
#include "model/templates/cad_param_lookup.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/template_state.h"
#include "model/transform/message_log.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"
#include "ui/templates/macro_place.h"
#include "ui/templates/slot_param_dialog.h"

namespace quelm::ui::slot_param_data_test {
namespace {

using Messages = std::vector<std::string>;

using store::kSlotRead;
using store::kSlotWrite;
using store::slot_param_data;

using macro_place::place_of;

std::string fixture(std::string_view name) {
  return quelm::test::read_file(quelm::test::fixture("templates/" + std::string(name)));
}

// Both helpers go through state() on each call, so no reference is held across the reset_state()
// in EachKindOfMacroReadsBackWhatItWrote.
calc::MultiCtrl& multi() { return *state().calc.multi_ctrl; }
calc::IdentGrid& grid() { return *state().calc.ident_grid; }

class SlotParamData : public testing::Test {
 protected:
  void SetUp() override {
    // The log collects its lines in said, which the tests compare as a whole. After a
    // reset_state() it has to be installed again.
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
  }

  // The dialog's set of a macro: its catalogue lines as dimension labels, texts of the test.
  static SlotParamSet dialog_set(int g, int e) {
    SlotParamSet s;
    std::string title;
    int n = 0;
    // The labels are filled at the dialog's width of 53; the title and the count that come back
    // with them are not used.
    model::input_text(g, e, s.dim_labels, title, n, 53, 40);
    for (std::string& l : s.count_labels) l = blank_pad("", 53);
    s.title = blank_pad("Stator of the test motor", 255);
    s.heading = blank_pad("CAD by slot parameters: ", 40);
    s.note = blank_pad("kept for the test", 40);
    return s;
  }

  // The set is not const because a write also renews texts in it, such as the heading and the
  // count labels. A second call in one test reuses the same path, so the new file must not keep
  // the earlier content.
  std::string write(int g, int e, SlotParamSet& set, int mode = kSlotWrite) {
    const std::string path = dir.file("set.txt");
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    slot_param_data(mode, g, e, unit, set);
    std::string name;
    io::file_close(unit, name, 1, io::kModeNew);
    return quelm::test::read_file(path);
  }

  // The set read from the text by the dialog (53-character labels) or the design macro (40).
  SlotParamSet read(int g, int e, const std::string& text, int label_len = 53) {
    const std::string path = dir.file("read.txt");
    quelm::test::write_file(path, text);
    SlotParamSet s;
    // This is the width the caller wants for its labels, not the width found in the file: the
    // narrow fixture is read with 53 as well as with 40.
    s.dim_label_len = s.count_label_len = label_len;
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    slot_param_data(kSlotRead, g, e, unit, s);
    std::string name;
    io::file_close(unit, name, 1, io::kModeOld);
    return s;
  }

  quelm::test::ScratchDir dir;
  Messages said;
};

// One value for each dimension record of the stator fixtures. Zeros, a negative value and a
// nonzero last one are among them, so a lost sign or a record too few shows in the comparison.
constexpr float kStator[15] = {130.0f, 70.0f, 12.5f, 1.5f,  0.0f, 2000.0f, 0.5f, 0.05f,
                               3.25f,  -4.75f, 1.0f, 0.0f, 0.0f, 2.0f,    0.667f};

TEST_F(SlotParamData, AStatorIsWrittenInTheDialogLayout) {
  SlotParamSet s = dialog_set(1, 3);
  for (std::size_t i = 0; i < 15; ++i) s.dims[i] = kStator[i];
  s.dims[20] = 99.0f;  // beyond the 15 records of the template
  s.counts = {36, 3};
  s.count_values[2] = 7.5f;
  // An empty difference means equal texts, so a record written for dims[20] would fail here.
  EXPECT_EQ(quelm::test::file_difference(write(1, 3, s), fixture("slot_stator3_wide.txt")), "");
}

TEST_F(SlotParamData, FilesWithWideAndNarrowLabelsReadToTheSameValues) {
  for (const char* file : {"slot_stator3_wide.txt", "slot_stator3_narrow.txt"}) {
    const SlotParamSet s = read(1, 3, fixture(file));
    EXPECT_EQ(said, Messages{}) << file;
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(s.dims[i], kStator[i]) << file << " " << i;
    EXPECT_EQ(s.counts[0], 36) << file;
    EXPECT_EQ(s.counts[1], 3) << file;
    EXPECT_EQ(s.count_values[2], 7.5f) << file;
    EXPECT_EQ(trimmed(s.title), "Stator of the test motor") << file;
    EXPECT_EQ(trimmed(s.note), "kept for the test") << file;
    EXPECT_EQ(s.heading, blank_pad(" Motor Simulation", 40)) << file;
    EXPECT_EQ(s.count_labels[1], blank_pad("Max. Speed [1/min]", 53)) << file;
    // Leading blanks are dropped and 36 characters compared, so the check does not depend on how
    // the label continues or is padded in either layout.
    EXPECT_EQ(left_adjust(s.dim_labels[0]).substr(0, 36), "Outer diameter yoke   DAS        [mm")
        << file;
  }
  // The same narrow file with the design macro's width: the label comes back at 40 characters with
  // its two leading blanks kept.
  const SlotParamSet macro = read(1, 3, fixture("slot_stator3_narrow.txt"), 40);
  EXPECT_EQ(macro.dims[14], 0.667f);
  EXPECT_EQ(macro.dim_labels[0], blank_pad("  Outer diameter yoke   DAS        [mm]", 40));
}

TEST_F(SlotParamData, AProbedLineOfSixtyCharactersHasTheWideLabel) {
  std::string text = fixture("slot_stator3_wide.txt");
  // Dimension 1 as 1.5: a fixed value, the line ends at column 60.
  const std::string line1 = blank_pad("Outer diameter yoke", 49) + "  1.5000000    ";
  const std::size_t at = text.find("Outer diameter yoke");
  // The wide record has its 15-column value after 49 label columns. With two blanks and nine
  // characters the last digit stands in column 60, and four blanks follow. A narrow record ends at
  // 40 + 15 = 55, so even the visible part reaches beyond it.
  text.replace(at, text.find('\n', at) - at, line1);
  const SlotParamSet s = read(1, 3, text);
  EXPECT_EQ(s.dims[0], 1.5f);
  EXPECT_EQ(s.dim_labels[0], blank_pad("Outer diameter yoke", 53));
}

TEST_F(SlotParamData, EachKindOfMacroReadsBackWhatItWrote) {
  struct Case {
    std::string_view name;
    int dims;
  };
  // The number is how many dimension records the macro's file holds; it is the limit for the
  // comparison after reading.
  const Case cases[] = {{"STATOR_3", 15},      {"ROTOR_2", 15},       {"torq_calc", 15},
                        {"RZV-Daten", 17},     {"shortcircuit", 17},  {"Magnet_ebm1", 30},
                        {"leak_dist_wind", 18}, {"Gen_winding", 15},  {"id_iq_iden", 15},
                        {"MAGNET", 15}};
  for (const Case& c : cases) {
    reset_state();
    // reset_state() gives every macro a clean start, and SetUp() then puts the message log back.
    SetUp();
    const auto [g, e] = place_of(c.name);
    SlotParamSet out = dialog_set(g, e);
    // The values run from 0.5 to 29.5 and none is zero, so a dimension that was not carried by the
    // file can be told from one that was.
    for (std::size_t i = 0; i < 30; ++i) out.dims[i] = 0.5f + static_cast<float>(i);
    out.counts = {12, 4, 9};
    out.count_values = {10.0f, 20.0f, 30.0f, 40.0f};
    const std::string text = write(g, e, out);
    SlotParamSet in = read(g, e, text);
    EXPECT_EQ(said, Messages{}) << c.name;
    for (std::size_t i = 0; i < 30; ++i)
      EXPECT_EQ(in.dims[i], static_cast<int>(i) < c.dims ? out.dims[i] : 0.0f) << c.name << " " << i;
    // ROTOR_2 does not carry the first count, so it stays at the zero of a new set.
    EXPECT_EQ(in.counts[0], c.name == "ROTOR_2" ? 0 : 12) << c.name;
    EXPECT_EQ(in.counts[1], 4) << c.name;
    // What the count records hold depends on the macro. The two calculation macros carry count
    // values 1 and 2, RZV-Daten carries a third integer count, and the others carry count value 3.
    const bool calc = c.name == "torq_calc" || c.name == "id_iq_iden";
    EXPECT_EQ(in.counts[2], c.name == "RZV-Daten" ? 9 : 0) << c.name;
    EXPECT_EQ(in.count_values[0], calc ? 10.0f : 0.0f) << c.name;
    EXPECT_EQ(in.count_values[1], calc ? 20.0f : 0.0f) << c.name;
    EXPECT_EQ(in.count_values[2], calc || c.name == "RZV-Daten" ? 0.0f : 30.0f) << c.name;
  }
}

TEST_F(SlotParamData, TheRealCountFlagKeepsTheThirdItemAsCountValueTwo) {
  const auto [g, e] = place_of("ROTOR_1");
  // The flag of the macro's cell and the general switch are both set in the program state, not in
  // the set, so they hold for the write and for the read that follows.
  state().model.cad_params->real_count_flag[model::CadParamTable::cell(g, e)] = 1;
  state().model.templates->real_count_switch = 1;
  SlotParamSet out = dialog_set(g, e);
  out.counts = {12, 4};
  out.count_values = {0.0f, 2.5f, 30.0f};
  const std::string text = write(g, e, out);
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  ASSERT_GT(lines.size(), 7u);
  // The value starts after the 49 label columns. It is 2.5 from count_values[1], where the macro
  // would otherwise store the 30 of count_values[2].
  EXPECT_EQ(lines[7].substr(49), "  2.5000000    ") << "count value 2 in the third record";
  const SlotParamSet in = read(g, e, text);
  EXPECT_EQ(in.count_values[1], 2.5f);
  EXPECT_EQ(in.count_values[2], 0.0f);
}

TEST_F(SlotParamData, PmSynFilesCarryTheIdentificationGrid) {
  const auto [g, e] = place_of("PM-Syn1S");
  SlotParamSet out;
  for (std::size_t i = 0; i < 27; ++i) {
    // One-digit numbers get an extra blank. All labels are then equally long, and the label of
    // parameter 1 is not the beginning of the one for parameter 10, which matters where
    // PmSynCountRules searches for them.
    out.dim_labels[i] = blank_pad("Motor parameter " + std::string(i < 9 ? " " : "") + std::to_string(i + 1), 53);
    out.dims[i] = 0.25f * static_cast<float>(i + 1);
  }
  out.dims[11] = 7.0f;
  out.count_values = {500.0f, 6000.0f, 4.0f, 12.0f};
  out.heading = "any heading";
  out.title = "any title";
  out.note = blank_pad("kept for the test", 40);
  multi().n_beta = 3;
  multi().n_cur = 2;
  multi().num_windings = 3;
  grid().angles = {-40.0f, -20.0f, 0.0f};
  grid().currents = {10.0f, 20.0f};
  for (std::size_t j = 0; j < 2; ++j) {
    for (std::size_t i = 0; i < 3; ++i) {
      // fi follows the angle and fj the current, the first index of the tables. The two have
      // different weights, so swapped indices show: table4[1][2] is 1000 * 3 + 2 = 3002.
      const float fi = static_cast<float>(i + 1), fj = static_cast<float>(j + 1);
      grid().ld[j][i] = 0.1f * fi + fj;
      grid().lq[j][i] = -0.2f * fi + fj;
      grid().table4[j][i] = 1000.0f * fi + fj;
    }
  }
  grid().magnet_flux = {1.5f, -2.5f};
  const calc::IdentGrid written_grid = grid();
  const std::string text = write(g, e, out);
  EXPECT_EQ(quelm::test::file_difference(text, fixture("slot_pm_syn.txt")), "");
  EXPECT_EQ(out.heading, blank_pad(" Motor Simulation", 40));
  EXPECT_EQ(out.count_labels[3], blank_pad("Number of speed steps", 53));

  // The grid is emptied first, so equality with the copy can come only from the file.
  grid() = calc::IdentGrid{};
  const SlotParamSet in = read(g, e, text);
  EXPECT_EQ(said, Messages{});
  EXPECT_TRUE(grid() == written_grid);
  EXPECT_EQ(in.count_values[0], 500.0f);
  EXPECT_EQ(in.count_values[1], 6000.0f);
  EXPECT_EQ(in.count_values[3], 12.0f);
  EXPECT_EQ(in.dims[1], 20.0f) << "the last current";
  // Some dimensions are taken from the grid after reading and replace what the file held for them:
  // here the row of the last current at the first angle, 0.1 + 2 = 2.1 instead of 1.25.
  EXPECT_EQ(in.dims[4], grid().ld[1][0]);
  EXPECT_EQ(in.dims[5], grid().lq[1][0]);
  // The last magnet flux, -2.5, arrives without its sign and divided by the root of two, about
  // 1.768.
  EXPECT_FLOAT_EQ(in.dims[9], 2.5f / 1.4142135f);
  // A value of 7 is kept as read; PmSynCountRules covers the small value that is replaced.
  EXPECT_EQ(in.dims[11], 7.0f);
  // The written value was 0.25 * 15 = 3.75, so the 1 is set by the read. The last dimension has no
  // record in the file and gets 1 too.
  EXPECT_EQ(in.dims[14], 1.0f);
  EXPECT_EQ(in.dims[29], 1.0f);
  EXPECT_EQ(in.dims[15], 4.0f) << "dimension 16 as it was";
}

TEST_F(SlotParamData, PmSynCountRules) {
  auto [g, e] = place_of("PM-Syn2S");
  std::string text = fixture("slot_pm_syn.txt");
  // The replacement stops before the line end, so the number and order of records stay the same.
  // The string is changed in place, and each call searches the already altered text.
  auto replace_line = [&](std::string_view start, const std::string& by) {
    const std::size_t at = text.find(start);
    ASSERT_NE(at, std::string::npos) << start;
    text.replace(at, text.find('\n', at) - at, by);
  };
  // Count 1 that reads only as an integer (in the narrow layout), above 10000; count value 2
  // below 1; one beta value; dimension 12 equal to the number of windings.
  replace_line("Min. Speed", blank_pad("Min. Speed", 40) + "12000abc");
  replace_line("Max. Speed", blank_pad("Max. Speed", 40) + "      0.5      ");
  replace_line("Number of speed steps", blank_pad("Number of speed steps", 40) + "      12.      ");
  replace_line("Number of current steps", blank_pad("Number of current steps", 40) + "      4.       ");
  const std::size_t grid_at = text.find("NUMBER OF BETA");
  // The rebuilt part has one beta value and one current and then ends, without table rows. The
  // grid must therefore be filled from the dimensions, the reverse of what happens with several
  // beta values.
  text = text.substr(0, grid_at) + blank_pad("NUMBER OF BETA_VALUES:", 49) + "    1\n" +
         blank_pad("NUMBER OF CURRENT_VALUES:", 49) + "    1\n" + "  0.0000000    \n" +
         "  10.000000    \n";
  for (std::size_t i = 0; i < 27; ++i) {
    const std::string label = "Motor parameter " + std::string(i < 9 ? " " : "") + std::to_string(i + 1);
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos);
    // The records are rewritten with 40 label columns. Dimension 12 gets 2, equal to the number of
    // windings set below, and the rest get 1.25.
    text.replace(at, text.find('\n', at) - at, blank_pad(label, 40) + (i == 11 ? "  2.0000000    " : "  1.2500000    "));
  }
  multi().num_windings = 2;
  SlotParamSet in;
  // The helper read() starts from a new set, where a count of 0 would prove nothing. With 5 in
  // place beforehand, the later 0 shows that the refused count was cleared.
  in.counts[0] = 5;
  const std::string path = dir.file("pm.txt");
  quelm::test::write_file(path, text);
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeOld, unit);
  slot_param_data(kSlotRead, g, e, unit, in);
  std::string name;
  io::file_close(unit, name, 1, io::kModeOld);
  EXPECT_EQ(said, Messages{});
  EXPECT_EQ(in.counts[0], 0) << "12000 is no count";
  // The 0.5 in the file is below 1 and is replaced by 3000, which then also enters dimension 12:
  // 3000 / 2.5 = 1200.
  EXPECT_EQ(in.count_values[1], 3000.0f);
  EXPECT_EQ(in.count_values[3], 12.0f);
  EXPECT_EQ(in.dims[11], 3000.0f / 2.5f) << "dimension 12 at most 3 comes from the speed";
  EXPECT_EQ(in.dims[15], 1.25f);
  EXPECT_EQ(multi().n_beta, 1);
  EXPECT_EQ(grid().ld[0][0], in.dims[4]);
  EXPECT_EQ(grid().lq[0][0], in.dims[5]);
  // The inverse of the division by the root of two made when the grid supplies the dimension: 1.25
  // gives a flux of about 1.768.
  EXPECT_FLOAT_EQ(grid().magnet_flux[0], in.dims[9] * 1.4142135f);
}

TEST_F(SlotParamData, TheCharacteristicTableOfGroup51) {
  int g = 51, e = 1;
  SlotParamSet out;
  for (std::size_t i = 0; i < 8; ++i) {
    out.dim_labels[i] = blank_pad("Characteristic parameter " + std::to_string(i + 1), 53);
    out.dims[i] = 1.5f * static_cast<float>(i + 1);
  }
  for (std::string& l : out.count_labels) l = blank_pad("", 53);
  out.counts = {2, 1};
  out.title = blank_pad("Characteristic", 255);
  out.heading = blank_pad("CAD by slot parameters: ", 40);
  out.note = blank_pad("kept for the test", 40);
  // Two steps mean three rows, since the table has one row more than nsteps. By the same count, -1
  // leaves no rows.
  multi().nsteps = 2;
  auto& c = state().calc.results->characteristic;
  for (std::size_t r = 0; r < 3; ++r) {
    const float fr = static_cast<float>(r + 1);
    // The first index is the column and the second the row, each column with its own factor.
    // ValuesThatAreNotFiniteAreRefused looks for one of these entries, 0.01 * 3, as 0.30000E-01.
    c[0][r] = fr;
    c[1][r] = 0.01f * fr;
    c[2][r] = 0.002f * fr;
    c[3][r] = -0.5f * fr;
  }
  const auto written = c;
  const std::string text = write(g, e, out);
  EXPECT_EQ(quelm::test::file_difference(text, fixture("slot_group51.txt")), "");

  // Table and step count are cleared so that both have to be restored from the text.
  c = {};
  multi().nsteps = 0;
  const SlotParamSet in = read(g, e, text);
  EXPECT_EQ(said, Messages{});
  EXPECT_EQ(multi().nsteps, 2);
  EXPECT_TRUE(c == written);
  EXPECT_EQ(in.dims[7], 12.0f);

  // A negative row count ends the file after the column line.
  multi().nsteps = -1;
  const std::string short_file = write(g, e, out);
  EXPECT_TRUE(short_file.ends_with("ARM_FLUX_T," + std::string(32, ' ') + "\n"));
}

TEST_F(SlotParamData, ATruncatedFileReportsTheEndAndKeepsWhatWasRead) {
  std::string text = fixture("slot_stator3_wide.txt");
  text = text.substr(0, text.find("Rel.nod-dist"));  // ten dimensions left
  const SlotParamSet s = read(1, 3, text);
  // Running out of lines gives two messages, the end of file and then the general one; a field
  // that does not read gives the general one alone.
  EXPECT_EQ(said, (Messages{" Error in File: eof", " Error in File data"}));
  EXPECT_EQ(s.dims[9], -4.75f);
  // The stator's value at this place is 1, so the zero shows that nothing was read past the cut.
  EXPECT_EQ(s.dims[10], 0.0f);

  said.clear();
  text = fixture("slot_stator3_wide.txt");
  // The damaged text is as long as the original, so the columns stay in place and the bad digit is
  // the one difference.
  text.replace(text.find("12.500000"), 9, "12.5x0000");
  const SlotParamSet bad = read(1, 3, text);
  EXPECT_EQ(said, Messages{" Error in File data"});
  EXPECT_EQ(bad.dims[1], 70.0f);
  // Reading stops at the bad record: the dimension before it is kept, while the good 1.5 after it
  // is not taken.
  EXPECT_EQ(bad.dims[3], 0.0f);
}

// A value that is not finite was taken into the set, and the part built from it: it is bad
// data, as a value that does not read, in a dimension, a row of the characteristic and a value
// of the identification grid alike, and nothing of it is kept.
TEST_F(SlotParamData, ValuesThatAreNotFiniteAreRefused) {
  struct Case {
    const char* file;
    std::pair<int, int> place;
    const char* good;  // the field the damaged value replaces, right-justified in its width
  };
  // One field for each route into the data: a dimension, a row of the characteristic table, and
  // table4 of the identification grid, where 3002 belongs to the third angle and second current.
  const Case cases[] = {{"slot_stator3_wide.txt", {1, 3}, "12.500000"},
                        {"slot_group51.txt", {51, 1}, "0.30000E-01"},
                        {"slot_pm_syn.txt", place_of("PM-Syn1S"), "3002.0000"}};
  for (const Case& c : cases) {
    // The last text is a well-formed number but exceeds the float range, which ends near 3.4E+38,
    // so checking the characters alone would let it pass.
    for (const std::string value : {"NaN", "-Inf", "1.0E+39"}) {
      SCOPED_TRACE(std::string(c.file) + " " + value);
      std::string text = fixture(c.file);
      const std::size_t at = text.find(c.good);
      ASSERT_NE(at, std::string::npos);
      const std::size_t width = std::string_view(c.good).size();
      // Blanks on the left keep the field width: NaN in place of 12.500000 gets six of them, and
      // the later columns do not move.
      text.replace(at, width, std::string(width - value.size(), ' ') + value);
      said.clear();
      const SlotParamSet s = read(c.place.first, c.place.second, text);
      EXPECT_EQ(said, Messages{" Error in File data"});
      for (float v : s.dims) EXPECT_TRUE(std::isfinite(v));
      for (const auto& column : state().calc.results->characteristic)
        for (float v : column) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

TEST_F(SlotParamData, CountsBeyondTheirTablesAreRefused) {
  std::string text = fixture("slot_group51.txt");
  // The ten-column number field is replaced and the line end kept. MAIN in the search text ties
  // the match to the count directly before the column line.
  text.replace(text.find("         2\nMAIN"), 10, "       101");
  // 7 is neither the fixture's count nor the refused one, so finding it afterwards proves that the
  // count was not stored.
  multi().nsteps = 7;
  read(51, 1, text);
  EXPECT_EQ(said, Messages{" Error in File data"});
  EXPECT_EQ(multi().nsteps, 7);

  said.clear();
  const auto [g, e] = place_of("PM-Syn1S");
  text = fixture("slot_pm_syn.txt");
  // Five columns and the line end are exchanged for the same length, turning a count of 3 into 17.
  text.replace(text.find("    3\n"), 6, "   17\n");
  const calc::IdentGrid before = grid();
  read(g, e, text);
  EXPECT_EQ(said, Messages{" Error in File data"});
  // The whole grid is compared, so a partial fill before the refusal would be noticed.
  EXPECT_TRUE(grid() == before);
}

TEST_F(SlotParamData, AnotherModeRefreshesOnlyTheCountLabels) {
  SlotParamSet s = dialog_set(1, 3);
  s.dims[0] = 5.0f;
  const SlotParamSet before = s;
  // With a mode that neither reads nor writes, the file stays empty.
  EXPECT_EQ(write(1, 3, s, 7), "");
  EXPECT_EQ(s.count_labels[0], blank_pad("Total number of teeth on 2pi          m.tot_num_sl", 53));
  s.count_labels = before.count_labels;
  EXPECT_EQ(s.dims, before.dims);
  EXPECT_EQ(s.title, before.title);
}

// ---- The file pick of the dialog ----

class SlotParamFile : public SlotParamData {
 protected:
  // This replaces the base SetUp without calling it, so no log fills said in these tests. The
  // terminal comes first because the mask is opened on it, and the directories then point the pick
  // at the scratch folder.
  void SetUp() override {
    term = quelm::test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out);
  }
  std::shared_ptr<quelm::test::FakeTerminalData> term;
  std::string folder;
};

// The terminal escape sequence of the cursor-down key.
constexpr const char* kDown = "\x1b[B";

TEST_F(SlotParamFile, ThePickedFileIsReadAndClosed) {
  quelm::test::write_file(folder + "motor.CS3", fixture("slot_stator3_wide.txt"));
  // The keys are queued before the call, which takes them from the fake terminal as its masks ask
  // for input.
  term->type(std::string("\r") + kDown + "\r");
  std::string name;
  int g = 1, e = 3, error = -1;
  SlotParamSet s;
  // The filler shows what a read replaces: the dimensions beyond the 15 records must come back as
  // 0, not 8.
  s.dims.fill(8.0f);
  open_slot_param_file(name, g, e, s, error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(trimmed(name).ends_with("motor.CS3")) << name;
  EXPECT_EQ(s.dims[0], 130.0f);
  EXPECT_EQ(s.dims[22], 0.0f);
  EXPECT_FALSE(state().io.units->is_open(99));
}

TEST_F(SlotParamFile, AnOldEndingIsOfferedASecondTime) {
  quelm::test::write_file(folder + "old.CX1", fixture("slot_stator3_wide.txt"));
  state().model.cad_params->code(1, 3) = "CAD_X1";
  // Leave the first pick, take the file from the second list.
  term->type(std::string(kDown) + kDown + kDown + "\r" + "\r" + kDown + "\r");
  std::string name;
  int g = 1, e = 3, error = -1;
  SlotParamSet s;
  open_slot_param_file(name, g, e, s, error);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(trimmed(name).ends_with("old.CX1")) << name;
  EXPECT_EQ(s.dims[1], 70.0f);
}

TEST_F(SlotParamFile, NoChoiceReadsNothingAndNothingWaits) {
  quelm::test::write_file(folder + "motor.CS3", fixture("slot_stator3_wide.txt"));
  struct Case {
    std::string_view ending;
    bool batch;
    std::string keys;
  };
  const Case cases[] = {
      {"CS3", false, std::string(kDown) + kDown + kDown + "\r"},  // EXIT; no second pick
      {"CAD_X1", true, ""},  // without a screen both picks are left at once
  };
  for (const Case& c : cases) {
    state().model.cad_params->code(1, 3) = c.ending;
    // Batch mode is not switched back inside the loop, so the batch case has to stay last.
    if (c.batch) msk::msk_set_mode(msk::kRunBatch);
    term->type(c.keys);
    std::string name;
    int g = 1, e = 3, error = 0;
    SlotParamSet s;
    // The 8 must survive, as a call without a choice may not touch the set; error starts at 0 so
    // that the nonzero result is known to come from the call.
    s.dims.fill(8.0f);
    open_slot_param_file(name, g, e, s, error);
    EXPECT_NE(error, 0) << c.ending;
    EXPECT_EQ(s.dims[0], 8.0f) << c.ending;
    EXPECT_TRUE(term->input.empty()) << c.ending;
    EXPECT_FALSE(state().io.units->is_open(99)) << c.ending;
  }
}

}  // namespace
}  // namespace quelm::ui::slot_param_data_test
