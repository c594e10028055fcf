#include "ui/arc_path_input.h"

#include <cmath>

#include "base/control_state.h"
#include "base/program_state.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"

namespace quelm::ui {

namespace {

constexpr int kArcMessageRow = 23;
constexpr int kArcMessageAttribute = 4;
constexpr int kPointerMode = -6;

// One picked point; false when the input was ended with the full stop.
bool pick(float& x, float& y) {
  int key = model::kKeyEndPicking;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  model::locate_rph(kPointerMode, x, y, key, pick_r, pick_phi, pick_status);
  return key != model::kKeyEndPicking;
}

}  // namespace

void input_arc_path(calc::PathSpec& path, int& cancel, std::string_view message) {
  cancel = 1;
  if (control().batch_mode != 0) return;
  model::show_message_gr(kArcMessageRow, 1, kArcMessageAttribute, message);
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  if (!pick(x1, y1)) return;
  if (path.mode == 1 && !pick(x2, y2)) return;
  path.x1 = x1;
  path.y1 = y1;
  if (path.mode == 1) {
    path.x2 = x2;
    path.y2 = y2;
  }
  path.radius = std::hypot(x1 - path.xc, y1 - path.yc);
  cancel = 0;
}

}  // namespace quelm::ui
