// The script commands that build a model by hand: node chains, mesh, subregions, materials,
// windings, excitation, groups, boundary conditions and the problem state. A square block in
// an air box is small enough to mesh in every test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/control_state.h"
#include "model/db/db_columns.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/db_relations.h"
#include "model/db/db_subregions_windings.h"
#include "model/db/db_superelements.h"
#include "model/db/model_db.h"
#include "model/db/point_search.h"
#include "model/mesh/element_geometry.h"
#include "model/regions/subregions.h"
#include "qsl/commands/mesh_sreg_commands.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace {

// A 40 mm block inside a 120 mm air box, meshed, with the curve file beside the script.
constexpr const char* kBlockModel =
    "global_unit('mm')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n";

class ModelCommandTest : public QslFixture {
 protected:
  void SetUp() override {
    QslFixture::SetUp();
    quelm::test::write_file(file("M330.MC"),
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  // Builds the block model; fails the test when it cannot.
  void build_block() { ASSERT_EQ(run(kBlockModel), ""); }
  // Runs one command that must fail; its script error must be in the log.
  void expect_refused(const std::string& code, const std::string& error) {
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(code))) << code;
    const std::string added = log().substr(before);
    EXPECT_NE(added.find("ERROR: " + error + "\n"), std::string::npos) << code << "\n" << added;
  }
};

TEST_F(ModelCommandTest, BlockInAnAirBoxMeshesIntoTwoRegionsThatTakeMaterialsAndAWinding) {
  build_block();
  ASSERT_EQ(run("nse = get_spel_keys('se_keys')\nnel = get_elem_keys('el_keys')"), "") << log();
  EXPECT_EQ(eval("nse"), "2");
  EXPECT_GT(std::stoi(eval("nel")), 50);
  ASSERT_EQ(run("def_mat_fm_nlin(20, 20, 4, 'M330.MC', 100)\n"
                "def_new_wdg(-20, 20, 'red', 'coil', 50, 3, 'wi')\n"
                "def_curr_wdg(-1, 4)\n"
                "def_new_grp('grp1', 1, 0)\n"
                "add_wdg_to_grp(1, 1)\n"
                "def_bcond_vpo(-40, -40, 80, -40)\n"),
            "");
  ASSERT_EQ(run("nwb = get_wdg_keys('wb_keys')"), "");
  EXPECT_EQ(eval("nwb"), "1");
  EXPECT_EQ(control().nonlin_flag, 1);
  // The winding keeps its turns and the current the excitation gave it.
  const model::ModelDb& d = model::db();
  EXPECT_FLOAT_EQ(d.wb_table.nturns[1], 50.0f);
  EXPECT_FLOAT_EQ(d.wb_table.cur_re[1], 4.0f);
}

// A curve file is named by its whole path: before, a path with a blank was cut there (the
// directory search read a pattern up to its first blank) and one of more than 80 characters
// at the curve record's field, and either was "MCV-File not found" or, in a template, linear
// iron with a warning.
TEST_F(ModelCommandTest, ACurveFileIsFoundByItsWholePathWithBlanksAndBeyondEightyCharacters) {
  const std::string blank_dir = file("a b");
  std::string long_dir = file("L");
  while (long_dir.size() < 130) long_dir += "x";
  const std::string paths[] = {file("M330.MC"), blank_dir + "/M330.MC", long_dir + "/M330.MC",
                               long_dir + "/c d/M330"};
  for (const std::string& p : paths) {
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    quelm::test::write_file(p.ends_with(".MC") ? p : p + ".MC",
                            quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  }
  std::string first_field;
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    reset_state();
    qsl_context_create(qsl_state().context);
    L = qsl_state().context.L;
    build_block();
    ASSERT_EQ(run("def_mat_fm_nlin(20, 20, 4, '" + p + "', 100)\n"
                  "def_new_wdg(-20, 20, 'red', 'coil', 50, 30, 'wi')\n"
                  "def_bcond_vpo(-40, -40, 80, -40) def_bcond_vpo(80, -40, 80, 80)\n"
                  "def_bcond_vpo(80, 80, -40, 80) def_bcond_vpo(-40, 80, -40, -40)\n"
                  "calc_field_single()\n"
                  "b = induc_xy(20, 20)\n"),
              "")
        << log();
    // The curve record names the file whole, and the field is that of the curve.
    const std::string field = eval("b");
    if (first_field.empty()) first_field = field;
    EXPECT_EQ(field, first_field);
    EXPECT_EQ(control().nonlin_flag, 1);
  }
}

