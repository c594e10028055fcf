// The region part of the inductance-matrix data file and the check of a region sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/eval/mtx_file.h"
#include "calc/field_models.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "model/windings/mtx_data.h"
#include "support/test_support.h"

namespace quelm::magstat {
namespace {

using model::MtxRegion;

// The expected line is written out blank by blank, so a shift of one column in any field fails the
// test.
TEST(MtxDataFile, RegionLineHoldsKeyKindTextNameAndTurnsInTheirColumns) {
  quelm::test::ScratchDir dir;
  int unit = -1;
  io::file_open(dir.file("a.MTX"), io::kFormText, io::kModeNew, unit);
  ASSERT_GT(unit, 0);
  std::string title = "T";
  // A region is key, kind, name and turns: key 12, kind 6 (subregion), 10 turns.
  std::vector<MtxRegion> regions = {{12, 6, "ROTOR1", 10.0f}};
  EXPECT_EQ(model::manage_mtx_data(model::kMtxWrite, unit, "a", title, regions), 0);
  std::string name = dir.file("a.MTX");
  io::file_close(unit, name, 1, io::kModeNew);
  const std::string text = quelm::test::read_file(dir.file("a.MTX"));
  // Key and kind each fill five columns. The turns have four significant digits, 10.00 here and
  // 2.500 for 2.5, and are followed by four blanks that belong to the line.
  const std::string line = "   12    6 (subregion)                 ROTOR1     10.00    \n";
  // The sizes are unsigned: for a text shorter than the line the subtraction below would wrap
  // round to a huge offset, so the test stops here first.
  ASSERT_GE(text.size(), line.size());
  // With one region in the list its line is the last of the file, so comparing the tail leaves the
  // head out of this test.
  EXPECT_EQ(text.substr(text.size() - line.size()), line);
}

TEST(MtxDataFile, WrittenSequenceReadsBackWithItsTitle) {
  quelm::test::ScratchDir dir;
  std::string title = "Three regions";
  // One region of each kind: 5 is a superelement, 6 a subregion, 7 a winding.
  std::vector<MtxRegion> regions = {{3, 5, "SE3", 1.0f}, {4, 6, "SR4", 2.5f}, {1, 7, "PHU", 36.0f}};
  int unit = -1;
  io::file_open(dir.file("b.MTX"), io::kFormText, io::kModeNew, unit);
  ASSERT_EQ(model::manage_mtx_data(model::kMtxWrite, unit, "b", title, regions), 0);
  // Writing leaves the unit behind the last line; the read below uses the same open unit and must
  // start at the top.
  io::file_rewind(unit);
  // A title other than the written one, so that a read that leaves it alone does not pass.
  std::string read_title = "old";
  std::vector<MtxRegion> read;
  ASSERT_EQ(model::manage_mtx_data(model::kMtxRead, unit, "", read_title, read), 0);
  EXPECT_EQ(read_title, title);
  ASSERT_EQ(read.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].key, regions[i].key);
    EXPECT_EQ(read[i].kind, regions[i].kind);
    EXPECT_EQ(read[i].name, regions[i].name);
    // Exact comparison holds because 1, 2.5 and 36 fit into four significant digits and are exact
    // as floats.
    EXPECT_EQ(read[i].turns, regions[i].turns);
  }
  // Clearing empties the title as well as the list, and leaves the unit to be closed by the test.
  EXPECT_EQ(model::manage_mtx_data(model::kMtxClear, unit, "", read_title, read), 0);
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(read_title.empty());
  std::string name = dir.file("b.MTX");
  io::file_close(unit, name, 1, io::kModeNew);
}

