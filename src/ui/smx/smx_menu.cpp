/*
 * Runs the menu of the winding-matrix analysis, from choosing a buffer file to the Fourier output.
 * A Menu object keeps the file, the parameters and the sub-winding sequences, while the table and
 * matrix live in the shared analysis state. The steps build on each other: a file must be open,
 * then the sequences valid, then the matrix calculated, and a step called too early sends the
 * cursor to the missing one. Changes go into a working file whose predecessor is kept as a backup;
 * leaving either writes that file or removes it and restores the backup.
 */
#include "ui/smx/smx_menu.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_names.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/text_helpers.h"
#include "calc/eval/induct_matrix.h"
#include "calc/eval/smx_buffer_file.h"
#include "calc/eval/smx_fft_listing.h"
#include "calc/eval/smx_matrix.h"
#include "calc/eval/smx_subwindings.h"
#include "grf/scratch_segment.h"
#include "grf/view_hooks.h"
#include "io/files/file_checks.h"
#include "io/files/file_units.h"
#include "model/draw/picture_management.h"
#include "model/windings/winding_branches.h"
#include "msk/field_editors.h"
#include "msk/mask_front.h"
#include "msk/log_answers.h"
#include "msk/mask_library.h"
#include "msk/menus.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/init_file.h"
#include "ui/select_colour.h"
#include "ui/windings/sm_winding_menu.h"
#include "ui/smx/smx_sequence_editor.h"

namespace quelm::ui {

namespace smx_menu {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMask = "MFSMTX";
constexpr std::string_view kExtension = "SMX";
constexpr std::string_view kDefaultTitle = "SM Matrix";
constexpr std::string_view kItems =
    "SELFILSM-PARDEFINECALCULSTRUCTFOURIEONEELECLEAR DRWSBWDRWWINQUIT  EXIT  ";
constexpr int kItemCount = 12;
// The order must match the six-character cells of kItems, and act() tests ranges of these values,
// so a new item has to go into the right group.
enum Item {
  kSelect = 1, kParameters, kDefine, kCalculate, kStructure, kFourier, kOneElement, kClear,
  kDrawSub, kDrawWindings, kQuit, kExit
};
constexpr int kHighlightWidth = 18;
constexpr int kHighlightAttr = 5;
// One list serves two fields: the yes/no question uses entries 1 and 2, the output choice entries
// 6 and 7.
constexpr std::string_view kChoices =
    " No                      "
    " Yes                     "
    " Sup-element             "
    " Subregion               "
    " W-Coil                  "
    " Values                  "
    " FFT                     ";
constexpr int kWidth = 25;
constexpr int kYes = 2;
constexpr int kFirstOutputChoice = 6;  // " Values"; " FFT" follows

class Menu {
 public:
  // The matrix and table are shared with the calculation code, so results of an earlier visit are
  // wiped here. The scratch flag is noted to be put back on leaving.
  Menu() {
    calc::SmxState& m = calc::smx();
    std::fill(m.matrix.begin(), m.matrix.end(), 0.0f);
    m.table.clear();
    scratch_ = grf::get_scratch_flag();
  }

  void run() {
    load();
    int item = kSelect;
    std::vector<int> table;
    for (;;) {
      msk::mskmenu_display(kItemCount, kItems, table);
      int term = 0;
      msk::mskmenu(kItemCount, kItems, table, kHighlightWidth, kHighlightAttr, item, term);
      if (item == kQuit || item == kExit) {
        // Only EXIT with changes writes the file. QUIT, and EXIT without changes, discard the
        // working file, which brings the previous one back.
        if (open_) {
          if (item == kExit && modified_)
            save_file();
          else
            discard_file();
        }
        grf::scratch_segment(scratch_);
        return;
      }
      item = act(item);
    }
  }

