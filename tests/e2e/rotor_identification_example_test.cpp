// The rotor identification on the salient-pole example's model with copper damper bars: the
// Ld/Lq step's protocol, the result text with the main field's ladder networks of both axes,
// each within the tolerance its fit reached, the progress file at its end and no scratch file
// left.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"

namespace quelm::test {
namespace {

namespace fs = std::filesystem;

// The salient-pole example in `dir` with its curve file and standard data, without its
// reactance runs and field pictures and with the characteristic points `points` (the
// example's "R_AUS, LEER_Anz, KS_Anz, FIELD_L" values), then the rotor identification.
std::string identification_script(ScratchDir& dir, const std::string& points) {
  const std::string examples = std::string(QUELM_SOURCE_DIR) + "/examples/";
  fs::copy_file(examples + "M330.MC", dir.file("M330.MC"));
  // The standard data name two harmonic fields besides the main field: orders 6 and 10 (3 and
  // 5 times the pole pairs, both carried by the model's antiperiodic pole pitch).
  write_file(dir.file("salient_pole.SDA"),
             "Eingabedaten fuer Rotoridentifikation\n\n"
             "201\tAnzahl der zuberechnenden Felder....................:\t   2\n"
             "202\tOrdnungszahl nu_1...................................:\t   6\n"
             "203\tOrdnungszahl nu_2...................................:\t  10\n");
  std::string example = read_file(examples + "salient_pole.qsl");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{
            "XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 1, 1, 1, 1, 0",
            "XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 0, 0, 0, 0, 0"},
        {"R_AUS, LEER_Anz, KS_Anz, FIELD_L = 0, 4, 3, 1",
         "R_AUS, LEER_Anz, KS_Anz, FIELD_L = " + points}}) {
    const std::size_t at = example.find(from);
    EXPECT_NE(at, std::string::npos) << "salient_pole.qsl changed: " << from;
    if (at != std::string::npos) example.replace(at, from.size(), to);
  }
  return example +
         // The damper windings (keys from 5 on) get copper bars.
         "get_wdg_keys('wk')\n"
         "for i = 1, #wk do\n"
         "  if wk[i] >= 5 then def_wdg_material(wk[i], 56e6, 1, 100, 100) end\n"
         "end\n"
         "rid_ledro = {n_kettenleiter = 3, n_freq = 4, type_scaling = 1,\n"
         "  n3 = N3, freq_start = 0.1, freq_end = 100, rhoSteps = 1,\n"
         "  n_polePairs = P, n_slots = N1, key_field_wdg = 4,\n"
         "  n_turnsPerCoil = 10, n_parWdg = 1, current = 100, beta_I_Up = 0,\n"
         "  r_airgap = 348, Lsigma_endCoil = 0, length_armature = 500,\n"
         "  speed = 1500}\n"
         "print('identification gives ' .. tostring(rotor_identification()))\n"
         "printf('speed after %g', 1500)\n";
}

// The identification after one point of each characteristic, on the coarse mesh of the
// example's quick look (mesh factor 4): the identification starts from the field the last of
// them leaves (the short-circuit point's), and its files are those of the whole example's run to
// the digit. Made once a process for the tests that read its folder (the suite's tests run in
// one shard), which none of them writes into.
struct IdentifiedRun {
  ScratchDir dir;
  ExampleRun run;
};

const IdentifiedRun& identified_after_points() {
  static const std::unique_ptr<IdentifiedRun> made = [] {
    auto r = std::make_unique<IdentifiedRun>();
    r->run = run_script(r->dir, "salient_pole.qsl", identification_script(r->dir, "0, 1, 1, 0"),
                        {"4"});
    return r;
  }();
  return *made;
}

