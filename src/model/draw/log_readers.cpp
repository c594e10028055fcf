#include "model/draw/log_readers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "model/draw/message_boxes.h"
#include "msk/input_log.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr int kLogLineLength = 80;
constexpr std::size_t kLogErrorLength = 60;

msk::MskState& replay_state() { return *state().msk.masks; }

void replay_error(std::string_view found, std::string_view expected) {
  end_replay_with(log_error_text(replay_state().log_line_count, found, expected));
}

}  // namespace

void end_replay_with(std::string_view text) {
  msk::mskclose_rlog();
  int answer = 1;
  message_n(text, 4, answer);  // the plain message box
}

bool next_log_line(std::string& line) {
  msk::MskState& s = replay_state();
  ++s.log_line_count;
  std::string text;
  const int st = io::read_fmt(s.log_unit, "(A)", io::text_ref(text, kLogLineLength));
  if (st == io::kIostatEnd) {
    msk::mskclose_rlog();
    return false;
  }
  line = blank_pad(text, kLogLineLength);
  // A line the unit refused (longer than the bound of every text read) is named as such: its
  // first columns, none read, say nothing of it.
  if (st != 0 && io::file_line_refused(s.log_unit)) {
    end_replay_with(
        io::file_read_refusal(s.log_unit, "LF-Error at line " + std::to_string(s.log_line_count)));
    return false;
  }
  if (st != 0) {
    replay_error(line.substr(0, 2), "two blanks");
    return false;
  }
  return true;
}

namespace {

// A field, terminator or menu line: checks the two blanks and finds the first word (start and
// end); false after the error path.
// skip_box_header: the header of a question of the mask library ("MFY...") before the line is
// passed over (a choice recorded while it was asked on the question line).
bool open_log_record(std::string& line, std::size_t& start, std::size_t& end,
                     bool skip_box_header = false) {
  if (!replay_state().log_replaying) return false;
  if (!next_log_line(line)) return false;
  if (skip_box_header && line.compare(0, 3, "MFY") == 0 && !next_log_line(line)) return false;
  if (line[0] != ' ' || line[1] != ' ') {
    replay_error(line.substr(0, 2), "two blanks");
    return false;
  }
  start = line.find_first_not_of(". ");
  if (start == std::string::npos) {
    replay_error(line.substr(0, 2), "two blanks");
    return false;
  }
  end = line.find(' ', start);
  if (end == std::string::npos) end = line.size();
  return true;
}

// The word after the blanks that follow position `from`, at most up to column 79.
std::string_view log_second_word(const std::string& line, std::size_t from) {
  const std::string_view head = std::string_view(line).substr(0, kLogLineLength - 1);
  const std::size_t b = head.find_first_not_of(' ', from);
  if (b == std::string_view::npos) return {};
  std::size_t e = head.find(' ', b);
  if (e == std::string_view::npos) e = head.size();
  return head.substr(b, e - b);
}

bool parse_log_int(std::string_view word, int& value) {
  if (word.empty()) return false;
  const std::string text(word);
  char* stop = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &stop, 10);
  if (errno != 0 || *stop != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

bool parse_log_real(std::string_view word, float& value) {
  if (word.empty()) return false;
  std::string text(word);
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'E';  // a double-precision exponent
  char* stop = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &stop);
  if (errno != 0 || *stop != '\0') return false;
  value = static_cast<float>(v);
  return true;
}

template <class T, class Parse>
void read_log_field(std::string& name, T& value, int name_length, Parse parse,
                    bool skip_box_header = false) {
  std::string line;
  std::size_t start = 0, end = 0;
  if (!open_log_record(line, start, end, skip_box_header)) return;
  T v{};
  if (!parse(log_second_word(line, end), v)) {
    replay_error(line.substr(0, 2), "two blanks");
    return;
  }
  name = blank_pad(std::string_view(line).substr(start, end - start),
                   static_cast<std::size_t>(std::max(name_length, 0)));
  value = v;
}

}  // namespace

std::string log_error_text(int line, std::string_view found, std::string_view expected) {
  std::string text = "LF-Error at line " + std::to_string(line) + " : ";
  text.append(found);
  text.append(" instead of ");
  text.append(expected);
  return blank_pad(text, kLogErrorLength);
}

void read_log_mask(std::string& name, std::string_view expected, int name_length) {
  msk::MskState& s = replay_state();
  if (!s.log_replaying) return;
  std::string line;
  if (!next_log_line(line)) return;
  name = blank_pad(line, static_cast<std::size_t>(std::max(name_length, 0)));
  if (name.compare(0, 3, blank_pad(expected, 3)) == 0) return;
  replay_error(name, expected);
}

void read_log_int(std::string& name, int& value, int name_length) {
  read_log_field(name, value, name_length, parse_log_int);
}

void read_log_choice(std::string& name, int& value, int name_length) {
  read_log_field(name, value, name_length, parse_log_int, true);
}

void read_log_real(std::string& name, float& value, int name_length) {
  read_log_field(name, value, name_length, parse_log_real);
}

void read_log_term(int& terminator) {
  std::string line;
  std::size_t start = 0, end = 0;
  if (!open_log_record(line, start, end)) return;
  // The name begins one character before the word: " <RETURN> ".
  const std::size_t from = start > 0 ? start - 1 : 0;
  terminator = msk::msk_terminator_index(blank_pad(std::string_view(line).substr(from), 10));
}

void read_log_menu(int& item) {
  std::string line;
  std::size_t start = 0, end = 0;
  if (!open_log_record(line, start, end)) return;
  int v = 0;
  if (!parse_log_int(trimmed(log_second_word(line, end).substr(0, 3)), v)) {
    replay_error(line.substr(0, 2), "two blanks");
    return;
  }
  item = v;
}

}  // namespace quelm::model
