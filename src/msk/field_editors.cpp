#include "msk/field_editors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/units/fortran_io.h"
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

constexpr int kMsgRequired = 4;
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
    s.hardcopy_mark = true;
  } else {
    return false;
  }
  s.keys.repaint = s.keys.hardcopy = false;
  msksetcurs(f.row, f.col);
  msk_flush();
  return true;
}

}  // namespace

namespace field_editors_numbers {

constexpr int kMsgMaximum = 1;
constexpr int kMsgMinimum = 2;
constexpr int kMsgIllegalInput = 5;
constexpr int kMsgIntegerOnly = 6;

// The field of the type, as the text and choice lookups find theirs.
int find_number_field(std::string_view name, int type, MaskField& field) {
  MskState& s = ms();
  const std::string key = blank_pad(name, 6);
  const int first = s.field_start[static_cast<std::size_t>(s.mask_level)];
  const int end = s.field_start[static_cast<std::size_t>(s.mask_level) + 1];
  for (int i = first; i < end && i < static_cast<int>(s.fields.size()); ++i) {
    const MaskField& f = s.fields[static_cast<std::size_t>(i)];
    if (f.name != key) continue;
    if (f.type != type) return 2;
    field = f;
    return 0;
  }
  return 1;
}

std::string int_text(int value, int length) {
  return io::fmt_string("(I" + std::to_string(std::max(length, 1)) + ")", value);
}

// The value in the field's format (a fixed form of three decimals for a field without one).
std::string real_text(float value, const MaskField& f) {
  const std::string fmt(trimmed(f.real_format));
  if (fmt.empty()) return io::fmt_string("(F" + std::to_string(std::max(f.length, 1)) + ".3)", value);
  return io::fmt_string(fmt.front() == '(' ? fmt : "(" + fmt + ")", value);
}

// Edits a number field, starting blank, until its text reads as a number within the limits;
// `parse` gives false for a text that is no number of the kind. False when nothing was typed.
template <class T, class Parse>
bool edit_number(const MaskField& f, std::string shown, int attr, int& term, T& value,
                 Parse parse, T low, T high) {
  for (;;) {
    int unchanged = 1;
    std::string edited = shown;
    mskline_edit(f.row, f.col, attr, 1, f.length, edited, term, unchanged);
    if (served_flag_key(f)) continue;
    if (unchanged == 1) return false;
    const std::string text(trimmed(std::string_view(edited).substr(
        0, static_cast<std::size_t>(std::clamp(f.length, 0, static_cast<int>(kWorkLength))))));
    T v{};
    if (text.empty() || !parse(text, v)) {
      mskerror(std::is_integral_v<T> ? kMsgIntegerOnly : kMsgIllegalInput, " ");
      continue;
    }
    if (low < high && v > high) {
      mskerror(kMsgMaximum, std::string(trimmed(std::to_string(high))));
      continue;
    }
    if (low < high && v < low) {
      mskerror(kMsgMinimum, std::string(trimmed(std::to_string(low))));
      continue;
    }
    value = v;
    return true;
  }
}

}  // namespace field_editors_numbers

int mskfind_text(std::string_view name, MaskField& field) {
  return find_typed(
      name, kCacheText, [](int t) { return t == kFieldText || t == kFieldChoice; }, field);
}

int mskfind_choice(std::string_view name, MaskField& field) {
  return find_typed(
      name, kCacheChoice, [](int t) { return t == kFieldChoice; }, field);
}

void mskline_edit(int row, int col, int attr, int start, int width, std::string& text, int& term,
                  int& unchanged) {
  width = std::clamp(width, 1, static_cast<int>(kWorkLength) - 1);
  std::string w = blank_pad(text, kWorkLength);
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
    } else if (t == kKeyBs || t == kKeyDel) {
      // Both delete the character before the cursor: terminals send DEL for the backspace key.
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
      g = std::min(e, width);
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
  text = w;
}

