#include "calc/ident/template/sda_records.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/messages.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"

namespace quelm::calc {

int find_colon_tab(std::string_view line) {
  const std::size_t p = line.find(":\t");
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

namespace {

enum class SdaLine { Setting, Skipped, Unreadable, NotFinite };

// A line taken apart; `text` is the value as written when there is one.
SdaLine take_sda_line(std::string_view line, int& key, float& value, std::string_view& text) {
  if (line.size() > static_cast<std::size_t>(kSdaLineLength)) line = line.substr(0, kSdaLineLength);
  // A file edited where lines end with CR LF keeps its CR before the line end.
  const std::size_t cr = line.find_last_not_of("\r ");
  line = line.substr(0, cr == std::string_view::npos ? 0 : cr + 1);
  int k = 0;
  if (io::read_string(line.substr(0, std::min<std::size_t>(line.size(), 3)), "(I3)", k) !=
      io::kIostatOk) {
    return SdaLine::Skipped;
  }
  const int last = trim_len(line);
  // The value begins after the colon and the TAB (p + 2 counted from 1); without them at the
  // second column.
  const int first = find_colon_tab(line) + 2;
  if (last < first) return SdaLine::Skipped;
  text = line.substr(static_cast<std::size_t>(first - 1),
                     static_cast<std::size_t>(last - first + 1));
  if (trim_len(text) == 0) return SdaLine::Skipped;
  key = k;
  float v = 0.0f;
  if (io::read_string(text, "(4F20.0)", v) != io::kIostatOk) return SdaLine::Unreadable;
  // A value that is not finite is no setting.
  if (!std::isfinite(v)) return SdaLine::NotFinite;
  value = v;
  return SdaLine::Setting;
}

}  // namespace

bool read_sda_line(std::string_view line, int& key, float& value) {
  int k = 0;
  float v = 0.0f;
  std::string_view text;
  if (take_sda_line(line, k, v, text) != SdaLine::Setting) return false;
  key = k;
  value = v;
  return true;
}

SdaFile read_sda_records(const std::string& name,
                         const std::function<void(int key, float value)>& apply) {
  if (!io::file_found(name)) return SdaFile::Missing;
  int unit = 0;
  io::file_open(name, io::kFormText, io::kModeOld, unit);
  if (unit <= 0) return SdaFile::Refused;  // the opener said why
  // The settings are gathered before any is applied: a line the unit refused (longer than the
  // bound of every text read) stops the reads there, and the run would take the settings before
  // it and the defaults after it.
  std::vector<std::pair<int, float>> settings;
  std::string line;
  int number = 0;
  while (io::read_fmt(unit, "(A)", io::text_ref(line, kSdaLineLength)) == io::kIostatOk) {
    ++number;
    int key = 0;
    float value = 0.0f;
    std::string_view text;
    const SdaLine taken = take_sda_line(line, key, value, text);
    if (taken == SdaLine::Setting) {
      settings.emplace_back(key, value);
    } else if (taken != SdaLine::Skipped) {
      // A value the user typed and the run does not take: said, so that it is not missed.
      // The file, the line and the key first: the message line holds 80 characters.
      write_mess(name + " line " + std::to_string(number) + ": key " +
                 io::fmt_string("(I3.3)", key) + " = \"" + std::string(trimmed(text)) + "\" " +
                 (taken == SdaLine::NotFinite ? "is no finite 4-byte real"
                                              : "does not read as a number") +
                 ", passed over");
    }
  }
  const bool refused = io::file_line_refused(unit);
  if (refused) write_mess(io::file_read_refusal(unit, "Error in File-data, no setting taken"));
  io::file_close_keep(unit);
  if (refused) return SdaFile::Refused;
  for (const auto& [key, value] : settings) apply(key, value);
  return SdaFile::Read;
}

namespace {

// Beyond the integers a setting is held at their ends.
constexpr float kLargestInt = 2147483520.0f;  // the largest 4-byte real below 2^31

}  // namespace

int sda_nint(float value) {
  return static_cast<int>(std::lround(std::clamp(value, -kLargestInt, kLargestInt)));
}

int sda_int_part(float value) {
  return static_cast<int>(std::trunc(std::clamp(value, -kLargestInt, kLargestInt)));
}

}  // namespace quelm::calc