 private:
  // The item the cursor goes to after `item`.
  int act(int item) {
    // The three tests run in the order of the work, so the user is told of the earliest missing
    // step. The returned item places the cursor on it.
    if (item >= kParameters && item <= kOneElement && !open_) {
      write_mess("  Select input file first !!");
      return kSelect;
    }
    if (item >= kCalculate && item <= kOneElement && valid_ == 0) {
      write_mess(" Sequence of sub-windings false defined !!");
      return kDefine;
    }
    if ((item == kFourier || item == kOneElement) && done_ == 0) {
      write_mess(" Calculate inductances matrix first!!");
      return kCalculate;
    }
    switch (item) {
      // The cursor moves on to DEFINE even when the selection was cancelled; with no file open,
      // the test above then sends it back.
      case kSelect: select_file(); return kDefine;
      case kParameters: parameters(); break;
      case kDefine: define(); break;
      case kCalculate:
        calc::calc_smx_matrix(done_);
        modified_ = true;
        reload();
        break;
      case kStructure:
        sm_wind_menu();
        modified_ = true;
        reload();
        break;
      case kFourier: fourier(); break;
      case kOneElement: one_element(); break;
      case kClear: model::redraw_pictures(); break;
      case kDrawSub: draw_sub_windings(); break;
      case kDrawWindings: calc::draw_wn_outline(); break;
      default: break;
    }
    return item;
  }

  // The buffer file -----------------------------------------------------------------------

  calc::SmxFileHead head() const {
    calc::SmxFileHead h;
    h.file_name = file_name_;
    h.title = title_;
    h.nsslot = nsslot_;
    h.nlayer = nlayer_;
    // The counts tell a later read where the table splits into the three sequences.
    for (int a = 1; a <= 3; ++a) h.counts[static_cast<std::size_t>(a - 1)] = seq_.count(a);
    return h;
  }

  void save_file() {
    // The contents must be written while the unit is still open. Clearing both flags afterwards
    // keeps the file from being closed or saved twice.
    calc::save_smxbuf(unit_, head());
    std::string name = path_;
    io::file_close(unit_, name, 1, io::kModeNew);
    open_ = modified_ = false;
  }

  // The working file goes and its backup, the previous file, comes back.
  void discard_file() {
    std::string name = path_;
    io::file_close(unit_, name, 0, io::kModeNew);
    // A backup exists only if the path was taken before, for example A.SMX~ for A.SMX. A failed
    // rename is reported and the backup keeps its name.
    if (backup_) {
      int status = 0;
      io::file_rename_c(path_ + "~", path_, status);
      if (status != 0) write_mess("Could not rename " + path_ + "~ -> " + path_);
    }
    open_ = modified_ = false;
  }

  // A new working file of the path; the previous file of that name is kept as its backup
  // (the name and "~"), whatever its extension.
  bool open_working_file(const std::string& path) {
    // Must be asked before the open below, which creates a file of this name.
    backup_ = fs::exists(path);
    int status = 0;
    io::file_keep_backup(path, status);
    if (status != 0) return false;
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeNew, unit);
    if (unit < 0) return false;
    // The members change only after a successful open, so open_ never stands for a unit that could
    // not be opened.
    unit_ = unit;
    path_ = path;
    open_ = true;
    return true;
  }

  void select_file() {
    // The old file is settled before the new one is chosen, so cancelling the selection leaves no
    // file open. An unchanged file is discarded without a question.
    if (open_) {
      if (modified_ && ask_yes(" Would you like to save old file ? [Y/N]"))
        save_file();
      else
        discard_file();
    }
    const InitFileChoice c = init_file(kExtension);
    load();
    if (c.chosen && c.is_new) {
      if (!open_working_file(c.path)) return;
      file_name_ = c.name;
      // The title typed for the new file in the selection; none typed: the default.
      title_ = c.title.empty() ? std::string(kDefaultTitle) : c.title;
      // A new file counts as changed from the start, so EXIT writes it even if nothing is entered
      // afterwards.
      modified_ = true;
      done_ = 0;
      valid_ = 0;
      calc::smx().table.clear();
      model::winding_branches() = model::WindingBranches{};
      for (auto& area : seq_.areas) area.clear();
      nsslot_ = 0;
      nlayer_ = 1;
      show(kShowFile);
      edit_parameters();
    } else if (c.chosen) {
      // The chosen file is read completely before the working file is opened, because both can
      // have the same path and opening replaces the contents.
      if (!read_file(c.path)) return;
      // The working file is the name kept in the file, its base name only, in the program's
      // directory; a name that is none goes by the chosen file's own name.
      std::string stored = file_split_name(file_name_).name;
      if (stored.empty() || stored == "." || stored == ".." || io::unusable_name(stored + ".SMX"))
        stored = c.name;
      file_name_ = stored;
      if (!open_working_file(file_make_name(kCurrentDir, stored, kExtension, 0))) return;
      show(kShowFile);
      int term = 0, st = 0;
      msk::mskchar("TITLE", msk::kEditInput, title_, 0, term, st);
    } else {
      return;
    }
    // 0 is no valid choice for either layer count, so apply_layers() sets the default: the stator
    // for one layer, its first layer for two.
    area_ = 0;
    apply_layers();
    show(kShowAll);
  }

