#include "msk/mask_front.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/program_state.h"
#include "base/startup_state.h"
#include "base/text_helpers.h"
#include "base/file_names.h"
#include "msk/field_editors.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"
#include "platform/mq_front.h"

namespace quelm::msk {

namespace {

constexpr int kMaskDirLength = 1023;
constexpr std::size_t kMaskPathLength = 80;
constexpr std::size_t kCompared = 20;
constexpr std::size_t kMessageLength = 80;
constexpr int kMessageRow = 24;
constexpr int kMessageRowAttr = kMaskReverse | kMaskBlink;
constexpr std::size_t kQuestionLength = 70;
constexpr int kScreenColumns = 80;
constexpr int kQuestionPlacement = 15;
constexpr int kButtonAttr = 0;

// The one button list of the answers No, Yes, Cancel and OK.
constexpr std::string_view kNoYesCancelOk = "    No       Yes    Cancel     OK   ";

// One button set: the choice field, its button texts, their width, the accepted answers and
// the answer proposed when the caller's proposal lies outside them (0 range: always propose 1).
struct ButtonSet {
  int set;
  std::string_view field;
  std::string_view buttons;
  int width;
  int first, last;
  int proposed;
};

constexpr ButtonSet kButtonSets[] = {
    {1, "YN", kNoYesCancelOk, 9, 1, 2, 1},
    {2, "YNCANC", kNoYesCancelOk, 9, 1, 3, 1},
    {3, "OKCANC", kNoYesCancelOk, 9, 3, 4, 4},
    {4, "YN", "   Ind B    Pol J ", 9, 1, 2, 1},
    {5, "YNCAOK", "  Refine  Unrefine   rotate", 9, 1, 3, 1},
    {6, "OKCANC", kNoYesCancelOk, 9, 3, 4, 4},
    {7, "YN", " portraitlandscape", 9, 1, 2, 1},
    {8, "YNCANC", "new model     existing modelCancel        ", 14, 1, 3, 1},
    {9, "YNCAOK", " polygon       circle(0,0)  circle(x,y)    Cancel       ", 14, 0, 0, 1},
    {10, "YNCAOK", "new B-cond     existing B-condSE-B-cond      Cancel         ", 15, 0, 0, 1},
    {11, "YNCACC", " Refine  Unrefine  rotate   Count    Cancel  ", 9, 0, 0, 1},
    {-1, "YN", "   ( 1 )    ( 2 ) ", 9, 1, 2, 1},
    {-2, "YNCAOK", "   ( 1 )    ( 2 )    ( 3 ) ", 9, 1, 3, 1},
    {-3, "OKCANC", kNoYesCancelOk, 9, 3, 4, 4},
    {-4, "OK", kNoYesCancelOk, 9, 4, 4, 4},
};


struct Rect {
  int row1, row2, col1, col2;
};

// The overlay rectangles of the placements 1 to 24.
constexpr std::array<Rect, 24> kPlacements = {{
    {1, 22, 55, 80}, {9, 15, 41, 61},  {2, 8, 24, 40},   {1, 22, 1, 80},  {13, 22, 3, 63},
    {1, 22, 62, 80}, {16, 19, 41, 61}, {1, 22, 50, 80},  {3, 8, 41, 60},  {8, 20, 2, 47},
    {2, 10, 1, 58},  {14, 22, 2, 23},  {20, 22, 43, 60}, {4, 22, 5, 54},  {21, 22, 1, 80},
    {20, 22, 1, 80}, {2, 22, 2, 31},   {11, 22, 3, 55},  {4, 8, 2, 61},   {2, 15, 20, 57},
    {1, 22, 53, 80}, {2, 20, 20, 56},  {2, 19, 20, 57},  {22, 22, 1, 80},
}};

// The name part of a mask path after the mask directory, blank padded to 20 characters.
std::string name_part(std::string_view path, std::size_t dir_length) {
  std::string_view rest = path.size() > dir_length ? path.substr(dir_length) : std::string_view();
  return blank_pad(rest, kCompared);
}

// The question on the question line (MFYESNO) with its buttons in the choice field (no field:
// the text alone); a field in `first_shown` shows the buttons there first, from button 1. The
// mask on the screen before comes back afterwards.
void ask_on_question_line(std::string_view question, std::string_view field,
                          std::string_view buttons, int width, int& answer,
                          std::string_view first_shown);

}  // namespace

void open_mask(std::string_view name, int placement) {
  StartupState& e = *state().base.startup;
  if (!e.mask_dir_set) {
    std::string dir;
    if (msk_getenv("FEM_MASK", dir, kMaskDirLength) > 0) {
      e.mask_dir = dir;
    } else {
      e.mask_dir = std::string(kDefaultMaskDir);
      int writing = 0, replaying = 0, unit = 0, count = 1;
      msklog_state(1, writing, replaying, unit, count);
    }
    e.mask_dir_set = true;
  }
  std::string full = (e.mask_dir + std::string(trimmed(name))).substr(0, kMaskPathLength);
  std::string wanted = blank_pad(trimmed(name), kCompared);

  std::string current;
  int window = 0;
  mskget_name(current, window);
  if (name_part(current, e.mask_dir.size()) == wanted && window == placement) return;
  std::string below;
  int below_window = 0, depth = 0;
  mskget_prev_name(below, below_window, depth);
  if (depth >= 1 && below_window == placement && name_part(below, e.mask_dir.size()) == wanted) {
    mskpatch(1);
    return;
  }
  if (trimmed(current).empty()) {
    mskinit(full);
    msk_keypad(1);
  } else if (placement == 0) {
    msknextm(full);
  } else if (placement >= 1 && placement <= static_cast<int>(kPlacements.size())) {
    const Rect& r = kPlacements[static_cast<std::size_t>(placement - 1)];
    msknextm_over(full, placement, r.row1, r.row2, r.col1, r.col2);
  }
}

void ask_choice(std::string_view question, std::string_view buttons, int width, int& answer) {
  const int count = width > 0 ? static_cast<int>(buttons.size()) / width : 0;
  if (count < 1) return;
  if (answer < 1 || answer > count) answer = 1;
  if (!msk_answered() || state().msk.masks->init_pending) return;
  ask_on_question_line(question, "YNCAOK", buttons, width, answer, "");
}

void get_mask_on_screen(std::string& name, int& placement) {
  std::string path;
  mskget_name(path, placement, 256);
  name = file_split_name(path).name;
}

void ScreenMessages::write_mess(std::string_view text) {
  int mode = 0;
  platform::mq_get_mode(mode);
  if (mode != 0) {
    platform::mq_publish_text(blank_pad(trimmed(text), kMessageLength));
    return;
  }
  write_mess_local(text);
}

void ScreenMessages::write_mess_local(std::string_view text) {
  // Whole: without a console it goes to standard error as it is; the message line of the
  // screen shows what its row holds.
  mskerror_logged(32, trimmed(text));
}

bool ScreenMessages::unattended_run() {
  return !msk_answered() || state().msk.masks->init_pending;
}

namespace {

// Whether there is no screen to write on: a quiet run, or the mask library not started.
bool no_screen() {
  const MskState& s = *state().msk.masks;
  return s.run_mode != kRunInteractive || s.init_pending;
}

}  // namespace

void ScreenMessages::write_mess_at(int row, int column, int attribute,
                                   std::string_view text) {
  if (no_screen()) {
    // No screen to write on (a quiet run, or the mask library not started): a text goes to
    // standard error like the message line, so that it is not lost.
    if (attribute >= 0 && !trimmed(text).empty()) {
      std::fprintf(stderr, "%s\n", std::string(trimmed(text)).c_str());
      std::fflush(stderr);
    }
    return;
  }
  if (attribute < 0) {
    mskput_text(row, column, attribute, "");
    return;
  }
  // The whole text as given, cut at column 80: a text padded with blanks clears what stood
  // beside it (a shorter one written over a longer leaves none of it behind).
  const int length =
      static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(
                                                             std::max(kScreenColumns + 1 - column, 0))));
  if (length < 1) return;
  mskput_text(row, column, attribute, blank_pad(text, static_cast<std::size_t>(length)));
  msk_flush();
}

