#include "model/cad/dxf_groups.h"

#include <charconv>

namespace quelm::model {

namespace {

std::string strip(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool DxfGroups::next() {
  std::string code_line, value_line;
  if (!std::getline(in_, code_line)) return false;
  const std::string c = strip(code_line);
  int n = 0;
  const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), n);
  if (c.empty() || ec != std::errc() || end != c.data() + c.size()) {
    bad = true;
    bad_line = code_line;
    return false;
  }
  if (!std::getline(in_, value_line)) return false;
  code = n;
  value = strip(value_line);
  return true;
}

}  // namespace quelm::model
