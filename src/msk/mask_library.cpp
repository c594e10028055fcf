#include "msk/mask_library.h"

#include <memory>
#include <vector>

#include "base/startup_state.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "cmsk/mask_reader.h"
#include "grf/gd_device.h"
#include "grf/window/gd_window.h"
#include "io/units/unit_table.h"
#include "io/units/lun_pool.h"
#include "msk/input_log.h"
#include "msk/mask_fields.h"
#include "msk/mask_screens.h"
#include "msk/message_line.h"
#include "msk/screen_hardcopy.h"
#include "msk/terminal_services.h"

namespace quelm::msk {

namespace {

constexpr int kLibraryMaskDirLength = 1023;
constexpr int kLogDirLength = 80;
constexpr std::size_t kArgLength = 255;

MskState& library_ms() { return *state().msk.masks; }

std::string up_to_blank(std::string_view text) { return std::string(text.substr(0, text.find(' '))); }

// The end of the program's own arguments: the script's arguments (after its name) are its own,
// a negative number among them too.
std::size_t options_end(const std::vector<std::string>& args) {
  const std::size_t script = script_arg_index(args);
  return script > 0 ? script : args.size();
}

// Whether the program's arguments name an input log to be played back (a name ending in
// ".MLO", as `mskopen_rlog_file` takes it: whole, a blank within it belonging to a folder or
// the name).
bool log_named(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < options_end(args); ++i) {
    const std::string name(trimmed(std::string_view(args[i]).substr(0, kArgLength)));
    if (!name.empty() && name[0] != '-' && name.size() > 4 && name.ends_with(".MLO")) return true;
  }
  return false;
}

}  // namespace

MskState::MskState() {
  fields.resize(static_cast<std::size_t>(kMaxFields) + 1);
  field_start.fill(1);
}

void mskinit(std::string_view name) {
  MskState& s = library_ms();
  // A second start without an end leaves everything as it is (the units and files in use
  // included).
  if (!s.init_pending) {
    msk_out("\x07kein MSKFINIT vorhanden !");
    msk_flush();
    return;
  }
  s.cursor_row = s.cursor_col = 1;
  io::msk_reset_luns();
  s.hardcopy_stem_set = false;
  s.log_mark_width = 1;
  msk_empty_field_caches();
  msk_open_terminal();
  io::mskget_lun(s.mask_unit);
  io::mskget_lun(s.hardcopy_unit);
  io::mskget_lun(s.patch_unit);
  io::mskget_lun(s.log_unit);
  mskhc_select_device();
  s.init_pending = false;

  std::string n = name.empty() || name[0] != ' ' ? up_to_blank(name) : std::string(" ");
  s.log_dir.clear();
  std::string value;
  if (msk_getenv("P_MASKLOG", value, kLogDirLength) > 0) s.log_dir = value;
  value.clear();
  if (msk_getenv("P_MASKLIB", value, kLibraryMaskDirLength) > 0) s.mask_dir = value;
  else s.mask_dir = kDefaultMaskDir;

  s.mask_name = n;
  s.window = 0;
  mskclear_area(1, kScreenRows, 1, kLayerCols);
  s.field_start[1] = 1;
  s.field_start[2] = 1;
  int error = 0;
  s.mask_layer.clear();
  cmsk::mskreadfile(n + ".MAS ", s.width, s.mask_layer, s.fields, s.field_start[2], error);
  if (error != 0) msk_fatal("MSKINIT: read error on " + n);
  mskrepaint();

  io::OpenSpec spec;
  spec.status = io::FileStatus::Scratch;
  spec.access = io::FileAccess::Sequential;
  spec.form = io::FileForm::Unformatted;
  if (state().io.units->open(s.patch_unit, spec) != 0) msk_fatal("MSKINIT: cannot open PATCH-File");
  msk_keypad(0);
  msk_replay_args();
}

void mskfinit() {
  MskState& s = library_ms();
  if (s.init_pending) {
    msk_out("\x07kein MSKINIT vorhanden.");
    msk_flush();
    return;
  }
  s.init_pending = true;
  msk_out("\x1b[0m\x1b(B\x1b#5");
  msk_flush();
  msk_keypad(0);
  msk_out("\x1b[?3l\x1b[2J");
  msk_flush();
  state().io.units->close(s.patch_unit, io::CloseStatus::Delete);
  // A log still being written ends with the library: its last answers reach the file.
  mskclose_wlog();
  for (int unit : {s.mask_unit, s.hardcopy_unit, s.patch_unit, s.log_unit}) io::mskfree_lun(unit);
}

void msk_options() {
  MskState& s = library_ms();
  s.run_mode = kRunInteractive;
  const auto& args = state().base.startup->arg_list;
  for (std::size_t i = 1; i < options_end(args); ++i) {
    std::string arg = args[i].substr(0, kArgLength);
    if (arg.empty() || arg[0] != '-') continue;
    char option = arg.size() > 1 ? arg[1] : ' ';
    if (option == 'b' && log_named(args)) {
      // A batch run that plays a log back answers from it as the console does; the pictures
      // are drawn as at a console without a display, into the window's canvas alone (no
      // window is shown), so that its hardcopies are those of the console's playback.
      msk_quiet_on();
      grf::gd_install(std::make_unique<grf::GdWindow>(grf::GdWindow::Options{}));
      s.run_mode = kRunQuietConsole;
    } else if (option == 'b') {
      msk_quiet_on();
      grf::gd_disable();
      s.run_mode = kRunBatch;
    } else if (option == 'g') {
      msk_quiet_on();
      s.run_mode = kRunQuietConsole;
    } else {
      msk_fatal("Unknown parameter:" + up_to_blank(arg));
    }
  }
}

int msk_get_mode() { return library_ms().run_mode; }
void msk_set_mode(int mode) { library_ms().run_mode = mode; }
bool msk_replaying() { return library_ms().log_replaying; }

void msk_keypad(int on) {
  MskState& s = library_ms();
  msk_out(on != 0 ? "\x1b=" : "\x1b>");
  s.keypad_application = on != 0;
  msk_flush();
}

void mskget_name(std::string& name, int& window, int length) {
  const MskState& s = library_ms();
  name = blank_pad(std::string_view(s.mask_name).substr(0, kNameLength), static_cast<std::size_t>(length));
  window = s.window;
}

void mskget_prev_name(std::string& name, int& window, int& depth, int length) {
  const MskState& s = library_ms();
  if (s.overlay_depth >= 1) {
    name = blank_pad(std::string_view(s.prev_name).substr(0, kNameLength), static_cast<std::size_t>(length));
    window = s.prev_window;
    depth = s.overlay_depth;
  } else {
    name = std::string(static_cast<std::size_t>(length), ' ');
    window = 0;
    depth = 0;
  }
}

void msklog_state(int set, int& writing, int& replaying, int& unit, int& count) {
  MskState& s = library_ms();
  unit = s.log_unit;
  if (set != 0) {
    s.log_replaying = replaying != 0;
    s.log_line_count = count;
  } else {
    writing = s.log_writing ? 1 : 0;
    replaying = s.log_replaying ? 1 : 0;
    count = s.log_line_count;
  }
}

void msk_replay_args() {
  const auto& args = state().base.startup->arg_list;
  for (std::size_t i = 1; i < options_end(args); ++i) {
    std::string arg = args[i].substr(0, kArgLength);
    if (!arg.empty() && arg[0] == '-') continue;
    mskopen_rlog_file(arg);
  }
}

}  // namespace quelm::msk