void mskchar(std::string_view name, int mode, std::string& text, int attr, int& term, int& status) {
  MaskField f;
  if (lookup_failed(mskfind_text(name, f), name)) {
    status = kEditBadField;
    return;
  }
  if (mode == kEditInputOptional) {
    mode = kEditInput;
    f.input_required = 0;
  }
  if (mode == kEditClear) {
    clear_field(f, attr);
    status = kEditDone;
    return;
  }
  if (mode != kEditInput) {
    show_text(f, text, attr);
    status = f.display_only == 1 ? kEditDisplayOnly : kEditDone;
    return;
  }
  if (f.display_only == 1) {
    status = kEditDisplayOnly;
    return;
  }
  MskState& s = ms();
  status = kEditDone;
  bool message_shown = false;
  std::string work = blank_pad(text, kWorkLength);
  for (;;) {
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
      mskset_attr(0);
      return;
    }
    std::size_t keep =
        static_cast<std::size_t>(std::clamp(f.length, 0, static_cast<int>(kWorkLength)));
    text = blank_pad(std::string_view(edited).substr(0, keep), std::max(text.size(), keep));
    status = kEditDone;
    mskset_attr(0);
    return;
  }
}

namespace field_editors_numbers {

// The show, clear and input modes of a number field of the type; `text_of` writes the value
// for the field, `parse` reads a typed text, `low` and `high` give the field's limits.
template <class T, class Text, class Parse, class Low, class High>
void number_field(std::string_view name, int type, int mode, T& value, int attr, int& term,
                  int& status, Text text_of, Parse parse, Low low, High high) {
  MaskField f;
  if (lookup_failed(find_number_field(name, type, f), name)) {
    status = kEditBadField;
    return;
  }
  if (mode == kEditClear) {
    clear_field(f, attr);
    status = kEditDone;
    return;
  }
  if (mode != kEditInput && mode != kEditInputOptional) {
    show_text(f, text_of(f, value), attr);
    status = f.display_only == 1 ? kEditDisplayOnly : kEditDone;
    return;
  }
  if (f.display_only == 1) {
    status = kEditDisplayOnly;
    return;
  }
  const bool changed =
      edit_number(f, std::string(), attr, term, value, parse, T(f.*low), T(f.*high));
  status = changed ? kEditDone : kEditNothing;
  show_text(f, text_of(f, value), 0);
}

}  // namespace field_editors_numbers

void mskint(std::string_view name, int mode, int& value, int attr, int& term, int& status) {
  namespace n = field_editors_numbers;
  auto text_of = [](const MaskField& f, int v) { return n::int_text(v, f.length); };
  auto parse = [](const std::string& t, int& v) {
    const char* end = t.data() + t.size();
    const char* begin = t.data() + (t.front() == '+' ? 1 : 0);
    auto [p, ec] = std::from_chars(begin, end, v);
    return ec == std::errc() && p == end;
  };
  n::number_field(name, kFieldInt, mode, value, attr, term, status, text_of, parse,
                  &MaskField::int_min, &MaskField::int_max);
}

void mskreal(std::string_view name, int mode, float& value, int attr, int& term, int& status) {
  namespace n = field_editors_numbers;
  auto text_of = [](const MaskField& f, float v) { return n::real_text(v, f); };
  auto parse = [](const std::string& t, float& v) {
    char* end = nullptr;
    v = std::strtof(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(v);
  };
  n::number_field(name, kFieldReal, mode, value, attr, term, status, text_of, parse,
                  &MaskField::real_min, &MaskField::real_max);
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
  int shown = 0;
  if (mode != kEditInput && mode != kEditInputOptional) {
    std::string text = alternative(choice);
    mskchar(name, mode, text, attr, term, shown);
    status = shown == kEditBadField ? kEditBadField : kEditDone;
    return;
  }
  MaskField f;
  if (lookup_failed(mskfind_choice(name, f), name)) {
    status = kEditBadField;
    return;
  }
  std::string text = alternative(choice);
  mskchar(name, kEditShow, text, kChoiceShowAttr, term, shown);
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
    if (served_flag_key(f)) continue;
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
      // The field's range, and no further than the alternatives the caller gave.
      int last = std::min(f.choice_max, static_cast<int>(alternatives.size()) / std::max(width, 1));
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
}

}  // namespace quelm::msk