  // The layer count holds the sequences: one layer has no second-layer sequence, and an area
  // choice that is not one of the layer count's (" Rotor" and " Stator" for one layer, the two
  // layers and " Rotor" for two) goes to the stator, or its first layer.
  void apply_layers() {
    const bool one = nlayer_ == 1;
    if (one) seq_.areas[static_cast<std::size_t>(calc::kAreaStator2 - 1)].clear();
    // The test for two layers relies on the numbers from kAreaStator1 to kAreaRotor being
    // consecutive.
    const bool fits = one ? area_ == calc::kAreaRotor || area_ == calc::kAreaStator
                          : area_ >= calc::kAreaStator1 && area_ <= calc::kAreaRotor;
    if (!fits) area_ = one ? calc::kAreaStator : calc::kAreaStator1;
  }

  // Reads an existing buffer file into the analysis; false (with the reason on the message
  // line) when it cannot be read.
  bool read_file(const std::string& path) {
    int unit = 0;
    io::file_open(path, io::kFormText, io::kModeOld, unit);
    if (unit < 0) return false;
    calc::SmxFileHead h;
    std::string message;
    const int status = calc::rest_smxbuf(unit, h, message);
    std::string name = path;
    // Closed before the status is checked, so a failed read does not keep the unit.
    io::file_close(unit, name, 1, io::kModeOld);
    if (status != 0) {
      write_mess(message);
      return false;
    }
    file_name_ = h.file_name;
    title_ = std::string(trimmed(h.title));
    nsslot_ = h.nsslot;
    nlayer_ = h.nlayer;
    // The file holds one flat table; the counts cut it back into sequences, and valid_ is set on
    // the way.
    calc::smx_table_to_seq(h.counts, seq_, nsslot_, nlayer_, valid_);
    return true;
  }

  // The other items ---------------------------------------------------------------------

  void parameters() {
    edit_parameters();
    apply_layers();
    show(kShowAll);
    // The table depends on the layer and slot counts, so it is rebuilt after they change, and only
    // once apply_layers() has dropped a second layer that no longer exists.
    calc::smx_seq_to_table(seq_, nsslot_, nlayer_, valid_);
  }

  void edit_parameters() {
    int term = 0, st = 0;
    msk::mskint("NLAYER", msk::kEditInput, nlayer_, 0, term, st);
    msk::mskint("NSSLOT", msk::kEditInput, nsslot_, 0, term, st);
  }

  void define() {
    int term = 0, st = 0;
    msk::mskchoice(nlayer_ == 1 ? "ARTYP" : "ARTYPL", msk::kEditInput, calc::kAreaChoices,
                   calc::kChoiceWidth, 0, area_, term, st);
    // The undivided stator has no list of its own and uses that of the first layer.
    const int a = area_ == calc::kAreaStator ? calc::kAreaStator1 : area_;
    std::vector<calc::SmxSeqEntry> copy = seq_.areas[static_cast<std::size_t>(a - 1)];
    int changed = 0;
    // The editor works on a copy, so the stored sequence changes only when it reports a change.
    smx_edit_sequence(kDefSynchronous, area_, calc::kMaxSubWindings, nsslot_, copy, changed);
    if (changed != 0) {
      seq_.areas[static_cast<std::size_t>(a - 1)] = copy;
      calc::smx_seq_to_table(seq_, nsslot_, nlayer_, valid_);
      modified_ = true;
    } else {
      // Without a change the conversion runs the other way: sequences and valid_ are derived again
      // from the table, using the present counts.
      const std::array<int, 3> counts = {seq_.count(1), seq_.count(2), seq_.count(3)};
      calc::smx_table_to_seq(counts, seq_, nsslot_, nlayer_, valid_);
    }
    load();
    show(kShowAll);
  }

  void fourier() {
    int term = 0, st = 0;
    int choice = kFirstOutputChoice + prtfft_;
    msk::mskchoice("PRTFFT", msk::kEditInput, kChoices, kWidth, 0, choice, term, st);
    // Flag 0 is entry 6 and flag 1 entry 7. The list also holds entries for other questions, and
    // the clamp maps those to 0: entry 2 gives -4, then 0.
    prtfft_ = std::clamp(choice - kFirstOutputChoice, 0, 1);
    calc::fft_matrix(prtfft_, nsslot_, nlayer_, show_output_file);
    reload();
  }

