#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "grf/view_state.h"
#include "model/db/model_db.h"
#include "base/errors.h"
#include "base/control_state.h"
#include "qsl/runtime/qsl_commands.h"
#include "qsl/runtime/qsl_conventions.h"
#include "qsl/runtime/qsl_output.h"
#include "qsl/qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

using ContextTest = QslFixture;

TEST_F(ContextTest, ConstantsAndDefaultTablesAreFloatingNumbers) {
  EXPECT_EQ(run("print(red, multi.movesteps, m.radial, mesh.con1, model.poles)"), "");
  EXPECT_NE(log().find("1.0\t49.0\t2.0\t0.0\t2.0\n"), std::string::npos);
  EXPECT_EQ(eval("math.type(none)"), "float");
  EXPECT_EQ(eval("none"), "-1.0");
  EXPECT_EQ(eval("Heat_flow_density"), "33.0");
  EXPECT_EQ(eval("cm + mm"), "0.011");
  EXPECT_EQ(eval("m"), eval("_G.m"));
  EXPECT_EQ(eval("type(m)"), "table");
  EXPECT_EQ(eval("m.cartaniso == m.halbach"), "true");
  EXPECT_EQ(eval("multi.speed"), "1000.0");
  EXPECT_EQ(eval("verbosity"), "2.0");
  EXPECT_EQ(eval("exit_on_error"), "0.0");
}

TEST_F(ContextTest, NoConstantForTheMetreAndTheStandardDebugLibraryStays) {
  EXPECT_EQ(eval("metre"), "nil");
  EXPECT_EQ(eval("type(debug.traceback)"), "function");
}

