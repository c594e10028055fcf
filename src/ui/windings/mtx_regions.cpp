/*
 * Keeps an ordered list of regions in an MtxList and moves it between memory and its data file.
 * The cursor is the place where the next picked region goes, from 0 to the count, and the editing
 * functions move it along with the list. They also set the modified mark, without which saving
 * does nothing and opening asks nothing; a successful write clears it. Opening first offers to
 * save the old list, then fills the same MtxList from the chosen file or empties it.
 */
#include "ui/windings/mtx_regions.h"

#include <algorithm>

#include "base/dialogs.h"
#include "base/file_names.h"
#include "base/messages.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "calc/multi/region_at_point.h"
#include "grf/grf_primitives.h"
#include "io/files/file_checks.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "io/files/model_file_state.h"
#include "ui/files/file_dialogs.h"
#include "ui/files/file_select_menus.h"

namespace quelm::ui {

namespace mtx_regions_detail {

constexpr std::string_view kExtension = "MTX";
constexpr int kFileKind = 0;

void write_file(MtxList& list) {
  int unit = -1;
  io::file_open(list.file_name, io::kFormText, io::kModeNew, unit);
  if (unit < 0) return;
  const std::string base = file_split_name(list.file_name).name;
  // The mark is cleared only when the write reports 0. After a failed open or write the list still
  // counts as changed and can be saved again.
  if (model::manage_mtx_data(model::kMtxWrite, unit, base, list.title, list.regions) == 0) {
    list.modified = 0;
  }
  io::file_close_keep(unit);
}

// The region at the point, or false (with the pointer input ended and the message).
bool region_at(float x, float y, model::MtxRegion& r) {
  int kind = 0, key = 0, status = 0;
  std::string name;
  float turns = 1.0f;
  calc::pick_region_at_point(x, y, kind, key, name, turns, status);
  if (status != 0) {
    grf::g_nop();
    write_mess(kMtxNotFound);
    return false;
  }
  // The key is stored without its sign; the kind beside it tells what sort of region it names.
  r.key = std::abs(key);
  r.kind = kind;
  r.name = std::string(trimmed(first_chars(name, model::kMtxNameLength)));
  r.turns = turns;
  return true;
}

// A list of 250 regions takes no more (with the message); the cursor within the list.
bool room_for_one(MtxList& list, int& status) {
  // Failure is set in advance, so a full list or a missed pick reports 1 without further code; the
  // callers set 0 once a region is taken.
  status = 1;
  if (static_cast<int>(list.regions.size()) >= model::kMaxMtxRegions) {
    write_mess(kMtxListFull);
    return false;
  }
  // The cursor is used below as a size and as an insert position, so it must lie within the list:
  // 7 with 5 regions becomes 5.
  list.cursor = std::clamp(list.cursor, 0, static_cast<int>(list.regions.size()));
  return true;
}

}  // namespace mtx_regions_detail

namespace mr = mtx_regions_detail;

void save_mtx_data(MtxList& list) {
  if (list.modified == 0) return;
  std::string& model_name = state().io.model_file->model_name;
  // The model name is shared state. It is kept here and put back at the end, so choosing a name
  // for this file does not rename the model.
  const std::string kept = model_name;
  const FileNameParts parts = file_split_name(list.file_name);
  std::string path;
  int answer = 0;
  io::file_check_overwrite(1, parts.name, mr::kExtension, mr::kExtension, mr::kFileKind, 0, path,
                           answer);
  // Three outcomes: write to the present name, leave everything as it is on Cancel, or otherwise
  // ask for another name, which the dialog puts into list.file_name. If that dialog fails, the
  // list stays modified.
  if (answer == io::kOverwriteWrite) {
    mr::write_file(list);
  } else if (answer != io::kOverwriteCancel) {
    int status = 0;
    file_save_dialog2(list.file_name, mr::kExtension, status);
    if (status == 0) mr::write_file(list);
  }
  model_name = kept;
}

void open_mtx_file(MtxList& list) {
  if (list.modified != 0) {
    int answer = kAnswerYes;
    choice_dialog(" Save the file? ( Yes/No )", kChoiceNoYes, answer);
    if (answer == kAnswerYes) save_mtx_data(list);
  }
  list.modified = 0;
  list.file_mode = 0;
  // The selection works on a copy, so a cancelled dialog leaves the file name of the list alone.
  std::string path = list.file_name;
  int open_mode = 0, status = 0;
  file_select_menu1(path, mr::kExtension, mr::kExtension, mr::kFileKind, 2, open_mode, 0, status);
  if (status != 0 || trimmed(path).empty()) {
    list.selected = 0;
    return;
  }
  list.file_mode = open_mode;
  // Each mode other than the old-file mode counts as a new file and starts with an empty list.
  const bool new_file = open_mode != io::kModeOld;
  int unit = -1;
  io::file_open(path, io::kFormText, new_file ? io::kModeNew : io::kModeOld, unit);
  if (unit < 0) {
    list.selected = 0;
    return;
  }
  if (new_file) {
    model::manage_mtx_data(model::kMtxClear, unit, "", list.title, list.regions);
    list.file_name = path;
  } else {
    if (model::manage_mtx_data(model::kMtxRead, unit, "", list.title, list.regions) != 0) {
      write_mess(model::mtx_read_refusal(unit));
      io::file_close_keep(unit);
      list.selected = 0;
      return;
    }
    std::string in_dir, out_dir;
    io::file_dirs(io::kDirsFetch, mr::kFileKind, in_dir, out_dir);
    // An existing file is read from the path chosen, but the list takes the same name in the
    // output directory, so a later save goes there.
    list.file_name = file_make_name(out_dir, file_split_name(path).name, mr::kExtension, 0);
  }
  io::file_close_keep(unit);
  // The cursor goes behind the last region, so the next pick extends the list and cuts nothing
  // off.
  list.cursor = static_cast<int>(list.regions.size());
  list.selected = 1;
}

void append_mtx_region(float x, float y, MtxList& list, int& status) {
  model::MtxRegion r;
  if (!mr::room_for_one(list, status)) return;
  if (mr::region_at(x, y, r)) {
    // With the cursor at 2 in a list of 5, the first two regions stay, the new one becomes the
    // third and the old last three go; cursor and count are then both 3.
    list.regions.resize(static_cast<std::size_t>(list.cursor));
    list.regions.push_back(r);
    ++list.cursor;
    list.modified = 1;
    status = 0;
  } else {
    // The list is defined from the cursor on: what lies after it goes.
    list.regions.resize(static_cast<std::size_t>(list.cursor));
  }
}

void insert_mtx_region(float x, float y, MtxList& list, int& status) {
  model::MtxRegion r;
  if (!mr::room_for_one(list, status)) return;
  if (mr::region_at(x, y, r)) {
    // With the cursor at 2 in a list of 5, the new region takes index 2 and the last three move
    // up. The cursor becomes 3, so the next insertion follows this one.
    list.regions.insert(list.regions.begin() + list.cursor, r);
    ++list.cursor;
    list.modified = 1;
    status = 0;
  }
  // The message comes as soon as the last place is used: inserting into 249 regions succeeds with
  // status 0 and still gives it.
  if (static_cast<int>(list.regions.size()) >= model::kMaxMtxRegions) write_mess(kMtxListFull);
}

void del_mtx_region(int& index, MtxList& list, int& answer) {
  answer = kAnswerNo;
  choice_dialog("Delete this region ? ( No/Yes/Cancel )", kChoiceNoYesCancel, answer);
  if (answer != kAnswerYes) return;
  // An index outside the list removes nothing, although the answer returned is still Yes.
  if (index < 0 || index >= static_cast<int>(list.regions.size())) return;
  list.regions.erase(list.regions.begin() + index);
  // Deleting entry 0 leaves the index at -1, so a caller that steps forward by one reaches the
  // entry that moved into the gap.
  --index;
  list.cursor = std::min(list.cursor, static_cast<int>(list.regions.size()));
  list.modified = 1;
  if (list.regions.empty()) answer = kAnswerCancel;
}

}  // namespace quelm::ui
