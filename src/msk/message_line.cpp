#include "msk/message_line.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"
#include "platform/console_screen.h"

namespace quelm::msk {

namespace {

constexpr std::size_t kTextLength = 60;
constexpr std::size_t kLineLength = 70;
constexpr std::size_t kWrapWidth = 76;     // a row of a wrapped message, with " [] " after the last
constexpr std::size_t kMessageRows = 24;   // rows a wrapped message may take
constexpr int kLastRow = 24;               // the message line
constexpr int kMessageCount = 32;
constexpr int kSilentMessage = 14;
constexpr std::string_view kUnimplemented = "Unimplemented error message.";

constexpr std::array<std::string_view, kMessageCount> kTexts = {
    "Max. input value is @",
    "Min. input value is @",
    "Only  \\\"@\\\" will be accepted.",
    "Input is required.",
    "Illegal input.",
    "Only integer values will be accepted.",
    "Maximum has to be greater than mininum.",
    "Minimum has to be less than maximum.",
    kUnimplemented,
    "Illegal fieldname @.",
    "Illegal datatype.",
    "No input allowed.",
    "Illegal format-statement.",
    "Output exceeds (min, max) borders.",
    "No \"advanced video option\" available.",
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    "Referenced field does not exist.",
    "Fieldname already exists.",
    "Values 1 to 50 are reserved.",
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    kUnimplemented,
    "Filename \"@\" is invalid.",
    "File \"@\" not found.",
    "@"};

// The text with the value put in at its first "@", not cut.
std::string fill_in(int n, std::string_view value) {
  std::string text = msk_message_text(n);
  auto p = text.find('@');
  if (p == std::string::npos) return text + std::string(kLineLength - kTextLength, ' ');
  return text.substr(0, p) + std::string(value) + text.substr(p + 1);
}

}  // namespace

std::string msk_message_text(int n) {
  if (n >= 1 && n <= kMessageCount) return blank_pad(kTexts[static_cast<std::size_t>(n - 1)], kTextLength);
  char buf[64];
  std::snprintf(buf, sizeof buf, "MSKERROR: error message%10d not found.", n);
  return blank_pad(buf, kTextLength);
}

std::string msk_message_line(int n, std::string_view value) { return blank_pad(fill_in(n, value), kLineLength); }

namespace {

// The message line: shown until a key comes; that key is read here, or left for the caller's
// next read with `keep_key`.
void show_message(int n, std::string_view value, bool keep_key, bool logged = false) {
  if (n == kSilentMessage) return;
  MskState& s = *state().msk.masks;
  if (s.run_mode != kRunInteractive || s.init_pending) {
    // No console to show it on (a quiet run, or the mask library not started): the message
    // goes to standard error, whole, so that nothing is lost.
    std::string text(trimmed(fill_in(n, value)));
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (logged) msklog_read_message_key();  // a key a log recorded at a console: passed over
    return;
  }
  TerminalAttrState& t = s.terminal_attr;
  if (t.reverse || t.bold || t.blink) {
    msk_out("\x1b[0m");
    t.reverse = t.bold = t.blink = false;
  }
  if (t.graphics) {
    msk_out("\x1b(B");
    t.graphics = false;
  }
  // A message longer than the line wraps over the rows above it, never cut: the mask's rows it
  // covers are painted again after the key.
  const std::string whole(trimmed(fill_in(n, value)));
  std::vector<std::string> rows;
  if (whole.size() <= kLineLength) {
    rows.push_back(msk_message_line(n, value));
  } else {
    for (std::size_t at = 0; at < whole.size(); at += kWrapWidth) rows.push_back(whole.substr(at, kWrapWidth));
    if (rows.size() > kMessageRows) rows.erase(rows.begin(), rows.end() - kMessageRows);
  }
  const int first_row = kLastRow + 1 - static_cast<int>(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    msksetcurs(first_row + static_cast<int>(i), 1);
    if (rows.size() > 1) msk_out("\x1b[2K");
    msk_out(rows[i] + (i + 1 == rows.size() ? " [] " : ""));
  }
  msk_flush();
  if (keep_key) {
    platform::sc_wait_key();
  } else if (!logged || !msklog_read_message_key()) {
    char c = 0;
    int term = 0, kind = 0;
    mskget_key(c, term, kind);
    if (s.keys.hardcopy) msk_hardcopy(1, kMaskRows, 1, s.width);
    if (logged) msklog_write_message_key();
  }
  for (int row = first_row; row <= kLastRow; ++row) {
    msksetcurs(row, 1);
    msk_out("\x1b[2K");
  }
  if (first_row <= kMaskRows) mskrepaint();
  msk_flush();
}

}  // namespace

void mskerror(int n, std::string_view value) { show_message(n, value, false); }

void mskerror_keep_key(int n, std::string_view value) { show_message(n, value, true); }

void mskerror_logged(int n, std::string_view value) { show_message(n, value, false, true); }

}  // namespace quelm::msk
