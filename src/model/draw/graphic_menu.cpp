/*
 * Draws a bar of labelled boxes in the graphics window and turns one click or key into the number
 * of the box chosen. graphic_menu places the title and boxes, draws them, then takes events until
 * one of them selects an item or no more come, and finally erases the menu or leaves it standing
 * according to its close rule. Events come from a replayed log, from the view hooks or from the
 * window. The draw flag in the program-wide locator state links the parts: draw_command_line does
 * nothing while it is 0, so it has to be raised before a bar is drawn or erased.
 */
#include "model/draw/graphic_menu.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/plot_settings.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "grf/window/gd_window.h"
#include "io/units/fortran_io.h"
#include "model/draw/log_readers.h"
#include "model/draw/message_boxes.h"
#include "model/draw/text_bar.h"
#include "model/windings/winding_tables.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr std::size_t kLabelCut = 80;
constexpr std::size_t kTitleShown = 60;
constexpr std::size_t kEventTextStart = 9;  // "%%GLOCAT:" then the values

grf::LocatorState& loc() { return *state().grf.locator; }
grf::DispPanelState& panels() { return *state().grf.disp_panel; }

float window_width() {
  float x0, x1, y0, y1;
  grf::g_get_window(x0, x1, y0, y1);
  return x1 - x0;
}
float window_height() {
  float x0, x1, y0, y1;
  grf::g_get_window(x0, x1, y0, y1);
  return y1 - y0;
}

// Items count from 1: with width 6, item 3 starts at offset 12. An item past the end of the label
// text gives an empty string, so a list that is too short leaves blank boxes and does not read
// outside it.
std::string label_of(std::string_view labels, int width, int item) {
  const std::size_t w = static_cast<std::size_t>(std::max(width, 0));
  const std::size_t from = static_cast<std::size_t>(item - 1) * w;
  if (from >= labels.size()) return {};
  return std::string(labels.substr(from, std::min(w, kLabelCut)));
}

void fill_rect(float x0, float y0, float x1, float y1, int colour) {
  const float x[4] = {x0, x1, x1, x0};
  const float y[4] = {y0, y0, y1, y1};
  // The same colour for face and edges makes the relief box a plain rectangle.
  draw_relief_box(x, y, colour, colour, colour);
}

// Width of a box of c characters in a row.
float row_box_width(int c, float dx) {
  // Long labels get less room per character: 6 characters give 6.25 dx, 12 give 11 dx and 25 give
  // 19.8 dx.
  if (c < 1) return 0.0f;
  if (c < 10) return (static_cast<float>(c) + 0.25f) * dx;
  if (c < 20) return static_cast<float>(c - 1) * dx;
  return 0.9f * static_cast<float>(c - 3) * dx;
}

}  // namespace

// The earlier state is saved, not assumed to be on, so these objects can be nested:
// draw_command_line creates one inside that of graphic_menu, and its end leaves the device off for
// the outer one.
DialogDrawing::DialogDrawing() : was_off_(grf::gd_state().switched_off) {
  if (!grf::gd_interactive()) grf::gd_state().switched_off = true;
}
DialogDrawing::~DialogDrawing() { grf::gd_state().switched_off = was_off_; }

bool window_event(float& x, float& y, int& key) {
  // Work on copies, so that the caller's values stay untouched on both of the false returns.
  float ex = x, ey = y;
  int ek = key;
  if (!grf::gd_locator_event(ex, ey, ek)) return false;
  // A device that shows no window answers with the full stop: no event of a user.
  if (!grf::gd_interactive() && ek == grf::kGdNoWindowKey) return false;
  x = ex;
  y = ey;
  key = ek;
  return true;
}

// Picks one source per call: the log while it is replayed, otherwise a record from the view hooks,
// and the window only when the hooks have none.
bool g_new_locator_position(float& x, float& y, int& key) {
  msk::MskState& s = *state().msk.masks;
  if (!s.log_replaying) {
    // Picks handed in by the view hooks (the records of a caller's own replay).
    std::string record;
    if (grf::view_hooks().logged_locator(record)) {
      float lx = 0.0f, ly = 0.0f;
      int lkey = 0;
      // The text up to the first colon is a tag and is dropped; a record without a colon is read
      // as values from its start.
      const std::size_t tag = record.find(':');
      const std::string_view values =
          tag == std::string::npos ? std::string_view(record) : std::string_view(record).substr(tag + 1);
      if (io::read_string_list(values, lx, ly, lkey) == 0) {
        x = lx;
        y = ly;
        key = lkey;
        return true;
      }
      // A hook record that cannot be read counts as no event; the window is not asked in its
      // place.
      return false;
    }
    return window_event(x, y, key);
  }
  // Loops only to pass over header lines; any other line leaves the function, as an event or as an
  // error.
  for (;;) {
    std::string line;
    if (!next_log_line(line)) return false;  // the end of the log, or a read error
    if (line.compare(0, 2, "%%") == 0) {
      float lx = 0.0f, ly = 0.0f;
      int lkey = 0;
      if (io::read_string_list(std::string_view(line).substr(kEventTextStart), lx, ly, lkey) == 0) {
        x = lx;
        y = ly;
        key = lkey;
        return true;
      }
    } else if (line.compare(0, 4, "MFPO") == 0) {
      continue;  // the header of a locator call
    }
    // Reached by a line of another kind and also by a %% record whose three values cannot be read.
    // The replay ends here, so later calls no longer read the log.
    const std::string text = log_error_text(s.log_line_count, line.substr(0, 10), "%%... in GLOCAT");
    end_replay_with(text);
    // The second message is left out when the offending line starts with MFYE.
    if (line.compare(0, 4, "MFYE") != 0) end_replay_with("You are may be in the wrong Co-system");
    return false;
  }
}

