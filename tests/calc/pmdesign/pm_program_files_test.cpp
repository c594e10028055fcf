// The lines of the analytic design programs' input files and of the magnet script block, for
// chosen quantities: the script parameter line layout, the VELTOR currents, speed, power field
// and the slots of the winding model.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/templates/cad_param_table.h"
#include "model/transform/message_log.h"
#include "support/test_support.h"
#include "calc/pmdesign/pm_design_file.h"
#include "calc/pmdesign/pm_program_files.h"
#include "ui/pmdesign/pm_design_hooks.h"

namespace quelm::calc {
namespace pm_program_files_test {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
  const std::string text = quelm::test::read_file(path);
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    out.push_back(text.substr(at, end - at));
  return out;
}

TEST(PmMagnetScriptLine, ColumnsOfValueAndCountLines) {
  const std::string text = blank_pad("Radius Magnet airgap side    RA  [mm] m.magn_rad", 53);
  struct Case {
    float value;
    bool count;
    std::string field;  // columns 22 to 34
  };
  const Case cases[] = {
      {1234.5678f, false, "  1234.568   "},
      {2.5f, false, "     2.500   "},
      {-7.5f, false, "    -7.500   "},
      {4.0f, true, "         4   "},
      // Too wide for three decimals: fewer decimals, then the exponent form, never asterisks.
      {1.0e6f, false, "1000000.00   "},
      {5.8e7f, false, "58000000.0   "},
      {2.0e9f, false, " 2.000E+09   "},
  };
  for (const Case& c : cases) {
    const std::string line = magnet_script_line(text, c.value, c.count);
    ASSERT_EQ(line.size(), 80u);
    EXPECT_EQ(line.substr(0, 21), "m.magn_rad        =  ");
    EXPECT_EQ(line.substr(21, 13), c.field) << c.value;
    EXPECT_EQ(line.substr(34, 6), "--    ");
    EXPECT_EQ(line.substr(40, 38), text.substr(0, 38));
  }
}

class PmProgramFiles : public testing::Test {
 protected:
  void SetUp() override {
    state().base.messages = std::make_unique<model::test::MessageLineLog>(said);
    dir.enter();
    folder = dir.path().string() + "/";
    std::string in = folder, out = folder;
    std::int32_t in_form = 2, out_form = 2;
    io::file_dirs(io::kDirsStore, io::kKindText, in, out, in_form, out_form);
    io::file_dirs(io::kDirsStore, io::kKindResult, in, out, in_form, out_form);
  }
  std::vector<std::string> veltor(const PmDesign& d) {
    int unit = 0;
    io::file_open("motor.SDA", io::kFormText, io::kModeNew, unit);
    write_veltor_data(unit, d);
    io::file_close_keep(unit);
    return lines_of("motor.SDA");
  }
  quelm::test::ScratchDir dir;
  std::string folder;
  std::vector<std::string> said;
};

TEST_F(PmProgramFiles, VeltorCurrentsSpeedAndPower) {
  PmDesign d;
  d.in = 10.0f;
  d.p = 2;
  d.fn = 50.0f;
  d.q = 36;
  d.l = 0.1f;
  d.d = 0.1f;
  d.taup_s = 9.0f;
  d.w = 9.0f;
  d.power = 10000.0f;
  std::vector<std::string> lines = veltor(d);
  ASSERT_EQ(lines.size(), 69u);
  const std::pair<std::size_t, const char*> values[] = {
      {8, "    50.000"},  {31, "   -50.000"}, {32, "    10.000"}, {33, "    10.000"},
      {34, "     0.000"}, {35, "    49.500"}, {36, "    10.000"}, {52, "  1500.000"}};
  for (const auto& [n, field] : values) {
    ASSERT_EQ(lines[n - 1].size(), 179u) << n;
    EXPECT_EQ(lines[n - 1].substr(54, 10), field) << n;
  }
  d.power = 1.5e6f;
  lines = veltor(d);
  EXPECT_EQ(lines[48].substr(54, 10), std::string(10, '*'));
}

TEST_F(PmProgramFiles, TheWindingModelHasTheSlotsOfTheSmallestPeriod) {
  struct Case {
    int q, p, gq;
    float slots;
  };
  const Case cases[] = {{36, 3, 6, 6.0f}, {30, 2, 2, 15.0f}};
  for (const Case& c : cases) {
    PmDesign d;
    d.q = c.q;
    d.p = c.p;
    d.gq = c.gq;
    d.m1 = 3;
    write_winding_set(d, blank_pad("motor", 1023), ui::pm_design_services());
    const std::vector<std::string> wdg = lines_of(folder + "pm_dimens_wdg.WID");
    ASSERT_EQ(wdg.size(), 23u);
    EXPECT_EQ(wdg[15].substr(0, 49), blank_pad("Number of slots in Model (Rot-Mot)    m.num_slots", 49));
    EXPECT_FLOAT_EQ(std::stof(wdg[15].substr(49)), c.slots) << c.q;
    EXPECT_EQ(wdg[10].substr(0, 49), blank_pad("Number of Phases m  <=  200           m.num_phases", 49));
  }
}

// The magnet block is a script that rebuilds the template: a template whose reader takes the
// shaft's conductivity gets back the one stored in its dimension (16), not the dimension after,
// in the ten columns from column 20 of its line, also that of a steel or copper shaft.
TEST_F(PmProgramFiles, TheMagnetBlockGivesItsReaderTheStoredShaftConductivity) {
  struct Case {
    int im;
    const char* name;
    float conductivity;  // S/m
    const char* field;   // columns 20 to 36
  };
  const Case cases[] = {{1, "Magnet-Sector", 43210.5f, " 43210.500     --"},
                        {5, "Magnet Iron 4", 43210.5f, " 43210.500     --"},
                        {1, "Magnet-Sector", 5.8e6f, "5800000.00     --"},
                        {5, "Magnet Iron 4", 5.8e7f, "58000000.0     --"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.field);
    model::CadParamTable& t = *state().model.cad_params;
    const std::size_t cell = model::CadParamTable::cell(3, pm_magnet_entry(c.im));
    t.value[15][cell] = c.conductivity;
    t.value[16][cell] = 9.0f;      // a dimension the template has no field for
    PmDesign d;
    d.im = c.im;
    int unit = 0;
    io::file_open("motor.ein", io::kFormText, io::kModeNew, unit);
    write_magnet_script_block(unit, d, ui::pm_design_services());
    io::file_close_keep(unit);
    // The script as the script language reads it, without the other program's comment lines.
    std::string script = "m = {} function pre_models() end\n";
    std::string shaft_line;
    for (const std::string& line : lines_of("motor.ein")) {
      if (!line.starts_with("!")) script += line + "\n";
      if (line.starts_with(" m.cond_shaft")) shaft_line = line;
    }
    ASSERT_EQ(shaft_line.size(), 80u);
    EXPECT_EQ(shaft_line.substr(0, 19), " m.cond_shaft  =   ");
    EXPECT_EQ(shaft_line.substr(19, 17), c.field);
    EXPECT_NE(script.find(std::string("pre_models(\"") + c.name + "\")"), std::string::npos);
    lua_State* L = luaL_newstate();
    EXPECT_EQ(luaL_dostring(L, script.c_str()), LUA_OK) << lua_tostring(L, -1);
    lua_getglobal(L, "m");
    lua_getfield(L, -1, "cond_shaft");
    EXPECT_EQ(lua_tonumber(L, -1), static_cast<double>(c.conductivity));
    lua_close(L);
  }
}

TEST(PmProgramFileName, TheModelNameWithItsExtension) {
  EXPECT_EQ(pm_program_file_name(blank_pad("motor", 255), ".ein"), "motor.ein");
  EXPECT_EQ(pm_program_file_name(blank_pad("pm test", 255), ".SDA"), "pm test.SDA");
  EXPECT_EQ(pm_program_file_name(std::string(255, ' '), ".ein"), " .ein");
}

}  // namespace
}  // namespace pm_program_files_test
}  // namespace quelm::calc
