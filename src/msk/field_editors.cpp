#include "msk/field_editors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
#include "msk/input_log.h"
#include "msk/key_input.h"
#include "msk/mask_fields.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr std::size_t kWorkLength = 133;
constexpr int kCacheText = 3;
constexpr int kCacheChoice = 5;
constexpr int kChoiceShowAttr = kMaskReverse | kMaskBold;

constexpr int kMsgMax = 1;
constexpr int kMsgMin = 2;
constexpr int kMsgOnlyThese = 3;
constexpr int kMsgRequired = 4;
constexpr int kMsgIllegalInput = 5;
constexpr int kMsgOnlyInteger = 6;
constexpr int kCacheInt = 1;
constexpr int kCacheReal = 2;
constexpr int kCacheChar = 4;
constexpr int kMsgNoInput = 12;
constexpr std::string_view kLogConversionError = " Input conversion error on logfile";
constexpr int kMsgIllegalField = 10;
constexpr int kMsgIllegalType = 11;

MskState& ms() { return *state().msk.masks; }

// Lookup through one of the typed caches; `accepts` decides the type.
template <class Accepts>
int find_typed(std::string_view name, int cache_entry, Accepts accepts, MaskField& field) {
  MskState& s = ms();
  std::string key = blank_pad(name, 6);
  FieldCache& cache = s.field_cache[static_cast<std::size_t>(cache_entry)];
  if (cache.name == key && cache.index > 0 && cache.index < static_cast<int>(s.fields.size())) {
    field = s.fields[static_cast<std::size_t>(cache.index)];
    return 0;
  }
  int first = s.field_start[static_cast<std::size_t>(s.mask_level)];
  int end = s.field_start[static_cast<std::size_t>(s.mask_level) + 1];
  for (int i = first; i < end && i < static_cast<int>(s.fields.size()); ++i) {
    const MaskField& f = s.fields[static_cast<std::size_t>(i)];
    if (f.name != key) continue;
    if (!accepts(f.type)) return 2;
    cache.name = key;
    cache.index = i;
    field = f;
    return 0;
  }
  return 1;
}

// Reports a failed lookup (messages 10 and 11); true when the lookup failed.
bool lookup_failed(int lookup, std::string_view name) {
  if (lookup == 1) mskerror(kMsgIllegalField, blank_pad(name, 6));
  if (lookup == 2) mskerror(kMsgIllegalType, " ");
  return lookup != 0;
}

// The cell right of a field shown again with its own character and attribute.
void redraw_right_of(const MaskField& f) {
  MskState& s = ms();
  int col = f.col + f.length;
  if (col > kLayerCols || col > s.width) return;
  msksetcurs(f.row, col);
  mskset_attr_at(f.row, col, 0);
  msk_out(std::string(1, s.mask_layer.text[f.row][col]));
}

void clear_field(const MaskField& f, int attr) {
  msksetcurs(f.row, f.col);
  mskset_attr(attr);
  msk_out(std::string(static_cast<std::size_t>(std::max(f.length, 0)), ' '));
  mskclear_area(f.row, f.row, f.col, f.col + f.length - 1);
  redraw_right_of(f);
  msk_flush();
}

void show_text(const MaskField& f, std::string_view text, int attr) {
  msksetcurs(f.row, f.col);
  mskset_attr(attr);
  msk_flush();
  std::string work = blank_pad(text, kWorkLength);
  mskstore_value(f.row, f.col, f.length, attr, work);
  msksetcurs(f.row, f.col);
  msk_out(work.substr(
      0, static_cast<std::size_t>(std::clamp(f.length, 0, static_cast<int>(kWorkLength)))));
  redraw_right_of(f);
  mskset_attr(0);
  msk_flush();
}

// A repaint or hardcopy key was the last key: acts on it; true when the caller reads again.
bool served_flag_key(const MaskField& f) {
  MskState& s = ms();
  if (s.keys.repaint) {
    mskrepaint();
  } else if (s.keys.hardcopy) {
    msk_hardcopy(1, kMaskRows, 1, s.width);
    // The next line of the log being written carries the mark.
    if (s.log_writing) s.hardcopy_mark = true;
  } else {
    return false;
  }
  s.keys.repaint = s.keys.hardcopy = false;
  msksetcurs(f.row, f.col);
  msk_flush();
  return true;
}