  void one_element() {
    const int scratch = grf::get_scratch_flag();
    // Switched off for the picking and restored before the result is worked out, whether or not
    // both picks succeed.
    grf::scratch_segment(0);
    int keys[2] = {0, 0};
    const char* prompts[2] = {" Select 1st winding with <locator> :",
                              " Select 2nd winding with <locator> :"};
    bool picked = true;
    // A failed first pick ends the loop, so the second prompt does not appear.
    for (int i = 0; i < 2 && picked; ++i) {
      write_mess_at(23, 1, 5, prompts[i]);
      int status = 1;
      pick_wn(keys[i], status);
      write_mess_at(23, 1, -75, " ");
      picked = status == 0;
    }
    grf::scratch_segment(scratch);
    if (picked)
      calc::fft_one_element(keys[0], keys[1], nsslot_, nlayer_);
    else
      write_mess(" Winding not found !!");
    reload();
    grf::view_hooks().draw_view_frame(0);
  }

  void draw_sub_windings() {
    int colour = 1;
    // -1 asks in the colour box laid over this mask. An unattended run keeps colour 1.
    select_colour(-1, colour);
    for (int i = 1; i <= static_cast<int>(calc::smx().table.size()); ++i)
      calc::draw_subwdg_outline(i, colour);
  }

  // The mask and its fields -----------------------------------------------------------------

  bool ask_yes(std::string_view question) {
    write_mess_at(21, 1, 5, question);
    // Starts on Yes, so confirming without a change saves the file; any entry other than Yes
    // counts as no.
    int answer = kYes, term = 0, st = 0;
    msk::mskchoice("NOMOD", msk::kEditInput, kChoices, kWidth, 0, answer, term, st);
    write_mess_at(21, 1, -75, " ");
    return answer == kYes;
  }

  void load() { msk::open_mask(kMask, 0); }
  void reload() {
    load();
    show(kShowAll);
  }

  static constexpr int kShowFile = 1;
  static constexpr int kShowAll = 2;
  void show(int what) {
    int term = 0, st = 0;
    // The field calls get copies, so showing cannot alter the stored names.
    std::string name = file_name_, title = title_, path = path_;
    msk::mskchar("FNAME", msk::kEditShow, name, 0, term, st);
    msk::mskchar("TITLE", msk::kEditShow, title, 0, term, st);
    if (what == kShowFile) return;
    msk::mskchar("FNAME0", msk::kEditShow, path, 0, term, st);
    int total = seq_.count(1) + seq_.count(2) + seq_.count(3);
    int n1 = seq_.count(1), n2 = seq_.count(2), n3 = seq_.count(3);
    msk::mskint("NSSLOT", msk::kEditShow, nsslot_, 0, term, st);
    msk::mskint("NLAYER", msk::kEditShow, nlayer_, 0, term, st);
    msk::mskint("NTOTAL", msk::kEditShow, total, 0, term, st);
    msk::mskint("NSTAT1", msk::kEditShow, n1, 0, term, st);
    msk::mskint("NSTAT2", msk::kEditShow, n2, 0, term, st);
    msk::mskint("NROTOR", msk::kEditShow, n3, 0, term, st);
  }

  // True from a successful open_working_file() until the file is saved or discarded; unit_ and
  // path_ matter only in that time.
  bool open_ = false;
  int unit_ = 0;
  std::string file_name_, path_;
  std::string title_ = std::string(kDefaultTitle);
  bool modified_ = false;
  bool backup_ = false;  // the working file's previous version is kept as its backup
  // 0 while the sequences are not accepted. The conversions between sequences and table set it, so
  // they must run after each change of either.
  int valid_ = 0;
  // Set by the matrix calculation; 0 blocks the Fourier items.
  int done_ = 0;
  int nlayer_ = 1, nsslot_ = 0;
  int area_ = calc::kAreaStator;
  int prtfft_ = 0;
  // Three lists, found at area number minus 1.
  calc::SmxSequences seq_;
  int scratch_ = 0;
};

}  // namespace
}  // namespace smx_menu

void synchro_mtx() {
  // Checked before the Menu exists, because its constructor already clears the shared matrix and
  // table.
  if (!msk::msk_answered()) return;
  smx_menu::Menu menu;
  menu.run();
}

}  // namespace quelm::ui
