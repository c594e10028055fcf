// A multi-position run through the program in batch mode: a small magnet machine turned over
// one slot pitch by `calc_field_multi`, its result listing, and the model after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "airgap_machine_runs.h"

namespace quelm::test {
namespace multi_run_e2e_test {

// The mesh, the materials and the windings of the model as one line each.
constexpr const char* kFingerprint = R"(
local function join(parts) return table.concat(parts, ";") end
function mesh_fingerprint()
  local parts = {node_fingerprint()}
  for k = 1, get_mod_data("elem_hidx") do
    local ok, nodes = pcall(get_elem_data, "ndkeys", k)
    if ok then parts[#parts + 1] = k .. ":" .. table.concat(nodes, ",") end
  end
  return join(parts)
end
function material_fingerprint()
  local parts = {}
  for k = 1, get_mod_data("elem_hidx") do
    local ok, perm = pcall(get_elem_data, "perm", k)
    if ok then parts[#parts + 1] = string.format("%d:%.9g", k, perm) end
  end
  return join(parts)
end
function winding_fingerprint()
  local parts = {}
  for k = 1, get_mod_data("spel_hidx") do
    local ok, curd = pcall(get_spel_data, "curd", k)
    if ok then parts[#parts + 1] = string.format("%d:%.9g", k, curd) end
  end
  for k = 1, get_mod_data("wdg_hidx") do
    local ok, key = pcall(get_wdg_data, "key", k)
    if ok then parts[#parts + 1] = "w" .. tostring(key) end
  end
  return join(parts)
end
)";

// The tab rows of the tables of a result listing that open with a heading line starting with
// `head` (and its unit line): every row of such a table as numbers, tables one after another.
std::vector<std::vector<double>> table_rows(const std::string& listing, const std::string& head) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(listing);
  int skip = 0;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) == 0) {
      inside = true;
      skip = 2;
    } else if (line.empty() || line[0] == '[') {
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

// The four-pole magnet sector with its three windings fed 120 electrical degrees apart.
constexpr const char* kPmSector = R"(
pm_poles(0, true)
local f = io.open("10p.poc", "w")
f:write("3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n")
f:close()
model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}
)";

TEST(MultiRunE2e, AMagnetMachineOverOneSlotPitchComesBackAsItWas) {
  ScratchDir dir;
  const std::string setup = std::string(kNodeFingerprint) + kFingerprint + kPmSector;
  const ExampleRun run = run_airgap_script(dir, setup + R"(
multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 7, speed = 1500}
local mesh, materials, windings = mesh_fingerprint(), material_fingerprint(), winding_fingerprint()
printf("status %d", calc_field_multi(300, 1, 0.05))
printf("mesh kept %s", mesh_fingerprint() == mesh and "yes" or "no")
printf("materials kept %s", material_fingerprint() == materials and "yes" or "no")
printf("windings kept %s", winding_fingerprint() == windings and "yes" or "no")
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "status"), "status 0") << run.log;
  EXPECT_EQ(printed_line(run.log, "mesh kept"), "mesh kept yes") << run.log;
  EXPECT_EQ(printed_line(run.log, "materials kept"), "materials kept yes") << run.log;
  EXPECT_EQ(printed_line(run.log, "windings kept"), "windings kept yes") << run.log;

  // The listing: its header and the torque at the seven positions of the slot pitch, which
  // the three phase currents keep about one level as the rotor turns.
  const std::string listing = read_file(dir.file("pm_sector_001.BCH"));
  EXPECT_NE(listing.find("***** MULTIPLE CALCULATION OF FORCES AND FLUX ***"), std::string::npos);
  EXPECT_NE(listing.find("File name: pm_sector_001"), std::string::npos);
  // The torque table (index, angle, current, two forces, T-idpsi, torque) of the one current
  // step, and the flux and voltage tables of the three windings, all rows of numbers.
  const std::vector<std::vector<double>> force_rows = table_rows(listing, "F-Path\t   Angle");
  std::vector<double> degrees, torque;
  for (const std::vector<double>& row : force_rows) {
    ASSERT_EQ(row.size(), 7u) << listing;
    degrees.push_back(row[1]);
    torque.push_back(row[6]);
  }
  ASSERT_EQ(degrees.size(), 7u) << listing;
  const std::vector<std::vector<double>> flux_rows = table_rows(listing, "F-Path \t Displ.");
  ASSERT_EQ(flux_rows.size(), 3u * 7u) << listing;
  for (const std::vector<double>& row : flux_rows) EXPECT_EQ(row.size(), 7u) << listing;
  EXPECT_NE(listing.find("Voltage Dpsi"), std::string::npos);
  for (std::size_t i = 0; i < degrees.size(); ++i) {
    EXPECT_NEAR(degrees[i], 5.0 * static_cast<double>(i), 1e-3);
    EXPECT_NEAR(torque[i], torque[0], 0.05 * std::fabs(torque[0])) << i;
  }
  EXPECT_GT(std::fabs(torque[0]), 1.0);
}

