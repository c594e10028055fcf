#include "msk/input_log.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/errors.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/file_units.h"
#include "io/units/fortran_io.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "msk/file_box.h"
#include "msk/key_input.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr int kReadLength = 512;
constexpr std::string_view kMessageKeyRecord = "MSGKEY";
constexpr std::size_t kFieldNameLength = 6;
constexpr std::size_t kTermNameLength = 10;
constexpr std::size_t kReportLength = 60;
constexpr std::size_t kMismatchLength = 80;
constexpr std::size_t kLogNameLength = 80;
constexpr std::size_t kAskedNameLength = 40;
constexpr int kLogRow = 24, kLogCol = 78;
constexpr int kNameRow = 23;
constexpr int kReverseBold = kMaskReverse | kMaskBold;
constexpr std::string_view kConversionError = " Input conversion error on logfile";

MskState& log_ms() { return *state().msk.masks; }

bool ended_at_refused_line();

std::string name6(std::string_view name) { return blank_pad(name, kFieldNameLength); }

std::string term_name(int term) {
  std::string_view n = msk_terminator_name(term);
  return n.empty() ? std::string(kTermNameLength, ' ') : std::string(n);
}

// The prefix of a full-form line: the indentation, with "#" in front when a hardcopy is owed
// (which the line then pays).
std::string marked_prefix() {
  MskState& s = log_ms();
  std::string p = msk_log_prefix(s.overlay_depth);
  if (s.hardcopy_mark) {
    p[0] = '#';
    s.hardcopy_mark = false;
  }
  return p;
}

int prefix_length() { return 2 * std::max(log_ms().overlay_depth, 0) + 2; }

// "A" and a width, as a format's descriptor.
std::string a_width(std::size_t n) {
  std::string d(1, 'A');
  d.append(std::to_string(n));
  return d;
}

// The format "(A<prefix length>," + the rest + ")" of a line read at the current depth.
std::string line_format(std::string_view rest) {
  std::string f(1, '(');
  f.append(a_width(static_cast<std::size_t>(prefix_length())));
  f.append(1, ',');
  f.append(rest);
  f.append(1, ')');
  return f;
}

// The next line of the log being played back. False when there is none: the end of the log
// (playback closed silently), a read error or a break by Ctrl-C (playback ended with a report).
bool next_line(std::string& line) {
  MskState& s = log_ms();
  if (!s.log_replaying) return false;
  msk_take_interrupt();  // a Ctrl-C since the last line breaks the replay off here
  if (s.replay_break != 0) {
    s.replay_break = 0;
    msklogerr("Log-file reading broken by ^C");
    return false;
  }
  ++s.log_line_count;
  std::string text;
  int st = io::read_fmt(s.log_unit, "(A)", io::text_ref(text, kReadLength));
  if (st == io::kIostatEnd) {
    mskclose_rlog();
    return false;
  }
  if (st != 0) {
    if (!ended_at_refused_line()) msklogerr(" Read error on logfile");
    return false;
  }
  line = blank_pad(text, static_cast<std::size_t>(kReadLength));
  return true;
}

// The checks of a full-form field line after its values were read: the hardcopy mark and the
// terminator name. False (playback ended) when the name is none of the 23.
bool full_form_fits(const std::string& line, const std::string& tname, int& term) {
  if (line[0] == '#') log_ms().hardcopy_mark = true;
  int t = msk_terminator_index(tname);
  if (t < 0) {
    msklogerr(tname + " is illegal terminator on logfile");
    return false;
  }
  term = t;
  return true;
}

// A field line: the prefix, the name, a blank, the value by `value_format`, and in the full form
// the terminator name and the status. `read_value` reads the line with the format built.
template <class Reader>
bool read_field_line(std::string_view field, bool full, std::string_view value_format,
                     bool name_only_mismatch, int& term, int& status, Reader read_value) {
  std::string line;
  if (!next_line(line)) return false;
  std::string rest("A6,1X,");
  rest.append(value_format);
  if (full) rest.append(",A10,I4");
  const std::string format = line_format(rest);
  std::string prefix, name, tname;
  int st = 0;
  if (read_value(line, format, prefix, name, tname, st) != 0) {
    msklogerr(kConversionError);
    return false;
  }
  int t = term;
  if (full && !full_form_fits(line, tname, t)) return false;
  if (name != name6(field)) {
    if (name_only_mismatch) {
      msklogerr(name6(field) + " expected - field name mismatch on logfile");
    } else {
      std::string report = ": " + name6(field) + " expected, " + prefix + name + " given";
      msklogerr(report.substr(0, kMismatchLength));
    }
    return false;
  }
  if (full) {
    term = t;
    status = st;
  }
  return true;
}

