// The model script export of templates, data sheets and geometry macros: the file and its
// header, the heading, the parameter lines, the special lines and the closing line.
#include "ui/templates/script_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/text_helpers.h"
#include "base/program_state.h"
#include "base/work_control.h"
#include "io/units/write_checks.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_nodes.h"
#include "model/templates/cad_param_table.h"
#include "model/templates/template_state.h"
#include "model/windings/winding_tables.h"
#include "support/test_support.h"
#include "ui/templates/script_export_fixture.h"

namespace quelm::ui::script_export_test {
namespace {

using script_export_fixture::export_state;
using script_export_fixture::lua_syntax_error;
using script_export_fixture::store_lines;
using script_export_fixture::store_macro;
using script_export_fixture::tables;

// The base fixture supplies run(), script(), begun_file(), the scratch folder and SetUp(); this
// class adds only the macro that the whole-file comparisons export.
class ScriptExport : public script_export_fixture::ScriptExportTest {
 protected:
  // The stator of the reference scripts on an empty model.
  void stator_3() {
    // Puts the fifteen dimensions of the macro into the tables. The reference files hold these
    // numbers in print, so a changed value here needs changed fixtures.
    store_macro("STATOR_3", {130.0f, 70.0f, 12.5f, 1.0f, 0.0f, 2000.0f, 0.5f, 0.05f, 3.25f,
                             -4.75f, 1.0f, 0.0f, 0.0f, 2.0f, 0.667f});
    // The counts lie in tables of their own and are reached through the flat cell of group 1,
    // entry 3, not through the macro's name as in store_macro(). If the macro moves to another
    // place, this line has to follow.
    const std::size_t cell = model::CadParamTable::cell(1, 3);
    tables().ivalue[0][cell] = 36;
    tables().ivalue[1][cell] = 3;
    tables().gvalue[2][cell] = 0.0f;
    // The header of a new script carries the FE control block as well, so its eighteen values must
    // be set before the first export even though only the stator is asked for.
    store_macro("FE-contr-data", {0.0f, 1.0f, 2.5f, 0.0f, 1.0f, 0.0f, 1.0f, 2.0f, 20.0f, 0.0f,
                                  1.0f, 20.0f, 0.0f, 0.05f, 0.0f, 0.0f, 1.0f, 1.0f});
    state().model.templates->rel_length_stator = 0.95f;
    // Half a degree in radians: 0.5 * 3.14159265 / 180 = 0.0087266.
    model::ndchn_state().tpl.airgap_angle_step = 0.5f * 3.14159265f / 180.0f;
    // Together with the empty model this flag makes the header create a model instead of loading
    // one.
    export_state().script_new_model = 1;
  }
};

TEST_F(ScriptExport, TheFirstExportOfAStatorMakesTheFileWithItsHeader) {
  stator_3();
  run("STATOR_3");
  // Compares the whole file, blanks at the line ends included. The helper answers with an empty
  // text when both sides agree, as does the Lua check after it.
  EXPECT_EQ(quelm::test::file_difference(
                script(), quelm::test::read_file(quelm::test::fixture("templates/script_stator3_first.qsl"))),
            "");
  EXPECT_EQ(lua_syntax_error(script()), "");
  // The sign of script_unit carries the state: 0 means that no script was begun, a negative number
  // that one was begun and closed again. The next export relies on the negative number to append.
  EXPECT_LT(export_state().script_unit, 0) << "closed, to be appended to";
  EXPECT_EQ(export_state().script_header_done, 1);
  EXPECT_FALSE(script_export_fixture::any_unit_open());
}

// The first run leaves a negative script_unit and script_header_done at 1, and the second run
// takes both as the sign to append. The reference holds the file after both runs, so a repeated
// header or a lost first part shows as a difference.
TEST_F(ScriptExport, ASecondExportAppendsWithoutAHeader) {
  stator_3();
  run("STATOR_3");
  run("STATOR_3");
  EXPECT_EQ(quelm::test::file_difference(
                script(), quelm::test::read_file(quelm::test::fixture("templates/script_stator3_second.qsl"))),
            "");
  EXPECT_FALSE(script_export_fixture::any_unit_open());
}

// A recorded script on a disk that fills up: an export that cannot be written whole leaves
// the script as the exports before made it (the file appended to goes back to its length) and
// its failure names the file and the system's reason; the first export, a new file, leaves no
// file. Before, the script was left cut in the middle of a line.
TEST_F(ScriptExport, AnExportThatFillsTheDiskLeavesTheScriptAsItWas) {
  stator_3();
  // Empties the list of failures, so that the count of one below can only come from the limited
  // export.
  take_failures();
  {
    // The limit ends with the enclosing block. The checks after it, and the good export in the
    // second half, then work on an unlimited file.
    const io::WriteLimit full("motorn.qsl", 100);
    run("STATOR_3");
  }
  // With no earlier content to go back to, the half-written new file has to be removed, not cut to
  // length zero.
  EXPECT_FALSE(std::filesystem::exists(script_path()));
  std::vector<WorkFailure> failures = take_failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].text, "cannot write " + script_path() + ": No space left on device");