// The global names of the command set, every one a function.
constexpr const char* kCommandSet[] = {
    "QDC_Calc_MagVoltage", "QLM_GetData_FET", "QLM_Get_MCName", "QLM_Get_NonlinMat",
    "QLM_SetData_FET", "adapt_window", "add_branch_to_wdg", "add_to_bar", "add_to_sreg",
    "add_to_subreg", "add_to_wdg", "add_to_wdg_nt", "add_wdg_to_grp", "blow_up_wind", "c2pd",
    "c2pr", "calc_demag", "calc_field_multi", "calc_field_single", "calc_field_ts",
    "calc_field_ts_dcur", "calc_field_ts_dvp", "calc_field_ts_finish", "calc_field_ts_init",
    "calc_field_ts_step", "calc_mech_displ", "calc_mech_eigenvalue", "calc_mech_extended",
    "calc_mech_extended_ftm", "calc_mech_extended_sfm", "calc_mech_pressfit",
    "calc_mech_pressfit_ftm", "calc_mech_pressfit_sfm", "calc_noLoadCrv", "calc_start_currents",
    "calc_symm", "calc_therm_field", "calc_therm_field_tstep", "change_wdg_type", "chdir",
    "clear_fe_results", "close_model", "color_displacement", "color_gradation",
    "color_gradation_th", "color_tension_me", "connect_models", "cosys", "create_mesh",
    "create_mesh_se", "create_mesh_se_short", "def_bcond", "def_bcond_do", "def_bcond_dphio",
    "def_bcond_dro", "def_bcond_dxo", "def_bcond_dyo", "def_bcond_inf", "def_bcond_int_do",
    "def_bcond_int_dphio", "def_bcond_int_dro", "def_bcond_int_dxo", "def_bcond_int_dyo",
    "def_bcond_int_tc", "def_bcond_int_to", "def_bcond_tc", "def_bcond_to", "def_bcond_tp",
    "def_bcond_vpc", "def_bcond_vpo", "def_branch_of_new_wdg", "def_cage_resist", "def_curr_wb",
    "def_curr_wdg", "def_currdens", "def_currdens_se", "def_currdens_sr", "def_ext_resist",
    "def_ext_source", "def_heat_transfer", "def_insulation", "def_loss_density", "def_losses",
    "def_mat_air", "def_mat_fm", "def_mat_fm_nlin", "def_mat_mech", "def_mat_pm",
    "def_mat_pm_brfunc", "def_mat_pm_nlin", "def_mat_therm", "def_nccond_do", "def_nccond_dphio",
    "def_nccond_dro", "def_nccond_dxo", "def_nccond_dyo", "def_nccond_tc", "def_nccond_to",
    "def_new_bar", "def_new_grp", "def_new_sreg", "def_new_subreg", "def_new_wdg", "def_temp_mech",
    "def_temp_therm", "def_volt_wdg", "def_wdg_material", "def_wdg_material_nl", "del_all_coils",
    "del_all_grp", "del_bcond", "del_forces", "del_grp", "del_nc_single", "delete_mesh_se",
    "delete_se_mesh", "delete_sreg", "displace", "draw_eigenform", "draw_elem", "draw_joint_compr",
    "draw_mesh_edge", "draw_ndchns", "draw_spel", "draw_spels", "draw_sreg", "draw_wdg",
    "evalBNP_Aforcedens", "evalBNP_Ainduc", "evalBNP_Avecpot", "evalBNP_close",
    "evalBNP_forcedens", "evalBNP_forcetorq", "evalBNP_fourcoeff", "evalBNP_induc", "evalBNP_init",
    "evalBNP_step", "evalBNP_vecpot", "export_eigenvectors", "export_results_1D", "field_lines",
    "flux_winding_wk", "force_torque", "get_dev_data", "get_displacement_limits",
    "get_eigenfrequency", "get_elem_data", "get_elem_key", "get_elem_keys", "get_heat_flow_dens",
    "get_heat_flow_line", "get_heat_flow_nodechain", "get_joint_compr", "get_max_displacement",
    "get_max_joint_compr", "get_mean_displacement", "get_min_displacement", "get_min_joint_compr",
    "get_mod_data", "get_node_data", "get_node_displacement", "get_node_key", "get_node_keys",
    "get_sim_data", "get_spel_data", "get_spel_key", "get_spel_keys", "get_sreg_data",
    "get_sreg_key", "get_sreg_keys", "get_surface_forces", "get_tension_limits_me",
    "get_tension_me", "get_wdg_data", "get_wdg_key", "get_wdg_keys", "getval", "global_unit",
    "grf_clear", "grf_flush", "hotspot", "import_losses_from_quelm_dc", "induc_xy", "line",
    "load_model", "meshing", "mirror_nodechains", "movie_of_eigenform", "nc_circle", "nc_circle_m",
    "nc_line", "nc_line_cont", "nc_rec", "ndt", "new_model", "new_model_force", "pd2c", "pickdist",
    "plot", "point", "post_models", "pr2c", "pre_models", "print", "publish",
    "read_mag_curve_data", "read_poc_file", "recalc_mag_curve", "refine_mesh", "rotate",
    "rotate_copy_nodechains", "rotor_identification", "run_models", "sandbox", "save_metafile",
    "save_model", "search_mcv_file", "set_break", "set_calc_mode", "set_dev_data", "set_dir",
    "set_dir_by_type", "set_elem_data", "set_ext_torque", "set_force_density", "set_mat_cond",
    "set_mat_perm", "set_mat_velo", "set_node_data", "set_node_force", "set_overlap",
    "set_parameters", "set_sim_data", "set_speed", "set_spel_data", "set_sreg_data",
    "set_surface_pressure", "shift_windings", "sleep", "state_of_problem", "stop",
    "temperature_xy", "text", "translate_copy_nodechains", "turbo_dat", "turbo_model",
    "turbo_start", "update_curr_pos", "vlen",
};