void write_line(std::string_view format, auto const&... items) {
  io::write_fmt(log_ms().log_unit, format, items...);
}

void show_log_indicator(int attr) { mskput_text(kLogRow, kLogCol, attr, "LOG"); }

// Opens the log file for playback and reads the header of the mask now shown.
void start_playback(const std::string& file) {
  MskState& s = log_ms();
  io::OpenSpec spec;
  spec.file = file;
  spec.status = io::FileStatus::Old;
  spec.read_only = true;
  if (state().io.units->open(s.log_unit, spec) != 0) {
    mskerror(32, "cannot open " + file);
    return;
  }
  show_log_indicator(kMaskBlink);
  s.log_replaying = true;
  s.replay_break = 0;
  s.log_line_count = 0;
  std::string mask;
  int window = 0;
  mskget_name(mask, window);
  mskread_mask(mask);
}

}  // namespace

std::string msk_log_prefix(int depth) {
  std::string p = "  ";
  for (int i = 0; i < depth; ++i) p += ". ";
  return p;
}

int msk_terminator_index(std::string_view name) {
  const std::string padded = blank_pad(name, kTermNameLength);
  for (int t = 0; t < kTerminatorCount; ++t)
    if (padded == msk_terminator_name(t)) return t;
  return -1;
}

void mskwrite_mask(std::string_view name, int row1, int row2, int col1, int col2) {
  std::string dir, part;
  msk_split_path(name, dir, part);
  write_line("(A,4I3)", part, row1, row2, col1, col2);
}

void mskwrite_int(std::string_view field, int value, int term, int status) {
  if (term < 0 || status < 0) {
    write_line("(A,A,1X,I8)", msk_log_prefix(log_ms().overlay_depth), name6(field), value);
    return;
  }
  write_line("(A,A,1X,I8,A,I4)", marked_prefix(), name6(field), value, term_name(term), status);
}

void mskwrite_real(std::string_view field, float value, int term, int status) {
  if (term < 0 || status < 0) {
    write_line("(A,A,1X,G11.4)", msk_log_prefix(log_ms().overlay_depth), name6(field), value);
    return;
  }
  write_line("(A,A,1X,G11.4,A,I4)", marked_prefix(), name6(field), value, term_name(term), status);
}

void mskwrite_char(std::string_view field, std::string_view text, int term, int status) {
  if (term < 0 || status < 0) {
    write_line("(A,A,1X,A)", msk_log_prefix(log_ms().overlay_depth), name6(field), text);
    return;
  }
  write_line("(A,A,1X,A,A,I4)", marked_prefix(), name6(field), text, term_name(term), status);
}

void mskwrite_term(int term) { write_line("(A,A)", marked_prefix(), term_name(term)); }

void mskwrite_menu(int item, int term) {
  // A menu line never carries the mark (playback insists on its two blanks), but pays it.
  log_ms().hardcopy_mark = false;
  write_line("(A,A,I3,A)", msk_log_prefix(log_ms().overlay_depth), "MENUE:", item, term_name(term));
}

void msklog_write(std::string_view text) {
  if (log_ms().log_writing) write_line("(A,A)", "%%", text);
}

void mskread_mask(std::string_view name) {
  std::string line;
  if (!next_line(line)) return;
  std::string dir, part;
  msk_split_path(name, dir, part);
  if (line.compare(0, part.size(), part) != 0) {
    std::string report = ": " + part + " expected, " + line.substr(0, part.size()) + " given";
    msklogerr(report.substr(0, kReportLength));
  }
}

