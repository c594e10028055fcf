// A bad key in any data command is a script error that names the command and the script line,
// and the model stays as it was. A broken link met by the access layer is the same kind of
// error, not an end of the program.
#include <gtest/gtest.h>

#include <tuple>

#include "dev_model_fixture.h"

namespace quelm::qsl::test {
namespace {

using BadKeys = DevModelFixture;

// The columns the set commands write.
auto model_columns() {
  const model::ModelDb& d = model::db();
  return std::make_tuple(d.nod_table.bc, d.nod_table.per_nd, d.nod_table.vp_re, d.nod_table.vp_im,
                         d.ele_table.mag_1, d.ele_table.mag_2, d.ele_table.reluc_1,
                         d.ele_table.reluc_2, d.se_table.curd_re, d.se_table.curd_im,
                         d.se_table.velo_1, d.se_table.velo_2, d.se_table.vel_sys,
                         d.se_table.conduc, d.se_table.rlength, d.nod_table.cursor);
}

TEST_F(BadKeys, EveryCommandNamesItselfAndTheLineAndChangesNothing) {
  const std::string freed = std::to_string(freed_node());
  const auto before = model_columns();
  const std::string calls[] = {
      "get_node_data('xy', " + freed + ")",
      "set_node_data('vpot', " + freed + ", 1, 2)",
      "get_elem_data('mag', 99)",
      "set_elem_data('mag', 99, 1, 1)",
      "get_spel_data('velo', 99)",
      "set_spel_data('velo', 99, 1, 1)",
      "get_sreg_data('cur', 99)",
      "set_sreg_data('rlength', 99, 1)",
      "get_wdg_data('cur', 99)",
      "draw_elem(99, 2, 1)",
  };
  for (const std::string& call : calls) {
    const std::string command = call.substr(0, call.find('('));
    const std::string message = error("x = 1\n" + call + "\nprint('never')\n");
    EXPECT_EQ(message.rfind(command + "(),\n", 0), 0u) << call << ": " << message;
    EXPECT_EQ(error_line(), "line 2") << call;
    EXPECT_EQ(log().find("never"), std::string::npos);
  }
  EXPECT_TRUE(model_columns() == before);
}

TEST_F(BadKeys, AnInconsistentModelIsAScriptErrorOfTheCommand) {
  // An element whose node list names a node that no longer exists.
  model::EleTable& t = model::db().ele_table;
  const int e = element(0, 0, 0);
  model::DbPool& pool = model::db().el_nd_pool;
  pool.value[static_cast<std::size_t>(t.nd_pntr[static_cast<std::size_t>(e)])] = freed_node();
  EXPECT_EQ(error("v = get_elem_data('vertices', " + std::to_string(e) + ")"),
            "get_elem_data(),\nread_node: no valid node");
  EXPECT_EQ(error("k = get_elem_key(7, 2)"), "get_elem_key(),\nread_node: no valid node");
  // The script runtime carries on: the next command works.
  EXPECT_EQ(results("get_mod_data('num_elem')"), "16i 1i");
}

}  // namespace
}  // namespace quelm::qsl::test
