// The session of the CAD model menu in examples/template_main_menu.MLO, played into the menu
// itself: a four-pole, twelve-slot surface-magnet motor made through the dialogs (STATOR_3,
// Magnet-Sector, Gen_winding, joined across the air gap, iron without a curve) with "Write
// Script file" on. The model the menus built is solved at no load; the script they wrote is run
// by the program in batch and solved the same way: the gap induction over the magnet middle
// follows the magnetic circuit, and the flux linkages and torque of both models agree. The
// session of examples/output_data.MLO on the solved motor follows in the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <lua.hpp>
#include <memory>
#include <string>
#include <utility>

#include "app/app_messages.h"
#include "app/app_view_hooks.h"
#include "base/machine_param.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "io/files/model_file_state.h"
#include "model/chains/ndchn_state.h"
#include "model/db/db_elements.h"
#include "model/db/model_db.h"
#include "model/draw/grx_file.h"
#include "model/templates/cad_param_table.h"
#include "msk/input_log.h"
#include "msk/mask_fixture.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"
#include "qsl/runtime/qsl_context.h"
#include "qsl/runtime/qsl_run.h"
#include "qsl/runtime/qsl_state.h"
#include "example_runs.h"
#include "support/test_support.h"
#include "ui/cadmenus/cad_model_menu.h"
#include "ui/stagemenus/stage_menu_log.h"

namespace quelm::test {
namespace template_menus_log_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The no-load solution and what the comparison reads: |B| on the middle of the air gap over the
// slot pitch around the magnet middle, the torque on the gap arc, the three flux linkages.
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

// The force and torque on the gap arc of the pole pitch (millimetres).
constexpr const char* kPathForce = R"(
local fr, ft, t = force_torque(34.249, 0.299, 0.299, 34.249)
printf("PATH_FR %.8e", fr) printf("PATH_FT %.8e", ft) printf("PATH_TQ %.8e", t)
)";

// The machine data panel as the first visit left it, then RETURN.
constexpr const char* kSecondVisit = R"(MFCADPA1  1 22  1 80
  VAL_1        12 <RETURN>    0
  VAL_2         4 <RETURN>    0
  VAL_3         1 <RETURN>    0
  VAL_6         0 <RETURN>    0
  VAL_8   0.0000E+00 <RETURN>    0
  VAL_6         0 <RETURN>    0
  VAL_8   0.0000E+00 <RETURN>    0
  MENUE: 20 <RETURN> 
)";