TEST_F(ModelCommandTest, FailingBackEndsRaiseScriptErrorsWithTheirMessages) {
  build_block();
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"def_mat_fm_nlin(20, 20, 17, 'M330.MC', 100)",
       "def_mat_fm_nlin(),  Color index out of range 1..16"},
      {"def_mat_fm_nlin(20, 20, 4, 'nofile.MC', 100)", "def_mat_fm_nlin(), MCV-File not found: nofile.MC (in the working folder)"},
      {"def_mat_fm_nlin(200, 200, 4, 'M330.MC', 100)",
       "def_mat_fm_nlin(),  Superelement not found"},
      {"def_mat_air(500, 500)", "def_mat_air(),  No superelement at pointer location"},
      {"set_mat_cond(500, 500, 1e6)", "set_mat_cond(), No superelement at pointer location"},
      {"def_currdens_se(500, 500, 1e6)", "def_currdens_se(),  No mesh at pointer location"},
      {"induc_xy(500, 500)", "induc_xy(), Element not found, coordinate outside model"},
      {"create_mesh_se(500, 500)", "create_mesh_se(), point external to object 0.500000 0.500000"},
      {"create_mesh_se(20, 20)", "create_mesh_se(), mesh existing at 0.020000 0.020000"},
      {"def_new_sreg(500, 500, 'x', 'red')", "def_new_subreg(), No mesh at pointer location"},
      {"def_new_wdg(500, 500, 'red', 'c', 10, 1, 'wi')",
       "def_new_wdg(),  No mesh at pointer location"},
      {"add_to_wdg(20, 20, -1, 'wo', 'wser')", "add_to_wdg(), define new winding first"},
      {"def_curr_wdg(-1, 5)", "def_curr_wdg(), define new winding first"},
      {"def_wdg_material(9, 1, 1, 60, 100)", "def_wdg_material_lin(), Winding key not exist"},
      {"del_nc_single(999)", "del_nc_single(), Node chain key not exist"},
      {"force_torque(1, 2)", "force_torque(), wrong number of arguments"},
      {"def_bcond_vpo(0, 0, 40, 0)", "def_bcond_vpo(), This node is not a boundary node!"},
      // 1 mm inside the block is on no node chain (it was taken as the block's corner).
      {"def_bcond_vpo(1, 1, 2, 2)",
       "def_bcond_vpo(), Point (1, 1) lies on no node chain (1 from the nearest, more than 0.438)"},
      {"def_mat_pm(20, 20, 'red', 1.2, 1.05, 0, 'parallel', 100, 1, 1)",
       "def_mat_pm(), wrong number of arguments"},
  };
  for (const Case& c : cases) expect_refused(c.code, c.error);
}

// A mesh that does not fit into the element table is refused with the table's limit and
// leaves the model as it was: at once when even the fewest elements a mesh of the regions could
// have are too many, on the way when the table runs full (a table nearly full already).
TEST_F(ModelCommandTest, AMeshBeyondTheElementTableIsRefusedAndTheModelKept) {
  struct Case {
    const char* what;
    const char* chains;
    int in_use;  // elements the table holds already
  } cases[] = {
      {"far too many", "global_unit('mm') ndt(1) nc_circle(500, 0, -500, 0, 0) "
                       "nc_circle(-500, 0, 500, 0, 0)", 0},
      {"a table nearly full", "global_unit('mm') ndt(2) nc_circle(50, 0, -50, 0, 0) "
                              "nc_circle(-50, 0, 50, 0, 0)", model::kMaxElements - 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run("close_model() new_model_force('t', 'limit')"), "");
    ASSERT_EQ(run(c.chains), "");
    // The elements a model holds already, as its counter has them.
    model::db().db_counters[model::NUMEL] = c.in_use;
    const int nodes = model::get_numnd();
    expect_refused("create_mesh()", "create_mesh(),\nModel limit reached: elements (70000 at "
                                    "most, " + std::to_string(c.in_use) + " in use)");
    EXPECT_EQ(model::get_numel(), c.in_use);
    EXPECT_EQ(model::get_numnd(), nodes);
    EXPECT_EQ(model::get_numse(), 0);
  }
}

