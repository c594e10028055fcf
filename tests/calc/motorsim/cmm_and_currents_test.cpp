// The phase angles written into the commutator current file, and the winding currents of the
// motor simulations on their own source columns.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/machine_param.h"
#include "base/program_state.h"
#include "calc/losses/loss_state.h"
#include "calc/multirun/source_excitation.h"
#include "calc/pmchar/corect_cmm_file.h"
#include "model/db/model_db.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace cmm_and_currents_test {

// The winding table of a run of three armature windings and two series windings.
void table_of_three() {
  MultiWdgTab& t = *state().calc.multi_wdg;
  const std::array<int, 5> keys = {7, -8, 9, 11, 12};
  const std::array<float, 3> phases = {12.5f, 132.5f, 252.5f};
  // The first three keys are armature windings and pair with `phases` by index. Keys 11 and 12, at
  // indices 3 and 4, are the series windings and get no phase. The sign of -8 is part of the test
  // data: it has to reach the file.
  for (std::size_t i = 0; i < keys.size(); ++i) t.keys[i] = keys[i];
  for (std::size_t i = 0; i < phases.size(); ++i) t.phases[i] = phases[i];
  MachineParam& mp = *state().base.machine;
  mp.move_period = 360.0f;
  mp.skew_angle = 2.5f;
  mp.nskew = 4;
}

// Counts line ends, so text after the last newline would not count as a line.
int lines_of(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

TEST(CorectCmmFile, ThreeWindingsGiveTenLinesWithTheTablesKeysAndAngles) {
  quelm::test::ScratchDir dir;
  table_of_three();
  const std::string path = dir.file("a.cmm");
  // The first file stops after seven lines, the second also carries a series count and the keys 11
  // and 12. Both must come out as ten lines, ending with the skew steps, because this test does
  // not set `extra_count`.
  for (const char* user : {"3\n1\n2\n3\n360\n0\n0\n", "3\n1\n2\n3\n360\n0\n0\n2\n11\n12\n"}) {
    quelm::test::write_file(path, user);
    std::string text;
    EXPECT_EQ(corect_cmm_file(path, text, 60), 0);
    // The status text is filled with blanks to the requested 60 characters. The 38 is the length
    // of `kCmmAdjustedText`, which leaves 22 blanks; a change of that text needs a change here.
    EXPECT_EQ(text, std::string(kCmmAdjustedText) + std::string(60 - 38, ' '));
    const std::string got = quelm::test::read_file(path);
    EXPECT_EQ(lines_of(got), 10) << got;
    for (const char* value : {" 7\n", " -8\n", " 9\n", "12.5", "132.5", "252.5", "360.", "2.5"})
      EXPECT_NE(got.find(value), std::string::npos) << value << "\n" << got;
  }
}

TEST(CorectCmmFile, TheSeriesWindingsAreWrittenAgainAfterTheSkewSteps) {
  quelm::test::ScratchDir dir;
  table_of_three();
  // This count, not the user's file alone, brings the series block back: ten lines plus one for
  // the count 2 and two for the keys make 13.
  loss_state().shape_setup.extra_count = 2;
  const std::string path = dir.file("b.cmm");
  quelm::test::write_file(path, "3\n1\n2\n3\n360\n0\n0\n2\n11\n12\n");
  std::string text;
  ASSERT_EQ(corect_cmm_file(path, text, 60), 0);
  const std::string got = quelm::test::read_file(path);
  EXPECT_EQ(lines_of(got), 13) << got;
  // The last four lines: skew steps, the series windings' count and keys.
  std::vector<std::string> lines;
  for (std::size_t p = 0, q; (q = got.find('\n', p)) != std::string::npos; p = q + 1)
    lines.push_back(got.substr(p, q - p));
  // The loop below reads `lines[9]` to `lines[12]`, so a shorter file has to end the test here.
  ASSERT_EQ(lines.size(), 13u);
  const std::array<int, 4> tail = {4, 2, 11, 12};
  for (std::size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(std::stoi(lines[9 + i]), tail[i]) << got;
}

TEST(CorectCmmFile, AnUnreadableOrTooLargeCountLeavesTheFileAlone) {
  quelm::test::ScratchDir dir;
  table_of_three();
  // One count is not a number, the other is above what is accepted. Both return 1, and the file
  // must still hold the user's text byte for byte.
  for (const char* user : {"three\n1\n", "201\n1\n"}) {
    const std::string path = dir.file("c.cmm");
    quelm::test::write_file(path, user);
    std::string text;
    EXPECT_EQ(corect_cmm_file(path, text, 60), 1) << user;
    EXPECT_EQ(quelm::test::read_file(path), user);
    EXPECT_NE(text.find("not adjusted"), std::string::npos) << text;
  }
}

TEST(SetWdgCurrentsAll, TheDefaultFillListsEveryWindingWithZeroCurrent) {
  model::ModelDb& d = model::db();
  d.wb_table.hwm = 5;
  // Slots 2 and 4 stay unused below the mark of 5. The fill must skip them and pack the keys as 1,
  // 3, 5, with a 0 after the last.
  for (int k : {1, 3, 5}) d.wb_table.flag[static_cast<std::size_t>(k)] = 1;
  std::array<std::int32_t, 8> kind{}, key{};
  std::array<float, 8> cur{};
  cur.fill(4.0f);
  // Starts away from zero so that the 0 checked below can only come from the call.
  float scale = 2.0f;
  set_wdg_currents_all(0, kind, key, cur, scale);
  EXPECT_EQ(scale, 0.0f);
  EXPECT_EQ(key[0], 1);
  EXPECT_EQ(key[1], 3);
  EXPECT_EQ(key[2], 5);
  EXPECT_EQ(key[3], 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kind[static_cast<std::size_t>(i)], kSrcWinding);
  // A negative winding key takes the current into the winding record only.
  kind[0] = kSrcWinding;
  // The sign selects the target and the magnitude is the winding: 1.5 times the scale 2 gives 3.0
  // in record 3.
  key[0] = -3;
  cur[0] = 1.5f;
  scale = 2.0f;
  set_wdg_currents_all(1, kind, key, cur, scale);
  EXPECT_FLOAT_EQ(d.wb_table.cur_re[3], 3.0f);
  // A negative count does nothing.
  set_wdg_currents_all(-1, kind, key, cur, scale);
  EXPECT_FLOAT_EQ(d.wb_table.cur_re[3], 3.0f);
}

}  // namespace cmm_and_currents_test
}  // namespace quelm::calc
