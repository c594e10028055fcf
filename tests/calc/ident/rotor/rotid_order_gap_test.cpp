// The open-chain removal before each field order's ring: a chain with an end that no other
// chain reaches is open, said and drawn in red (in green where node chains are drawn in red);
// in delete mode it goes, and a closed outline stays.
#include <gtest/gtest.h>

#include <string>

#include "calc/ident/rotor/rotid_order_gap.h"
#include "grf/view_state.h"
#include "model/db/db_node_chains.h"
#include "qsl/qsl_fixture.h"

namespace quelm::calc::test {
namespace rotid_order_gap_test {

// A closed circle in two halves of four intervals each, and a line of two intervals beside it
// whose ends no other chain reaches.
constexpr const char* kModel = R"(
global_unit('mm')
nc_circle(20, 0, -20, 0, 5)
nc_circle(-20, 0, 20, 0, 5)
nc_line(30, 0, 40, 0, 3)
)";

class RotidOpenChains : public qsl::test::QslFixture {};

TEST_F(RotidOpenChains, OpenChainsAreSaidAndDeletedAndAClosedOutlineStays) {
  ASSERT_EQ(run(std::string("new_model_force('halves', 'a circle and a line')\n") + kModel), "")
      << log();
  ASSERT_EQ(model::get_numnc(), 10);
  // One pass after the other on the model, as the passes before each order's ring run.
  struct Case {
    int mode, chain_colour;
    int result;
    std::string message;
    int chains_left;
  };
  const Case cases[] = {
      {0, 1, 1, "Green lines are open ended, delete or continue", 10},
      {20, 4, -1, "Red lines are open ended, delete or continue", 8},
      {20, 4, 0, "", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", chains in colour " +
                 std::to_string(c.chain_colour));
    grf::colour_var(grf::kColourNodeChains) = c.chain_colour;
    std::string message;
    EXPECT_EQ(del_open_ndchn(c.mode, message), c.result);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(model::get_numnc(), c.chains_left);
  }
}

}  // namespace rotid_order_gap_test
}  // namespace quelm::calc::test
