#include "calc/fieldplot/eval_pictures.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/dialogs.h"
#include "base/messages.h"
#include "base/text_helpers.h"
#include "calc/eval/eval_plot_store.h"
#include "calc/fieldplot/eval_diagrams.h"
#include "grf/grf_directory.h"
#include "grf/grf_metafile.h"
#include "grf/grf_primitives.h"
#include "grf/grf_state.h"
#include "grf/scratch_segment.h"
#include "grf/view_hooks.h"
#include "grf/view_state.h"
#include "model/diagram/diagram_annotations.h"
#include "model/draw/coord_axes.h"
#include "model/draw/draw_primitives.h"
#include "model/draw/hardcopy.h"
#include "model/draw/picture_label_block.h"
#include "model/draw/picture_management.h"

namespace quelm::calc {

namespace eval_pictures {

constexpr std::string_view kSmallSegment = "PLOT2D";
constexpr std::string_view kLargeSegment = "PLOT_2D";
constexpr std::string_view kSpectrumSegment = "FOURPLOT";
constexpr int kDirectoryRoom = 50;
constexpr int kSegmentKind = 2;  // the own view of a segment, not of a picture
constexpr int kMenuBackground = 7;
constexpr float kLabelSize = 0.7f;

// The segment names of the current picture in drawing order, without their padding.
std::vector<std::string> picture_segments() {
  std::vector<std::string> names(kDirectoryRoom);
  int count = kDirectoryRoom;
  grf::g_picture_directory(count, names, grf::kNameLength);
  names.resize(static_cast<std::size_t>(std::clamp(count, 0, kDirectoryRoom)));
  for (std::string& n : names) n = std::string(trimmed(n));
  return names;
}

void delete_if_exists(std::string_view name) {
  if (grf::g_segment_exists(name)) grf::g_delete_segment(name);
}

void show_all(const std::vector<std::string>& names, bool visible) {
  for (const std::string& n : names) grf::g_set_visibility(n, visible);
}

void set_own_view(std::string_view name, bool own, const std::array<float, 4>& window,
                  const std::array<float, 4>& viewport) {
  grf::g_viewport_attr(kSegmentKind, name, own, viewport[0], viewport[1], viewport[2], viewport[3]);
  grf::g_window_attr(kSegmentKind, name, own, window[0], window[1], window[2], window[3]);
}

int stored_slots() { return std::clamp(eval_plots().store.plot_count, 0, kPlotSlots); }

void draw_small_diagrams() {
  for (int k = 1; k <= stored_slots(); ++k) draw_eval_plot(k, kPlotSmall, 0);
}

// The large hardcopy of one slot: the diagram alone in "PLOT_2D" for the dialog, then every
// trace of it removed again.
void large_hardcopy(int slot) {
  grf::g_close_segment();
  delete_if_exists(kSpectrumSegment);
  delete_if_exists(kLargeSegment);
  grf::g_create_segment(kLargeSegment);
  grf::g_segment_to_top(kLargeSegment);
  grf::g_clear_screen();
  draw_eval_plot(slot, kPlotLarge, 0);
  // Closed before the dialog, so that the hardcopy reads the whole diagram from the segment.
  grf::g_close_segment();
  show_all(picture_segments(), false);
  grf::g_set_visibility(kLargeSegment, true);
  model::hardcopy_menu();
  show_all(picture_segments(), false);
  grf::g_clear_screen();
  delete_if_exists(kSpectrumSegment);
  delete_if_exists(kLargeSegment);
  grf::g_close_segment();
}

// The menu's picture in one size: the model picture alone in the viewport, cleared and drawn
// again on the menu background, with the lines and, in the small size, the diagrams.
void redraw_in_size(int size, int& step_back) {
  EvalPlotStore& s = eval_plots().store;
  const std::array<float, 4> v = size == kPlotLarge ? s.model_viewport : shrunk_model_viewport();
  grf::g_viewport(v[0], v[1], v[2], v[3]);
  const std::vector<std::string> names = picture_segments();
  for (std::size_t i = 0; i < names.size(); ++i) grf::g_set_visibility(names[i], i == 0);
  grf::g_background_color(kMenuBackground);
  grf::g_clear_screen();
  grf::view_hooks().draw_view_frame(1);
  step_back = 0;
  s.redraw_all = 0;
  // Remembered, so that the next action redraws only when the size changes again.
  s.last_size = size;
  grf::g_close_segment();
  draw_eval_lines();
  if (size == kPlotSmall) draw_small_diagrams();
}

}  // namespace eval_pictures

std::array<float, 4> shrunk_model_viewport() {
  const std::array<float, 4>& v = eval_plots().store.model_viewport;
  const float a = grf::view().draw_param.window_aspect;
  // At an aspect of 3/4 or less the formula leaves the model no width: it keeps its own.
  const float d = 2.0f * a - 1.0f;
  const float width = d > 0.5f ? (2.0f - 1.0f / d) / 3.0f : 1.0f;
  return {v[0], v[1] * width, v[2] / 3.0f, v[3]};
}

void show_eval_plots() {
  using namespace eval_pictures;
  const EvalPlots& p = eval_plots();
  const EvalPlotStore& s = p.store;
  if (p.settings.size == kPlotLarge) {
    for (int k = stored_slots(); k >= 1; --k) {
      grf::g_close_segment();
      draw_eval_plot(k, kPlotLarge, 0);
      int answer = kAnswerNo;
      choice_dialog(" Hardcopy of large picture ? ( No/Yes )", kChoiceNoYes, answer);
      if (answer == kAnswerYes) large_hardcopy(k);
    }
    return;
  }
  if (p.settings.size != kPlotSmall) return;
  delete_if_exists(kSmallSegment);
  redraw_model_picture();
  grf::g_create_segment(kSmallSegment);
  grf::g_segment_to_top(kSmallSegment);
  draw_eval_lines();
  draw_small_diagrams();
  model::draw_coord_axes(-1, 0, 1);  // the symbol alone: the labels follow in their places
  model::draw_program_stamp(-0.65f, 0.8f);
  model::draw_cosys_label(0.55f, 0.8f, kLabelSize);
  float xn = 0.55f, yn = 0.7f;
  model::draw_file_label(xn, yn, kLabelSize);
  grf::g_close_segment();
  for (const std::string& n : picture_segments())
    set_own_view(n, true, s.model_window, shrunk_model_viewport());
  if (grf::g_segment_exists(kSmallSegment)) set_own_view(kSmallSegment, false, {}, {});
  model::hardcopy_menu();
  grf::g_set_visibility(kSmallSegment, false);
  grf::g_close_segment();
}

void restore_eval_pictures() {
  using namespace eval_pictures;
  if (eval_plots().settings.size == kPlotLarge) return;
  const std::vector<std::string> names = picture_segments();
  show_all(names, true);
  grf::view_hooks().draw_view_frame(1);
  grf::g_close_segment();
  draw_eval_lines();
  draw_small_diagrams();
  for (const std::string& n : names) set_own_view(n, false, {}, {});
}

void refresh_eval_pictures(int new_plot, int& step_back) {
  using namespace eval_pictures;
  EvalPlots& p = eval_plots();
  EvalPlotStore& s = p.store;
  if (s.first_call == 1) p.settings.reset = 0;
  if (step_back != 0 && s.current_slot > 0) --s.current_slot;
  if (s.plot_count > 0) {
    s.redraw = 1;
    if (s.plot_count == 1)
      s.small_shown = 0;
    else if (s.small_shown > 4)
      s.small_shown = 5;
  } else {
    s.redraw_all = 1;
    s.redraw = 1;
    s.small_shown = 0;
  }
  bool redraw = false;
  if (new_plot != 0 && s.current_slot > 4) {
    s.small_shown = s.plot_count;
    s.redraw_all = 1;
    redraw = true;
  }
  redraw = redraw || p.settings.size != s.last_size || s.redraw_all != 0;
  if (!redraw) return;
  if (p.settings.size == kPlotLarge || p.settings.size == kPlotSmall)
    redraw_in_size(p.settings.size, step_back);
}

void leave_eval_plots() {
  using namespace eval_pictures;
  EvalPlotStore& s = eval_plots().store;
  const std::array<float, 4>& v = s.model_viewport;
  const std::array<float, 4>& w = s.model_window;
  grf::g_viewport(v[0], v[1], v[2], v[3]);
  grf::g_window(w[0], w[1], w[2], w[3]);
  grf::g_background_color(grf::view().background_colour);
  // Every picture again as the model has it. The evaluation's own segments go: shown again,
  // "PLOT2D" would put the small diagrams over the whole model.
  grf::g_close_segment();
  grf::g_clear_screen();
  delete_if_exists(kSmallSegment);
  delete_if_exists(kLargeSegment);
  delete_if_exists(kSpectrumSegment);
  show_all(picture_segments(), true);
  grf::view_hooks().draw_view_frame(1);
  grf::scratch_segment(s.scratch_was_open);
  grf::view().axis_flag = 1;
  model::draw_coord_axes(1, 0, 0);
}

void redraw_model_picture() {
  grf::ScratchSegmentPause pause;
  grf::g_clear_screen();
  grf::g_close_segment();
  float w[4], v[4];
  grf::g_get_window(w[0], w[1], w[2], w[3]);
  grf::g_get_viewport(v[0], v[1], v[2], v[3]);
  if (grf::grf_state().picture_current) grf::g_draw_picture(0);
  model::draw_overview();
  grf::g_window(w[0], w[1], w[2], w[3]);
  grf::g_viewport(v[0], v[1], v[2], v[3]);
}

}  // namespace quelm::calc
