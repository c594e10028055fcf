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

// Where the block of the calculation time begins in a result file (the frame line before
// " Calculation time [sec]:"), or the end of the text where the run left the block out: a run
// shorter than a second writes none, so the end-to-end runs find it only on a slow machine.
inline std::size_t time_block_at(const std::string& text) {
  const std::size_t label = text.find("\n Calculation time [sec]:");
  if (label == std::string::npos) return text.size();
  if (label == 0) return 0;
  const std::size_t frame = text.rfind('\n', label - 1);
  return frame == std::string::npos ? 0 : frame + 1;
}

// The text without those blocks (each one's two frames, its label and its seconds).
inline std::string without_time_block(std::string text) {
  for (std::size_t from = time_block_at(text); from < text.size(); from = time_block_at(text)) {
    std::size_t to = from;
    for (int line = 0; line < 4 && to < text.size(); ++line) {
      const std::size_t end = text.find('\n', to);
      to = end == std::string::npos ? text.size() : end + 1;
    }
    text.erase(from, to - from);
  }
  return text;
}

}  // namespace quelm::test
