// Counts, lengths and radii without meaning: each command refuses a negative or zero count,
// length or radius (and a coordinate beyond the model's extent) with its name and the
// argument's number before it changes anything; the meshed model stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "model/db/model_db.h"
#include "qsl/runtime/qsl_state.h"
#include "qsl_fixture.h"

namespace quelm::qsl::test {
namespace senseless_arguments_test {
namespace {

// A 40 mm block with a coil beside it in a 120 mm air box, meshed.
constexpr const char* kBlockModel =
    "global_unit('mm')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-30, 10, -20, 30, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n"
    "def_mat_fm(20, 20, 1000, 100)\n"
    "def_new_wdg(-25, 20, 'red', 'coil', 50, 3, 'wi')\n";

struct Counts {
  int nodes = 0, elements = 0, chains = 0, windings = 0;
  bool operator==(const Counts&) const = default;
};

Counts counts() {
  const model::ModelDb& d = model::db();
  return {d.db_counters[model::NUMND], d.db_counters[model::NUMEL],
          d.db_counters[model::NUMNC], d.db_counters[model::NUMWB]};
}

class SenselessArguments : public QslFixture {};

TEST_F(SenselessArguments, EachCommandRefusesThemByNameAndArgumentAndLeavesTheModel) {
  quelm::test::write_file(file("M330.MC"),
                          quelm::test::read_file(quelm::test::fixture("curves/M330.MC")));
  ASSERT_EQ(run(kBlockModel), "") << log();
  const Counts model = counts();
  ASSERT_GT(model.elements, 50);
  const double node_distance = qsl_state().node_distance;
  const double unit = qsl_state().unit_of_length;

  struct Case {
    const char* code;
    const char* error;
  };
  const Case cases[] = {
      // Node chains: a count of 0 asks for one from the node distance, a negative one lays a
      // chord through the mesh (the full circle of nc_circle(x, y, -5) cut 3,990 elements).
      {"nc_line(0, 60, 10, 60, -5)", "nc_line(), argument 5 must not be negative (-5)"},
      {"nc_line_cont(10, 70, -3)", "nc_line_cont(), argument 3 must not be negative (-3)"},
      {"nc_rec(50, 50, 60, 60, '----', -2)", "nc_rec(), argument 6 must not be negative (-2)"},
      {"nc_circle(10, 30, -5)", "nc_circle(), argument 3 must not be negative (-5)"},
      {"nc_circle(30, 0, 0, 30, -5)", "nc_circle(), argument 5 must not be negative (-5)"},
      {"nc_circle_m(20, 20, -5, 8)", "nc_circle_m(), argument 3 must be above 0 (-5)"},
      {"nc_circle_m(20, 20, 0, 8)", "nc_circle_m(), argument 3 must be above 0 (0)"},
      {"nc_circle_m(20, 20, 5, -8)", "nc_circle_m(), argument 4 must not be negative (-8)"},
      {"nc_circle_m(30, 0, 0, 30, 0, 0, -30, 5)",
       "nc_circle_m(), argument 7 must be above 0 (-30)"},
      {"nc_circle_m(30, 0, 0, 30, 0, 0, 30, -5)",
       "nc_circle_m(), argument 8 must not be negative (-5)"},
      {"nc_circle_m(30, 0, 0, 30, 0, 0, -5)",
       "nc_circle_m(), argument 7 must not be negative (-5)"},
      {"nc_circle_m(30, 0, 0, 0, -5)", "nc_circle_m(), argument 5 must not be negative (-5)"},
      {"nc_line(0, 0, 1e30, 0, 5)",
       "nc_line(), argument 3 lies beyond the model's extent (100 m): 1e+30"},
      {"nc_circle_m(0, 0, 2e5, 8)",
       "nc_circle_m(), argument 3 lies beyond the model's extent (100 m): 200000"},
      // The node distance of a count of 0 that the model could never hold.
      {"ndt(1e-9) nc_line(0, 60, 10, 60, 0)",
       "nc_line(), the node distance 1e-09 would need more nodes than the model holds (80000) "
       "on a chain of length 10 (ndt)"},
      // Units, node and pick distances.
      {"ndt(-1)", "ndt(), argument 1 must be above 0 (-1)"},
      {"ndt(0)", "ndt(), argument 1 must be above 0 (0)"},
      {"pickdist(-1)", "pickdist(), argument 1 must be above 0 (-1)"},
      {"pickdist(0)", "pickdist(), argument 1 must be above 0 (0)"},
      {"global_unit(-1)", "global_unit(), argument 1 must be above 0 (-1)"},
      {"global_unit(0)", "global_unit(), argument 1 must be above 0 (0)"},
      // Copies and refinement levels.
      {"rotate_copy_nodechains(0, 0, 40, 0, 0, 40, 0, 0, 0)",
       "rotate_copy_nodechains(), argument 9 must be 1 at least (0)"},
      {"translate_copy_nodechains(0, 0, 40, 0, 0, 40, 0, 0, -2)",
       "translate_copy_nodechains(), argument 9 must be 1 at least (-2)"},
      {"refine_mesh(20, 20, 'spel', 0)", "refine_mesh(), argument 4 must be 1 at least (0)"},
      {"refine_mesh(20, 20, 'spel', -1)", "refine_mesh(), argument 4 must be 1 at least (-1)"},
      // Relative lengths of materials and windings, fill factors, conductivities.
      {"def_mat_fm(20, 20, 1000, 0)", "def_mat_fm(), argument 4 must be above 0 (0)"},
      {"def_mat_fm(20, 20, 'blue', 1000, -100)", "def_mat_fm(), argument 5 must be above 0 (-100)"},
      {"def_mat_fm_nlin(20, 20, 4, 'M330.MC', 0)",
       "def_mat_fm_nlin(), argument 5 must be above 0 (0)"},
      {"def_mat_pm(20, 20, 4, 1.2, 1.05, 0, 1, -100)",
       "def_mat_pm(), argument 8 must be above 0 (-100)"},
      {"def_mat_pm(20, 20, 4, 1.2, 1.05, 0, 1, -5e6, 100)",
       "def_mat_pm(), argument 8 must not be negative (-5e+06)"},
      {"def_mat_pm_nlin(20, 20, 4, 'M330.MC', 0, 3, 0)",
       "def_mat_pm_nlin(), argument 7 must be above 0 (0)"},
      {"def_mat_pm_brfunc(20, 20, 4, 1.2, 1.05, 0, 'pm.mgn', 0, -100)",
       "def_mat_pm_brfunc(), argument 9 must be above 0 (-100)"},
      {"set_mat_cond(20, 20, -5e6)", "set_mat_cond(), argument 3 must not be negative (-5e+06)"},
      {"set_mat_cond(20, 20, 5e6, -100)", "set_mat_cond(), argument 4 must not be negative (-100)"},
      {"def_wdg_material(1, 5.8e7, 1, 50, 0)", "def_wdg_material(), argument 5 must be above 0 (0)"},
      {"def_wdg_material(1, 5.8e7, 1, -50, 100)",
       "def_wdg_material(), argument 4 must be above 0 (-50)"},
      {"def_wdg_material(1, -5.8e7, 1, 50, 100)",
       "def_wdg_material(), argument 2 must not be negative (-5.8e+07)"},
      {"def_wdg_material_nl(1, 5.8e7, 'M330.MC', 50, -100)",
       "def_wdg_material_nl(), argument 5 must be above 0 (-100)"},
      // Text sizes, the radii and orders of the air-gap evaluations.
      {"text(10, 10, 'abc', 'red', 0)", "text(), argument 5 must be above 0 (0)"},
      {"evalBNP_Avecpot(-10, 1)", "evalBNP_Avecpot(), argument 1 must be above 0 (-10)"},
      {"evalBNP_Avecpot(10, -1)", "evalBNP_Avecpot(), argument 2 must not be negative (-1)"},
      {"evalBNP_vecpot(0, 0)", "evalBNP_vecpot(), argument 1 must be above 0 (0)"},
      {"evalBNP_Ainduc(-10, 1)", "evalBNP_Ainduc(), argument 1 must be above 0 (-10)"},
      {"evalBNP_induc(-10, 0)", "evalBNP_induc(), argument 1 must be above 0 (-10)"},
      {"evalBNP_Aforcedens(10, -2)", "evalBNP_Aforcedens(), argument 2 must not be negative (-2)"},
      {"evalBNP_forcedens(0, 0)", "evalBNP_forcedens(), argument 1 must be above 0 (0)"},
      // Counts and lengths of the machine data.
      {"set_dev_data('num_poles', -4)", "set_dev_data(),\nargument 2 must not be negative (-4)"},
      {"set_dev_data('num_slots', -36)", "set_dev_data(),\nargument 2 must not be negative (-36)"},
      {"set_dev_data('cond_height', 2, -3)",
       "set_dev_data(),\nargument 3 must not be negative (-3)"},
      {"set_dev_data('num_wdg_layers', 2, -1)",
       "set_dev_data(),\nargument 3 must not be negative (-1)"},
      {"set_dev_data('arm_length', -100)",
       "set_dev_data(),\nargument 2 must not be negative (-100)"},
      // Keys that name no winding, a frequency below 0, a point outside the model, a rectangle
      // without width, a coil side without turns, a wait below 0, a scale upside down.
      {"flux_winding_wk(-1)",
       "flux_winding_wk(), winding key -1 names no winding of the model (it has 1)"},
      {"flux_winding_wk(0)",
       "flux_winding_wk(), winding key 0 names no winding of the model (it has 1)"},
      {"flux_winding_wk(2)",
       "flux_winding_wk(), winding key 2 names no winding of the model (it has 1)"},
      {"calc_field_single(-50)",
       "calc_field_single(), the frequency f must not be negative (-50 Hz)"},
      {"calc_field_single({maxit = 5, freq = -5})",
       "calc_field_single(), the frequency f must not be negative (-5 Hz)"},
      {"delete_mesh_se(-500, 50)",
       "delete_mesh_se(), the point (-500, 50) lies outside the model (x from -40 to 80, y from "
       "-40 to 80)"},
      {"nc_rec(50, 50, 50, 60, '----', 0)",
       "nc_rec(), the corners must lie apart in x and in y (x1 = x2 = 50)"},
      {"nc_rec(50, 50, 60, 50, '- - ', 0)",
       "nc_rec(), the corners must lie apart in x and in y (y1 = y2 = 50)"},
      {"def_new_wdg(20, 20, 'red', 'c2', 0, 3, 'wi')", "def_new_wdg(), argument 5 must be above 0 (0)"},
      {"sleep(-1)", "sleep(), argument 1 must not be negative (-1)"},
      {"color_gradation(20, 20, 'tot', 'Babs', 2, 1, '')",
       "color_gradation(), upper limit 1 of the scale not above the lower 2"},
      // A finite number beyond a 4-byte real: the model kept an infinity (a permeability of
      // 1e39 gave 0.0018 T in a gap instead of 0.754 T), also a field of an option table.
      {"def_mat_fm(20, 20, 4, 1e39, 100)",
       "def_mat_fm(), argument 4 (1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"def_new_wdg(-25, 20, 'red', 'c2', 50, -1e39, 'wi')",
       "def_new_wdg(), argument 6 (-1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"def_currdens_se(20, 20, 1e39)",
       "def_currdens_se(), argument 3 (1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"def_ext_source(1, 'voltage', 1e39, 'sinus', 0, 50)",
       "def_ext_source(), argument 3 (1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"def_mat_pm(20, 20, 4, 1e39, 1.05, 0, 1, 100)",
       "def_mat_pm(), argument 4 (1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"set_mat_cond(20, 20, 1e39)",
       "set_mat_cond(), argument 3 (1e+39) lies beyond the largest 4-byte real (3.40282e+38)"},
      {"calc_field_single({maxit = 5, maxcop = 1e39})",
       "calc_field_single(), argument 1 (1e+39) lies beyond the largest 4-byte real "
       "(3.40282e+38)"},
      // Speeds no machine turns at, resistances and inductances below 0, a fill factor above
      // 100 %, runs backwards in time, unknown codes, a circle without radius, a window
      // without size, a machine longer than the model's extent, more flux lines than a
      // picture draws; and the vague refusals, which now name their argument.
      {"set_speed(1e30)", "set_speed(), argument 1: the speed 1e+30 1/min lies beyond 1e+06 1/min"},
      {"set_speed(1500, -1e30)",
       "set_speed(), argument 2: the angular acceleration -1e+30 rad/s^2 lies beyond 104720 "
       "rad/s^2"},
      {"def_ext_resist(1, -2, 0)", "def_ext_resist(), argument 2 must not be negative (-2)"},
      {"def_ext_resist(1, 0.5, -1)", "def_ext_resist(), argument 3 must not be negative (-1)"},
      {"def_cage_resist(1, 1, -1, 0)", "def_cage_resist(), argument 3 must not be negative (-1)"},
      {"def_cage_resist(1, 1, 1, 0, 1, -1)",
       "def_cage_resist(), argument 6 must not be negative (-1)"},
      {"def_wdg_material(1, 56e6, 1, 500, 100)",
       "def_wdg_material(), argument 4 is a fill factor in per cent: at most 100 (500)"},
      {"calc_field_ts(0, -0.01, 0.001)", "calc_field_ts(), argument 2 must not be negative (-0.01)"},
      {"calc_field_ts(0, 0.01, -0.001)",
       "calc_field_ts(), argument 3 must not be negative (-0.001)"},
      {"calc_therm_field_tstep(0, 0.1, -10)",
       "calc_therm_field_tstep(), argument 3 must not be negative (-10)"},
      {"def_new_grp('g', 7, 1)",
       "def_new_grp(), argument 2 is the group type: 0 open, 1 star connection or 2 cage (7)"},
      {"nc_circle(0, 0, 10)",
       "nc_circle(), the point (0, 0) is the centre: a circle through it has no radius"},
      {"nc_circle_m(20, 20, 20, 20, 20, 20, 8)",
       "nc_circle_m(), the point (20, 20) is the centre: a circle through it has no radius"},
      {"nc_circle_m(20, 20, 0, 0, 20, 20, 8)",
       "nc_circle_m(), the point (20, 20) is the centre: a circle through it has no radius"},
      {"nc_circle(0, 0, 50, 0, 8)",
       "nc_circle(), the point (0, 0) is the centre: a circle through it has no radius"},
      {"blow_up_wind(10, 10, 10, 10)",
       "blow_up_wind(), the corners (10, 10) and (10, 10) are one point: they frame no window"},
      {"blow_up_wind(10, 10, 0, 20)",
       "blow_up_wind(), the upper right corner (0, 20) lies left of or below the lower left (10, "
       "10)"},
      {"set_dev_data('arm_length', 1e12)",
       "set_dev_data(),\nargument 2 lies beyond the model's extent (100 m): 1e+12"},
      {"field_lines('a.svg', 1e9)",
       "field_lines(),  Number of field lines 1000000000 is invalid: at most 10000"},
      {"mirror_nodechains(0, 0, 40, 0)", "Error in nodechains: arguments 1, 2 lie on no boundary loop"},
      {"calc_demag(99, 1)",
       "calc_demag(), argument 1 is the demagnetisation model: 1 check, 2 knee, 3 full, 4 cone "
       "or 5 the script function dmg (99)"},
      {"calc_field_multi(300, 1, -0.05)",
       "calc_field_multi(), argument 3: minimum change of relative permeability (du_u0) has to "
       "be greater than 0 (-0.05)"},
      {"calc_field_multi(0, 1, 0.05)",
       "calc_field_multi(),\nError in move or force path input: model.airgapdiameter is not "
       "given and no air gap of the model gives the path radius"},
      // Taken before: a line of no length made nothing without a word, counts beyond the model
      // made up to 1,992 nodes, a node distance of 1e30 and an iron length of 1e9 % were kept,
      // negative move steps ran 13 positions, a key of 1.5 was cut to 1.
      {"nc_line(200, 0, 200, 0, 5)",
       "nc_line(), the end points (200, 0) are one point: a line of no length"},
      {"nc_line(200, 0, 210, 0, 1e9)",
       "nc_line(), argument 5 = 1e+09 is more than the model holds (80000 nodes)"},
      {"nc_rec(200, 200, 210, 210, '----', 1e9)",
       "nc_rec(), argument 6 = 1e+09 is more than the model holds (80000 nodes)"},
      {"nc_circle(50, 0, 0, 50, 1e9)",
       "nc_circle(), argument 5 = 1e+09 is more than the model holds (80000 nodes)"},
      {"ndt(1e30)", "ndt(), argument 1 lies beyond the model's extent (100 m): 1e+30"},
      {"def_mat_fm(20, 20, 'blue', 1000, 1e9)",
       "def_mat_fm(), argument 5 is a length in per cent of the machine length: at most 1000 "
       "(1e+09)"},
      {"def_mat_pm(20, 20, 4, 1.2, 1.05, 0, 1, 5000)",
       "def_mat_pm(), argument 8 is a length in per cent of the machine length: at most 1000 "
       "(5000)"},
      {"set_mat_cond(20, 20, 5e6, 2000)",
       "set_mat_cond(), argument 4 is a length in per cent of the machine length: at most 1000 "
       "(2000)"},
      {"def_curr_wdg(1.5, 10)", "def_curr_wdg(), argument 1 is a key: a whole number (1.5)"},
      {"def_volt_wdg(0.5, 10)", "def_volt_wdg(), argument 1 is a key: a whole number (0.5)"},
      {"multi = {movesteps = -5} calc_field_multi(0, 1, 0.05)",
       "calc_field_multi(), multi.movesteps must be 1 at least (-5)"},
      // Products beyond a 4-byte real, of arguments each within it: the model kept an
      // infinity and the solution returned success with B = -nan.
      {"def_curr_wdg(1, 1e34)",
       "def_curr_wdg(), subregion 1: the current density -2.51481e+39 A/m2 (-5e+35 A over "},
      {"def_curr_wdg(1, 3.3e38)",
       "def_curr_wdg(), subregion 1: the current density -8.29886e+43 A/m2 (-1.65e+40 A over "},
      {"def_currdens_se(20, 20, 1e33)",
       "def_currdens_se(), the current density 1e+33 A/mm2 is 1e+39 A/m2, beyond the largest "
       "4-byte real (3.40282e+38)"},
      {"def_mat_fm(20, 20, 1e-39, 100)",
       "def_mat_fm(), the relative permeability 1e-39 gives the relative reluctivity 1e+39, "
       "beyond the largest 4-byte real (3.40282e+38)"},
      {"def_mat_pm(20, 20, 4, 3.3e38, 1.05, 0, 1, 100)",
       "def_mat_pm(), the remanence 3.3e+38 T gives the coercive field strength 2.50101e+44 A/m, "
       "beyond the largest 4-byte real (3.40282e+38)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::size_t before = log().size();
    EXPECT_TRUE(command_error(run(c.code)));
    const std::string added = log().substr(before);
    EXPECT_NE(added.find(std::string("ERROR: ") + c.error), std::string::npos) << added;
    EXPECT_EQ(counts(), model);
    // The refused settings keep their values (a case may set one before the refused command).
    qsl_state().node_distance = node_distance;
    EXPECT_EQ(qsl_state().unit_of_length, unit);
  }
}

TEST_F(SenselessArguments, CountsOfZeroAndMeaningfulValuesStillWork) {
  ASSERT_EQ(run(kBlockModel), "") << log();
  EXPECT_EQ(run("nc_line(0, 60, 10, 60, 0)\n"
                "n = nc_circle_m(20, 100, 5, 8)\n"
                "ndt(0.5) pickdist(0.01) global_unit(0.001)\n"
                "set_dev_data('num_poles', 0)\n"
                // A chain of more nodes than one chain holds takes 499; an iron length of ten
                // machine lengths.
                "nc_line(0, 70, 10, 70, 600)\n"
                "def_mat_fm(20, 20, 'blue', 1000, 1000)\n"
                "set_dev_data('arm_length', 0)\n"
                "set_dev_data('num_wdg_layers', 2, 0)\n"
                "set_dev_data('arm_length', 250)\n"
                "sleep(0)\n"
                // A fill factor of 5 per cent, a motion mode other than 1 (the speed at each
                // step's start), a Young's modulus of 0 (the region stays out of the mechanical
                // model), the largest values that still mean something.
                "def_wdg_material(1, 56e6, 1, 5, 100)\n"
                "set_calc_mode(99, 0, 0)\n"
                "def_mat_mech(20, 20, 2, 7850, 0, 0.3, 0, 0, 1.2e-5)\n"
                "set_speed(1e6, -1e5)\n"
                "def_ext_resist(1, 0, 0)\n"
                "blow_up_wind(-40, -40, 80, 80)\n"
                // One side of a rectangle of no width is a line.
                "nc_rec(50, 100, 50, 110, ' -  ', 0)\n"),
            "")
      << log();
  EXPECT_EQ(eval("n"), "8");
}

}  // namespace
}  // namespace senseless_arguments_test
}  // namespace quelm::qsl::test
