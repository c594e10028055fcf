// examples/template_main_menu.MLO played back by a batch run (-b) from the main menu: a new
// polar model "tplmenus" from "Select Input File", NODCHN, its item "CAD-Param/M-Models"
// (DEFNUT) and in it the session of the CAD model menu (the surface-magnet motor of STATOR_3,
// Magnet-Sector and Gen_winding, joined across the air gap, with "Write Script file" on),
// RETURN, SAVE / RETURN of the node-chain menu and EXIT. The saved model and the model its
// written script <model>n.qsl rebuilds in a fresh folder, each solved at no load by the
// program, have the gap induction of the magnetic circuit and the same flux linkages and torque.
// examples/output_data.MLO, played after it on the model it saved, solves the field in FIELD
// and keeps the values of "Output data" in the model it saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "example_runs.h"
#include "io/files/file_units.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/model_db.h"
#include "model/templates/cad_param_table.h"
#include "store/modelfile/model_file.h"
#include "support/test_support.h"

namespace quelm::test {
namespace template_main_menu_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The no-load solution: |B| on the middle of the air gap over the slot pitch around the magnet
// middle, the torque on the gap arc and the three flux linkages.
constexpr const char* kSolve = R"(
global_unit(mm)
calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"})
local sum, n = 0, 0
for a = 30, 60, 0.5 do
  local x, y = pd2c(34.25, a)
  sum, n = sum + induc_xy(x, y), n + 1
end
printf("Gap induction %.8e", sum / n)
local x1, y1 = pd2c(34.25, 0.5)
local x2, y2 = pd2c(34.25, 89.5)
local _, _, t = force_torque(x1, y1, x2, y2)
printf("Torque %.8e", t)
for k = 1, 3 do printf("Flux linkage %d %.8e", k, flux_winding_wk(k)) end
)";

// A value of "Output data" (group 18, its item, the value's slot) as the model file keeps it.
double kept_output_value(const std::string& file, int item, int slot) {
  int unit = 0;
  io::file_open(file, io::kFormBinary, io::kModeOld, unit);
  state().io.file_units->model_unit = unit;
  EXPECT_EQ(store::rest_wrkbuf(), 0);
  io::file_close_keep(unit);
  const model::CadParamTable& t = *state().model.cad_params;
  const double value =
      t.value[static_cast<std::size_t>(slot - 1)][model::CadParamTable::cell(18, item)];
  reset_state();
  return value;
}

