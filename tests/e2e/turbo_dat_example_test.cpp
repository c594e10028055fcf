// examples/turbo_dat.qsl under `quelm -b`: the key file of the two-pole turbogenerator read by
// `turbo_dat`, its check listing the same bytes as the file, and the refused reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