// The decimal digits of a field length, as the formats of the number fields use them.
std::string width_text(int length) { return std::to_string(std::max(length, 1)); }

// The text of a real value as a real field shows it.
std::string real_display(const MaskField& f, float value, bool whole_numbers) {
  const auto length = static_cast<std::size_t>(std::max(f.length, 1));
  // A whole number that I9 holds (beyond it, and for a value beyond an integer's range, the
  // real form follows: its conversion to an integer would be undefined).
  if (whole_numbers && value != 0.0f && std::fabs(value) < 1e8f) {
    const float n = std::round(value);
    if (std::fabs((value - n) / value) < 1e-5f) {
      return io::fmt_string("( I9 )", static_cast<std::int32_t>(n));
    }
  }
  if (value == 0.0f) {
    std::string t(length, ' ');
    const std::size_t at = length / 2;
    t.replace(at, std::min<std::size_t>(3, length - at), "0.0", 0, std::min<std::size_t>(3, length - at));
    return t;
  }
  std::string descriptor(trimmed(f.real_format));
  if (descriptor.empty()) descriptor = std::string("G").append(width_text(f.length)).append(".4");
  const std::string format = std::string("(").append(descriptor).append(")");
  std::string t = io::fmt_string(format, value);
  if (!whole_numbers && !t.empty() && t[0] == '.') {
    // ".5" becomes "0.5": the text moves one place right within the work text, whose last
    // (blank) character drops off, so a field wider than the format shows every digit.
    t = blank_pad(t, kWorkLength);
    t.pop_back();
    t.insert(t.begin(), '0');
  }
  return t;
}

// The log line of an editor's value: integers, reals, and one character as a text of length 1.
void log_read(std::string_view name, int& v, int& term, int& status) { mskread_int(name, v, term, status); }
void log_read(std::string_view name, float& v, int& term, int& status) { mskread_real(name, v, term, status); }
void log_read(std::string_view name, char& v, int& term, int& status) {
  std::string text(1, v);
  mskread_char(name, text, 1, term, status);
  v = text[0];
}
void log_write(std::string_view name, int v, int term, int status) { mskwrite_int(name, v, term, status); }
void log_write(std::string_view name, float v, int term, int status) { mskwrite_real(name, v, term, status); }
void log_write(std::string_view name, char v, int term, int status) {
  mskwrite_char(name, std::string(1, v), term, status);
}

// The hardcopy owed after a replayed line that carried the mark.
void pay_hardcopy_mark() {
  MskState& s = ms();
  if (!s.hardcopy_mark) return;
  msk_hardcopy(1, kMaskRows, 1, s.width);
  s.hardcopy_mark = false;
}

// The steps every editor shares: a failed lookup, mode 3, the clear mode and input into a
// display-only field. True when they have done the call.
bool common_steps(int lookup, std::string_view name, MaskField& f, int& mode, int attr,
                  int& status) {
  if (lookup_failed(lookup, name)) {
    status = kEditBadField;
    return true;
  }
  if (mode == kEditInputOptional) {
    mode = kEditInput;
    f.input_required = 0;
  }
  if (mode == kEditClear) {
    clear_field(f, attr);
    status = kEditDone;
    return true;
  }
  if (mode == kEditInput && f.display_only == 1) {
    status = kEditDisplayOnly;
    return true;
  }
  return false;
}

