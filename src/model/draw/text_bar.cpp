// The text bar: cells laid out left to right with widths by their visible length, a raised box
// under them that only ever widens until it is cleared, and the scratch segment opened again
// afterwards.
#include "model/draw/text_bar.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_helpers.h"
#include "grf/grf_directory.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_state.h"

namespace quelm::model {
namespace {

constexpr int kBarLineWidth = 16000;
constexpr float kBarAnchorX = -0.99f;  // normalised left end of the box
constexpr int kEdgeDark = 8;        // bottom and right edges
constexpr int kEdgeLight = 7;       // top and left edges
constexpr int kFillOnLightBackground = 15;

// The vertical layout of one bar row, in units of 1 % of the window height.
struct BarRow {
  float anchor_y;  // normalised top of the box
  float bottom;    // box bottom below the top
  float text;      // text line below the top
};
constexpr BarRow kLowerRow{-0.89f, 5.0f, 3.0f};
constexpr BarRow kUpperRow{-0.84f, 3.0f, 1.3f};

bool is_visible(char c) { return c != ' ' && c != '\0'; }

// The characters of a cell that are looked at, and its visible span in them: from its first
// to its last character that is neither blank nor NUL (length 0 for an all-blank cell).
struct CellText {
  std::string_view looked_at;
  std::size_t first = 0;
  std::size_t length = 0;
};

CellText cell_text(const std::string& cell) {
  CellText t{first_chars(cell, kTextBarCellLength)};
  const auto first = std::find_if(t.looked_at.begin(), t.looked_at.end(), is_visible);
  if (first == t.looked_at.end()) return t;
  const auto last = std::find_if(t.looked_at.rbegin(), t.looked_at.rend(), is_visible).base();
  t.first = static_cast<std::size_t>(first - t.looked_at.begin());
  t.length = static_cast<std::size_t>(last - first);
  return t;
}

// Width factor of a cell of v visible characters in a row of c cells; `previous` is kept when
// no rule applies.
float width_factor(int v, int c, float previous) {
  if (v >= 20) return 0.7f;
  if (v >= 15) return 0.75f;
  if (c == 1) return 1.0f;
  if (v >= 10) return 0.9f;
  if (c >= 19) return 0.8f;
  if (c >= 14) return 0.85f;
  return previous;
}

float to_window_x(float xn) {
  float x = 0.0f, y = 0.0f;
  grf::g_norm_to_window(xn, 0.0f, x, y);
  return x;
}

float to_norm_x(float x) {
  float xn = 0.0f, yn = 0.0f;
  grf::g_window_to_norm(x, 0.0f, xn, yn);
  return xn;
}

void bar_box(float x0, float xr, float top, float bottom, int fill, int edge_1, int edge_2) {
  const float x[4] = {x0, xr, xr, x0};
  const float y[4] = {top, top, bottom, bottom};
  draw_relief_box(x, y, fill, edge_1, edge_2);
  grf::g_flush();
}


// The place of a row in the current window: the box's left end and top, its bottom, the
// spacing units.
struct RowFrame {
  float x0, top, bottom, text_y, dx, dy;
};

RowFrame row_frame(const BarRow& row) {
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  RowFrame f{};
  f.dx = 0.01f * (xmax - xmin);
  f.dy = 0.01f * (ymax - ymin);
  grf::g_norm_to_window(kBarAnchorX, row.anchor_y, f.x0, f.top);
  f.bottom = f.top - row.bottom * f.dy;
  f.text_y = f.top - row.text * f.dy;
  return f;
}

// Paints the box as wide as the bar was in the background colour; no bar is shown afterwards.
void clear_row(const RowFrame& f) {
  grf::ViewState& view = grf::view();
  const float xr = to_window_x(view.bar_right_edge);
  view.bar_right_edge = -1.0f;
  const int bg = view.background_colour;
  bar_box(f.x0, xr, f.top, f.bottom, bg, bg, bg);
}

void draw_row(const RowFrame& f, std::span<const std::string> cells, int c, int fill_colour,
              std::span<const int> text_colours) {
  grf::ViewState& view = grf::view();
  const int fill =
      view.background_colour == 7 || view.background_colour == 16 ? kFillOnLightBackground
                                                                  : fill_colour;
  const std::size_t m = std::min({static_cast<std::size_t>(std::min(c, kTextBarMaxCells)),
                                  cells.size(), text_colours.size()});
  // The room of each cell: (visible length + 2) x its width factor x dx; the text drawn in it
  // is a blank and the visible text.
  std::vector<CellText> shown(m);
  std::vector<std::string> drawn(m);
  std::vector<float> room(m), factors(m);
  float factor = 0.8f;
  for (std::size_t i = 0; i < m; ++i) {
    shown[i] = cell_text(cells[i]);
    const int v = std::max(static_cast<int>(shown[i].length), 1);
    factor = width_factor(v, c, factor);
    factors[i] = factor;
    room[i] = static_cast<float>(v + 2) * factor * f.dx;
    if (shown[i].length == 0) continue;  // an all-blank cell takes its room, shows nothing
    const std::string_view text =
        first_chars(shown[i].looked_at.substr(shown[i].first), kTextBarDrawnChars);
    drawn[i].reserve(text.size() + 1);
    drawn[i].push_back(' ');
    drawn[i].append(text.data(), text.size());
  }
  // Where the screen tells how wide its texts are, each text stands inside its cell: the texts
  // are made smaller (all alike) until every one leaves a character's room free, and a cell
  // whose text is still too wide (the screen has a least text size) is widened to it.
  float text_w = char_width(f.dx), text_h = char_width(f.dy);
  grf::g_textattr(text_w, text_h, 1, 2);
  float scale = 1.0f;
  for (std::size_t i = 0; i < m; ++i) {
    if (drawn[i].empty()) continue;
    const float width = grf::g_text_width(drawn[i]);
    if (width > 0.0f) scale = std::min(scale, (room[i] - factors[i] * f.dx) / width);
  }
  if (scale < 1.0f) {
    text_w *= scale;
    text_h *= scale;
    grf::g_textattr(text_w, text_h, 1, 2);
  }
  // Cell i starts at xs[i]; xs[m] is the end of the last cell.
  std::vector<float> xs(m + 1);
  xs[0] = f.x0 + 2.0f * f.dx;
  for (std::size_t i = 0; i < m; ++i) {
    const float width = drawn[i].empty() ? 0.0f : grf::g_text_width(drawn[i]);
    xs[i + 1] = xs[i] + std::max(room[i], width + factors[i] * f.dx);
  }
  float xr = xs[m] + 2.0f * f.dx;
  const float xr_norm = to_norm_x(xr);
  if (xr_norm > view.bar_right_edge)
    view.bar_right_edge = xr_norm;
  else
    xr = to_window_x(view.bar_right_edge);
  bar_box(f.x0, xr, f.top, f.bottom, fill, kEdgeDark, kEdgeLight);

  grf::g_textattr(text_w, text_h, 1, 2);
  for (std::size_t i = 0; i < m; ++i) {
    if (drawn[i].empty()) continue;
    grf::g_color(text_colours[i]);
    grf::g_text(xs[i], f.text_y, drawn[i]);
    grf::g_flush();
  }
}

void bar_row(const BarRow& row, std::span<const std::string> cells, int n, int fill_colour,
             std::span<const int> text_colours, int mode) {
  if (n == 0) return;
  if (n > 0) grf::g_close_segment();  // drawn outside every segment: transient
  grf::g_lwidth(kBarLineWidth);
  const RowFrame frame = row_frame(row);
  if (mode == 0)
    clear_row(frame);
  else
    draw_row(frame, cells, n < 0 ? -n : n, fill_colour, text_colours);
  reopen_scratch_segment();
}

}  // namespace

void text_table(std::span<const std::string> cells, int n, int fill_colour,
                std::span<const int> text_colours, int mode) {
  bar_row(kLowerRow, cells, n, fill_colour, text_colours, mode);
}

void text_table_upper(std::span<const std::string> cells, int n, int fill_colour,
                      std::span<const int> text_colours, int mode) {
  bar_row(kUpperRow, cells, n, fill_colour, text_colours, mode);
}

void show_message_gr(int, int, int attribute, std::string_view text) {
  constexpr int kFillMessage = 1;
  constexpr int kFillNotice = 7;  // attribute 5
  constexpr int kNoticeAttribute = 5;
  constexpr int kMessageTextColour = 8;
  const std::string cell = blank_pad(first_chars(text, kBarMessageLength), kBarMessageLength);
  const int fill = attribute == kNoticeAttribute ? kFillNotice : kFillMessage;
  const int colour = kMessageTextColour;
  text_table(std::span<const std::string>(&cell, 1), 1, fill, std::span<const int>(&colour, 1),
             attribute < 0 ? 0 : 1);
  grf::view().gr_message =
      attribute < 0 ? std::string() : std::string(first_chars(text, kBarMessageLength));
}

float char_width(float unit) { return 1.8f * unit; }

void draw_relief_box(const float (&x)[4], const float (&y)[4], int fill_colour, int edge_colour_1,
                     int edge_colour_2) {
  grf::g_polygattr(1, 1, fill_colour, grf::fill_pattern(fill_colour));
  grf::g_fill_polygone(x, y, 4);
  grf::g_color(edge_colour_1);
  grf::g_move(x[3], y[3]);
  grf::g_draw(x[2], y[2]);
  grf::g_draw(x[1], y[1]);
  grf::g_color(edge_colour_2);
  grf::g_draw(x[0], y[0]);
  grf::g_draw(x[3], y[3]);
}

void reopen_scratch_segment() {
  if (grf::grf_state().picture_current)
    grf::scratch_segment(1);
  else
    grf::g_close_segment();
  grf::g_lwidth(0);
}

}  // namespace quelm::model
