#include "ui/arc_path_input.h"

#include <cmath>

#include "base/control_state.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "model/db/db_node_chains.h"
#include "model/db/db_superelements.h"
#include "model/draw/chain_drawing.h"
#include "model/draw/picture_management.h"
#include "model/draw/se_drawing.h"
#include "model/draw/text_bar.h"
#include "model/draw/winding_drawing.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/mask_library.h"

namespace quelm::ui {

namespace {

constexpr int kArcMessageRow = 23;
constexpr int kArcMessageAttribute = 4;
constexpr int kPointerMode = -6;
constexpr int kEndSeries = 40;  // the locator ends the series and takes its zooms back

// One picked point; false when the input was ended with the full stop.
bool pick(float& x, float& y) {
  int key = model::kKeyEndPicking;
  float pick_r = 0.0f, pick_phi = 0.0f;
  int pick_status = 1;
  model::locate_rph(kPointerMode, x, y, key, pick_r, pick_phi, pick_status);
  return key != model::kKeyEndPicking;
}

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = 0.017453292f;
// The start point of a typed circle lies at 0.5 rad.
constexpr float kCircleStartCos = 0.87758255f, kCircleStartSin = 0.47942555f;
constexpr int kPromptRow = 22;
constexpr int kPromptWidth = 78;
constexpr std::string_view kCircleLine = " Specify integration path by means of circle input:";
constexpr std::string_view kArcLine = " Specify integration path by means of arc input:";
constexpr std::string_view kCircleFirstPoint = " - Input point P1 for radius (P0-P1):";
constexpr std::string_view kArcFirstPoint = " - Input point P1 for radius (P0-P1) and 1st angle:";
constexpr std::string_view kSecondPoint = " - Input point P2 for the 2nd angle:";

// A batch run asks nothing, unless an input log answers it: then the log holds the path.
bool nobody_answers() {
  if (control().batch_mode == 0) return false;
  int writing = 0, replaying = 0, unit = 0, count = 0;
  msk::msklog_state(0, writing, replaying, unit, count);
  return replaying == 0;
}

void show_value(std::string_view name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}
void edit_value(std::string_view name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 5, term, status);
  msk::mskreal(name, msk::kEditInput, value, 0, term, status);
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

}  // namespace

void input_arc_path_keys(calc::PathSpec& path, int& cancel) {
  cancel = 1;
  if (nobody_answers() || script_running()) return;
  const bool arc = path.mode == 1;
  msk::open_mask("MFINPARC", 0);
  float radius = path.radius * 1000.0f;
  float a1 = path.start_angle / kDegree, a2 = path.end_angle / kDegree;
  show_value("XCENT", 0.0f);
  show_value("YCENT", 0.0f);
  show_value("RADIUS", radius);
  if (arc) {
    show_value("ANGLE1", a1);
    show_value("ANGLE2", a2);
  }
  write_mess_at(kPromptRow, 1, 0, arc ? kArcLine : kCircleLine);
  edit_value("RADIUS", radius);
  if (arc) {
    edit_value("ANGLE1", a1);
    edit_value("ANGLE2", a2);
  }
  write_mess_at(kPromptRow, 1, -kPromptWidth, "");
  path.kind = 2;
  path.xc = 0.0f;
  path.yc = 0.0f;
  path.radius = radius / 1000.0f;
  if (arc) {
    path.start_angle = a1 * kDegree;
    path.end_angle = a2 * kDegree;
    path.x1 = path.radius * std::cos(path.start_angle);
    path.y1 = path.radius * std::sin(path.start_angle);
    path.x2 = path.radius * std::cos(path.end_angle);
    path.y2 = path.radius * std::sin(path.end_angle);
  } else {
    path.start_angle = 0.0f;
    path.end_angle = kTwoPi;
    path.x1 = path.radius * kCircleStartCos;
    path.y1 = path.radius * kCircleStartSin;
  }
  cancel = 0;
}

void input_arc_path(calc::PathSpec& path, int& cancel, std::string_view message) {
  cancel = 1;
  if (nobody_answers()) return;
  // The model as it stands, to pick the path in: its superelements, else its node chains.
  model::redraw_pictures();
  if (model::get_numse() > 0)
    model::draw_model();
  else if (model::get_numnc() > 0)
    model::draw_ndchn(0);
  // A caller's text stands for both picks; without one each pick has its own prompt.
  const bool arc = path.mode == 1;
  const bool own_prompts = message.empty();
  if (own_prompts) write_mess_at(kPromptRow, 1, 0, arc ? kArcLine : kCircleLine);
  model::show_message_gr(kArcMessageRow, 1, kArcMessageAttribute,
                         !own_prompts ? message : (arc ? kArcFirstPoint : kCircleFirstPoint));
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  bool given = pick(x1, y1);
  if (given && arc) {
    if (own_prompts) model::show_message_gr(kArcMessageRow, 1, kArcMessageAttribute, kSecondPoint);
    given = pick(x2, y2);
  }
  model::show_message_gr(kArcMessageRow, 1, -1, " ");
  if (own_prompts) write_mess_at(kPromptRow, 1, -kPromptWidth, "");
  if (!given) return;  // the full stop ended the series and took its zooms back
  {
    // The end of the input: the windows zoomed for the picks taken back, the command line gone.
    float ex = 0.0f, ey = 0.0f, er = 0.0f, ephi = 0.0f;
    int key = model::kKeyEndPicking, status = 1;  // not a new series: its zooms stay counted
    model::locate_rph(kEndSeries, ex, ey, key, er, ephi, status);
  }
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
