/*
 * Splits a text line into tokens and reads each as a number where it is one. Decimal commas are
 * turned into points before the split, because a comma is also a separator. The line is scanned
 * from its end, the tokens are put back into line order, and texts, values and kinds are filled
 * together so that one index serves all three.
 */
#include "model/cad/data_line_parser.h"

#include <algorithm>
#include <cctype>


namespace quelm::model {

namespace data_line_parser_detail {
namespace {

bool token_char(char c) {
  // The cast is needed because isalnum is undefined for negative char values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '(' || c == ')' || c == '+' ||
         c == '-' || c == '.' || c == '$' || c == '/' || c == '^';
}
bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '\r'; }

}  // namespace
}  // namespace data_line_parser_detail

DataLine read_data_array(std::string_view line) {
  using namespace data_line_parser_detail;
  DataLine out;
  std::string s(line);
  const std::size_t end = s.find_last_not_of(' ');
  // A line of blanks only, or an empty one, gives no tokens.
  if (end == std::string::npos) return out;
  s.resize(end + 1);
  if (s.back() == '\r') s.pop_back();
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const char c = s[i];
    const bool digitish = std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '$' ||
                          c == '/' || c == '^';
    // "1,5;2" becomes "1.5;2" and gives two tokens, while "1,2,3" becomes "1.2.3" and stays a
    // single token.
    if (digitish && s[i + 1] == ',') s[i + 1] = '.';
  }
  // Backwards from the end of the line; the tokens are turned into line order at the end.
  std::vector<std::string> found;
  std::size_t pos = s.size();
  while (pos > 0) {
    const char c = s[pos - 1];
    if (separator(c)) {
      --pos;
      continue;
    }
    std::size_t start = pos;
    if (token_char(c)) {
      while (start > 0 && token_char(s[start - 1])) --start;
    } else {
      // A stray character: a token of its own before a separator or at the end of the line.
      const bool alone = pos == s.size() || separator(s[pos]);
      --start;
      // In "a#b" the # only parts a from b and is dropped; in "a# b" a separator follows it, so it
      // is kept as a token.
      if (!alone) {
        pos = start;
        continue;
      }
    }
    std::string token = s.substr(start, pos - start);
    if (static_cast<int>(found.size()) < kDataLineTokens) {
      found.push_back(std::move(token));
    } else {
      // Once the list is full, each token nearer the start of the line replaces the last entry. Of
      // 150 tokens, 52 to 150 and finally the first remain.
      found.back() = std::move(token);
    }
    pos = start;
  }
  std::reverse(found.begin(), found.end());
  for (std::string& t : found) {
    float value = 0.0f;
    out.kinds.push_back(io::read_number_field(t, value));
    // Cut only after the value has been read from the whole token.
    if (t.size() > kDataTokenLength) t.resize(kDataTokenLength);
    out.values.push_back(value);
    out.texts.push_back(std::move(t));
  }
  return out;
}

std::string DataLine::fault(int i) const {
  if (i < 0 || i >= count()) return "a number is missing";
  const auto k = static_cast<std::size_t>(i);
  return io::number_field_fault(kinds[k], texts[k]);
}

}  // namespace quelm::model