// A square of 100 mm whose sides carry 300 nodes each: its mesh would need more nodes than the
// table holds. The mesh is made on a copy and the refusal names the node table; the model stays
// as it was. (The estimate of the mesh took the square's own outline off its area and saw no
// need for the copy; the refusal said only "Error in mesh generation".)
TEST_F(ModelCommandTest, AMeshBeyondTheNodeTableIsRefusedByNameAndTheModelKept) {
  ASSERT_EQ(run("global_unit('mm') nc_line(0, 0, 100, 0, 300) nc_line_cont(100, 100, 300) "
                "nc_line_cont(0, 100, 300) nc_line_cont(0, 0, 300)"),
            "");
  const int nodes = model::get_numnd();
  expect_refused("create_mesh()", "create_mesh(),\nModel limit reached: nodes (80000 at most, " +
                                      std::to_string(nodes) + " in use)");
  EXPECT_EQ(model::get_numel(), 0);
  EXPECT_EQ(model::get_numnd(), nodes);
  EXPECT_EQ(model::get_numse(), 0);
}

// A chain that crosses the chains of the model takes a node and a node chain at each crossing,
// which no node count of the command gives: a command whose crossings the node table has no
// room for (ten lines across its path, eight nodes free) is refused with the table named, and
// the model is as it was, the chains and crossings before the one the table had no room for
// taken back. (The store took its keys as it went and ended the program with the integrity
// stop of NXT_NKEY.)
TEST_F(ModelCommandTest, AChainCommandWhoseCrossingsTheNodeTableHasNoRoomForIsRefusedByName) {
  struct Case {
    const char* code;
    const char* command;
  } cases[] = {
      {"nc_line(50, 5, 50, 105, 2)", "nc_line"},
      // The first side fits; the second crosses the lines.
      {"nc_rec(45, 5, 55, 105, '----', 2)", "nc_rec"},
      {"nc_circle_m(50, 50, 60, 4)", "nc_circle_m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(run("close_model() new_model_force('t', 'crossings') global_unit('mm') "
                  "for i = 1, 10 do nc_line(0, 10 * i, 100, 10 * i, 2) end"),
              "");
    while (model::get_numnd() < model::kMaxNodes - 8) {
      int key = 0;
      model::nxt_nkey(key);
      model::writ_nod(key, 0, 0, 0, 0, -0.5f, -0.5f, 0.0f, 0.0f);
    }
    const std::uint64_t before = model::db_fingerprint(model::db());
    const std::size_t said = log().size();
    EXPECT_TRUE(command_error(run(c.code)));
    const std::string added = log().substr(said);
    EXPECT_NE(added.find(std::string("ERROR: ") + c.command +
                         "(), Model limit reached: nodes (80000 at most, "),
              std::string::npos)
        << added;
    EXPECT_EQ(model::db_fingerprint(model::db()), before);
  }
}

// The winding and the subregion tables full: a new winding or subregion is refused with its
// table's limit named, as elements and nodes are, and the model stays as it was (the next key
// ran out of range and ended the program, past `pcall`).
TEST_F(ModelCommandTest, ANewWindingOrSubregionBeyondItsTableIsRefusedByName) {
  build_block();
  while (model::get_numwb() < model::kMaxWindings) {
    int wb = 0;
    model::nxt_wbkey(wb);
    model::writ_wb(wb, model::WbFields{});
  }
  expect_refused("def_new_wdg(-20, 20, 'red', 'coil', 50, 3, 'wi')",
                 "def_new_wdg(), Model limit reached: windings (200 at most, 200 in use)");
  EXPECT_EQ(model::get_numsr(), 0);
  while (model::get_numsr() < model::kMaxSubregions) {
    int sr = 0;
    model::nxt_srkey(sr);
    model::writ_sr(sr, model::SrFields{});
  }
  expect_refused("def_new_subreg(20, 20, 'Iron', 'blue')",
                 "def_new_subreg(), Model limit reached: subregions (1000 at most, 1000 in use)");
  int se = 0, status = 1;
  model::find_se_at_xy(0.02f, 0.02f, se, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(model::db().se_table.srkey[static_cast<std::size_t>(se)], 0);
  EXPECT_EQ(model::get_numwb(), model::kMaxWindings);
}

TEST_F(ModelCommandTest, UnknownWindingOrGroupKeysAreScriptErrorsAndTheRunGoesOn) {
  build_block();
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"def_cage_resist(7, 8, 1, 2)", "def_cage_resist(), Winding key not exist"},
      {"def_ext_source(7, 'current', 1, 'sinus', 0, 50)",
       "def_ext_source(), Winding key not exist"},
      {"del_grp(99)", "del_grp(), Group key not exist"},
      {"def_ext_source(7, 'Current', 1, 'sinus', 0, 50)",
       "def_ext_source(), source type not implemented"},
  };
  for (const Case& c : cases) expect_refused(c.code, c.error);
  // The model is still there and takes further commands.
  EXPECT_EQ(run("def_new_wdg(-20, 20, 'red', 'coil', 10, 1, 'wi')\n"
                "def_cage_resist(1, 1, 0.5, 1e-6)\n"),
            "");
}

