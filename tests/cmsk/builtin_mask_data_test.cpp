/*
 * Checks the built-in mask table and the parser for the text files that define such masks. The
 * table is turned into text and compared with a stored dump. The parser tests build a small valid
 * mask as numbered lines, join them and either compare the parsed result or change one line and
 * compare the complete error message. Because messages carry file and line, the line layout of the
 * sample mask is part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "cmsk/builtin_masks.h"
#include "cmsk/mask_data_parser.h"
#include "support/test_support.h"

namespace quelm::cmsk {
namespace {

// Every line of a text between bars, so that leading and trailing blanks and empty first and
// last lines show.
void dump_text(std::string& out, std::string_view label, std::string_view text) {
  out += label;
  out += '\n';
  // One bar-enclosed line comes out per piece between line breaks, so "a\n" gives "|a|" and "||",
  // and an empty text gives a single "||".
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    out += '|';
    out += text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    out += "|\n";
    // The exit must come before start is advanced: npos + 1 would wrap to 0 and the loop would
    // begin again.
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
    // The label is written even without rows, so an entry with no double-width rows still has its
    // line in the dump.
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
  // Entries are dumped in table order, so a changed order fails the comparison as well as changed
  // contents.
  std::string got = dump(builtin_masks());
  std::string want = test::read_file(test::fixture("masks/builtin_masks.dump"));
  EXPECT_EQ(got, want);
}

// A well-formed mask as lines: 1 "mask TEST", 2 "screen", 3-24 screen rows, 25 "attrs", 26-47
// attribute rows, 48 "fields", 49 an integer field, 50 a text field, 51 "end".
std::vector<std::string> mask_lines(const std::string& name = "TEST") {
  std::vector<std::string> lines = {"mask " + name, "screen"};
  for (int row = 1; row <= 22; ++row) lines.push_back(row == 1 ? "lqqk" : row == 2 ? "x  x" : "");
  lines.push_back("attrs");
  for (int row = 1; row <= 22; ++row) lines.push_back(row == 1 ? "2222" : row == 2 ? "2 F2" : "");
  lines.insert(lines.end(), {"fields", "NUMBER 1  2 10  5 0 0  0 99 ", "TEXT   3  3 10 70 1 0", "end"});
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return text;
}

// Runs the action and returns the message of its FatalError. The "no error" result makes wrongly
// accepted input show up as a message mismatch; exceptions of other types pass through to the test
// framework.
std::string failure(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.message();
  }
  return "no error";
}

TEST(BuiltinMaskData, ADataFileGivesItsMasksAsWritten) {
  std::vector<std::string> lines = mask_lines();
  lines.insert(lines.begin() + 47, "double-width 1 15");
  std::vector<std::string> second = mask_lines("OTHER");
  lines.insert(lines.end(), {"", "# the next one", ""});
  lines.insert(lines.end(), second.begin(), second.end());
  std::string text = joined(lines);
  std::vector<MaskData> masks = parse_mask_file("t.masks", text);
  ASSERT_EQ(masks.size(), 2u);
  const MaskData& m = masks[0];
  EXPECT_EQ(m.name, "TEST");
  // The text starts with a line break and each of the 22 rows ends with one, so splitting it at
  // the breaks puts row r at index r.
  EXPECT_EQ(m.screen, "\nlqqk\nx  x\n" + std::string(20, '\n'));
  EXPECT_EQ(m.attrs, "\n2222\n2 F2\n" + std::string(20, '\n'));
  EXPECT_EQ(m.double_width_rows, (std::vector<int>{1, 15}));
  ASSERT_EQ(m.fields.size(), 2u);
  const BuiltinField& n = m.fields[0];
  EXPECT_EQ(std::vector<int>({n.type, n.row, n.col, n.length, n.display_only, n.input_required}),
            std::vector<int>({1, 2, 10, 5, 0, 0}));
  EXPECT_EQ(n.name, "NUMBER");
  // The blanks around the type data in the source line are dropped, while the one between the two
  // numbers stays.
  EXPECT_EQ(n.type_data, "0 99");
  EXPECT_EQ(m.fields[1].type_data, "");
  EXPECT_EQ(m.fields[1].display_only, 1);
  EXPECT_EQ(masks[1].name, "OTHER");
  EXPECT_EQ(masks[1].line, 56);
  EXPECT_TRUE(masks[1].double_width_rows.empty());
}

TEST(BuiltinMaskData, AMalformedLineIsRefusedWithFileAndLine) {
  struct Case {
    int line;  // replaced in the well-formed mask
    std::string text;
    // Compared in full, including the line number and the quoted input. For example, a field at
    // column 77 with length 5 would end at column 81, one past the screen.
    std::string message;
  } cases[] = {
      {1, "mask", "t.masks:1: expected \"mask <name>\", found \"mask\""},
      {2, "screen:", "t.masks:2: expected \"screen\" after the mask line, found \"screen:\""},
      {3, std::string(81, 'q'), "t.masks:3: screen row 1 is longer than 80 characters"},
      {10, "x\tx", "t.masks:10: screen row 8: character code 9 in column 2 is a control character"},
      {25, "", "t.masks:25: expected \"attrs\" after the 22 screen rows, found \"\""},
      {27, "2 f2", "t.masks:27: attribute row 2: 'f' in column 3 is neither a blank nor a hexadecimal digit 0-9, A-F"},
      {48, "double-width 23", "t.masks:48: double-width row \"23\" is not a row 1 to 22"},
      {48, "double-width 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 1",
       "t.masks:48: more double-width rows than the screen has"},
      {48, "field", "t.masks:48: expected \"fields\" after the 22 attribute rows, found \"field\""},
      {49, "NUMBER 1 2 10 5 0",
       "t.masks:49: a field needs name, type, row, column, length, display-only and input-required, found "
       "\"NUMBER 1 2 10 5 0\""},
      {49, "NUMBERS 1 2 10 5 0 0 0 99", "t.masks:49: field name NUMBERS is longer than 6 characters"},
      {49, "NUMBER 1 2 1O 5 0 0 0 99", "t.masks:49: field NUMBER: \"1O\" is not a whole number"},
      {49, "NUMBER 6 2 10 5 0 0 0 99", "t.masks:49: field NUMBER: type 6 is not one of 1 to 5"},
      {49, "NUMBER 1 23 10 5 0 0 0 99", "t.masks:49: field NUMBER does not lie inside the screen"},
      {49, "NUMBER 1 2 77 5 0 0 0 99", "t.masks:49: field NUMBER does not lie inside the screen"},
      {49, "NUMBER 1 2 10 5 0 2 0 99", "t.masks:49: field NUMBER: display-only and input-required are 0 or 1"},
      {49, "NUMBER 1 2 10 5 0 0", "t.masks:49: field NUMBER: type data missing"},
      {50, "TEXT 3 3 10 70 1 0 'A'", "t.masks:50: field TEXT: a text field has no type data"},
      {51, "", "t.masks:51: the file ends inside a mask"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps a single line wrong at a time; the message must therefore
    // name exactly the replaced line.
    std::vector<std::string> lines = mask_lines();
    lines[static_cast<std::size_t>(c.line - 1)] = c.text;
    std::string text = joined(lines);
    EXPECT_EQ(failure([&] { parse_mask_file("t.masks", text); }), c.message) << c.text;
  }
}

TEST(BuiltinMaskData, TheLookupListOrdersTheMasksAndAccountsForEachOnce) {
  const std::string a = joined(mask_lines("MFB")) + joined(mask_lines("MFA"));
  const std::string b = joined(mask_lines("MFC"));
  const MaskDataFile files[] = {{"a.masks", a}, {"b.masks", b}};
  std::vector<std::string> names;
  // The result follows the list, not the files: MFC comes first although it is in the second file.
  // Comments and blank lines in the list are ignored.
  for (const MaskData& m : masks_in_lookup_order(files, {"order", "# first\nMFC\n\nMFA\nMFB\n"}))
    names.emplace_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"MFC", "MFA", "MFB"}));

  struct Case {
    std::string order;
    std::string message;
  } cases[] = {
      {"MFC\nMFX\nMFA\nMFB\n", "order:2: no data file defines mask MFX"},
      {"MFC\nMFA\nMFB\nMFA\n", "order:4: mask MFA is listed twice"},
      {"MFC\nMFA MFB\n", "order:2: expected one mask name, found \"MFA MFB\""},
      {"MFC\nMFB\n", "a.masks:52: mask MFA is missing from order"},
  };
  // An unknown, repeated or malformed entry is reported at its line in the list, whereas a mask
  // the list leaves out is reported where its data file defines it.
  for (const Case& c : cases)
    EXPECT_EQ(failure([&] { masks_in_lookup_order(files, {"order", c.order}); }), c.message) << c.order;

  // A name defined in two files is refused at the second definition, and the message also points
  // to the first.
  const std::string again = joined(mask_lines("MFA"));
  const MaskDataFile twice[] = {{"a.masks", a}, {"b.masks", again}};
  EXPECT_EQ(failure([&] { masks_in_lookup_order(twice, {"order", "MFA\nMFB\n"}); }),
            "b.masks:1: mask MFA is defined already in a.masks:52");
}

}  // namespace
}  // namespace quelm::cmsk
