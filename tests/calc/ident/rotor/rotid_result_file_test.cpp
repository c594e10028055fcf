// The rotor identification's result text and progress file, against the reference files.
#include "calc/ident/rotor/rotid_result_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "calc/ident/rotor/rotid_state.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace rotid_result_file_test {

TEST(RotidResultFile, BlocksMatchTheReference) {
  quelm::test::ScratchDir dir;
  int unit = 0;
  io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
  write_rel_title(unit);
  write_rel_order_heading(unit, 2, 2, 0.8765f);
  write_rel_axis_heading(unit, 1);
  write_rel_order_heading(unit, 10, 2, 0.0f);
  write_rel_axis_heading(unit, 2);
  io::file_close_keep(unit);
  EXPECT_EQ(quelm::test::read_file(dir.file("m.REL")),
            quelm::test::read_file(quelm::test::fixture("rotid/rel_blocks.txt")));
}

// The order stands in two columns as far as they hold it (the reference's layout up to 99);
// an order of three digits, which the runs compute up to 100, widened the field instead of
// being printed as "**".
TEST(RotidResultFile, HarmonicHeadingShowsEveryOrder) {
  const struct {
    int nu;
    const char* line;
  } cases[] = {{3, "Oberfeld: 3"}, {99, "Oberfeld:99"}, {100, "Oberfeld:100"},
               {102, "Oberfeld:102"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nu);
    quelm::test::ScratchDir dir;
    int unit = 0;
    io::file_open(dir.file("m.REL"), io::kFormText, io::kModeNew, unit);
    write_rel_order_heading(unit, c.nu, 2, 0.0f);
    io::file_close_keep(unit);
    EXPECT_EQ(quelm::test::read_file(dir.file("m.REL")), std::string("\n") + c.line + "\n\n");
  }
}

TEST(RotidResultFile, ProgressFileOfTheModelNameBeforeItsBlank) {
  quelm::test::ScratchDir dir;
  dir.enter();
  state().io.model_file->model_name = "motor 2 poles";
  const std::string name = rotid_progress_file_name();
  EXPECT_EQ(name, "./motor_Prog_01.txt");
  RotidState& r = rotid();
  r.prog_total = 50;
  r.prog_count = 20;
  step_rotid_progress_file(name);  // 21 of 50: 42 %
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_Prog_01.txt")),
            quelm::test::read_file(quelm::test::fixture("rotid/prog_01.txt")));
  // Rewritten at every step: always the two lines.
  step_rotid_progress_file(name);
  EXPECT_EQ(quelm::test::read_file(dir.file("motor_Prog_01.txt")), " 100\n          44\n");
}

}  // namespace rotid_result_file_test
}  // namespace quelm::calc
