#include "app/main_routine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "app/exit_roads.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/control_state.h"
#include "base/startup_state.h"
#include "calc/multi/loss_arrays.h"
#include "io/files/file_dirs.h"
#include "io/files/model_file_state.h"
#include "model/draw/dxf_capture.h"
#include "model/draw/dxf_entities.h"
#include "model/chains/ndchn_state.h"
#include "model/db/model_db.h"
#include "model/db_test_helpers.h"
#include "msk/mask_library.h"
#include "store/modelfile/model_file.h"
#include "store/modelfile/model_open.h"
#include "store/modelfile/model_save.h"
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


// A model file of an earlier release (its parameter file of layout 739) whose polar magnet holds
// its radial magnetisation in the first component, as those releases stored it: opened from the
// input file menu, the program offers to convert it, and Yes turns it into the cartesian
// components with the polar mark (a negative first reluctivity).
TEST(OpenedModel, AnOldPolarMagnetModelIsOfferedForConversion) {
  test::ScratchDir dir;
  dir.enter();
  msk::msk_set_mode(msk::kRunBatch);
  std::string path;
  int status = -1;
  store::create_new_model("old", "Old magnets", path, status, store::NewModelRoad::kScript);
  ASSERT_EQ(status, 0);
  control().coord_system = kCoordPolar;
  // Two magnet elements, centred at 90 and at 0 degrees.
  const int se = model::test::add_se();
  for (float turn : {0.0f, -1.0f}) {
    auto node = [&](float x, float y) {
      return turn == 0.0f ? model::test::add_node(x, y) : model::test::add_node(y, -x);
    };
    model::test::add_element(1, se, {node(-0.01f, 0.095f), node(0.01f, 0.095f), node(0.0f, 0.11f)},
                             1.2f, 1.1f, 0.0f);
  }
  std::string name;
  int open = 1;
  store::file_fem_save(name, open, store::kSaveClose);
  // The database alone, and the layout number of that release in the parameter file.
  ASSERT_EQ(store::write_model_file_old_version("old.I7"), store::kModelFileOk);
  std::string params = test::read_file("old.A7");
  ASSERT_GT(params.size(), 8u);
  const std::int32_t layout = 739;
  params.replace(4, 4, reinterpret_cast<const char*>(&layout), 4);
  test::write_file("old.A7", params);

  // SELINP; SELFIL with the directories as proposed and the name; Yes (space, RETURN) to the
  // question; then EXIT and Yes to the save.
  const test::RunResult r = test::run_quelm(
      {}, dir.path().string(),
      "\r" "\x1b[B\x1b[B\r" "\r\r" "old\r" " \r" "\x1b[A\x1b[A\r" "\r");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("This may be an old PM-Model(Polar)"), std::string::npos);

  state().io.model_file->data_layout_no = io::kDataLayoutNo;
  ASSERT_EQ(store::read_model_file("old.I7", io::kFileFormBinary), store::kModelFileOk);
  // The radial magnetisation of 1.1 T at 90 degrees and at 0 degrees.
  const float expected[2][2] = {{0.0f, 1.1f}, {1.1f, 0.0f}};
  int key = 0;
  for (const auto& m : expected) {
    int type = 0, owner = 0;
    float nu1 = 0, nu2 = 0, m1 = 0, m2 = 0;
    model::read_ele(key == 0 ? 0 : 1, key, type, owner, nu1, nu2, m1, m2);
    ASSERT_GT(key, 0);
    EXPECT_NEAR(m1, m[0], 1e-5) << key;
    EXPECT_NEAR(m2, m[1], 1e-5) << key;
    EXPECT_FLOAT_EQ(nu1, -1.2f) << key;
  }
}

}  // namespace
}  // namespace quelm
