#include "model/draw/message_boxes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "base/control_state.h"
#include "base/errors.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "grf/gd_device.h"
#include "grf/plot_settings.h"
#include "grf/view_state.h"
#include "io/units/fortran_io.h"
#include "model/draw/graphic_menu.h"
#include "model/draw/log_readers.h"
#include "msk/key_input.h"
#include "msk/mask_front.h"
#include "msk/msk_state.h"

namespace quelm::model {

namespace {

// The answers of a kind: one text read as `entries` consecutive entries of `width`
// characters, and the field name of the answer in the input log.
struct MessageBoxKind {
  std::string_view alternatives;
  int width;
  int entries;
  std::string_view field;
};

constexpr std::array<MessageBoxKind, 6> kBoxKinds{{
    {"No    Yes   Cancel", 6, 2, "YN"},
    {"No    Yes   Cancel", 6, 3, "YNCANC"},
    {"ST    RO    ", 6, 2, "YN"},
    {"Ok    Cancel", 6, 1, "OK"},
    {"original refine   very fine", 9, 3, "YN"},
    {"All Ncs  In-Range Out_Range", 9, 3, "All"},
}};

constexpr std::size_t kBoxShownLength = 90;
constexpr std::string_view kBoxHeaderName = "MFYESNO ";
// Indentation of the field line: the box is logged at the second level.
constexpr std::string_view kBoxFieldIndent = "  . . ";

msk::MskState& box_log_state() { return *state().msk.masks; }

void record_box_answer(std::string_view field, int answer) {
  const int unit = box_log_state().log_unit;
  io::write_fmt(unit, "(A,4I3)", std::string(kBoxHeaderName), 21, 22, 1, 80);
  io::write_fmt(unit, "(A,A,1X,I8,A,I4)", std::string(kBoxFieldIndent), blank_pad(field, 6), answer,
                std::string(msk::msk_terminator_name(msk::kTermReturn)), 1);
}

// The box in the graphics window (`graphic_menu`). Without a window the text goes to the
// message line: the plain message box (kind 4) then has nothing to ask and answers Ok, a
// question is asked on the mask screen's question line when someone is at the terminal, and a
// run without a screen keeps the proposal.
void ask_box_user(std::string_view text, std::string_view title, int kind,
                  const MessageBoxKind& k, int& answer) {
  const int preset = answer;
  if (answer < 1 || answer > k.entries) answer = 1;
  if (grf::gd_interactive()) {
    GraphicMenu menu;
    menu.labels = k.alternatives;
    menu.label_width = k.width;
    menu.count = k.entries;
    menu.title = title;
    menu.colour_b = grf::view().background_colour == 16 ? 2 : 15;
    menu.x_norm = -0.94f;
    menu.y_norm = -0.89f;
    menu.box_chars = k.width;
    menu.title_chars = static_cast<int>(title.size()) + 2;
    menu.close_rule = kind > 0 ? 4 : 0;
    if (kind == 2 && preset != 0) menu.close_rule = 0;
    grf::DispPanelState& d = *state().grf.disp_panel;
    d.bar_end_x = -1.0f;
    d.after_bar = 1;
    float x = 0.0f, y = 0.0f;
    if (graphic_menu(menu, answer, x, y)) return;
  }
  if (std::abs(kind) == 4 || unattended_run()) {
    write_mess(text);
    return;
  }
  std::string buttons = blank_pad(k.alternatives, static_cast<std::size_t>(k.entries * k.width));
  msk::ask_choice(title, buttons, k.width, answer);
}

}  // namespace

bool boxes_end_script() { return control().batch_mode != 0 || script_running(); }

void message_n(std::string_view text, int kind, int& answer) {
  if (boxes_end_script()) QUELM_THROW(qsl::QslRuntimeException, std::string(trimmed(text)));
  const std::string title(first_chars(text, kBoxShownLength));
  const int which = std::abs(kind);
  msk::MskState& s = box_log_state();
  if (s.log_replaying) {
    std::string name;
    read_log_mask(name, kBoxHeaderName, static_cast<int>(kBoxHeaderName.size()));
  }
  if (which < 1 || which > static_cast<int>(kBoxKinds.size())) {
    answer = 0;
    return;
  }
  const MessageBoxKind& k = kBoxKinds[static_cast<std::size_t>(which - 1)];
  if (which == 4) answer = 1;  // the plain message box
  bool logged = false;
  if (s.log_replaying) {
    std::string field;
    int value = answer;
    read_log_int(field, value, 6);
    if (s.log_replaying) {
      answer = value;
      logged = true;
    }
  }
  if (!logged) ask_box_user(text, title, kind, k, answer);
  if (s.log_writing) record_box_answer(k.field, answer);
}

void message_ok(std::string_view text) {
  int answer = 1;
  message_n(text, 4, answer);  // the box shows at most 90 characters of it
}

void message_ok_unless_script(std::string_view text) {
  int answer = 1;
  message_n_unless_script(text, 4, answer);
}

void message_n_unless_script(std::string_view text, int kind, int& answer) {
  if (!boxes_end_script()) {
    if (kind == 4) {
      message_ok(text);
      answer = 1;
    } else {
      message_n(text, kind, answer);
    }
    return;
  }
  if (answer < 1) answer = 1;
  write_mess(text);
}

int graphics_on() {
  int& flag = grf::view().graphics_on;
  const int previous = flag;
  if (flag == 0 && !box_log_state().log_replaying) flag = 1;
  return previous;
}

}  // namespace quelm::model
