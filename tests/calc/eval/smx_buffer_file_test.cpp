// The SM winding-matrix buffer file: the writer against the gfortran reference, write, read
// and write again giving the same bytes, and damaged files refused with nothing changed.
#include "calc/eval/smx_buffer_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_state.h"
#include "calc/eval/smx_matrix.h"
#include "io/files/file_units.h"
#include "model/windings/winding_branches.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace smx_buffer_file_test {
namespace {

std::string reference(const std::string& name) {
  return quelm::test::read_file(quelm::test::fixture("results/" + name));
}

// The head travels as an argument, but the sub-windings, the matrix and the links pass through the
// global smx() and winding_branches(). The fixture itself resets neither, so a test starts from
// whatever state it has set up or read.
class SmxBufferFile : public ::testing::Test {
 protected:
  // Writes the global tables together with `head` and returns the bytes of the file, read back
  // only after the unit is closed.
  std::string save(const SmxFileHead& head, const std::string& name = "out.SMX") {
    int unit = 0;
    io::file_open(dir.file(name), io::kFormText, io::kModeNew, unit);
    save_smxbuf(unit, head);
    std::string kept;
    io::file_close(unit, kept, 1, io::kModeNew);
    return quelm::test::read_file(dir.file(name));
  }
  // Puts `text` into in.SMX, replacing that of an earlier call, and reads it into the global
  // tables and `head`. The unit is closed before the status is returned, so a refused file leaves
  // no unit open.
  int restore(const std::string& text, SmxFileHead& head, std::string& message) {
    quelm::test::write_file(dir.file("in.SMX"), text);
    int unit = 0;
    io::file_open(dir.file("in.SMX"), io::kFormText, io::kModeOld, unit);
    const int status = rest_smxbuf(unit, head, message);
    std::string kept;
    io::file_close(unit, kept, 1, io::kModeOld);
    return status;
  }
  quelm::test::ScratchDir dir;
};

// The state five.SMX describes, set up by hand.
SmxFileHead five_by_hand() {
  // The table is emptied first because the rows are appended below: a second call would otherwise
  // leave ten rows instead of five.
  SmxState& m = smx();
  m.table.clear();
  // The keys differ from the row numbers on purpose of the layout: the matrix indices and the
  // links below count rows 1 to 5, not keys 11 to 14 and 3.
  const int keys[] = {11, 12, 13, 14, 3}, kinds[] = {6, 6, 6, 6, 7}, first[] = {1, 2, 1, 2, 1};
  const char* names[] = {"SA    ", "SB    ", "SC    ", "SD    ", "A1    "};
  for (int i = 0; i < 5; ++i) {
    SmxSubWinding s;
    s.key = keys[i];
    s.kind = kinds[i];
    s.name = names[i];
    // The fifth row belongs to both SM windings, the others to one, with 0 for no second winding.
    // This has to agree with the links below, where row 5 ends both chains.
    s.sm_windings = {first[i], i == 4 ? 2 : 0};
    m.table.push_back(s);
  }
  // Only the half with j >= i is set, as at(i, j) and at(j, i) are one value. Each value tells its
  // place and odd columns are negative: (2, 3) gives -23e-6, (2, 4) gives 24e-6.
  for (int i = 1; i <= 5; ++i)
    for (int j = i; j <= 5; ++j) m.at(i, j) = 1.0e-6f * static_cast<float>(10 * i + j) * (j % 2 ? -1.0f : 1.0f);
  model::WindingBranches& wb = model::winding_branches();
  wb.wn_table = {2, 2, 2};
  wb.wn_sw_pool = {6, 6, 6};
  wb.records[1] = {1, "Phase U             ", 10.0f, 2, 1};
  wb.records[2] = {1, "Field               ", 100.0f, 4, 4};
  // Each cell holds a row number, a direction and the next cell; a negative next cell ends the
  // chain with the key of its winding. Winding 2 starts at cell 4 and runs 4, 5, 6, which gives
  // rows 2, 4, 5 with directions 1, -1, 1.
  const model::WnCell cells[] = {{1, 1, 2}, {3, -1, 3}, {5, 1, -1}, {2, 1, 5}, {4, -1, 6}, {5, 1, -2}};
  // Cells are numbered from 1, so cells[0] stays out of the chains.
  for (int l = 0; l < 6; ++l) wb.cells[static_cast<std::size_t>(l + 1)] = cells[l];
  SmxFileHead head;
  head.file_name = "five";
  head.title = "SM Matrix";
  head.nsslot = 2;
  head.nlayer = 2;
  // The three counts add up to the five rows of the table: 2 + 2 + 1.
  head.counts = {2, 2, 1};
  return head;
}

// The symmetric matrix is stored as one half with its diagonal, 5 * 6 / 2 = 15 values, four to a
// line: 4 + 4 + 4 + 3.
TEST_F(SmxBufferFile, FiveSubWindingsGiveFifteenValuesOnFourLines) {
  const std::string text = save(five_by_hand());
  EXPECT_EQ(quelm::test::file_difference(text, reference("five.SMX")), "");
}

TEST_F(SmxBufferFile, WriteReadWriteGivesTheSameBytes) {
  // The order matters: empty.SMX has to come last, since the checks after the loop look at what
  // its reading leaves of five.SMX.
  for (const char* name : {"five.SMX", "empty.SMX"}) {
    SmxFileHead head;
    std::string message;
    ASSERT_EQ(restore(reference(name), head, message), 0) << name << message;
    const std::string once = save(head, "once.SMX");
    EXPECT_EQ(quelm::test::file_difference(once, reference(name)), "") << name;
    SmxFileHead again;
    ASSERT_EQ(restore(once, again, message), 0) << message;
    EXPECT_EQ(save(again, "twice.SMX"), once) << name;
  }
  // What five.SMX held is still there when empty.SMX was read after it: names, colours and
  // turns above the new highest key stay, flags and heads are cleared.
  const model::WindingBranches& wb = model::winding_branches();
  EXPECT_EQ(wb.wn_table.count, 0);
  EXPECT_EQ(wb.records[1].flag, 0);
  EXPECT_EQ(wb.records[1].head, 0);
  EXPECT_EQ(wb.records[2].colour, 4);
  EXPECT_EQ(wb.cells[3].number, 0);
  EXPECT_TRUE(smx().table.empty());
}

TEST_F(SmxBufferFile, TheReadFileFillsTheTablesAndTheHead) {
  SmxFileHead head;
  std::string message;
  ASSERT_EQ(restore(reference("five.SMX"), head, message), 0) << message;
  EXPECT_EQ(head.file_name, "five");
  EXPECT_EQ(head.nsslot, 2);
  EXPECT_EQ(head.counts, (std::array<int, 3>{2, 2, 1}));
  ASSERT_EQ(smx().table.size(), 5u);
  // The name keeps its blanks up to six characters, which the byte comparison of a rewritten file
  // relies on.
  EXPECT_EQ(smx().table[4].name, "A1    ");
  EXPECT_EQ(smx().table[4].sm_windings, (std::array<std::int32_t, 2>{1, 2}));
  EXPECT_FLOAT_EQ(smx().at(2, 3), -23.0e-6f);
  EXPECT_FLOAT_EQ(smx().at(3, 2), -23.0e-6f) << "the matrix is symmetric";
  std::vector<std::int32_t> numbers, directions;
  // Follows the chain of winding 2 through the cells, so a wrong head or next cell shows up here
  // as a wrong list.
  EXPECT_EQ(model::read_wn_sw_list(model::kByKey, 2, numbers, directions), 3);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{2, 4, 5}));
  EXPECT_EQ(directions, (std::vector<std::int32_t>{1, -1, 1}));
}

