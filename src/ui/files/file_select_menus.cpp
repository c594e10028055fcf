/*
 * Runs a full-screen menu in which the user picks, types or newly names a file, and hands back its
 * path and open mode. Two public entries share one class and differ by the menu number. A run puts
 * the requested form into the directory table, draws the mask and then loops over six-character
 * item codes, until a handler reports that the menu is finished. The open mode comes in as a
 * filter on the entries and goes out as the result, so it is written only where the menu ends.
 */
#include "ui/files/file_select_menus.h"

#include <cstdint>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/dir_file_names.h"
#include "ui/files/file_pick_box.h"
#include "io/files/file_units.h"
#include "msk/text_field_editors.h"
#include "msk/field_editors.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace {

constexpr int kSelectBarWidth = 17;
constexpr int kSelectHighlightAttr = 5;
constexpr int kHintAttr = 4;
constexpr int kSelectListFirstRow = 9;
constexpr std::size_t kSelectListRows = 13;
constexpr std::size_t kMaxNameLength = 255;

struct Hint {
  std::string_view extension;
  bool binary;  // compared with the binary extension, else with the text extension
  std::string_view text;
  bool menu1, menu3;
};

// Text and binary extensions are tested separately, so several rows can match: text "WID" with
// binary "MC" gives two hints in menu 1. Row order matters then, because the screen keeps the
// later one, here the B(H) text.
constexpr Hint kHints[] = {
    {"WID", false, "Select file for windings definition", true, false},
    {"MC", true, "Select file B(H)-curve file", true, true},
    {"I7", true, "Select FEM- Model file xx.A7, xx.I7", true, false},
    {"qsl", false, "Select file for lua-script xx.qsl", false, true},
    {"poc", false, "Select file for current shape xx.poc", true, true},
    {"cmm", false, "Select file for current shape xx.cmm", true, true},
    {"txt", false, "Select file for current shape xx.txt", true, true},
    {"dat", false, "Select file for maschine data xx.dat", true, false},
    {"jhb", false, "Select file J(H) or B(H) xx.jhb", true, true},
    {"ntib", false, "Select file for loss calculation xx.ntib", true, false},
    {"ein", false, "Select file for maschine data xx.ein", true, false},
    {"syn", false, "Select file for maschine data xx.syn", true, false},
};

// One run of a file selection menu.
class FileMenu {
 public:
  FileMenu(int menu, std::string_view text_ext, std::string_view binary_ext, int kind, int form)
      : menu_(menu),
        text_ext_(trimmed(text_ext)),
        binary_ext_(trimmed(binary_ext)),
        kind_(kind),
        form_(form) {}

  void run(std::string& path, int& open_mode, int ask, int& status);

 private:
  void fetch() { io::file_dirs(io::kDirsFetch, kind_, in_dir_, out_dir_, in_form_, out_form_); }
  void store() { io::file_dirs(io::kDirsStore, kind_, in_dir_, out_dir_, in_form_, out_form_); }
  // Follows the input form as it stands now, so a switch by FILMOD changes the extension that a
  // typed name is searched with.
  std::string_view extension() const {
    return in_form_ == io::kFileFormBinary ? binary_ext_ : text_ext_;
  }
  void show_form(int form) {
    int term = 0, status = 0;
    msk::mskchoice("INMOD", msk::kEditShow, kFormChoices, kFormWidth, 0, form, term, status);
  }
  // The output directory is overwritten with the input directory just edited before its own field
  // opens, so an earlier, different one is not offered again. The store at the end is needed
  // because `file_list_select` is handed only the kind, not these directories.
  void edit_directories() {
    msk::edit_dir_field(msk::kFieldEdit, "INPDIR", in_dir_);
    out_dir_ = in_dir_;
    msk::edit_dir_field(msk::kFieldEdit, "OUTDIR", out_dir_);
    store();
  }
  // Trimmed lengths from 2 to 254 pass; everything else is refused with the one message.
  bool name_refused(std::string_view name) {
    std::size_t n = trimmed(name).size();
    if (n >= 2 && n < kMaxNameLength) return false;
    write_mess("Filename less than one character !");
    return true;
  }
  // FILDIR; true when the call ends.
  bool pick_from_list(std::string& path, int& open_mode, int& status);
  // NEWFIL; true when the call ends.
  bool new_file(std::string& path, int& open_mode, int ask, int& status);
  void type_listed_name(std::string& path, int& open_mode, int& status);