TEST(RotorIdentificationExample, TheSalientPoleModelGetsItsResultTextAndLeavesNoScratchFiles) {
  // The example's own test has the runs left out here.
  const IdentifiedRun& identified = identified_after_points();
  const ScratchDir& dir = identified.dir;
  const ExampleRun& run = identified.run;
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.log.find("speed after 1500"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("identification gives 0"), std::string::npos) << run.log;
  const std::string rel = read_file(dir.file("salient_pole.REL"));
  EXPECT_EQ(rel.rfind("***** Identifikation der fiktiven Rotorelemente *****\n", 0), 0u) << rel;
  // The main field and the two harmonic fields, each with its d-axis and q-axis ladder table:
  // a heading, rows of a branch number and R, L (both positive), and the largest error of the
  // fit, below the last tolerance tried (0.995) and, for these smooth responses, below 5 %.
  const std::size_t main = rel.find("\nHauptfeld:\n"), sixth = rel.find("\nOberfeld: 6\n"),
                    tenth = rel.find("\nOberfeld:10\n"), end = time_block_at(rel);
  ASSERT_NE(main, std::string::npos) << rel;
  ASSERT_NE(sixth, std::string::npos) << rel;
  ASSERT_NE(tenth, std::string::npos) << rel;
  EXPECT_LT(main, sixth);
  EXPECT_LT(sixth, tenth);
  EXPECT_LT(tenth, end);  // the seconds of the run, where it wrote them, close the file
  EXPECT_EQ(rel.find("Hauptfeld:", main + 2), std::string::npos);
  const std::size_t flux = rel.find("Verkettungsfluss des Permanentmagneten = \n");
  ASSERT_NE(flux, std::string::npos) << rel;
  // Ie x Lhd of the main field: the rotor's excitation links positive flux with the d axis.
  EXPECT_GT(std::atof(rel.c_str() + rel.find('\n', flux) + 1), 1e-3) << rel;
  const std::regex row(R"(\n {5}(\d) +(\d\.\d{4}E[+-]\d\d) +(\d\.\d{4}E[+-]\d\d)\n)");
  const std::regex error(R"(max\. Fehler = +(\d+\.\d{3})%)");
  for (const auto& [from, to] : {std::pair{main, sixth}, std::pair{sixth, tenth}, std::pair{tenth, end}}) {
    const std::string order = rel.substr(from, to - from);
    const std::size_t d = order.find("\nD-Achse\n"), q = order.find("\nQ-Achse\n");
    ASSERT_NE(d, std::string::npos) << order;
    ASSERT_NE(q, std::string::npos) << order;
    ASSERT_LT(d, q);
    for (const std::string& block : {order.substr(d, q - d), order.substr(q)}) {
      SCOPED_TRACE(block);
      EXPECT_TRUE(std::regex_search(block, row));
      std::smatch m;
      ASSERT_TRUE(std::regex_search(block, m, error));
      EXPECT_LT(std::atof(m[1].str().c_str()), 5.0);
    }
  }
  const std::string pfr2 = read_file(dir.file("salient_pole.PFR2"));
  EXPECT_NE(pfr2.find("***** LD-LQ-Bestimmung *****"), std::string::npos) << pfr2;
  EXPECT_NE(pfr2.find("***** Mitte *****"), std::string::npos) << pfr2;
  // The phases are the three stator windings: the damper windings of the rotor are neither fed
  // nor read as phases. With them the d and q currents excited the bars as well and the step gave
  // Lq 1.4 times Ld on this salient-pole rotor (its pole arc is 70 % of the pitch).
  const std::size_t axes = pfr2.find("Num    PHI_WB [Grad]\n");
  ASSERT_NE(axes, std::string::npos) << pfr2;
  const std::string listed = pfr2.substr(axes, pfr2.find("\n\n", axes) - axes);
  EXPECT_NE(listed.find("\n   3:"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("\n   4:"), std::string::npos) << listed;
  const std::size_t table = pfr2.find("  I [A]       Bp [T]      Ld [H/mm]   Lq [H/mm]");
  ASSERT_NE(table, std::string::npos) << pfr2;
  double current = 0, bp = 0, ld = 0, lq = 0;
  ASSERT_EQ(std::sscanf(pfr2.c_str() + pfr2.find('\n', table) + 1, "%lf %lf %lf %lf", &current, &bp, &ld, &lq), 4);
  EXPECT_GT(ld, 1.2 * lq) << "Ld " << ld << " Lq " << lq;
  // The main field's inductances of order p = 2 (the ring imposed with that order of the unit
  // currents' air-gap field) are Ld and Lq less the slot and air-gap leakage, a few per cent.
  // The one-pole sector read as if periodic once gave Lhd 1.1 % of Ld and a negative magnet flux.
  const std::size_t orders = pfr2.find("  NU  Lhd [H/mm]  Lhq [H/mm]", table);
  ASSERT_NE(orders, std::string::npos) << pfr2;
  int nu = 0;
  double lhd = 0, lhq = 0;
  ASSERT_EQ(std::sscanf(pfr2.c_str() + pfr2.find('\n', orders) + 1, "%d %lf %lf", &nu, &lhd, &lhq), 3);
  EXPECT_EQ(nu, 2);
  EXPECT_GT(lhd, 0.9 * ld) << "Lhd " << lhd << " Ld " << ld;
  EXPECT_LT(lhd, ld) << "Lhd " << lhd << " Ld " << ld;
  EXPECT_GT(lhq, 0.9 * lq) << "Lhq " << lhq << " Lq " << lq;
  EXPECT_LT(lhq, lq) << "Lhq " << lhq << " Lq " << lq;
  // The air-gap harmonics of the OW2 file are the radial flux density of each mechanical order.
  // On frozen permeabilities the fields superpose: the rotor's own main field (order 2, B_nur)
  // plus I times that of the unit q current (beta 0: the point's current is all q current)
  // is the working point's fundamental Bp of the electrical analysis (0.867 T; the pole pairs
  // counted twice once gave 1.73 T).
  std::istringstream ow2(read_file(dir.file("salient_pole.OW2")));
  std::vector<double> main_row;
  for (std::string line; std::getline(ow2, line);) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x = 0; in >> x;) v.push_back(x);
    if (v.size() == 10 && v[0] == 2.0) main_row = v;
  }
  ASSERT_EQ(main_row.size(), 10u);
  const double degree = std::acos(-1.0) / 180.0;
  const std::complex<double> b_r = std::polar(main_row[8], main_row[9] * degree);
  const std::complex<double> b_q = std::polar(main_row[6], main_row[7] * degree);
  EXPECT_NEAR(std::abs(b_r + main_row[1] * b_q), bp, 0.01 * bp)
      << "B_nur " << main_row[8] << " B_nuq " << main_row[6] << " I " << main_row[1];
  // The magnets' flux linkage is that of the machine of rid_ledro: the adapted main field's
  // Ie x Lhd (the table after "***** Mitte *****", H/mm) times length_armature, 500 mm. The
  // model's own iron length once stood there instead.
  const std::size_t adapted = pfr2.find("  NU  Lhd [H/mm]", pfr2.find("***** Mitte *****"));
  ASSERT_NE(adapted, std::string::npos) << pfr2;
  double adapted_lhd = 0, adapted_ie = 0, columns[4];
  ASSERT_EQ(std::sscanf(pfr2.c_str() + pfr2.find('\n', adapted) + 1, "%d %lf %lf %lf %lf %lf %lf",
                        &nu, &adapted_lhd, &columns[0], &columns[1], &columns[2], &columns[3],
                        &adapted_ie),
            7);
  const double magnet_flux = std::atof(rel.c_str() + rel.find('\n', flux) + 1);
  EXPECT_NEAR(magnet_flux, adapted_ie * adapted_lhd * 500.0, 1e-3 * magnet_flux)
      << "Ie " << adapted_ie << " Lhd " << adapted_lhd;
  // The progress file's two lines; no response or simulation file left.
  EXPECT_EQ(read_file(dir.file("salient_pole_Prog_01.txt")).rfind(" 100\n", 0), 0u);
  for (const char* name : {"salient_pole.RID", "salient_pole.RIQ", "salient_pole.VLT"})
    EXPECT_FALSE(fs::exists(dir.file(name))) << name;
}