TEST_F(ContextTest, EveryNameOfTheCommandSetIsAFunction) {
  EXPECT_EQ(std::size(kCommandSet), 249u);
  for (const char* name : kCommandSet)
    EXPECT_EQ(eval(std::string("type(") + name + ")"), "function") << name;
  for (const char* entry : {"qsl", "sleep", "stop", "break"})
    EXPECT_EQ(eval(std::string("type(debug['") + entry + "'])"), "function") << entry;
}

TEST_F(ContextTest, CommandsNotBuiltYetStopTheScriptWithTheirName) {
  for (const std::string& name : qsl_unavailable_commands()) {
    EXPECT_TRUE(command_error(run(name + "()"))) << name;
    EXPECT_NE(log().find("ERROR: " + name + " is not available in this version"),
              std::string::npos)
        << name;
  }
  for (const char* name : {"rotor_identification", "calc_noLoadCrv"})
    EXPECT_TRUE(command_error(run(std::string(name) + "('torque')"))) << name;
  // Never the interpreter's own "attempt to call a nil value".
  EXPECT_EQ(log().find("attempt to call"), std::string::npos);
}

TEST_F(ContextTest, CompatibilityFunctionsOfTheOlderLanguageLevel) {
  EXPECT_EQ(run("printf('%d items', 3)"), "");
  EXPECT_NE(log().find("3 items\n"), std::string::npos);
  EXPECT_EQ(eval("math.pow(2, 10)"), "1024.0");
  EXPECT_EQ(eval("math.pow('2', 3)"), "8.0");
  EXPECT_EQ(eval("math.atan2(1, 1) == math.pi / 4"), "true");
  EXPECT_EQ(eval("table.getn({7, 8, 9})"), "3");
  EXPECT_EQ(eval("(function() local n = 0 for w in string.gfind('a b c', '%a') do n = n + 1 end return n end)()"),
            "3");
}

// printf takes any number of values (it once took fourteen: a fifteenth failed inside the
// function's own chunk); a fault of a compatibility function is reported at the script's line
// under its own name.
TEST_F(ContextTest, PrintfTakesAnyNumberOfValuesAndReportsItsFaultsAtTheCall) {
  std::string format, values, printed;
  for (int k = 1; k <= 20; ++k) {
    format += (k > 1 ? " " : "") + std::string("%d");
    values += ", " + std::to_string(k);
    printed += (k > 1 ? " " : "") + std::to_string(k);
  }
  EXPECT_EQ(run("printf('" + format + "'" + values + ")"), "");
  EXPECT_NE(log().find(printed + "\n"), std::string::npos) << log();
  struct Case {
    const char* script;
    const char* fault;
  } cases[] = {
      {"x = 1\nprintf('%d and %s', 5)", ":2: bad argument #3 to 'printf' (no value)"},
      {"printf('%d', 'five')", ":1: bad argument #2 to 'printf' (number expected, got string)"},
      {"printf(nil)", ":1: bad argument #1 to 'printf' (string expected, got nil)"},
      // The arguments by their place, as a command's, never a local of the function's body.
      {"x = 1\nmath.pow(nil, 2)", ":2: bad argument #1 to 'math.pow' (number expected, got nil)"},
      {"math.pow(2)", ":1: bad argument #2 to 'math.pow' (number expected, got no value)"},
      {"math.pow(2, {})", ":1: bad argument #2 to 'math.pow' (number expected, got table)"},
      {"math.atan2()", ":1: bad argument #1 to 'math.atan2' (number expected, got no value)"},
      {"math.atan2(1)", ":1: bad argument #2 to 'math.atan2' (number expected, got no value)"},
      {"table.getn(nil)", ":1: bad argument #1 to 'table.getn' (table expected, got nil)"},
      {"string.gfind()", ":1: bad argument #1 to 'string.gfind' (string expected, got nil)"},
  };
  for (const Case& c : cases) {
    const std::string error = run(c.script);
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.script << ": " << error;
    EXPECT_EQ(error.find("[string \"line\"]"), std::string::npos) << error;
    for (const char* library : {"'format'", "'string.format'", "'atan'", "'gmatch'"})
      EXPECT_EQ(error.find(library), std::string::npos) << error;
  }
}