TEST_F(ModelCommandTest, DeletingAllCoilsLeavesTheRegionsWithoutWindings) {
  build_block();
  ASSERT_EQ(run("def_new_wdg(-20, 20, 'red', 'coil', 10, 1, 'wi')\n"
                "def_new_wdg(20, 20, 'blue', 'coil', 20, 1, 'wi')\n"
                "nwb = get_wdg_keys('wb_keys')"),
            "")
      << log();
  ASSERT_EQ(eval("nwb"), "2");
  ASSERT_EQ(run("verbosity = 2\nresults = select('#', del_all_coils())\n"
                "nse = get_spel_keys('se_keys')"),
            "")
      << log();
  EXPECT_NE(log().find("Deleting all coils\n"), std::string::npos) << log();
  EXPECT_EQ(eval("results"), "0");
  EXPECT_EQ(model::get_numwb(), 0);
  EXPECT_EQ(eval("nse"), "2");
  // A model without windings takes the command as well.
  EXPECT_EQ(run("del_all_coils()"), "");
  EXPECT_EQ(model::get_numwb(), 0);
}

TEST_F(ModelCommandTest, CageAndSourceDataReachTheWinding) {
  build_block();
  ASSERT_EQ(run("verbosity = 2\n"
                "def_new_wdg(-20, 20, 'red', 'bar', 1, 0, 'wi')\n"
                "def_cage_resist(1, 1, 0.5, 2e-6)\n"
                "def_ext_source(1, 'voltage', 230, 'sinus', 30, 50)\n"),
            "")
      << log();
  const model::WbTable& t = model::db().wb_table;
  EXPECT_EQ(t.cage_count[1], 1);
  // Four arguments: side 2 takes the values of side 1.
  EXPECT_FLOAT_EQ(t.cage_values[1][2], 0.5f);
  EXPECT_FLOAT_EQ(t.cage_values[1][3], 2e-6f);
  EXPECT_EQ(t.ext_src_words[1][0], 2);  // sinus
  EXPECT_EQ(t.ext_src_words[1][1], 3);  // voltage
  EXPECT_FLOAT_EQ(t.ext_src_values[1][0], 230.0f);
  EXPECT_FLOAT_EQ(t.ext_src_values[1][1], 30.0f);
  EXPECT_FLOAT_EQ(t.ext_src_values[1][2], 50.0f);
  EXPECT_NE(log().find("Define voltage source: key=1, form=sinus\n"
                       "    ampiltude=230[V], phase=30[deg], frequency=50[Hz]\n"),
            std::string::npos)
      << log();
  expect_refused("def_ext_source(1, 'current', 1, 'square', 0, 50)",
                 "def_ext_sources(), source kind not implemented");
}

TEST_F(ModelCommandTest, NonlinearMagnetNeedsAnIsotropicOrAnisotropicKind) {
  build_block();
  expect_refused("def_mat_pm_nlin(20, 20, 1, 'M330.MC', 0, mparallel, 100)",
                 "def_mat_pm_nlin(), orientation of magnetization not valid");
  expect_refused("def_mat_pm_nlin(20, 20, 1, 'M330.MC', 0, mcartiso)",
                 "def_mat_pm_nlin(), wrong number of arguments");
  EXPECT_EQ(control().nonlin_flag, 0);  // refused before any model change
}

// Every magnet kind of def_mat_pm, by keyword or by its script constant, gives the magnet the
// kind its name says: cartesian or polar, isotropic or anisotropic, Br along alpha (turned with
// each element's polar angle for the polar kinds).
TEST_F(ModelCommandTest, EachMagnetKindOfALinearMagnetIsTheOneItsNameSays) {
  build_block();
  const struct {
    const char* kind;
    bool polar, aniso;
  } cases[] = {{"'parallel'", false, false}, {"1", false, false},
               {"'radial'", true, false},    {"2", true, false},
               {"'cartiso'", false, false},  {"mcartiso", false, false},
               {"'poliso'", true, false},    {"mpoliso", true, false},
               {"'cartaniso'", false, true}, {"'polaniso'", true, true},
               {"mpolaniso", true, true}};
  int se = 0, status = 0;
  model::find_se_at_xy(0.02f, 0.02f, se, status);
  ASSERT_NE(se, 0);
  std::vector<std::int32_t> elements;
  model::get_se_ele(model::kByKey, se, elements);
  ASSERT_FALSE(elements.empty());
  constexpr double kAlpha = 30.0 * 3.14159265358979 / 180.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(run(std::string("def_mat_pm(20, 20, 'red', 1.2, 1.05, 30, ") + c.kind + ", 100)"),
              "")
        << log();
    for (const std::int32_t e : elements) {
      const auto u = static_cast<std::size_t>(e);
      const model::EleTable& t = model::db().ele_table;
      EXPECT_EQ(t.reluc_1[u] < 0.0f, c.polar) << e;
      EXPECT_NEAR(t.reluc_2[u], c.aniso ? 1.01 : 1.0 / 1.05, 1e-5) << e;
      EXPECT_NEAR(std::hypot(t.mag_1[u], t.mag_2[u]), 1.2, 1e-4) << e;
      int type = 0;
      float cx = 0.0f, cy = 0.0f;
      model::get_ele_centre(e, type, cx, cy);
      const double along = kAlpha + (c.polar ? std::atan2(cy, cx) : 0.0);
      EXPECT_NEAR(std::remainder(std::atan2(t.mag_2[u], t.mag_1[u]) - along, 2.0 * 3.14159265358979),
                  0.0, 1e-4)
          << e;
      if (testing::Test::HasFailure()) break;
    }
  }
}