TEST(RotorIdentificationExample, TheResultsDoNotDependOnACalculationBefore) {
  // The identification loads the curves itself. On a fresh program (the model built, no field
  // solved before) it once solved with the iron as vacuum: Bp 0.011 T and Ld = Lq =
  // 1.079E-06 H/mm instead of 0.868 T, 7.588E-05 and 5.314E-05 H/mm, the magnets' flux linkage
  // 0.1068 instead of 16.70.
  struct Results {
    std::string point, orders, rel;
  };
  auto results_of = [](const ScratchDir& dir, const ExampleRun& run) {
    EXPECT_EQ(run.result.status, 0) << run.result.err << run.log;
    Results r;
    const std::string pfr2 = read_file(dir.file("salient_pole.PFR2"));
    auto row_after = [&](const std::string& heading) {
      const std::size_t at = pfr2.find(heading);
      if (at == std::string::npos) return std::string();
      const std::size_t from = pfr2.find('\n', at) + 1;
      return pfr2.substr(from, pfr2.find('\n', from) - from);
    };
    r.point = row_after("  I [A]       Bp [T]      Ld [H/mm]   Lq [H/mm]");
    r.orders = row_after("  NU  Lhd [H/mm]  Lhq [H/mm]");
    const std::string rel = read_file(dir.file("salient_pole.REL"));
    r.rel = rel.substr(0, time_block_at(rel));
    return r;
  };
  ScratchDir dir;
  const ExampleRun run =
      run_script(dir, "salient_pole.qsl", identification_script(dir, "0, 0, 0, 0"), {"4"});
  const Results fresh = results_of(dir, run);
  const Results after = results_of(identified_after_points().dir, identified_after_points().run);
  ASSERT_FALSE(after.point.empty());
  EXPECT_EQ(fresh.point, after.point);
  EXPECT_EQ(fresh.orders, after.orders);
  EXPECT_EQ(fresh.rel, after.rel);
  // The salient pole's iron: Ld well above Lq (the air-cored machine has them equal).
  double current = 0, bp = 0, ld = 0, lq = 0;
  ASSERT_EQ(std::sscanf(fresh.point.c_str(), "%lf %lf %lf %lf", &current, &bp, &ld, &lq), 4);
  EXPECT_GT(bp, 0.5) << fresh.point;
  EXPECT_GT(ld, 1.2 * lq) << fresh.point;
}

