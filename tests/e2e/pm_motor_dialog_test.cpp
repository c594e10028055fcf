// examples/pm_motor_dialog.MLO, played from the main menu on the machine that
// `examples/pm_motor_sim.qsl model` saves before its simulation, runs the PM motor simulation of the field stage's motor menu:
// both situations at 10 A and the current angle 0 without optimisation, the current file
// pm.poc, the stored motor data, 13 steps and the torque circle of the air-gap radius. Its result
// file has every section of run_models("pm_sym_fast") at the same settings with the same
// numbers (the header's title, date and mesh line aside), and the mean torque is that of the
// magnet flux: 1.5 p psi1 I for surface magnets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/result_rows.h"
#include "support/test_support.h"

namespace quelm::test {
namespace pm_motor_dialog_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The lines of a result file from the first section on, blank lines dropped, without what the
// machine data list of the model as each road leaves it before its run: the blocks of the
// template history (the script records its run_models calls, the menu its dialogue) and the
// currents the windings hold, and without the seconds of the run (a block only a run of a
// second or more writes).
std::vector<std::string> sections(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(without_time_block(text));
  std::string line;
  bool started = false, skipped = false;
  while (std::getline(in, line)) {
    if (line.find("Machine excitation:") != std::string::npos) started = true;
    const bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
    if (line == " Simulation Data:" || line == " CAD-Parameter Data:" ||
        line.find("W-Key Coil-Current [A]") != std::string::npos) {
      skipped = true;
      continue;
    }
    if (skipped && (line.rfind("[*", 0) == 0 || (blank && line.size() > 1))) skipped = false;
    if (started && !skipped && !blank) out.push_back(line);
  }
  return out;
}

std::vector<double> numbers(const std::string& line) {
  static const std::regex number(R"([-+]?\d*\.?\d+(?:[Ee][-+]?\d+)?)");
  std::vector<double> out;
  for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
    out.push_back(std::stod(it->str()));
  return out;
}

std::string skeleton(const std::string& line) {
  static const std::regex number(R"([-+]?\d*\.?\d+(?:[Ee][-+]?\d+)?|\s+)");
  return std::regex_replace(line, number, "");
}

double value_after(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.find(label) != std::string::npos) {
      const std::vector<double> v = numbers(l.substr(l.find(label) + label.size()));
      if (!v.empty()) return v.front();
    }
  return NAN;
}

