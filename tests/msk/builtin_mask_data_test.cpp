#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "cmsk/builtin_masks.h"
#include "support/test_support.h"

namespace quelm::cmsk {
namespace {

// Every line of a text between bars, so that leading and trailing blanks and empty first and
// last lines show.
void dump_text(std::string& out, std::string_view label, std::string_view text) {
  out += label;
  out += '\n';
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    out += '|';
    out += text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    out += "|\n";
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

// The whole table as text: name, screen, attributes, double-width rows and fields of each entry.
std::string dump(std::span<const BuiltinMask> table) {
  std::string out;
  for (const BuiltinMask& m : table) {
    out += "mask " + std::string(m.name) + '\n';
    dump_text(out, "screen", m.screen);
    dump_text(out, "attrs", m.attrs);
    out += "double-width";
    for (int row : m.double_width_rows) out += ' ' + std::to_string(row);
    out += "\nfields " + std::to_string(m.fields.size()) + '\n';
    for (const BuiltinField& f : m.fields)
      out += std::string(f.name) + '|' + std::to_string(f.type) + '|' + std::to_string(f.row) + '|' +
             std::to_string(f.col) + '|' + std::to_string(f.length) + '|' + std::to_string(f.display_only) +
             '|' + std::to_string(f.input_required) + '|' + std::string(f.type_data) + "|\n";
  }
  return out;
}

TEST(BuiltinMaskData, TheTableHoldsExactlyTheReferenceMasks) {
  std::string got = dump(builtin_masks());
  std::string want = test::read_file(test::fixture("masks/builtin_masks.dump"));
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace quelm::cmsk