namespace {

// A number field line: integers in I8, reals in G11.4.
template <class T>
void read_number_line(std::string_view field, T& value, int& term, int& status,
                      std::string_view value_format, bool name_only_mismatch) {
  const bool full = status >= 0;
  T v{};
  auto reader = [&](const std::string& line, const std::string& format, std::string& prefix,
                    std::string& name, std::string& tname, int& st) {
    const int p = prefix_length();
    if (full)
      return io::read_string(line, format, io::text_ref(prefix, p), io::text_ref(name, 6), v,
                             io::text_ref(tname, 10), st);
    return io::read_string(line, format, io::text_ref(prefix, p), io::text_ref(name, 6), v);
  };
  if (read_field_line(field, full, value_format, name_only_mismatch, term, status, reader)) value = v;
}

}  // namespace

void mskread_int(std::string_view field, int& value, int& term, int& status) {
  read_number_line(field, value, term, status, "I8", true);
}

void mskread_real(std::string_view field, float& value, int& term, int& status) {
  read_number_line(field, value, term, status, "G11.4", false);
}

void mskread_char(std::string_view field, std::string& text, int length, int& term, int& status) {
  const bool full = status >= 0;
  std::string v;
  const int l = std::max(length, 1);
  auto reader = [&](const std::string& line, const std::string& format, std::string& prefix,
                    std::string& name, std::string& tname, int& st) {
    const int p = prefix_length();
    if (full)
      return io::read_string(line, format, io::text_ref(prefix, p), io::text_ref(name, 6),
                             io::text_ref(v, l), io::text_ref(tname, 10), st);
    return io::read_string(line, format, io::text_ref(prefix, p), io::text_ref(name, 6),
                           io::text_ref(v, l));
  };
  if (read_field_line(field, full, a_width(static_cast<std::size_t>(l)), false, term, status,
                      reader))
    text = blank_pad(v, static_cast<std::size_t>(std::max(length, 0)));
}

void mskread_menu(int& item, int& term) {
  std::string line;
  if (!next_line(line)) return;
  const int p = prefix_length();
  std::string prefix, six, tname;
  int k = 0;
  const std::string format = line_format("A6,I3,A10");
  if (io::read_string(line, format, io::text_ref(prefix, p), io::text_ref(six, 6), k,
                      io::text_ref(tname, 10)) != 0) {
    msklogerr(kConversionError);
    return;
  }
  if (line[0] != ' ' || line[1] != ' ') {
    std::string report = ":  MF.. expected, " + prefix + six + " given";
    msklogerr(report.substr(0, kReportLength));
    return;
  }
  int t = msk_terminator_index(tname);
  if (t < 0) {
    msklogerr(tname + " is illegal terminator on logfile");
    return;
  }
  item = k;
  term = t;
}

void msklog_read(std::string& text, int length, int& found) {
  found = 0;
  if (!log_ms().log_replaying) return;
  std::string line;
  if (!next_line(line)) return;
  if (line.compare(0, 2, "%%") != 0) {
    msklogerr(" Unexpected record on logfile");
    return;
  }
  text = line.substr(2, static_cast<std::size_t>(std::max(length, 0)));
  found = 1;
}

void msklog_write_message_key() { msklog_write(kMessageKeyRecord); }

bool msklog_read_message_key() {
  MskState& s = log_ms();
  if (!s.log_replaying) return false;
  // A look at the next line only: the end of the log and a break are left to the next reader.
  std::string text;
  if (io::read_fmt(s.log_unit, "(A)", io::text_ref(text, kReadLength)) != 0) {
    ended_at_refused_line();
    return false;
  }
  const std::string_view line = trimmed(text);
  if (line.size() > 2 && line.substr(0, 2) == "%%" && trimmed(line.substr(2)) == kMessageKeyRecord) {
    ++s.log_line_count;
    return true;
  }
  // Another answer: given back to the reader it belongs to.
  state().io.units->backspace(s.log_unit);
  return false;
}

void msklog_write_record(std::string_view key, std::string_view text) {
  msklog_write(std::string(key) + " " + std::string(text));
}

namespace {

// The text of a line that is the record "%%<key> <text>"; nullopt for any other line.
std::optional<std::string> record_text(std::string_view line, std::string_view key) {
  const std::string_view l = trimmed(line);  // the record starts in the first column
  if (l.size() < 2 + key.size() || l.substr(0, 2) != "%%") return std::nullopt;
  const std::string_view rest = l.substr(2);
  if (rest.substr(0, key.size()) != key) return std::nullopt;
  if (rest.size() > key.size() && rest[key.size()] != ' ') return std::nullopt;
  return left_adjust(rest.substr(key.size()));
}

}  // namespace

