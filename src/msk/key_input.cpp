/*
 * Turns the terminal's characters into keys and typed field text. At the bottom, msk_inp collects
 * characters until a maximum is reached or a control character ends the input. One path goes up
 * from there through mskget_raw_key, which sorts a key into printable character, escape sequence
 * or control character, to mskget_key, which gives it a terminator or editing code. The other
 * path, mskread_text, calls msk_inp directly and judges the ending character itself. Both paths
 * report requests such as repaint or hardcopy as RETURN plus a flag in the shared mask state, so a
 * caller has to look at the flags to tell them from a real RETURN.
 */
#include "msk/key_input.h"

#include <array>
#include <iostream>

#include "base/program_state.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr std::array<std::string_view, kTerminatorCount> kNames = {
    " <RETURN> ", " <UP>     ", " <DOWN>   ", " <LEFT>   ", " <RIGHT>  ", " <PF1>    ",
    " <PF2>    ", " <PF3>    ", " <PF4>    ", " <ENTER>  ", " <0>      ", " <1>      ",
    " <2>      ", " <3>      ", " <4>      ", " <5>      ", " <6>      ", " <7>      ",
    " <8>      ", " <9>      ", " <->      ", " <+>      ", " <.>      "};

// The sequences of codes 1 to 22, two characters each, in code order.
constexpr std::string_view kSequences = "[A[B[D[COPOQOROSOMOpOqOrOsOtOuOvOwOxOyOmOlOn";

// One bit for each control character 0 to 31. With DEL editing on, BS still erases, because
// msk_inp tests for it before it looks at the mask.
constexpr std::uint32_t kAllControls = 0xFFFFFFFFu;

MskState& key_input_ms() { return *state().msk.masks; }

// Blanks the n cells right of the cursor and puts the cursor back.
void erase_rest_of_field(int n) {
  // Zero or a negative n prints nothing, which covers a field of one character.
  for (int k = 0; k < n; ++k) msk_put_char(' ');
  for (int k = 0; k < n; ++k) msk_put_char('\b');
}

}  // namespace

std::string_view msk_terminator_name(int code) {
  // The editing codes 23 to 29 have no name and give an empty view, as a negative code does.
  if (code < 0 || code >= kTerminatorCount) return {};
  return kNames[static_cast<std::size_t>(code)];
}

int msk_sequence_code(std::string_view two) {
  if (two.size() != 2) return -1;
  // Steps by whole pairs, so that two characters straddling a boundary, such as "A[", never match.
  // "OM" is found at offset 16 and gives 16 / 2 + 1 = 9, the ENTER key.
  for (std::size_t i = 0; i + 1 < kSequences.size(); i += 2)
    if (kSequences.substr(i, 2) == two) return static_cast<int>(i / 2) + 1;
  return -1;
}

int msk_typeahead() { return 1; }

void msk_inp(int max_count, bool echo, int control_option, bool del_editing, bool discard_typeahead,
             bool prompt, bool escape, std::uint32_t term_mask, std::string_view prompt_text,
             std::string& buffer, MskInpStatus& status) {
  if (discard_typeahead) msk_fatal("MSK_INP: PURGE not implemented.");
  if (escape) msk_fatal("MSK_INP: ESCAPE not implemented.");
  if (prompt) std::cout << " \n" << prompt_text << "\n" << std::flush;
  // The buffer only grows and is not blanked, so characters beyond status.count may be left from
  // earlier input; callers have to go by the count.
  if (buffer.size() < static_cast<std::size_t>(max_count)) buffer.resize(static_cast<std::size_t>(max_count), ' ');
  status = MskInpStatus{};
  status.completion = 1;
  int i = 1;
  for (;;) {
    int c = msk_get_char();
    // The backspace key sends DEL or BS, whichever the terminal is set to: both erase.
    if ((c == 127 || c == 8) && del_editing) {
      if (i > 1) {
        if (echo) {
          msk_put_char('\b');
          msk_put_char(' ');
          msk_put_char('\b');
        }
        // The next free position is i, counted from 1, so the last stored character is at i - 2:
        // after "AB" i is 3, and DEL blanks buffer[1] and makes i 2.
        buffer[static_cast<std::size_t>(i - 2)] = ' ';
        --i;
      }
      continue;
    }
    if (c < 32) {
      // With option 0 the characters 8 to 12 end the input only through their mask bit, the other
      // controls in any case; with another option the mask alone decides. A control character that
      // does not end the input is stored like text, which is how mskget_raw_key gets hold of one.
      bool ends = (control_option == 0 && (c < 8 || c > 12)) || ((term_mask >> c) & 1u);
      if (ends) {
        status.count = i - 1;
        status.ending = c;
        status.term_length = 1;
        return;
      }
    }
    buffer[static_cast<std::size_t>(i - 1)] = static_cast<char>(c);
    // The erase count fits mskread_text, which asks for one character more than the field holds:
    // for a field of 6, max_count is 7 and the 5 cells after the first are blanked.
    if (echo) {
      msk_put_char(static_cast<char>(c));
      // The first character typed takes the place of the whole old text on the screen: what
      // the field shows while it is typed is what the answer will be.
      if (i == 1) erase_rest_of_field(max_count - 2);
    }
    if (i >= max_count) {
      status.count = i;
      status.ending = c;
      status.term_length = 0;
      return;
    }
    ++i;
  }
}