void draw_command_line(float x0, float y0, float x1, float y1, int highlight,
                       std::string_view labels, int count, bool vertical, int colour_a,
                       int colour_b, int first, int last, int step, float scale, int erase_colour,
                       int label_width) {
  grf::LocatorState& l = loc();
  // The flag holds back erasing as well as drawing.
  if (l.draw_flag == 0 || count < 1) return;
  const DialogDrawing drawing;
  // y0 is the upper edge, so h is positive and the boxes of a column are found by subtracting it.
  const float w = x1 - x0, h = y0 - y1;
  const float bar_x1 = vertical ? x1 : x0 + static_cast<float>(count) * w;
  const float bar_y1 = vertical ? y0 - static_cast<float>(count) * h : y1;
  const float dx = scale * window_width(), dy = scale * window_height();
  const std::string title(trimmed(first_chars(windings().action_title, kTitleShown)));
  const float title_x = bar_x1 + dx;
  // The title stands right of the bar, made smaller where it would run past the window's edge.
  float right = 0.0f, unused = 0.0f;
  grf::g_norm_to_window(0.99f, 0.0f, right, unused);
  const float title_width = static_cast<float>(title.size()) * char_width(dx);
  const float room = std::max(right - title_x, 0.0f);
  // A title 40 wide with room for 30 is scaled by 0.75. An empty title has width 0, never exceeds
  // the room and so never reaches the division.
  const float title_scale = title_width > room ? room / title_width : 1.0f;
  if (erase_colour != 0) {
    fill_rect(x0, y0, bar_x1, bar_y1, erase_colour);
    // The title's area is computed with the same scale as when it was drawn, plus one dx of
    // margin. The erase therefore depends on the action title still being the one shown.
    if (!title.empty())
      fill_rect(title_x, y0, title_x + title_scale * title_width + dx, y1, erase_colour);
    grf::g_flush();
    l.draw_flag = 1;
    return;
  }
  // Lowered before drawing, so a repeated call does not draw the bar again until an erase or a
  // caller raises the flag.
  l.draw_flag = 0;
  grf::g_textattr(char_width(dx), char_width(dy), 1, 2);
  // A step of 0 would never end the loop.
  if (step == 0) step = 1;
  // A negative step runs downwards: first 5, last 1 and step -2 draw items 5, 3 and 1.
  for (int k = first; step > 0 ? k <= last : k >= last; k += step) {
    if (k < 1 || k > count) continue;
    const float bx = vertical ? x0 : x0 + static_cast<float>(k - 1) * w;
    const float by = vertical ? y0 - static_cast<float>(k - 1) * h : y0;
    // A highlight of 0 matches no item, so the bar then shows none inverted.
    const bool lit = k == highlight;
    const float xs[4] = {bx, bx + w, bx + w, bx};
    const float ys[4] = {by, by, by - h, by - h};
    draw_relief_box(xs, ys, lit ? colour_a : colour_b, 8, 7);
    grf::g_color(lit ? colour_b : colour_a);
    const std::string text(trimmed(label_of(labels, label_width, k)));
    if (!text.empty()) grf::g_text(bx + 0.3f * dx, by - 0.5f * h, text);
  }
  if (!title.empty()) {
    grf::g_color(1);
    grf::g_textattr(title_scale * char_width(dx), title_scale * char_width(dy), 1, 2);
    grf::g_text(title_x, y0 - 0.5f * h, title);
  }
  grf::g_flush();
}

