// examples/coax_menus.MLO played back on an empty polar model: NODCHN draws the two circles
// about the origin (r 10 and 40 mm) as half arcs and the two radial cuts between them, SUPEL
// meshes the three regions with linear elements and ELEORD makes them all quadratic (the key of
// each "Change element order" message comes from the log), MATER gives the conductor 1 A/mm2,
// EXIT. examples/coax_solve.qsl then sets the vector potential 0 on the outer circle and
// solves: |B| = mu0 J r / 2 inside, mu0 I / (2 pi r) outside, 3.1416 mT at r = 5 and 20 mm,
// within 1 % with the quadratic elements and within 5 % with the linear ones of the same log
// without its ELEORD step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "example_runs.h"
#include "support/test_support.h"

namespace quelm::test {
namespace coax_menus_test {
namespace {

const std::string kExamples = std::string(QUELM_SOURCE_DIR) + "/examples/";

// The empty polar model in millimetres the log builds in.
std::string empty_model() { return read_file(kExamples + "coax_new.qsl"); }

// The ELEORD step of the log: the item, Yes to all elements, the keys of its three messages.
constexpr const char* kEleord =
    "  MENUE:  7 <RETURN> \n"
    "MFYESNO 21 22  1 80\n"
    "  . YN            2 <RETURN>    0\n"
    "%%MSGKEY\n%%MSGKEY\n%%MSGKEY\n";

struct Order {
  const char* what;
  bool eleord;  // the log as it stands; false: without its ELEORD step
  double tolerance;
  double page_in, page_out;  // |B| at 5 and 20 mm as docs/geometry.md gives it, T
};

class CoaxMenus : public testing::TestWithParam<Order> {};

TEST_P(CoaxMenus, ChainsMeshAndCurrentFromTheMenusGiveTheFieldOfTheConductor) {
  const Order& c = GetParam();
  std::string log = read_file(kExamples + "coax_menus.MLO");
  const std::size_t at = log.find(kEleord);
  ASSERT_NE(at, std::string::npos) << "the log changes the element order";
  if (!c.eleord) log.erase(at, std::string(kEleord).size());
  ScratchDir dir;
  const ExampleRun made = run_script(dir, "coax_new.qsl", empty_model());
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  write_file(dir.file("coax_menus.MLO"), log);
  // Played at the console (no -b): every message waits for its key.
  const RunResult played = run_quelm({"coax_menus.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.out.find("Error on line"), std::string::npos);
  EXPECT_EQ(played.out.find("LF-Error"), std::string::npos) << played.out;
  EXPECT_EQ(played.out.find("Terminal input closed"), std::string::npos) << "the log answers to the end";

  const ExampleRun solved = run_example(dir, "coax_solve.qsl");
  ASSERT_EQ(solved.result.status, 0) << solved.result.err << solved.log;
  const double mu0 = 4e-7 * M_PI, j = 1e6;
  const double exact_in = mu0 * j * 0.005 / 2;
  const double exact_out = mu0 * j * M_PI * 1e-4 / (2 * M_PI * 0.02);
  const double b_in = printed(solved.log, "B at r = 5 mm"), b_out = printed(solved.log, "B at r = 20 mm");
  ASSERT_TRUE(std::isfinite(b_in)) << solved.log;
  EXPECT_NEAR(exact_in, 3.1416e-3, 1e-7);
  EXPECT_NEAR(b_in, exact_in, c.tolerance * exact_in) << solved.log;
  EXPECT_NEAR(b_out, exact_out, c.tolerance * exact_out) << solved.log;
  EXPECT_NEAR(b_in, c.page_in, 1e-7) << solved.log;
  EXPECT_NEAR(b_out, c.page_out, 1e-7) << solved.log;
}

INSTANTIATE_TEST_SUITE_P(Orders, CoaxMenus,
                         testing::Values(Order{"quadratic", true, 0.01, 3.1201e-3, 3.1608e-3},
                                         Order{"linear", false, 0.05, 3.1860e-3, 2.9900e-3}),
                         [](const testing::TestParamInfo<Order>& i) { return std::string(i.param.what); });

// The same log in a batch run: the messages are not waited for and their keys in the log are
// passed over.
TEST(CoaxMenusBatch, TheBatchRunPassesOverTheKeysOfTheMessages) {
  ScratchDir dir;
  const ExampleRun made = run_script(dir, "coax_new.qsl", empty_model());
  ASSERT_EQ(made.result.status, 0) << made.result.err;
  write_file(dir.file("coax_menus.MLO"), read_file(kExamples + "coax_menus.MLO"));
  const RunResult played = run_quelm({"-b", "coax_menus.MLO"}, dir.path().string(), "");
  ASSERT_EQ(played.status, 0) << played.err;
  const std::string said = played.out + played.err;
  EXPECT_EQ(said.find("Error on line"), std::string::npos) << said;
  const std::size_t order = said.find("Change element order from 1 to 2");
  ASSERT_NE(order, std::string::npos) << said;
  EXPECT_NE(said.find("Select the colour:", order), std::string::npos)
      << "the material stage after the element order was reached\n" << said;
}

}  // namespace
}  // namespace coax_menus_test
}  // namespace quelm::test