TEST_F(ModelCommandTest, RefineMeshBisectsTheRegionAtThePoint) {
  build_block();
  ASSERT_EQ(run("before = get_elem_keys('el_before')\n"
                "refine_mesh(20, 20, 'spel', 2)\n"
                "after = get_elem_keys('el_after')\n"
                "block = get_elem_keys(20, 20, 'el_block')\n"),
            "")
      << log();
  const int before = std::stoi(eval("before")), after = std::stoi(eval("after"));
  EXPECT_GT(after, before + std::stoi(eval("block")) / 2) << log();
  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      {"refine_mesh(500, 500, 'spel', 2)",
       "refine_mesh(), Data error: Delete all Mesh, Define Mesh or SE-Mesh again"},
      {"refine_mesh(20, 20, 'sreg', 2)", "refine_mesh(),  Subregion not found!!"},
      {"refine_mesh(20, 20, 'wdg', 2)", "refine_mesh(),  Windings  not found!!"},
      {"refine_mesh(20, 20, 'Spel', 2)",
       "refine_mesh(), no valid region specified (spel, sreg and wdg)"},
  };
  for (const Case& c : cases) expect_refused(c.code, c.error);
  // Too many levels run into the element limit, which the refusal names as the mesh generation
  // does; the mesh is put back, also without a model file (no work buffer).
  const std::size_t before_limit = log().size();
  EXPECT_TRUE(command_error(run("refine_mesh(20, 20, 'spel', 14)")));
  EXPECT_NE(log().find("ERROR: refine_mesh(), Refining not sucessful. Original mesh restored: "
                       "Model limit reached: elements (70000 at most, ",
                       before_limit),
            std::string::npos)
      << log().substr(before_limit);
  ASSERT_EQ(run("restored = get_elem_keys('el_restored')"), "");
  EXPECT_EQ(eval("restored"), eval("after"));
  ASSERT_EQ(run("after = get_elem_keys('el_after')"), "");
  // With meshing off the command does nothing.
  ASSERT_EQ(run("meshing(false)\nrefine_mesh(20, 20, 'spel', 3)\nmeshing(true)\n"
                "again = get_elem_keys('el_again')\n"),
            "");
  EXPECT_EQ(eval("again"), eval("after"));
}

TEST_F(ModelCommandTest, FastMeshingAtAPointAndTheInfiniteLayer) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "ndt(10)\n"
                "nc_rec(0, 0, 40, 40, '----', 0)\n"
                "status = create_mesh_se_short(20, 20)\n"
                "inner = get_elem_keys('el_inner')\n"),
            "")
      << log();
  EXPECT_EQ(eval("status"), "0");
  EXPECT_GT(std::stoi(eval("inner")), 4);
  expect_refused("create_mesh_se_short(20, 20)",
                 "create_mesh_se_short(), mesh existing at 0.020000 0.020000");
  expect_refused("create_mesh_se_short(500, 500)",
                 "create_mesh_se_short(), point external to object 0.500000 0.500000");
  // The layer of infinite elements goes round the outer contour once.
  ASSERT_EQ(run("def_bcond_inf()\nlayer = get_elem_keys('el_layer')\n"
                "def_bcond_inf()\nagain = get_elem_keys('el_again')\n"),
            "")
      << log();
  EXPECT_GT(std::stoi(eval("layer")), std::stoi(eval("inner")));
  EXPECT_EQ(eval("again"), eval("layer"));
}

