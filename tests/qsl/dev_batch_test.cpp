// The data commands in a script run by the program in batch mode.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace quelm::test {
namespace {

TEST(DataCommandsBatch, ValuesRoundTripAndABadKeyStopsTheScriptAtItsLine) {
  ScratchDir dir;
  write_file(dir.file("job.qsl"),
             "print(get_mod_data('num_nodes'))\n"
             "set_dev_data('num_poles', 6)\n"
             "print(get_dev_data('num_poles'))\n"
             "t = get_node_data('xy', 5)\n"
             "print('never')\n");
  RunResult run = run_quelm({"-b", "job.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(run.status, 0);
  // The script loads no model, so the count is 0 and key 5 is later out of range; the 1 after the
  // tab is the command's second result.
  EXPECT_NE(log.find("Reading 'num_nodes' from model data structure\n0\t1\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Reading 'num_poles' from device data structure\n6\t1\n"), std::string::npos);
  EXPECT_NE(log.find("\nERROR: get_node_data(),\nno valid node selected, key is out of range\n"
                     "       job.qsl line 4 in main chunk\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("never"), std::string::npos);
}

}  // namespace
}  // namespace quelm::test