TEST_F(ContextTest, PrintSeparatesWithTabsAndEndsTheLine) {
  EXPECT_EQ(run("print(1, 'a', nil)\nprint()"), "");
  EXPECT_NE(log().find("1\ta\tnil\n\n"), std::string::npos);
  EXPECT_NE(run("local keep = tostring tostring = function() return {} end "
                "local ok, e = pcall(print, 1) tostring = keep error(e)")
                .find("'tostring' must return a string to 'print'"),
            std::string::npos);
}

// A value whose __tostring gives no text is refused at the script's line of the print; a fault
// inside the metamethod keeps its own line.
TEST_F(ContextTest, AFaultOfTheTextOfAPrintedValueNamesTheScriptsLine) {
  struct Case {
    const char* script;
    const char* fault;
  } cases[] = {
      {"local t = setmetatable({}, {__tostring = function() return {} end})\nx = 1\nprint(t)",
       "test\"]:3: '__tostring' must return a string"},
      {"local t = setmetatable({}, {__tostring = function()\nerror('no text')\nend})\nprint(t)",
       "test\"]:2: no text"},
  };
  for (const Case& c : cases) {
    const std::string error = run(c.script);
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.script << ": " << error;
    EXPECT_EQ(error.find("]:4:"), std::string::npos) << error;
  }
}

TEST_F(ContextTest, BannerBoxIsDrawnIntoTheLog) {
  std::string top = "+" + std::string(67, '-') + "+\n";
  std::string expected = top + "| **** QSL ****                   QUELM               Version 8.4.0 |\n" +
                         "| Script Language Interpreter                                       |\n" + top;
  EXPECT_NE(log().find(expected), std::string::npos);
}

TEST_F(ContextTest, GlobalUnitReadsKeywordsAndNumbers) {
  struct Case {
    const char* argument;
    double unit;
  };
  // The keyword units are exact in double precision, and a length is scaled in it: 10 script
  // units of "mm" are 0.01 m, the double product, not the 4-byte real above it.
  const Case cases[] = {{"'mm'", 0.001}, {"'cm'", 0.01}, {"'m'", 1.0},  {"'km'", 1.0},
                        {"'dm'", 1.0},   {"0.001", 0.001}, {"'0.002'", 0.002}};
  for (const Case& c : cases) {
    EXPECT_EQ(run(std::string("global_unit(") + c.argument + ")"), "") << c.argument;
    EXPECT_EQ(qsl_state().unit_of_length, c.unit) << c.argument;
    EXPECT_EQ(qsl_length(10.0), 10.0 * c.unit) << c.argument;
  }
  EXPECT_EQ(run("global_unit('mm')"), "");
  EXPECT_EQ(qsl_length(10.0), 0.01);
  EXPECT_NE(log().find("Global unit of length is 0.001 m\n"), std::string::npos);
}

