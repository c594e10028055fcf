// The voltage block of the turbogenerator in the result file against the block gfortran writes
// with the same formats (tests/fixtures/turbo/make_voltage_block.f90): three blocks, the
// fields that overflow, a block without samples; and the block skipped when no result file
// can be opened.
#include "calc/motorsim/voltage_turbo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/program_state.h"
#include "io/units/unit_table.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace voltage_turbo_test {
namespace {

TEST(VoltageTurbo, ThreeBlocksAreTheBytesOfTheFortranFormats) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("VOLTAGE_BLOCK.BCH");
  ASSERT_EQ(state().io.units->open(41, {.file = path, .status = io::FileStatus::Replace}), 0);
  const std::vector<float> v = {1.5f, -2.0f, 0.0f, 123456.789f, 1.0e9f};
  int unit = 41;
  voltage_turbo(unit, v, 500.0f, 3);
  voltage_turbo(unit, v, -12.345f, 5);
  voltage_turbo(unit, v, 0.0f, 0);
  EXPECT_EQ(unit, 41);
  state().io.units->close(41);
  EXPECT_EQ(quelm::test::file_difference(quelm::test::read_file(path),
                                         quelm::test::read_file(quelm::test::fixture("turbo/VOLTAGE_BLOCK.BCH"))),
            "");
}

// The result-file dialog answered with a name, or cancelled; every message kept.
class ResultDialog : public MessageSink {
 public:
  ResultDialog(std::vector<std::string>& lines, std::string answer, int status)
      : lines_(lines), answer_(std::move(answer)), status_(status) {}
  void write_mess(std::string_view text) override { lines_.emplace_back(text); }
  void write_mess_at(int, int, int, std::string_view) override {}
  void ask_output_file(std::string& path, std::string_view, int& status) override {
    if (status_ == 0) path = answer_;
    status = status_;
  }
  void ask_text_line(std::string&) override {}

 private:
  std::vector<std::string>& lines_;
  std::string answer_;
  int status_;
};

TEST(VoltageTurbo, WithoutAResultFileTheBlockIsSkippedWithOneMessage) {
  const std::string kNoFile = " No result file: the voltage of the turbogenerator is not written";
  quelm::test::ScratchDir dir;
  dir.enter();
  struct Case {
    const char* what;
    std::string answer;
    int status;
    bool written;
  };
  const Case cases[] = {
      {"the name cancelled", "", 1, false},
      {"a folder that does not exist", dir.file("none/TG2P_001.BCH"), 0, false},
      {"a result file opened", dir.file("TG2P_001.BCH"), 0, true},
  };
  const std::vector<float> v = {1.5f, -2.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_state();
    std::vector<std::string> lines;
    state().base.messages = std::make_unique<ResultDialog>(lines, c.answer, c.status);
    int unit = 0;
    voltage_turbo(unit, v, 500.0f, 2);
    if (c.written) {
      ASSERT_GT(unit, 0);
      state().io.units->close(unit);
      const std::string text = quelm::test::read_file(c.answer);
      EXPECT_NE(text.find("Voltage of Turbogenerator [V] peak"), std::string::npos);
      EXPECT_NE(text.find("  2\t      -2.000"), std::string::npos);
      EXPECT_TRUE(lines.empty());
    } else {
      EXPECT_EQ(unit, 0);
      // The block's own message once, after what the file library reported.
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(std::count(lines.begin(), lines.end(), kNoFile), 1);
      EXPECT_EQ(lines.back(), kNoFile);
    }
  }
  reset_state();
}

}  // namespace
}  // namespace voltage_turbo_test
}  // namespace quelm::calc
