/*
 * Message rows, locator picks and mask-field editing for the geometry menu and its line sub-menu.
 * Title, hint and prompt live in the shared geometry edit state: a change sets or empties the
 * stored text, then both screen rows are composed afresh from all three. The edit helpers run a
 * highlighted show, the input and a plain show, and hand back how the input ended; the show and
 * blank helpers do one such step. Distance and direction keep the caller's length unit and give
 * angles in radians.
 */
#include "ui/geommenus/geom_menu_io.h"

#include <cmath>
#include <string>
#include <utility>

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

// The mask fills the rows down to its frame on row 22: the title and the hint share row 23
// above the prompt; where both do not fit there, the hint takes the prompt's row while no
// prompt stands, else it stands alone.
void show_message_rows() {
  // The rows are composed in copies, so a title covered by the hint is still stored and returns
  // once there is room for it.
  const model::GeometryEditState& g = model::geometry_edit();
  std::string first = g.menu_title, second = g.menu_prompt;
  if (!g.menu_hint.empty()) {
    if (first.empty()) {
      first = g.menu_hint;
    } else if (first.size() + g.menu_hint.size() < kRowWidth) {
      // One column is kept for the blank between them: 50 and 29 characters fill exactly 80, while
      // 50 and 30 no longer share the row.
      first += " " + g.menu_hint;
    } else if (second.empty()) {
      second = g.menu_hint;
    } else {
      first = g.menu_hint;
    }
  }
  const std::pair<int, const std::string*> rows[] = {{kHintRow, &first}, {kPromptRow, &second}};
  for (const auto& [row, text] : rows) {
    write_mess_at(row, 1, -kRowWidth, " ");
    if (!text->empty()) write_mess_at(row, 1, kMessageAttr, first_chars(*text, kRowWidth));
  }
}

// A row that is neither the title's nor the hint's falls to the prompt, so a wrong row number
// replaces the prompt instead of failing.
std::string& row_text(int row) {
  model::GeometryEditState& g = model::geometry_edit();
  return row == kTitleRow ? g.menu_title : row == kHintRow ? g.menu_hint : g.menu_prompt;
}

}  // namespace

void message(int row, std::string_view text) {
  // A prompt keeps its blanks as given; title and hint are trimmed, which leaves the one blank put
  // between them as the only gap.
  row_text(row) = std::string(row == kPromptRow ? text : trimmed(text));
  show_message_rows();
}
void clear_row(int row) {
  row_text(row).clear();
  show_message_rows();
}
void clear_rows() {
  for (int row : {kTitleRow, kHintRow, kPromptRow}) row_text(row).clear();
  show_message_rows();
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
  // The closing show takes the edited value without the highlight. It has outputs of its own, so
  // the terminator returned is still the one of the input.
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
  // Entry 1 of a list that holds a single blank, a valid index for a field that is only being
  // cleared.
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
  // atan2 runs from -pi to pi. From a = (0, 0) to b = (0, -1) it gives -pi/2, which leaves here as
  // 3 pi/2.
  if (angle < 0.0f) angle += kTwoPi;
  return angle;
}

}  // namespace quelm::ui::geommenu
