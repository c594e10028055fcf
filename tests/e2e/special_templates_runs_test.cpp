// The special stators, induction-machine parts, rotors and magnets built by name through
// `pre_models` in batch runs, each from its default set: a meshed part (an outline for the two
// templates that lay node chains only), the cage rotor's slots, and the script errors
// of an unknown name and a missing variable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e/example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace special_templates_runs_test {

// The default set of a macro: its fixture script, named with "/" and blanks as "_".
std::string default_set(std::string name) {
  // A slash would point into a subfolder, so "STAT/ROT_7" reads default_sets/STAT_ROT_7.qsl and
  // "Magnet Iron 4" reads Magnet_Iron_4.qsl. The other characters stay, "+" and "-" included. The
  // name comes by value, so the caller's spelling is still there for pre_models.
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return read_file(fixture("default_sets/" + name + ".qsl")) + "\n";
}

// The variables the readers need beyond the parameter lines of the default sets: curve names
// ("dummy": linear iron), the shaft conductivity of the two checked magnet readers and the
// values of the induction-machine readers.
constexpr const char* kBeyondTheSets =
    "m.mcvkey_yoke = 'dummy'\nm.mcvkey_mshaft = 'dummy'\nm.cond_shaft = 0\n"
    "m.mcvNameYoke = 'dummy'\nm.mcvNameTeeth = 'dummy'\nm.muerCase = 1\nm.muerKeil = 1\n"
    "m.lfedivliS = 1\n";

// ROTOR_SR_ASYN and JOCH_WELLE have no default set.
constexpr const char* kRotorSrAsynSet =
    "m.outside_diam = 100 m.inside_diam = 30 m.slot_hs = 0.5 m.wedge_width1 = 1.5 "
    "m.wedge_height = 1 m.wedge_width2 = 4 m.slot_bns = 3 m.slot_hkr = 0 m.slot_ho = 1 "
    "m.slot_hcuo = 6 m.slot_hzw = 1 m.slot_hcuu = 6 m.nodedist = 3 m.airgap = 1.5 "
    "m.lfedivliR = 0.95 m.num_layer = 2 m.tot_num_sl = 24 m.num_sl_gen = 1 m.zeroangl = 82.5\n";
// Ends in a newline as default_set() does, because the case loop appends kBeyondTheSets directly
// after it.
constexpr const char* kJochWelleSet =
    "m.JW_typeV2 = 1 m.JW_raJ2 = 100 m.JW_riJ2 = 40 m.JW_raVo2 = 85 m.JW_raVu2 = 60 "
    "m.JW_bVo2 = 8 m.JW_bVi2 = 12 m.JW_bVu2 = 6 m.JW_hVo2 = 10 m.JW_hVu2 = 8 m.JW_bSWo2 = 10 "
    "m.JW_bSWu2 = 14 m.JW_hSW2 = 10 m.JW_nodedistJW2 = 1 m.JW_tnSlotsJW2 = 8 "
    "m.JW_nSlotsgJW2 = 2 m.JW_zeroAngleJW2 = 0 m.JW_mcvJoch2 = 'dummy' m.JW_muerWelle2 = 500 "
    "m.lfedivliR = 1\n";

// Wraps a body into a whole job: a new model first, the counts last. With exit_on_error set before
// the body, a failing call ends the run ahead of the RESULT line, so that line in the log means
// the body ran through.
std::string script(const std::string& body) {
  return "exit_on_error = true\nnew_model_force('t', 'pre_models run')\n" + body +
         "print(string.format('RESULT %d %d %d', get_mod_data('num_elem'), "
         "get_mod_data('num_spel'), get_mod_data('num_nodes')))\n";
}

// Doubles rather than integers, so that NAN can mark a count that was not read.
struct Counts {
  double elements, superelements, nodes;
};

// Reads the three counts in the order script() prints them: "RESULT 812 14 455" gives 812
// elements, 14 superelements and 455 nodes. Without that line, or with a field that does not
// convert, the count stays NAN, which fails both EXPECT_GT and EXPECT_EQ against 0.
Counts counts_of(const std::string& log) {
  const std::string line = printed_line(log, "RESULT ");
  Counts c{NAN, NAN, NAN};
  if (!line.empty()) std::sscanf(line.c_str(), "RESULT %lf %lf %lf", &c.elements, &c.superelements, &c.nodes);
  return c;
}

