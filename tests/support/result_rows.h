// The numeric rows of a section of a result file or log, for the end-to-end tests.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace quelm::test {

// The numbers of every line after the line holding `heading`, up to the next section line
// ("["), that holds exactly `columns` numbers (separated by tabs and blanks).
inline std::vector<std::vector<double>> section_rows(const std::string& text,
                                                     const std::string& heading,
                                                     std::size_t columns) {
  std::vector<std::vector<double>> rows;
  std::size_t at = text.find(heading);
  if (at == std::string::npos) return rows;
  at = text.find('\n', at) + 1;
  while (at < text.size() && text[at] != '[') {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    std::vector<double> v;
    const char* p = line.c_str();
    for (;;) {
      char* next = nullptr;
      const double x = std::strtod(p, &next);
      if (next == p) break;
      v.push_back(x);
      p = next;
      while (*p == '\t' || *p == ' ') ++p;
    }
    if (v.size() == columns) rows.push_back(v);
  }
  return rows;
}

}  // namespace quelm::test
