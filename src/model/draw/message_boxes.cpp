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
#include "msk/field_editors.h"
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
  // The title is the text without its trailing blanks (its leading blanks stay), cut to what the
  // box shows: a padded text gets a box as wide as its words, not as its padding.
  const std::string title(first_chars(trimmed(text), kBoxShownLength));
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

namespace {

struct ChoiceVariant {
  std::string_view field;  // empty: no choice
  std::string_view entries;
  int width;
  int first, last;  // the entries that can be chosen
  int proposed;      // the proposal given for one outside them
};

constexpr std::string_view kNoYes = "    No       Yes    Cancel     OK   ";

ChoiceVariant choice_variant(int kind) {
  switch (kind) {
    case 1: return {"YN", kNoYes, 9, 1, 2, 1};
    case 4: return {"YN", "   Ind B    Pol J   Cancel     OK   ", 9, 1, 2, 1};
    case 6: return {"YN", " periodic infinite  Cancel     OK   ", 9, 1, 2, 1};
    case 7: return {"YN", " portraitlandscape  Cancel     OK   ", 9, 1, 2, 1};
    case 2: return {"YNCANC", kNoYes, 9, 1, 3, 1};
    case -2: return {"YNCANC", "   ( 1 )    ( 2 )    ( 3 )     OK   ", 9, 1, 3, 1};
    case 5: return {"YNCANC", "  Refine  UnrefineCount Nds    OK   ", 9, 1, 3, 1};
    case 8: return {"YNCANC", "new model     existing modelCancel        ", 14, 1, 3, 1};
    case 3:
    case -3: return {"OKCANC", kNoYes, 9, 3, 4, 4};
    case -4: return {"OK", kNoYes, 9, 4, 4, 4};
    default: break;
  }
  if (kind == -1 || kind >= 9) return {"YN", "   ( 1 )    ( 2 )   Cancel     OK   ", 9, 1, 2, 1};
  return {"", "", 9, 0, 0, 0};
}

}  // namespace

void choice_box(std::string_view text, int kind, int& answer) {
  std::string kept;
  int placement = 0;
  msk::get_mask_on_screen(kept, placement);
  std::string shown = blank_pad(trimmed(text).substr(0, 70), 70);
  msk::open_mask("MFYESNO1", 24);
  int term = 0, status = 0;
  msk::mskchar("TEXT", msk::kEditShow, shown, 0, term, status);
  const ChoiceVariant v = choice_variant(kind);
  if (!v.field.empty()) {
    if (answer < v.first || answer > v.last) answer = v.proposed;
    msk::mskchoice(v.field, msk::kEditShow, v.entries, v.width, 0, answer, term, status);
    msk::mskchoice(v.field, msk::kEditInput, v.entries, v.width, 4, answer, term, status);
    msk::mskchoice(v.field, msk::kEditShow, v.entries, v.width, 0, answer, term, status);
  }
  if (!kept.empty()) msk::open_mask(kept, placement);
}

int graphics_on() {
  int& flag = grf::view().graphics_on;
  const int previous = flag;
  if (flag == 0 && !box_log_state().log_replaying) flag = 1;
  return previous;
}

}  // namespace quelm::model