std::string msklog_take_record(std::string_view key) {
  MskState& s = log_ms();
  if (!s.log_replaying) return {};
  std::string text;
  if (io::read_fmt(s.log_unit, "(A)", io::text_ref(text, kReadLength)) != 0) {
    ended_at_refused_line();
    return {};
  }
  if (const std::optional<std::string> found = record_text(text, key)) {
    ++s.log_line_count;
    return *found;
  }
  state().io.units->backspace(s.log_unit);
  return {};
}

std::string msklog_look_ahead(std::string_view key, int lines) {
  MskState& s = log_ms();
  if (!s.log_replaying) return {};
  std::string found;
  int read = 0;
  for (; read < lines; ++read) {
    std::string text;
    if (io::read_fmt(s.log_unit, "(A)", io::text_ref(text, kReadLength)) != 0) {
      // The lines looked at are not given back across a line the unit refused: the read stopped
      // inside it, and the playback ends there.
      if (ended_at_refused_line()) return {};
      break;
    }
    if (const std::optional<std::string> record = record_text(text, key)) {
      found = *record;
      ++read;
      break;
    }
  }
  for (int k = 0; k < read; ++k) state().io.units->backspace(s.log_unit);
  return found;
}

void mskread_group(const std::vector<GroupField>& fields, FormValues& values, int& term) {
  const int n = static_cast<int>(fields.size());
  std::vector<bool> taken(fields.size(), false);
  int last = -1;
  for (;;) {
    std::string line;
    if (!next_line(line)) return;
    const std::size_t p = static_cast<std::size_t>(prefix_length());
    const std::string six = line.substr(p, kFieldNameLength);
    int found = -1;
    for (int k = 1; k <= n; ++k) {
      int i = (last + k) % n;
      if (!taken[static_cast<std::size_t>(i)] && name6(fields[static_cast<std::size_t>(i)].name) == six) {
        found = i;
        break;
      }
    }
    if (found < 0) {
      const int t = msk_terminator_index(line.substr(p, kTermNameLength));
      if (t < 0) {
        msklogerr(" Fieldname: " + six + " not found");
        term = kTermUp;
        return;
      }
      if (line[0] == '#') log_ms().hardcopy_mark = true;
      term = t;
      return;
    }
    taken[static_cast<std::size_t>(found)] = true;
    last = found;
    const std::string rest = line.substr(p + 7);
    const std::size_t i = static_cast<std::size_t>(found);
    int st = 0;
    switch (fields[i].type) {
      case kFieldInt:
      case kFieldChoice: {
        int v = 0;
        st = io::read_string(rest, "(BN,I9)", v);
        if (st == 0 && i < values.ints.size()) values.ints[i] = v;
        break;
      }
      case kFieldReal: {
        float v = 0;
        st = io::read_string(rest, "(BN,G15.0)", v);
        if (st == 0 && i < values.reals.size()) values.reals[i] = v;
        break;
      }
      case kFieldText:
        if (i < values.texts.size())
          values.texts[i] = blank_pad(std::string_view(rest).substr(0, static_cast<std::size_t>(values.text_length)),
                                      static_cast<std::size_t>(values.text_length));
        break;
      case kFieldChar:
        if (i < values.chars.size()) values.chars[i] = rest[0];
        break;
      default:
        break;
    }
    // A value from the outside file that does not convert ends the playback like any other line
    // that does not fit.
    if (st != 0) {
      msklogerr(kConversionError);
      return;
    }
  }
}

void mskopen_wlog() {
  MskState& s = log_ms();
  std::string answer;
  int confirmed = 0;
  mskask_name("LOG-Filename (without Extension): ", answer, confirmed);
  std::string name = answer.substr(0, answer.find(' '));
  if (confirmed != 1 || name.empty()) return;
  std::string file = s.log_dir + name.substr(0, kAskedNameLength) + ".MLO";
  io::OpenSpec spec;
  spec.file = file;
  spec.status = io::FileStatus::New;
  if (state().io.units->open(s.log_unit, spec) != 0) {
    mskerror(32, "cannot open " + file);
    return;
  }
  show_log_indicator(kMaskReverse);
  s.log_writing = true;
  std::string mask;
  int window = 0;
  mskget_name(mask, window);
  mskwrite_mask(mask, 1, kMaskRows, 1, kMaskWidth);
}