// The result values of a loaded and a no-load run read back by `getval` in the same script:
// the mean torque is the mean of the listing's positions, the frequency comes from the speed
// and the pole pairs, and the no-load voltage over the electrical period is the flux of the
// fundamental times omega.
TEST(MultiRunE2e, GetvalReadsTheResultValuesOfTheRun) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, std::string(kPmSector) + R"(
multi = {peakcurrent = 10, movepos0 = 0, movepos1 = 30, movesteps = 7, speed = 1500}
printf("loaded %d", calc_field_multi(300, 1, 0.05))
printf("torque %.7g", getval("torque"))
printf("speed %.7g", getval("speed"))
printf("frequency %.7g", getval("frequency"))
printf("pole pairs %.7g", getval("no_pol_pairs"))
multi = {peakcurrent = 0, movepos0 = 0, movepos1 = 180, movesteps = 13, speed = 1500}
printf("no load %d", calc_field_multi(300, 1, 0.05))
printf("noload voltage %.7g", getval("noload_voltage"))
printf("noload flux %.7g", getval("flux_noload"))
printf("noload frequency %.7g", getval("frequency"))
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "loaded"), "loaded 0") << run.log;
  EXPECT_EQ(printed_line(run.log, "no load"), "no load 0") << run.log;

  // The loaded run: the mean of the torque over the positions of the slot pitch (without the
  // last, which closes the period).
  const std::string listing = read_file(dir.file("pm_sector_001.BCH"));
  std::vector<double> torque;
  for (const std::vector<double>& row : table_rows(listing, "F-Path\t   Angle"))
    torque.push_back(row.at(6));
  ASSERT_EQ(torque.size(), 7u) << listing;
  double mean = 0.0;
  for (std::size_t i = 0; i + 1 < torque.size(); ++i) mean += torque[i] / 6.0;
  const double value = printed(run.log, "torque");
  EXPECT_GT(std::fabs(value), 1.0) << run.log;
  EXPECT_NEAR(value, mean, 1e-3 * std::fabs(mean)) << run.log;
  EXPECT_DOUBLE_EQ(printed(run.log, "speed"), 1500.0) << run.log;
  EXPECT_DOUBLE_EQ(printed(run.log, "pole pairs"), 2.0) << run.log;
  // 1500 rpm with two pole pairs: 50 Hz.
  EXPECT_NEAR(printed(run.log, "frequency"), 50.0, 1e-4) << run.log;

  // The no-load run: a voltage, and omega times the flux of the same fundamental.
  const double voltage = printed(run.log, "noload voltage");
  const double flux = printed(run.log, "noload flux");
  EXPECT_GT(voltage, 0.0) << run.log;
  EXPECT_NEAR(voltage, 2.0 * 3.14159265358979 * printed(run.log, "noload frequency") * flux,
              1e-4 * voltage)
      << run.log;
}

}  // namespace multi_run_e2e_test
}  // namespace quelm::test

namespace quelm::test {
namespace multi_run_e2e_test {

// The cogging torque of the four-pole sector with a slotted stator (slots of 10 degrees) over
// one slot pitch at no load, in steps of 2.5 degrees (a little over two node steps of the gap):
// at 0, 15 and 30 degrees the machine is mirror-symmetric and has no torque, and
// T(theta) = -T(30 - theta). Taken on the force path in the band that the move meshes anew
// at every position, the mirrored positions differed by up to 4 per cent of the peak (0.0135
// of 0.32 Nm); on the circles of the layer beside the band by 0.5 per cent.
TEST(MultiRunE2e, CoggingOverASlotPitchIsMirrorSymmetric) {
  ScratchDir dir;
  const ExampleRun run = run_airgap_script(dir, R"(
poles_slot_width = 10
pm_poles(0, true)
local f = io.open("10p.poc", "w")
f:write("3\n1\n2\n3\n0\n240\n120\n180\nsin  \n0\n0\n")
f:close()
model = {poles = 4, simpoles = 1, stacklength = 100, skew = 0, skewsteps = 0}
multi = {peakcurrent = 0, movepos0 = 0, movepos1 = 30, movesteps = 13, speed = 1500}
printf("status %d", calc_field_multi(300, 1, 0.05))
)");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(printed_line(run.log, "status"), "status 0") << run.log;
  const std::string listing = read_file(dir.file("pm_sector_001.BCH"));
  std::vector<double> torque;
  for (const std::vector<double>& row : table_rows(listing, "F-Path\t   Angle"))
    torque.push_back(row.at(6));
  ASSERT_EQ(torque.size(), 13u) << listing;
  double peak = 0.0;
  for (const double t : torque) peak = std::max(peak, std::fabs(t));
  ASSERT_GT(peak, 0.2) << listing;
  for (const std::size_t symmetric : {0u, 6u, 12u})
    EXPECT_LT(std::fabs(torque[symmetric]), 0.01 * peak) << symmetric << "\n" << listing;
  for (std::size_t i = 1; i < 6; ++i)
    EXPECT_LT(std::fabs(torque[i] + torque[12 - i]), 0.015 * peak) << i << "\n" << listing;
}

}  // namespace multi_run_e2e_test
}  // namespace quelm::test