  // The second half needs a fresh start within one test. GoogleTest calls SetUp() only once per
  // test, so it is called by hand after the reset, and the stator is stored again because the
  // reset clears the tables.
  reset_state();
  SetUp();
  stator_3();
  run("STATOR_3");
  // The text after one good export is the state that the failed append has to restore.
  const std::string first = script();
  {
    const io::WriteLimit full("motorn.qsl", 100);
    run("STATOR_3");
  }
  // Equality of the full text proves that nothing of the second export stays behind, not even a
  // part of a line.
  EXPECT_EQ(script(), first);
  failures = take_failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].text, "cannot write " + script_path() + ": No space left on device");
  EXPECT_FALSE(script_export_fixture::any_unit_open());
}

TEST_F(ScriptExport, TheModelLineCreatesAnEmptyNewModelAndLoadsAnyOther) {
  struct Case {
    int new_model;
    int nodes;
    std::string line;
  };
  // The flag alone is not enough: with it set, a model of one node still counts as empty and is
  // created, while two nodes lead to load_model. The created model bears the name with the added
  // n, the loaded one the plain name.
  const Case cases[] = {{1, 1, "new_model_force(\"motorn\",\"PMSM IL OM\")"},
                        {0, 0, "load_model(\"motor\")"},
                        {1, 2, "load_model(\"motor\")"}};
  for (const Case& c : cases) {
    // Each case needs a new state, since a script already begun would be appended to without the
    // header that holds the model line.
    reset_state();
    SetUp();
    for (int i = 0; i < c.nodes; ++i) {
      int key = 0;
      // Hands out the next free node key through its reference argument; the node is then written
      // under that key, at x = 0 and, for the second one, x = 0.01.
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, 0.01f * static_cast<float>(i), 0.0f, 0.0f, 0.0f);
    }
    export_state().script_new_model = c.new_model;
    control().coord_system = kCoordCartesian;
    run("ROTOR_1");
    const std::string text = script();
    // The line feeds on both sides and the padding to 80 columns pin the complete line, so a
    // longer line that merely contains the call would not pass.
    EXPECT_NE(text.find("\n" + blank_pad(c.line, 80) + "\n"), std::string::npos) << c.line;
    EXPECT_NE(text.find("\ncosys(cartes)"), std::string::npos);
  }
}

TEST_F(ScriptExport, AnEarlierScriptOfTheModelIsKeptAsItsBackup) {
  // The state still says that no script was begun, so the file found on disk counts as one from an
  // earlier session and must not be appended to.
  quelm::test::write_file(script_path(), "-- the script of an earlier session\n");
  run("ROTOR_1");
  EXPECT_EQ(quelm::test::read_file(script_path() + "~"), "-- the script of an earlier session\n");
  // A header opens with a row of dashes; 45 of them at the very start show that the old text is
  // not in the new file.
  EXPECT_EQ(script().substr(0, 45), std::string(45, '-'));
}

