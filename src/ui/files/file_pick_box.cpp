#include "ui/files/file_pick_box.h"

#include <algorithm>
#include <cstdint>

#include "base/file_names.h"
#include "base/messages.h"
#include "msk/mask_front.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/dir_file_names.h"
#include "msk/field_editors.h"
#include "msk/forms.h"
#include "msk/input_log.h"
#include "msk/mask_library.h"
#include "msk/menus.h"

namespace quelm::ui {

namespace {

constexpr int kPlacement = 10;
constexpr int kPageNames = 7;
constexpr int kEntries = 9;
constexpr std::string_view kEntryNames = "UP    FILE1 FILE2 FILE3 FILE4 FILE5 FILE6 FILE7 DOWN  ";
constexpr int kTitleAttr = 5;
constexpr int kHighlightAttr = 5;
// The record of the input log with the name of the file picked, and how many lines after the
// box's header it may stand (the header, the page turns and the pick).
constexpr std::string_view kPickedFileRecord = "FILE";
constexpr int kPickLookAhead = 24;

}  // namespace

void name_list_select(const std::vector<std::string>& names, int maximum, std::string_view title,
                      int& picked, std::string& picked_name, int& status, NamePickPlace* place) {
  std::string kept_name;
  int kept_placement = 0;
  msk::get_mask_on_screen(kept_name, kept_placement);
  picked_name.clear();
  msk::open_mask("MFSELSTR", kPlacement);
  std::vector<int> table;
  msk::mskmenu_display(kEntries, kEntryNames, table);
  int term = 0, shown = 0;
  std::string title_text(title);
  msk::mskchar("TITLE", msk::kEditShow, title_text, kTitleAttr, term, shown);

  const int count = static_cast<int>(names.size());
  status = 1;
  if (count < 1) {
    write_mess(" No names for selecting !");
  } else {
    // The nine entries are shown as field values, so that the highlight shows the name under it.
    msk::FormValues entries;
    entries.texts.assign(kEntries, std::string(kListedNameWidth, ' '));
    auto entry = [&](int f) -> std::string& { return entries.texts[static_cast<std::size_t>(f - 1)]; };
    int page = place != nullptr ? std::max(place->page, 1) : 1;
    for (;;) {
      int f = page == 1 ? 1 : kEntries;
      if (place != nullptr) {
        // The entry after the last choice, on its page; UP of a later page gives FILE1.
        f = std::max(place->position, 0) % kEntries + 1;
        if (f == 1 && page > 1) f = 2;
        const int lit = (page - 1) * kPageNames + f - 1;
        if (lit > count || lit > maximum) break;
      }
      for (int e = 2; e <= 8; ++e) {
        int index = (page - 1) * kPageNames + e - 1;
        entry(e) = index <= count
                       ? blank_pad(names[static_cast<std::size_t>(index - 1)], kListedNameWidth)
                       : std::string(kListedNameWidth, ' ');
      }
      const bool more = count > page * kPageNames && maximum > page * kPageNames;
      entry(1) = blank_pad(page == 1 ? " => exit" : " => go up", kListedNameWidth);
      entry(kEntries) = blank_pad(more ? " => go down" : " => exit", kListedNameWidth);
      msk::mskanz(kEntries, kEntryNames, table, 0, entries, shown);
      msk::mskselect_field(kEntries, kEntryNames, table, 0, kHighlightAttr, entries, f, term);
      msk::mskanz(kEntries, kEntryNames, table, 0, entries, shown);
      picked = (page - 1) * kPageNames + f - 1;
      const bool turn_up = f == 1 && page > 1, turn_down = f == kEntries && more;
      if (turn_up) --page;
      if (turn_down) ++page;
      if (place != nullptr) {
        place->position = kEntries * (page - 1) + f;
        place->page = page;
      }
      if (f == 1 && page == 1 && !turn_up) break;
      if (turn_up || turn_down) continue;
      if (f == kEntries || picked > count || picked > maximum) break;
      status = 0;
      picked_name = blank_pad(names[static_cast<std::size_t>(picked - 1)], kListedNameWidth);
      break;
    }
  }
  msk::open_mask(kept_name, kept_placement);
}

void file_list_select(int kind, std::string_view text_extension, std::string_view binary_extension,
                      std::string& name, std::string& path, int& status) {
  std::string in_dir, out_dir;
  std::int32_t in_form = 0, out_form = 0;
  io::file_dirs(io::kDirsFetch, kind, in_dir, out_dir, in_form, out_form);
  std::string_view extension = in_form == io::kFileFormBinary ? binary_extension : text_extension;
  name.clear();
  const std::string pattern = file_make_name(in_dir, "", extension, 1);
  std::vector<std::string> names = io::matching_file_names(pattern, kMaxListedNames);
  if (names.empty()) {
    write_mess_local(" No files found !");
    status = 1;
    // A log played back picks from the files it was recorded on: without them it cannot go
    // on, and says which file it needs (the name it recorded, or the kind and folder).
    if (msk::msk_replaying()) {
      const std::string recorded = msk::msklog_look_ahead(kPickedFileRecord, kPickLookAhead);
      msk::msklog_refuse(recorded.empty()
                             ? "the log picks a file " + pattern + ", and there is none here"
                             : "the log needs the file " +
                                   file_make_name(in_dir, recorded, extension, 0) +
                                   ", and there is no " + pattern + " here");
    }
    return;
  }
  // The box shows the first 40 characters of a name; the picked name is taken whole, so that
  // a longer name still names its file.
  int picked = 0;
  std::string picked_name;
  name_list_select(names, kMaxListedNames, "    *** SELECT FILE BOX ***", picked, picked_name,
                   status);
  if (status != 0) return;
  name = std::string(trimmed(names[static_cast<std::size_t>(picked - 1)]));
  // The log keeps the name of the file picked; a log played back takes the file it recorded,
  // wherever the box lists it, and ends where it is missing.
  const std::string recorded = msk::msklog_take_record(kPickedFileRecord);
  if (!recorded.empty()) {
    if (std::none_of(names.begin(), names.end(),
                     [&](const std::string& n) { return trimmed(n) == recorded; })) {
      name.clear();
      status = 1;
      msk::msklog_refuse("the log needs the file " +
                             file_make_name(in_dir, recorded, extension, 0) + ", which is not here",
                         msk::LogLine::Last);
      return;
    }
    name = recorded;
  } else if (msk::msk_replaying() && names.size() > 1) {
    // A log played back picks by name: a pick recorded without the name (a log of an older
    // release) is taken by its place only where that place cannot name another file.
    name.clear();
    status = 1;
    msk::msklog_refuse("the log picks a file of " + pattern +
                           " by its place in the box, without its name, and " +
                           std::to_string(names.size()) +
                           " are here: a line \"%%FILE <name>\" after the pick names it",
                       msk::LogLine::Last);
    return;
  }
  msk::msklog_write_record(kPickedFileRecord, name);
  path = file_make_name(in_dir, name, extension, 0);
  status = 0;
}

}  // namespace quelm::ui