TEST(TemplateMainMenu, TheMotorMadeFromTheMainMenuAndItsScriptAgree) {
  ScratchDir dir;
  write_file(dir.file("template_main_menu.MLO"), read_file(kExamples + "template_main_menu.MLO"));
  const RunResult played = run_quelm({"-b", "template_main_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  for (const char* fault : {"LF-Error", "Terminal input closed", "is not available in this version",
                            "is illegal terminator"})
    EXPECT_EQ(played.out.find(fault), std::string::npos) << fault << "\n" << played.out;

  const std::string script = read_file(dir.file("tplmenusn.qsl"));
  for (const char* call : {"pre_models(\"STATOR_3\")", "pre_models(\"Magnet-Sector\")",
                           "pre_models(\"Gen_winding\")", "pre_models(\"connect_models\")"})
    EXPECT_NE(script.find(call), std::string::npos) << call;

  // The model the node-chain menu saved, solved by the program.
  const ExampleRun menu = run_script(dir, "solve.qsl", std::string("load_model('tplmenus')\n") + kSolve);
  ASSERT_EQ(menu.result.status, 0) << menu.result.err << menu.log;
  // The written script run by the program in a folder of its own; it saves its model and keeps
  // it open, so the solution is appended to it.
  ScratchDir batch;
  const ExampleRun rebuilt = run_script(batch, "tplmenusn.qsl", script + kSolve);
  ASSERT_EQ(rebuilt.result.status, 0) << rebuilt.result.err << rebuilt.log;

  // Br hm / (hm + mu_rec kC g): Br 1.2 T, mu_rec 1.05, magnet height 5 mm, the gap from the
  // magnet surface (33.5 mm) to the bore (35 mm), Carter's factor of the 3 mm slot openings on
  // the 18.33 mm slot pitch.
  const double g = 35.0 - 33.5, hm = 5.0;
  const double pitch = M_PI * 70.0 / 12.0, s = 3.0 / g;
  const double carter = pitch / (pitch - s * s / (5.0 + s) * g);
  const double b_circuit = 1.2 * hm / (hm + 1.05 * carter * g);
  const double b_menu = printed(menu.log, "Gap induction");
  ASSERT_TRUE(std::isfinite(b_menu)) << menu.log;
  EXPECT_NEAR(b_menu, b_circuit, 0.05 * b_circuit);
  for (const char* label : {"Gap induction", "Torque", "Flux linkage 1", "Flux linkage 2",
                            "Flux linkage 3"}) {
    const double a = printed(menu.log, label), b = printed(rebuilt.log, label);
    ASSERT_TRUE(std::isfinite(a) && std::isfinite(b)) << label;
    EXPECT_NEAR(b, a, 1e-5 * std::max(1.0, std::fabs(a))) << label;
  }

  // The output data of the solved motor on the model the log saved: the field solved in FIELD
  // and saved, then "Output data" in the CAD model menu, whose values the model keeps in its
  // template table and whose items the script written by the menu records at the picked
  // points. The radial force on the gap arc of the pole pitch is that of force_torque there.
  write_file(dir.file("output_data.MLO"), read_file(kExamples + "output_data.MLO"));
  const RunResult output = run_quelm({"-b", "output_data.MLO"}, dir.path().string(), "");
  ASSERT_EQ(output.status, 0) << output.err;
  for (const char* fault : {"LF-Error", "Error on line", "unexpected terminal input"})
    EXPECT_EQ((output.out + output.err).find(fault), std::string::npos) << fault << "\n" << output.err;
  const std::string recorded = read_file(dir.file("tplmenusn.qsl"));
  for (const char* call : {"post_models(\"induction\",\"b\")", "post_models(\"force_ag\",\"b\")",
                           "post_models(\"flux(x1,x2)\",\"b\")"})
    EXPECT_NE(recorded.find(call), std::string::npos) << call << "\n" << recorded;
  const ExampleRun path = run_script(dir, "path.qsl", R"(verbosity = 1
load_model('tplmenus')
global_unit(mm)
local fr = force_torque(34.249, 0.299, 0.299, 34.249)
printf("Script radial force %.8e", fr)
)");
  ASSERT_EQ(path.result.status, 0) << path.result.err << path.log;
  const double menu_force = kept_output_value(dir.file("tplmenus.I7"), 18, 6);
  EXPECT_NEAR(menu_force, printed(path.log, "Script radial force"), 1e-4 * std::fabs(menu_force))
      << path.log;
  EXPECT_NEAR(menu_force, 10.3, 0.1) << "the radial force docs/menus.md gives, N per mm";
}

// The part of `log` from the first line that is `from` (after `after`) up to and with the first
// line `to` after it.
std::string lines_between(const std::string& log, const std::string& from, const std::string& to,
                          std::size_t after = 0) {
  const std::size_t a = log.find(from + "\n", after);
  const std::size_t b = log.find(to + "\n", a);
  if (a == std::string::npos || b == std::string::npos) return {};
  return log.substr(a, b + to.size() + 1 - a);
}

// The nodes of the model file tplmenus at the radii 35 mm (the bore of the first stator) and
// 40 mm.
constexpr const char* kCount = R"(
verbosity = 1
load_model('tplmenus')
global_unit('mm')
local at35, at40 = 0, 0
get_node_keys('nodes')
for _, k in ipairs(nodes) do
  local x, y = get_node_data('xy', k)
  local r = math.sqrt(x * x + y * y)
  if math.abs(r - 35) < 1e-3 then at35 = at35 + 1 end
  if math.abs(r - 40) < 1e-3 then at40 = at40 + 1 end
