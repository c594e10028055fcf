// A model script whose command fails in a batch run: the run ends at that command with a
// failure status, and the log names the error and the script line.
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace quelm::test {
namespace {

// A meshed block in an air box with zero potential on the border, lines 1 to 9.
constexpr const char* kBlock =
    "global_unit('mm')\n"
    "cosys('cartesian')\n"
    "ndt(10)\n"
    "nc_rec(0, 0, 40, 40, '----', 0)\n"
    "nc_rec(-40, -40, 80, 80, '----', 0)\n"
    "create_mesh()\n"
    "def_bcond_vpo(-40, -40, 80, -40)\n"
    "def_bcond_vpo(80, -40, 80, 80)\n"
    "def_bcond_vpo(80, 80, -40, -40)\n";

TEST(BatchModelErrors, AFailingCommandEndsTheRunWithItsErrorAndLine) {
  struct Case {
    std::string script;
    int line;
    const char* error;
  };
  const Case cases[] = {
      {std::string(kBlock) + "def_mat_air(500, 500)\n", 10,
       "def_mat_air(),  No superelement at pointer location"},
      {std::string(kBlock) + "def_cage_resist(3, 4, 1, 2)\n", 10,
       "def_cage_resist(), Winding key not exist"},
      {std::string(kBlock) + "del_grp(2)\n", 10, "del_grp(), Group key not exist"},
      {std::string(kBlock) + "calc_field_single()\n", 10,
       "\ncalc_field_single(),\n Field calculation failed, status 308\n"
       "Model has no field sources: v-potential, currents or magnetization"},
      {"global_unit('mm')\nndt(10)\nnc_rec(0, 0, 40, 40, '----', 0)\n"
       "nc_line(50, 0, 60, 10, 0)\ncreate_mesh()\n",
       5, "create_mesh(),\nnode chains with an open end, nothing meshed"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    write_file(dir.file("job.qsl"), c.script + "print('not reached')\n");
    const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
    const std::string log = read_file(dir.file("QUELM-QSL.log"));
    EXPECT_NE(result.status, 0) << c.error;
    const std::string report = std::string("\nERROR: ") + c.error;
    EXPECT_NE(log.find(report), std::string::npos) << log;
    EXPECT_NE(log.find("       job.qsl line " + std::to_string(c.line) + " in main chunk\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("not reached"), std::string::npos) << c.error;
  }
}

}  // namespace
}  // namespace quelm::test
