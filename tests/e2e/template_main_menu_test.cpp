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

}  // namespace
}  // namespace template_main_menu_test
}  // namespace quelm::test
