/*
 * Runs the menu through which a model is opened from a list, opened by a typed name or newly
 * created, and from which `qsl_file_menu_run` and `select_msh_file` are reached. Directories and
 * forms are fetched from the table of the model kind and stored back after a change. Opening an
 * existing model keeps a fixed order: choose the name, refuse a held model, open the protocol,
 * then call `file_model_dialog`. Only the format entry, the directory entry and an abandoned pick
 * return to the menu; everything else ends it, with the outcome in the reference arguments.
 */
#include "ui/files/input_file_menu.h"

#include <cstdint>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/dir_file_names.h"
#include "ui/files/file_pick_box.h"
#include "ui/files/file_select_menus.h"
#include "io/files/file_units.h"
#include "ui/files/model_file_list.h"
#include "io/files/model_file_state.h"
#include "model/materials/mech_model_data.h"
#include "store/modelfile/model_open.h"
#include "msk/text_field_editors.h"
#include "ui/files/title_input.h"
#include "ui/files/msh_file_select.h"
#include "msk/field_editors.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"
#include "msk/menus.h"
#include "qsl/runtime/qsl_file_menu.h"
#include "grf/view_state.h"

namespace quelm::ui {

namespace {

// The `switch` in `run` uses the 1-based positions of these six-character codes: FILDIR is 3, EXIT
// is 8. Inserting a code shifts the cases behind it.
constexpr std::string_view kItems = "FILMODDEFDIRFILDIRNEWFILSELFILSELQSLSELMSHEXIT  ";
constexpr int kItemCount = 8;
constexpr int kInputBarWidth = 17;
constexpr int kInputHighlightAttr = 5;
constexpr int kListAttr = 4;
constexpr int kInputListFirstRow = 9;
constexpr std::size_t kInputListRows = 13;
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxNewName = 80;
constexpr std::size_t kMessageLength = 70;
constexpr std::string_view kNoName = " Filename less than one character !";
constexpr std::string_view kNoFiles = " No files found !";

class InputFileMenu {
 public:
  void run(std::string& path, int& model_open, int& spare, int& status);

 private:
  void fetch() {
    io::file_dirs(io::kDirsFetch, io::kKindModel, in_dir_, out_dir_, in_form_, out_form_);
  }
  void store() {
    io::file_dirs(io::kDirsStore, io::kKindModel, in_dir_, out_dir_, in_form_, out_form_);
  }
  // Follows the input form for search patterns and paths. The held-model test does not use it and
  // names the "I7" file in either form.
  std::string_view extension() const { return in_form_ == io::kFileFormBinary ? "I7" : "I7A"; }
  void show_form(int form) {
    int term = 0, st = 0;
    msk::mskchoice("INMOD", msk::kEditShow, ui::kFormChoices, ui::kFormWidth, 0, form, term, st);
  }
  // Columns 1 to 60 of rows 1 to 23 back to the mask's own text.
  void clear_listing() {
    for (int row = 1; row <= 23; ++row) write_mess_at(row, 1, -60, "");
  }
  // Presets the output directory with the input directory just edited. The store has to come last,
  // because the pick box of `open_from_list` is told only the kind and not these members.
  void edit_directories() {
    msk::edit_dir_field(msk::kFieldEdit, "INPDIR", in_dir_);
    out_dir_ = in_dir_;
    msk::edit_dir_field(msk::kFieldEdit, "OUTDIR", out_dir_);
    store();
  }
  void show_name() { msk::edit_name_field(msk::kFieldShow, "FILNAM", name_); }
  // FILDIR; false when the pick was left (back to the menu).
  bool open_from_list(std::string& path, int& model_open, int& spare, int& status);
  void new_model(std::string& path, int& model_open, int& status);
  void open_typed_name(std::string& path, int& model_open, int& spare, int& status);