// The common road of the typed editors: lookup, clear, display, input from the log being
// played back or from the keyboard with the conversion and the checks. `check` gives 0 for a
// value that passes, else the message number and its value text.
template <class T, class Display, class Convert, class Check>
void typed_field(std::string_view name, int mode, T& value, int attr, int& term, int& status,
                 int lookup, MaskField& f, int typed_length, Display display, Convert convert,
                 int conversion_message, Check check) {
  if (common_steps(lookup, name, f, mode, attr, status)) return;
  if (mode != kEditInput) {
    status = f.display_only == 1 ? kEditDisplayOnly : kEditDone;
    std::string why;
    if (check(f, value, why) != 0) return;  // message 14: nothing shown
    show_text(f, display(f, value), attr);
    return;
  }
  MskState& s = ms();
  // The answer typed stands left in the field; the value taken is shown in its own form.
  const auto show_value = [&] {
    std::string why;
    if (check(f, value, why) == 0) show_text(f, display(f, value), 0);
    mskset_attr(0);
  };
  status = kEditDone;
  msksetcurs(f.row, f.col);
  mskset_attr(attr);
  msk_flush();
  bool message_shown = false;
  for (;;) {
    if (s.log_replaying) {
      // A played-back value is taken as it stands.
      log_read(name, value, term, status);
      pay_hardcopy_mark();
      if (s.log_replaying) {
        show_value();
        return;
      }
    }
    std::string typed;
    int count = 0;
    mskread_text(typed_length, typed, count, term);
    if (served_flag_key(f)) continue;
    typed = typed.substr(0, static_cast<std::size_t>(std::max(count, 0)));
    int message = 0;
    std::string why = " ";
    if (typed.empty()) {
      if (f.input_required == 1) {
        message = kMsgRequired;
      } else {
        status = message_shown || s.message_shown ? kEditNothingNoted : kEditNothing;
        if (status == kEditNothing && s.log_writing) log_write(name, value, term, status);
        show_value();
        return;
      }
    } else {
      T v{};
      if (!convert(typed, v)) {
        message = conversion_message;
      } else if ((message = check(f, v, why)) == 0) {
        value = v;
        status = kEditDone;
        if (s.log_writing) log_write(name, value, term, status);
        show_value();
        return;
      }
    }
    mskerror(message, why);
    message_shown = true;
    clear_field(f, attr);
    msksetcurs(f.row, f.col);
    mskset_attr(attr);
    msk_flush();
  }
}

// A number from the first `width` characters typed, blanks ignored (all blank: 0).
template <class T>
auto number_reader(std::string_view format, std::size_t width) {
  return [format, width](const std::string& typed, T& v) {
    return io::read_string(typed.substr(0, width), format, v) == 0;
  };
}

int check_int(const MaskField& f, int v, std::string& why) {
  if (v > f.int_max) {
    why = io::fmt_string("(I8)", f.int_max);
    return kMsgMax;
  }
  if (v < f.int_min) {
    why = io::fmt_string("(I8)", f.int_min);
    return kMsgMin;
  }
  return 0;
}

int check_real(const MaskField& f, float v, std::string& why) {
  if (v > f.real_max) {
    why = blank_pad(io::fmt_string("(G11.4)", f.real_max), 15);
    return kMsgMax;
  }
  if (v < f.real_min) {
    why = blank_pad(io::fmt_string("(G11.4)", f.real_min), 15);
    return kMsgMin;
  }
  return 0;
}

int check_byte(const MaskField& f, char v, std::string& why) {
  const std::string accepted = blank_pad(f.accepted, 12);
  if (v != ' ' && accepted.find(v) != std::string::npos) return 0;
  why = accepted;
  return kMsgOnlyThese;
}

}  // namespace

int mskfind_text(std::string_view name, MaskField& field) {
  return find_typed(
      name, kCacheText, [](int t) { return t == kFieldText || t == kFieldChoice; }, field);
}

int mskfind_int(std::string_view name, MaskField& field) {
  return find_typed(name, kCacheInt, [](int t) { return t == kFieldInt; }, field);
}

int mskfind_real(std::string_view name, MaskField& field) {
  return find_typed(name, kCacheReal, [](int t) { return t == kFieldReal; }, field);
}

int mskfind_char(std::string_view name, MaskField& field) {
  return find_typed(name, kCacheChar, [](int t) { return t == kFieldChar; }, field);
}