TEST(MtxDataFile, DamagedRegionListsAreRefusedAndTheListKept) {
  // Turns that are not finite would scale a region's test current to no number; a count beyond
  // the list's 250 regions does not fit it.
  quelm::test::ScratchDir dir;
  std::vector<MtxRegion> regions = {{3, 5, "SE3", 1.0f}, {4, 6, "SR4", 2.5f}};
  std::string title = "Two regions";
  int unit = -1;
  io::file_open(dir.file("c.MTX"), io::kFormText, io::kModeNew, unit);
  ASSERT_EQ(model::manage_mtx_data(model::kMtxWrite, unit, "c", title, regions), 0);
  std::string name = dir.file("c.MTX");
  io::file_close(unit, name, 1, io::kModeNew);
  const std::string good = quelm::test::read_file(dir.file("c.MTX"));
  // Searches from the end, where the region lines and the count stand, so that an equal text in
  // the head is not hit. The replacements used below are as long as what they replace (five
  // characters for a number, six for the count with its newline), which keeps the columns in
  // place.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    int status;
  };
  // The first case damages the turns of the second region, so a sound first region must not reach
  // the caller's list either. The count 251 is one above the limit.
  const Case cases[] = {
      {replaced("2.500", "  NaN"), model::kMtxNotFinite},
      {replaced("1.000", "  Inf"), model::kMtxNotFinite},
      {replaced("    2\n", "  251\n"), model::kMtxBadCount},
  };
  for (const Case& c : cases) {
    quelm::test::write_file(dir.file("bad.MTX"), c.text);
    io::file_open(dir.file("bad.MTX"), io::kFormText, io::kModeOld, unit);
    std::string read_title = "kept";
    // A list and title unlike those in the file: a reader that emptied or partly filled them
    // before refusing would be seen below.
    std::vector<MtxRegion> read = {{9, 7, "OLD", 3.0f}};
    EXPECT_EQ(model::manage_mtx_data(model::kMtxRead, unit, "", read_title, read), c.status)
        << c.text;
    EXPECT_EQ(read_title, "kept");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "OLD");
    // The unit is given back in each pass, since the next case writes and opens the same path
    // again.
    io::file_close_keep(unit);
  }
}

// The refusal names the line the list stopped at. A line longer than the bound of every text
// read was named as the line before it ("(line 8 of ...)" for line 9), as if that had lacked
// the region.
TEST(MtxDataFile, TheRefusalNamesTheLineTheListStoppedAt) {
  quelm::test::ScratchDir dir;
  std::vector<MtxRegion> regions = {{3, 5, "SE3", 1.0f}, {4, 6, "SR4", 2.5f}};
  std::string title = "Two regions";
  int unit = -1;
  io::file_open(dir.file("c.MTX"), io::kFormText, io::kModeNew, unit);
  ASSERT_EQ(model::manage_mtx_data(model::kMtxWrite, unit, "c", title, regions), 0);
  std::string name = dir.file("c.MTX");
  io::file_close(unit, name, 1, io::kModeNew);
  const std::string good = quelm::test::read_file(dir.file("c.MTX"));
  // The text with line `n` (from 1) replaced by `by`, the lines after `keep` dropped.
  auto edited = [&](int n, const std::string& by, int keep = 99) {
    std::string text;
    int at = 0;
    for (std::size_t from = 0; from < good.size() && at < keep;) {
      const std::size_t end = good.find('\n', from);
      ++at;
      text += (at == n ? by : good.substr(from, end - from)) + "\n";
      from = end + 1;
    }
    return text;
  };
  const std::string path = dir.file("bad.MTX");
  const std::string beyond = " is longer than 1048576 characters)";
  const std::string words = " The MTX file is damaged: no region list read (line ";
  // 2^20 + 1 = 1048577 blanks, one character above the bound of 1048576 named in the message.
  const std::string overlong((1u << 20) + 1, ' ');
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {edited(5, overlong), words + "5 of " + path + beyond},
      {edited(9, overlong), words + "9 of " + path + beyond},
      {edited(0, "", 8), words + "8 of " + path + ")"},  // cut off before the first region
      // An empty file has no line to name (it was said to stop at "line 0").
      {"", " The MTX file is damaged: no region list read (" + path + " is empty)"},
  };
  for (const Case& c : cases) {
    // The trace shows the message, as the text of a case can be more than a million characters
    // long.
    SCOPED_TRACE(c.message);
    quelm::test::write_file(path, c.text);
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    std::string read_title = "kept";
    std::vector<MtxRegion> read = {{9, 7, "OLD", 3.0f}};
    EXPECT_NE(model::manage_mtx_data(model::kMtxRead, unit, "", read_title, read), 0);
    // The refusal is looked up by unit, so it is asked for while the file is still open on it.
    EXPECT_EQ(model::mtx_read_refusal(unit), c.message);
    EXPECT_EQ(read_title, "kept");
    ASSERT_EQ(read.size(), 1u);
    io::file_close_keep(unit);
  }
}

