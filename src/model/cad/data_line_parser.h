// `read_data_array`: one text line of a data file (loss-curve lists, operating-point files,
// lines from spreadsheets) split into tokens with their texts and numeric values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

inline constexpr int kDataLineTokens = 100;
inline constexpr std::size_t kDataTokenLength = 80;

struct DataLine {
  std::vector<std::string> texts;  // the tokens in line order, at most 80 characters each
  std::vector<float> values;       // their values; 0 for a token that is not a number
  int count() const { return static_cast<int>(texts.size()); }
};

// Separators are blank, tab, comma, semicolon and a carriage return; a comma after a digit
// (or $ / ^) is a decimal point. Token characters are letters, digits and ( ) + - . $ / ^; a
// token is a number when it holds only digits, "." and "-". A character of neither set ends
// a token, and stands as a token of its own directly before a separator or at the end of the
// line. Of more than 100 tokens the first and the last 99 are kept.
DataLine read_data_array(std::string_view line);

}  // namespace quelm::model
