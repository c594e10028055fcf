// Inner conditions in a script run by the program in batch mode.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace quelm::test {
namespace {

TEST(IntervalConditionsBatch, NodesInsideTakeTheTemperatureAndAWrongSystemStopsTheScript) {
  ScratchDir dir;
  // The square -20..20 lies within the meshed square -30..60, so the node near (1, 2) falls inside
  // the condition and the one near (25, 26) outside it, yet still in the mesh.
  write_file(dir.file("job.qsl"),
             "global_unit('mm')\n"
             "ndt(6)\n"
             "nc_rec(-30, -30, 60, 60, '----', 0)\n"
             "create_mesh()\n"
             "def_bcond_int_tc(35, -20, -20, 20, -20, 20, 20, -20, 20)\n"
             "inside = get_node_key(1, 2)\n"
             "outside = get_node_key(25, 26)\n"
             "print('inside', get_node_data('bndcnd', inside), "
             "get_node_data('vpot', inside))\n"
             "print('outside', get_node_data('bndcnd', outside))\n"
             "def_bcond_int_dxo(10, 0)\n"
             "print('never')\n");
  RunResult run = run_quelm({"-b", "job.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(run.status, 0);
  // A call that is not the last argument of print gives only its first value, so bndcnd adds just
  // the 2; vpot comes last and adds all three of its values, the 35.0 among them.
  EXPECT_NE(log.find("inside\t2\t0.0\t35.0\t1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("outside\t0\t1\n"), std::string::npos) << log;
  // The failing call is the tenth line of the script text; a line added above it changes the
  // number expected here.
  EXPECT_NE(log.find("Intern displacement x=0, y<>0 condition\n\n"
                     "ERROR: wrong coordinate system, not x/y\n"
                     "       job.qsl line 10 in main chunk\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("never"), std::string::npos);
}

}  // namespace
}  // namespace quelm::test
