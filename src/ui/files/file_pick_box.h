// Picking a file from a list: the model (or other) files of a kind's input directory in a
// paged pick box of seven names ("UP" and "DOWN" page or leave it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::ui {

// Capacity of a listing, and the width of a listed name.
inline constexpr int kMaxListedNames = 200;
inline constexpr std::size_t kListedNameWidth = 40;

// Lists the files of the kind's input directory with the extension of its input form (binary
// or text) and lets the user pick one; the box shows the first 40 characters of a name.
// Status 0: `name` (the whole name, without directory and extension) and `path` (input
// directory, name, dot, extension); status 1: nothing found (" No files found !") or nothing
// picked.
void file_list_select(int kind, std::string_view text_extension, std::string_view binary_extension,
                      std::string& name, std::string& path, int& status);

// Where a run of picks over one list stands: the menu position of the last choice
// (9 x (page - 1) + entry, the entries UP 1, FILE1..FILE7 2..8, DOWN 9) and its page.
struct NamePickPlace {
  int position = 1;
  int page = 1;
};

// The pick box over `names` (at most `maximum` of them) with the title. Status 0: the user
// picked entry `picked` (1-based), whose text (cut or blank-padded to 40 characters) is
// `picked_name`; status 1: the box was left
// or there was nothing to pick (" No names for selecting !").
// Without `place` the box opens on page 1 with the highlight on UP (on DOWN after a page
// turn). With it, the box opens on its page with the highlight on the entry after its
// position (UP of a later page gives FILE1), so that picks one after another walk down the
// list; when that entry's name lies beyond the names or `maximum`, the box is left at once
// (status 1). Every choice updates the place.
void name_list_select(const std::vector<std::string>& names, int maximum, std::string_view title,
                      int& picked, std::string& picked_name, int& status,
                      NamePickPlace* place = nullptr);

}  // namespace quelm::ui
