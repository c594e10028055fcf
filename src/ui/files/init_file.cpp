/*
 * Runs a dialog that accepts an existing file only if it is found and a new one only if it is not.
 * The menu loop calls one handler per entry; picking from the list, typing a name and naming a new
 * file all end in `check_file`, whose true return closes the dialog while false mostly brings the
 * menu back. Directories and form flags are changed directly in the program's directory table, and
 * the result structure doubles as working storage. A binary curve file of several curves goes to a
 * converter instead of being accepted.
 */
#include "ui/files/init_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/units/iostat.h"
#include "io/units/unit_table.h"
#include "model/materials/mc_calc_curves.h"
#include "model/materials/mc_convert.h"
#include "model/materials/mc_records.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/mask_front.h"
#include "msk/menus.h"
#include "msk/screen_hardcopy.h"
#include "msk/terminal_services.h"
#include "msk/text_field_editors.h"

namespace quelm::ui {

namespace init_file_dialog {
namespace {

constexpr std::string_view kMenuItems = "FILMODDEFDIRFILDIRNEWFILEXIT  ";
constexpr int kMenuCount = 5;
// The values are the 1-based positions of the codes in `kMenuItems`, so reordering that string
// requires the same change here.
enum MenuItem { kFilmod = 1, kDefdir = 2, kFildir = 3, kNewfil = 4, kExit = 5 };
constexpr int kMenuBarWidth = 17;
constexpr int kHighlightAttr = 5;
constexpr int kEditAttr = 4;

constexpr std::string_view kListFields = "FILE1 FILE2 FILE3 FILE4 FILE5 FILE6 FILE7 FILE8 NEXT  ";
// Eight names and NEXT. Field numbers run from 1 to 9 while the texts are indexed from 0, so
// `texts[kPageNames]` is the NEXT entry.
constexpr int kListCount = 9;
constexpr int kPageNames = 8;
constexpr std::size_t kListWidth = 40;
constexpr std::string_view kNext = " => next";
constexpr std::string_view kExitEntry = " => exit";

constexpr std::string_view kFormChoices = " Binary    ASCII     ";
constexpr int kFormWidth = 10;

constexpr std::size_t kNameLength = 255;
constexpr std::size_t kTitleLength = 40;
constexpr std::size_t kMessageName = 40;  // a path in a file-error message
constexpr int kNameMode = 0;              // `file_get_ext`: the name alone
constexpr int kPathMode = 1;              // `file_get_ext`: the path before the extension

// Binary curve files whose first integer is one of these are of the current layout; any other
// value counts the curves of the older layout, which is converted first.
constexpr std::int32_t kCurrentCurveLayouts = 2;

// One run of the dialog.
class InitFileDialog {
 public:
  InitFileDialog(const InitFileRequest& r, InitFileResult& out) : r_(r), out_(out) {}

  void run();

 private:
  // The accessors below return references into the live table: an assignment takes effect at once
  // and stays even if the dialog is left without a file. The table must exist before the dialog
  // runs.
  io::FileDirTable& dirs() { return *state().io.file_dir_table; }
  std::string& in_dir() { return dirs().pair(io::kKindModel).in_dir; }
  std::string& out_dir() { return dirs().pair(io::kKindModel).out_dir; }
  std::int32_t& in_form() { return dirs().data_input_form; }
  std::int32_t& out_form() { return dirs().data_output_form; }
  std::string_view extension(std::int32_t form) const {
    return trimmed(form == io::kFileFormBinary ? r_.binary_extension : r_.text_extension);
  }

  void show_form() {
    int term = 0, status = 0;
    int form = in_form();
    msk::mskchoice("INMOD", msk::kEditShow, kFormChoices, kFormWidth, 0, form, term, status);
  }
  void choose_form();
  void define_directories();
  // FILDIR; true when the dialog ends.
  bool list_directory();
  // NEWFIL; true when the dialog ends.
  bool name_new_file();
  // The check of the chosen name; true when the dialog ends.
  bool check_file();
  // The multi-curve check of a binary curve file; true when the file is accepted as it is.
  bool single_curve_file(bool& ends);
  void show_list() {
    int status = 0;
    msk::mskanz(kListCount, kListFields, list_table_, 0, list_, status);
  }

