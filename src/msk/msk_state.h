// The mask library's private state for the whole run, `msk_state`: run mode, reserved units,
// directories, the field table and its levels, the screen model, the window stack, the
// terminal output buffer, the key flags and the terminal services' own records.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "io/files/dir_search.h"

namespace quelm::msk {

// Screen geometry: masks fill rows 1 to 22; rows 23 and 24 are the message lines; the layers
// are 132 columns wide, masks use 80.
inline constexpr int kMaskRows = 22;
inline constexpr int kScreenRows = 24;
inline constexpr int kLayerCols = 132;
inline constexpr int kMaskWidth = 80;
// Fields of all masks on the screen together, and the entries of `field_start`.
inline constexpr int kMaxFields = 500;
inline constexpr int kFieldStarts = 10;
inline constexpr int kFieldCaches = 6;
inline constexpr int kOutBufferSize = 256;
inline constexpr int kNameLength = 80;

// Attribute bits of a mask cell.
inline constexpr int kMaskReverse = 1;
inline constexpr int kMaskGraphics = 2;
inline constexpr int kMaskBold = 4;
inline constexpr int kMaskBlink = 8;

// Field types.
inline constexpr int kFieldInt = 1;
inline constexpr int kFieldReal = 2;
inline constexpr int kFieldText = 3;
inline constexpr int kFieldChar = 4;
inline constexpr int kFieldChoice = 5;

// One field of the field table.
struct MaskField {
  std::string name;  // 6 characters, blank padded; compared exactly
  int type = 0;
  int row = 0;
  int col = 0;
  int length = 0;
  int display_only = 0;
  int input_required = 0;
  int int_min = 0, int_max = 0;
  float real_min = 0, real_max = 0;
  std::string real_format;  // 6 characters
  std::string accepted;     // 12 characters
  int choice_min = 0, choice_max = 0;
};

// One layer of the screen model: a character and an attribute byte per cell, rows 1..24 and
// columns 1..132 (index 0 unused).
struct Layer {
  std::array<std::array<char, kLayerCols + 1>, kScreenRows + 1> text;
  std::array<std::array<std::uint8_t, kLayerCols + 1>, kScreenRows + 1> attr;
  std::array<bool, kScreenRows + 1> double_width;
  Layer() { clear(); }
  void clear() {
    for (auto& r : text) r.fill(' ');
    for (auto& r : attr) r.fill(0);
    double_width.fill(false);
  }
};

// What the terminal was last told about attributes.
struct TerminalAttrState {
  bool reverse = false;
  bool bold = false;
  bool blink = false;
  bool graphics = false;
};

struct FieldCache {
  std::string name = "!!!!!!";
  int index = 0;
};

// The special keys that end an input like RETURN and leave a flag for the caller.
struct KeyFlags {
  bool repaint = false;       // Ctrl-W
  bool hardcopy = false;      // Ctrl-G
  bool log_record = false;    // Ctrl-L
  bool log_replay = false;    // Ctrl-P (and Ctrl-X)
  bool debugger = false;      // Ctrl-D
  bool command_line = false;  // Ctrl-B
  bool notices = false;       // Ctrl-T
};

using SigintCallback = void (*)();
using HardcopyCallback = void (*)(int row1, int row2, int col1, int col2);
// The request for the script debugger (Ctrl-D in a menu); installed by the script runtime.
using DebuggerCallback = int (*)();
// The requests for the command line (Ctrl-B) and for the page of notices (Ctrl-T) in a menu;
// installed by the script runtime.
using CommandLineCallback = int (*)();
using NoticesCallback = void (*)();

struct MskState {
  MskState();

  // Terminal services.
  int terminal_screen = -1;
  SigintCallback sigint_callback = nullptr;
  // Set by the interrupt handler, which does nothing else; the program takes the interrupt at
  // its next key read or loop check (`msk_take_interrupt`).
  volatile std::sig_atomic_t interrupt_pending = 0;
  HardcopyCallback hardcopy_callback = nullptr;
  DebuggerCallback debugger_callback = nullptr;
  CommandLineCallback command_line_callback = nullptr;
  NoticesCallback notices_callback = nullptr;
  io::DirSearch find;  // the directory search of msk_find_first / msk_find_next

  // Start, end and run modes.
  bool init_pending = true;
  int run_mode = 0;  // 0 interactive, 1 batch (-b), 2 quiet console with graphics (-g, -b with a log)
  bool keypad_application = false;
  int cursor_row = 1, cursor_col = 1;
  std::string mask_dir;
  std::string log_dir;
  int mask_unit = 0, patch_unit = 0, log_unit = 0, hardcopy_unit = 0;
  bool log_writing = false, log_replaying = false;
  int log_line_count = 0;
  int log_mark_width = 0;
  std::string log_name;  // the log last chosen or named, for the playback's error messages
  int replay_break = 0;  // set by the Ctrl-C routine: the replay ends at its next line
  bool hardcopy_mark = false;
  // Screen hardcopies: the file-name stem, whether one was given, the number of the last file.
  std::string hardcopy_stem;
  bool hardcopy_stem_set = false;
  int hardcopy_count = 0;

  // Mask definitions.
  int iomask_entry = -1;  // the built-in entry selected for reading
  std::vector<MaskField> fields;  // index 1..kMaxFields
  std::array<int, kFieldStarts + 1> field_start{};
  int mask_level = 1;
  std::array<FieldCache, kFieldCaches> field_cache;
  TerminalAttrState terminal_attr;

  // Mask screens.
  int width = kMaskWidth;
  std::string mask_name;  // as requested, directory included, without ".MAS"; empty: none yet
  int window = 0;
  std::string prev_name;
  int prev_window = 0;
  int overlay_depth = 0;
  Layer mask_layer;
  Layer value_layer;
  Layer put_layer;
  Layer overlay;
  std::string out;  // the terminal output buffer
  std::string* out_copy = nullptr;  // when set, every flushed byte is appended here as well

  // Keyboard input.
  KeyFlags keys;
  bool message_shown = false;
};

}  // namespace quelm::msk
