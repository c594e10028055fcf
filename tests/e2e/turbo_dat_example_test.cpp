// examples/turbo_dat.qsl under `quelm -b`: the key file of the two-pole turbogenerator read by
// `turbo_dat`, its check listing the same bytes as the file, and the refused reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "example_runs.h"

namespace quelm::test {
namespace turbo_dat_example_test {
namespace {

std::string key_file() { return std::string(QUELM_SOURCE_DIR) + "/examples/turbo/TG2P.DAT"; }

TEST(TurboDatExample, TheListingOfTheKeyFileEqualsItByteForByte) {
  ScratchDir dir;
  const ExampleRun run = run_example(dir, "turbo_dat.qsl");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_EQ(file_difference(read_file(dir.file("TEST_OUT.DAT")), read_file(key_file())), "");
  EXPECT_NE(run.log.find("Key file read: "), std::string::npos) << run.log;
  const std::string refused = printed_line(run.log, "Missing key file refused: true");
  EXPECT_NE(refused.find("Error reading \""), std::string::npos) << run.log;
  EXPECT_NE(refused.find("NO_SUCH_MACHINE.DAT\", at line:   1"), std::string::npos) << run.log;
}

// A value its field scales or cuts is read as the field gives it; the run's log says so beside
// the text it came from (before, only the protocol of the turbogenerator menus did, which a
// script run does not open); the file as written gets no note.
TEST(TurboDatExample, AValueItsFieldScalesOrCutsIsNotedInTheLog) {
  ScratchDir dir;
  std::vector<std::string> lines;
  {
    std::istringstream in(read_file(key_file()));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_GT(lines.size(), 20u);
  lines[17] = lines[17].substr(0, 50) + "         57E0";          // DAS: no point
  lines[4] = lines[4].substr(0, 50) + "0.1800000E+2147483648";    // UN: beyond 13 columns
  lines[19] = lines[19].substr(0, 50) + "     2147483648";        // AZB: beyond 6 columns
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  write_file(dir.file("N.DAT"), text);
  const ExampleRun run = run_script(dir, "notes.qsl", "DAT_FILE = 'N'\nturbo_dat()\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err << run.log;
  EXPECT_NE(run.log.find("turbo_dat(), N.DAT: values read as their fields give them\n"
                         "  Zeile 5 (UN): \"0.1800000E+2147483648\" nach 13 Spalten abgeschnitten "
                         "zu \"0.1800000E+21\" gelesen als 1.8e+20\n"
                         "  Zeile 18 (DAS): \"57E0\" ohne Dezimalpunkt mit 7 Nachkommastellen "
                         "gelesen als 5.7e-06\n"
                         "  Zeile 20 (AZB): \"2147483648\" nach 6 Spalten abgeschnitten zu \"2\" "
                         "gelesen als 2\n"),
            std::string::npos)
      << run.log;
  const ExampleRun good = run_example(dir, "turbo_dat.qsl");
  EXPECT_EQ(good.log.find("values read as their fields give them"), std::string::npos) << good.log;
}

TEST(TurboDatExample, AFailedReadStopsTheScriptAndListsWhatItReached) {
  ScratchDir dir;
  // The key file cut after its first 100 lines, named with its extension in lower case.
  const std::string whole = read_file(key_file());
  std::size_t at = 0;
  for (int i = 0; i < 100; ++i) at = whole.find('\n', at) + 1;
  write_file(dir.file("short.dat"), whole.substr(0, at));
  const ExampleRun run = run_script(dir, "cut.qsl", "DAT_FILE = 'short.dat'\nturbo_dat()\n");
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.log.find("Error reading \"short.dat\", at line: 101"), std::string::npos)
      << run.log;
  ASSERT_TRUE(std::filesystem::exists(dir.file("TEST_OUT.DAT")));
  // The listing holds the first 100 lines as read.
  EXPECT_EQ(read_file(dir.file("TEST_OUT.DAT")).substr(0, at), whole.substr(0, at));
  EXPECT_FALSE(std::filesystem::exists(dir.file("short.dat.DAT")));
}

TEST(TurboDatExample, AnUndefinedKeyFileNameIsAScriptError) {
  ScratchDir dir;
  const ExampleRun run = run_script(dir, "none.qsl", "turbo_dat()\n");
  EXPECT_NE(run.result.status, 0);
  EXPECT_NE(run.log.find("Parameter \"DAT_FILE\" undefined"), std::string::npos) << run.log;
}

}  // namespace
}  // namespace turbo_dat_example_test
}  // namespace quelm::test