end
printf("Nodes at 35 mm %d", at35)
printf("Nodes at 40 mm %d", at40)
)";

// The menus' stator and rotor, then STATOR_3 once more with a bore of 80 instead of 70 mm, and
// the node-chain menu's SAVE. The run asks whether to start a new machine: Yes builds the new
// stator alone, with no node left at the old bore; No keeps the machine and says why the new
// stator is not built.
TEST(TemplateMainMenu, TheStatorRunAgainWithAnotherBoreAsksForANewMachine) {
  const std::string example = read_file(kExamples + "template_main_menu.MLO");
  // Up to the return from the magnet menu after Magnet-Sector.
  const std::string parts = example.substr(0, example.find("  MENUE:  6 <RETURN> \n"));
  // The stator menu with STATOR_3 and its values, up to the return from the stator menu.
  const std::size_t box = example.find("MFYESNO");
  std::string stator =
      lines_between(example, "  MENUE:  2 <RETURN> ", "  MENUE: 19 <RETURN> ", box);
  const std::string bore = "  VAL_2   7.0000E+01\n";
  const std::string make = "  NOMOD         1 <RETURN>    0\n";
  ASSERT_NE(stator.find(bore), std::string::npos);
  ASSERT_NE(stator.find(make), std::string::npos);
  stator.replace(stator.find(bore), bore.size(), "  VAL_2   8.0000E+01\n");
  const std::string end = example.substr(example.find("  MENUE: 20 <RETURN> \n"));
  struct Case {
    int answer;
    bool fresh;
  };
  for (const Case c : {Case{2, true}, Case{1, false}}) {
    SCOPED_TRACE(c.answer);
    ScratchDir dir;
    std::string again = stator;
    again.insert(again.find(make) + make.size(),
                 "MFYESNO 21 22  1 80\n  . YN            " + std::to_string(c.answer) +
                     " <RETURN>    0\n");
    write_file(dir.file("again.MLO"), parts + again + end);
    const RunResult played = run_quelm({"-b", "again.MLO"}, dir.path().string(), "");
    ASSERT_EQ(played.status, 0) << played.err << played.out;
    const std::string said = played.out + played.err;
    for (const char* fault : {"LF-Error", "Error in nodechains",
                              "Error in definition of mirror axis", "Error in Rotate"})
      EXPECT_EQ(said.find(fault), std::string::npos) << fault << "\n" << said;
    const ExampleRun count = run_script(dir, "count.qsl", kCount);
    ASSERT_EQ(count.result.status, 0) << count.result.err << count.log;
    const double at35 = printed(count.log, "Nodes at 35 mm");
    const double at40 = printed(count.log, "Nodes at 40 mm");
    if (c.fresh) {
      EXPECT_EQ(at35, 0) << "no node at the old bore";
      EXPECT_GT(at40, 0) << "the new bore";
    } else {
      EXPECT_NE(said.find("The model has a stator where the new one lies"), std::string::npos)
          << said;
      EXPECT_GT(at35, 0) << "the machine as it was";
      EXPECT_EQ(at40, 0);
    }
  }
}

