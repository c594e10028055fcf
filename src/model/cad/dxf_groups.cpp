/*
 * Loads a drawing into memory and walks its lines, so the routines can step back one line without
 * touching the stream. The routines share the position in `DxfFile`, while the caller owns
 * `counter`, which is raised before each read so that it names the line just taken. Codes are
 * cleaned before they are matched; numbers are converted from the uncleaned value line. A refused
 * number leaves its words in the file's fault and its line in `error_line`.
 */
#include "model/cad/dxf_groups.h"

#include <cstdio>
#include <fstream>

#include "base/text_helpers.h"
#include "io/files/text_lines.h"
#include "io/units/number_field.h"

namespace quelm::model {

namespace dxf_groups {

bool kept_in_clean_line(char c) {
  if (c >= '0' && c <= '9') return true;
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 'a' && c <= 'z') return true;
  switch (c) {
    case ' ':
    case '+':
    case '-':
    case '.':
    case ',':
    case '$':
      return true;
    default:
      return false;
  }
}

}  // namespace dxf_groups

bool dxf_value_real(const std::string& line, float& value, std::string& fault) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  // Only the first 40 columns count: digits beyond them are dropped before the conversion.
  std::string field(first_chars(line, kDxfField));
  // The carriage return of a CR LF line ends it, also when the line was padded to its field.
  while (!field.empty() && field.back() == ' ') field.pop_back();
  if (!field.empty() && field.back() == '\r') field.pop_back();
  // Tested before the bytes, so a line holding only a carriage return is reported as blank, not as
  // byte 0x0D.
  if (trimmed(field).empty()) {
    fault = "a blank value line";
    return false;
  }
  for (const char c : field) {
    // A plain char may be negative, which would upset the range test and print extra F digits; a
    // tab is refused here as 0x09.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) continue;
    char shown[8];
    std::snprintf(shown, sizeof shown, "0x%02X", byte);
    fault = std::string("byte ") + shown + " in a number";
    return false;
  }
  const io::NumberField got = io::read_number_field(field, value);
  if (got == io::NumberField::kNumber) return true;
  fault = io::number_field_fault(got, line);
  return false;
}

namespace dxf_groups {

void error_path(DxfFile& file, int& counter, std::string& error_line, int& status) {
  // Must run directly after the read of the refused line, since `last_line` looks one line behind
  // the position.
  error_line = file.last_line();
  status = kDxfReadError;
  (void)counter;  // the counter already holds the number of the line shown
}

}  // namespace dxf_groups

bool DxfFile::open(const std::string& path) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  lines_.clear();
  next_ = 0;
  name_ = path;
  fault_.clear();
  // Binary mode keeps carriage returns in the stored lines, so the later steps strip them
  // themselves.
  std::ifstream in(path, std::ios::binary);
  open_ = in.is_open();
  if (!open_) return false;
  io::TextLines lines(in, path);
  std::string line;
  while (lines.next(line)) lines_.push_back(line);
  if (!lines.fault().empty()) {
    // No partial drawing is kept. `open_` stays true here, which tells a refused file from one
    // that could not be opened.
    lines_.clear();
    fault_ = lines.fault();
    return false;
  }
  return true;
}

bool DxfFile::pairs_in_step(int& line, std::string& text) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  for (std::size_t k = 0; k < lines_.size(); k += 2) {
    std::string code(first_chars(lines_[k], kDxfErrorLine));
    if (!code.empty() && code.back() == '\r') code.pop_back();
    const std::string digits = left_adjust(code);
    // One leading sign is allowed, but a sign alone leaves no digits and fails.
    std::size_t at = !digits.empty() && (digits[0] == '-' || digits[0] == '+') ? 1 : 0;
    bool whole = at < digits.size();
    for (; at < digits.size(); ++at) whole = whole && digits[at] >= '0' && digits[at] <= '9';
    if (!whole) {
      line = static_cast<int>(k) + 1;
      text = code;
      fault_ = digits.empty() ? std::string("a group code is missing")
                              : "\"" + std::string(first_chars(digits, kDxfField)) +
                                    "\" is no group code";
      return false;
    }
    // The end-of-file pair: what follows it is no part of the drawing.
    if (digits == "0" && k + 1 < lines_.size() && trimmed(dxf_clean_line(lines_[k + 1])) == "EOF")
      return true;
  }
  return true;
}

