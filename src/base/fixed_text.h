// Fixed-length, blank-padded text fields of the records that file layouts write byte for byte
// (names, labels and lines of the template tables and lists). Elsewhere texts are std::string.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_helpers.h"

namespace quelm {

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t kLength = N;

  FixedText() { chars_.fill(' '); }
  explicit FixedText(std::string_view text) { assign(text); }

  // Stores the text cut to N characters or padded with blanks.
  FixedText& assign(std::string_view text) {
    std::size_t n = std::min(N, text.size());
    std::copy_n(text.begin(), n, chars_.begin());
    std::fill(chars_.begin() + n, chars_.end(), ' ');
    return *this;
  }
  FixedText& operator=(std::string_view text) { return assign(text); }
  void blank() { chars_.fill(' '); }

  // All N characters.
  std::string_view view() const { return {chars_.data(), N}; }
  // The text without its trailing blanks.
  std::string_view text() const { return trimmed(view()); }
  std::string str() const { return std::string(text()); }
  bool is_blank() const { return text().empty(); }

  // Equal when equal after both are blank-padded to N characters.
  bool operator==(std::string_view other) const {
    return text() == trimmed(other.substr(0, N));
  }
  bool operator==(const FixedText& other) const { return chars_ == other.chars_; }

  const char* data() const { return chars_.data(); }
  // The N characters for the file layers that fill them in place (blank-padded).
  std::array<char, N>& chars() { return chars_; }

 private:
  std::array<char, N> chars_;
};

}  // namespace quelm
