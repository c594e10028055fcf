// Templates built by name through `pre_models` in batch runs: each slotted stator, rotor and hole
// template with its default parameter set builds a meshed part, a stator takes its windings,
// and unknown names and missing variables end the run with their script errors.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace pre_models_runs_test {

// The default set of a macro (the set the template dialog proposes): its fixture script, named
// with "/" and blanks as "_", and the variables the reader needs beyond the catalogue's lines:
// the curve file (none), the hole counts under the names the hole readers read, the element
// order of the band.
std::string default_set(std::string name) {
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return read_file(fixture("default_sets/" + name + ".qsl")) +
         "m.mcvkey_yoke = 'dummy'\n"
         "m.tot_num_holes = m.tot_num_sl\nm.num_holes_gen = m.num_sl_gen\n"
         "m.el_order_ag = m.el_order_ag or 1\n";
}

std::string script(const std::string& body) {
  return "exit_on_error = true\nnew_model_force('t', 'pre_models run')\n" + body +
         "print(string.format('RESULT %d %d %d', get_mod_data('num_elem'), "
         "get_mod_data('num_spel'), get_mod_data('num_wdg')))\n";
}

struct Counts {
  int elements = -1, superelements = -1, windings = -1;
};

Counts counts_of(const std::string& log) {
  Counts c;
  const std::size_t at = log.find("RESULT ");
  if (at != std::string::npos)
    std::sscanf(log.c_str() + at, "RESULT %d %d %d", &c.elements, &c.superelements, &c.windings);
  return c;
}

TEST(PreModelsRuns, EachTemplateBuildsAMeshedPartFromItsDefaultSet) {
  struct Case {
    const char* name;
    const char* before;  // a part the template works on
    bool mesh_after;     // the template lays node chains only
    const char* changes = "";  // values beside the default set, as the set fits that part
  };
  // The holes of HOLE_TEETH in the teeth of the default STATOR_3 (its own circle of 100 mm lies
  // beyond that stator); they divide the teeth, which are meshed again.
  const char* const holes_in_the_teeth =
      "m.hole_circle = 44\nm.hole_rad1 = 1.5\nm.hole_rad2 = 1.5\nm.hole_b1 = 0\nm.hole_b2 = 0\n"
      "m.hole_r_dist = 4\nm.tot_num_sl = 12\nm.num_sl_gen = 3\n";
  // The holes of HOLE_GENERAL and HOLE_MULTI in the yoke of the default STATOR_3 (r 55 to 65
  // mm; their own circles of 100 and 200 mm lie beyond that stator), within its quarter.
  const char* const holes_in_the_yoke =
      "m.hole_circle = 60\nm.hole_rad1 = 1.5\nm.hole_rad2 = 1.5\nm.hole_b1 = 0\nm.hole_b2 = 0\n"
      "m.hole_r_dist = 3\nm.tot_num_sl = 12\nm.num_sl_gen = 3\nm.zeroangl = 15\n";
  const Case cases[] = {
      {"STATOR_3", nullptr, false},     {"STA/ROT_3", nullptr, false},
      {"STATOR_2", nullptr, false},     {"STATOR_4", nullptr, false},
      {"STATOR_1", nullptr, false},     {"STATOR_BG", nullptr, false},
      {"STATOR_KS1", nullptr, false},   {"STATOR_KS2", nullptr, false},
      {"STATOR_KS3", nullptr, false},   {"Stator_OFRUN", nullptr, false},
      {"Stator_S41", nullptr, false},   {"STATOR_SR", nullptr, true},
      {"ROTOR_2", nullptr, false},      {"ROTOR_3", nullptr, false},
      {"ROTOR_4", nullptr, false},      {"ROTOR_8", nullptr, false},
      {"ROTOR_KS2", nullptr, false},    {"ROTOR_KS3", nullptr, false},
      {"HOLE_TEETH", "STATOR_3", true, holes_in_the_teeth}, {"HOLE_GENERAL", "STATOR_3", false, holes_in_the_yoke},
      {"HOLE_MULTI", "STATOR_3", false, holes_in_the_yoke},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::string body;
    if (c.before != nullptr)
      body += default_set(c.before) + "pre_models('" + std::string(c.before) + "')\n";
    body += default_set(c.name) + c.changes + "pre_models('" + std::string(c.name) + "')\n";
    if (c.mesh_after) body += "create_mesh()\n";
    write_file(dir.file("job.qsl"), script(body));
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_EQ(result.status, 0) << log;
    const Counts n = counts_of(log);
    EXPECT_GT(n.elements, 0) << log;
    EXPECT_GT(n.superelements, 0) << log;
    // Nothing picks in a batch run, so no template asks for a pick.
    EXPECT_EQ(result.err.find("Select superelement"), std::string::npos) << result.err;
  }
}

TEST(PreModelsRuns, AStatorTakesItsWindingsAndTheRunEndsWell) {
  ScratchDir dir;
  write_file(dir.file("M330.MC"), read_file(fixture("curves/M330.MC")));
  const std::string stator = default_set("STATOR_3") + "m.mcvkey_yoke = 'M330'\n";
  const std::string winding =
      "m.tot_num_slot = 36\nm.num_poles = 4\nm.num_phases = 3\nm.num_layers = 1\n"
      "m.num_wires = 10\nm.current = 0\nm.coil_span = 9\nm.num_slots = 9\nm.mat_type = 1\n"
      "m.wind_type = 1\nm.win_asym = 1\nm.wdg_location = 1\nm.curr_inp = 0\nm.dq_offset = 0\n";
  write_file(dir.file("job.qsl"), script(stator + "pre_models('STATOR_3')\n" + winding +
                                         "pre_models('Gen_winding')\n"));
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_EQ(result.status, 0) << log;
  const Counts n = counts_of(log);
  EXPECT_GT(n.elements, 0) << log;
  EXPECT_EQ(n.windings, 3) << log;
  EXPECT_EQ(log.find("mc-file not found"), std::string::npos) << log;
}

TEST(PreModelsRuns, ScriptErrorsEndTheBatchRun) {
  struct Case {
    const char* body;
    const char* error;
  };
  const Case cases[] = {
      {"pre_models('stator_sr')\n", "ERROR: pre_models(), Name does not exist"},
      {"pre_models('mult_cal_fast')\n", "ERROR: pre_models(),  Name not found or not correct"},
      {"m.yoke_diam = 200\npre_models('STATOR_3')\n", "Parameter \"m.inside_diam\" undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScratchDir dir;
    write_file(dir.file("job.qsl"), script(c.body));
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0);
    EXPECT_NE(log.find(c.error), std::string::npos) << log;
    EXPECT_EQ(log.find("RESULT"), std::string::npos) << log;
  }
}

TEST(PreModelsRuns, AMissingCurveFileIsAWarningAndTheIronLinear) {
  ScratchDir dir;
  const std::string stator = default_set("STATOR_3") + "m.mcvkey_yoke = 'NOSUCH'\n";
  write_file(dir.file("job.qsl"), script(stator + "pre_models('STATOR_3')\n"));
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_EQ(result.status, 0) << log;
  EXPECT_NE(log.find("WARNING: mc-file not found: NOSUCH"), std::string::npos) << log;
  EXPECT_GT(counts_of(log).elements, 0) << log;
}

}  // namespace pre_models_runs_test
}  // namespace quelm::test