MenuFrame graphic_menu_frame(float x_norm, float y_norm, float scale, int count, bool vertical,
                             int chars) {
  const float dx = scale * window_width(), dy = scale * window_height();
  MenuFrame f;
  grf::g_norm_to_window(x_norm, y_norm, f.x0, f.y0);
  if (!vertical) {
    f.x1 = f.x0 + row_box_width(chars, dx);
    f.y1 = f.y0 - 3.0f * dy;
  } else {
    float right = 0.0f, unused = 0.0f;
    grf::g_norm_to_window(0.99f, 0.0f, right, unused);
    const float width = chars < 1 ? 0.0f : (static_cast<float>(chars) + 0.3f) * dx;
    // A column is aligned to the right edge, which overrides the x of the anchor; only its y
    // counts. The frame spans the whole column, so five boxes give a height of 18 dy.
    f.x1 = right;
    f.x0 = right - width;
    f.y1 = f.y0 - 3.6f * dy * static_cast<float>(std::max(count, 1));
  }
  return f;
}

namespace {

// The placed menu: title box and the first item box.
struct PlacedMenu {
  MenuFrame title;
  float ix0 = 0.0f, iy0 = 0.0f, iw = 0.0f, ih = 0.0f;
  bool has_title = false;
  float right() const { return has_title && title.x1 > ix0 + iw ? title.x1 : ix0 + iw; }
};

PlacedMenu place_menu(const GraphicMenu& m) {
  PlacedMenu p;
  p.has_title = m.title_chars > 0;
  const MenuFrame item = graphic_menu_frame(m.x_norm, m.y_norm, m.scale, m.count, m.vertical,
                                            m.box_chars);
  p.iw = item.x1 - item.x0;
  // A column's frame covers all its boxes and is divided to get one; a row's frame already is a
  // single box.
  p.ih = m.vertical ? (item.y0 - item.y1) / static_cast<float>(std::max(m.count, 1))
                    : item.y0 - item.y1;
  p.ix0 = item.x0;
  p.iy0 = item.y0;
  if (p.has_title) {
    p.title = graphic_menu_frame(m.x_norm, m.y_norm, m.scale, 1, false, m.title_chars);
    if (m.vertical) {
      p.title.x0 = item.x0;
      // The title starts at the column's left edge and is at least as wide as the column, wider
      // when its text needs it.
      p.title.x1 = std::max(item.x1, item.x0 + (p.title.x1 - p.title.x0));
      // The title takes the anchor position and the items move below it with a gap of a fifth of
      // its height: a title from 100 down to 90 puts the first item at 88.
      p.iy0 = p.title.y1 - 0.2f * (p.title.y0 - p.title.y1);
    } else {
      // In a row the items start right of the title, after a gap of a fifth of an item's width.
      p.ix0 = p.title.x1 + 0.2f * p.iw;
    }
  }
  return p;
}

void draw_title(const GraphicMenu& m, const PlacedMenu& p, int erase_colour) {
  if (!p.has_title) return;
  const float xs[4] = {p.title.x0, p.title.x1, p.title.x1, p.title.x0};
  const float ys[4] = {p.title.y0, p.title.y0, p.title.y1, p.title.y1};
  if (erase_colour != 0) {
    draw_relief_box(xs, ys, erase_colour, erase_colour, erase_colour);
    return;
  }
  draw_relief_box(xs, ys, m.colour_b, 8, 7);
  const float dx = m.scale * window_width(), dy = m.scale * window_height();
  grf::g_textattr(char_width(dx), char_width(dy), 1, 2);
  grf::g_color(m.colour_a);
  const std::string text(trimmed(m.title));
  if (!text.empty()) grf::g_text(p.title.x0 + 0.5f * dx, p.title.y0 - 1.5f * dy, text);
}

void draw_items(const GraphicMenu& m, const PlacedMenu& p, int highlight, int erase_colour) {
  loc().draw_flag = 1;  // a menu the user must answer is always drawn
  draw_command_line(p.ix0, p.iy0, p.ix0 + p.iw, p.iy0 - p.ih, highlight, m.labels, m.count,
                    m.vertical, m.colour_a, m.colour_b, 1, m.count, 1, m.scale, erase_colour,
                    m.label_width);
}

void erase_menu(const GraphicMenu& m, const PlacedMenu& p) {
  const int bg = grf::view().background_colour;
  draw_title(m, p, bg);
  draw_items(m, p, 0, bg);
  // The erase has just raised the flag; lowering it keeps the next command bar from being drawn
  // until someone asks for it.
  loc().draw_flag = 0;
}

// The item under a click, 0 outside the items.
int item_at(const GraphicMenu& m, const PlacedMenu& p, float x, float y) {
  // A box without size cannot be hit, and the divisions below need a positive width and height.
  if (p.iw <= 0.0f || p.ih <= 0.0f) return 0;
  if (m.vertical) {
    // The test against the top edge is needed because the cast cuts towards zero: a click slightly
    // above the column would otherwise count as item 1.
    if (x < p.ix0 || x > p.ix0 + p.iw || y > p.iy0) return 0;
    // With the top at 88 and boxes 10 high, a click at y = 70 gives 1.8, cut to 1, so item 2.
    const int k = static_cast<int>((p.iy0 - y) / p.ih) + 1;
    return k <= m.count ? k : 0;
  }
  if (y > p.iy0 || y < p.iy0 - p.ih || x < p.ix0) return 0;
  const int k = static_cast<int>((x - p.ix0) / p.iw) + 1;
  return k <= m.count ? k : 0;
}

// The first item whose label begins with the letter, 0 when none does.
int item_of_letter(const GraphicMenu& m, int key) {
  const int capital = std::toupper(key);
  for (int k = 1; k <= m.count; ++k) {
    const std::string text(trimmed(label_of(m.labels, m.label_width, k)));
    // Case is ignored and the first match wins, so a later item with the same initial cannot be
    // reached by its letter. The cast keeps characters above 127 valid for toupper.
    if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == capital) return k;
  }
  return 0;
}

