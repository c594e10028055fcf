// Data lines of list files split into tokens, as spreadsheets write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cad/data_line_parser.h"

namespace quelm::model {
namespace data_line_parser_test {

// Feeds literal lines to read_data_array and compares the DataLine it returns: first the token
// texts with their values, then the kind and fault message of each token, last the limits on token
// length and token count. Texts, values and kinds run in parallel, so one index means the same
// token in each of them.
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
      {"a number with an exponent", "1.5E-3 -0.5 1.5e1", {"1.5E-3", "-0.5", "1.5e1"},
       {1.5e-3f, -0.5f, 15.0f}},
      {"a comma after a letter separates", "a,3", {"a", "3"}, {0.0f, 3.0f}},
      {"a stray character before a blank stands alone", "x* 2", {"x", "*", "2"},
       {0.0f, 0.0f, 2.0f}},
      {"a stray character inside only separates", "4*5", {"4", "5"}, {4.0f, 5.0f}},
      {"a plus sign before a number", "+5 5", {"+5", "5"}, {5.0f, 5.0f}},
      {"blank", "     ", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataLine d = read_data_array(c.line);
    EXPECT_EQ(d.texts, c.texts);
    // Compared exactly and by length: a word still takes a slot, with value 0, so "a,3" gives {0,
    // 3}.
    EXPECT_EQ(d.values, c.values);
  }
}

// Which token is a number, which is text and which is not finite; the readers refuse the last
// two where they take a number.
TEST(DataLineParser, TokensToldApartAsNumbersTextAndNotFinite) {
  using io::NumberField;
  // The comma between digits reads as a decimal point, so 1,5e1 is 15; 45 nines exceed the largest
  // float, about 3.4e38.
  const DataLine d = read_data_array("Speed 1,5e1 nan -inf abc 2.5.1 " + std::string(45, '9'));
  ASSERT_EQ(d.count(), 7);
  EXPECT_EQ(d.kinds, (std::vector<NumberField>{NumberField::kNoNumber, NumberField::kNumber,
                                                NumberField::kNotFinite, NumberField::kNotFinite,
                                                NumberField::kNoNumber, NumberField::kNoNumber,
                                                NumberField::kNotFinite}));
  // Text and non-finite tokens both store 0, so only the kind tells them from a real zero.
  EXPECT_EQ(d.values, (std::vector<float>{0.0f, 15.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(d.number(1));
  EXPECT_FALSE(d.number(0));
  // Index 7 is one past the last token: number() answers false, and fault() below reports it as
  // missing.
  EXPECT_FALSE(d.number(7));
  EXPECT_EQ(d.fault(4), "\"abc\" is not a number");
  EXPECT_EQ(d.fault(2), "a number is not finite");
  EXPECT_EQ(d.fault(1), "");
  EXPECT_EQ(d.fault(7), "a number is missing");
}

TEST(DataLineParser, LongTokensAndManyTokens) {
  const DataLine one = read_data_array(std::string(90, 'a'));
  ASSERT_EQ(one.count(), 1);
  // A token keeps its first 80 characters; the other ten do not start a second token.
  EXPECT_EQ(one.texts[0], std::string(80, 'a'));
  std::string line;
  for (int k = 1; k <= 120; ++k) line += std::to_string(k) + " ";
  const DataLine d = read_data_array(line);
  ASSERT_EQ(d.count(), 100);
  EXPECT_EQ(d.values[0], 1.0f);
  // Of 120 numbers the first stays and the last 99 follow it: 2 to 21 are dropped, so index 1
  // holds 22 and index 99 holds 120.
  EXPECT_EQ(d.values[1], 22.0f);
  EXPECT_EQ(d.values[99], 120.0f);
}

}  // namespace data_line_parser_test
}  // namespace quelm::model
