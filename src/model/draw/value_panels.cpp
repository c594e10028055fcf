/*
 * Lays out labelled value boxes and a stepping choice box, reads the keys that change them, and
 * remembers where the row ended. A text height gives the character and line units that measure
 * boxes and gaps. read_disp_data works out the widths, draws the entries, then hands them one by
 * one to edit_entry. Both kinds of panel share the state behind panels(): chain_open and chain_x
 * let the next panel continue the row, and max_right tells the erasing calls how far to clear.
 * chain_x is kept in normalised coordinates, max_right in window coordinates.
 */
#include "model/draw/value_panels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/number_format.h"
#include "model/draw/text_bar.h"
#include "msk/input_log.h"

namespace quelm::model {

namespace {

constexpr std::size_t kMaxTyped = 58;
constexpr std::size_t kValueTextLength = 60;
constexpr int kBackspace = 8, kDelete = 127, kEscape = 27;

// What differs between the panel kinds: h is the text height as a fraction of the window, restart
// the normalised right limit past which a row begins again at its anchor, fill_on_grey the label
// fill on background colour 7, and erase_lines the height of the cleared strip in line units.
struct Variant {
  float h;
  float y_shift;
  bool own_labels;
  bool table_format;
  float restart;
  int fill_on_grey;
  float erase_lines;
};

Variant variant_of(PanelKind kind) {
  switch (kind) {
    case PanelKind::Large: return {0.02f, 0.0f, false, false, 0.97f, 16, 5.0f};
    case PanelKind::OwnLabels: return {0.016f, 0.05f, true, true, 0.97f, 6, 3.0f};
    case PanelKind::Standard: break;
  }
  return {0.011f, 0.0f, false, false, 1.97f, 6, 4.0f};
}

grf::DispPanelState& panels() { return *state().grf.disp_panel; }
int background() { return grf::view().background_colour; }

// Units of a text height h: characters across (X) and lines down (w).
struct Units {
  float xmin, xmax, ymin, ymax, X, w;
};
Units units(float h) {
  Units u{};
  grf::g_get_window(u.xmin, u.xmax, u.ymin, u.ymax);
  u.X = h * (u.xmax - u.xmin);
  u.w = h * (u.ymax - u.ymin);
  return u;
}

// Passes 0 for y and drops the converted y, so it relies on x converting independently of y;
// window_y and norm_x work the same way.
float window_x(float x_norm) {
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(x_norm, 0.0f, x, y);
  return x;
}
float window_y(float y_norm) {
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(0.0f, y_norm, x, y);
  return y;
}
float norm_x(float x) {
  float xn = 0.0f, yn = 0.0f;
  grf::g_window_to_norm(x, 0.0f, xn, yn);
  return xn;
}

void set_text_size(const Units& u, float h) {
  (void)h;
  grf::g_textattr(char_width(u.X), char_width(u.w), 1, 2);
}

void box(float x0, float top, float x1, float bottom, int fill) {
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {top, top, bottom, bottom};
  draw_panel_box(xs, ys, fill, 8, 7);
}

// Fill and edges share one colour, so no relief shows; in the background colour this erases.
void plain_rect(float x0, float top, float x1, float bottom, int colour) {
  const float xs[4] = {x0, x1, x1, x0};
  const float ys[4] = {top, top, bottom, bottom};
  draw_panel_box(xs, ys, colour, colour, colour);
}

std::string format_value(float v, bool table_format) {
  return std::string(trimmed(table_format ? print_zahl(v) : print_zahl_d(v)));
}

// One entry's place on the screen.
struct Entry {
  // x and top are the upper left corner of the label box; the value box has the same top.
  float x = 0.0f, top = 0.0f;
  float label_right = 0.0f, value_left = 0.0f, value_right = 0.0f;
  std::string text;  // shown, with the leading blank of an edit
};

struct Panel {
  Variant v;
  Units u;
  std::vector<Entry> entries;
  int label_fill = 7;
  // Right edge of the entry drawn or accepted last, in window coordinates; the chain continues
  // from it.
  float right = 0.0f;
  float width_last = 0.0f;  // W: text width of the last entry, characters
};

// The box is drawn first and covers the earlier text and cursor, so this can be called after every
// key. The text line lies 1.5 line units below the top, the middle of the 3-unit box.
void draw_value(const Panel& p, const Entry& e, int fill, const std::string& text, bool cursor) {
  box(e.value_left, e.top, e.value_right, e.top - 3.0f * p.u.w, fill);
  set_text_size(p.u, p.v.h);
  const float ty = e.top - 1.5f * p.u.w;
  if (!text.empty()) {
    grf::g_color(8);
    grf::g_text(e.value_left + 0.1f * p.u.X, ty, text);
  }
  if (cursor) {
    // The cursor advances one unit X per character: after "12.5" it stands 4.1 units right of
    // value_left.
    grf::g_color(1);
    grf::g_text(e.value_left + 0.1f * p.u.X + static_cast<float>(text.size()) * p.u.X, ty, "_");
  }
  grf::g_flush();
}

// The typing of one entry. Returns +1 accepted, -1 back to the previous entry, 0 the panel
// ended (',' first, or no more events).
int edit_entry(Panel& p, std::size_t j, std::span<float> values, bool integer_only) {
  Entry& e = p.entries[j];
  std::string typed;
  // started tells an untouched entry, where ',' and Return have a meaning of their own, from one
  // being typed. point, exponent and minus mirror what typed holds, so every change of typed has
  // to keep them in step.
  bool point = false, exponent = false, started = false;
  int minus = 0;
  draw_value(p, e, p.label_fill, e.text, true);
  for (;;) {
    float x = 0.0f, y = 0.0f;
    int key = 0;
    if (!window_event(x, y, key)) return 0;
    // Keys are folded first so that the tests below see one code: delete acts as backspace, both
    // mouse buttons as Return, 'E' as 'e'.
    if (key == kDelete) key = kBackspace;
    if (key == kEventLeftButton || key == kEventRightButton) key = kEventReturn;
    if (key == 'E') key = 'e';
    // Going back drops what was typed: the box shows the entry's last text again and values[j]
    // stays. The first entry ignores the key, and the caller relies on that when it decrements its
    // unsigned index.
    if (key == kEventUp || key == kEventRight) {
      if (j == 0) continue;
      draw_value(p, e, 15, e.text, false);
      return -1;
    }
    std::string candidate;
    if (!started) {
      if (key == ',') return 0;
      // Return as the first key takes the displayed text as candidate, so it passes through the
      // same reading and redrawing as a typed number.
      if (key == kEventReturn) {
        candidate = e.text;
      } else {
        // Another first key empties the box and is then handled below as typing: '5' over "12.5"
        // leaves "5", and backspace leaves nothing.
        started = true;
        draw_value(p, e, p.label_fill, "", true);
      }
    }
    if (candidate.empty()) {
      if (key == kEventReturn) {
        // Return is ignored while the text ends in the 'e', as in "1.e"; the user types on or
        // deletes it.
        if (!typed.empty() && typed.back() == 'e') continue;
        candidate = typed;
      } else if (key >= '0' && key <= '9') {
        if (typed.size() < kMaxTyped) typed += static_cast<char>(key);
      } else if (key == '-') {
        // A minus is taken only at the start or right after the 'e', so "-1.5e-3" uses up the two
        // allowed.
        if (minus < 2 && (typed.empty() || typed.back() == 'e') && typed.size() < kMaxTyped) {
          typed += '-';
          ++minus;
        }
      } else if (key == '.') {
        if (!integer_only && !point && !typed.empty() && typed.size() < kMaxTyped) {
          typed += '.';
          point = true;
        }
      } else if (key == 'e') {
        // A first 'e' is typed as "1.e".
        if (!integer_only && !exponent && typed.size() + (typed.empty() ? 3 : 1) <= kMaxTyped) {
          typed += typed.empty() ? "1.e" : "e";
          if (typed == "1.e") point = true;
          exponent = true;
        }
      } else if (key == kBackspace) {
        if (!typed.empty()) {
          const char c = typed.back();
          typed.pop_back();
          // Deleting a character gives back the right to type it: from "1.e" one backspace allows
          // an 'e' again, the next one a point.
          if (c == 'e') exponent = false;
          if (c == '-') --minus;
          if (c == '.') point = false;
        }
      }
      if (key != kEventReturn) {
        draw_value(p, e, p.label_fill, typed, true);
        continue;
      }
    }
    float number = 0.0f;
    // Empty text, unreadable text and non-finite results are refused before values[j] is written,
    // so the caller's value survives a bad entry.
    if (trimmed(candidate).empty() ||
        io::read_string_list(candidate, number) != 0 || !std::isfinite(number)) {
      started = true;
      continue;  // not a number: the text stays for correction
    }
    values[j] = number;
    const std::string shown = format_value(number, p.v.table_format);
    const float n = static_cast<float>(shown.size());
    // The old box is painted out first, because a single entry's new box may be narrower than the
    // one it replaces.
    plain_rect(e.value_left, e.top, e.value_right, e.top - 3.0f * p.u.w, background());
    if (p.entries.size() == 1) {
      // A lone entry's box is fitted to its number: "12.5" has n = 4 and gets 5 units.
      e.value_right = e.value_left + (n + 1.0f) * p.u.X;
      box(e.value_left, e.top, e.value_right, e.top - 3.0f * p.u.w, 15);
      set_text_size(p.u, p.v.h);
      grf::g_color(8);
      grf::g_text(e.value_left + 0.4f * p.u.X, e.top - 1.5f * p.u.w, shown);
      e.text = shown;
    } else {
      // With several entries the box keeps its width and blanks push the number to the right:
      // width_last 7 and "12.5" give a pad of 3. A number longer than width_last gets none.
      const int pad = std::max(0, static_cast<int>(p.width_last) - static_cast<int>(shown.size()));
      e.text = std::string(static_cast<std::size_t>(pad), ' ') + shown;
      draw_value(p, e, 15, e.text, false);
    }
    p.right = e.value_right;
    grf::g_flush();
    return 1;
  }
}

void erase_row(const Variant& v, float y_norm) {
  grf::DispPanelState& d = panels();
  const Units u = units(v.h);
  const float x0 = window_x(-1.0f);
  const float y0 = window_y(y_norm + v.y_shift);
  // The strip runs from the left window edge to the farther of the chain's end and max_right, so a
  // longer row drawn earlier is covered too.
  const float r = std::max(window_x(d.chain_x), d.max_right);
  plain_rect(x0, y0, r, y0 - v.erase_lines * u.w, background());
  d.max_right = r;
  d.chain_x = -1.0f;
  d.chain_open = 0;
  grf::g_flush();
}

}  // namespace

void draw_panel_box(const float (&xs)[4], const float (&ys)[4], int fill, int colour_a,
                    int colour_b) {
  draw_relief_box(xs, ys, fill, colour_a, colour_b);
}

void read_disp_data(PanelKind kind, float x_norm, float y_norm, std::span<float> values,
                    bool integer_only, std::span<const std::string> labels, bool vertical,
                    bool show, bool edit, std::span<int> label_lengths) {
  const Variant v = variant_of(kind);
  grf::DispPanelState& d = panels();
  const DialogDrawing drawing;
  grf::g_close_segment();
  if (!show) {
    erase_row(v, y_norm);
    reopen_scratch_segment();
    return;
  }
  Panel p{v, units(v.h), {}, 7, 0.0f, 0.0f};
  if (background() == 7) p.label_fill = v.fill_on_grey;
  const std::size_t count = values.size();
  const float ay = y_norm + v.y_shift;
  float x0 = window_x(x_norm), y0 = window_y(ay);
  // A running chain wins over the end of the text bar; the anchor x_norm serves when neither is
  // set.
  if (d.chain_open == 1)
    x0 = window_x(d.chain_x);
  else if (d.after_bar == 1)
    x0 = window_x(d.bar_end_x);

  std::vector<float> L(count);
  for (std::size_t k = 0; k < count; ++k) {
    int len = 0;
    if (v.own_labels) {
      // The caller's lengths are input here, a missing one counting as 0; in the other kinds the
      // trimmed length is computed and handed back as far as the span reaches.
      len = k < label_lengths.size() ? label_lengths[k] : 0;
    } else {
      len = k < labels.size() ? static_cast<int>(trimmed(labels[k]).size()) : 0;
      if (k < label_lengths.size()) label_lengths[k] = len;
    }
    L[k] = static_cast<float>(std::max(len, 0));
  }
  // The label boxes: a unit per character of the label and a fifth, or, where the screen
  // tells how wide the label's text is, that width with half a unit on either side when it is
  // more: the whole label stands inside its box.
  set_text_size(p.u, v.h);
  std::vector<float> label_width(count);
  for (std::size_t k = 0; k < count; ++k) {
    label_width[k] = L[k] * p.u.X + 0.2f * p.u.X;
    if (k >= labels.size()) continue;
    const std::string label(first_chars(labels[k], static_cast<std::size_t>(L[k])));
    if (trimmed(label).empty()) continue;
    // Measured after the text size is set, since the width depends on it. With X = 2 a label of 5
    // characters starts at 10.4; a measured 11 raises it to 13.
    const float shown = grf::g_text_width(label);
    if (shown > 0.0f) label_width[k] = std::max(label_width[k], shown + p.u.X);
  }
  const float lead = edit ? 1.0f : 0.0f;
  p.entries.resize(count);
  float widest = 0.0f;
  for (std::size_t k = 0; k < count; ++k) {
    std::string t = format_value(values[k], v.table_format);
    if (t.size() > kValueTextLength) t.resize(kValueTextLength);
    // A short value still gets room for four characters: "7" gives n = 4, or 5 with the leading
    // blank of an edit. The widest entry then sets the width of all value boxes.
    const float n = std::max(static_cast<float>(t.size()), 4.0f);
    p.entries[k].text = (edit ? " " : "") + t;
    widest = std::max(widest, n + lead);
    if (k + 1 == count) p.width_last = n + lead;
  }
  const float V = p.u.X * widest;
  float R = x0;
  for (std::size_t k = 0; k < count; ++k) R += V + label_width[k] + 0.8f * p.u.X;
  // The row's right edge is estimated before anything is drawn. Past the limit the panel goes back
  // to its anchor, and the chain is dropped here because a panel ended with ',' does not set it
  // anew.
  if (norm_x(R) > v.restart) {
    x0 = window_x(x_norm);
    y0 = window_y(ay);
    d.chain_x = 0.0f;
    d.chain_open = 0;
  }
  const Units& u = p.u;
  for (std::size_t k = 0; k < count; ++k) {
    Entry& e = p.entries[k];
    if (vertical) {
      e.x = x0 + 0.5f * u.X;
      // Four line units per entry: three for the box and one of space.
      e.top = y0 - 4.0f * static_cast<float>(k) * u.w;
    } else {
      // The step of 1.1 units is the 0.3 between a label and its value plus 0.8 up to the next
      // entry, so it must change together with value_left below.
      e.x = k == 0 ? x0 + (count > 1 ? 1.5f : 0.5f) * u.X
                   : p.entries[k - 1].x + label_width[k - 1] + V + 1.1f * u.X;
      e.top = y0;
    }
    e.label_right = e.x + label_width[k];
    e.value_left = e.label_right + 0.3f * u.X;
    e.value_right = e.value_left + V;
    const float bottom = e.top - 3.0f * u.w;
    box(e.x, e.top, e.label_right, bottom, p.label_fill);
    // Without an edit the first value box takes the label fill; the other boxes, and those of an
    // edit, get colour 15.
    box(e.value_left, e.top, e.value_right, bottom, k == 0 && !edit ? p.label_fill : 15);
    set_text_size(u, v.h);
    if (k < labels.size()) {
      const std::string label(first_chars(labels[k], static_cast<std::size_t>(L[k])));
      if (!trimmed(label).empty()) {
        grf::g_color(1);
        grf::g_text(e.x + 0.5f * u.X, e.top - 1.5f * u.w, label);
      }
    }
    grf::g_color(8);
    grf::g_text(e.value_left + 0.1f * u.X, e.top - 1.5f * u.w, e.text);
    grf::g_flush();
    p.right = e.value_right;
  }
  // max_right only grows here; mode 0 of choice_panel_gr sets it back to 0.
  d.max_right = std::max(d.max_right, std::fabs(p.right));
  bool advance = true;
  if (edit && count > 0) {
    std::size_t j = 0;
    while (j < count) {
      const int r = edit_entry(p, j, values, integer_only);
      if (r == 0) {
        // Values accepted before the ',' stay changed; only the chain is left where it was.
        advance = false;
        break;
      }
      if (r < 0) {
        --j;
      } else {
        ++j;
      }
    }
    // Accepting a lone entry may have widened its box, so the extent is taken again.
    d.max_right = std::max(d.max_right, std::fabs(p.right));
  }
  if (advance) {
    d.chain_x = norm_x(p.right);
    d.chain_open = 1;
  }
  reopen_scratch_segment();
}

void choice_panel_gr(bool replaying, bool writing, std::string_view field_name,
                     std::string_view title, std::string_view entries, int entry_width, int first,
                     int last, int& current, int mode, bool small) {
  grf::DispPanelState& d = panels();
  const DialogDrawing drawing;
  const float h = small ? 0.011f : 0.016f;
  const Units u = units(h);
  // Erasing comes before the replay test, so a replayed session clears the row and resets the
  // chain too.
  if (mode == 0) {
    grf::g_close_segment();
    const float y0 = window_y(-0.89f);
    plain_rect(window_x(-1.0f), y0, std::max(d.max_right, window_x(-1.0f)), y0 - 3.0f * u.w,
               background());
    d.chain_x = 0.0f;
    d.max_right = 0.0f;
    d.chain_open = 0;
    grf::g_flush();
    reopen_scratch_segment();
    return;
  }
  if (replaying) {
    reopen_scratch_segment();
    return;
  }
  grf::g_close_segment();
  float x0 = window_x(-0.99f);
  const float y0 = window_y(-0.89f);
  if (d.chain_open == 1) x0 = window_x(d.chain_x);
  const std::string title_text(trimmed(title));
  const int title_fill = background() == 7 ? 6 : 7;
  auto entry_text = [&](int k) {
    // Entries count from 1 and lie end to end: with entry_width 10, entry 3 starts at offset 20.
    // At most 60 characters are taken, and a start past the end gives an empty text.
    const std::size_t w = static_cast<std::size_t>(std::clamp(entry_width, 0, 60));
    const std::size_t from = static_cast<std::size_t>(std::max(k - 1, 0)) *
                             static_cast<std::size_t>(std::max(entry_width, 0));
    if (from >= entries.size()) return std::string();
    return std::string(trimmed(entries.substr(from, w)));
  };
  // The width a text takes on the screen, at least a character's unit for each character:
  // each box holds its whole text with half a unit on either side.
  grf::g_textattr(char_width(u.X), char_width(u.w), 1, 2);
  auto span = [&](const std::string& t, std::size_t least) {
    // A text shorter than `least` is widened in proportion: "On" with 5 counts as 2.5 times its
    // measured width, and at least as 5 units.
    const float chars = static_cast<float>(std::max(t.size(), least));
    const float measured = t.empty() ? 0.0f : grf::g_text_width(t) * chars /
                                                  static_cast<float>(t.size());
    return std::max(measured, chars * u.X);
  };
  const float bottom = y0 - 3.0f * u.w;
  float left = x0 + 0.5f * u.X;
  if (!title_text.empty()) {
    const float title_right = left + span(title_text, 0) + u.X;
    box(left, y0, title_right, bottom, title_fill);
    grf::g_textattr(char_width(u.X), char_width(u.w), 1, 2);
    grf::g_color(1);
    grf::g_text(left + 0.5f * u.X, y0 - 1.5f * u.w, title_text);
    left = title_right + 0.1f * u.X;
  }
  constexpr std::size_t kLeastEntryChars = 5;
  // `left` is captured by reference, so these widths hold only once the title has moved it.
  auto entry_right = [&](int k) { return left + span(entry_text(k), kLeastEntryChars) + u.X; };
  // What any entry of the range covers, cleared before an entry is drawn.
  float widest_right = left;
  for (int k = first; k <= last; ++k) widest_right = std::max(widest_right, entry_right(k));
  auto draw_entry = [&](int k, bool chosen) {
    const std::string t = entry_text(k);
    const float right = entry_right(k);
    plain_rect(left, y0, widest_right, bottom, background());
    // The entry number doubles as the fill colour, and the text colour is picked to go with it: 8
    // on fills up to 3, 6 and 7, otherwise 7. The final choice is shown in 7 on 1.
    box(left, y0, right, bottom, chosen ? 1 : k);
    grf::g_textattr(char_width(u.X), char_width(u.w), 1, 2);
    const bool dark = k <= 3 || k == 6 || k == 7;
    grf::g_color(chosen ? 7 : dark ? 8 : 7);
    if (!t.empty()) grf::g_text(left + 0.5f * u.X, y0 - 1.5f * u.w, t);
    grf::g_flush();
    return right;
  };
  // A start value outside the range is replaced in the caller's variable, even when the panel is
  // only shown.
  if (current < first || current > last) current = first;
  float right = draw_entry(current, false);
  d.chain_x = norm_x(right);
  d.max_right = std::max(d.max_right, std::fabs(widest_right));
  d.chain_open = 1;
  if (mode == 1) {
    for (;;) {
      float x = 0.0f, y = 0.0f;
      int key = 0;
      // Without further events the entry shown last counts as the choice and is still recorded
      // below.
      if (!window_event(x, y, key)) break;
      if (key == kBackspace || key == kEventDown || key == kEventRight) {
        // Stepping wraps at both ends: with entries 1 to 4, back from 1 gives 4 and forward from 4
        // gives 1.
        current = current <= first ? last : current - 1;
      } else if (key == ' ' || key == kEventUp || key == kEventLeft || key == kEventLeftButton) {
        current = current >= last ? first : current + 1;
      } else if (key == kEventReturn || key == kEventEnd || key == kEscape ||
                 key == kEventRightButton) {
        break;
      } else {
        continue;
      }
      right = draw_entry(current, false);
      // Boxes differ in width, so the chain end follows the entry now shown.
      d.chain_x = norm_x(right);
    }
    draw_entry(current, true);
    if (writing) msk::mskwrite_int(field_name, current, 0, 1);
  }
  reopen_scratch_segment();
}

}  // namespace quelm::model
