// The line walk of the DXF readers: a drawing read line by line with a line counter for the
// error messages, one step back, and the five routines that find group codes and convert
// their values. Every line is taken as a field of 40 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

// Status of the group-code routines.
inline constexpr int kDxfDone = 0;
inline constexpr int kDxfNotFound = 1;  // the file ended before the wanted code
inline constexpr int kDxfReadError = 8002;

inline constexpr std::size_t kDxfField = 40;  // columns of a line as the readers see it
inline constexpr std::size_t kDxfErrorLine = 80;

// An open drawing: its lines (without the line feed), the position of the next one, and the
// words of the last value the readers refused ('"abc" is not a number'), for the refusal that
// names the file and the line.
class DxfFile {
 public:
  DxfFile() = default;
  explicit DxfFile(std::vector<std::string> lines, std::string name = "drawing")
      : lines_(std::move(lines)), name_(std::move(name)) {}
  // Reads the whole file; false when it cannot be opened, and when a line is too long to take
  // (io::TextLines), which `fault()` then names ("line 1 of a.dxf is longer than 1048576
  // characters").
  bool open(const std::string& path);
  // The file as it was opened.
  const std::string& name() const { return name_; }
  const std::string& fault() const { return fault_; }
  void set_fault(std::string words) { fault_ = std::move(words); }
  // The next line, cut after column 40 and blank-padded to 40; false at the end of the file.
  bool read(std::string& line);
  // The line before the position again as the next one to read (none at the start).
  void step_back();
  void rewind() { next_ = 0; }
  // The line read last, up to 80 characters (for the error line).
  std::string last_line() const;
  // Whether the drawing is a sequence of pairs, a group code line (a whole number) and a value
  // line, up to the end-of-file pair (0, EOF) or the end of the file: false with the fault set
  // and the number and text of the first line where a group code should stand and none does
  // (a line deleted or doubled before it shifts every later pair).
  bool pairs_in_step(int& line, std::string& text);
  bool is_open() const { return open_; }

 private:
  std::vector<std::string> lines_;
  std::string name_ = "drawing";
  std::string fault_;
  std::size_t next_ = 0;
  bool open_ = true;
};

// The characters of the line before the first one that is not a blank, a digit, a letter,
// one of + - . , or $, blank-padded to 40: a carriage return or tab ends a line, and so does
// an underscore or an asterisk.
std::string dxf_clean_line(std::string_view line);
// As dxf_clean_line, but an underscore is kept: the cleaning of layer names (LAYER_1 and
// LAYER_2 stay two layers).
std::string dxf_clean_name(std::string_view line);

// 1 when the line is the group code `code` (its trailing blanks count): no full stop in the
// line, the code occurs first within columns 1 to 5 and those columns hold nothing else.
int dxf_code_match(std::string_view line, std::string_view code);

// A value line as one number (io::read_number_field on its first 40 columns: exponents read, a
// 4-byte real); false with the words of the refusal in `fault` when it is blank (the value of
// a group code that needs a number is missing), holds a byte that is no printable ASCII
// character, or is no number or not finite.
bool dxf_value_real(const std::string& line, float& value, std::string& fault);

// Searches forward for the group code. Mode 1 tests every line, mode 2 walks pairs and
// returns the cleaned value line of the matching pair. found 1 and status 0 when met; at the
// end of the file found 0 and status 0.
void dxf_find_grp_code(int mode, DxfFile& file, int& counter, std::string& error_line,
                       std::string_view code, std::string& value, int& found, int& status);

// The value of a required group code: pairs are skipped up to the code's pair, whose value
// line is read as one number (dxf_value_real). Status 0, 1 at the end of the file, 8002 when
// the value is refused (the value line in the error line, the counter its number, the words
// in the file's fault).
void dxf_extract_co(DxfFile& file, int& counter, std::string& error_line, std::string_view code,
                    float& value, int& status);

// The value of an optional group code that, when present, is the very next pair; absent:
// value 0, status 0, and the file and the counter as before the call.
void dxf_extract_co3(DxfFile& file, int& counter, std::string& error_line,
                     std::string_view code, float& value, int& status);

}  // namespace quelm::model
