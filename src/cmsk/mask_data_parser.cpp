#include "cmsk/mask_data_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>
#include <utility>

#include "base/errors.h"
#include "msk/msk_state.h"

namespace quelm::cmsk {

namespace {

constexpr std::size_t kMaxFieldName = 6;

// The lines of a file with their numbers; `fail` reports at the line read last.
class Lines {
 public:
  Lines(std::string_view file, std::string_view text) : file_(file), text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  std::size_t offset() const { return pos_; }
  int number() const { return number_; }
  std::string_view file() const { return file_; }

  std::string_view next() {
    if (at_end()) fail("the file ends inside a mask");
    std::size_t nl = text_.find('\n', pos_);
    std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
    ++number_;
    return line;
  }

  // The next line that is neither empty nor a comment; empty at the end of the file.
  std::string_view next_content() {
    while (!at_end()) {
      std::string_view line = next();
      if (!blank(line) && line.front() != '#') return line;
    }
    return {};
  }

  std::string_view text(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

  [[noreturn]] void fail(const std::string& what) const {
    QUELM_THROW(FatalError, std::string(file_) + ":" + std::to_string(number_) + ": " + what);
  }

  static bool blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

 private:
  std::string_view file_;
  std::string_view text_;
  std::size_t pos_ = 0;
  int number_ = 0;
};

// The first words of a line, held in place: the table is read at every start of the program,
// and a list on the heap for each of its thousands of lines cost more than the reading itself.
class Words {
 public:
  static constexpr std::size_t kMost = msk::kMaskRows + 1;

  std::size_t size() const { return size_; }
  std::string_view operator[](std::size_t i) const { return words_[i]; }
  const std::string_view* begin() const { return words_.data(); }
  const std::string_view* end() const { return words_.data() + size_; }
  void push_back(std::string_view w) { words_[size_++] = w; }