  // Held by reference, so the request, the text behind its string views and the result must
  // outlive the dialog object.
  const InitFileRequest& r_;
  InitFileResult& out_;
  std::vector<int> menu_table_, list_table_;
  msk::FormValues list_;
  std::array<std::string, kPageNames> page_names_;  // the whole names of the page listed
  std::string in_copy_, out_copy_;
};

// Only request form 0 opens the choice; with any other form the entry just sets the output form
// equal to the input form.
void InitFileDialog::choose_form() {
  if (r_.form == 0) {
    int term = 0, status = 0;
    int form = in_form();
    show_form();
    msk::mskchoice("INMOD", msk::kEditInput, kFormChoices, kFormWidth, kHighlightAttr, form, term,
                   status);
    // Any choice other than 2 counts as binary.
    in_form() = form == 2 ? 2 : io::kFileFormBinary;
    show_form();
  }
  out_form() = in_form();
}

void InitFileDialog::define_directories() {
  msk::edit_dir_field(msk::kFieldEdit, "INPDIR", in_copy_);
  msk::edit_dir_field(msk::kFieldEdit, "OUTDIR", out_copy_);
  // The fields keep the text as typed; the directories get their separator.
  std::string typed_in = in_copy_, typed_out = out_copy_;
  in_dir() = io::file_dir_part(typed_in);
  out_dir() = io::file_dir_part(typed_out);
  // Refreshed from the table, so the next visit to this entry starts from the directories in use
  // and not from the typed text.
  in_copy_ = in_dir();
  out_copy_ = out_dir();
}

// Pages through one continuing search that stays a match ahead, so a page knows whether another
// follows. With 10 files, page one holds 8 names while the ninth waits in `in_file`; page two
// holds 2, fields 3 to 8 are blank and field 9 is the exit. False brings the menu back.
bool InitFileDialog::list_directory() {
  const std::string pattern = file_make_name(in_dir(), "", extension(in_form()), 1);
  out_.name = std::string(kNameLength, ' ');
  int context = 0, result = 1;
  io::findfile(pattern, context, out_.in_file, result);
  if (result != 0) {
    write_mess_local(" No files found !");
    return false;
  }
  for (;;) {
    // One page: up to eight names, then whether a further match waits.
    int count = 0, limit = kListCount, picked = 1;
    bool more = false;
    for (;;) {
      // Takes the name from the match waiting in `in_file`, so it has to run before the next
      // `findfile` replaces that match.
      out_.name = blank_pad(file_get_ext(out_.in_file, kNameMode), kNameLength);
      ++count;
      list_.texts[static_cast<std::size_t>(count - 1)] = blank_pad(first_chars(out_.name, kListWidth), kListWidth);
      page_names_[static_cast<std::size_t>(count - 1)] = out_.name;
      io::findfile(pattern, context, out_.in_file, result);
      if (result != 0) {
        // Wipes the names that a fuller page before this one left in the remaining fields.
        for (int i = count; i < kPageNames; ++i)
          list_.texts[static_cast<std::size_t>(i)] = std::string(kListWidth, ' ');
        // The first field number without a name: 2 names give 3, eight names give 9. It keeps
        // stale entries of `page_names_` from being picked.
        limit = count == kPageNames ? kListCount : count + 1;
        list_.texts[kPageNames] = blank_pad(kExitEntry, kListWidth);
        picked = 1;
        break;
      }
      if (count == kPageNames) {
        more = true;
        // The highlight starts on NEXT while more matches wait, so confirming it walks through the
        // pages.
        picked = kListCount;
        break;
      }
    }
    show_list();
    int term = 0;
    msk::mskselect_field(kListCount, kListFields, list_table_, 0, kHighlightAttr, list_, picked, term);
    show_list();
    if (picked >= 1 && picked < limit) {
      // The entry shows the first 40 characters; the name is taken whole.
      out_.name = page_names_[static_cast<std::size_t>(picked - 1)];
      msk::edit_name_field(msk::kFieldShow, "FILNAM", out_.name);
      out_.new_flag = 0;
      return check_file();
    }
    if (more) continue;  // the next page starts with the match that waits
    // Only the last page gets here. Field 9, or no field at all, goes back to the menu, which
    // leaves the blank fields for typing a name.
    if (picked == kListCount || picked < 1) return false;
    // An empty entry: the name is typed.
    msk::edit_name_field(msk::kFieldEdit, "FILNAM", out_.name);
    out_.name = blank_pad(out_.name, kNameLength);
    out_.new_flag = 0;
    return check_file();
  }
}

bool InitFileDialog::name_new_file() {
  msk::edit_name_field(msk::kFieldEdit, "FILNAM", out_.name);
  out_.name = blank_pad(first_chars(out_.name, kNameLength), kNameLength);
  // A title from an earlier try is still in the result and is handed out again, brought to the 40
  // characters of the field.
  std::string title = blank_pad(first_chars(out_.title, kTitleLength), kTitleLength);
  int term = 0, status = 0;
  msk::mskchar("TITLE", msk::kEditShow, title, 0, term, status);
  msk::mskchar("TITLE", msk::kEditInput, title, kEditAttr, term, status);
  msk::mskchar("TITLE", msk::kEditShow, title, 0, term, status);
  out_.title = title;
  // Has to be set before the check, which uses it to choose directory and extension and to decide
  // whether a match is good or bad.
  out_.new_flag = 1;
  return check_file();
}

// Reads the first integer of the file to see whether it can be used directly. Values 0 to 2 return
// true. Any other value, say 5, starts the conversion: if that works, `ends` stays false and the
// menu comes back for a new pick; if it fails, `ends` is true and the dialog closes with `ok` 0.
// An unreadable file also brings the menu back.
bool InitFileDialog::single_curve_file(bool& ends) {
  ends = false;
  const std::string path(trimmed(out_.in_file));
  io::UnitTable& units = *state().io.units;
  int unit = -1;
  io::file_open(path, io::kFormBinary, io::kModeOld, unit);
  std::vector<std::byte> bytes;
  // A file that did not open counts as ended before its first record and gets the same refusal as
  // an empty one.
  const int read = unit > 0 ? units.read_record(unit, bytes) : io::kIostatEnd;
  std::int32_t curves = 0;
  // The size is tested before decoding, because the integer needs four bytes.
  const bool readable = read == io::kIostatOk && bytes.size() >= sizeof(std::int32_t);
  if (readable) curves = io::RecordReader(bytes).i4();
  // Closed on every path and ahead of the conversion, which is given the path and not this unit.
  if (unit > 0) {
    std::string closed;
    io::file_close(unit, closed, 1, 1);
  }
  if (!readable) {
    // An empty or damaged file is refused like any file whose data cannot be read.
    write_mess(std::string(trimmed(model::mc_read_message(
                   read == io::kIostatEnd ? model::McReadResult::End : model::McReadResult::Error))) +
               " (record 1 of " + path + ": expected the layout number)");
    return false;
  }
  if (curves >= 0 && curves <= kCurrentCurveLayouts) return true;
  out_.new_flag = 0;
  out_.ok = 0;
  std::string name = path;
  int status = 0;
  model::convert_mc(name, curves, status);
  if (status == 0) return false;  // the user picks one of the converted files
  // Other failures of the conversion end the dialog without a message from here.
  if (status == model::kMcFileNotFound) write_mess(" Curve not found in the directory");
  ends = true;
  return false;
}

// An existing file is searched in the input directory with the extension of the input form and
// must be found; a new one is searched in the output directory with that of the output form and
// must be missing. `ok` becomes 1 only here, just before the true return.
bool InitFileDialog::check_file() {
  // Set ahead of the checks, so even a refused name stays the hardcopy stem until another one
  // replaces it.
  msk::msk_set_hcname(trimmed(out_.name));
  const bool is_new = out_.new_flag == 1;
  const std::string_view ext = extension(is_new ? out_form() : in_form());
  if (io::unusable_name(trimmed(out_.name))) {
    const std::string& shown_path = is_new ? out_dir() : in_dir();
    io::file_error(30, first_chars(file_make_name(shown_path, out_.name, ext, 0), kMessageName));
    return false;
  }
  const std::string in_path = file_make_name(in_dir(), out_.name, ext, 0);
  const std::string out_path = file_make_name(out_dir(), out_.name, ext, 0);
  int context = 0, result = 1;
  if (is_new) {
    // Result 0 means a match, which refuses a new file. Nothing but this search assigns
    // `out_file`, and the caller takes its path from there.
    io::findfile(out_path, context, out_.out_file, result);
    if (result == 0) {
      write_mess(" File already exists!");
      return false;
    }
    std::string shown = file_get_ext(out_.out_file, kPathMode);
    msk::show_text_field(msk::kFieldShow, "FLSPEC", shown);
    out_.ok = 1;
    return true;
  }
  io::findfile(in_path, context, out_.in_file, result);
  if (result != 0) {
    io::file_error(31, first_chars(out_.in_file, kMessageName));
    return false;
  }
  // Text curve files skip this test, since it reads a binary record.
  if (r_.curve == 1 && in_form() == io::kFileFormBinary) {
    bool ends = false;
    if (!single_curve_file(ends)) return ends;
  }
  std::string shown = file_get_ext(out_.in_file, kPathMode);
  msk::show_text_field(msk::kFieldShow, "FLSPEC", shown);
  out_.ok = 1;
  return true;
}

void InitFileDialog::run() {
  // Written before the test for an unattended run, so the form flags change even when nothing can
  // be chosen.
  in_form() = out_form() = r_.form == 2 ? 2 : io::kFileFormBinary;
  out_.ok = 0;
  if (unattended_run()) return;  // nobody can choose
  msk::open_mask("MFSELFIL", 0);
  msk::mskmenu_display(kMenuCount, kMenuItems, menu_table_);
  // Fills the field table of the list once; `show_list` and the selection need it later.
  msk::mskmenu_display(kListCount, kListFields, list_table_);
  msk::msk_set_hardcopy(msk::mskhc_pst);
  // All nine entries are made here because the listing writes them by index.
  list_.texts.assign(kListCount, std::string(kListWidth, ' '));
  in_copy_ = in_dir();
  out_copy_ = out_dir();
  msk::edit_dir_field(msk::kFieldShow, "INPDIR", in_copy_);
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out_copy_);
  show_form();
  int item = kFildir;
  for (;;) {
    // Set again on every round: the last page of a listing turns this entry into the exit text,
    // and the earlier pages of the next listing count on finding " => next" there.
    list_.texts[kPageNames] = blank_pad(kNext, kListWidth);
    int term = 0;
    msk::mskmenu(kMenuCount, kMenuItems, menu_table_, kMenuBarWidth, kHighlightAttr, item, term);
    switch (item) {
      case kDefdir:
        define_directories();
        break;
      case kFildir:
        if (r_.no_new != 2 && list_directory()) return;
        break;
      case kNewfil:
        if (r_.no_new != 1 && name_new_file()) return;
        break;
      case kExit:
        out_.ok = 0;
        return;
      // Takes FILMOD and also any position outside 2 to 5.
      default:
        choose_form();
        break;
    }
  }
}

}  // namespace
}  // namespace init_file_dialog

void init_file(const InitFileRequest& request, InitFileResult& result) {
  init_file_dialog::InitFileDialog(request, result).run();
}

// Form 2 suppresses the form question and makes the lookup use the text extension. If no file was
// accepted, the choice comes back with `chosen` false and empty strings.
InitFileChoice init_file(std::string_view extension) {
  InitFileRequest request;
  request.form = 2;
  request.binary_extension = request.text_extension = extension;
  InitFileResult r;
  init_file(request, r);
  InitFileChoice c;
  if (r.ok != 1) return c;
  c.chosen = true;
  c.is_new = r.new_flag == 1;
  // The checked path is in a different field for new and existing files. It is trimmed like the
  // name, which the dialog keeps blank-padded to 255 characters.
  c.path = std::string(trimmed(c.is_new ? r.out_file : r.in_file));
  const FileNameParts parts = file_split_name(c.path);
  c.directory = parts.directory;
  c.name = std::string(trimmed(r.name));
  c.title = std::string(trimmed(r.title));
  return c;
}

}  // namespace quelm::ui