TEST(MtxRegionCheck, StopsAtTheFirstMissingRegionAndRefreshesWindingsBeforeIt) {
  // Two superelements side by side, split at x = 0.01: the left one is plain, the right one
  // carries the winding.
  const test::Model m = test::grid_model({0.0, 0.01, 0.02}, {0.0, 0.01}, {{1.0f}, {1.0f}},
                                         [](double x, double) { return x < 0.01 ? 0 : 1; });
  const int wb = test::winding({{m.se[1], 1}}, 12.0f);
  // The same winding stands before and after the missing key 77. Its first entry must take the
  // name and turns of the model, its second must keep LATER and 1, which shows that the check went
  // no further than the gap.
  std::vector<MtxRegion> regions = {{wb, 7, "OLD", 1.0f},
                                    {m.se[0], 5, "AIR", 1.0f},
                                    {77, 6, "GONE", 1.0f},
                                    {wb, 7, "LATER", 1.0f}};
  testing::internal::CaptureStderr();
  EXPECT_EQ(calc::check_mtx_regions(regions), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Check sequence of regions - some of them do not exist !!\n");
  EXPECT_EQ(regions[0].name, "W1");
  EXPECT_EQ(regions[0].turns, 12.0f);
  EXPECT_EQ(regions[3].name, "LATER");
  EXPECT_EQ(regions[3].turns, 1.0f);
  // Without the missing key the same two entries pass; an empty sequence passes as well.
  regions.resize(2);
  EXPECT_EQ(calc::check_mtx_regions(regions), 0);
  std::vector<MtxRegion> none;
  EXPECT_EQ(calc::check_mtx_regions(none), 0);
}

TEST(MtxSaveFile, ClosesTheFileUnlessKeptOpenAndLeavesTheModelName) {
  quelm::test::ScratchDir dir;
  // Set to a name that matches neither file, so that a save that took over its file's name as the
  // model name would show.
  state().io.model_file->model_name = "machine";
  std::vector<MtxRegion> regions = {{1, 5, "A", 1.0f}};
  for (bool keep : {false, true}) {
    // Covers both forms of name: one without an extension gets .MTX, one with an extension keeps
    // it.
    std::string name = dir.file(keep ? "kept" : "closed.dat");
    std::string title = "T";
    int unit = 0, open_flag = 0;
    ASSERT_EQ(calc::save_mtx_file(name, unit, open_flag, keep, title, regions), 0);
    EXPECT_EQ(open_flag, keep ? 1 : 0);
    // The unit is 0 again once the file is closed; a nonzero unit goes with open_flag 1.
    EXPECT_EQ(unit != 0, keep);
    EXPECT_EQ(name, dir.file(keep ? "kept.MTX" : "closed.dat"));
    EXPECT_EQ(state().io.model_file->model_name, "machine");
    // Kept open, the file belongs to the caller, who closes it before it is read back. The name
    // has been completed by then, so it leads to the written file.
    if (keep) io::file_close(unit, name, 1, io::kModeNew);
    EXPECT_EQ(quelm::test::read_file(name).substr(0, 40), std::string(40, '-'));
  }
}

TEST(MtxSaveFile, WithoutAFileNameNothingIsWritten) {
  // A name of blanks counts as none. The call returns 1 and must leave name, unit and flag alone;
  // 5 is an arbitrary unit that would show a change.
  std::string name = "  ";
  std::string title;
  std::vector<MtxRegion> regions;
  int unit = 5, open_flag = 0;
  EXPECT_EQ(calc::save_mtx_file(name, unit, open_flag, true, title, regions), 1);
  EXPECT_EQ(name, "  ");
  EXPECT_EQ(unit, 5);
  EXPECT_EQ(open_flag, 0);
}

}  // namespace
}  // namespace quelm::magstat