void mskopen_rlog() {
  MskState& s = log_ms();
  mskclose_wlog();
  std::string dir = s.log_dir, filter = "*.MLO", chosen;
  int picked = 0;
  mskfsel_box(dir, filter, chosen, picked);
  s.log_dir = std::string(trimmed(dir));
  if (picked != 1) return;
  s.log_name = blank_pad(chosen, kLogNameLength);
  mskput_text(kNameRow, 1, kReverseBold, (" Logfile:" + s.log_name).substr(0, kMaskWidth));
  start_playback(s.log_dir + std::string(trimmed(chosen)));
}

void mskopen_rlog_file(std::string_view name) {
  mskclose_wlog();
  std::string n(trimmed(name));
  if (n.size() <= 4 || n.substr(n.size() - 4) != ".MLO") return;
  log_ms().log_name = blank_pad(n, kLogNameLength);
  start_playback(n);
}

bool msk_answered() {
  const MskState& s = log_ms();
  // Only the command line names a log in a quiet run (Ctrl-P needs the keyboard).
  return s.run_mode == kRunInteractive || !trimmed(s.log_name).empty();
}

void mskclose_wlog() {
  MskState& s = log_ms();
  if (!s.log_writing) return;
  mskput_text(kLogRow, kLogCol, -3, "");
  state().io.units->close(s.log_unit);
  s.log_writing = false;
}

void mskclose_rlog() {
  MskState& s = log_ms();
  if (!s.log_replaying) return;
  s.log_replaying = false;
  s.replay_break = 0;
  state().io.units->close(s.log_unit);
  mskput_text(kLogRow, kLogCol, -3, "");
}

namespace {

// A playback error: the log's name over the message line, the message, the playback closed.
void end_playback_with(std::string_view message) {
  MskState& s = log_ms();
  std::string shown = (" Logfile:" + blank_pad(s.log_name, kLogNameLength)).substr(0, kMaskWidth);
  mskput_text(kNameRow, 1, kReverseBold, shown);
  mskerror(32, message);
  mskput_text(kNameRow, 1, -kMaskWidth, "");
  mskclose_rlog();
}

// A line of the log the unit refused (longer than the bound of every text read) ends the
// playback naming it and the bound: "Read error on logfile (line 6 of a.MLO is longer than
// 1048576 characters)". A quiet run ends here, status 1. False when the unit refused none.
bool ended_at_refused_line() {
  MskState& s = log_ms();
  if (!s.log_replaying || !io::file_line_refused(s.log_unit)) return false;
  end_playback_with(io::file_read_refusal(s.log_unit, "Read error on logfile"));
  if (s.run_mode != kRunInteractive) throw ProgramExit(kExitAbnormal);
  return true;
}

}  // namespace

void msklogerr(std::string_view text) {
  MskState& s = log_ms();
  // The line number is written as wide as it needs.
  std::string message = "Error on line:  " + std::to_string(s.log_line_count) + std::string(text);
  end_playback_with(blank_pad(std::string_view(message).substr(0, kReportLength), kReportLength));
  if (s.run_mode == kRunInteractive) return;
  // Nobody can go on from the keyboard: the run ends here, and says on which model the log's
  // answers stopped fitting (a model made otherwise than the one the log was recorded on, or
  // left empty by a script that failed, asks other questions).
  const std::string_view model = trimmed(state().io.file_units->model_file_name);
  if (!model.empty())
    mskerror(32, "The log's answers do not fit the model " + std::string(model) + " open here");
  throw ProgramExit(kExitAbnormal);
}

void msklog_refuse(std::string_view text, LogLine at) {
  MskState& s = log_ms();
  if (!s.log_replaying) return;
  const int line = s.log_line_count + (at == LogLine::Next ? 1 : 0);
  end_playback_with("Error on line:  " + std::to_string(line) + ": " + std::string(text));
  if (s.run_mode != kRunInteractive) throw ProgramExit(kExitAbnormal);
}

void msk_break_replay() {
  MskState& s = log_ms();
  if (s.log_replaying) s.replay_break = 1;
}

}  // namespace quelm::msk
