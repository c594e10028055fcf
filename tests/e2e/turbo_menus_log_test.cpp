// tests/e2e/turbo_menus.MLO played back by a batch run on a coarse TG2P (the node densities of
// stator and rotor at a quarter) with the straight curve LIN5000.MC (mu_r 5000): an empty model
// opened from the file box, then from the file menu a script that reads the key file, builds the
// model and calls turbo_start. The log walks SM_MAIN: the calculation menu (load point for rated
// P, Q and U, synchronous reactance by method 1 in the d axis and by method 2 with three points,
// the slot-step run over steps 1 to 4, the transient reactances of both axes), the no-load and
// short-circuit characteristics with three points each, and the evaluation pages. The protocol
// and verl_syn.out are read back and set against each other: on a straight curve the reactances
// of the methods agree, the characteristics are straight and their ratio is Xd plus the end
// leakage.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace quelm::test {
namespace turbo_menus_log_test {
namespace {

// TG2P with the node densities of stator and rotor at a quarter.
std::string coarse_dat() {
  std::string text = read_file(std::string(source_dir()) + "/examples/turbo/TG2P.DAT");
  auto set = [&](const std::string& key, double value) {
    const std::size_t eol = text.find('\n', text.find(key));
    char number[32];
    std::snprintf(number, sizeof number, "%14.7E", value);
    text.replace(eol - 14, 14, number);
  };
  set("KKS ....", 1.3 * 0.25);
  set("KKD  ...", 0.8 * 0.25);
  return text;
}

constexpr const char* kWalk =
    "DAT_FILE = \"TG2C\"\n"
    "turbo_dat()\n"
    "STATOR_MC = \"LIN5000\"\n"
    "ROTOR_MC = \"LIN5000\"\n"
    "turbo_model()\n"
    "print(\"model built\")\n"
    "turbo_start()\n"
    "print(\"menus left\")\n";

// The number at the end of the first line at or after `from` that starts with `label` (after
// its leading blank); NaN when there is none.
double value_after(const std::string& text, const std::string& label, std::size_t from = 0) {
  const std::size_t at = text.find(label, from);
  if (at == std::string::npos) return std::nan("");
  const std::size_t eol = text.find('\n', at);
  std::istringstream in(text.substr(at + label.size(), eol - at - label.size()));
  std::string word, last;
  while (in >> word) last = word;
  try {
    return std::stod(last);
  } catch (const std::exception&) {
    return std::nan("");
  }
}

// The rows of numbers that follow the line holding `heading`, up to the first line without one.
std::vector<std::vector<double>> table_after(const std::string& text, const std::string& heading) {
  std::vector<std::vector<double>> rows;
  std::size_t at = text.find(heading);
  if (at == std::string::npos) return rows;
  at = text.find('\n', at) + 1;
  while (at < text.size()) {
    const std::size_t eol = text.find('\n', at);
    std::istringstream in(text.substr(at, eol - at));
    std::vector<double> row;
    double v = 0;
    while (in >> v) row.push_back(v);
    if (row.empty()) break;
    rows.push_back(row);
    if (eol == std::string::npos) break;
    at = eol + 1;
  }
  return rows;
}

TEST(TurboMenusLog, TheCalculationCharacteristicAndEvaluationMenusOfTheTurbogenerator) {
  ScratchDir dir;
  write_file(dir.file("TG2C.DAT"), coarse_dat());
  write_file(dir.file("LIN5000.MC"), read_file(fixture("curves/LIN5000.MC")));
  write_file(dir.file("make.qsl"),
             "new_model_force(\"tg2c\", \"Turbogenerator TG2P, coarse, straight curve\")\n"
             "save_model(\"close\")\n");
  const RunResult made = run_quelm({"-b", "make.qsl"}, dir.path().string(), "");
  ASSERT_EQ(made.status, 0) << made.err;
  // The file box lists the scripts of the folder: only the one of the menus is left.
  std::filesystem::remove(dir.file("make.qsl"));
  write_file(dir.file("walk.qsl"), kWalk);
  write_file(dir.file("turbo_menus.MLO"),
             read_file(std::string(source_dir()) + "/tests/e2e/turbo_menus.MLO"));

  const RunResult played = run_quelm({"-b", "turbo_menus.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string said = played.out + played.err;
  EXPECT_EQ(said.find("Error on line"), std::string::npos) << said;
  EXPECT_EQ(said.find("not available"), std::string::npos) << said;
  EXPECT_EQ(said.find("not saved"), std::string::npos) << "the menus keep the load point: " << said;
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(log.find("menus left"), std::string::npos) << log;

  const std::string prot = read_file(dir.file("tg2c.LIS"));
  ASSERT_FALSE(prot.empty());
  for (const char* page :
       {"--->> Lastrechnung mit Vorgabe Wirk-, Reactive power, Stator", "--->> Synchrone Reaktanz, Methode 1",
        "--->> Synchrone Reaktanz, Methode 2", "Drehung synchrone Reaktanzen:",
        "Einstellungen zur Rechnung der transienten Reaktanzen:", "--->> transient/subtrans.Reaktanzen",
        "Einstellungen zur Leerlaufrechnung:", "Leerlaufkennlinie", "Kurzschluss-Kennlinie",
        "--->> Flux, current, voltage  instantaneous values", "--->> air gap induction and induced voltage",
        "--->> reference values", "--->> Stator windings flux with harmonics",
        "--->> power, instantaneous values", "ENDE des Protokolls"})
    EXPECT_NE(prot.find(page), std::string::npos) << page;

  // The load point meets P, Q and U within the tolerance of 0.25 % after its ten steps (the
  // page of the load point is shown on entering the menu too: the last one is the result).
  const std::size_t load = prot.rfind("--->> Lastrechnung mit Vorgabe");
  EXPECT_NEAR(value_after(prot, " Active power/power requested", load), 1.0, 0.0025);
  EXPECT_NEAR(value_after(prot, " Reactive power/power requested", load), 1.0, 0.0025);
  EXPECT_NEAR(value_after(prot, " Stator voltage/voltage requested", load), 1.0, 0.0025);
  EXPECT_DOUBLE_EQ(value_after(prot, " Number of iterations", load), 10.0);
  EXPECT_NEAR(value_after(prot, " Active power:   >0 Generator", load), 255.0, 0.7);

  // Method 1, non-linear in the d axis, and method 2's first point (the field current
  // IFN / 1000, far below saturation): the same Xd within 1 %.
  const std::size_t m1 = prot.find("--->> Synchrone Reaktanz, Methode 1");
  const double x1s = value_after(prot, "  End-leakage-reactance, to be added", m1);
  const double xd = value_after(prot, "  d-axis-reactance from d-current   Xd",
                                prot.find("Permeabil. adjusted for given voltage", m1));
  ASSERT_GT(xd, 1.0) << prot.substr(m1, 1200);
  const std::vector<std::vector<double>> m2 = table_after(prot, "Excit. current[A]  synchrone reactance[pu]");
  ASSERT_EQ(m2.size(), 3u);
  EXPECT_NEAR(m2[0][0], 2.0, 1e-6);
  EXPECT_NEAR(m2[0][1] / xd, 1.0, 0.01);

  // The slot-step run over steps 1 to 4: one record a step in verl_syn.out (its copy in the
  // protocol), XDD that of the load point's permeabilities, within 3 % of Xd.
  const std::string verl = read_file(dir.file("verl_syn.out"));
  ASSERT_EQ(verl.substr(0, verl.find('\n')), " Nutschritt, XDD, XQQ, XDQ");
  const std::vector<std::vector<double>> steps = table_after(verl, "Nutschritt");
  ASSERT_EQ(steps.size(), 4u) << verl;
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(steps[static_cast<std::size_t>(s)].size(), 4u);
    EXPECT_EQ(steps[static_cast<std::size_t>(s)][0], s + 1);
    EXPECT_NEAR(steps[static_cast<std::size_t>(s)][1] / xd, 1.0, 0.03) << s + 1;
  }
  EXPECT_EQ(table_after(prot, " Nutschritt, XDD, XQQ, XDQ").size(), 4u);

  // The transient reactances of both axes lie below Xd.
  const std::size_t tra = prot.find("--->> transient/subtrans.Reaktanzen");
  const double xd_t = value_after(prot, "   transient:    non saturated: Xd_u`", tra);
  EXPECT_GT(xd_t, 0.0);
  EXPECT_LT(xd_t, xd);

  // The characteristics are straight through zero, and at the same field current the no-load
  // voltage over the short-circuit current is Xd + X1S.
  const std::vector<std::vector<double>> noload = table_after(prot, "Erregerstrom[A]  Strangspannung [kV]");
  const std::vector<std::vector<double>> shorted = table_after(prot, "Erregerstrom[A]         Strangstrom [kA]");
  ASSERT_EQ(noload.size(), 3u);
  ASSERT_EQ(shorted.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR((noload[i][1] / noload[i][0]) / (noload[0][1] / noload[0][0]), 1.0, 0.02) << i;
    EXPECT_NEAR((shorted[i][1] / shorted[i][0]) / (shorted[0][1] / shorted[0][0]), 1.0, 0.02) << i;
  }
  ASSERT_DOUBLE_EQ(noload[0][0], shorted[0][0]);
  const double z_ref = value_after(prot, " Bezugsimpedanz ............ [Ohm]");
  EXPECT_NEAR(noload[0][1] / shorted[0][1] / z_ref / (xd + x1s), 1.0, 0.02);
}

}  // namespace
}  // namespace turbo_menus_log_test
}  // namespace quelm::test