// A machine built by the script and never saved (no new_model_force) has no model name: its
// reactance run, identification protocol, result text and progress file are named after the
// script, visible in the working folder, and no model file is written or copied. They were
// ".REL", ".PFR2", "_X.erg" and "_Prog_01.txt", hidden and overwritten by the next such run.
TEST(RotorIdentificationExample, AModelWithoutANameNamesItsFilesAfterTheScript) {
  ScratchDir dir;
  std::string script = identification_script(dir, "0, 1, 1, 0");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{
            "new_model_force('salient_pole', 'Salient-pole generator, one rotor pole pitch')\n",
            ""},
        {"XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 0, 0, 0, 0, 0",
         "XDS_g_XDSS_g, XQSS_g, XDS_ug_XDSS_ug, XQSS_ug, LIN_MODE = 1, 0, 0, 0, 0"}}) {
    const std::size_t at = script.find(from);
    ASSERT_NE(at, std::string::npos) << "salient_pole.qsl changed: " << from;
    script.replace(at, from.size(), to);
  }
  const ExampleRun run = run_script(dir, "generator.qsl", script, {"4"});
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.log.find("speed after 1500"), std::string::npos) << run.log;
  std::vector<std::string> hidden;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind('.', 0) == 0) hidden.push_back(e.path().filename().string());
  EXPECT_EQ(hidden, std::vector<std::string>{});
  EXPECT_EQ(read_file(dir.file("generator.REL")).rfind("***** Identifikation der fiktiven Rotorelemente *****\n", 0), 0u);
  EXPECT_NE(read_file(dir.file("generator.PFR2")).find("***** LD-LQ-Bestimmung *****"), std::string::npos);
  EXPECT_NE(read_file(dir.file("generator_X.erg")).find("Reaktanz"), std::string::npos);
  EXPECT_EQ(read_file(dir.file("generator_Prog_01.txt")).rfind(" 100\n", 0), 0u);
  for (const char* name : {"generator.I7", "generator.A7", "generator_d-U_3phasig.I7"})
    EXPECT_FALSE(fs::exists(dir.file(name))) << name;
}

}  // namespace
}  // namespace quelm::test
