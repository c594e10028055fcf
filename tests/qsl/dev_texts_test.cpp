// Texts of the data commands: the console printouts of the access layer, the trace lines of
// the commands by verbosity, and the link-cell items that read a pool cell by number.
#include <gtest/gtest.h>

#include <functional>

#include "dev_model_fixture.h"
#include "qsl/data/dev_access.h"

namespace quelm::qsl::test {
namespace {

using DevTexts = DevModelFixture;

TEST_F(DevTexts, PrintoutsOfANodeAnElementAndASuperelement) {
  // Written straight into the node table so that the printouts have a boundary condition other
  // than 0 to show.
  model::db().nod_table.bc[static_cast<std::size_t>(node(1, 1))] = 1;
  int key = node(1, 1);
  dev_print_node(kAccKey, key, 1, -1);
  dev_print_node(kAccKey, key, 2, 3);
  key = element(0, 0, 0);
  dev_print_elem(kAccKey, key);
  key = se_a;
  dev_print_se(kAccKey, key);
  const std::string n = k(node(1, 1));
  // One search for the joined text: the four printouts must follow each other in call order with
  // nothing between them, so an extra line or a changed space fails the test.
  EXPECT_NE(log().find("# node " + n +
                       ": x=0.01, y=0.01, bc=1, per_nd=0, sv_pntr=0, vp_re=0\n"
                       "# node " +
                       n +
                       ": r=0.0141421, phi=45\u00b0, bc=1, per_nd=0, sv_pntr=0, "
                       "vp_re=0\n"
                       "# element     1: sekey=" +
                       k(se_a) +
                       ", reluc_1=1, reluc_2=1\n"
                       "#                mag_1=0, mag_2=0\n"
                       "# superelement   1: srkey=" +
                       k(sr_1) +
                       ", mcv_typ=0, cond_typ=0, "
                       "vel_sys=0\n"
                       "#                   velo_1=0, velo_2=0, conduc=0, length=1\n"
                       "#                   curd_re=0, curd_im=0\n"),
            std::string::npos)
      << log();
}

TEST_F(DevTexts, TraceLinesFollowTheVerbosity) {
  const std::string n = k(node(1, 1));
  ok("get_node_data('xy', " + n +
     ")\n"
     "set_node_data('bndcnd', " +
     n +
     ", 2)\n"
     "set_spel_data('velo', " +
     k(se_a) +
     ", 1, 2)\n"
     "get_elem_keys('ek')\n"
     "get_elem_key(7, 2)\n"
     "draw_elem(1, 2, 1)\n"
     "draw_wdg(25, 5, 2, 1)\n"
     "set_dev_data('cond_temp', 80, 60)\n"
     "set_sim_data('explicit_mode', 1)\n"
     "clear_fe_results()\n");
  // Texts that would carry a model key stop before it; the two checks after the loop cover key and
  // values for 'bndcnd' and 'velo'. Each text is searched on its own, so their order in the log is
  // not tested.
  const char* lines[] = {
      "Reading data 'xy' from node with key ",
      "Setting data 'bndcnd' of node with key ",
      "Setting data 'velo' of super element with key ",
      "Storing all element keys to variable 'ek'\n",
      "Reading element key at (7,2)\n",
      "Draw element with key 1\n",
      "Draw winding at (25,5)\n",
      "Setting device data 'cond_temp' to 80 and 60\n",
      "Setting simulation data 'explicit_mode' to 1\n",
      "Clear all FE results\n",
  };
  const std::string text = log();
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
  EXPECT_NE(text.find("Setting data 'bndcnd' of node with key " + n + " to 2\n"),
            std::string::npos);
  EXPECT_NE(text.find("of super element with key " + k(se_a) + " to 1 and 2\n"), std::string::npos);
  // Both commands run next left a trace line above, so an unchanged log length shows that the
  // lower verbosity silences them. The assignment must come first in that script.
  const std::size_t before = log().size();
  ok("verbosity = 1\nget_node_data('xy', " + n + ")\nget_elem_keys('ek')\n");
  EXPECT_EQ(log().size(), before);
}

// The same command reads two kinds of number: with the pointer item it takes the key of the owner
// and returns the head cell of its list, with the other two items it takes that cell number.
TEST_F(DevTexts, LinkCellItemsReadThePoolCellNumberedByTheKey) {
  const model::ModelDb& d = model::db();
  struct Case {
    std::string pointer_call;  // the head of the list, used as the cell number below
    std::string command;
    std::string value_item, next_item;
    int first_member;
    // Reads the pool directly, so the expected link does not come from the command under test.
    std::function<int(int)> next_of;  // the next-cell field of a cell
  };
  const int e = element(0, 0, 0);
  const Case cases[] = {
      {"get_elem_data('ndpntr', " + k(e) + ")", "get_elem_data", "ndkey", "nxt_ndpntr", node(0, 0),
       [&](int c) { return d.el_nd_pool.link[static_cast<std::size_t>(c)]; }},
      {"get_spel_data('elpntr', " + k(se_a) + ")", "get_spel_data", "elkey", "nxt_elpntr", e,
       [&](int c) { return d.se_el_pool.link[static_cast<std::size_t>(c)]; }},
      {"get_sreg_data('sepntr', " + k(sr_1) + ")", "get_sreg_data", "sekey", "nxt_sepntr", se_a,
       [&](int c) { return static_cast<int>(d.sr_se_pool.link[static_cast<std::size_t>(c)]); }},
      {"get_wdg_data('srpntr', " + k(wb_1) + ")", "get_wdg_data", "srkey", "nxt_srpntr", sr_1,
       [&](int c) { return static_cast<int>(d.wb_sr_pool.link[static_cast<std::size_t>(c)]); }},
  };
  for (const Case& c : cases) {
    ok("cell = " + c.pointer_call);
    // Kept as text: it is pasted into the next commands and converted to an index only for the
    // pool lookup.
    const std::string cell = eval("cell");
    // The command returns two integers, the value and then 1; a key of 7 would read "7i 1i".
    EXPECT_EQ(results(c.command + "('" + c.value_item + "', " + cell + ")"),
              k(c.first_member) + "i 1i")
        << c.pointer_call;
    EXPECT_EQ(results(c.command + "('" + c.next_item + "', " + cell + ")"),
              k(c.next_of(std::stoi(cell))) + "i 1i")
        << c.pointer_call;
  }
}

}  // namespace
}  // namespace quelm::qsl::test