// The winding input of the CAD model menu ("Input Windings", Gen_winding) offers the end-winding
// leakage step: " Calculate End-Winding leakage inductance  ?" and, on Yes, the leakage models
// of WDLEAK, each running the dialog of its macro (here left by its RETURN). The session of the
// example answers No; Yes and RETURN of WDLEAK, and Yes and the involute model, play to the
// log's end as well, and the model chosen and made puts its block into the recorded script (a
// dialog left before its values are set writes none).
TEST(TemplateMainMenu, TheWindingInputOffersTheEndWindingLeakage) {
  const std::string example = read_file(kExamples + "template_main_menu.MLO");
  const std::string no = "MFYESNO 21 22  1 80\n  . YN            1 <RETURN>    0\n";
  const std::size_t at = example.find(no + "  MENUE: 20 <RETURN> \n");
  ASSERT_NE(at, std::string::npos) << "the example answers the leakage question";
  const std::string yes = "MFYESNO 21 22  1 80\n  . YN            2 <RETURN>    0\n";
  const std::string involute_return =
      "  MENUE:  " + std::to_string(model::is_cad_mask(13, 10) ? 5 : 4) + " <RETURN> \n";
  // The involute dialog: "Local Data", Yes to correct the data, its eleven values (evolvent
  // radii 40 and 55 mm), then Make.
  std::string made = "  MENUE:  1 <RETURN> \n  NOMOD         2 <RETURN>    0\n";
  const char* values[] = {"4.0000E+00", "1.0000E+00", "3.4500E+01", "4.0000E+01",
                          "5.5000E+01", "2.0000E+01", "6.0000E+01", "8.0000E+01",
                          "5.0000E+00", "1.0000E+00", "1.0000E+02"};
  for (int k = 0; k < 11; ++k) {
    const std::string field = "VAL_" + std::to_string(k + 1);
    made += "  " + field + std::string(8 - field.size(), ' ') + values[k] + "\n";
  }
  made += "   <RETURN> \n  NOMOD         1 <RETURN>    0\n";
  struct Case {
    const char* name;
    std::string answers;
    bool leakage_block;  // the recorded script runs the involute model with the values entered
  };
  const Case cases[] = {
      {"No", no, false},
      {"Yes, no model", yes + "  MENUE:  4 <RETURN> \n", false},
      {"Yes, involute ends left at once", yes + "  MENUE:  3 <RETURN> \n" + involute_return,
       false},
      {"Yes, involute ends made", yes + "  MENUE:  3 <RETURN> \n" + made + involute_return,
       true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::string log = example;
    log.replace(at, no.size(), c.answers);
    write_file(dir.file("leak.MLO"), log);
    const RunResult played = run_quelm({"-b", "leak.MLO"}, dir.path().string(), "");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("tplmenus.I7")));
    const std::string script = read_file(dir.file("tplmenusn.qsl"));
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.find("pre_models(\"leak_evol_wind\")") != std::string::npos, c.leakage_block);
    EXPECT_EQ(script.find("m.evol2rad        =       55.0") != std::string::npos, c.leakage_block);
  }
}

// What a saved model holds, as sorted lists so that the numbering does not count: the numbers
// of nodes, elements, subregions and windings, each element's reluctivity and remanence, each
// superelement's material and conductor data, each winding's turns and each subregion's turns
// and current direction.
struct ModelContent {
  int nodes = 0, elements = 0, subregions = 0, windings = 0;
  std::vector<std::vector<float>> elements_data, superelements, winding_data, subregion_data;
  bool operator==(const ModelContent&) const = default;
};
ModelContent model_content(const std::string& file) {
  EXPECT_EQ(store::read_model_file(file, 1), 0) << file;
  const model::ModelDb& d = model::db();
  ModelContent c;
  c.nodes = model::get_numnd();
  c.elements = model::get_numel();
  c.subregions = model::get_numsr();
  c.windings = model::get_numwb();
  for (int key = 1; key <= d.ele_table.hwm; ++key)
    if (const auto k = static_cast<std::size_t>(key); d.ele_table.in_use(key))
      c.elements_data.push_back({d.ele_table.reluc_1[k], d.ele_table.mag_1[k], d.ele_table.mag_2[k]});
  for (int key = 1; key <= d.se_table.hwm; ++key)
    if (const auto k = static_cast<std::size_t>(key); d.se_table.in_use(key))
      c.superelements.push_back({static_cast<float>(d.se_table.mcv_typ[k]),
                                 static_cast<float>(d.se_table.cond_typ[k]), d.se_table.conduc[k],
                                 d.se_table.rlength[k], d.se_table.curd_re[k]});
  for (int key = 1; key <= d.wb_table.hwm; ++key)
    if (const auto k = static_cast<std::size_t>(key); d.wb_table.in_use(key))
      c.winding_data.push_back({d.wb_table.nturns[k], d.wb_table.value[k]});
  for (int key = 1; key <= d.sr_table.hwm; ++key)
    if (const auto k = static_cast<std::size_t>(key); d.sr_table.in_use(key))
      c.subregion_data.push_back({static_cast<float>(d.sr_table.nturns[k]),
                                  static_cast<float>(d.sr_table.curdir[k])});
  for (auto* list : {&c.elements_data, &c.superelements, &c.winding_data, &c.subregion_data})
    std::sort(list->begin(), list->end());
  reset_state();
  return c;
}

