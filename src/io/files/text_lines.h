// Text files read line by line outside the unit table (drawings, meshes, design files): the
// same bound on a line as the units' reads, so that a file of another kind or a device of
// endless bytes (a link to /dev/zero) is refused instead of taken into memory.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace quelm::io {

// The longest line a text read takes: far above the widest record the program writes (a few
// thousand characters) and any line of the text files it reads from other programs.
inline constexpr std::size_t kLongestTextLine = std::size_t{1} << 20;
// The most a read of a whole file, or a copy of one, takes: far above any model, drawing or
// mesh the program reads.
inline constexpr std::size_t kLargestTextFile = std::size_t{256} << 20;

// "line 2 of pm.poc is longer than 1048576 characters".
std::string overlong_line_text(std::string_view name, long line);

// A stream read line by line with the number of the lines read.
class TextLines {
 public:
  TextLines(std::istream& in, std::string name) : in_(&in), name_(std::move(name)) {}
  // The next line without its line feed (as std::getline gives it: a carriage return before
  // the line feed stays). False at the end of the stream, and at a line longer than
  // kLongestTextLine characters (its carriage return not counted) or one that would take the
  // file beyond kLargestTextFile bytes: that line is not taken into memory, `fault()` says
  // which it is, and every further read is false.
  bool next(std::string& line);
  // Empty, or why the read stopped before the end of the stream.
  const std::string& fault() const { return fault_; }
  // The lines read.
  long number() const { return number_; }
  const std::string& name() const { return name_; }

 private:
  std::istream* in_;
  std::string name_;
  long number_ = 0;
  std::size_t bytes_ = 0;
  std::string fault_;
};

}  // namespace quelm::io
