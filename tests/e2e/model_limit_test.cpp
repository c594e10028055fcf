// A command that would fill a table of the model is refused before it changes anything, with
// "Model limit reached" naming the table, as a script error with its line.
#include <gtest/gtest.h>

#include <string>

#include "app/exit_roads.h"
#include "base/program_state.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "msk/mask_library.h"
#include "qsl/runtime/model_final_save.h"
#include "store/modelfile/model_open.h"
#include "support/test_support.h"

namespace quelm::test {
namespace {

TEST(ModelLimits, FillingTheNodeTableIsRefusedWithTheScriptLine) {
  ScratchDir dir;
  dir.enter();
  msk::msk_set_mode(msk::kRunBatch);
  std::string path;
  int status = -1;
  store::create_new_model("full", "", path, status, store::NewModelRoad::kScript);
  ASSERT_EQ(status, 0);
  // All but ten nodes of the table, far apart and on no chain.
  for (int i = 0; i < model::kMaxNodes - 10; ++i) {
    int key = 0;
    model::nxt_nkey(key);
    model::writ_nod(key, 0, 0, 0, 0, 1.0f + 0.001f * static_cast<float>(i % 1000),
                    1.0f + 0.001f * static_cast<float>(i / 1000), 0.0f, 0.0f);
  }
  // Saved and closed: a model that this program held open would be refused to the run below.
  ASSERT_EQ(qsl::emergency_save(1), "./full.I7");
  write_file(dir.file("job.qsl"),
             "load_model('full')\nglobal_unit('mm')\nnc_line(0, 0, 10, 0, 5)\n"
             "nc_line(0, 0, 10, 0, 20)\nprint('not reached')\n");
  const RunResult result = run_quelm({"-b", "job.qsl"}, dir.path().string());
  const std::string log = read_file(dir.file("QUELM-QSL.log"));
  EXPECT_NE(result.status, 0);
  EXPECT_NE(log.find("ERROR: nc_line(), Model limit reached: nodes (80000 at most, 79995 in use)\n"
                     "       job.qsl line 4 "),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("not reached"), std::string::npos);
  EXPECT_EQ(log.find("F-ERROR"), std::string::npos) << log;
}

}  // namespace
}  // namespace quelm::test
