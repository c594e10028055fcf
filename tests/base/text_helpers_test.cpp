// Cutting texts to their first or last characters.
#include "base/text_helpers.h"

#include <gtest/gtest.h>

namespace quelm {
namespace {

TEST(TextHelpersTest, FirstAndLastCharsCutALongerTextAndKeepAShorterOne) {
  struct Case {
    const char* text;
    std::size_t n;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {"MOTOR.MC", 5, "MOTOR", "OR.MC"},
      {"MOTOR.MC", 8, "MOTOR.MC", "MOTOR.MC"},  // exactly n long
      {"MC", 40, "MC", "MC"},                   // shorter: the whole text
      {"MC", 0, "", ""},
      {"", 3, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(first_chars(c.text, c.n), c.first);
    EXPECT_EQ(last_chars(c.text, c.n), c.last);
  }
}

}  // namespace
}  // namespace quelm
