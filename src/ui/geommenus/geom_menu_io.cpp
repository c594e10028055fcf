#include "ui/geommenus/geom_menu_io.h"

#include <cmath>
#include <string>

#include "base/messages.h"
#include "base/numbers.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/plot_settings.h"
#include "model/cad/geometry_edit_state.h"
#include "model/draw/locator.h"
#include "model/geometry/coord_helpers.h"
#include "model/windings/winding_tables.h"
#include "msk/field_editors.h"
#include "ui/stagemenus/menu_undo.h"

namespace quelm::ui::geommenu {

namespace {

constexpr int kMessageAttr = 4;
constexpr int kRowWidth = 80;
constexpr int kEditAttr = 5;

}  // namespace

namespace {

// The mask fills the rows down to its frame on row 22: the title and the hint share row 23,
// the hint alone where both do not fit.
void show_title_and_hint() {
  const model::GeometryEditState& g = model::geometry_edit();
  std::string line = g.menu_title;
  if (!g.menu_hint.empty())
    line = line.empty() || line.size() + g.menu_hint.size() >= kRowWidth
               ? g.menu_hint
               : line + " " + g.menu_hint;
  write_mess_at(kHintRow, 1, -kRowWidth, " ");
  if (!line.empty()) write_mess_at(kHintRow, 1, kMessageAttr, first_chars(line, kRowWidth));
}

}  // namespace

void message(int row, std::string_view text) {
  model::GeometryEditState& g = model::geometry_edit();
  if (row == kTitleRow || row == kHintRow) {
    (row == kTitleRow ? g.menu_title : g.menu_hint) = std::string(trimmed(text));
    show_title_and_hint();
    return;
  }
  write_mess_at(row, 1, kMessageAttr, text);
}
void clear_row(int row) {
  model::GeometryEditState& g = model::geometry_edit();
  if (row == kTitleRow || row == kHintRow) {
    (row == kTitleRow ? g.menu_title : g.menu_hint).clear();
    show_title_and_hint();
    return;
  }
  write_mess_at(row, 1, -kRowWidth, " ");
}
void clear_rows() {
  clear_row(kTitleRow);
  clear_row(kHintRow);
  clear_row(kPromptRow);
}


void allow_command_line() { state().grf.locator->draw_flag = 1; }

bool pick(int mode, int& key, PickResult& out) {
  out.status = 1;
  model::locate_rph(mode, out.p[0], out.p[1], key, out.r, out.phi, out.status);
  return key != model::kLocEnd;
}

int edit_real(const char* name, float& value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, kEditAttr, term, status);
  msk::mskreal(name, msk::kEditInput, value, 0, term, status);
  int shown = 0, ignored = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, ignored, shown);
  return term;
}

int edit_int(const char* name, int& value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, kEditAttr, term, status);
  msk::mskint(name, msk::kEditInput, value, 0, term, status);
  int shown = 0, ignored = 0;
  msk::mskint(name, msk::kEditShow, value, 0, ignored, shown);
  return term;
}

int edit_choice(const char* name, int& entry, std::string_view texts, int width) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, width, kEditAttr, entry, term, status);
  msk::mskchoice(name, msk::kEditInput, texts, width, 0, entry, term, status);
  int shown = 0, ignored = 0;
  msk::mskchoice(name, msk::kEditShow, texts, width, 0, entry, ignored, shown);
  return term;
}

void show_real(const char* name, float value) {
  int term = 0, status = 0;
  msk::mskreal(name, msk::kEditShow, value, 0, term, status);
}

void show_int(const char* name, int value) {
  int term = 0, status = 0;
  msk::mskint(name, msk::kEditShow, value, 0, term, status);
}

void show_choice(const char* name, int entry, std::string_view texts, int width) {
  int term = 0, status = 0;
  msk::mskchoice(name, msk::kEditShow, texts, width, 0, entry, term, status);
}

void blank_real(const char* name) {
  int term = 0, status = 0;
  float none = 0.0f;
  msk::mskreal(name, msk::kEditClear, none, 0, term, status);
}

void blank_choice(const char* name) {
  int term = 0, status = 0, none = 1;
  msk::mskchoice(name, msk::kEditClear, " ", 1, 0, none, term, status);
}

float distance(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  return std::hypot(b[0] - a[0], b[1] - a[1]);
}

float direction(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1];
  if (dx == 0.0f && dy == 0.0f) return 0.0f;
  float angle = model::atan2_safe(dy, dx);
  if (angle < 0.0f) angle += kTwoPi;
  return angle;
}

}  // namespace quelm::ui::geommenu
