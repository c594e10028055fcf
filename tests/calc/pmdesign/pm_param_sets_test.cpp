// The lines of a parameter set read back for the design file.
#include "calc/pmdesign/pm_param_sets.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text_helpers.h"
#include "support/test_support.h"

namespace quelm::calc {
namespace pm_param_sets_test {
namespace {

// A set file read back replaces the lines it holds; one with a line longer than the bound of
// every text read replaces none and says why. Before, such a file gave its lines before that
// line and the old texts after it, status unsaid.
TEST(PmSetLines, ASetIsReadWholeOrNotAtAll) {
  quelm::test::ScratchDir dir;
  const std::string path = dir.file("set.EM1");
  const std::string overlong((1u << 20) + 1, '1');
  struct Case {
    const char* what;
    std::string text;
    int status;
    std::string first, fourth;  // lines 1 and 4 after the read (trimmed)
    std::string message;
  };
  const Case cases[] = {
      {"a whole set", "a\nb\nc\nd\n", 0, "a", "d", ""},
      {"a set that ends early keeps the lines after it", "a\nb\n", 0, "a", "old", ""},
      {"a line beyond the bound", "a\nb\nc\n" + overlong + "\n", 1, "old", "old",
       "Error in File-data (line 4 of " + path + " is longer than 1048576 characters)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    quelm::test::write_file(path, c.text);
    PmSetLines lines;
    lines.fill("old");
    testing::internal::CaptureStderr();
    EXPECT_EQ(pm_read_set_lines(path, lines), c.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(std::string(trimmed(lines[0])), c.first);
    EXPECT_EQ(std::string(trimmed(lines[3])), c.fourth);
  }
}

}  // namespace
}  // namespace pm_param_sets_test
}  // namespace quelm::calc
