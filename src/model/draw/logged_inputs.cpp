/*
 * Asks for or shows single numbers and short choices in the graphics window, and ties each answer
 * to the input log. The input functions first try to take the value from a log being replayed; if
 * there is none, or it stops on that line, they fall through to the user and record the answer
 * when a log is written. Both number inputs go through one float panel, while choices use a
 * graphic menu. The mesh size display reuses the number panels with replay suspended.
 */
#include "model/draw/logged_inputs.h"

#include <array>
#include <cmath>
#include <string>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/plot_settings.h"
#include "model/db/db_elements.h"
#include "model/db/db_nodes.h"
#include "model/db/model_db.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/log_readers.h"
#include "msk/input_log.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

constexpr float kAnchorX = -0.98f, kAnchorY = -0.89f;
constexpr std::size_t kLabelLength = 60;

msk::MskState& inputs_log_state() { return *state().msk.masks; }

// Mode 0 clears both trailing mode flags of the panel call, mode 2 sets the first and mode 1 sets
// both. Of these, only mode 1 is logged by the callers.
void panel(PanelKind kind, std::string_view label, float& value, bool integer_only, int mode) {
  std::array<float, 1> values{value};
  const std::array<std::string, 1> labels{std::string(first_chars(label, kLabelLength))};
  std::array<int, 1> lengths{static_cast<int>(trimmed(labels[0]).size())};
  read_disp_data(kind, kAnchorX, kAnchorY, values, integer_only, labels, false, mode != 0,
                 mode == 1, lengths);
  value = values[0];
}

// The panel works in float, so an integer comes back by rounding: 2.9999 gives 3, where a plain
// cast would give 2.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void input_real_gr(std::string_view field_name, std::string_view label, float& value, int mode,
                   PanelKind kind) {
  msk::MskState& s = inputs_log_state();
  if (s.log_replaying && mode == 1) {
    std::string name(field_name);
    // The name read back is not compared with field_name, so a replay matches fields purely by
    // their order in the log.
    read_log_real(name, value, 6);
    if (s.log_replaying) return;  // a replay that stopped here lets the user answer
  }
  panel(kind, label, value, false, mode);
  if (s.log_writing && mode == 1) msk::mskwrite_real(field_name, value, 0, 1);
}

void input_int_gr(std::string_view field_name, std::string_view label, int& value, int mode,
                  PanelKind kind) {
  msk::MskState& s = inputs_log_state();
  // Unlike input_real_gr, this takes a log line whatever the mode, so a caller that only displays
  // a number has to suspend the replay first, as show_mesh_size does.
  if (s.log_replaying) {
    std::string name(field_name);
    read_log_int(name, value, 6);
    if (s.log_replaying) return;
  }
  float v = static_cast<float>(value);
  panel(kind, label, v, true, mode);
  value = nearest(v);
  if (s.log_writing && mode == 1) msk::mskwrite_int(field_name, value, 0, 1);
}

void input_num4(std::string_view text, int count, std::string_view alternatives, int width,
                int& answer) {
  // A count outside 1 to 4 leaves the answer alone and neither reads nor writes a log line.
  if (count > 4 || count < 1) return;
  msk::MskState& s = inputs_log_state();
  if (s.log_replaying) {
    std::string name;
    // Read into a copy, so the caller's answer changes only if the replay is still running
    // afterwards.
    int value = answer;
    read_log_choice(name, value, 6);
    if (s.log_replaying) {
      answer = value;
      return;
    }
  }
  if (answer < 1 || answer > count) answer = 1;
  const std::string title(trimmed(text));
  std::size_t longest = 0;
  for (int k = 0; k < count; ++k) {
    // The alternatives are packed in fields of the given width: with width 12, the third starts at
    // offset 24. The longest trimmed one sets the box size.
    const std::size_t from = static_cast<std::size_t>(k * width);
    if (from >= alternatives.size()) break;
    longest = std::max(longest, trimmed(alternatives.substr(from, static_cast<std::size_t>(width))).size());
  }
  GraphicMenu menu;
  menu.labels = alternatives;
  menu.label_width = width;
  menu.count = count;
  menu.title = title;
  menu.x_norm = kAnchorX;
  menu.y_norm = kAnchorY;
  menu.box_chars = static_cast<int>(longest) + 2;
  menu.title_chars = static_cast<int>(title.size()) + 1;
  menu.close_rule = 4;
  float x = 0.0f, y = 0.0f;
  if (!graphic_menu(menu, answer, x, y) && !unattended_run() && !grf::gd_interactive()) {
    // Without a window the question is asked on the mask screen's question line.
    msk::ask_choice(text, alternatives.substr(0, static_cast<std::size_t>(count * width)), width,
                    answer);
  }
  if (s.log_writing) msk::mskwrite_int("NUM_" + std::to_string(count), answer, 0, 1);
}

void show_mesh_size(int mode) {
  if (state().grf.locator->draw_flag == 0) return;
  msk::MskState& s = inputs_log_state();
  const bool replaying = s.log_replaying;
  // Without this, each integer panel below would use up a log line meant for a later dialog.
  s.log_replaying = false;
  int elements = get_numel();
  if (mode == 2) {
    grf::DispPanelState& d = *state().grf.disp_panel;
    d.bar_end_x = -1.0f;
    d.after_bar = 0;
    input_int_gr("XXXXX ", "Number of elements:", elements, 0);
    input_int_gr("XXXXX ", "Number of elements:", elements, 2);
    // The panels take their value by reference, so constants and counts are passed through locals.
    int limit = kMaxElements;
    input_int_gr("XXXXX ", "max:", limit, 2);
    int nodes = get_numnd();
    input_int_gr("XXXXX ", "Number of nodes:", nodes, 2);
    limit = kMaxNodes;
    input_int_gr("XXXXX ", "max:", limit, 2);
    const float q = control().ctrl_word_block.real(kWordMeshFactor);
    // A factor of 0.85 is shown as 85; from 0.999 upwards the line is left out.
    if (q < 0.999f) {
      float percent = 100.0f * q;
      input_real_gr("XXXXX ", "Quality %:", percent, 2);
    }
  } else if (mode == 0 || mode == 1) {
    input_int_gr("XXXXX ", "Number of elements:", elements, 0);
  }
  s.log_replaying = replaying;
}

}  // namespace quelm::model
