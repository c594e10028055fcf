// `read_data_array`: one text line of a data file (loss-curve lists, operating-point files,
// lines from spreadsheets) split into tokens with their texts and numeric values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/units/number_field.h"

namespace quelm::model {

inline constexpr int kDataLineTokens = 100;
inline constexpr std::size_t kDataTokenLength = 80;

struct DataLine {
  std::vector<std::string> texts;  // the tokens in line order, at most 80 characters each
  std::vector<float> values;       // their values; 0 for a token that is not a number
  std::vector<io::NumberField> kinds;  // what each token is: a number, none, or not finite
  int count() const { return static_cast<int>(texts.size()); }
  // Token i (from 0) is there and a finite number.
  bool number(int i) const {
    return i >= 0 && i < count() && kinds[static_cast<std::size_t>(i)] == io::NumberField::kNumber;
  }
  // The words of the refusal of token i as a number ('"abc" is not a number'); empty when
  // it is one.
  std::string fault(int i) const;
};

// Separators are blank, tab, comma, semicolon and a carriage return; a comma after a digit
// (or $ / ^) is a decimal point. Token characters are letters, digits and ( ) + - . $ / ^. A
// token is a number when it reads as one decimal number, exponents included
// (io::read_number_field: "1.5e1" is 15, "+5" is 5); "nan" and "inf" and a number beyond the
// range of a 4-byte real are not finite, and every other token is text. A character of
// neither set ends a token, and stands as a token of its own directly before a separator or at
// the end of the line. Of more than 100 tokens the first and the last 99 are kept.
DataLine read_data_array(std::string_view line);

}  // namespace quelm::model
