// The script's queries of a transient model after a run: whatever item they read, of a node,
// an element, a superelement, a subregion or a winding, by key or at a location, they read the
// state the run left (its buffer), while the model in memory is the model as the run found it
// and stays so.
#include <gtest/gtest.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "qsl/dev_model_fixture.h"
#include "store/buffers/ts_work_buffer.h"
#include "store/modelfile/model_file.h"

namespace quelm::qsl::test {
namespace {

using LastRunState = DevModelFixture;

// The small model as a run leaves it: a node's potential, the subregion's and the winding's
// voltage and current and a superelement's conductivity are the run's; then the model is
// given back as the run found it (the fixture's values) and made transient.
TEST_F(LastRunState, EveryQueryReadsTheStateTheRunLeft) {
  model::ModelDb& d = model::db();
  const auto n = static_cast<std::size_t>(node(1, 1));
  const auto r = static_cast<std::size_t>(sr_1);
  const auto w = static_cast<std::size_t>(wb_1);
  const auto s = static_cast<std::size_t>(se_b);
  const std::unique_ptr<model::ModelDb> before = d.clone();
  d.nod_table.vp_re[n] = 0.25f;
  d.nod_table.vp_im[n] = -0.5f;
  d.sr_table.volt_re[r] = 40.0f;
  d.sr_table.volt_im[r] = 30.0f;
  d.wb_table.volt_re[w] = 230.0f;
  d.wb_table.volt_im[w] = -40.0f;
  d.wb_table.cur_re[w] = 12.0f;
  d.wb_table.cur_im[w] = 3.0f;
  d.se_table.conduc[s] = 5e6f;
  const int nodes = d.db_counters[model::NUMND], high = d.nod_table.hwm;
  int added = 0;  // a node the run's mesh has beside the model's
  model::nxt_nkey(added);
  model::writ_nod(added, 0, 0, 0, 0, 0.05f, 0.0f, 0.0f, 0.0f);
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  d.assign(*before);
  control().problem_type = kProblemTransient;

  struct Case {
    std::string query;
    std::string run_state;
  };
  const Case cases[] = {
      {"get_node_data('vpot', " + k(node(1, 1)) + ")", "0.25f -0.5f 1i"},
      {"get_node_data('vpot', 10, 10)", "0.25f -0.5f 1i"},
      // The transient subregion voltage in volts, real (the second word is a bar's field).
      {"get_sreg_data('volt', " + k(sr_1) + ")", "40f 0f 1i"},
      {"get_sreg_data('volt', 5, 5)", "40f 0f 1i"},
      // The transient winding voltage as stored.
      {"get_wdg_data('volt', " + k(wb_1) + ")", "230f -40f 1i"},
      {"get_wdg_data('volt', 5, 5)", "230f -40f 1i"},
      {"get_wdg_data('cur', " + k(wb_1) + ")", "12f 3f 1i"},
      {"get_spel_data('conduc', " + k(se_b) + ")", "5e+06f 1i"},
      // The counts and highest keys that a loop over the records runs to.
      {"get_mod_data('num_nodes')", k(nodes + 1) + "i 1i"},
      {"get_mod_data('node_hidx')", k(std::max(high, added)) + "i 1i"},
      {"get_node_data('xy', " + k(added) + ")", "50f 0f 1i"},
  };
  for (const Case& c : cases) EXPECT_EQ(results(c.query), c.run_state) << c.query;
  // The model in memory is the one the run found (a load puts a database of its own in place:
  // the model is model::db()).
  EXPECT_EQ(model::db().wb_table.volt_re[w], 6.0f);
  EXPECT_EQ(model::db().nod_table.vp_re[n], before->nod_table.vp_re[n]);
  EXPECT_EQ(model::db().se_table.conduc[s], before->se_table.conduc[s]);
  // Before a run and in any other problem the model in memory is what they read.
  control().problem_type = kProblemMagnetostatic;
  EXPECT_EQ(results("get_wdg_data('cur', " + k(wb_1) + ")"), "4f -1f 1i");
}


// A script that asks for items of every element and node after a run loads the run's state
// once; a writer writes the model in memory, and after the next run its state is read.
TEST_F(LastRunState, AScriptLoopLoadsTheStateOnceUntilTheNextRun) {
  const auto s = static_cast<std::size_t>(se_b);
  model::db().se_table.conduc[s] = 5e6f;
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  model::db().se_table.conduc[s] = 0.0f;
  control().problem_type = kProblemTransient;
  const auto loads = [] { return state().store.ts_buffer->read_loads; };
  const auto first = loads();
  ok("n = 0\n"
     "for e = 1, " + k(model::db().ele_table.hwm) + " do\n"
     "  if get_elem_data('valid', e) == 1 then get_elem_data('xycp', e) n = n + 1 end\n"
     "end\n"
     "for k = 1, " + k(model::db().nod_table.hwm) + " do get_node_data('vpot', k) end\n");
  EXPECT_EQ(eval("n"), "16");
  EXPECT_EQ(loads() - first, 1u);
  ok("set_spel_data('conduc', " + k(se_b) + ", 7e6)");
  EXPECT_EQ(model::db().se_table.conduc[s], 7e6f);
  EXPECT_EQ(results("get_spel_data('conduc', " + k(se_b) + ")"), "5e+06f 1i");
  model::db().se_table.conduc[s] = 6e6f;  // the next run's state
  ASSERT_EQ(store::save_wrkbuf_ts(), store::kModelFileOk);
  model::db().se_table.conduc[s] = 7e6f;
  EXPECT_EQ(results("get_spel_data('conduc', " + k(se_b) + ")"), "6e+06f 1i");
  EXPECT_EQ(loads() - first, 2u);
}

}  // namespace
}  // namespace quelm::qsl::test
