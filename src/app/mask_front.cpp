/*
 * Loads masks by name and passes messages to the mask library, or to standard error when nobody is
 * at the screen. open_mask keeps the mask directory in the startup state and compares each request
 * with the current mask and the one below before it loads anything. write_mess_row goes through
 * write_mess_at, which asks unattended_run where the text belongs.
 */
#include "app/mask_front.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/startup_state.h"
#include "app/program_state.h"
#include "app/text_helpers.h"
#include "msk/mask_library.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/msk_state.h"
#include "msk/terminal_services.h"

namespace quelm {

namespace {

constexpr int kMaskDirLength = 1023;
constexpr std::size_t kMaskPathLength = 80;
constexpr std::size_t kCompared = 20;
constexpr std::size_t kMessageLength = 80;

struct Rect {
  int row1, row2, col1, col2;
};

// The overlay rectangles of the placements 1 to 24.
constexpr std::array<Rect, 24> kPlacements = {{
    {1, 22, 55, 80}, {9, 15, 41, 61}, {2, 8, 24, 40},  {1, 22, 1, 80},  {13, 22, 3, 63}, {1, 22, 62, 80},
    {16, 19, 41, 61}, {1, 22, 50, 80}, {3, 8, 41, 60}, {8, 20, 2, 47},  {2, 10, 1, 58},  {14, 22, 2, 23},
    {20, 22, 43, 60}, {4, 22, 5, 54},  {21, 22, 1, 80}, {20, 22, 1, 80}, {2, 22, 2, 31},  {11, 22, 3, 55},
    {4, 8, 2, 61},    {2, 15, 20, 57}, {1, 22, 53, 80}, {2, 20, 20, 56}, {2, 19, 20, 57}, {22, 22, 1, 80},
}};

// The name part of a mask path after the mask directory, blank padded to 20 characters.
std::string name_part(std::string_view path, std::size_t dir_length) {
  // The length test keeps substr from throwing when the path is shorter than the directory, as
  // with the empty name before the first mask.
  std::string_view rest = path.size() > dir_length ? path.substr(dir_length) : std::string_view();
  return blank_pad(rest, kCompared);
}

}  // namespace

void open_mask(std::string_view name, int placement) {
  app::StartupState& e = *state().startup;
  // The directory is looked up once and kept, so a later change of FEM_MASK has no effect in the
  // same run.
  if (!e.mask_dir_set) {
    std::string dir;
    if (msk::msk_getenv("FEM_MASK", dir, kMaskDirLength) > 0) {
      e.mask_dir = dir;
    } else {
      e.mask_dir = std::string(msk::kDefaultMaskDir);
      int writing = 0, replaying = 0, unit = 0, count = 1;
      msk::msklog_state(1, writing, replaying, unit, count);
    }
    e.mask_dir_set = true;
  }
  // The name follows the directory directly, with no separator put between them.
  std::string full = (e.mask_dir + std::string(trimmed(name))).substr(0, kMaskPathLength);
  std::string wanted = blank_pad(trimmed(name), kCompared);

  std::string current;
  int window = 0;
  msk::mskget_name(current, window);
  // Name and placement must both match; the same mask at another placement is not taken as already
  // shown.
  if (name_part(current, e.mask_dir.size()) == wanted && window == placement) return;
  std::string below;
  int below_window = 0, depth = 0;
  msk::mskget_prev_name(below, below_window, depth);
  // The wanted mask lies directly under the current one, so mskpatch is called instead of stacking
  // a second copy.
  if (depth >= 1 && below_window == placement && name_part(below, e.mask_dir.size()) == wanted) {
    msk::mskpatch(1);
    return;
  }
  // An empty current name means no mask has been loaded yet; this first one goes through mskinit
  // whatever its placement.
  if (trimmed(current).empty()) {
    msk::mskinit(full);
    msk::msk_keypad(1);
  } else if (placement == 0) {
    msk::msknextm(full);
  } else if (placement >= 1 && placement <= static_cast<int>(kPlacements.size())) {
    // Placements count from 1 and the table from 0: placement 13 takes entry 12, rows 20 to 22 and
    // columns 43 to 60. A placement outside 0 to 24 loads nothing here.
    const Rect& r = kPlacements[static_cast<std::size_t>(placement - 1)];
    msk::msknextm_over(full, placement, r.row1, r.row2, r.col1, r.col2);
  }
}

void write_mess(std::string_view text) {
  msk::mskerror(32, blank_pad(trimmed(text), kMessageLength));
}

bool unattended_run() {
  const msk::MskState& s = *state().msk;
  return s.run_mode != msk::kRunInteractive || s.init_pending;
}

void write_mess_at(int row, int column, int attribute, std::string_view text) {
  if (unattended_run()) {
    // A clearing call (negative attribute) or a blank text prints nothing, so standard error gets
    // no empty lines.
    if (attribute >= 0 && !trimmed(text).empty()) {
      std::fprintf(stderr, "%s\n", std::string(trimmed(text)).c_str());
      std::fflush(stderr);
    }
    return;
  }
  if (attribute < 0) {
    msk::mskput_text(row, column, attribute, "");
    return;
  }
  std::size_t length = text.size();
  if (static_cast<int>(length) - column >= 80) length = static_cast<std::size_t>(81 - column);
  msk::mskput_text(row, column, attribute, blank_pad(text.substr(0, length), kMessageLength));
}

void write_mess_row(std::string_view text) {
  // In an unattended run this call prints nothing because its attribute is negative, and the text
  // appears once.
  write_mess_at(24, 1, -1, "");
  write_mess_at(24, 1, 0, text.substr(0, std::min<std::size_t>(text.size(), kMessageLength)));
}

void choice_dialog(std::string_view question, int set, int& answer) {
  (void)question;
  // Outside mode 0 the proposed button is overwritten with 1.
  if (msk::msk_get_mode() != 0) {
    answer = 1;
    return;
  }
  // The buttons are chosen on the question mask through the field editors of the mask layer;
  // until they exist the proposed button, brought into the set's range, is the answer.
  struct Range {
    int set, low, high, proposed;
  };
  static constexpr Range kRanges[] = {{1, 1, 2, 1},  {2, 1, 3, 1},  {3, 3, 4, 4},  {4, 1, 2, 1},
                                      {5, 1, 3, 1},  {6, 3, 4, 4},  {7, 1, 2, 1},  {8, 1, 3, 1},
                                      {-1, 1, 2, 1}, {-2, 1, 3, 1}, {-3, 3, 4, 4}, {-4, 4, 4, 4}};
  if (set >= 9 && set <= 11) {
    answer = 1;
    return;
  }
  // An answer already in its set's range is kept: for set 2, 3 stays 3 but 0 becomes 1. A set
  // without a row leaves the answer as it came.
  for (const Range& r : kRanges) {
    if (r.set == set && (answer < r.low || answer > r.high)) answer = r.proposed;
  }
}

}  // namespace quelm