// What the case loop expects of a template. Mesh: elements exist after pre_models alone.
// ChainsMeshed: the job adds create_mesh() before it counts. Outline: nodes but no elements.
enum class Built { Mesh, ChainsMeshed, Outline };

TEST(SpecialTemplatesRuns, EachTemplateBuildsItsPartFromItsDefaultSet) {
  struct Case {
    const char* name;
    std::string set;
    Built built;
    // Null unless a row gives it; M-Sector-Lin does, so STATOR3_Linear is built first in the same
    // model.
    const char* before = nullptr;  // a part the template works on
  };
  // The fixtures are read while this table is built, before the first job runs.
  const Case cases[] = {
      {"STATOR_7", default_set("STATOR_7"), Built::Mesh},
      {"STAT/ROT_7", default_set("STAT/ROT_7"), Built::Mesh},
      {"STATOR3_Linear", default_set("STATOR3_Linear"), Built::Mesh},
      {"STATOR_KW", default_set("STATOR_KW"), Built::Mesh},
      {"STATOR_5", default_set("STATOR_5"), Built::Mesh},
      {"STATOR_flswi", default_set("STATOR_flswi"), Built::Mesh},
      {"STATOR_6_MAGN", default_set("STATOR_6_MAGN"), Built::Outline},
      {"STATOR_ASYN", default_set("STATOR_ASYN"), Built::Mesh},
      {"ROTOR_SR_ASYN", kRotorSrAsynSet, Built::Mesh},
      {"JOCH_WELLE", kJochWelleSet, Built::Mesh},
      {"ROTOR_1", default_set("ROTOR_1"), Built::ChainsMeshed},
      {"ROTOR_SR", default_set("ROTOR_SR"), Built::Mesh},
      {"Rotor_FC", default_set("Rotor_FC"), Built::Mesh},
      {"Rotor_FC2", default_set("Rotor_FC2"), Built::Mesh},
      {"ROTOR_ASYN", default_set("ROTOR_ASYN"), Built::Mesh},
      {"ROT_HSM", default_set("ROT_HSM"), Built::Mesh},
      {"ROTOR_5", default_set("ROTOR_5"), Built::ChainsMeshed},
      {"Magnets_EMB", default_set("Magnets_EMB"), Built::Outline},
      {"Magnet-Sector", default_set("Magnet-Sector"), Built::Mesh},
      {"Magnet-VAC", default_set("Magnet-VAC"), Built::Mesh},
      {"MAGNET", default_set("MAGNET"), Built::Mesh},
      {"MAGNET_N", default_set("MAGNET_N"), Built::Mesh},
      {"MAGNET_SHELL", default_set("MAGNET_SHELL"), Built::Mesh},
      {"M-Sector-Lin", default_set("M-Sector-Lin"), Built::Mesh, "STATOR3_Linear"},
      {"Magnet_BG", default_set("Magnet_BG"), Built::Mesh},
      {"Magnet Iron 4", default_set("Magnet Iron 4"), Built::Mesh},
      {"Magnet in Iron", default_set("Magnet in Iron"), Built::Mesh},
      {"Magnet Iron 2", default_set("Magnet Iron 2"), Built::Mesh},
      {"Magnet Iron 3", default_set("Magnet Iron 3"), Built::Mesh},
      {"Magnet Iron 5", default_set("Magnet Iron 5"), Built::Mesh},
      {"Magnet Iron V", default_set("Magnet Iron V"), Built::Mesh},
      {"Magnet+Reluct", default_set("Magnet+Reluct"), Built::Mesh},
  };
  for (const Case& c : cases) {
    // The checks in this loop do not stop the test, so later templates still run after a failure
    // and the trace tells which one failed.
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::string body;
    if (c.before != nullptr)
      body += default_set(c.before) + kBeyondTheSets + "pre_models('" + c.before + "')\n";
    // kBeyondTheSets follows the set, so its values win where both assign the same variable. It is
    // given again after a preceding part, whose own set and call come first.
    body += c.set + kBeyondTheSets + "pre_models('" + c.name + "')\n";
    if (c.built == Built::ChainsMeshed) body += "create_mesh()\n";
    const ExampleRun run = run_script(dir, "job.qsl", script(body));
    EXPECT_EQ(run.result.status, 0) << run.log;
    const Counts n = counts_of(run.log);
    EXPECT_GT(n.nodes, 0) << run.log;
    if (c.built == Built::Outline) {
      // NAN fails here too, so a run that ended early does not pass as an outline without
      // elements.
      EXPECT_EQ(n.elements, 0) << run.log;
    } else {
      EXPECT_GT(n.elements, 0) << run.log;
      EXPECT_GT(n.superelements, 0) << run.log;
    }
  }
}

