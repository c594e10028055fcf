/*
 * Takes lines straight from the stream's buffer, one character at a time, so that the length limit
 * acts while a line is still being read. Once a fault text is set, the reader stays stopped, and
 * neither the line count nor the byte count includes an overlong line.
 */
#include "io/files/text_lines.h"

#include "io/files/file_units.h"

namespace quelm::io {

std::string overlong_line_text(std::string_view name, long line) {
  return file_line_text(name, line) + " is longer than " + std::to_string(kLongestTextLine) +
         " characters";
}

bool TextLines::next(std::string& line) {
  line.clear();
  if (!fault_.empty()) return false;
  std::streambuf* buf = in_->rdbuf();
  if (buf == nullptr || !in_->good()) return false;
  using Traits = std::char_traits<char>;
  int ch = buf->sbumpc();
  if (Traits::eq_int_type(ch, Traits::eof())) {
    in_->setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }
  // One more than the longest is taken: the carriage return of a line written on another
  // system.
  while (!Traits::eq_int_type(ch, Traits::eof()) && ch != '\n') {
    if (line.size() > kLongestTextLine) break;
    line.push_back(Traits::to_char_type(ch));
    ch = buf->sbumpc();
  }
  // Only eofbit is set here, so a last line without a line feed is still returned; the next call
  // then fails at good().
  if (Traits::eq_int_type(ch, Traits::eof())) in_->setstate(std::ios::eofbit);
  const std::size_t shown = line.size() - (!line.empty() && line.back() == '\r' ? 1 : 0);
  if (shown > kLongestTextLine) {
    line.clear();
    line.shrink_to_fit();
    fault_ = overlong_line_text(name_, number_ + 1);
    return false;
  }
  // The one added stands for the line feed: "abc" counts as 4 bytes.
  bytes_ += line.size() + 1;
  if (bytes_ > kLargestTextFile) {
    line.clear();
    fault_ = name_ + " is longer than " + std::to_string(kLargestTextFile) + " bytes";
    return false;
  }
  ++number_;
  return true;
}

}  // namespace quelm::io
