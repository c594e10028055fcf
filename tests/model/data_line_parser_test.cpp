// Data lines of list files split into tokens, as spreadsheets write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cad/data_line_parser.h"

namespace quelm::model {
namespace data_line_parser_test {

// Texts and values run in parallel: a token that is not a plain number keeps its text and gets the
// value 0, so positions stay aligned. A comma between digits becomes a decimal point, which is why
// "1,2;1,5" gives two numbers, not four.
TEST(DataLineParser, TokensAndValues) {
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> texts;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"decimal commas and a semicolon", "Induction 1,2;1,5", {"Induction", "1.2", "1.5"},
       {0.0f, 1.2f, 1.5f}},
      {"tabs and a carriage return", "speed\t1500\t2,5\r", {"speed", "1500", "2.5"},
       {0.0f, 1500.0f, 2.5f}},
      {"an exponent is no number", "1.5E-3 -0.5", {"1.5E-3", "-0.5"}, {0.0f, -0.5f}},
      {"a comma after a letter separates", "a,3", {"a", "3"}, {0.0f, 3.0f}},
      {"a stray character before a blank stands alone", "x* 2", {"x", "*", "2"},
       {0.0f, 0.0f, 2.0f}},
      {"a stray character inside only separates", "4*5", {"4", "5"}, {4.0f, 5.0f}},
      {"a plus sign makes a token text", "+5 5", {"+5", "5"}, {0.0f, 5.0f}},
      {"blank", "     ", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataLine d = read_data_array(c.line);
    EXPECT_EQ(d.texts, c.texts);
    EXPECT_EQ(d.values, c.values);
  }
}

// A token is cut to 80 characters and a line to 100 tokens. Of the 120 numbers the first stays and
// the last 99 follow it, 22 to 120; the 20 dropped are 2 to 21, not the tail of the line.
TEST(DataLineParser, LongTokensAndManyTokens) {
  const DataLine one = read_data_array(std::string(90, 'a'));
  ASSERT_EQ(one.count(), 1);
  EXPECT_EQ(one.texts[0], std::string(80, 'a'));
  std::string line;
  for (int k = 1; k <= 120; ++k) line += std::to_string(k) + " ";
  const DataLine d = read_data_array(line);
  ASSERT_EQ(d.count(), 100);
  EXPECT_EQ(d.values[0], 1.0f);
  EXPECT_EQ(d.values[1], 22.0f);
  EXPECT_EQ(d.values[99], 120.0f);
}

}  // namespace data_line_parser_test
}  // namespace quelm::model
