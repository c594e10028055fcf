// Long texts (directories, paths and file names) in the short fields of a mask: the text's
// first characters fill a window of fixed width, which is shown in the field or edited there.
#pragma once

#include <string>
#include <string_view>

namespace quelm::msk {

// Modes of the editors.
inline constexpr int kFieldShow = 0;   // show the window
inline constexpr int kFieldEdit = 1;   // show, edit, show again; the text becomes the window
inline constexpr int kFieldClear = 2;  // clear the field

// A directory in a 40-character window (INPDIR, OUTDIR).
void edit_dir_field(int mode, std::string_view field, std::string& text);
// A file name in a 40-character window (FILNAM).
void edit_name_field(int mode, std::string_view field, std::string& text);
// A path or long name in an 80-character window.
void show_text_field(int mode, std::string_view field, std::string& text);

}  // namespace quelm::msk