// The script the menus recorded, run by `quelm -b` alone in a fresh folder, leaves the model
// file of the model it built, and that model is the one the menus made and saved: the same
// nodes, elements, materials and windings. The script they write again after the output data,
// run beside the solved model, goes through every block and gives the values the menu kept.
TEST(TemplateMainMenu, TheRecordedScriptRebuildsTheModelTheMenusMade) {
  ScratchDir dir;
  write_file(dir.file("template_main_menu.MLO"), read_file(kExamples + "template_main_menu.MLO"));
  ASSERT_EQ(run_quelm({"-b", "template_main_menu.MLO"}, dir.path().string(), "").status, 0);
  ScratchDir fresh;
  write_file(fresh.file("tplmenusn.qsl"), read_file(dir.file("tplmenusn.qsl")));
  const RunResult rebuilt = run_quelm({"-b", "tplmenusn.qsl"}, fresh.path().string(), "");
  ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
  EXPECT_EQ(read_file(fresh.file("QUELM-QSL.log")).find("ERROR"), std::string::npos)
      << read_file(fresh.file("QUELM-QSL.log"));
  ASSERT_TRUE(std::filesystem::exists(fresh.file("tplmenusn.I7")));
  const ModelContent menus = model_content(dir.file("tplmenus.I7"));
  const ModelContent script = model_content(fresh.file("tplmenusn.I7"));
  EXPECT_GT(menus.nodes, 1000);
  EXPECT_GT(menus.windings, 0);
  EXPECT_EQ(script.nodes, menus.nodes);
  EXPECT_EQ(script.elements, menus.elements);
  EXPECT_EQ(script.subregions, menus.subregions);
  EXPECT_EQ(script.windings, menus.windings);
  EXPECT_TRUE(script.elements_data == menus.elements_data) << "the elements' materials";
  EXPECT_TRUE(script.superelements == menus.superelements) << "the regions' materials";
  EXPECT_TRUE(script.winding_data == menus.winding_data) << "the windings";
  EXPECT_TRUE(script.subregion_data == menus.subregion_data) << "the coil sides";

  write_file(dir.file("output_data.MLO"), read_file(kExamples + "output_data.MLO"));
  ASSERT_EQ(run_quelm({"-b", "output_data.MLO"}, dir.path().string(), "").status, 0);
  const ExampleRun again = run_script(
      dir, "again.qsl",
      read_file(dir.file("tplmenusn.qsl")) +
          "\nprintf(\"Script radial force %.8e\", fr)\nprintf(\"Script flux %.8e\", flux)\n");
  ASSERT_EQ(again.result.status, 0) << again.result.err << again.log;
  EXPECT_EQ(again.log.find("ERROR"), std::string::npos) << again.log;
  const double menu_force = kept_output_value(dir.file("tplmenus.I7"), 18, 6);
  EXPECT_NEAR(printed(again.log, "Script radial force"), menu_force, 1e-4 * std::fabs(menu_force))
      << again.log;
  EXPECT_TRUE(std::isfinite(printed(again.log, "Script flux"))) << again.log;
}

}  // namespace
}  // namespace template_main_menu_test
}  // namespace quelm::test