void ScreenMessages::write_mess_row(std::string_view text) {
  if (no_screen()) {
    write_mess_at(kMessageRow, 1, 0, trimmed(text));  // whole, on standard error
    return;
  }
  const std::string_view message = first_chars(trimmed(text), kMessageLength);
  // The whole row, so that nothing of a longer message before stays beside the new one.
  mskput_text(kMessageRow, 1, kMessageRowAttr, blank_pad(message, kMessageLength));
}

void ScreenMessages::choice_dialog(std::string_view question, int set, int& answer) {
  if (!msk_answered()) {
    answer = 1;
    return;
  }
  const ButtonSet* b = nullptr;
  for (const ButtonSet& candidate : kButtonSets)
    if (candidate.set == set) b = &candidate;
  if (b != nullptr && (b->first == 0 || answer < b->first || answer > b->last)) answer = b->proposed;
  // Before the mask library has shown a screen there is nobody to ask: the proposal stands.
  if (state().msk.masks->init_pending) return;
  if (b == nullptr) {
    ask_on_question_line(question, "", "", 1, answer, "");
    return;
  }
  // Set 9 shows its buttons in the field of set 2 first.
  ask_on_question_line(question, b->field, b->buttons, b->width, answer,
                       set == 9 ? "YNCANC" : "");
}

namespace {

void ask_on_question_line(std::string_view question, std::string_view field,
                          std::string_view buttons, int width, int& answer,
                          std::string_view first_shown) {
  std::string kept_name;
  int kept_placement = 0;
  get_mask_on_screen(kept_name, kept_placement);
  std::string text = blank_pad(trimmed(question), kQuestionLength);
  open_mask("MFYESNO", kQuestionPlacement);
  int term = 0, status = 0;
  if (!first_shown.empty()) {
    answer = 1;
    mskchoice(first_shown, kEditShow, buttons, width, kButtonAttr, answer, term, status);
  }
  mskchar("TEXT", kEditShow, text, 0, term, status);
  if (!field.empty()) {
    for (int mode : {kEditShow, kEditInput, kEditShow})
      mskchoice(field, mode, buttons, width, kButtonAttr, answer, term, status);
  }
  open_mask(kept_name, kept_placement);
}

}  // namespace

}  // namespace quelm::msk
