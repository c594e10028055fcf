// examples/template_main_menu.MLO played back by a batch run (-b) from the main menu: the empty
// polar model opened from the file box, NODCHN, its item "CAD-Param/M-Models" (DEFNUT) and in it
// the session of examples/template_menus.MLO (the surface-magnet motor of STATOR_3,
// Magnet-Sector and Gen_winding, joined across the air gap, with "Write Script file" on),
// RETURN, SAVE / RETURN of the node-chain menu and QUIT of the program. The saved model and the
// model its written script <model>n.qsl rebuilds in a fresh folder, each solved at no load by the
// program, have the gap induction of the magnetic circuit and the same flux linkages and torque.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace template_main_menu_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

constexpr const char* kMake =
    "exit_on_error = true\n"
    "new_model_force('tplmenus', 'Surface-magnet motor built from the templates')\n"
    "global_unit('mm')\n"
    "cosys('polar')\n"
    "save_model('close')\n";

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

TEST(TemplateMainMenu, TheMotorMadeFromTheMainMenuAndItsScriptAgree) {
  ScratchDir dir;
  const ExampleRun made = run_script(dir, "make.qsl", kMake);
  ASSERT_EQ(made.result.status, 0) << made.result.err;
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
  // The written script run by the program in a folder of its own; it leaves its model unsaved,
  // so the solution is appended to it.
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
    const ExampleRun made = run_script(dir, "make.qsl", kMake);
    ASSERT_EQ(made.result.status, 0) << made.result.err;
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

}  // namespace
}  // namespace template_main_menu_test
}  // namespace quelm::test