TEST_F(ModelCommandTest, BarSideJoinsTheBarWindingWithItsConductorValues) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "ndt(10)\n"
                "nc_rec(0, 0, 20, 20, '----', 0)\n"
                "nc_rec(40, 0, 60, 20, '----', 0)\n"
                "nc_rec(-40, -40, 100, 60, '----', 0)\n"
                "create_mesh()\n"
                "verbosity = 2\n"
                "def_new_bar(10, 10, 'red', 'cage', 100, 0, wi, 5.7e7)\n"
                "add_to_bar(50, 10, -1, 1, 2, 3.5e7, 1, 90)\n"),
            "")
      << log();
  EXPECT_NE(log().find("Add bar to winding: key=1, dir=out, con=ser\n"), std::string::npos)
      << log();
  std::vector<std::int32_t> subregions;
  ASSERT_EQ(model::get_wb_sr(1, subregions), 2);
  const model::ModelDb& d = model::db();
  for (std::int32_t sr : subregions)
    EXPECT_EQ(d.sr_table.type[static_cast<std::size_t>(sr)], 3) << sr;  // bar with a current
  int se = 0, status = 1;
  model::find_se_at_xy(0.05f, 0.01f, se, status);
  ASSERT_EQ(status, 0);
  model::SeFields f;
  model::read_se(2, se, f);
  EXPECT_FLOAT_EQ(f.conduc, 3.5e7f);
  EXPECT_FLOAT_EQ(f.rlength, 0.9f);
  // A bar side needs a winding to join.
  ASSERT_TRUE(command_error(run("def_new_bar(500, 500, 'red', 'x', 1, 0, wi, 1)")));
  expect_refused("add_to_bar(50, 10, -1, 1, 2)", "add_to_bar(), define new winding first");
}

TEST_F(ModelCommandTest, NodeChainsTakeTheirNodeCountsFromTheReferenceDistance) {
  // A first chain far away: the node list of an empty model is an error.
  ASSERT_EQ(run("global_unit('mm')\n"
                "nc_line(-1000, -1000, -990, -1000, 2)\n"
                "function added(code)\n"
                "  local before = get_node_keys('nodes_before')\n"
                "  local result = load(code)()\n"
                "  return get_node_keys('nodes_after') - before, result\n"
                "end\n"),
            "");
  struct Case {
    const char* code;
    const char* nodes_and_result;
  };
  const Case cases[] = {
      // 10 mm at 3 mm: 3 intervals are nearer 3 mm than 4; at 4 mm, 2.5 rounds up to 3.
      {"ndt(3) nc_line(0, 50, 10, 50, 0)", "4 nil"},
      {"ndt(4) nc_line(0, 100, 10, 100, 0)", "4 nil"},
      // A chain shorter than half the distance still gets its two end nodes.
      {"ndt(4) nc_line(0, 200, 1, 200, 0)", "2 nil"},
      // Bottom and right sides of 3 nodes each, sharing their corner.
      {"nc_rec(100, 0, 110, 5, '--  ', 3)", "5 nil"},
      // A full circle of radius 10 at 1 mm: 63 intervals and a closing chain.
      {"ndt(1) return nc_circle(10, 0, 10, 0, 0)", "64 64"},
      {"return nc_circle(1, 2, 3, 4)", "0 0"},
      // Two half circles about (500, 500): 8 nodes; 7 gives halves of 4 nodes.
      {"return nc_circle_m(500, 500, 5, 8)", "8 8"},
      {"return nc_circle_m(600, 500, 5, 7)", "6 7"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("n, r = added([[") + c.code + "]])"), "") << c.code << log();
    EXPECT_EQ(eval("n .. ' ' .. tostring(r)"), c.nodes_and_result) << c.code;
  }
  expect_refused("nc_rec(200, 0, 210, 5, '---', 3)", "nc_rec(), incorrect outline specification");
  // The sides before a wrong character are made.
  ASSERT_EQ(run("before = get_node_keys('nodes_before')"), "");
  expect_refused("nc_rec(300, 0, 310, 5, '-x--', 3)", "nc_rec(), incorrect outline specification");
  ASSERT_EQ(run("made = get_node_keys('nodes_after') - before"), "");
  EXPECT_EQ(eval("made"), "3");
  expect_refused("cosys(3)", "set_cosys(), coordinate system type invalid (cartes, cylind, polar)");
  ASSERT_EQ(run("r, p = c2pd(-1, 0)"), "");
  EXPECT_EQ(eval("string.format('%g %g', r, p)"), "1 180");
}

