/*
 * Checks how a protocol line is laid out and what repeated writes do with the unit number. The
 * fixture runs in a scratch directory, so files go by relative names, and start_model supplies a
 * positive unit that is still open. The first write_protocol call turns that number negative,
 * closed but reserved, and later calls take the negative number to append more lines.
 */
#include "store/modelfile/protocol_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "base/program_state.h"
#include "io/files/file_units.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"
#include "support/test_support.h"

namespace quelm::io {
namespace protocol_file_test {
namespace {

namespace fs = std::filesystem;
using quelm::test::read_file;
using quelm::test::ScratchDir;

class ProtocolFile : public testing::Test {
 protected:
  void SetUp() override { dir.enter(); }
  // The model start: the protocol file created new on a pool unit, left open.
  std::int32_t start_model(const std::string& name) {
    int unit = 0;
    file_open(name, kFormText, kModeNew, unit);
    return unit;
  }
  ScratchDir dir;
};

TEST(ProtocolLine, TextInEightyColumnsThenTheTimeOfDay) {
  struct Case {
    std::string text;
    int h, m, s;
    std::string line;
  } cases[] = {
      {"FILE_OPEN ok", 9, 5, 7, std::string("FILE_OPEN ok") + std::string(68, ' ') + "   9: 5. 7"},
      {"x", 23, 59, 59, "x" + std::string(79, ' ') + "  23:59.59"},
      {std::string(85, 'a'), 0, 0, 0, std::string(80, 'a') + "   0: 0. 0"},
      {"", 12, 0, 30, std::string(80, ' ') + "  12: 0.30"},
  };
  for (const Case& c : cases) {
    std::string line = store::protocol_line(c.text, c.h, c.m, c.s);
    EXPECT_EQ(line, c.line);
    // The time adds ten columns to the 80 of text: 85 letters lose their last five, and an empty
    // text still gives 90. The line end is not included.
    EXPECT_EQ(line.size(), 90u);
  }
}

TEST_F(ProtocolFile, LinesFollowTheCallsAndTheUnitStaysReserved) {
  std::int32_t unit = start_model("motor.PROT");
  ASSERT_GE(unit, 60);
  const std::int32_t assigned = unit;
  store::write_protocol(unit, "motor.PROT", "first step");
  EXPECT_EQ(unit, -assigned);
  EXPECT_FALSE(state().io.units->is_open(assigned));
  store::write_protocol(unit, "motor.PROT", "second step");
  EXPECT_EQ(unit, -assigned);

  std::string content = read_file("motor.PROT");
  // The time comes from the clock, so its shape alone is matched; 10 + 70 and 11 + 69 both fill
  // the 80 text columns.
  std::regex two_lines(
      "first step {70}  [ 12]\\d:[ 0-5]\\d\\.[ 0-6]\\d\n"
      "second step {69}  [ 12]\\d:[ 0-5]\\d\\.[ 0-6]\\d\n");
  EXPECT_TRUE(std::regex_match(content, two_lines)) << content;

  // The number is not handed to another file while the protocol holds it.
  int other = 0;
  for (int i = 0; i < 39; ++i) {
    io::mskget_lun(other);
    EXPECT_NE(other, assigned);
  }
}

TEST_F(ProtocolFile, ABlankNameWritesNothingAndLeavesTheUnit) {
  std::int32_t unit = -77;
  store::write_protocol(unit, "  ", "text");
  EXPECT_EQ(unit, -77);
  // A name of two letters is treated like a blank one.
  store::write_protocol(unit, "ab", "text");
  EXPECT_EQ(unit, -77);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(ProtocolFile, AProtocolWithoutAUnitTakesOneAndKeepsItReserved) {
  std::int32_t unit = 0;
  store::write_protocol(unit, "orphan.PROT", "line one");
  ASSERT_LT(unit, 0);
  store::write_protocol(unit, "orphan.PROT", "line two");
  std::string content = read_file("orphan.PROT");
  EXPECT_EQ(content.size(), 2u * 91u);
  // Each line is 90 characters plus its line end, so the second starts at offset 91.
  EXPECT_EQ(content.substr(91, 8), "line two");
}

TEST_F(ProtocolFile, AProtocolFileRemovedMeanwhileIsCreatedAgain) {
  std::int32_t unit = start_model("m.PROT");
  store::write_protocol(unit, "m.PROT", "one");
  fs::remove("m.PROT");
  store::write_protocol(unit, "m.PROT", "two");
  // Starting with "two" shows a fresh file; the line "one" went with the removed one.
  EXPECT_EQ(read_file("m.PROT").substr(0, 3), "two");
  EXPECT_LT(unit, 0);
}

}  // namespace
}  // namespace protocol_file_test
}  // namespace quelm::io