TEST(SpecialTemplatesRuns, ScriptErrorsEndTheBatchRun) {
  struct Case {
    std::string body;
    const char* error;
  };
  // The first name differs from the working "Magnet-Sector" only in case. The second row leaves
  // out kBeyondTheSets and with it m.cond_shaft; the third clears one variable after its set has
  // assigned it; the last gives the outer diameter but not the inner.
  const Case cases[] = {
      {"pre_models('magnet-sector')\n", "ERROR: pre_models(), Name does not exist"},
      {default_set("Magnet-Sector") + "pre_models('Magnet-Sector')\n",
       "Parameter \"m.cond_shaft\" undefined"},
      {default_set("STATOR_5") + "m.rpol2 = nil\npre_models('STATOR_5')\n",
       "Parameter \"m.rpol2\" undefined"},
      {std::string("m.outside_diam = 100\n") + kBeyondTheSets + "pre_models('ROTOR_KL_ASYN')\n",
       "Parameter \"m.inside_diam\" undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ScratchDir dir;
    const ExampleRun run = run_script(dir, "job.qsl", script(c.body));
    EXPECT_NE(run.result.status, 0);
    EXPECT_NE(run.log.find(c.error), std::string::npos) << run.log;
    // No counts printed: the script stopped at the failing call instead of reporting the error and
    // going on.
    EXPECT_EQ(run.log.find("RESULT"), std::string::npos) << run.log;
  }
}

TEST(SpecialTemplatesRuns, TheCageRotorBuildsItsSlots) {
  ScratchDir dir;
  // num_sl_gen = 2 of tot_num_sl = 28 builds two slot pitches, on which the divisibility check at
  // the end rests.
  const std::string set =
      "m.outside_diam = 100 m.inside_diam = 30 m.AK_bs2 = 1 m.AK_hs2 = 0.5 m.AK_b12 = 2 "
      "m.AK_h22 = 1 m.AK_b22 = 3 m.AK_b32 = 3 m.AK_h32 = 2 m.AK_b42 = 2 m.AK_h42 = 1 "
      "m.AK_bstr52 = 1 m.AK_h52 = 4 m.AK_b52 = 2 m.AK_h62 = 4 m.AK_b62 = 1.5 m.AK_bstr62 = 1 "
      "m.AK_h72 = 1 m.nodedist = 1 m.airgap = 1 m.tot_num_sl = 28 m.num_sl_gen = 2 "
      "m.zeroangl = 0 m.AK_mcvRotor = 'dummy' m.lfedivliR = 0.9 m.AK_kappa2 = 2 m.AK_kappa3 = 3 "
      "m.AK_kappa4 = 4 m.AK_kappa5 = 5 m.AK_kappa6 = 6 m.AK_kappa7 = 7\n";
  const ExampleRun run =
      run_script(dir, "job.qsl", script(set + kBeyondTheSets + "pre_models('ROTOR_KL_ASYN')\n"),
                 {});
  EXPECT_EQ(run.result.status, 0) << run.log;
  const Counts n = counts_of(run.log);
  EXPECT_GT(n.elements, 0) << run.log;
  // Two slot pitches, each two mirrored halves of the same regions.
  EXPECT_GT(n.superelements, 0) << run.log;
  // 24 superelements leave 0 and pass, 26 leave 2 and fail. Zero would pass as well, hence the
  // check for more than none before it.
  EXPECT_EQ(std::fmod(n.superelements, 4.0), 0.0) << run.log;
}

}  // namespace special_templates_runs_test
}  // namespace quelm::test
