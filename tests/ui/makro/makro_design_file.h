// A design file of MAKRO_AUTO's layout for the tests: line n is a value line with the value
// text given for it, or a plain line; blocks and names where given.
#pragma once

#include <map>
#include <string>

#include "base/text_helpers.h"

namespace quelm::ui::makro_test {

// Line n as the pre-dimensioning writes it: "Z<n>", the label, "=" in column 25, the value
// right-justified in columns 26 to 45, "!" and a comment.
inline std::string value_line(int n, const std::string& value) {
  std::string head = (n < 100 ? "Z" : "") + std::to_string(n);
  head = blank_pad(head + " label", 24) + "=";
  std::string v = value.size() < 20 ? std::string(20 - value.size(), ' ') + value : value;
  return head + v + "! comment";
}

// Lines 1..count: values where `values` names them, the texts of `texts` verbatim.
inline std::string design_text(const std::map<int, std::string>& values,
                               const std::map<int, std::string>& texts = {}, int count = 230) {
  std::string out;
  for (int n = 1; n <= count; ++n) {
    if (auto t = texts.find(n); t != texts.end())
      out += t->second;
    else if (auto v = values.find(n); v != values.end())
      out += value_line(n, v->second);
    else
      out += "line " + std::to_string(n);
    out += "\n";
  }
  return out;
}

}  // namespace quelm::ui::makro_test