int mskfind_choice(std::string_view name, MaskField& field) {
  return find_typed(
      name, kCacheChoice, [](int t) { return t == kFieldChoice; }, field);
}

void mskline_edit(int row, int col, int attr, int start, int width, std::string& text, int& term,
                  int& unchanged) {
  width = std::clamp(width, 1, static_cast<int>(kWorkLength) - 1);
  // The work text with two cells beyond the work length: the editing reaches one cell past the
  // text behind the window (a typed character behind a full field, the insert's shift), which
  // in a window of the largest width is the cell after the work length.
  std::string w = blank_pad(text, kWorkLength + 2);
  std::replace(w.begin(), w.end(), '\0', ' ');
  auto at = [&](int p) -> char& { return w[static_cast<std::size_t>(p - 1)]; };
  // Writes positions from..to (1-based, within the window) at their cells.
  auto write_span = [&](int from, int to) {
    from = std::max(from, 1);
    to = std::min(to, width);
    if (from > to) return;
    msksetcurs(row, col + from - 1);
    msk_out(w.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
  };

  mskset_attr(attr);
  write_span(1, width);
  int g = std::clamp(start, 1, width);
  bool insert = false;
  unchanged = 1;
  for (;;) {
    msksetcurs(row, col + g - 1);
    msk_flush();
    int last = 0;
    for (int p = 1; p <= width + 1; ++p)
      if (at(p) != ' ') last = p;
    int e = std::max({last + 1, 2, g});

    char c = 0;
    int t = 0, kind = 0;
    mskget_key(c, t, kind);
    if (kind == 0) {
      unchanged = 0;
      if (insert) {
        for (int p = e - 1; p >= g; --p) at(p + 1) = at(p);
        at(g) = c;
        write_span(g, e);
      } else {
        at(g) = c;
        write_span(g, g);
      }
      ++g;
      if (g > width) {
        term = kTermReturn;
        break;
      }
      continue;
    }
    if (t == kKeyCtrlA) {
      insert = !insert;
    } else if (t == kTermRight) {
      if (g == width) {
        term = t;
        break;
      }
      ++g;
    } else if (t == kTermLeft) {
      if (g == 1) {
        term = t;
        break;
      }
      --g;
    } else if (t == kKeyDel) {
      // The Delete key goes back to the field's first column (the backspace key arrives as BS).
      g = 1;
    } else if (t == kKeyBs) {
      if (g > 1) {
        unchanged = 0;
        for (int p = g; p <= e - 1; ++p) at(p - 1) = at(p);
        at(e - 1) = ' ';
        --g;
        write_span(g, e);
      }
    } else if (t == kKeyTab) {
      g = std::min(g + 8 - g % 8, width);
    } else if (t == kKeyCtrlE) {
      // Behind the text; in a full field one past its last cell, where a typed character
      // ends the editing without taking a cell.
      g = e;
    } else if (t == kKeyLf) {
      unchanged = 0;
      if (g > 1) {
        int p = g - 1;
        while (p >= 1 && at(p) == ' ') --p;
        while (p >= 1 && at(p) != ' ') --p;
        int s = p + 1;
        int moved = g - s;
        for (int q = g; q <= e - 1; ++q) at(q - moved) = at(q);
        for (int q = e - moved; q <= e - 1; ++q) at(q) = ' ';
        write_span(s, e);
        g = s;
      }
    } else if (t == kKeyCtrlU) {
      unchanged = 0;
      int moved = g - 1;
      for (int q = g; q <= e - 1; ++q) at(q - moved) = at(q);
      for (int q = e - moved; q <= e - 1; ++q) at(q) = ' ';
      write_span(1, e);
      g = 1;
    } else {
      term = t;
      break;
    }
  }
  msk_flush();
  text = w.substr(0, kWorkLength);
}

void mskchar(std::string_view name, int mode, std::string& text, int attr, int& term, int& status) {
  MaskField f;
  if (common_steps(mskfind_text(name, f), name, f, mode, attr, status)) return;
  if (mode != kEditInput) {
    show_text(f, text, attr);
    status = f.display_only == 1 ? kEditDisplayOnly : kEditDone;
    return;
  }
  MskState& s = ms();
  status = kEditDone;
  bool message_shown = false;
  std::string work = blank_pad(text, kWorkLength);
  for (;;) {
    if (s.log_replaying) {
      mskread_char(name, text, static_cast<int>(text.size()), term, status);
      pay_hardcopy_mark();
      if (s.log_replaying) {
        show_text(f, text, 0);
        return;
      }
      work = blank_pad(text, kWorkLength);
    }
    msksetcurs(f.row, f.col);
    mskset_attr(attr);
    int unchanged = 1;
    std::string edited = work;
    mskline_edit(f.row, f.col, attr, 1, f.length, edited, term, unchanged);
    if (served_flag_key(f)) {
      if (unchanged == 0) work = edited;
      continue;
    }
    if (unchanged == 1) {
      if (f.input_required == 1) {
        mskerror(kMsgRequired, " ");
        message_shown = true;
        clear_field(f, attr);
        continue;
      }
      status = message_shown || s.message_shown ? kEditNothingNoted : kEditNothing;
      if (status == kEditNothing && s.log_writing) mskwrite_char(name, text, term, status);
      mskset_attr(0);
      return;
    }
    std::size_t keep =
        static_cast<std::size_t>(std::clamp(f.length, 0, static_cast<int>(kWorkLength)));
    text = blank_pad(std::string_view(edited).substr(0, keep), std::max(text.size(), keep));
    status = kEditDone;
    if (s.log_writing) mskwrite_char(name, text, term, status);
    mskset_attr(0);
    return;
  }
}

void mskchoice(std::string_view name, int mode, std::string_view alternatives, int width, int attr,
               int& choice, int& term, int& status) {
  auto alternative = [&](int k) {
    if (width < 1 || k < 1) return std::string();
    std::size_t from = static_cast<std::size_t>((k - 1) * width);
    if (from >= alternatives.size()) return std::string();
    return blank_pad(alternatives.substr(from, static_cast<std::size_t>(width)),
                     static_cast<std::size_t>(width));
  };
  // The alternatives shown write no log lines of their own: the choice is one line.
  MskState& s = ms();
  struct WritingSuspended {
    MskState& s;
    bool was;
    ~WritingSuspended() { s.log_writing = was; }
  } suspended{s, s.log_writing};
  s.log_writing = false;
  int shown = 0;
  if (mode != kEditInput && mode != kEditInputOptional) {
    std::string text = alternative(choice);
    mskchar(name, mode, text, attr, term, shown);
    status = shown == kEditBadField ? kEditBadField : kEditDone;
    return;
  }
  MaskField f;
  const int lookup = mskfind_choice(name, f);
  // The field's range, and no further than the alternatives the caller gave.
  const int last = std::min(f.choice_max, static_cast<int>(alternatives.size()) / std::max(width, 1));
  if (lookup == 0 && s.log_replaying) {
    int played = choice;
    mskread_int(name, played, term, status);
    // A number from the log outside the alternatives would show nothing sensible, but for the
    // value the field held: a caller may show one the field does not offer (a winding kind
    // that only a script defines), and the editor writes it back unchanged when it is kept.
    const bool offered = played >= f.choice_min && played <= last;
    if (s.log_replaying && !offered && played != choice) msklogerr(kLogConversionError);
    if (s.log_replaying) choice = played;
  }
  if (lookup_failed(lookup, name)) {
    status = kEditBadField;
    return;
  }
  std::string text = alternative(choice);
  mskchar(name, kEditShow, text, kChoiceShowAttr, term, shown);
  if (s.log_replaying) {
    pay_hardcopy_mark();
    return;
  }
  if (shown == kEditDisplayOnly) {
    status = kEditDisplayOnly;
    return;
  }
  status = kEditNothing;
  for (;;) {
    mskcursor_field(name);
    char c = 0;
    int t = 0, kind = 0;
    mskget_key(c, t, kind);
    s.log_writing = suspended.was;  // a hardcopy taken here marks the choice's line
    const bool served = served_flag_key(f);
    s.log_writing = false;
    if (served) continue;
    int step = 0;
    if (kind == 0) {
      if (c == ' ') step = 1;
    } else if (t == kTermPf4) {
      step = 1;
    } else if (t == kTermPf3) {
      step = -1;
    } else {
      term = t;
      break;
    }
    if (step != 0) {
      choice += step;
      if (choice > last) choice = f.choice_min;
      if (choice < f.choice_min) choice = last;
      status = kEditDone;
    }
    text = alternative(choice);
    mskchar(name, kEditShow, text, kChoiceShowAttr, term, shown);
  }
  text = alternative(choice);
  int ignored = 0;
  mskchar(name, kEditShow, text, attr, ignored, shown);
  if (suspended.was) mskwrite_int(name, choice, term, status);
}

void mskint(std::string_view name, int mode, int& value, int attr, int& term, int& status) {
  auto display = [](const MaskField& f, int v) {
    const std::string format = std::string("(I").append(width_text(f.length)).append(")");
    return io::fmt_string(format, static_cast<std::int32_t>(v));
  };
  MaskField f;
  const int lookup = mskfind_int(name, f);
  typed_field(name, mode, value, attr, term, status, lookup, f, f.length, display,
              number_reader<int>("(BN,I13)", 13), kMsgOnlyInteger, check_int);
}

void mskreal(std::string_view name, int mode, float& value, int attr, int& term, int& status) {
  auto display = [](const MaskField& f, float v) { return real_display(f, v, false); };
  MaskField f;
  const int lookup = mskfind_real(name, f);
  typed_field(name, mode, value, attr, term, status, lookup, f, f.length, display,
              number_reader<float>("(BN,G15.0)", 15), kMsgIllegalInput, check_real);
}

void mskreal_n(std::string_view name, int mode, float& value, int attr, int& term, int& status) {
  auto display = [](const MaskField& f, float v) { return real_display(f, v, true); };
  MaskField f;
  const int lookup = mskfind_real(name, f);
  typed_field(name, mode, value, attr, term, status, lookup, f, f.length, display,
              number_reader<float>("(BN,G15.0)", 15), kMsgIllegalInput, check_real);
}

void mskbyte(std::string_view name, int mode, char& value, int attr, int& term, int& status) {
  auto display = [](const MaskField&, char v) { return std::string(1, v); };
  // The first character typed; lower-case letters count as upper case.
  auto convert = [](const std::string& typed, char& v) {
    v = typed[0];
    if (static_cast<unsigned char>(v) > 96) v = static_cast<char>(v - 32);
    return true;
  };
  MaskField f;
  const int lookup = mskfind_char(name, f);
  typed_field(name, mode, value, attr, term, status, lookup, f, 1, display, convert,
              kMsgIllegalInput, check_byte);
}

void mskedit_text(std::string_view name, int attr, int start, std::string& text, int& term,
                  int& unchanged) {
  MskState& s = ms();
  MaskField f;
  const int lookup = mskfind_text(name, f);
  if (lookup_failed(lookup, name)) {
    unchanged = 2;
    return;
  }
  if (f.display_only == 1) {
    mskerror(kMsgNoInput, " ");
    unchanged = 2;
    return;
  }
  std::string work = blank_pad(std::string_view(text).substr(0, std::min<std::size_t>(text.size(), 132)), 132);
  const int from = std::max(std::min(f.length, start), 1);
  for (;;) {
    mskline_edit(f.row, f.col, attr, from, f.length, work, term, unchanged);
    if (s.keys.repaint) {
      mskrepaint();
    } else if (s.keys.hardcopy) {
      msk_hardcopy(1, kMaskRows, 1, s.width);
    } else {
      break;
    }
    s.keys.repaint = s.keys.hardcopy = false;
  }
  if (unchanged == 0 && !text.empty()) text = blank_pad(std::string_view(work).substr(0, 132), text.size());
}

}  // namespace quelm::msk