TEST(PmMotorDialog, TheDialogWritesTheSectionsOfTheScriptRoad) {
  // The machine of the example, saved before its simulation (`pm_motor_sim.qsl model`).
  const std::string example = read_file(kExamples + "pm_motor_sim.qsl");
  const std::size_t run_at = example.find("-- The simulation: 10 A peak");
  const std::size_t run_end = example.find("-- The newest result file");
  ASSERT_NE(run_at, std::string::npos);
  ASSERT_NE(run_end, std::string::npos);
  ScratchDir dir;
  const ExampleRun built = run_example(dir, "pm_motor_sim.qsl", {"model"});
  ASSERT_EQ(built.result.status, 0) << built.result.err;

  // The model file as the menus open it: the dialog's first lines (the model opened by its
  // name), then EXIT without saving.
  const std::string log = read_file(kExamples + "pm_motor_dialog.MLO");
  std::string open_only;
  {
    std::istringstream in(log);
    std::string line;
    for (int i = 0; i < 6 && std::getline(in, line); ++i) open_only += line + "\n";
    open_only += "  MENUE: 17 <RETURN> \nMFYESNO 21 22  1 80\n  . YNCANC        1 <RETURN>    1\n";
  }
  const std::string saved = read_file(dir.file("pm_motor_sim.I7"));
  write_file(dir.file("open.MLO"), open_only);
  ASSERT_EQ(run_quelm({"-b", "open.MLO"}, dir.path().string(), "").status, 0);
  const std::string opened = read_file(dir.file("pm_motor_sim.I7"));
  write_file(dir.file("pm_motor_sim.I7"), saved);

  // The dialog (it leaves the model unsaved).
  write_file(dir.file("pm_motor_dialog.MLO"), log);
  const RunResult played = run_quelm({"-b", "pm_motor_dialog.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
  // The simulation keeps its checkpoints of the model in memory: the model file is as the
  // menus opened it, not the model of a checkpoint written without the user's save.
  EXPECT_TRUE(read_file(dir.file("pm_motor_sim.I7")) == opened)
      << "the model file was written by the simulation";
  const std::string dialog_text = read_file(dir.file("pm_motor_sim_001.BCH"));
  ASSERT_FALSE(dialog_text.empty());
  EXPECT_NE(dialog_text.find("\n*****    Permanet-Magnet-Synchronous-Motor   ***"),
            std::string::npos)
      << "the title line of a magnet machine";
  // The protocol tells the run from its start to its end.
  const std::string protocol = read_file(dir.file("pm_motor_sim.PROT"));
  const auto start = protocol.find("\nPM-Motor calculation ");
  ASSERT_NE(start, std::string::npos) << protocol;
  EXPECT_NE(protocol.find("\nEnd PM/Reluctancemotor calculation ", start), std::string::npos)
      << protocol;
  EXPECT_NE(dialog_text.find("Winding-Factors"), std::string::npos) << "the winding data";
  EXPECT_NE(dialog_text.find("General Machine Data:"), std::string::npos) << "the machine data";
  const std::vector<std::string> got = sections(dialog_text);

  // The script road on the same model at the dialog's settings: 10 A, angle 0 given, the
  // iron losses of the model computed.
  std::string run = example.substr(run_at, run_end - run_at);
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"m.optim_i_up = 1", "m.optim_i_up = 0"},
                                 {"m.calc_fe_loss = 0", "m.calc_fe_loss = 1"}}) {
    ASSERT_NE(run.find(from), std::string::npos) << from;
    run.replace(run.find(from), from.size(), to);
  }
  const ExampleRun road = run_script(
      dir, "pm_motor_road.qsl",
      "exit_on_error = true\nload_model('pm_motor_sim')\n" + run + "save_model('close')\n");
  ASSERT_EQ(road.result.status, 0) << road.result.err;
  const std::vector<std::string> want = sections(read_file(dir.file("pm_motor_sim_002.BCH")));
  ASSERT_GT(want.size(), 100u);

  // Every line of the script road's sections, in order, with its numbers.
  std::size_t at = 0;
  int compared = 0;
  for (const std::string& line : want) {
    const std::string key = skeleton(line);
    while (at < got.size() && skeleton(got[at]) != key) ++at;
    ASSERT_LT(at, got.size()) << "missing: " << line;
    const std::vector<double> a = numbers(line), b = numbers(got[at]);
    ASSERT_EQ(a.size(), b.size()) << line << "\n" << got[at];
    // The clock: the date.
    const bool clock = line.find("Date") != std::string::npos;
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (!clock) {
        EXPECT_NEAR(b[k], a[k], 1e-4 * std::fabs(a[k]) + 1e-6) << line;
      }
      ++compared;
    }
    ++at;
  }
  EXPECT_GT(compared, 500);

  // The torque of the magnet flux: 1.5 p psi1 I, psi1 the peak of the RMS flux written.
  const double torque = value_after(got, "torque [Nm]                         :");
  const double psi_rms = value_after(got, "Magn. Flux Psim RMS           [Vs] :");
  ASSERT_TRUE(std::isfinite(torque) && std::isfinite(psi_rms));
  const double expected = 1.5 * 2 * psi_rms * std::sqrt(2.0) * 10.0;
  EXPECT_NEAR(torque, expected, 0.03 * expected);
  // The figures docs/menus.md gives of this run, to their last digit.
  EXPECT_NEAR(torque, 8.44, 0.01);
  EXPECT_NEAR(expected, 8.26, 0.01);
}

}  // namespace
}  // namespace pm_motor_dialog_test
}  // namespace quelm::test
