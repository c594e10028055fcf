// The group-code pairs of a DXF file: a line with the integer code, a line with the value.
#pragma once

#include <fstream>
#include <string>

namespace quelm::model {

class DxfGroups {
 public:
  explicit DxfGroups(const std::string& path) : in_(path) {}
  bool open() const { return in_.is_open(); }
  // The next pair; false at the end of the file. A code line that is no integer sets `bad` and
  // leaves the line in `bad_line`.
  bool next();
  int code = 0;
  std::string value;  // without leading and trailing blanks and the carriage return
  bool bad = false;
  std::string bad_line;

 private:
  std::ifstream in_;
};

}  // namespace quelm::model