void mskget_raw_key(char& c, std::string& seq, int& code, int& kind) {
  int count = std::max(msk_typeahead(), 1);
  std::string buf;
  MskInpStatus st;
  msk_inp(count, false, 1, false, false, false, false, 0, "", buf, st);
  auto esc = buf.find('\x1b');
  if (esc != std::string::npos && esc < static_cast<std::size_t>(st.count)) {
    std::string rest = buf.substr(esc + 1, static_cast<std::size_t>(st.count) - esc - 1);
    // With a typeahead of 1 the ESC arrives alone, and this second read waits for the two
    // characters after it. The up arrow, ESC [ A, leaves "[A" in seq.
    if (rest.size() < 2) {
      std::string more;
      msk_inp(static_cast<int>(2 - rest.size()), false, 1, false, false, false, false, 0, "", more, st);
      rest += more.substr(0, static_cast<std::size_t>(st.count));
    }
    seq = rest.substr(0, 2);
    kind = 1;
    return;
  }
  // Without the unsigned type, a character above 127 could turn negative where char is signed and
  // pass for a control character below.
  unsigned char last = static_cast<unsigned char>(buf[static_cast<std::size_t>(st.count > 0 ? st.count - 1 : 0)]);
  if (last == 127 || last < 32) {
    code = last;
    kind = 2;
  } else {
    c = static_cast<char>(last);
    kind = 0;
  }
}

void mskget_key(char& c, int& term, int& kind) {
  MskState& s = key_input_ms();
  // Only the keyboard of an interactive run can answer; a quiet run that gets here has nothing
  // to answer with and would otherwise wait, or spin in the caller's loop, for ever.
  if (s.run_mode != kRunInteractive) msk_fatal("unexpected terminal input in quiet mode");
  s.keys = KeyFlags{};
  kind = 1;
  term = -1;
  for (;;) {
    char ch = 0;
    std::string seq;
    int code = 0, k = 0;
    mskget_raw_key(ch, seq, code, k);
    if (k == 0) {
      term = kTermReturn;
      kind = 0;
      c = ch;
      return;
    }
    if (k == 1) {
      int t = msk_sequence_code(seq);
      // An unknown sequence is dropped and the next key awaited, whereas mskread_text takes one as
      // RETURN.
      if (t < 0) continue;
      term = t;
      return;
    }
    switch (code) {
      case 13: term = kTermReturn; return;
      case 127: term = kKeyDel; return;
      case 8: term = kKeyBs; return;
      case 9: term = kKeyTab; return;
      case 1: term = kKeyCtrlA; return;
      case 5: term = kKeyCtrlE; return;
      case 10: term = kKeyLf; return;
      case 21: term = kKeyCtrlU; return;
      case 23: s.keys.repaint = true; break;
      case 7: s.keys.hardcopy = true; break;
      case 12: s.keys.log_record = true; break;
      case 16: s.keys.log_replay = true; break;
      case 4: s.keys.debugger = true; break;
      case 2: s.keys.command_line = true; break;
      case 20: s.keys.notices = true; break;
      default: continue;
    }
    // Only the flag keys get here; the other cases have returned or gone back for another key.
    term = kTermReturn;
    return;
  }
}

void mskread_text(int field_length, std::string& text, int& count, int& term) {
  MskState& s = key_input_ms();
  s.message_shown = false;
  s.keys.repaint = false;
  s.keys.hardcopy = false;
  // The field's first cell: the message of a refused key moves the cursor to its own line.
  const int row = s.cursor_row, col = s.cursor_col;
  for (;;) {
    msksetcurs(row, col);
    msk_flush();
    MskInpStatus st;
    msk_inp(field_length + 1, true, 1, true, false, false, false, kAllControls, " ", text, st);
    count = st.count;
    term = kTermReturn;
    // The input ran to field_length + 1 characters, so count is then one more than the field
    // holds.
    if (st.term_length == 0) return;
    switch (st.ending) {
      case 13:
        return;
      case 7:
        s.keys.hardcopy = true;
        return;
      case 23:
        s.keys.repaint = true;
        return;
      case 27: {
        std::string two;
        MskInpStatus st2;
        // Option 0 lets most control characters cut the sequence short; fewer than two characters
        // match no code and count as RETURN.
        msk_inp(2, false, 0, false, false, false, false, 0, "", two, st2);
        int t = msk_sequence_code(two.substr(0, static_cast<std::size_t>(st2.count)));
        term = t < 0 ? kTermReturn : t;
        return;
      }
      default:
        // The next pass starts again at the first cell, and its count replaces that of the text
        // typed so far.
        mskerror(5, " ");
        s.message_shown = true;
        break;
    }
  }
}

}  // namespace quelm::msk