// A script length goes into the model scaled by the unit in double precision and is rounded
// once, into the 4-byte node table; read back it is divided by the same exact unit. A node laid
// L units out lies at the 4-byte real nearest to L times the unit and reads back as L (each case
// at a point of its own, so that the node found there is its own).
TEST_F(ContextTest, ScriptLengthsReachTheNodesScaledInDoublePrecision) {
  struct Case {
    const char* unit;
    double metres;
    int length;
  };
  const Case cases[] = {
      {"0.001", 0.001, 10}, {"'mm'", 0.001, 20}, {"'cm'", 0.01, 40}, {"'m'", 1.0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const std::string l = std::to_string(c.length);
    ASSERT_EQ(run(std::string("global_unit(") + c.unit + ")\nnc_line(0, 0, " + l + ", 0, 1)\n" +
                  "key = get_node_data('key', " + l + ", 0)\n" +
                  "x, y = get_node_data('xy', key)\n"),
              "")
        << log();
    const auto key = static_cast<std::size_t>(std::stoi(eval("key")));
    EXPECT_EQ(model::db().nod_table.x[key], static_cast<float>(c.length * c.metres));
    EXPECT_EQ(eval("string.format('%.17g %.17g', x, y)"), l + " 0");
  }
}

TEST_F(ContextTest, GlobalUnitRefusesTextsWithoutTheLetterM) {
  EXPECT_TRUE(command_error(run("global_unit('inch')")));
  EXPECT_NE(log().find("ERROR: global_unit(), invalid unit specification string \"inch\"\n"), std::string::npos);
  EXPECT_TRUE(command_error(run("global_unit()")));
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
}

TEST_F(ContextTest, GlobalUnitHintsAtNumbersOnlyAboveVerbosityTwo) {
  const std::string hint = "WARNING: global_unit(), please prefer a string as argument";
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("global_unit(0.01)"), "");
  EXPECT_EQ(log().find(hint), std::string::npos);
  EXPECT_EQ(run("verbosity = 3 global_unit(0.01)"), "");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(log().find(hint), std::string::npos);
  EXPECT_NE(out.find(hint), std::string::npos);
}

TEST_F(ContextTest, NdtStoresTheDistanceUnscaled) {
  EXPECT_EQ(run("global_unit('mm') ndt(2)"), "");
  EXPECT_EQ(qsl_state().node_distance, 2.0);
  EXPECT_NE(log().find("Reference node distance is 2\n"), std::string::npos);
  EXPECT_NE(run("ndt('x')").find("bad argument #1 to 'ndt'"), std::string::npos);
}

TEST_F(ContextTest, InitOfACreatedContextChangesNothingAndDestroyIsHarmlessTwice) {
  EXPECT_EQ(qsl_context_init(nullptr), -1);
  EXPECT_EQ(qsl_context_init(&qsl_state().context), 1);
  EXPECT_EQ(qsl_state().context.L, L);
  qsl_context_destroy(&qsl_state().context);
  EXPECT_FALSE(qsl_state().context.created);
  EXPECT_EQ(qsl_state().context.L, nullptr);
  qsl_context_destroy(&qsl_state().context);
  qsl_context_destroy(nullptr);
}

TEST_F(ContextTest, DestroyPutsThePickDistanceBackAndCreationResetsTheRuntime) {
  EXPECT_EQ(run("pickdist(0.5) global_unit('m') ndt(3)"), "");
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.5f);
  qsl_state().error_flag = 1;
  qsl_state().exit_request = 1;
  qsl_state().output_flags |= kOutStdout;
  qsl_context_destroy(&qsl_state().context);
  EXPECT_FLOAT_EQ(grf::view().max_dist, 0.012f);
  qsl_context_create(qsl_state().context);
  EXPECT_EQ(qsl_state().unit_of_length, 0.001);
  EXPECT_EQ(qsl_state().node_distance, 1.0);
  EXPECT_EQ(qsl_state().error_flag, 0);
  EXPECT_EQ(qsl_state().exit_request, 0);
  EXPECT_EQ(qsl_state().output_flags, kOutLog);
}

TEST_F(ContextTest, DoStringReportsErrorsAndGoesOn) {
  EXPECT_EQ(qsl_do_string(L, "x = 1 +"), 1);
  EXPECT_NE(log().find("[string \"line\"]:1:"), std::string::npos);
  EXPECT_EQ(qsl_do_string(L, "x = 41 + 1"), 0);
  EXPECT_EQ(eval("x"), "42");
}

TEST_F(ContextTest, PanicOutsideAProtectedCallEndsTheProgram) {
  qsl_state().print_switch = 0;
  EXPECT_THROW(qsl_panic(L), ProgramExit);
}

}  // namespace
}  // namespace quelm::qsl::test
