#include "app/main_routine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "app/exit_roads.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/startup_state.h"
#include "calc/multi/loss_arrays.h"
#include "io/files/file_dirs.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "msk/mask_library.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm {
namespace {

TEST(ScriptArgSearch, TheFirstArgumentWithAScriptEnding) {
  struct Case {
    std::vector<std::string> args;
    const char* found;
  };
  const Case cases[] = {
      {{"quelm", "a.lua", "x.LUA"}, "a.lua"},
      {{"quelm", ".lua", "-run.qsl", "job.QSL"}, "job.QSL"},
      {{"quelm", "my job.qsl"}, "my job.qsl"},
      {{"quelm", "job.qsl.txt", "5"}, ""},
      {{"job.qsl"}, ""},  // the program's own name is not an argument
  };
  for (const Case& c : cases) {
    state().base.startup->arg_list = c.args;
    std::string name = "x";
    EXPECT_EQ(script_arg_search(name), *c.found != '\0') << c.args[1 % c.args.size()];
    EXPECT_EQ(name, c.found);
  }
}

class SaveQuestion : public testing::Test {
 protected:
  void SetUp() override {
    term = test::install_fake_terminal();
    msk::open_mask("MFMENU", 0);
  }
  std::shared_ptr<test::FakeTerminalData> term;
};

TEST_F(SaveQuestion, TheModelNameStandsInTheQuestion) {
  term->type("\r");
  EXPECT_EQ(ask_save_model(1, "./motor.I7"), kAnswerYes) << "Yes is proposed";
  EXPECT_NE(term->output.find("Save file \"./motor.I7\" first?"), std::string::npos);

  std::string long_name = "/" + std::string(50, 'd') + "/m.I7";
  term->type(" \r");
  EXPECT_EQ(ask_save_model(1, long_name), kAnswerCancel);
  EXPECT_NE(
      term->output.find("Save file \"" + long_name.substr(long_name.size() - 43) + "\" first?"),
      std::string::npos);

  term->type("\r");
  EXPECT_EQ(ask_save_model(2, "./motor.I7"), kAnswerCancel) << "Cancel is proposed";
  EXPECT_NE(term->output.find("File \"./motor.I7\" not saved?"), std::string::npos);
}

TEST_F(SaveQuestion, StoredPositionResultsMayBeClearedBeforeASave) {
  model::NodTable& nodes = state().model.db->nod_table;
  nodes.flag[1] = 1;
  nodes.hwm = 1;
  nodes.vp_re[1] = 0.5f;
  state().calc.loss_lists->loss_pos_count = 12;
  int answer = 0;
  term->type("\r");
  ask_clear_results(1, answer);
  EXPECT_EQ(answer, kAnswerNo);
  EXPECT_NE(term->output.find("Clear FE results (enhanced compatibility with prev. versions)?"),
            std::string::npos);
  EXPECT_EQ(state().calc.loss_lists->loss_pos_count, 12) << "No keeps them";

  term->type("\r \r");  // Yes to the save, Yes to the clearing
  EXPECT_EQ(ask_save_model(1, "m.I7"), kAnswerYes);
  EXPECT_EQ(state().calc.loss_lists->loss_pos_count, 0);
  EXPECT_EQ(nodes.vp_re[1], 0.0f);
}

TEST_F(SaveQuestion, ResultsAreOnlyOfferedForClearingInABinaryModelThatHasThem) {
  state().calc.loss_lists->loss_pos_count = 3;
  term->output.clear();
  int answer = 7;
  ask_clear_results(0, answer);
  state().io.file_dir_table->model_file_form = 2;
  ask_clear_results(1, answer);
  state().io.file_dir_table->model_file_form = 1;
  state().calc.loss_lists->loss_pos_count = 0;
  ask_clear_results(1, answer);
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(term->output, "");
}

TEST_F(SaveQuestion, WithoutAConsoleTheAnswerIsNo) {
  msk::msk_set_mode(msk::kRunBatch);
  EXPECT_EQ(ask_save_model(1, "./motor.I7"), kAnswerNo);
}

// After the mesh stage the main menu proposes the subregions only when the open node-chain
// check has passed; after a check that found open chains it proposes the node chains again.
TEST(MeshStage, TheNextItemFollowsTheOpenChainCheck) {
  struct Case {
    int check_flag;
    int item;
  };
  const Case cases[] = {{1, 8}, {0, 4}};
  for (const Case& c : cases) {
    model::ndchn_state().ndchn_check_flag = c.check_flag;
    EXPECT_EQ(item_after_mesh_stage(), c.item) << c.check_flag;
  }
}

TEST(CloseRequest, TheHandlerOnlyRecordsTheRequest) {
  EXPECT_FALSE(close_requested());
  act_on_close_request();  // nothing requested: returns
  exit_on_close(SIGTERM);
  EXPECT_TRUE(close_requested());
  EXPECT_EQ(state().app.exit_roads->close_signal, SIGTERM);
}

TEST(DxfCapture, ACaptureClosedWithoutEntitiesIsACompleteEmptyDrawing) {
  test::ScratchDir dir;
  dir.enter();
  model::dxfconv("drawing");
  EXPECT_EQ(model::dxf_capture().dxf_capture_on, 1);
  model::dxfconv_close();
  EXPECT_EQ(model::dxf_capture().dxf_capture_on, 0);
  EXPECT_EQ(test::read_file("drawing.dxf"), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
}

}  // namespace
}  // namespace quelm
