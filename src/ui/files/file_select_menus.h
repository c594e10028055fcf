// The file selection menus: the user chooses a file of one file kind on a full-screen mask,
// from a list, by typing its name or (menu 1) by naming a new file. The menus return the path
// and the open mode for `file_open`; they open nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/files/file_questions.h"

namespace quelm::ui {

// The entries of the file-format choice (INMOD): 1 binary, 2 ASCII.
inline constexpr std::string_view kFormChoices = " Binary    ASCII    ";
inline constexpr int kFormWidth = 10;

// Forms of the menus: 2 text files; any other value binary files, where 0 also lets the user
// switch the form (menu 1).
inline constexpr int kMenuFormChoice = 0;
// Open modes asked for (io/files/file_questions.h): existing files only, new files only, any
// other value both.
using io::kMenuExistingOnly;
using io::kMenuNewOnly;

// Runs without a screen (a quiet run, or the mask library not started) leave the menus at
// once with their RETURN status.
//
// Menu 1 (MFSELFIL1): an existing file (open mode 1) or a new one (open mode -2 with ask flag
// 1, else 2; `status` is then the answer of the overwrite check). Status 1: refused, not found
// or left.
void file_select_menu1(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status);
// Menu 3 (MFSELFIL3): existing files only; status -1 when left with RETURN. A file picked from
// the list becomes the script file name of the script runtime.
void file_select_menu3(std::string& path, std::string_view text_extension,
                       std::string_view binary_extension, int kind, int form, int& open_mode,
                       int ask, int& status);

// The hint that names the kind of file by its extension ("Select file for lua-script xx.qsl"):
// the texts of the menu (1 or 3) whose extension matches, in rule order.
std::vector<std::string> file_menu_hints(int menu, std::string_view text_extension,
                                         std::string_view binary_extension);

}  // namespace quelm::ui
