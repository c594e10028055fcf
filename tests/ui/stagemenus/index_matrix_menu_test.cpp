// The menu of the matrix of inductances played from input logs on a model of superelements of
// one triangle each (the n-th at x = 10 n mm): the full sequence takes no more regions, a
// replacement from the index after the last appends, a display from the last entry asks
// nothing, and items without a selected file are refused.
#include "ui/stagemenus/index_matrix_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app_view_hooks.h"
#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "grf/grf_directory.h"
#include "grf/view_hooks.h"
#include "model/db_test_helpers.h"
#include "model/draw/grx_file.h"
#include "model/mc_test_helpers.h"
#include "msk/mask_fixture.h"
#include "stage_menu_log.h"

namespace quelm::ui {
namespace index_matrix_menu_test {
namespace {

class Recorded : public MessageSink {
 public:
  Recorded(std::vector<std::string>& texts, std::vector<std::string>& questions)
      : texts_(texts), questions_(questions) {}
  void write_mess(std::string_view text) override { texts_.emplace_back(text); }
  void write_mess_at(int, int, int attribute, std::string_view text) override {
    if (attribute >= 0) texts_.emplace_back(text);
  }
  void choice_dialog(std::string_view question, int, int&) override {
    questions_.emplace_back(question);
  }
  bool unattended_run() override { return false; }

 private:
  std::vector<std::string>& texts_;
  std::vector<std::string>& questions_;
};

class IndexMatrixMenu : public quelm::test::MaskScreen {
 protected:
  void SetUp() override {
    start("MFINDMTX");
    dir.enter();
    app::install_app_view_hooks();
    grf::g_close_library();
    model::open_grx_file(dir.file("mtx.I7"));
    control().coord_system = kCoordCartesian;
    for (int i = 0; i < 3; ++i) se.push_back(model::test::curve_region(0));
    state().base.messages = std::make_unique<Recorded>(messages, questions);
    list.selected = 1;
    list.file_name = dir.file("regions.MTX");
  }
  void TearDown() override {
    model::close_graphics();
    grf::install_view_hooks(nullptr);
  }
  // A point inside the triangle of superelement `n` (0-based).
  static double x_of(int key) { return 0.01 * key + 0.003; }
  void fill(int n) {
    for (int i = 0; i < n; ++i) list.regions.push_back({se[0], 5, "", 1.0f});
  }
  bool said(const std::string& text) const {
    for (const std::string& m : messages)
      if (m == text) return true;
    return false;
  }

  quelm::test::ScratchDir dir;
  std::vector<int> se;
  std::vector<std::string> messages, questions;
  MtxList list;
};

// A sequence of 250 regions takes no insertion.
TEST_F(IndexMatrixMenu, AFullSequenceTakesNoMoreRegions) {
  fill(250);
  test::StageLog log("MFINDMTX");
  log.menu(kMtxInsert).menu(kMtxReplac).integer("INDEX", 250).stop().menu(kMtxExit);
  log.play(dir, "full.MLO");
  index_matrix_loop(list);
  EXPECT_TRUE(log.all_read());
  EXPECT_EQ(list.regions.size(), 250u) << "the replacement of the last entry was ended at once";
  EXPECT_TRUE(said(" You can not define more 250 regions"));
}

// A full sequence can be defined again from its start.
TEST_F(IndexMatrixMenu, AFullSequenceIsDefinedAgain) {
  fill(250);
  test::StageLog log("MFINDMTX");
  log.menu(kMtxDefine).pick(x_of(se[1]), 0.003).stop().menu(kMtxExit);
  log.play(dir, "again.MLO");
  list.modified = 0;
  index_matrix_loop(list);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(list.regions.size(), 1u);
  EXPECT_EQ(list.regions[0].key, se[1]);
}

// REPLAC from the index after the last appends the regions picked; DISPLA from the last entry
// shows it without a question.
TEST_F(IndexMatrixMenu, ReplaceAfterTheLastAppendsAndDisplayFromTheLastAsksNothing) {
  list.regions.push_back({se[0], 5, "", 1.0f});
  list.regions.push_back({se[1], 5, "", 1.0f});
  test::StageLog log("MFINDMTX");
  log.menu(kMtxReplac).integer("INDEX", 3).pick(x_of(se[2]), 0.003).stop();
  log.menu(kMtxDispla).integer("INDEX", 3).menu(kMtxExit);
  log.play(dir, "append.MLO");
  list.modified = 0;
  index_matrix_loop(list);
  EXPECT_TRUE(log.all_read());
  ASSERT_EQ(list.regions.size(), 3u);
  EXPECT_EQ(list.regions[0].key, se[0]);
  EXPECT_EQ(list.regions[2].key, se[2]);
  EXPECT_EQ(list.regions[2].kind, 5);
  for (const std::string& q : questions) EXPECT_NE(q, "Display next region ? ( No/Yes )");
  EXPECT_NE(screen_row(13).find(std::to_string(se[2])), std::string::npos) << screen_row(13);
}

// Indexes out of range and empty sequences are refused with their messages; without a file
// every item but the file selection and RETURN is refused.
TEST_F(IndexMatrixMenu, RefusalsOfTheMenu) {
  test::StageLog log("MFINDMTX");
  log.menu(kMtxChange).menu(kMtxCalcul).menu(kMtxDispla).menu(kMtxExit);
  log.play(dir, "empty.MLO");
  index_matrix_loop(list);
  EXPECT_TRUE(log.all_read());
  EXPECT_TRUE(said(" Any regions in the structure !! "));
  EXPECT_TRUE(said(" Sequence not defined yet !! "));

  fill(2);
  list.selected = 0;
  test::StageLog refused("MFINDMTX");
  refused.menu(kMtxDefine).menu(kMtxExit);
  refused.play(dir, "nofile.MLO");
  messages.clear();
  index_matrix_loop(list);
  EXPECT_TRUE(refused.all_read());
  EXPECT_TRUE(said("  Select input file first !!"));

  list.selected = 1;
  test::StageLog range("MFINDMTX");
  range.menu(kMtxReplac).integer("INDEX", 4).menu(kMtxExit);
  range.play(dir, "range.MLO");
  messages.clear();
  index_matrix_loop(list);
  EXPECT_TRUE(range.all_read());
  EXPECT_TRUE(said(" Input index out of range !!"));
  EXPECT_EQ(list.regions.size(), 2u);
}

}  // namespace
}  // namespace index_matrix_menu_test
}  // namespace quelm::ui
