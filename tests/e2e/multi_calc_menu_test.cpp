// examples/multi_calc_menu.MLO, played from the main menu with `quelm -b`: the model file box,
// FIELD, the motor menu and "Multiple-Calculations-I/x" with the currents of the waveform file
// pm.poc (L_POC-File) over four rotor positions 0 .. 30 degrees, the torque circle typed at
// 34.5 mm; then the menus' own RETURN and QUIT. The model is the machine that
// `examples/pm_motor_sim.qsl model` saves before its simulation, its windings at 10 A and
// without a movement step size (so that the moves typed are the moves run). The dialogue's result listing
// holds the torque and the winding currents of every position; `calc_field_multi` on the same
// saved model with the same waveform file gives the same torques, and the currents are those of
// the file: 10 A times the sine of twice the rotor angle less the winding's phase.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace multi_calc_menu_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";
constexpr double kPi = 3.141592653589793;

// The rows of numbers (tab-separated) of every table whose heading line starts with `head`,
// the unit line after it skipped; tables one after another.
std::vector<std::vector<double>> table_rows(const std::string& listing, const std::string& head) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(listing);
  int skip = 0;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) == 0) {
      inside = true;
      skip = 2;
    } else if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '[') {
      inside = false;
    }
    if (skip > 0) {
      --skip;
      continue;
    }
    if (!inside) continue;
    std::vector<double> row;
    std::istringstream items(line);
    for (std::string item; std::getline(items, item, '\t');) row.push_back(std::stod(item));
    rows.push_back(row);
  }
  return rows;
}

struct Listing {
  std::vector<double> angle, torque;
  std::vector<std::vector<double>> current;  // by winding, then position
};

Listing read_listing(const std::string& text, std::size_t windings) {
  Listing l;
  for (const std::vector<double>& row : table_rows(text, "F-Path\t   Angle")) {
    if (row.size() != 7u) {
      ADD_FAILURE() << "torque row of " << row.size() << " cells\n" << text;
      continue;
    }
    l.angle.push_back(row[1]);
    l.torque.push_back(row[6]);
  }
  const std::vector<std::vector<double>> flux = table_rows(text, "F-Path \t Displ.");
  if (l.angle.empty() || flux.size() != windings * l.angle.size()) {
    ADD_FAILURE() << flux.size() << " flux rows\n" << text;
    return l;
  }
  l.current.resize(windings);
  for (std::size_t k = 0; k < flux.size(); ++k) l.current[k / l.angle.size()].push_back(flux[k][5]);
  return l;
}

TEST(MultiCalcMenu, TheMenuRoadGivesTheTorquesOfTheScriptRun) {
  // The machine of the example with 10 A in its windings and no step size of the movement.
  ScratchDir dir;
  const ExampleRun built = run_example(dir, "pm_motor_sim.qsl", {"model"});
  ASSERT_EQ(built.result.status, 0) << built.result.err << built.log;

  write_file(dir.file("multi_calc_menu.MLO"), read_file(kExamples + "multi_calc_menu.MLO"));
  const RunResult played = run_quelm({"-b", "multi_calc_menu.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err.find("Error on line"), std::string::npos) << played.err;
  EXPECT_EQ(played.err.find("unexpected terminal input"), std::string::npos) << played.err;
  const std::string menu_text = read_file(dir.file("pm_motor_sim_001.BCH"));
  EXPECT_NE(menu_text.find("***** MULTIPLE CALCULATION OF FORCES AND FLUX ***"), std::string::npos);
  const Listing menu = read_listing(menu_text, 3);
  ASSERT_EQ(menu.angle.size(), 4u) << menu_text;
  const std::string protocol = read_file(dir.file("pm_motor_sim.PROT"));
  EXPECT_NE(protocol.find("End Multiple I/x-calculation"), std::string::npos);

  // The script road on the same saved model with the same waveform file.
  std::filesystem::copy_file(dir.file("pm.poc"), dir.file("10p.poc"));
  const ExampleRun road = run_script(dir, "multi_calc_road.qsl", R"(exit_on_error = true
load_model('pm_motor_sim')
multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 4, speed = 3000}
model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0, airgapdiameter = 69}
printf('status %d', calc_field_multi(0, 1, 0.05))
save_model('close')
)");
  ASSERT_EQ(road.result.status, 0) << road.result.err << road.log;
  const std::string road_text = read_file(dir.file("pm_motor_sim_002.BCH"));
  const Listing script = read_listing(road_text, 3);
  ASSERT_EQ(script.angle.size(), 4u) << road_text;

  const double phases[] = {0.0, 120.0, 240.0};  // of pm.poc
  for (std::size_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(menu.angle[p]);
    EXPECT_NEAR(menu.angle[p], 10.0 * static_cast<double>(p), 1e-3);
    EXPECT_NEAR(menu.angle[p], script.angle[p], 1e-3);
    EXPECT_NEAR(menu.torque[p], script.torque[p], 1e-4 * std::fabs(script.torque[p]) + 1e-6);
    for (std::size_t k = 0; k < 3; ++k) {
      const double file = 10.0 * std::sin((2.0 * menu.angle[p] - phases[k]) * kPi / 180.0);
      EXPECT_NEAR(menu.current[k][p], file, 1e-3) << "winding " << k + 1;
      EXPECT_NEAR(menu.current[k][p], script.current[k][p], 1e-3) << "winding " << k + 1;
    }
  }
  // A loaded surface-magnet machine: a torque of one sign, the slot pitch of 30 degrees
  // repeating it.
  for (double t : menu.torque) EXPECT_GT(t, 1.0);
  // The torques docs/fields.md gives of this session, to their last digit.
  const double page[] = {7.594, 7.476, 6.432, 7.595};
  for (std::size_t p = 0; p < 4; ++p) EXPECT_NEAR(menu.torque[p], page[p], 0.001) << p;
  EXPECT_NEAR(menu.torque[3], menu.torque[0], 1e-3 * menu.torque[0]);
}

}  // namespace
}  // namespace multi_calc_menu_test
}  // namespace quelm::test
