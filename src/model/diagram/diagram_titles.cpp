// Titles, unit and legend of the current diagram.
#include "model/diagram/diagram_titles.h"

#include <algorithm>

#include "grf/grf_primitives.h"
#include "model/diagram/diagram_frame.h"

namespace quelm::model {

namespace {

constexpr int kTitleLeft = 1, kTitleCentre = 2, kTitleMiddle = 2, kTitleTop = 3;

void frame_text(float x, float y, std::string_view text, const TextCell& cell, int hjust,
                int vjust) {
  grf::g_textattr(cell.width, cell.height, hjust, vjust);
  grf::g_color(plot_state().plot_colour);
  grf::g_text(x, y, text);
  grf::g_flush();
}

float centre_x(const FrameBox& b) { return (b.left + b.right) / 2.0f; }

// A title's height y kept inside the diagram's window by 0.6 character heights: beyond it a
// title leaves the page or runs into the neighbouring diagram.
float inside_window(float y, const TextCell& c) {
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  grf::g_get_window(xmin, xmax, ymin, ymax);
  if (!(ymax > ymin)) return y;
  return std::clamp(y, ymin + 0.6f * c.height, ymax - 0.6f * c.height);
}

}  // namespace

void print_xaxis_title(std::string_view text, int size) {
  const FrameBox b = plot_frame_box();
  const TextCell c = frame_text_cell(size);
  frame_text(centre_x(b), inside_window(b.bottom - 2.4f * c.height, c), text, c, kTitleCentre,
             kTitleTop);
}

void print_plot_title(std::string_view text, int size) {
  const FrameBox b = plot_frame_box();
  const TextCell c = frame_text_cell(size);
  const float y = std::max(b.top + 2.5f * c.height, b.top + 0.18f * b.height());
  frame_text(centre_x(b), inside_window(y, c), text, c, kTitleCentre, kTitleMiddle);
}

void print_yaxis_title(std::string_view text, int size) {
  const FrameBox b = plot_frame_box();
  const TextCell c = frame_text_cell(size);
  const float y = std::max(b.top + 0.9f * c.height, b.top + 0.07f * b.height());
  frame_text(centre_x(b) + 0.8f * c.width, y, text, c, kTitleCentre, kTitleMiddle);
}

void print_yaxis_unit(std::string_view text, int size) {
  const FrameBox b = plot_frame_box();
  const TextCell c = frame_text_cell(size);
  const float y = std::max(b.top + 2.2f * c.height, b.top + 0.18f * b.height());
  frame_text(b.left - 6.0f * c.width, y, text, c, kTitleLeft, kTitleMiddle);
}

void print_curve_legend(std::string_view text, int column, int row, int size) {
  const FrameBox b = plot_frame_box();
  const TextCell c = frame_text_cell(size);
  float s = 0, unused = 0;
  plot_text_size(size, s, unused);
  // The bare size factor, not a frame length, shifts the legend right by a small fixed amount.
  const float x = centre_x(b) + 0.8f * s + static_cast<float>(column) * c.width;
  const float y = b.top + c.height + static_cast<float>(row) * c.height;
  frame_text(x, y, text, c, kTitleCentre, kTitleMiddle);
}

}  // namespace quelm::model