// Each damage of five.SMX: the line to change (1-based; 0 cuts the file after `cut` lines)
// and its new text.
TEST_F(SmxBufferFile, DamagedFilesAreRefusedWithNothingChanged) {
  const std::string good = reference("five.SMX");
  std::vector<std::string> lines;
  // Splits at each newline and drops it; the newline is put back when the damaged text is built.
  for (std::size_t p = 0, q; (q = good.find('\n', p)) != std::string::npos; p = q + 1)
    lines.push_back(good.substr(p, q - p));
  struct Case {
    const char* what;
    int line;
    std::string text;
    int cut = 0;
  };
  const std::string pad(40, ' ');
  const std::vector<Case> cases = {
      {"short in the head", 0, "", 9},
      {"short in the matrix", 0, "", 21},
      {"short in the links", 0, "", 33},
      {"counts above 500", 8, " Num. of sub-windings: 1st stator layer:       300", 0},
      {"a count that is no number", 9, " Num. of sub-windings: 2nd stator layer:       abc", 0},
      {"a negative count", 10, " Number of sub-windings: others        :        -1", 0},
      {"an SM-winding key beyond the table", 13, "        11         6              SA           700         0", 0},
      {"more SM windings than the table holds", 28, "         2         6         2         6       501         6", 0},
      {"more links than the pool holds", 28, "         2         6         2         6         2       501", 0},
      {"a link to no sub-winding", 31, "         9         1         2", 0},
      {"a link direction of 2", 32, "         3         2         3", 0},
      {"a link beyond the pool", 33, "         5         1        99", 0},
      {"a flag of 3", 29, "    3         1         2     10.00     Phase U             ", 0},
      {"a matrix value that is not finite", 22,
       "  -0.1500000E-04             NaN  -0.2300000E-04   0.2400000E-04", 0},
      {"turns that are not finite", 30, "    1         4         4      -Inf     Field               ",
       0},
  };
  for (const Case& c : cases) {
    five_by_hand();
    // The state is made unlike the file, two rows instead of five and 42 instead of -11e-6 at (1,
    // 1), so that a table or matrix taken over before the refusal is noticed.
    smx().table.resize(2);
    smx().at(1, 1) = 42.0f;
    const SmxState before_table = smx();
    const model::WindingBranches before_branches = model::winding_branches();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // `i` counts from 0, so exactly `cut` lines are kept. In the cut cases `line` is 0 and
      // matches no line below.
      if (c.cut != 0 && static_cast<int>(i) >= c.cut) break;
      text += (static_cast<int>(i) + 1 == c.line ? c.text : lines[i]) + "\n";
    }
    SmxFileHead head;
    head.file_name = "kept";
    std::string message;
    EXPECT_NE(restore(text, head, message), 0) << c.what;
    EXPECT_NE(message.find("damaged"), std::string::npos) << c.what;
    EXPECT_EQ(head.file_name, "kept") << c.what;
    EXPECT_TRUE(smx().table.size() == before_table.table.size() && smx().matrix == before_table.matrix)
        << c.what;
    EXPECT_TRUE(model::winding_branches() == before_branches) << c.what;
    // One case checks the whole message, with the number of the damaged line and the path. The
    // std::string makes this a comparison of text, not of pointers.
    if (c.what == std::string("a matrix value that is not finite")) {
      EXPECT_EQ(message, " The SM matrix file is damaged: a number that is not finite (line 22 of " +
                             dir.file("in.SMX") + ")");
    }
  }
}

// Each count fits a 32-bit integer, but 1111111111 + 1111111111 = 2222222222 is above 2147483647.
// A sum that wrapped to a negative number would slip under the limit of 500.
TEST_F(SmxBufferFile, CountsWhoseSumPassesTheIntegersAreRefused) {
  std::string text = reference("five.SMX");
  for (const char* layer : {"1st", "2nd"}) {
    const std::string line = std::string(" Num. of sub-windings: ") + layer + " stator layer:";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    // The count fills a field of ten characters after the colon, so ten digits replace it without
    // moving the rest of the line.
    text.replace(at + line.size(), 10, "1111111111");
  }
  SmxFileHead head;
  std::string message;
  EXPECT_NE(restore(text, head, message), 0);
  EXPECT_NE(message.find("more than 500 sub-windings"), std::string::npos) << message;
}

}  // namespace
}  // namespace smx_buffer_file_test
}  // namespace quelm::calc