// True means that the menu stays on the screen after the choice. With six items, rule 2 does so
// for items 1 to 4 and rule 3 for items 1 to 3, while rule 1 erases only for the answer 7.
bool returns_at_once(int rule, int item, int count) {
  switch (rule) {
    case 1: return item != count + 1;
    case 2: return item < count - 1;
    case 3: return item < count - 2;
    case 4: return false;
    default: return true;
  }
}

}  // namespace

bool graphic_menu(const GraphicMenu& m, int& current, float& x, float& y) {
  if (m.count < 1) return false;
  const DialogDrawing drawing;
  // The open segment is closed before the menu is drawn, so each exit from here on has to call
  // reopen_scratch_segment.
  grf::g_close_segment();
  const PlacedMenu p = place_menu(m);
  // A proposal outside 1..count falls back to item 1, which keeps the wrap-around of the cursor
  // keys in range.
  int cursor = current >= 1 && current <= m.count ? current : 1;
  draw_title(m, p, 0);
  draw_items(m, p, cursor, 0);
  grf::DispPanelState& d = panels();
  float right_norm = 0.0f, unused = 0.0f;
  grf::g_window_to_norm(p.right(), 0.0f, right_norm, unused);
  d.bar_end_x = right_norm;
  d.after_bar = 1;

  bool first = true;
  int chosen = 0;
  for (;;) {
    float ex = x, ey = y;
    int key = 0;
    // Only the first event may come from the log or the hooks. If it selects nothing, the
    // following ones are taken from the window, so a menu uses up at most one recorded pick.
    const bool got = first ? g_new_locator_position(ex, ey, key) : window_event(ex, ey, key);
    first = false;
    if (!got) {
      erase_menu(m, p);
      reopen_scratch_segment();
      return false;
    }
    // The position is passed on for every event, including those that choose nothing.
    x = ex;
    y = ey;
    if (key == kEventLeftButton) {
      const int k = item_at(m, p, ex, ey);
      if (k > 0) {
        chosen = k;
      } else if (m.close_rule == 1) {
        chosen = m.count + 1;
      } else {
        continue;
      }
    } else if (key >= '1' && key <= '9') {
      // A digit above the item count is ignored: with four items '7' has no effect. Items from 10
      // on have no digit of their own.
      if (key - '0' > m.count) continue;
      chosen = key - '0';
    } else if (key == ' ' || key == kEventDown || key == kEventLeft) {
      // Wraps from the last item to the first: with five items, 5 % 5 + 1 is 1.
      cursor = cursor % m.count + 1;
      draw_items(m, p, cursor, 0);
      continue;
    } else if (key == kEventUp || key == kEventRight) {
      cursor = cursor == 1 ? m.count : cursor - 1;
      draw_items(m, p, cursor, 0);
      continue;
    } else if (key == kEventReturn) {
      // Return takes the item under the cursor under every close rule, also under rule 1.
      chosen = cursor;
    } else if (key == kEventEnd || key == kEventRightButton) {
      // The full stop and the right button leave a menu of rule 1 with count + 1; under the other
      // rules they accept the cursor's item.
      chosen = m.close_rule == 1 ? m.count + 1 : cursor;
    } else if (key >= 0 && key < 256 && std::isalpha(key)) {
      const int k = item_of_letter(m, key);
      if (k == 0) continue;
      chosen = k;
    } else {
      continue;
    }
    break;
  }
  if (m.nop) grf::g_nop();
  current = chosen;
  if (!returns_at_once(m.close_rule, chosen, m.count)) {
    erase_menu(m, p);
  } else if (chosen <= m.count) {
    // Redrawn with the chosen item inverted, since a click, digit or letter may have picked
    // another one than the cursor showed.
    draw_items(m, p, chosen, 0);  // the answer stays shown
  }
  loc().draw_flag = 0;
  reopen_scratch_segment();
  return true;
}

}  // namespace quelm::model
