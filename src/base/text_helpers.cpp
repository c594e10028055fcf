/*
 * Converts between blank-padded fields and plain texts, and writes texts and numbers for scripts
 * and output. Blank and NUL both count as filler at the end of a text. Functions that return a
 * string_view point into the caller's characters, so the source must outlive the result; those
 * that return a string own their copy.
 */
#include "base/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quelm {

namespace {
bool is_filler(char c) { return c == ' ' || c == '\0'; }
}  // namespace

int trim_len(std::string_view text) {
  if (text.empty()) return 0;
  for (std::size_t i = text.size(); i > 0; --i)
    if (!is_filler(text[i - 1])) return static_cast<int>(i);
  return 1;
}

std::string_view trimmed(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && is_filler(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string blank_pad(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, std::min(length, text.size())));
  out.resize(length, ' ');
  return out;
}

std::string blank_fill(std::string_view text, std::size_t length) {
  std::string out(text);
  // The guard matters because resize would cut a longer text.
  if (out.size() < length) out.resize(length, ' ');
  return out;
}

std::string_view first_chars(std::string_view text, std::size_t n) { return text.substr(0, n); }

std::string_view last_chars(std::string_view text, std::size_t n) {
  return text.size() > n ? text.substr(text.size() - n) : text;
}

std::string left_adjust(std::string_view text) {
  std::string_view t = trimmed(text);
  // The explicit length 2 keeps the NUL in the set; a plain literal would end before it.
  std::size_t b = t.find_first_not_of(std::string_view(" \0", 2));
  return b == std::string_view::npos ? std::string() : std::string(t.substr(b));
}

std::string to_lower(std::string_view source, int count) {
  if (count <= 0) return {};
  std::string out(source.substr(0, std::min(source.size(), static_cast<std::size_t>(count))));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string lua_string_body(std::string_view text, char quote) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == quote) {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7f) {
      // Three digits keep a digit that follows out of the escape: a newline (10) before "5" gives
      // \0105, read as \010 and then 5.
      const char digits[] = {'\\', static_cast<char>('0' + u / 100),
                             static_cast<char>('0' + u / 10 % 10), static_cast<char>('0' + u % 10)};
      out.append(digits, sizeof digits);
    } else {
      out += c;
    }
  }
  return out;
}

std::string number_text(double value) {
  if (std::isnan(value)) return "nan";  // whatever its sign bit
  // The longest results, such as "-1.79769e+308" with 13 characters, fit easily.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace quelm
