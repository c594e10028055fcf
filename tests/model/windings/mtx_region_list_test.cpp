// The region list of the inductance-matrix data file: its file against gfortran's, damaged
// files, and the list edited by picks (append cuts after the cursor, insert, the full list,
// delete with its question).
#include "ui/windings/mtx_regions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/files/file_units.h"
#include "model/windings/mtx_data.h"
#include "model/windings/wdg_at_point.h"
#include "msk/mask_library.h"
#include "ring_model.h"
#include "support/fake_terminal.h"
#include "support/test_support.h"

namespace quelm::ui {
namespace mtx_region_list_test {
namespace {

using model::MtxRegion;

// These values and the title "Stator and rotor" are also the content of the fixture regions.MTX.
// Two tests compare written files with it byte for byte, so a change here needs the same change
// there.
std::vector<MtxRegion> three() {
  return {{3, 7, "phaseA", 24.0f}, {12, 6, "coil12", 10.0f}, {41, 5, "bar", 1.5f}};
}

TEST(MtxFileTest, WrittenAsGfortranWritesItAndReadBack) {
  quelm::test::ScratchDir dir;
  std::string title = "Stator and rotor";
  std::vector<MtxRegion> regions = three();
  int unit = -1;
  io::file_open(dir.file("regions.MTX"), io::kFormText, io::kModeNew, unit);
  ASSERT_EQ(model::manage_mtx_data(model::kMtxWrite, unit, "regions", title, regions), 0);
  // Closed before the comparison, so that the finished file is read.
  io::file_close_keep(unit);
  const std::string text = quelm::test::read_file(dir.file("regions.MTX"));
  EXPECT_EQ(text, quelm::test::read_file(quelm::test::fixture("windings/regions.MTX")));

  // Reads the fixture instead of the file just written: an error shared by writer and reader would
  // otherwise cancel out.
  io::file_open(quelm::test::fixture("windings/regions.MTX"), io::kFormText, io::kModeOld, unit);
  std::string read_title;
  std::vector<MtxRegion> read;
  ASSERT_EQ(model::manage_mtx_data(model::kMtxRead, unit, "", read_title, read), 0);
  io::file_close_keep(unit);
  EXPECT_EQ(read_title, title);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].name, "phaseA");
  EXPECT_EQ(read[2].turns, 1.5f);
}

TEST(MtxFileTest, DamagedFilesLeaveTheListAsItWas) {
  quelm::test::ScratchDir dir;
  const std::string good = quelm::test::read_file(quelm::test::fixture("windings/regions.MTX"));
  // Everything before the count line, so that each case can put its own count behind an intact
  // head.
  const std::string head = good.substr(0, good.find(" Number of regions"));
  // The count 5 is within the limit but is followed by the fixture's three region lines, so the
  // reader runs out at the fourth. The 50 characters end before the count is reached.
  const std::string cases[] = {
      head + " Number of regions :  251\n",        // more than the list holds
      head + " Number of regions :   -1\n",
      head + " Number of regions :    5\n" + good.substr(good.find("  Key")),  // too few lines
      head.substr(0, 50),                                                     // cut short
      head + " Number of regions :    x\n",
  };
  for (const std::string& text : cases) {
    quelm::test::write_file(dir.file("bad.MTX"), text);
    int unit = -1;
    io::file_open(dir.file("bad.MTX"), io::kFormText, io::kModeOld, unit);
    std::string title = "kept";
    std::vector<MtxRegion> regions = {{1, 5, "one", 1.0f}};
    // Asks for any nonzero status; what matters here is that title and list come through
    // unchanged.
    EXPECT_NE(model::manage_mtx_data(model::kMtxRead, unit, "", title, regions), 0);
    io::file_close_keep(unit);
    EXPECT_EQ(title, "kept");
    ASSERT_EQ(regions.size(), 1u);
  }
}

// Gives each test a ring model with one coil side, in slot 0, belonging to winding phA with 12
// turns. A pick at slot(0) therefore finds a winding, while a pick at tooth() finds a bare
// superelement.
class RegionPicks : public testing::Test {
 protected:
  void SetUp() override {
    ring = model::test::build_ring(model::test::RingSpec{});
    // Key 0 asks for a new winding; a key from an earlier call would add the coil side to that
    // winding.
    int wb = 0, status = 0;
    std::string text;
    const auto& l = ring.slot_label[0][0];
    model::def_wdg_se_xy(l.first, l.second, wb, 2, "phA", 12.0f, 1.0f, 0.0f, 1, status, text);
  }
  std::pair<float, float> slot(int s) const { return ring.slot_label[static_cast<std::size_t>(s)][0]; }
  // A point in the tooth before slot 0 (5 degrees; the slot spans 7.5 to 22.5).
  static std::pair<float, float> tooth() { return {0.055f * 0.9961947f, 0.055f * 0.0871557f}; }
  model::test::Ring ring;
};

TEST_F(RegionPicks, AppendCutsTheListAfterTheCursor) {
  MtxList list;
  // Ten entries with the cursor at index 3: the pick takes index 3 and what followed is dropped,
  // which leaves four.
  for (int i = 0; i < 10; ++i) list.regions.push_back({i + 100, 5, "x", 1.0f});
  list.cursor = 3;
  // Starts as a failure, so that the 0 below must come from the call.
  int status = 1;
  const auto [x, y] = slot(0);
  append_mtx_region(x, y, list, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(list.regions.size(), 4u);
  EXPECT_EQ(list.regions[3].kind, 7);  // the winding of the coil side
  EXPECT_EQ(list.regions[3].name, "phA");
  EXPECT_EQ(list.regions[3].turns, 12.0f);
  EXPECT_EQ(list.modified, 1);
  // Set again so that the second pick works at the same index whatever the first one did to the
  // cursor.
  list.cursor = 3;
  testing::internal::CaptureStderr();
  append_mtx_region(1.0f, 1.0f, list, status);  // no region there
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " This region not found !!\n");
  EXPECT_EQ(status, 1);
  // The cut comes even when the pick finds nothing: entry 3 is gone and no new one has taken its
  // place.
  EXPECT_EQ(list.regions.size(), 3u);
}

TEST_F(RegionPicks, InsertUpToTheFullListAndNoFurther) {
  MtxList list;
  // One entry short of the limit of 250, so the first insert still fits and the second does not.
  for (int i = 0; i < 249; ++i) list.regions.push_back({i + 1, 5, "x", 1.0f});
  list.cursor = 0;
  int status = 1;
  const auto [x, y] = tooth();
  // The capture spans both inserts; the message looked for below belongs to the second.
  testing::internal::CaptureStderr();
  insert_mtx_region(x, y, list, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(list.regions.size(), 250u);
  EXPECT_EQ(list.regions[0].kind, 5);  // a superelement without subregion
  // Insertion at cursor 0 moves the former first entry, key 1, to index 1, and the cursor moves on
  // with it. Nothing is cut, unlike when appending.
  EXPECT_EQ(list.regions[1].key, 1);
  EXPECT_EQ(list.cursor, 1);
  insert_mtx_region(x, y, list, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(list.regions.size(), 250u);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("You can not define more THAN 250 regions"), std::string::npos);
}

TEST(MtxSave, ChangedListIsWrittenAndNoted) {
  quelm::test::ScratchDir dir;
  dir.enter();
  MtxList list;
  list.regions = three();
  list.title = "Stator and rotor";
  list.file_name = dir.file("regions.MTX");
  // The modified flag decides: at 0 the call returns without creating the file, at 1 it writes and
  // sets the flag back to 0.
  save_mtx_data(list);  // not changed: nothing written
  EXPECT_FALSE(std::filesystem::exists(list.file_name));
  list.modified = 1;
  save_mtx_data(list);
  EXPECT_EQ(list.modified, 0);
  EXPECT_EQ(quelm::test::read_file(list.file_name),
            quelm::test::read_file(quelm::test::fixture("windings/regions.MTX")));
}

TEST(RegionDelete, QuestionAndTheLastEntry) {
  // The question is answered from this terminal, so the keys have to be typed before each call
  // that asks.
  auto term = quelm::test::install_fake_terminal();
  msk::mskinit("MFBLANK");
  MtxList list;
  list.regions = three();
  int index = 1, answer = 0;
  // Return alone accepts the proposed No; the blank typed before it in the later calls changes the
  // answer to Yes.
  term->type("\r");  // No, as proposed
  del_mtx_region(index, list, answer);
  EXPECT_EQ(list.regions.size(), 3u);
  term->type(" \r");  // Yes
  del_mtx_region(index, list, answer);
  ASSERT_EQ(list.regions.size(), 2u);
  // Entry 1 (key 12) is deleted, key 41 moves up into its place, and the index steps back from 1
  // to 0.
  EXPECT_EQ(list.regions[1].key, 41);
  EXPECT_EQ(index, 0);
  // A list of one entry, to reach the case in which a deletion leaves nothing to select.
  list.regions.resize(1);
  index = 0;
  term->type(" \r");
  del_mtx_region(index, list, answer);
  EXPECT_TRUE(list.regions.empty());
  EXPECT_EQ(answer, 3);  // the deletion loop of the menu ends
}

}  // namespace
}  // namespace mtx_region_list_test
}  // namespace quelm::ui