  std::string in_dir_, out_dir_;
  std::int32_t in_form_ = 1, out_form_ = 1;
  std::string name_;
};

// Returns false only when nothing was picked; refusals return true with status 1 and so end the
// menu. Trimmed names of 1 to 254 characters are accepted. The held-model test and the protocol
// use the output directory here, while `open_typed_name` uses the input directory for both.
bool InputFileMenu::open_from_list(std::string& path, int& model_open, int& spare, int& status) {
  int pick = 0;
  ui::file_list_select(io::kKindModel, "I7A", "I7", name_, path, pick);
  if (pick != 0) return false;
  name_ = std::string(trimmed(name_));
  if (name_.empty() || name_.size() >= kMaxName) {
    write_mess(kNoName);
    status = 1;
    return true;
  }
  model_open = spare = 0;
  show_name();
  // A model that another program holds open is refused before its protocol is touched.
  if (store::refuse_held_model(file_make_name(out_dir_, name_, "I7", 0))) {
    status = 1;
    return true;
  }
  std::string protocol = file_make_name(out_dir_, name_, "PROT", 0);
  if (protocol.size() > 2) store::open_protocol(protocol);
  int loaded = 0;
  // `loaded` stays local: status 0 tells the caller that a file was chosen and handed on, not how
  // the loading went.
  store::file_model_dialog(path, in_form_, model_open, spare, loaded);
  status = 0;
  return true;
}

// Repeats the question only while the name belongs to an existing model. A name that is refused
// for its form, or a failed creation, returns with status 1, and `run` then leaves the menu.
void InputFileMenu::new_model(std::string& path, int& model_open, int& status) {
  show_form(out_form_);
  status = 1;
  for (;;) {
    name_.clear();
    msk::edit_name_field(msk::kFieldEdit, "FILNAM", name_);
    clear_listing();
    std::size_t length = trimmed(name_).size();
    // A leading blank is refused on its own, since `name_` is used untrimmed below, for the title
    // and for the new model.
    if (name_.empty() || name_[0] == ' ' || length == 0 || length >= kMaxName) {
      write_mess(kNoName);
      status = 1;
      return;
    }
    // Reached by lengths up to 254 only: 80 goes on, 81 gets this message, and 255 was already
    // refused above.
    if (length > kMaxNewName) {
      write_mess(" Filename greater than 80 character !");
      status = 1;
      return;
    }
    std::vector<std::string> names;
    // The names found stay on the screen while the next name is typed; `clear_listing` removes
    // them only after that input.
    if (ui::list_model_files(name_, names)) {
      for (std::size_t i = 0; i < kInputListRows && i < names.size(); ++i)
        write_mess_at(kInputListFirstRow + static_cast<int>(i), 4, kListAttr,
                      blank_pad(names[i], 40));
      // The fixed text takes 33 characters, so a name of up to 37 fits whole into the 70 of the
      // message; a longer one cuts off the end of the sentence.
      std::string message =
          "   File \"" + std::string(trimmed(name_)) + " \" exists, give new name";
      write_mess_at(23, 1, 5, message.substr(0, kMessageLength));
      continue;
    }
    // A reference into the view state, so the title typed next changes the program's model title
    // directly. It is preset with the start of the file name.
    std::string& title = state().grf.view->model_title;
    title = name_.substr(0, io::kModelTitleLength);
    ui::input_title(0, title);
    int answer = 0;
    // The model is made whatever the overwrite question was answered (the old file stays as
    // backup); the model counts as open here only after a Yes or no question at all.
    if (!store::create_new_model(name_, title, path, answer, store::NewModelRoad::kMenu)) {
      status = 1;
      return;
    }
    // A protocol that is already open is kept; only unit 0 makes a new one.
    if (state().io.file_units->protocol_unit == 0)
      store::open_protocol(file_make_name(out_dir_, name_, "PROT", 0));
    // An `answer` still at its start value 0 gives 1, a nonzero one gives 0. Status is 0 in both
    // cases, so it does not tell the two apart.
    model_open = answer == 0 ? 1 : 0;
    status = 0;
    return;
  }
}

// Accepts only a name from the listing of the input directory. Every way out leaves the menu, with
// status 0 only after the model was handed to `file_model_dialog`.
void InputFileMenu::open_typed_name(std::string& path, int& model_open, int& spare, int& status) {
  name_.clear();
  clear_listing();
  fetch();
  edit_directories();
  std::vector<std::string> names =
      io::matching_file_names(file_make_name(in_dir_, "", extension(), 1), ui::kMaxListedNames);
  // A log played back types the name it recorded: without any model file here it still reads
  // that name, so that it can say which file it needs.
  if (names.empty() && !msk::msk_replaying()) {
    // The negative length works as in `clear_listing`: from column 4, 37 columns reach to column
    // 40.
    write_mess_at(23, 4, -37, "");
    write_mess(kNoFiles);
    status = 1;
    return;
  }
  // Shows at most 13 names, in rows 9 to 21; names further down the list can still be typed.
  for (std::size_t i = 0; i < names.size() && i < kInputListRows; ++i)
    write_mess_at(kInputListFirstRow + static_cast<int>(i), 4, kListAttr, blank_pad(names[i], 60));
  name_.clear();
  msk::edit_dir_field(msk::kFieldShow, "INPDIR", in_dir_);
  // A local copy: the names built below use the input directory, while the output directory just
  // stored in the table stays as edited.
  std::string out_dir = in_dir_;
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out_dir);
  std::string typed(kMaxName, ' ');
  int term = 0, edited = 0, shown = 0;
  msk::mskchar("FILNAM", msk::kEditInput, typed, 0, term, edited);
  msk::mskchar("FILNAM", msk::kEditShow, typed, 0, term, shown);
  name_ = std::string(trimmed(typed));
  if (name_.empty() || name_.size() >= kMaxName) {
    write_mess(kNoName);
    status = 1;
    return;
  }
  bool listed = false;
  // An exact comparison with the trimmed name; the entries are not padded here.
  for (const std::string& n : names) listed = listed || n == name_;
  if (!listed) {
    write_mess(kNoFiles);
    status = 1;
    // A replay without any model file always ends here, as the empty list matches nothing, and the
    // refusal names the full path that was wanted.
    msk::msklog_refuse("the log needs the file " + file_make_name(in_dir_, name_, extension(), 0) +
                           ", which is not here",
                       msk::LogLine::Last);
    return;
  }
  show_name();
  path = file_make_name(in_dir_, name_, extension(), 0);
  model_open = spare = 0;
  // A model that another program holds open is refused before its protocol is touched.
  if (store::refuse_held_model(file_make_name(out_dir, name_, "I7", 0))) {
    status = 1;
    return;
  }
  // The protocol file (in the input directory) is opened before the model is read, so that
  // the reading is written into this model's protocol.
  store::open_protocol(file_make_name(out_dir, name_, "PROT", 0));
  int loaded = 0;
  store::file_model_dialog(path, in_form_, model_open, spare, loaded);
  show_name();
  status = 0;
}

void InputFileMenu::run(std::string& path, int& model_open, int& spare, int& status) {
  // Cleared first, so a visit that ends in one of the other selections or in EXIT reports no open
  // model.
  model_open = spare = status = 0;
  // The results of a stress calculation belong to the model it ran on: whatever this visit
  // opens or starts has none yet.
  model::mech_state().results_valid = 0;
  fetch();
  // Each visit starts in binary form. The fetch before it supplies the directories that the store
  // then writes back with the new forms.
  in_form_ = out_form_ = 1;
  store();
  msk::open_mask("MFSELFIL2", 0);
  std::vector<int> table;
  msk::mskmenu_display(kItemCount, kItems, table);
  msk::edit_dir_field(msk::kFieldShow, "INPDIR", in_dir_);
  msk::edit_dir_field(msk::kFieldShow, "OUTDIR", out_dir_);
  show_form(in_form_);
  write_mess_at(23, 4, 4, "Select FEM-Model-file xx.A7 xx.I7");

  int item = 3;
  for (;;) {
    int term = 0;
    msk::mskmenu(kItemCount, kItems, table, kInputBarWidth, kInputHighlightAttr, item, term);
    switch (item) {
      case 2:
        edit_directories();
        break;
      case 3:
        // The only file entry that can come back to the menu, namely when the pick box was left.
        if (open_from_list(path, model_open, spare, status)) return;
        break;
      case 4:
        new_model(path, model_open, status);
        return;
      case 5:
        open_typed_name(path, model_open, spare, status);
        return;
      case 6:
        status = qsl::qsl_file_menu_run();
        return;
      case 7:
        status = select_msh_file();
        return;
      case 8:
        status = -1;
        return;
      // Takes FILMOD at position 1 and any position without a case.
      default: {
        int chosen = in_form_, st = 0;
        show_form(chosen);
        msk::mskchoice("INMOD", msk::kEditInput, ui::kFormChoices, ui::kFormWidth, 5, chosen, term,
                       st);
        show_form(chosen);
        in_form_ = chosen;
        out_form_ = 1;
        // Needed for FILDIR: its pick box looks the form up in the table, so an unstored choice
        // would not change the listing.
        store();
      }
    }
  }
}

}  // namespace

// Each call uses a fresh menu object; between visits only the directories and forms in the table
// last, not the name typed.
void file_select_menu2(std::string& path, int& model_open, int& spare, int& status) {
  InputFileMenu().run(path, model_open, spare, status);
}

}  // namespace quelm::ui