bool DxfFile::read(std::string& line) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  // A failed read does not move the position, so `step_back` may follow only a successful one.
  if (next_ >= lines_.size()) return false;
  line = blank_pad(lines_[next_++], kDxfField);
  return true;
}

void DxfFile::step_back() {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  if (next_ > 0) --next_;
}

std::string DxfFile::last_line() const {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  if (next_ == 0 || next_ > lines_.size()) return {};
  std::string text(first_chars(lines_[next_ - 1], kDxfErrorLine));
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

namespace dxf_groups {

std::string clean(std::string_view line, bool underscore) {
  const std::string_view text = first_chars(line, kDxfField);
  // The end of the text bounds the scan; LAYER_1 gives LAYER without the underscore flag and
  // LAYER_1 with it.
  const auto n = static_cast<std::size_t>(trim_len(text));
  std::size_t k = 0;
  if (!trimmed(text).empty())
    while (k < n && (kept_in_clean_line(text[k]) || (underscore && text[k] == '_'))) ++k;
  return blank_pad(text.substr(0, k), kDxfField);
}

}  // namespace dxf_groups

std::string dxf_clean_line(std::string_view line) { return dxf_groups::clean(line, false); }

std::string dxf_clean_name(std::string_view line) { return dxf_groups::clean(line, true); }

int dxf_code_match(std::string_view line, std::string_view code) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  // Needed beyond the column test below: three blanks and 10.5 would otherwise match code 10, as
  // the stop lies in column 6.
  if (line.find('.') != std::string_view::npos) return 0;
  const std::size_t at = line.find(code);
  if (at == std::string_view::npos || at > 4) return 0;
  for (std::size_t c = 0; c < 5 && c < line.size(); ++c) {
    if (c >= at && c < at + code.size()) continue;
    if (line[c] != ' ') return 0;
  }
  return 1;
}

void dxf_find_grp_code(int mode, DxfFile& file, int& counter, std::string& error_line,
                       std::string_view code, std::string& value, int& found, int& status) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  (void)error_line;  // lines in memory cannot fail to read
  found = 0;
  status = kDxfNotFound;
  std::string line, next;
  for (;;) {
    // At the end of the file the counter stands one past the last line.
    ++counter;
    if (!file.read(line)) {
      status = kDxfDone;
      return;
    }
    const std::string cleaned = dxf_clean_line(line);
    if (mode == 2) {
      ++counter;
      if (!file.read(next)) {
        status = kDxfDone;
        return;
      }
      // Overwritten for each pair, so after a failed search `value` holds the last pair's text;
      // mode 1 leaves it alone.
      value = dxf_clean_line(next);
    }
    if (dxf_code_match(cleaned, code) == 1) {
      found = 1;
      status = kDxfDone;
      return;
    }
  }
}

// The position must be on a group code line. Searching for 40 through the pairs 10, 1.5 and 40,
// 2.0 raises the counter by 4. A code that is absent uses up the rest of the file.
void dxf_extract_co(DxfFile& file, int& counter, std::string& error_line, std::string_view code,
                    float& value, int& status) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  status = kDxfNotFound;
  std::string code_line, value_line;
  for (;;) {
    ++counter;
    if (!file.read(code_line)) return;
    ++counter;
    if (!file.read(value_line)) return;
    if (dxf_code_match(dxf_clean_line(code_line), code) == 1) {
      std::string fault;
      if (!dxf_value_real(value_line, value, fault)) {
        file.set_fault(std::move(fault));
        // Replaces the not-found status set at the start, while the value line is still the last
        // one read.
        return error_path(file, counter, error_line, status);
      }
      status = kDxfDone;
      return;
    }
  }
}

void dxf_extract_co3(DxfFile& file, int& counter, std::string& error_line,
                     std::string_view code, float& value, int& status) {
  using namespace dxf_groups;  // NOLINT(google-build-using-namespace)
  const int before = counter;
  status = kDxfNotFound;
  std::string line;
  ++counter;
  if (!file.read(line)) return;
  // The peeked line is given back in both cases: the search below has to read the code itself, and
  // an absent code belongs to the caller's next read.
  file.step_back();
  counter = before;
  if (dxf_code_match(dxf_clean_line(line), code) != 1) {
    value = 0.0f;
    status = kDxfDone;
    return;
  }
  // The first pair is now known to match, so no other pair is skipped; status 1 remains possible
  // when its value line is missing.
  dxf_extract_co(file, counter, error_line, code, value, status);
}

}  // namespace quelm::model