TEST_F(ModelCommandTest, SubregionsGatherSuperelementsByName) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "ndt(10)\n"
                "nc_rec(0, 0, 20, 20, '----', 0)\n"
                "nc_rec(40, 0, 60, 20, '----', 0)\n"
                "nc_rec(-40, -40, 100, 60, '----', 0)\n"
                "create_mesh()\n"
                "def_new_sreg(10, 10, 'pole', 'red')\n"
                "def_new_sreg(-30, 50, 'air', 'blue')\n"
                "add_to_sreg(50, 10, 'pole')\n"
                "n = get_sreg_keys('sr_keys')\n"),
            "")
      << log();
  EXPECT_EQ(eval("n"), "2");
  std::vector<std::int32_t> members;
  int pole = 1;
  model::get_sr_se(2, pole, members);
  EXPECT_EQ(members.size(), 2u);  // both blocks in "pole"
  expect_refused("add_to_sreg(50, 10, 'rotor')", "add_to_subreg(), rotor not found.\n");
  expect_refused("def_new_sreg(10, 10, 'again', 'red')",
                 "def_new_subreg(), This superelement is a subregion - Try next!!");
  ASSERT_EQ(run("delete_sreg(-30, 50)\nn = get_sreg_keys('sr_keys')\n"), "") << log();
  EXPECT_EQ(eval("n"), "1");
}

TEST_F(ModelCommandTest, AnUnknownSubregionNameLeavesTheCurrentSubregion) {
  ASSERT_EQ(run("global_unit('mm')\n"
                "ndt(10)\n"
                "nc_rec(0, 0, 20, 20, '----', 0)\n"
                "nc_rec(40, 0, 60, 20, '----', 0)\n"
                "nc_rec(-40, -40, 100, 60, '----', 0)\n"
                "create_mesh()\n"
                "def_new_sreg(10, 10, 'pole', 'red')\n"),
            "")
      << log();
  expect_refused("add_to_sreg(50, 10, 'rotor')", "add_to_subreg(), rotor not found.\n");
  // The next block without a name still goes into "pole", not into a new subregion "roto".
  ASSERT_EQ(run("add_to_sreg(50, 10)\nn = get_sreg_keys('sr_keys')\n"), "") << log();
  EXPECT_EQ(eval("n"), "1");
  std::vector<std::int32_t> members;
  int pole = 1;
  model::get_sr_se(2, pole, members);
  EXPECT_EQ(members.size(), 2u);
}

// The current subregion outlives its subregion and its model: after delete_sreg, a new model
// or another subregion taking its key, add_to_subreg without a name refuses rather than hand
// the selection a key that names no subregion (the run ended with "record not found") or
// another one (the block joined it).
TEST_F(ModelCommandTest, AddToTheCurrentSubregionAfterItIsGoneIsRefused) {
  const std::string blocks =
      "global_unit('mm')\n"
      "ndt(10)\n"
      "nc_rec(0, 0, 20, 20, '----', 0)\n"
      "nc_rec(40, 0, 60, 20, '----', 0)\n"
      "nc_rec(-40, -40, 100, 60, '----', 0)\n"
      "create_mesh()\n";
  struct Case {
    const char* what;
    const char* after;           // script text after "pole" became the current subregion
    bool air_at_the_old_key;     // another subregion takes the freed key
  };
  const Case cases[] = {
      {"deleted", "delete_sreg(10, 10)\n", false},
      {"another model", "close_model() new_model_force('t2', 'second')\n", false},
      {"key taken by another", "delete_sreg(10, 10)\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(run("close_model() new_model_force('t', 'subregions')\n" + blocks +
                  "def_new_sreg(10, 10, 'pole', 'red')\n" + c.after),
              "")
        << log();
    if (std::string(c.after).find("new_model") != std::string::npos) {
      ASSERT_EQ(run(blocks), "");
    }
    if (c.air_at_the_old_key) {
      int sr = 0;
      model::sel_se_subregion(-0.03f, 0.05f, 0, sr, "air", 4);
      ASSERT_EQ(sr, 1);
    }
    expect_refused("add_to_sreg(50, 10)",
                   "add_to_subreg(), the current subregion \"pole\" is no longer in the model "
                   "(name a subregion or start one with def_new_subreg)");
    int se = 0, status = 1;
    model::find_se_at_xy(0.05f, 0.01f, se, status);
    ASSERT_EQ(status, 0);
    int sr = 0, wb = 0;
    model::get_upkeys_se(model::kByKey, se, sr, wb);
    EXPECT_EQ(sr, 0);  // the block joined no subregion
  }
}