class TemplateMenusLog : public MaskScreen {
 protected:
  void SetUp() override {
    start("MFCADPA1");
    dir.enter();
    app::install_app_view_hooks();
    ui::test::open_tmp_unit(dir);
    grf::g_close_library();
    model::open_grx_file(dir.file("tplmenus.I7"));
    model::init_cad_param();
    app::install_app_messages();
    state().io.model_file->model_name = "tplmenus";
  }
  void TearDown() override { reset_state(); }
  // The session of the CAD model menu in examples/<name> (the lines after the main menu's
  // "Node Chains/M-Models" and its "CAD-Param/M-Models", up to the SAVE / RETURN of the
  // node-chain menu after it) played into the menu; its lines counted.
  int replay(const std::string& name) {
    const std::string log = read_file(kExamples + name);
    const std::string into = "  MENUE:  4 <RETURN> \n  MENUE:  9 <RETURN> \n";
    const std::string out = "  MENUE: 16 <RETURN> \n";
    const std::size_t from = log.find(into), to = log.rfind(out);
    EXPECT_NE(from, std::string::npos) << name;
    EXPECT_NE(to, std::string::npos) << name;
    if (from == std::string::npos || to == std::string::npos || to < from) return 0;
    return replay_text(name, "MFCADPA1  1 22  1 80\n" +
                                 log.substr(from + into.size(), to - from - into.size()));
  }
  int replay_text(const std::string& name, const std::string& log_text) {
    write_file(dir.file(name), log_text);
    msk::mskclose_rlog();
    msk::open_mask("MFCADPA1", 0);
    msk::mskopen_rlog_file(dir.file(name));
    int group = 0, entry = 0, previous_group = 0, item = 0, previous_entry = 0, winding = 0,
        joined = 0;
    ui::cad_model_menu(group, entry, previous_group, item, previous_entry, winding, joined);
    int lines = 0;
    for (char c : log_text) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  ScratchDir dir;
};

TEST_F(TemplateMenusLog, TheMenuBuiltMotorAndItsScriptAgree) {
  const int lines = replay("template_main_menu.MLO");
  EXPECT_GE(state().msk.masks->log_line_count, lines) << "the whole log is played";
  const auto& present = model::ndchn_state().tpl.stator_rotor_present;
  EXPECT_NE(present[0], 0);
  EXPECT_NE(present[1], 0);
  ASSERT_GT(model::get_numel(), 100);
  const std::string script = read_file(dir.file("tplmenusn.qsl"));
  for (const char* call : {"pre_models(\"STATOR_3\")", "pre_models(\"Magnet-Sector\")",
                           "pre_models(\"Gen_winding\")", "pre_models(\"connect_models\")"})
    EXPECT_NE(script.find(call), std::string::npos) << call;

  // The menu-built model solved in this process.
  qsl::qsl_log_open(1);
  qsl::qsl_context_create(qsl::qsl_state().context);
  lua_State* L = qsl::qsl_state().context.L;
  ASSERT_EQ(luaL_loadstring(L, kSolve), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  qsl::qsl_state().log.flush();
  const std::string menu_log = read_file(dir.file(qsl::kLogName));

  // The written script rebuilt and solved by the program.
  ScratchDir batch;
  const ExampleRun rebuilt = run_script(batch, "tplmenusn.qsl", script + kSolve);
  ASSERT_EQ(rebuilt.result.status, 0) << rebuilt.result.err;

  const double b_menu = printed(menu_log, "Gap induction");
  ASSERT_TRUE(std::isfinite(b_menu)) << menu_log;
  // Br hm / (hm + mu_rec kC g) with the magnet data of the run (Br 1.2 T, mu_rec 1.05), the
  // magnet height hm 5 mm, the gap g from the magnet surface (33.5 mm) to the bore (35 mm) and
  // Carter's factor of the 3 mm slot openings on the 18.33 mm slot pitch.
  const double g = 35.0 - 33.5, hm = 5.0;
  const double pitch = M_PI * 70.0 / 12.0, s = 3.0 / g;
  const double gamma = s * s / (5.0 + s);
  const double carter = pitch / (pitch - gamma * g);
  const double b_circuit = 1.2 * hm / (hm + 1.05 * carter * g);
  EXPECT_NEAR(b_menu, b_circuit, 0.05 * b_circuit);
  // The figures docs/menus.md gives of this session, to their last digit.
  EXPECT_NEAR(b_menu, 0.877, 0.001) << menu_log;
  EXPECT_NEAR(b_circuit, 0.902, 0.001);
  EXPECT_NEAR(carter, 1.049, 0.001);
  for (const char* label : {"Gap induction", "Torque", "Flux linkage 1", "Flux linkage 2",
                            "Flux linkage 3"}) {
    const double a = printed(menu_log, label), b = printed(rebuilt.log, label);
    ASSERT_TRUE(std::isfinite(a) && std::isfinite(b)) << label;
    EXPECT_NEAR(b, a, 1e-5 * std::max(1.0, std::fabs(a))) << label;
  }
}

// The solved motor's output data, picked in the CAD model menu session of
// examples/output_data.MLO: the induction in the middle of the gap at 45 degrees, the force and torque on the gap
// arc of the pole pitch and the flux between two gap points, each recorded as a script block.
// The values the menu showed are those of the script commands at the same points: the
// post_models call of the induction block and force_torque, run on the solved model before.
TEST_F(TemplateMenusLog, TheOutputDataOfTheMenuBuiltMotorAreTheScriptCommandsValues) {
  replay("template_main_menu.MLO");
  ASSERT_GT(model::get_numel(), 100);
  qsl::qsl_log_open(1);
  qsl::qsl_context_create(qsl::qsl_state().context);
  lua_State* L = qsl::qsl_state().context.L;
  // The points of the log (metres there, millimetres here).
  constexpr const char* kCommands = R"(
calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"})
global_unit(mm)
m = m or {}
m.coord_x, m.coord_y = math.sqrt(2) * 24.218, 45
post_models("induction", "b")
printf("PRE_BR %.8e", b[1]) printf("PRE_BPHI %.8e", b[2])
local fr, ft, t = force_torque(34.249, 0.299, 0.299, 34.249)
printf("PRE_FR %.8e", fr) printf("PRE_FT %.8e", ft) printf("PRE_TQ %.8e", t)
)";
  ASSERT_EQ(luaL_loadstring(L, kCommands), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  qsl::qsl_state().log.flush();
  const std::string log = read_file(dir.file(qsl::kLogName));
  // The blocks of the second visit are appended to the script of the first.
  const std::size_t written = read_file(dir.file("tplmenusn.qsl")).size();

  const int lines = replay("output_data.MLO");
  EXPECT_GE(state().msk.masks->log_line_count, lines) << "the whole log is played";
  const std::string script = read_file(dir.file("tplmenusn.qsl")).substr(written);
  for (const char* call : {"post_models(\"induction\",\"b\")", "post_models(\"force_ag\",\"b\")",
                           "post_models(\"flux(x1,x2)\",\"b\")", "post_models(\"R_TORQUE\",\"b\")"})
    EXPECT_NE(script.find(call), std::string::npos) << call << "\n" << script;

  const model::CadParamTable& t = *state().model.cad_params;
  auto value = [&](int entry, int slot) {
    return static_cast<double>(
        t.value[static_cast<std::size_t>(slot - 1)][model::CadParamTable::cell(18, entry)]);
  };
  EXPECT_NEAR(value(1, 1), 34.25, 0.01) << "the radius of the gap point, mm";
  EXPECT_NEAR(value(1, 2), 45.0, 0.01) << "its angle, degrees";
  EXPECT_NEAR(value(18, 1), 34.249, 1e-3);
  EXPECT_NEAR(value(18, 4), 34.249, 1e-3);
  EXPECT_EQ(value(18, 5), state().base.machine->arm_length);
  const double br = value(1, 3), bphi = value(1, 4);
  EXPECT_GT(std::hypot(br, bphi), 0.3) << "a magnet's gap induction";
  for (const auto& [label, menu] : {std::pair{"PRE_BR", br}, std::pair{"PRE_BPHI", bphi},
                                     std::pair{"PRE_FR", value(18, 6)}, std::pair{"PRE_FT", value(18, 7)},
                                     std::pair{"PRE_TQ", value(18, 8)}}) {
    const double script_value = printed(log, label);
    ASSERT_TRUE(std::isfinite(script_value)) << label << "\n" << log;
    EXPECT_NEAR(menu, script_value, 1e-5 * std::max(1.0, std::fabs(script_value))) << label;
  }
  EXPECT_GT(value(18, 6), 1.0) << "the magnet pulls the stator across the gap, N per mm";
  EXPECT_NEAR(value(18, 6), 10.3, 0.1) << "the radial force docs/menus.md gives, N per mm";

  // Leaving the menu again leaves the solution as it was: the path values of the script
  // command, without a new solution, are those before the visit.
  ASSERT_EQ(luaL_loadstring(L, kPathForce), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  qsl::qsl_state().log.flush();
  const std::string after = read_file(dir.file(qsl::kLogName)).substr(log.size());
  for (const char* label : {"FR", "FT", "TQ"}) {
    const double before = printed(log, std::string("PRE_") + label);
    const double now = printed(after, std::string("PATH_") + label);
    ASSERT_TRUE(std::isfinite(now)) << label << "\n" << after;
    EXPECT_NEAR(now, before, 1e-5 * std::max(1.0, std::fabs(before))) << label;
  }
}

// A second visit of the CAD model menu on the solved, joined motor: the panel taken as it
// stands and RETURN. The join on leaving finds the parts joined; the side conditions and the
// solution stay, and the force and torque on the gap arc and the gap induction read as before.
TEST_F(TemplateMenusLog, ASecondVisitKeepsTheSolutionOfTheJoinedMotor) {
  replay("template_main_menu.MLO");
  ASSERT_GT(model::get_numel(), 100);
  const model::NodTable& nodes = model::db().nod_table;
  const auto codes = nodes.bc;
  const auto partners = nodes.per_nd;
  qsl::qsl_log_open(1);
  qsl::qsl_context_create(qsl::qsl_state().context);
  lua_State* L = qsl::qsl_state().context.L;
  const std::string solve = std::string(R"(
calc_field_single({maxit = 300, maxcop = 0.05, permode = "reset"})
global_unit(mm)
printf("B45 %.8e", induc_xy(pd2c(34.25, 45)))
)") + kPathForce;
  ASSERT_EQ(luaL_loadstring(L, solve.c_str()), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  qsl::qsl_state().log.flush();
  const std::string first = read_file(dir.file(qsl::kLogName));
  const auto potentials = nodes.vp_re;

  replay_text("second_visit.MLO", kSecondVisit);
  EXPECT_EQ(nodes.bc, codes) << "the side conditions stay";
  EXPECT_EQ(nodes.per_nd, partners) << "the periodic pairs stay";
  EXPECT_EQ(nodes.vp_re, potentials) << "the solved potentials stay";

  const std::string again = std::string(R"(
printf("B45 %.8e", induc_xy(pd2c(34.25, 45)))
)") + kPathForce;
  ASSERT_EQ(luaL_loadstring(L, again.c_str()), LUA_OK);
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
  qsl::qsl_state().log.flush();
  const std::string second = read_file(dir.file(qsl::kLogName)).substr(first.size());
  for (const char* label : {"B45", "PATH_FR", "PATH_FT", "PATH_TQ"}) {
    const double a = printed(first, label), b = printed(second, label);
    ASSERT_TRUE(std::isfinite(a) && std::isfinite(b)) << label << "\n" << second;
    EXPECT_NEAR(b, a, 1e-5 * std::max(1.0, std::fabs(a))) << label;
  }
  EXPECT_GT(printed(second, "PATH_FR"), 1.0) << "the magnet pulls the stator across the gap";
}

}  // namespace
}  // namespace template_menus_log_test
}  // namespace quelm::test