  int menu_;
  std::string text_ext_, binary_ext_;
  int kind_;
  int form_;
  std::string in_dir_, out_dir_;
  std::int32_t in_form_ = 1, out_form_ = 1;
  std::string name_;
};

// Returns false only when the pick box gave nothing, which brings the menu back. A refused name
// ends the menu with status 1; on success `status` is not written and keeps the 0 set by `run`.
bool FileMenu::pick_from_list(std::string& path, int& open_mode, int& status) {
  std::string picked;
  int pick_status = 0;
  file_list_select(kind_, text_ext_, binary_ext_, picked, path, pick_status);
  if (pick_status != 0) return false;
  if (name_refused(picked)) {
    status = 1;
    return true;
  }
  name_ = picked;
  msk::edit_name_field(msk::kFieldShow, "FILNAM", name_);
  open_mode = 1;
  return true;
}

// Asks for a name again while the overwrite check answers `kOverwriteNo` or `kOverwriteOk`; every
// other answer goes to the caller as `status`. A refused name ends the loop at once with status 1.
bool FileMenu::new_file(std::string& path, int& open_mode, int ask, int& status) {
  show_form(out_form_);
  status = 1;
  open_mode = ask == 1 ? -2 : 2;
  for (;;) {
    name_.clear();
    msk::edit_name_field(msk::kFieldEdit, "FILNAM", name_);
    if (name_refused(name_)) {
      status = 1;
      return true;
    }
    io::file_check_overwrite(1, name_, text_ext_, binary_ext_, kind_, ask, path, status);
    if (status != io::kOverwriteNo && status != io::kOverwriteOk) return true;
  }
}

// Accepts only a typed name that stands in the listing of the input directory. Every outcome ends
// the menu, so each way out sets `status`: 0 when found, else 1.
void FileMenu::type_listed_name(std::string& path, int& open_mode, int& status) {
  if (menu_ == 3) fetch();
  edit_directories();
  std::vector<std::string> names =
      io::matching_file_names(file_make_name(in_dir_, "", extension(), 1), kMaxListedNames);
  if (names.empty()) {
    write_mess(" No files found !");
    status = 1;
    return;
  }
  // Names past the 13 visible rows (9 to 21) are padded too, because the comparison below runs
  // over the whole list.
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = blank_pad(names[i], kListedNameWidth);
    if (i < kSelectListRows)
      write_mess_at(kSelectListFirstRow + static_cast<int>(i), 4, kHintAttr, names[i]);
  }
  std::string typed(kMaxNameLength, ' ');
  int term = 0, edited = 0, shown = 0;
  msk::mskchar("FILNAM", msk::kEditInput, typed, 0, term, edited);
  msk::mskchar("FILNAM", msk::kEditShow, typed, 0, term, shown);
  if (name_refused(typed)) {
    status = 1;
    return;
  }
  // The comparison takes whole strings, blanks included, so the typed text goes through the same
  // padding to the same width as the list.
  std::string key = blank_pad(typed, kListedNameWidth);
  bool listed = false;
  for (const std::string& n : names) listed = listed || n == key;
  if (!listed) {
    write_mess(" No files found !");
    status = 1;
    return;
  }
  msk::mskchar("FILNAM", msk::kEditShow, key, 0, term, shown);
  // Built from the text as typed, not from the 40-character key that the field shows.
  path = file_make_name(in_dir_, typed, extension(), 0);
  open_mode = 1;
  status = 0;
}

