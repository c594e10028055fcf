// The node and element data commands on the small model, through the script runtime.
#include <gtest/gtest.h>

#include <cmath>

#include "base/program_state.h"
#include "calc/multi/loss_arrays.h"
#include "dev_model_fixture.h"
#include "grf/view_state.h"
#include "model/runs/multi_ctrl.h"

namespace quelm::qsl::test {
namespace {

using NodeData = DevModelFixture;
using ElemData = DevModelFixture;

// The setter takes script numbers as they come and the integer fields cut them towards zero, not
// down: 2.7 is stored as 2 and -3.9 as -3. The potential is a pair of floats and comes back
// unchanged. Each successful read ends in an extra integer 1, the "1i" in the expected texts.
TEST_F(NodeData, WrittenItemsReadBackTruncatedWhereIntegers) {
  const std::string n = k(node(1, 1));
  ok("set_node_data('bndcnd', " + n +
     ", 2.7)\n"
     "set_node_data('pernod', " +
     n +
     ", -3.9)\n"
     "set_node_data('vpot', " +
     n + ", 0.5, -0.25)\n");
  EXPECT_EQ(results("get_node_data('bndcnd', " + n + ")"), "2i 1i");
  EXPECT_EQ(results("get_node_data('pernod', " + n + ")"), "-3i 1i");
  EXPECT_EQ(results("get_node_data('vpot', " + n + ")"), "0.5f -0.25f 1i");
  // Looks into the node table itself, so that a setter and a getter agreeing on the wrong field
  // would still be noticed.
  EXPECT_EQ(model::db().nod_table.bc[static_cast<std::size_t>(node(1, 1))], 2);
}

// Node (2, 1) lies at 2 x 10 mm and 1 x 10 mm, so the metres of the grid come back as 20 and 10.
// The point (20.4, 9.7) is 0.5 mm away from it and far from its neighbours, which are 10 mm apart.
TEST_F(NodeData, CoordinatesComeInScriptUnitsAndTheLocationFindsTheNearestNode) {
  EXPECT_EQ(results("get_node_data('xy', " + k(node(2, 1)) + ")"), "20f 10f 1i");
  EXPECT_EQ(results("get_node_data('key', 20.4, 9.7)"), k(node(2, 1)) + "i 1i");
  // Asking for validity is no error for an unusable key: a freed slot and a key beyond the table
  // both answer 0, while 'xy' with the key 5000 raises a script error.
  EXPECT_EQ(results("get_node_data('valid', " + k(freed_node()) + ")"), "0i 1i");
  EXPECT_EQ(results("get_node_data('valid', 5000)"), "0i 1i");
  EXPECT_EQ(results("get_node_data('valid', 3)"), "1i 1i");
}

// The diagonal of a cell runs from its lower-left to its upper-right corner, so both triangles of
// cell (0, 0) touch node (0, 0), and no other cell does: two keys. They are floats, yet comparing
// them with integer keys works because Lua compares numbers by value.
TEST_F(NodeData, ElementListsComeAsTablesOfFloats) {
  ok("t, one = get_node_data('elkeys', " + k(node(0, 0)) + ")");
  EXPECT_EQ(eval("#t"), "2");
  EXPECT_EQ(eval("math.type(t[1])"), "float");
  EXPECT_EQ(eval("t[1] == " + k(element(0, 0, 0)) + " and t[2] == " + k(element(0, 0, 1))), "true");
  EXPECT_EQ(eval("math.type(one)"), "integer");
  // A node that belongs to no element: an empty table, and 1.
  const int lone = freed_node() + 1;
  // freed_node() leaves a spare node behind to hold the high-water mark; the test relies on its
  // key being the one after the freed key. That node is valid but no triangle uses it.
  ok("t, one = get_node_data('elkeys', " + k(lone) + ")");
  EXPECT_EQ(eval("#t .. ' ' .. one"), "0 1");
}

// The cases also fix the order of the checks: an unknown name on a freed node reports the node,
// not the name. 'vpot' with a single value passes the general count of 3 or 4 and fails only at
// the pair.
TEST_F(NodeData, FailuresAreScriptErrorsWithTheirTexts) {
  const std::string n = k(node(1, 1)), freed = k(freed_node());
  const ErrorCase cases[] = {
      {"get_node_data('vpot', 0)", "get_node_data(), ndkey has to be greater than 0\n"},
      {"get_node_data('foo', " + n + ")", "get_node_data(),\nunknown node data type to read"},
      {"get_node_data('foo', " + freed + ")", "get_node_data(),\nno valid node selected"},
      {"get_node_data('xy', 5000)",
       "get_node_data(),\nno valid node selected, key is out of range"},
      {"get_node_data('xy')", "get_node_data(), wrong number of arguments\n"},
      {"get_node_data('key', 1e6, 1e6)", "get_node_data(), node could not be found at location\n"},
      {"set_node_data('vpot', " + n + ", 1)", "set_node_data(),\nwrong number of arguments"},
      {"set_node_data('xy', " + n + ", 1)", "set_node_data(),\nunknown node data type to set"},
      {"set_node_data('bndcnd', " + freed + ", 1)", "set_node_data(),\nno valid node selected"},
      {"set_node_data('bndcnd', " + n + ")", "set_node_data(), number of arguments have to be 3 or 4"},
      {"set_node_data('bndcnd', " + n + ", 1, 2, 3)", "set_node_data(), number of arguments have to be 3 or 4"},
  };
  // Texts are compared whole. error() cuts the log at the first line break followed by seven
  // blanks, so a break inside a message or at its end belongs to the expected text.
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

// The count is read before the name: a call without arguments is the command's wrong count,
// not the runtime's complaint about a missing text.
TEST_F(NodeData, GetDataCommandsWithoutArgumentsFailWithTheirWrongCount) {
  for (const char* command :
       {"get_node_data", "get_elem_data", "get_spel_data", "get_sreg_data", "get_wdg_data"}) {
    // error() takes the last "ERROR: " in the log, so messages left by earlier rounds of the loop
    // would not be picked up.
    EXPECT_EQ(error(std::string(command) + "()"),
              std::string(command) + "(), wrong number of arguments\n");
  }
}

// Only the reluctivity is stored as a pair of fields; permeability is converted on the way in and
// out. Reluctivities 0.5 and 0.25 read as permeabilities 2 and 4, and writing 1000 makes the
// reluctivity 0.001. Column 1 is left of the cut, hence superelement A.
TEST_F(ElemData, WrittenMaterialReadsBackAndPermeabilityIsTheReciprocal) {
  const std::string e = k(element(1, 0, 1));
  ok("set_elem_data('mag', " + e +
     ", 0.9, -0.4)\n"
     "set_elem_data('reluc', " +
     e + ", 0.5, 0.25)\n");
  EXPECT_EQ(results("get_elem_data('mag', " + e + ")"), "0.9f -0.4f 1i");
  EXPECT_EQ(results("get_elem_data('reluc', " + e + ")"), "0.5f 0.25f 1i");
  EXPECT_EQ(results("get_elem_data('perm', " + e + ")"), "2f 4f 1i");
  ok("set_elem_data('perm', " + e + ", 1000, 1000)");
  EXPECT_EQ(results("get_elem_data('reluc', " + e + ")"), "0.001f 0.001f 1i");
  EXPECT_EQ(results("get_elem_data('sekey', " + e + ")"), k(se_a) + "i 1i");
  EXPECT_EQ(results("get_elem_data('type', " + e + ")"), "1i 1i");
}

TEST_F(ElemData, GeometryItemsComeInScriptUnits) {
  const std::string e = k(element(0, 0, 0));  // corners (0,0), (10,0), (10,10) mm
  // Half of a 10 mm x 10 mm cell is 50 mm2; the mean point is ((0 + 10 + 10) / 3, (0 + 0 + 10) /
  // 3).
  EXPECT_EQ(results("get_elem_data('area', " + e + ")"), "50f 1i");
  EXPECT_EQ(results("get_elem_data('xycp', " + e + ")"), "6.66667f 3.33333f 1i");
  ok("v, one = get_elem_data('vertices', " + e + ")");
  // The table is ordered by coordinate, not by corner: v[1] holds the three x values and v[2] the
  // three y values.
  EXPECT_EQ(eval("#v .. ' ' .. #v[1] .. ' ' .. one"), "2 3 1");
  EXPECT_EQ(eval("string.format('%g %g %g / %g %g %g', v[1][1], v[1][2], v[1][3], v[2][1], "
                 "v[2][2], v[2][3])"),
            "0 10 10 / 0 0 10");
  // With the shrink factor 0.5 the corners lie halfway to the element's mean point.
  grf::view().draw_param.shrink = 0.5f;
  // The first corner (0, 0) moves half of the way to (6.667, 3.333), which gives (3.333, 1.667).
  // The drawing setting thus changes what the script reads.
  ok("v = get_elem_data('vertices', " + e + ")");
  EXPECT_EQ(eval("string.format('%.4g %.4g', v[1][1], v[2][1])"), "3.333 1.667");
  // A Lua table prints as "table: " and an address that differs from run to run, so just the first
  // five letters are compared.
  EXPECT_EQ(results("get_elem_data('ndkeys', " + e + ")").substr(0, 5), "table");
}

// In cartesian coordinates Bx is dA/dy and By is -dA/dx, so A = 0.5 y gives (0.5, 0) in every
// element. Cell (2, 1) belongs to superelement B, and its element reports the current density
// written to that superelement.
TEST_F(ElemData, FluxDensityAndCurrentDensityOfTheSolution) {
  evals::test::set_potential([](double, double y) { return 0.5 * y; });  // Bx = 0.5 T
  const std::string e = k(element(2, 1, 0));
  EXPECT_EQ(results("get_elem_data('induc', " + e + ")"), "0.5f 0f 1i");
  ok("set_spel_data('curd', " + k(se_b) + ", 5, 0)");
  EXPECT_EQ(results("get_elem_data('curd', " + e + ")"), "5f 0f 1i");
}

TEST_F(ElemData, StoredMultiPositionFluxDensityByMoveAndLoadStep) {
  ProgramState& s = state();
  const int e = element(0, 0, 0);
  // The count is that of the steps between positions: 2 means three stored positions, numbered 1
  // to 3 by the script but 0 to 2 in the table. The angles are in radians and read as 0, 90 and
  // 180 degrees.
  s.calc.loss_lists->loss_pos_count = 2;
  s.calc.loss_lists->loss_pos_table[0] = 0.0f;
  s.calc.loss_lists->loss_pos_table[1] = 1.5707964f;
  s.calc.loss_lists->loss_pos_table[2] = 3.1415927f;
  calc::LossArrays& a = *s.calc.loss_arrays;
  // The indices are element, move step, a dimension of size 1 and load step. Values are integers
  // in thousandths of a tesla, so 1234 reads as 1.234 and -500 as -0.5.
  a.el_fe_induction_1.allocate(model::db().ele_table.hwm, 3, 1, 3);
  a.el_fe_induction_2.allocate(model::db().ele_table.hwm, 3, 1, 3);
  a.el_fe_induction_1.at(e, 2, 1, 1) = 1234;
  a.el_fe_induction_2.at(e, 2, 1, 1) = -500;
  a.el_fe_induction_1.at(e, 3, 1, 2) = 100;
  // The number of arguments decides their meaning: key and move step here, then key, move step and
  // load step, then x, y, move step and load step. An omitted load step is 1. The point (5, 2)
  // lies below the diagonal of cell (0, 0) and so finds the same element.
  EXPECT_EQ(results("get_elem_data('induc(x)', " + k(e) + ", 2)"), "1.234f -0.5f 90f 1i");
  EXPECT_EQ(results("get_elem_data('induc(x)', " + k(e) + ", 3, 2)"), "0.1f 0f 180f 1i");
  EXPECT_EQ(results("get_elem_data('induc(x)', 5, 2, 2, 1)"), "1.234f -0.5f 90f 1i");
  // 'induc()' returns all positions at once as three lists: both components and the position. Its
  // optional last argument is the load step, which is why a 4 there is reported as a load step out
  // of range.
  ok("t, one = get_elem_data('induc()', " + k(e) + ")");
  EXPECT_EQ(eval("string.format('%d %d %.4g %.4g %.4g %d', #t, #t[1], t[1][2], t[2][2], t[3][3], "
                 "one)"),
            "3 3 1.234 -0.5 180 1");
  // A step the run did not store says which step it is.
  const ErrorCase cases[] = {
      {"get_elem_data('induc(x)', " + k(e) + ", 4)",
       "get_elem_data(),\ndata access failed, move step or time step out of range"},
      {"get_elem_data('induc(x)', " + k(e) + ", 2, 4)",
       "get_elem_data(),\ndata access failed, load step out of range"},
      {"get_elem_data('induc()', " + k(e) + ", 4)",
       "get_elem_data(),\ndata access failed, load step out of range"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
  // A linear movement gives the position in script units.
  s.calc.multi_ctrl->linear_flag = 1;
  s.calc.loss_lists->loss_pos_table[1] = 0.02f;
  // The position 0.02 is now metres and reads as 20 mm; the flux density is untouched.
  EXPECT_EQ(results("get_elem_data('induc(x)', " + k(e) + ", 2)"), "1.234f -0.5f 20f 1i");
}

TEST_F(ElemData, FailuresAreScriptErrorsWithTheirTexts) {
  const std::string e = k(element(0, 0, 0));
  // No positions are stored, so valid steps must fail with the missing run as the reason.
  state().calc.loss_lists->loss_pos_count = 0;
  // Step numbers below 1 are refused before the stored run is looked at, as the cases with 0 show.
  // For 'perm' the range of the first value is checked before the number of values: a lone 0 is
  // too small, a lone 5 lacks its partner.
  const ErrorCase cases[] = {
      {"get_elem_data('mag', 0)", "get_elem_data(), elkey has to be greater than 0\n"},
      {"get_elem_data('mag')", "get_elem_data(), wrong number of arguments\n"},
      {"get_elem_data('mag', 500, 500)",
       "get_elem_data(), element could not be found at location\n"},
      {"get_elem_data('mag', 100)",
       "get_elem_data(),\nno valid element selected, key is out of range"},
      {"get_elem_data('foo', " + e + ")", "get_elem_data(),\nunknown element data type to read"},
      {"get_elem_data('foo(x)', " + e + ", 1)",
       "get_elem_data(),\nunknown element data type to read"},
      {"get_elem_data('induc(x)', " + e + ", 0)",
       "get_elem_data(), mstep (move step) has to be greater than 0\n"},
      {"get_elem_data('induc(x)', " + e + ", 1, 0)",
       "get_elem_data(), lstep (load step) has to be greater than 0\n"},
      // No run stored: that is the reason, for one step and for all of them.
      {"get_elem_data('induc(x)', " + e + ", 1)",
       "get_elem_data(),\ndata access failed, no move steps stored, run a multi-position "
       "calculation first"},
      {"get_elem_data('induc()', " + e + ")",
       "get_elem_data(),\ndata access failed, no move steps stored, run a multi-position "
       "calculation first"},
      {"set_elem_data('perm', " + e + ", 0)",
       "set_elem_data(),\npermeability have to be greater than 1e-6"},
      {"set_elem_data('perm', " + e + ", 5)",
       "set_elem_data(),\ntwo permeability values are expected"},
      {"set_elem_data('mag', " + e + ", 1)",
       "set_elem_data(),\ntwo magnetisation values are expected"},
      {"set_elem_data('reluc', " + e + ", 1)",
       "set_elem_data(),\ntwo reluctivity values are expected"},
      {"set_elem_data('type', " + e + ", 1, 1)",
       "set_elem_data(),\nunknown element data type to set"},
      {"set_elem_data('mag', 100, 1, 1)", "set_elem_data(),\nno valid element selected"},
      {"set_elem_data('mag', " + e + ")", "set_elem_data(), number of arguments have to be 3 or 4"},
  };
  for (const ErrorCase& c : cases) EXPECT_EQ(error(c.code), c.message) << c.code;
}

}  // namespace
}  // namespace quelm::qsl::test
