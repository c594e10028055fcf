// The main menu's stages for every problem type: a session log runs a script from the input
// file menu that builds a small C-core and chooses the problem type, then visits the items
// GRAFIC to ANALYS one after the other, leaves each by its QUIT / RETURN, closes the model
// without saving and runs a second script that prints the problem type in force. The playback must take every line in order (a stage that opened no menu, or
// another one, puts the log out of step) and no stage may say that it is not available. And
// the QUIT of each stage that changes the model: its own changes go, earlier unsaved work stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm {
namespace stage_visits_test {
namespace {

using test::read_file;
using test::run_quelm;
using test::ScratchDir;
using test::write_file;

// A C-core with a 2 mm gap and a coil of two sides in an air box, meshed, with linear steel, a
// winding and the border held at zero, saved: the stages that read the model back on QUIT find
// it as the script left it.
std::string model_script(int problem_type) {
  std::string s =
      "exit_on_error = true\n"
      "new_model_force('stages', 'stage visits')\n"
      "global_unit('mm')\n"
      "cosys('cartesian')\n"
      "ndt(4)\n"
      "nc_line(0, 0, 100, 0, 0)\n";
  for (const char* p : {"100, 49", "80, 49", "80, 20", "20, 20", "20, 80", "80, 80", "80, 51",
                        "100, 51", "100, 100", "0, 100", "0, 0"})
    s += std::string("nc_line_cont(") + p + ", 0)\n";
  s +=
      "nc_line(80, 49, 80, 51, 0)\n"
      "nc_line(100, 49, 100, 51, 0)\n"
      "nc_rec(22, 30, 32, 70, '----', 0)\n"
      "nc_rec(-12, 30, -2, 70, '----', 0)\n"
      "nc_rec(-50, -50, 150, 150, '----', 0)\n"
      "create_mesh()\n"
      "def_mat_fm(10, 50, 'blue', 1000, 100)\n"
      "def_new_wdg(27, 50, 'red', 'coil', 100, 12, 'wi')\n"
      "add_to_wdg(-7, 50, 'wsamekey', 'wo', 'wser')\n"
      "def_bcond_vpo(-50, -50, 150, -50)\n"
      "def_bcond_vpo(150, -50, 150, 150)\n"
      "def_bcond_vpo(150, 150, -50, 150)\n"
      "def_bcond_vpo(-50, 150, -50, -50)\n"
      "save_model('cont')\n";
  s += "state_of_problem(" + std::to_string(problem_type) + ")\n";
  return s;
}

// The menu item that leaves the stage of a main-menu item, for the magnetic problems (types 0
// to 3), the mechanical and the thermal one; 0 where the stage opens no menu (the windings and
// curves of the mechanical and thermal problems, the results of a stress problem not solved).
struct StageExit {
  int item;
  const char* name;
  int magnetic, mechanical, thermal;
};
constexpr StageExit kStageExits[] = {
    {2, "GRAFIC", 20, 20, 20},  {3, "GEOMET", 17, 17, 17}, {4, "NODCHN", 15, 15, 15},
    {5, "SUPEL", 11, 11, 11},   {6, "NODE", 5, 5, 5},      {7, "ELEM", 4, 4, 4},
    {8, "SUBREG", 11, 11, 11},  {9, "MATER", 9, 4, 12},    {10, "TRANSF", 9, 9, 9},
    {11, "BRANCH", 13, 0, 0},   {12, "MAGCRV", 15, 0, 0},  {13, "BCOND", 8, 8, 8},
    {14, "FIELD", 7, 7, 7},     {15, "ANALYS", 13, 0, 6},
};

std::string menu_line(int item) {
  char text[32];
  std::snprintf(text, sizeof text, "  MENUE:%3d <RETURN> ", item);
  return text;
}

// The script `name` run from the input file menu.
void run_script_lines(std::vector<std::string>& lines, const std::string& name) {
  lines.push_back(menu_line(6));  // Select Scriptfile
  lines.push_back(menu_line(3));  // its name typed
  lines.push_back("  INPDIR ./                                       <RETURN>    0");
  lines.push_back("  OUTDIR ./                                       <RETURN>    0");
  lines.push_back("  FILNAM " + blank_pad(name, 255) + " <RETURN>    0");
}

std::string session_log(int problem_type) {
  std::vector<std::string> lines = {"MFMENU  1 22  1 80", menu_line(1)};
  run_script_lines(lines, "make");
  for (const StageExit& s : kStageExits) {
    lines.push_back(menu_line(s.item));
    const int leave = problem_type == kProblemMechanical ? s.mechanical
                      : problem_type == kProblemThermal  ? s.thermal
                                                         : s.magnetic;
    if (leave > 0) lines.push_back(menu_line(leave));
  }
  // SELINP, the model closed without saving, and a script that tells the problem type the
  // stages left; then EXIT, with no model open.
  lines.push_back(menu_line(1));
  lines.push_back("MFYESNO 21 22  1 80");
  lines.push_back("  . YNCANC        1 <RETURN>    1");
  run_script_lines(lines, "check");
  lines.push_back(menu_line(17));
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

class StageVisits : public testing::TestWithParam<int> {};

TEST_P(StageVisits, EveryItemOpensItsStageAndLeavesIt) {
  const int type = GetParam();
  ScratchDir dir;
  write_file(dir.file("make.qsl"), model_script(type));
  write_file(dir.file("check.qsl"), "printf('problem type %d', state_of_problem())\n");
  const std::string log = session_log(type);
  write_file(dir.file("stages.MLO"), log);
  const test::RunResult run = run_quelm({"-b", "stages.MLO"}, dir.path().string(), "");
  const std::string said = run.out + run.err + read_file(dir.file("QUELM-QSL.log")) +
                           read_file(dir.file("stages.PROT"));
  ASSERT_EQ(run.status, 0) << said << log;
  EXPECT_EQ(said.find("Error on line"), std::string::npos) << said << log;
  EXPECT_EQ(said.find("Illegal fieldname"), std::string::npos) << said;
  EXPECT_EQ(said.find("not available"), std::string::npos) << said;
  EXPECT_NE(said.find("problem type " + std::to_string(type)), std::string::npos)
      << "the stages were those of the script's problem type\n" << said;
  // The field stage of the magnetic and mechanical problems tests the mesh first.
  if (type != kProblemThermal) {
    EXPECT_NE(said.find("Mesh quality [%]= (Element Ri/Ra < 0.15)"), std::string::npos) << said;
  }
}

// What the saved model holds: the relative permeability of the elements at three points (the
// iron, the coil, the air box; mm) and the counts of elements, nodes and subregions.
struct SavedModel {
  float iron = 0, coil = 0, air = 0;
  int elements = 0, nodes = 0, subregions = 0;
};
float permeability_at(float x_mm, float y_mm) {
  int key = 0, status = 1;
  model::find_ele_at_xy(x_mm * 1e-3f, y_mm * 1e-3f, key, status);
  if (status != 0 || key <= 0) return 0.0f;
  return 1.0f / model::db().ele_table.reluc_1[static_cast<std::size_t>(key)];
}
SavedModel saved_model(const std::string& path) {
  EXPECT_EQ(store::read_model_file(path, 1), 0) << path;
  return {permeability_at(10, 50), permeability_at(27, 50), permeability_at(60, 110),
          model::get_numel(),      model::get_numnd(),      model::get_numsr()};
}

std::string pick_line(double x_mm, double y_mm, int key = -1) {
  char text[80];
  std::snprintf(text, sizeof text, "%%%%GLOCAT: %.6f %.6f %d", x_mm * 1e-3, y_mm * 1e-3, key);
  return text;
}
const std::string kFullStop = pick_line(0, 0, 46);
std::string int_line(const char* field, int value) {
  char text[64];
  std::snprintf(text, sizeof text, "  %-6s %8d <RETURN>    0", field, value);
  return text;
}
std::string real_line(const char* field, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "  %-6s %11.4E <RETURN>    0", field, value);
  return text;
}

// A script from the input file menu opens the saved C-core and gives its iron a relative
// permeability of 500 instead of 1000, unsaved (the transient rows also make the model a
// transient one); then one stage makes a change of its own and is left by its QUIT, or a stage
// that changes nothing is left by its SAVE; EXIT saves the model. The stage's own change goes,
// the iron keeps 500.
TEST(StageQuit, AStageQuitDropsItsOwnChangesAndKeepsEarlierUnsavedWork) {
  struct Row {
    const char* stage;
    std::vector<std::string> lines;  // from the main menu item to the stage's QUIT
    const char* script = "change";
  };
  const Row rows[] = {
      {"GEOMET", {menu_line(3), menu_line(17)}},
      // DEL_SQ: the chain along the core's bottom edge, with the meshes it bounds.
      {"NODCHN", {menu_line(4), menu_line(3), pick_line(50, 0), kFullStop, menu_line(15)}},
      // DELMSH: the mesh of the core.
      {"SUPEL", {menu_line(5), menu_line(4), pick_line(10, 50), kFullStop, menu_line(11)}},
      // Delete Node, Delete Element: in the air box.
      {"NODE", {menu_line(6), menu_line(4), pick_line(120, 120), kFullStop, menu_line(5)}},
      {"ELEM", {menu_line(7), menu_line(2), pick_line(120, 120), kFullStop, menu_line(4)}},
      // A subregion of the air box.
      {"SUBREG",
       {menu_line(8), menu_line(1), "  SRNAM  " + blank_pad("AIR", 17) + " <RETURN>    0",
        int_line("COL", 3), pick_line(60, 110), kFullStop, menu_line(11)}},
      // The air box made iron of 800.
      {"MATER",
       {menu_line(9), menu_line(1), int_line("CALMOD", 1), real_line("FEPERM", 800),
        real_line("LENGHT", 95), int_line("COL", 4), pick_line(60, 110), kFullStop,
        menu_line(9)}},
      {"TRANSF", {menu_line(10), menu_line(9)}},
      {"BCOND", {menu_line(13), menu_line(8)}},
      // ANALYS, Force/Torque, its QUIT / RETURN, and the RETURN of ANALYS.
      {"Force/Torque", {menu_line(15), menu_line(1), menu_line(5), menu_line(13)}},
      // FIELD of a transient model: Draw Field Lines (9 lines, no hardcopy), then SAVE /
      // RETURN.
      {"FLINES of a transient model",
       {menu_line(14), menu_line(5), int_line("NUMLIN", 9), "MFYESNO 21 22  1 80",
        "  . YN            1 <RETURN>    0", menu_line(8)},
       "change_ts"},
      // ANALYS of a transient model, evaluated on the state of its last run, and its RETURN.
      {"ANALYS of a transient model", {menu_line(15), menu_line(13)}, "change_ts"},
  };
  ScratchDir dir;
  // The C-core on a coarse mesh (node distance 12 mm): ten runs of the program are cheap.
  std::string script = model_script(kProblemMagnetostatic);
  script.replace(script.find("ndt(4)"), 6, "ndt(12)");
  write_file(dir.file("make.qsl"), script);
  write_file(dir.file("change.qsl"),
             "load_model('stages')\ndef_mat_fm(10, 50, 'blue', 500, 100)\n");
  write_file(dir.file("change_ts.qsl"),
             "load_model('stages')\nstate_of_problem('mag_transient')\n"
             "def_mat_fm(10, 50, 'blue', 500, 100)\n");
  ASSERT_EQ(run_quelm({"-b", "make.qsl"}, dir.path().string()).status, 0);
  const std::string model = dir.file("stages.I7");
  const std::filesystem::path kept = dir.file("kept.I7");
  std::filesystem::copy_file(model, kept);
  const SavedModel before = saved_model(model);
  ASSERT_FLOAT_EQ(before.iron, 1000.0f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stage);
    std::filesystem::copy_file(kept, model, std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> lines = {"MFMENU  1 22  1 80", menu_line(1)};
    run_script_lines(lines, row.script);
    lines.insert(lines.end(), row.lines.begin(), row.lines.end());
    lines.push_back(menu_line(17));  // EXIT: Yes, save the model
    lines.push_back("MFYESNO 21 22  1 80");
    lines.push_back("  . YNCANC        2 <RETURN>    0");
    std::string log;
    for (const std::string& l : lines) log += l + "\n";
    write_file(dir.file("quit.MLO"), log);
    const test::RunResult run = run_quelm({"-b", "quit.MLO"}, dir.path().string(), "");
    ASSERT_EQ(run.status, 0) << run.out << run.err << log;
    EXPECT_EQ(run.err.find("Error on line"), std::string::npos) << run.err << log;
    const SavedModel after = saved_model(model);
    EXPECT_FLOAT_EQ(after.iron, 500.0f) << "the change made before the stage is saved";
    EXPECT_FLOAT_EQ(after.coil, before.coil);
    EXPECT_FLOAT_EQ(after.air, before.air) << "the stage's own change is gone";
    EXPECT_EQ(after.elements, before.elements);
    EXPECT_EQ(after.nodes, before.nodes);
    EXPECT_EQ(after.subregions, before.subregions);
  }
}

INSTANTIATE_TEST_SUITE_P(ProblemTypes, StageVisits,
                         testing::Values(kProblemMagnetostatic, kProblemElectrostatic,
                                         kProblemMagnetodynamic, kProblemTransient,
                                         kProblemMechanical, kProblemThermal));

}  // namespace
}  // namespace stage_visits_test
}  // namespace quelm