 private:
  std::array<std::string_view, kMost> words_{};
  std::size_t size_ = 0;
};

// The blank-separated words of a line; `rest` is what follows the first `count` words (at most
// Words::kMost), without its leading and trailing blanks.
Words words(std::string_view line, std::size_t count, std::string_view& rest) {
  Words out;
  count = std::min(count, Words::kMost);
  std::size_t i = 0;
  while (out.size() < count) {
    i = line.find_first_not_of(' ', i);
    if (i == std::string_view::npos) break;
    std::size_t end = std::min(line.find(' ', i), line.size());
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  rest = i < line.size() ? line.substr(i) : std::string_view();
  std::size_t first = rest.find_first_not_of(' ');
  rest = first == std::string_view::npos ? std::string_view() : rest.substr(first, rest.find_last_not_of(' ') - first + 1);
  return out;
}

bool to_int(std::string_view s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A character for a message: itself in apostrophes, or its code when it does not print.
std::string describe(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u > ' ' && u < 0x7f) return std::string("'") + c + "'";
  return "character code " + std::to_string(u);
}

void expect_keyword(Lines& lines, std::string_view keyword, std::string_view after) {
  std::string_view line = lines.next();
  if (line != keyword)
    lines.fail("expected \"" + std::string(keyword) + "\" " + std::string(after) + ", found \"" + std::string(line) +
               "\"");
}

// The 22 rows after the line read last: their text from the line break before the first to the
// one after the last. `attributes` rows hold only blanks and the digits 0-9, A-F.
std::string_view read_rows(Lines& lines, bool attributes) {
  const std::size_t from = lines.offset() - 1;
  const char* what = attributes ? "attribute row " : "screen row ";
  for (int row = 1; row <= msk::kMaskRows; ++row) {
    std::string_view line = lines.next();
    if (line.size() > static_cast<std::size_t>(msk::kMaskWidth))
      lines.fail(what + std::to_string(row) + " is longer than " + std::to_string(msk::kMaskWidth) + " characters");
    for (std::size_t col = 0; col < line.size(); ++col) {
      char c = line[col];
      bool ok = attributes ? c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')
                           : static_cast<unsigned char>(c) >= ' ' && c != '\x7f';
      if (!ok)
        lines.fail(what + std::to_string(row) + ": " + describe(c) + " in column " + std::to_string(col + 1) +
                   (attributes ? " is neither a blank nor a hexadecimal digit 0-9, A-F" : " is a control character"));
    }
  }
  if (lines.at_end()) lines.fail("the file ends after the rows");
  return lines.text(from, lines.offset());
}

BuiltinField read_field(const Lines& lines, std::string_view line) {
  std::string_view type_data;
  const Words w = words(line, 7, type_data);
  if (w.size() < 7)
    lines.fail("a field needs name, type, row, column, length, display-only and input-required, found \"" +
               std::string(line) + "\"");
  BuiltinField f{w[0], 0, 0, 0, 0, 0, 0, type_data};
  if (f.name.size() > kMaxFieldName) lines.fail("field name " + std::string(f.name) + " is longer than 6 characters");
  int* values[] = {&f.type, &f.row, &f.col, &f.length, &f.display_only, &f.input_required};
  for (std::size_t i = 0; i < 6; ++i)
    if (!to_int(w[i + 1], *values[i]))
      lines.fail("field " + std::string(f.name) + ": \"" + std::string(w[i + 1]) + "\" is not a whole number");
  const std::string name(f.name);
  if (f.type < msk::kFieldInt || f.type > msk::kFieldChoice)
    lines.fail("field " + name + ": type " + std::to_string(f.type) + " is not one of 1 to 5");
  if (f.row < 1 || f.row > msk::kMaskRows || f.col < 1 || f.length < 1 ||
      f.col + f.length - 1 > msk::kMaskWidth)
    lines.fail("field " + name + " does not lie inside the screen");
  if ((f.display_only != 0 && f.display_only != 1) || (f.input_required != 0 && f.input_required != 1))
    lines.fail("field " + name + ": display-only and input-required are 0 or 1");
  if ((f.type == msk::kFieldText) != type_data.empty())
    lines.fail("field " + name + (f.type == msk::kFieldText ? ": a text field has no type data" : ": type data missing"));
  return f;
}

// The number of field lines from the line after the one read last to the mask's "end" (or the
// end of the file), the lines themselves left to be read.
std::size_t field_lines(Lines lines) {
  std::size_t count = 0;
  while (!lines.at_end()) {
    const std::string_view line = lines.next();
    if (line == "end") break;
    if (!Lines::blank(line) && line.front() != '#') ++count;
  }
  return count;
}

MaskData read_mask(Lines& lines, std::string_view header) {
  MaskData m;
  std::string_view rest;
  const Words w = words(header, 2, rest);
  if (w.size() != 2 || w[0] != "mask" || !rest.empty())
    lines.fail("expected \"mask <name>\", found \"" + std::string(header) + "\"");
  m.name = w[1];
  m.file = lines.file();
  m.line = lines.number();
  expect_keyword(lines, "screen", "after the mask line");
  m.screen = read_rows(lines, false);
  expect_keyword(lines, "attrs", "after the 22 screen rows");
  m.attrs = read_rows(lines, true);
  std::string_view line = lines.next();
  if (line.starts_with("double-width ")) {
    for (std::string_view row : words(line, msk::kMaskRows + 1, rest)) {
      if (row == "double-width") continue;
      int r = 0;
      if (!to_int(row, r) || r < 1 || r > msk::kMaskRows)
        lines.fail("double-width row \"" + std::string(row) + "\" is not a row 1 to 22");
      m.double_width_rows.push_back(r);
    }
    if (!rest.empty()) lines.fail("more double-width rows than the screen has");
    line = lines.next();
  }
  if (line != "fields")
    lines.fail("expected \"fields\" after the 22 attribute rows, found \"" + std::string(line) + "\"");
  m.fields.reserve(field_lines(lines));
  for (line = lines.next(); line != "end"; line = lines.next())
    if (!Lines::blank(line) && line.front() != '#') m.fields.push_back(read_field(lines, line));
  return m;
}

}  // namespace

std::vector<MaskData> parse_mask_file(std::string_view file, std::string_view text) {
  std::vector<MaskData> masks;
  Lines lines(file, text);
  for (std::string_view line = lines.next_content(); !line.empty(); line = lines.next_content())
    masks.push_back(read_mask(lines, line));
  return masks;
}

std::vector<MaskData> masks_in_lookup_order(std::span<const MaskDataFile> files, const MaskDataFile& order) {
  std::vector<MaskData> all;
  std::map<std::string_view, std::size_t> by_name;
  for (const MaskDataFile& f : files)
    for (MaskData& m : parse_mask_file(f.name, f.text)) {
      auto [it, fresh] = by_name.emplace(m.name, all.size());
      if (!fresh) {
        const MaskData& first = all[it->second];
        QUELM_THROW(FatalError, std::string(m.file) + ":" + std::to_string(m.line) + ": mask " + std::string(m.name) +
                                    " is defined already in " + std::string(first.file) + ":" +
                                    std::to_string(first.line));
      }
      all.push_back(std::move(m));
    }
  std::vector<MaskData> ordered;
  ordered.reserve(all.size());
  std::vector<bool> listed(all.size(), false);
  Lines lines(order.name, order.text);
  for (std::string_view line = lines.next_content(); !line.empty(); line = lines.next_content()) {
    std::string_view rest;
    const Words w = words(line, 1, rest);
    if (!rest.empty()) lines.fail("expected one mask name, found \"" + std::string(line) + "\"");
    std::string_view name = w[0];
    auto it = by_name.find(name);
    if (it == by_name.end()) lines.fail("no data file defines mask " + std::string(name));
    if (listed[it->second]) lines.fail("mask " + std::string(name) + " is listed twice");
    listed[it->second] = true;
    ordered.push_back(std::move(all[it->second]));  // its name, file and line stay for the check below
  }
  for (std::size_t i = 0; i < all.size(); ++i)
    if (!listed[i])
      QUELM_THROW(FatalError, std::string(all[i].file) + ":" + std::to_string(all[i].line) + ": mask " +
                                  std::string(all[i].name) + " is missing from " + std::string(order.name));
  return ordered;
}

}  // namespace quelm::cmsk