TEST_F(ModelCommandTest, ForceOnACircleNeedsAPolarModelAndItsRadius) {
  build_block();
  expect_refused("force_torque()", "force_torque(), Force calculation radius is less or equal zero.");
  ASSERT_EQ(run("cosys('cartesian')"), "");
  expect_refused("force_torque()", "force_torque(), Coordinate system have to be r/phi (polar).");
}

TEST_F(ModelCommandTest, MeshingIsOnForTrueOnlyAndANumberSwitchesItOff) {
  struct Case {
    const char* argument;
    int flag;
    const char* result;
  };
  const Case cases[] = {{"true", 1, "true"}, {"1", 0, "nil"},   {"false", 0, "nil"},
                        {"0", 0, "nil"},      {"nil", 0, "nil"}, {"2", 0, "nil"},
                        {"'on'", 0, "nil"}};
  for (const Case& c : cases) {
    control().ndchn_with_nodes = 1 - c.flag;
    EXPECT_EQ(eval(std::string("(meshing(") + c.argument + "))"), c.result) << c.argument;
    EXPECT_EQ(control().ndchn_with_nodes, c.flag) << c.argument;
  }
}

// With meshing switched off the mesh and subregion commands return at once with no result
// (refine_mesh used to hand back a 0), and the model is as it was; the direct mesh deletion of
// the command line does not ask the switch and deletes the mesh at the point.
TEST_F(ModelCommandTest, WithMeshingOffTheMeshCommandsGiveNoResultAndTheDirectDeletionStillWorks) {
  build_block();
  ASSERT_EQ(run("before = get_elem_keys('el_before')"), "") << log();
  const char* const commands[] = {
      "create_mesh_se(20, 20)",        "create_mesh_se_short(20, 20)",
      "refine_mesh(20, 20, 'spel', 3)", "create_mesh()",
      "delete_mesh_se(20, 20)",        "def_new_subreg(20, 20, 'blk', 'red')",
      "add_to_subreg(20, 20, 'blk')",
  };
  for (const char* command : commands) {
    ASSERT_EQ(run(std::string("meshing(false)\nresults = select('#', ") + command +
                  ")\nmeshing(true)\nafter = get_elem_keys('el_after')"),
              "")
        << command << "\n" << log();
    EXPECT_EQ(eval("results"), "0") << command;
    EXPECT_EQ(eval("after"), eval("before")) << command;
  }
  EXPECT_EQ(model::get_numsr(), 0);
  control().ndchn_with_nodes = 0;
  std::string message;
  EXPECT_EQ(delete_mesh_se_direct({20.0, 20.0}, message), 0) << message;
  control().ndchn_with_nodes = 1;
  ASSERT_EQ(run("after = get_elem_keys('el_after')"), "") << log();
  EXPECT_LT(std::stoi(eval("after")), std::stoi(eval("before")));
}

TEST_F(ModelCommandTest, ProblemStateTakesNamesAndNumbersAndRefusesOthers) {
  EXPECT_EQ(eval("state_of_problem('mag_dynamic')"), "2");
  EXPECT_EQ(eval("state_of_problem()"), "2");
  EXPECT_EQ(eval("state_of_problem(4.9)"), "4");
  EXPECT_EQ(control().problem_type, 4);
  expect_refused("state_of_problem('Mag_static')",
                 "state_of_problem(), no valid problem type string specified");
  expect_refused("state_of_problem(6)",
                 "state_of_problem(), no valid problem type number specified (0-5)");
  expect_refused("state_of_problem(1, 2)", "state_of_problem(), wrong number of arguments");
  EXPECT_EQ(control().problem_type, 4);
}

TEST_F(ModelCommandTest, CoordinateConvertersWorkInDegreesAndRadians) {
  ASSERT_EQ(run("r, p = c2pd(0, 2)\n"
                "x, y = pd2c(2, 180)\n"
                "rr, pr = c2pr(-1, 0)\n"
                "xr, yr = pr2c(1, pi / 2)\n"
                "l = vlen(3, 4)\n"),
            "");
  EXPECT_EQ(eval("string.format('%.4f %.4f', r, p)"), "2.0000 90.0000");
  EXPECT_EQ(eval("string.format('%.4f %.4f', x, y)"), "-2.0000 -0.0000");
  EXPECT_EQ(eval("string.format('%.4f %.4f', rr, pr)"), "1.0000 3.1416");
  EXPECT_EQ(eval("string.format('%.4f %.4f', xr, yr)"), "-0.0000 1.0000");
  EXPECT_EQ(eval("l"), "5.0");
}

}  // namespace
}  // namespace quelm::qsl::test
