// Curve list files of a winding's current: two text lines, then points x, y.
#include <gtest/gtest.h>

#include <string>

#include "base/program_state.h"
#include "calc/losses/curve_list_file.h"
#include "calc/losses/loss_state.h"
#include "model/runs/multi_wdg_tab.h"
#include "support/test_support.h"

namespace quelm::calc::test {
namespace curve_list_file_test {

// `n` points up to x = `last`, y = the point number.
std::string curve(int n, float last) {
  std::string text = "first line\n Phase current of winding 1\n";
  for (int k = 1; k <= n; ++k) {
    const float x = k == n ? last : static_cast<float>(k) * 0.1f;
    text += std::to_string(x) + " " + std::to_string(k) + "\n";
  }
  return text;
}

TEST(CurveListFile, PointsAndTheClosingPoint) {
  struct Case {
    const char* what;
    std::string text;
    int count;
    bool full;
  };
  const Case cases[] = {
      {"ends at 359.5: closed", curve(10, 359.5f), 11, false},
      {"ends at 360", curve(10, 360.0f), 10, false},
      {"ends at 359", curve(10, 359.0f), 10, false},
      {"799 closed to 800", curve(799, 359.5f), 800, true},
      {"800 kept", curve(800, 359.5f), 800, true},
      {"more than 800", curve(805, 359.5f), 800, true},
      {"comma between the values, then a word", "a\nb\n0,1\n90,2\nend\n1 1\n", 2, false},
      {"no points", "a\n", 0, false},
      // One point per line: a y that is missing is not taken from the next line.
      {"a line with one number ends the curve", "a\nb\n0 1\n5\n10 2\n20 3\n", 1, false},
      {"blank lines between the points", "a\nb\n0 1\n\n  \n10 2\n", 2, false},
  };
  quelm::test::ScratchDir dir;
  const MultiWdgTab& t = *state().calc.multi_wdg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("curve.txt");
    quelm::test::write_file(path, c.text);
    std::string title;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_file_direct(path, title), 0);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.tab_n[0], c.count);
    EXPECT_EQ(t.shape.code, kShapeFromList);
    EXPECT_EQ(shown, c.full ? " Problem too large. Reduce mesh\n" : "");
    if (c.count == 11) {
      EXPECT_EQ(t.tab_x_at(1, 11), 360.0f);
      EXPECT_EQ(t.tab_y_at(1, 11), 10.0f);
      EXPECT_EQ(title, " Phase current of winding 1");
    }
    if (c.count == 2) {
      EXPECT_EQ(t.tab_y_at(1, 2), 2.0f);
    }
  }
  EXPECT_EQ(loss_state().input_files.list_files.size(), std::size(cases));
}

TEST(CurveListFile, APointThatIsNotFiniteRefusesTheFileAndKeepsTheColumn) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("curve.txt");
  quelm::test::write_file(path, curve(3, 90.0f));
  std::string title;
  ASSERT_EQ(open_list_file_direct(path, title), 0);
  const MultiWdgTab& t = *state().calc.multi_wdg;
  const float y2 = t.tab_y_at(1, 2);
  for (const char* point : {"0.2 nan\n", "inf 2\n"}) {
    SCOPED_TRACE(point);
    quelm::test::write_file(path, std::string("a\nb\n0.1 1\n") + point + "0.3 3\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_file_direct(path, title), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in File-data, a number is not finite (line 4 of " + path + ")\n");
    EXPECT_EQ(t.tab_n[0], 3);
    EXPECT_EQ(t.tab_y_at(1, 2), y2);
  }
}

// A line longer than the bound of every text read refuses the file naming the line and the
// bound, among the text lines and among the points. Before, a text line so long refused the file
// without a word, and a point line so long ended the curve before it (1 point, status 0).
TEST(CurveListFile, ALineBeyondTheBoundRefusesTheFileNamingIt) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("curve.txt");
  const std::string line(3u << 20, '1');
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"the first line", line + "\nb\n0 1\n", 1},
      {"the title", "a\n" + line + "\n0 1\n", 2},
      {"a point", "a\nb\n0 1\n" + line + "\n90 2\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::test::write_file(path, c.text);
    std::string title;
    testing::internal::CaptureStderr();
    EXPECT_EQ(open_list_file_direct(path, title), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in File-data (line " + std::to_string(c.line) + " of " + path +
                  " is longer than 1048576 characters)\n");
  }
}

TEST(CurveListFile, TheListHoldsAHundredFiles) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("curve.txt");
  quelm::test::write_file(path, curve(3, 90.0f));
  std::string title;
  loss_state().input_files.list_files.assign(99, "old.txt");
  EXPECT_EQ(open_list_file_direct(path, title), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(open_list_file_direct(path, title), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " Too many list files (100)\n");
  EXPECT_EQ(loss_state().input_files.list_files.size(), 100u);
}

}  // namespace curve_list_file_test
}  // namespace quelm::calc::test