void FileMenu::run(std::string& path, int& open_mode, int ask, int& status) {
  // Without a screen nobody can choose: the menu is left at once.
  if (unattended_run()) {
    // Leaving before the first fetch or store keeps the directory table as it was. The two values
    // are those that EXIT gives.
    status = menu_ == 1 ? 1 : -1;
    return;
  }
  status = 0;
  name_.clear();
  const int working_form = form_ == 2 ? 2 : 1;
  if (menu_ == 1) {
    // Menu 1 also sets the forms of `kKindOther`. Its directories are read first because the store
    // call takes them together with the forms.
    std::string in, out;
    std::int32_t in_form = working_form, out_form = working_form;
    io::file_dirs(io::kDirsFetch, io::kKindOther, in, out);
    io::file_dirs(io::kDirsStore, io::kKindOther, in, out, in_form, out_form);
  }
  fetch();
  // Assigned after the fetch, which is also given the form members, so that the caller's form
  // wins. Form 0 starts as 1, binary.
  in_form_ = out_form_ = working_form;
  store();

  // Each code takes six characters, EXIT being padded, so the length gives the count: 36 / 6 = 6
  // entries in menu 1, 24 / 6 = 4 in menu 3.
  const std::string_view items =
      menu_ == 1 ? "FILMODDEFDIRFILDIRNEWFILSELFILEXIT  " : "DEFDIRFILDIRSELFILEXIT  ";
  const int count = static_cast<int>(items.size() / 6);
  msk::open_mask(menu_ == 1 ? "MFSELFIL1" : "MFSELFIL3", 0);
  std::vector<int> table;
  msk::mskmenu_display(count, items, table);
  msk::edit_dir_field(msk::kFieldShow, "INPDIR", in_dir_);
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out_dir_);
  if (menu_ == 1) show_form(in_form_);
  std::vector<std::string> hints = file_menu_hints(menu_, text_ext_, binary_ext_);
  if (menu_ == 1) write_mess_at(14, 4, kHintAttr, blank_pad(hints.empty() ? "" : hints.back(), 40));
  for (const std::string& h : hints)
    if (menu_ == 3) write_mess_at(23, 4, kHintAttr, h);

  // Both start on FILDIR, which is third in menu 1 and second in menu 3, where FILMOD is absent.
  int item = menu_ == 1 ? 3 : 2;
  for (;;) {
    int term = 0;
    msk::mskmenu(count, items, table, kSelectBarWidth, kSelectHighlightAttr, item, term);
    std::string_view code = items.substr(static_cast<std::size_t>((item - 1) * 6), 6);
    if (item < 1 || item > count) code = items.substr(0, 6);
    if (code == "FILMOD") {
      if (form_ == kMenuFormChoice) {
        int chosen = in_form_, st = 0;
        show_form(chosen);
        msk::mskchoice("INMOD", msk::kEditInput, kFormChoices, kFormWidth, 5, chosen, term, st);
        show_form(chosen);
        in_form_ = chosen;
      }
      // The output form becomes 1 whatever input form was chosen. Both are stored because the pick
      // box looks the form up by the kind.
      out_form_ = 1;
      store();
    } else if (code == "DEFDIR") {
      edit_directories();
    } else if (code == "FILDIR") {
      // A blocked entry does nothing and the menu stays, as it does after a pick box that was
      // left.
      if (open_mode != kMenuNewOnly && pick_from_list(path, open_mode, status)) return;
    } else if (code == "NEWFIL") {
      if (open_mode != kMenuExistingOnly && new_file(path, open_mode, ask, status)) return;
    } else if (code == "SELFIL") {
      if (open_mode != kMenuNewOnly) {
        type_listed_name(path, open_mode, status);
        return;
      }
    } else {
      status = menu_ == 1 ? 1 : -1;
      return;
    }
  }
}

}  // namespace

// Extensions are compared exactly after trimming, so "wid" does not match "WID". The result may be
// empty; menu 1 then writes a blank hint.
std::vector<std::string> file_menu_hints(int menu, std::string_view text_extension,
                                         std::string_view binary_extension) {
  std::vector<std::string> found;
  for (const Hint& h : kHints) {
    if (!(menu == 1 ? h.menu1 : h.menu3)) continue;
    if (trimmed(h.binary ? binary_extension : text_extension) == h.extension)
      found.emplace_back(h.text);
  }
  return found;
}

void file_select_menu1(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status) {
  FileMenu(1, text_extension, binary_extension, kind, form).run(path, open_mode, ask, status);
}

// `ask` has no effect here: only NEWFIL reads it, and the item string of menu 3 lacks that entry.
void file_select_menu3(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status) {
  FileMenu(3, text_extension, binary_extension, kind, form).run(path, open_mode, ask, status);
}

}  // namespace quelm::ui
