// The parameter lines of the model script: the three writers over the stored planes of the
// macro tables and the count lines of the catalogue.
#include "model/templates/script_param_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "io/files/file_units.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/param_texts.h"
#include "model/templates/tpl_param_rec.h"
#include "support/test_support.h"

namespace quelm::model::script_param_lines_test {
namespace {

CadParamTable& tables() { return *state().model.cad_params; }

// The lines that `write` puts into a new text file.
std::vector<std::string> written(const std::function<void(int)>& write) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("lines.qsl");
  int unit = 0;
  io::file_open(path, io::kFormText, io::kModeNew, unit);
  write(unit);
  std::string name;
  io::file_close(unit, name, 1, io::kModeNew);
  std::vector<std::string> lines;
  std::istringstream in(quelm::test::read_file(path));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The macro's stored text line and value of dimension j (from 1).
void store(int g, int e, std::size_t j, std::string_view line, float value) {
  const std::size_t cell = CadParamTable::cell(g, e);
  tables().param_line[j - 1][cell] = line;
  tables().value[j - 1][cell] = value;
}

TEST(ScriptParamLines, DimensionsInThreeSignificantDigitsWhereALineNamesAVariable) {
  int g = 1, e = 3;  // STATOR_3
  store(g, e, 1, "Outer diameter yoke   DAS        [mm] m.yoke_diam", 130.0f);
  store(g, e, 2, "Inner diameter        DIS        [mm] m.inside_diam", 70.0f);
  store(g, e, 3, "A label of forty characters, no name  ", 5.0f);
  store(g, e, 4, "Slot opening height   H1S        [mm] m.slot_h1", 1.0f);
  store(g, e, 5, "Slot head height      H2S        [mm] m.slot_h2", 0.0f);
  store(g, e, 6, "Slot width SWI;< 0 groove in Slot[mm] m.slot_width", 2000.0f);
  store(g, e, 7, "Upper Radius          R1S        [mm] m.slot_r1", 0.05f);
  // Labels that run into the variable's columns name nothing the script can assign to.
  store(g, e, 8, "Linear machine: y-RI = RI; M-height = RA - RI", 1.0f);
  store(g, e, 9, "Au\xc3\x9f" "enradius Joch          RAJ2  [mm]  m.JW_raJ2", 1.0f);
  store(g, e, 10, "External inductance L0e/winding [H]   leak[1]", 0.5f);
  const auto lines = written([&](int u) { write_rvar_data1n_script(g, e, 10, u); });
  const std::vector<std::string> want = {
      "m.yoke_diam       =       130.     --   Outer diameter yoke   DAS        [mm]   ",
      "m.inside_diam     =       70.0     --   Inner diameter        DIS        [mm]   ",
      "m.slot_h1         =       1.00     --   Slot opening height   H1S        [mm]   ",
      "m.slot_h2         =       0.00     --   Slot head height      H2S        [mm]   ",
      "m.slot_width      =      0.200E+04 --   Slot width SWI;< 0 groove in Slot[mm]   ",
      "m.slot_r1         =      0.500E-01 --   Upper Radius          R1S        [mm]   ",
      "leak[1]           =      0.500     --   External inductance L0e/winding [H]     "};
  EXPECT_EQ(lines, want);
  EXPECT_TRUE(written([&](int u) { write_rvar_data1n_script(g, e, 0, u); }).empty());
  EXPECT_EQ(written([&](int u) { write_rvar_data1n_script(g, e, 2, u); }).size(), 2u);
  int outside = 31;
  EXPECT_TRUE(written([&](int u) { write_rvar_data1n_script(outside, e, 5, u); }).empty());
}

// The cage motor's bore of 101.6 mm came back from its script as 102 mm: a dimension that three
// digits would round is written with the digits it needs, in the same columns, and reads back
// as stored; a round one keeps its line.
TEST(ScriptParamLines, DimensionsThatThreeDigitsWouldRoundReadBackAsStored) {
  int g = 1, e = 14;  // STATOR_ASYN
  store(g, e, 1, "Outer diameter yoke   DAS        [mm] m.yoke_diam", 168.0f);
  store(g, e, 2, "Inner diameter        DIS        [mm] m.inside_diam", 101.6f);
  store(g, e, 3, "Slot width bottom     BNS        [mm] m.slot_bns", 7.95f);
  store(g, e, 4, "Air gap layer         AIRG       [mm] m.airgap", 0.1234567f);
  const auto lines = written([&](int u) { write_rvar_data1n_script(g, e, 4, u); });
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "m.yoke_diam       =       168.     --   Outer diameter yoke   DAS        [mm]   ");
  EXPECT_EQ(lines[1], "m.inside_diam     =      101.6     --   Inner diameter        DIS        [mm]   ");
  const float stored[] = {168.0f, 101.6f, 7.95f, 0.1234567f};
  for (std::size_t j = 0; j < lines.size(); ++j) {
    EXPECT_EQ(lines[j].size(), kScriptLineWidth) << lines[j];
    EXPECT_EQ(lines[j].substr(34, 6), " --   ") << lines[j];
    EXPECT_EQ(static_cast<float>(std::stod(lines[j].substr(21, 13))), stored[j]) << lines[j];
  }
}

TEST(ScriptParamLines, CountsAsIntegersAndTheAngleAsAFixedReal) {
  int g = 1, e = 3;
  const std::size_t cell = CadParamTable::cell(g, e);
  tables().ivalue[0][cell] = 36;
  tables().ivalue[1][cell] = 3;
  tables().gvalue[2][cell] = 7.5f;
  const auto lines = written([&](int u) { write_ivar_data2_script(g, e, u); });
  const std::vector<std::string> want = {
      "m.tot_num_sl      =          36   --    Total number of teeth on 2pi            ",
      "m.num_sl_gen      =           3   --    Number of teeth be generated            ",
      "m.zeroangl        =          7.500 --   Reference angle to x-axis [grad]        "};
  EXPECT_EQ(lines, want);
  // An angle that three decimals would round (45/7 degrees: 6.429) reads back as stored.
  tables().gvalue[2][cell] = 45.0f / 7.0f;
  const auto turned = written([&](int u) { write_ivar_data2_script(g, e, u); });
  ASSERT_EQ(turned.size(), 3u);
  EXPECT_EQ(turned[2].substr(0, 37), "m.zeroangl        =       6.428571 --");
  EXPECT_EQ(static_cast<float>(std::stod(turned[2].substr(21, 13))), 45.0f / 7.0f) << turned[2];
}

TEST(ScriptParamLines, MoveCountsFollowTheMoveActionAndLinesWithoutAVariableAreLeftOut) {
  int g = 11, e = 1;  // mult_cal_fast
  const std::size_t cell = CadParamTable::cell(g, e);
  tables().gvalue[0][cell] = 90.0f;
  tables().gvalue[1][cell] = -1.0e10f;
  state().model.tpl_params->move_action = 0.0f;
  auto lines = written([&](int u) { write_rvar_data2_script(g, e, u); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "m.range_phi       =         90.000 --   Move range  [Degr;s]                    ");
  // Beyond F13.3's columns: the shortest text that reads back, not the overflow's asterisks,
  // which the script could not run.
  EXPECT_EQ(lines[1].substr(0, 40), "m.phi_start       =          -1e10 --   ");

  control().coord_system = kCoordCartesian;
  state().model.tpl_params->move_action = 1.0f;
  lines = written([&](int u) { write_rvar_data2_script(g, e, u); });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 15), "m.range_x      ");

  // The motor data sheet's count lines name no variables.
  int pm_g = 11, pm_e = 9;  // pm_syn_mot
  EXPECT_TRUE(written([&](int u) { write_rvar_data2_script(pm_g, pm_e, u); }).empty());
}

}  // namespace
}  // namespace quelm::model::script_param_lines_test
