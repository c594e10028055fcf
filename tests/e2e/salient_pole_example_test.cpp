// The salient-pole example: the script hands the generator data to "SP_ROTOR", which builds the
// model, runs the reactances and the characteristics and writes the two result files, whose
// values the script prints; the model copies of the d and q positions and the field-line
// pictures lie beside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

bool has_tool(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// The lines of a result file without the date and the clock times of the run, the examples
// folder of the curve names written as "." (the run in the example's own folder).
std::vector<std::string> lines_without_times(const std::string& text) {
  const std::string folder = std::string(QUELM_SOURCE_DIR) + "/examples";
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(" Datum / date:") || line.starts_with(" Start der Berechnung") ||
        line.starts_with(" Ende der Berechnung"))
      continue;
    for (std::size_t at = line.find(folder); at != std::string::npos; at = line.find(folder))
      line.replace(at, folder.size(), ".");
    lines.push_back(line);
  }
  return lines;
}

TEST(SalientPoleExample, TheRunWritesReactancesCharacteristicsAndModelCopies) {
  ScratchDir dir;
  // The quick look, four times the example's node distance (the page shows both runs).
  const ExampleRun run = run_example(dir, "salient_pole.qsl", {"4"});
  EXPECT_EQ(run.result.status, 0) << run.result.err << run.log;
  expect_page_figures("docs/tutorials.md", run.log, "salient_pole.qsl 4");
  EXPECT_GT(printed(run.log, "SP_ROTOR result"), 0.0) << run.log;
  EXPECT_EQ(run.log.find("not existing magnetic curve"), std::string::npos) << run.log;
  EXPECT_EQ(run.log.find("not available"), std::string::npos) << run.log;
  // No slim element is tied: ties across the corners of the slot openings (two nodes of one
  // chain 0.04 mm apart) read the unsaturated reactances 12 to 21 % low at every node distance.
  for (const std::string& said : {run.result.out, run.result.err, run.log})
    EXPECT_EQ(said.find("Slim elements have been simplified"), std::string::npos);
  // Reactances: saturated below unsaturated, transient above subtransient, all positive.
  const double xd2 = printed(run.log, "gesaettigte subtransiente Reaktanz der D-Achse XD'' =");
  const double xq2 = printed(run.log, "gesaettigte subtransiente Reaktanz der Q-Achse XQ'' =");
  const double xd1 = printed(run.log, "gesaettigte transiente Reaktanz der D-Achse XD' =");
  const double xd2u = printed(run.log, "ungesaettigte subtransiente Reaktanz der D-Achse XD'' =");
  EXPECT_GT(xd2, 0.0) << run.log;
  EXPECT_GT(xq2, 0.0) << run.log;
  EXPECT_GT(xd1, xd2) << run.log;
  EXPECT_GT(xd2u, xd2) << run.log;
  // Four no-load and three short-circuit rows, from the characteristic file, each under the
  // title of its curve with its quantity and unit.
  const std::size_t no_load = run.log.find(
      "no-load characteristic, line-to-line voltage URD over the field current IE:\n");
  const std::size_t short_circuit = run.log.find(
      "short-circuit characteristic, stator current I1K over the field current IE:\n");
  ASSERT_NE(no_load, std::string::npos) << run.log;
  ASSERT_NE(short_circuit, std::string::npos) << run.log;
  ASSERT_LT(no_load, short_circuit);
  static const std::regex kRow(R"(\n  IE +[0-9.]+ A   (URD|I1K) +[0-9.]+ (V|A)(?=\n))");
  std::vector<std::string> quantities;
  for (std::sregex_iterator m(run.log.begin(), run.log.end(), kRow), end; m != end; ++m) {
    const bool after_no_load = static_cast<std::size_t>(m->position()) > no_load;
    const bool after_short = static_cast<std::size_t>(m->position()) > short_circuit;
    EXPECT_TRUE(after_no_load) << m->str();
    EXPECT_EQ((*m)[1].str(), after_short ? "I1K" : "URD") << m->str();
    EXPECT_EQ((*m)[2].str(), after_short ? "A" : "V") << m->str();
    quantities.push_back((*m)[1].str());
  }
  EXPECT_EQ(quantities, (std::vector<std::string>{"URD", "URD", "URD", "URD", "I1K", "I1K", "I1K"}))
      << run.log;
  // Both characteristics are taken at the d position, where the reactance runs found the field
  // current IE0 (corrected) that gives the rated voltage UN: the first point of the no-load
  // curve, at IE0 = 120 A, lies on that line through the origin (near it the iron is hardly
  // saturated). Taken at the rotor's built position, 20 electrical degrees off, it gave 3022 V
  // instead of the 3225 V of the d position.
  const std::string kl = read_file(dir.file("salient_pole_KL.erg"));
  EXPECT_NE(kl.find("Polradstellung: d-Achse auf Strang U / rotor position: d axis on phase U\n \n"
                    " IE in A "),
            std::string::npos)
      << kl;
  const std::string x = read_file(dir.file("salient_pole_X.erg"));
  const std::string corrected = "Leerlauferregerstrom (korrigiert zu LEDRO):";
  ASSERT_NE(x.find(corrected), std::string::npos) << x;
  const double ie0 = std::stod(x.substr(x.find(corrected) + corrected.size()));
  std::smatch first;
  ASSERT_TRUE(std::regex_search(run.log.cbegin() + static_cast<std::ptrdiff_t>(no_load),
                                run.log.cend(), first,
                                std::regex(R"(\n  IE +120\.000 A   URD +([0-9.]+) V)")))
      << run.log;
  const double u_first = std::stod(first[1].str());
  EXPECT_NEAR(u_first, 3300.0 * 120.0 / ie0, 0.01 * 3300.0) << run.log;
  for (const char* name :
       {"salient_pole_X.erg", "salient_pole_KL.erg", "salient_pole.A7", "salient_pole.I7",
        "salient_pole_d-U_3phasig.A7", "salient_pole_d-U_3phasig.I7", "salient_pole_d-U_1phasig.A7",
        "salient_pole_d-U_1phasig.I7", "salient_pole_q-U_3phasig.A7", "salient_pole_q-U_3phasig.I7",
        "salient_pole_q-U_1phasig.A7", "salient_pole_q-U_1phasig.I7",
        "salient_pole_Xd''_ges_field.ps", "salient_pole_Xq''_unges_field.ps"})
    EXPECT_TRUE(fs::exists(dir.file(name))) << name;
  // The copies are the model as saved at their step: the rewired model differs from the
  // three-phase one.
  EXPECT_GT(fs::file_size(dir.file("salient_pole_d-U_1phasig.I7")), 10000u);
  EXPECT_NE(read_file(dir.file("salient_pole_d-U_1phasig.I7")),
            read_file(dir.file("salient_pole_d-U_3phasig.I7")));
  // Both result files as the run wrote them before (tests/fixtures/sprotor), but for the times.
  for (const char* kind : {"X", "KL"}) {
    const std::string name = std::string("salient_pole_") + kind + ".erg";
    const std::vector<std::string> got = lines_without_times(read_file(dir.file(name)));
    const std::vector<std::string> want = lines_without_times(
        read_file(fixture(std::string("sprotor/salient_pole_example_") + kind + ".erg")));
    EXPECT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
      EXPECT_EQ(got[i], want[i]) << name << " line " << i + 1;
      if (got[i] != want[i]) break;
    }
  }
  if (!has_tool("gs")) GTEST_SKIP() << "no gs";
  // The picture under a name without quotes, for the shell.
  const std::string ps = dir.file("xd2_field.ps");
  fs::copy_file(dir.file("salient_pole_Xd''_ges_field.ps"), ps);
  const std::string cmd = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=nullpage '" + ps + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// The example's script with the saturated d axis alone, its reactances printed under `tag`.