TEST_F(ScriptExport, WithoutAModelNameOrAFileNameNothingIsWritten) {
  // A name of a single character counts as no name, just as a blank or an empty one does. The file
  // name "x" further down is lost by the same rule.
  for (std::string_view model : {"m", " ", ""}) {
    run("ROTOR_1", "", model);
    EXPECT_EQ(export_state().script_unit, 0) << model;
    EXPECT_EQ(export_state().script_header_done, 0);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // A closed file whose name is lost is not reopened; the next export starts a new file.
  export_state().script_unit = -70;
  // Sets up a script that was begun and closed, with its header done, but whose file name is too
  // short to be used.
  export_state().script_file_name = "x";
  export_state().script_header_done = 1;
  // This run only drops the stale state: it writes nothing and puts script_unit back to 0. Only
  // the run after it can begin a file, which is why the same call stands here twice.
  run("ROTOR_1");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(export_state().script_unit, 0);
  EXPECT_FALSE(script_export_fixture::any_unit_open());
  run("ROTOR_1");
  EXPECT_EQ(script().substr(0, 45), std::string(45, '-')) << "a new file with its header";
}

TEST_F(ScriptExport, NamesGoIntoTheScriptAsSafeStrings) {
  struct Case {
    std::string file_text;
    std::string quoted;
  };
  // A leading "./" or ".\" is dropped, but "../" stays, since it changes the folder. Quote and
  // backslash get a backslash in front, and the line feed becomes the Lua decimal escape \010
  // (character code 10), because a raw one would end the quoted string. Double quotes may stand as
  // they are between single quotes.
  const Case cases[] = {
      {"M330.MC", "'M330.MC'"},
      {"./curves/M330.MC", "'curves/M330.MC'"},
      {".\\M330.MC", "'M330.MC'"},
      {"../M330.MC", "'../M330.MC'"},
      {"", "''"},
      {"it's \\ \"odd\"\n.MC", "'it\\'s \\\\ \"odd\"\\010.MC'"},
      // A long name is written whole, past the 80 columns of the line.
      {std::string(90, 'd') + ".MC", "'" + std::string(90, 'd') + ".MC'\n"},
  };
  for (const Case& c : cases) {
    reset_state();
    SetUp();
    begun_file();
    run("input_nl_fe", c.file_text);
    EXPECT_NE(script().find("\n m.mcvfile    =     " + c.quoted), std::string::npos) << c.file_text;
    EXPECT_EQ(lua_syntax_error(script()), "") << c.file_text;
  }

  // The model name with quotes and a backslash.
  reset_state();
  SetUp();
  // The model line uses double quotes, so here the double quote is the one that needs the
  // backslash, unlike in the file names above.
  run("ROTOR_1", "", "my\"motor\\1");
  // The path on disk takes the name unescaped; only the text inside the script is escaped. It is
  // spelled out because script() reads the file of the usual model name.
  const std::string text = quelm::test::read_file(folder + "my\"motor\\1n.qsl");
  EXPECT_NE(text.find("\nload_model(\"my\\\"motor\\\\1\")"), std::string::npos);
  EXPECT_EQ(lua_syntax_error(text), "");
}

TEST_F(ScriptExport, HeadingsByGroup) {
  begun_file();
  // Empty parameter lines, so that the heading is followed by nothing that depends on the
  // catalogue.
  store_lines("rotate_angle", {}, {});
  run("rotate_angle");  // group 4
  run("mult_cal_fast");  // group 11
  run("basic_modpar");  // group 20: no name line
  const std::string text = script();
  const std::string v = "\n" + blank_pad("--  Version 8.4.0", 80) + "\n";
  // The heading has 22 characters and 58 blanks fill it to 80; the simulation heading below has 19
  // and takes 61. The lines of a single blank are separators and belong to the format.
  EXPECT_NE(text.find("-- CAD-Parameter Data:" + std::string(58, ' ') + "\n \n" +
                      blank_pad("--  rotate_angle", 80) + "\n \n"),
            std::string::npos);
  EXPECT_NE(text.find("-- Simulation Data:" + std::string(61, ' ') + "\n \n" +
                      blank_pad("--  mult_cal_fast", 80)),
            std::string::npos);
  // In group 20 the version line follows the heading directly, in the place where the other groups
  // have the macro's name.
  EXPECT_NE(text.find("-- Simulation Data:" + std::string(61, ' ') + "\n \n" +
                      blank_pad("--  Version 8.4.0", 80)),
            std::string::npos);
  EXPECT_EQ(text.find("--  basic_modpar"), std::string::npos);
  EXPECT_NE(text.find(v), std::string::npos);
}

TEST_F(ScriptExport, FeControlDataOfTheFirstCallAreWrittenTwice) {
  store_macro("FE-contr-data", {});
  // This switch starts at 1 in a new state. With 0 set before the first call, the block is
  // expected twice: once in the header and once as the exported macro itself.
  export_state().script_fe_contr_pending = 0;
  run("FE-contr-data");
  const std::string text = script();
  // The eighteenth parameter occurs in the header block only, so its position marks the end of
  // that block.
  const std::string last = blank_pad("m.export_scrpt    =       0.00     --   Export parameters in script: yes > 0", 80);
  const std::string fifteenth = "\nm.allow_demagn    =";
  std::size_t first = text.find(last);
  ASSERT_NE(first, std::string::npos) << "the header block has all 18";
  EXPECT_EQ(text.find(last, first + 1), std::string::npos) << "the own block has 15";
  // The header's own fifteenth line stands before the position in first, so a match from there on
  // can only belong to the second block.
  EXPECT_NE(text.find(fifteenth, first), std::string::npos);
  EXPECT_EQ(lua_syntax_error(text), "");
}

TEST_F(ScriptExport, MagnetSectorKeepsItsParametersAndWritesItsShaftConductivity) {
  begun_file();
  // The sixteenth value, 5.8e7, is the conductivity that is looked for in the text; a float holds
  // it exactly, so it prints as 58000000.000. The seventeenth, 9.0, is there to show that the
  // export leaves it alone.
  store_macro("Magnet-Sector", {33.5f, 20.0f, 5.0f, 80.0f, 1.0f, 1.0f, 20.0f, 1.0f, 28.5f, 100.0f,
                                1.0f, 2.0f, 0.0f, 0.0f, 0.0f, 5.8e7f, 9.0f});
  // A copy of all the tables, so that a change in any cell is noticed, not only one in this macro.
  const model::CadParamTable before = tables();
  run("Magnet-Sector");
  EXPECT_TRUE(tables() == before) << "dimension 17 stays";
  const std::string text = script();
  EXPECT_NE(text.find("\n m.cond_shaft  =    58000000.000   --   El. Conductivity of shaft [S/m]"),
            std::string::npos);
  // The curve keys, the start line and the blank lines between them are matched as one piece,
  // since the order counts: the keys must be set before pre_models runs.
  EXPECT_NE(text.find("\n \n m.mcvkey_yoke =   'dummy'" + std::string(54, ' ') + "\n \n" +
                      blank_pad(" m.mcvkey_mshaft = 'dummy'", 80) + "\n \n" +
                      blank_pad(" pre_models(\"Magnet-Sector\");", 80) + "\n \n"),
            std::string::npos);
}

TEST_F(ScriptExport, WindingLeakageTakesItsOwnPlaceAndEndsWithTheLeakageQuery) {
  begun_file();
  // Gives the macro a place in group 12, from which the export has to move it to the place where
  // its parameters are stored.
  tables().name(12, 3) = "leak_dist_wind";
  const std::size_t cell = model::CadParamTable::cell(13, 11);
  // Fills one parameter more than the macro writes, so that the limit of seven can be seen in the
  // script.
  for (std::size_t j = 0; j < 8; ++j) {
    tables().param_line[j][cell] =
        blank_pad("Leakage parameter " + std::to_string(j + 1), 38) + "m.leak_" + std::to_string(j + 1);
    tables().value[j][cell] = static_cast<float>(j + 1);
  }
  // Called directly and not through run(), because place and entry are passed by reference and the
  // changed pair (12, 3) to (13, 11) is part of the result.
  int g = 12, e = 3;
  write_cad_param_data_script(g, e, "motor", "");
  EXPECT_EQ(g, 13);
  EXPECT_EQ(e, 11);
  const std::string text = script();
  EXPECT_NE(text.find("\nm.leak_7          =       7.00 "), std::string::npos);
  EXPECT_EQ(text.find("m.leak_8"), std::string::npos) << "seven parameters";
  EXPECT_NE(text.find(blank_pad(" pre_models(\"leak_dist_wind\");", 80) + "\n \n" +
                      blank_pad(" post_models(\"end_wind_leak\",\"leak\");", 80) + "\n \n"),
            std::string::npos);
}

TEST_F(ScriptExport, GeometryMacrosWriteTheirPointsAndFiles) {
  begun_file();
  model::CoilRefPoints& rp = model::windings().coil_ref_points;
  // The model holds metres and the script takes millimetres: 0.0125 becomes 12.500 and 0.0375
  // becomes 37.500.
  rp.x = {0.0125f, -0.02f, 0.0f, 0.0f};
  rp.y = {0.05f, 0.0375f, 0.0f, 0.0f};
  run("Gen_winding");
  model::TemplateState& t = *state().model.templates;
  // The count of 12 asks for more points than the script has names for, so the export has to stop
  // at nine by itself. Point i lies at i mm, which makes the ninth 9.000.
  t.nchn_rotate_count = 12;
  for (std::size_t i = 0; i < 10; ++i) t.nchn_rotate_x[i] = 0.001f * static_cast<float>(i + 1);
  run("nchn_rotate");
  int g = 20, e = 1;  // the DXF macro is told by its name
  tables().name(g, e) = "dxfscript";
  write_cad_param_data_script(g, e, "motor", "");
  EXPECT_EQ(g, 20);
  EXPECT_EQ(e, 14);
  control().ctrl_word_block.set_integer(kWordDxfSeedPoints, 2);
  // The second number, 4, is the one expected as m.num_dxf_mod2.
  state().model.cad_exchange->dxf_part_counts = {12, 4};
  write_cad_param_data_script(g, e, "motor", "./parts/machine.dxf");

  const std::string text = script();
  EXPECT_NE(text.find("\nm.xcoil_1         =         12.500 --   center coordinate of 1. coil side [mm]"),
            std::string::npos);
  EXPECT_NE(text.find("\nm.ycoil_2         =         37.500 --   center coordinate of 2. coil side [mm]"),
            std::string::npos);
  EXPECT_NE(text.find("\n" + blank_pad("m.fcpx_mm9        =          9.000 --   x-coord of polyline [mm]", 78) + "\n"),
            std::string::npos);
  EXPECT_EQ(text.find("m.fcpx_mm10"), std::string::npos) << "nine points at most";
  EXPECT_NE(text.find("\nm.dxf_filename    = 'DUMMY'"), std::string::npos);
  EXPECT_NE(text.find("\nm.dxf_filename    = 'parts/machine.dxf'"), std::string::npos);
  EXPECT_NE(text.find("\n" + blank_pad("m.num_dxf_mod2    =          4.000 --   Number of dxf models aussen", 78) + "\n"),
            std::string::npos);
  const std::string start = blank_pad(" pre_models(\"dxfscript\");", 80) + "\n \n \n";
  EXPECT_TRUE(text.ends_with(start)) << "its own start line, no closing line";
  EXPECT_EQ(lua_syntax_error(text), "");
}

TEST_F(ScriptExport, TheInductionStatorWritesItsFixedLinesInUtf8) {
  begun_file();
  store_macro("STATOR_ASYN", {});
  run("STATOR_ASYN");
  const std::string text = script();
  // The umlaut takes two bytes in UTF-8 and size() counts bytes, so the padding below fills the
  // line to 80 bytes, which is 79 visible characters.
  const std::string teeth = "m.mcvNameTeeth    =  'dummy'       --   Magnetisierungskennlinie Z\xc3\xa4hne";
  EXPECT_NE(text.find("\n" + teeth + std::string(80 - teeth.size(), ' ') + "\n"), std::string::npos);
  EXPECT_EQ(lua_syntax_error(text), "");
}

TEST_F(ScriptExport, APlaceOutsideTheTablesWritesNothing) {
  // Group 31 lies above the tables and entry 0 below them; either one must stop the export before
  // a file is begun.
  int g = 31, e = 1;
  write_cad_param_data_script(g, e, "motor", "");
  g = 1;
  e = 0;
  write_cad_param_data_script(g, e, "motor", "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(export_state().script_unit, 0);
}

}  // namespace
}  // namespace quelm::ui::script_export_test