std::string d_axis_script(const std::string& head, const std::string& tag) {
  std::string text = read_file(std::string(QUELM_SOURCE_DIR) + "/examples/salient_pole.qsl");
  auto replace = [&](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 1, 1, 1, 1, 0",
          "XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 1, 0, 0, 0, 0");
  replace("R_AUS, LEER_Anz, KS_Anz, FIELD_L = 0, 4, 3, 1",
          "R_AUS, LEER_Anz, KS_Anz, FIELD_L = 0, 0, 0, 0");
  replace("new_model_force('salient_pole', 'Salient-pole generator, one rotor pole pitch')", head);
  replace("if what then printf(\"%s = %s Ohm\", what, x) end",
          "if what then printf(\"" + tag + "%s = %s Ohm\", what, x) end");
  return text;
}

TEST(SalientPoleExample, ARepeatedRunAndARunOnTheLoadedModelGiveTheSameReactances) {
  ScratchDir dir;
  write_file(dir.file("M330.MC"), read_file(std::string(QUELM_SOURCE_DIR) + "/examples/M330.MC"));
  const std::string build =
      "new_model_force('salient_pole', 'Salient-pole generator, one rotor pole pitch')";
  // Twice in one program run: the second run adapts the model of the first.
  const std::string twice = d_axis_script(build, "first ") + "\n" +
                            d_axis_script("", "again ");
  // On the coarse mesh of the quick look.
  const ExampleRun run = run_script(dir, "twice.qsl", twice, {"4"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  // The model saved by that run, loaded into a fresh program run and run once.
  const ExampleRun loaded =
      run_script(dir, "loaded.qsl", d_axis_script("load_model('salient_pole')", "loaded "), {"4"});
  ASSERT_EQ(loaded.result.status, 0) << loaded.result.err << loaded.log;
  for (const char* what : {"gesaettigte subtransiente Reaktanz der D-Achse XD'' =",
                           "gesaettigte transiente Reaktanz der D-Achse XD' ="}) {
    SCOPED_TRACE(what);
    const double first = printed(run.log, std::string("first ") + what);
    EXPECT_GT(first, 0.0) << run.log;
    EXPECT_NEAR(printed(run.log, std::string("again ") + what), first, 1e-4 * first) << run.log;
    EXPECT_NEAR(printed(loaded.log, std::string("loaded ") + what), first, 1e-4 * first)
        << loaded.log;
  }
}

}  // namespace
}  // namespace quelm::test
